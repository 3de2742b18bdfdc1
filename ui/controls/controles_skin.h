// The skinned controls of the dialogs and pages: thin Qt widgets under the
// console's names, with the properties that the forms set (check boxes,
// radio buttons and group boxes have files of their own). A panel
// edit shows a text and is clicked to edit it in place (the click handler
// runs the input over RectangleTexte).
//
//   auto* port = new TOvPanelEdit(page);
//   port->SurClic = [&] { SaisirPortTCP(...); };
//   ChangerCocheSansClic(caseACocher, true);   // SurClic stays silent
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/group_box.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/minuterie.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QString>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;

namespace orvane {

// A control over which an in-place input is laid: where the input goes.
class IControleFacadeEdition {
 public:
  // Kinds of input asked for.
  static constexpr int32_t kGenreTexte = 0;
  static constexpr int32_t kGenreHeure = 2;
  virtual ~IControleFacadeEdition() = default;
  // The input's rectangle, in the control's own coordinates.
  virtual QRect RectangleTexte(int32_t genre) = 0;
};

// The label styles: the font, colours, transparency and cursor of a label.
enum TypeLblStyle : uint8_t { lDefault, lHyperText, LMainInformation, lDark, lWarning };

// Whether a label shows its caption as hint: only when the caption, measured
// at the label's width, is cut (wider, or higher than the label while taller
// than one line of "0").
bool LegendeCoupee(const QSize& label, const QSize& mesure, int32_t hauteurLigne);

// A label whose look comes from its style; its hint follows its caption
// until Hint is set, and shows only when the caption is cut.
class TOvLabel : public QLabel {
 public:
  explicit TOvLabel(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& texte);
  void SetWordWrap(bool valeur) { setWordWrap(valeur); }
  // Stores the style and applies it (also when unchanged).
  void SetLblStyle(TypeLblStyle style);
  TypeLblStyle LblStyle() const { return FLblStyle; }
  // lHyperText, or lDefault.
  void SetHypertexte(bool valeur) { SetLblStyle(valeur ? lHyperText : lDefault); }
  bool Hypertexte() const { return FLblStyle == lHyperText; }
  // Applies the style; hot: the pointer is over the label.
  TOvLabel* AppliquerLblStyle(bool chaud);
  // The font's colour (clWindowText turns into the link colour under lHyperText).
  void SetCouleurPolice(TColor couleur);
  TColor CouleurPolice() const { return FPolice.Couleur; }
  // Opaque labels paint their background in Color.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  // The hint; once set, it no longer follows the caption.
  QString Hint() const { return FHint; }
  void SetHint(const QString& hint);
  bool HintSuitLegende() const { return FHintSuitLegende; }
  // The cursor follows the style while not set by hand.
  void SetCurseurSuitStyle(bool valeur) { FCurseurSuitStyle = valeur; }
  // Fits its size to its caption at each change.
  void SetAutoSize(bool valeur);
  bool AutoSize() const { return FAutoSize; }
  // The caption written bottom to top.
  void SetVertical(bool valeur);
  bool Vertical() const { return FVertical; }
  // The alignment in its parent (Qt's dock areas: none, left, right, top,
  // bottom); kept for CalculerTaille.
  void SetAlign(int32_t align) { FAlign = align; }
  int32_t Align() const { return FAlign; }
  // The client rectangle the label needs at that width, Align and AutoSize
  // left as they were.
  QRect CalculerTaille(int32_t largeur, bool desaligner);
  // The hint shown now: the hint text, or nothing when the caption that it
  // follows fits.
  QString HintAffiche() const;
  // The resolution went from d to m DPI: an auto-sized label fits its
  // bounds again. Called at a change of screen that changes the resolution.
  void ChangeScale(int32_t m, int32_t d);
  QSize sizeHint() const override;
  std::function<void()> SurClic;
  // Runs before a hint shows, with its text (may change it).
  std::function<void(QString& hint)> OnHint;

