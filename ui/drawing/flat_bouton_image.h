// The flat button that shows a picture given by its resource name (a strip
// of six state pictures, or one picture), a glyph of the icon font (a code
// and a colour for the released state, another for the pressed one), a bold
// text or three dots, and paints itself in six states (EnumFBITypeImage): its
// face, its content, its caption and its focus frame, never through the Qt
// style.
// Its down state, groups and repetition are its own, not Qt's checkable
// state or auto-repeat:
// - without a group index it is never down;
// - in a group (same parent, same index) a click puts it down, a click on
//   the down one lets it up only with AllowAllUp, and one going down brings
//   the others of its group up; the group shares one AllowAllUp;
// - with AutoRepeat, held down it clicks about 450 ms after the press, then
//   every 150 ms, and once more when released over it;
// - highlighted (IActionCmd), it paints as down and its next click is not
//   reported.
// Each state may have its own hint. A caption goes below, right or left of
// the picture; the face is a rectangle, or rounded. With AutoSize (on at
// creation) the button takes its own size: a square of 20 (96-DPI pixels)
// without caption, widened by a one-line caption at its side.
//
//   auto* b = new TOvFlatBoutonImage(parent);
//   b->SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor());   // no colour of its own
//   b->SetGroupIndex(1);
//   b->SetAllowAllUp(true);
//   b->SetHints(u"Verrouiller"_qs, u"Déverrouiller"_qs);
//   b->SetDown(true);
//   QObject::connect(b, &QAbstractButton::clicked, ...);   // OnClick
//
//   auto* texte = new TOvFlatBoutonImage(barre);
//   texte->SetFaceStyle(TOvFlatBoutonImage::fsRounded);
//   texte->SetCaptionLayout(ftlRight);
//   texte->SetCaptionLineCount(1);
//   texte->SetCaption(u"Aide"_qs);
//
// Without the icon font the glyphs that have a drawing of their own show;
// others show nothing. Main thread only.
#pragma once

#include "ui/drawing/skin/mise_a_echelle.h"

#include "ui/drawing/bases/action_cmd.h"
#include "ui/drawing/fonds_etats.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/minuterie.h"

#include "ui/drawing/image_png.h"

#include <QColor>
#include <QFont>
#include <QPair>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

namespace orvane {

class TOvPngImage;

// Where the caption goes: below, right or left of the picture.
enum TypeFlatTextLayout : uint8_t { ftlBottom, ftlRight, ftlLeft };
// The picture is one image, or a horizontal strip of the six state images.
enum TypeButtonStates : uint8_t { bs1Etat, bs6Etats };

// The family name of the icon font.
inline constexpr char16_t kFamillePoliceIcones[] = u"Orva-Font";

class TOvFlatBoutonImage : public QToolButton, public IActionCmd {
 public:
  enum TypeFaceStyle : uint8_t { fsRect, fsRoundRect, fsRounded };
  // What the button shows.
  enum TypeContenu : uint8_t { ctGlyphe, ctPng, ctTexteGras, ctTroisPoints };
  // The repetition: its period, and the ticks before the first click.
  static constexpr int32_t kPeriodeRepetition = 150;
  static constexpr int32_t kTicsAvantRepetition = 2;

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
  // The destroy handler (IActionCmd) first.
  ~TOvFlatBoutonImage() override;

  // Shows the glyph of that code in the colour, pressed or not.
  void SetGlyph(uint32_t code, const QColor& couleur);
  // The glyph and colour of the released and of the pressed state; an
  // invalid colour (clNone) takes the state's glyph colour. A pressed code
  // 0 keeps the released glyph while down.
  void SetGlyphs(uint32_t code, const QColor& couleur, uint32_t codeEnfonce, const QColor& couleurEnfonce);
  // The glyphs of descriptors, for the released and the pressed state (an
  // empty one: the released glyph while down). A descriptor of characters
  // (no code) is painted whole.
  void SetInfoChars(const TypeInfoChar& normal, const TypeInfoChar& enfonce);
  void SetInfoChar(const TypeInfoChar& info) { SetInfoChars(info, TypeInfoChar::Empty()); }
  // Shows the descriptor's text (or glyphs) in bold instead of a picture.
  void SetTexteGras(const TypeInfoChar& texte);
  // The descriptor of the current state (the pressed one while down when it
  // is set); empty for a picture or three dots.
  const TypeInfoChar& InfoChar() const;
  TypeContenu Contenu() const { return FContenu; }
  void SetOrvaFontRatio(TypeOrvaFontRatio ratio);
  TypeOrvaFontRatio OrvaFontRatio() const { return FRatio; }
  // A grouped button that is down goes up on a click only with AllowAllUp;
  // a change is given to the whole group.
  void SetAllowAllUp(bool permis);
  bool AllowAllUp() const { return FAllowAllUp; }
  // A held button repeats its click; off, the repetition stops.
  void SetAutoRepeat(bool repete);
  bool AutoRepeat() const { return FAutoRepeat; }
  // The repetition's timer (tests give one they expire by hand).
  void SetMinuterieRepetition(std::unique_ptr<IMinuterie> minuterie);
  // Shows the named picture, loaded at its own size and cut by ButtonStates
  // (the placeholder strip when there is none); the name shown already is
  // not loaded again.
  void SetResourceName(const QString& nom);
  // Shows a copy of the picture as one image (bs1Etat); without one, nothing
  // is shown. No resource name.
  void SetPngImage(const TOvPngImage* image);
  // Shows three dots on a rectangular face (a browse button).
  void SetThreeDots();
  bool ThreeDots() const { return FContenu == ctTroisPoints; }
  // Whether the picture is a strip of six state images (at creation) or one.
  void SetButtonStates(TypeButtonStates etats);
  TypeButtonStates ButtonStates() const { return FButtonStates; }
  // The picture the state pictures are cut from (null without one).
  const TOvPngImage* ImageComplete() const { return FImageComplete.get(); }
  // The picture of that state, cut from the full picture (the placeholder
  // strip's when there is none) at the screen's resolution.
  const TOvPngImage* ImageEtat(EnumFBITypeImage etat) const;

