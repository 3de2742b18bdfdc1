/*
 * Checks a panel that moves numbered elements between an origin side and an ordered destination
 * side, by buttons, double clicks and drag and drop. Helpers fill a panel, select lines and read
 * back elements or selected lines, so a test can set a state, act and compare both sides. Elements
 * and lines are different numbers: lines start at 1 and shift as the sides change, while an
 * element keeps its value. The panel questions its owner through callbacks, which the tests
 * replace with lambdas that answer or record. Selecting from code does not report a selection, so
 * a test that needs the report calls SurSelection itself.
 */
#include "ui/lists/panneau/skin_transfert.h"

#include "foundation/base/objet.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Elements = std::vector<Cardinal>;

// Overload resolution picks the reader for whichever container a side returns. Both give the same
// vector type, so comparisons cover order as well as content.
Elements ElementsDe(const TypeEnsemble<Cardinal>& ensemble) { return ensemble.Items(); }
Elements ElementsDe(const TypeListe<Cardinal>& liste) { return liste.Items(); }

// Renders elements for the event log: {1, 3} gives "[1,3]" and an empty vector gives "[]", so an
// event carrying no element still leaves a visible entry.
std::string Texte(const Elements& elements) {
  std::string texte;
  // The comma goes before an element once the text is no longer empty, which leaves no trailing
  // separator. The parentheses are needed because + binds tighter than the conditional operator.
  for (const Cardinal e : elements) texte += (texte.empty() ? "" : ",") + std::to_string(e);
  return "[" + texte + "]";
}

// An owner that answers from a refused set and records what it is told.
struct Proprietaire {
  // Holds elements, not line numbers. The same set answers for both directions, because the
  // handler ignores its TypeRequete argument.
  std::set<Cardinal> refuses;
  // Answer to the request about the transfer as a whole, which comes after the elements have been
  // judged one by one.
  bool transfertAccepte = true;
  // One log shared by the different callbacks, so a test checks the order between kinds of event
  // and not just that each happened.
  std::vector<std::string> evenements;

  // The lambdas capture this, so the object must stay at the same address for as long as the panel
  // can call them. Copying or moving it after this call would leave the panel talking to the old
  // one.
  void Brancher(TOvSkinTransfert& panneau) {
    panneau.SurRequetePassage = [this](QObject*, Cardinal e, TypeRequete) { return !refuses.contains(e); };
    // Logs the number of elements requested, then the number accepted. "transfert 2/1" means two
    // were asked for and one was refused.
    panneau.SurRequeteTransfert = [this](QObject*, Cardinal demandes, Cardinal accordes) {
      evenements.push_back("transfert " + std::to_string(demandes) + "/" + std::to_string(accordes));
      return transfertAccepte;
    };
    panneau.SurPassageVersDestination = [this](QObject*, const Elements& e) {
      evenements.push_back("versDest " + Texte(e));
    };
    panneau.SurPassageVersOrigine = [this](QObject*, const Elements& e) {
      evenements.push_back("versOrig " + Texte(e));
    };
    panneau.OnListeChange = [this](QObject*) { evenements.push_back("change"); };
  }
};

// Adds the elements without refreshing, then refreshes once at the end, because the lines must
// exist in the grids before a test can select them. AjouterElement skips an element its side
// already has, whereas AjouterDestination takes duplicates, which the {4, 2, 4} case relies on.
std::unique_ptr<TOvSkinTransfert> PanneauSkinTransfert(const Elements& origine, const Elements& destination) {
  auto panneau = std::make_unique<TOvSkinTransfert>();
  for (const Cardinal e : origine) panneau->AjouterElement(e, false, false);
  for (const Cardinal e : destination) panneau->AjouterDestination(e);
  panneau->Actualiser();
  return panneau;
}

// Takes line numbers counted from 1, not elements: on an origin of {10, 20, 30}, {1, 3} selects 10
// and 30. Clearing first makes the call replace the selection instead of adding to it.
void Selectionner(TOvSkinListe* liste, const Elements& lignes) {
  liste->ViderSelection();
  for (const Cardinal l : lignes) liste->SelectionnerLigne(static_cast<int32_t>(l));
}

// Returns selected line numbers, although they share the vector type used for elements. Comparing
// the result with elements would compile and mean nothing.
Elements Selection(const TOvSkinListe* liste) { return ElementsDe(liste->GetNumerosSelectionnes()); }

