/*
 * Lays out, paints and drives one HTML document inside a scroll area that scrolls vertically only.
 * Loaded text is kept as source, handed to FDocument to be parsed, measured at the zone's width,
 * then painted through an image band that scrolling reuses; selection, hover marks, zoom label and
 * debug frames go into an overlay above it. Input events are shifted by the scroll value into
 * document coordinates before nodes are looked up. Several fields hold raw node pointers, so
 * OublierNoeuds must run before the source is parsed again. SizeToDocument does the sizing;
 * Repeindre redraws the document, RepeindreSurcouches only the overlay.
 */
#include "ui/html/visionneuse_html.h"

#include "application/parametres/options_orvane.h"
#include "application/skin/gestion_cache_images.h"
#include "foundation/systeme/processus.h"
#include "foundation/text/texte_html.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/texte_contour.h"
#include "ui/html/debogueurs_html.h"
#include "ui/html/ouvrir_lien.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTemporaryFile>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvane {

namespace {

// The scheme of the cache's pictures in a prepared document.
constexpr char16_t kSchemaCache[] = u"resourceid";

// The lookup's result is ignored on purpose of the return value: when no cache is registered the
// pointer stays null, and Charger tests exactly that.
IPtr<IGestionCacheImages> CacheImages() {
  IPtr<IGestionCacheImages> cache;
  TSingletonDictionnaireExtensions::TryGetExtension(cache);
  return cache;
}

// The delays of the viewer's timers.
constexpr int kDelaiRetaille = 50;
// Milliseconds, like the other delays. This timer repeats: at each tick it checks that the open
// editor still has the focus.
constexpr int kDelaiEdition = 50;
// Restarted by each wheel notch, so the costly new layout comes once the wheel has rested for this
// long.
constexpr int kDelaiZoom = 500;
// Restarted by each append, so a burst of appended pieces ends in a single layout.
constexpr int kDelaiAjout = 50;
// A repeating check that the pointer is still over the viewport while a hover mark is shown.
constexpr int kDelaiSurvol = 200;
// Restarted by each scroll step, so OnPostScroll comes once, after the scrolling has settled.
constexpr int kDelaiDefilement = 500;
// The vertical step of the arrow keys.
constexpr int kPasFleche = 10;
// The painted band of the document: at least so many views, and as many
// lines as that many bytes of picture hold (each band is one walk of the
// document from its top: fewer, taller bands scroll faster).
constexpr int32_t kVuesParBande = 4;
constexpr qint64 kOctetsBande = 32 * 1024 * 1024;
// The opacity of the selection over the document.
constexpr int kOpaciteSelection = 48;

// The popup menu's items, in order; the first nine show only with the
// library option debug.
enum TItemMenu {
  // These values index both kLibellesMenu and the menu's action list, so an item added or moved
  // here must be added or moved in the labels too.
  imContoursBlocs,
  imContoursInlines,
  imParents,
  imDebogueur,
  imSource,
  imSauver,
  imExtraire,
  imNavigation,
  imRecharger,
  imSeparateur,
  imCopier,
  kNombreItemsMenu
};
// One label per item in the order of TItemMenu. The empty one holds the separator's place and is
// not read, because MenuContextuel handles that item first.
constexpr const char16_t* kLibellesMenu[kNombreItemsMenu] = {u"Afficher les contours des blocs",
                                                             u"Afficher les contours des inlines",
                                                             u"Afficher les parents",
                                                             u"Voir debugger",
                                                             u"Voir le source",
                                                             u"SaveToFile",
                                                             u"Extraire le texte",
                                                             u"Navigation automatique",
                                                             u"Recharger",
                                                             u"",
                                                             u"Copier la sélection"};

// The zoom kept by the document: none outside 0.25 to 8, a whole number
// for one within 0.1 of it.
std::optional<double> ZoomBorne(double zoom) {
  // Both bounds are accepted. An empty result means refused, and the callers then keep the zoom
  // they had.
  if (zoom < 0.25 || zoom > 8) return std::nullopt;
  // For example 1.95 becomes 2 and 0.95 becomes 1, while 0.5 and 1.5 stay. The lower bound of 0.25
  // keeps the rounding from ever giving 0.
  return std::abs(zoom - std::round(zoom)) < 0.1 ? std::round(zoom) : zoom;
}

// The value of a quoted or bare attribute, from its match.
QString ValeurAttribut(const QRegularExpressionMatch& m) {
  // The three groups are the double-quoted, single-quoted and bare forms. A group that took no
  // part starts at -1, so testing the start rather than the text lets an empty quoted value count
  // as found.
  for (int i = 1; i <= 3; ++i)
    if (m.capturedStart(i) >= 0) return m.captured(i);
  return QString();
}

// The mask drops Qt's alpha byte, leaving only the three colour components.
TColor CouleurDeQt(const QColor& couleur) { return CouleurRGB(couleur.rgb() & 0xFFFFFFu); }

// Gives null for a null node or a block; any other node is taken as an inline. It also removes the
// const, since the viewer changes the state of inputs it reached through const lookups.
THtmlInLine* EnLigne(const THtmlContent* noeud) {
  return noeud && !noeud->EstBloc() ? static_cast<THtmlInLine*>(const_cast<THtmlContent*>(noeud)) : nullptr;
}

bool EstSaisie(const THtmlContent* noeud) {
  return THtmlDocument::TestInLineType(noeud, {hiInput, hiSelect, hiTextArea});
}

// The node itself or its nearest ancestor whose attribute is set (a text
// stands for its parent).
const THtmlContent* AvecAttribut(const THtmlContent* noeud, const QString& (THtmlContent::*attribut)() const) {
  for (const THtmlContent* n = noeud; n; n = n->Parent())
    if (!(n->*attribut)().isEmpty()) return n;
  return nullptr;
}

// The text between the two lines ends, CR LF as LF.
QString SansCR(QString texte) { return texte.replace(u"\r\n"_qs, u"\n"_qs); }

}  // namespace

// --- TListTxtInfo

void TListTxtInfo::Ajouter(const TRectTextInfo& mot) {
  // The rectangle alone identifies a word, so a second entry at the same place is dropped whatever
  // its text. Each call scans the list, so the cost grows with the square of the number of words.
  for (const TRectTextInfo& m : FMots)
    if (m.FTxtRect == mot.FTxtRect) return;
  FMots.push_back(mot);
}

// Sorts by top, then left, and keeps the insertion order of equal positions. Texte and the
// overlay's grouping by line both rely on words of one line being neighbours.
void TListTxtInfo::Trier() {
  std::stable_sort(FMots.begin(), FMots.end(), [](const TRectTextInfo& a, const TRectTextInfo& b) {
    if (a.FTxtRect.top() != b.FTxtRect.top()) return a.FTxtRect.top() < b.FTxtRect.top();
    return a.FTxtRect.left() < b.FTxtRect.left();
  });
}

// Compares position by position, so both lists must already be sorted. CalculerSelection sorts the
// lists it fills.
bool TListTxtInfo::MemesRectangles(const TListTxtInfo& autre) const {
  if (FMots.size() != autre.FMots.size()) return false;
  for (size_t i = 0; i < FMots.size(); ++i)
    if (FMots[i].FTxtRect != autre.FMots[i].FTxtRect) return false;
  return true;
}

// A change of top between neighbours starts a new line: tops 0, 0, 20 give the first two words
// together, CR LF, then the third. Nothing is inserted between words of one line, so a space
// appears only if a word's own text holds it.
QString TListTxtInfo::Texte() const {
  QString texte;
  for (size_t i = 0; i < FMots.size(); ++i) {
    const int32_t haut = FMots[i].FTxtRect.top();
    if (i > 0 && haut > 0 && haut != FMots[i - 1].FTxtRect.top()) texte += u"\r\n"_qs;
    texte += FMots[i].FTxtInfo;
  }
  return texte;
}

// --- TOvHTMLViewer

