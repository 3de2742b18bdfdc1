// The server journal page of a product server logged in on the test server,
// in process and as the program: the server's operations journal paged
// through (its "HIST" events, or every event with Shift and Ctrl held),
// the error-report box read from the server, a refused change shown and
// set back by the next refresh, a journal that is not XML shown as the
// source's error.
#include "pages/ecrans/frame_journal_evenements_as.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/skin/objet_affichage.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/attente_interrompue_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

#include <signal.h>

namespace orvane {
namespace {

// One event of a journal file.
QString Evenement(const QString& categorie, const QString& message) {
  return u"<EVENT><CATEGORIE>%1</CATEGORIE><STATUT>0</STATUT><MESSAGE>%2</MESSAGE>"
         u"<DATE>2024-03-05T08:05:00.000+01:00</DATE></EVENT>"_qs.arg(categorie, message);
}

// The operations journal of the server: the current file and one older file.
void EcrireJournal(const QString& dossier) {
  QDir().mkpath(dossier);
  const auto ecrire = [&](const QString& nom, const QString& texte) {
    QFile f(dossier + u'/' + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte.toUtf8());
  };
  ecrire(u"JournalOperations.xml"_qs,
         u"<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"1\"><JOURNAL>JournalOperations_1.xml</JOURNAL>"
         u"</JOURNAUXPRECEDENTS><EVENTS>"_qs +
             Evenement(u"HIST"_qs, u"courant 1"_qs) + Evenement(u"TRACE"_qs, u"trace"_qs) +
             Evenement(u"HIST"_qs, u"courant 2"_qs) + u"</EVENTS></ROOT>"_qs);
  ecrire(u"JournalOperations_1.xml"_qs,
         u"<ROOT><EVENTS>"_qs + Evenement(u"HIST"_qs, u"ancien"_qs) + u"</EVENTS></ROOT>"_qs);
}

QStringList MessagesPage(TFrameJournalDesEvenements* frame) {
  QStringList messages;
  for (int32_t r = 0; r < frame->Modele()->NombreLignes(); ++r)
    messages << frame->Modele()->TexteCellule(colMessage, r);
  return messages;
}

QList<QJsonValue> CategoriesJournalAs(const test::TModelePublicationEssai& essai) {
  QList<QJsonValue> categories;
  for (const QJsonObject& appel : essai.Appels({u"GetJournal"_qs})) categories << appel[u"categories"_qs];
  return categories;
}

class JournalDesEvenementsAS : public testing::Test {
 protected:
  JournalDesEvenementsAS() { InstallerEcranJournalDesEvenements(); }
  ~JournalDesEvenementsAS() override {
    InstallerCreationInstanciateurPage(pstJournalAdmin, {});
    DefinirCrochetModificateursClavier({});
  }
};

TEST_F(JournalDesEvenementsAS, JournalDuServeurEtRapportsDErreurs) {
  for (const test::TypeLancementServeurEssai lancement : test::kLancementsServeurEssai) {
    for (const bool toutes : {false, true}) {
      SCOPED_TRACE(testing::Message() << test::NomLancementServeurEssai(lancement) << (toutes ? " maj+ctrl" : ""));
      test::TModelePublicationEssai essai(lancement, QString::fromUtf8(OV_SERVEUR_ESSAI));
      EcrireJournal(essai.Serveur().Chemin(u"journal"_qs));
      QString erreur;
      ASSERT_TRUE(essai.DemarrerAvec({u"journal_evenements"_qs, u"administration"_qs},
                                     {{u"journal_operations"_qs, u"journal"_qs},
                                      {u"rapport_erreur_auto"_qs, true},
                                      {u"refus_rapport_erreur"_qs, u"Réglage refusé"_qs}},
                                     erreur))
          << erreur.toStdString();
      TGestionServeurAdministreSignale* modele = essai.Modele();
      auto* page = dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromID(u"JOURNALADMIN"_qs));
      ASSERT_NE(page, nullptr);
      auto* instanciateur = dynamic_cast<TInstanciateurJournalDesEvenements*>(page->Instanciateur());
      ASSERT_NE(instanciateur, nullptr);
      EXPECT_EQ(instanciateur->GetCategories(), QStringList{u"HIST"_qs});

      // Shift and Ctrl alone; Shift, Ctrl and Alt count as other keys.
      DefinirCrochetModificateursClavier([toutes] {
        return toutes ? kModificateurMaj | kModificateurCtrl : kModificateurMaj | kModificateurCtrl | kModificateurAlt;
      });
      test::TMessagesProgramme messages;
      QWidget proprietaire;
      std::unique_ptr<QWidget> widget(instanciateur->CreerFrame(&proprietaire));
      auto* frame = dynamic_cast<TFrameJournalDesEvenementsAS*>(widget.get());
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->Masque(), 2);
      // The current journal's events, the last first, then those of the older one it chains to.
      const QStringList attendus = toutes ? QStringList{u"courant 2"_qs, u"trace"_qs, u"courant 1"_qs, u"ancien"_qs}
                                          : QStringList{u"courant 2"_qs, u"courant 1"_qs, u"ancien"_qs};
      EXPECT_EQ(MessagesPage(frame), attendus);
      // Every journal asked with the page's categories: journals 0 and 1 of each load.
      const QJsonValue categories = toutes ? QJsonArray() : QJsonArray{u"HIST"_qs};
      const QList<QJsonValue> demandees = CategoriesJournalAs(essai);
      EXPECT_GE(demandees.size(), 2);
      for (const QJsonValue& c : demandees) EXPECT_EQ(c, categories);

      // The box at the top, read from the server without its click.
      TOvCheckBox* boite = frame->CaseRapportErreur();
      ASSERT_NE(boite, nullptr);
      EXPECT_EQ(boite->Caption(), u"Envoyer automatiquement les rapports d'erreurs du service à ORVANE"_qs);
      EXPECT_TRUE(boite->Checked());
      EXPECT_TRUE(essai.Appels({u"SetConfigRapportErreur"_qs}).empty());
      // A refused change: shown, the box left as clicked until the next refresh.
      boite->click();
      EXPECT_EQ(messages->Messages, QStringList{u"0||Connexion interrompue"_qs});
      EXPECT_FALSE(boite->Checked());
      ASSERT_EQ(essai.Appels({u"SetConfigRapportErreur"_qs}).size(), 1u);
      // The server's refresh of the page reads the setting back, without a click.
      const size_t lectures = essai.Appels({u"GetConfigRapportErreur"_qs}).size();
      frame->Source()->Actualiser();
      EXPECT_TRUE(boite->Checked());
      EXPECT_GT(essai.Appels({u"GetConfigRapportErreur"_qs}).size(), lectures);
      EXPECT_EQ(essai.Appels({u"SetConfigRapportErreur"_qs}).size(), 1u);
      EXPECT_EQ(messages->Messages.size(), 1);

      widget.reset();
      modele->Verrouiller(true);
      EXPECT_TRUE(essai.Arreter());
    }
  }
}

