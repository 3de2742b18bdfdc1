/*
 * Lays out and paints a check or radio glyph beside a caption held as an HTML document, and turns
 * clicks into changes of state, opened links or node events. A caption goes through
 * LegendeVersHTML into the document, then Redisposer measures it and may resize the control;
 * painting runs the same layout routine with a canvas and no resizing. A click that no link or
 * node handler takes goes on to QAbstractButton, whose nextCheckState leads to SetState or
 * SetChecked. Those setters update their own state first, then Qt's with its signals blocked, and
 * then send toggled and run Click. Each kind's constructor must end with FinConstruction, since
 * Redisposer does nothing before it.
 */
#include "ui/controls/case_a_cocher.h"

#include "application/skin/description_theme.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/html/ouvrir_lien.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace orvane {

namespace {

// Stands where the accelerator was until the caption is escaped.
constexpr QChar kMarqueurAccelerateur(0x255A);

// The two sets differ by doCalcSize alone, so the text is painted under the same options it was
// measured with.
constexpr TypeDrawOptions kOptionsMesure =
    doCalcSize | doForceFontSize | doCompactMode | doViewerMode | doDoNotEraseBkg;
constexpr TypeDrawOptions kOptionsPeinture = doForceFontSize | doCompactMode | doViewerMode | doDoNotEraseBkg;

// A rectangle given by its edges, as the layout computes them.
QRect Bords(int32_t gauche, int32_t haut, int32_t droite, int32_t bas) {
  // The right and bottom edges are exclusive: edges 14 and 62 give a width of 48, while
  // QRect::right() would then return 61.
  return QRect(gauche, haut, droite - gauche, bas - haut);
}

// Runs the change with the control's SurClic removed, put back even when
// the change raises.
template <class Changement>
void SansSurClic(TOvCaseLegendeHTML* controle, Changement&& changement) {
  // Click skips an empty SurClic, which is what silences it. The control's action is still
  // triggered, and a handler assigned during the change is overwritten when the old one is put
  // back.
  std::function<void()> clic = std::exchange(controle->SurClic, nullptr);
  try {
    changement();
  } catch (...) {
    controle->SurClic = std::move(clic);
    throw;
  }
  controle->SurClic = std::move(clic);
}

}  // namespace

QString SourceLegende(const QString& legende) {
  if (legende.isEmpty()) return QString();
  QString texte;
  texte.reserve(legende.size());
  bool marque = false;
  for (qsizetype i = 0; i < legende.size(); ++i) {
    const QChar c = legende[i];
    if (c != u'&') {
      texte += c;
      continue;
    }
    // A trailing "&" ends the loop here, which also keeps the read of the next character below
    // within the string.
    if (i == legende.size() - 1) break;
    // The double "&" is tested before the accelerator and both characters are consumed, so "&&&A"
    // gives one "&" followed by an underlined A.
    if (legende[i + 1] == u'&') {
      texte += u'&';
      ++i;
    } else if (!marque) {
      texte += kMarqueurAccelerateur;
      marque = true;
    }
  }
  // Escaping comes before the underline element is inserted, or the element's own brackets would
  // be escaped too. The marker holds the place meanwhile, as a bare "&" could no longer be told
  // from the start of a character reference.
  texte = TexteVersHTML(texte);
  const qsizetype position = texte.indexOf(kMarqueurAccelerateur);
  if (position >= 0) {
    qsizetype fin = position + 1;
    if (fin < texte.size() && texte[fin] == u'&') {
      // An escaped character: the whole reference.
      const qsizetype pointVirgule = texte.indexOf(u';', fin);
      // When the accelerator is a less-than sign, the marker is at 0 and the semicolon of its
      // reference at 4, so fin becomes 5 and the four characters between are underlined as one.
      fin = pointVirgule < 0 ? fin + 1 : pointVirgule + 1;
    } else if (fin < texte.size() && texte[fin] != u'<') {
      // A character outside the basic plane takes two QChars, and underlining only the first would
      // split the pair.
      fin += texte[fin].isHighSurrogate() && fin + 1 < texte.size() ? 2 : 1;
    }
    // Nothing is left to underline when the marker is followed by a tag or by the end of the text;
    // the marker is then simply removed.
    const QString souligne = texte.mid(position + 1, fin - position - 1);
    texte.replace(
        position, fin - position,
        souligne.isEmpty() ? QString() : u"<span style=\"text-decoration: underline;\">%1</span>"_qs.arg(souligne));
  }
  // Both values go in with a single arg call, so a "%1" typed in the caption is not taken for a
  // place to fill.
  return u"<pre style=\"font-family: %1;\">%2</pre>"_qs.arg(u"Arial"_qs, texte);
}

