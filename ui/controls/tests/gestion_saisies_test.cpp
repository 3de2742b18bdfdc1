/*
 * Checks when an in-place input stays open and when it ends. A TEnregistrementSaisie registers the
 * field for the length of its scope, which starts the state at esInit and installs the mouse
 * watch. SortirSiEnSaisie, or a click judged to be outside, then changes the state, which the
 * tests read before the scope closes. Registration and state are static and shared between tests,
 * so the fixture clears the field after each one. The click rules are also checked alone, on plain
 * flags and event types.
 */
#include "ui/controls/gestion_saisies.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// An in-place field over a line edit.
class TChampEssai : public TObjetInterfacable, public IControleDynamiqueSaisie {
 public:
  explicit TChampEssai(QLineEdit* edition) : TObjetInterfacable(true), FEdition(edition) {}
  bool EstVisible() override { return FEdition->isVisible(); }
  QWidget* HandleFenetre() override { return FEdition; }
  bool EstVide() override { return FEdition->text().isEmpty(); }

 protected:
  // Tries the field interface first and leaves other identifiers to the base, so that a query for
  // IControleDynamiqueSaisie finds this object.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IControleDynamiqueSaisie>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned: the form deletes the line edit, so this object must not be used after the form is
  // gone.
  QLineEdit* FEdition;
};

// A form with a field and a button, shown.
class GestionSaisies : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* colonne = new QVBoxLayout(&fiche_);
    edition_ = new QLineEdit(&fiche_);
    bouton_ = new QPushButton(u"Autre"_qs, &fiche_);
    colonne->addWidget(edition_);
    colonne->addWidget(bouton_);
    fiche_.show();
    // Comes last because it wraps edition_, which must exist by then.
    champ_ = Creer<TChampEssai>(edition_);
  }
  // The registration is static, so a field left there would outlive the form it points into.
  void TearDown() override { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }

  // Sends a left press at (2, 2) through QApplication, so that event filters see it before the
  // control does. No release follows.
  static bool Cliquer(QWidget* cible) {
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), cible->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    return QApplication::sendEvent(cible, &clic) && clic.isAccepted();
  }

  QWidget fiche_;
  QLineEdit* edition_ = nullptr;
  QPushButton* bouton_ = nullptr;
  // Declared after fiche_, so this reference is dropped before the form deletes the line edit.
  IPtr<IControleDynamiqueSaisie> champ_;
};

TEST_F(GestionSaisies, SortirSiEnSaisieValideOuAbandonne) {
  // No input: nothing to end.
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  // The result tells whether there was an input to end, not whether it was validated.
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  struct Cas {
    bool abandonner;
    TEtatSaisie attendu;
  };
  for (const Cas c : {Cas{true, esAnnulation}, Cas{false, esValidationParSortirSiEnSaisie}}) {
    // A new registration at each turn puts the state back to esInit, whatever the previous turn
    // left.
    TEnregistrementSaisie enregistrement(champ_.get());
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
    EXPECT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
    EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(c.abandonner));
    // The outcome is read while the registration is still in scope.
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), c.attendu);
  }
  // Once the input ended, nothing is in progress.
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  EXPECT_FALSE(TSingletonGestionSaisies::ControleDynamiqueSaisie());
}

TEST_F(GestionSaisies, UnClicAilleursTermineLaSaisieEtEstAvale) {
  int32_t clics = 0;
  // Listens to pressed because Cliquer sends no release, and clicked would need one.
  QObject::connect(bouton_, &QPushButton::pressed, [&clics] { ++clics; });
  {
    // The braces bound the input: its end removes the watch, which the last click of the test
    // relies on.
    TEnregistrementSaisie enregistrement(champ_.get());
    // A click in the field keeps the input.
    Cliquer(edition_);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
    // A click on another control ends it and does not reach the control.
    Cliquer(bouton_);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
    EXPECT_EQ(clics, 0);
  }
  // After the input, clicks are no longer watched.
  Cliquer(bouton_);
  EXPECT_EQ(clics, 1);
}

TEST_F(GestionSaisies, MenusEtFenetresModalesNeTerminentPasLaSaisie) {
  TEnregistrementSaisie enregistrement(champ_.get());
  QMenu menu;
  // The menu is no child of the field, yet a click in it counts as inside.
  EXPECT_TRUE(TSingletonGestionSaisies::ClicDansSaisie(&menu, edition_));
  QWidget modale;
  // Disabling the form stands for a modal window above it, so the rule can be checked without
  // running a modal loop.
  fiche_.setEnabled(false);
  EXPECT_TRUE(TSingletonGestionSaisies::ClicDansSaisie(&modale, edition_));
  fiche_.setEnabled(true);
  // With the form enabled again, the neighbouring button is outside the input.
  EXPECT_FALSE(TSingletonGestionSaisies::ClicDansSaisie(bouton_, edition_));
}

