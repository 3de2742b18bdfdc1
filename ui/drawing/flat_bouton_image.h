// The flat button that shows a glyph of the icon font (a code and a colour)
// or a named picture, and the scaling of sizes given for 96 DPI.
//
//   auto* b = new TOvFlatBoutonImage(parent);
//   b->SetGlyph(61459, QColor(Qt::darkGray));
//   b->setFixedSize(MettreAEchelle(24), MettreAEchelle(24));
//
// Without the icon font (it may be missing) the glyph's character is drawn in
// the default font. Main thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QToolButton>

#include <cstdint>

namespace orvane {

// The family name of the icon font.
inline constexpr char16_t kFamillePoliceIcones[] = u"OrvaFont";

class TOvFlatBoutonImage : public QToolButton {
 public:
  explicit TOvFlatBoutonImage(QWidget* parent = nullptr);

  // Shows the glyph of that code in the colour.
  void SetGlyph(uint32_t code, const QColor& couleur);
  // Shows the named picture (the name is its accessible name until the
  // image cache draws it).
  void SetResourceName(const QString& nom);

  uint32_t Glyph() const { return FGlyph; }
  const QString& ResourceName() const { return FNomRessource; }

 private:
  uint32_t FGlyph = 0;
  QString FNomRessource;
};

// A size given for 96 DPI at the screen's DPI, truncated.
int32_t MettreAEchelle(int32_t taille);

}  // namespace orvane