 protected:
  bool event(QEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TypeLblStyle FLblStyle = lDefault;
  bool FGarde = false;
  bool FHintSuitLegende = true;
  bool FCurseurSuitStyle = true;
  bool FTransparent = true;
  bool FAutoSize = false;
  bool FVertical = false;
  bool FChaud = false;
  int32_t FAlign = 0;
  int32_t FDPI = 0;
  TColor FColor = clNone;
  QString FHint;
  TPolice FPolice;
};

// The lefts of a button row sorted by left after the calling button changed
// width: packed towards the right (the rightmost never moves, members right
// of the caller keep their place) or the left, with the gap between.
std::vector<int32_t> GauchesGroupeAligne(std::vector<int32_t> gauches, const std::vector<int32_t>& largeurs,
                                         size_t appelant, TLeftRight cote, int32_t ecart);
// A button's size for its measured caption, in 96-DPI sizes scaled by the
// function: 2 x 15 beside the caption, 8 above, at least 69 x 22. A button
// with an icon counts the icon and kEcartIconeLegende with its caption.
inline constexpr int32_t kEcartIconeLegende = 4;
QSize TailleBoutonPourLegende(const QSize& mesure, const std::function<int32_t(int32_t)>& echelle);

// A button with a modal result: clicked in a dialog, it ends the dialog
// with that result. The cancel role makes Escape click it (set it once the
// button is in its window); the default role (SetDefault) makes Enter click
// it unless another button has the focus, which Enter then clicks. It sizes itself to its caption and keeps the
// buttons of its group (same GroupeAlignementIndex, same parent) packed.
class TOvButton : public QPushButton {
 public:
  explicit TOvButton(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& texte);
  void SetDefault(bool valeur) { setDefault(valeur); }
  void SetCancel(bool valeur);
  bool Cancel() const { return FCancel; }
  void SetModalResult(int32_t resultat) { FModalResult = resultat; }
  int32_t ModalResult() const { return FModalResult; }
  void SetWordWrap(bool valeur);
  bool WordWrap() const { return FWordWrap; }
  void SetAutoSize(bool valeur);
  bool AutoSize() const { return FAutoSize; }
  // Gives the others of the group the same value, without moving them.
  void SetGroupeAlignement(TLeftRight cote);
  TLeftRight GroupeAlignement() const { return FGroupeAlignement; }
  // -1: no group.
  void SetGroupeAlignementIndex(int32_t index);
  int32_t GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  // The parent's buttons of the group (this one included), in child order
  // or sorted by left; whether there is any.
  bool MembresDuGroupe(std::vector<TOvButton*>& membres, bool trie) const;
  // Sizes the button to its caption (keeping the edge of its packing side),
  // then packs its group.
  void AjusterTaille();
  void AlignerGroupe();
  QSize TailleCalculee() const { return FTailleCalculee; }
  // The resolution went from d to m DPI: an auto-sized button sizes itself
  // again. Called at a change of screen that changes the resolution.
  void ChangeScale(int32_t m, int32_t d);

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  // Enter on the focused button clicks it, whichever button is the default.
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  bool FCancel = false;
  bool FWordWrap = false;
  bool FAutoSize = true;
  int32_t FModalResult = 0;
  TLeftRight FGroupeAlignement = taRightJustify;
  int32_t FGroupeAlignementIndex = -1;
  int32_t FDPI = 0;
  QSize FTailleCalculee;
};

// The scroll codes of a scroll bar's steps.
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// The scrolling sequences of a scroll bar: begun by a line or page step or
// a first track step, ended by the other codes or 250 ms after the last of
// several line or page steps.
class TSequenceDefilement {
 public:
  explicit TSequenceDefilement(std::unique_ptr<IMinuterie> minuterie);
  ~TSequenceDefilement();
  void Etape(TScrollCode code);
  bool EnSequence() const { return FEnSequence; }
  std::function<void()> SurDebut;
  std::function<void()> SurFin;
  static constexpr int32_t kDelaiFin = 250;

 private:
  void Commencer();
  void Terminer();
  std::unique_ptr<IMinuterie> FMinuterie;
  bool FEnSequence = false;
  std::optional<TScrollCode> FPrecedent;
};

// A scroll bar that reports its scrolling sequences. Its look: no double
// buffering, no 3-D edges, no style elements (set again once polished).
class TOvScrollBar : public QScrollBar, public TApparence3D {
 public:
  explicit TOvScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr,
                        std::unique_ptr<IMinuterie> minuterie = nullptr);
  // Feeds a step (as the bar's own actions do): OnScroll gets the position
  // that the step proposes and may change it; the bar takes what it answers.
  void Defiler(TScrollCode code);
  // Range, page and position at once, as a platform scroll bar counts
  // them: the position runs from minimum to maximum - page + 1.
  void SetParametres(int32_t minimum, int32_t maximum, int32_t page, int32_t position);
  int32_t Maximum() const { return maximum() + pageStep() - 1; }
  bool EnSequence() const { return FSequence.EnSequence(); }
  std::function<void(QObject* sender)> OnBeginScroll;
  std::function<void(QObject* sender)> OnEndScroll;
  std::function<void(QObject* sender, TScrollCode code, int32_t& position)> OnScroll;
  // Asked before each change of position; clearing accepte keeps OnChange
  // from running.
  std::function<void(QObject* sender, bool& accepte)> OnBeforeChange;
  std::function<void(QObject* sender)> OnChange;
  // The pointer moved over the bar, a button held or not.
  std::function<void(QMouseEvent* evenement)> OnMouseMove;

