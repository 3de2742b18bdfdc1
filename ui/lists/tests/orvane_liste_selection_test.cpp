// The grid's selection of lines and cells: its operations, the click rules
// (QTest mouse events) and the selection carried over a reload by article.
#include "ui/lists/orvane_liste.h"

#include "testing/table_affichage_essai.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;
using test::TTableAffichageEssai;

std::vector<Cardinal> Lignes(TOrvaneListe& liste) { return liste.NumerosSelectionnes().Items(); }

// 5 columns of 64, 12 rows of 18 (lines 1 to 11), one fixed column and
// row, all on screen: cell (c, r) is at (65 c + 30, 19 r + 9).
class SelectionGrille : public ::testing::Test {
 protected:
  SelectionGrille() : liste(nullptr, &panneau) {
    liste.SetColCount(5);
    liste.SetRowCount(12);
    liste.resize(330, 240);
  }
  static QPoint Point(const TListCoord& c) { return {65 * c.X + 30, 19 * c.Y + 9}; }
  void Cliquer(const TListCoord& c, Qt::KeyboardModifiers touches = {}, Qt::MouseButton bouton = Qt::LeftButton) {
    QTest::mousePress(&liste, bouton, touches, Point(c));
    QTest::mouseRelease(&liste, bouton, touches, Point(c));
  }

  TPanneauListeEssai panneau;
  TOrvaneListe liste;
};

TEST_F(SelectionGrille, ReglesDuClic) {
  using C = TListCoord;
  struct Cas {
    const char* nom;
    TVelmoOptions velmo;
    bool cellules;                  // goCellSelect
    std::vector<Cardinal> avant;    // lines selected before
    std::vector<C> cellulesAvant;   // at most one cell selected before
    Qt::KeyboardModifiers touches;
    C clic;
    std::vector<Cardinal> apres;
    std::vector<C> cellulesApres;
    bool notifie;
  };
  const Qt::KeyboardModifiers aucune{};
  const TVelmoOptions multi = AvecMultiSelec;
  const TVelmoOptions glisser = AvecMultiSelec | AvecDragMulti;
  const Cas cas[] = {
      {"simple", multi, false, {}, {}, aucune, {2, 3}, {3}, {}, true},
      {"simple remplace", multi, false, {1, 5}, {}, aucune, {2, 3}, {3}, {}, true},
      {"shift sans selection: rien", multi, false, {}, {}, Qt::ShiftModifier, {2, 3}, {}, {}, false},
      {"shift etend depuis la premiere", multi, false, {2}, {}, Qt::ShiftModifier, {2, 5}, {2, 3, 4, 5}, {}, true},
      {"shift vers le haut", multi, false, {6, 9}, {}, Qt::ShiftModifier, {2, 4}, {4, 5, 6}, {}, true},
      {"shift sans multi: une ligne", 0, false, {2}, {}, Qt::ShiftModifier, {2, 5}, {5}, {}, true},
      {"ctrl ajoute", multi, false, {2}, {}, Qt::ControlModifier, {2, 4}, {2, 4}, {}, true},
      {"ctrl retire", multi, false, {2, 4}, {}, Qt::ControlModifier, {2, 4}, {2}, {}, true},
      {"ctrl sans multi sur la seule ligne: retiree", 0, false, {4}, {}, Qt::ControlModifier, {2, 4}, {}, {}, true},
      {"ctrl sans multi sur une autre: elle seule", 0, false, {4}, {}, Qt::ControlModifier, {2, 2}, {2}, {}, true},
      {"glisser: relache sans mouvement, elle seule", glisser, false, {2, 4}, {}, aucune, {2, 4}, {4}, {}, true},
      {"glisser: ligne non choisie", glisser, false, {2, 4}, {}, aucune, {2, 3}, {3}, {}, true},
      {"sans selection", multi | SansSelection, false, {}, {}, aucune, {2, 3}, {}, {}, false},
      {"colonne fixe: pas une cellule de donnees", multi, false, {2}, {}, aucune, {0, 3}, {2}, {}, false},
      {"cellule simple", multi, true, {}, {}, aucune, {2, 3}, {}, {{2, 3}}, true},
      {"cellule shift sans selection", multi, true, {}, {}, Qt::ShiftModifier, {2, 3}, {}, {{2, 3}}, true},
      {"cellules shift: colonne par colonne depuis l'ancre",
       multi, true, {}, {{1, 2}}, Qt::ShiftModifier, {2, 4}, {},
       {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}, true},
      {"cellules shift a rebours",
       multi, true, {}, {{3, 4}}, Qt::ShiftModifier, {2, 3}, {},
       {{3, 4}, {3, 3}, {2, 4}, {2, 3}}, true},
      {"cellule ctrl ajoute", multi, true, {}, {{1, 2}}, Qt::ControlModifier, {2, 3}, {}, {{1, 2}, {2, 3}}, true},
      {"cellule ctrl retire", multi, true, {}, {{1, 2}}, Qt::ControlModifier, {1, 2}, {}, {}, true},
      {"cellule ctrl sans multi: vide", 0, true, {}, {{1, 2}}, Qt::ControlModifier, {2, 3}, {}, {}, true},
      {"cellule glisser non choisie", glisser, true, {}, {{1, 2}}, aucune, {2, 3}, {}, {{2, 3}}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    liste.SetOptions(c.cellules ? kOptionsListeParDefaut | goCellSelect : kOptionsListeParDefaut);
    liste.SetVelmoOptions(c.velmo);
    liste.NumerosSelectionnes().Assign(std::span<const Cardinal>(c.avant));
    for (const C& cellule : c.cellulesAvant) liste.SelectionnerCellule(cellule);
    liste.MoveCurrent(1, 1, true);
    panneau.Appels.clear();
    Cliquer(c.clic, c.touches);
    EXPECT_EQ(Lignes(liste), c.apres);
    EXPECT_EQ(liste.CellulesSelectionnees(), c.cellulesApres);
    EXPECT_EQ(panneau.Appels.contains(u"SelectionChangee"_qs), c.notifie);
    // A data cell becomes current even when the selection does not change.
    if (c.clic.X >= 1 && !(c.velmo & SansSelection)) EXPECT_EQ(liste.Current(), c.clic);
    // Leave the cell list empty for the next case.
    liste.SetOptions(kOptionsListeParDefaut);
  }
}

TEST_F(SelectionGrille, AncreDesPlagesEtGlissementSurUneLigneChoisie) {
  liste.SetVelmoOptions(AvecMultiSelec);
  Cliquer({1, 3});
  Cliquer({1, 6}, Qt::ControlModifier);  // the anchor
  EXPECT_EQ(liste.AncreSelection(), 6);
  Cliquer({1, 8}, Qt::ShiftModifier);
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{6, 7, 8}));
  EXPECT_TRUE(panneau.Appels.contains(u"RequeteSelectionBloc"_qs));
  Cliquer({1, 4}, Qt::ShiftModifier);  // the anchor does not move
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{4, 5, 6}));

  // With AvecDragMulti a press on a selected line keeps the lines for a drag.
  liste.SetVelmoOptions(AvecMultiSelec | AvecDragMulti);
  QTest::mousePress(&liste, Qt::LeftButton, {}, Point({2, 5}));
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{4, 5, 6}));
  QTest::mouseMove(&liste, Point({2, 5}) + QPoint(40, 0));  // moved: the release keeps them
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, Point({2, 5}) + QPoint(40, 0));
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{4, 5, 6}));

  // A drag over the rows with goRangeSelect extends the lines.
  liste.SetVelmoOptions(AvecMultiSelec);
  liste.SetOptions(kOptionsListeParDefaut | goRangeSelect);
  Cliquer({1, 2});
  QTest::mousePress(&liste, Qt::LeftButton, {}, Point({1, 2}));
  QTest::mouseMove(&liste, Point({1, 5}));
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, Point({1, 5}));
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{2, 3, 4, 5}));
}

