// The security page of a product server logged in on the test server, in
// process and as the program: what it shows once loaded (nothing sent),
// one change on screen and the calls it makes, a refused save with its
// message and the page reloaded as the server holds it, and the journal
// tab over the server's "SECURITE" journal.
#include "pages/ecrans/fiche_parametre_securite_client_serveur.h"

#include "application/skin/objet_affichage.h"
#include "pages/ecrans/tests/listes_essai.h"
#include "pages/publication/gestion_cache_parametres_securite.h"
#include "testing/application_essai.h"
#include "testing/ecrans/saisies_en_place_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/vue_grille.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// The services of the page and their scenario members besides the login's.
const QStringList kServices = {u"securite"_qs, u"journal_evenements"_qs};
QJsonObject Membres(bool refus) {
  QJsonObject membres{{u"journaux"_qs, QJsonArray{QJsonObject{{u"evenements"_qs, 3}, {u"suivant"_qs, false}}}}};
  if (refus) membres.insert(u"securite"_qs, QJsonObject{{u"refus_liste"_qs, u"Liste refusée par le serveur"_qs}});
  return membres;
}

const QStringList kMethodesSecurite = {
    u"GetModePasDeBlackListage"_qs, u"GetModeBlackListageMachine"_qs, u"GetListePostesConnectes"_qs,
    u"GetDatesSaturation"_qs,       u"GetNiveauSecurite"_qs,          u"GetParametres"_qs,
    u"SetModePasDeBlackListage"_qs, u"SetModeBlackListageMachine"_qs, u"SetNiveauSecurite"_qs,
    u"SetOptionsSecurite"_qs,       u"SetInterdictionApplication"_qs, u"SetListeIPBlackListage"_qs,
    u"EffacerBlackList"_qs};

// The journal's calls to GetJournal, their categories.
QList<QJsonValue> CategoriesJournal(const test::TModelePublicationEssai& essai) {
  QList<QJsonValue> categories;
  for (const QJsonObject& appel : essai.Appels({u"GetJournal"_qs})) categories << appel[u"categories"_qs];
  return categories;
}

// The security service's calls, by method, in order.
QStringList AppelsSecurite(const test::TModelePublicationEssai& essai, std::vector<QJsonObject>* lignes = nullptr) {
  QStringList methodes;
  for (const QJsonObject& appel : essai.Appels(kMethodesSecurite)) {
    methodes << appel[u"methode"_qs].toString();
    if (lignes) lignes->push_back(appel);
  }
  return methodes;
}

// The page's places installed for the test (the model comes from
// test::TModelePublicationEssai).
class FicheParametreSecurite : public testing::Test {
 protected:
  FicheParametreSecurite() { InstallerEcransParametresSecurite(); }
  ~FicheParametreSecurite() override {
    InstallerCreationGestionnaire(gstCacheParametresSecurite, {});
    InstallerCreationInstanciateurPage(pstParametresSecurite, {});
  }
};

