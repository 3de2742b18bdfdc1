// The cell edit sequence: the default continuation rule, and EditerCellule
// driving a scripted column editor from cell to cell.
#include "ui/lists/grille/orvane_liste.h"

#include "ui/lists/tests/panneau_liste_essai.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

using C = TListCoord;

// The rule is called directly on a grid without columns, always from cell {1, 1}, so only the key
// and the creation state vary. Offsets are {columns, rows}: Enter gives {0, 1}, one row down, but
// {1, 0}, one column right, while a line is being created. In creation only Enter and Tab move at
// all.
TEST(EditionGrille, RegleDeContinuationParDefaut) {
  struct Cas {
    TypeToucheDeValidation touche;
    C normal;
    C creation;
  };
  const Cas cas[] = {
      {tvAucune, {0, 0}, {0, 0}},
      {tvRetour, {0, 1}, {1, 0}},
      {tvTabulationAvant, {1, 0}, {1, 0}},
      {tvTabulationArriere, {-1, 0}, {0, 0}},
      {tvFlecheHaut, {0, -1}, {0, 0}},
      {tvFlecheBas, {0, 1}, {0, 0}},
      {tvDebut, {-1, 0}, {0, 0}},
      {tvFin, {1, 0}, {0, 0}},
      {tvPageHaut, {0, -1}, {0, 0}},
      {tvPageBas, {0, 1}, {0, 0}},
      {tvFlecheGauche, {-1, 0}, {0, 0}},
      {tvFlecheDroite, {1, 0}, {0, 0}},
      {static_cast<TypeToucheDeValidation>(42), {0, 0}, {0, 0}},
  };
  TOrvaneListe liste;
  for (const Cas& c : cas) {
    // Primed with a value no case expects, so a key that gives {0, 0} passes only if the rule
    // really writes the offset.
    C offset{9, 9};
    liste.SetSaisieCreationEnCours(false);
    liste.ContinuerEditionParDefaut({1, 1}, c.touche, offset);
    EXPECT_EQ(offset, c.normal) << int(c.touche);
    offset = {9, 9};
    liste.SetSaisieCreationEnCours(true);
    liste.ContinuerEditionParDefaut({1, 1}, c.touche, offset);
    EXPECT_EQ(offset, c.creation) << "creation " << int(c.touche);
  }
}

// One scripted answer of the editor: both values are copied into the reference parameters of
// AppliquerProcedureEdition.
struct TEtape {
  TypeToucheDeValidation touche;
  bool continuer;
};

// What the editor saw of the grid during one edit.
struct TEdition {
  // The cell comes from the arguments of the edit; the other fields are read back from the grid,
  // so the two can be compared.
  C cellule;
  bool editionEnCours;
  C celluleEditee;
  bool enSaisieLigne;
  bool sansMenu;
};

// Plays a script of (key, go on) steps, one per edit; each edit records the cell.
class TColonneScriptee : public TInfoColonne {
 public:
  bool EditableProc = true;
  // Not owned. In the fixture all columns share one script, so steps are used up in the order of
  // the edits, whichever column runs them.
  std::deque<TEtape>* Script = nullptr;
  std::vector<TEdition>* Editions = nullptr;
  // Optional hook, run in the middle of an edit: after the grid's state is recorded, before the
  // script step is read.
  std::function<void()> Pendant;

  bool EditableAvecProcedureEdition() override { return EditableProc; }
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer) override {
    TOrvaneListe* liste = Liste();
    // Recorded before the hook runs, so the entry shows the state the grid itself set up, and an
    // edit counts even if the hook throws or the script is empty.
    Editions->push_back({{col, row},
                         liste->EditionEnCours(),
                         liste->CelluleEdition(),
                         liste->EnSaisieLigne(),
                         liste->MenuContextuel() == nullptr});
    // What follows may run after the grid (and this column) went.
    std::deque<TEtape>* script = Script;
    // The hook is called through a copy: if it destroys the column, the member std::function would
    // go while still running. After this call only locals and the reference parameters may be
    // used.
    if (const std::function<void()> pendant = Pendant) pendant();
    // With no step left the key is tvAucune, and continuer keeps the value the caller gave it.
    if (script->empty()) {
      touche = tvAucune;
      return;
    }
    touche = script->front().touche;
    continuer = script->front().continuer;
    script->pop_front();
  }
};