TEST_F(SelectionGrille, ClicDroit) {
  liste.NumerosSelectionnes().Assign({2, 5});
  Cliquer({2, 5}, {}, Qt::RightButton);  // selected: kept
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{2, 5}));
  Cliquer({2, 7}, {}, Qt::RightButton);
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{7}));
  liste.SetSelectionClicDroit(false);
  Cliquer({2, 3}, {}, Qt::RightButton);
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{7}));
  liste.SetSelectionClicDroit(true);
  liste.SetOptions(kOptionsListeParDefaut | goCellSelect);
  Cliquer({2, 3}, {}, Qt::RightButton);
  EXPECT_EQ(liste.CellulesSelectionnees(), (TOrvaneListe::TGridCellsSelection{{2, 3}}));
}

TEST_F(SelectionGrille, OperationsSurLesLignes) {
  liste.SetRowHeights(4, 0);  // line 4 hidden
  liste.SetLignesSelectionnees(std::vector<int32_t>{5, 0, -2, 4, 2, 40});
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{2, 5}));
  EXPECT_EQ(liste.Current().Y, 2);  // the last one kept
  EXPECT_EQ(liste.GetLigneSelectionnee(1), 2);
  EXPECT_EQ(liste.GetLigneSelectionnee(2), 5);
  EXPECT_EQ(liste.GetLigneSelectionnee(0), 0);
  EXPECT_EQ(liste.GetLigneSelectionnee(3), 0);
  EXPECT_TRUE(liste.EstLigneSelectionnee(5));
  EXPECT_FALSE(liste.EstLigneSelectionnee(4));

  // Refused: nothing moves, not even the current cell.
  liste.MoveCurrent(2, 3, true);
  EXPECT_FALSE(liste.SelectionnerLigne(4));   // hidden
  EXPECT_FALSE(liste.SelectionnerLigne(11 + 1));  // beyond RowCount
  liste.SetVelmoOptions(SansSelection);
  EXPECT_FALSE(liste.SelectionnerLigne(7));
  EXPECT_EQ(liste.Current(), TListCoord::Create(2, 3));
  liste.SetVelmoOptions(AvecMultiSelec);
  EXPECT_TRUE(liste.SelectionnerLigne(7));
  EXPECT_FALSE(liste.SelectionnerLigne(7));
  EXPECT_EQ(liste.Current(), TListCoord::Create(2, 7));
  EXPECT_TRUE(liste.DeselectionnerLigne(7));
  EXPECT_FALSE(liste.DeselectionnerLigne(7));

  // A set holding a hidden row's line is stored without it, and the panel always hears.
  panneau.Appels.clear();
  liste.SetSelection({3, 4, 6});
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{3, 6}));
  liste.SetSelection({3, 6});
  EXPECT_EQ(panneau.Appels.count(u"SelectionChangee"_qs), 2);

  liste.AnnulerSelection();
  EXPECT_TRUE(Lignes(liste).empty());
  EXPECT_EQ(liste.Current().Y, 0);  // no data line current

  // Cells and lines do not live together.
  liste.NumerosSelectionnes().Assign({3});
  liste.SetOptions(kOptionsListeParDefaut | goCellSelect);
  EXPECT_TRUE(Lignes(liste).empty());
  liste.SelectionnerCellule({2, 3});
  liste.SetOptions(kOptionsListeParDefaut);
  EXPECT_TRUE(liste.CellulesSelectionnees().empty());
}

