/*
 * Implements a one-line edit field with an optional button strip at its right end, a placeholder,
 * a focus frame and a message tip, plus a password variant whose button shows the text while
 * pressed. Mouse, key and focus events switch two states on and off, tip shown and button pressed,
 * which share one timer and one elapsed count. TerminerEtat is where both end, whether by release,
 * timeout, pointer distance or focus loss, and it calls the virtual BoutonRelache. The strip's
 * width is cached by MettreAJourBande and feeds painting, hit testing and the text margin, so
 * whatever changes the button, font, size or resolution must refresh it.
 */
#include "ui/controls/edit.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_orvane.h"
#include "ui/drawing/skin/style_standard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace orvane {

namespace {

constexpr int32_t kLargeurMaxInfoBulle = 250;
// The line edit's own default limit, used here to mean "no limit"; MaxLength and SetMaxLength
// translate it to and from 0.
constexpr int32_t kLongueurIllimitee = 32767;

}  // namespace

// The height depends on the resolution alone, not on the font or the current height, so it can be
// asked for before the field is laid out.
int32_t HauteurSaisieControle(const QWidget* controle) {
  return MettreAEchelleDPI(TOvCustomEdit::kHauteurConception, CurrentPPI(controle));
}

// These keys carry a control character as their text, so a test for non-empty text is not enough
// to recognise typing; keyPressEvent excludes them before it reports a read-only field.
bool EstToucheValidation(int touche) {
  return touche == Qt::Key_Escape || touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab;
}

bool DonnerFocus(QWidget* controle) { return DonnerFocusSiPossible(controle); }

// Trims spaces and control characters, line breaks included, at both ends only. A text made of
// nothing else comes out empty, which AfficherInfoBulle takes as a request to close the tip.
QString TexteInfoBulle(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut] <= u' ') ++debut;
  while (fin > debut && texte[fin - 1] <= u' ') --fin;
  return texte.mid(debut, fin - debut);
}

// Keeps the anchor while the tip fits to its right; otherwise only y changes. On a monitor 1920
// wide starting at 0, a tip of 200 x 40 anchored at (1800, 500) would end at 2000, so it moves up
// to (1800, 460). If it would pass the monitor's top, it goes down by the height given instead.
QPoint PositionInfoBulle(const QSize& taille, const QRect& moniteur, const QPoint& ancre, int32_t hauteurCourante) {
  QPoint position = ancre;
  if (ancre.x() + taille.width() <= moniteur.x() + moniteur.width()) return position;
  if (ancre.y() - taille.height() >= moniteur.top())
    position.ry() -= taille.height();
  else
    position.ry() += hauteurCourante;
  return position;
}

TInfoTipWindow::TInfoTipWindow(QWidget* edit)
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FEdit(edit) {
  // The tip must take neither activation nor focus: the field's focusOutEvent closes the tip, so a
  // tip that took the focus would close itself.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Messages are shown literally; without this the label could interpret markup in them.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setMargin(2);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  if (edit) setFont(edit->font());
  setFrameShape(QFrame::Box);
}

QPoint TInfoTipWindow::DisplayHint(const QString& texte, const QRect& moniteur, const QPoint& position) {
  // Read before the text and geometry change, since it stands for the tip as it is now on screen.
  const int32_t hauteurCourante = isVisible() ? height() : 0;
  setText(texte);
  const int32_t marges = 2 * (margin() + frameWidth());
  // The width is bounded so that the text wraps, while the height is large enough not to limit the
  // measure.
  const QRect mesure =
      fontMetrics().boundingRect(QRect(0, 0, MettreAEchelle(kLargeurMaxInfoBulle), 100000), Qt::TextWordWrap, texte);
  // With a margin of 2 and a frame of 1, the margins total 6: a text measured at 100 x 30 gives a
  // tip of 108 x 36. The 2 extra pixels of width give the wrapping some slack.
  const QSize taille(mesure.width() + marges + 2, mesure.height() + marges);
  const QPoint origine = PositionInfoBulle(taille, moniteur, position, hauteurCourante);
  setGeometry(QRect(origine, taille));
  show();
  return origine;
}

