// The grid's keyboard (QTest key events over a grouped display table):
// moves, paging, extended selections, folding from the keyboard, the
// scroll of Ctrl + Up and Down, deletion; and the row queries it uses.
#include "ui/lists/grille/orvane_liste.h"

#include "testing/table_affichage_essai.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;
using test::TTableCumulEssai;

// Three groups of four members (lines 1, 6 and 11 are the groups), two
// columns of 100 without fixed column, 120 pixels high: rows 1 to 5 shown
// whole, so a page is five rows. Row r shows line r.
struct TGrilleGroupes {
  // Declared before liste, which is given its address, so the panel is still there when the list
  // is destroyed.
  TPanneauListeEssai panneau;
  TTableCumulEssai* table = TTableCumulEssai::Creer({3, 4});
  TOrvaneListe liste{nullptr, &panneau};

  TGrilleGroupes() {
    table->GroupesSelectionnables = true;
    liste.AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
    liste.AjouterColonne(TInfoColonne::CreateNom(u"B"_qs, 100, {}).release());
    liste.SetFixedCols(0);
    liste.SetColWidths(0, 100);
    liste.SetColWidths(1, 100);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(210, 120);
  }
  // The list, a member, is destroyed after this body, so it must let go of the table's interface
  // before the table is freed.
  ~TGrilleGroupes() {
    liste.SetInterfaceur(nullptr);
    table->Free();
  }
  TGrilleGroupes(const TGrilleGroupes&) = delete;
  TGrilleGroupes& operator=(const TGrilleGroupes&) = delete;
};

struct Touche {
  Qt::Key touche;
  Qt::KeyboardModifiers modificateurs = {};
};

