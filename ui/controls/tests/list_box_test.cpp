/*
 * Tests a drop-down list at two levels: the width and placement computations as plain functions
 * fed by tables, then a live list opened under a cell of an owner window. In the live tests the
 * linker's hide and accept callbacks append to one log, so a test compares the exact sequence and
 * not just the outcome. Opening goes through Ouvrir, which empties that log, so that it holds only
 * what the test's own action caused. Screen and pointer position come from TEcransFixes, which
 * lets focus changes be tried with the pointer inside or outside the cell.
 */
#include "ui/controls/list_box.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// The last two arguments are the scroll bar's width, 17, and the height of "0", 13. Nine items for
// eight rows need the bar: 100 + 17 + 13 = 130, against 113 when all fit. With no item the width
// is 5 * 13 = 65.
TEST(ListBox, LargeurDeLaListe) {
  struct Cas {
    const char* nom;
    int32_t nombre, largeurMax, dropDownCount;
    int32_t attendu;
  };
  const std::vector<Cas> cas = {
      {"vide: cinq hauteurs de 0", 0, 0, 8, 5 * 13},
      {"tient sans ascenseur", 8, 100, 8, 100 + 13},
      {"plus d'items que de lignes", 9, 100, 8, 100 + 17 + 13},
  };
  for (const Cas& c : cas) EXPECT_EQ(LargeurListe(c.nombre, c.largeurMax, c.dropDownCount, 17, 13), c.attendu) << c.nom;
}

TEST(ListBox, GeometrieDeLaListeDeroulante) {
  struct Cas {
    const char* nom;
    QPoint origine;
    int32_t nombre;
    QRect zone;
    QRect attendu;
    bool versLeHaut;
  };
  // Reference 20 high, margin 4, "0" 13 high: a row takes 17; 150 wide.
  const QRect ecran(0, 0, 1000, 800);
  // Below, the list starts one pixel under the reference: 200 + 20 + 1 = 221. Eight rows need 4 +
  // 8 * 17 = 140. At 700 only 800 - 721 = 79 is left below, so the list goes up to 700 - 140 =
  // 560. At 60 in a zone 190 high, the 109 left below beats the 60 above, so it stays below, cut
  // to 109.
  const std::vector<Cas> cas = {
      {"dessous", {100, 200}, 5, ecran, QRect(100, 221, 150, 4 + 5 * 17), false},
      {"au plus DropDownCount lignes", {100, 200}, 50, ecran, QRect(100, 221, 150, 4 + 8 * 17), false},
      {"vide: la marge seule", {100, 200}, 0, ecran, QRect(100, 221, 150, 4), false},
      {"en bas, plus de place au-dessus: vers le haut", {100, 700}, 8, ecran, QRect(100, 560, 150, 140), true},
      {"plus de place dessous: reste dessous, limitée",
       {100, 60},
       8,
       QRect(0, 0, 1000, 190),
       QRect(100, 81, 150, 109),
       false},
      {"vers le haut, limitée à la place au-dessus", {0, 69}, 8, QRect(0, 0, 1000, 120), QRect(0, -21, 150, 90), true},
  };
  for (const Cas& c : cas) {
    const TGeometrieListeDeroulante g = GeometrieListeDeroulante(c.origine, 150, 20, c.nombre, 8, 4, 13, c.zone);
    EXPECT_EQ(g.HauteurItem, 17) << c.nom;
    EXPECT_EQ(g.Bounds, c.attendu) << c.nom;
    EXPECT_EQ(g.VersLeHaut, c.versLeHaut) << c.nom;
  }
}

TEST(ListBox, Aspect) {
  TOvListBox liste;
  EXPECT_TRUE(liste.font().bold());
  EXPECT_EQ(liste.palette().color(QPalette::Base), CouleurQt(CouleurFondSaisie(false)));
}

