// The grid's hover as scenarios of moves and keys against the overlays
// shown (names, not pixels, plus one rendered tint); its timers on timers
// the test expires by hand; and line drags between two grids and onto a
// bin with the in-process drag.
#include "ui/lists/grille/orvane_liste.h"

#include "testing/ecrans/minuterie_essai.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using C = TListCoord;
using test::TMinuterieEssai;
using test::TTableAffichageEssai;

// The base class supplies the call log (Appels) and the prepared yes or no answers (Reponses) the
// tests use; this class adds a settable sort count, a hook on the row rectangle and a hook on drag
// information, so one panel type serves the hover and the drag scenarios.
class TPanneauSurvolEssai : public test::TPanneauListeEssai {
 public:
  // At 0 a title is not sortable and gets no hover mark; the scenarios use 2 to obtain the tint
  // and the up arrow.
  int32_t Tris = 0;
  std::function<void(const C&, QRect&)> RectPersonnalise;
  std::function<void(TDragControlOrvane*, TDragState)> SurDragInfos;
  int32_t NombreTris() override { return Tris; }
  void DragTitle(const C&, QString& titre) override { titre = u"lignes"_qs; }
  void SelectCustomRect(const C& cellule, QRect& rectangle) override {
    // Without a hook the rectangle stays as the grid passed it, so the row is tinted normally.
    if (RectPersonnalise) RectPersonnalise(cellule, rectangle);
  }
  void DragInfos(TDragControlOrvane* drag, TDragState etat, const C& o, const C& d) override {
    // The base runs first so that the call is logged; the hook comes after it, so what the hook
    // sets on the drag is what the grid finds on return.
    test::TPanneauListeEssai::DragInfos(drag, etat, o, d);
    if (SurDragInfos) SurDragInfos(drag, etat);
  }
};

// Counts the paint events a widget receives.
class TCompteurPeintures : public QObject {
 public:
  int32_t Nombre = 0;

 protected:
  // Returning false lets each event go on to the watched widget, so counting does not change how
  // it paints.
  bool eventFilter(QObject*, QEvent* evenement) override {
    if (evenement->type() == QEvent::Paint) ++Nombre;
    return false;
  }
};

// A bin: takes every drop of lines.
class TCorbeille : public QWidget, public ICibleGlisser {
 public:
  int32_t Depots = 0;
  // Accepting at every move is what makes a release here count as a drop; Depots then tells
  // whether DragDrop was really reached.
  void DragOver(TDragControlObjectEx*, const QPoint&, TDragState, bool& accepter) override { accepter = true; }
  void DragDrop(TDragControlObjectEx*, const QPoint&) override { ++Depots; }
};

// One grid of columns A..D of 64 (A fixed), a title row and ten articles,
// on a window of its own: cell c at (65 c.X + 30, 19 c.Y + 9).
struct TGrilleEssai {
  // The grid receives the address of panneau, so the member order below matters: panneau is built
  // before liste and destroyed after it.
  explicit TGrilleEssai(QWidget* parent = nullptr)
      : table(TTableAffichageEssai::Creer(test::ArticlesEssai(10))), liste(parent, &panneau) {
    for (const char* nom : {"A", "B", "C", "D"}) {
      auto colonne = std::make_unique<TInfoColonne>();
      colonne->CreateLargeur(QString::fromLatin1(nom), 64, QString());
      // release() hands the raw pointer over to the grid; nothing here deletes the column
      // afterwards.
      liste.AjouterColonne(colonne.release());
    }
    // Done after the columns exist, because the grid keeps the number of fixed columns below its
    // column count.
    liste.SetFixedCols(1);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    // Four columns of 65 take 260 and eleven rows of 19 take 209, so the whole grid fits in 330 x
    // 240 without scrolling; Point() relies on that.
    liste.resize(330, 240);
  }
  // This body runs while the members are still alive: the grid first lets go of the table's
  // interface, then the table is freed, and only then are the grid and its panel destroyed.
  ~TGrilleEssai() {
    liste.SetInterfaceur(nullptr);
    table->Free();
  }
  // A copy would free the same table twice and leave its grid pointing at another object's panel.
  TGrilleEssai(const TGrilleEssai&) = delete;
  TGrilleEssai& operator=(const TGrilleEssai&) = delete;
  // Gives a pixel near the middle of a cell of 64 x 18 with lines of 1: cell (2, 3) is at (160,
  // 66). It holds only while the grid shows its first rows and columns.
  static QPoint Point(const C& c) { return {65 * c.X + 30, 19 * c.Y + 9}; }

  TTableAffichageEssai* table;
  TPanneauSurvolEssai panneau;
  TOrvaneListe liste;
};

