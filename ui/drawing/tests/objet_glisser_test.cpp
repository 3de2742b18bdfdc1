/*
 * Drives in-process drag and drop with simulated mouse and key events and checks what the source
 * and the target are told. A press on the source starts the drag; moves go to the source, which
 * holds the mouse grab, with coordinates that may lie over another window. The widget under the
 * cursor gets enter, move and leave steps, then a drop if it accepts, and the source is told once
 * how the drag ended. Test widgets record these calls for comparison. The drag is global state, so
 * the fixture ends it after each test.
 */
#include "ui/drawing/bases/objet_glisser.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// A top-level widget that drags (when source) and takes drops (when it
// accepts), writing down what the drag told it.
class TWidgetEssai : public QWidget, public ISourceGlisser, public ICibleGlisser {
 public:
  TWidgetEssai(const QString& nom, const QPoint& position) {
    setObjectName(nom);
    setGeometry(QRect(position, QSize(100, 80)));
  }

  // Ownership of the object passes to the drag. Returning null refuses it, which the source still
  // hears about through TerminerGlisser.
  std::unique_ptr<TDragControlObjectEx> DebuterGlisser() override {
    if (!DonnerObjet) return nullptr;
    auto objet = std::make_unique<TDragControlObjectEx>(this);
    // A null picture means no feedback window; the tests that need one set Image before the press.
    if (!Image.isNull()) objet->SetDragImage(Image, QPoint(-5, -5));
    return objet;
  }
  void TerminerGlisser(TDragControlObjectEx* objet, QWidget* cible, const QPoint& point) override {
    // Keeps whether there was an object, not its address, which would be of no use once the drag
    // has freed it.
    Fins.push_back({objet != nullptr, cible, point});
  }
  void DragOver(TDragControlObjectEx* objet, const QPoint& point, TDragState etat, bool& accepter) override {
    // Cancelling is read now because it changes during the drag: false on entering, true on the
    // leave that ends it.
    Etapes.push_back({etat, objet->Cancelling(), point});
    accepter = Accepte;
  }
  void DragDrop(TDragControlObjectEx* objet, const QPoint& point) override {
    Depots.push_back(point);
    // The object must already count as dropped by the time the target handles the drop.
    EXPECT_TRUE(objet->Dropped());
  }

  struct Etape {
    TDragState Etat;
    bool Annulation;
    QPoint Point;
  };
  struct Fin {
    bool AvecObjet;
    QWidget* Cible;
    QPoint Point;
  };
  bool DonnerObjet = true;
  bool Accepte = true;
  QImage Image;
  std::vector<Etape> Etapes;
  std::vector<Fin> Fins;
  std::vector<QPoint> Depots;
};