QString TOvHTMLViewer::PreparerImagesCache(const QString& html, bool avecCache) {
  // Compiled once and shared by all calls, being static.
  static const QRegularExpression image(uR"(<img\b[^>]*>)"_qs, QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ressource(uR"re(\bresourceid\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression source(uR"re(\bsrc\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'>/]+))re"_qs,
                                         QRegularExpression::CaseInsensitiveOption);
  // Rewrites each img element by itself. With the cache, <img src="a.png" resourceid="12"> ends
  // with src="resourceid:12" as its source; without it, the whole element becomes the letter X. An
  // element with no resourceid keeps its other attributes only.
  return RemplacerCorrespondances(html, image, [&](const QRegularExpressionMatch& m) {
    QString element = m.captured();
    // The old source goes before resourceid is searched, because the match's offsets are used for
    // the replacement below and must refer to the shortened text. It also avoids two src
    // attributes in the result.
    element.remove(source);
    const QRegularExpressionMatch r = ressource.match(element);
    if (!r.hasMatch()) return element;
    if (!avecCache) return u"X"_qs;
    QUrl url;
    // The value is encoded as a URL path and then escaped for HTML, so a quote or an ampersand in
    // it cannot end or alter the attribute.
    url.setScheme(QString::fromUtf16(kSchemaCache));
    url.setPath(ValeurAttribut(r));
    element.replace(r.capturedStart(), r.capturedLength(),
                    u"src=\""_qs + url.toString(QUrl::FullyEncoded).toHtmlEscaped() + u'"');
    return element;
  });
}

TOvHTMLViewer::TOvHTMLViewer(QWidget* parent)
    : QAbstractScrollArea(parent), TDelegationSkinnable(this), FDocument(std::make_unique<THtmlDocument>()) {
  // The zone becomes the viewport, which the scroll area then owns. It calls back for two layers:
  // the document, and the overlay above it, which can be redrawn without walking the document.
  FZone = new TOvDrawingZone;
  setViewport(FZone);
  FZone->OnCustomDraw = [this](TOvDrawingZone*, TCanvas canvas, TDrawContexts) { PeindreDocument(canvas); };
  FZone->SetOverlay([this](TCanvas canvas) { PeindreSurcouches(canvas); });
  FZone->OnHint = [this](TOvCustomDrawingZone*, int32_t x, int32_t y, QString& texte) {
    // TitreEn runs first because it places the nodes at the current width; the rectangles read
    // just below depend on that. OnHint receives the title as a starting value and may replace it.
    texte = TitreEn(QPoint(x, y));
    const QPoint point = PointZone(QPoint(x, y));
    std::vector<const THtmlContent*> noeuds;
    const auto& liste = FDocument->FlatChildNodes();
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
      if ((*it)->ZoneRect().contains(point)) noeuds.push_back(*it);
    if (OnHint) OnHint(*this, noeuds, texte);
  };
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  // The horizontal bar stays off, as the document is wrapped to the zone. AjusterTaille switches
  // the vertical one on when the document is taller than the viewer.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setTracking(true);
  verticalScrollBar()->setSingleStep(kPasFleche);
  // A font change on this widget runs AppliquerReglages, which uses FZone and FDocument, so both
  // must exist before this call.
  AppliquerPoliceParDefaut(this);
  FDocument->UrlType = utDefault;
  FDocument->SetDocMargin(-1);
  // The edit and hover timers are left out: they poll, and run until their handler or another
  // method stops them.
  for (QTimer* t : {&FTimerRetaille, &FTimerZoom, &FTimerAjout, &FTimerDefilement}) t->setSingleShot(true);
  FTimerRetaille.setInterval(kDelaiRetaille);
  FTimerEdition.setInterval(kDelaiEdition);
  FTimerZoom.setInterval(kDelaiZoom);
  FTimerAjout.setInterval(kDelaiAjout);
  FTimerSurvol.setInterval(kDelaiSurvol);
  FTimerDefilement.setInterval(kDelaiDefilement);
  QObject::connect(&FTimerRetaille, &QTimer::timeout, this, [this] { SizeToDocument(0); });
  // Commits the edit when the editor has lost the focus, whatever took it. The tick stops the
  // timer itself if the editor has gone in the meantime.
  QObject::connect(&FTimerEdition, &QTimer::timeout, this, [this] {
    if (!FEditeur) {
      FTimerEdition.stop();
      return;
    }
    if (!FEditeur->hasFocus()) CommitEdit();
  });
  // Until this fires only the label shows the new zoom. ReloadDocument then hands FZoom to the
  // document and returns to its top; before a first layout there is nothing to reload, so the zone
  // is just repainted.
  QObject::connect(&FTimerZoom, &QTimer::timeout, this, [this] {
    FIndicateurZoom.clear();
    if (FMisEnPage)
      ReloadDocument();
    else
      Repeindre();
    if (OnPostZoom) OnPostZoom(*this);
    RepeindreSurcouches();
  });
  QObject::connect(&FTimerAjout, &QTimer::timeout, this, [this] { SizeToDocument(1); });
  // As long as the pointer is inside, the timer goes on. Once outside, it stops and the hover
  // state is dropped, with the node's exit event sent.
  QObject::connect(&FTimerSurvol, &QTimer::timeout, this, [this] {
    if (viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()))) return;
    FTimerSurvol.stop();
    OublierSurvol(QGuiApplication::keyboardModifiers());
  });
  QObject::connect(&FTimerDefilement, &QTimer::timeout, this, [this] {
    if (OnPostScroll) OnPostScroll(*this);
  });
}

// Deleting the debugger's window fires the handler connected in BasculerDebogueur, which uses
// fields of this object and FZone. It must therefore happen here, while they still exist, and not
// later in the base class's destruction.
TOvHTMLViewer::~TOvHTMLViewer() {
  BasculerDebogueur(false);
  OublierNoeuds();
}

// The argument -1 keeps the scroll position. Before the first layout the value is only stored, and
// that layout will read it.
void TOvHTMLViewer::SetAutoScroll(bool valeur) {
  FAutoScroll = valeur;
  if (FMisEnPage) SizeToDocument(-1);
}

// The bar's width is taken from the text's width, so this changes the wrapping and needs a new
// layout, not just a repaint.
void TOvHTMLViewer::SetRemoveScroll(bool valeur) {
  FRemoveScroll = valeur;
  if (FMisEnPage) SizeToDocument(-1);
}

void TOvHTMLViewer::SetCompactMode(bool valeur) {
  if (FCompactMode == valeur) return;
  FCompactMode = valeur;
  if (FMisEnPage) ReloadDocument();
}

void TOvHTMLViewer::SetHTMLFontSize(bool valeur) {
  if (FHTMLFontSize == valeur) return;
  // The forced size parses the source again: the nodes go.
  OublierNoeuds();
  FHTMLFontSize = valeur;
  if (FMisEnPage) ReloadDocument();
}

// Text being typed is committed under the old setting, so turning editing off does not lose it.
void TOvHTMLViewer::SetEditable(bool valeur) {
  CommitEdit();
  FEditable = valeur;
}

void TOvHTMLViewer::SetSelectText(bool valeur) {
  FSelectText = valeur;
  if (!valeur) ClearSelection();
}

// Used for measuring and for painting alike. If the two differed, the painted lines would no
// longer match the rectangles used for hit tests and selection.
TypeDrawOptions TOvHTMLViewer::OptionsDessin() const {
  TypeDrawOptions options = doViewerMode;
  options.setFlag(doForceFontSize, !FHTMLFontSize);
  options.setFlag(doCompactMode, FCompactMode);
  return options;
}

void TOvHTMLViewer::AppliquerReglages() {
  // A new default font parses the source again: the nodes go.
  if (FDocument->DefaultFont() != font()) OublierNoeuds();
  // These values are handed over before each load or reload, so the document follows the widget's
  // palette, font and zoom as they are at that moment.
  FDocument->ColorFont = CouleurDeQt(palette().color(foregroundRole()));
  FDocument->ColorBack = CouleurDeQt(palette().color(backgroundRole()));
  FDocument->SetDefaultFont(font());
  FDocument->SetZoomFactor(FZoom);
  FDocument->SetLineSpacing(FEspacement);
  FDocument->OnDecodeClass = OnDecodeClass;
  // AjusterTaille later puts the document's background into this palette, so a layout should
  // follow.
  FZone->setPalette(palette());
  FZone->setFont(font());
}

// Drops the node pointers the viewer holds, together with the points and words measured on the old
// layout. It must run while the nodes still exist or before they are replaced; an open editor is
// hidden without being committed.
void TOvHTMLViewer::OublierNoeuds() {
  FTimerEdition.stop();
  if (FEditeur) FEditeur->hide();
  FEditeur = nullptr;
  FNoeudEdite = nullptr;
  FSaisieEnfoncee = nullptr;
  FLienSurvole = nullptr;
  FSaisieSurvolee = nullptr;
  FDernierNoeud = nullptr;
  FNoeudDebogue = nullptr;
  FNoeudOver = nullptr;
  FNoeudOut = nullptr;
  FEffet = 0;
  FPointParents.reset();
  FDebutSelection.reset();
  FPointAppui.reset();
  FSelection.Vider();
}

// Old pointers go first, then the settings are applied so that parsing sees them. FSource keeps
// the text as given, even when the document receives the version with pictures replaced. The
// result is that of PrepareDocument; no layout is made here.
bool TOvHTMLViewer::Charger(const QString& html) {
  OublierNoeuds();
  FSource = html;
  AppliquerReglages();
  // Without the cache, a cached picture reads "X".
  FDocument->SetHTMLString(CacheImages() ? html : PreparerImagesCache(html, false));
  // No width is placed any more, so the next Replacer measures even if the zone's width has not
  // changed.
  FLargeurPlacee = -1;
  return FDocument->PrepareDocument();
}

