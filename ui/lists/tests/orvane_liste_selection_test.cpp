// The grid's selection of lines and cells: its operations, the click rules
// (QTest mouse events) and the selection carried over a reload by article.
#include "ui/lists/grille/orvane_liste.h"

#include "testing/table_affichage_essai.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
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
    bool cellules;                 // goCellSelect
    std::vector<Cardinal> avant;   // lines selected before
    std::vector<C> cellulesAvant;  // at most one cell selected before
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
       multi,
       true,
       {},
       {{1, 2}},
       Qt::ShiftModifier,
       {2, 4},
       {},
       {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}},
       true},
      {"cellules shift a rebours",
       multi,
       true,
       {},
       {{3, 4}},
       Qt::ShiftModifier,
       {2, 3},
       {},
       {{3, 4}, {3, 3}, {2, 4}, {2, 3}},
       true},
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
    if (c.clic.X >= 1 && !(c.velmo & SansSelection)) {
      EXPECT_EQ(liste.Current(), c.clic);
    }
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
  EXPECT_FALSE(liste.SelectionnerLigne(4));       // hidden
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
  liste.resize(200, 100);     // 4 lines shown whole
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
  EXPECT_EQ(liste.GetArticlesSelectionnes(),
            (std::vector<Cardinal>{std::min(article2, article5), std::max(article2, article5)}));

  // An empty array changes nothing; ChangeSize keeps the articles.
  liste.SetArticlesSelectionnes({});
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{6, 9}));
  liste.ChangeSize(liste.ColCount(), liste.RowCount(), true);
  EXPECT_EQ(Lignes(liste), (std::vector<Cardinal>{6, 9}));
  liste.SetInterfaceur(nullptr);
  table->Free();
}

// A panel that refuses every fifth row and records the rows it is asked.
// n lines, every seventh from the fourth a group that cannot be selected
// and every seventh from the sixth one that can.
// Three columns over the table's lines, several lines selectable at once.
void LierEnMultiSelection(TOrvaneListe& liste, TTableAffichageEssai* table) {
  liste.resize(330, 240);
  liste.SetColCount(3);
  liste.SetVelmoOptions(AvecMultiSelec);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
}

TTableAffichageEssai* TableGroupee(int32_t n) {
  std::vector<TLigneListeEssai> articles = test::ArticlesEssai(n);
  for (int32_t i = 0; i < n; ++i) {
    articles[static_cast<size_t>(i)].Deployable = i % 7 == 3 || i % 7 == 5;
    articles[static_cast<size_t>(i)].Deploye = i % 7 == 5;
  }
  return TTableAffichageEssai::Creer(articles);
}

class TPanneauRefusEssai : public TPanneauListeEssai {
 public:
  bool SurRequeteSelection(const TListCoord& c) override {
    Demandes.push_back(c.Y);
    return c.Y % 5 != 0;
  }
  std::vector<int32_t> Demandes;
};

