/*
 * Connects a form to the registered skin manager and turns Qt's dialog result into the toolkit's
 * modal result. Each constructor looks the manager up once, keeps it and has it apply the slot's
 * skin, while done records the result that ExecuterModal returns after the loop. The page control
 * works with a private tab bar whose height it sets and rescales.
 */
#include "ui/forms/fiches/fiche_skin.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>

namespace orvane {

IPtr<IGestionSkin> GestionSkinEnregistree() {
  IPtr<IGestionSkin> skin;
  TSingletonDictionnaireExtensions::TryGetExtension(skin);
  return skin;
}

TOvSkinForm::TOvSkinForm(QWidget* proprietaire, int32_t slotSkin)
    : TOvCustomForm(proprietaire),
      TDelegationSkinnable(this),
      FSlotSkin(slotSkin),
      FGestionSkin(GestionSkinEnregistree()) {
  InitialiserSkin();
}

TOvSkinForm::TOvSkinForm(QWidget* proprietaire, const QString& caption, int32_t slotSkin)
    : TOvCustomForm(proprietaire, SansSubstitution{}),
      TDelegationSkinnable(this),
      FSlotSkin(slotSkin),
      FGestionSkin(GestionSkinEnregistree()) {
  setWindowTitle(caption);
  InitialiserSkin();
}

void TOvSkinForm::InitialiserSkin() {
  // Set before the skin is applied, so that data arriving during AppliquerSkin already finds the
  // hook. OnPostInitSkinData is still empty then; a handler assigned after construction sees later
  // data only.
  Skinnable().OnInitialiseSkinData = [this](TOvSkinData* skinData) {
    if (OnPostInitSkinData) OnPostInitSkinData(skinData);
  };
  if (FGestionSkin) FGestionSkin->AppliquerSkin(this, FSlotSkin);
}

TOvSkinForm::~TOvSkinForm() { MarquerDestruction(); }

int32_t TOvSkinForm::ExecuterModal() {
  // Cleared so that the result of an earlier show cannot be returned again.
  FModalResult = 0;
  exec();
  if (FModalResult == 0) FModalResult = kResultatAnnuler;
  return FModalResult;
}

void TOvSkinForm::SetModalResult(int32_t resultat) {
  if (resultat != 0) done(resultat);
}

void TOvSkinForm::done(int resultat) {
  // QDialog's reject (Escape, the window closed) gives 0: cancel.
  FModalResult = resultat == QDialog::Rejected ? kResultatAnnuler : resultat;
  // Comes last because it ends the dialog and emits its signals, whose handlers can then read the
  // new result.
  TOvCustomForm::done(resultat);
}

namespace {

// A tab bar whose tabs are of a fixed height.
class TBarreOnglets : public QTabBar {
 public:
  explicit TBarreOnglets(QWidget* parent) : QTabBar(parent) {}
  int32_t Hauteur = 20;

 protected:
  // With tabs on the left or right, the bar's thickness is the tab's width, so that side is fixed
  // instead.
  QSize tabSizeHint(int index) const override {
    QSize taille = QTabBar::tabSizeHint(index);
    const bool vertical =
        shape() == RoundedWest || shape() == RoundedEast || shape() == TriangularWest || shape() == TriangularEast;
    (vertical ? taille.rwidth() : taille.rheight()) = Hauteur;
    return taille;
  }
};

}  // namespace

TOvPageControl::TOvPageControl(QWidget* proprietaire) : QTabWidget(proprietaire) {
  // Must precede SetTabHeight, which would otherwise find no bar of this type.
  setTabBar(new TBarreOnglets(this));
  SetTabHeight(20);
  QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (SurChangement) SurChangement(index);
  });
}

void TOvPageControl::SetTabHeight(int32_t hauteur) {
  FTabHeight = hauteur;
  if (auto* barre = dynamic_cast<TBarreOnglets*>(tabBar())) {
    barre->Hauteur = hauteur;
    // The tab bar measures its tabs again.
    QEvent changement(QEvent::StyleChange);
    QCoreApplication::sendEvent(barre, &changement);
  }
  updateGeometry();
}

void TOvPageControl::ChangeScale(int32_t m, int32_t d) {
  if (d == 0) return;
  // Rounds to nearest, in 64 bits: 144 over 96 gives (2880 + 48) / 96 = 30.
  SetTabHeight(static_cast<int32_t>((static_cast<int64_t>(20) * m + d / 2) / d));
}

}  // namespace orvane
