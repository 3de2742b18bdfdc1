// The profiles edited before validation and the calls their changes make on
// the server's profiles service: creations, renamings, settings, deletions,
// names taken and refused calls.
#include "mail/parametres/profils_messagerie.h"

#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::TServiceConfigurationSmtpEssai;

// A table loaded with two profiles from a test service is edited, then compares its state with
// what was loaded and sends the differences, while the service records each call and refuses the
// methods it is told to. Each case checks both the recorded calls and the reasons returned for
// refusals. Records are cleared after loading and refusals set after editing, so that the results
// concern the sending alone.
TypeProfilMessagerie Profil(const QString& identifiant, const QString& nom, const QString& serveur) {
  TypeProfilMessagerie p{identifiant, nom, ConfigSmtpParDefaut()};
  InitialiserValeursChiffrees(p.ConfigSmtp);
  p.ConfigSmtp.NomServeur = serveur;
  return p;
}

// The number of the profile of that name (0: none).
Cardinal Numero(TAffichageProfilMessagerie& table, const QString& nom) {
  TypeAffProfilMessagerie cle;
  // The name is enough as a key because the search goes through the order by name. The edits look
  // numbers up again this way instead of keeping them.
  cle.Profil.Nom = nom;
  return table.OrdreNom()->PremierNumero(cle, 0);
}

// Each call as "method identifier name server", the empty ones left out.
QStringList Appels(const TServiceConfigurationSmtpEssai& service) {
  QStringList appels;
  for (const QJsonObject& a : service.appels) {
    const QJsonObject profil = a.value(u"profil"_qs).toObject();
    QString identifiant = a.value(u"identifiant"_qs).toString();
    // A deletion carries its identifier beside the method, the other calls carry it inside the
    // profile; without this fallback a modification would lose its "1" or "2".
    if (identifiant.isEmpty()) identifiant = profil.value(u"identifiant"_qs).toString();
    QStringList champs{a.value(u"methode"_qs).toString(), identifiant, profil.value(u"nom"_qs).toString(),
                       profil.value(u"config"_qs).toObject().value(u"serveur"_qs).toString()};
    // A null string equals an empty one here, so both are dropped: a new profile with neither
    // identifier nor server becomes "AjouterProfil École".
    champs.removeAll(QString());
    appels.append(champs.join(u' '));
  }
  return appels;
}

