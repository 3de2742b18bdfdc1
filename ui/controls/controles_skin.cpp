/*
 * Implements the skinned basic controls: labels, buttons, scroll and progress bars, splitters,
 * separators and a clickable edit-like panel. Each constructor applies the control's look; setters
 * then store a value and repaint, resize or realign as needed. Geometry and text rules such as
 * LegendeCoupee, GauchesGroupeAligne and TexteBarreProgression are free functions working on plain
 * values, which the widgets feed with their current state. Buttons sharing a parent and a group
 * index move together, and a splitter resizes the neighbour it touches before having the parent
 * laid out again. Scroll actions pass through TSequenceDefilement, which brackets them with begin
 * and end events.
 */
#include "ui/controls/controles_skin.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/style_standard.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace orvane {

// The width must fit, but a label lower than its text is accepted when the text is a single line.
// With a line height of 13, a text of 80 x 13 in a label of 100 x 10 counts as whole, while a text
// of 120 x 13 is cut.
bool LegendeCoupee(const QSize& label, const QSize& mesure, int32_t hauteurLigne) {
  const bool tient =
      label.width() >= mesure.width() && (label.height() >= mesure.height() || mesure.height() <= hauteurLigne);
  return !tient;
}

TOvLabel::TOvLabel(QWidget* parent) : QLabel(parent), FDPI(CurrentPPI(parent)) {
  setTextFormat(Qt::PlainText);
  resize(20, height());
  AppliquerLblStyle(false);
  SetStyleElements(this, seBorder);
}

void TOvLabel::SetCaption(const QString& texte) {
  setText(texte);
  // The hint copies the caption until SetHint is called; HintAffiche then uses this link to show
  // the copy just when the caption is cut.
  if (FHintSuitLegende) FHint = texte;
  if (FAutoSize) adjustSize();
  update();
}

void TOvLabel::SetHint(const QString& hint) {
  FHint = hint;
  // Any call breaks the link with the caption, an empty hint included, so SetHint with an empty
  // text leaves the label without a hint of its own.
  FHintSuitLegende = false;
}

void TOvLabel::SetLblStyle(TypeLblStyle style) {
  FLblStyle = style;
  AppliquerLblStyle(false);
}

void TOvLabel::SetCouleurPolice(TColor couleur) {
  FPolice.Couleur = couleur;
  // The hyperlink style keeps FPolice.Couleur and swaps clWindowText for the link colour, so it
  // can be applied again. The other styles rebuild the font with their own colour and would
  // overwrite the one just given, hence the direct route.
  if (FLblStyle == lHyperText)
    AppliquerLblStyle(false);
  else
    AppliquerPolice(this, FPolice);
}

// Rebuilds font, colours, transparency and cursor from the style. chaud matters to lHyperText
// alone, where it underlines the text while the label is enabled. FGarde makes a call arriving
// during another one return at once, so every path must reach the line that clears it.
TOvLabel* TOvLabel::AppliquerLblStyle(bool chaud) {
  if (FGarde) return this;
  FGarde = true;
  switch (FLblStyle) {
    case lHyperText: {
      QFont police = FPolice.Police;
      police.setFamily(u"Arial"_qs);
      police.setUnderline(chaud && isEnabled());
      FPolice.Police = police;
      // A colour chosen through SetCouleurPolice is kept; just the default window text colour
      // becomes the link colour.
      if (FPolice.Couleur == clWindowText) FPolice.Couleur = CouleurLien();
      break;
    }
    case LMainInformation: InitialiserPolice(&FPolice, fsBold, 8, CouleurTexte(isEnabled())); break;
    case lDark:
      InitialiserPolice(&FPolice, 0, 8, CouleurTexte(true));
      FColor = CouleurFondNeutre();
      break;
    case lWarning: InitialiserPolice(&FPolice, fsBold, 8, CouleurRouge(false)); break;
    default: InitialiserPolice(&FPolice, 0, 8, CouleurTexte(isEnabled())); break;
  }
  // Each application derives the transparency from the style, so a value given by SetTransparent
  // lasts until the style is next applied.
  FTransparent = FLblStyle != lDark;
  setAutoFillBackground(!FTransparent);
  if (!FTransparent) {
    QPalette p = palette();
    p.setColor(QPalette::Window, CouleurQt(FColor));
    setPalette(p);
  }
  if (FCurseurSuitStyle) setCursor(CurseurEcran(FLblStyle == lHyperText ? kCurseurClic : crDefault));
  AppliquerPolice(this, FPolice);
  update();
  FGarde = false;
  return this;
}

