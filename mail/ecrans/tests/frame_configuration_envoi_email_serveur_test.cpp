// The server mail sending page over the test double of the server's SMTP
// configuration service: its controls copying its model, the sending test
// (the address asked again, its wait interrupted) and the incorrect
// addresses shown; the page as the program installs it, over a server
// model logged in to the test server.
#include "mail/ecrans/frame_configuration_envoi_email_serveur.h"

#include "application/messages/message_simple.h"
#include "application/skin/objet_affichage.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/systeme/attente_application.h"
#include "mail/ecrans/frame_saisie_adresse_email.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/envoi_email_serveur_essai.h"
#include "testing/ecrans/attente_interrompue_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/services_serveur_administre_essai.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QJsonObject>

#include <deque>
#include <memory>
#include <optional>

#include <signal.h>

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
  bool DemanderAdresseTest(QString& adresse) override {
    adressesProposees << adresse;
    if (adresses.empty()) return false;
    adresse = adresses.front();
    adresses.pop_front();
    return true;
  }
  void MontrerAdressesIncorrectes(const QByteArray& octets) override { montrees = octets; }
};

class PageEnvoiEmailServeur : public test::EnvoiEmailServeurEssai {
 protected:
  // The page loaded, its reads forgotten.
  std::unique_ptr<TPageEssai> Page(uint8_t options = kOptionImmediat) {
    auto page = std::make_unique<TPageEssai>(nullptr, nullptr, service.get(), options, attente.get(),
                                             [this] { return maintenant; });
    page->Charger();
    service->appels.clear();
    return page;
  }
};

