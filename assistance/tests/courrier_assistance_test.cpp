// The support mail: the writer's identity remembered in the user's registry
// store, the method chosen by stored value, strategy and service address,
// the first missing information, and the checks of the way out against
// SMTP peers of the loopback.
#include "assistance/courrier_assistance.h"

#include "assistance/courrier_assistance_utile.h"

#include "application/identite/dossiers_donnees.h"
#include "application/parametres/options_orvane.h"
#include "assistance/infos_orvane.h"
#include "assistance/tests/info_base_essai.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/text/echappements.h"
#include "foundation/text/entites_html_par_defaut.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "testing/certificats_essai.h"
#include "testing/information_application_essai.h"
#include "testing/journal_evenements_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/pool_http_essai.h"
#include "testing/processus_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"
#include "testing/sessions_clients_http_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace orvane {
namespace {

// Pins the product to POV_VELMO, the one whose support address IdentiteRetenue expects as the
// default contact.
class TIdentiteVelmo : public test::TInformationApplicationTemoin {
 public:
  using TInformationApplicationTemoin::TInformationApplicationTemoin;
  TypeProduitOrvane Produit() override { return POV_VELMO; }
};

// The support mail with the e-mail settings, the editor and the messages
// of the test.
class TCourrierAssistanceEssai : public TCourrierAssistance {
 public:
  using TCourrierAssistance::TCourrierAssistance;

  // There is no default here: calling an empty std::function throws, so a test that reaches the
  // e-mail settings must set it first.
  std::function<TypeParametresEmail()> parametres;
  std::function<bool()> editer = [] { return false; };
  QStringList messages;
  int editions = 0;

 protected:
  TypeParametresEmail LireParametresEmail() override { return parametres(); }
  bool EditerParametresEmail() override {
    // Counted before the callback runs, so editer already sees 1 during its first call.
    // VerificationsDeConnexion relies on this to decide which edit is the cancelled one.
    ++editions;
    return editer();
  }
  void AfficherInformation(const QString& texte) override { messages.append(texte); }
  void AfficherResultat(IResultat* resultat) override {
    // The text and the error flag are appended together, so the same index in both lists describes
    // one outcome, and the length of either list tells how many were shown.
    resultats.append(resultat->GetTexte());
    erreurs.append(resultat->EstErreur());
  }

 public:
  QStringList resultats;
  QList<bool> erreurs;
};

class CourrierAssistance : public testing::Test {
 protected:
  // Each call replaces identite_ and runs Init, so the mail returned has already read the registry
  // store. A test that writes stored texts afterwards has to call Init again to see them.
  std::unique_ptr<TCourrierAssistanceEssai> Courrier(TypePaysDistribution pays = FRANCE,
                                                     TypeStrategieMethodeEnvoiCA strategie = SME_PermettreChoix) {
    identite_ = Creer<TIdentiteVelmo>(u"Velmo"_qs, TypeVersion{2025, 1}, pays);
    auto courrier = std::make_unique<TCourrierAssistanceEssai>(identite_.get(), &sessions_, attente_.get(), strategie);
    courrier->Init();
    return courrier;
  }
  // Reads the store directly under the mail's own key, without its accessors, so a test can tell
  // what was written from what the object merely holds in memory.
  QString Cle(const std::unique_ptr<TCourrierAssistanceEssai>& c, const QString& valeur) {
    return registre_.LireUserClef(c->ClefRegistre(), valeur);
  }
  void Ecrire(const std::unique_ptr<TCourrierAssistanceEssai>& c, const QString& valeur, const QString& texte) {
    registre_.EcrireUserClef(c->ClefRegistre(), valeur, texte);
  }