void TOvLabel::SetTransparent(bool valeur) {
  FTransparent = valeur;
  setAutoFillBackground(!valeur);
  // SetColor leaves the palette alone while the label is transparent, so the stored colour has to
  // be applied again when it turns opaque.
  SetColor(FColor);
}

void TOvLabel::SetColor(TColor couleur) {
  FColor = couleur;
  if (!FTransparent && couleur != clNone) {
    QPalette p = palette();
    p.setColor(QPalette::Window, CouleurQt(couleur));
    setPalette(p);
  }
  update();
}

void TOvLabel::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  if (valeur) adjustSize();
}

void TOvLabel::SetVertical(bool valeur) {
  FVertical = valeur;
  // sizeHint swaps its sides with this flag, so layouts must be told to ask for it again.
  updateGeometry();
  if (FAutoSize) adjustSize();
  update();
}

// The label really is resized, and the returned rectangle is its new client area. desaligner sets
// FAlign to 0 for the duration, so the requested width applies whatever the alignment; a width of
// 0 keeps the current one. FAlign and FAutoSize are restored before returning.
QRect TOvLabel::CalculerTaille(int32_t largeur, bool desaligner) {
  const bool autoSize = FAutoSize;
  const int32_t align = FAlign;
  FAutoSize = false;
  if (desaligner) FAlign = 0;
  // Qt's dock areas: 0 none, 1 left, 2 right.
  if (FAlign <= 2 && largeur != 0) resize(largeur, height());
  FAutoSize = true;
  // Wrapped text keeps the width and takes the height that width requires, whereas adjustSize
  // could change both.
  if (wordWrap())
    resize(width(), heightForWidth(width()));
  else
    adjustSize();
  const QRect client = rect();
  if (desaligner) FAlign = align;
  FAutoSize = autoSize;
  return client;
}

QString TOvLabel::HintAffiche() const {
  QString hint = FHint;
  // A hint set through SetHint is returned unconditionally. One that merely repeats the caption is
  // dropped when the caption can be read in full.
  if (FHintSuitLegende && hint == text()) {
    const QFontMetrics mesure(font());
    const int drapeaux = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const QSize taille = mesure.boundingRect(contentsRect(), drapeaux, text()).size();
    if (!LegendeCoupee(size(), taille, mesure.boundingRect(u"0"_qs).height())) hint.clear();
  }
  return hint;
}

void TOvLabel::ChangeScale(int32_t m, int32_t d) {
  if (m != d && FAutoSize) adjustSize();
}

bool TOvLabel::event(QEvent* evenement) {
  if (int32_t ancien = 0; ResolutionChangee(this, evenement, FDPI, ancien)) {
    const bool traite = QLabel::event(evenement);
    ChangeScale(FDPI, ancien);
    return traite;
  }
  if (evenement->type() == QEvent::ToolTip) {
    QString hint = HintAffiche();
    // OnHint runs even when the hint is empty, so it can supply a text as well as change or clear
    // one.
    if (OnHint) OnHint(hint);
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(evenement)->globalPos(), hint, this);
    return true;
  }
  return QLabel::event(evenement);
}

void TOvLabel::enterEvent(QEnterEvent* evenement) {
  QLabel::enterEvent(evenement);
  // The hover state is remembered for changeEvent, which needs it when the label is enabled or
  // disabled under a still pointer.
  FChaud = true;
  if (FLblStyle == lHyperText) AppliquerLblStyle(true);
}

void TOvLabel::leaveEvent(QEvent* evenement) {
  QLabel::leaveEvent(evenement);
  FChaud = false;
  if (FLblStyle == lHyperText) AppliquerLblStyle(false);
}

void TOvLabel::changeEvent(QEvent* evenement) {
  QLabel::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange && FLblStyle == lHyperText) AppliquerLblStyle(FChaud);
}

QSize TOvLabel::sizeHint() const {
  const QSize taille = QLabel::sizeHint();
  // The label is as wide as its text is high: a horizontal hint of 80 x 13 becomes 13 x 80.
  return FVertical ? taille.transposed() : taille;
}

void TOvLabel::mouseReleaseEvent(QMouseEvent* evenement) {
  QLabel::mouseReleaseEvent(evenement);
  // A release outside the label is not a click, so dragging away cancels it.
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && SurClic) SurClic();
}

