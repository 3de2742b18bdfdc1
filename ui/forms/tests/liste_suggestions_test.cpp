/*
 * Tests a suggestion list that opens as its own window while the edit under it keeps the focus. A
 * subclass records the choices, the fixture shows the edit first and the list second, and the
 * tests send key and mouse events straight to the list. Pending events must be processed after
 * each step, because a choice is posted and does not happen inside the event handler.
 */
#include "ui/forms/choix/liste_suggestions.h"

#include "testing/ecrans/evenements_essai.h"
#include "ui/controls/edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TraiterEvenements;

class TSuggestionsEssai : public TSuggestListBox {
 public:
  using TSuggestListBox::TSuggestListBox;
  // Records the choice instead of applying it. A choice made without a current row adds an empty
  // string, so an unexpected call still shows in the count.
  void ValiderSuggestion() override { choix.append(currentItem() ? currentItem()->text() : QString()); }
  QStringList choix;
};

class ListeSuggestions : public ::testing::Test {
 protected:
  void SetUp() override {
    fenetre_.resize(400, 300);
    // Qt parents own these widgets: the window owns the edit and the edit owns the list, so
    // nothing is deleted here.
    edit_ = new TOvEdit(&fenetre_);
    edit_->setGeometry(10, 10, 200, 20);
    liste_ = new TSuggestionsEssai(edit_);
    liste_->addItems({u"div"_qs, u"span"_qs, u"table"_qs});
    fenetre_.show();
    fenetre_.activateWindow();
    edit_->setFocus();
    TraiterEvenements();
    liste_->Afficher();
    TraiterEvenements();
  }

  QWidget fenetre_;
  TOvEdit* edit_ = nullptr;
  TSuggestionsEssai* liste_ = nullptr;
};

TEST_F(ListeSuggestions, AfficheeSansPrendreLeFocus) {
  EXPECT_TRUE(liste_->isVisible());
  EXPECT_TRUE(liste_->isWindow());
  EXPECT_EQ(liste_->parentWidget(), edit_);
  EXPECT_TRUE(liste_->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(edit_->hasFocus());
  liste_->Masquer();
  EXPECT_FALSE(liste_->isVisible());
  // Hiding a list that is already hidden is allowed and changes nothing.
  liste_->Masquer();
  EXPECT_FALSE(liste_->isVisible());
}

TEST_F(ListeSuggestions, EntreeEtDoubleClicChoisissentUneFois) {
  liste_->setCurrentRow(1);
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(liste_, &entree);
  // Posted: chosen once the key has been handled.
  EXPECT_TRUE(liste_->choix.isEmpty());
  TraiterEvenements();
  EXPECT_EQ(liste_->choix, QStringList{u"span"_qs});

  QWidget* vue = liste_->viewport();
  // The centre of the third row, in viewport coordinates, which the events sent to the viewport
  // need.
  const QPoint point = liste_->visualRect(liste_->model()->index(2, 0)).center();
  QMouseEvent appui(QEvent::MouseButtonPress, point, vue->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(vue, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, point, vue->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(vue, &relache);
  TraiterEvenements();
  // A click selects without choosing nor taking the focus.
  EXPECT_EQ(liste_->currentRow(), 2);
  EXPECT_EQ(liste_->choix.size(), 1);
  EXPECT_TRUE(edit_->hasFocus());
  QMouseEvent double_(QEvent::MouseButtonDblClick, point, vue->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
  // Qt delivers press, release, double click, release; the first pair was sent above, so these two
  // complete the sequence.
  QApplication::sendEvent(vue, &double_);
  QApplication::sendEvent(vue, &relache);
  TraiterEvenements();
  EXPECT_EQ(liste_->choix, (QStringList{u"span"_qs, u"table"_qs}));
}

TEST_F(ListeSuggestions, MasqueeQuandUnMenuSOuvre) {
  QMenu menu;
  menu.addAction(u"Couper"_qs);
  menu.popup(QPoint(300, 300));
  TraiterEvenements();
  EXPECT_FALSE(liste_->isVisible());
  menu.close();
}

}  // namespace
}  // namespace orvane