void LegendeVersHTML(const QString& legende, bool html, THtmlDocument& document) {
  document.SetHTMLString(html ? legende : SourceLegende(legende));
}

QSize TailleDisponibleCase(const TypeParamDispositionCase& p) {
  auto disponible = [&](bool etire, int32_t propre, int32_t parent, int32_t paddingDebut, int32_t paddingFin,
                        int32_t margeDebut, int32_t margeFin, int32_t cible, int32_t position) {
    if (etire) {
      // Once the window exists, the control's own size along the stretched side is taken as it is.
      // Before that it is worked out from the parent: 200 wide with paddings of 5 and margins of 3
      // on both sides leaves 184.
      if (p.FenetreCreee) return propre;
      int32_t reste = parent - paddingDebut - paddingFin;
      if (p.AvecMarges) reste -= margeDebut + margeFin;
      return reste;
    }
    if (!p.Redimensionner) return propre;
    if (cible != 0) return cible;
    // The leading padding is not subtracted because the position is already counted from the
    // parent's edge. With a parent of 200, a position of 50 and a far padding of 10, a control 17
    // wide gets 140; one placed beyond the edge keeps its own size.
    return std::max(propre, parent - position - paddingFin);
  };
  // alClient counts as neither direction, so both of its sides follow the rules for an unstretched
  // side.
  const bool horizontal = p.Align == alTop || p.Align == alBottom;
  const bool vertical = p.Align == alLeft || p.Align == alRight;
  return QSize(disponible(horizontal, p.Taille.width(), p.TailleParent.width(), p.PaddingParent.Left,
                          p.PaddingParent.Right, p.Marges.Left, p.Marges.Right, p.TargetWidth, p.Position.x()),
               disponible(vertical, p.Taille.height(), p.TailleParent.height(), p.PaddingParent.Top,
                          p.PaddingParent.Bottom, p.Marges.Top, p.Marges.Bottom, p.TargetHeight, p.Position.y()));
}

TOvCaseLegendeHTML::TOvCaseLegendeHTML(bool radio, QWidget* parent) : QAbstractButton(parent), FRadio(radio) {
  FTaille.Initialiser(this);
  FDocument.SetDocMargin(0);
  FDocument.SetLineSpacing(lsMemo);
  AppliquerPoliceParDefaut(&FPolice);
  AppliquerPolice(this, FPolice);
  AppliquerStyleStandardEtTaille(this, kStyleElementsCoche);
  // The parent's background shows through.
  setAutoFillBackground(false);
  setGeometry(x(), y(), 17, 17);
  FRectTexte = Bords(17, 0, 17, height());
  // QAbstractButton::setChecked has no effect on a button that is not checkable, and the setters
  // of both kinds rely on it.
  setCheckable(true);
  // Without tracking, moves would arrive only with a button held, and FLienSurvole, which the
  // click on a link reads, would not follow the pointer.
  setMouseTracking(true);
  // The drawing state is taken by each kind's constructor (FinConstruction).
}

