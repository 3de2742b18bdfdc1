// The list panel's tool buttons, menus, Ctrl+C and Ctrl+F, wheel, arrow
// buttons, files dragged over it and debug description.
#include "ui/lists/panneau/skin_liste.h"

#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Builds real list panels, feeds them keys, wheel steps, clicks and drag events, and compares what
// they report afterwards with the expected state. The parameterized suites read their inputs and
// expectations from small case structures, so a new situation is mostly a new row in a table. Most
// events are sent straight to the panel, while keys enter by the relay the grid uses to speak to
// its panel. The drag tests share one fixture holding the dragged file, the panel and the answer
// of its drag-over handler, and each sequence enters the panel before moving over it.
constexpr uint16_t kC = 'C';
constexpr uint16_t kF = 'F';

// A panel whose search answers the test: PreparerRecherche counts the
// openings asked for and refuses them; RechercheOuverte is set by the test.
class TPanneauRechercheEssai : public TOvCustomSkinListe {
 public:
  // The count rises even though the opening is refused, so a request leaves a trace while the
  // search stays closed.
  int32_t Preparations = 0;
  bool Ouverte = false;
  bool RechercheOuverte() const override { return Ouverte; }

 protected:
  bool PreparerRecherche() override {
    ++Preparations;
    return false;
  }
};

// GetBouton builds the button on the first call and gives the same one afterwards. Building must
// not show it: that is left to SetAvecBoutonStat.
TEST(OutilsSkinListe, GetBoutonCacheJusquAAffichage) {
  TOvCustomSkinListe panneau;
  TOvFlatBoutonImage* bouton = panneau.GetBouton(bStat);
  ASSERT_NE(bouton, nullptr);
  EXPECT_TRUE(bouton->isHidden());
  EXPECT_FALSE(panneau.AvecBoutonStat());
  EXPECT_EQ(panneau.GetBouton(bStat), bouton) << "made once";
  EXPECT_EQ(bouton->parentWidget(), panneau.AscenseurV());
  panneau.SetAvecBoutonStat(true);
  // isHidden rather than isVisible: the panel is never shown here, so a child would count as
  // invisible even after being turned on.
  EXPECT_FALSE(bouton->isHidden());
}

// One series of insertions in a single bar. A position that is negative or past the end appends;
// another inserts before the button now at that place.
struct TCasAjout {
  // Becomes the end of the test's name, so it must be unique in the suite and hold nothing but
  // letters, digits or underscores.
  std::string Nom;
  bool Vertical;
  std::vector<int32_t> Positions;  // one button added per position, named by its index
  std::vector<int32_t> Ordre;      // the extra buttons' indexes, in the bar's order
};

class AjoutBoutonImage : public testing::TestWithParam<TCasAjout> {};