void TOvLabel::paintEvent(QPaintEvent* evenement) {
  if (!FVertical) {
    QLabel::paintEvent(evenement);
    return;
  }
  QPainter peintre(this);
  // Moving the origin to the bottom left and turning by -90 degrees makes the text run upwards.
  // The x axis then follows the widget's height, which is why the text rectangle takes height and
  // width swapped.
  peintre.translate(0, height());
  peintre.rotate(-90);
  peintre.setPen(palette().color(QPalette::WindowText));
  peintre.drawText(QRect(0, 0, height(), width()), static_cast<int>(alignment()), text());
}

// Packs a row of buttons, given in left-to-right order, from the caller towards the side opposite
// the anchor. Widths 60, 40, 30 at 0, 50, 120 with a gap of 6, left-justified and called by the
// first, give 0, 66, 112. Right-justified and called by the last, they give 8, 74, 120.
std::vector<int32_t> GauchesGroupeAligne(std::vector<int32_t> gauches, const std::vector<int32_t>& largeurs,
                                         size_t appelant, TLeftRight cote, int32_t ecart) {
  const size_t n = gauches.size();
  // A lone button, a caller outside the list or lists of different lengths leave the places as
  // they are.
  if (n < 2 || appelant >= n || largeurs.size() != n) return gauches;
  if (cote == taRightJustify) {
    // Starts at the button before the last, which stays as the anchor, and runs down to 0. Testing
    // before decrementing keeps the unsigned index from wrapping. Going right to left lets each
    // button build on a neighbour already placed.
    for (size_t i = n - 1; i-- > 0;)
      if (i == appelant || gauches[i] <= gauches[appelant]) gauches[i] = gauches[i + 1] - largeurs[i] - ecart;
  } else {
    for (size_t i = 1; i < n; ++i)
      if (i == appelant || gauches[i] >= gauches[appelant]) gauches[i] = gauches[i - 1] + largeurs[i - 1] + ecart;
  }
  return gauches;
}

// Caption plus margins, with a floor on each side. At a scale of 1, a caption of 60 x 13 gives
// max(30 + 60, 69) = 90 by max(8 + 13, 22) = 22.
QSize TailleBoutonPourLegende(const QSize& mesure, const std::function<int32_t(int32_t)>& echelle) {
  return QSize(std::max(2 * echelle(15) + mesure.width(), echelle(69)),
               std::max(echelle(8) + mesure.height(), echelle(22)));
}

TOvButton::TOvButton(QWidget* parent) : QPushButton(parent), FDPI(CurrentPPI(parent)) {
  AppliquerStyleBouton(this);
  // Qt makes buttons in a dialog auto-default; turned off, Enter is handled by keyPressEvent on
  // the focused button.
  setAutoDefault(false);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  AppliquerPolice(this, police);
  resize(MettreAEchelle(69), MettreAEchelle(22));
  // A non-zero FModalResult closes the enclosing dialog with that result. In a window that is not
  // a QDialog, the click has no such effect.
  connect(this, &QPushButton::clicked, this, [this] {
    if (FModalResult == 0) return;
    if (auto* dialogue = qobject_cast<QDialog*>(window())) dialogue->done(FModalResult);
  });
}

void TOvButton::SetCaption(const QString& texte) {
  setText(texte);
  AjusterTaille();
}

void TOvButton::SetWordWrap(bool valeur) {
  FWordWrap = valeur;
  AjusterTaille();
}

void TOvButton::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  AjusterTaille();
}

void TOvButton::SetGroupeAlignement(TLeftRight cote) {
  if (cote == FGroupeAlignement) return;
  FGroupeAlignement = cote;
  if (FGroupeAlignementIndex == -1) return;
  std::vector<TOvButton*> membres;
  MembresDuGroupe(membres, false);
  // The field is written directly in each member, since the setter would search the group again
  // for every one of them. Nothing moves here: the new side counts from the next alignment.
  for (TOvButton* b : membres) b->FGroupeAlignement = cote;
}

void TOvButton::SetGroupeAlignementIndex(int32_t index) {
  if (index == FGroupeAlignementIndex) return;
  // Stored before aligning, because the search for members compares this field. The value -1 means
  // that the button belongs to no group.
  FGroupeAlignementIndex = index;
  if (index != -1) AlignerGroupe();
}

