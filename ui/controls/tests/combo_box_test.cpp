/*
 * Exercises the combo box with its list closed and open. The width of the list is checked first as
 * a pure function, then on a live box, where adding or removing an item marks it stale and the
 * next opening computes it. The widget tests share a shown form as parent. They cover what the
 * closed box draws, selection by text, destruction with the list open and a click that arrives at
 * a list already closed.
 */
#include "ui/controls/combo_box.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// The result is the widest item plus the scroll bar plus 10: 120 + 17 + 10 = 147, even where the
// text measures 500. Without items the text takes their place: 33 + 17 + 10 = 60, and 0 + 21 + 10
// = 31.
TEST(ComboBox, LargeurNecessaireDeLaListe) {
  const std::vector<int32_t> largeurs = {40, 120, 75};
  const auto largeur = [&](int32_t i) { return largeurs[static_cast<size_t>(i)]; };
  EXPECT_EQ(LargeurNecessaireListe(3, largeur, 500, 17), 120 + 17 + 10) << "the widest item, not the text";
  EXPECT_EQ(LargeurNecessaireListe(0, largeur, 33, 17), 33 + 17 + 10) << "without items, the text";
  EXPECT_EQ(LargeurNecessaireListe(0, largeur, 0, 21), 31);
}

class ComboAffiche : public ::testing::Test {
 protected:
  void SetUp() override {
    fiche_.setGeometry(100, 100, 400, 200);
    fiche_.show();
  }
  // The override is global, so it is lifted here, where a fatal assertion in the test body cannot
  // skip it.
  void TearDown() override { FixerDPISurcharge(0); }
  QWidget fiche_;
};

TEST_F(ComboAffiche, CreationEtHauteurFixe) {
  for (const int32_t dpi : {96, 144}) {
    FixerDPISurcharge(dpi);
    TOvComboBox combo(&fiche_);
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.DropDownCount(), 30);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_TRUE(combo.font().bold());
    combo.setGeometry(0, 0, 100, 50);
    EXPECT_EQ(combo.height(), dpi == 96 ? 20 : 30) << dpi;
  }
  FixerDPISurcharge(96);
  // Built at 96 and so 20 high, the box is given the new and the old resolution in that order: 20
  // * 144 / 96 = 30.
  TOvComboBox combo(&fiche_);
  FixerDPISurcharge(144);
  combo.ChangeScale(144, 96);
  EXPECT_EQ(combo.height(), 30);
}

TEST_F(ComboAffiche, LargeurDeLaListeApresUnItemPlusLong) {
  TOvComboBox combo(&fiche_);
  combo.setGeometry(10, 10, 80, 20);
  combo.show();
  combo.addItems({u"a"_qs, u"bb"_qs});
  EXPECT_TRUE(combo.LargeurARecalculer());
  // Opening the list is what computes the width and clears the flag; the list then takes the
  // larger of its own need and the box's 80.
  combo.showPopup();
  combo.hidePopup();
  EXPECT_FALSE(combo.LargeurARecalculer());
  EXPECT_EQ(combo.LargeurListe(), 80) << "the box is wider than its items";
  EXPECT_EQ(combo.view()->minimumWidth(), 80);

  const QString longue = u"Un libellé bien plus long que la boîte"_qs;
  combo.addItem(longue);
  EXPECT_TRUE(combo.LargeurARecalculer());
  combo.showPopup();
  combo.hidePopup();
  const QFontMetrics mesure(PoliceADPI(combo.font(), CurrentPPI(&combo)));
  const int32_t attendu = mesure.horizontalAdvance(longue) + MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(&combo)) + 10;
  EXPECT_EQ(combo.LargeurNecessaire(), attendu);
  EXPECT_EQ(combo.LargeurListe(), attendu);
  EXPECT_GE(combo.view()->minimumWidth(), attendu);

  // Measured by the event when set.
  combo.OnCalcItemWidth = [](QWidget*, TCanvas&, int32_t index) { return index == 0 ? 300 : 10; };
  // Removing the long item marks the width stale again. The event gives 300 for item 0, which sets
  // the result; the items' text no longer counts.
  combo.removeItem(2);
  EXPECT_TRUE(combo.LargeurARecalculer());
  EXPECT_EQ(combo.LargeurNecessaire(), 300 + MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(&combo)) + 10);
}