// Called from the derived constructor's body, where EtatCase already resolves to that kind's
// version. FDPI gets its first value here, the one event() compares later resolutions with.
void TOvCaseLegendeHTML::FinConstruction() {
  FEnConstruction = false;
  FDPI = CurrentPPI(this);
  ActualiserEtatCase();
}

TOvCaseLegendeHTML::~TOvCaseLegendeHTML() = default;

void TOvCaseLegendeHTML::SetCaption(const QString& texte) {
  setText(texte);
  ChargerLegende();
}

void TOvCaseLegendeHTML::SetHTMLCaption(bool valeur) {
  FHTMLCaption = valeur;
  ChargerLegende();
}

void TOvCaseLegendeHTML::SetAutoSize(bool valeur) {
  if (valeur == FAutoSize) return;
  FAutoSize = valeur;
  if (FAutoSize) Redisposer();
}

void TOvCaseLegendeHTML::SetWordWrap(bool valeur) {
  if (valeur == FWordWrap) return;
  FWordWrap = valeur;
  Redisposer();
}

void TOvCaseLegendeHTML::SetAlignment(TLeftRight valeur) {
  if (valeur == FAlignment) return;
  FAlignment = valeur;
  Redisposer();
}

void TOvCaseLegendeHTML::SetTargetWidth(int32_t valeur) {
  FTaille.SetLargeur(valeur);
  Redisposer();
}

void TOvCaseLegendeHTML::SetTargetHeight(int32_t valeur) {
  FTaille.SetHauteur(valeur);
  Redisposer();
}

void TOvCaseLegendeHTML::SetPolice(const TPolice& police) {
  FPolice = police;
  AppliquerPolice(this, FPolice);
  // A font of the same face and size but another colour sends no change.
  Redisposer();
}

void TOvCaseLegendeHTML::Click() {
  // FAction is a QPointer, so an action destroyed in the meantime reads as null and is skipped.
  if (FAction) FAction->trigger();
  if (SurClic) SurClic();
}

// Sent by hand because the setters block Qt's own signal. A grayed box sends false, since its
// Checked() is true for cbChecked alone.
void TOvCaseLegendeHTML::Changed() { Q_EMIT toggled(Checked()); }

bool TOvCaseLegendeHTML::ActualiserEtatCase() {
  const TypeEtatDessinCase etat = EtatCase();
  const bool focus = hasFocus();
  const bool different = etat != FEtat || focus != FFocus;
  FEtat = etat;
  FFocus = focus;
  return different;
}

void TOvCaseLegendeHTML::ChargerLegende() {
  LegendeVersHTML(text(), FHTMLCaption, FDocument);
  Redisposer();
}

void TOvCaseLegendeHTML::Redisposer() {
  // The base constructor already causes font and size events; going further then would call
  // EtatCase while it is still pure virtual.
  if (FEnConstruction) return;
  ActualiserEtatCase();
  // The layout may resize the control, and the resulting resizeEvent comes back here; the flag
  // stops that inner call from starting a second layout.
  if (FEnDisposition) return;
  FEnDisposition = true;
  DisposerCaseHTML(nullptr, FAutoSize);
  FEnDisposition = false;
  update();
}