// Three windows in a row, 180 pixels apart and 100 wide: source at x = 20, target at 200, plain
// widget at 380. In the source's coordinates, the target covers x from 180 to 279 and the plain
// widget x from 360 to 459.
class GlisserEnProcessus : public ::testing::Test {
 protected:
  void SetUp() override {
    source = std::make_unique<TWidgetEssai>(u"source"_qs, QPoint(20, 20));
    cible = std::make_unique<TWidgetEssai>(u"cible"_qs, QPoint(200, 20));
    simple = std::make_unique<QWidget>();
    simple->setGeometry(QRect(QPoint(380, 20), QSize(100, 80)));
    for (QWidget* w : {static_cast<QWidget*>(source.get()), static_cast<QWidget*>(cible.get()), simple.get()}) {
      w->show();
      // Finding the widget under the cursor needs windows that are really on screen, so each one
      // is waited for.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
  }
  void TearDown() override {
    // Has to be harmless when no drag is left, as most tests end theirs.
    AnnulerGlisser();
    // Escape, cancelling or a destroyed widget can leave the simulated button down for the next
    // test. The release goes to the plain widget because a test may have destroyed the other two.
    QTest::mouseRelease(simple.get(), Qt::LeftButton, {}, QPoint(5, 5));
  }

  // Presses on the source and starts the drag there.
  bool Commencer(const QPoint& point = QPoint(10, 10)) {
    QTest::mousePress(source.get(), Qt::LeftButton, {}, point);
    // The press takes widget coordinates, whereas the drag starts from a global point.
    return CommencerGlisser(source.get(), source->mapToGlobal(point));
  }
  // A move of the pressed mouse to that point of the widget.
  void Aller(QWidget* w, const QPoint& point) { QTest::mouseMove(w, point); }

  std::unique_ptr<TWidgetEssai> source;
  std::unique_ptr<TWidgetEssai> cible;
  std::unique_ptr<QWidget> simple;
};

TEST_F(GlisserEnProcessus, DeposerSurUneCibleQuiAccepte) {
  ASSERT_TRUE(Commencer());
  // The source is also a possible target and the cursor is still over it, so it is the first one
  // entered.
  EXPECT_EQ(GlisserEnCours()->DragTarget(), source.get());
  EXPECT_EQ(QWidget::mouseGrabber(), source.get());
  // (210, 15) in the source is (230, 35) on the screen, hence (30, 15) in the target.
  Aller(source.get(), QPoint(210, 15));
  EXPECT_EQ(GlisserEnCours()->DragTarget(), cible.get());
  Aller(source.get(), QPoint(220, 25));
  QTest::mouseRelease(source.get(), Qt::LeftButton, {}, QPoint(220, 25));

  EXPECT_EQ(GlisserEnCours(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // The source: entered at the start, left as the cursor went on.
  ASSERT_GE(source->Etapes.size(), 3u);
  EXPECT_EQ(source->Etapes[0].Etat, dsDragEnter);
  EXPECT_EQ(source->Etapes.back().Etat, dsDragLeave);
  // The target: entered, moved over twice, left with the drag ending, then dropped on.
  std::vector<TDragState> etats;
  for (const auto& e : cible->Etapes) etats.push_back(e.Etat);
  EXPECT_EQ(etats, (std::vector<TDragState>{dsDragEnter, dsDragMove, dsDragMove, dsDragMove, dsDragLeave}));
  // The final leave is marked as cancelling even though the drop succeeds; a target can't take
  // that flag as proof that nothing will be dropped.
  EXPECT_TRUE(cible->Etapes.back().Annulation);
  EXPECT_FALSE(cible->Etapes.front().Annulation);
  EXPECT_EQ(cible->Etapes[0].Point, QPoint(30, 15));
  ASSERT_EQ(cible->Depots.size(), 1u);
  EXPECT_EQ(cible->Depots[0], QPoint(40, 25));
  ASSERT_EQ(source->Fins.size(), 1u);
  EXPECT_EQ(source->Fins[0].Cible, cible.get());
  // The source gets the point in the target's coordinates: (220, 25) less the 180 pixels between
  // the windows is (40, 25).
  EXPECT_EQ(source->Fins[0].Point, QPoint(40, 25));
}

TEST_F(GlisserEnProcessus, RefusEchapEtNullePart) {
  struct Cas {
    const char* nom;
    bool accepte;
    bool echap;
    QPoint fin;  // in the source's coordinates
    bool depot;
  };
  // (-400, -300) is (-380, -280) on the screen, outside the three windows; (370, 25) is (390, 45),
  // which is (10, 25) in the plain widget.
  const std::vector<Cas> cas = {
      {"refusé", false, false, QPoint(220, 25), false},
      {"échap sur une cible qui accepte", true, true, QPoint(220, 25), false},
      {"relâché hors de toute fenêtre", true, false, QPoint(-400, -300), false},
      {"relâché sur un widget qui n'est pas une cible", true, false, QPoint(370, 25), false},
  };
  for (const Cas& c : cas) {
    // The widgets serve all the cases, so the records of the previous one have to go before the
    // counts below mean anything.
    source->Fins.clear();
    cible->Etapes.clear();
    cible->Depots.clear();
    cible->Accepte = c.accepte;
    ASSERT_TRUE(Commencer()) << c.nom;
    // Passes over the target first in each case, so that it has been entered and must receive a
    // leave wherever the drag ends.
    Aller(source.get(), QPoint(220, 25));
    Aller(source.get(), c.fin);
    if (c.echap)
      QTest::keyClick(source.get(), Qt::Key_Escape);
    else
      QTest::mouseRelease(source.get(), Qt::LeftButton, {}, c.fin);
    EXPECT_EQ(GlisserEnCours(), nullptr) << c.nom;
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.nom;
    EXPECT_TRUE(cible->Depots.empty()) << c.nom;
    ASSERT_EQ(source->Fins.size(), 1u) << c.nom;
    // A null target is how the source learns that nothing was dropped, whatever the reason.
    EXPECT_EQ(source->Fins[0].Cible, nullptr) << c.nom;
    ASSERT_FALSE(cible->Etapes.empty()) << c.nom;
    EXPECT_EQ(cible->Etapes.back().Etat, dsDragLeave) << c.nom;
  }
}

TEST_F(GlisserEnProcessus, SansObjetLeGlisserFinitAussitot) {
  source->DonnerObjet = false;
  EXPECT_FALSE(Commencer());
  EXPECT_EQ(GlisserEnCours(), nullptr);
  // The source is told of the end even though no drag began, with neither object nor target, and
  // no widget sees a drag step.
  ASSERT_EQ(source->Fins.size(), 1u);
  EXPECT_FALSE(source->Fins[0].AvecObjet);
  EXPECT_EQ(source->Fins[0].Cible, nullptr);
  EXPECT_TRUE(source->Etapes.empty());
  QTest::mouseRelease(source.get(), Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(GlisserEnProcessus, UnSeulGlisserALaFois) {
  ASSERT_TRUE(Commencer());
  // The target could be a source itself, so this refusal comes from the drag already running.
  EXPECT_FALSE(CommencerGlisser(cible.get(), QPoint(210, 30)));
  EXPECT_FALSE(CommencerGlisser(simple.get(), QPoint(390, 30)));
  AnnulerGlisser();
  EXPECT_EQ(GlisserEnCours(), nullptr);
  EXPECT_FALSE(CommencerGlisser(simple.get(), QPoint(390, 30)));  // not a source
}

TEST_F(GlisserEnProcessus, LaCibleOuLaSourceDetruitesFinissentLeGlisser) {
  // A picture is needed for the drag to have a feedback window, whose removal is checked below.
  source->Image = QImage(30, 20, QImage::Format_RGB32);
  source->Image.fill(Qt::white);
  ASSERT_TRUE(Commencer());
  Aller(source.get(), QPoint(220, 25));
  ASSERT_NE(GlisserEnCours(), nullptr);
  ASSERT_NE(GlisserEnCours()->FenetreRetour(), nullptr);
  // A guarded pointer, since ending the drag may delete the window; either deleted or hidden is
  // accepted.
  QPointer<QWidget> fenetre = GlisserEnCours()->FenetreRetour();
  // Destroys the widget under the cursor in mid-drag: the drag must end at once and not keep a
  // pointer to it.
  cible.reset();
  EXPECT_EQ(GlisserEnCours(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_TRUE(fenetre.isNull() || !fenetre->isVisible());
  ASSERT_EQ(source->Fins.size(), 1u);
  EXPECT_EQ(source->Fins[0].Cible, nullptr);

  ASSERT_TRUE(Commencer());
  Aller(source.get(), QPoint(30, 30));
  // Here the destroyed widget is both source and current target, so nobody is left to tell; the
  // drag and the mouse grab must still go.
  source.reset();
  EXPECT_EQ(GlisserEnCours(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(GlisserEnProcessus, RetourQuiSuitLeCurseurSansEtreUneCible) {
  source->Image = QImage(30, 20, QImage::Format_RGB32);
  // Magenta marks the transparent part. The white block covers x from 5 to 24 and y from 5 to 14,
  // which gives the 20 by 10 mask expected below.
  source->Image.fill(QColor(255, 0, 255));
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 25; ++x) source->Image.setPixelColor(x, y, Qt::white);
  ASSERT_TRUE(Commencer());
  Aller(source.get(), QPoint(220, 25));
  const QWidget* fenetre = GlisserEnCours()->FenetreRetour();
  ASSERT_NE(fenetre, nullptr);
  // The attribute hides the window from Qt's own widget lookup, the flag from the window system's
  // input.
  EXPECT_TRUE(fenetre->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(fenetre->windowFlags().testFlag(Qt::WindowTransparentForInput));
  // The hot spot (-5, -5): the picture starts 5 pixels right of and below the cursor.
  EXPECT_EQ(fenetre->geometry().topLeft(), source->mapToGlobal(QPoint(220, 25)) + QPoint(5, 5));
  // Shaped by the picture without its magenta pixels.
  EXPECT_EQ(fenetre->mask().boundingRect(), QRect(5, 5, 20, 10));
  EXPECT_FALSE(fenetre->mask().contains(QPoint(2, 2)));
  // The cursor over the picture still finds the target beneath.
  EXPECT_EQ(CibleGlisserSous(fenetre->mapToGlobal(QPoint(10, 10))), cible.get());
  // Removes the window while the drag goes on, so the pointer above must not be used from here;
  // Escape then ends the drag.
  GlisserEnCours()->HideDragImage();
  EXPECT_EQ(GlisserEnCours()->FenetreRetour(), nullptr);
  QTest::keyClick(source.get(), Qt::Key_Escape);
}

TEST_F(GlisserEnProcessus, UnEnfantDUneCibleLaDesigne) {
  // Owned by its parent, which deletes it.
  auto* enfant = new QWidget(cible.get());
  enfant->setGeometry(10, 10, 30, 30);
  enfant->show();
  // (20, 20) falls on the child, which takes no drops, so the search climbs to its parent.
  EXPECT_EQ(CibleGlisserSous(cible->mapToGlobal(QPoint(20, 20))), cible.get());
  // With no target among its ancestors the widget itself is returned, not null: a result is not
  // yet proof that it takes drops.
  EXPECT_EQ(CibleGlisserSous(simple->mapToGlobal(QPoint(20, 20))), simple.get());
  EXPECT_EQ(CibleGlisserSous(QPoint(-500, -500)), nullptr);
}

}  // namespace
}  // namespace orvane