  // The down state: only a grouped button goes down, and then puts the
  // others of its group up; any button goes up.
  void SetDown(bool enfonce);
  bool GetDown() const { return FBas; }
  // SetDown without reporting a click.
  void SetDownSansClic(bool enfonce);
  // A group index other than 0 lets the button stay down.
  void SetGroupIndex(int32_t groupe) { FGroupe = groupe; }
  int32_t GroupIndex() const { return FGroupe; }
  // The click: the group rule (see above), then, unless a highlighted
  // press asked to skip it, OnClick (the clicked signal) and, over the
  // picture part, OnImageClick. Enter, Space and a release over the button
  // come here; QAbstractButton::click applies the group rule too.
  virtual void Click();
  // Whether the button's face is drawn (off: flat, only the glyph or picture).
  void SetDrawButtonFace(bool dessiner);
  void SetTabStop(bool tabStop);
  // The hints of the released and of the pressed state (HintUp, HintDown);
  // empty, the button's own tooltip shows.
  void SetHints(const QString& hintRelache, const QString& hintEnfonce);
  const QString& HintUp() const { return FHintRelache; }
  const QString& HintDown() const { return FHintEnfonce; }
  // The hint of the current state (none while highlighted).
  QString HintEtat() const;
  // Adjusts the hint's text before it shows.
  std::function<void(TOvFlatBoutonImage* sender, QString& texte)> OnHint;
  // Inverted colours: the glyph painted white, and in the face colour
  // (FaceColor, else the button's) while pressed, down or under the pointer.
  void SetInvertedColors(bool inversees);
  bool InvertedColors() const { return FInvertedColors; }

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
  bool DrawButtonFace() const { return FDessinerFace; }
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
  // The look of the state set: disabled, else pressed (click), else hot
  // (down or not), else down or normal.
  EnumFBITypeImage EtatVisuel() const;
  // The look painted: down while highlighted, else EtatVisuel.
  EnumFBITypeImage EtatPeint() const { return FSurbrillance ? FBITI_Down : EtatVisuel(); }
  bool Highlighted() const { return FSurbrillance; }
  // Frees the button once the events in progress are done.
  void LibererPlusTard();
  // The margin around the picture; where the picture goes.
  int32_t MargeImage() const;
  QRect RectImage() const;
  // The face: the client rectangle, or a square at its left for a glyph
  // button of automatic size without caption that is not square.
  QRect RectFace() const;
  // Runs after the click when the pointer was over the picture part; the
  // button then follows the pointer over it.
  void SetOnImageClick(std::function<void()> surClic);
  // Paints the background instead of the face (see PeindreFondPerso).
  std::function<void(TOvFlatBoutonImage* sender, QPainter& peintre, EnumFBITypeImage etat)> OnCustomBkg;
  // Runs after every paint.
  std::function<void(TOvFlatBoutonImage* sender)> OnPaint;
  // Whether the focus frame may be drawn: not while pressed, not on a
  // rounded face, not without TabStop.
  virtual bool AfficherCadreFocus() const;
  // OnCustomBkg when there is one; whether it painted.
  virtual bool PeindreFondPerso(QPainter& peintre, EnumFBITypeImage etat);

  QSize sizeHint() const override;

  // Fires on a mouse button pressed over the button, with that button.
  std::function<void(Qt::MouseButton)> SurMouseDown;
  // Fire after the button's own handling of the mouse (OnMouseMove,
  // OnMouseUp), with the event.
  std::function<void(QMouseEvent* evenement)> OnMouseMove;
  std::function<void(QMouseEvent* evenement)> OnMouseUp;
  // Fires on a double click with the left button.
  std::function<void()> OnDblClick;

  // The glyph of the current state; 0 when the button shows no glyph.
  uint32_t Glyph() const;
  const QString& ResourceName() const { return FNomRessource; }
  // How many pictures were loaded by SetResourceName.
  int32_t Chargements() const { return FChargements; }
  // The colour the glyph is given before the state's colours apply: with
  // inverted colours white, or the face colour while pressed, down or under
  // the pointer; else the glyph's own (the state's glyph colour without one).
  QColor CouleurGlyphe() const;