TEST(ClavierGrille, ScenariosDeTouches) {
  using C = TListCoord;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  // One scenario: place the current cell on depart, select it, press the keys, then compare. Row
  // mode expects its selection in lignes and leaves cellulesApres empty; cell mode does the
  // opposite. hautGrille is the first row shown, so it checks scrolling.
  struct Cas {
    const char* nom;
    bool cellules;  // goCellSelect
    C depart;
    std::vector<Touche> touches;
    C courant;
    std::vector<Cardinal> lignes;
    std::vector<C> cellulesApres;
    int32_t nombreLignes;
    int32_t hautGrille;
  };
  // With 15 rows and 5 to a page the last page begins at 11. Page Down from 1 goes to 6 and
  // scrolls just enough to show it, so the top is 2; from 13 it would reach 18 and stops at 15.
  // Page Up from 13 starts with 9 to 13 shown and moves to 8, which becomes the top. Folding a
  // group hides its four members, leaving 11 rows. Ctrl with the up and down arrows scrolls and
  // leaves the current row alone.
  const Cas cas[] = {
      {"bas", false, {0, 2}, {{Qt::Key_Down}}, {0, 3}, {3}, {}, 15, 1},
      {"haut", false, {0, 3}, {{Qt::Key_Up}}, {0, 2}, {2}, {}, 15, 1},
      {"haut sur la premiere ligne: rien", false, {0, 1}, {{Qt::Key_Up}}, {0, 1}, {1}, {}, 15, 1},
      {"bas sur la derniere ligne: rien", false, {0, 15}, {{Qt::Key_Down}}, {0, 15}, {15}, {}, 15, 11},
      {"debut", false, {1, 7}, {{Qt::Key_Home}}, {1, 1}, {1}, {}, 15, 1},
      {"fin: la derniere page", false, {0, 2}, {{Qt::Key_End}}, {0, 15}, {15}, {}, 15, 11},
      {"page suivante", false, {0, 1}, {{Qt::Key_PageDown}}, {0, 6}, {6}, {}, 15, 2},
      {"page suivante sur la derniere page: la derniere ligne",
       false,
       {0, 13},
       {{Qt::Key_PageDown}},
       {0, 15},
       {15},
       {},
       15,
       11},
      {"page precedente", false, {0, 13}, {{Qt::Key_PageUp}}, {0, 8}, {8}, {}, 15, 8},
      {"ctrl debut", false, {1, 9}, {{Qt::Key_Home, ctrl}}, {0, 1}, {1}, {}, 15, 1},
      {"ctrl fin", false, {0, 2}, {{Qt::Key_End, ctrl}}, {1, 15}, {15}, {}, 15, 11},
      {"ctrl page suivante: la derniere ligne entiere",
       false,
       {0, 2},
       {{Qt::Key_PageDown, ctrl}},
       {0, 5},
       {5},
       {},
       15,
       1},
      {"shift bas etend", false, {0, 2}, {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}}, {0, 4}, {2, 3, 4}, {}, 15, 1},
      {"shift haut depuis l'ancre",
       false,
       {0, 4},
       {{Qt::Key_Up, shift}, {Qt::Key_Up, shift}},
       {0, 2},
       {2, 3, 4},
       {},
       15,
       1},
      {"gauche sur un groupe deplie: replie", false, {0, 6}, {{Qt::Key_Left}}, {0, 6}, {6}, {}, 11, 2},
      {"gauche puis droite: deplie de nouveau",
       false,
       {0, 6},
       {{Qt::Key_Left}, {Qt::Key_Right}},
       {0, 6},
       {6},
       {},
       15,
       2},
      {"gauche sur un membre: la ligne du groupe", false, {0, 8}, {{Qt::Key_Left}}, {0, 6}, {6}, {}, 15, 4},
      {"gauche, gauche: replie puis rien au premier niveau",
       false,
       {0, 6},
       {{Qt::Key_Left}, {Qt::Key_Left}},
       {0, 6},
       {6},
       {},
       11,
       2},
      {"droite sur un groupe deplie: son premier enfant", false, {0, 1}, {{Qt::Key_Right}}, {0, 2}, {2}, {}, 15, 1},
      {"droite sur un membre: rien", false, {0, 3}, {{Qt::Key_Right}}, {0, 3}, {3}, {}, 15, 1},
      {"cellules: droite", true, {0, 3}, {{Qt::Key_Right}}, {1, 3}, {}, {{1, 3}}, 15, 1},
      {"cellules: gauche bornee a la premiere colonne", true, {0, 3}, {{Qt::Key_Left}}, {0, 3}, {}, {{0, 3}}, 15, 1},
      {"cellules: shift bas, un bloc depuis la premiere cellule",
       true,
       {1, 2},
       {{Qt::Key_Down, shift}, {Qt::Key_Left, shift}},
       {0, 3},
       {},
       {{1, 2}, {1, 3}, {0, 2}, {0, 3}},
       15,
       1},
      {"ctrl bas: une ligne de defilement, le courant reste",
       false,
       {0, 2},
       {{Qt::Key_Down, ctrl}},
       {0, 2},
       {2},
       {},
       15,
       2},
      {"ctrl haut en haut: rien", false, {0, 2}, {{Qt::Key_Up, ctrl}}, {0, 2}, {2}, {}, 15, 1},
      {"ctrl bas puis ctrl haut",
       false,
       {0, 2},
       {{Qt::Key_Down, ctrl}, {Qt::Key_Down, ctrl}, {Qt::Key_Up, ctrl}},
       {0, 2},
       {2},
       {},
       15,
       2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TGrilleGroupes g;
    TOrvaneListe& liste = g.liste;
    if (c.cellules) liste.SetOptions(liste.Options() | goCellSelect);
    liste.MoveCurrent(c.depart.X, c.depart.Y, true);
    // The start cell is also the anchor from which Shift extends: from 4, Shift + Up twice selects
    // 2, 3 and 4.
    if (c.cellules)
      liste.SelectionnerCellule(c.depart);
    else
      liste.SelectionnerLigneSeule(c.depart);
    // Fixes the scroll position before the keys: a start on row 13 puts 9 to 13 in view, and the
    // expected tops count from there.
    liste.RendreVisible(c.depart);
    for (const Touche& t : c.touches) QTest::keyClick(&liste, t.touche, t.modificateurs);
    EXPECT_EQ(liste.Current(), c.courant);
    EXPECT_EQ(liste.NumerosSelectionnes().Items(), c.lignes);
    // The order of the cells counts in this comparison: the block begun at {1, 2} lists the
    // anchor's column before column 0.
    EXPECT_EQ(liste.CellulesSelectionnees(), c.cellulesApres);
    EXPECT_EQ(liste.NombreLignes(), c.nombreLignes);
    EXPECT_EQ(liste.TopRow(), c.hautGrille);
  }
}