// Members are the parent's direct children with the same index, this button among them; without a
// parent it is alone. Sorting by x gives the order GauchesGroupeAligne needs, and the stable sort
// keeps buttons at the same x in child order.
bool TOvButton::MembresDuGroupe(std::vector<TOvButton*>& membres, bool trie) const {
  membres.clear();
  QWidget* parent = parentWidget();
  if (parent == nullptr) {
    membres.push_back(const_cast<TOvButton*>(this));
  } else {
    for (QObject* enfant : parent->children())
      if (auto* b = dynamic_cast<TOvButton*>(enfant); b && b->FGroupeAlignementIndex == FGroupeAlignementIndex)
        membres.push_back(b);
  }
  if (trie)
    std::stable_sort(membres.begin(), membres.end(),
                     [](const TOvButton* a, const TOvButton* b) { return a->x() < b->x(); });
  return !membres.empty();
}

void TOvButton::AjusterTaille() {
  if (FAutoSize) {
    const int32_t dpi = CurrentPPI(this);
    const auto echelle = [dpi](int32_t n) { return MettreAEchelleDPI(n, dpi); };
    const QFont police = font();
    const uint32_t drapeaux = DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : 0);
    QSize mesure = TailleTexteRect(&police, text(), QRect(0, 0, echelle(width()), height()), drapeaux, kDPIConception);
    // An icon (the elevation shield) stands before the caption, with the style's gap.
    if (!icon().isNull()) mesure.rwidth() += iconSize().width() + echelle(kEcartIconeLegende);
    FTailleCalculee = TailleBoutonPourLegende(mesure, echelle);
    // A right-justified button keeps its right edge: at x 100 with width 69, growing to 90 moves
    // it to 100 + 69 - 90 = 79, and the edge stays at 169.
    const int32_t gauche = FGroupeAlignement == taRightJustify ? x() + width() - FTailleCalculee.width() : x();
    setGeometry(gauche, y(), FTailleCalculee.width(), FTailleCalculee.height());
  }
  // Done even without automatic sizing, and after the resize, since the places of the group depend
  // on the final width.
  if (FGroupeAlignementIndex != -1) AlignerGroupe();
}

void TOvButton::AlignerGroupe() {
  std::vector<TOvButton*> membres;
  if (!MembresDuGroupe(membres, true)) return;
  std::vector<int32_t> gauches;
  std::vector<int32_t> largeurs;
  size_t appelant = 0;
  for (size_t i = 0; i < membres.size(); ++i) {
    gauches.push_back(membres[i]->x());
    largeurs.push_back(membres[i]->width());
    if (membres[i] == this) appelant = i;
  }
  const std::vector<int32_t> places =
      GauchesGroupeAligne(gauches, largeurs, appelant, FGroupeAlignement, MettreAEchelleDPI(6, CurrentPPI(this)));
  for (size_t i = 0; i < membres.size(); ++i)
    if (places[i] != gauches[i]) membres[i]->move(places[i], membres[i]->y());
}

void TOvButton::ChangeScale(int32_t m, int32_t d) {
  if (m != d && FAutoSize) AjusterTaille();
}

bool TOvButton::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return QPushButton::event(evenement);
  const bool traite = QPushButton::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

void TOvButton::changeEvent(QEvent* evenement) {
  QPushButton::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) AjusterTaille();
}

void TOvButton::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
      (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    evenement->accept();
    if (isEnabled()) click();
    return;
  }
  QPushButton::keyPressEvent(evenement);
}

// The filter is placed on the window the button has at the time of the call, so the button must
// already be inside its final window.
void TOvButton::SetCancel(bool valeur) {
  FCancel = valeur;
  if (valeur)
    window()->installEventFilter(this);
  else
    window()->removeEventFilter(this);
}

bool TOvButton::eventFilter(QObject* objet, QEvent* evenement) {
  // Escape reaching the button's window (the focused control left it) clicks it.
  if (FCancel && objet == window() && evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape && isEnabled() && isVisible()) {
    click();
    // Consuming the key keeps the window from handling Escape as well, which in a QDialog would
    // reject it a second time.
    return true;
  }
  return QPushButton::eventFilter(objet, evenement);
}

// The timer is used without a null test and must therefore exist. An expiry that finds no sequence
// running does nothing.
TSequenceDefilement::TSequenceDefilement(std::unique_ptr<IMinuterie> minuterie) : FMinuterie(std::move(minuterie)) {
  FMinuterie->SurExpiration = [this] {
    if (FEnSequence) Terminer();
  };
}