// The bar's width is set aside even while the bar is hidden, so showing it does not wrap the text
// again. With a width of 800 and a bar of 16, the text gets 784.
int32_t TOvHTMLViewer::LargeurBarre() const {
  return FRemoveScroll ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int32_t TOvHTMLViewer::LargeurZone() const { return std::max(width() - LargeurBarre(), 0); }

// Measuring also places the nodes. Only a measure at the zone's own width is remembered; any other
// leaves -1, so that Replacer puts the nodes back before their rectangles are used for the mouse.
QRect TOvHTMLViewer::Mesurer(int32_t largeur) {
  FLargeurPlacee = largeur == LargeurZone() ? largeur : -1;
  return FDocument->Mesurer(QRect(0, 0, largeur, kHauteurMesureMaximale), OptionsDessin());
}

// To be called before node rectangles are compared with a mouse position. It costs nothing when
// the width is already placed, so a change that moves nodes at an unchanged width must set
// FLargeurPlacee to -1.
void TOvHTMLViewer::Replacer() {
  if (FDocument->DocumentReady() && FLargeurPlacee != LargeurZone()) Mesurer(LargeurZone());
}

// With the bar at 300, a click at y 20 in the view is y 320 in the document. RectVue is the
// opposite shift.
QPoint TOvHTMLViewer::PointZone(const QPoint& pointVue) const {
  return pointVue + QPoint(0, verticalScrollBar()->value());
}

QRect TOvHTMLViewer::RectVue(const QRect& rectZone) const {
  return rectZone.translated(0, -verticalScrollBar()->value());
}

// The mode is 0 for the top, 1 for the bottom, anything else to keep the position. The selection
// is cleared because its rectangles belong to the old layout.
void TOvHTMLViewer::SizeToDocument(int32_t modeDefilement) {
  FSelection.Vider();
  FDebutSelection.reset();
  FTimerRetaille.stop();
  // A commit that changes the size of the edited box calls ReloadDocument, which comes back here.
  // That second pass finds no editor, so the recursion ends there.
  CommitEdit();
  // While this is false, a resize caused by the sizing itself does not start FTimerRetaille, and
  // the setters do not lay out.
  FMisEnPage = false;
  {
    // Tells PeindreDocument to paint only the background during the sizing. The local object puts
    // the flag back even if the sizing throws.
    FAjustement = true;
    const struct TFin {
      bool& ajustement;
      ~TFin() { ajustement = false; }
    } fin{FAjustement};
    AjusterTaille(modeDefilement);
  }
  FMisEnPage = true;
  Repeindre();
}

// When sized to its document, the viewer measures twice: once for the natural width, once at the
// width kept. With a maximum of 600 by 400, a bar of 16 and a document 300 wide and 900 high, the
// bound is 584, the width 316 and the height 400; with automatic scrolling on, the bar runs from 0
// to 500.
void TOvHTMLViewer::AjusterTaille(int32_t modeDefilement) {
  const int32_t barre = LargeurBarre();
  const TAlign alignement = Align(this);
  int32_t largeur = width();
  int32_t hauteur = height();
  bool avecBarre = false;
  if (FDocument->DocumentReady()) {
    if (FTailleAuDocument) {
      // The document's own width within the bound (unbounded: unwrapped).
      const int32_t borne = FMaxSize.width() > 0 ? std::max(FMaxSize.width() - barre, 1) : 0;
      const int32_t droite = Mesurer(borne).width();
      largeur = (borne > 0 ? std::min(droite, borne) : droite) + barre;
    }
    // With these alignments the width is imposed from outside, so the text wraps to the present
    // width and not to the document's natural one.
    const bool largeurImposee = alignement == alTop || alignement == alBottom || alignement == alClient;
    const int32_t largeurZone = std::max((largeurImposee || !FTailleAuDocument ? width() : largeur) - barre, 1);
    FHauteurDocument = std::min(Mesurer(largeurZone).height(), kHauteurMesureMaximale);
    if (FTailleAuDocument)
      hauteur = FMaxSize.height() > 0 ? std::min(FMaxSize.height(), FHauteurDocument) : FHauteurDocument;
    avecBarre = FAutoScroll && !FRemoveScroll && hauteur < FHauteurDocument;
    // A document without a background colour takes the parent's window colour, so the viewer
    // blends into it.
    const QColor fond = FDocument->ColorBack == clNone && parentWidget()
                            ? parentWidget()->palette().color(QPalette::Window)
                            : CouleurQt(FDocument->ColorBack);
    QPalette palette = FZone->palette();
    palette.setColor(QPalette::Window, fond);
    FZone->setPalette(palette);
  } else {
    FHauteurDocument = 0;
    if (FTailleAuDocument && FMaxSize.height() > 0) hauteur = std::min(hauteur, FMaxSize.height());
  }
  setVerticalScrollBarPolicy(avecBarre ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QScrollBar* defilement = verticalScrollBar();
  // Read before the range changes, because setRange clamps the value and the old position would be
  // lost.
  const int32_t position = defilement->value();
  defilement->setRange(0, avecBarre ? std::max(FHauteurDocument - hauteur, 0) : 0);
  // A page: the client height.
  defilement->setPageStep(std::max(hauteur, 1));
  // Setting the value comes after the range, so a position past the new end is brought back to it
  // by the bar.
  if (modeDefilement == 0)
    defilement->setValue(0);
  else if (modeDefilement == 1)
    defilement->setValue(defilement->maximum());
  else
    defilement->setValue(position);
  if (FTailleAuDocument) {
    // An aligned viewer takes only the side its alignment leaves free.
    switch (alignement) {
      case alNone: resize(largeur, hauteur); break;
      case alTop:
      case alBottom: resize(width(), hauteur); break;
      case alLeft:
      case alRight: resize(largeur, height()); break;
      default: break;
    }
    updateGeometry();
  }
  // The resize and show handlers compare with this size to tell a resize made here from one made
  // by the owner.
  FTailleAjustee = size();
}

TCanvas* TOvHTMLViewer::DrawingCanvas() { return FZone->GetDrawCanvas(); }

// Copies the visible part out of the band and walks the document only when the band is stale, has
// another width or does not cover the view. With the band starting at 1000 and the view at 1200,
// the image is drawn at -200.
void TOvHTMLViewer::PeindreDocument(TCanvas canvas) {
  FDocument->VCLEnabled = isEnabled();
  const int32_t largeur = LargeurZone();
  // The zone resized while the viewer sizes itself is painted right after.
  if (!FDocument->DocumentReady() || largeur <= 0 || FAjustement) {
    canvas.SetBrushColor(palette().color(backgroundRole()));
    canvas.FillRect(FZone->rect());
    return;
  }
  const int32_t haut = verticalScrollBar()->value();
  const int32_t hauteurVue = std::max(FZone->height(), 1);
  // The image's size is in device pixels; divided by its ratio it compares with the widget's
  // coordinates.
  const QSize taille = FBande.size() / std::max(FBande.devicePixelRatio(), 1.0);
  if (!FBandeValide || taille.width() != largeur || haut < FHautBande ||
      haut + hauteurVue > FHautBande + taille.height())
    PeindreBande(haut, hauteurVue, largeur);
  canvas.Peintre().drawImage(QPoint(0, FHautBande - haut), FBande);
}

// At a width of 800 and a ratio of 1, a line takes 3200 bytes and the budget holds 10485 lines; at
// a ratio of 2 it takes 12800 bytes and the budget holds 2621. The larger of that and four views
// is used, but never more than the document's height.
void TOvHTMLViewer::PeindreBande(int32_t haut, int32_t hauteurVue, int32_t largeur) {
  const int32_t hauteurDocument = std::max(FHauteurDocument, hauteurVue);
  const qreal ratio = devicePixelRatioF();
  const auto lignesBudget =
      static_cast<int32_t>(kOctetsBande / std::max<qint64>(std::llround(largeur * 4 * ratio * ratio), 1));
  const int32_t hauteurBande = std::min(hauteurDocument, std::max(kVuesParBande * hauteurVue, lignesBudget));
  // Past the band's bottom, the band goes on from the visible part; above
  // its top, it ends with it; else one view lies above it.
  const bool versLeBas = FBandeValide && haut > FHautBande;
  const bool versLeHaut = FBandeValide && haut < FHautBande;
  // The band is extended in the direction of the scroll. Scrolling down it starts at the view's
  // top, scrolling up it ends at the view's bottom; with no valid band one view is kept above.
  int32_t dessus = versLeBas ? haut : versLeHaut ? haut + hauteurVue - hauteurBande : haut - hauteurVue;
  dessus = std::clamp(dessus, 0, std::max(hauteurDocument - hauteurBande, 0));
  // If clamping to the document left the view's bottom outside, the band is moved down to end with
  // it, since the caller copies the view from this image without another check.
  if (dessus + hauteurBande < haut + hauteurVue) dessus = haut + hauteurVue - hauteurBande;
  const QSize taille = QSize(largeur, hauteurBande) * ratio;
  // The image is reused while its size holds, which avoids a large allocation at each refill.
  if (FBande.size() != taille) {
    FBande = QImage(taille, QImage::Format_ARGB32_Premultiplied);
    FBande.setDevicePixelRatio(ratio);
  }
  // The walk fills the band with the document's background first.
  FHautBande = dessus;
  // The shift lets the document draw at its own coordinates: line y of the document lands on line
  // y minus dessus of the image.
  QPainter peintre(&FBande);
  peintre.translate(0, -dessus);
  peintre.setClipRect(QRect(0, dessus, largeur, hauteurBande));
  // The walk stops a view below the band: what crosses its bottom is painted.
  TypeDrawErrors erreurs = 0;
  FDocument->Draw(TCanvas(peintre), QRect(0, 0, largeur, dessus + hauteurBande + hauteurVue), OptionsDessin(), erreurs);
  FBandeValide = true;
  // Recorded as placed, so that mouse handling after a paint does not measure again.
  FLargeurPlacee = largeur;
}

// Runs at each refresh of the zone and reads only stored state, which is why a selection or hover
// change does not redraw the band. The marks on the document are skipped while an editor is open.
void TOvHTMLViewer::PeindreSurcouches(TCanvas canvas) {
  QPainter& peintre = canvas.Peintre();
  const int32_t decalage = verticalScrollBar()->value();
  if (FDocument->DocumentReady() && !FEditeur) {
    // Each run of selected words on one line, one rectangle.
    const std::vector<TRectTextInfo>& mots = FSelection.Mots();
    QColor selection = CouleurQt(CouleurSelection());
    selection.setAlpha(kOpaciteSelection);
    // The list is sorted, so words with the same top follow one another. One rectangle from the
    // first to the last also covers the gaps between them, and avoids darker stripes where
    // translucent rectangles would overlap.
    for (size_t i = 0; i < mots.size();) {
      size_t j = i;
      while (j + 1 < mots.size() && mots[j + 1].FTxtRect.top() == mots[i].FTxtRect.top()) ++j;
      const QRect ligne(mots[i].FTxtRect.topLeft(), mots[j].FTxtRect.bottomRight());
      peintre.fillRect(RectVue(ligne.adjusted(-1, -1, 1, 1)), selection);
      i = j + 1;
    }
    if (FLienSurvole && FLienSurvole->UrlType() == utRollOver) {
      const int32_t epaisseur = std::max(FLienSurvole->RealDPISize(1), 1);
      peintre.save();
      peintre.setPen(QPen(CouleurQt(FLienSurvole->ColorFont()), epaisseur));
      // Walks the link's descendants with an explicit stack and underlines each of their
      // rectangles. The link's own rectangles are skipped, so only its contents get a line.
      std::vector<const THtmlContent*> pile{FLienSurvole};
      while (!pile.empty()) {
        const THtmlContent* n = pile.back();
        pile.pop_back();
        for (const auto& enfant : n->ChildNodes()) pile.push_back(enfant.get());
        if (n == FLienSurvole) continue;
        for (const QRect& r : n->Rects) {
          const QRect vue = RectVue(r);
          const int32_t y = vue.bottom() - epaisseur;
          peintre.drawLine(vue.left(), y, vue.right(), y);
        }
      }
      peintre.restore();
      // Started from the paint so that the underline goes away even when no further mouse move
      // arrives after the pointer has left.
      FTimerSurvol.start();
    } else if (FNoeudOver && FEffet != 0) {
      DessinerEffet(peintre);
    }
    const bool blocs = ItemCoche(imContoursBlocs);
    const bool inlines = ItemCoche(imContoursInlines);
    if (blocs || inlines || FPointParents || (FDebogueur && FNoeudDebogue)) {
      peintre.save();
      // From here the drawing uses document coordinates directly, whereas the marks above go
      // through RectVue.
      peintre.translate(0, -decalage);
      if (blocs || inlines) FDocument->ShowDebugBorders(canvas, blocs, inlines);
      if (FPointParents) DessinerParents(peintre);
      if (FDebogueur && FNoeudDebogue) {
        peintre.setBrush(Qt::NoBrush);
        peintre.setPen(QPen(FNoeudDebogue->EstBloc() ? QColor(Qt::red) : QColor(0, 255, 0), 2));
        for (const QRect& r : FNoeudDebogue->Rects) peintre.drawRect(r);
      }
      peintre.restore();
    }
  } else if (!FDocument->DocumentReady()) {
    peintre.fillRect(FZone->rect(), palette().color(backgroundRole()));
  }
  if (FContourDebug != 0) DessinerContourDebug(canvas, this, FContourDebug, 0, 0);
  if (!FIndicateurZoom.isEmpty()) {
    // White with a dark grey outline, in the middle of the visible area.
    QFont police = font();
    // A label wider than the viewport at 48 points falls back to 12.
    police.setPointSize(48);
    if (QFontMetrics(police).horizontalAdvance(FIndicateurZoom) > viewport()->width()) police.setPointSize(12);
    const QFontMetrics m(police);
    const QRect zone = viewport()->rect();
    const QFont avant = canvas.Font();
    canvas.SetFont(police);
    DessinerTexteContour(canvas, zone.center().x() - m.horizontalAdvance(FIndicateurZoom) / 2,
                         zone.center().y() - m.height() / 2, FIndicateurZoom, clWhite, CouleurRGB(0x444444), 2);
    canvas.SetFont(avant);
  }
  if (OnAfterDraw) {
    try {
      OnAfterDraw(*this);
    } catch (...) {
      // The owner's drawing never stops the viewer's.
    }
  }
}

// Draws nothing unless one of the two selection flags is set. The frame flag by itself only
// enlarges and fills the box that they ask for.
void TOvHTMLViewer::DessinerEffet(QPainter& peintre) const {
  if (!(FEffet & (noeSelection | noeSelectionSkin))) return;
  QRect cadre = RectVue(FNoeudOver->ZoneRect());
  // A one-pixel outline is drawn one pixel past a QRect's right and bottom edges, so 2 on those
  // sides gives the same distance as 3 on the others.
  if (FEffet & noeEncadre) cadre.adjust(-3, -3, 2, 2);
  // The skin's dark shade: the selection colour darkened.
  const QColor selection = CouleurQt(CouleurSelection());
  const QColor couleur = (FEffet & noeSelection) ? selection : selection.darker(160);
  peintre.save();
  peintre.setPen(QPen(couleur, 1));
  if (FEffet & noeEncadre) {
    QColor remplissage = couleur;
    remplissage.setAlpha(kOpaciteSelection);
    peintre.setBrush(remplissage);
  } else {
    peintre.setBrush(Qt::NoBrush);
  }
  peintre.drawRect(cadre);
  peintre.restore();
}

// Outlines the node under the stored point and each of its ancestors. The label is the depth
// counted from the root: in a chain of four, the node itself is 3 and the root 0. The painter is
// expected to be shifted to document coordinates already.
void TOvHTMLViewer::DessinerParents(QPainter& peintre) const {
  const THtmlContent* noeud = nullptr;
  if (!FDocument->HitTest(*FPointParents, noeud)) return;
  std::vector<const THtmlContent*> chaine;
  for (const THtmlContent* n = noeud; n; n = n->Parent()) chaine.push_back(n);
  peintre.setBrush(Qt::NoBrush);
  const QFontMetrics m(peintre.font());
  for (size_t i = 0; i < chaine.size(); ++i) {
    const THtmlContent* n = chaine[i];
    const QRect cadre = n->ZoneRect();
    const int32_t profondeur = static_cast<int32_t>(chaine.size() - 1 - i);
    const QString libelle = n->Id.isEmpty() ? QString::number(profondeur) : u"%1 [%2]"_qs.arg(profondeur).arg(n->Id);
    peintre.setPen(QColor(0x80, 0, 0));
    peintre.drawRect(cadre);
    // Labels alternately at the left middle, the top centre and the right middle.
    QPoint place;
    switch (i % 3) {
      case 0: place = QPoint(cadre.left() + 2, cadre.center().y()); break;
      case 1: place = QPoint(cadre.center().x() - m.horizontalAdvance(libelle) / 2, cadre.top() + m.ascent()); break;
      default: place = QPoint(cadre.right() - 2 - m.horizontalAdvance(libelle), cadre.center().y()); break;
    }
    peintre.drawText(place, libelle);
  }
}

// For a change in what the document itself shows: the band is dropped and will be filled again at
// the next paint. The parents' outlines are dropped too.
void TOvHTMLViewer::Repeindre() {
  FBandeValide = false;
  FPointParents.reset();
  FZone->Repeindre();
  FZone->update();
}

// Enough for anything drawn by PeindreSurcouches; the band and the zone's buffer are kept.
void TOvHTMLViewer::RepeindreSurcouches() { FZone->update(); }

// The debugger is closed first because its tree describes nodes about to be replaced. The layout
// and OnDocumentLoaded follow even when the preparation fails; only the returned value tells the
// difference.
bool TOvHTMLViewer::LoadHTMLString(const QString& html) {
  BasculerDebogueur(false);
  // The menu is built on first use, so there may be nothing to uncheck.
  if (FMenu) {
    FMenu->actions()[imContoursBlocs]->setChecked(false);
    FMenu->actions()[imContoursInlines]->setChecked(false);
  }
  verticalScrollBar()->setValue(0);
  const bool resultat = Charger(html);
  ReloadDocument();
  if (OnDocumentLoaded) OnDocumentLoaded(*this);
  return resultat;
}

// The source grows only if the document accepted the piece, so both stay in step. Unlike Charger,
// it keeps the node pointers and the present view; the timer then lays out and scrolls to the
// bottom.
bool TOvHTMLViewer::AppendHTMLString(const QString& html) {
  CommitEdit();
  if (!FDocument->AppendDocument(html)) return false;
  FSource += html;
  FLargeurPlacee = -1;
  FTimerAjout.start();
  return true;
}

// Lays out again what is already parsed, without going back to FSource, and returns to the top.
// The hover is forgotten first, which sends the pending exit event with no key modifiers.
void TOvHTMLViewer::ReloadDocument() {
  OublierSurvol(Qt::NoModifier);
  BasculerDebogueur(false);
  AppliquerReglages();
  SizeToDocument(0);
}

// The width given is the whole viewer's, bar included, and the bar is taken off before measuring.
// The procedure runs after the measure, so it sees the nodes placed at that width.
QRect TOvHTMLViewer::CalcContentRect(QRect& rectangle, int32_t largeur,
                                     const std::function<void(THtmlDocument* document)>& procedure) {
  rectangle = Mesurer(std::max(largeur - LargeurBarre(), 1));
  if (procedure) procedure(FDocument.get());
  Repeindre();
  return rectangle;
}

// Loads quietly: unlike LoadHTMLString, it does not call OnDocumentLoaded and leaves the menu's
// outline items as they are.
void TOvHTMLViewer::SetTexteHTML(const QString& html) {
  Charger(html);
  SizeToDocument(0);
}

void TOvHTMLViewer::SetEspacementLignes(TypeEspacementLignes espacement) {
  FEspacement = espacement;
  FDocument->SetLineSpacing(espacement);
  // No layout starts here; the mark makes the next Replacer measure with the new spacing.
  FLargeurPlacee = -1;
}

// The width here is the text's alone, without the bar, and is rounded to a whole pixel. The
// settings are applied first so that the measure uses the current font and zoom.
QSizeF TOvHTMLViewer::TailleDocument(qreal largeur) {
  AppliquerReglages();
  const QRect r = Mesurer(static_cast<int32_t>(std::lround(largeur)));
  return QSizeF(r.width(), r.height());
}

// A negative bound becomes 0, which means no limit on that side. The call also switches the viewer
// for good to taking its size from the document.
void TOvHTMLViewer::SetMaxSize(int32_t largeur, int32_t hauteur) {
  FMaxSize = QSize(std::max(largeur, 0), std::max(hauteur, 0));
  FTailleAuDocument = true;
  SizeToDocument(-1);
}

QSize TOvHTMLViewer::sizeHint() const { return FTailleAuDocument ? FTailleAjustee : QAbstractScrollArea::sizeHint(); }

// Without a ready document it answers -1, Qt's value for no preferred height. The width includes
// the room for the bar, as in CalcContentRect.
int TOvHTMLViewer::heightForWidth(int largeur) const {
  if (!FDocument->DocumentReady()) return -1;
  // A measure at another width than the zone's places the nodes again before the next paint.
  auto* viewer = const_cast<TOvHTMLViewer*>(this);
  return viewer->Mesurer(std::max(largeur - LargeurBarre(), 1)).height() + 2 * frameWidth();
}

// A stack replaces recursion, with children pushed in reverse so that they come out in order. A
// block is pushed a second time under its children to mark its end. Two paragraphs a and b give
// "a", a line feed, "b".
QString TOvHTMLViewer::Texte() const {
  QString texte;
  // Adds nothing at the start or after a line feed, so nested blocks do not leave blank lines. A
  // br adds its line feed in all cases.
  const auto finLigne = [&texte] {
    if (!texte.isEmpty() && !texte.endsWith(u'\n')) texte += u'\n';
  };
  // The text nodes in tree order; a block begins and ends a line (the
  // second member: the block's end).
  std::vector<std::pair<const THtmlContent*, bool>> pile;
  for (auto it = FDocument->ChildNodes().rbegin(); it != FDocument->ChildNodes().rend(); ++it)
    pile.emplace_back(it->get(), false);
  while (!pile.empty()) {
    const auto [n, fin] = pile.back();
    pile.pop_back();
    if (n->EstBloc()) finLigne();
    if (fin) continue;
    if (THtmlDocument::TestInLineType(n, {hiText})) texte += static_cast<const THtmlInLine*>(n)->ClearText();
    if (THtmlDocument::TestInLineType(n, {hiBr})) texte += u'\n';
    if (n->EstBloc()) pile.emplace_back(n, true);
    for (auto it = n->ChildNodes().rbegin(); it != n->ChildNodes().rend(); ++it) pile.emplace_back(it->get(), false);
  }
  while (texte.endsWith(u'\n')) texte.chop(1);
  return texte;
}

// The list is searched from its end, so of several titled nodes under the point the last one
// listed gives its title.
QString TOvHTMLViewer::TitreEn(const QPoint& pointVue) const {
  const_cast<TOvHTMLViewer*>(this)->Replacer();
  const QPoint point = PointZone(pointVue);
  const auto& liste = FDocument->FlatChildNodes();
  for (auto it = liste.rbegin(); it != liste.rend(); ++it)
    if ((*it)->ZoneRect().contains(point) && !(*it)->Title().isEmpty()) return (*it)->Title();
  return QString();
}

// --- Selection

void TOvHTMLViewer::CalculerSelection(const QPoint& a, const QPoint& b, TListTxtInfo& liste) const {
  // The points are ordered by height only. When both are on one line, the test below compares with
  // the smaller and larger x, so dragging to the left works as well.
  const QPoint debut = a.y() <= b.y() ? a : b;
  const QPoint fin = a.y() <= b.y() ? b : a;
  const auto surLigne = [](const QRect& r, const QPoint& p) { return r.top() <= p.y() && p.y() <= r.bottom(); };
  for (const THtmlContent* n : FDocument->FlatChildNodes()) {
    // Rotated text is left out, as are texts of spaces only.
    if (!THtmlDocument::TestInLineType(n, {hiText}) || n->TextAngle() != 0) continue;
    const auto* texte = static_cast<const THtmlInLine*>(n);
    if (texte->ClearText().trimmed().isEmpty()) continue;
    const QStringList& mots = texte->TextArray();
    // Rectangle i belongs to word i; the loop stops at the shorter of the two lists.
    for (size_t i = 0; i < n->Rects.size() && i < static_cast<size_t>(mots.size()); ++i) {
      const QRect& r = n->Rects[i];
      if (r.bottom() < debut.y() || r.top() > fin.y()) continue;
      const bool ligneDebut = surLigne(r, debut);
      const bool ligneFin = surLigne(r, fin);
      bool pris = false;
      // Dragging from (100, 10) to (50, 50) takes, on the first line, the words ending at 100 or
      // further right, every word of the lines between, and on the last line those starting at 50
      // or further left.
      if (ligneDebut && ligneFin)
        pris = r.right() >= std::min(debut.x(), fin.x()) && r.left() <= std::max(debut.x(), fin.x());
      else if (ligneDebut)
        pris = r.right() >= debut.x();
      else if (ligneFin)
        pris = r.left() <= fin.x();
      else
        pris = true;
      if (pris) liste.Ajouter({mots[static_cast<qsizetype>(i)], r});
    }
  }
  liste.Trier();
}

void TOvHTMLViewer::SelectAll() {
  if (!FSelectText || !FDocument->DocumentReady()) return;
  // Every node placed, not only those painted.
  Mesurer(LargeurZone());
  TListTxtInfo liste;
  // The end point lies at the zone's right edge and the document's full height, so the last line
  // is taken to its end.
  CalculerSelection(QPoint(0, 0), QPoint(LargeurZone(), std::max(FHauteurDocument, 1)), liste);
  FSelection = liste;
  RepeindreSurcouches();
}

QString TOvHTMLViewer::GetSelectedText() const { return FSelection.Texte(); }

// Also forgets the hovered link and input; the input's Over flag is cleared before its pointer is
// dropped, or it would stay drawn as hovered.
void TOvHTMLViewer::ClearSelection() {
  FDebutSelection.reset();
  FSelection.Vider();
  FLienSurvole = nullptr;
  if (FSaisieSurvolee) FSaisieSurvolee->Over = false;
  FSaisieSurvolee = nullptr;
  RepeindreSurcouches();
}

// --- Mouse

void TOvHTMLViewer::EnvoyerPositions(const TTestPosition& evenement, const QPoint& point,
                                     Qt::KeyboardModifiers touches) const {
  // Without a handler the lookup of the nodes is skipped.
  if (!evenement) return;
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  FDocument->GetContentsAt(point, blocs, inlines);
  evenement(const_cast<TOvHTMLViewer&>(*this), touches, blocs, inlines);
}

void TOvHTMLViewer::mousePressEvent(QMouseEvent* evenement) {
  // Committing may lay the document out again and scroll it, so it comes before the point is
  // converted to document coordinates.
  CommitEdit();
  setFocus(Qt::MouseFocusReason);
  Replacer();
  const QPoint point = PointZone(evenement->position().toPoint());
  if (evenement->button() == Qt::LeftButton) {
    const bool avaitSelection = !FSelection.Vide();
    FSelection.Vider();
    // The press starts both a possible selection and a possible click; the release decides from
    // the distance moved.
    FDebutSelection = point;
    FPointAppui = point;
    if (avaitSelection) RepeindreSurcouches();
    const THtmlContent* noeud = nullptr;
    if (FDocument->HitTest(point, noeud) && THtmlDocument::TestInLineType(noeud, {hiInput})) {
      THtmlInLine* saisie = EnLigne(noeud);
      const TypeInputAttribute genre = saisie->InputType();
      if (!saisie->Disabled() && (genre == iaSubmit || genre == iaButton || genre == iaFlat)) {
        // The pressed look belongs to the document's drawing, hence the full repaint. The input is
        // remembered so that the release can undo it wherever the pointer is by then.
        saisie->SetDown(true);
        FSaisieEnfoncee = saisie;
        Repeindre();
      }
    }
  }
  if (OnMouseDown) OnMouseDown(*this, evenement);
  EnvoyerPositions(OnHitTestMouseDown, point, evenement->modifiers());
  evenement->accept();
}

void TOvHTMLViewer::mouseMoveEvent(QMouseEvent* evenement) {
  Replacer();
  const QPoint point = PointZone(evenement->position().toPoint());
  if (evenement->buttons() & Qt::LeftButton) {
    // While the left button is held, hover is not updated. The selection is computed afresh from
    // the start point at each move, and repainted only when the set of words changes.
    if (FSelectText && FDebutSelection && point != *FDebutSelection) {
      TListTxtInfo liste;
      CalculerSelection(*FDebutSelection, point, liste);
      if (!liste.MemesRectangles(FSelection)) {
        FSelection = liste;
        RepeindreSurcouches();
      }
    }
    EnvoyerPositions(OnHitTestMove, point, evenement->modifiers());
  } else {
    SurvolerSansBouton(point, evenement->modifiers());
  }
  if (OnMouseMove) OnMouseMove(*this, evenement);
  evenement->accept();
}

// A pressed button is released first, whichever mouse button went up. The hit test event is sent
// for a drag as well as for a click.
void TOvHTMLViewer::mouseReleaseEvent(QMouseEvent* evenement) {
  Replacer();
  const QPoint point = PointZone(evenement->position().toPoint());
  if (FSaisieEnfoncee) {
    FSaisieEnfoncee->SetDown(false);
    FSaisieEnfoncee = nullptr;
    Repeindre();
  }
  if (evenement->button() == Qt::LeftButton && FPointAppui) {
    // The distance is the sum of both axes and must stay below the system's value: with 5, a move
    // of 2 and 2 is still a click, 3 and 2 is not. A click also clears the few words such a small
    // move may have selected.
    const bool clic =
        (point - *FPointAppui).manhattanLength() < QGuiApplication::styleHints()->mouseDoubleClickDistance();
    FPointAppui.reset();
    if (clic) {
      ClearSelection();
      Cliquer(point, evenement->modifiers());
      if (OnClick) OnClick(*this, evenement);
    }
  }
  if (OnMouseUp) OnMouseUp(*this, evenement);
  EnvoyerPositions(OnHitTestMouseUp, point, evenement->modifiers());
  evenement->accept();
}

// One action at most, in this order: an input, a link, then a click attribute on the node or an
// ancestor. An input that is disabled or not editable still stops the search. OnHitTestClick is
// sent in all cases, even where no node was hit.
void TOvHTMLViewer::Cliquer(const QPoint& point, Qt::KeyboardModifiers touches) {
  const THtmlContent* noeud = nullptr;
  if (FDocument->HitTest(point, noeud)) {
    if (EstSaisie(noeud)) {
      if (FEditable && !EnLigne(noeud)->Disabled()) ActiverSaisie(EnLigne(noeud));
    } else if (!noeud->URL.isEmpty()) {
      // The enclosing link is preferred; a node that carries an address without one is used
      // itself. OnBeforeBrowse may turn the opening off.
      const THtmlContent* lien = THtmlDocument::GetAHrefParent(noeud);
      if (!lien) lien = noeud;
      bool executer = true;
      if (OnBeforeBrowse) OnBeforeBrowse(*this, lien, executer);
      if (executer) OuvrirLien(lien->URL);
    } else if (const THtmlContent* cible = AvecAttribut(noeud, &THtmlContent::OnClick); cible && NodeOnMouseClick) {
      NodeOnMouseClick(*this, touches, cible->OnClick(), cible);
    }
  }
  EnvoyerPositions(OnHitTestClick, point, touches);
}

// Expects an enabled input in an editable viewer, which Cliquer has checked. Text areas and lists
// open an editor over the page; the other kinds act at once.
void TOvHTMLViewer::ActiverSaisie(THtmlInLine* saisie) {
  if (THtmlDocument::TestInLineType(saisie, {hiTextArea})) return EditerTexte(saisie, true);
  if (THtmlDocument::TestInLineType(saisie, {hiSelect})) return ChoisirDansListe(saisie);
  switch (saisie->InputType()) {
    case iaSubmit:
    case iaButton:
    case iaFlat:
      Repeindre();
      if (OnButtonClick) OnButtonClick(*this, saisie);
      break;
    case iaCheckbox:
    case iaToggleSwitch:
    case iaRadio: {
      // A click always checks a radio button and inverts the other two kinds. OnCanCheck sees the
      // coming state before anything changes, so a refusal leaves the whole group as it was.
      const bool coche = saisie->InputType() == iaRadio || !saisie->Checked();
      bool accepter = true;
      if (OnCanCheck) OnCanCheck(*this, saisie, accepter, coche);
      if (!accepter) break;
      // The group is made of the inputs sharing this name in the whole document.
      if (saisie->InputType() == iaRadio)
        for (THtmlContent* n : FDocument->FlatChildNodes())
          if (n != saisie && THtmlDocument::TestInLineType(n, {hiInput}) && EnLigne(n)->Name() == saisie->Name())
            EnLigne(n)->SetChecked(false);
      saisie->SetChecked(coche);
      Repeindre();
      if (OnInlineChanged) OnInlineChanged(*this, saisie);
      break;
    }
    case iaText: EditerTexte(saisie, false); break;
    default: break;
  }
}

namespace {

// The node's font at the zoom, the viewer's where the node has none.
QFont PoliceNoeud(const THtmlInLine* noeud, const QFont& controle, double zoom) {
  // A node size of 10 points at zoom 2 gives 20. If neither the node nor the viewer has a size in
  // points, which Qt reports as -1 for a font set in pixels, the size is left alone.
  QFont police = controle;
  if (!noeud->FontName().isEmpty()) police.setFamily(noeud->FontName());
  const double taille = noeud->FontSize() > 0 ? noeud->FontSize() : controle.pointSizeF();
  if (taille > 0) police.setPointSizeF(taille * zoom);
  const TFontStyles styles = noeud->FontStyles();
  police.setBold((styles & fsBold) != 0);
  police.setItalic((styles & fsItalic) != 0);
  police.setUnderline((styles & fsUnderline) != 0);
  police.setStrikeOut((styles & fsStrikeOut) != 0);
  return police;
}

}  // namespace

// The editors are made on first use, kept as children of the viewport and filled again for each
// edit. The node changes only in CommitEdit, so until then the typed text lives in the widget
// alone.
void TOvHTMLViewer::EditerTexte(THtmlInLine* saisie, bool multiligne) {
  // Line ends are reduced to LF, which is what the text widget gives back. CommitEdit reduces the
  // old text in the same way before comparing.
  const QString texte = multiligne ? SansCR(saisie->ClearText()) : saisie->Value();
  TypePrepareEdit preparation = peSelectEnd;
  if (OnPrepareEdit) OnPrepareEdit(*this, saisie, texte, preparation);
  const QFont police = PoliceNoeud(saisie, font(), FZoom);
  if (!multiligne) {
    if (!FEdit) {
      FEdit = new QLineEdit(viewport());
      FEdit->setFrame(false);
      FEdit->hide();
      FEdit->installEventFilter(this);
      QObject::connect(FEdit, &QLineEdit::returnPressed, this, [this] { CommitEdit(); });
    }
    FEdit->setText(texte);
    // An input without a length of its own gets 32767, Qt's default for a line edit.
    FEdit->setMaxLength(saisie->MaxLength() > 0 ? saisie->MaxLength() : 32767);
    FEdit->setReadOnly(saisie->IsReadOnly());
    FEdit->setFont(police);
    // CommitEdit compares with the node's value, not with what the editor first showed, so a field
    // erased here and left empty counts as changed.
    if (preparation == peEraseAll)
      FEdit->clear();
    else if (preparation == peSelectAll)
      FEdit->selectAll();
    else
      FEdit->end(false);
    FEditeur = FEdit;
  } else {
    if (!FMemo) {
      FMemo = new QPlainTextEdit(viewport());
      FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      FMemo->hide();
      FMemo->installEventFilter(this);
    }
    FMemo->setPlainText(texte);
    FMemo->setReadOnly(saisie->IsReadOnly() || saisie->MaxLength() == 0);
    FMemo->setFont(police);
    if (preparation == peEraseAll) {
      FMemo->clear();
    } else if (preparation == peSelectAll) {
      FMemo->selectAll();
    } else {
      QTextCursor curseur = FMemo->textCursor();
      curseur.movePosition(QTextCursor::End);
      FMemo->setTextCursor(curseur);
      FMemo->ensureCursorVisible();
    }
    FEditeur = FMemo;
  }
  // PlacerEditeur needs both the editor and its node, so they are set before it. The box is
  // remembered to learn at commit whether the new text changed its size.
  FNoeudEdite = saisie;
  FZoneEditee = saisie->ZoneRect();
  PlacerEditeur();
  FEditeur->show();
  FEditeur->setFocus(Qt::OtherFocusReason);
  // Started once the editor has been given the focus, because a tick that finds it without focus
  // commits and closes it.
  FTimerEdition.start();
  RepeindreSurcouches();
}

void TOvHTMLViewer::ChoisirDansListe(THtmlInLine* liste) {
  if (!FListe) {
    FListe = new QListWidget(viewport());
    FListe->hide();
    FListe->installEventFilter(this);
    // The choice is written here directly and not through CommitEdit, which never takes a value
    // from the list. The editor state is cleared before the node is touched, so nothing can commit
    // it a second time.
    QObject::connect(FListe, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      THtmlInLine* noeud = FNoeudEdite;
      const QString texte = item ? item->text() : QString();
      FTimerEdition.stop();
      FListe->hide();
      FEditeur = nullptr;
      FNoeudEdite = nullptr;
      if (!noeud) return;
      noeud->SetClearText(texte);
      Repeindre();
    });
  }
  FListe->clear();
  const QFont police = PoliceNoeud(liste, font(), FZoom);
  FListe->setFont(police);
  const QFontMetrics m(police);
  // The width of three spaces is the least, so an empty list still has some.
  int32_t largeur = m.horizontalAdvance(u"   "_qs);
  for (const auto& option : liste->ChildNodes()) {
    if (!THtmlDocument::TestInLineType(option.get(), {hiOption})) continue;
    const QString texte = static_cast<const THtmlInLine*>(option.get())->ClearText();
    FListe->addItem(texte);
    largeur = std::max(largeur, m.horizontalAdvance(texte));
  }
  largeur += 2 * FListe->frameWidth() + 8;
  const QRect texte = liste->Rects.empty() ? liste->ZoneRect() : liste->Rects.front();
  const int32_t marge = 2;
  largeur = std::max(largeur, texte.width());
  largeur = std::min(largeur, viewport()->width() - MettreAEchelle(4));
  const int32_t ligne = FListe->count() > 0 ? std::max(FListe->sizeHintForRow(0), 1) : m.height();
  // Room for one line more than there are options: with 5 options, lines of 18 and a frame of 1,
  // the height is 110.
  const int32_t hauteur = (FListe->count() + 1) * ligne + 2 * FListe->frameWidth();
  QRect place(RectVue(texte).bottomLeft() + QPoint(0, 1), QSize(largeur, hauteur));
  const QRect client = viewport()->rect().adjusted(marge, marge, -marge, -marge);
  // The right and bottom edges are corrected before the left and top ones, so a list larger than
  // the viewport keeps its beginning visible.
  if (place.right() > client.right()) place.moveRight(client.right());
  if (place.left() < client.left()) place.moveLeft(client.left());
  if (place.bottom() > client.bottom()) place.moveBottom(client.bottom());
  if (place.top() < client.top()) place.moveTop(client.top());
  FListe->setGeometry(place);
  FEditeur = FListe;
  FNoeudEdite = liste;
  FZoneEditee = liste->ZoneRect();
  FListe->show();
  FListe->setFocus(Qt::OtherFocusReason);
  FTimerEdition.start();
}

// Called on opening and after each scroll so that the editor follows its box. The list is left
// where it was opened.
void TOvHTMLViewer::PlacerEditeur() {
  if (!FEditeur || !FNoeudEdite || FEditeur == FListe) return;
  // A text input's inner box; a text area's whole box.
  const QRect boite =
      FEditeur == FEdit && FNoeudEdite->Rects.size() > 1 ? FNoeudEdite->Rects[1] : FNoeudEdite->ZoneRect();
  FEditeur->setGeometry(RectVue(boite));
}

QWidget* TOvHTMLViewer::EditeurAffiche() const { return FEditeur; }

// Ends any edit, and is called before anything that moves the nodes. A list is closed without a
// value. When the text is unchanged or OnCanEdit refuses it, the node keeps its old value and only
// the overlay is repainted.
void TOvHTMLViewer::CommitEdit() {
  if (FSaisieSurvolee) {
    FSaisieSurvolee->Over = false;
    FSaisieSurvolee = nullptr;
  }
  if (!FEditeur) return;
  FTimerEdition.stop();
  QWidget* editeur = FEditeur;
  THtmlInLine* noeud = FNoeudEdite;
  // Cleared before any event handler or layout runs, because those may call CommitEdit again; the
  // second call then returns at once.
  FEditeur = nullptr;
  FNoeudEdite = nullptr;
  bool change = false;
  if (noeud && editeur != FListe) {
    const bool edit = editeur == FEdit;
    const QString texte = edit ? FEdit->text() : FMemo->toPlainText();
    const QString avant = edit ? noeud->Value() : SansCR(noeud->ClearText());
    if (texte != avant) {
      bool accepter = true;
      if (OnCanEdit) OnCanEdit(*this, noeud, accepter, texte);
      if (accepter) {
        if (edit)
          noeud->SetValue(texte);
        else
          noeud->SetClearText(texte);
        change = true;
      }
    }
  }
  editeur->hide();
  if (!change) {
    RepeindreSurcouches();
    return;
  }
  if (OnInlineChanged) OnInlineChanged(*this, noeud);
  // The document is measured again at the same width. If the edited box kept its size a repaint is
  // enough and the scroll position holds; otherwise the whole page is laid out again from the top.
  FLargeurPlacee = -1;
  Replacer();
  if (noeud->ZoneRect().size() != FZoneEditee.size())
    ReloadDocument();
  else
    Repeindre();
}

bool TOvHTMLViewer::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet && (objet == FEdit || objet == FMemo || objet == FListe) && evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape) {
    // Escape closes the list without choosing but keeps the text typed in the two others.
    // Returning true stops the key there.
    if (objet == FListe) {
      FTimerEdition.stop();
      FListe->hide();
      FEditeur = nullptr;
      FNoeudEdite = nullptr;
    } else {
      CommitEdit();
    }
    return true;
  }
  return QAbstractScrollArea::eventFilter(objet, evenement);
}

