// The server mail sending page over the test double of the server's SMTP
// configuration service: validity per mode, what each edit sends, the
// concurrent change of the SMTP settings, the sending test (its wait
// interrupted) and the incorrect addresses.
#include "mail/ecrans/frame_configuration_envoi_email_serveur.h"

#include "application/messages/message_simple.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/systeme/attente_application.h"
#include "testing/application_essai.h"
#include "testing/ecrans/attente_interrompue_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <deque>

namespace orvane {
namespace {

// The page whose address request answers from a script (an exhausted
// script cancels) and whose incorrect-addresses form records its bytes.
class TPageEssai : public TFrameConfigurationEnvoiEmailServeur {
 public:
  using TFrameConfigurationEnvoiEmailServeur::TFrameConfigurationEnvoiEmailServeur;
  std::deque<QString> adresses;
  QStringList adressesProposees;
  QByteArray montrees;

 protected:
  bool DemanderAdresseTest(QString& AAdresse) override {
    adressesProposees << AAdresse;
    if (adresses.empty()) return false;
    AAdresse = adresses.front();
    adresses.pop_front();
    return true;
  }
  void MontrerAdressesIncorrectes(const QByteArray& AOctets) override { montrees = AOctets; }
};

TypeConfigSmtp ConfigComplete(const QString& serveur) {
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  c.NomServeur = serveur;
  c.PortTcpServeur = 587;
  c.AvecAuthentification = false;
  c.Confirmes = true;
  return c;
}

QStringList Methodes(const test::TServiceConfigurationSmtpEssai& service) {
  QStringList m;
  for (const QJsonObject& appel : service.appels) m << appel.value(u"methode"_qs).toString();
  return m;
}

class PageEnvoiEmailServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    service->envoiServeurPossible = true;
    service->config = ConfigComplete(u"smtp.lycee.fr"_qs);
    service->infos.NomExpediteurServeur = u"Vie scolaire"_qs;
    service->infos.AdresseExpediteurServeurSmtp = u"vs@lycee.fr"_qs;
  }
  std::unique_ptr<TPageEssai> Page(uint8_t options = kOptionImmediat) {
    auto page = std::make_unique<TPageEssai>(nullptr, nullptr, service.get(), options, attente.get(),
                                             [this] { return maintenant; });
    page->Charger();
    service->appels.clear();
    return page;
  }

  IPtr<test::TServiceConfigurationSmtpEssai> service{Creer<test::TServiceConfigurationSmtpEssai>()};
  IPtr<TAttenteApplicationSansFenetre> attente{Creer<TAttenteApplicationSansFenetre>()};
  TypeInstantCompteur maintenant = 1000;
  test::TMessagesProgramme messages;
};