TOvCustomEdit::TOvCustomEdit(QWidget* parent, std::unique_ptr<IMinuterie> minuterie, TSourceCompteur horloge)
    : TOvCustomEdit(parent, std::move(minuterie), std::move(horloge), TVariante{}) {}

// A timer can be passed in; without one the field creates its own. Construire runs last because it
// uses the variant and the timer.
TOvCustomEdit::TOvCustomEdit(QWidget* parent, std::unique_ptr<IMinuterie> minuterie, TSourceCompteur horloge,
                             const TVariante& variante)
    : QLineEdit(parent),
      FVariante(variante),
      FMinuterie(minuterie ? std::move(minuterie) : CreerMinuterie(this)),
      FHorloge(std::move(horloge)),
      FDPI(CurrentPPI(parent)) {
  Construire();
}

TOvCustomEdit::~TOvCustomEdit() {
  // The callback captures this, so it is cut off before the members and the base class are
  // destroyed.
  FMinuterie->Arreter();
  FMinuterie->SurExpiration = nullptr;
}

void TOvCustomEdit::Construire() {
  AppliquerStyleStandardEtTaille(this, FVariante.CouleurSaisie ? kStyleElementsSaisie : kStyleElementsBouton);
  if (FVariante.CouleurSaisie) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, CouleurQt(CouleurFondSaisie(false)));
    setPalette(palette);
  }
  TPolice police;
  AppliquerPoliceGras(&police, clWindowText);
  AppliquerPolice(this, police);
  AppliquerHauteur();
  // Without tracking, moves arrive only while a button is held and the cursor would not change on
  // entering the strip.
  setMouseTracking(true);
  FMinuterie->SurExpiration = [this] { Tic(); };
}

void TOvCustomEdit::AppliquerHauteur() {
  if (!FHauteurLibre) setFixedHeight(HauteurSaisieControle(this));
}

// Lasting: the flag keeps a later ChangeScale from fixing the height again, and the two limits
// undo what setFixedHeight had set.
void TOvCustomEdit::LibererHauteur() {
  FHauteurLibre = true;
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
}

// Both arguments are ignored: the height and the strip are worked out afresh from the field's
// current resolution, not scaled from their old values, so no rounding builds up.
void TOvCustomEdit::ChangeScale(int32_t, int32_t) {
  AppliquerHauteur();
  MettreAJourBande();
}

int32_t TOvCustomEdit::MaxLength() const { return maxLength() >= kLongueurIllimitee ? 0 : maxLength(); }

// Zero and negative lengths both mean unlimited: SetMaxLength(0) stores 32767, which MaxLength
// reads back as 0.
void TOvCustomEdit::SetMaxLength(int32_t longueur) { setMaxLength(longueur > 0 ? longueur : kLongueurIllimitee); }

void TOvCustomEdit::SetReadOnly(bool valeur) {
  setReadOnly(valeur);
  if (!FVariante.CouleurSaisie) return;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, CouleurQt(CouleurFondSaisie(valeur)));
  setPalette(palette);
}

void TOvCustomEdit::SetTexteIndicatif(const QString& texte) {
  FTexteIndicatif = texte;
  update();
}

bool TOvCustomEdit::IndicatifAffiche() const {
  return FVariante.Indicatif && text().isEmpty() && !FTexteIndicatif.isEmpty();
}

void TOvCustomEdit::SetCouleurCadre(TColor couleur) {
  FCouleurCadre = couleur;
  update();
}

// A field has either an image or a glyph. The image is dropped first because AvecBouton, the
// measuring and the painting all look at it before the glyph.
void TOvCustomEdit::DefinirBouton(const QString& glyphe, TColor couleur) {
  FImageBouton.reset();
  FGlyphe = glyphe;
  FCouleurGlyphe = couleur;
  MettreAJourBande();
}

void TOvCustomEdit::DefinirImageBouton(const TGraphic& image) {
  FGlyphe.clear();
  FImageBouton = image;
  MettreAJourBande();
}

void TOvCustomEdit::SupprimerBouton() {
  FImageBouton.reset();
  FGlyphe.clear();
  MettreAJourBande();
}

