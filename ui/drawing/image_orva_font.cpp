/*
 * Paints one icon-font glyph into a drawing zone's buffer. The setters store a value and ask for a
 * repaint; RedessinerTampon draws the optional frame first and the glyph over it, in the square
 * that RectGlyphe works out. A change of resolution comes in through event and rescales a fixed
 * glyph size.
 */
#include "ui/drawing/image_orva_font.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <algorithm>

namespace orvane {

TOvOrvaFontImage::TOvOrvaFontImage(QWidget* parent)
    : TOvCustomDrawingZone(parent),
      FInfo(TypeInfoChar::CreateBasic(C_icon_bug, clNone, efsNormal, rNormal)),
      FDPI(CurrentPPI(parent)) {}

void TOvOrvaFontImage::SetInfoChar(const TypeInfoChar& info) {
  FInfo = info;
  Repeindre();
}

void TOvOrvaFontImage::DefinirGlyphe(TypeCodeChar code, TColor couleur) {
  SetInfoChar(TypeInfoChar::CreateBasic(code, couleur, efsNormal, rNormal));
}

void TOvOrvaFontImage::SetEncadre(bool encadre) {
  FEncadre = encadre;
  Repeindre();
}

void TOvOrvaFontImage::SetGlyphSize(uint16_t taille) {
  FGlyphSize = taille;
  // The size hint depends on the glyph size, so the layout has to be told.
  updateGeometry();
  Repeindre();
}

void TOvOrvaFontImage::SetVerticalAlignment(TVerticalAlignment alignement) {
  FVerticalAlignment = alignement;
  Repeindre();
}

void TOvOrvaFontImage::ChangeScale(int32_t m, int32_t d) {
  if (FGlyphSize == 0 || d == 0) return;
  // Multiplied in 64 bits before dividing: size 16 with m = 144 and d = 96 gives 2304 / 96 = 24.
  const auto taille = static_cast<int64_t>(FGlyphSize) * m / d;
  SetGlyphSize(static_cast<uint16_t>(std::clamp<int64_t>(taille, 0, 65535)));
}

bool TOvOrvaFontImage::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return TOvCustomDrawingZone::event(evenement);
  // The base class handles the event first; the glyph is then rescaled from the old resolution to
  // the new one.
  const bool traite = TOvCustomDrawingZone::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

QSize TOvOrvaFontImage::sizeHint() const {
  return FGlyphSize > 0 ? QSize(FGlyphSize, FGlyphSize) : TOvCustomDrawingZone::sizeHint();
}

QRect TOvOrvaFontImage::RectGlyphe() const {
  const QRect r(0, 0, width(), height());
  const int32_t cote = FGlyphSize > 0 ? FGlyphSize : std::min(r.width(), r.height());
  const int32_t vertical = FVerticalAlignment == taAlignTop      ? kAlignementHaut
                           : FVerticalAlignment == taAlignBottom ? kAlignementBas
                                                                 : kAlignementCentre;
  return RectAligne(cote, cote, r, kAlignementCentre, vertical);
}

void TOvOrvaFontImage::RedessinerTampon() {
  TOvCustomDrawingZone::RedessinerTampon();
  TCanvas* canvas = GetDrawCanvas();
  if (!canvas) return;
  const QRect r(0, 0, width(), height());
  if (FEncadre) {
    canvas->SetBrushColor(CouleurQt(CouleurFondPanneau()));
    canvas->SetPenColor(CouleurQt(CouleurTrait()));
    canvas->Rectangle(r);
  }
  // A copy takes the disabled state, so FInfo keeps its own for when the control is enabled again.
  TypeInfoChar info = FInfo;
  if (!isEnabled()) info.PictoState = efsDisabled;
  canvas->SetFontColor(palette().color(QPalette::WindowText));
  DessinerInfoChar(*canvas, RectGlyphe(), info, kAlignementCentre, kAlignementCentre);
}

}  // namespace orvane