// Works in three steps: measure the caption, fit the control to it when redimensionner is set,
// then place the rectangles and paint. Redisposer passes no canvas, and paintEvent passes one with
// redimensionner false, so painting never resizes the control.
void TOvCaseLegendeHTML::DisposerCaseHTML(TCanvas* canvas, bool redimensionner) {
  QWidget* parent = parentWidget();
  // A control without a parent is not laid out; the ParentChange case in event() does it once
  // there is one.
  if (!parent) return;
  const int32_t dpi = CurrentPPI(this);
  auto S = [dpi](int32_t n) { return MettreAEchelleDPI(n, dpi); };
  const int32_t glyphe = S(FRadio ? 12 : 11);
  const int32_t ecart = S(2);
  const int32_t marge = S(1);
  const int32_t hauteurMin = S(17);

  TypeParamDispositionCase p;
  p.Align = Align(this);
  p.FenetreCreee = testAttribute(Qt::WA_WState_Created);
  p.Taille = size();
  p.Position = pos();
  p.TailleParent = parent->size();
  p.PaddingParent = Padding(parent);
  p.AvecMarges = AlignWithMargins(this);
  p.Marges = Margins(this);
  p.Redimensionner = redimensionner;
  p.TargetWidth = TargetWidth();
  p.TargetHeight = TargetHeight();
  const QSize disponible = TailleDisponibleCase(p);

  const QString source = FDocument.HTMLString();
  const QFont& police = FPolice.Police;
  QRect mise(0, 0, disponible.width(), disponible.height());
  if (!FWordWrap) {
    // Without wrapping, the measuring width has to hold the whole caption on one line. The
    // source's length times the font's pixel size is a generous estimate, as markup is counted
    // too: 40 characters at 13 pixels give 520. The ceiling is applied before the cast, so a very
    // long source cannot overflow 32 bits.
    const auto largeurSansRetour =
        static_cast<int32_t>(std::min<qsizetype>(source.size() * QFontInfo(police).pixelSize(), 1'000'000));
    mise = QRect(0, 0, std::max(disponible.width(), largeurSansRetour), hauteurMin);
  }

  FDocument.ColorFont = FPolice.Couleur;
  const TColor fond = static_cast<TColor>(CouleurRGB(palette().color(backgroundRole()).rgb() & 0xFFFFFFu));
  FDocument.ColorBack = (StyleElements(this) & seClient) ? CouleurFondPanneau() : fond;
  FDocument.SetDefaultFont(police);

  FRectGlyphe = QRect(0, 0, glyphe, glyphe);
  // Only the left edge moves, so the width shrinks by as much. Unscaled, a check box gives 11 + 5
  // and a radio button 12 + 4: both captions start at 16, and 200 available pixels leave 184 for
  // the text.
  mise.setLeft(glyphe + S(FRadio ? 4 : 5));

  const QRect u = FDocument.Mesurer(mise, kOptionsMesure);
  const int32_t droiteU = u.left() + u.width();
  const int32_t basU = u.top() + u.height();

  if (redimensionner) {
    const int32_t largeur = source.isEmpty() ? FRectGlyphe.left() + FRectGlyphe.width() : droiteU + ecart;
    // Unscaled, text ending at 15 gives the minimum of 17, and text ending at 30 gives 32.
    const int32_t hauteur = std::max(hauteurMin, basU + 2 * marge);
    // A layout that holds the control learns its new size.
    if (QSize(largeur, hauteur) != FTailleVoulue) {
      // Stored before updateGeometry, because sizeHint returns this value when the layout asks
      // again.
      FTailleVoulue = QSize(largeur, hauteur);
      updateGeometry();
    }
    // Along a stretched side the size belongs to the parent's alignment, so only the other
    // dimension is fitted to the caption; alClient leaves both alone.
    switch (p.Align) {
      case alTop:
      case alBottom:
        if (hauteur != height()) resize(width(), hauteur);
        break;
      case alLeft:
      case alRight:
        if (largeur != width()) resize(largeur, height());
        break;
      case alClient: break;
      default:
        if (QSize(largeur, hauteur) != size()) setGeometry(x(), y(), largeur, hauteur);
    }
  }

  // Text measured from 16 to 60 gives, unscaled, a rectangle from 14 to 62. An empty caption gives
  // one of zero width, which contains no point and gets no focus frame.
  FRectTexte = source.isEmpty() ? Bords(mise.left(), marge, mise.left(), basU + marge)
                                : Bords(u.left() - ecart, marge, droiteU + ecart, basU + marge);
  // This must follow the resizing, since the glyph is placed from the final width. With a width of
  // 62 and a glyph of 11, the glyph starts at 51 and text 48 wide moves to 0.
  if (FAlignment == taLeftJustify) {
    FRectGlyphe = QRect(width() - glyphe, 0, glyphe, glyphe);
    FRectTexte.moveLeft(0);
  }

  if (redimensionner || !canvas || !isVisible()) return;
  if (!(StyleElements(this) & seClient)) canvas->Peintre().fillRect(rect(), palette().color(backgroundRole()));
  const int32_t hauteurZero = QFontMetrics(police).height();
  // Centres the glyph on the first line of text, not on the whole caption. With the text at 1, a
  // glyph of 11 and a font height of 15, the top is 1 + 2 = 3; a glyph much taller than the font
  // is held at 0.
  FRectGlyphe.moveTop(std::max(0, FRectTexte.top() - (glyphe - hauteurZero) / 2));
  if (FRadio)
    DessinerBoutonRadio(*canvas, FRectGlyphe, FEtat);
  else
    DessinerCaseACocher(*canvas, FRectGlyphe, FEtat);
  FDocument.VCLEnabled = FEtat.Actif;
  FDocument.Draw(*canvas, FRectTexte, kOptionsPeinture);
  if (hasFocus() && FRectTexte.width() > 0 && FRectTexte.height() > 0) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = FRectTexte;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &canvas->Peintre(), this);
  }
}