TEST(ClavierGrille, LignesNonSelectionnablesSauteesEtToucheRelayee) {
  TGrilleGroupes g;
  g.table->GroupesSelectionnables = false;
  TOrvaneListe& liste = g.liste;
  liste.MoveCurrent(0, 5, true);
  liste.SelectionnerLigneSeule({0, 5});
  // The group row 6 cannot be selected: Down goes to 7, Up comes back to 5.
  QTest::keyClick(&liste, Qt::Key_Down);
  EXPECT_EQ(liste.Current().Y, 7);
  QTest::keyClick(&liste, Qt::Key_Up);
  EXPECT_EQ(liste.Current().Y, 5);
  // Going up stops on the first data row even when it cannot be selected.
  TListCoord c{0, 2};
  // The coordinate is changed even when the answer is false: c has moved to row 1, so a caller has
  // to test the result before taking c as selectable.
  EXPECT_FALSE(liste.LignePrecedenteSelectionnable(c));
  EXPECT_EQ(c.Y, 1);
  c = {0, 15};
  EXPECT_FALSE(liste.LigneSuivanteSelectionnable(c));
  EXPECT_EQ(c.Y, 15);
  c = {0, 10};
  EXPECT_TRUE(liste.LigneSuivanteSelectionnable(c));
  EXPECT_EQ(c.Y, 12);  // over the group row 11
}

// The panel's key relay comes first and may take the key.
class TPanneauTouches : public TPanneauListeEssai {
 public:
  uint16_t Prise = 0;
  void KeyDown(uint16_t& touche, Qt::KeyboardModifiers) override {
    Appels.append(u"KeyDown %1"_qs.arg(touche));
    // Writing 0 back through the reference takes the key from the list, which then does nothing
    // with it. The call is logged before that, with its original code.
    if (touche == Prise) touche = 0;
  }
};