// An image that is set decides alone: an empty one means no button.
bool TOvCustomEdit::AvecBouton() const { return FImageBouton ? !FImageBouton->Vide() : !FGlyphe.isEmpty(); }

int32_t TOvCustomEdit::LargeurBande() const { return FLargeurBande; }

// Measures the strip and reserves it as the right text margin, so that the text does not run under
// the button. Without a button the width is 0 and the margin goes back to 0.
void TOvCustomEdit::MettreAJourBande() {
  const int32_t f = LargeurCadre();
  FLargeurBande = 0;
  if (AvecBouton() && FImageBouton) {
    const int32_t hauteurClient = HauteurSaisieControle(this) - 2 * f;
    // The free height around the image is added to its width, so the gap is the same both ways: a
    // 16 x 16 image in a client height of 18 gives a strip of 18. A taller image adds nothing.
    FLargeurBande = FImageBouton->Largeur() + std::max(0, hauteurClient - FImageBouton->Hauteur());
  } else if (AvecBouton()) {
    // The glyphs at the field's resolution, in a box twice the height of "0"
    // by that height.
    const int32_t hauteur = TailleTexte(font(), u"0"_qs, CurrentPPI(this)).height();
    QSize taille(2 * hauteur, hauteur);
    QImage surface(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&surface);
    MesurerTexteGlyphes(canvas, taille, FGlyphe);
    FLargeurBande = taille.width() + 2 * f;
  }
  // In a very narrow field the strip shrinks to the inner width, down to 0, instead of crossing
  // the left frame.
  FLargeurBande = std::min(FLargeurBande, std::max(0, width() - 2 * f));
  const QMargins marges = textMargins();
  setTextMargins(marges.left(), marges.top(), FLargeurBande, marges.bottom());
  update();
}

// An image is centred in height at the strip's left: 16 high in a client height of 18 with a frame
// of 1, its top is (18 - 16) / 2 + 1 = 2. A glyph takes the whole strip.
QRect TOvCustomEdit::RectangleBouton() const {
  if (!AvecBouton()) return {};
  const int32_t f = LargeurCadre();
  const int32_t gauche = width() - f - FLargeurBande;
  if (FImageBouton) {
    const int32_t hauteurClient = height() - 2 * f;
    const int32_t haut = std::max(0, (hauteurClient - FImageBouton->Hauteur()) / 2) + f;
    return {gauche, haut, FImageBouton->Largeur(), FImageBouton->Hauteur()};
  }
  // Corners built from two points are inclusive, hence the -1: a width of 100, a frame of 1 and a
  // strip of 20 give x from 79 to 98.
  return {QPoint(gauche, f), QPoint(width() - f - 1, height() - f - 1)};
}

// Wider than RectangleBouton: it takes in the gap around an image and the right frame, so that a
// press there does not reach the text either.
bool TOvCustomEdit::DansBande(const QPoint& point) const {
  return AvecBouton() && point.x() >= width() - LargeurCadre() - FLargeurBande;
}

QPoint TOvCustomEdit::OrigineClient() const {
  const int32_t f = LargeurCadre();
  return mapToGlobal(QPoint(f, f));
}

void TOvCustomEdit::AfficherCommeLibelle() {
  // A second call would move the field down another 3 pixels.
  if (FCommeLibelle) return;
  FCommeLibelle = true;
  SetStyleElements(this, static_cast<TStyleElements>(StyleElements(this) & ~seClient));
  setReadOnly(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, CouleurQt(CouleurFondPanneau()));
  setPalette(palette);
  setFrame(false);
  move(x(), y() + 3);
  MettreAJourBande();
}

void TOvCustomEdit::BoutonEnfonce() {
  if (OnButtonDown) OnButtonDown(this);
}

void TOvCustomEdit::BoutonRelache() {
  FPointEnfonce = QPoint();
  if (OnButtonUp) OnButtonUp(this);
}

bool TOvCustomEdit::BoutonActif() const { return true; }