TEST_P(AjoutBoutonImage, PlaceParmiLesBoutonsDeLaBarre) {
  const TCasAjout& cas = GetParam();
  // Held by pointer so that the panel can be destroyed in the middle of the test, to see its
  // buttons go with it.
  auto panneau = std::make_unique<TOvCustomSkinListe>();
  // The casts give both branches of the conditional one common type.
  TOvAscenseurListe* barre = cas.Vertical ? static_cast<TOvAscenseurListe*>(panneau->AscenseurV())
                                          : static_cast<TOvAscenseurListe*>(panneau->AscenseurH());
  // The bar that was not asked for; it must stay without extra buttons.
  TOvAscenseurListe* autre = cas.Vertical ? static_cast<TOvAscenseurListe*>(panneau->AscenseurH())
                                          : static_cast<TOvAscenseurListe*>(panneau->AscenseurV());
  std::vector<TOvSkinListeBoutonImage*> boutons;
  for (const int32_t position : cas.Positions) {
    TOvSkinListeBoutonImage* bouton = panneau->AjouterBoutonImage(cas.Vertical, position);
    ASSERT_NE(bouton, nullptr);
    EXPECT_EQ(bouton->parentWidget(), barre);
    EXPECT_EQ(bouton->SkinListe(), panneau.get());
    // Masks the tab bit alone, so a button that takes the focus by a click still passes.
    EXPECT_EQ(bouton->focusPolicy() & Qt::TabFocus, 0) << "not a tab stop";
    boutons.push_back(bouton);
  }
  std::vector<int32_t> ordre;
  // Turns each button of the bar back into the index of its creation. A button the test did not
  // add would give boutons.size(), an index no expected order contains.
  for (const QPointer<TOvFlatBoutonImage>& b : barre->BoutonsSupplementaires())
    ordre.push_back(static_cast<int32_t>(std::find(boutons.begin(), boutons.end(), b.data()) - boutons.begin()));
  EXPECT_EQ(ordre, cas.Ordre);
  EXPECT_TRUE(autre->BoutonsSupplementaires().empty());
  // A QPointer becomes null when its object is destroyed, which a raw pointer could not show.
  const QPointer<TOvFlatBoutonImage> premier = boutons.front();
  // From here the raw pointers taken from the panel, those in boutons included, must not be used.
  panneau.reset();
  EXPECT_TRUE(premier.isNull()) << "owned by the panel";
}

// Worked case, VerticalAuMilieuEtAuDela: -1 gives {0}, 5 is past the end and gives {0, 1}, 1
// inserts the third button and gives {0, 2, 1}, -7 appends and gives {0, 2, 1, 3}. In
// HorizontalAuDela, 3 then 1 both append, since 1 is already the size of the bar.
INSTANTIATE_TEST_SUITE_P(OutilsSkinListe, AjoutBoutonImage,
                         testing::Values(TCasAjout{"VerticalALaSuite", true, {-1, -1, -1}, {0, 1, 2}},
                                         TCasAjout{"VerticalEnTete", true, {-1, 0, 0}, {2, 1, 0}},
                                         TCasAjout{"VerticalAuMilieuEtAuDela", true, {-1, 5, 1, -7}, {0, 2, 1, 3}},
                                         TCasAjout{"HorizontalEnTete", false, {-1, -1, 0}, {2, 0, 1}},
                                         TCasAjout{"HorizontalAuDela", false, {3, 1}, {0, 1}}),
                         [](const testing::TestParamInfo<TCasAjout>& info) { return info.param.Nom; });

// PopupMenu must be read before GetMenuPopup, because the latter creates the menu and also
// installs it as the panel's PopupMenu. After that the two getters agree until SetMenuPopup
// separates them.
TEST(OutilsSkinListe, MenuPopupEtMenuContextuel) {
  TOvCustomSkinListe panneau;
  EXPECT_EQ(panneau.PopupMenu(), nullptr);
  TOvPopupMenu* menu = panneau.GetMenuPopup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parent(), &panneau);
  EXPECT_EQ(panneau.PopupMenu(), menu) << "made the panel's menu";
  EXPECT_EQ(panneau.GetMenuPopup(), menu);
  TMenuContextuel* contextuel = panneau.GetMenuContextuel();
  ASSERT_NE(contextuel, nullptr);
  // The contextual menu wraps the popup menu already made instead of building a second one.
  EXPECT_EQ(contextuel->Menu(), menu);
  EXPECT_EQ(panneau.GetMenuContextuel(), contextuel);

  TOvPopupMenu autre;
  // Redirects GetMenuPopup alone; code that reads PopupMenu goes on seeing the first menu.
  panneau.SetMenuPopup(&autre);
  EXPECT_EQ(panneau.GetMenuPopup(), &autre);
  EXPECT_EQ(panneau.PopupMenu(), menu) << "the reference only";
}

// One key press with the state of its button and of the search. The expected final value of the
// key is not stored: it follows from Clics.
struct TCasToucheControle {
  std::string Nom;
  // Also picks the button under test: export for C, search for F.
  uint16_t Touche;
  Qt::KeyboardModifiers Shift;
  bool Affiche;   // the button of the key shown
  bool Actif;     // and enabled
  bool Ouverte;   // the search already open
  int32_t Clics;  // export clicks
  int32_t Preparations;
};