TEST(ProfilsMessagerie, ModificationsEnvoyees) {
  struct Cas {
    const char* nom;
    std::function<void(TAffichageProfilMessagerie&)> edition;
    std::map<QString, QString> refus;
    QStringList appels;
    QStringList echecs;
  };
  // Reads the whole article first so that the server is the only setting that differs, and returns
  // whether the table saw a change.
  const auto config = [](TAffichageProfilMessagerie& t, const QString& nom, const QString& serveur) {
    TypeAffProfilMessagerie a;
    t.LireArticle(Numero(t, nom), a);
    a.Profil.ConfigSmtp.NomServeur = serveur;
    return t.EnregistrerConfig(Numero(t, nom), a.Profil.ConfigSmtp);
  };
  const std::vector<Cas> cas = {
      {"rien", [](TAffichageProfilMessagerie&) {}, {}, {}, {}},
      {"créé puis supprimé",
       [](TAffichageProfilMessagerie& t) {
         // An ASSERT in these functions leaves only the function itself, so the loop below still
         // reaches the release of its table.
         ASSERT_NE(t.CreerProfil(u"Collège"_qs), 0u);
         // The server never knew this profile, so its deletion must cancel the creation and send
         // nothing.
         t.SupprimerProfil(Numero(t, u"Collège"_qs));
       },
       {},
       {},
       {}},
      {"créé puis renommé, envoyé une fois",
       [](TAffichageProfilMessagerie& t) {
         ASSERT_NE(t.CreerProfil(u"Collège"_qs), 0u);
         ASSERT_TRUE(t.Renommer(Numero(t, u"Collège"_qs), u"École"_qs));
       },
       {},
       {u"AjouterProfil École"_qs},
       {}},
      {"réglages changés, puis rendus égaux ailleurs",
       [&](TAffichageProfilMessagerie& t) {
         EXPECT_TRUE(config(t, u"Lycée"_qs, u"smtp.lycee.fr"_qs));
         // "smtp.annexe.fr" is already the stored server: the table answers false and no call
         // follows for profile 2.
         EXPECT_FALSE(config(t, u"Annexe"_qs, u"smtp.annexe.fr"_qs));
       },
       {},
       {u"ModifierProfil 1 Lycée smtp.lycee.fr"_qs},
       {}},
      {"renommé, puis nom déjà pris",
       [](TAffichageProfilMessagerie& t) {
         ASSERT_TRUE(t.Renommer(Numero(t, u"Annexe"_qs), u"Bâtiment B"_qs));
         // "Bâtiment B" exists only in the edited table, not yet on the server, and still counts
         // as taken.
         EXPECT_FALSE(t.Renommer(Numero(t, u"Lycée"_qs), u"Bâtiment B"_qs));
         EXPECT_EQ(t.CreerProfil(u"Lycée"_qs), 0u);
         EXPECT_EQ(t.NombreArticles(), 2);
       },
       {},
       {u"ModifierProfil 2 Bâtiment B smtp.annexe.fr"_qs},
       {}},
      {"suppressions d'abord, puis articles dans leur ordre",
       [&](TAffichageProfilMessagerie& t) {
         // The edits run creation, change, deletion, but are sent as deletion, change, creation.
         // "Aaa" comes first by name and is still sent last, so the sending does not follow the
         // order by name.
         ASSERT_NE(t.CreerProfil(u"Aaa"_qs), 0u);
         EXPECT_TRUE(config(t, u"Lycée"_qs, u"smtp.lycee.fr"_qs));
         t.SupprimerProfil(Numero(t, u"Annexe"_qs));
       },
       {},
       {u"SupprimerProfil 2"_qs, u"ModifierProfil 1 Lycée smtp.lycee.fr"_qs, u"AjouterProfil Aaa"_qs},
       {}},
      {"la première suppression refusée arrête les suppressions",
       [](TAffichageProfilMessagerie& t) {
         t.SupprimerProfil(Numero(t, u"Lycée"_qs));
         // This deletion is never sent: the refusal of profile 1 ends the deletions, leaving one
         // call and one reason.
         t.SupprimerProfil(Numero(t, u"Annexe"_qs));
       },
       {{u"SupprimerProfil"_qs, u"interdit"_qs}},
       {u"SupprimerProfil 1"_qs},
       {u"interdit"_qs}},
      {"chaque modification refusée comptée, la boucle continue",
       [&](TAffichageProfilMessagerie& t) {
         EXPECT_TRUE(config(t, u"Lycée"_qs, u"smtp.lycee.fr"_qs));
         EXPECT_TRUE(config(t, u"Annexe"_qs, u"smtp.x.fr"_qs));
         // Both changes before it are refused and give the same reason twice, yet the creation is
         // still sent.
         ASSERT_NE(t.CreerProfil(u"Neuf"_qs), 0u);
       },
       {{u"ModifierProfil"_qs, u"verrouillé"_qs}},
       {u"ModifierProfil 1 Lycée smtp.lycee.fr"_qs, u"ModifierProfil 2 Annexe smtp.x.fr"_qs, u"AjouterProfil Neuf"_qs},
       {u"verrouillé"_qs, u"verrouillé"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<TServiceConfigurationSmtpEssai> service(Creer<TServiceConfigurationSmtpEssai>());
    service->profils = {Profil(u"1"_qs, u"Lycée"_qs, u"smtp.x.fr"_qs),
                        Profil(u"2"_qs, u"Annexe"_qs, u"smtp.annexe.fr"_qs)};
    auto* table = Creer<TAffichageProfilMessagerie>();
    table->Charger(service->RecupererListe());
    service->appels.clear();
    c.edition(*table);
    service->refus = c.refus;
    // The sending must come before the calls are read, since it is what records them. Joined texts
    // compare content, number and order at once.
    EXPECT_EQ(table->EnvoyerModifications(*service).join(u" | "_qs).toStdString(),
              c.echecs.join(u" | "_qs).toStdString());
    EXPECT_EQ(Appels(*service).join(u" | "_qs).toStdString(), c.appels.join(u" | "_qs).toStdString());
    // The table is held by a plain pointer, unlike the service, and has to be released by hand on
    // each turn.
    table->Free();
  }
}

TEST(ProfilsMessagerie, ResumeEchecs) {
  // The count comes from the list itself, two reasons giving "2 échec(s)", and each reason follows
  // on its own line in the given order.
  EXPECT_EQ(ResumeEchecsProfils({u"interdit"_qs, u"hors ligne"_qs}), u"2 échec(s)\r\ninterdit\r\nhors ligne"_qs);
}

}  // namespace
}  // namespace orvane