TSequenceDefilement::~TSequenceDefilement() {
  // The callback holds this, so the timer is stopped and the callback removed before the object
  // goes away.
  FMinuterie->Arreter();
  FMinuterie->SurExpiration = nullptr;
}

void TSequenceDefilement::Etape(TScrollCode code) {
  switch (code) {
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
      if (FEnSequence) {
        // Within a running sequence each further step restarts the countdown, so steps that follow
        // closely stay in one sequence.
        FMinuterie->Arreter();
        FMinuterie->Demarrer(kDelaiFin);
      } else {
        Commencer();
      }
      break;
    case scTrack:
      // Only the first of consecutive scTrack codes opens a sequence. For scTrack, scTrack,
      // scPosition, scEndScroll, the begin event comes with the first code and the end event with
      // scPosition; scEndScroll then finds nothing to close.
      if (FPrecedent != scTrack) Commencer();
      break;
    default:
      if (FEnSequence) Terminer();
      break;
  }
  FPrecedent = code;
}

void TSequenceDefilement::Commencer() {
  FEnSequence = true;
  if (SurDebut) SurDebut();
}

void TSequenceDefilement::Terminer() {
  // The flag drops and the timer stops before SurFin is called, so a pending expiry cannot report
  // the same end twice.
  FEnSequence = false;
  FMinuterie->Arreter();
  if (SurFin) SurFin();
}

TOvScrollBar::TOvScrollBar(Qt::Orientation orientation, QWidget* parent, std::unique_ptr<IMinuterie> minuterie)
    : QScrollBar(orientation, parent),
      TApparence3D(this),
      FSequence(minuterie ? std::move(minuterie) : CreerMinuterie(this)) {
  AppliquerStyleStandardEtTaille(this, kStyleElementsAucun);
  SetCtl3D(false);
  SetParentCtl3D(false);
  // OnMouseMove hears the pointer with no button held too.
  setMouseTracking(true);
  // The handlers are tested when the sequence calls them, not here, so they can be assigned after
  // construction.
  FSequence.SurDebut = [this] {
    if (OnBeginScroll) OnBeginScroll(this);
  };
  FSequence.SurFin = [this] {
    if (OnEndScroll) OnEndScroll(this);
  };
  // Qt emits actionTriggered once the slider position has moved but before the value follows,
  // which gives Defiler its chance to correct the position.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    switch (action) {
      case SliderSingleStepAdd: Defiler(scLineDown); break;
      case SliderSingleStepSub: Defiler(scLineUp); break;
      case SliderPageStepAdd: Defiler(scPageDown); break;
      case SliderPageStepSub: Defiler(scPageUp); break;
      case SliderToMinimum: Defiler(scTop); break;
      case SliderToMaximum: Defiler(scBottom); break;
      case SliderMove: Defiler(scTrack); break;
      default: break;
    }
  });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] {
    Defiler(scPosition);
    Defiler(scEndScroll);
  });
}

void TOvScrollBar::Defiler(TScrollCode code) {
  // The sequence is advanced first, so OnBeginScroll comes before the first OnScroll, and
  // OnEndScroll before the OnScroll of the code that ends it.
  FSequence.Etape(code);
  const int32_t proposee = sliderPosition();
  int32_t position = proposee;
  if (OnScroll) OnScroll(this, code, position);
  // Inside an action the slider then settles on this value.
  if (position != proposee) setValue(position);
}

// The maximum counts the last visible unit, so the slider stops one page short: 0 to 99 with a
// page of 10 gives a range of 0 to 90. A page larger than the content, such as 10 for 0 to 4,
// collapses the range to the minimum. The range is set before the value because setValue clamps to
// it.
void TOvScrollBar::SetParametres(int32_t minimum, int32_t maximum, int32_t page, int32_t position) {
  page = std::max(page, 1);
  setRange(minimum, std::max(minimum, maximum - page + 1));
  setPageStep(page);
  setValue(position);
}

bool TOvScrollBar::event(QEvent* evenement) {
  const bool traite = QScrollBar::event(evenement);
  if (evenement->type() == QEvent::Polish) SetStyleElements(kStyleElementsAucun);
  return traite;
}