void TOvCaseLegendeHTML::paintEvent(QPaintEvent*) {
  ActualiserEtatCase();
  QPainter peintre(this);
  TCanvas canvas(peintre);
  DisposerCaseHTML(&canvas, false);
}

void TOvCaseLegendeHTML::resizeEvent(QResizeEvent* evenement) {
  QAbstractButton::resizeEvent(evenement);
  Redisposer();
}

void TOvCaseLegendeHTML::changeEvent(QEvent* evenement) {
  QAbstractButton::changeEvent(evenement);
  switch (evenement->type()) {
    case QEvent::FontChange: {
      // The same source again, parsed in the new font.
      const QString source = FDocument.HTMLString();
      // The source has to be read before the reset, and the margin and line spacing given by the
      // constructor are set again after it.
      FDocument.Reset();
      FDocument.SetDocMargin(0);
      FDocument.SetLineSpacing(lsMemo);
      FDocument.SetHTMLString(source);
      // Only the font part is replaced; the colour kept in FPolice stays.
      FPolice.Police = font();
      Redisposer();
      break;
    }
    case QEvent::EnabledChange:
      // The new state cannot be asked for during construction; FinConstruction takes it at the
      // end.
      if (FEnConstruction) break;
      ActualiserEtatCase();
      update();
      break;
    default: break;
  }
}

void TOvCaseLegendeHTML::ChangeScale(int32_t m, int32_t d) {
  // The two values only tell whether anything changed; the layout reads the current resolution
  // itself.
  if (m != d) Redisposer();
}

bool TOvCaseLegendeHTML::event(QEvent* evenement) {
  if (int32_t ancien = 0; ResolutionChangee(this, evenement, FDPI, ancien)) {
    const bool resultat = QAbstractButton::event(evenement);
    ChangeScale(FDPI, ancien);
    return resultat;
  }
  switch (evenement->type()) {
    case QEvent::ToolTip: {
      const auto* aide = static_cast<QHelpEvent*>(evenement);
      const QString titre = TitreSous(aide->pos());
      // With no titled node under the pointer, the event goes on to Qt, which shows the widget's
      // ordinary tool tip if it has one.
      if (titre.isEmpty()) break;
      FTitreAffiche = titre;
      QToolTip::showText(aide->globalPos(), titre, this);
      return true;
    }
    case QEvent::ParentChange: {
      const bool resultat = QAbstractButton::event(evenement);
      if (parentWidget()) Redisposer();
      return resultat;
    }
    default: break;
  }
  return QAbstractButton::event(evenement);
}

