// A small control showing one icon-font glyph (a TypeInfoChar) in its
// client area, optionally framed: a drawing zone that paints its glyph.
//
//   auto* icone = new TOvOrvaFontImage(fiche);
//   icone->DefinirGlyphe(C_icon_cog, clNone);
//   icone->SetGlyphSize(16);           // 0: the smaller side of the control
//
// Main thread only.
#pragma once

#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/info_char.h"

#include <QSize>

#include <cstdint>

namespace orvane {

// Vertical placement of the glyph's square.
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

class TOvOrvaFontImage : public TOvCustomDrawingZone {
 public:
  // The bug pictogram, centred.
  explicit TOvOrvaFontImage(QWidget* parent = nullptr);
  void SetInfoChar(const TypeInfoChar& info);
  const TypeInfoChar& InfoChar() const { return FInfo; }
  void DefinirGlyphe(TypeCodeChar code, TColor couleur);
  void SetEncadre(bool encadre);
  bool Encadre() const { return FEncadre; }
  // The side of the glyph's square; 0 follows the control's smaller side.
  void SetGlyphSize(uint16_t taille);
  uint16_t GlyphSize() const { return FGlyphSize; }
  void SetVerticalAlignment(TVerticalAlignment alignement);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  // A non-zero glyph size follows a change of resolution from d to m.
  void ChangeScale(int32_t m, int32_t d);
  // Where the glyph goes in the client area.
  QRect RectGlyphe() const;
  QSize sizeHint() const override;
  void RedessinerTampon() override;

 protected:
  bool event(QEvent* evenement) override;

 private:
  TypeInfoChar FInfo;
  bool FEncadre = false;
  uint16_t FGlyphSize = 0;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  int32_t FDPI = 0;
};

}  // namespace orvane
