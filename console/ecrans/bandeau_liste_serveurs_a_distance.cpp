/*
 * Shows one bold caption in a fixed-height strip at the top of a banner whose height may vary
 * between two bounds.
 */
#include "console/ecrans/bandeau_liste_serveurs_a_distance.h"

#include "ui/drawing/skin/mise_a_echelle.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int32_t kHauteurPanelEtat = 70;
constexpr int32_t kGaucheLabel = 13;
constexpr int32_t kHautLabel = 12;
constexpr int32_t kTaillePolice = 18;

}  // namespace

TFrameBandeauListeServeursADistance::TFrameBandeauListeServeursADistance(QWidget* proprietaire, const QString& titre)
    : TOvSkinFrame(proprietaire) {
  setMinimumHeight(MettreAEchelle(kHauteurMinBandeauListe));
  setMaximumHeight(MettreAEchelle(kHauteurMaxBandeauListe));
  resize(width(), MettreAEchelle(kHauteurBandeauListe));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FPanelEtat = new QWidget(this);
  FPanelEtat->setFixedHeight(MettreAEchelle(kHauteurPanelEtat));
  disposition->addWidget(FPanelEtat);
  // The stretch takes the height left under the strip, which therefore stays at the top: before
  // scaling, a banner of 95 leaves 95 - 70 = 25 empty.
  disposition->addStretch(1);
  FLabel = new QLabel(titre.isEmpty() ? SGestionServeursAdministresADistance.Charger() : titre, FPanelEtat);
  QFont police = FLabel->font();
  police.setPointSize(kTaillePolice);
  police.setBold(true);
  FLabel->setFont(police);
  // The caption belongs to no layout, so it takes its size from its text here. This must follow
  // the font change, or the label would keep the size computed for the previous font.
  FLabel->adjustSize();
  FLabel->move(MettreAEchelle(kGaucheLabel), MettreAEchelle(kHautLabel));
}

std::vector<TypeInfosMenus> TFrameBandeauListeServeursADistance::ConstruireMenus() { return {}; }

QSize TFrameBandeauListeServeursADistance::sizeHint() const {
  return {TOvSkinFrame::sizeHint().width(), MettreAEchelle(kHauteurBandeauListe)};
}

}  // namespace orvane