TEST(SkinTransfert, ConstructionDonneLesDeuxListesEtLesQuatreBoutons) {
  TOvSkinTransfert panneau;
  EXPECT_EQ(panneau.size(), QSize(314, 174));
  EXPECT_EQ(panneau.ListeOrigine()->objectName(), u"SkinListeOrigine"_qs);
  EXPECT_EQ(panneau.ListeDestination()->objectName(), u"SkinListeDestination"_qs);
  EXPECT_EQ(panneau.ListeOrigine()->FixedRows(), 1);
  EXPECT_EQ(panneau.ListeOrigine()->FixedCols(), 0);
  // Compares the whole option set, so an option added to the list fails here just as a removed one
  // does.
  EXPECT_EQ(panneau.ListeOrigine()->VelmoOptions(), AvecMultiSelec | AvecDragMulti | AvecDragDrop);
  EXPECT_EQ(panneau.ListeDestination()->ScrollBars(), ssVertical);
  EXPECT_EQ(panneau.BoutonSelecVersDest()->Caption(), u">>"_qs);
  EXPECT_EQ(panneau.BoutonSelecVersOrig()->Caption(), u"<<"_qs);
  EXPECT_EQ(panneau.BoutonToutVersDest()->Caption(), u"Tous >"_qs);
  EXPECT_EQ(panneau.BoutonToutVersOrig()->Caption(), u"< Aucun"_qs);
  EXPECT_EQ(panneau.BoutonToutVersOrig()->parentWidget(), panneau.PanneauBoutons());
  EXPECT_FALSE(panneau.ToutSelectionnerSurToutTransferer());
  ITransfertOrigineDestination* interface = nullptr;
  EXPECT_EQ(panneau.QueryInterface(ITransfertOrigineDestination::IID, reinterpret_cast<void**>(&interface)), S_OK);
  // An assertion that stops the test is needed, since the next line dereferences the pointer. The
  // cast gives the address of the interface base inside the panel, which can differ from the
  // address of the panel itself.
  ASSERT_EQ(interface, static_cast<ITransfertOrigineDestination*>(&panneau));
  EXPECT_EQ(interface->GetControle(), &panneau);
}

// --- Transfers

enum class Bouton { SelecVersDest, SelecVersOrig, ToutVersDest, ToutVersOrig };

// Cases are filled by position, and many neighbouring fields have the same type. Swapping two of
// them would still compile while silently exchanging their values. The sel and attenduSel fields
// hold line numbers; origine, destination, refuses and the other two attendu vectors hold
// elements.
struct CasTransfert {
  const char* nom;
  Elements origine, destination, selOrigine, selDestination;
  Bouton bouton;
  std::set<Cardinal> refuses;
  bool transfertAccepte;
  bool toutSelectionner;
  Elements attenduOrigine, attenduDestination, attenduSelOrigine, attenduSelDestination;
  std::vector<std::string> attenduEvenements;
};

class TransfertsPanneau : public testing::TestWithParam<CasTransfert> {};

TEST_P(TransfertsPanneau, DeplacentLesAcceptesEtGardentLesRefusesSelectionnes) {
  const CasTransfert& cas = GetParam();
  // The panel is filled before the owner is connected, so nothing raised during filling can reach
  // the event log.
  auto panneau = PanneauSkinTransfert(cas.origine, cas.destination);
  // Aggregate initialisation follows the order in which Proprietaire declares its fields: refused
  // elements, answer to the transfer, empty log.
  Proprietaire proprietaire{cas.refuses, cas.transfertAccepte, {}};
  proprietaire.Brancher(*panneau);
  panneau->SetToutSelectionnerSurToutTransferer(cas.toutSelectionner);
  Selectionner(panneau->ListeOrigine(), cas.selOrigine);
  Selectionner(panneau->ListeDestination(), cas.selDestination);
  switch (cas.bouton) {
    case Bouton::SelecVersDest: panneau->SelecVersDest(); break;
    case Bouton::SelecVersOrig: panneau->SelecVersOrig(); break;
    case Bouton::ToutVersDest: panneau->ToutVersDest(); break;
    case Bouton::ToutVersOrig: panneau->ToutVersOrig(); break;
  }
  // The origin is kept in ascending order whatever order elements arrive in: sending back
  // everything from a destination of {4, 2} gives {2, 4}.
  EXPECT_EQ(ElementsDe(panneau->Origine()), cas.attenduOrigine);
  // The destination keeps arrival order, with new elements at the end: {7} receiving 1 and 3
  // becomes {7, 1, 3}. With {4, 2, 4} sent back, the origin can take 4 once, so the first 4 leaves
  // and the second stays.
  EXPECT_EQ(ElementsDe(panneau->Destination()), cas.attenduDestination);
  EXPECT_EQ(Selection(panneau->ListeOrigine()), cas.attenduSelOrigine);
  EXPECT_EQ(Selection(panneau->ListeDestination()), cas.attenduSelDestination);
  // The expected order is the transfer request, then the passage, then the change. A refused
  // transfer skips the passage but still reports a change. Passing an empty selection runs the
  // whole sequence with 0/0, while passing everything from an empty origin logs nothing.
  EXPECT_EQ(proprietaire.evenements, cas.attenduEvenements);
  // Ties each grid to its data: the line count leaves out the fixed row, so it must equal the
  // number of elements once the transfer has refreshed the lists.
  EXPECT_EQ(panneau->ListeOrigine()->Liste()->NombreLignes(), panneau->Origine().Count());
  EXPECT_EQ(panneau->ListeDestination()->Liste()->NombreLignes(), panneau->Destination().Count());
}