// Places the tip beyond the field's right end, by the width of a scroll bar. A field without frame
// has no visible end, so the tip follows its text: for a text of 60 x 15 the offset is 75, unless
// the framed offset is smaller.
QPoint TOvCustomEdit::AncreInfoBulle(const QPoint& origine) const {
  const int32_t dpi = CurrentPPI(this);
  const int32_t g = MetriqueSysteme(SM_CXVSCROLL, dpi) + width();
  int32_t x = origine.x() + g;
  if (!hasFrame()) {
    const QSize texte = TailleTexte(font(), text(), dpi);
    x = origine.x() + std::min(g, texte.width() + texte.height());
  }
  return {x, origine.y() - LargeurCadre()};
}

void TOvCustomEdit::AfficherInfoBulle(const QString& texte) {
  // Messages are dropped without the focus, since focusOutEvent, which closes the tip, would not
  // come.
  if (!FAFocus) return;
  const QString propre = TexteInfoBulle(texte);
  if (propre.isEmpty()) {
    TerminerEtat(kEtatInfoBulle);
    FInfoBulle.reset();
    return;
  }
  const QWidget* fiche = window();
  if (!fiche || !fiche->isVisible()) return;
  const QPoint origine = OrigineClient();
  const QPoint ancre = AncreInfoBulle(origine);
  const IFournisseurEcrans& ecrans = Ecrans();
  // The monitor is the one under the field's bottom right corner, the end where the tip appears;
  // if that corner is on no monitor, no tip is shown.
  const int indice = ecrans.IndiceMoniteurContenant(mapToGlobal(rect().bottomRight()));
  if (indice < 0) return;
  if (!FInfoBulle) FInfoBulle = std::make_unique<TInfoTipWindow>(this);
  const QPoint bulle = FInfoBulle->DisplayHint(propre, ecrans.Moniteurs()[static_cast<size_t>(indice)], ancre);
  // Tic compares this offset with the current one to notice that the field has moved away from its
  // tip.
  FDecalageInfoBulle = origine - bulle;
  CommencerEtat(kEtatInfoBulle);
}

// Entering a state already on changes nothing, so a new message in an open tip does not extend its
// time. A state newly entered restarts the count that both share.
void TOvCustomEdit::CommencerEtat(uint8_t etat) {
  if (FEtats & etat) return;
  FEtats |= etat;
  if (!FMinuterie->Active()) FMinuterie->Demarrer(kPeriode);
  FEcoule = 0;
}

void TOvCustomEdit::TerminerEtat(uint8_t etat) {
  const bool actif = (FEtats & etat) != 0;
  // The bit is cleared before BoutonRelache runs, so a handler that ends the state again does not
  // release the button twice.
  FEtats &= static_cast<uint8_t>(~etat);
  if (etat == kEtatInfoBulle)
    FInfoBulle.reset();
  else if (actif)
    BoutonRelache();
  // The timer runs on as long as the other state is still on.
  if (FEtats == 0) FMinuterie->Arreter();
}

void TOvCustomEdit::Tic() {
  FEcoule += kPeriode;
  // At the limit both states end, even if the user still holds the button.
  if (FEcoule >= kLimite) {
    TerminerEtat(kEtatInfoBulle);
    TerminerEtat(kEtatBouton);
    return;
  }
  // The tip goes as soon as the form moves or the field hides.
  if (!FInfoBulle || OrigineClient() - FInfoBulle->pos() != FDecalageInfoBulle || !isVisible())
    TerminerEtat(kEtatInfoBulle);
  if (BoutonEstEnfonce()) {
    QPoint souris;
    const int32_t dpi = CurrentPPI(this);
    // The press lasts only while the pointer stays within the double-click distance of the point
    // pressed, bounds included. A pointer position that cannot be read counts as far away and
    // releases the button.
    const bool proche = Ecrans().PositionSouris(souris) &&
                        std::abs(souris.x() - FPointEnfonce.x()) <= MetriqueSysteme(SM_CXDOUBLECLK, dpi) &&
                        std::abs(souris.y() - FPointEnfonce.y()) <= MetriqueSysteme(SM_CYDOUBLECLK, dpi);
    if (!proche) TerminerEtat(kEtatBouton);
  }
  // Ending a state above may have cleared the last bit, in which case the timer must stay stopped.
  if (FEtats != 0) FMinuterie->Demarrer(kPeriode);
}

