// The security control panel's frame offscreen: its texts and columns, the
// sort kind kept across rebuilds or back to the time, the two buttons'
// events, the address column taking the width left, and the cells drawn
// (red background of a suspension, its text readable in every theme).
#include "pages/ecrans/frame_cp_panneau_controle_securite_client_serveur.h"

#include "pages/ecrans/tests/listes_essai.h"
#include "testing/ecrans/image_essai.h"
#include "testing/ecrans/theme_essai.h"
#include "testing/poste_connecte_essai.h"
#include "ui/lists/grille/vue_grille.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Each test gets a new 800 x 400 window holding the panel. The window stays hidden unless the test
// shows it, as the tests on widths and drawing do first.
class FrameCPPanneauControle : public testing::Test {
 protected:
  FrameCPPanneauControle() {
    fenetre_.resize(800, 400);
    // The window is the panel's parent and deletes it, so panneau_ is a plain pointer that the
    // fixture must not delete.
    panneau_ = new TFrameCP_PanneauControleSecuriteClientServeur(&fenetre_);
    panneau_->resize(800, 400);
  }

  // Fills the table as a load would, then rebuilds the list.
  void Remplir(const TypeTableauIPPosteConnecte& postes) {
    // The list is rebuilt from the model's table, so the table is filled first; in the other order
    // the list would show the earlier rows.
    panneau_->Modele().RemplirTable(postes);
    panneau_->InitialiserListe();
  }

  QWidget fenetre_;
  TFrameCP_PanneauControleSecuriteClientServeur* panneau_;
};

TEST_F(FrameCPPanneauControle, TextsColumnsAndCaptionByLevel) {
  EXPECT_EQ(panneau_->BoutonRafraichir()->Caption(), u"Rafraîchir"_qs);
  EXPECT_EQ(panneau_->LabelIPPosteConnecte()->text(), u"Adresses IP connectées"_qs);
  EXPECT_EQ(panneau_->BoutonViderListeIPSuspendues()->Caption(), u"Débloquer les IP suspendues"_qs);
  EXPECT_TRUE(panneau_->LabelDerniereConnexion()->font().bold());
  TOvSkinListe* liste = panneau_->Liste();
  EXPECT_EQ(liste->FixedRows(), 1);
  EXPECT_EQ(liste->NombreTris(), 1);
  ASSERT_EQ(liste->Vue().NombreColonnes(), 4);
  ASSERT_EQ(liste->ColCount(), 4);
  const QStringList noms = {u"ColPosteconnecteHeure"_qs, u"ColPosteconnecteIP"_qs, u"ColPosteconnecteEtat"_qs,
                            u"ColPosteconnecteNbSusp"_qs};
  const QStringList titres = {u"Heure"_qs, u"IP"_qs, u"État"_qs, u"Nb. sus."_qs};
  const QStringList hints = {
      {},
      u"Adresse IP"_qs,
      u"S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur"_qs,
      u"Nombre de suspensions"_qs};
  for (int32_t c = 0; c < 4; ++c) {
    const TAbstractInfoColonne* colonne = liste->Vue().GetColonneAffichee(c);
    ASSERT_NE(colonne, nullptr);
    EXPECT_EQ(colonne->Nom, noms[c]);
    EXPECT_EQ(colonne->TitreCourt, titres[c]);
    EXPECT_EQ(colonne->DefaultHintCelluleTitre(), hints[c]);
  }

  // Levels 1 to 4 set the caption; another keeps the one shown.
  const std::vector<std::pair<int32_t, QString>> niveaux = {{1, u"Dernières connexions TCP (60 dernières minutes)"_qs},
                                                            {0, u"Dernières connexions TCP (60 dernières minutes)"_qs},
                                                            {3, u"Dernières connexions TCP (30 dernières minutes)"_qs},
                                                            {4, u"Dernières connexions TCP (10 dernières minutes)"_qs},
                                                            {7, u"Dernières connexions TCP (10 dernières minutes)"_qs},
                                                            {2, u"Dernières connexions TCP (30 dernières minutes)"_qs}};
  // The order of the levels matters, since an unknown one is recognised by the caption it leaves:
  // 0 after 1 keeps 60 minutes, 7 after 4 keeps 10. Level 2 follows a 10, so its 30 cannot be left
  // over from level 3.
  for (const auto& [niveau, libelle] : niveaux) {
    panneau_->SetNiveau(niveau);
    panneau_->InitialiserListe();
    EXPECT_EQ(panneau_->LabelDerniereConnexion()->text(), libelle) << niveau;
  }
}

TEST_F(FrameCPPanneauControle, SortKindFromTheListsSortColumnKeptAcrossRebuilds) {
  TOvSkinListe* liste = panneau_->Liste();
  // Built without a sort column: the time, and the list's sort with it.
  EXPECT_EQ(panneau_->GenreTri(), tpcHeure);
  EXPECT_EQ(liste->GetNomColonneTri(1), u"ColPosteconnecteHeure"_qs);
  Remplir({test::PosteConnecte(u"10.0.0.2", u"", false, 0), test::PosteConnecte(u"10.0.0.1", u"", true, 3)});
  liste->SetNomColonneTri(1, u"ColPosteconnecteEtat"_qs);
  EXPECT_EQ(panneau_->GenreTri(), tpcEtat);
  EXPECT_EQ(test::TextesColonne(liste, 1).value(0), u"10.0.0.2"_qs);
  // The rebuild must not fall back to the time; the sort kind and the list's sort column are both
  // checked, as they have to agree.
  panneau_->InitialiserListe();
  EXPECT_EQ(panneau_->GenreTri(), tpcEtat);
  EXPECT_EQ(liste->GetNomColonneTri(1), u"ColPosteconnecteEtat"_qs);
  liste->SetNomColonneTri(1, u"ColPosteconnecteIP"_qs);
  EXPECT_EQ(panneau_->GenreTri(), tpcAdresse);
  EXPECT_EQ(test::TextesColonne(liste, 1).value(0), u"10.0.0.1"_qs);
  EXPECT_EQ(liste->Vue().NombreLignes(), 2);
}