INSTANTIATE_TEST_SUITE_P(SkinTransfert, TransfertsPanneau,
                         testing::Values(CasTransfert{"SansSelectionDemandeZeroSurZero",
                                                      {1, 2, 3},
                                                      {},
                                                      {},
                                                      {},
                                                      Bouton::SelecVersDest,
                                                      {},
                                                      true,
                                                      false,
                                                      {1, 2, 3},
                                                      {},
                                                      {},
                                                      {},
                                                      {"transfert 0/0", "versDest []", "change"}},
                                         CasTransfert{"RefusGardeEtReselectionne",
                                                      {10, 20, 30},
                                                      {5},
                                                      {1, 3},
                                                      {},
                                                      Bouton::SelecVersDest,
                                                      {30},
                                                      true,
                                                      false,
                                                      {20, 30},
                                                      {5, 10},
                                                      {2},
                                                      {2},
                                                      {"transfert 2/1", "versDest [10]", "change"}},
                                         CasTransfert{"TransfertRefuseNeBougeRien",
                                                      {10, 20, 30},
                                                      {},
                                                      {1, 3},
                                                      {},
                                                      Bouton::SelecVersDest,
                                                      {},
                                                      false,
                                                      false,
                                                      {10, 20, 30},
                                                      {},
                                                      {1, 3},
                                                      {},
                                                      {"transfert 2/2", "change"}},
                                         CasTransfert{"VersOrigineSelectionneLesArrivesDansLOrdre",
                                                      {1},
                                                      {5, 3, 9},
                                                      {},
                                                      {1, 3},
                                                      Bouton::SelecVersOrig,
                                                      {},
                                                      true,
                                                      false,
                                                      {1, 5, 9},
                                                      {3},
                                                      {2, 3},
                                                      {},
                                                      {"transfert 2/2", "versOrig [5,9]", "change"}},
                                         CasTransfert{"VersOrigineRefusReste",
                                                      {1},
                                                      {5, 3, 9},
                                                      {},
                                                      {1, 3},
                                                      Bouton::SelecVersOrig,
                                                      {9},
                                                      true,
                                                      false,
                                                      {1, 5},
                                                      {3, 9},
                                                      {2},
                                                      {2},
                                                      {"transfert 2/1", "versOrig [5]", "change"}},
                                         CasTransfert{"TousSurOrigineVideNeFaitRien",
                                                      {},
                                                      {4},
                                                      {},
                                                      {1},
                                                      Bouton::ToutVersDest,
                                                      {},
                                                      true,
                                                      false,
                                                      {},
                                                      {4},
                                                      {},
                                                      {1},
                                                      {}},
                                         CasTransfert{"TousAjouteALaFinEtGardeLaSelectionDestination",
                                                      {1, 2, 3},
                                                      {7},
                                                      {},
                                                      {1},
                                                      Bouton::ToutVersDest,
                                                      {2},
                                                      true,
                                                      false,
                                                      {2},
                                                      {7, 1, 3},
                                                      {1},
                                                      {1, 2, 3},
                                                      {"transfert 3/2", "versDest [1,3]", "change"}},
                                         CasTransfert{"TousRefuseRendLaSelectionDAvant",
                                                      {1, 2, 3},
                                                      {},
                                                      {2},
                                                      {},
                                                      Bouton::ToutVersDest,
                                                      {},
                                                      false,
                                                      true,
                                                      {1, 2, 3},
                                                      {},
                                                      {2},
                                                      {},
                                                      {"transfert 3/3", "change"}},
                                         CasTransfert{"AucunRendToutALOrigine",
                                                      {},
                                                      {4, 2},
                                                      {},
                                                      {},
                                                      Bouton::ToutVersOrig,
                                                      {},
                                                      true,
                                                      false,
                                                      {2, 4},
                                                      {},
                                                      {1, 2},
                                                      {},
                                                      {"transfert 2/2", "versOrig [2,4]", "change"}},
                                         CasTransfert{"AucunAvecDoublonRetireLaPremiereOccurrence",
                                                      {},
                                                      {4, 2, 4},
                                                      {},
                                                      {},
                                                      Bouton::ToutVersOrig,
                                                      {},
                                                      true,
                                                      false,
                                                      {2, 4},
                                                      {4},
                                                      {1, 2},
                                                      {},
                                                      {"transfert 3/2", "versOrig [2,4]", "change"}},
                                         CasTransfert{"AucunRefusReselectionneDansLaDestination",
                                                      {},
                                                      {4, 2},
                                                      {},
                                                      {},
                                                      Bouton::ToutVersOrig,
                                                      {4},
                                                      true,
                                                      false,
                                                      {2},
                                                      {4},
                                                      {1},
                                                      {1},
                                                      {"transfert 2/1", "versOrig [2]", "change"}}),
                         [](const testing::TestParamInfo<CasTransfert>& info) { return std::string(info.param.nom); });