// Each test gets a fresh grid in a window already on screen, so paints, grabs and mouse events
// have a real surface to work on.
class SurvolGrille : public ::testing::Test {
 protected:
  SurvolGrille() {
    grille.liste.show();
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grille.liste));
  }
  TOrvaneListe& liste = grille.liste;
  TGrilleEssai grille;
};

// Each case sets the options and the panel, then plays its steps in order on the same grid. A step
// therefore starts from the hover the previous one left: the Ctrl release only means something
// after the step that showed the frame.
TEST_F(SurvolGrille, ScenariosDeDeplacementsEtDeTouches) {
  struct Etape {
    const char* nom;
    QPoint point;  // (-1, -1): the Ctrl key released
    Qt::KeyboardModifiers touches;
    Qt::MouseButtons boutons;
    // Names of the overlays expected after the step, in order; an empty list means that nothing is
    // drawn over the grid.
    QStringList surcouches;
    // Kept apart from the overlays because the two can differ: when the panel empties the
    // rectangle of row 4, the state is still kSurvolTeinte although no tint is shown.
    uint8_t survol;
  };
  struct Cas {
    const char* nom;
    TListOptions options;
    TVelmoOptions velmo;
    int32_t tris;
    bool refuserSelection;
    std::function<void(const C&, QRect&)> rectPersonnalise;
    std::vector<Etape> etapes;
  };
  const auto P = TGrilleEssai::Point;
  const QStringList teinte{u"Teinte"_qs};
  // With goCellSelect the tint comes as two overlays, one for the cell under the mouse and one for
  // the fixed part of its row.
  const QStringList deuxTeintes{u"Teinte"_qs, u"Teinte"_qs};
  const Cas cas[] = {
      {"la ligne survolee, puis Ctrl",
       kOptionsListeParDefaut,
       AvecMultiSelec,
       0,
       false,
       {},
       {{"une cellule: sa ligne teintee", P({2, 3}), {}, {}, teinte, TOrvaneListe::kSurvolTeinte},
        {"dans la meme cellule: rien ne change", P({2, 3}) + QPoint(6, 3), {}, {}, teinte, TOrvaneListe::kSurvolTeinte},
        {"un bouton enfonce: plus rien", P({2, 4}), {}, Qt::LeftButton, {}, 0},
        {"Ctrl: le cadre de ligne et de colonne",
         P({3, 5}),
         Qt::ControlModifier,
         {},
         {u"CadreCtrl"_qs},
         TOrvaneListe::kSurvolCadreCtrl},
        {"Ctrl relache: le cadre part", {-1, -1}, {}, {}, {}, 0}}},
      {"selection par cellule: la cellule et sa part fixe",
       static_cast<TListOptions>(kOptionsListeParDefaut | goCellSelect),
       AvecMultiSelec,
       0,
       false,
       {},
       {{"une cellule", P({2, 3}), {}, {}, deuxTeintes, TOrvaneListe::kSurvolTeinte}}},
      {"SansSelection et cellule refusee: aucune teinte",
       kOptionsListeParDefaut,
       SansSelection,
       0,
       true,
       {},
       {{"une cellule", P({2, 3}), {}, {}, {}, 0}}},
      {"OnSelectCustomRect vide: la ligne n'est pas teintee",
       kOptionsListeParDefaut,
       AvecMultiSelec,
       0,
       false,
       [](const C& c, QRect& r) {
         // Only row 4 loses its rectangle, so the next step on row 5 shows that the refusal does
         // not stick.
         if (c.Y == 4) r = QRect();
       },
       {{"la ligne 4 supprimee", P({2, 4}), {}, {}, {}, TOrvaneListe::kSurvolTeinte},
        {"la ligne 5 teintee", P({2, 5}), {}, {}, teinte, TOrvaneListe::kSurvolTeinte}}},
      {"un titre triable: teinte et fleche montante",
       kOptionsListeParDefaut,
       AvecMultiSelec,
       2,
       false,
       {},
       {{"le titre B", P({2, 0}), {}, {}, {u"Teinte"_qs, u"FlecheTriHaut"_qs}, TOrvaneListe::kSurvolTitre},
        {"redescendu dans les cellules", P({2, 2}), {}, {}, teinte, TOrvaneListe::kSurvolTeinte}}},
      {"un titre sans tri ni deplacement: rien",
       kOptionsListeParDefaut,
       AvecMultiSelec,
       0,
       false,
       {},
       {{"le titre B", P({2, 0}), {}, {}, {}, 0}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    liste.SetOptions(c.options);
    liste.SetVelmoOptions(c.velmo);
    grille.panneau.Tris = c.tris;
    // Written for each case, refused or not, so that a refusal set by one case does not reach the
    // next.
    grille.panneau.Reponses[u"SurRequeteSelection"_qs] = !c.refuserSelection;
    grille.panneau.RectPersonnalise = c.rectPersonnalise;
    // Both the hover state and the overlays are cleared; otherwise a first step on the cell where
    // the last case ended could pass as "nothing changed".
    liste.ReinitialiserSurvol();
    liste.RestaurerEcran();
    for (const Etape& e : c.etapes) {
      SCOPED_TRACE(e.nom);
      // The point (-1, -1) is never hovered: a negative x stands for the key release, which goes
      // through the grid's own key handling.
      if (e.point.x() < 0) {
        QTest::keyRelease(&liste, Qt::Key_Control);
      } else {
        // Called directly rather than through mouse events, so that keys and buttons are exactly
        // those of the step.
        liste.GererSurvol(e.touches, e.boutons, e.point.x(), e.point.y());
      }
      EXPECT_EQ(liste.NomsSurcouches(), e.surcouches);
      EXPECT_EQ(liste.Survol(), e.survol);
    }
  }
}

// A move of the mouse, no button held.
void Bouger(QWidget* widget, const QPoint& point) {
  // Built by hand because the button state must be empty; sendEvent then delivers it at once,
  // before the next line runs.
  QMouseEvent evenement(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &evenement);
  // Qt delivers repaints asked for by update() later, from the event loop; without this the paint
  // counter would be read too early.
  QCoreApplication::processEvents();
}

// Two counters tell the two costs apart: the filter counts paint events of the widget,
// NombreDrawCell counts cells drawn into the bitmap. A hover may raise the first but not the
// second.
TEST_F(SurvolGrille, LeSurvolNeRepeintPasLesCellules) {
  TCompteurPeintures compteur;
  liste.installEventFilter(&compteur);
  const int64_t cellulesAvant = liste.NombreDrawCell();
  Bouger(&liste, TGrilleEssai::Point({2, 3}));
  EXPECT_EQ(liste.NomsSurcouches(), QStringList{u"Teinte"_qs});
  // Guards the test itself: if no paint had arrived, the unchanged cell count below would prove
  // nothing.
  EXPECT_GT(compteur.Nombre, 0);
  Bouger(&liste, TGrilleEssai::Point({2, 5}));
  // The tint moved: the copy of the bitmap was painted again, no cell was.
  EXPECT_EQ(liste.NombreDrawCell(), cellulesAvant);
  // Inside the same cell: not even a copy.
  const int32_t peintures = compteur.Nombre;
  // The point goes from (160, 104) to (165, 106), still inside cell (2, 5), which spans x 130 to
  // 193 and y 95 to 112.
  Bouger(&liste, TGrilleEssai::Point({2, 5}) + QPoint(5, 2));
  EXPECT_EQ(compteur.Nombre, peintures);
  liste.removeEventFilter(&compteur);
}

TEST_F(SurvolGrille, LaTeinteSeVoitSurLaLigneSurvoleeSeulement) {
  // The sample is at (245, 85), in column 3, while the mouse hovers column 2: a change there shows
  // that the tint covers the row and not just the cell.
  const QPoint dansLaLigne = TGrilleEssai::Point({3, 4}) + QPoint(20, 0);
  // Three rows lower, at y = 142, outside the hovered row.
  const QPoint ailleurs = TGrilleEssai::Point({3, 7}) + QPoint(20, 0);
  const QImage avant = liste.grab().toImage();
  liste.GererSurvol({}, {}, TGrilleEssai::Point({2, 4}).x(), TGrilleEssai::Point({2, 4}).y());
  const QImage apres = liste.grab().toImage();
  // The grabbed image is in device pixels, so each logical point is multiplied by the ratio before
  // a pixel is read.
  const qreal ratio = avant.devicePixelRatio();
  const QColor a = avant.pixelColor(dansLaLigne * ratio);
  const QColor b = apres.pixelColor(dansLaLigne * ratio);
  // Blending with alpha 30 moves a channel by at most 30, so the three differences add up to 90 at
  // most, under the limit of 120 checked next.
  EXPECT_NE(a, b);
  // Alpha 30 of 255: a light tint, not a fill.
  EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 3 * 40);
  // The other row must be identical to the pixel, not merely close.
  EXPECT_EQ(avant.pixelColor(ailleurs * ratio), apres.pixelColor(ailleurs * ratio));
}

// Presses at (100, 100) and asks about points around it. A distance of 3 is still near, a distance
// of 4 reaches the threshold on that axis, and one axis is enough to leave the neighbourhood.
TEST_F(SurvolGrille, PointEnfonceEtSeuils) {
  // The double-click rectangle of the light theme: 4 x 4 pixels.
  QTest::mousePress(&liste, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(liste.PointEnfonceDefini());
  struct Cas {
    QPoint point;
    bool ecartX, ecartY, proche;
  };
  const Cas cas[] = {
      {{100, 100}, false, false, true},
      {{103, 97}, false, false, true},
      {{104, 100}, true, false, false},
      {{100, 96}, false, true, false},
  };
  for (const Cas& c : cas) {
    // Puts both coordinates in one number for the failure message: (103, 97) gives 103097.
    SCOPED_TRACE(c.point.x() * 1000 + c.point.y());
    EXPECT_EQ(liste.EcartXAtteint(c.point.x()), c.ecartX);
    EXPECT_EQ(liste.EcartYAtteint(c.point.y()), c.ecartY);
    EXPECT_EQ(liste.PointResteProche(c.point.x(), c.point.y()), c.proche);
  }
  liste.OublierPointEnfonce();
  // Even the pressed point itself is no longer near, since there is nothing left to compare with.
  EXPECT_FALSE(liste.PointResteProche(100, 100));
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, QPoint(100, 100));
}

// --- Timers

TEST_F(SurvolGrille, LeTimer4OublieLaRechercheEtRestaureLEcran) {
  // The grid takes ownership through the unique_ptr on the next line; the raw pointer is kept to
  // read the delay and fire the timer by hand.
  auto* minuterie = new TMinuterieEssai;
  liste.SetMinuterie(TOrvaneListe::kTimerRecherche, std::unique_ptr<IMinuterie>(minuterie));
  liste.ArmerTimer(TOrvaneListe::kTimerRecherche, TOrvaneListe::DelaiRecherche(2));
  EXPECT_EQ(minuterie->Delai, 1600);
  // The delay grows with the argument: 1600 for 2 and 2500 for 9.
  EXPECT_EQ(TOrvaneListe::DelaiRecherche(9), 2500);
  EXPECT_TRUE(liste.TimerArme(TOrvaneListe::kTimerRecherche));
  // Puts a tint on screen first, so that the expiry has something to erase.
  liste.GererSurvol({}, {}, TGrilleEssai::Point({2, 3}).x(), TGrilleEssai::Point({2, 3}).y());
  ASSERT_FALSE(liste.NomsSurcouches().isEmpty());
  // Runs the expiry now, without waiting for the 1600 milliseconds.
  minuterie->Expirer();
  EXPECT_TRUE(liste.NomsSurcouches().isEmpty());
  EXPECT_FALSE(liste.TimerArme(TOrvaneListe::kTimerRecherche));
  // Stopped before its end: nothing happens.
  liste.ArmerTimer(TOrvaneListe::kTimerRecherche, 1000);
  // Ending the search also stops its timer, so no late expiry can clear the screen of whatever
  // comes next.
  liste.ReinitialiserRecherche();
  EXPECT_FALSE(minuterie->Active());
}

// The watch is a repeated check: each expiry compares the mouse position with the grid, keeps the
// timer running while the mouse is inside, and clears everything and stops once it is outside.
TEST_F(SurvolGrille, LeTimer1EffaceLeSurvolQuandLaSourisSort) {
  auto* minuterie = new TMinuterieEssai;
  liste.SetMinuterie(TOrvaneListe::kTimerSortie, std::unique_ptr<IMinuterie>(minuterie));
  // Supplies the mouse position that the expiry looks at, so the test does not depend on the real
  // pointer.
  TEcransFixes ecrans({QRect(0, 0, 1920, 1040)});
  liste.GererSurvol({}, {}, TGrilleEssai::Point({2, 3}).x(), TGrilleEssai::Point({2, 3}).y());
  liste.DemarrerSurveillanceSortie();
  EXPECT_TRUE(liste.MarqueEcran());
  EXPECT_EQ(minuterie->Delai, 150);
  ecrans.SetPositionSouris(liste.mapToGlobal(QPoint(50, 50)));
  minuterie->Expirer();
  EXPECT_TRUE(minuterie->Active()) << "inside: watched again";
  EXPECT_EQ(liste.Survol(), TOrvaneListe::kSurvolTeinte);
  // Twenty pixels left of the grid, at the same height as before: only the horizontal position
  // takes the mouse out.
  ecrans.SetPositionSouris(liste.mapToGlobal(QPoint(-20, 50)));
  minuterie->Expirer();
  EXPECT_FALSE(minuterie->Active());
  EXPECT_EQ(liste.Survol(), 0);
  // The parentheses are needed because the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ(liste.CelluleSurvolee(), (C{-1, -1}));
  EXPECT_TRUE(liste.NomsSurcouches().isEmpty());
  EXPECT_FALSE(liste.MarqueEcran());
}

// --- Line drags

// Two grids side by side and a bin below them, in one window.
class GlisserEntreGrilles : public ::testing::Test {
 protected:
  // The window is the first member, so it exists before the grids that take it as parent and
  // outlives them. The bin is allocated with new and belongs to the window, which deletes it.
  GlisserEntreGrilles() : source(&fenetre), cible(&fenetre), corbeille(new TCorbeille) {
    corbeille->setParent(&fenetre);
    source.liste.setGeometry(0, 0, 330, 240);
    cible.liste.setGeometry(340, 0, 330, 240);
    corbeille->setGeometry(0, 250, 670, 60);
    fenetre.resize(680, 320);
    fenetre.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  }
  ~GlisserEntreGrilles() override {
    // A failed ASSERT can leave a test with its drag still running; it must end before the grids
    // it refers to are destroyed.
    if (GlisserEnCours()) AnnulerGlisser();
    // The point (5, 315) lies below the bin, which ends at y = 310, so this release is on the bare
    // window and drops nothing.
    QTest::mouseRelease(&fenetre, Qt::LeftButton, {}, QPoint(5, 315));
  }
  // Press on a cell of the source, then a move that starts the drag.
  void Commencer(const C& cellule = {2, 3}) {
    QTest::mousePress(&source.liste, Qt::LeftButton, {}, TGrilleEssai::Point(cellule));
    // Three rows are 57 pixels, well beyond the 4 pixels at which a press becomes a move. The grid
    // must have a drag or deletion option set before this, or no drag starts.
    QTest::mouseMove(&source.liste, TGrilleEssai::Point({cellule.X, cellule.Y + 3}));
    // An ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_NE(GlisserEnCours(), nullptr);
  }
  void Survoler(QWidget* widget, const QPoint& point) { QTest::mouseMove(widget, point); }
  void Lacher(QWidget* widget, const QPoint& point) { QTest::mouseRelease(widget, Qt::LeftButton, {}, point); }

  QWidget fenetre;
  TGrilleEssai source;
  TGrilleEssai cible;
  TCorbeille* corbeille;
};

TEST_F(GlisserEntreGrilles, UnGlissementCommenceHorsDesCellulesFinitAussitot) {
  // No press came before, so the grid has no cell to drag; the start is refused and leaves neither
  // a current drag nor a control on the grid.
  EXPECT_FALSE(CommencerGlisser(&source.liste));
  EXPECT_EQ(GlisserEnCours(), nullptr);
  EXPECT_EQ(source.liste.DragControl(), nullptr);
}

// For each case the target's panel dictates the action, the acceptance and the side of the mark.
// The test then checks the overlays while hovering, and after the release which of the two panels
// heard of the drop.
TEST_F(GlisserEntreGrilles, CibleAcceptationEtCoteDeDepot) {
  struct Cas {
    const char* nom;
    bool cibleAvecDragDrop;
    TDragAction action;
    bool accepte;
    // Written straight into the drag's OverlayLine by the hook; it chooses between a line above, a
    // line below, an arrow or no mark besides the veil.
    TDragControlOrvane::TDropLinePosition ligne;
    QStringList surcouches;
    QString depot;  // what the target's panel hears of the drop, empty: nothing
  };
  const Cas cas[] = {
      {"au-dessus, accepte",
       true,
       dlaChangerPosition,
       true,
       TDragControlOrvane::dlpTop,
       {u"VoileDrop"_qs, u"LigneDropHaut"_qs},
       u"DropInfos 1"_qs},
      {"en dessous, accepte",
       true,
       dlaChangerPosition,
       true,
       TDragControlOrvane::dlpBottom,
       {u"VoileDrop"_qs, u"LigneDropBas"_qs},
       u"DropInfos 1"_qs},
      {"changement de rang refuse: le voile rouge reste",
       true,
       dlaChangerPosition,
       false,
       TDragControlOrvane::dlpTop,
       {u"VoileDrop"_qs, u"LigneDropHaut"_qs},
       {}},
      {"dedans, accepte",
       true,
       dlaInsererDedans,
       true,
       TDragControlOrvane::dlpInside,
       {u"VoileDrop"_qs, u"FlecheDrop"_qs},
       u"DropInfos 1"_qs},
      {"dedans refuse: aucune marque", true, dlaInsererDedans, false, TDragControlOrvane::dlpInside, {}, {}},
      {"deplacement accepte sans ligne: la grille voilee",
       true,
       dlaDeplacement,
       true,
       TDragControlOrvane::dlpNone,
       {u"VoileDrop"_qs},
       u"DropInfos 1"_qs},
      {"cible sans AvecDragDrop: ignoree", false, dlaChangerPosition, true, TDragControlOrvane::dlpTop, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    source.liste.SetVelmoOptions(AvecMultiSelec | AvecDragDrop);
    cible.liste.SetVelmoOptions(c.cibleAvecDragDrop ? AvecMultiSelec | AvecDragDrop : AvecMultiSelec);
    // Set again at each pass, since it refers to the case being played.
    cible.panneau.SurDragInfos = [&](TDragControlOrvane* drag, TDragState) {
      drag->SetLookDragAction(c.action);
      drag->SetAcceptDrag(c.accepte);
      drag->OverlayLine = c.ligne;
    };
    source.panneau.Appels.clear();
    cible.panneau.Appels.clear();
    // Forgets the destination of the previous pass: every case hovers the same cell (2, 5), and
    // the last assertion of a pass does not look at it.
    cible.liste.ReinitialiserDrag();
    Commencer();
    Survoler(&cible.liste, TGrilleEssai::Point({2, 5}));
    EXPECT_EQ(cible.liste.NomsSurcouches(), c.surcouches);
    // The destination follows the hovered cell even when the drop is refused; it stays at (-1, -1)
    // only for a target without AvecDragDrop.
    EXPECT_EQ(cible.liste.DragDestination(), c.cibleAvecDragDrop ? (C{2, 5}) : (C{-1, -1}));
    Lacher(&cible.liste, TGrilleEssai::Point({2, 5}));
    EXPECT_EQ(GlisserEnCours(), nullptr);
    const QString depots = cible.panneau.Appels.filter(u"DropInfos"_qs).join(u'|');
    if (c.depot.isEmpty()) {
      EXPECT_TRUE(depots.isEmpty()) << depots.toStdString();
      // A refused drop is silent on both sides: the source is not told either.
      EXPECT_TRUE(source.panneau.Appels.filter(u"DropInfos"_qs).isEmpty());
    } else {
      // Only the start is compared, because the log entry carries more after the number.
      EXPECT_TRUE(depots.startsWith(c.depot)) << depots.toStdString();
      // The source hears the drop onto another control.
      EXPECT_EQ(source.panneau.Appels.filter(u"DropInfos 2"_qs).size(), 1);
    }
    EXPECT_TRUE(cible.liste.NomsSurcouches().isEmpty());
    EXPECT_EQ(source.liste.DragControl(), nullptr);
  }
}

// Asking the panel at each mouse move would be costly, so the grid asks again only when the cell
// changes or when SetReevaluerDrag requests it.
TEST_F(GlisserEntreGrilles, UnSurvolRepeteDeLaMemeCelluleNeReevaluePas) {
  source.liste.SetVelmoOptions(AvecMultiSelec | AvecDragDrop);
  cible.liste.SetVelmoOptions(AvecMultiSelec | AvecDragDrop);
  cible.panneau.SurDragInfos = [](TDragControlOrvane* drag, TDragState) {
    drag->SetLookDragAction(dlaChangerPosition);
    drag->SetAcceptDrag(true);
  };
  Commencer();
  Survoler(&cible.liste, TGrilleEssai::Point({2, 5}));
  // Taken as the base for the counts below, so the test does not fix how many calls entering the
  // target makes.
  const qsizetype apresEntree = cible.panneau.Appels.filter(u"DragInfos"_qs).size();
  Survoler(&cible.liste, TGrilleEssai::Point({2, 5}) + QPoint(4, 2));
  EXPECT_EQ(cible.panneau.Appels.filter(u"DragInfos"_qs).size(), apresEntree);
  cible.liste.SetReevaluerDrag(true);
  // Another offset than the previous move, still in cell (2, 5): this time the panel is asked
  // exactly once more.
  Survoler(&cible.liste, TGrilleEssai::Point({2, 5}) + QPoint(2, 1));
  EXPECT_EQ(cible.panneau.Appels.filter(u"DragInfos"_qs).size(), apresEntree + 1);
  Survoler(&cible.liste, TGrilleEssai::Point({2, 6}));
  // The log entry ends with the destination cell, here the new one.
  EXPECT_TRUE(cible.panneau.Appels.last().endsWith(u">2,6"_qs)) << cible.panneau.Appels.last().toStdString();
  AnnulerGlisser();
}

// A drag with the default action dlaSuppression deletes when it is released outside its own grid;
// a release inside the grid or Escape deletes nothing.
TEST_F(GlisserEntreGrilles, UneSuppressionSupprimeHorsDeLaGrilleSeulement) {
  struct Cas {
    const char* nom;
    bool dansLaGrille;
    bool echap;
    bool supprime;
  };
  const Cas cas[] = {
      {"lache sur la corbeille", false, false, true},
      {"lache dans la grille", true, false, false},
      {"Echap hors de la grille", false, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Without AvecDragDrop, AvecSuppression alone is enough to start the drag.
    source.liste.SetVelmoOptions(AvecMultiSelec | AvecSuppression);
    source.panneau.Appels.clear();
    corbeille->Depots = 0;
    Commencer();
    EXPECT_EQ(static_cast<TDragControlOrvane*>(GlisserEnCours())->DefaultAction(), dlaSuppression);
    // The cast gives both branches the type QWidget*; pointers to two unrelated widget classes
    // have no common type in a conditional expression.
    QWidget* sous = c.dansLaGrille ? static_cast<QWidget*>(&source.liste) : corbeille;
    // Each point is in the coordinates of its own widget: (160, 142) in the grid, (100, 30) in the
    // bin of 670 x 60.
    const QPoint point = c.dansLaGrille ? TGrilleEssai::Point({2, 7}) : QPoint(100, 30);
    Survoler(sous, point);
    if (c.echap)
      QTest::keyClick(sous, Qt::Key_Escape);
    else
      Lacher(sous, point);
    EXPECT_EQ(GlisserEnCours(), nullptr);
    EXPECT_EQ(source.panneau.Appels.contains(u"SurSuppression"_qs), c.supprime);
    // The bin counts a drop exactly when the source deletes, so Escape must not reach it as a
    // drop.
    EXPECT_EQ(corbeille->Depots, c.supprime ? 1 : 0);
  }
}

TEST_F(GlisserEntreGrilles, LeDefilementAutomatiqueDescendJusquALaDerniereLigne) {
  auto* minuterie = new TMinuterieEssai;
  source.liste.SetMinuterie(TOrvaneListe::kTimerDefilement, std::unique_ptr<IMinuterie>(minuterie));
  // In 100 pixels the title and four rows fit whole (5 x 19 = 95), so the ten lines need
  // scrolling.
  source.liste.setGeometry(0, 0, 330, 100);
  source.liste.SetVelmoOptions(AvecMultiSelec | AvecDragDrop);
  source.panneau.SurDragInfos = [](TDragControlOrvane* drag, TDragState) {
    drag->SetLookDragAction(dlaChangerPosition);
    drag->SetAcceptDrag(true);
  };
  QTest::mousePress(&source.liste, Qt::LeftButton, {}, TGrilleEssai::Point({2, 1}));
  QTest::mouseMove(&source.liste, TGrilleEssai::Point({2, 3}));
  ASSERT_NE(GlisserEnCours(), nullptr);
  // A further move once the drag runs, so that the source is hovered as a target and its panel
  // sets the action.
  QTest::mouseMove(&source.liste, TGrilleEssai::Point({2, 2}));
  EXPECT_EQ(static_cast<TDragControlOrvane*>(GlisserEnCours())->LookDragAction(), dlaChangerPosition);
  EXPECT_TRUE(minuterie->Active());
  EXPECT_EQ(minuterie->Delai, 250);
  // Just below the data area, inside the grown client rectangle.
  TEcransFixes ecrans({QRect(0, 0, 1920, 1040)});
  ecrans.SetPositionSouris(source.liste.mapToGlobal(QPoint(100, 105)));
  const int32_t hautDepart = source.liste.TopRow();
  int32_t pas = 0;
  // Row 10 is whole from top row 7 on, six ticks after row 1; the bound of 20 only prevents an
  // endless loop if the grid never stopped.
  for (; pas < 20 && minuterie->Active(); ++pas) {
    const int32_t haut = source.liste.TopRow();
    minuterie->Expirer();
    // A tick that moves nothing means the end is reached.
    if (source.liste.TopRow() == haut) break;
    EXPECT_EQ(source.liste.TopRow(), haut + 1) << "one row per tick";
  }
  TypeInfosDessinGrille infos;
  source.liste.CalculerInfosDessin(infos);
  EXPECT_GT(source.liste.TopRow(), hautDepart);
  EXPECT_EQ(infos.DerniereLigneEntiere, source.liste.RowCount() - 1) << "the last row shows";
  // Far away: no scrolling.
  ecrans.SetPositionSouris(source.liste.mapToGlobal(QPoint(100, 400)));
  // Back to the top, where there is room to scroll down: an unmoved grid then proves that the
  // distance stopped it, not the end of the lines.
  source.liste.SetTopRow(1);
  minuterie->Expirer();
  EXPECT_EQ(source.liste.TopRow(), 1);
  AnnulerGlisser();
  EXPECT_FALSE(minuterie->Active()) << "stopped with the drag";
}

TEST_F(GlisserEntreGrilles, LaDestructionDeLaCiblePendantLeGlissementLeTermine) {
  source.liste.SetVelmoOptions(AvecMultiSelec | AvecDragDrop);
  // Held by a unique_ptr so that it can be destroyed while the drag is over it.
  auto autre = std::make_unique<TGrilleEssai>(&fenetre);
  autre->liste.setGeometry(340, 0, 330, 240);
  autre->liste.SetVelmoOptions(AvecMultiSelec | AvecDragDrop);
  // A child added to a window that is already visible stays hidden until it is shown.
  autre->liste.show();
  // It occupies the same rectangle as the new grid and would compete for the mouse.
  cible.liste.hide();
  Commencer();
  Survoler(&autre->liste, TGrilleEssai::Point({2, 5}));
  // The target goes away while it is the hovered destination; the drag must end, give up the mouse
  // grab and leave the source without a control.
  autre.reset();
  EXPECT_EQ(GlisserEnCours(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_EQ(source.liste.DragControl(), nullptr);
}

// --- Marks of sizing

TEST_F(SurvolGrille, LaMarqueDeDimensionnementDeColonne) {
  std::vector<int32_t> colonnes;
  // Notes the column each time the mark is drawn, which is how the test learns that the overlay
  // reached the painting code.
  liste.SetSurDessinDimensionnement([&](TCanvas, int32_t col, const QRect&) { colonnes.push_back(col); });
  // The right border of column B in the title row.
  liste.SetOptions(kOptionsListeParDefaut | goColSizing);
  // Column 2 covers x 130 to 193, so 194 is the line on its right; y = 9 is in the title row.
  const QPoint bord(65 * 2 + 64, 9);
  QTest::mousePress(&liste, Qt::LeftButton, {}, bord);
  QTest::mouseMove(&liste, bord + QPoint(30, 0));
  EXPECT_EQ(liste.NomsSurcouches(), QStringList{u"DimensionColonne"_qs});
  EXPECT_TRUE(liste.MarqueEcran());
  // Forces a paint of the widget, and with it one call of the drawing hook.
  liste.grab();
  EXPECT_EQ(colonnes, std::vector<int32_t>{2});
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, bord + QPoint(30, 0));
  EXPECT_TRUE(liste.NomsSurcouches().isEmpty());
}

// --- The type-ahead search's frame

// A column that shows a name per line.
class TColonneNomsEssai : public TInfoColonne {
 public:
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override {
    const int32_t ligne = Liste()->LigneDeRow(row);
    const QString nom = u"Nom %1"_qs.arg(QChar(u'a' + ligne));
    // A canvas without a handle only collects text. The name is then reported instead of painted,
    // which is how text can be read from a cell that draws itself.
    if (Liste()->CanvasSansHandle()) {
      QRect texte;
      Liste()->CapturerTexteCellule(rectangle, texte, Liste()->MargeCellule(), nom, 0, clNone, clNone);
      return;
    }
    Liste()->DrawStdCell(rectangle, nom, etat);
  }
};

TEST(CadreRecherche, LaFrappeEncadreLaColonneJusquAuTimer4) {
  TPanneauSurvolEssai panneau;
  panneau.Tris = 1;
  TTableAffichageEssai* table = TTableAffichageEssai::Creer(test::ArticlesEssai(10));
  {
    // The inner block destroys the grid before the table is freed below.
    TOrvaneListe liste(nullptr, &panneau);
    liste.AjouterColonne(TInfoColonne::CreateNom(u"Rang"_qs, 40, {}).release());
    auto colonne = std::make_unique<TColonneNomsEssai>();
    colonne->CreateLargeur(u"Nom"_qs, 120, {});
    liste.AjouterColonne(colonne.release());
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(300, 250);
    // Makes Nom a sort criterion, on the column the typed text is expected to search.
    panneau.Criteres[u"Nom"_qs] = 1;
    // Fired by hand, so the search cannot time out while the images are being taken.
    auto* minuterie = new TMinuterieEssai;
    liste.SetMinuterie(TOrvaneListe::kTimerRecherche, std::unique_ptr<IMinuterie>(minuterie));
    liste.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&liste));
    const QRect nom = liste.CellRect(1, 3, true);
    // The frame's left edge, half-way down the grid.
    const QPoint bord(nom.left() + 1, 120);
    // Taken before typing, to compare the same pixel with the frame shown and after it has gone.
    const QImage avant = liste.grab().toImage();
    QTest::keyClicks(&liste, u"nom d"_qs);
    EXPECT_EQ(liste.ColonneRecherche(), 1);
    EXPECT_TRUE(liste.NomsSurcouches().contains(u"CadreRecherche"_qs));
    const QImage pendant = liste.grab().toImage();
    const qreal ratio = avant.devicePixelRatio();
    EXPECT_NE(avant.pixelColor(bord * ratio), pendant.pixelColor(bord * ratio));
    minuterie->Expirer();
    EXPECT_TRUE(liste.RechercheSaisie().isEmpty());
    EXPECT_FALSE(liste.NomsSurcouches().contains(u"CadreRecherche"_qs));
    // The pixel has its first colour again, so the expiry really repaints and does not merely
    // forget the overlay's name.
    EXPECT_EQ(liste.grab().toImage().pixelColor(bord * ratio), avant.pixelColor(bord * ratio));
    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

}  // namespace
}  // namespace orvane