class ToucheControle : public testing::TestWithParam<TCasToucheControle> {};

// Sends one key through the grid's relay and looks at three results: the action, what OnKeyDown
// was told, and the value left in the key. The handler records the original code even when the
// shortcut then sets the key to 0.
TEST_P(ToucheControle, CopieOuRecherche) {
  const TCasToucheControle& cas = GetParam();
  TPanneauRechercheEssai panneau;
  // OuvrirRecherche refuses a list without lines, so the panel gets some before Ctrl+F is tried.
  panneau.SetNombreLignes(3);
  const TypeBoutonInterne genre = cas.Touche == kC ? bExport : bRecherche;
  panneau.SetAvecBouton(genre, cas.Affiche);
  // GetBouton gives a button even when it is not shown, so the enabled state can be set in the
  // hidden cases too.
  panneau.GetBouton(genre)->setEnabled(cas.Actif);
  panneau.Ouverte = cas.Ouverte;
  int32_t clics = 0;
  panneau.OnBoutonCSVClick = [&](QObject*) { ++clics; };
  std::vector<uint16_t> relayees;
  // The key comes by reference; it is copied at the time of the call and left unchanged, so that
  // the handler does not spend it itself.
  panneau.OnKeyDown = [&](QObject*, uint16_t& t, Qt::KeyboardModifiers) { relayees.push_back(t); };

  // A variable, not a constant: KeyDown may write 0 into it.
  uint16_t touche = cas.Touche;
  panneau.Liste()->Panneau()->KeyDown(touche, cas.Shift);
  EXPECT_EQ(clics, cas.Clics);
  EXPECT_EQ(panneau.Preparations, cas.Preparations);
  EXPECT_EQ(relayees, std::vector<uint16_t>{cas.Touche}) << "OnKeyDown is still told";
  // Ctrl+C with a live button ends at 0. Ctrl+F keeps its code even in the case that asks for the
  // search, because PreparerRecherche refused it.
  EXPECT_EQ(touche, cas.Clics > 0 ? 0 : cas.Touche) << "a shortcut that acted is spent";
}

// For each key, one case that acts, then cases that change a single condition of it: button
// hidden, button disabled, Ctrl absent and, for F, search already open.
INSTANTIATE_TEST_SUITE_P(
    OutilsSkinListe, ToucheControle,
    testing::Values(TCasToucheControle{"CtrlC", kC, Qt::ControlModifier, true, true, false, 1, 0},
                    TCasToucheControle{"CtrlCBoutonCache", kC, Qt::ControlModifier, false, true, false, 0, 0},
                    TCasToucheControle{"CtrlCBoutonInactif", kC, Qt::ControlModifier, true, false, false, 0, 0},
                    TCasToucheControle{"CSansCtrl", kC, Qt::NoModifier, true, true, false, 0, 0},
                    TCasToucheControle{"CtrlF", kF, Qt::ControlModifier, true, true, false, 0, 1},
                    TCasToucheControle{"CtrlFRechercheOuverte", kF, Qt::ControlModifier, true, true, true, 0, 0},
                    TCasToucheControle{"CtrlFBoutonCache", kF, Qt::ControlModifier, false, true, false, 0, 0},
                    TCasToucheControle{"CtrlFBoutonInactif", kF, Qt::ControlModifier, true, false, false, 0, 0},
                    TCasToucheControle{"FAvecShift", kF, Qt::ShiftModifier, true, true, false, 0, 0}),
    [](const testing::TestParamInfo<TCasToucheControle>& info) { return info.param.Nom; });