TEST(SkinTransfert, EtatsDesBoutonsSuiventLaSelectionEtLesReponses) {
  auto panneau = PanneauSkinTransfert({1, 2, 3}, {4});
  // With nothing selected, the button for the selection is off, while the two buttons for a whole
  // side are on because each side holds an element that may pass. No request handler is set yet,
  // so nothing is refused.
  EXPECT_FALSE(panneau->BoutonSelecVersDest()->isEnabled());
  EXPECT_TRUE(panneau->BoutonToutVersDest()->isEnabled());
  EXPECT_TRUE(panneau->BoutonToutVersOrig()->isEnabled());
  Selectionner(panneau->ListeOrigine(), {2});
  panneau->MettreAJourBoutons();
  EXPECT_TRUE(panneau->BoutonSelecVersDest()->isEnabled());
  // The handler captures this set by reference, so changing it later changes the answers without
  // setting the handler again. The set must outlive the calls.
  std::set<Cardinal> refuses{2, 4};
  panneau->SurRequetePassage = [&](QObject*, Cardinal e, TypeRequete) { return !refuses.contains(e); };
  panneau->MettreAJourBoutons();
  EXPECT_FALSE(panneau->BoutonSelecVersDest()->isEnabled()) << "the only selected element is refused";
  // One accepted element is enough: 2 is refused, but 1 and 3 can still pass. The destination
  // holds just 4, which is refused, so the opposite button goes off.
  EXPECT_TRUE(panneau->BoutonToutVersDest()->isEnabled());
  EXPECT_FALSE(panneau->BoutonToutVersOrig()->isEnabled());
  // A selected line beyond the side ends the search without reading it.
  panneau->ListeOrigine()->SetNombreLignes(10);
  Selectionner(panneau->ListeOrigine(), {2, 9});
  refuses = {};
  panneau->MettreAJourBoutons();
  EXPECT_TRUE(panneau->BoutonSelecVersDest()->isEnabled());
  Selectionner(panneau->ListeOrigine(), {9});
  panneau->MettreAJourBoutons();
  EXPECT_FALSE(panneau->BoutonSelecVersDest()->isEnabled());
  EXPECT_THROW(panneau->SelecVersDest(), std::exception) << "reading beyond the side raises the range error";
}

TEST(SkinTransfert, AjouterElementRefuseUnDoublonQuAjouterDestinationAccepte) {
  auto panneau = PanneauSkinTransfert({1}, {5});
  // The second argument chooses the destination and the third asks for a refresh. 5 is already in
  // the destination, so the call returns false and changes nothing.
  EXPECT_FALSE(panneau->AjouterElement(5, true, true));
  EXPECT_FALSE(panneau->AjouterElement(1, false, true));
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{5}));
  EXPECT_TRUE(panneau->AjouterElement(6, true, true));
  EXPECT_EQ(panneau->ListeDestination()->Liste()->NombreLignes(), 2) << "refreshed when asked";
  // 0 is an ordinary element and is accepted. Without a refresh the grid still shows one line
  // while the side already holds two elements.
  EXPECT_TRUE(panneau->AjouterElement(0, false, false));
  EXPECT_EQ(panneau->ListeOrigine()->Liste()->NombreLignes(), 1) << "not refreshed";
  // Appends without looking for a duplicate, so 5 appears twice. A caller that needs distinct
  // elements has to use AjouterElement.
  panneau->AjouterDestination(5);
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{5, 6, 5}));
  panneau->Vider();
  EXPECT_TRUE(panneau->Origine().IsEmpty());
  EXPECT_TRUE(panneau->Destination().IsEmpty());
}

// --- RetirerElement

struct CasRetrait {
  // Filled by position like the transfer cases. The element is given by value, while the
  // selections are line numbers before and after the removal.
  const char* nom;
  Cardinal element;
  Elements selOrigine, selDestination;
  Elements attenduOrigine, attenduDestination, attenduSelOrigine, attenduSelDestination;
};

class RetraitsTransfert : public testing::TestWithParam<CasRetrait> {};

TEST_P(RetraitsTransfert, RetirentLElementEtRemontentLesLignesSuivantes) {
  const CasRetrait& cas = GetParam();
  auto panneau = PanneauSkinTransfert({10, 20, 30}, {5, 6, 7, 8});
  // Both lists can be selected together here, because selecting from code does not go through the
  // handler that empties the other list. The "NiLUnNiLAutre" case needs this to show that both
  // selections survive.
  Selectionner(panneau->ListeOrigine(), cas.selOrigine);
  Selectionner(panneau->ListeDestination(), cas.selDestination);
  panneau->RetirerElement(cas.element);
  EXPECT_EQ(ElementsDe(panneau->Origine()), cas.attenduOrigine);
  EXPECT_EQ(ElementsDe(panneau->Destination()), cas.attenduDestination);
  EXPECT_EQ(Selection(panneau->ListeOrigine()), cas.attenduSelOrigine);
  EXPECT_EQ(Selection(panneau->ListeDestination()), cas.attenduSelDestination);
}