void TOvScrollBar::mouseMoveEvent(QMouseEvent* evenement) {
  QScrollBar::mouseMoveEvent(evenement);
  if (OnMouseMove) OnMouseMove(evenement);
}

void TOvScrollBar::paintEvent(QPaintEvent* evenement) {
  if (isEnabled()) {
    QScrollBar::paintEvent(evenement);
    return;
  }
  QPainter peintre(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  // A disabled bar is drawn with its groove and arrows but without the slider.
  option.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarSlider);
  option.activeSubControls = QStyle::SC_None;
  style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &peintre, this);
}

void TOvScrollBar::sliderChange(SliderChange changement) {
  QScrollBar::sliderChange(changement);
  if (changement != SliderValueChange) return;
  // The value has already changed at this point. A refusal from OnBeforeChange withholds OnChange
  // and does not bring the old value back.
  bool accepte = true;
  if (OnBeforeChange) OnBeforeChange(this, accepte);
  if (accepte && OnChange) OnChange(this);
}

// A caption wins over the percentage, and an empty or reversed range gives no text. Position 50 in
// 0 to 200 gives 5000 / 200 = 25%; 1 in 0 to 3 is truncated to 33%. The 64-bit arithmetic keeps
// the product by 100 from overflowing.
QString TexteBarreProgression(const QString& legende, bool pourCent, int32_t minimum, int32_t maximum,
                              int32_t position) {
  if (!legende.isEmpty()) return legende;
  const int64_t etendue = static_cast<int64_t>(maximum) - minimum;
  if (!pourCent || etendue <= 0) return QString();
  const int64_t pc = (static_cast<int64_t>(position) - minimum) * 100 / etendue;
  return u"%1%"_qs.arg(pc);
}

TOvProgressBar::TOvProgressBar(QWidget* parent) : QProgressBar(parent), TApparencePubliee(this) {
  AppliquerStyleStandardEtTaille(this, kStyleElementsComplet);
  // Qt's own text is switched off because paintEvent draws its text over the bar.
  setTextVisible(false);
}

void TOvProgressBar::SetText(const QString& texte) {
  FTexte = texte;
  update();
}

void TOvProgressBar::SetShowPerCent(bool valeur) {
  FShowPerCent = valeur;
  update();
}

QString TOvProgressBar::TexteAffiche() const {
  return TexteBarreProgression(FTexte, FShowPerCent, minimum(), maximum(), value());
}

void TOvProgressBar::paintEvent(QPaintEvent* evenement) {
  QProgressBar::paintEvent(evenement);
  const QString texte = TexteAffiche();
  if (texte.isEmpty()) return;
  TCanvas canvas(this);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  canvas.SetFont(police.Police);
  canvas.SetBrushStyle(bsClear);
  const QSize taille = canvas.TextExtent(texte);
  const QPoint coin((width() - taille.width()) / 2, (height() - taille.height()) / 2);
  // The white copy, one pixel down and to the right, must come first: the black text then covers
  // it and leaves a light edge that stays readable on the filled part.
  canvas.SetFontColor(Qt::white);
  canvas.TextOut(coin.x() + 1, coin.y() + 1, texte);
  canvas.SetFontColor(Qt::black);
  canvas.TextOut(coin.x(), coin.y(), texte);
}

// Two adjacent lines, at 3 and 4, run along the middle of the 8 pixels that SetAlign gives the
// bar. Hovering changes the colour of the first line; the second stays white.
void DessinerSplitter(TCanvas canvas, const QSize& taille, bool vertical, bool survole) {
  canvas.SetPenColor(CouleurQt(survole ? CouleursNeutres.back() : CouleurTrait()));
  if (vertical) {
    canvas.MoveTo(3, 0);
    canvas.LineTo(3, taille.height());
    canvas.SetPenColor(Qt::white);
    canvas.MoveTo(4, 0);
    canvas.LineTo(4, taille.height());
  } else {
    canvas.MoveTo(0, 3);
    canvas.LineTo(taille.width(), 3);
    canvas.SetPenColor(Qt::white);
    canvas.MoveTo(0, 4);
    canvas.LineTo(taille.width(), 4);
  }
}

TOvSplitter::TOvSplitter(QWidget* parent) : QWidget(parent) { SetAlign(alLeft); }

bool TOvSplitter::Vertical() const {
  const TAlign align = orvane::Align(this);
  return align != alTop && align != alBottom;
}