 protected:
  bool event(QEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  // Disabled, the bar shows its arrows and track without a thumb, whatever
  // range and position it keeps.
  void paintEvent(QPaintEvent* evenement) override;
  void sliderChange(SliderChange changement) override;

 private:
  TSequenceDefilement FSequence;
};

// The text over a progress bar: the caption; else with the percentage on
// and a non-empty range "<n>%"; else nothing.
QString TexteBarreProgression(const QString& legende, bool pourCent, int32_t minimum, int32_t maximum,
                              int32_t position);

class TOvProgressBar : public QProgressBar, public TApparencePubliee {
 public:
  explicit TOvProgressBar(QWidget* parent = nullptr);
  QString Text() const { return FTexte; }
  void SetText(const QString& texte);
  bool ShowPerCent() const { return FShowPerCent; }
  void SetShowPerCent(bool valeur);
  // What the bar writes over itself.
  QString TexteAffiche() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  QString FTexte;
  bool FShowPerCent = true;
};

class TOvListView : public QTreeView {
 public:
  explicit TOvListView(QWidget* parent = nullptr);
};

// A horizontal slider with its ticks below, in the standard look.
class TOvTrackBar : public QSlider, public TApparencePubliee {
 public:
  explicit TOvTrackBar(QWidget* parent = nullptr);
  int32_t Position() const { return value(); }
  void SetPosition(int32_t position) { setValue(position); }
  void SetMin(int32_t minimum) { setMinimum(minimum); }
  void SetMax(int32_t maximum) { setMaximum(maximum); }
};

// A panel drawn as a one-line edit, one standard input height high, that
// shows a text and is clicked to edit it in place over RectangleTexte.
class TOvPanelEdit : public QFrame, public IControleFacadeEdition {
 public:
  explicit TOvPanelEdit(QWidget* parent = nullptr);
  QString Text() const { return FTexte; }
  void SetText(const QString& texte);
  void SetHint(const QString& hint) { setToolTip(hint); }
  // The text's alignment: 0 left, 1 right, 2 centred.
  void SetAlignment(int32_t alignement);
  // From x = 3 to the width - 3, as high as "0", centred vertically.
  QRect RectangleTexte(int32_t genre) override;
  // Runs on a left click (and on Enter or Space while focused).
  std::function<void()> SurClic;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  QString FTexte;
  int32_t FAlignement = 0;
};

// Paints a splitter's two lines: vertical, at x = 3 and, white, x = 4;
// else at y = 3 and 4. Darker while the pointer is over it.
void DessinerSplitter(TCanvas canvas, const QSize& taille, bool vertical, bool survole);

// A splitter between two aligned areas: 8 pixels thick once aligned, it
// resizes the neighbour before it (in its alignment) while dragged.
class TOvSplitter : public QWidget {
 public:
  explicit TOvSplitter(QWidget* parent = nullptr);
  // Aligns the splitter and takes the matching split cursor and thickness.
  void SetAlign(uint8_t align);
  bool Survole() const { return FSurvole; }
  // The control that the splitter resizes (null: none).
  QWidget* Voisin() const;
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  bool Vertical() const;
  bool FSurvole = false;
  QPointer<QWidget> FVoisin;
  QPoint FDepart;
  QSize FTailleDepart;
};

// A 2-pixel separator line: vertical (its left line) or horizontal (its top
// line); it keeps that thickness whatever size it is given.
class TOvLineSep : public QWidget {
 public:
  explicit TOvLineSep(QWidget* parent = nullptr);
  void SetVertical(bool vertical);
  bool Vertical() const { return FVertical; }
  // The shape cannot be changed: always false.
  bool Shape() const { return FCache; }
  bool Style() const { return FCache; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void Epaisseur();
  bool FCache = false;
  bool FVertical = false;
};

}  // namespace orvane