void TOvCaseLegendeHTML::mousePressEvent(QMouseEvent* evenement) {
  QAbstractButton::mousePressEvent(evenement);
  // The press point is kept for TraiterClicLien, which compares the release with it. What a
  // HitNodeMouseDown handler returns is not used, so it cannot hold back the press.
  FPointAppui = evenement->position().toPoint();
  DeclencherHitNode(FPointAppui, evenement->modifiers(), evenement->buttons(), HitNodeMouseDown);
}

void TOvCaseLegendeHTML::mouseMoveEvent(QMouseEvent* evenement) {
  QAbstractButton::mouseMoveEvent(evenement);
  const QPoint point = evenement->position().toPoint();
  SuivreSurvolLien(point, evenement->buttons());
  // A hint already on screen is replaced as soon as the pointer reaches a node with another title,
  // without waiting for a new ToolTip event.
  if (QToolTip::isVisible() && !FTitreAffiche.isEmpty()) {
    const QString titre = TitreSous(point);
    if (!titre.isEmpty() && titre != FTitreAffiche) {
      FTitreAffiche = titre;
      QToolTip::showText(evenement->globalPosition().toPoint(), titre, this);
    }
  }
}

void TOvCaseLegendeHTML::mouseReleaseEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  if (evenement->button() == Qt::LeftButton) {
    // The click that the button would take: a link's first.
    if (isDown() && hitButton(point) && TraiterClicLien(point, evenement->modifiers(), Qt::LeftButton)) {
      // The base class does not see this release, so the button has to be raised here or it would
      // stay drawn and held as pressed.
      setDown(false);
      evenement->accept();
      return;
    }
    QAbstractButton::mouseReleaseEvent(evenement);
    return;
  }
  QAbstractButton::mouseReleaseEvent(evenement);
  // On a release, buttons() no longer includes the button just let go, so it is added back for the
  // handlers.
  TraiterClicLien(point, evenement->modifiers(), evenement->buttons() | evenement->button());
}

void TOvCaseLegendeHTML::focusInEvent(QFocusEvent* evenement) {
  QAbstractButton::focusInEvent(evenement);
  ActualiserEtatCase();
  update();
}

void TOvCaseLegendeHTML::focusOutEvent(QFocusEvent* evenement) {
  QAbstractButton::focusOutEvent(evenement);
  ActualiserEtatCase();
  update();
}

bool TOvCaseLegendeHTML::DeclencherHitNode(const QPoint& point, Qt::KeyboardModifiers modificateurs,
                                           Qt::MouseButtons boutons, const THitNodeEvent& evenement) {
  if (!evenement) return false;
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  FDocument.GetContentsAt(point, blocs, inlines);
  // A handler is called only when there is at least one node to report; a point over nothing
  // counts as not consumed.
  if (blocs.empty() && inlines.empty()) return false;
  return evenement(this, modificateurs, boutons, blocs, inlines);
}

void TOvCaseLegendeHTML::SuivreSurvolLien(const QPoint& point, Qt::MouseButtons boutons) {
  const THtmlContent* noeud = nullptr;
  if (FRectTexte.contains(point) && FDocument.HitTest(point, noeud)) {
    if (!noeud->URL.isEmpty()) {
      const THtmlInLine* lien = THtmlDocument::GetAHrefParent(noeud);
      if (lien) {
        // The link is copied rather than pointed to, so it stays valid if the caption is reloaded
        // while the pointer rests on it.
        FLienSurvole = std::make_unique<THtmlInLine>(*lien);
      } else {
        // The node has an address but no enclosing link element, so a link carrying its address
        // and title is built for the click to use.
        FLienSurvole = std::make_unique<THtmlInLine>(hiA);
        FLienSurvole->URL = noeud->URL;
        FLienSurvole->SetTitle(noeud->Title());
      }
      FLienSurvole->SetParent(nullptr);
      setCursor(CurseurEcran(kCurseurClic));
      return;
    }
    if (THtmlDocument::TestInLineType(noeud, {hiInput})) {
      setCursor(CurseurEcran(kCurseurClic));
      return;
    }
  }
  FLienSurvole.reset();
  unsetCursor();
  // Reached only off links and input nodes, so HitNodeMouseMove is not raised while the pointer is
  // over one of those.
  DeclencherHitNode(point, Qt::NoModifier, boutons, HitNodeMouseMove);
}