// The controls copy the model, after a load and after each edit.
TEST_F(PageEnvoiEmailServeur, LaPageRecopieSonModele) {
  struct Cas {
    const char* nom;
    bool possible;
    bool apiPossible;
    bool parApi;
    QString adresse;
    QString serveurSmtp;
  };
  const std::vector<Cas> cas = {
      {"service hébergé", true, true, true, {}, {}},
      {"propre serveur complet", true, false, false, u"vs@lycee.fr"_qs, u"smtp.lycee.fr"_qs},
      {"propre serveur, domaine refusé", true, true, false, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs},
      {"smtp incomplet", true, false, false, u"vs@lycee.fr"_qs, {}},
      {"envoi par le serveur coupé", false, true, true, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->envoiServeurPossible = c.possible;
    service->notifications = c.possible;
    service->emplacementArchivesBEE = u"/srv/archives"_qs;
    service->infos.EnvoiMailParApiPossible = c.apiPossible;
    service->infos.EnvoiMailParApi = c.parApi;
    service->infos.AdresseExpediteurServeurSmtp = c.adresse;
    service->config = c.serveurSmtp.isEmpty() ? ConfigSmtpParDefaut() : test::ConfigSmtpCompleteEssai(c.serveurSmtp);
    const auto page = Page(kOptionImmediat | kOptionGroupesArchives);
    const TModeleEnvoiEmailServeur& modele = page->Modele();
    const TypeAffichageEnvoiEmailServeur a = modele.Affichage();
    const TypeValiditeEnvoiEmailServeur v = modele.Validite();
    EXPECT_EQ(page->GrpConfigSMTP()->isChecked(), c.possible);
    EXPECT_EQ(page->CBActivationNotificationEmail()->isChecked(), c.possible);
    EXPECT_EQ(page->EditNomExpediteur()->text(), u"Vie scolaire"_qs);
    EXPECT_EQ(page->EditAdresseExpediteurSMTP()->text(), c.adresse);
    EXPECT_EQ(page->EditEmplacement()->text(), u"/srv/archives"_qs);
    EXPECT_EQ(page->RBServiceOrvane()->isHidden(), !a.ChoixVisibles);
    EXPECT_EQ(page->RBServiceOrvane()->isChecked(), c.parApi);
    EXPECT_EQ(page->PanelPropreSMTP()->isHidden(), a.ChoixVisibles);
    EXPECT_EQ(page->GrpArchivage()->isHidden(), !a.ArchivesVisibles);
    EXPECT_EQ(page->BtnAdressesIncorrectes()->isEnabled(), a.AdressesIncorrectesActif);
    EXPECT_EQ(page->EditAdresseExpediteurSMTP()->isEnabled(), a.SmtpActif);
    EXPECT_EQ(page->BtnTesterEnvoi()->isEnabled(), v.TestActif);
    EXPECT_EQ(page->LblParametresIncomplets()->isHidden(), !v.ParametresIncomplets);
    EXPECT_EQ(page->EditAdresseExpediteurSMTP()->toolTip(), v.ConseilAdresse);
    EXPECT_EQ(page->LBResumeServeurSMTP()->text(), v.ResumeSmtp);
    EXPECT_EQ(page->LBResumeServeurSMTP()->isHidden(), !v.SmtpComplet);
  }

  // The name as typed makes the validity; left, it shows as sent.
  service->envoiServeurPossible = true;
  service->infos.EnvoiMailParApi = true;
  const auto page = Page();
  ASSERT_TRUE(page->BtnTesterEnvoi()->isEnabled());
  page->EditNomExpediteur()->setText(u"  "_qs);
  Q_EMIT page->EditNomExpediteur()->textEdited(u"  "_qs);
  EXPECT_FALSE(page->BtnTesterEnvoi()->isEnabled());
  EXPECT_FALSE(page->LblParametresIncomplets()->isHidden());
  EXPECT_TRUE(service->appels.empty());
  page->EditNomExpediteur()->setText(u"  Secrétariat "_qs);
  Q_EMIT page->EditNomExpediteur()->editingFinished();
  EXPECT_EQ(page->EditNomExpediteur()->text(), u"Secrétariat"_qs);
  EXPECT_EQ(service->infos.NomExpediteurServeur, u"Secrétariat"_qs);
  EXPECT_TRUE(page->BtnTesterEnvoi()->isEnabled());
  // The own server chosen: its fields become usable.
  page->RBPropreSMTP()->click();
  EXPECT_FALSE(service->infos.EnvoiMailParApi);
  EXPECT_TRUE(page->EditAdresseExpediteurSMTP()->isEnabled());
  EXPECT_FALSE(page->BtnAdressesIncorrectes()->isEnabled());
  // The group's click sends the tick and reloads the page from the server.
  service->appels.clear();
  page->GrpConfigSMTP()->setChecked(false);
  Q_EMIT page->GrpConfigSMTP()->clicked(false);
  EXPECT_FALSE(service->envoiServeurPossible);
  EXPECT_EQ(test::MethodesEssai(*service).mid(0, 2),
            (QStringList{u"SetEnvoiServeurPossible"_qs, u"GetConfiguration"_qs}));
  EXPECT_FALSE(page->GrpConfigSMTP()->isChecked());
  EXPECT_FALSE(page->EditAdresseExpediteurSMTP()->isEnabled());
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

// The page made by the factory that the program installs, on the tab of a
// server model logged in to the test server (in process or as the
// program), the program's wait forms serving the calls to servers.
class PageEnvoiEmailServeurInstallee : public ::testing::Test {
 protected:
  void SetUp() override {
    avant_ = InstallerCreationInstanciateurPage(pstEmailsServeur, {});
    InstallerEcranConfigurationEnvoiEmailServeur();
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgressionAsync::IID},
                                                        FabriqueProgression(true)->GetFabriqueAsync());
  }
  // The server started that way, the page made.
  void Ouvrir(test::TypeLancementServeurEssai lancement = test::TypeLancementServeurEssai::EnProcessus) {
    essai_.emplace(lancement, QString::fromUtf8(OV_SERVEUR_ESSAI));
    const QJsonObject scenario{
        {u"configuration_smtp"_qs, QJsonObject{{u"envoi_possible"_qs, true},
                                               {u"infos"_qs, QJsonObject{{u"api_possible"_qs, true},
                                                                         {u"api"_qs, true},
                                                                         {u"nom_expediteur"_qs, u"Vie scolaire"_qs}}},
                                               {u"test"_qs, QJsonObject()}}}};
    QString erreur;
    ASSERT_TRUE(essai_->DemarrerAvec({u"configuration_smtp"_qs}, scenario, erreur)) << erreur.toStdString();
    auto* onglet =
        dynamic_cast<TOngletAS*>(essai_->Modele()->CollectionAffichage()->GetItemFromID(u"EMAILSSERVEUR"_qs));
    ASSERT_NE(onglet, nullptr);
    ASSERT_NE(onglet->Instanciateur(), nullptr);
    widget_.reset(onglet->Instanciateur()->CreerFrame(nullptr));
    page_ = dynamic_cast<TFrameASConfigurationEnvoiEmailServeur*>(widget_.get());
    ASSERT_NE(page_, nullptr);
    ASSERT_TRUE(page_->BtnTesterEnvoi()->isEnabled());
  }
  void TearDown() override {
    widget_.reset();
    if (essai_) EXPECT_TRUE(essai_->Arreter());
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgressionAsync::IID);
    InstallerCreationInstanciateurPage(pstEmailsServeur, avant_);
  }

  // The address of the test typed and accepted.
  static test::TPiloteDialogue AdresseTapee() {
    return test::TPiloteDialogue([](QDialog* dialogue) {
      auto* saisie = dialogue->findChild<TFrameSaisieAdresseEMail*>();
      ASSERT_NE(saisie, nullptr);
      saisie->SetAdresse(u"admin@lycee.fr"_qs);
      dialogue->accept();
    });
  }

  TCreationInstanciateurPage avant_;
  std::optional<test::TModelePublicationEssai> essai_;
  std::unique_ptr<QWidget> widget_;
  TFrameASConfigurationEnvoiEmailServeur* page_ = nullptr;
};