// The test server's program stopped (SIGSTOP) while the page loads its
// journal again, the program's wait forms serving the calls to servers: the
// call's wait shows in the page's loading box, which offers "Interrompre"
// for it; one box, gone when the user leaves.
TEST_F(JournalDesEvenementsAS, ServeurArreteUneSeuleBoite) {
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgressionAsync::IID},
                                                      FabriqueProgression(true)->GetFabriqueAsync());
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgressionAsync::IID); }
  } retrait;
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::Programme, QString::fromUtf8(OV_SERVEUR_ESSAI));
  EcrireJournal(essai.Serveur().Chemin(u"journal"_qs));
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec({u"journal_evenements"_qs}, {{u"journal_operations"_qs, u"journal"_qs}}, erreur))
      << erreur.toStdString();
  auto* onglet = dynamic_cast<TOngletAS*>(essai.Modele()->CollectionAffichage()->GetItemFromID(u"JOURNALADMIN"_qs));
  ASSERT_NE(onglet, nullptr);
  test::TMessagesProgramme messages;
  QWidget proprietaire;
  std::unique_ptr<QWidget> widget(onglet->Instanciateur()->CreerFrame(&proprietaire));
  auto* frame = dynamic_cast<TFrameJournalDesEvenementsAS*>(widget.get());
  ASSERT_NE(frame, nullptr);

  const auto serveur = static_cast<pid_t>(essai.Serveur().Pid());
  ASSERT_GT(serveur, 0);
  ASSERT_EQ(kill(serveur, SIGSTOP), 0);
  {
    test::TBoitesAttenteComptees boites;
    test::TUtilisateurInterrompant utilisateur(false, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* boite = dynamic_cast<TOvMerePatience*>(w);
            boite && boite->isVisible() && !boite->BoutonInterrompre()->isHidden())
          return true;
      return false;
    });
    frame->Modele()->Actualiser();
    EXPECT_TRUE(utilisateur.Interrompu());
    EXPECT_EQ(boites.Maximum(), 1);
    EXPECT_FALSE(test::TUtilisateurInterrompant::BoiteVisible());
  }
  kill(serveur, SIGCONT);
  widget.reset();
  EXPECT_TRUE(essai.Arreter());
}

TEST_F(JournalDesEvenementsAS, UnJournalQuiNEstPasXmlMontreLErreur) {
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus,
                                      QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec({u"journal_evenements"_qs}, {}, erreur)) << erreur.toStdString();
  test::TServiceJournalEvenementsEssai* journal =
      test::EtatJournalEvenementsEssai(*essai.Serveur().EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(journal, nullptr);
  journal->texte = u"<ROOT><EVENTS>"_qs;
  auto* page = dynamic_cast<TOngletAS*>(essai.Modele()->CollectionAffichage()->GetItemFromID(u"JOURNALADMIN"_qs));
  ASSERT_NE(page, nullptr);
  QWidget proprietaire;
  std::unique_ptr<QWidget> widget(page->Instanciateur()->CreerFrame(&proprietaire));
  auto* frame = dynamic_cast<TFrameJournalDesEvenementsAS*>(widget.get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Modele()->NombreLignes(), 0);
  EXPECT_TRUE(frame->MessageZoneVide().startsWith(u"Le journal envoyé par le serveur n'est pas un document XML"_qs))
      << frame->MessageZoneVide().toStdString();
  // A readable journal again: the list, no error.
  journal->texte = QString();
  journal->journaux = {{2, false}};
  frame->Actualiser();
  EXPECT_EQ(frame->Modele()->NombreLignes(), 2);
  EXPECT_EQ(frame->MessageZoneVide(), QString());
  widget.reset();
  essai.Modele()->Verrouiller(true);
  EXPECT_TRUE(essai.Arreter());
}

}  // namespace
}  // namespace orvane