// --- Hover

void TOvHTMLViewer::Desurvoler() {
  if (FSaisieSurvolee) {
    FSaisieSurvolee->Over = false;
    FSaisieSurvolee = nullptr;
    Repeindre();
  }
  if (FLienSurvole) {
    FLienSurvole = nullptr;
    RepeindreSurcouches();
  }
}

// Each field is emptied before the exit event is sent, so a handler that comes back here finds
// nothing left to leave. The event goes to the node whose exit was still owed.
void TOvHTMLViewer::OublierSurvol(Qt::KeyboardModifiers touches) {
  FDernierNoeud = nullptr;
  FNoeudOver = nullptr;
  const bool effet = FEffet != 0;
  FEffet = 0;
  if (const THtmlContent* sortie = std::exchange(FNoeudOut, nullptr); sortie && NodeOnMouseOut)
    NodeOnMouseOut(*this, touches, sortie->OnMouseOut(), sortie);
  Desurvoler();
  if (effet) RepeindreSurcouches();
}

void TOvHTMLViewer::SurvolerSansBouton(const QPoint& point, Qt::KeyboardModifiers touches) {
  // A move without the button ends any selection drag, even if the release was not seen.
  FDebutSelection.reset();
  const THtmlContent* noeud = nullptr;
  // The document itself is not a target: hitting only it counts as empty space.
  if (!FDocument->HitTest(point, noeud) || noeud == FDocument.get()) noeud = nullptr;
  // Still over the same input: its state is already drawn, so this skips a full repaint at each
  // move and only keeps the hover check alive.
  if (noeud && noeud == FSaisieSurvolee) {
    FTimerSurvol.start();
    EnvoyerPositions(OnHitTestMove, point, touches);
    return;
  }
  if (FSaisieSurvolee) {
    FSaisieSurvolee->Over = false;
    FSaisieSurvolee = nullptr;
    Repeindre();
  }
  const THtmlInLine* lien = noeud && !noeud->URL.isEmpty() ? THtmlDocument::GetAHrefParent(noeud) : nullptr;
  if (FLienSurvole && FLienSurvole != lien) {
    FLienSurvole = nullptr;
    RepeindreSurcouches();
  }
  if (!noeud) {
    OublierSurvol(touches);
    viewport()->setCursor(Qt::ArrowCursor);
    EnvoyerPositions(OnHitTestMove, point, touches);
    return;
  }
  Qt::CursorShape curseur = Qt::ArrowCursor;
  if (!noeud->URL.isEmpty()) {
    if (lien != FLienSurvole) {
      FLienSurvole = lien;
      if (lien && lien->UrlType() == utRollOver) RepeindreSurcouches();
    }
    curseur = FCursorEdit;
  } else if (THtmlDocument::TestInLineType(noeud, {hiText})) {
    if (FSelectText) curseur = Qt::IBeamCursor;
  } else if (FEditable && EstSaisie(noeud) && !EnLigne(noeud)->Disabled() && !EnLigne(noeud)->IsReadOnly()) {
    curseur = FCursorEdit;
    FSaisieSurvolee = EnLigne(noeud);
    FSaisieSurvolee->Over = true;
    Repeindre();
    FTimerSurvol.start();
  }
  // The handler receives the cursor chosen so far and its answer replaces it.
  if (NodeOnCustomCursor) {
    std::vector<const THtmlBlock*> blocs;
    std::vector<const THtmlInLine*> inlines;
    FDocument->GetContentsAt(point, blocs, inlines);
    curseur = NodeOnCustomCursor(*this, curseur, blocs, inlines);
  }
  viewport()->setCursor(curseur);
  // A text stands for its parent in the node events.
  const THtmlContent* cible =
      THtmlDocument::TestInLineType(noeud, {hiText}) && noeud->Parent() ? noeud->Parent() : noeud;
  if (FDebogueur && noeud != FNoeudDebogue) {
    FNoeudDebogue = noeud;
    if (ItemCoche(imNavigation)) FDebogueur->SelectContent(noeud);
    RepeindreSurcouches();
  }
  // Node events depend on the target changing, not on each move. Two words under the same parent
  // are one target.
  if (cible != FDernierNoeud) {
    FDernierNoeud = cible;
    const THtmlContent* over = AvecAttribut(cible, &THtmlContent::OnMouseOver);
    // Moving between children of one element that carries the attribute gives the same holder, so
    // the entry event is not repeated.
    if (over != FNoeudOver) {
      FNoeudOver = over;
      if (!over) {
        if (std::exchange(FEffet, TypeNodeOverEffects{0}) != 0) RepeindreSurcouches();
      } else {
        TypeNodeOverEffects effet = 0;
        // The handler chooses the effect through its last argument; left at 0, nothing is drawn.
        if (NodeOnMouseOver) NodeOnMouseOver(*this, touches, over->OnMouseOver(), over, effet);
        FEffet = effet;
        if (effet & (noeSelection | noeSelectionSkin)) {
          RepeindreSurcouches();
          FTimerSurvol.start();
        }
      }
    }
    // The exit event comes after the new node's entry event, and only when the holder of the exit
    // attribute changes.
    const THtmlContent* sortie = AvecAttribut(cible, &THtmlContent::OnMouseOut);
    if (FNoeudOut && FNoeudOut != sortie && NodeOnMouseOut)
      NodeOnMouseOut(*this, touches, FNoeudOut->OnMouseOut(), FNoeudOut);
    FNoeudOut = sortie;
  }
  EnvoyerPositions(OnHitTestMove, point, touches);
}