bool TOvCaseLegendeHTML::TraiterClicLien(const QPoint& point, Qt::KeyboardModifiers modificateurs,
                                         Qt::MouseButtons boutons) {
  if (!FRectTexte.contains(point)) return false;
  const int32_t dpi = CurrentPPI(this);
  // A release too far from the press is a drag, not a click on the link. The false result lets a
  // left release go on to the button, which may still toggle.
  if (std::abs(point.x() - FPointAppui.x()) > MetriqueSysteme(SM_CXDOUBLECLK, dpi) ||
      std::abs(point.y() - FPointAppui.y()) > MetriqueSysteme(SM_CYDOUBLECLK, dpi))
    return false;
  if (FLienSurvole && (boutons & Qt::LeftButton)) {
    bool executer = true;
    bool cocher = false;
    // A local copy, because OnBeforeBrowse may run code that replaces or clears FLienSurvole
    // before the address is opened.
    const THtmlInLine lien = *FLienSurvole;
    if (OnBeforeBrowse) OnBeforeBrowse(this, lien, executer, cocher);
    if (executer) OuvrirLien(lien.URL);
    // The click is consumed even when the handler refused the opening; only cocher set to true
    // lets it toggle the control as well.
    return !cocher;
  }
  return DeclencherHitNode(point, modificateurs, boutons, HitNodeMouseUp);
}

QString TOvCaseLegendeHTML::TitreSous(const QPoint& point) const {
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  FDocument.GetContentsAt(point, blocs, inlines);
  for (const THtmlInLine* n : inlines)
    if (!n->Title().isEmpty()) return n->Title();
  for (const THtmlBlock* n : blocs)
    if (!n->Title().isEmpty()) return n->Title();
  return QString();
}

TOvCustomCheckBox::TOvCustomCheckBox(QWidget* parent) : TOvCaseLegendeHTML(false, parent) {
  setFocusPolicy(Qt::StrongFocus);
  FinConstruction();
}

void TOvCustomCheckBox::SetState(TCheckBoxState etat) {
  // An unchanged state ends here, so setting the same value again sends no signal and runs no
  // click.
  if (etat == FState) return;
  FState = etat;
  {
    // Qt knows only two values: from cbChecked to cbGrayed its flag stays true and it would send
    // nothing. Its signal is therefore blocked and Changed() sends exactly one for each change.
    const QSignalBlocker bloque(this);
    QAbstractButton::setChecked(etat != cbUnchecked);
  }
  ActualiserEtatCase();
  update();
  Changed();
  if (!ClicksDisabled) Click();
}

void TOvCustomCheckBox::CocherSansOnClick(bool valeur) {
  SansSurClic(this, [&] { SetState(valeur ? cbChecked : cbUnchecked); });
}

TypeEtatDessinCase TOvCustomCheckBox::EtatCase() const {
  TypeEtatDessinCase etat;
  etat.Coche = FState != cbUnchecked;
  etat.Grise = FState == cbGrayed;
  etat.Actif = isEnabled();
  etat.Radio = false;
  return etat;
}