TEST_F(FicheParametreSecurite, AgainstTheTestServerInProcessAndAsTheProgram) {
  for (const test::TypeLancementServeurEssai lancement : test::kLancementsServeurEssai) {
    for (const bool refus : {false, true}) {
      SCOPED_TRACE(testing::Message() << test::NomLancementServeurEssai(lancement) << (refus ? " refus" : ""));
      test::TModelePublicationEssai essai(lancement, QString::fromUtf8(OV_SERVEUR_ESSAI));
      QString erreur;
      ASSERT_TRUE(essai.DemarrerAvec(kServices, Membres(refus), erreur)) << erreur.toStdString();
      TGestionServeurAdministreSignale* modele = essai.Modele();
      ASSERT_NE(modele->GetObjet<TGestionCacheParametresSecurite>(), nullptr);
      auto* page = dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromID(u"PARAMETRESSECURITE"_qs));
      ASSERT_NE(page, nullptr);
      auto* instanciateur = dynamic_cast<TInstanciateurFrameParametreSecuriteClientServeurAS*>(page->Instanciateur());
      ASSERT_NE(instanciateur, nullptr);
      EXPECT_EQ(instanciateur->EnsembleApplications(), 1u << GAI_Relais);
      EXPECT_EQ(instanciateur->IdentifiantAide(), u"MFicheParametresSecurite"_qs);

      test::TMessagesProgramme messages;
      QWidget proprietaire;
      std::unique_ptr<QWidget> frame(instanciateur->CreerFrame(&proprietaire));
      auto* fiche = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(frame.get());
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->PanelTitre()->Caption(), u" Paramètres de sécurité"_qs);
      EXPECT_EQ(fiche->PageControl()->tabText(0), u"Gestion des adresses"_qs);
      EXPECT_EQ(fiche->PageControl()->tabText(1), u"Voir les connexions"_qs);
      EXPECT_EQ(fiche->PageControl()->tabText(2), u"Journal des évènements de sécurité"_qs);
      EXPECT_TRUE(fiche->RadioInterdireParDefaut()->isChecked());
      EXPECT_EQ(fiche->LabelListe(lasControleesOuInterdites)->text(), u"Adresses contrôlées"_qs);
      EXPECT_FALSE(fiche->PanelApplication(lasServeur)->isVisibleTo(fiche));
      EXPECT_TRUE(fiche->PanelApplication(lasRelais)->isVisibleTo(fiche));
      EXPECT_TRUE(fiche->LabelListe(lasRelais)->text().startsWith(u"Connecter le relais "_qs));
      // Loaded from the empty settings: the track bar at its lowest, "Désactivé" in red.
      EXPECT_EQ(fiche->TrackBarNiveau()->value(), 1);
      EXPECT_EQ(fiche->LabelTitreNiveau()->text(), u"Désactivé"_qs);
      EXPECT_TRUE(fiche->LabelNiveau(1)->font().bold());
      EXPECT_TRUE(fiche->LabelNiveau(1)->styleSheet().contains(u"#FF0000"_qs));
      // The load, then the refresh that ends the set-up: nothing sent.
      const QStringList chargement = {u"GetParametres"_qs, u"GetParametres"_qs};
      EXPECT_EQ(AppelsSecurite(essai), chargement);
      EXPECT_FALSE(fiche->Liste(lasRelais)->isEnabled());

      // The filtering turned on: the whole settings go.
      fiche->CaseFiltrage()->click();
      std::vector<QJsonObject> lignes;
      if (!refus) {
        // Then the relay's list forbidden to the client.
        fiche->CaseInterdiction(5)->click();
        const QStringList sauvegarde = {u"SetListeIPBlackListage"_qs, u"SetNiveauSecurite"_qs,
                                        u"SetOptionsSecurite"_qs,     u"SetInterdictionApplication"_qs,
                                        u"GetParametres"_qs,          u"GetListePostesConnectes"_qs,
                                        u"GetDatesSaturation"_qs};
        EXPECT_EQ(AppelsSecurite(essai, &lignes), chargement + sauvegarde + sauvegarde);
        ASSERT_EQ(lignes.size(), 16u);
        EXPECT_EQ(lignes[3][u"niveau"_qs], 1);
        EXPECT_EQ(lignes[4], (QJsonObject{{u"methode"_qs, u"SetOptionsSecurite"_qs},
                                          {u"filtrage"_qs, true},
                                          {u"par_interdiction"_qs, false}}));
        EXPECT_EQ(lignes[5][u"interdiction"_qs], 0);
        EXPECT_EQ(lignes[12][u"interdiction"_qs], 0x20);
        EXPECT_EQ(lignes[9][u"entrees"_qs], QJsonArray());
        EXPECT_TRUE(fiche->CaseInterdiction(5)->isChecked());
        EXPECT_TRUE(fiche->Liste(lasRelais)->isEnabled());
        EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();
      } else {
        // The refusal is shown, then the page shows what the server holds.
        EXPECT_EQ(AppelsSecurite(essai), chargement + (QStringList{u"SetListeIPBlackListage"_qs, u"GetParametres"_qs}));
        EXPECT_EQ(messages->Messages, QStringList{u"0||Liste refusée par le serveur"_qs});
        EXPECT_FALSE(fiche->CaseFiltrage()->isChecked());
        EXPECT_FALSE(fiche->Liste(lasRelais)->isEnabled());
      }

      // The journal tab: the server's security journal.
      TFrameJournalDesEvenements* journal = fiche->FrameJournal();
      ASSERT_NE(journal, nullptr);
      EXPECT_EQ(journal->Modele()->NombreLignes(), 3);
      QStringList messagesJournal;
      for (int32_t r = 0; r < journal->Modele()->NombreLignes(); ++r)
        messagesJournal << journal->Modele()->TexteCellule(colMessage, r);
      messagesJournal.sort();
      EXPECT_EQ(messagesJournal, (QStringList{u"0.0"_qs, u"0.1"_qs, u"0.2"_qs}));
      EXPECT_EQ(CategoriesJournal(essai), QList<QJsonValue>{QJsonArray{u"SECURITE"_qs}});
      fiche->PageControl()->setCurrentIndex(2);
      EXPECT_FALSE(fiche->GroupeNiveau()->isVisibleTo(fiche));
      fiche->PageControl()->setCurrentIndex(0);
      EXPECT_TRUE(fiche->GroupeNiveau()->isVisibleTo(fiche));

      frame.reset();
      modele->Verrouiller(true);
      EXPECT_TRUE(essai.Arreter());
    }
  }
}