TEST_F(FrameCPPanneauControle, ButtonsFireTheirEventsAroundAHiddenList) {
  std::vector<QString> evenements;
  // Handlers receive the panel as sender, not the button clicked. Noting the list's state at that
  // moment shows that it is hidden before the event and shown again once the click returns.
  panneau_->SurRafraichir = [&](QObject* emetteur) {
    EXPECT_EQ(emetteur, panneau_);
    evenements.push_back(panneau_->Liste()->isHidden() ? u"rafraîchir, liste cachée"_qs : u"rafraîchir"_qs);
  };
  panneau_->SurViderListeIPSuspendues = [&](QObject* emetteur) {
    EXPECT_EQ(emetteur, panneau_);
    evenements.push_back(u"vider"_qs);
  };
  panneau_->BoutonRafraichir()->click();
  EXPECT_EQ(evenements, std::vector<QString>{u"rafraîchir, liste cachée"_qs});
  EXPECT_FALSE(panneau_->Liste()->isHidden());
  evenements.clear();
  panneau_->BoutonViderListeIPSuspendues()->click();
  // Unblocking fires its own event first and then the refresh, so what is reloaded reflects the
  // cleared suspensions.
  EXPECT_EQ(evenements, (std::vector<QString>{u"vider"_qs, u"rafraîchir, liste cachée"_qs}));
  EXPECT_FALSE(panneau_->Liste()->isHidden());
  // Without handlers the buttons do nothing else.
  panneau_->SurRafraichir = nullptr;
  panneau_->SurViderListeIPSuspendues = nullptr;
  // With both handlers empty, the click has to skip them and still bring the list back.
  panneau_->BoutonViderListeIPSuspendues()->click();
  EXPECT_FALSE(panneau_->Liste()->isHidden());
}

TEST_F(FrameCPPanneauControle, TheAddressColumnTakesTheWidthLeft) {
  fenetre_.show();
  // Taken once, yet read again after the fill, the resize and the rebuild: the view follows the
  // list's current state and is no snapshot of it.
  const TVueGrille liste = panneau_->Liste()->Vue();
  Remplir({test::PosteConnecte(u"10.0.0.1", u"PC1", true, 3)});
  std::vector<int> avant;
  for (int32_t c = 0; c < 4; ++c) avant.push_back(liste.GetColWidths(c));
  EXPECT_GT(avant[1], 240);
  // The columns fill the panel to its frame.
  EXPECT_EQ(panneau_->Liste()->LargeurTotaleColonnes(), panneau_->Liste()->width());
  // The panel grows by 1000 - 800 = 200 pixels, which go to the address column, index 1; the time
  // and state columns keep their widths.
  panneau_->resize(1000, 400);
  EXPECT_EQ(liste.GetColWidths(1), avant[1] + 200);
  EXPECT_EQ(liste.GetColWidths(0), avant[0]);
  EXPECT_EQ(liste.GetColWidths(2), avant[2]);
  // A rebuild lays it out again.
  panneau_->InitialiserListe();
  EXPECT_EQ(liste.GetColWidths(1), avant[1] + 200);
}

// The state of a suspended workstation: "S" on red, readable (contrast of
// at least 4.5) in both themes, its line selected or not.
TEST_F(FrameCPPanneauControle, ASuspendedWorkstationsStateIsDrawnOnRed) {
  fenetre_.show();
  Remplir({test::PosteConnecte(u"10.0.0.1", u"", false, 0), test::PosteConnecte(u"10.0.0.2", u"", true, 2)});
  TOvSkinListe* liste = panneau_->Liste();
  const TVueGrille grille = liste->Vue();
  // Sorted by time (equal), then address: 10.0.0.1 first.
  EXPECT_EQ(test::TextesColonne(panneau_->Liste(), 3).value(1), u"2"_qs);
  EXPECT_EQ(test::TextesColonne(panneau_->Liste(), 2).value(1), u"S"_qs);
  // Ranges rather than one exact colour, so that a shade changed by the theme or the selection
  // still counts as red.
  const auto rouge = [](const QColor& c) { return c.red() > 180 && c.green() < 60 && c.blue() < 60; };
  for (const bool sombre : {false, true}) {
    for (const bool selectionnee : {false, true}) {
      SCOPED_TRACE(testing::Message() << (sombre ? "dark" : "light") << (selectionnee ? ", selected" : ""));
      const TThemeEssai theme(sombre);
      liste->AnnulerSelection();
      if (selectionnee) liste->SelectionnerLigne(2);
      const QImage image = grille.Widget()->grab().toImage();
      const QRect suspendu = grille.CellRect(2, grille.RowDeLigne(2), true);
      // Sampled two pixels inside the corner, to read the background rather than the cell's edge.
      const QColor fond = image.pixelColor(suspendu.topLeft() + QPoint(2, 2));
      EXPECT_TRUE(rouge(fond)) << qPrintable(fond.name());
      // The same point on the other workstation's line must not be red, which rules out a column
      // that is red throughout.
      EXPECT_FALSE(rouge(image.pixelColor(grille.CellRect(2, grille.RowDeLigne(1), true).topLeft() + QPoint(2, 2))));
      // The cell is shrunk by a pixel on each side so that its border does not count as text in
      // the contrast.
      EXPECT_GE(test::ContrasteSurFond(image, suspendu.adjusted(1, 1, -1, -1), fond), 4.5);
    }
  }
}

}  // namespace
}  // namespace orvane