class TPanneauEditionEssai : public test::TPanneauListeEssai {
 public:
  // While empty, the panel declines and the default rule decides; once set, it replaces the offset
  // after every key.
  std::optional<C> OffsetImpose;
  bool SurContinuerEdition(const TListCoord& c, TypeToucheDeValidation touche, TListCoord& offset) override {
    // Logged before the decision, so the call shows up even when the panel declines. The key is
    // written as its number.
    Appels.append(u"SurContinuerEdition %1,%2 %3"_qs.arg(c.X).arg(c.Y).arg(int(touche)));
    if (!OffsetImpose) return false;
    offset = *OffsetImpose;
    return true;
  }
  void SurTerminerEdition() override { Appels.append(u"SurTerminerEdition"_qs); }
  // One pixel less on each side, so a rectangle that went through this hook differs from the plain
  // CellRect.
  void EditCustomRect(const TListCoord&, QRect& rectangle) override { rectangle.adjust(1, 1, -1, -1); }
};

// Four columns A..D of 60 (none fixed), a title row and rows 1..6.
class SequenceEdition : public ::testing::Test {
 protected:
  SequenceEdition() : liste(nullptr, &panneau) {
    for (const char* nom : {"A", "B", "C", "D"}) {
      auto colonne = std::make_unique<TColonneScriptee>();
      colonne->CreateLargeur(QString::fromLatin1(nom), 60, QString());
      colonne->Script = &script;
      colonne->Editions = &editions;
      colonnes.push_back(colonne.get());
      // The grid takes the column over here; the raw pointer kept in colonnes is only for changing
      // its settings later.
      liste.AjouterColonne(colonne.release());
    }
    liste.SetFixedCols(0);
    liste.SetRowCount(7);
    liste.SetVelmoOptions(AvecMultiSelec | AvecModification);
    liste.resize(300, 200);
    liste.show();
    // Drops what the setup itself logged, so a test sees only the calls it causes.
    panneau.Appels.clear();
  }
  std::vector<C> Cellules() const {
    std::vector<C> cellules;
    for (const TEdition& e : editions) cellules.push_back(e.cellule);
    return cellules;
  }

  // Declared before liste, which keeps its address: the panel must be built first and destroyed
  // last.
  TPanneauEditionEssai panneau;
  TOrvaneListe liste;
  std::deque<TEtape> script;
  std::vector<TEdition> editions;
  std::vector<TColonneScriptee*> colonnes;
};