// An entry typed in the privileged list's creation row, start then end,
// each in place over its grid cell: stored, sent, painted on its row and
// selected; the Delete key removes it and sends the empty list.
TEST_F(FicheParametreSecurite, AnEntryTypedInTheCreationRowIsStoredThenDeleted) {
  test::TModelePublicationEssai essai(test::kLancementsServeurEssai[0], QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec(kServices, Membres(false), erreur)) << erreur.toStdString();
  TGestionServeurAdministreSignale* modele = essai.Modele();
  auto* page = dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromID(u"PARAMETRESSECURITE"_qs));
  ASSERT_NE(page, nullptr);
  test::TMessagesProgramme messages;
  QWidget proprietaire;
  proprietaire.resize(900, 700);
  std::unique_ptr<QWidget> frame(page->Instanciateur()->CreerFrame(&proprietaire));
  auto* fiche = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(frame.get());
  ASSERT_NE(fiche, nullptr);
  fiche->resize(900, 700);
  proprietaire.show();

  TOvSkinListe* liste = fiche->Liste(lasPrivilegiees);
  const TVueGrille grille = liste->Vue();
  EXPECT_EQ(grille.NombreLignes(), 0);
  EXPECT_EQ(test::LignesAffichees(liste), (QList<QStringList>{{u"De"_qs, u"A"_qs}}));
  const qsizetype avant = AppelsSecurite(essai).size();
  {
    test::SaisiesEnPlace saisies({u"10.0.0.1"_qs, u"10.0.0.9"_qs});
    TypeToucheDeValidation touche = tvRetour;
    bool continuer = false;
    grille.GetColonneAffichee(0)->AppliquerProcedureEdition(0, grille.RowCreation(), touche, continuer);
    // The start typed: the entry goes on in the next column.
    EXPECT_TRUE(continuer);
    EXPECT_EQ(liste->LibelleCreationLong(), u"10.0.0.1"_qs);
    grille.GetColonneAffichee(1)->AppliquerProcedureEdition(1, grille.RowCreation(), touche, continuer);
    EXPECT_FALSE(continuer);
  }
  EXPECT_EQ(liste->LibelleCreationLong(), u"< Nouvelle adresse >"_qs);
  ASSERT_EQ(grille.NombreLignes(), 1);
  EXPECT_EQ(test::LignesAffichees(liste).value(1), (QStringList{u"10.0.0.1"_qs, u"10.0.0.9"_qs}));
  EXPECT_EQ(liste->GetLigneSelectionnee(1), 1);
  std::vector<QJsonObject> appels;
  AppelsSecurite(essai, &appels);
  ASSERT_GT(static_cast<qsizetype>(appels.size()), avant);
  EXPECT_EQ(appels[static_cast<size_t>(avant)][u"methode"_qs].toString(), u"SetListeIPBlackListage"_qs);
  EXPECT_EQ(appels[static_cast<size_t>(avant)][u"entrees"_qs].toArray().size(), 1);

  QKeyEvent suppr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(grille.Widget(), &suppr);
  EXPECT_EQ(grille.NombreLignes(), 0);
  appels.clear();
  AppelsSecurite(essai, &appels);
  const auto dernier = std::find_if(appels.rbegin(), appels.rend(), [](const QJsonObject& a) {
    return a[u"methode"_qs].toString() == u"SetListeIPBlackListage"_qs;
  });
  ASSERT_NE(dernier, appels.rend());
  EXPECT_TRUE((*dernier)[u"entrees"_qs].toArray().isEmpty());

  // A click on the creation row's first cell, under its caption, starts the
  // entry; a click on a row's first cell selects that row.
  {
    test::SaisiesEnPlace saisies({u"10.0.0.2"_qs, u"10.0.0.2"_qs});
    test::CliquerCellule(liste, 0, grille.RowCreation());
  }
  ASSERT_EQ(grille.NombreLignes(), 1);
  EXPECT_EQ(test::LignesAffichees(liste).value(1), (QStringList{u"10.0.0.2"_qs, u"10.0.0.2"_qs}));
  liste->ViderSelection();
  test::CliquerCellule(liste, 0, grille.RowDeLigne(1));
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 1);
  EXPECT_EQ(liste->GetLigneSelectionnee(1), 1);
  EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();

  frame.reset();
  modele->Verrouiller(true);
  EXPECT_TRUE(essai.Arreter());
}