// The two destination cases remove the same element with its line selected and then unselected.
// Selected lines {1, 3, 4} become {1, 2, 3}, so all three are kept and the last two are
// renumbered. 15 is on neither side and must leave everything as it was.
INSTANTIATE_TEST_SUITE_P(
    SkinTransfert, RetraitsTransfert,
    testing::Values(CasRetrait{"DestinationLigneSelectionnee", 6, {}, {1, 2, 4}, {10, 20, 30}, {5, 7, 8}, {}, {1, 3}},
                    CasRetrait{
                        "DestinationLigneNonSelectionnee", 6, {}, {1, 3, 4}, {10, 20, 30}, {5, 7, 8}, {}, {1, 2, 3}},
                    CasRetrait{"Origine", 20, {1, 3}, {}, {10, 30}, {5, 6, 7, 8}, {1, 2}, {}},
                    CasRetrait{"NiLUnNiLAutre", 15, {1, 2, 3}, {1}, {10, 20, 30}, {5, 6, 7, 8}, {1, 2, 3}, {1}}),
    [](const testing::TestParamInfo<CasRetrait>& info) { return std::string(info.param.nom); });

// --- Order of the destination

TEST(SkinTransfert, DeplacerSelectionPasseParOnMoveItemEtRespecteLesBornes) {
  auto panneau = PanneauSkinTransfert({}, {1, 2, 3, 4});
  std::vector<std::string> demandes;
  // The panel names the element to move and the one whose place it takes; this handler does the
  // reordering. It finds positions by value, so the elements must be distinct.
  panneau->SetOnMoveItem([&](QObject*, Cardinal inf, Cardinal sup) {
    demandes.push_back(std::to_string(inf) + ">" + std::to_string(sup));
    panneau->DeplacerDestination(panneau->Destination().IndexOf(inf), panneau->Destination().IndexOf(sup));
  });
  int changes = 0;
  panneau->OnListeChange = [&](QObject*) { ++changes; };
  Selectionner(panneau->ListeDestination(), {2, 3});
  panneau->DeplacerSelection(-1);
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{2, 3, 1, 4}));
  EXPECT_EQ(demandes, (std::vector<std::string>{"2>1", "3>1"}));
  EXPECT_EQ(Selection(panneau->ListeDestination()), (Elements{1, 2}));
  EXPECT_EQ(changes, 1);
  // The flags start at the opposite of the values expected below, so the checks also prove that
  // both were written. The down flag is passed first.
  bool bas = false, haut = true;
  panneau->EtatFlechesDestination(bas, haut);
  EXPECT_FALSE(haut) << "the first selected line is line 1";
  EXPECT_TRUE(bas);
  panneau->DeplacerSelection(-1);
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{2, 3, 1, 4})) << "line 1 cannot go up";
  EXPECT_EQ(changes, 1);
  Selectionner(panneau->ListeDestination(), {3, 4});
  panneau->DeplacerSelection(1);
  EXPECT_EQ(Selection(panneau->ListeDestination()), (Elements{3, 4})) << "the last line cannot go down";
  panneau->EtatFlechesDestination(bas, haut);
  EXPECT_FALSE(bas);
  EXPECT_TRUE(haut);
  panneau->SurAutoriserBoutonHaut = [](QObject*) { return false; };
  panneau->EtatFlechesDestination(bas, haut);
  EXPECT_FALSE(haut);
  // Through the list's arrow button (tag +1).
  Selectionner(panneau->ListeDestination(), {1});
  panneau->ListeDestination()->BoutonFlecheClick(1);
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{3, 2, 1, 4}));
}

TEST(SkinTransfert, SansOnMoveItemLaSelectionSeuleSeDeplace) {
  auto panneau = PanneauSkinTransfert({}, {1, 2, 3});
  Selectionner(panneau->ListeDestination(), {1});
  panneau->DeplacerSelection(2);
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{1, 2, 3}));
  EXPECT_EQ(Selection(panneau->ListeDestination()), (Elements{3}));
}