// The flags are combined as alternatives: in these rows a single true one keeps the input, and the
// row with none ends it. The last row has two set and gives the same answer as one.
TEST(ClicDansSaisie, QuatreRegles) {
  struct Cas {
    const char* nom;
    bool memeFenetre;
    bool modaleAuDessus;
    bool cibleDansSaisie;
    bool dansSurgissante;
    bool garde;
  };
  const std::vector<Cas> cas = {
      {"le champ", true, false, false, false, true},
      {"une fenêtre modale au-dessus", false, true, false, false, true},
      {"un enfant du champ", false, false, true, false, true},
      {"un autre contrôle", false, false, false, false, false},
      {"un menu ouvert", false, false, false, true, true},
      {"la liste d'un combo, modale au-dessus", false, true, false, true, true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(
        TSingletonGestionSaisies::ClicDansSaisie(c.memeFenetre, c.modaleAuDessus, c.cibleDansSaisie, c.dansSurgissante),
        c.garde)
        << c.nom;
}

// The left button is watched on press and double click but not on release, while right and middle
// are watched on all three. Outside the client area, as on a title bar, a left press counts and a
// right one does not. The back button and plain moves are ignored.
TEST(GestionSaisiesSouris, EvenementsSurveilles) {
  struct Cas {
    QEvent::Type type;
    Qt::MouseButton bouton;
    bool surveille;
  };
  const std::vector<Cas> cas = {
      {QEvent::MouseButtonPress, Qt::LeftButton, true},
      {QEvent::MouseButtonDblClick, Qt::LeftButton, true},
      {QEvent::MouseButtonRelease, Qt::LeftButton, false},
      {QEvent::MouseButtonPress, Qt::RightButton, true},
      {QEvent::MouseButtonRelease, Qt::RightButton, true},
      {QEvent::MouseButtonDblClick, Qt::RightButton, true},
      {QEvent::MouseButtonPress, Qt::MiddleButton, true},
      {QEvent::MouseButtonRelease, Qt::MiddleButton, true},
      {QEvent::MouseButtonDblClick, Qt::MiddleButton, true},
      {QEvent::MouseButtonPress, Qt::BackButton, false},
      {QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton, true},
      {QEvent::NonClientAreaMouseButtonPress, Qt::RightButton, false},
      {QEvent::MouseMove, Qt::NoButton, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TSingletonGestionSaisies::EvenementSourisSurveille(c.type, c.bouton), c.surveille)
        << c.type << " " << c.bouton;
}

TEST_F(GestionSaisies, LaSurveillanceVitAvecLeChamp) {
  EXPECT_FALSE(TSingletonGestionSaisies::SurveillanceInstallee());
  {
    TEnregistrementSaisie enregistrement(champ_.get());
    EXPECT_TRUE(TSingletonGestionSaisies::SurveillanceInstallee());
    EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie().get(), champ_.get());
    // A left release elsewhere is not watched; a right release is.
    QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(2, 2), bouton_->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // No press comes before these releases, so a change of state can only come from the release
    // itself.
    QApplication::sendEvent(bouton_, &relache);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
    QMouseEvent relacheDroit(QEvent::MouseButtonRelease, QPointF(2, 2), bouton_->mapToGlobal(QPointF(2, 2)),
                             Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bouton_, &relacheDroit);
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
  }
  // Leaving the scope removes both the watch and the field, even though the input had already
  // ended through the click.
  EXPECT_FALSE(TSingletonGestionSaisies::SurveillanceInstallee());
  EXPECT_FALSE(TSingletonGestionSaisies::ControleDynamiqueSaisie());
}

TEST_F(GestionSaisies, UnClicDansUnMenuOuUneListeDeComboGardeLaSaisie) {
  auto* combo = new QComboBox(&fiche_);
  combo->addItems({u"un"_qs, u"deux"_qs});
  fiche_.layout()->addWidget(combo);
  combo->show();
  QMenu menu;
  menu.addAction(u"Action"_qs);
  TEnregistrementSaisie enregistrement(champ_.get());
  menu.popup(fiche_.mapToGlobal(QPoint(10, 10)));
  // The popup must really be on screen before it is clicked, otherwise an unchanged state would
  // prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  Cliquer(&menu);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
  // Closed before the list opens, so that the next click is judged with the combo's popup alone.
  menu.hide();
  combo->showPopup();
  // Clicks in an item view arrive at its viewport, which here sits in the popup's own window and
  // not in the form.
  QWidget* liste = combo->view()->viewport();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(liste->window()));
  Cliquer(liste);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
  combo->hidePopup();
  // The combo box itself is another control.
  Cliquer(combo);
  // The state still changes here, so the two popup clicks were tolerated without stopping the
  // watch.
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
}

TEST_F(GestionSaisies, LeTestDeSaisiePeutEtreRemplace) {
  // This function replaces the check for a registered field: none is registered here, yet
  // SortirSiEnSaisie finds an input to end.
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie([] { return true; });
  EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
  // TearDown does not reset this function, so it must be put back here or later tests would find
  // an input in progress.
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
}

}  // namespace
}  // namespace orvane