// The tab "Voir les connexions" over the scenario's workstations: an
// address with and without identifiers, one suspended alone. Shown, it
// loads the cache with the level set on screen; "Débloquer les IP
// suspendues" reaches the server, and the list is reloaded without the
// suspensions.
TEST_F(FicheParametreSecurite, ConnectionsTabShowsTheWorkstationsAndLiftsTheSuspensions) {
  const QJsonObject membres = QJsonDocument::fromJson(R"({"securite": {"postes": [
      {"ip": "10.0.0.1", "tick": 1000},
      {"ip": "10.0.0.1", "machine": "PC1", "suspendu": true, "suspensions": 2, "tick": 2000},
      {"ip": "10.0.0.1", "machine": "PC2", "tick": 3000},
      {"ip": "10.0.0.2", "suspendu": true, "suspensions": 1, "tick": 4000},
      {"ip": "10.0.0.3", "machine": "PC3", "tick": 5000},
      {"ip": "10.0.0.3", "tick": 6000}]}})")
                                  .object();
  for (const test::TypeLancementServeurEssai lancement : test::kLancementsServeurEssai) {
    SCOPED_TRACE(test::NomLancementServeurEssai(lancement));
    test::TModelePublicationEssai essai(lancement, QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai.DemarrerAvec({u"securite"_qs}, membres, erreur)) << erreur.toStdString();
    TGestionServeurAdministreSignale* modele = essai.Modele();
    auto* page = dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromID(u"PARAMETRESSECURITE"_qs));
    ASSERT_NE(page, nullptr);
    test::TMessagesProgramme messages;
    QWidget proprietaire;
    std::unique_ptr<QWidget> frame(page->Instanciateur()->CreerFrame(&proprietaire));
    auto* fiche = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(frame.get());
    ASSERT_NE(fiche, nullptr);
    TFrameCP_PanneauControleSecuriteClientServeur* panneau = fiche->PanneauControle();
    ASSERT_NE(panneau, nullptr);
    EXPECT_TRUE(fiche->PanelVoirLesConnexions()->isAncestorOf(panneau));

    // The level set on screen is sent, and the cache refreshed with it.
    fiche->TrackBarNiveau()->setValue(2);
    fiche->PageControl()->setCurrentIndex(1);
    EXPECT_FALSE(fiche->GroupeNiveau()->isVisibleTo(fiche));
    EXPECT_EQ(panneau->Niveau(), 2);
    EXPECT_EQ(panneau->LabelDerniereConnexion()->text(), u"Dernières connexions TCP (30 dernières minutes)"_qs);
    // Sorted by time; 10.0.0.3 keeps only its identified workstation.
    const auto colonne = [&](int32_t c) { return test::TextesColonne(panneau->Liste(), c); };
    EXPECT_EQ(colonne(1), (QStringList{u"10.0.0.1"_qs, u"10.0.0.1 - PC1"_qs, u"10.0.0.1 - PC2"_qs, u"10.0.0.2"_qs,
                                       u"10.0.0.3 - PC3"_qs}));
    EXPECT_EQ(colonne(2), (QStringList{u""_qs, u"S"_qs, u""_qs, u"S"_qs, u""_qs}));
    EXPECT_EQ(colonne(3), (QStringList{u""_qs, u"2"_qs, u""_qs, u"1"_qs, u""_qs}));

    const QStringList avant = AppelsSecurite(essai);
    panneau->BoutonViderListeIPSuspendues()->click();
    EXPECT_EQ(AppelsSecurite(essai).mid(avant.size()),
              (QStringList{u"EffacerBlackList"_qs, u"GetParametres"_qs, u"GetListePostesConnectes"_qs,
                           u"GetDatesSaturation"_qs}));
    EXPECT_EQ(colonne(2), (QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_EQ(colonne(3), (QStringList{u""_qs, u"2"_qs, u""_qs, u"1"_qs, u""_qs}));
    EXPECT_FALSE(panneau->Liste()->isHidden());
    EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();

    // Back to the addresses: the level group again.
    fiche->PageControl()->setCurrentIndex(0);
    EXPECT_TRUE(fiche->GroupeNiveau()->isVisibleTo(fiche));
    frame.reset();
    modele->Verrouiller(true);
    EXPECT_TRUE(essai.Arreter());
  }
}

}  // namespace
}  // namespace orvane