TEST(SkinTransfert, SelectionDansUneListeVideLAutreSaufPendantUnDoubleClic) {
  auto panneau = PanneauSkinTransfert({1, 2, 3}, {4, 5});
  int selectionsOrigine = 0;
  panneau->SurSelectionOrigine = [&](QObject*) { ++selectionsOrigine; };
  Selectionner(panneau->ListeDestination(), {1});
  Selectionner(panneau->ListeOrigine(), {2});
  // Calls the list's handler by hand, as a selection made by the user would. The count of 1
  // afterwards shows that the selections made from code were not reported.
  panneau->ListeOrigine()->SurSelection(panneau->ListeOrigine());
  EXPECT_EQ(Selection(panneau->ListeDestination()), Elements{});
  EXPECT_EQ(selectionsOrigine, 1);
  // A double click on the origin passes its selection, then the release clears it.
  panneau->SourisEnfoncee(panneau->ListeOrigine(), true);
  EXPECT_TRUE(panneau->DoubleClic());
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{4, 5, 2}));
  EXPECT_EQ(Selection(panneau->ListeDestination()), (Elements{3}));
  Selectionner(panneau->ListeOrigine(), {1});
  // While the double click lasts, a new origin selection must neither empty the destination's
  // selection nor reach the owner. Otherwise the line that has just arrived would lose its
  // highlight.
  panneau->ListeOrigine()->SurSelection(panneau->ListeOrigine());
  EXPECT_EQ(Selection(panneau->ListeDestination()), (Elements{3})) << "kept while the double click is handled";
  EXPECT_EQ(selectionsOrigine, 1);
  panneau->SourisRelachee(panneau->ListeOrigine());
  EXPECT_EQ(Selection(panneau->ListeOrigine()), Elements{});
  // A plain press resets the flag, so later selections are handled normally again.
  panneau->SourisEnfoncee(panneau->ListeOrigine(), false);
  EXPECT_FALSE(panneau->DoubleClic());
}

TEST(SkinTransfert, HintsParElementLePremierGagne) {
  auto panneau = PanneauSkinTransfert({1, 2}, {3});
  // Hints belong to an element, not to a line or a side: the handler turns the line into its
  // element and looks that up. A second hint for the same element is ignored.
  panneau->AjouterHint(2, u"deux"_qs);
  panneau->AjouterHint(2, u"autre"_qs);
  panneau->AjouterHint(3, u"trois"_qs);
  int32_t largeur = 0;
  // The two numbers are column and row. Row 2 of the origin holds element 2, which has a hint,
  // while element 1 on row 1 has none and gives an empty text.
  EXPECT_EQ(panneau->ListeOrigine()->SurAccederHint(panneau->ListeOrigine(), 0, 2, {}, largeur), u"deux"_qs);
  EXPECT_EQ(panneau->ListeOrigine()->SurAccederHint(panneau->ListeOrigine(), 0, 1, {}, largeur), QString());
  EXPECT_EQ(panneau->ListeDestination()->SurAccederHint(panneau->ListeDestination(), 0, 1, {}, largeur), u"trois"_qs);
  panneau->ViderHints();
  EXPECT_EQ(panneau->ListeDestination()->SurAccederHint(panneau->ListeDestination(), 0, 1, {}, largeur), QString());
}

// --- Layout

class ColonneEssai : public TInfoColonne, public TObject {
 public:
  // The starting width of 50 is arbitrary for these tests, since the layout shares out the width
  // again.
  explicit ColonneEssai(const QString& nom) { CreateLargeur(nom, 50, {}); }
};

struct CasDisposition {
  int32_t largeur, hauteur;
  QString tous;
};

class DispositionTransfert : public testing::TestWithParam<CasDisposition> {};

TEST_P(DispositionTransfert, ListesDeChaqueCoteEtBoutonsCentres) {
  const CasDisposition& cas = GetParam();
  TOvSkinTransfert panneau;
  for (const char* nom : {"a", "b", "c"})
    panneau.AjouterColonne(TypeListeSelection::Origine, new ColonneEssai(QString::fromLatin1(nom)));
  for (const char* nom : {"d", "e"})
    panneau.AjouterColonne(TypeListeSelection::Destination, new ColonneEssai(QString::fromLatin1(nom)));
  // An empty caption keeps the panel's own labels. The long one must widen the button column, and
  // the two lists have to give up that width.
  if (!cas.tous.isEmpty()) panneau.SetLibellesBoutonsTout(cas.tous, u"< Aucun"_qs);
  panneau.resize(cas.largeur, cas.hauteur);
  panneau.show();
  QCoreApplication::processEvents();
  // Run explicitly after the events, so the geometry is final before it is measured.
  panneau.DoPostResize();
  std::vector<TOvButton*> boutons{panneau.BoutonSelecVersDest(), panneau.BoutonSelecVersOrig(),
                                  panneau.BoutonToutVersDest(), panneau.BoutonToutVersOrig()};
  // The expected layout is derived from the real button sizes, because those depend on the font
  // and style. The pile counts a gap of 2 after each button, including the last.
  int32_t w = 0, pile = 0;
  for (TOvButton* b : boutons) {
    w = std::max(w, b->width());
    pile += b->height() + 2;
  }
  // The lists share what the widest button leaves. If that button were 60 wide in a panel of 315,
  // each half would be 127, the buttons would start at 127, and the destination would start at 187
  // with width 128, taking the odd pixel.
  const int32_t moitie = (cas.largeur - w) / 2;
  EXPECT_EQ(panneau.ListeOrigine()->geometry(), QRect(0, 0, moitie, cas.hauteur));
  EXPECT_EQ(panneau.PanneauBoutons()->geometry(), QRect(moitie, 0, w, cas.hauteur));
  EXPECT_EQ(panneau.ListeDestination()->geometry(), QRect(moitie + w, 0, moitie + (cas.largeur - w) % 2, cas.hauteur));
  int32_t y = (cas.hauteur - pile) / 2;
  for (TOvButton* b : boutons) {
    EXPECT_EQ(b->geometry(), QRect(0, y, w, b->height())) << b->Caption().toStdString();
    y += b->height() + 2;
  }
  for (TOvSkinListe* liste : {panneau.ListeOrigine(), panneau.ListeDestination()}) {
    TOrvaneListe* grille = liste->Liste();
    const int32_t n = grille->ColCount();
    // Stops the test before the divisions by n and makes sure there is a last column distinct from
    // the first.
    ASSERT_GT(n, 1);
    int32_t total = 0;
    for (int32_t col = 0; col < n; ++col) total += grille->GetColWidths(col);
    // Columns get equal whole shares and the last one absorbs the remainder: a total of 100 over
    // three columns gives 33, 33 and 34.
    for (int32_t col = 0; col + 1 < n; ++col) EXPECT_EQ(grille->GetColWidths(col), total / n);
    EXPECT_EQ(grille->GetColWidths(n - 1), total / n + total % n) << "the last takes the remainder";
    // The exact total depends on borders and the scroll bar, so it is bounded: narrower than the
    // list, but short of it by less than the scroll bar plus 2 per column plus 2.
    EXPECT_LT(total, liste->width());
    EXPECT_GT(total, liste->width() - liste->LargeurAscenseurV() - 2 * n - 2);
  }
}

