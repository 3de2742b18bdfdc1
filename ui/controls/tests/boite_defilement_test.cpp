/*
 * Exercises the scroll box through real widgets and events: when its bars appear, when it
 * announces a resize, and who takes a wheel notch. Bars are judged by their policy as well as
 * their visibility. The resize test depends on order, because it counts notices across a burst, a
 * hidden resize and a new show. The wheel test reuses one box, first with content that fits, then
 * with content taller than the box.
 */
#include "ui/controls/boite_defilement.h"

#include "testing/ecrans/evenements_essai.h"
#include "testing/processus_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::Attendre;
using test::AttendreQue;
using test::TraiterEvenements;

// A wheel notch over the box; whether the box took it.
bool Molette(TOvScrollBox& boite, int32_t delta) {
  // Only the angle delta is filled in, 120 units being one standard notch, and a negative value
  // scrolls down. The event is sent, not posted, so its accepted flag can be read at once.
  QWheelEvent molette(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(boite.viewport(), &molette);
  return molette.isAccepted();
}

TEST(BoiteDefilement, Construction) {
  TOvScrollBox boite;
  EXPECT_EQ(boite.frameShape(), QFrame::NoFrame);
  EXPECT_EQ(boite.Color(), CouleurFondPanneau());
  EXPECT_EQ(boite.viewport()->palette().color(QPalette::Window), CouleurQt(CouleurFondPanneau()));
  EXPECT_TRUE(boite.DefilementMolette());
}

TEST(BoiteDefilement, BarresSelonLaPlage) {
  struct Cas {
    const char* nom;
    QSize contenu;
    bool horizontale;
    bool verticale;
  };
  // The box is 200 by 100. With content of 201 by 100 the vertical bar must stay off, although the
  // horizontal bar takes some of the height.
  const Cas cas[] = {
      {"juste la largeur", {200, 100}, false, false},
      {"un pixel de plus", {201, 100}, true, false},
      {"plus haut", {150, 300}, false, true},
  };
  for (const Cas& c : cas) {
    TOvScrollBox boite;
    boite.resize(200, 100);
    auto* contenu = new QWidget;
    contenu->resize(c.contenu);
    boite.setWidget(contenu);
    boite.show();
    TraiterEvenements();
    EXPECT_EQ(boite.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.horizontale) << c.nom;
    EXPECT_EQ(boite.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.verticale) << c.nom;
    EXPECT_EQ(boite.horizontalScrollBar()->isVisible(), c.horizontale) << c.nom;
    // The content growing later shows the bar.
    contenu->resize(c.contenu.width() + 100, c.contenu.height());
    // No events are processed after the content grows, so the policy has to follow the resize
    // immediately. The widths become 300, 301 and 250, all above 200.
    EXPECT_EQ(boite.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << c.nom;
  }
}

TEST(BoiteDefilement, NoticeApresRetailles) {
  TOvScrollBox boite;
  int notices = 0;
  boite.OnPostResize = [&](QObject* sender) {
    EXPECT_EQ(sender, &boite);
    ++notices;
  };
  boite.show();
  Attendre(20);
  // Drops the notices caused by the first show, so that the count covers just the resizes that
  // follow.
  notices = 0;
  for (int i = 0; i < 3; ++i) boite.resize(200 + i, 100);
  // The three resizes give nothing at once and a single notice later, on the event loop.
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(AttendreQue([&notices] { return notices == 1; }));
  Attendre(20);
  EXPECT_EQ(notices, 1);
  boite.hide();
  boite.resize(300, 150);
  boite.show();
  // After a resize while hidden, the notice comes during show itself. The wait that follows proves
  // that no delayed second one is pending.
  EXPECT_EQ(notices, 2);
  Attendre(20);
  EXPECT_EQ(notices, 2);
}

TEST(BoiteDefilement, MoletteEtDefilement) {
  TOvScrollBox boite;
  boite.resize(200, 100);
  auto* contenu = new QWidget;
  contenu->resize(150, 80);
  boite.setWidget(contenu);
  boite.show();
  TraiterEvenements();
  // No vertical bar: nothing, unless a handler takes it.
  EXPECT_FALSE(Molette(boite, -120));
  int prises = 0;
  boite.OnMouseWheelDown = [&prises](QObject*, Qt::KeyboardModifiers, int32_t delta, QPoint) {
    EXPECT_LT(delta, 0);
    ++prises;
    return true;
  };
  // With content that fits, the box refuses the notch by itself; the handler returning true is
  // what makes it accepted.
  EXPECT_TRUE(Molette(boite, -120));
  EXPECT_EQ(prises, 1);
  boite.OnMouseWheelDown = nullptr;
  // With the bar: a notch moves it 120 pixels.
  contenu->resize(150, 1000);
  TraiterEvenements();
  EXPECT_TRUE(Molette(boite, -120));
  // Content 1000 high in a box of 100 leaves enough range for the full 120, so the end of the bar
  // doesn't cut the move short.
  EXPECT_EQ(boite.verticalScrollBar()->value(), 120);
  EXPECT_TRUE(Molette(boite, 120));
  EXPECT_EQ(boite.verticalScrollBar()->value(), 0);
  boite.SetDefilementMolette(false);
  // The bar is back at 0 with room below, so the refusal comes from the setting and not from
  // reaching the end.
  EXPECT_FALSE(Molette(boite, -120));
  // The scroll handler rewrites the position of a bar's action.
  boite.OnVScroll = [](QObject*, int32_t code, int32_t& position) {
    EXPECT_EQ(code, QAbstractSlider::SliderSingleStepAdd);
    position = 42;
  };
  boite.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(boite.verticalScrollBar()->value(), 42);
}

}  // namespace
}  // namespace orvane