class ListeDeroulante : public ::testing::Test {
 protected:
  // The owner must be shown and hold the focus first, because the tests depend on the focus
  // passing to the list and back; processEvents lets the window system's events arrive.
  void SetUp() override {
    proprietaire_.setGeometry(100, 100, 400, 300);
    proprietaire_.setFocusPolicy(Qt::StrongFocus);
    proprietaire_.show();
    proprietaire_.activateWindow();
    proprietaire_.setFocus();
    QApplication::processEvents();
    lien_.SetOnHide([this] { evenements_.emplace_back("hide"); });
    lien_.SetOnCloseAccept([this] { evenements_.emplace_back("accept"); });
  }
  TAutoCloseListBox* Liste() { return lien_.ListBox(); }
  // The cell is given in the owner's coordinates and set before DropDown, which receives the same
  // origin and size. Clearing the log comes last, so that whatever the opening recorded does not
  // count.
  void Ouvrir(int32_t nombre = 20, int32_t index = 2) {
    QStringList items;
    for (int32_t i = 0; i < nombre; ++i) items.append(QStringLiteral("Valeur %1").arg(i));
    lien_.SetComboRect(kCellule);
    lien_.DropDown(kCellule.topLeft(), items, kCellule.width(), kCellule.height(), index);
    QApplication::processEvents();
    evenements_.clear();
  }
  // The events go straight to the target with no hit test, so the caller must name the widget that
  // really receives them: the viewport for items, the scroll bar for itself. The button is listed
  // as held during the press and no longer on release.
  void Cliquer(QWidget* cible, const QPoint& point) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent evenement(type, point, cible->mapToGlobal(point), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(cible, &evenement);
    }
    QApplication::processEvents();
  }

  static inline const QRect kCellule{20, 40, 120, 18};
  // Declared ahead of the window and the linker, so the fixed screen exists before them and
  // outlasts them.
  TEcransFixes ecrans_{{QRect(0, 0, 1600, 900)}};
  QWidget proprietaire_;
  TAutoCloseListBoxAbstractLinker lien_{&proprietaire_};
  std::vector<std::string> evenements_;
};