// The cases cover the size given by the constructor, an odd width, and a wide, low panel with a
// longer caption.
INSTANTIATE_TEST_SUITE_P(SkinTransfert, DispositionTransfert,
                         testing::Values(CasDisposition{314, 174, {}}, CasDisposition{315, 300, {}},
                                         CasDisposition{500, 120, u"Tout ajouter >>>"_qs}));

TEST(SkinTransfert, SurDimensionnerColonnesRemplaceLesLargeurs) {
  TOvSkinTransfert panneau;
  panneau.AjouterColonne(TypeListeSelection::Origine, new ColonneEssai(u"a"_qs));
  panneau.AjouterColonne(TypeListeSelection::Origine, new ColonneEssai(u"b"_qs));
  int appels = 0;
  // The handler counts calls and sizes nothing, so the 33 set below can survive only if the panel
  // leaves the widths alone once a handler exists.
  panneau.SurDimensionnerColonnes = [&](QObject*) { ++appels; };
  panneau.ListeOrigine()->Liste()->SetColWidths(0, 33);
  panneau.Actualiser();
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(panneau.ListeOrigine()->Liste()->GetColWidths(0), 33);
  TObject autre;
  panneau.AjouterColonne(TypeListeSelection::Origine, &autre);
  EXPECT_EQ(panneau.ListeOrigine()->Liste()->ColCount(), 2) << "anything but a column is ignored";
}

// --- Drag and drop

struct Glisser {
  // Kept after the call so that a test can read the answer: acceptance, action, hint and overlay
  // line.
  std::unique_ptr<TDragControlOrvane> drag;
  // Simulates hovering: the drag starts on row de of the source and passes over row vers of the
  // target, both in column 0. A new drag object each time keeps one answer from leaking into the
  // next.
  void Sur(TOvSkinListe* cible, TOvSkinListe* source, int32_t de, int32_t vers) {
    drag = std::make_unique<TDragControlOrvane>(source->Liste(), dlaChangerPosition);
    cible->OnDragInfos(cible, drag.get(), dsDragMove, {0, de}, {0, vers});
  }
};