// Only the link is dropped here. A hovered input or a drawn effect is cleared by FTimerSurvol,
// which was started with it.
void TOvHTMLViewer::leaveEvent(QEvent* evenement) {
  QAbstractScrollArea::leaveEvent(evenement);
  viewport()->setCursor(Qt::ArrowCursor);
  if (FLienSurvole) {
    FLienSurvole = nullptr;
    RepeindreSurcouches();
  }
}

// --- Zoom, keys, scrolling

void TOvHTMLViewer::SetZoom(double zoom) { FZoom = ZoomBorne(zoom).value_or(FZoom); }

// Doubles or halves up to 1 and goes by whole steps above: 0.25, 0.5, 1, 2, 3 and so on to 8. A
// step that would leave the bounds, such as 8 to 9 or 0.25 to 0.125, returns the zoom unchanged.
double TOvHTMLViewer::ZoomApresPas(double zoom, bool plus) {
  return ZoomBorne(zoom <= 1 ? (plus ? zoom * 2 : zoom / 2) : (plus ? zoom + 1 : zoom - 1)).value_or(zoom);
}

// The wheel zooms only in a viewer at least 50 digits wide and 10 lines high in the default font,
// not in its own. The debug option lifts the limit.
bool TOvHTMLViewer::ZoomPermis() const {
  if (OptionsLibrairies().debug) return true;
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  const QFontMetrics m(police.Police);
  return width() >= 50 * m.horizontalAdvance(u'0') && height() >= 10 * m.height();
}

