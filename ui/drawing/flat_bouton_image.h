// The flat button that shows a picture given by its resource name or a
// glyph of the icon font (a code and a colour for the released state,
// another for the pressed one), and the scaling of sizes given for 96 DPI.
// With a group index it is a toggle (every button of the group may be up);
// each state may have its own hint. A caption goes below, right or left of
// the picture; the face is a rectangle, or rounded. With AutoSize (on at
// creation) the button takes its own size: a square of 20 (96-DPI pixels)
// without caption, widened by a one-line caption at its side.
//
//   auto* b = new TOvFlatBoutonImage(parent);
//   b->SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor());   // no colour of its own
//   b->SetGroupIndex(1);
//   b->SetHints(u"Verrouiller"_qs, u"Déverrouiller"_qs);
//   b->SetDown(true);
//
//   auto* texte = new TOvFlatBoutonImage(barre);
//   texte->SetFaceStyle(TOvFlatBoutonImage::fsRounded);
//   texte->SetCaptionLayout(ftlRight);
//   texte->SetCaptionLineCount(1);
//   texte->SetCaption(u"Aide"_qs);
//
// Without the icon font the lock glyphs are drawn by a painter of their
// own; other glyphs fall back to their character. Main thread only.
#pragma once

#include "ui/drawing/mise_a_echelle.h"

#include "ui/drawing/info_char.h"

#include <QColor>
#include <QFont>
#include <QPair>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>

namespace orvane {

// Where the caption goes: below, right or left of the picture.
enum TypeFlatTextLayout : uint8_t { ftlBottom, ftlRight, ftlLeft };

// The family name of the icon font.
inline constexpr char16_t kFamillePoliceIcones[] = u"Orva-Font";

class TOvFlatBoutonImage : public QToolButton {
 public:
  enum TypeFaceStyle : uint8_t { fsRect, fsRoundRect, fsRounded };

  // The bits of the button's state set.
  static constexpr uint8_t kEtatActif = 1;
  static constexpr uint8_t kEtatInactif = 2;
  // The left button went down on it.
  static constexpr uint8_t kEtatPresse = 4;
  static constexpr uint8_t kEtatBas = 8;
  // The pointer is over it; over its picture part.
  static constexpr uint8_t kEtatSurvole = 16;
  static constexpr uint8_t kEtatSurImage = 32;
  // Its highlighted states: bits 2, 4 and 5.
  static constexpr uint8_t kEtatsEnSurbrillance = kEtatPresse | kEtatSurvole | kEtatSurImage;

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

  // The caption; one equal to the object's name counts as none.
  void SetCaption(const QString& legende);
  const QString& Caption() const { return FCaption; }
  bool AvecLegende() const;
  void SetCaptionLayout(TypeFlatTextLayout disposition);
  TypeFlatTextLayout CaptionLayout() const { return FCaptionLayout; }
  // The lines a caption at the side may take (2 at creation).
  void SetCaptionLineCount(int32_t lignes);
  int32_t CaptionLineCount() const { return FCaptionLineCount; }
  void SetFaceStyle(TypeFaceStyle style);
  TypeFaceStyle FaceStyle() const { return FFaceStyle; }
  // The colour of a rounded face (0: the button's own colour).
  void SetFaceColor(TColor couleur);
  TColor FaceColor() const { return FFaceColor; }
  bool DrawButtonFace() const { return !autoRaise(); }
  // The caption's font (the default font at creation).
  void SetPoliceLegende(const QFont& police);
  const QFont& PoliceLegende() const { return FPoliceLegende; }

  // The automatic size: on at creation; setting it on sizes the button.
  void SetAutoSize(bool automatique);
  bool AutoSize() const { return FAutoSize; }
  // The automatic size applies: AutoSize, and no caption or a one-line
  // caption at a side.
  bool TailleAutomatique() const;
  // The size the button takes by itself (see TailleAutomatique).
  QSize TailleAjustee() const;
  // Takes that size when it applies and the button is visible and not
  // aligned to fill its parent; an alignment to a side changes only the
  // other dimension.
  void AjusterTaille();
  // The resolution went from d to m DPI: the button sizes itself again.
  void ChangeScale(int32_t m, int32_t d);

  // The state set (the kEtat bits).
  uint8_t EtatBouton() const;
  // The margin around the picture; where the picture goes.
  int32_t MargeImage() const;
  QRect RectImage() const;
  // The face: the client rectangle, or a square at its left for a glyph
  // button of automatic size without caption that is not square.
  QRect RectFace() const;
  // Runs after the click when the pointer was over the picture part; the
  // button then follows the pointer over it.
  void SetOnImageClick(std::function<void()> surClic);

  QSize sizeHint() const override;

  // Fires on a mouse button pressed over the button, with that button.
  std::function<void(Qt::MouseButton)> SurMouseDown;
  // Fires on a double click with the left button.
  std::function<void()> OnDblClick;

  // The glyph of the current state; 0 when the button shows a picture.
  uint32_t Glyph() const;
  const QString& ResourceName() const { return FNomRessource; }
  // The colour the glyph of the current state is painted in.
  QColor CouleurGlyphe() const;

 protected:
  // Runs after every change of the state set.
  virtual void EtatChange() {}
  bool event(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void nextCheckState() override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  void MettreAJour();
  void RelacherGroupe();
  void ChangerEtat(bool& drapeau, bool valeur);
  // The content is a picture (not a glyph).
  bool ContenuImage() const;
  // The button paints itself whole (a caption or a rounded face).
  bool PeintureComplete() const;
  void Peindre(QPainter& peintre);
  void PeindreLegende(QPainter& peintre, const QRect& image);
  // The side margins (left, right) for a margin.
  QPair<int32_t, int32_t> MargesLaterales(int32_t marge) const;

  // The descriptor of the glyph shown (released or down) when it carries an
  // overlay mark or text.
  const TypeInfoChar* DescripteurSuperpose() const;

  uint32_t FGlyph = 0;
  uint32_t FGlyphEnfonce = 0;
  // The descriptors given whole by SetInfoChars (empty after SetGlyphs).
  TypeInfoChar FInfo = TypeInfoChar::Empty();
  TypeInfoChar FInfoEnfonce = TypeInfoChar::Empty();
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
  bool FPresse = false;
  bool FSurImage = false;
  bool FAutoSize = true;
  bool FClic = false;
  QString FCaption;
  QFont FPoliceLegende;
  TypeFlatTextLayout FCaptionLayout = ftlBottom;
  int32_t FCaptionLineCount = 2;
  TypeFaceStyle FFaceStyle = fsRect;
  TColor FFaceColor = 0;
  int32_t FDPI = 0;
  std::function<void()> FOnImageClick;
  TypeOrvaFontRatio FRatio = rNormal;
  // Until a ratio is given the glyph keeps the button's font size.
  bool FRatioFixe = false;
};

// The flat image button as a plain helper (the spin edits' up and down
// buttons): no behaviour of its own.
class TFlatHelper : public TOvFlatBoutonImage {
 public:
  using TOvFlatBoutonImage::TOvFlatBoutonImage;
};

}  // namespace orvane