// With AllowGrayed the cycle is unchecked, checked, grayed, unchecked. Without it, a box grayed by
// code still leaves that state for unchecked at the next click.
void TOvCustomCheckBox::nextCheckState() {
  switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

TOvRadioButton::TOvRadioButton(QWidget* parent) : TOvCaseLegendeHTML(true, parent) {
  FGroupeIndex = 0;
  // AppliquerTabStop sets the focus policy alone; SetTabStop would also go through SetChecked.
  AppliquerTabStop(false);
  FinConstruction();
}

void TOvRadioButton::SetChecked(bool valeur) {
  if (valeur == FChecked) return;
  FChecked = valeur;
  AppliquerTabStop(valeur);
  {
    const QSignalBlocker bloque(this);
    QAbstractButton::setChecked(valeur);
  }
  ActualiserEtatCase();
  update();
  // A button that becomes unchecked stops here, with neither toggled nor click. This also ends the
  // chain when DecocherVoisins unchecks a neighbour, which does not go on to uncheck others.
  if (!valeur) return;
  DecocherVoisins();
  Changed();
  if (!ClicksDisabled) Click();
}

TOvRadioButton* TOvRadioButton::SetCheckedSansClic(bool valeur) {
  // With this flag Click is not called at all, so the action stays silent too, whereas
  // CocherSansOnClick only removes SurClic.
  ClicksDisabled = true;
  try {
    SetChecked(valeur);
  } catch (...) {
    ClicksDisabled = false;
    throw;
  }
  ClicksDisabled = false;
  return this;
}

void TOvRadioButton::CocherSansOnClick(bool valeur) {
  SansSurClic(this, [&] { SetChecked(valeur); });
}

bool TOvRadioButton::TabStop() const { return (focusPolicy() & Qt::TabFocus) != 0; }

void TOvRadioButton::SetTabStop(bool valeur) {
  // The policy is applied here as well because SetChecked returns early when the state already
  // matches.
  AppliquerTabStop(valeur);
  SetChecked(valeur);
}

// StrongFocus includes the Tab key and ClickFocus does not, so after a change the Tab key stops at
// the checked button and passes over the unchecked ones.
void TOvRadioButton::AppliquerTabStop(bool valeur) { setFocusPolicy(valeur ? Qt::StrongFocus : Qt::ClickFocus); }

void TOvRadioButton::Click() {
  // Checks the button first if it was not, without a nested click. When called from SetChecked the
  // state already matches and this does nothing.
  SetCheckedSansClic(true);
  TOvCaseLegendeHTML::Click();
}

TypeEtatDessinCase TOvRadioButton::EtatCase() const {
  TypeEtatDessinCase etat;
  etat.Coche = FChecked;
  etat.Actif = isEnabled();
  etat.Radio = true;
  return etat;
}

// A click never unchecks a radio button, and on one already checked SetChecked returns at once, so
// SurClic does not run again.
void TOvRadioButton::nextCheckState() { SetChecked(true); }

void TOvRadioButton::DecocherVoisins() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  for (QObject* objet : parent->children()) {
    auto* voisin = dynamic_cast<TOvRadioButton*>(objet);
    // Only direct children of the same parent are looked at. Of three buttons with indexes 0, 0
    // and 1, checking the second unchecks the first and leaves the third; buttons left at the
    // default 0 form one group.
    if (!voisin || voisin == this || voisin->FGroupeIndex != FGroupeIndex) continue;
    if (voisin->Action() && voisin->Action()->isCheckable()) voisin->Action()->setChecked(false);
    voisin->SetChecked(false);
  }
}

void ChangerCocheSansClic(QAbstractButton* bouton, bool coche) {
  if (!bouton) return;
  auto* notre = dynamic_cast<TOvCaseLegendeHTML*>(bouton);
  if (!notre) {
    // For a button of another class the block covers all its signals, so toggled is not sent
    // either.
    const QSignalBlocker bloque(bouton);
    bouton->setChecked(coche);
    return;
  }
  // Goes through the virtual SetChecked, so a radio button still unchecks its neighbours and a
  // grayed check box becomes plainly checked or unchecked.
  SansSurClic(notre, [&] { notre->SetChecked(coche); });
}

}  // namespace orvane
