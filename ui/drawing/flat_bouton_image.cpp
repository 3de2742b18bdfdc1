#include "ui/drawing/flat_bouton_image.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvane {

TOvFlatBoutonImage::TOvFlatBoutonImage(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
}

void TOvFlatBoutonImage::SetGlyph(uint32_t code, const QColor& couleur) {
  FGlyph = code;
  FNomRessource.clear();
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  setFont(police);
  const char32_t caractere = code;
  setText(QString::fromUcs4(&caractere, 1));
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, couleur);
  setPalette(p);
}

void TOvFlatBoutonImage::SetResourceName(const QString& nom) {
  FNomRessource = nom;
  FGlyph = 0;
  setText(QString());
  setAccessibleName(nom);
}

int32_t MettreAEchelle(int32_t taille) {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const double dpi = ecran ? ecran->logicalDotsPerInch() : 96.0;
  return static_cast<int32_t>(taille * dpi / 96.0);
}

}  // namespace orvane