TEST_F(ComboAffiche, TexteParDefautEtDessinDeLaBoiteFermee) {
  TOvComboBox avec(&fiche_);
  TOvComboBox sans(&fiche_);
  for (TOvComboBox* c : {&avec, &sans}) {
    c->setGeometry(10, 10, 120, 20);
    c->addItems({u"Lundi"_qs, u"Mardi"_qs});
    // Qt selects the first item added to an empty combo box, so the selection is cleared by hand.
    // Both boxes are otherwise alike, so a difference between their pictures comes from the
    // default text.
    c->SetItemIndex(-1);
  }
  avec.SetDefaultText(u"Aucun jour"_qs);
  EXPECT_TRUE(avec.DefaultTextAffiche());
  EXPECT_NE(avec.grab().toImage(), sans.grab().toImage()) << "grey text while nothing is selected";
  avec.SetItemIndex(0);
  sans.SetItemIndex(0);
  EXPECT_FALSE(avec.DefaultTextAffiche());
  EXPECT_EQ(avec.grab().toImage(), sans.grab().toImage()) << "gone with the selection";
  avec.SetItemIndex(-1);
  EXPECT_TRUE(avec.DefaultTextAffiche()) << "back when the selection goes";

  // The closed box: its own event first, else the list's.
  std::vector<std::pair<char, int32_t>> appels;
  avec.OnComboBoxDrawItem = [&](QWidget*, TCanvas&, int32_t index, int32_t, int32_t, const QRect&, uint32_t etat) {
    EXPECT_TRUE(etat & odComboBoxEdit);
    appels.emplace_back('l', index);
  };
  avec.SetItemIndex(1);
  avec.grab();
  avec.OnClosedBoxDrawItem = [&](QWidget* controle, TCanvas&, int32_t index, int32_t largeur, int32_t hauteur,
                                 const QRect& rectangle, uint32_t) {
    EXPECT_EQ(controle, &avec);
    EXPECT_EQ(QSize(largeur, hauteur), rectangle.size());
    appels.emplace_back('f', index);
  };
  // This second drawing must call the closed box's own event and leave the list's alone, so
  // attendu holds one call of each kind.
  avec.grab();
  const std::vector<std::pair<char, int32_t>> attendu = {{'l', 1}, {'f', 1}};
  EXPECT_EQ(appels, attendu);
}

TEST_F(ComboAffiche, SelectionnerTexte) {
  TOvComboBox combo(&fiche_);
  combo.addItems({u"Lundi"_qs, u"Mardi"_qs, u"Mardi"_qs});
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.SelectionnerTexte(u"Mardi"_qs), 1) << "the first of two";
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.SelectionnerTexte(u"Dimanche"_qs), -1);
  EXPECT_EQ(combo.ItemIndex(), 1) << "unchanged when absent";
  EXPECT_EQ(combo.SelectionnerTexte(u"lundi"_qs), 0) << "case ignored, as the items' IndexOf";
}

// A combo box with alignment properties whose list was opened, closed with
// Escape and opened again: destroying it closes the list's window while the
// box deletes its children. The box is not laid out meanwhile, by the
// model's placement or by its own.
TEST_F(ComboAffiche, DetruiteListeOuverteSansRealignement) {
  // In the first pass no layout function is installed and the counter cannot move, so that pass
  // checks that the deletion completes; the second counts layouts during it.
  for (const bool dispositionPropre : {false, true}) {
    auto* combo = new TOvComboBox(&fiche_);
    combo->addItems({u"Quotidienne"_qs, u"Hebdomadaire"_qs});
    SetAlign(combo, alTop);
    int32_t dispositions = 0;
    if (dispositionPropre) SetDispositionPropre(combo, [&dispositions](QWidget*) { ++dispositions; });
    combo->show();
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    ASSERT_FALSE(combo->view()->isVisible());
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // Showing and opening may lay the box out; the count that matters starts here.
    dispositions = 0;
    delete combo;
    EXPECT_EQ(dispositions, 0) << dispositionPropre;
  }
}

// A widget that counts the presses and releases of the mouse it receives.
class TCibleClics : public QWidget {
 public:
  using QWidget::QWidget;
  int32_t Appuis = 0;
  int32_t Relaches = 0;
  QPoint PointAppui;

 protected:
  // The base class is not called, because it would ignore the event and let it travel on to the
  // parent.
  void mousePressEvent(QMouseEvent* evenement) override {
    ++Appuis;
    PointAppui = evenement->position().toPoint();
  }
  void mouseReleaseEvent(QMouseEvent*) override { ++Relaches; }
};

// The list closed with Escape may still receive the click that followed at
// once (the window system routed it to the list before it saw the list
// close): the click reaches the widget under the pointer.
TEST_F(ComboAffiche, ClicJusteApresEchapAtteintLaCible) {
  TOvComboBox combo(&fiche_);
  combo.addItems({u"Quotidienne"_qs, u"Hebdomadaire"_qs});
  combo.setGeometry(10, 10, 120, 20);
  TCibleClics cible(&fiche_);
  cible.setGeometry(250, 120, 60, 30);
  combo.show();
  cible.show();
  combo.showPopup();
  QWindow* liste = combo.view()->window()->windowHandle();
  ASSERT_NE(liste, nullptr);
  QTest::keyClick(liste, Qt::Key_Escape);
  ASSERT_FALSE(combo.view()->isVisible());
  // The target's point is expressed in the list window's coordinates, as the window system would
  // deliver it; the click must come out at (20, 10) in the target again.
  const QPoint point = liste->mapFromGlobal(cible.mapToGlobal(QPoint(20, 10)));
  QTest::mousePress(liste, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseRelease(liste, Qt::LeftButton, Qt::NoModifier, point);
  // Lets a click passed on through the event queue arrive before the counts are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(cible.Appuis, 1);
  EXPECT_EQ(cible.Relaches, 1);
  EXPECT_EQ(cible.PointAppui, QPoint(20, 10));
}

}  // namespace
}  // namespace orvane