bool TOvCustomEdit::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (evenement->type() == QEvent::FontChange && AvecBouton()) {
    // The glyph's strip is measured in the field's font.
    const bool traite = QLineEdit::event(evenement);
    MettreAJourBande();
    return traite;
  }
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return QLineEdit::event(evenement);
  // The base class handles the event first, so that ChangeScale measures a field already up to
  // date.
  const bool traite = QLineEdit::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

void TOvCustomEdit::paintEvent(QPaintEvent* evenement) {
  QLineEdit::paintEvent(evenement);
  QPainter peintre(this);
  TCanvas canvas(peintre);
  const int32_t f = LargeurCadre();
  if (IndicatifAffiche()) {
    TPolice police;
    InitialiserPolice(&police, fsItalic, 8, CouleurTexte(false));
    // The placeholder is kept clear of the strip, and the clip below cuts it there when it is too
    // long.
    const QRect client = rect().adjusted(f, f, -f - FLargeurBande, -f);
    QRect r = client.adjusted(2, 0, -2, 0);
    const int32_t largeurTexte = TailleTexte(police.Police, FTexteIndicatif, CurrentPPI(this)).width();
    // With a width of 100, a frame of 1, no strip and a text 40 wide, x is 56 aligned right, 28
    // centred and 5 aligned left.
    int32_t x = r.left();
    if (alignment() & Qt::AlignRight)
      x = r.right() + 1 - largeurTexte - 1;
    else if (alignment() & Qt::AlignHCenter)
      x = r.left() + r.width() / 2 - largeurTexte / 2 - 2;
    else
      x = client.left() + 4;
    peintre.save();
    peintre.setClipRect(client);
    peintre.setFont(police.Police);
    peintre.setPen(CouleurQt(police.Couleur));
    peintre.drawText(QRect(QPoint(x, client.top() + 1), client.bottomRight()), Qt::AlignLeft | Qt::AlignTop,
                     FTexteIndicatif);
    peintre.restore();
  }
  if (hasFrame() && FAFocus) {
    const int32_t e = FVariante.EpaisseurFocus;
    const QColor couleur = CouleurQt(FCouleurCadre);
    peintre.fillRect(QRect(0, 0, width(), e), couleur);
    peintre.fillRect(QRect(0, height() - e, width(), e), couleur);
    peintre.fillRect(QRect(0, 0, e, height()), couleur);
    peintre.fillRect(QRect(width() - e, 0, e, height()), couleur);
  }
  if (FImageBouton || !FGlyphe.isEmpty()) {
    // The strip is painted even when the button is inactive, so a hidden button leaves plain
    // background and the text keeps its place.
    const QRect bande(width() - f - FLargeurBande, f, FLargeurBande, height() - 2 * f);
    peintre.fillRect(bande,
                     FVariante.CouleurSaisie ? QBrush(CouleurQt(CouleurFondSaisie(isReadOnly()))) : palette().base());
  }
  if (!AvecBouton() || !BoutonActif()) return;
  const QRect bouton = RectangleBouton();
  if (FImageBouton) {
    DessinerGraphicAjuste(canvas, bouton, *FImageBouton, kAlignementCentre, kAlignementCentre);
    return;
  }
  // clNone stands for the skin's text colour, looked up at each painting.
  canvas.SetPenColor(CouleurQt(FCouleurGlyphe == clNone ? CouleurTexte(true) : FCouleurGlyphe));
  DessinerGlyphe(canvas, bouton.adjusted(1, 1, -1, -1), FGlyphe, kAlignementCentre, kAlignementCentre);
}

// OnModalResult may replace the result. kResultatAucun consumes the key, so neither the line edit
// nor the dialog sees it; kResultatOk runs SortieParEntree before the key goes on; other values
// just let it go on.
void TOvCustomEdit::TraiterEntree(QKeyEvent* evenement) {
  int32_t resultat = kResultatOk;
  if (OnModalResult) OnModalResult(this, resultat);
  if (resultat == kResultatAucun) {
    evenement->accept();
    return;
  }
  if (resultat == kResultatOk) SortieParEntree();
  // The line edit lets Enter go on to the dialog's default button.
  QLineEdit::keyPressEvent(evenement);
}