// Its test mail waits through the model's wait of its pages until the
// server's answer comes through the callback, and shows it.
TEST_F(PageEnvoiEmailServeurInstallee, LeTestDEnvoiAttendLaReponseDuServeur) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  test::TMessagesProgramme messages;
  test::TPiloteDialogue pilote = AdresseTapee();
  page_->BtnTesterEnvoi()->click();
  EXPECT_TRUE(pilote.Execute());
  ASSERT_EQ(essai_->Appels({u"Tester"_qs}).size(), 1u);
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(
      messages->Messages[0].contains(u"|La connexion avec le serveur SMTP a pu être établie à partir de ce poste.|"_qs))
      << messages->Messages[0].toStdString();
}

// The test server stopped (SIGSTOP) after the login, the test mail's call
// waits for it: one wait box only, whose "Interrompre" and Escape end the
// call as soon as the user asks, long before the call's own wait box would
// show.
TEST_F(PageEnvoiEmailServeurInstallee, LeTestDEnvoiServeurArreteSInterromptDesLaBoite) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(test::TypeLancementServeurEssai::Programme));
  const auto serveur = static_cast<pid_t>(essai_->Serveur().Pid());
  ASSERT_GT(serveur, 0);
  ASSERT_EQ(kill(serveur, SIGSTOP), 0);
  struct Reprise {
    pid_t pid;
    ~Reprise() { kill(pid, SIGCONT); }
  } reprise{serveur};
  for (const bool echap : {false, true}) {
    SCOPED_TRACE(echap ? "Escape" : "Interrompre");
    test::TMessagesProgramme messages;
    test::TPiloteDialogue pilote = AdresseTapee();
    // The user leaves 200 ms after the first box shows.
    test::TBoitesAttenteComptees boites;
    test::TUtilisateurInterrompant utilisateur(
        echap, [&] { return boites.Premiere() != 0 && CompteurCourant() - boites.Premiere() >= 200; });
    page_->BtnTesterEnvoi()->click();
    const TypeInstantCompteur fin = CompteurCourant();
    EXPECT_TRUE(pilote.Execute());
    EXPECT_TRUE(utilisateur.Interrompu());
    EXPECT_EQ(boites.Maximum(), 1);
    EXPECT_LT(fin - boites.Premiere(), 1500) << "the call ends with the user's interruption";
    EXPECT_FALSE(test::TUtilisateurInterrompant::BoiteVisible());
    ASSERT_FALSE(messages->Messages.isEmpty());
    EXPECT_TRUE(messages->Messages[0].contains(u"La connexion avec le serveur SMTP a échoué"_qs))
        << messages->Messages[0].toStdString();
  }
}

}  // namespace
}  // namespace orvane