void TOvHTMLViewer::keyPressEvent(QKeyEvent* evenement) {
  const bool ctrl = (evenement->modifiers() & Qt::ControlModifier) != 0;
  QScrollBar* barre = verticalScrollBar();
  // The scrolling keys act only while the bar is shown. The bar clamps its value, so no end needs
  // testing below.
  const bool avecBarre = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  switch (evenement->key()) {
    case Qt::Key_Escape: CommitEdit(); break;
    case Qt::Key_0:
      if (ctrl) {
        SetZoom(1);
        // The zoom is applied at once here, without the wheel's delay or its label.
        ReloadDocument();
      }
      break;
    case Qt::Key_A:
      if (ctrl) SelectAll();
      break;
    case Qt::Key_C:
      if (ctrl && FSelectText && !FSelection.Vide()) TOvClipboard::SetAsText(GetSelectedText());
      break;
    case Qt::Key_Home:
      if (avecBarre) barre->setValue(0);
      break;
    case Qt::Key_End:
      if (avecBarre) barre->setValue(barre->maximum());
      break;
    case Qt::Key_Up:
      if (avecBarre) barre->setValue(barre->value() - kPasFleche);
      break;
    case Qt::Key_Down:
      if (avecBarre) barre->setValue(barre->value() + kPasFleche);
      break;
    case Qt::Key_PageUp:
      if (avecBarre) barre->setValue(barre->value() - barre->pageStep());
      break;
    case Qt::Key_PageDown:
      if (avecBarre) barre->setValue(barre->value() + barre->pageStep());
      break;
    default: break;
  }
  evenement->accept();
}