TEST(ClavierGrille, RelaisDuPanneauEtSuppression) {
  TPanneauTouches panneau;
  auto* table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(6));
  {
    TOrvaneListe liste(nullptr, &panneau);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(300, 200);
    liste.MoveCurrent(1, 2, true);
    liste.SelectionnerLigneSeule({1, 2});

    panneau.Prise = VK_DOWN;
    QTest::keyClick(&liste, Qt::Key_Down);
    EXPECT_EQ(liste.Current().Y, 2);
    // 40 is the decimal value of VK_DOWN.
    EXPECT_TRUE(panneau.Appels.contains(u"KeyDown 40"_qs));

    // Delete asks the panel for the first selected line, and only with AvecSuppression.
    panneau.Appels.clear();
    QTest::keyClick(&liste, Qt::Key_Delete);
    EXPECT_FALSE(panneau.Appels.contains(u"SurSuppression"_qs));
    liste.SetVelmoOptions(liste.VelmoOptions() | AvecSuppression);
    QTest::keyClick(&liste, Qt::Key_Delete);
    EXPECT_TRUE(panneau.Appels.contains(u"SurRequeteSuppression 1,2"_qs));
    EXPECT_TRUE(panneau.Appels.contains(u"SurSuppression"_qs));
    EXPECT_EQ(liste.Current().Y, 2);

    // Escape during the creation line's entry tells the panel the selection changed.
    panneau.Appels.clear();
    QTest::keyClick(&liste, Qt::Key_Escape);
    // Neither the option nor the entry state is set yet, so Escape has nothing to cancel. The
    // notice is expected once both AvecCreation and the entry state are on.
    EXPECT_FALSE(panneau.Appels.contains(u"SelectionChangee"_qs));
    liste.SetVelmoOptions(liste.VelmoOptions() | AvecCreation);
    liste.SetSaisieCreationEnCours(true);
    QTest::keyClick(&liste, Qt::Key_Escape);
    EXPECT_TRUE(panneau.Appels.contains(u"SelectionChangee"_qs));
    liste.SetSaisieCreationEnCours(false);

    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

// In a dialog, Escape and Enter that the list does not use reach the
// dialog (its cancel and default buttons); Escape first resets a search
// under way.
TEST(ClavierGrille, EchapEtEntreeNonUtilisesVontAuDialogue) {
  struct Cas {
    const char* nom;
    std::vector<Qt::Key> touches;
    int resultat;  // -1: still open
  };
  // Typing A starts a search. The first Escape clears it and is used up by the list, so the dialog
  // stays open; a second one goes through and rejects it.
  const std::vector<Cas> cas = {
      {"échap", {Qt::Key_Escape}, QDialog::Rejected},
      {"entrée", {Qt::Key_Return}, QDialog::Accepted},
      {"échap pendant une recherche", {Qt::Key_A, Qt::Key_Escape}, -1},
      {"échap après la recherche", {Qt::Key_A, Qt::Key_Escape, Qt::Key_Escape}, QDialog::Rejected},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TGrilleGroupes g;
    QDialog dialogue;
    g.liste.setParent(&dialogue);
    auto* valider = new QPushButton(u"Valider"_qs, &dialogue);
    valider->setDefault(true);
    QObject::connect(valider, &QPushButton::clicked, &dialogue, &QDialog::accept);
    // -1 lies outside Rejected (0) and Accepted (1), so it marks a dialog that has not finished.
    int resultat = -1;
    QObject::connect(&dialogue, &QDialog::finished, [&resultat](int r) { resultat = r; });
    dialogue.show();
    g.liste.setFocus();
    for (const Qt::Key touche : c.touches) QTest::keyClick(&g.liste, touche);
    EXPECT_EQ(resultat, c.resultat);
    // Needed before the dialog is destroyed: a QWidget deletes its children, and this list is a
    // member of g, not a heap object.
    g.liste.setParent(nullptr);
  }
}

TEST(ClavierGrille, RequetesDeLignes) {
  TGrilleGroupes g;
  TOrvaneListe& liste = g.liste;
  // A value that cannot be mistaken for the answer: a refused row has to write 0.
  Cardinal numero = 99;
  EXPECT_FALSE(liste.LigneArticle(0, numero, false));  // a title row
  EXPECT_EQ(numero, 0u);
  ASSERT_TRUE(liste.LigneArticle(1, numero, true));
  EXPECT_EQ(numero, liste.NumeroArticleDeLigne(1));
  // Row 1 is the first group and row 2 one of its members.
  EXPECT_TRUE(liste.AEnfants(numero));
  EXPECT_FALSE(liste.AEnfants(liste.NumeroArticleDeLigne(2)));
  // Without a sort criterion there is no sorted column.
  EXPECT_EQ(liste.ColonneTri1(), nullptr);
  g.panneau.Criteres[u"B"_qs] = 1;
  EXPECT_EQ(liste.ColonneTri1(), nullptr);  // NombreTris 0
  EXPECT_FALSE(liste.TriDecroissant());
  // The first sense decides: -1 is descending.
  g.table->Interfaceur()->SetSensTris({-1, 1});
  EXPECT_TRUE(liste.TriDecroissant());

  TOrvaneListe seule;
  EXPECT_FALSE(seule.LigneArticle(1, numero, false));
  EXPECT_TRUE(seule.AEnfants(5));
}

// A column whose edits follow a script of (key, go on) steps and record their cell.
class TColonneSaisie : public TInfoColonne {
 public:
  bool Editable = true;
  // Script and Editions lead to locals of the test shared by the four columns, so the steps and
  // the record follow the order of the edits across columns.
  std::deque<std::pair<TypeToucheDeValidation, bool>>* Script = nullptr;
  std::vector<QString>* Editions = nullptr;
  bool EditableAvecProcedureEdition() override { return Editable; }
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer) override {
    TOrvaneListe* liste = Liste();
    // Recorded before the script is looked at, so an edit beyond the script's end still shows up
    // in the record. The last figure is 1 when the list reports both a line entry and an edit
    // under way.
    Editions->push_back(
        u"%1 %2,%3 %4"_qs.arg(Nom).arg(col).arg(row).arg(liste->EnSaisieLigne() && liste->EditionEnCours()));
    // With no step left, the key and the wish to go on stay as the list passed them.
    if (Script->empty()) return;
    std::tie(touche, continuer) = Script->front();
    Script->pop_front();
  }
};