void TOvCustomEdit::SortieParEntree() {
  // The focus has not moved and FAFocus stays set, so OnExit can run again when the focus really
  // leaves.
  if (OnExit) OnExit(this);
}

void TOvCustomEdit::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
    TraiterEntree(evenement);
    return;
  }
  if (!FVariante.MessagesTouches) {
    QLineEdit::keyPressEvent(evenement);
    return;
  }
  QStringList messages;
  const bool modificateurs =
      (evenement->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
  // The messages are worked out before the base class handles the key, because a paste changes the
  // text and the selection they count. A key with Shift, Ctrl or Alt gives no read-only message.
  if (isReadOnly()) {
    if (!modificateurs && !evenement->text().isEmpty() && !EstToucheValidation(evenement->key()))
      messages.append(SChampNonModifiable.Charger());
  } else if (evenement->matches(QKeySequence::Paste) && MaxLength() > 0) {
    // The clipboard is read as text only, to count what the paste adds.
    const QClipboard* pressePapiers = QGuiApplication::clipboard();
    const qsizetype colle = pressePapiers ? pressePapiers->text().size() : 0;
    // The selection is replaced, so it does not count: with a limit of 10, a text of 8 with 3
    // selected and 6 pasted makes 11, and the message appears.
    if (text().size() + colle - selectedText().size() > MaxLength())
      messages.append(Format(SCollageTronque, {MaxLength()}));
  }
  QLineEdit::keyPressEvent(evenement);
  // Without a message the joined text is empty, so the next key closes the tip.
  AfficherInfoBulle(messages.join(u'\n'));
}

void TOvCustomEdit::keyReleaseEvent(QKeyEvent* evenement) {
  QLineEdit::keyReleaseEvent(evenement);
  if (IndicatifAffiche()) update();
}

void TOvCustomEdit::mousePressEvent(QMouseEvent* evenement) {
  if (DansBande(evenement->position().toPoint())) {
    // A press on the button is not a press in the text.
    FPressionBouton = true;
    if (evenement->button() == Qt::LeftButton && RectangleBouton().contains(evenement->position().toPoint())) {
      FPointEnfonce = evenement->globalPosition().toPoint();
      // The action is queued to run once the press has been handled. The release is queued too,
      // which keeps the two in order even for a very short click.
      QMetaObject::invokeMethod(
          this,
          [this] {
            // The field may have been disabled between the press and this call.
            if (!isEnabled()) return;
            TerminerEtat(kEtatInfoBulle);
            BoutonEnfonce();
            CommencerEtat(kEtatBouton);
          },
          Qt::QueuedConnection);
    }
    evenement->accept();
    return;
  }
  // Taken and cleared at once, so a double click serves only the very next press: if that comes
  // within the double-click interval, it is a triple click and selects the whole text.
  const TypeInstantCompteur doubleClic = std::exchange(FDernierDoubleClic, 0);
  QLineEdit::mousePressEvent(evenement);
  if (evenement->button() == Qt::LeftButton && doubleClic != 0 &&
      FHorloge() - doubleClic <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
    selectAll();
}

void TOvCustomEdit::mouseMoveEvent(QMouseEvent* evenement) {
  const bool dansBande = DansBande(evenement->position().toPoint());
  setCursor(dansBande ? Qt::ArrowCursor : Qt::IBeamCursor);
  if (FPressionBouton) return;
  QLineEdit::mouseMoveEvent(evenement);
}

void TOvCustomEdit::mouseReleaseEvent(QMouseEvent* evenement) {
  if (!std::exchange(FPressionBouton, false)) {
    QLineEdit::mouseReleaseEvent(evenement);
    return;
  }
  // Does nothing if the timer or a focus loss has already ended the press.
  QMetaObject::invokeMethod(
      this, [this] { TerminerEtat(kEtatBouton); }, Qt::QueuedConnection);
  if (FVariante.FocusAuRelachement) DonnerFocus(this);
  evenement->accept();
}

void TOvCustomEdit::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (DansBande(evenement->position().toPoint())) {
    // Qt sends the second press of a double click as a double click.
    mousePressEvent(evenement);
    return;
  }
  QLineEdit::mouseDoubleClickEvent(evenement);
  // Recorded for mousePressEvent, which recognises the third click by it.
  FDernierDoubleClic = FHorloge();
}