void TOvHTMLViewer::wheelEvent(QWheelEvent* evenement) {
  if ((evenement->modifiers() & Qt::ControlModifier) == 0) {
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) QAbstractScrollArea::wheelEvent(evenement);
    return;
  }
  // Ignored, so that the event can go on to the parent widget.
  if (!ZoomPermis() || evenement->angleDelta().y() == 0) {
    evenement->ignore();
    return;
  }
  SetZoom(ZoomApresPas(FZoom, evenement->angleDelta().y() > 0));
  // A whole zoom reads "X 2", any other has two decimals, such as "X 0.50".
  FIndicateurZoom =
      FZoom == std::round(FZoom) ? u"X %1"_qs.arg(static_cast<int>(FZoom)) : u"X %1"_qs.arg(FZoom, 0, 'f', 2);
  FTimerZoom.start();
  RepeindreSurcouches();
  evenement->accept();
}

void TOvHTMLViewer::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // The band stays: the zone shows another part of it.
  FPointParents.reset();
  FZone->Repeindre();
  FZone->update();
  // An open text editor is a widget of its own and must be moved along with the page.
  PlacerEditeur();
  if (OnPostScroll) FTimerDefilement.start();
}

void TOvHTMLViewer::resizeEvent(QResizeEvent* evenement) {
  QAbstractScrollArea::resizeEvent(evenement);
  // A size that AjusterTaille itself gave starts nothing. Any other waits for the timer, so a
  // window being dragged larger is laid out once it rests.
  if (FMisEnPage && size() != FTailleAjustee) FTimerRetaille.start();
}