// Each case plays its script from depart and compares the cells edited, the result and the state
// left behind. The cases share one grid, so the loop has to set or undo everything a case changes.
TEST_F(SequenceEdition, DeplacementsDUneCelluleALAutre) {
  struct Cas {
    const char* nom;
    C depart;
    std::vector<int32_t> nonEditables;  // columns
    std::vector<int32_t> cachees;       // rows of height 0
    std::optional<C> offsetPanneau;
    std::vector<TEtape> script;
    std::vector<C> attendues;
    // True when an edit ends with Enter and no wish to go on, or when a two-column offset lands on
    // a column that can't be edited. False after tvAucune, when the move runs off the grid, or
    // when the first cell can't be edited.
    bool resultat;
  };
  // One-step moves repeat until they find a usable cell: with columns 1 and 2 not editable, Tab
  // goes from {0, 2} to {3, 2}; with rows 3 and 4 hidden, down goes from {2, 2} to {2, 5} and page
  // up comes back to {2, 2}. An offset of {2, 0} is not repeated: from {0, 1} it jumps over column
  // 1 to {2, 1}, and ends the sequence if column 2 is not editable.
  const Cas cas[] = {
      {"Retour descend, Echap arrete",
       {1, 1},
       {},
       {},
       {},
       {{tvRetour, true}, {tvRetour, true}, {tvAucune, false}},
       {{1, 1}, {1, 2}, {1, 3}},
       false},
      {"Retour sans continuer: vrai", {1, 1}, {}, {}, {}, {{tvRetour, false}}, {{1, 1}}, true},
      {"Tab dans la derniere colonne arrete", {3, 1}, {}, {}, {}, {{tvTabulationAvant, true}}, {{3, 1}}, false},
      {"Tab saute les colonnes non editables",
       {0, 2},
       {1, 2},
       {},
       {},
       {{tvTabulationAvant, true}, {tvRetour, false}},
       {{0, 2}, {3, 2}},
       true},
      {"Shift-Tab vers la gauche",
       {3, 2},
       {1},
       {},
       {},
       {{tvTabulationArriere, true}, {tvTabulationArriere, true}, {tvTabulationArriere, true}},
       {{3, 2}, {2, 2}, {0, 2}},
       false},
      {"fleche bas apres la derniere ligne arrete", {2, 6}, {}, {}, {}, {{tvFlecheBas, true}}, {{2, 6}}, false},
      {"fleche haut ne monte pas dans les titres", {2, 1}, {}, {}, {}, {{tvFlecheHaut, true}}, {{2, 1}}, false},
      {"lignes cachees sautees",
       {2, 2},
       {},
       {3, 4},
       {},
       {{tvFlecheBas, true}, {tvPageHaut, true}, {tvAucune, false}},
       {{2, 2}, {2, 5}, {2, 2}},
       false},
      {"derniere ligne cachee: fin", {2, 5}, {}, {6}, {}, {{tvFlecheBas, true}}, {{2, 5}}, false},
      {"decalage de deux colonnes editable",
       {0, 1},
       {1},
       {},
       C{2, 0},
       {{tvRetour, true}, {tvRetour, false}},
       {{0, 1}, {2, 1}},
       true},
      {"decalage de deux colonnes non editable: fin", {0, 1}, {2}, {}, C{2, 0}, {{tvRetour, true}}, {{0, 1}}, true},
      {"decalage du panneau en diagonale",
       {0, 1},
       {},
       {},
       C{1, 2},
       {{tvRetour, true}, {tvRetour, false}},
       {{0, 1}, {1, 3}},
       true},
      {"colonne de depart non editable: rien", {1, 1}, {1}, {}, {}, {{tvRetour, true}}, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    for (size_t i = 0; i < colonnes.size(); ++i)
      colonnes[i]->EditableProc =
          std::find(c.nonEditables.begin(), c.nonEditables.end(), static_cast<int32_t>(i)) == c.nonEditables.end();
    // All rows get a height again before this case's rows are hidden, else those of the previous
    // case would stay hidden. The title row 0 is left alone.
    for (int32_t row = 1; row < liste.RowCount(); ++row) liste.SetRowHeights(row, 18);
    for (const int32_t row : c.cachees) liste.SetRowHeights(row, 0);
    panneau.OffsetImpose = c.offsetPanneau;
    // Refilled in place, since the columns hold the address of this deque; steps left over by the
    // previous case are dropped.
    script.assign(c.script.begin(), c.script.end());
    editions.clear();
    EXPECT_EQ(liste.EditerCellule(c.depart), c.resultat);
    EXPECT_EQ(Cellules(), c.attendues);
    if (!c.attendues.empty()) {
      EXPECT_EQ(liste.Current(), c.attendues.back());
      // Each cell moved to is selected alone.
      EXPECT_EQ(liste.NombreLignesSelectionnees(), c.attendues.size() > 1 ? 1 : 0);
      // Selection comes with the move, so a case with a single edit selects nothing. The selected
      // line is read at index 1, and LigneDeRow turns the grid row into a line number.
      if (c.attendues.size() > 1) {
        EXPECT_EQ(liste.GetLigneSelectionnee(1), liste.LigneDeRow(c.attendues.back().Y));
      }
    }
    EXPECT_EQ(liste.DragArme(), 0);
    EXPECT_FALSE(liste.EditionEnCours());
    EXPECT_EQ(liste.CelluleEdition(), (C{-1, -1}));
    // The next case counts selected lines, so it has to start from none.
    liste.ViderSelection();
  }
}

TEST_F(SequenceEdition, EtatDeLaGrillePendantEtApres) {
  QMenu menu;
  liste.SetMenuContextuel(&menu);
  liste.SetLeftCol(0);
  colonnes[1]->Pendant = [this] {
    // An edit that scrolls: LeftCol comes back at the end.
    liste.SetLeftCol(2);
  };
  // Tab leads from {0, 2} to {1, 2}, where the hook of column 1 scrolls the grid; tvAucune then
  // ends the sequence with false.
  script = {{tvTabulationAvant, true}, {tvAucune, false}};
  EXPECT_FALSE(liste.EditerCellule({0, 2}));
  ASSERT_EQ(editions.size(), 2u);
  for (const TEdition& e : editions) {
    EXPECT_TRUE(e.editionEnCours);
    EXPECT_EQ(e.celluleEditee, e.cellule);
    EXPECT_TRUE(e.enSaisieLigne);
    EXPECT_TRUE(e.sansMenu);
  }
  EXPECT_FALSE(liste.EnSaisieLigne());
  EXPECT_EQ(liste.MenuContextuel(), &menu);
  EXPECT_EQ(liste.LeftCol(), 0);
  // SurModification and SurTerminerEdition frame the whole sequence, once each, not each edit. The
  // panel is asked for an offset only after the first edit, with key number 2, Tab; the second
  // step doesn't go on.
  const QStringList attendus{u"SurModification"_qs,   u"SelectCell 0,2"_qs,   u"SurContinuerEdition 0,2 2"_qs,
                             u"SelectCell 1,2"_qs,    u"SelectionChangee"_qs, u"SelectCell 1,2"_qs,
                             u"SurTerminerEdition"_qs};
  QStringList appels;
  // Scrolling calls and requests are left out, so only the order of the remaining calls is
  // compared.
  for (const QString& a : panneau.Appels)
    if (!a.startsWith(u"TopLeftChanged"_qs) && !a.startsWith(u"PreTopLeftChanged"_qs) &&
        !a.startsWith(u"SurRequete"_qs))
      appels.append(a);
  EXPECT_EQ(appels, attendus);

  // The editor's rectangle: the cell's, as the panel changes it.
  colonnes[1]->Pendant = [this] {
    // Checked from inside the edit, while the cell is still the one being edited. RectangleCellule
    // has to give the adjusted rectangle too, not the plain one.
    EXPECT_EQ(liste.RectEdition(), liste.CellRect(1, 3, true).adjusted(1, 1, -1, -1));
    EXPECT_EQ(liste.RectangleCellule(1, 3), liste.RectEdition());
    EXPECT_EQ(liste.RectEditionEcran().topLeft(), liste.mapToGlobal(liste.RectEdition().topLeft()));
  };
  script = {{tvRetour, false}};
  EXPECT_TRUE(liste.EditerCellule({1, 3}));
}

TEST_F(SequenceEdition, RefusEtFinsAnticipees) {
  // Without AvecModification, or refused by the panel: nothing at all.
  liste.SetVelmoOptions(AvecMultiSelec);
  script = {{tvRetour, true}};
  EXPECT_FALSE(liste.EditerCellule({1, 1}));
  liste.SetVelmoOptions(AvecMultiSelec | AvecModification);
  panneau.Reponses[u"SurRequeteModification"_qs] = false;
  EXPECT_FALSE(liste.EditerCellule({1, 1}));
  EXPECT_TRUE(editions.empty());
  // A refusal comes before the panel is told of any change.
  EXPECT_FALSE(panneau.Appels.contains(u"SurModification"_qs));
  panneau.Reponses.clear();

  // An edit that hides the grid ends the sequence.
  colonnes[1]->Pendant = [this] { liste.hide(); };
  // Two steps, so a second edit at {1, 2} would be possible; only the hidden grid prevents it. The
  // result is still true.
  script = {{tvRetour, true}, {tvRetour, true}};
  EXPECT_TRUE(liste.EditerCellule({1, 1}));
  EXPECT_EQ(Cellules(), (std::vector<C>{{1, 1}}));
  liste.show();

  // An edit that raises leaves nothing armed.
  colonnes[1]->Pendant = [] { throw std::runtime_error("editeur"); };
  // The exception passes through EditerCellule to the caller, yet the edit state must be reset on
  // the way out.
  EXPECT_THROW(liste.EditerCellule({1, 1}), std::runtime_error);
  EXPECT_EQ(liste.DragArme(), 0);
  EXPECT_FALSE(liste.EditionEnCours());
  colonnes[1]->Pendant = {};
}

// A click on the creation line runs its entry through the columns in their
// entry order, from the first one whatever column was clicked; not on a
// fixed column, nor without AvecCreation or with the grid not editable.
TEST_F(SequenceEdition, UnClicSurLaLigneDeCreationLanceSaSaisie) {
  // Row 0 stays the title and row 1 becomes the creation line, as the assertion below confirms.
  liste.SetFixedRows(2);
  liste.SetVelmoOptions(AvecMultiSelec | AvecModification | AvecCreation);
  ASSERT_EQ(liste.RowCreation(), 1);
  const auto cliquer = [this](int32_t col) {
    QTest::mousePress(&liste, Qt::LeftButton, {}, liste.CellRect(col, 1, true).center());
    QTest::mouseRelease(&liste, Qt::LeftButton, {}, liste.CellRect(col, 1, true).center());
  };
  colonnes[0]->Pendant = [this] {
    EXPECT_TRUE(liste.SaisieCreationEnCours());
    EXPECT_EQ(liste.DragArme(), TOrvaneListe::kArmeCreation);
  };
  // Enter moves right during creation, so the entry goes from {0, 1} to {1, 1}, although column 2
  // is the one clicked.
  script = {{tvRetour, true}, {tvRetour, false}};
  cliquer(2);
  EXPECT_EQ(Cellules(), (std::vector<C>{{0, 1}, {1, 1}}));
  EXPECT_FALSE(liste.SaisieCreationEnCours());
  colonnes[0]->Pendant = {};

  // The script is used up by now, but a wrongly started edit would still be recorded. Each of the
  // three refusals below undoes its setting before the next, and the one check at the end covers
  // them all.
  editions.clear();
  liste.SetEditable(false);
  cliquer(1);
  liste.SetEditable(true);
  liste.SetFixedCols(1);
  cliquer(0);
  liste.SetFixedCols(0);
  liste.SetVelmoOptions(AvecMultiSelec | AvecModification);
  QTest::mousePress(&liste, Qt::LeftButton, {}, liste.CellRect(1, 1, true).center());
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, liste.CellRect(1, 1, true).center());
  EXPECT_TRUE(editions.empty());
}

TEST(EditionGrilleDetruite, LaGrilleDisparaitPendantLEdition) {
  // Script and record live outside the grid, so they can still be read once it is gone.
  std::deque<TEtape> script{{tvRetour, true}};
  std::vector<TEdition> editions;
  auto* liste = new TOrvaneListe;
  auto colonne = std::make_unique<TColonneScriptee>();
  colonne->CreateLargeur(u"A"_qs, 60, QString());
  colonne->Script = &script;
  colonne->Editions = &editions;
  // The hook deletes the grid, so the test must not delete it again.
  colonne->Pendant = [liste] { delete liste; };
  liste->AjouterColonne(colonne.release());
  liste->SetFixedCols(0);
  liste->SetRowCount(4);
  liste->SetVelmoOptions(AvecModification);
  liste->show();
  // The step asks to go on, but EditerCellule must notice that its own object is gone, stop there
  // and return false.
  EXPECT_FALSE(liste->EditerCellule({0, 1}));
  EXPECT_EQ(editions.size(), 1u);
}

}  // namespace
}  // namespace orvane