TEST(SkinTransfert, GlisserEntreLesListesDonneLesIndications) {
  auto panneau = PanneauSkinTransfert({1, 2, 3}, {4, 5, 6});
  TOvSkinListe* origine = panneau->ListeOrigine();
  TOvSkinListe* destination = panneau->ListeDestination();
  Glisser g;
  Selectionner(origine, {1});
  panneau->MettreAJourBoutons();
  g.Sur(destination, origine, 1, 2);
  EXPECT_TRUE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->LookDragAction(), dlaDeplacement);
  EXPECT_EQ(g.drag->Hint, u"Ajouter les lignes sélectionnées de la liste de gauche"_qs);
  // The selection stays the same and only the owner's answer changes. The buttons are refreshed
  // before hovering again so that the panel takes the new answer into account.
  panneau->SurRequetePassage = [](QObject*, Cardinal, TypeRequete) { return false; };
  panneau->MettreAJourBoutons();
  g.Sur(destination, origine, 1, 2);
  EXPECT_FALSE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->Hint, u"Ces lignes ne peuvent pas être ajoutées"_qs);
  // Without a handler elements are accepted, so the drags below depend on the selection alone.
  panneau->SurRequetePassage = nullptr;

  Selectionner(destination, {2});
  panneau->MettreAJourBoutons();
  g.Sur(origine, destination, 2, 1);
  EXPECT_TRUE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->Hint, u"Retirer les lignes sélectionnées de la liste de droite"_qs);
  destination->ViderSelection();
  panneau->MettreAJourBoutons();
  g.Sur(origine, destination, 2, 1);
  EXPECT_FALSE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->Hint, u"Ces lignes ne peuvent pas être retirées de la liste de droite"_qs);
  // Lines cannot be rearranged inside the origin, whose order follows the element values, so
  // hovering over itself gives no action.
  g.Sur(origine, origine, 2, 1);
  EXPECT_FALSE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->LookDragAction(), dlaAucun);

  // Dropped on the origin: received lines go back, the origin's lines dropped elsewhere go over.
  Selectionner(destination, {1});
  panneau->MettreAJourBoutons();
  origine->OnDropInfos(origine, g.drag.get(), dtiReceiveDrop, {0, 1}, {0, 1});
  EXPECT_EQ(ElementsDe(panneau->Origine()), (Elements{1, 2, 3, 4}));
  Selectionner(origine, {4});
  panneau->MettreAJourBoutons();
  // Element 4 is added at the end of the destination, although the drop names row 1.
  origine->OnDropInfos(origine, g.drag.get(), dtiOuterDrop, {0, 4}, {0, 1});
  EXPECT_EQ(ElementsDe(panneau->Destination()), (Elements{5, 6, 4}));
}

TEST(SkinTransfert, GlisserDansLaDestinationDemandeOnAcceptMove) {
  auto panneau = PanneauSkinTransfert({}, {4, 5, 6});
  TOvSkinListe* destination = panneau->ListeDestination();
  Glisser g;
  std::vector<std::string> questions;
  bool deplacable = true, deposable = true;
  // Positions here count from 0, unlike lines. Equal arguments ask whether the line may move at
  // all; different ones ask whether it may land at the second position.
  panneau->OnAcceptMove = [&](QObject*, int32_t p, int32_t q) {
    questions.push_back(std::to_string(p) + ">" + std::to_string(q));
    return p == q ? deplacable : deposable;
  };
  Selectionner(destination, {3});
  // Row 3 dragged to row 1 asks 2>2 and then 2>0. Moving up draws the mark above the target row,
  // and moving down draws it below.
  g.Sur(destination, destination, 3, 1);
  EXPECT_TRUE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->LookDragAction(), dlaChangerPosition);
  EXPECT_EQ(g.drag->OverlayLine, TDragControlOrvane::dlpTop);
  EXPECT_EQ(g.drag->Hint, QString());
  EXPECT_EQ(questions, (std::vector<std::string>{"2>2", "2>0"}));
  g.Sur(destination, destination, 1, 3);
  EXPECT_EQ(g.drag->OverlayLine, TDragControlOrvane::dlpBottom);
  deposable = false;
  g.Sur(destination, destination, 3, 1);
  EXPECT_FALSE(g.drag->AcceptDrag());
  EXPECT_EQ(g.drag->Hint, u"Cette ligne ne peut pas être déposée ici"_qs);
  // Two selected lines turn the refused-drop hint into the plural. The hint for a line that cannot
  // move, below, stays singular because only the dragged line is asked about.
  Selectionner(destination, {2, 3});
  g.Sur(destination, destination, 3, 1);
  EXPECT_EQ(g.drag->Hint, u"Ces lignes ne peuvent pas être déposées ici"_qs);
  deplacable = false;
  questions.clear();
  g.Sur(destination, destination, 3, 1);
  EXPECT_EQ(g.drag->Hint, u"Cette ligne ne peut pas être déplacée"_qs);
  EXPECT_EQ(questions, (std::vector<std::string>{"2>2"})) << "the target is not asked once the line cannot move";
  // Row 4 lies past the three elements, so there is no action and no hint, even though the owner
  // would refuse the move as well.
  g.Sur(destination, destination, 3, 4);
  EXPECT_EQ(g.drag->LookDragAction(), dlaAucun) << "beyond the last line";
  EXPECT_EQ(g.drag->Hint, QString());

  // Drops inside: the same row drops nothing; another row moves the selection.
  std::vector<std::string> deplacements;
  panneau->SetOnMoveItem(
      [&](QObject*, Cardinal a, Cardinal b) { deplacements.push_back(std::to_string(a) + ">" + std::to_string(b)); });
  Selectionner(destination, {3});
  // Dropping a line on its own row must not ask for a move.
  destination->OnDropInfos(destination, g.drag.get(), dtiExchangePos, {0, 3}, {0, 3});
  EXPECT_TRUE(deplacements.empty());
  destination->OnDropInfos(destination, g.drag.get(), dtiExchangePos, {0, 3}, {0, 2});
  EXPECT_EQ(deplacements, (std::vector<std::string>{"6>5"}));
  EXPECT_EQ(Selection(destination), (Elements{2}));
}

}  // namespace
}  // namespace orvane
