// The SMTP method on its worker thread, the main thread waiting through the
// application's wait: a batch's outcomes reach the result whatever the
// server says, a conversation that fails early fails every mail, settings
// that cannot work raise before any thread starts, and the application's
// stop interrupts the conversation with QUIT still sent. Against the
// scripted SMTP server on 127.0.0.1.
#include "mail/envoi/methode_smtp.h"

#include "foundation/systeme/attente_application.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

namespace orvane {
namespace {

const QString kExpediteur = u"secretariat@lycee.fr"_qs;

TypeParametresSmtp Parametres(uint16_t port) {
  TypeParametresSmtp p = test::ParametresSmtpBoucleLocale(port);
  p.ConfigSmtp.TimeOut = 5000;
  return p;
}

// An envelope to "Nom|adresse" or "adresse" recipients: direct, copy, blind copy.
TypeCourrierSmtp Enveloppe(const QString& id, const std::array<QStringList, 3>& destinataires) {
  TypeDestinatairesEMail d;
  for (size_t g = 0; g < 3; ++g)
    for (const QString& a : destinataires[g])
      d[g].push_back(a.contains(u'|') ? CreerNomEtAdresseEMail(a.section(u'|', 0, 0), a.section(u'|', 1))
                                      : CreerNomEtAdresseEMail(QString(), a));
  const QString donnees = u"From: <"_qs + kExpediteur + u">\r\nSubject: Courrier "_qs + id + u"\r\nMessage-ID: <"_qs +
                          id + u"@lycee.fr>\r\n\r\nCorps\r\n"_qs;
  return CreerCourrierSmtp(id, CreerNomEtAdresseEMail(QString(), kExpediteur), d, u"Courrier "_qs + id, false, donnees,
                           u" (courrier "_qs + id + u')');
}

TypeCourriersSmtp TroisCourriers() {
  TypeCourriersSmtp c;
  c.push_back(Enveloppe(u"1"_qs, {{{u"a@x.fr"_qs}, {}, {}}}));
  c.push_back(Enveloppe(u"2"_qs, {{{u"Inconnu|inconnu@x.fr"_qs}, {u"inconnu@x.fr"_qs}, {}}}));
  c.push_back(Enveloppe(u"3"_qs, {{{u"b@x.fr"_qs}, {}, {u"c@x.fr"_qs}}}));
  return c;
}

// Told at the end of a sending.
class TFinEnvoiEssai : public TObjetInterfacable, public ICallbackEMail {
 public:
  TFinEnvoiEssai() : TObjetInterfacable(true) {}
  void SurFinEnvoi(IResultat* resultat, const QString& trace) override {
    resultats.emplace_back(resultat);
    traces << trace;
  }
  std::vector<IPtr<IResultat>> resultats;
  QStringList traces;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallbackEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The texts of the error sub-results.
QStringList Erreurs(IResultat* r) {
  QStringList textes;
  for (const IPtr<IResultat>& s : r->GetResultats()) textes << s->GetTexte();
  return textes;
}

class MethodeSmtp : public testing::Test {
 protected:
  test::TRacinesTemporaires racines_;
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
};

// The failure of an exchange as the result shows it: the server's line, then
// the mail's complement when the failure is a mail's.
QString Echange(const QString& ligne, const QString& complement = QString()) {
  return u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n"_qs + ligne + u"\r\n"_qs +
         complement;
}

// The same refusal of each of the three mails.
QStringList ChaqueCourrier(const QString& ligne) {
  QStringList erreurs;
  for (int i = 1; i <= 3; ++i) erreurs << Echange(ligne, u" (courrier %1)"_qs.arg(i));
  return erreurs;
}

// A batch of three through the method, one row per server script: each
// mail's outcome reaches the result (counted, its recipients among the
// failed ones, the progress advanced for each mail sent, each one the
// server took), the errors in order, the end told once.
TEST_F(MethodeSmtp, UnLotSelonLeServeur) {
  enum Bilan { Envoye, Echec };
  struct Cas {
    const char* nom;
    std::function<void(test::TScriptSmtpEssai&, TypeParametresSmtp&)> preparer;
    std::array<Bilan, 3> bilans;
    QStringList erreurs;
    bool quit;
  };
  const Cas cas[] = {
      {"tous pris", [](test::TScriptSmtpEssai&, TypeParametresSmtp&) {}, {Envoye, Envoye, Envoye}, {}, true},
      {"le deuxième refusé : son texte et son complément",
       [](test::TScriptSmtpEssai& s, TypeParametresSmtp&) { s.refus["RCPT TO:<INCONNU@"] = "550 5.1.1 Inconnu"; },
       {Envoye, Echec, Envoye},
       {Echange(u"550 5.1.1 Inconnu"_qs, u" (courrier 2)"_qs)},
       true},
      {"sans PIPELINING, le deuxième refusé",
       [](test::TScriptSmtpEssai& s, TypeParametresSmtp&) {
         s.capacites = {"8BITMIME"};
         s.refus["RCPT TO:<INCONNU@"] = "550 5.1.1 Inconnu";
       },
       {Envoye, Echec, Envoye},
       {Echange(u"550 5.1.1 Inconnu"_qs, u" (courrier 2)"_qs)},
       true},
      {"expéditeur refusé : chaque courrier avec son texte",
       [](test::TScriptSmtpEssai& s, TypeParametresSmtp&) { s.refus["MAIL FROM"] = "553 5.7.1 Refus"; },
       {Echec, Echec, Echec},
       ChaqueCourrier(u"553 5.7.1 Refus"_qs),
       true},
      {"contenus refusés",
       [](test::TScriptSmtpEssai& s, TypeParametresSmtp&) { s.refus["CONTENU"] = "554 5.6.0 Refus"; },
       {Echec, Echec, Echec},
       ChaqueCourrier(u"554 5.6.0 Refus"_qs),
       true},
      {"authentification refusée : tout en échec, l'erreur une fois",
       [](test::TScriptSmtpEssai& s, TypeParametresSmtp& p) {
         s.capacites = {"AUTH PLAIN"};
         s.refus["AUTH"] = "535 5.7.8 Refus";
         p.ConfigSmtp.AvecAuthentification = true;
         p.ConfigSmtp.Identifiant = TypeLoginChiffre::Create(u"jean"_qs);
         p.ConfigSmtp.MotDePasse = TypeMotDePasseChiffre::Create(u"s3cret"_qs);
       },
       {Echec, Echec, Echec},
       {Echange(u"535 5.7.8 Refus"_qs)},
       true},
      {"silence après DATA : le délai, puis tout en échec sans QUIT",
       [](test::TScriptSmtpEssai& s, TypeParametresSmtp& p) {
         s.silenceApres = "DATA";
         p.ConfigSmtp.TimeOut = 300;
       },
       {Echec, Echec, Echec},
       {u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_qs},
       false},
  };
  // Each mail's recipients as the result shows them.
  const std::array<QStringList, 3> destinataires = {QStringList{u"a@x.fr"_qs},
                                                    QStringList{u"\"Inconnu\" <inconnu@x.fr>"_qs, u"inconnu@x.fr"_qs},
                                                    QStringList{u"b@x.fr"_qs, u"c@x.fr"_qs}};
  // The application's wait, then a method given none (a blocking wait).
  for (const bool sansAttente : {false, true})
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      SCOPED_TRACE(sansAttente);
      test::TServeurSmtpScripteEssai serveur;
      TypeParametresSmtp parametres = Parametres(serveur.Port());
      c.preparer(serveur.script, parametres);
      const IPtr<TMethodeSmtpAsync> methode(
          Creer<TMethodeSmtpAsync>(parametres, sansAttente ? nullptr : attente_.get()));
      const IPtr<test::TFabriqueProgressionEssai> fenetres(Creer<test::TFabriqueProgressionEssai>());
      const IPtr<IProgression> progression =
          CreerFabriqueProgression(fenetres.get())->CreerProgression(OvPOAvecInterruption, u"Envoi"_qs);
      methode->SetProgression(progression.get());
      TCustomTraceur traceur{QString()};
      methode->SetTraceur(&traceur);
      const IPtr<TFinEnvoiEssai> fin(Creer<TFinEnvoiEssai>());

      const auto debut = std::chrono::steady_clock::now();
      const IPtr<IResultat> r = methode->Envoyer(TroisCourriers(), fin.get(), false);
      EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
      const IPtr<IResultatEnvoiCourriersHtml> envoi = Interroger<IResultatEnvoiCourriersHtml>(r.get());
      ASSERT_TRUE(envoi);
      const int envois = static_cast<int>(std::count(c.bilans.begin(), c.bilans.end(), Envoye));
      QStringList enEchec;
      const QList<QByteArray> contenus = serveur.Contenus();
      for (size_t i = 0; i < 3; ++i) {
        if (c.bilans[i] == Echec) enEchec << destinataires[i];
        // A mail counted sent is one whose content the server read.
        const QByteArray sujet = "Subject: Courrier " + QByteArray::number(int(i) + 1) + "\r\n";
        if (c.bilans[i] == Envoye) {
          EXPECT_EQ(
              std::count_if(contenus.begin(), contenus.end(), [&](const QByteArray& x) { return x.contains(sujet); }),
              1)
              << i + 1;
        }
      }
      enEchec.sort();
      enEchec.removeDuplicates();
      EXPECT_EQ(envoi->GetNombreEnvois(), envois);
      EXPECT_EQ(envoi->GetNombreEchecs(), 3 - envois);
      EXPECT_EQ(envoi->GetDestinatairesEnEchec(), enEchec);
      EXPECT_EQ(Erreurs(r.get()), c.erreurs);
      EXPECT_EQ(progression->GetValeur(), envois);
      ASSERT_EQ(fin->resultats.size(), 1u);
      EXPECT_EQ(fin->resultats[0], r);
      EXPECT_EQ(fin->traces, QStringList{QString()});
      EXPECT_EQ(serveur.Commandes().value(serveur.Commandes().size() - 1) == "QUIT", c.quit);
      EXPECT_GT(traceur.LigneCourante(), 3);
    }
}

TEST_F(MethodeSmtp, ParametresInutilisablesAvantToutThread) {
  struct Cas {
    const char* nom;
    std::function<void(TypeParametresSmtp&)> changer;
    QString message;  // empty: any
  };
  const Cas cas[] = {
      {"non confirmés", [](TypeParametresSmtp& p) { p.ConfigSmtp.Confirmes = false; },
       u"Les paramètres d'envoi des e-mails sont incomplets."_qs},
      {"sans serveur", [](TypeParametresSmtp& p) { p.ConfigSmtp.NomServeur.clear(); },
       u"Les paramètres d'envoi des e-mails sont incomplets."_qs},
      {"nom introuvable", [](TypeParametresSmtp& p) { p.ConfigSmtp.NomServeur = u"hote-introuvable.invalid"_qs; },
       QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TServeurSmtpScripteEssai serveur;
    TypeParametresSmtp parametres = Parametres(serveur.Port());
    c.changer(parametres);
    const IPtr<IMethodeEnvoiEMail> methode(Creer<TMethodeSmtpAsync>(parametres, attente_.get()));
    const IPtr<TFinEnvoiEssai> fin(Creer<TFinEnvoiEssai>());
    try {
      methode->Envoyer(TroisCourriers(), fin.get(), false);
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      if (!c.message.isEmpty()) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
    EXPECT_TRUE(fin->resultats.empty());
    EXPECT_EQ(serveur.Connexions(), 0);
    // The method serves again afterwards.
    methode->Interrompre(u"rien ne tourne"_qs);
  }
}

// The stop taken before DATA left: QUIT still goes. Taken while DATA's reply
// is due (QUIT cannot follow DATA): that reply is waited for briefly, then
// the connection closes. Either way the wait ends at once, every mail fails
// and the interruption is the only error.
TEST_F(MethodeSmtp, ArretDeLApplicationPendantLAttente) {
  for (const char16_t* declencheur : {u">> MAIL FROM", u">> DATA"}) {
    SCOPED_TRACE(QString::fromUtf16(declencheur).toStdString());
    test::TServeurSmtpScripteEssai serveur;
    // The server never answers DATA: only the stop ends the wait.
    serveur.script.silenceApres = "DATA";
    TypeParametresSmtp parametres = Parametres(serveur.Port());
    parametres.ConfigSmtp.TimeOut = 30'000;
    const IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
    const IPtr<TMethodeSmtpAsync> methode(Creer<TMethodeSmtpAsync>(parametres, attente.get()));
    TCustomTraceur traceur{QString()};
    QStringList traces;
    traceur.SetOnTraceChangeEvent([&](TCustomTraceur*, const QString& ligne) {
      traces << ligne;
      if (ligne.contains(QString::fromUtf16(declencheur))) attente->SignalerArretApplication();
    });
    methode->SetTraceur(&traceur);
    const auto debut = std::chrono::steady_clock::now();
    const IPtr<IResultat> r = methode->Envoyer(TroisCourriers(), nullptr, false);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(6));
    const IPtr<IResultatEnvoiCourriersHtml> envoi = Interroger<IResultatEnvoiCourriersHtml>(r.get());
    ASSERT_TRUE(envoi);
    // Every outcome posted before the thread's end was applied.
    EXPECT_EQ(envoi->GetNombreEnvois(), 0);
    EXPECT_EQ(envoi->GetNombreEchecs(), 3);
    EXPECT_EQ(
        Erreurs(r.get()),
        QStringList{u"L'envoi de courriers électroniques a été interrompu (Arrêt de l'application en cours...)"_qs});
    const auto trace = [&](const QString& debutTrace) {
      return std::any_of(traces.begin(), traces.end(), [&](const QString& t) { return t.startsWith(debutTrace); });
    };
    // QUIT went unless DATA had left (the silent server no longer reads it).
    EXPECT_NE(trace(u">> QUIT"_qs), trace(u">> DATA"_qs)) << traces.join(u'\n').toStdString();
  }
}

}  // namespace
}  // namespace orvane