void TOvSplitter::SetAlign(uint8_t align) {
  // The alignment is stored first, since Vertical reads it back to choose the cursor and the side
  // that becomes 8 pixels thick.
  orvane::SetAlign(this, static_cast<TAlign>(align));
  setCursor(CurseurEcran(Vertical() ? crHSplit : crVSplit));
  if (Vertical())
    resize(8, height());
  else
    resize(width(), 8);
  if (parentWidget() != nullptr) AlignerControles(parentWidget());
  update();
}

// The neighbour is the first visible sibling with the same alignment whose edge touches the
// splitter. QRect::right() is the last pixel inside, hence the + 1: a widget at 0 with width 100
// ends at 99 and touches a splitter at 100. Null when none does, and a drag then has no effect.
QWidget* TOvSplitter::Voisin() const {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return nullptr;
  const TAlign align = orvane::Align(this);
  const QRect r = geometry();
  for (QObject* objet : parent->children()) {
    auto* w = qobject_cast<QWidget*>(objet);
    if (w == nullptr || w == this || w->isHidden() || orvane::Align(w) != align) continue;
    const QRect g = w->geometry();
    const bool colle =
        (align == alLeft && g.right() + 1 == r.left()) || (align == alRight && g.left() == r.right() + 1) ||
        (align == alTop && g.bottom() + 1 == r.top()) || (align == alBottom && g.top() == r.bottom() + 1);
    if (colle) return w;
  }
  return nullptr;
}

void TOvSplitter::paintEvent(QPaintEvent* /*evenement*/) {
  DessinerSplitter(TCanvas(this), size(), Vertical(), FSurvole);
}

void TOvSplitter::enterEvent(QEnterEvent* evenement) {
  QWidget::enterEvent(evenement);
  FSurvole = true;
  update();
}

void TOvSplitter::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  FSurvole = false;
  update();
}

void TOvSplitter::mousePressEvent(QMouseEvent* evenement) {
  QWidget::mousePressEvent(evenement);
  if (evenement->button() != Qt::LeftButton) return;
  FVoisin = Voisin();
  // Global coordinates are needed because the splitter itself moves during the drag, which would
  // shift local ones.
  FDepart = evenement->globalPosition().toPoint();
  if (FVoisin) FTailleDepart = FVoisin->size();
}

void TOvSplitter::mouseMoveEvent(QMouseEvent* evenement) {
  QWidget::mouseMoveEvent(evenement);
  if (!FVoisin || (evenement->buttons() & Qt::LeftButton) == 0) return;
  const QPoint d = evenement->globalPosition().toPoint() - FDepart;
  // Each move starts again from the size at the press and applies the whole distance, so nothing
  // accumulates. From a width of 100, 30 pixels to the right give 130 for a left-aligned neighbour
  // and 70 for a right-aligned one.
  QSize taille = FTailleDepart;
  switch (orvane::Align(this)) {
    case alLeft: taille.setWidth(taille.width() + d.x()); break;
    case alRight: taille.setWidth(taille.width() - d.x()); break;
    case alTop: taille.setHeight(taille.height() + d.y()); break;
    case alBottom: taille.setHeight(taille.height() - d.y()); break;
    default: return;
  }
  // The size stops at zero when the pointer goes past the neighbour's far edge; the new layout
  // then brings the splitter along.
  FVoisin->resize(taille.expandedTo(QSize(0, 0)));
  if (parentWidget() != nullptr) AlignerControles(parentWidget());
}

void TOvSplitter::mouseReleaseEvent(QMouseEvent* evenement) {
  QWidget::mouseReleaseEvent(evenement);
  FVoisin = nullptr;
}

void TOvSplitter::mouseDoubleClickEvent(QMouseEvent* evenement) {
  QWidget::mouseDoubleClickEvent(evenement);
  if (OnDblClick) OnDblClick();
}

TOvLineSep::TOvLineSep(QWidget* parent) : QWidget(parent) { Epaisseur(); }

void TOvLineSep::SetVertical(bool vertical) {
  FVertical = vertical;
  Epaisseur();
  update();
}

// Holds the thickness at 2 pixels. resizeEvent calls this and resize can trigger resizeEvent
// again, so the tests on the current size are what end the recursion.
void TOvLineSep::Epaisseur() {
  if (FVertical && width() != 2) resize(2, height());
  if (!FVertical && height() != 2) resize(width(), 2);
}

void TOvLineSep::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Epaisseur();
}