TEST_F(PageEnvoiEmailServeur, ValiditeSelonLeMode) {
  struct Cas {
    const char* nom;
    bool possible;
    bool parApi;
    QString nomExpediteur;
    QString adresse;
    QString serveurSmtp;
    QString domaines;
    bool protectionDesactivee;
    uint8_t validite;
    bool testActif;
  };
  const uint8_t tout =
      kValideNomExpediteur | kValideAdresseExpediteur | kValideConfigurationSmtp | kValideDomaineExpediteur;
  const std::vector<Cas> cas = {
      {"smtp complet", true, false, u"VS"_qs, u"vs@lycee.fr"_qs, u"smtp.lycee.fr"_qs, {}, false, tout, true},
      {"domaine autorisé", true, false, u"VS"_qs, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs, u"a.fr;AC-X.fr"_qs, false,
       tout, true},
      {"domaine refusé", true, false, u"VS"_qs, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs, u"a.fr; ac-x.fr"_qs, false,
       tout & ~kValideDomaineExpediteur, true},
      {"protection désactivée", true, false, u"VS"_qs, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs, {}, true, tout, true},
      {"sans adresse",
       true,
       false,
       u"VS"_qs,
       {},
       u"smtp.lycee.fr"_qs,
       {},
       false,
       kValideNomExpediteur | kValideConfigurationSmtp | kValideDomaineExpediteur,
       false},
      {"sans serveur smtp",
       true,
       false,
       u"VS"_qs,
       u"vs@lycee.fr"_qs,
       {},
       {},
       false,
       kValideNomExpediteur | kValideAdresseExpediteur,
       false},
      {"service hébergé sans adresse ni smtp",
       true,
       true,
       u"VS"_qs,
       {},
       {},
       {},
       false,
       kValideNomExpediteur | kValideDomaineExpediteur,
       true},
      {"nom blanc", true, true, u"  "_qs, {}, {}, {}, false, kValideDomaineExpediteur, false},
      {"envoi par le serveur coupé",
       false,
       false,
       u"VS"_qs,
       u"vs@lycee.fr"_qs,
       u"smtp.lycee.fr"_qs,
       {},
       false,
       tout,
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->envoiServeurPossible = c.possible;
    service->infos.EnvoiMailParApiPossible = true;
    service->infos.EnvoiMailParApi = c.parApi;
    service->infos.NomExpediteurServeur = c.nomExpediteur;
    service->infos.AdresseExpediteurServeurSmtp = c.adresse;
    service->infos.ListeDomainesAutorises = c.domaines;
    service->infos.DesactivationProtectionDomaineNonAutorise = c.protectionDesactivee;
    service->config = c.serveurSmtp.isEmpty() ? ConfigSmtpParDefaut() : ConfigComplete(c.serveurSmtp);
    const auto page = Page();
    EXPECT_EQ(page->Validite(), c.validite);
    EXPECT_EQ(page->BtnTesterEnvoi()->isEnabled(), c.testActif);
    EXPECT_EQ(page->LblParametresIncomplets()->isHidden(), !c.possible || c.testActif);
    const bool domaine = (c.validite & kValideDomaineExpediteur) != 0;
    EXPECT_EQ(page->EditAdresseExpediteurSMTP()->toolTip().isEmpty(), domaine);
    EXPECT_EQ(page->LblParamIncomplet()->isHidden(), (c.validite & kValideConfigurationSmtp) != 0);
    EXPECT_EQ(page->BtnAdressesIncorrectes()->isEnabled(), c.possible && c.parApi);
    EXPECT_EQ(page->EditAdresseExpediteurSMTP()->isEnabled(), c.possible && !c.parApi);
  }
}

TEST_F(PageEnvoiEmailServeur, ChaqueSaisieEnvoyeeEnModeImmediatEtToutALaValidation) {
  {
    const auto page = Page();
    page->EditNomExpediteur()->setText(u"  Secrétariat "_qs);
    Q_EMIT page->EditNomExpediteur()->editingFinished();
    page->EditDomainesAutorises()->setText(u" a.fr;b.fr "_qs);
    Q_EMIT page->EditDomainesAutorises()->editingFinished();
    page->CBDesactivationProtectionDomaine()->click();
    page->GrpConfigSMTP()->setChecked(false);
    Q_EMIT page->GrpConfigSMTP()->clicked(false);
    EXPECT_EQ(service->infos.NomExpediteurServeur, u"Secrétariat"_qs);
    EXPECT_EQ(service->infos.ListeDomainesAutorises, u"a.fr;b.fr"_qs);
    EXPECT_TRUE(service->infos.DesactivationProtectionDomaineNonAutorise);
    EXPECT_FALSE(service->envoiServeurPossible);
    // The group's click reloads the page from the server.
    EXPECT_TRUE(Methodes(*service).contains(u"GetInfosEnvoiMailServeur"_qs));
    EXPECT_FALSE(page->GrpConfigSMTP()->isChecked());
  }
  service->envoiServeurPossible = true;
  const auto page = Page(0);
  page->EditNomExpediteur()->setText(u"Accueil"_qs);
  Q_EMIT page->EditNomExpediteur()->editingFinished();
  page->CBActivationNotificationEmail()->click();
  EXPECT_TRUE(service->appels.empty());
  page->Valider();
  EXPECT_EQ(
      Methodes(*service),
      (QStringList{u"SetEnvoiServeurPossible"_qs, u"SetNomExpediteurEnvoiMailServeur"_qs, u"SetEnvoiServeurParApi"_qs,
                   u"SetAdresseExpediteurSmtpEnvoiMailServeur"_qs, u"SetListeDomainesAutorises"_qs,
                   u"SetDesactivationProtectionDomainesNonAutorises"_qs, u"SetActivationEnvoiNotifications"_qs}));
  EXPECT_EQ(service->infos.NomExpediteurServeur, u"Accueil"_qs);
  EXPECT_TRUE(service->notifications);
}

TEST_F(PageEnvoiEmailServeur, ConfigurationSmtpChangeeParUnAutre) {
  const TypeConfigSmtp avant = service->config;
  const TypeConfigSmtp nouvelle = ConfigComplete(u"smtp.nouveau.fr"_qs);
  const TypeConfigSmtp autre = ConfigComplete(u"smtp.autre.fr"_qs);
  struct Cas {
    const char* nom;
    bool changeeAilleurs;
    int32_t reponse;
    QString attendu;
    bool question;
  };
  const std::vector<Cas> cas = {
      {"sans autre changement", false, kResultatOui, u"smtp.nouveau.fr"_qs, false},
      {"remplacée sur oui", true, kResultatOui, u"smtp.nouveau.fr"_qs, true},
      {"gardée sur non", true, kResultatNon, u"smtp.autre.fr"_qs, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->config = avant;
    const auto page = Page();
    messages->Messages.clear();
    messages->Reponses = {c.reponse};
    if (c.changeeAilleurs) service->config = autre;
    page->AppliquerConfigurationSmtp(avant, nouvelle);
    EXPECT_EQ(service->config.NomServeur, c.attendu);
    EXPECT_EQ(page->ConfigurationSmtp().NomServeur, c.attendu);
    EXPECT_EQ(messages->Messages.size(), c.question ? 1 : 0);
    if (c.question) {
      EXPECT_TRUE(messages->Messages.front().contains(u"modifiée par un autre utilisateur"_qs));
    }
  }
  // An unchanged configuration reads and sends nothing.
  const auto page = Page();
  page->AppliquerConfigurationSmtp(service->config, service->config);
  EXPECT_TRUE(service->appels.empty());
}

TEST_F(PageEnvoiEmailServeur, TestDEnvoi) {
  struct Cas {
    const char* nom;
    QString erreur;
    bool tardif;
    QString titre;
  };
  const std::vector<Cas> cas = {
      {"réussi", {}, false, u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste."_qs},
      {"refusé", u"Connexion refusée"_qs, false, u"La connexion avec le serveur SMTP a échoué"_qs},
      {"réponse après la limite", {}, true, u"La connexion avec le serveur SMTP a échoué"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->erreurTest = c.erreur;
    service->surAppel = [this, &c](const QJsonObject& appel) {
      if (c.tardif && appel.value(u"methode"_qs) == u"Tester"_qs) maintenant += 180'001;
    };
    const auto page = Page();
    messages->Messages.clear();
    page->adresses = {QString(), u"pas une adresse"_qs, u"admin@lycee.fr"_qs};
    page->TesterEnvoi();
    // A refused address is said so, then proposed again.
    EXPECT_EQ(page->adressesProposees, (QStringList{QString(), QString(), u"pas une adresse"_qs}));
    ASSERT_EQ(service->appels.size(), 1u);
    EXPECT_EQ(service->appels[0].value(u"expediteur"_qs).toString(), u"admin@lycee.fr"_qs);
    ASSERT_EQ(messages->Messages.size(), 3);
    EXPECT_TRUE(messages->Messages[0].endsWith(
        u"|Tester l'envoi d'e-mails|Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi."_qs))
        << messages->Messages[0].toStdString();
    EXPECT_TRUE(messages->Messages[1].endsWith(
        u"|Tester l'envoi d'e-mails|L'adresse e-mail \"pas une adresse\" est mal formée."_qs))
        << messages->Messages[1].toStdString();
    EXPECT_TRUE(messages->Messages.back().contains(u'|' + c.titre + u'|')) << messages->Messages.back().toStdString();
    if (!c.erreur.isEmpty()) {
      EXPECT_TRUE(messages->Messages.back().contains(c.erreur));
    }
    page->adressesProposees.clear();
    service->surAppel = nullptr;
  }
}

// A server that never answers the test: the wait box offers "Interrompre",
// which (or Escape) ends the test with the interruption as its failure; a
// failure with a trace offers it.
TEST_F(PageEnvoiEmailServeur, TestInterrompuEtTraceOfferte) {
  struct Cas {
    const char* nom;
    bool muet;
    bool echap;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"bouton", true, false, u"Opération interrompue par l'utilisateur."_qs},
      {"échap", true, true, u"Opération interrompue par l'utilisateur."_qs},
      {"refus avec trace", false, false, u"Connexion refusée"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->testMuet = c.muet;
    service->erreurTest = u"Connexion refusée"_qs;
    service->traceTest = c.muet ? QString() : u"<- 554 refusé"_qs;
    const auto page = Page();
    messages->Messages.clear();
    // The result read, the trace declined.
    messages->Reponses = {kResultatOk, kResultatNon};
    page->adresses = {u"admin@lycee.fr"_qs};
    test::TUtilisateurInterrompant utilisateur(c.echap);
    page->TesterEnvoi();
    EXPECT_EQ(utilisateur.Interrompu(), c.muet);
    if (c.muet) {
      EXPECT_TRUE(utilisateur.BoutonOffert());
    }
    ASSERT_FALSE(messages->Messages.isEmpty());
    const int resultat = c.muet ? 1 : 2;
    ASSERT_EQ(messages->Messages.size(), resultat);
    EXPECT_TRUE(messages->Messages[0].contains(u"La connexion avec le serveur SMTP a échoué"_qs))
        << messages->Messages[0].toStdString();
    EXPECT_TRUE(messages->Messages[0].contains(c.attendu)) << messages->Messages[0].toStdString();
    if (!c.muet) {
      EXPECT_TRUE(
          messages->Messages[1].contains(u"Voulez-vous consulter la trace de l'échange avec le serveur SMTP ?"_qs))
          << messages->Messages[1].toStdString();
    }
    EXPECT_FALSE(test::TUtilisateurInterrompant::BoiteVisible());
  }
  service->testMuet = false;
  service->traceTest.clear();
}

TEST_F(PageEnvoiEmailServeur, TestApresValidationDesModifications) {
  struct Cas {
    const char* nom;
    int32_t reponse;
    bool valide;
  };
  for (const Cas& c : {Cas{"validées", kResultatOui, true}, Cas{"refusées", kResultatNon, false}}) {
    SCOPED_TRACE(c.nom);
    service->infos.NomExpediteurServeur = u"Vie scolaire"_qs;
    const auto page = Page(0);
    messages->Messages.clear();
    messages->Reponses = {c.reponse};
    page->EditNomExpediteur()->setText(u"Accueil"_qs);
    Q_EMIT page->EditNomExpediteur()->editingFinished();
    page->TesterEnvoi();
    ASSERT_FALSE(messages->Messages.empty());
    EXPECT_TRUE(messages->Messages.front().contains(u"Avant de faire le test d'envoi"_qs));
    EXPECT_EQ(service->infos.NomExpediteurServeur, c.valide ? u"Accueil"_qs : u"Vie scolaire"_qs);
    // Without an address the test ends before calling the server.
    EXPECT_FALSE(Methodes(*service).contains(u"Tester"_qs));
    EXPECT_EQ(page->adressesProposees.size(), c.valide ? 1 : 0);
  }
}

TEST_F(PageEnvoiEmailServeur, AdressesIncorrectes) {
  const auto page = Page();
  page->DemanderAdressesIncorrectes();
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages.front().endsWith(
      u"Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes."_qs));
  EXPECT_TRUE(page->montrees.isEmpty());
  service->adressesIncorrectes = QByteArray("\x01\x02\x03", 3);
  page->DemanderAdressesIncorrectes();
  EXPECT_EQ(page->montrees, service->adressesIncorrectes);
  EXPECT_EQ(messages->Messages.size(), 1);
}

TEST_F(PageEnvoiEmailServeur, ComptesPrecedents) {
  const auto page = Page();
  service->beeVide = false;
  messages->Reponses = {kResultatNon, kResultatOui};
  page->RecupererComptesPrecedents(u"/srv/a.archbee"_qs);
  EXPECT_FALSE(Methodes(*service).contains(u"InitialiserBEE"_qs));
  page->RecupererComptesPrecedents(u"/srv/a.archbee"_qs);
  EXPECT_TRUE(Methodes(*service).contains(u"InitialiserBEE"_qs));
  EXPECT_EQ(messages->Messages.size(), 2);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The page over the link to the test data server: what it loads, what an
// edit sends and the server's test answering its callback over the link.
using PageEnvoiEmailServeurDistant = test::ServiceEssai;
TEST_F(PageEnvoiEmailServeurDistant, ChargementSaisieEtTestParLeLien) {
  test::DeclarerMetaInfosServeurEssai();
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  ASSERT_TRUE(serveur.Demarrer(R"({"services": ["configuration_smtp"],
    "configuration_smtp": {"envoi_possible": true, "notifications": true, "archives_bee": "/srv/archives",
      "infos": {"api_possible": true, "api": true, "nom_expediteur": "Vie scolaire"},
      "test": {"erreur": "Connexion refusée", "trace": "220 prêt"}}})",
                               erreur))
      << erreur.toStdString();
  test::TConsoleEssai console(attente.get());
  ASSERT_TRUE(console.Ouvrir(serveur.Socket()));
  console.client.RecupererProxies();
  ASSERT_TRUE(serveur.ArmerSecret(console.client));
  const IPtr<IServiceConfigurationSMTPServeur> smtp = console.Service<IServiceConfigurationSMTPServeur>();
  ASSERT_TRUE(smtp);
  test::TMessagesProgramme messages;
  TPageEssai page(nullptr, nullptr, smtp.get(), kOptionImmediat | kOptionGroupesArchives, attente.get());
  page.Charger();
  EXPECT_TRUE(page.GrpConfigSMTP()->isChecked());
  EXPECT_TRUE(page.CBActivationNotificationEmail()->isChecked());
  EXPECT_EQ(page.EditNomExpediteur()->text(), u"Vie scolaire"_qs);
  EXPECT_EQ(page.EditEmplacement()->text(), u"/srv/archives"_qs);
  EXPECT_TRUE(page.BtnAdressesIncorrectes()->isEnabled());
  // The hosted service leaves no archive group, even when asked for.
  EXPECT_TRUE(page.GrpArchivage()->isHidden());
  EXPECT_TRUE(page.GrpPrecedent()->isHidden());
  EXPECT_TRUE(page.PanelPropreSMTP()->isHidden());

  page.EditNomExpediteur()->setText(u"Accueil "_qs);
  Q_EMIT page.EditNomExpediteur()->editingFinished();
  EXPECT_EQ(smtp->GetInfosEnvoiMailServeur().NomExpediteurServeur, u"Accueil"_qs);

  page.adresses = {u"admin@lycee.fr"_qs};
  // The result read, the exchange's trace offered and declined.
  messages->Reponses = {kResultatOk, kResultatNon};
  page.TesterEnvoi();
  ASSERT_EQ(messages->Messages.size(), 2);
  EXPECT_TRUE(messages->Messages.front().contains(u"|La connexion avec le serveur SMTP a échoué|"_qs));
  EXPECT_TRUE(messages->Messages.front().contains(u"Connexion refusée"_qs));
  EXPECT_TRUE(
      messages->Messages.back().endsWith(u"Voulez-vous consulter la trace de l'échange avec le serveur SMTP ?"_qs));
}

}  // namespace
}  // namespace orvane