class TPanneauCreation : public TPanneauListeEssai {
 public:
  bool SurTerminerCreation() override {
    Appels.append(u"SurTerminerCreation"_qs);
    return true;
  }
  void SurTerminerEdition() override { Appels.append(u"SurTerminerEdition"_qs); }
};

TEST(ClavierGrille, SaisieDeLaLigneDeCreationSelonLOrdre) {
  struct Cas {
    const char* nom;
    std::deque<std::pair<TypeToucheDeValidation, bool>> script;
    std::vector<QString> editions;
    bool terminee;
  };
  // Entry order C, A, D, B; D cannot be edited.
  const Cas cas[] = {
      {"jusqu'au bout de l'ordre",
       {{tvRetour, true}, {tvTabulationAvant, true}, {tvRetour, true}},
       {u"C 2,0 1"_qs, u"A 0,0 1"_qs, u"B 1,0 1"_qs},
       true},
      {"arretee par l'edition", {{tvRetour, true}, {tvRetour, false}}, {u"C 2,0 1"_qs, u"A 0,0 1"_qs}, false},
      {"une touche sans pas dans l'ordre: la saisie se termine", {{tvFlecheBas, true}}, {u"C 2,0 1"_qs}, true},
  };
  // In the first case Return leads from C to A, Tab skips D and goes to B, and Return there finds
  // no further column, so the entry is finished. In the second the edit of A answers false and the
  // entry stops unfinished. In the third the down arrow has no step in this order, which ends the
  // entry as finished after C.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TPanneauCreation panneau;
    TOrvaneListe liste(nullptr, &panneau);
    // A copy, because the columns consume it.
    auto script = c.script;
    std::vector<QString> editions;
    for (const char* nom : {"A", "B", "C", "D"}) {
      auto colonne = std::make_unique<TColonneSaisie>();
      colonne->CreateLargeur(QString::fromLatin1(nom), 60, {});
      colonne->Editable = nom[0] != 'D';
      colonne->Script = &script;
      colonne->Editions = &editions;
      liste.AjouterColonne(colonne.release());
    }
    liste.SetFixedCols(0);
    liste.SetRowCount(5);
    liste.SetVelmoOptions(AvecMultiSelec | AvecCreation);
    // The column is counted from 1 here and the second number is its rank: 3 is C, then 1 is A, 4
    // is D and 2 is B. The editions count columns from 0, so C appears there as 2,0.
    liste.SetOrdreSaisieCreation(3, 1);
    liste.SetOrdreSaisieCreation(1, 2);
    liste.SetOrdreSaisieCreation(4, 3);
    liste.SetOrdreSaisieCreation(2, 4);
    liste.resize(300, 200);
    liste.show();
    // A start away from the creation row, so that coming back to {1, 3} can be told from staying
    // on the last cell edited.
    liste.MoveCurrent(1, 3, true);
    liste.SelectionnerLigneSeule({1, 3});

    liste.SaisirLigneCreation(0);
    EXPECT_EQ(editions, c.editions);
    // The panel hears of a finished creation only when the entry ran to its end, whereas the end
    // of editing is reported in the three cases.
    EXPECT_EQ(panneau.Appels.contains(u"SurTerminerCreation"_qs), c.terminee);
    EXPECT_TRUE(panneau.Appels.contains(u"SurTerminerEdition"_qs));
    EXPECT_TRUE(liste.NumerosSelectionnes().IsEmpty());  // cancelled by the entry
    EXPECT_EQ(liste.Current(), (TListCoord{1, 3}));      // the former cell back
    EXPECT_FALSE(liste.SaisieCreationEnCours());
    EXPECT_EQ(liste.DragArme(), 0);
    EXPECT_FALSE(liste.EditionEnCours());
  }
  // Without AvecCreation nothing is edited.
  TPanneauCreation panneau;
  TOrvaneListe liste(nullptr, &panneau);
  liste.SaisirLigneCreation(0);
  EXPECT_FALSE(panneau.Appels.contains(u"SurTerminerEdition"_qs));
}

}  // namespace
}  // namespace orvane