// A wheel event received by the panel itself must scroll the grid: one wheel step moves one row,
// down for a negative angle and up for a positive one.
TEST(OutilsSkinListe, MoletteHorsDeLaGrilleTransmiseALaGrille) {
  TOvCustomSkinListe panneau;
  panneau.resize(300, 200);
  panneau.SetNombreLignes(50);
  panneau.show();
  // Lets the layout settle, so that the grid and the bars have their final places before the point
  // is chosen.
  QCoreApplication::processEvents();
  ASSERT_EQ(panneau.GetTopRow(), panneau.FixedRows());
  // A point of the panel outside the grid: the corner under the bars.
  const QPointF point(panneau.width() - 1, panneau.height() - 1);
  // Guards the premise: with a point inside the grid the test would prove nothing about the panel
  // passing the event on.
  ASSERT_FALSE(panneau.Liste()->rect().contains(panneau.Liste()->mapFrom(&panneau, point).toPoint()));
  QWheelEvent bas(point, panneau.mapToGlobal(point), {}, {0, -2 * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&panneau, &bas);
  EXPECT_TRUE(bas.isAccepted()) << "the grid's answer";
  EXPECT_EQ(panneau.GetTopRow(), panneau.FixedRows() + 2);
  // One step back up after two down leaves the top row at FixedRows() + 1.
  QWheelEvent haut(point, panneau.mapToGlobal(point), {}, {0, QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&panneau, &haut);
  EXPECT_EQ(panneau.GetTopRow(), panneau.FixedRows() + 1);
}

// Both arrows report through one handler and are told apart by the tag alone: -1 for up, 1 for
// down.
TEST(OutilsSkinListe, BoutonsFlechesDonnentLeurEtiquette) {
  TOvCustomSkinListe panneau;
  panneau.SetAvecBoutonsFleches(true);
  std::vector<intptr_t> etiquettes;
  panneau.OnBoutonFlecheClick = [&](QObject* s, intptr_t tag) {
    EXPECT_EQ(s, &panneau);
    etiquettes.push_back(tag);
  };
  for (const TypeBoutonInterne genre : {bFlecheHaut, bFlecheBas}) {
    // Enabled by hand, so that the click counts whatever state the panel, which has no lines, gave
    // the button.
    panneau.GetBouton(genre)->setEnabled(true);
    panneau.GetBouton(genre)->click();
  }
  EXPECT_EQ(etiquettes, (std::vector<intptr_t>{-1, 1}));
}

// One panel setup and the fragments expected in its debug text. An empty expected string reverses
// the check: the matching marker must then be absent.
struct TCasDebug {
  std::string Nom;
  int32_t LignesFixesBas;
  bool ColonneDroite;
  bool MenuPanneau;  // a menu of its own set as PopupMenu (else GetMenuPopup's)
  QString Infos;     // expected inside dgInfos (empty: no such text)
  QString Colonnes;  // expected dgInfosColonnes part (empty: none)
};

// A right column "Total" shown at (10, 20, 40, 100).
void PreparerColonneTotal(TInfoColonne& colonne) {
  // Of the three texts, the debug table shows the first as Nom and the third as Titre; the second
  // does not appear there.
  colonne.CreateTitre(u"Total"_qs, u"Tot"_qs, u"Total général"_qs, 40, {}, false, nullptr);
  colonne.SetDisplayRect(QRect(10, 20, 40, 100));
}

class DescriptionDebug : public testing::TestWithParam<TCasDebug> {};

// Builds a panel from the case, asks once for its debug dictionary and checks the general, column
// and menu entries separately.
TEST_P(DescriptionDebug, LignesColonnesEtMenu) {
  const TCasDebug& cas = GetParam();
  TOvCustomSkinListe panneau;
  panneau.SetNombreLignesFixesBas(cas.LignesFixesBas);
  TInfoColonne colonne;
  PreparerColonneTotal(colonne);
  if (cas.ColonneDroite) panneau.AjouterColonneFixeDroite(&colonne, 40);
  TOvPopupMenu propre;
  int32_t reconstructions = 0;
  // Either way menu ends up as the panel's PopupMenu: GetMenuPopup installs the one it makes, and
  // the test's own is set on the next line.
  TOvPopupMenu* menu = cas.MenuPanneau ? &propre : panneau.GetMenuPopup();
  if (cas.MenuPanneau) panneau.SetPopupMenu(&propre);
  // Clearing before adding keeps a single "Copier" however often the menu is rebuilt; the counter
  // shows how often that was.
  menu->OnInitBeforePopup = [&](TOvPopupMenu* m) {
    ++reconstructions;
    m->clear();
    m->addAction(u"Copier"_qs);
  };

  std::unique_ptr<TypeDicoDebug> dico = panneau.GetInfosDebug();
  ASSERT_NE(dico, nullptr);
  if (cas.Infos.isEmpty())
    EXPECT_FALSE(dico->Valeur(dgInfos).contains(u"FixedBottomRows"_qs));
  else
    EXPECT_TRUE(dico->Valeur(dgInfos).contains(cas.Infos)) << dico->Valeur(dgInfos).toStdString();
  if (cas.Colonnes.isEmpty())
    EXPECT_FALSE(dico->Valeur(dgInfosColonnes).contains(u"<th>Rang</th>"_qs));
  else
    EXPECT_TRUE(dico->Valeur(dgInfosColonnes).contains(cas.Colonnes)) << dico->Valeur(dgInfosColonnes).toStdString();
  // GetInfosDebug has to run the hook before describing the menu, otherwise the entry "Copier"
  // would not be in the text.
  EXPECT_EQ(reconstructions, 1) << "the menu rebuilt first";
  EXPECT_EQ(dico->Valeur(dgInfosMenu), TOvPopupMenu::MenuEnTableHTML(menu));
  EXPECT_TRUE(dico->Valeur(dgInfosMenu).contains(u"Copier"_qs));
}

// %1 receives the column's width and %2 its rectangle. Ranks start at 1.
const QString kTableDroite =
    u"<table border=\"1\"><tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th><th>Rect</th></tr>"
    "<tr><td>1</td><td>Total</td><td>Total général</td><td>%1</td><td>%2</td></tr></table>"_qs;

// "Rien" proves the absence of both markers, the next two turn on one feature each, and "Tout"
// combines a bottom row, a right column and a menu of the panel's own.
INSTANTIATE_TEST_SUITE_P(
    OutilsSkinListe, DescriptionDebug,
    testing::Values(TCasDebug{"Rien", 0, false, false, {}, {}},
                    TCasDebug{"DeuxLignesFixes", 2, false, true, u"<div>2 FixedBottomRows</div>"_qs, {}},
                    TCasDebug{"ColonneDroite", 0, true, false, {}, u"<th>Rang</th>"_qs},
                    TCasDebug{"Tout", 1, true, true, u"<div>1 FixedBottomRows</div>"_qs, u"<td>Total</td>"_qs}),
    [](const testing::TestParamInfo<TCasDebug>& info) { return info.param.Nom; });

TEST(OutilsSkinListe, TableDesColonnesDroitesComplete) {
  TOvCustomSkinListe panneau;
  TInfoColonne colonne;
  PreparerColonneTotal(colonne);
  TypeFixedRightCol* droite = panneau.AjouterColonneFixeDroite(&colonne, 40);
  // The width is read back from the column instead of being written as 40, since written sizes
  // follow the resolution.
  const QString attendu = kTableDroite.arg(droite->ColWidth()).arg(RectToStringDbg(QRect(10, 20, 40, 100)));
  // Compares the end of the text, so whatever comes before the right columns' table is left free.
  EXPECT_EQ(panneau.GetInfosDebug()->Valeur(dgInfosColonnes).right(attendu.size()), attendu);
}

// The panel offers the grid's debug commands under the same names and in the same order. The
// counts are asserted first because the loop indexes both lists.
TEST(OutilsSkinListe, CommandesDebugDeLaGrille) {
  TOvCustomSkinListe panneau;
  const std::unique_ptr<TDbgCommandList> commandes = panneau.GetCommandesDebug();
  const std::unique_ptr<TDbgCommandList> grille = panneau.Liste()->GetCommandesDebug();
  ASSERT_EQ(commandes->Count(), grille->Count());
  for (size_t i = 0; i < commandes->Count(); ++i) EXPECT_EQ((*commandes)[i].Name, (*grille)[i].Name);
}

// --- Files dragged over the list

// A shown panel of 4 columns and 30 lines that takes dropped files, and an
// existing file to drag; the moves answer what Accepter says.
class GlisserFichiers : public testing::Test {
 protected:
  // Prepares the file before the panel. The panel is shown at the end, once its size, columns,
  // lines and handlers are set.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    const QString chemin = FDossier.filePath(u"emploi du temps.csv"_qs);
    QFile fichier(chemin);
    // Opening for writing is enough to create the file; it stays empty and is closed when fichier
    // goes out of scope.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    FDonnees.setUrls({QUrl::fromLocalFile(chemin)});
    FPanneau.resize(300, 200);
    FPanneau.SetColCount(4);
    FPanneau.SetNombreLignes(30);
    // Reads Accepter at each call, so a test can change the answer between two moves of the same
    // drag.
    FPanneau.SetOnFileDragOver([this](QObject*, TShiftState, QPoint, TDragCursor&) { return Accepter; });
    FPanneau.SetOnFileDrop([this](QObject*, TShiftState, QPoint, TDragCursor&) {
      ++Depots;
      return true;
    });
    FPanneau.show();
  }

  TOrvaneListe* Grille() { return FPanneau.Liste(); }
  // The centre of a cell, in the panel's coordinates.
  QPoint Centre(int32_t col, int32_t row) {
    // The drag events go to the panel, so a point computed in the grid has to be translated.
    return Grille()->mapTo(&FPanneau, Grille()->CellRect(col, row, true).center());
  }
  // Returns the panel's answer as left in the event. Entering comes before Survoler and Deposer,
  // as in a real drag.
  bool Entrer(const QPoint& point) {
    QDragEnterEvent entree(point, Qt::CopyAction, &FDonnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&FPanneau, &entree);
    return entree.isAccepted();
  }
  bool Survoler(const QPoint& point) {
    QDragMoveEvent survol(point, Qt::CopyAction, &FDonnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&FPanneau, &survol);
    return survol.isAccepted();
  }
  void Sortir() {
    QDragLeaveEvent sortie;
    QCoreApplication::sendEvent(&FPanneau, &sortie);
  }
  bool Deposer(const QPoint& point) {
    // The drop event takes a QPointF where the enter and move events take a QPoint, hence the
    // conversion.
    QDropEvent depot(QPointF(point), Qt::CopyAction, &FDonnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&FPanneau, &depot);
    return depot.isAccepted();
  }
  // The highlight is a named overlay of the grid, although the panel receives the drag. Counting
  // the names reveals an old highlight left behind.
  int32_t NombreCibles() { return static_cast<int32_t>(Grille()->NomsSurcouches().count(u"CibleFichier"_qs)); }

  QTemporaryDir FDossier;
  // The drag events carry a pointer to this data, so it lives as long as the fixture.
  QMimeData FDonnees;
  TOvCustomSkinListe FPanneau;
  bool Accepter = true;
  int32_t Depots = 0;
};

struct TCasCibleFichier {
  std::string Nom;
  bool Creation;     // two fixed rows, the second the creation line
  int32_t Col, Row;  // the cell pointed at; row -1: a point below the grid
  // What is highlighted: nothing, the cell, or the line's visible part from x = 0.
  enum { kRien, kCellule, kLigne } Cible;
};

// Uses WithParamInterface because GlisserFichiers already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class CibleFichier : public GlisserFichiers, public testing::WithParamInterface<TCasCibleFichier> {};

// Points at one place and compares the target rectangle, the number of overlays and the panel's
// own veil with the case.
TEST_P(CibleFichier, RectangleSousLePoint) {
  const TCasCibleFichier& cas = GetParam();
  if (cas.Creation) {
    FPanneau.SetFixedRows(2);
    FPanneau.SetVelmoOptions(FPanneau.VelmoOptions() | AvecCreation);
    // Row 0 stays the title and row 1 becomes the creation line, so the data start at row 2 in
    // these cases.
    ASSERT_EQ(Grille()->RowCreation(), 1);
  }
  const QPoint point = cas.Row < 0 ? QPoint(5, FPanneau.height() - 2) : Centre(cas.Col, cas.Row);
  ASSERT_TRUE(Entrer(point));
  // Entering sets no target; the move that follows does.
  EXPECT_TRUE(FPanneau.RectCibleFichier().isEmpty());
  // Accepted in each case, even with nothing highlighted: the answer comes from the handler, not
  // from the target.
  EXPECT_TRUE(Survoler(point));
  QRect attendu;
  if (cas.Cible == TCasCibleFichier::kCellule) attendu = Grille()->CellRect(cas.Col, cas.Row, true);
  if (cas.Cible == TCasCibleFichier::kLigne) {
    // The box runs from the first column to the last; its left edge is then brought to 0 to cover
    // the visible part from the grid's border.
    attendu = Grille()->BoxRect(0, cas.Row, Grille()->ColCount() - 1, cas.Row, true);
    attendu.setLeft(0);
  }
  EXPECT_EQ(FPanneau.RectCibleFichier(), attendu);
  EXPECT_EQ(NombreCibles(), attendu.isEmpty() ? 0 : 1);
  EXPECT_TRUE(FPanneau.RectangleVoile().isEmpty()) << "the panel's own veil stays off";
}

INSTANTIATE_TEST_SUITE_P(
    OutilsSkinListe, CibleFichier,
    testing::Values(TCasCibleFichier{"LigneDeDonnees", false, 2, 3, TCasCibleFichier::kCellule},
                    TCasCibleFichier{"ColonneFixe", false, 0, 4, TCasCibleFichier::kCellule},
                    TCasCibleFichier{"Titre", false, 2, 0, TCasCibleFichier::kRien},
                    TCasCibleFichier{"HorsDeLaGrille", false, 0, -1, TCasCibleFichier::kRien},
                    TCasCibleFichier{"TitreAuDessusDeLaCreation", true, 2, 0, TCasCibleFichier::kRien},
                    TCasCibleFichier{"LigneDeCreation", true, 2, 1, TCasCibleFichier::kLigne},
                    TCasCibleFichier{"DonneesAvecCreation", true, 3, 2, TCasCibleFichier::kCellule}),
    [](const testing::TestParamInfo<TCasCibleFichier>& info) { return info.param.Nom; });

// The pixel at a point of the grid as painted, overlays included.
QColor PixelGrille(TOrvaneListe* grille, const QPoint& point) { return grille->grab().toImage().pixelColor(point); }

// Follows one drag from cell to cell, then out of the panel, then a second one up to the drop.
// Each stage checks both the overlay count and the painted pixels, so neither a stale overlay nor
// a stale image can pass.
TEST_F(GlisserFichiers, SurbrillanceSuitLaCibleEtPartALaSortieEtAuDepot) {
  const QPoint a = Centre(2, 3);
  const QRect celluleA = Grille()->CellRect(2, 3, true);
  // Taken before any drag, as the reference the cell must return to exactly.
  const QColor fond = PixelGrille(Grille(), celluleA.center());
  ASSERT_TRUE(Entrer(a));
  ASSERT_TRUE(Survoler(a));
  ASSERT_EQ(FPanneau.RectCibleFichier(), celluleA);
  const QColor vert = PixelGrille(Grille(), celluleA.center());
  // The veil mixes with the cell's colour, so the test asks for a margin over red instead of an
  // exact value.
  EXPECT_GT(vert.green(), vert.red() + 20) << "accepted: veiled in green";
  Survoler(a + QPoint(1, 1));
  EXPECT_EQ(NombreCibles(), 1) << "the same cell: one highlight";

  // Another cell: the first one's highlight goes.
  const QPoint b = Centre(1, 6);
  Survoler(b);
  EXPECT_EQ(FPanneau.RectCibleFichier(), Grille()->CellRect(1, 6, true));
  EXPECT_EQ(NombreCibles(), 1);
  EXPECT_EQ(PixelGrille(Grille(), celluleA.center()), fond);

  // Refused: the same cell painted again in red.
  Accepter = false;
  // A refusal keeps the target in place; the colour and the returned answer change.
  EXPECT_FALSE(Survoler(b));
  EXPECT_EQ(NombreCibles(), 1);
  const QColor rouge = PixelGrille(Grille(), Grille()->CellRect(1, 6, true).center());
  EXPECT_GT(rouge.red(), rouge.green() + 20);

  // Over a title: nothing highlighted.
  Survoler(Centre(1, 0));
  EXPECT_TRUE(FPanneau.RectCibleFichier().isEmpty());
  EXPECT_EQ(NombreCibles(), 0);

  // Leaving takes the highlight away.
  Accepter = true;
  Survoler(a);
  ASSERT_EQ(NombreCibles(), 1);
  Sortir();
  EXPECT_EQ(NombreCibles(), 0);
  EXPECT_TRUE(FPanneau.RectCibleFichier().isEmpty());
  EXPECT_EQ(PixelGrille(Grille(), celluleA.center()), fond);

  // So does the drop, after the panel's handler.
  ASSERT_TRUE(Entrer(a));
  // The panel was left just before, so this is a new drag and had to be entered again.
  Survoler(a);
  ASSERT_EQ(NombreCibles(), 1);
  EXPECT_TRUE(Deposer(a));
  EXPECT_EQ(Depots, 1);
  EXPECT_EQ(NombreCibles(), 0);
  EXPECT_TRUE(FPanneau.RectCibleFichier().isEmpty());
}

// The handler receives the target found by the panel and may replace it through the reference. It
// is asked once per move and not on entering, which is why the two moves give exactly two entries.
TEST_F(GlisserFichiers, OnFileCustomDragChangeLaCible) {
  QStringList appels;
  // Captured by reference, so each new value applies to the next move.
  QRect voulu;
  FPanneau.OnFileCustomDrag = [&](QObject* sender, const QPoint& point, int32_t col, int32_t row, QRect& rectangle) {
    EXPECT_EQ(sender, &FPanneau);
    // Compared before rectangle is overwritten, otherwise it would describe the answer and not the
    // question.
    const bool cellule = rectangle == Grille()->CellRect(col, row, true);
    appels.append(u"%1,%2 %3"_qs.arg(col).arg(row).arg(cellule ? u"cellule"_qs : u"autre"_qs));
    EXPECT_EQ(Grille()->MouseCoord(point.x(), point.y()), TListCoord::Create(col, row)) << "the grid's point";
    rectangle = voulu;
  };
  const QPoint a = Centre(2, 3);
  ASSERT_TRUE(Entrer(a));
  // The whole line instead of the cell.
  voulu = FPanneau.RectangleCellule(2, 3, true);
  Survoler(a);
  EXPECT_EQ(FPanneau.RectCibleFichier(), voulu);
  EXPECT_EQ(NombreCibles(), 1);
  // An empty rectangle: nothing highlighted.
  voulu = QRect();
  Survoler(Centre(1, 4));
  EXPECT_TRUE(FPanneau.RectCibleFichier().isEmpty());
  EXPECT_EQ(NombreCibles(), 0);
  EXPECT_EQ(appels, (QStringList{u"2,3 cellule"_qs, u"1,4 cellule"_qs})) << "asked with the cell's own target";
}

}  // namespace
}  // namespace orvane