  // IInterface: the button is owned by its parent; references only count.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return ++FReferences; }
  int32_t _Release() override { return --FReferences; }
  // IActionCmd
  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  void SetVisible(bool visible) override { setVisible(visible); }
  // Replaces the click handler given here before (other connections stay).
  void SetOnClick(TSurActionCmd evenement) override;
  void SetHint(const QString& hint) override { setToolTip(hint); }
  void SetShowHint(bool montrer) override { FShowHint = montrer; }
  void SetOnDestroy(TSurActionCmd evenement) override { FOnDestroy = std::move(evenement); }
  void BeginHighlight() override;
  void EndHighlight() override;
  QRect GetScreenRect() override { return QRect(mapToGlobal(QPoint(0, 0)), size()); }
  QPoint GetDropDownPoint() override { return mapToGlobal(QPoint(0, height())); }

 protected:
  // Runs after every change of the state set.
  virtual void EtatChange() {}
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  bool event(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void nextCheckState() override;
  void checkStateSet() override {}
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  void MettreAJour();
  // Gives the down button and AllowAllUp to the others of the group.
  void NotifierGroupe();
  void SurBoutonGroupe(TOvFlatBoutonImage* emetteur);
  // The down bit by the click's rule; the state and the group follow.
  void RegleGroupe();
  void ChangerEtat(bool& drapeau, bool valeur);
  // A left press: pressed (unless a down picture), not hot; a highlighted
  // button's next click is skipped.
  void Appuyer();
  // The repetition's tick: a click every tick past the first two while a
  // mouse button is held over the button; else it stops.
  void TicRepetition();
  void ArreterRepetition();
  // The pointer over the button, as the screens provider reads it.
  bool SourisDedans() const;
  // The content is a picture (not a glyph).
  bool ContenuImage() const { return FContenu == ctPng; }
  // Shows that content with no glyph and no picture of its own.
  void ChangerContenu(TypeContenu contenu);
  // The state pictures freed (errors swallowed).
  void LibererImagesEtats();
  // The size of the state picture of the current look (96-DPI pixels).
  QSize TailleImage() const;
  void Peindre(QPainter& peintre);
  // The background; false when the state's fill must not cover it (a
  // rounded or custom background).
  bool PeindreFace(TCanvas canvas, EnumFBITypeImage etat, const QRect& face);
  void PeindreGlyphe(TCanvas canvas, EnumFBITypeImage etat, const QRect& image);
  void PeindreLegende(QPainter& peintre, const QRect& image, const QColor& texte);
  // The side margins (left, right) for a margin.
  QPair<int32_t, int32_t> MargesLaterales(int32_t marge) const;

  // The glyph and the pressed glyph (empty: none).
  TypeInfoChar FInfo = TypeInfoChar::Empty();
  TypeInfoChar FInfoEnfonce = TypeInfoChar::Empty();
  TypeContenu FContenu = ctPng;
  TypeButtonStates FButtonStates = bs6Etats;
  QString FNomRessource;
  // The picture (a strip of states or one image) and the states cut from it.
  std::unique_ptr<TOvPngImage> FImageComplete;
  mutable TGraphicsEtats FImagesEtats;
  // The placeholder strip shown while there is no picture.
  mutable std::unique_ptr<TOvPngImage> FImageSecours;
  int32_t FChargements = 0;
  QString FHintRelache;
  QString FHintEnfonce;
  int32_t FGroupe = 0;
  bool FInvertedColors = false;
  bool FDessinerFace = true;
  bool FSurvole = false;
  bool FAllowAllUp = false;
  bool FPresse = false;
  bool FSurImage = false;
  bool FAutoSize = true;
  bool FBas = false;
  bool FAutoRepeat = false;
  bool FSurbrillance = false;
  bool FSupprimerClic = false;
  // A left press on the button waits for its release.
  bool FClicEnCours = false;
  bool FShowHint = true;
  // The tooltip is being set to the state's hint.
  bool FMajHint = false;
  // SetDownSansClic is running.
  int32_t FSansClic = 0;
  // The hint given to the widget itself (shown while highlighted).
  QString FHintPlateforme;
  int32_t FRepetitions = 0;
  int32_t FReferences = 0;
  std::unique_ptr<IMinuterie> FMinuterie;
  QMetaObject::Connection FConnexionClic;
  TSurActionCmd FOnDestroy;
  QString FCaption;
  QFont FPoliceLegende;
  TypeFlatTextLayout FCaptionLayout = ftlBottom;
  int32_t FCaptionLineCount = 2;
  TypeFaceStyle FFaceStyle = fsRect;
  TColor FFaceColor = 0;
  int32_t FDPI = 0;
  std::function<void()> FOnImageClick;
  TypeOrvaFontRatio FRatio = rNormal;
};

// The flat image button as a plain helper (the spin edits' up and down
// buttons): no behaviour of its own.
class TFlatHelper : public TOvFlatBoutonImage {
 public:
  using TOvFlatBoutonImage::TOvFlatBoutonImage;
};

}  // namespace orvane