void TOvHTMLViewer::changeEvent(QEvent* evenement) {
  QAbstractScrollArea::changeEvent(evenement);
  switch (evenement->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
      // The settings go to the document even before the first layout, which then uses them.
      AppliquerReglages();
      if (FMisEnPage) SizeToDocument(-1);
      break;
    case QEvent::EnabledChange: Repeindre(); break;
    default: break;
  }
}

void TOvHTMLViewer::showEvent(QShowEvent* evenement) {
  QAbstractScrollArea::showEvent(evenement);
  // A viewer resized while hidden is laid out before it is seen, without the timer's delay and
  // with its scroll position kept.
  if (FMisEnPage && size() != FTailleAjustee) SizeToDocument(-1);
}

bool TOvHTMLViewer::viewportEvent(QEvent* evenement) {
  // The zone paints itself (its buffer and overlay) and keeps its buffer
  // at its size.
  if (evenement->type() == QEvent::Paint || evenement->type() == QEvent::Resize) return false;
  return QAbstractScrollArea::viewportEvent(evenement);
}

// --- Debugging

QString TOvHTMLViewer::SauverSource() const {
  // The closing X's are the template that QTemporaryFile replaces to make the name unique, so two
  // saves in the same second do not collide.
  const QString stem =
      u"Html %1 - %2"_qs.arg(QCoreApplication::applicationName(),
                             QLocale::c().toString(QDateTime::currentDateTime(), u"dddd d MMMM hh'h'mm ss"_qs));
  QTemporaryFile fichier(plateforme::DossierTemporaire() + u'/' + stem + u" XXXXXX.html"_qs);
  // The file must outlive this object, since the caller opens it in another program.
  fichier.setAutoRemove(false);
  if (!fichier.open()) return QString();
  QString texte = FSource;
  // Everything goes to LF first, so an existing CR LF is not turned into CR CR LF by the next
  // step.
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\n', u"\r\n"_qs);
  if (!texte.isEmpty() && !texte.endsWith(u"\r\n"_qs)) texte += u"\r\n"_qs;
  const QByteArray octets = texte.toUtf8();
  // A short write removes the file and returns an empty name, which the caller takes as failure.
  if (fichier.write(octets) != octets.size()) {
    fichier.remove();
    return QString();
  }
  return fichier.fileName();
}

void TOvHTMLViewer::ShowSource() {
  IPtr<IInstanciateurMemoDebugger> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) return;
  const IPtr<IHTMLMemoDebug> memo = fabrique->Creer(this);
  if (!memo) return;
  // The text may come back after the viewer has been destroyed; the guarded pointer is then null
  // and the text is dropped.
  QPointer<TOvHTMLViewer> moi(this);
  QRect zone(mapToGlobal(QPoint(0, 0)), size());
  memo->ShowSource(FSource, zone, [moi](const QString& texte) {
    if (moi) moi->LoadHTMLString(texte);
  });
}

// The node is only compared with the present ones and not read, so a pointer to a node that has
// gone gives no frame.
void TOvHTMLViewer::EncadrerContenu(const THtmlContent* noeud) {
  if (!FDebogueur) return;
  const std::vector<THtmlContent*>& noeuds = FDocument->FlatChildNodes();
  FNoeudDebogue = std::find(noeuds.begin(), noeuds.end(), noeud) != noeuds.end() ? noeud : nullptr;
  FZone->update();
}

// Opening needs a registered factory and does nothing without one, or when a debugger is already
// open. Closing detaches the pointer before deleting the window, so the handler connected below
// finds nothing left to detach.
void TOvHTMLViewer::BasculerDebogueur(bool ouvrir) {
  if (!ouvrir) {
    // The debugger's window is a component: freed here, not by its count.
    if (IHtmlTVDebugger* debogueur = FDebogueur.Detacher()) delete debogueur->GetForm();
    FNoeudDebogue = nullptr;
    FZone->update();
    return;
  }
  if (FDebogueur) return;
  IPtr<IInstanciateurTVDebugger> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) return;
  FDebogueur = fabrique->Creer(this);
  if (!FDebogueur) return;
  QWidget* fiche = FDebogueur->GetForm();
  // Closed, its window is gone: forgotten without a release.
  QObject::connect(fiche, &QObject::destroyed, this, [this] {
    FDebogueur.Detacher();
    FNoeudDebogue = nullptr;
    FZone->update();
  });
  FDebogueur->LoadTree();
  fiche->show();
}

// Before the menu has been built, every item counts as unchecked.
bool TOvHTMLViewer::ItemCoche(int32_t item) const { return FMenu && FMenu->actions().value(item)->isChecked(); }

QMenu* TOvHTMLViewer::MenuContextuel() {
  if (FMenu) return FMenu;
  FMenu = new QMenu(this);
  for (int i = 0; i < kNombreItemsMenu; ++i) {
    // The separator is an action too, which keeps the positions in the action list equal to the
    // TItemMenu values.
    if (i == imSeparateur) {
      FMenu->addSeparator();
      continue;
    }
    QAction* action = FMenu->addAction(QString::fromUtf16(kLibellesMenu[i]));
    action->setCheckable(i == imContoursBlocs || i == imContoursInlines || i == imDebogueur || i == imNavigation);
    // This signal comes from the user's choice and not from setChecked, so PreparerMenu can set
    // the debugger's mark without opening or closing it.
    QObject::connect(action, &QAction::triggered, this, [this, i](bool coche) {
      switch (i) {
        case imContoursBlocs:
        case imContoursInlines: RepeindreSurcouches(); break;
        case imParents:
          Replacer();
          // The stored point is in view coordinates and is converted here, with the nodes placed
          // again if needed.
          FPointParents = PointZone(FPointMenu);
          RepeindreSurcouches();
          break;
        case imDebogueur: BasculerDebogueur(coche); break;
        case imSource: ShowSource(); break;
        case imSauver: {
          const QString chemin = SauverSource();
          if (!chemin.isEmpty()) ExecuterShell(chemin, u"open"_qs);
          break;
        }
        case imExtraire: {
          IPtr<IInstanciateurMemoDebugger> fabrique;
          if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) break;
          Replacer();
          const THtmlContent* noeud = nullptr;
          FDocument->HitTest(PointZone(FPointMenu), noeud);
          if (const IPtr<IHTMLMemoDebug> memo = fabrique->Creer(this)) {
            QRect zone(mapToGlobal(QPoint(0, 0)), size());
            // With no callback the extract is for reading only; ShowSource passes one that loads
            // the edited text.
            memo->ShowSource(THtmlDocument::GetNodeText(noeud), zone, nullptr);
          }
          break;
        }
        case imRecharger: ReloadDocument(); break;
        case imCopier: TOvClipboard::SetAsText(GetSelectedText()); break;
        default: break;
      }
    });
  }
  // Checking an outline item from code repaints too.
  for (int i : {imContoursBlocs, imContoursInlines})
    QObject::connect(FMenu->actions()[i], &QAction::toggled, this, [this] { RepeindreSurcouches(); });
  return FMenu;
}

// Runs before each opening, because the debugger and the selection may have changed since.
// OnBeforePopup comes last, so the owner can override what is shown.
void TOvHTMLViewer::PreparerMenu() {
  const QList<QAction*> actions = MenuContextuel()->actions();
  const bool debug = OptionsLibrairies().debug;
  for (int i = 0; i < imSeparateur; ++i) actions[i]->setVisible(debug);
  actions[imDebogueur]->setChecked(FDebogueur != nullptr);
  actions[imNavigation]->setEnabled(FDebogueur != nullptr);
  actions[imSeparateur]->setVisible(debug && FSelectText);
  actions[imCopier]->setVisible(FSelectText);
  actions[imCopier]->setEnabled(!FSelection.Vide());
  if (OnBeforePopup) OnBeforePopup(*this);
}

void TOvHTMLViewer::contextMenuEvent(QContextMenuEvent* evenement) {
  // Kept because the chosen item runs later, when the pointer is already elsewhere over the menu.
  FPointMenu = evenement->pos();
  PreparerMenu();
  FMenu->popup(evenement->globalPos());
  evenement->accept();
}

void TOvHTMLViewer::SetContourDebug(int32_t options) {
  FContourDebug = options;
  RepeindreSurcouches();
}

}  // namespace orvane