TEST(SelectionGrilleDefilement, AfficherSelection) {
  TOrvaneListe liste;
  liste.SetColCount(3);
  liste.SetNombreLignes(100);
  liste.resize(200, 100);  // 4 lines shown whole
  liste.AfficherSelection();  // nothing selected
  EXPECT_EQ(liste.TopRow(), 1);
  liste.NumerosSelectionnes().Assign({3, 50});
  liste.AfficherSelection();  // line 3 is shown
  EXPECT_EQ(liste.TopRow(), 1);
  liste.SetTopRow(20);
  liste.AfficherSelection();
  EXPECT_EQ(liste.TopRow(), 3);
}

// Reloads keep the selected articles: the lines are looked up again by
// article after a re-sort, a hidden row and a folded group.
TEST(SelectionGrilleRechargement, LaSelectionSuitLesArticles) {
  TTableAffichageEssai* table = TTableAffichageEssai::Creer(test::ArticlesEssai(10));
  TOrvaneListe liste;
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
  const Cardinal article2 = liste.NumeroArticleDeLigne(2);
  const Cardinal article5 = liste.NumeroArticleDeLigne(5);
  const Cardinal article9 = liste.NumeroArticleDeLigne(9);
  liste.SetLignesSelectionnees(std::vector<int32_t>{2, 5, 7, 9});

  std::vector<Cardinal> numeros;
  std::vector<Cardinal> lignes;
  bool garderLignes = true;
  liste.SauverSelection(numeros, garderLignes, lignes);
  EXPECT_FALSE(garderLignes);
  EXPECT_EQ(lignes, (std::vector<Cardinal>{2, 5, 7, 9}));
  EXPECT_EQ(numeros.size(), 4u);

  // The ranks reversed; article 9 becomes a folded group (not selectable).
  std::vector<Cardinal> tous;
  for (int32_t ligne = 1; ligne <= 10; ++ligne) tous.push_back(liste.NumeroArticleDeLigne(ligne));
  for (size_t i = 0; i < tous.size(); ++i) {
    TLigneListeEssai a;
    ASSERT_TRUE(table->TryLireArticle(tous[i], a));
    a.Rang = static_cast<int32_t>(tous.size() - i);
    if (tous[i] == article9) a.Deployable = true;
    ASSERT_TRUE(table->EcrireArticle(tous[i], a));
  }
  liste.SetNombreLignes(table->NombreLignes());
  ASSERT_EQ(liste.NumeroArticleDeLigne(9), article2);
  liste.SetRowHeights(liste.RowDeLigne(4), 0);  // article 7's new line hidden
  liste.SetArticlesSelectionnes(numeros);
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{6, 9}));  // articles 5 and 2
  EXPECT_EQ(liste.GetArticlesSelectionnes(), (std::vector<Cardinal>{std::min(article2, article5), std::max(article2, article5)}));

  // An empty array changes nothing; ChangeSize keeps the articles.
  liste.SetArticlesSelectionnes({});
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{6, 9}));
  liste.ChangeSize(liste.ColCount(), liste.RowCount(), true);
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{6, 9}));
  liste.SetInterfaceur(nullptr);
  table->Free();
}

}  // namespace
}  // namespace orvane