// Operations over many lines read the sort index in one walk, over a few
// one line at a time: both give what selecting the lines one by one gives
// (the same lines, the panel asked for the same rows in the same order),
// over ranks shuffled, hidden rows, folded and unfolded groups, repeated,
// invalid and unknown lines and articles.
TEST(SelectionGrilleRechargement, LesLecturesEnBlocDonnentCeQueDonnentLesLecturesParLigne) {
  constexpr int32_t kLignes = 400;
  TTableAffichageEssai* table = TableGroupee(kLignes);
  TPanneauRefusEssai panneau;
  TOrvaneListe liste(nullptr, &panneau);
  liste.SetColCount(3);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
  // The ranks shuffled: lines no longer follow article numbers.
  std::vector<Cardinal> tous;
  for (int32_t ligne = 1; ligne <= kLignes; ++ligne) tous.push_back(liste.NumeroArticleDeLigne(ligne));
  std::vector<int32_t> rangs(static_cast<size_t>(kLignes));
  for (int32_t i = 0; i < kLignes; ++i) rangs[static_cast<size_t>(i)] = i + 1;
  std::shuffle(rangs.begin(), rangs.end(), std::mt19937(7));
  for (size_t i = 0; i < tous.size(); ++i) {
    TLigneListeEssai a;
    ASSERT_TRUE(table->TryLireArticle(tous[i], a));
    a.Rang = rangs[i];
    ASSERT_TRUE(table->EcrireArticle(tous[i], a));
  }
  liste.SetNombreLignes(table->NombreLignes());
  for (const int32_t ligne : {17, 18, 250}) liste.SetRowHeights(liste.RowDeLigne(ligne), 0);

  // What selecting one line at a time gives: the lines and the rows asked.
  std::vector<Cardinal> ligneDeNumero(kLignes * 2 + 1, 0);
  for (int32_t ligne = 1; ligne <= kLignes; ++ligne)
    ligneDeNumero[liste.NumeroArticleDeLigne(ligne)] = static_cast<Cardinal>(ligne);
  // The lines selected and the rows asked by an operation on an empty selection.
  const auto resultat = [&](const std::function<void()>& operation) {
    liste.ViderSelection();
    panneau.Demandes.clear();
    operation();
    return std::make_pair(Lignes(liste), panneau.Demandes);
  };
  const auto unParUn = [&](const std::vector<int32_t>& lignes) {
    return resultat([&] {
      for (const int32_t ligne : lignes)
        if (ligne > 0) liste.SelectionnerLigne(ligne);
    });
  };
  const auto articlesDe = [&](const std::vector<Cardinal>& lignes) {
    std::set<Cardinal> numeros;
    for (const Cardinal ligne : lignes)
      if (const Cardinal n = liste.NumeroArticleDeLigne(static_cast<int32_t>(ligne)); n != 0) numeros.insert(n);
    return std::vector<Cardinal>(numeros.begin(), numeros.end());
  };

  std::vector<int32_t> toutes;
  for (int32_t ligne = 1; ligne <= kLignes; ++ligne) toutes.push_back(ligne);
  std::vector<int32_t> melangees = toutes;
  std::reverse(melangees.begin(), melangees.end());
  melangees.insert(melangees.begin() + 10, {0, -3, kLignes + 5, 12, 12});
  const std::vector<std::pair<const char*, std::vector<int32_t>>> casLignes = {
      {"toutes, croissantes", toutes},
      {"toutes, décroissantes, répétées et invalides", melangees},
      {"trois", {300, 4, 35}},
  };
  for (const auto& cas : casLignes) {
    SCOPED_TRACE(cas.first);
    const std::vector<int32_t>& lignes = cas.second;
    const auto attendu = unParUn(lignes);
    EXPECT_EQ(resultat([&] { liste.SetLignesSelectionnees(lignes); }), attendu);
    EXPECT_EQ(liste.GetArticlesSelectionnes(), articlesDe(attendu.first));
  }

  // By article: every article in the order of the table's numbers, then
  // repeated, absent (0, a number of no article) and far beyond the table.
  std::vector<Cardinal> parNumero = tous;
  std::sort(parNumero.begin(), parNumero.end());
  std::vector<Cardinal> avecInconnus = parNumero;
  std::reverse(avecInconnus.begin(), avecInconnus.end());
  avecInconnus.insert(avecInconnus.begin() + 3, {0, parNumero[8], kLignes * 2, parNumero[8]});
  std::vector<Cardinal> lointain = avecInconnus;
  lointain.push_back(4'000'000'000u);
  const std::vector<std::pair<const char*, std::vector<Cardinal>>> casArticles = {
      {"tous", parNumero},
      {"répétés et absents", avecInconnus},
      {"un numéro lointain", lointain},
      {"deux", {parNumero[40], parNumero[3]}},
  };
  for (const auto& cas : casArticles) {
    SCOPED_TRACE(cas.first);
    const std::vector<Cardinal>& numeros = cas.second;
    std::vector<int32_t> lignes;
    for (const Cardinal n : numeros)
      lignes.push_back(n < ligneDeNumero.size() ? static_cast<int32_t>(ligneDeNumero[n]) : 0);
    EXPECT_EQ(resultat([&] { liste.SetArticlesSelectionnes(numeros); }), unParUn(lignes));
  }
  liste.SetInterfaceur(nullptr);
  table->Free();
}

// A panel whose SurRequeteSelection accepts every cell, saying so or not.
class TPanneauToutAccepte : public TPanneauListeEssai {
 public:
  explicit TPanneauToutAccepte(bool parCellule) : FParCellule(parCellule) {}
  bool SelectionDemandeeParCellule() override { return FParCellule; }
  bool SurRequeteSelection(const TListCoord& c) override {
    Demandes.push_back(c.Y);
    return true;
  }
  std::vector<int32_t> Demandes;

 private:
  bool FParCellule;
};

// A panel that accepts every cell and says so is not asked: lines, ranges
// and articles give the same selection as asking it for each cell, over
// groups that may or may not be selected, hidden rows, a height table,
// the fixed column and a grid that selects nothing.
TEST(SelectionGrilleSansDemande, LaSelectionEstCelleQueDonnentLesDemandesParCellule) {
  constexpr int32_t kLignes = 300;
  TTableAffichageEssai* table = TableGroupee(kLignes);
  std::vector<int32_t> toutes;
  for (int32_t ligne = 1; ligne <= kLignes; ++ligne) toutes.push_back(ligne);
  struct Cas {
    const char* nom;
    TVelmoOptions velmo;
    std::vector<int32_t> cachees;
    bool tableDeHauteurs;
  };
  const std::vector<Cas> cas = {
      {"simple", AvecMultiSelec, {}, false},
      {"lignes cachées", AvecMultiSelec, {17, 18, 250}, false},
      {"table de hauteurs sans ligne cachée", AvecMultiSelec, {}, true},
      {"colonne fixe sélectionnable", AvecMultiSelec | AvecSelectionFixedCol, {4}, false},
      {"sans sélection", AvecMultiSelec | SansSelection, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::vector<Cardinal>> selections[2];
    std::vector<int32_t> demandes[2];
    for (int parCellule = 0; parCellule < 2; ++parCellule) {
      TPanneauToutAccepte panneau(parCellule != 0);
      TOrvaneListe liste(nullptr, &panneau);
      liste.resize(330, 240);
      liste.SetColCount(3);
      liste.SetFixedCols(1);
      liste.SetVelmoOptions(c.velmo);
      liste.SetInterfaceur(table->Interfaceur());
      liste.SetNombreLignes(table->NombreLignes());
      for (const int32_t ligne : c.cachees) liste.SetRowHeights(liste.RowDeLigne(ligne), 0);
      if (c.tableDeHauteurs) liste.SetRowHeights(liste.RowDeLigne(9), 30);
      std::vector<Cardinal> numeros;
      for (int32_t ligne = 1; ligne <= kLignes; ++ligne) numeros.push_back(liste.NumeroArticleDeLigne(ligne));
      std::vector<std::vector<Cardinal>>& s = selections[parCellule];
      liste.SetLignesSelectionnees(toutes);
      s.push_back(Lignes(liste));
      liste.ViderSelection();
      liste.SetArticlesSelectionnes(numeros);
      s.push_back(Lignes(liste));
      liste.ViderSelection();
      liste.SetArticlesSelectionnes(std::vector<Cardinal>{numeros[250], numeros[3], numeros[5], numeros[16]});
      s.push_back(Lignes(liste));
      for (const int32_t col : {0, 1}) {
        s.push_back(liste.LignesSelectionnables(2, kLignes - 1, col));
        s.push_back(liste.LignesSelectionnables(14, 20, col));
      }
      demandes[parCellule] = panneau.Demandes;
      liste.SetInterfaceur(nullptr);
    }
    EXPECT_EQ(selections[0], selections[1]);
    EXPECT_TRUE(demandes[0].empty());
    EXPECT_EQ(demandes[1].empty(), (c.velmo & SansSelection) != 0);
    EXPECT_EQ(selections[0].front().empty(), (c.velmo & SansSelection) != 0);
  }
  table->Free();
}

// A shift-click selects a range in one step and a control-click toggles
// one line in place: both give what asking each line's cell gives (the
// same lines, the panel asked for the same rows in the same order, told
// once per click), over groups that may or may not be selected, hidden
// rows, rows the panel refuses, narrow and wide ranges in both directions.
TEST(SelectionGrilleClics, LaPlageEtLaBasculeDonnentCeQueDonnentLesDemandesParLigne) {
  constexpr int32_t kLignes = 400;
  TTableAffichageEssai* table = TableGroupee(kLignes);
  struct Cas {
    const char* nom;
    bool lignesCachees;
    int32_t ancre;
    int32_t cible;
    std::vector<int32_t> bascules;  // control-clicks after the range
  };
  const std::vector<Cas> cas = {
      {"large, vers le bas", false, 2, 399, {10, 11, 12, 13, 398}},
      {"large, vers le haut, lignes cachées", true, 391, 3, {16, 19, 20, 249, 251}},
      {"étroite", true, 14, 20, {16, 30}},
      {"la même plage deux fois", false, 41, 41, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TPanneauRefusEssai panneau;
    TOrvaneListe liste(nullptr, &panneau);
    LierEnMultiSelection(liste, table);
    if (c.lignesCachees)
      for (const int32_t ligne : {17, 18, 250}) liste.SetRowHeights(liste.RowDeLigne(ligne), 0);
    const auto cliquer = [&](int32_t ligne, Qt::KeyboardModifiers touches) {
      liste.RendreVisible({1, liste.RowDeLigne(ligne)});
      const QPoint point = liste.CellRect(1, liste.RowDeLigne(ligne), false).center();
      panneau.Demandes.clear();
      panneau.Appels.clear();
      QTest::mousePress(&liste, Qt::LeftButton, touches, point);
      QTest::mouseRelease(&liste, Qt::LeftButton, touches, point);
    };
    // The rows asked and the answer of each line, one line at a time.
    const auto parLigne = [&](int32_t premiere, int32_t derniere) {
      panneau.Demandes.clear();
      std::set<Cardinal> lignes;
      for (int32_t ligne = premiere; ligne <= derniere; ++ligne)
        if (liste.RequeteSelection({1, liste.RowDeLigne(ligne)}, true)) lignes.insert(static_cast<Cardinal>(ligne));
      return std::make_pair(lignes, panneau.Demandes);
    };
    const auto selection = [&] {
      const std::vector<Cardinal> lignes = Lignes(liste);
      return std::set<Cardinal>(lignes.begin(), lignes.end());
    };

    cliquer(c.ancre, Qt::NoModifier);
    const auto attendu = parLigne(std::min(c.ancre, c.cible), std::max(c.ancre, c.cible));
    const bool change = attendu.first != selection();
    cliquer(c.cible, Qt::ShiftModifier);
    EXPECT_EQ(selection(), attendu.first);
    EXPECT_EQ(panneau.Demandes, attendu.second);
    EXPECT_EQ(panneau.Appels.count(u"SelectionChangee"_qs), change ? 1 : 0);
    EXPECT_EQ(panneau.Appels.count(u"RequeteSelectionBloc"_qs), change ? 1 : 0);
    EXPECT_EQ(liste.AncreSelection(), c.ancre);

    std::set<Cardinal> modele = selection();
    int32_t ancre = c.ancre;
    for (const int32_t ligne : c.bascules) {
      SCOPED_TRACE(ligne);
      const auto l = static_cast<Cardinal>(ligne);
      // A press on a group line that cannot be selected stops before the selection.
      const bool groupeRefuse = (ligne - 1) % 7 == 3;
      std::vector<int32_t> demandes;
      if (!modele.erase(l)) {
        const auto seule = parLigne(ligne, ligne);
        demandes = seule.second;
        if (!seule.first.empty()) {
          modele.insert(l);
          ancre = ligne;
        }
      }
      cliquer(ligne, Qt::ControlModifier);
      EXPECT_EQ(selection(), modele);
      EXPECT_EQ(panneau.Demandes, demandes);
      EXPECT_EQ(panneau.Appels.count(u"SelectionChangee"_qs), groupeRefuse ? 0 : 1);
      EXPECT_EQ(liste.AncreSelection(), ancre);
    }
    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

// The selection kept as runs and taken in bulk gives the lines of the
// one-by-one rule (each line's cell put to RequeteSelection), over random
// scripts of line and article selections, plain, shift and control clicks
// and rows hidden and shown again, on a table with group lines (asked per
// line) and on one without (ranges taken at once).
TEST(SelectionGrillePlages, UnScriptAuHasardDonneLesLignesDeLaRegleLigneParLigne) {
  constexpr int32_t kLignes = 300;
  struct Cas {
    const char* nom;
    bool groupes;
    uint32_t graine;
  };
  const Cas cas[] = {
      {"sans groupe", false, 1}, {"sans groupe", false, 29}, {"sans groupe", false, 2026},
      {"avec groupes", true, 1}, {"avec groupes", true, 29}, {"avec groupes", true, 2026},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.nom << ", graine " << c.graine);
    TTableAffichageEssai* table =
        c.groupes ? TableGroupee(kLignes) : TTableAffichageEssai::Creer(test::ArticlesEssai(kLignes));
    EXPECT_EQ(table->Interfaceur()->SansLignesCumul(), !c.groupes);
    TPanneauToutAccepte panneau(false);
    TOrvaneListe liste(nullptr, &panneau);
    LierEnMultiSelection(liste, table);
    std::mt19937 alea(c.graine);
    const auto entre = [&](int32_t bas, int32_t haut) {
      return std::uniform_int_distribution<int32_t>(bas, haut)(alea);
    };
    const auto groupe = [&](int32_t ligne) { return c.groupes && ((ligne - 1) % 7 == 3 || (ligne - 1) % 7 == 5); };
    const auto montree = [&](int32_t ligne) { return liste.GetRowHeights(liste.RowDeLigne(ligne)) > 0; };
    const auto selectionnable = [&](int32_t ligne, int32_t col, bool colonneFixe) {
      return ligne >= 1 && ligne <= kLignes && liste.RequeteSelection({col, liste.RowDeLigne(ligne)}, colonneFixe);
    };
    const auto cliquer = [&](int32_t ligne, Qt::KeyboardModifiers touches) {
      liste.RendreVisible({1, liste.RowDeLigne(ligne)});
      const QPoint point = liste.CellRect(1, liste.RowDeLigne(ligne), false).center();
      QTest::mousePress(&liste, Qt::LeftButton, touches, point);
      QTest::mouseRelease(&liste, Qt::LeftButton, touches, point);
    };
    std::set<Cardinal> modele;
    for (int32_t pas = 0; pas < 120; ++pas) {
      SCOPED_TRACE(pas);
      const int32_t op = entre(0, 6);
      if (op == 0) {
        // Lines in order or not, with zeros, negatives and lines past the end.
        std::vector<int32_t> lignes;
        const int32_t debut = entre(-3, kLignes);
        const int32_t pasMax = entre(1, 2);
        for (int32_t l = debut, fin = debut + entre(0, 250); l <= fin; l += entre(1, pasMax)) lignes.push_back(l);
        const int32_t desordre = entre(0, 2);
        if (desordre == 0) std::shuffle(lignes.begin(), lignes.end(), alea);
        // A line given twice in place of the next one.
        if (desordre == 1 && lignes.size() > 2) {
          const auto k = static_cast<size_t>(entre(0, static_cast<int32_t>(lignes.size()) - 2));
          lignes[k + 1] = lignes[k];
        }
        liste.SetLignesSelectionnees(lignes);
        modele.clear();
        int32_t derniere = 0;
        for (const int32_t l : lignes)
          if (l > 0 && selectionnable(l, 0, false)) {
            modele.insert(static_cast<Cardinal>(l));
            derniere = l;
          }
        if (derniere > 0) {
          EXPECT_EQ(liste.Current().Y, liste.RowDeLigne(derniere));
        }
      } else if (op == 1) {
        // Articles, many (read in one walk) or few, an unknown one among them.
        // Many, few, every one, or those of a stretch of lines.
        std::vector<Cardinal> numeros;
        const int32_t genre = entre(0, 3);
        const int32_t premiere = genre == 3 ? entre(1, kLignes) : 1;
        const int32_t derniere = genre == 3 ? entre(premiere, kLignes) : kLignes;
        for (int32_t l = premiere; l <= derniere; ++l)
          if (genre >= 2 || entre(0, 9) < (genre == 0 ? 9 : 1)) numeros.push_back(table->LigneEnNumero(l));
        if (genre < 2) numeros.push_back(kLignes + 50);
        if (entre(0, 1) == 0) std::shuffle(numeros.begin(), numeros.end(), alea);
        liste.SetArticlesSelectionnes(numeros);
        modele.clear();
        for (const Cardinal n : numeros)
          if (const int32_t l = table->NumeroEnLigne(n); l > 0 && selectionnable(l, 0, false))
            modele.insert(static_cast<Cardinal>(l));
      } else if (op == 5) {
        // A row hidden, or every row shown again; the selection is left as
        // it is until its next change.
        if (entre(0, 1) == 0) {
          liste.SetRowHeights(liste.RowDeLigne(entre(1, kLignes)), 0);
        } else {
          for (int32_t ligne = 1; ligne <= kLignes; ++ligne)
            if (!montree(ligne)) liste.SetRowHeights(liste.RowDeLigne(ligne), liste.DefaultRowHeight());
        }
        continue;
      } else if (op == 6) {
        EXPECT_EQ(liste.LignesSelectionnables(1, kLignes, 1), [&] {
          std::vector<Cardinal> attendues;
          for (int32_t l = 1; l <= kLignes; ++l)
            if (selectionnable(l, 1, true)) attendues.push_back(static_cast<Cardinal>(l));
          return attendues;
        }());
      } else {
        // Clicks on shown lines that are not groups.
        int32_t ligne = entre(1, kLignes);
        while (!montree(ligne) || groupe(ligne)) ligne = ligne % kLignes + 1;
        const auto l = static_cast<Cardinal>(ligne);
        if (op == 2) {
          cliquer(ligne, Qt::NoModifier);
          modele = {l};
        } else if (op == 3) {
          const int32_t ancreAvant = liste.AncreSelection();
          cliquer(ligne, Qt::ShiftModifier);
          if (!modele.empty()) {
            const int32_t ancre = modele.contains(static_cast<Cardinal>(std::max(ancreAvant, 0)))
                                      ? ancreAvant
                                      : static_cast<int32_t>(*modele.begin());
            std::set<Cardinal> plage;
            for (int32_t x = std::min(ancre, ligne); x <= std::max(ancre, ligne); ++x)
              if (selectionnable(x, 1, true)) plage.insert(static_cast<Cardinal>(x));
            if (plage != modele) {
              modele = plage;
              std::erase_if(modele, [&](Cardinal x) { return !montree(static_cast<int32_t>(x)); });
            }
            EXPECT_EQ(liste.AncreSelection(), ancre);
          }
        } else {
          cliquer(ligne, Qt::ControlModifier);
          if (!modele.erase(l)) modele.insert(l);
          std::erase_if(modele, [&](Cardinal x) { return !montree(static_cast<int32_t>(x)); });
        }
      }
      ASSERT_EQ(Lignes(liste), std::vector<Cardinal>(modele.begin(), modele.end()));
      std::vector<Cardinal> articles;
      for (const Cardinal l : modele) articles.push_back(table->LigneEnNumero(static_cast<int32_t>(l)));
      std::sort(articles.begin(), articles.end());
      ASSERT_EQ(liste.GetArticlesSelectionnes(), articles);
    }
    // Every row shown: the articles of a stretch of lines, then of every line.
    for (int32_t ligne = 1; ligne <= kLignes; ++ligne)
      if (!montree(ligne)) liste.SetRowHeights(liste.RowDeLigne(ligne), liste.DefaultRowHeight());
    for (const auto& [premiere, derniere] : {std::pair{1, 200}, std::pair{40, kLignes}, std::pair{1, kLignes}}) {
      std::vector<Cardinal> numeros;
      std::set<Cardinal> attendues;
      for (int32_t l = premiere; l <= derniere; ++l) {
        numeros.push_back(table->LigneEnNumero(l));
        if (selectionnable(l, 0, false)) attendues.insert(static_cast<Cardinal>(l));
      }
      liste.SetArticlesSelectionnes(numeros);
      EXPECT_EQ(Lignes(liste), std::vector<Cardinal>(attendues.begin(), attendues.end()))
          << premiere << ".." << derniere;
    }
    liste.SetInterfaceur(nullptr);
    table->Free();
  }
}

}  // namespace
}  // namespace orvane