TEST_F(ListeDeroulante, OuvertureSousLaCellule) {
  Ouvrir(20, 2);
  TAutoCloseListBox* liste = Liste();
  ASSERT_TRUE(liste->isVisible());
  EXPECT_TRUE(liste->isWindow());
  EXPECT_TRUE(liste->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(liste->windowType(), Qt::Tool) << "not a pop-up: no pointer grab";
  const QPoint origine = proprietaire_.mapToGlobal(kCellule.topLeft());
  // The cell is 18 high, so the list starts 19 below its top.
  EXPECT_EQ(liste->geometry().topLeft(), origine + QPoint(0, kCellule.height() + 1));
  EXPECT_EQ(liste->geometry(), lien_.GetBoundsRect());
  // Twenty items are cut to eight rows, plus the margin of 4.
  EXPECT_EQ(liste->height(), 4 + 8 * liste->HauteurItem());
  EXPECT_GE(liste->width(), liste->LargeurListe());
  EXPECT_EQ(lien_.GetItemIndex(), 2);
  EXPECT_TRUE(liste->hasFocus());
  // Bounds kept.
  liste->move(0, 0);
  // The list refuses to be moved: move(0, 0) leaves it where the linker placed it.
  EXPECT_EQ(liste->geometry(), lien_.GetBoundsRect());
  // The selection moved by one.
  liste->DeplacerSelection(true);
  EXPECT_EQ(lien_.GetItemIndex(), 3);
  liste->DeplacerSelection(false);
  EXPECT_EQ(lien_.GetItemIndex(), 2);
}

TEST_F(ListeDeroulante, EntreeEchapEtClic) {
  Ouvrir();
  // The list acts on the release of the key, so no press is sent.
  QKeyEvent entree(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Liste(), &entree);
  // The list is already hidden when accept is reported; the handler must not count on it being
  // visible.
  EXPECT_EQ(evenements_, (std::vector<std::string>{"hide", "accept"}));
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_TRUE(lien_.ListBox()->ComboRect().isEmpty());

  Ouvrir();
  QKeyEvent echap(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Liste(), &echap);
  EXPECT_EQ(evenements_, (std::vector<std::string>{"hide"}));

  Ouvrir();
  const QRect item = Liste()->visualItemRect(Liste()->item(4));
  Cliquer(Liste()->viewport(), item.center());
  // A click reports a second hide after accept, unlike Return. The order is fixed here, so
  // handlers of hide must bear being called twice.
  EXPECT_EQ(evenements_, (std::vector<std::string>{"hide", "accept", "hide"}));
  EXPECT_EQ(lien_.GetItemIndex(), 4);
}

TEST_F(ListeDeroulante, AscenseurSurvolEtDessin) {
  Ouvrir(20, 0);
  QScrollBar* ascenseur = Liste()->verticalScrollBar();
  ASSERT_TRUE(ascenseur->isVisible());
  Cliquer(ascenseur, QPoint(ascenseur->width() / 2, ascenseur->height() - 3));
  EXPECT_TRUE(Liste()->isVisible()) << "a press on the scroll bar never chooses";
  EXPECT_TRUE(evenements_.empty());
  // A press in the items after it chooses again.
  const QRect item = Liste()->visualItemRect(Liste()->item(Liste()->TopIndex()));
  QMouseEvent survol(QEvent::MouseMove, item.center(), Liste()->viewport()->mapToGlobal(item.center()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Liste()->viewport(), &survol);
  EXPECT_EQ(Liste()->ItemSurvole(), Liste()->TopIndex());

  std::vector<int32_t> dessines;
  // The sender passed to the handler is the linker, not the list widget, and the canvas can be had
  // from the linker during the call.
  lien_.SetOnDrawItem([&](TAbstractAutoCloseListBox* emetteur, int32_t index, const QRect&, uint32_t) {
    EXPECT_EQ(emetteur, &lien_);
    EXPECT_NE(lien_.GetCanvas(), nullptr);
    dessines.push_back(index);
  });
  // grab() paints at once into a pixmap, so the handler has run by the next line without waiting
  // for a paint event.
  Liste()->grab();
  EXPECT_FALSE(dessines.empty());
  Cliquer(Liste()->viewport(), item.center());
  EXPECT_EQ(evenements_, (std::vector<std::string>{"hide", "accept", "hide"}));
}

TEST_F(ListeDeroulante, PerteDeFocusEtDesactivation) {
  // A click in the reference cell: open, the owner has the focus back.
  Ouvrir();
  // When the focus leaves, the pointer's position decides: inside the reference cell the list
  // stays open.
  ecrans_.SetPositionSouris(proprietaire_.mapToGlobal(kCellule.center()));
  proprietaire_.activateWindow();
  proprietaire_.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Liste()->isVisible());
  EXPECT_TRUE(evenements_.empty());

  // Elsewhere: closed.
  Ouvrir();
  // Without the focus in the list there would be no focus loss, and the closing below would prove
  // nothing.
  ASSERT_TRUE(Liste()->hasFocus());
  // The point (300, 250) lies in the owner but outside the cell, which covers 20 to 139 by 40 to
  // 57.
  ecrans_.SetPositionSouris(proprietaire_.mapToGlobal(QPoint(300, 250)));
  proprietaire_.activateWindow();
  proprietaire_.setFocus();
  QApplication::processEvents();
  // The list hides through a queued call.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_EQ(evenements_, (std::vector<std::string>{"hide"}));

  // The application deactivated.
  Ouvrir();
  // The signal is emitted by hand, so the real application state does not change. The list closes
  // within the emission, with no event loop turn, and nothing is accepted.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_EQ(evenements_, (std::vector<std::string>{"hide"}));
}

}  // namespace
}  // namespace orvane