void TOvLineSep::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  peintre.setPen(CouleurQt(clBtnShadow));
  if (FVertical)
    peintre.drawLine(0, 0, 0, height());
  else
    peintre.drawLine(0, 0, width(), 0);
  // The light line lies right beside the dark one, and together they fill the two pixels and look
  // engraved.
  peintre.setPen(CouleurQt(clBtnHighlight));
  if (FVertical)
    peintre.drawLine(1, 0, 1, height());
  else
    peintre.drawLine(0, 1, width(), 1);
}

TOvListView::TOvListView(QWidget* parent) : QTreeView(parent) {
  AppliquerStyleStandard(this, kStyleElementsBouton);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  AppliquerPolice(this, police);
  resize(100, 60);
}

TOvTrackBar::TOvTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent), TApparencePubliee(this) {
  AppliquerStyleStandardEtTaille(this, kStyleElementsBouton);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  AppliquerPolice(this, police);
  setTickPosition(QSlider::TicksBelow);
}

TOvPanelEdit::TOvPanelEdit(QWidget* parent) : QFrame(parent) {
  AppliquerStyleStandardEtTaille(this, kStyleElementsAucun);
  setFrameShape(QFrame::NoFrame);
  // A QFrame takes no focus by default, and keyPressEvent needs it to receive Enter and Space.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  TPolice police;
  AppliquerPoliceGras(&police, clWindowText);
  AppliquerPolice(this, police);
  setFixedHeight(HauteurSaisieStandard());
}

void TOvPanelEdit::SetText(const QString& texte) {
  FTexte = texte;
  update();
}

void TOvPanelEdit::SetAlignment(int32_t alignement) {
  FAlignement = alignement;
  update();
}

QRect TOvPanelEdit::RectangleTexte(int32_t /*genre*/) {
  const int32_t hauteur = QFontMetrics(font()).boundingRect(u"0"_qs).height();
  // One digit's height, centred vertically, with 3 pixels left free on each side. A panel narrower
  // than 6 gives a width of 0 rather than a negative one.
  return QRect(3, (height() - hauteur) / 2, std::max(0, width() - 6), hauteur);
}

void TOvPanelEdit::paintEvent(QPaintEvent* evenement) {
  QFrame::paintEvent(evenement);
  TCanvas canvas(this);
  // The background leaves the outer pixel to the border, and the text is inset further: a panel
  // 100 wide has 98 of background and 94 for the text.
  const QRect interieur = rect().adjusted(1, 1, -1, -1);
  canvas.SetBrushColor(CouleurQt(isEnabled() ? CouleurFondSaisie(false) : CouleurFondSaisieInactive()));
  canvas.FillRect(interieur);
  if (!FTexte.isEmpty()) {
    canvas.SetBrushStyle(bsClear);
    canvas.SetFontColor(isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText)
                                    : CouleurQt(clInactiveCaptionText));
    // 1 means right, 2 centre and any other value left. In a right-to-left layout 0 therefore ends
    // up on the right and 1 on the left, while centred text is unaffected.
    uint32_t cote = FAlignement == 1 ? DT_RIGHT : FAlignement == 2 ? DT_CENTER : DT_LEFT;
    // Right-to-left reading mirrors the alignment.
    if (layoutDirection() == Qt::RightToLeft && cote != DT_CENTER) cote = cote == DT_LEFT ? DT_RIGHT : DT_LEFT;
    canvas.TextRect(interieur.adjusted(2, 1, -2, -1), FTexte,
                    cote | DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
  }
  canvas.SetPenColor(CouleurQt(CouleurBordureSaisie()));
  // With a clear brush the rectangle draws its outline alone; a filled one would cover the text.
  canvas.SetBrushStyle(bsClear);
  canvas.Rectangle(rect());
}

void TOvPanelEdit::changeEvent(QEvent* evenement) {
  QFrame::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) update();
}

void TOvPanelEdit::mouseReleaseEvent(QMouseEvent* evenement) {
  QFrame::mouseReleaseEvent(evenement);
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && SurClic) SurClic();
}

void TOvPanelEdit::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  // Enter and Space act as a click for keyboard users. Without a SurClic handler the key goes to
  // the base class, so the parent can still use it.
  if ((touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) && SurClic) {
    SurClic();
    return;
  }
  QFrame::keyPressEvent(evenement);
}

}  // namespace orvane
