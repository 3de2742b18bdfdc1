// The flat button that shows a picture given by its resource name or a
// glyph of the icon font (a code and a colour for the released state,
// another for the pressed one), and the scaling of sizes given for 96 DPI.
// With a group index it is a toggle (every button of the group may be up);
// each state may have its own hint.
//
//   auto* b = new TOvFlatBoutonImage(parent);
//   b->SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor());   // no colour of its own
//   b->SetGroupIndex(1);
//   b->SetHints(u"Verrouiller"_qs, u"Déverrouiller"_qs);
//   b->SetDown(true);
//
// Without the icon font the lock glyphs are drawn by a painter of their
// own; other glyphs fall back to their character. Main thread only.
#pragma once

#include "ui/drawing/mise_a_echelle.h"

#include "ui/drawing/info_char.h"

#include <QColor>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>

namespace orvane {

// The glyph's size over the button's height, from the smallest to the
// largest.
enum TypeOrvaFontRatio : uint8_t { rPetit, rMoyen, rGrand };

// The family name of the icon font.
inline constexpr char16_t kFamillePoliceIcones[] = u"Orva-Font";

class TOvFlatBoutonImage : public QToolButton {
 public:
  explicit TOvFlatBoutonImage(QWidget* parent = nullptr);

  // Shows the glyph of that code in the colour, pressed or not.
  void SetGlyph(uint32_t code, const QColor& couleur);
  // The glyph and colour of the released and of the pressed state; an
  // invalid colour (clNone) takes the button's text colour.
  void SetGlyphs(uint32_t code, const QColor& couleur, uint32_t codeEnfonce, const QColor& couleurEnfonce);
  // The glyphs of descriptors: their codes and colours (clNone: the
  // default glyph colour), for the released and the pressed state.
  void SetInfoChars(const TypeInfoChar& normal, const TypeInfoChar& enfonce);
  void SetInfoChar(const TypeInfoChar& info) { SetInfoChars(info, info); }
  void SetOrvaFontRatio(TypeOrvaFontRatio ratio);
  TypeOrvaFontRatio OrvaFontRatio() const { return FRatio; }
  // A grouped button that is down goes up on a click only with AllowAllUp.
  void SetAllowAllUp(bool permis) { FAllowAllUp = permis; }
  bool AllowAllUp() const { return FAllowAllUp; }
  // A held button repeats its click.
  void SetAutoRepeat(bool repete) { setAutoRepeat(repete); }
  bool AutoRepeat() const { return autoRepeat(); }
  // Shows the named picture (from the image cache when one is registered).
  void SetResourceName(const QString& nom);

  // The pressed state; a grouped button pressed puts the others of its
  // group (same parent, same group) up.
  void SetDown(bool enfonce);
  bool GetDown() const;
  // A group index other than 0 makes the button a toggle.
  void SetGroupIndex(int32_t groupe);
  int32_t GroupIndex() const { return FGroupe; }
  // Whether the button's face is drawn (off: flat, only the glyph or picture).
  void SetDrawButtonFace(bool dessiner);
  void SetTabStop(bool tabStop);
  // The hints of the released and of the pressed state.
  void SetHints(const QString& hintRelache, const QString& hintEnfonce);
  // The glyph painted in the face colour (white while highlighted).
  void SetGlypheCouleurFace(bool couleurFace);
  bool GlypheCouleurFace() const { return FCouleurFace; }

  // Fires on a mouse button pressed over the button, with that button.
  std::function<void(Qt::MouseButton)> SurMouseDown;

  // The glyph of the current state; 0 when the button shows a picture.
  uint32_t Glyph() const;
  const QString& ResourceName() const { return FNomRessource; }
  // The colour the glyph of the current state is painted in.
  QColor CouleurGlyphe() const;

 protected:
  void nextCheckState() override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  void MettreAJour();
  void RelacherGroupe();

  uint32_t FGlyph = 0;
  uint32_t FGlyphEnfonce = 0;
  QColor FCouleur;
  QColor FCouleurEnfonce;
  QString FNomRessource;
  QString FHintRelache;
  QString FHintEnfonce;
  int32_t FGroupe = 0;
  bool FCouleurFace = false;
  bool FSurvole = false;
  bool FSuitBascule = false;
  bool FAllowAllUp = false;
  TypeOrvaFontRatio FRatio = rMoyen;
  // Until a ratio is given the glyph keeps the button's font size.
  bool FRatioFixe = false;
};

}  // namespace orvane