void TOvCustomEdit::focusInEvent(QFocusEvent* evenement) {
  QLineEdit::focusInEvent(evenement);
  // FAFocus survives a switch to another window or a popup, so coming back from these does not run
  // OnEnter again.
  if (FAFocus) return;
  FAFocus = true;
  update();
  if (OnEnter) OnEnter(this);
}

void TOvCustomEdit::focusOutEvent(QFocusEvent* evenement) {
  QLineEdit::focusOutEvent(evenement);
  // Whatever took the focus, the tip goes and the button is released (a
  // password never stays in clear).
  TerminerEtat(kEtatInfoBulle);
  TerminerEtat(kEtatBouton);
  // Losing the focus to another window or to a popup is not an exit: the frame stays and OnExit
  // does not run, while OnKillFocus runs in every case.
  const bool sortie = evenement->reason() != Qt::ActiveWindowFocusReason && evenement->reason() != Qt::PopupFocusReason;
  if (sortie && FAFocus) {
    FAFocus = false;
    update();
    if (OnExit) OnExit(this);
  }
  if (OnKillFocus) OnKillFocus(this);
}

void TOvCustomEdit::resizeEvent(QResizeEvent* evenement) {
  QLineEdit::resizeEvent(evenement);
  // The strip is capped by the field's width, so it may shrink or regain its full width here.
  if (AvecBouton()) MettreAJourBande();
}

TOvEditPassword::TOvEditPassword(QWidget* parent, std::unique_ptr<IMinuterie> minuterie, TSourceCompteur horloge)
    : TOvEdit(parent, std::move(minuterie), std::move(horloge)) {
  AppliquerPasswordChar(FCaractereMasque);
  DefinirBouton(QString(QChar(kGlypheOeil)), clNone);
  // The eye comes with the first character and goes with the last.
  connect(this, &QLineEdit::textChanged, this, [this] { update(); });
}

// A null character means clear text. Otherwise the property is set before the style change is
// sent, so that the new character is in place when the line edit asks for it.
void TOvEditPassword::AppliquerPasswordChar(QChar caractere) {
  FPasswordChar = caractere;
  if (caractere.isNull()) {
    setEchoMode(QLineEdit::Normal);
    return;
  }
  setProperty(kProprieteCaractereMasque, caractere);
  setEchoMode(QLineEdit::Password);
  // The line edit reads the character from the style's hint at a style change.
  QEvent changement(QEvent::StyleChange);
  changeEvent(&changement);
}

void TOvEditPassword::SetCaractereMasque(QChar caractere) {
  if (caractere == FCaractereMasque) return;
  FCaractereMasque = caractere;
  // While the text is shown, the character is only stored and Masquer applies it later. A null one
  // becomes '*', since null would leave the password in clear.
  if (!MotDePasseAffiche()) AppliquerPasswordChar(caractere.isNull() ? QChar(u'*') : caractere);
}

void TOvEditPassword::Afficher() {
  if (!FPasswordChar.isNull()) AppliquerPasswordChar(QChar());
}

void TOvEditPassword::Masquer() { AppliquerPasswordChar(FCaractereMasque.isNull() ? QChar(u'*') : FCaractereMasque); }

// The base class asks this when painting and BoutonEnfonce before revealing, so the eye neither
// shows nor works without text or focus.
bool TOvEditPassword::BoutonActif() const { return !text().isEmpty() && AFocus(); }

void TOvEditPassword::BoutonEnfonce() {
  TOvEdit::BoutonEnfonce();
  // Tested after the base call, because the OnButtonDown handler may have emptied the field or
  // moved the focus.
  if (!BoutonActif()) return;
  Afficher();
  setCursorPosition(static_cast<int>(text().size()));
}

void TOvEditPassword::BoutonRelache() {
  TOvEdit::BoutonRelache();
  // Masked again whatever the state: the clear text never outlives the press.
  if (MotDePasseAffiche()) Masquer();
  if (BoutonActif()) setCursorPosition(static_cast<int>(text().size()));
}

}  // namespace orvane