  // Declared first so that the temporary roots exist before the other members are built and go
  // after them; the registry store read by the tests lies below these roots.
  test::TRacinesTemporaires racines_;
  IPtr<IInformationApplication> identite_;
  test::TSessionsClientsHttpEssai sessions_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  TRegistre registre_;
};

TypeTelephone Numero(const QString& indicatif, const QString& numero) {
  TypeTelephone t;
  t.SetIndicatif(indicatif);
  t.SetNumero(numero);
  return t;
}

// What is set is written under the product's, country's and version's key
// and read back by the next support mail; the store stays private.
TEST_F(CourrierAssistance, IdentiteRetenue) {
  {
    const auto c = Courrier();
    // The key holds the product, the country code and the version. The Swiss mail at the end of
    // the test therefore reads another key and finds no name.
    EXPECT_EQ(c->ClefRegistre(), u"Software\\Orvane\\InfoCourrierAssistance\\Velmo\\FR\\2025.1"_qs);
    // The blanks around the texts are there to be trimmed: "  C-123 " must come back as "C-123",
    // while the quotation marks inside the establishment's name must survive the store.
    c->SetNumeroClient(u"  C-123 "_qs);
    c->SetTypeDeVersion(u" Réseau "_qs);
    c->SetNomEtablissement(u" Lycée \"Hugo\" "_qs);
    c->SetRneEtablissement(u"0690001A "_qs);
    c->SetNomExpediteur(u" Jeanne Martin"_qs);
    // The number is typed with blanks and stored as 0478000001; the country code typed "+33" must
    // compare equal to "33" once read back.
    c->SetTelephone(Numero(u"+33"_qs, u"04 78 00 00 01"_qs));
    c->SetTelephoneInd(Numero(u"+33"_qs, QString()));
    c->SetPortable(Numero(u"+41"_qs, u"079 000 00 02"_qs));
    c->SetPortableInd(Numero(u"+41"_qs, QString()));
    c->SetVersionHebergee(true);
    c->SetTelephoneDirect(false);
    c->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
    // The contact and the subject belong to one request: they are set here so that the second mail
    // can show that they are not remembered.
    c->SetNomContact(u" Paul "_qs);
    c->SetObjetDemande(u" Sauvegarde "_qs);
    // Read while the first mail still exists, which shows that the setters write at once and do
    // not wait for its destruction.
    EXPECT_EQ(Cle(c, u"VersionHebergee"_qs), u"1"_qs);
    EXPECT_EQ(Cle(c, u"TelephoneDirect"_qs), u"0"_qs);
    EXPECT_EQ(Cle(c, u"Telephone"_qs), u"0478000001"_qs);
    EXPECT_EQ(Cle(c, u"MethodeEnvoiCourrier"_qs), u"me_Smtp"_qs);
  }
  // The first mail is gone with its block, so whatever this one knows comes from the store or from
  // the defaults.
  const auto c = Courrier();
  EXPECT_EQ(c->NumeroClient(), u"C-123"_qs);
  EXPECT_EQ(c->TypeDeVersion(), u"Réseau"_qs);
  EXPECT_EQ(c->NomEtablissement(), u"Lycée \"Hugo\""_qs);
  EXPECT_EQ(c->RneEtablissement(), u"0690001A"_qs);
  EXPECT_EQ(c->NomExpediteur(), u"Jeanne Martin"_qs);
  EXPECT_EQ(c->Telephone(), Numero(u"33"_qs, u"0478000001"_qs));
  EXPECT_EQ(c->Portable(), Numero(u"41"_qs, u"0790000002"_qs));
  EXPECT_TRUE(c->VersionHebergee());
  EXPECT_FALSE(c->TelephoneDirect());
  EXPECT_EQ(c->GetMethodeEnvoi(), TCourrierAssistance::me_Smtp);
  EXPECT_TRUE(c->NomContact().isEmpty());
  EXPECT_TRUE(c->ObjetDemande().isEmpty());
  // With no contact address set, the support address of the product serves as the default.
  EXPECT_EQ(c->EmailContact(), GetInfosOrvane(identite_.get()).AdresseMail(POV_VELMO));
  EXPECT_EQ(c->EmailParDefaut(), c->EmailContact());

  // Another country keeps another identity.
  EXPECT_TRUE(Courrier(SUISSE)->NomExpediteur().isEmpty());

  const QFileInfo magasin(racines_.Racine() + u"/config/Orvane/registre.sqlite"_qs);
  ASSERT_TRUE(magasin.exists()) << magasin.filePath().toStdString();
  // Keeps the group's and the others' rights from the mode and expects none of them; the owner's
  // own rights are left out of the comparison.
  EXPECT_EQ(magasin.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

// What Init makes of stored texts it did not write.
TEST_F(CourrierAssistance, LectureDesValeursStockees) {
  // An unknown text falls back to the default of its own field: "oui" gives true for the direct
  // line but false for the hosted version, and "xyz" gives me_Http.
  const struct {
    const char* nom;
    QString methode, direct, hebergee;
    TCourrierAssistance::TypeMethodeEnvoi methodeLue;
    bool directLu, hebergeeLue;
    QString methodeEcrite;
  } cas[] = {
      {"rien", {}, {}, {}, TCourrierAssistance::me_Http, true, false, u"me_Http"_qs},
      {"inconnus", u"xyz"_qs, u"oui"_qs, u"oui"_qs, TCourrierAssistance::me_Http, true, false, u"me_Http"_qs},
      {"standard et hébergée", u"me_Http"_qs, u"0"_qs, u"1"_qs, TCourrierAssistance::me_Http, false, true,
       u"me_Http"_qs},
      {"SMTP", u"me_Smtp"_qs, u"1"_qs, u"0"_qs, TCourrierAssistance::me_Smtp, true, false, u"me_Smtp"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier();
    for (const auto& [valeur, texte] :
         {std::pair{u"MethodeEnvoiCourrier"_qs, c.methode}, std::pair{u"TelephoneDirect"_qs, c.direct},
          std::pair{u"VersionHebergee"_qs, c.hebergee}})
      Ecrire(courrier, valeur, texte);
    // Courrier has already run Init once, which was needed to have a mail whose key could be
    // written to; this second call reads the texts just stored.
    courrier->Init();
    EXPECT_EQ(courrier->GetMethodeEnvoi(), c.methodeLue);
    EXPECT_EQ(courrier->TelephoneDirect(), c.directLu);
    EXPECT_EQ(courrier->VersionHebergee(), c.hebergeeLue);
    // Init also writes back the method it settled on, so "xyz" is replaced by me_Http in the
    // store.
    EXPECT_EQ(Cle(courrier, u"MethodeEnvoiCourrier"_qs), c.methodeEcrite);
  }
}

// The method used, by stored value, strategy (the program's calculator
// for SME_Applicative) and the web service's address.
TEST_F(CourrierAssistance, MethodeEnvoi) {
  using M = TCourrierAssistance;
  // A forced strategy wins over both the stored value and the lack of a service address: "forcé"
  // gives me_Http for CANADA. When the choice is left open, a missing address turns the web method
  // into SMTP.
  const struct {
    const char* nom;
    QString stockee;
    TypeStrategieMethodeEnvoiCA strategie;
    // No value means that no calculator is installed, in which case SME_Applicative comes out as
    // the web method although me_Smtp is stored.
    std::optional<TypeStrategieMethodeEnvoiCA> calculateur;
    TypePaysDistribution pays;  // CANADA has no support web service
    M::TypeMethodeEnvoi attendue;
  } cas[] = {
      {"choix SMTP", u"me_Smtp"_qs, SME_PermettreChoix, {}, FRANCE, M::me_Smtp},
      {"choix web", u"me_Http"_qs, SME_PermettreChoix, {}, FRANCE, M::me_Http},
      {"choix web sans service", u"me_Http"_qs, SME_PermettreChoix, {}, CANADA, M::me_Smtp},
      {"choix inconnu sans service", u"xyz"_qs, SME_PermettreChoix, {}, CANADA, M::me_Smtp},
      {"choix SMTP sans service", u"me_Smtp"_qs, SME_PermettreChoix, {}, CANADA, M::me_Smtp},
      {"forcé", u"me_Smtp"_qs, SME_ForcerEnvoiHttp, {}, CANADA, M::me_Http},
      {"application sans calculateur", u"me_Smtp"_qs, SME_Applicative, {}, FRANCE, M::me_Http},
      {"application qui laisse choisir", u"me_Smtp"_qs, SME_Applicative, SME_PermettreChoix, FRANCE, M::me_Smtp},
      {"application qui force", u"me_Smtp"_qs, SME_Applicative, SME_ForcerEnvoiHttp, FRANCE, M::me_Http},
  };
  // The calculator is shared by the process. The previous one is held here by a counted pointer so
  // that it is still alive when it is put back after the loop.
  const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> avant = DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Rows without a calculator install null, which also removes the one left by the row before.
    DefinirCalculateurStrategieMethodeEnvoiCA(
        c.calculateur ? Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(*c.calculateur) : nullptr);
    auto courrier = Courrier(c.pays, c.strategie);
    Ecrire(courrier, u"MethodeEnvoiCourrier"_qs, c.stockee);
    courrier->Init();
    // For "choix inconnu sans service", "xyz" first reads as the web method, then CANADA has no
    // service address, so me_Smtp is expected.
    EXPECT_EQ(courrier->GetMethodeEnvoi(), c.attendue);
  }
  DefinirCalculateurStrategieMethodeEnvoiCA(avant.get());
}

// The first missing or malformed information, in order.
TEST_F(CourrierAssistance, ConformiteDesInformations) {
  const QString base = racines_.SousDossier(u"bases"_qs) + u"/lycee.velmo"_qs;
  QFile f(base);
  // An empty file is enough: the check looks at the existence of the base, not at its content.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString absente = base + u".absente"_qs;
  struct Cas {
    const char* nom;
    std::function<void(TCourrierAssistance&)> modifier;
    TypeErreurConformiteInfos attendue;
  };
  // Every row starts from the complete mail built in the loop and spoils what it names, so the
  // expected code points to that change alone.
  const Cas cas[] = {
      {"complet", [](TCourrierAssistance&) {}, TECIAucun},
      {"base existante", [&](TCourrierAssistance& c) { c.SetNomBase(base); }, TECIAucun},
      {"base absente, avant tout",
       [&](TCourrierAssistance& c) {
         // Three things are wrong at once here: the base, the description and the name. The answer
         // TECIBase shows that the base is looked at before the other two.
         c.SetNomBase(absente);
         c.Description().clear();
         c.SetNomExpediteur(QString());
       },
       TECIBase},
      {"base absente sans copie",
       [&](TCourrierAssistance& c) {
         c.SetNomBase(absente);
         // The missing base no longer matters once no copy is sent; the row below reaches the same
         // result when the copy is to be made in memory instead of read from the path.
         c.SetAvecBase(false);
       },
       TECIAucun},
      {"base absente en mémoire",
       [&](TCourrierAssistance& c) {
         c.SetNomBase(absente);
         c.SetEnvoiBaseMemoire(true);
       },
       TECIAucun},
      {"sans description", [](TCourrierAssistance& c) { c.Description() = QStringList{u"  "_qs}; }, TECIDescription},
      {"sans nom", [](TCourrierAssistance& c) { c.SetNomExpediteur(u"  "_qs); }, TECINomExpediteur},
      {"indicatifs seuls",
       [](TCourrierAssistance& c) {
         // A country code alone is not a phone number, and neither is " - ", which holds no digit.
         // Both numbers must be missing for TECITelephone: the next row keeps the mobile and
         // passes.
         c.SetTelephone(Numero(u"+33"_qs, QString()));
         c.SetPortable(Numero(u"+41"_qs, u" - "_qs));
       },
       TECITelephone},
      {"portable seul", [](TCourrierAssistance& c) { c.SetTelephone(TypeTelephone()); }, TECIAucun},
      {"adresse d'assistance vide", [](TCourrierAssistance& c) { c.SetEmailContact(QString()); }, TECIEmail},
      {"expéditeur vide", [](TCourrierAssistance& c) { c.SetAdresseExpediteur(QString()); }, TECIEmail},
      {"une adresse mal formée parmi deux",
       [](TCourrierAssistance& c) { c.SetEmailContact(u"sav@orvane.fr; sav@@orvane"_qs); }, TECIEmail},
      {"expéditeur mal formé", [](TCourrierAssistance& c) { c.SetAdresseExpediteur(u"jeanne.lycee.fr"_qs); },
       TECIEmail},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier();
    courrier->Description() = QStringList{u"La sauvegarde échoue."_qs};
    // The fields are filled again in each row because the setters also write to the store: the
    // blank name of an earlier row would otherwise come back with Init.
    courrier->SetNomExpediteur(u"Jeanne"_qs);
    courrier->SetTelephone(Numero(u"33"_qs, u"0478000001"_qs));
    courrier->SetPortable(Numero(u"33"_qs, u"0600000002"_qs));
    courrier->SetEmailContact(u"sav@orvane.fr"_qs);
    courrier->SetAdresseExpediteur(u"jeanne@lycee.fr"_qs);
    c.modifier(*courrier);
    EXPECT_EQ(courrier->VerificationConformiteInfos(), c.attendue);
  }
  EXPECT_TRUE(TCourrierAssistance::VerificationExistenceBase(base));
  EXPECT_FALSE(TCourrierAssistance::VerificationExistenceBase(absente));
  EXPECT_FALSE(TCourrierAssistance::VerificationExistenceBase(QString()));
  // A folder that exists is still refused: the base must be a file.
  EXPECT_FALSE(TCourrierAssistance::VerificationExistenceBase(racines_.SousDossier(u"bases"_qs)));
}

// The web service's way out asks the Internet check; the e-mail's tests
// the SMTP server, shows why it failed and opens the editor again until
// the test passes or the user cancels.
TEST_F(CourrierAssistance, VerificationsDeConnexion) {
  // With the session pool of the test the Internet check has to fail; no settings callback is set,
  // so the e-mail branch must not be entered here.
  EXPECT_FALSE(Courrier(FRANCE, SME_ForcerEnvoiHttp)->VerifierConnectionInternet());

  TypeCreationsServicesConsole creations;
  InstallerCreationsEMail(creations);
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = creations.GestionnaireEnvoiEMail(attente_.get());
  test::TServeurSmtpScripteEssai accueillant;
  test::TServeurSmtpScripteEssai refusant;
  // A mail client refused on EHLO may fall back to HELO, so both greetings are refused to make
  // sure that the connection test fails.
  refusant.script.refus["EHLO"] = "554 Refus essai";
  refusant.script.refus["HELO"] = "554 Refus essai";
  const auto vers = [&](uint16_t port) {
    return ParametresEmail(gestionnaire.get(), test::ParametresSmtpBoucleLocale(port));
  };
  // The reason of the failure stands between these two texts, so the messages are checked by their
  // beginning, their end and, where the row gives one, the text inside.
  const QString echec = u"La connexion avec le serveur SMTP a échoué ("_qs;
  const QString completer = u").\r\nVeuillez compléter vos paramètres de connexion."_qs;

  const struct {
    const char* nom;
    QList<std::optional<uint16_t>> ports;  // read after each edit; none: incomplete settings
    int confirmations;                     // edits the user confirms before cancelling
    bool attendu;
    int editions;
    QString contenu;  // in each message shown
  } cas[] = {
      {"accueillant", {accueillant.Port()}, 0, true, 0, {}},
      {"refusant puis annulé", {refusant.Port()}, 0, false, 1, u"Refus essai"_qs},
      {"refusant puis corrigé", {refusant.Port(), accueillant.Port()}, 1, true, 1, u"Refus essai"_qs},
      {"incomplets puis annulé",
       {std::nullopt},
       0,
       false,
       1,
       u"Les paramètres d'envoi des e-mails sont incomplets."_qs},
      {"deux corrections", {refusant.Port(), std::nullopt, accueillant.Port()}, 2, true, 2, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier(CANADA, SME_PermettreChoix);
    // CANADA has no web service, so SMTP is used without storing a method. The rest of the row
    // would test the wrong way out if this did not hold, hence the ASSERT.
    ASSERT_EQ(courrier->GetMethodeEnvoi(), TCourrierAssistance::me_Smtp);
    int lus = 0;
    courrier->parametres = [&] {
      // Each reading of the settings takes the next port of the row; past the end the last one is
      // used again. A row without a port gives empty settings.
      const std::optional<uint16_t> port = c.ports.value(lus++, c.ports.last());
      return port ? vers(*port) : TypeParametresEmail();
    };
    // With one confirmation the first edit gives 1 <= 1 and is accepted, while a second would give
    // 2 <= 1 and cancel. Zero confirmations cancel at the first edit.
    courrier->editer = [&] { return courrier->editions <= c.confirmations; };
    EXPECT_EQ(courrier->VerifierConnectionInternet(), c.attendu);
    EXPECT_EQ(courrier->editions, c.editions);
    // One message goes with one edit. In "deux corrections" the refusing server and then the
    // incomplete settings each show a message and open the editor, and the third reading passes:
    // two messages, two edits.
    EXPECT_EQ(courrier->messages.size(), c.editions);
    for (const QString& m : courrier->messages) {
      EXPECT_TRUE(m.startsWith(echec) && m.endsWith(completer)) << m.toStdString();
      if (!c.contenu.isEmpty()) {
        EXPECT_TRUE(m.contains(c.contenu)) << m.toStdString();
      }
    }
  }
  // The refusing server is tried once in each of the three rows that list its port; incomplete
  // settings must fail before any connection is opened.
  EXPECT_EQ(refusant.Connexions(), 3);
  // Testing the connection must not begin a mail, so the welcoming server may not have received a
  // MAIL command.
  for (const QByteArray& commande : accueillant.Commandes())
    EXPECT_FALSE(commande.startsWith("MAIL")) << commande.toStdString();
}

// Each support mail works in a folder of its own: new, private to the
// account, in its temporary folder under a name nobody could take first;
// it goes with its content when the mail goes.
TEST_F(CourrierAssistance, DossierTemporaire) {
  auto premier = Courrier();
  auto second = Courrier();
  const QString dossier = premier->RepertoireTempAssistance();
  ASSERT_TRUE(QFileInfo(dossier).isDir());
  EXPECT_FALSE(QFileInfo(dossier).isSymLink());
  EXPECT_TRUE(QFileInfo(dossier).fileName().startsWith(u"Orvane-SAV-"_qs)) << dossier.toStdString();
  // The folder lies directly in the temporary folder and not below a shared subfolder that another
  // account could have created first.
  EXPECT_EQ(QFileInfo(dossier).absolutePath(), QDir(QDir::tempPath()).absolutePath());
  // Qt reports the current user's rights beside the owner's. The user bits are masked out so that
  // the comparison demands exactly read, write and cross for the owner and nothing for others.
  EXPECT_EQ(QFileInfo(dossier).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(QFileInfo(dossier).ownerId(), geteuid());
  EXPECT_NE(second->RepertoireTempAssistance(), dossier);
  // The leftover file makes the folder non-empty, so its removal has to take the content too.
  QFile f(dossier + u"/reste.zip"_qs);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Destroying the mail is what removes its folder; the folder of the second mail must still be
  // there afterwards.
  premier.reset();
  EXPECT_FALSE(QFileInfo::exists(dossier));
  EXPECT_TRUE(QFileInfo(second->RepertoireTempAssistance()).isDir());
}

// Another account, outside the console's group, takes the fixed names of
// the temporary folder first ("Orvane" and what lies below it, "SAV") and
// swaps every support folder it can reach for a link to a folder of the
// account in a loop, while that account opens and closes support mails
// with base copies: the account's folder keeps its mode and every file.
TEST_F(CourrierAssistance, DossierTemporaireSansLienSubstitue) {
  // Switching to another account takes root's rights, so the check that the folders belong to that
  // account applies to a run as root alone.
  const bool root = geteuid() == 0;
  // The temporary folder shared as /tmp is (sticky, everyone writes), under a root others may cross.
  ASSERT_EQ(chmod(QFile::encodeName(racines_.Racine()).constData(), 0711), 0);
  ASSERT_EQ(chmod(QFile::encodeName(QDir::tempPath()).constData(), 01777), 0);
  const QString victime = racines_.SousDossier(u"victime"_qs);
  // The folder that the links point to. Its mode and its 200 files are the witnesses: a mail that
  // followed a link while setting rights or cleaning up would change them.
  ASSERT_EQ(chmod(QFile::encodeName(victime).constData(), 0755), 0);
  constexpr int kFichiers = 200;
  for (int i = 0; i < kFichiers; ++i) {
    QFile f(victime + u"/f"_qs + QString::number(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    f.write("precieux");
  }
  // The folder a support mail once took below the shared "Orvane".
  identite_ = Creer<TIdentiteVelmo>(u"Velmo"_qs, TypeVersion{2025, 1}, FRANCE);
  const IPtr<IDossierSpecial> dossiers(Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr));
  // Registers the special-folder service for the duration of the test; it is taken out again once
  // the loop has ended, so that later tests do not find it.
  TSingletonDictionnaireExtensions::AjouterExtensions({IDossierSpecial::IID}, IPtr<IDossierSpecial>(dossiers));
  const QString versionne = QDir(dossiers->Dossier(kRacineTemporaire, NDS_AppliVersionnee, 0, QString())).path();
  const QString fin = racines_.Racine() + u"/fin"_qs;
  // After shift 3 the remaining arguments are the paths to contest. Each round moves whatever
  // holds such a path, or matches Orvane-SAV-*, to a name ending in the round's number and puts a
  // link to the target in its place. The loop ends when the end file appears, or after 100000
  // rounds if it never does.
  const QString script =
      u"fin=$1; cible=$2; t=$3; shift 3; i=0\n"
      "for d in \"$@\"; do mkdir -p \"$(dirname \"$d\")\"; done\n"
      "while [ ! -e \"$fin\" ] && [ $i -lt 100000 ]; do\n"
      "  for d in \"$@\" \"$t\"/Orvane-SAV-*; do\n"
      "    mv -f \"$d\" \"$d.$i\" 2>/dev/null; ln -s \"$cible\" \"$d\" 2>/dev/null\n"
      "  done\n"
      "  i=$((i+1))\n"
      "done\n"_qs;
  const QStringList arguments = {u"-c"_qs,
                                 script,
                                 u"sh"_qs,
                                 fin,
                                 victime,
                                 QDir::tempPath(),
                                 QDir::tempPath() + u"/SAV"_qs,
                                 versionne + u"/SAV"_qs};
  QProcess boucle;
  test::LancerCommeCompteOrdinaire(boucle, u"sh"_qs, arguments);
  boucle.start();
  ASSERT_TRUE(boucle.waitForStarted());
  // Its folders are there before the first mail.
  ASSERT_TRUE(test::AttendreQue([&] { return QFileInfo(versionne).isDir(); }, 10'000));
  if (root) {
    EXPECT_EQ(QFileInfo(versionne).ownerId(), test::kCompteJetable);
  }
  // Each turn creates a folder, writes a base copy and removes everything again at the end of the
  // block; 300 turns give the loop many chances to fall between two of these steps.
  for (int i = 0; i < 300; ++i) {
    auto courrier = Courrier();
    const QString copie = courrier->EcrireCopieBase(u"lycee.zip"_qs, "PK");
    EXPECT_TRUE(copie.startsWith(courrier->RepertoireTempAssistance() + u'/'));
  }
  // Creating this file tells the script to stop. The result of the loop is examined after it has
  // finished, when nothing moves any more.
  QFile(fin).open(QIODevice::WriteOnly);
  EXPECT_TRUE(boucle.waitForFinished(60'000));
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);

  struct stat etat {};
  ASSERT_EQ(stat(QFile::encodeName(victime).constData(), &etat), 0);
  // The mask 07777 keeps the special bits as well as the rights, so a sticky bit added to the
  // folder would also show.
  EXPECT_EQ(etat.st_mode & 07777, 0755u);
  for (int i = 0; i < kFichiers; ++i) {
    QFile f(victime + u"/f"_qs + QString::number(i));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
    EXPECT_EQ(f.readAll(), "precieux");
  }
  // The loop above proves that the 200 files are intact; this count proves that no file was added
  // beside them.
  EXPECT_EQ(QDir(victime).entryList(QDir::Files).size(), kFichiers);
}

// ---- Composition

// The meta tags of the head, in order, as name=content pairs.
QStringList MetasDuCorps(const QString& corps) {
  // Cuts the fixed beginning of the tag, so a line comes out as ref_client" content="C-1">. The
  // http-equiv tag does not begin that way and is left out.
  QStringList metas;
  const QString debut = u"    <meta name=\""_qs;
  for (const QString& ligne : corps.split(u"\r\n"_qs))
    if (ligne.startsWith(debut)) metas.append(ligne.mid(debut.size()));
  return metas;
}

TEST_F(CourrierAssistance, Sujet) {
  // A type of version takes the place of the customer number in the subject: "Réseau" with 123
  // gives "Velmo - Réseau - SAV - Q". A subject of blanks adds no part of its own.
  const struct {
    QString typeDeVersion, numero, objet, attendu;
  } cas[] = {
      {{}, u"123"_qs, {}, u"Velmo - Client : 123 - SAV"_qs},
      {{}, u"123"_qs, u" Sauvegarde "_qs, u"Velmo - Client : 123 - SAV - Sauvegarde"_qs},
      {{}, u"123"_qs, u"   "_qs, u"Velmo - Client : 123 - SAV"_qs},
      {u"Réseau"_qs, u"123"_qs, u"Q"_qs, u"Velmo - Réseau - SAV - Q"_qs},
  };
  for (const auto& c : cas) {
    auto courrier = Courrier();
    courrier->SetTypeDeVersion(c.typeDeVersion);
    courrier->SetNumeroClient(c.numero);
    courrier->SetObjetDemande(c.objet);
    EXPECT_EQ(courrier->Sujet(), c.attendu);
  }
}

// The head's meta tags, in order, their optional members and the escaping
// of what the user typed.
TEST_F(CourrierAssistance, EnteteHtml) {
  // A blank establishment code or an empty name leaves its tag out altogether, whereas the version
  // of the software keeps its tag with an empty content.
  const struct {
    const char* nom;
    QString numero, rne, etablissement;
    bool hebergee;
    QStringList metas;
  } cas[] = {
      {"sans établissement",
       u"C-1"_qs,
       u"  "_qs,
       {},
       false,
       {u"ref_client\" content=\"C-1\">"_qs, u"heberge\" content=\"False\">"_qs, u"logiciel_version\" content=\"\">"_qs,
        u"plateforme\" content=\"64bit\">"_qs, u"gamme\" content=\"Velmo\">"_qs,
        u"pays_distribution\" content=\"IT\">"_qs, u"langue_logiciel\" content=\"fr-FR\">"_qs}},
      {"établissement à échapper",
       u"\"><script>"_qs,
       u"0690001A"_qs,
       u"Lycée \"Hugo\" <Arts & Métiers>"_qs,
       true,
       {u"ref_client\" content=\"&quot;&gt;&lt;script&gt;\">"_qs, u"rne\" content=\"0690001A\">"_qs,
        u"etablissement\" content=\"Lyc&eacute;e &quot;Hugo&quot; &lt;Arts &amp; M&eacute;tiers&gt;\">"_qs,
        u"heberge\" content=\"True\">"_qs, u"logiciel_version\" content=\"\">"_qs,
        u"plateforme\" content=\"64bit\">"_qs, u"gamme\" content=\"Velmo\">"_qs,
        u"pays_distribution\" content=\"IT\">"_qs, u"langue_logiciel\" content=\"fr-FR\">"_qs}},
      // The server's name of the establishment loses its line breaks.
      {"établissement sur plusieurs lignes",
       u"C-1"_qs,
       {},
       u"Lycée\r\nHugo\n"_qs,
       false,
       {u"ref_client\" content=\"C-1\">"_qs, u"etablissement\" content=\"Lyc&eacute;eHugo\">"_qs,
        u"heberge\" content=\"False\">"_qs, u"logiciel_version\" content=\"\">"_qs,
        u"plateforme\" content=\"64bit\">"_qs, u"gamme\" content=\"Velmo\">"_qs,
        u"pays_distribution\" content=\"IT\">"_qs, u"langue_logiciel\" content=\"fr-FR\">"_qs}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier(ITALIE);
    courrier->SetNumeroClient(c.numero);
    courrier->SetRneEtablissement(c.rne);
    courrier->SetNomEtablissement(c.etablissement);
    courrier->SetVersionHebergee(c.hebergee);
    courrier->Description() = QStringList{u"x"_qs};
    // The expected tags are in the form that an ASCII mail carries, so characters outside ASCII
    // are first replaced by their entities: "é" becomes &eacute;.
    const QString corps = RemplacerCaracteresNonEncodables(courrier->CorpsHtml(), *TEncodage::ASCII(),
                                                           TEntitesHtmlParDefaut::GetEntitesHtml());
    EXPECT_TRUE(corps.startsWith(
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n"
        "    <meta http-equiv=\"Content-Type\"\r\n          content=\"text/html; charset=us-ascii\">\r\n"_qs));
    EXPECT_EQ(MetasDuCorps(corps), c.metas);
    // What the user typed must not open a tag of its own: the customer number holds a script tag
    // and the establishment's name begins one with "<Arts".
    EXPECT_FALSE(corps.contains(u"<script>"_qs));
    EXPECT_FALSE(corps.contains(u"<Arts"_qs));
    EXPECT_FALSE(corps.contains(u"Hugo\r"_qs) || corps.contains(u"Hugo\n"_qs) || corps.contains(u"e\r\nHugo"_qs));
    // The title goes through the same two steps in the same order, markup first and entities
    // second. The other way round, the ampersand of &eacute; would itself be escaped.
    const QString titre = u"    <title>"_qs + EchapperXml(courrier->Sujet(), false) + u"</title>\r\n"_qs;
    EXPECT_TRUE(corps.contains(
        RemplacerCaracteresNonEncodables(titre, *TEncodage::ASCII(), TEntitesHtmlParDefaut::GetEntitesHtml())));
    EXPECT_TRUE(corps.endsWith(u"</b></p>\r\n  </body>\r\n</html>"_qs)) << corps.right(60).toStdString();
  }
}

// The description: markup escaped, accents as entities, a "<br>" at each
// line's end, lines cut at 998 characters (after a blank when there is one).
TEST(CompositionCourrierAssistance, Description) {
  // 2000 letters without a blank: the first line holds the 6 characters of "<p><b>" and 992
  // letters, the second 998 letters, and the last 10 remain before the "<br>".
  const QString lettres2000(2000, u'x');
  QString avecBlancs;
  // 150 words of 7 characters with their blank make 1050. After the 6 characters of "<p><b>", 141
  // words take 987 and reach 993; one more would reach 1000, so the line is cut there.
  for (int i = 0; i < 150; ++i) avecBlancs += u"mot%1 "_qs.arg(i, 3, 10, QChar(u'0'));
  const struct {
    const char* nom;
    QStringList lignes;
    QStringList attendues;
  } cas[] = {
      {"balisage et accent", {u"a < b é"_qs}, {u"<p><b>a &lt; b &eacute;<br>"_qs, u"</b></p>"_qs}},
      {"deux lignes",
       {u"<i>1</i> & 2"_qs, u"ça"_qs},
       {u"<p><b>&lt;i&gt;1&lt;/i&gt; &amp; 2<br>"_qs, u"&ccedil;a<br>"_qs, u"</b></p>"_qs}},
      {"ligne sans blanc",
       {lettres2000},
       {u"<p><b>"_qs + QString(992, u'x'), QString(998, u'x'), QString(10, u'x') + u"<br>"_qs, u"</b></p>"_qs}},
      {"ligne avec blancs",
       {avecBlancs},
       {u"<p><b>"_qs + avecBlancs.left(987), avecBlancs.mid(987) + u"<br>"_qs, u"</b></p>"_qs}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const QStringList lignes = TCourrierAssistance::DescriptionHtml(c.lignes).split(u"\r\n"_qs);
    EXPECT_EQ(lignes, c.attendues);
    // 998 characters is the longest line that Internet mail allows, its line break not counted.
    for (const QString& l : lignes) EXPECT_LE(l.size(), 998);
  }
}

// The tables of the body: the technician's only when named, the base
// version only with a known version and a copy, the phones as typed.
TEST_F(CourrierAssistance, TablesDuCorps) {
  // Writes a table row exactly as the body lays it out, blanks and line breaks included; the
  // values are passed in already escaped.
  const auto rangee = [](const QString& libelle, const QString& valeur) {
    return u"   <tr>\r\n      <td>"_qs + libelle + u"</td>\r\n      <td><b>"_qs + valeur +
           u"</b></td>\r\n   </tr>\r\n"_qs;
  };
  const struct {
    const char* nom;
    QString contact;
    bool versionConnue, copie;
    bool tableContact, versionBase;
  } cas[] = {
      {"sans contact ni copie", {}, true, false, false, false},
      {"contact, copie sans version", u"Paul <support>"_qs, false, true, true, false},
      {"copie et version", {}, true, true, false, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier();
    courrier->SetNomContact(c.contact);
    courrier->SetNumeroClient(u"C-9"_qs);
    courrier->SetVersionHebergee(true);
    courrier->SetNomExpediteur(u"Jeanne & Co"_qs);
    courrier->SetTelephone(Numero(u"33"_qs, u"478000001"_qs));
    // Country codes without a number are set for the second pair as well, and the mobile gets a
    // blank country code so that its row must show the number alone.
    courrier->SetTelephoneInd(Numero(u"33"_qs, {}));
    courrier->SetPortable(Numero(u"  "_qs, u"0600000002"_qs));
    // This choice gives the phone row the label "Ligne standard :".
    courrier->SetTelephoneDirect(false);
    if (c.versionConnue) courrier->SetVersionBase(TypeVersion{2025, 1, 0, 3});
    // Writing a copy is what makes the mail carry a base; the version row appears when the version
    // is known too, as in the third case.
    if (c.copie) courrier->EcrireCopieBase(u"lycee.zip"_qs, "PK");
    const QString corps = courrier->CorpsHtml();
    // When a contact is named, its table must open the body and be followed by a break and the
    // next table; without one the word "Contact :" must not appear at all.
    EXPECT_EQ(corps.contains(u"<body>\r\n<table>\r\n"_qs + rangee(u"Contact :"_qs, u"Paul &lt;support&gt;"_qs) +
                             u"</table>\r\n<br>\r\n<table>\r\n"_qs),
              c.tableContact);
    EXPECT_EQ(corps.contains(u"Contact :"_qs), c.tableContact);
    EXPECT_EQ(corps.contains(u"Version de la base :"_qs), c.versionBase);
    EXPECT_TRUE(corps.contains(rangee(u"Référence client :"_qs, u"C-9 (Hébergé)"_qs)));
    EXPECT_TRUE(corps.contains(rangee(u"Expéditeur :"_qs, u"Jeanne &amp; Co"_qs)));
    EXPECT_TRUE(corps.contains(rangee(u"Ligne standard :"_qs, Numero(u"33"_qs, u"478000001"_qs).IndicatifFormate() +
                                                                  u' ' + Numero({}, u"478000001"_qs).NumeroFormate())));
    EXPECT_TRUE(corps.contains(rangee(u"Portable :"_qs, Numero({}, u"0600000002"_qs).NumeroFormate())));
    EXPECT_TRUE(corps.contains(u"<p><b>Velmo</b></p>\r\n<table>\r\n"_qs));
  }
}

// The four headers in order; a customer number cannot add a header.
TEST_F(CourrierAssistance, EntetesPersonnalises) {
  const struct {
    QString numero, attendu;
  } cas[] = {
      {u"C-12"_qs, u"X-NClient: C-12"_qs},
      {u"C-12\r\nBcc: tous@x.fr"_qs, u"X-NClient: C-12Bcc: tous@x.fr"_qs},
      {u"C\t1\n"_qs, u"X-NClient: C1"_qs},
  };
  for (const auto& c : cas) {
    auto courrier = Courrier(CANADA);
    courrier->SetNumeroClient(u"x"_qs);
    courrier->Init();
    // The writer trims; a number read from the store keeps its inner characters.
    Ecrire(courrier, u"NumeroClient"_qs, c.numero);
    courrier->Init();
    EXPECT_EQ(
        courrier->EntetesPersonnalises(),
        (QStringList{c.attendu, u"X-Gamme: Velmo"_qs, u"X-PaysDistribution: CA"_qs, u"X-LangueLogiciel: fr-FR"_qs}));
  }
}

// The base copy lies alone in a private folder of the temporary folder,
// readable by its owner only, and goes with the support mail.
TEST_F(CourrierAssistance, CopieDeLaBase) {
  // Declared outside the block so that the path can still be checked once the mail is destroyed.
  QString chemin;
  {
    auto courrier = Courrier();
    // The file name alone is kept from the path given; the folder "/ailleurs" must not decide
    // where the copy is written.
    chemin = courrier->EcrireCopieBase(u"/ailleurs/lycee.zip"_qs, "PK\x03\x04");
    EXPECT_EQ(courrier->NomFichierZip(), chemin);
    EXPECT_EQ(QFileInfo(chemin).fileName(), u"lycee.zip"_qs);
    EXPECT_TRUE(chemin.startsWith(courrier->RepertoireTempAssistance() + u'/'));
    EXPECT_EQ(QFileInfo(chemin).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(
        QFileInfo(QFileInfo(chemin).path()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
        QFile::Permissions());
    // Another copy of the same name takes a folder of its own.
    EXPECT_NE(QFileInfo(courrier->EcrireCopieBase(u"lycee.zip"_qs, "PK")).path(), QFileInfo(chemin).path());
  }
  // The folder itself must be gone, not just the copy it held.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(chemin).path()));
}

// ---- Sending

class EnvoiCourrierAssistance : public test::TPoolHttpEssai {
 protected:
  void SetUp() override {
    test::TPoolHttpEssai::SetUp();
    // The test's root certificate, without its key, joins the ROOT store so that the chain of the
    // local HTTPS service can be verified. This follows the base SetUp, which prepares the
    // surroundings of the pool.
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
    // Saved before the two changes below, which send the support requests to the local service
    // instead of the real address; TearDown puts the value back.
    options_ = OptionsCommunProduits().CourrierAssistance;
    OptionsCommunProduits().CourrierAssistance.urltestactive = true;
    OptionsCommunProduits().CourrierAssistance.urltest = u"https://localhost:%1/assistance/v1/"_qs.arg(service_.Port());
    InstallerCreationsEMail(creations_);
    gestionnaire_ = creations_.GestionnaireEnvoiEMail(attente_.get());
    source_->journaux = {{2, false}};
  }
  void TearDown() override {
    OptionsCommunProduits().CourrierAssistance = options_;
    test::TPoolHttpEssai::TearDown();
  }
  // A support mail with everything filled, the journal and an unselected
  // attachment, the e-mail settings of the SMTP peer.
  std::unique_ptr<TCourrierAssistanceEssai> Courrier(TypeStrategieMethodeEnvoiCA strategie) {
    identite_ = Creer<TIdentiteVelmo>(u"Velmo"_qs, TypeVersion{2025, 1}, FRANCE);
    auto c = std::make_unique<TCourrierAssistanceEssai>(identite_.get(), pool_.get(), attente_.get(), strategie);
    c->Init();
    c->SetNumeroClient(u"C-12"_qs);
    c->SetNomExpediteur(u"Jeanne"_qs);
    c->SetEmailContact(u"sav@orvane.fr"_qs);
    c->SetAdresseExpediteur(u"jeanne@lycee.fr"_qs);
    c->Description() = QStringList{u"La sauvegarde échoue."_qs, u"Depuis lundi."_qs};
    c->PiecesJointes().append(IPtr<IPieceJointeCourrierAssistance>(Creer<TPieceJointeJournalEvenement>(source_.get())));
    // The same kind of attachment a second time, but unselected. The tests count the journal files
    // to show that this one is neither uploaded nor attached.
    IPtr<IPieceJointeCourrierAssistance> ecartee(Creer<TPieceJointeJournalEvenement>(source_.get()));
    ecartee->SetSelectionnee(false);
    c->PiecesJointes().append(ecartee);
    // The port is read when the settings are asked for; the fixture's manager and SMTP peer must
    // therefore outlive the mail.
    c->parametres = [this] {
      return ParametresEmail(gestionnaire_.get(), test::ParametresSmtpBoucleLocale(smtp_.Port()));
    };
    return c;
  }

  test::TPkiEssai pki_;
  // Declared after pki_ because the callback takes the server's certificate from it; the
  // intermediate is sent along, since the ROOT store holds the root alone.
  test::TServeurHttpEssai service_{[this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); }};
  test::TServeurSmtpScripteEssai smtp_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  IPtr<IInformationApplication> identite_;
  const IPtr<test::TSourceEssai> source_{Creer<test::TSourceEssai>()};
  TypeOptionsCommunProduits::TCourrierAssistance options_;
  TypeCreationsServicesConsole creations_;
  IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire_;
};

// Through the web service: the attachments uploaded, the request's subject
// and body as composed, nothing through SMTP, the outcome shown.
TEST_F(EnvoiCourrierAssistance, ParLeServiceWeb) {
  // A POST is the request itself; any other verb is an upload, answered with an identifier made
  // from the name it announced, such as id-lycee.zip.
  service_.Repondeur([](const test::TypeRequeteHttpEssai& r) -> std::optional<test::TypeRouteHttpEssai> {
    if (r.Verbe() == "POST") return test::TypeRouteHttpEssai{200, "OK", {}, R"({"Statut":0})"};
    const QByteArray nom = r.Entete("X-Upload-Content-Name");
    return test::TypeRouteHttpEssai{
        200,
        "OK",
        {},
        R"({"Statut":0,"UploadStatus":0,"NomFichier":")" + nom + R"(","IdentifiantFichier":"id-)" + nom + R"("})"};
  });
  auto courrier = Courrier(SME_ForcerEnvoiHttp);
  courrier->EcrireCopieBase(u"lycee.zip"_qs, "PK\x03\x04");
  EXPECT_TRUE(courrier->EnvoyerMailAssistance());
  EXPECT_EQ(courrier->resultats, QStringList{u"Votre demande a été envoyée avec succès."_qs});
  const QList<test::TypeRequeteHttpEssai> requetes = service_.Requetes();
  // Two uploads and one POST: the base copy first, then the selected journal. The unselected
  // journal would make a fourth request.
  ASSERT_EQ(requetes.size(), 3);
  EXPECT_EQ(requetes[0].Entete("X-Upload-Content-Name"), "lycee.zip");
  EXPECT_EQ(requetes[0].corps, "PK\x03\x04");
  EXPECT_EQ(requetes[1].Entete("X-Upload-Content-Name"), "JournalEvenements.xml");
  EXPECT_TRUE(requetes[1].corps.contains("<MESSAGE>0.1</MESSAGE>"));
  const QJsonObject json = QJsonDocument::fromJson(requetes[2].corps).object();
  // The body travels with bare line feeds, so the composed text is converted the same way before
  // the comparison.
  EXPECT_EQ(json.value(u"Corps"_qs).toString(), courrier->CorpsHtml().replace(u"\r\n"_qs, u"\n"_qs));
  EXPECT_EQ(json.value(u"Sujet"_qs).toString(), u"Velmo - Client : C-12 - SAV"_qs);
  EXPECT_EQ(json.value(u"ClientId"_qs).toString(), u"C-12"_qs);
  EXPECT_EQ(json.value(u"NomProduit"_qs).toString(), u"Velmo"_qs);
  EXPECT_EQ(json.value(u"AdresseDestinataire"_qs).toString(), u"sav@orvane.fr"_qs);
  EXPECT_EQ(json.value(u"AdresseExpediteur"_qs).toString(), u"jeanne@lycee.fr"_qs);
  EXPECT_EQ(json.value(u"PiecesJointes"_qs).toArray().size(), 2);
  EXPECT_TRUE(json.value(u"Corps"_qs).toString().contains(u"La sauvegarde &eacute;choue.<br>"_qs));
  // The settings callback is set and the SMTP peer is listening, so zero connections shows that
  // the mail did not take that way.
  EXPECT_EQ(smtp_.Connexions(), 0);
}

// Through SMTP: one mail with the four headers in order, the subject, the
// selected attachment only; the web service sees nothing. A refusing server
// gives a failed, shown outcome.
TEST_F(EnvoiCourrierAssistance, ParSmtp) {
  {
    auto courrier = Courrier(SME_PermettreChoix);
    // FRANCE has a web service and the choice is left open, so SMTP has to be chosen explicitly.
    courrier->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
    EXPECT_TRUE(courrier->EnvoyerMailAssistance());
    // Comparing the whole list also proves that exactly one outcome was shown.
    ASSERT_EQ(courrier->erreurs, QList<bool>{false});
  }
  ASSERT_EQ(smtp_.Contenus().size(), 1);
  const QString contenu = QString::fromUtf8(smtp_.Contenus().first());
  EXPECT_TRUE(contenu.contains(
      u"X-NClient: C-12\r\nX-Gamme: Velmo\r\nX-PaysDistribution: FR\r\nX-LangueLogiciel: fr-FR\r\n"_qs))
      << contenu.left(2000).toStdString();
  EXPECT_TRUE(contenu.contains(u"Velmo - Client : C-12 - SAV"_qs));
  EXPECT_EQ(contenu.count(u"Content-Disposition: attachment;\r\n\tfilename=\"JournalEvenements.xml\""_qs), 1);
  // The count above finds the journal once by its name; this one finds one attachment in all, so
  // the unselected journal was not added under another name either.
  EXPECT_EQ(contenu.count(u"Content-Disposition: attachment"_qs), 1);
  EXPECT_TRUE(smtp_.Commandes().contains("RCPT TO:<sav@orvane.fr>"));
  EXPECT_TRUE(service_.Requetes().isEmpty());

  // The refusal comes at the sender command, after the connection has succeeded, so that it is the
  // sending which fails and is reported.
  smtp_.script.refus["MAIL FROM"] = "554 Refus essai";
  auto courrier = Courrier(SME_PermettreChoix);
  courrier->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
  EXPECT_FALSE(courrier->EnvoyerMailAssistance());
  ASSERT_EQ(courrier->erreurs, QList<bool>{true});
  EXPECT_TRUE(courrier->resultats.first().contains(u"Des e-mails n'ont pas pu être envoyés : 1/1"_qs))
      << courrier->resultats.first().toStdString();
}

// The whole dialogue: without windows nothing is asked nor sent; a
// cancelled form sends nothing but what was typed is remembered; a form
// closed with "Envoyer" sends the request with the selected attachment and,
// when a copy made in memory was asked, the base copy of the days chosen.
// The temporary folder goes with the dialogue every time.
TEST_F(EnvoiCourrierAssistance, Lancer) {
  // The service answers each upload with the same identifier, since this test looks at what was
  // received and not at what the final request refers to.
  service_.Repondeur([](const test::TypeRequeteHttpEssai& r) -> std::optional<test::TypeRouteHttpEssai> {
    if (r.Verbe() == "POST") return test::TypeRouteHttpEssai{200, "OK", {}, R"({"Statut":0})"};
    return test::TypeRouteHttpEssai{200, "OK", {}, R"({"Statut":0,"UploadStatus":0,"IdentifiantFichier":"id-1"})"};
  });
  identite_ = Creer<TIdentiteVelmo>(u"Velmo"_qs, TypeVersion{2025, 1}, FRANCE);
  const struct {
    const char* nom;
    bool fenetres;
    bool envoyer;
    TypeOptionBaseJointe option;
    bool attendu;
    QList<QByteArray> fichiers;  // the uploads, in order
  } cas[] = {
      {"sans fenêtres", false, false, objSansBaseJointe, false, {}},
      {"annulé", true, false, objSansBaseJointe, false, {}},
      {"envoyé", true, true, objSansBaseJointe, true, {"JournalEvenements.xml"}},
      {"envoyé avec la base",
       true,
       true,
       objBaseJointeEnMemoire,
       true,
       {"Base_lycee_2024.zip", "JournalEvenements.xml"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The service keeps the requests of all the rows; the number already received marks where this
    // row's own begin.
    const qsizetype dejaRecues = service_.Requetes().size();
    const IPtr<test::TInfoBaseEssai> infos = Creer<test::TInfoBaseEssai>();
    QString dossier;
    int32_t saisies = 0;
    TypeEcransCourrierAssistance ecrans;
    // Without windows the form callback stays empty, and the dialogue must then return false
    // without creating a request.
    if (c.fenetres)
      ecrans.Saisir = [&](TCourrierAssistanceUtile& courrier, TypeOptionBaseJointe option,
                          IGestionnaireListeTokenSAV* gestionnaire, int32_t& nbJours) {
        ++saisies;
        EXPECT_EQ(option, c.option);
        EXPECT_EQ(courrier.EnvoiBaseMemoire(), c.option == objBaseJointeEnMemoire);
        EXPECT_EQ(gestionnaire, nullptr);
        // Noted while the dialogue is open, because the folder's removal can be checked only after
        // Lancer has returned.
        dossier = courrier.RepertoireTempAssistance();
        EXPECT_TRUE(QFileInfo(dossier).isDir());
        courrier.SetNomExpediteur(u"Jeanne "_qs + QString::fromUtf8(c.nom));
        courrier.SetEmailContact(u"sav@orvane.fr"_qs);
        courrier.SetAdresseExpediteur(u"jeanne@lycee.fr"_qs);
        courrier.Description() = QStringList{u"La sauvegarde échoue."_qs};
        courrier.SetAvecBase(c.option != objSansBaseJointe);
        // The number of days goes back through the reference; "memoire 3" further down shows that
        // it reached the copy made in memory.
        nbJours = 3;
        return c.envoyer;
      };
    const TypeEcransCourrierAssistance avant = InstallerEcransCourrierAssistance(ecrans);
    const IPtr<IPieceJointeCourrierAssistance> journal(Creer<TPieceJointeJournalEvenement>(source_.get()));
    const bool envoye = TCourrierAssistanceUtile::Lancer(identite_.get(), pool_.get(), attente_.get(),
                                                         c.option == objSansBaseJointe ? nullptr : infos.get(), nullptr,
                                                         {journal}, c.option);
    // Put back before the ASSERT below, which leaves the test on failure and would otherwise keep
    // a callback that refers to local variables of this loop.
    InstallerEcransCourrierAssistance(avant);
    EXPECT_EQ(envoye, c.attendu);
    EXPECT_EQ(saisies, c.fenetres ? 1 : 0);
    const QList<test::TypeRequeteHttpEssai> requetes = service_.Requetes().mid(dejaRecues);
    // One request per expected upload, plus the final POST when the mail was sent: 3 for the row
    // with the base, 2 for the one without, 0 for a cancelled form.
    ASSERT_EQ(requetes.size(), c.fichiers.size() + (c.attendu ? 1 : 0));
    for (qsizetype i = 0; i < c.fichiers.size(); ++i)
      EXPECT_EQ(requetes[i].Entete("X-Upload-Content-Name"), c.fichiers[i]);
    if (c.option == objBaseJointeEnMemoire) {
      // The base copy is uploaded before the journal, so its bytes are in the first request.
      EXPECT_EQ(requetes[0].corps, infos->octets);
      EXPECT_EQ(infos->copies, QStringList{u"memoire 3"_qs});
    }
    // Without a form no folder was noted and no name was typed, so the two checks below have
    // nothing to look at.
    if (!c.fenetres) continue;
    EXPECT_FALSE(QFileInfo::exists(dossier));
    // A new mail has to find the name in the store, in the cancelled row too. The name ends with
    // the row's own label, so a value left by an earlier row cannot pass for it.
    TCourrierAssistanceUtile relu(identite_.get(), pool_.get(), attente_.get(), nullptr, {});
    relu.Init();
    EXPECT_EQ(relu.NomExpediteur(), u"Jeanne "_qs + QString::fromUtf8(c.nom));
  }
}

}  // namespace
}  // namespace orvane
