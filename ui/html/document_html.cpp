/*
 * Turns HTML text into a tree of nodes and answers for that tree: layout and painting, measuring,
 * hit testing, selection, word highlighting and saving. SetHTMLString just stores the text and
 * marks it; the parse happens at the next Draw, Mesurer, SearchWords or Analyser, through
 * PrepareDocument. The tree owns its nodes by unique pointers, while FFlatChildNodes lists the
 * same nodes by raw pointer with parents ahead of their descendants, so code that adds, moves or
 * frees a node must update both. Rectangles come from a layout walk, so hit tests and debug
 * borders need an earlier Draw. Repainting one node and tracing borders also need that walk to
 * have painted, which FDocumentLoaded records.
 */
#include "ui/html/document_html.h"

#include "foundation/text/entites_html_par_defaut.h"
#include "foundation/text/normalisation.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/html/lecture_css.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace orvane {

namespace {

// Carries the warning that PrepareDocument writes when nesting was flattened.
Q_LOGGING_CATEGORY(lcDocumentHtml, "orvane.ui.html")

int64_t g_analyses = 0;

// The width at which a caller's rectangle without width lays out.
constexpr int32_t kLargeurSansRetour = 65535;
// Inches in a metre, since QImage holds its resolution in dots per metre: 96 dpi gives 96 *
// 39.37007874, rounded to 3780.
constexpr double kPoucesParMetre = 39.37007874;

// A picture at the screen's resolution, on which Mesurer measures fonts.
QImage& SurfaceMesure() {
  // One pixel is enough, as nothing is painted here: font metrics depend on the resolution of the
  // device, not on its size.
  static QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  const auto points = static_cast<int>(std::lround(DPICourant() * kPoucesParMetre));
  // Checked at each call so that a change of DPICourant reaches the next measure. Both axes are
  // set together, so comparing one is enough.
  if (image.dotsPerMeterY() != points) {
    image.setDotsPerMeterX(points);
    image.setDotsPerMeterY(points);
  }
  return image;
}

// Keeps the corner and the height and replaces a zero or negative width, so that text meets no
// practical right edge.
QRect SansLargeurNulle(const QRect& rectangle) {
  if (rectangle.width() > 0) return rectangle;
  return QRect(rectangle.topLeft(), QSize(kLargeurSansRetour, rectangle.height()));
}

// Windows containment: left and top in, right and bottom out.
bool DansRect(const QRect& r, const QPoint& p) {
  // Uses left plus width because QRect::right() is one less than that. A rectangle at 5 with width
  // 10 holds x from 5 to 14, not 15.
  return p.x() >= r.left() && p.y() >= r.top() && p.x() < r.left() + r.width() && p.y() < r.top() + r.height();
}

// A node can have several rectangles; the gaps between them do not count as hits.
bool DansUnRect(const THtmlContent& noeud, const QPoint& p) {
  return std::any_of(noeud.Rects.begin(), noeud.Rects.end(), [&](const QRect& r) { return DansRect(r, p); });
}

// Applied to both the searched word and the text, so that they compare alike. Upper-casing can
// lengthen a string ("ß" becomes "SS"), which is why SearchWords compares sizes afterwards.
QString Normaliser(const QString& texte, TypeSearchSensitives sensibilites) {
  QString resultat = (sensibilites & ssCaseSensitive) ? texte : texte.toUpper();
  if (!(sensibilites & ssDiacriticsSensitive)) resultat = SupprimerAccents(resultat);
  return resultat;
}

}  // namespace

// The source with a closing NUL, built on demand and kept. Code that changes FSource must clear
// FTexteSourceAJour, or the parser would go on reading the old text.
const QString& THtmlDocument::TexteSource() const {
  if (!FTexteSourceAJour) {
    FTexteSource = FSource + QChar(0);
    FTexteSourceAJour = true;
  }
  return FTexteSource;
}

// Appending keeps creation order, in which a parent precedes its children; ReparerTables and
// RetirerSurlignages rely on that order for their single passes.
void THtmlDocument::InscrireNoeud(THtmlContent* noeud) { FFlatChildNodes.push_back(noeud); }

// The flat list covers the whole document, so it answers for the document as root; another root
// gets null.
const std::vector<THtmlContent*>* THtmlDocument::DescendantsInscrits(const THtmlContent& racine) const {
  return &racine == static_cast<const THtmlContent*>(this) ? &FFlatChildNodes : nullptr;
}

// The document is its own context, and the entity table is set once here; Reset leaves both alone.
THtmlDocument::THtmlDocument() {
  FContexte = this;
  FEntitesHtml = &TEntitesHtmlParDefaut::GetEntitesHtml();
  Reset();
}

// The handler runs while the nodes still exist. The raw list is emptied before the owning one, so
// it does not outlive what it points to.
THtmlDocument::~THtmlDocument() {
  if (OnDestroy) OnDestroy(this);
  FFlatChildNodes.clear();
  FChildNodes.clear();
}

void THtmlDocument::SetHTMLString(const QString& source) {
  // The same text is skipped when its tree is already built and nothing asks for a new parse;
  // otherwise the old tree goes at once and the new one is built on demand.
  if (source == FSource && !FAAnalyser && DocumentReady()) return;
  ViderArbre();
  FSource = source;
  FTexteSourceAJour = false;
  FAAnalyser = true;
}

// Drops the raw references to nodes (open stacks, cut texts, flat list) before the children that
// own them. The source and the parse flag stay, which lets PrepareDocument call this first.
void THtmlDocument::ViderArbre() {
  ViderOuverts();
  FTextesCoupes.clear();
  FFlatChildNodes.clear();
  FChildNodes.clear();
  FPrepareTime = std::chrono::nanoseconds{0};
  FLastDrawingTime = std::chrono::nanoseconds{0};
  FWordsSelected = false;
  FReserve = nullptr;
  CouleurReserveSauvee.reset();
  FSelectionne = false;
  FSelected = false;
}

// Returns the document to an empty source and default colours, font and margin. A caller sets its
// own values after this call, not before.
void THtmlDocument::Reset() {
  ViderArbre();
  FSource.clear();
  FTexteSourceAJour = false;
  FDocumentLoaded = false;
  FAAnalyser = true;
  FTxtOverflowAttribute = toaEllipsis;
  FWhiteSpace = whsNormal;
  QFont police(u"Arial"_qs);
  police.setPointSize(8);
  // Forgets the held font first, because SetDefaultFont returns at once when given the font it
  // already has.
  FPolice = QFont();
  SetDefaultFont(police);
  FMarge = 0;
  FEspacement = lsNormal;
  ColorBack = clWhite;
  ColorFont = clBlack;
  VCLEnabled = true;
  ColorFontOverride = 0;
}

// Splits the font into the family, size, unit and style fields. A different font asks for a new
// parse, so the existing nodes are replaced at the next draw.
void THtmlDocument::SetDefaultFont(const QFont& police) {
  if (police == FPolice) return;
  FPolice = police;
  FftName = police.family();
  // pointSize() is -1 for a font sized in pixels; the maximum turns that into 0, which selects the
  // conversion below. There 16 pixels at 96 dpi become 16 * 72 / 96 = 12 points, with 1 as the
  // floor.
  FftSize = std::max(police.pointSize(), 0);
  // A font sized in pixels, in points at the screen's resolution.
  if (FftSize == 0 && police.pixelSize() > 0)
    FftSize = std::max(static_cast<int32_t>(std::lround(police.pixelSize() * 72.0 / DPICourant())), 1);
  // A font with neither a point size nor a pixel size leaves the unit undefined instead of giving
  // a size of 0 points.
  FFtUnit = FftSize > 0 ? puPt : puNotDefined;
  FftStyles = static_cast<TFontStyles>((police.bold() ? fsBold : 0) | (police.italic() ? fsItalic : 0) |
                                       (police.underline() ? fsUnderline : 0) | (police.strikeOut() ? fsStrikeOut : 0));
  FAAnalyser = true;
}

// Goes through Reset, which empties the source as well: the HTML must be handed over again after
// this call.
void THtmlDocument::SetCouleursAuto(bool automatiques) {
  FCouleursAuto = automatiques;
  Reset();
}

// The colour is remembered in any case, and reaches a canvas just when a layout walk is in
// progress.
void THtmlDocument::SetBrushColor(TColor couleur) {
  FBckUpBrushColor = couleur;
  if (TCanvas* canvas = FMiseEnPage.CanvasTour()) canvas->SetBrushColor(CouleurQt(couleur));
}

void THtmlDocument::SetDocMargin(int32_t marge) { FMarge = marge; }

// Counts the parses of non-empty sources over all documents of the process, not those of one
// document.
int64_t THtmlDocument::NombreAnalyses() { return g_analyses; }

// PrepareDocument lowers the flag even for an empty source, so repeated calls do not parse again.
void THtmlDocument::Analyser() {
  if (FAAnalyser) PrepareDocument();
}

// Adds the measuring option to those given, so the walk returns the size of the content and paints
// nothing.
QRect THtmlDocument::Mesurer(const QRect& rectangle, TypeDrawOptions options) {
  QPainter peintre(&SurfaceMesure());
  return Draw(TCanvas(peintre), rectangle, options | doCalcSize);
}

QRect THtmlDocument::Draw(TCanvas canvas, const QRect& rectangle, TypeDrawOptions options) {
  // A change of this option since the last call drops the tree, so that the nodes are made again
  // under the new setting.
  if (const bool forcee = options.testFlag(doForceFontSize); forcee != FTailleForcee) {
    FTailleForcee = forcee;
    FAAnalyser = true;
  }
  Analyser();
  // Laid out by the width alone, painted inside the rectangle (that of
  // the content for a rectangle without height).
  const QRect zone = SansLargeurNulle(rectangle);
  // The caller's height is replaced by the largest measuring height, so that it does not limit the
  // layout; it comes back below as the clip.
  const QRect libre(zone.topLeft(), QSize(zone.width(), kHauteurMesureMaximale));
  TypeDrawErrors erreurs = 0;
  // A canvas without a handle cannot be measured on. The layout runs on the measuring picture
  // instead, and CapturerTextes then hands over the texts at the places found.
  if (!canvas.HandleAllocated() && !options.testFlag(doCalcSize)) {
    QPainter peintre(&SurfaceMesure());
    const QRect resultat = Draw(TCanvas(peintre), libre, options | doCalcSize, erreurs);
    CapturerTextes(canvas);
    return resultat;
  }
  if (options.testFlag(doCalcSize)) return Draw(canvas, libre, options, erreurs);
  QRect clip = zone;
  // Without a height the clip is not known yet, so a measuring walk runs first and the painting
  // walk below repeats the layout.
  if (rectangle.height() <= 0) clip.setHeight(Draw(canvas, libre, options | doCalcSize, erreurs).height());
  QPainter& peintre = canvas.Peintre();
  peintre.save();
  // Intersects with a clip that the caller has set, so that painting stays inside both.
  peintre.setClipRect(clip, peintre.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  // Restores the painter on leaving the function, after the returned walk has ended and also when
  // it throws.
  const struct TRestaurer {
    QPainter& p;
    ~TRestaurer() { p.restore(); }
  } restaurer{peintre};
  return Draw(canvas, libre, options, erreurs);
}

void THtmlDocument::CapturerTextes(TCanvas canvas) const {
  // Each block (the document first) gives the texts of its inlines at the
  // place of the first.
  std::vector<const THtmlContent*> blocs{this};
  // Blocks join in flat-list order, nested ones included, each to be written on its own turn.
  for (const THtmlContent* noeud : FFlatChildNodes)
    if (noeud->EstBloc()) blocs.push_back(noeud);
  for (const THtmlContent* noeud : blocs) {
    QString texte;
    QRect place;
    for (const auto& enfant : noeud->ChildNodes()) {
      // A nested block writes its own text on its turn; taking it here too would give it twice.
      if (enfant->EstBloc()) continue;
      texte += GetNodeText(enfant.get());
      if (place.isNull() && !enfant->ZoneRect().isNull()) place = enfant->ZoneRect();
    }
    if (texte.isEmpty()) continue;
    // When no inline has a place of its own, the text goes to the block's corner.
    if (place.isNull()) place = noeud->ZoneRect();
    canvas.TextOut(place.left(), place.top(), texte);
  }
}

QRect THtmlDocument::PremiereBoite() const {
  // The first block with a rectangle wins, in flat-list order. Without one the document's own
  // first rectangle serves, and an empty rectangle tells that nothing has been laid out.
  for (const THtmlContent* noeud : FFlatChildNodes)
    if (noeud->EstBloc() && !noeud->Rects.empty()) return noeud->Rects.front();
  if (!DocumentReady() || Rects.empty()) return {};
  return Rects.front();
}

void THtmlDocument::SelectionnerTout(bool selectionne) {
  // The document is not in its own flat list, so its flags are set apart from those of the nodes.
  FSelectionne = selectionne;
  FSelected = selectionne;
  for (THtmlContent* noeud : FFlatChildNodes) noeud->SetSelected(selectionne);
}

// Selects the node and its descendants, found by climbing from each node towards the root. Given
// the document itself it selects the whole tree; given null it leaves the nodes unselected.
void THtmlDocument::SelectionnerNoeud(const THtmlContent* noeud) {
  SelectionnerTout(false);
  FSelectionne = true;
  for (THtmlContent* n : FFlatChildNodes)
    for (const THtmlContent* p = n; p; p = p->Parent())
      if (p == noeud) {
        n->SetSelected(true);
        break;
      }
}

TColor THtmlDocument::CouleurNoeud(const THtmlContent* noeud) { return noeud ? noeud->ColorBack() : clNone; }

void THtmlDocument::SetCouleurNoeud(const THtmlContent* noeud, TColor couleur) {
  // Finds the modifiable node by comparing addresses, without reading through the pointer given. A
  // node that is not of this document is ignored, and so is the document itself.
  const auto it = std::find(FFlatChildNodes.begin(), FFlatChildNodes.end(), noeud);
  if (it != FFlatChildNodes.end()) (*it)->SetColorBack(couleur);
}

void THtmlDocument::ReDrawNode(TCanvas canvas, THtmlContent* noeud) {
  // Needs a finished painting walk, since it reuses that walk's positions. A node whose saved
  // corner lies outside the area last drawn is left alone.
  if (!noeud || !FDocumentLoaded || noeud->Rects.empty() ||
      !DansRect(FMiseEnPage.DestRect().VersQRect(), noeud->BckUpTopLeftPos()) || !canvas.HandleAllocated())
    return;
  const TGardePoliceCanvas gardePolice(canvas);
  const TGardeEtatCanvas gardeEtat(canvas);
  FMiseEnPage.Redessiner(canvas, noeud);
}

// One layout walk over the document, measuring or painting. The caller's font and canvas state
// come back at the end through the two guards.
QRect THtmlDocument::Draw(TCanvas canvas, const QRect& rectangle, TypeDrawOptions options, TypeDrawErrors& erreurs) {
  const TGardePoliceCanvas gardePolice(canvas);
  const TGardeEtatCanvas gardeEtat(canvas);
  erreurs = 0;
  QElapsedTimer chrono;
  chrono.start();
  // Gives the layout its canvas and options for the length of this call; it must exist before the
  // parse and the walk below.
  const TMiseEnPageHtml::TTour tour(FMiseEnPage, canvas, options);
  // Stays false until the walk has ended, so a walk cut short by an exception leaves ReDrawNode
  // and ShowDebugBorders inactive.
  FDocumentLoaded = false;
  if (!DocumentReady()) PrepareDocument();
  // The answer for a document without content: the full width and no height.
  QRect resultat(rectangle.topLeft(), QSize(rectangle.width(), 0));
  if (!ModeMesure()) {
    // clNone stands for no colour of its own, and the palette's background takes its place.
    const TColor fond = ColorBack == clNone ? CouleurFondPalette() : ColorBack;
    if (!options.testFlag(doDoNotEraseBkg)) {
      canvas.SetBrushColor(CouleurQt(fond));
      canvas.FillRect(rectangle);
    }
    FBckUpBrushColor = fond;
    // Called after the fill and before the content, so what the handler paints lies between the
    // two.
    if (OnBackgroundReady) OnBackgroundReady(this, canvas, rectangle);
    canvas.SetBrushStyle(bsClear);
  }
  // Tested after the background, so an empty document still erases its area.
  if (!DocumentReady()) return resultat;
  resultat = FMiseEnPage.Marcher(rectangle, DocMargin(), erreurs);
  FLastDrawingTime = std::chrono::nanoseconds(chrono.nsecsElapsed());
  // A measuring walk leaves the flag false: its rectangles need not match anything on the screen.
  FDocumentLoaded = !options.testFlag(doCalcSize);
  return resultat;
}

// Traces the rectangles of the last painting walk over the drawn document. Blocks take a colour by
// kind, with their computed rectangles dotted in lime on top; inlines are outlined in solid lime.
void THtmlDocument::ShowDebugBorders(TCanvas canvas, bool blocs, bool inlines) const {
  if (!FDocumentLoaded || !(blocs || inlines) || !canvas.HandleAllocated()) return;
  const TGardeEtatCanvas gardeEtat(canvas);
  canvas.SetPenWidth(1);
  canvas.SetBrushStyle(bsClear);
  const auto tracer = [&](const std::vector<QRect>& rectangles, TColor couleur, TPenStyle style) {
    canvas.SetPenColor(CouleurQt(couleur));
    canvas.SetPenStyle(style);
    for (const QRect& r : rectangles) canvas.Rectangle(r);
  };
  for (const THtmlContent* noeud : FFlatChildNodes) {
    if (noeud->EstBloc() && blocs) {
      const auto* bloc = static_cast<const THtmlBlock*>(noeud);
      TColor couleur = clAqua;
      // A table widens the pen to 2, so the width is set again for each block and once more before
      // the dotted rectangles.
      canvas.SetPenWidth(1);
      if (bloc->BlockType() == hbTable) {
        canvas.SetPenWidth(2);
        switch (bloc->TableLayout()) {
          case tlCollapsed: couleur = clRed; break;
          case tlExpanded: couleur = clBlue; break;
          case tlFixed: couleur = clGreen; break;
        }
      } else if (TestBlockType(bloc, {hbTd, hbTh})) {
        couleur = clNavy;
      }
      tracer(bloc->Rects, couleur, psSolid);
      canvas.SetPenWidth(1);
      tracer(bloc->CalcRects, clLime, psDot);
    } else if (!noeud->EstBloc() && inlines) {
      tracer(noeud->Rects, clLime, psSolid);
    }
  }
}

// Searches in order of precedence: input and select fields, text areas, other inlines, blocks,
// then the document itself. An inline therefore wins over the block around it. The result is null
// whenever the answer is false.
bool THtmlDocument::HitTest(const QPoint& point, const THtmlContent*& noeud) const {
  noeud = nullptr;
  if (!DocumentReady()) return false;
  const auto chercher = [&](auto&& critere) {
    // From the last node back, so that a descendant is met before its ancestors.
    for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it)
      if (critere(**it)) {
        noeud = *it;
        return true;
      }
    return false;
  };
  // Tests the first rectangle alone, the measure used for text areas, blocks and the document.
  const auto premier = [&](const THtmlContent& n) { return !n.Rects.empty() && DansRect(n.Rects.front(), point); };
  if (chercher([&](const THtmlContent& n) { return TestInLineType(&n, {hiInput, hiSelect}) && DansUnRect(n, point); }))
    return true;
  if (chercher([&](const THtmlContent& n) { return TestInLineType(&n, {hiTextArea}) && premier(n); })) return true;
  if (chercher([&](const THtmlContent& n) { return !n.EstBloc() && DansUnRect(n, point); })) return true;
  if (chercher([&](const THtmlContent& n) { return n.EstBloc() && premier(n); })) return true;
  if (premier(*this)) {
    noeud = this;
    return true;
  }
  return false;
}

// Gives the last listed block of the wanted types under the point, so the inner one of two nested
// tables. Unlike HitTest it looks at each rectangle of a block.
bool THtmlDocument::HitTestBlock(const QPoint& point, TypeHtmlsBlock types, const THtmlBlock*& bloc) const {
  bloc = nullptr;
  if (!DocumentReady()) return false;
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it)
    if (TestBlockType(*it, types) && DansUnRect(**it, point)) {
      bloc = static_cast<const THtmlBlock*>(*it);
      return true;
    }
  return false;
}

bool THtmlDocument::HitTestInline(const QPoint& point, TypeHtmlsInLine types, const THtmlInLine*& enLigne) const {
  enLigne = nullptr;
  if (!DocumentReady()) return false;
  // Compares with the zone rectangle rather than with the separate rectangles, so the answer can
  // differ from that of HitTest for the same point.
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it)
    if (TestInLineType(*it, types) && DansRect((*it)->ZoneRect(), point)) {
      enLigne = static_cast<const THtmlInLine*>(*it);
      return true;
    }
  return false;
}

void THtmlDocument::GetContentsAt(const QPoint& point, std::vector<const THtmlBlock*>& blocs,
                                  std::vector<const THtmlInLine*>& inlines) const {
  blocs.clear();
  inlines.clear();
  for (const THtmlContent* noeud : FFlatChildNodes) {
    // A node without rectangles is judged by its zone instead, so it can still be reported.
    if (noeud->Rects.empty() ? !DansRect(noeud->ZoneRect(), point) : !DansUnRect(*noeud, point)) continue;
    if (noeud->EstBloc())
      blocs.push_back(static_cast<const THtmlBlock*>(noeud));
    else
      inlines.push_back(static_cast<const THtmlInLine*>(noeud));
  }
}

// Climbs from the node, itself included, and stops at the first block: a link is found through the
// inlines inside it, not across a block boundary.
const THtmlInLine* THtmlDocument::GetAHrefParent(const THtmlContent* noeud) {
  for (; noeud && !noeud->EstBloc(); noeud = noeud->Parent()) {
    const auto* en = static_cast<const THtmlInLine*>(noeud);
    if (en->InLineType() == hiA) return en;
  }
  return nullptr;
}

// The kind is tested before the cast, which would be invalid on an inline; null answers false, so
// callers need no test of their own.
bool THtmlDocument::TestBlockType(const THtmlContent* noeud, TypeHtmlsBlock types) {
  return noeud && noeud->EstBloc() && types.Contains(static_cast<const THtmlBlock*>(noeud)->BlockType());
}

bool THtmlDocument::TestInLineType(const THtmlContent* noeud, TypeHtmlsInLine types) {
  return noeud && !noeud->EstBloc() && types.Contains(static_cast<const THtmlInLine*>(noeud)->InLineType());
}

QString THtmlDocument::GetNodeText(const THtmlContent* noeud) {
  QString texte;
  // An explicit stack in place of recursion, so that depth costs no call stack.
  std::vector<const THtmlContent*> pile;
  if (noeud) pile.push_back(noeud);
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    if (TestInLineType(n, {hiText})) texte += static_cast<const THtmlInLine*>(n)->Texte();
    // Pushed from the last child, so that the first is taken next and the text comes out in
    // reading order.
    for (auto it = n->ChildNodes().rbegin(); it != n->ChildNodes().rend(); ++it) pile.push_back(it->get());
  }
  return texte;
}

void THtmlDocument::RetirerSurlignages() {
  // A highlight is made by cutting a text that is recorded here, so an empty list means there is
  // nothing to undo.
  if (FTextesCoupes.empty()) return;
  // The saved texts go back before any node is freed, because the list can also hold a highlighted
  // text that a later word cut again.
  for (auto& [texte, avant] : FTextesCoupes) texte->SetTexte(std::move(avant));
  FTextesCoupes.clear();
  // The highlights and the texts after a match are the nodes made for
  // internal use, each with its descendants.
  std::unordered_set<const THtmlContent*> retires;
  // One pass is enough: a parent stands before its children in the flat list, so it is already
  // marked when they are reached.
  for (THtmlContent* noeud : FFlatChildNodes)
    if (noeud->InternalUse() || retires.count(noeud->Parent()) != 0) retires.insert(noeud);
  // The raw pointers leave the flat list before their nodes are freed below.
  std::erase_if(FFlatChildNodes, [&](const THtmlContent* n) { return retires.count(n) != 0; });
  std::vector<THtmlContent*> parents;
  // The surviving parents are gathered first, since the marked nodes can no longer be read once
  // the removal has begun. A parent listed twice does no harm: its second turn finds nothing to
  // remove.
  for (const THtmlContent* noeud : retires)
    if (noeud->Parent() && retires.count(noeud->Parent()) == 0) parents.push_back(noeud->Parent());
  for (THtmlContent* parent : parents)
    RetirerEnfants(*parent, [&](const THtmlContent* e) { return retires.count(e) != 0; });
  FWordsSelected = false;
}

// Highlights each occurrence by splitting its text node: searching "b" in "abc" leaves "a", a span
// holding "b", and a new text "c". The result groups the matched text nodes by word, in tree order
// within a word. The tree owns them, so the next search or parse invalidates these pointers.
std::vector<const THtmlContent*> THtmlDocument::SearchWords(const QStringList& mots,
                                                            TypeSearchSensitives sensibilites) {
  std::vector<const THtmlContent*> trouves;
  // Parsing comes first, as it would discard highlights made before it. The earlier highlights are
  // then undone, so that words match against whole texts again.
  Analyser();
  RetirerSurlignages();
  if (!DocumentReady()) return trouves;
  std::unordered_set<const THtmlContent*> coupes;
  for (const QString& brut : mots) {
    const QString mot = Normaliser(brut, sensibilites);
    // An empty word would match at position 0 without end.
    if (mot.isEmpty()) continue;
    // The matches of each text in their order, the texts from the last.
    std::vector<std::vector<const THtmlContent*>> parTexte;
    // A copy, because the loop appends to the flat list. Texts created for an earlier word are in
    // it, those created for this word are not.
    const std::vector<THtmlContent*> textes = FFlatChildNodes;
    for (auto it = textes.rbegin(); it != textes.rend(); ++it) {
      if (!TestInLineType(*it, {hiText}) || !(*it)->Parent()) continue;
      auto* noeud = static_cast<THtmlInLine*>(*it);
      QString texte = noeud->Texte();
      QString normalise = Normaliser(texte, sensibilites);
      // A normalisation that changes the length leaves positions unknown.
      if (normalise.size() != texte.size()) continue;
      qsizetype position = normalise.indexOf(mot);
      // One group per text that matches: texts are visited from the last, while the matches within
      // one text come in ascending order.
      if (position >= 0) parTexte.emplace_back();
      while (position >= 0) {
        THtmlContent* parent = noeud->Parent();
        const auto rang = [&](const THtmlContent* n) {
          const auto& freres = parent->ChildNodes();
          const auto it = std::find_if(freres.begin(), freres.end(), [&](const auto& e) { return e.get() == n; });
          return static_cast<size_t>(it - freres.begin());
        };
        // Keeps the full text once, before its first cut, for RetirerSurlignages. Pieces made by
        // the search need no copy, as they are removed altogether.
        if (!noeud->InternalUse() && coupes.insert(noeud).second) FTextesCoupes.emplace_back(noeud, noeud->Texte());
        auto span = std::make_unique<THtmlInLine>(hiSpan);
        span->SetContexte(this);
        MarquerInterne(*span);
        span->SetParent(parent);
        span->SetColorFrame(clNone);
        span->SetColorBack(CouleurSelection());
        span->SetColorFont(CouleurTexteSelection());
        Fermer(*span);
        span->SetDrawFunc();
        auto trouve = std::make_unique<THtmlInLine>(hiText);
        trouve->SetContexte(this);
        trouve->SetParent(span.get());
        // Cut from the original text, so the highlight keeps its case and accents; positions agree
        // because both strings have the same length.
        trouve->SetTexte(texte.mid(position, mot.size()));
        Fermer(*trouve);
        trouve->SetDrawFunc();
        parTexte.back().push_back(trouve.get());
        // The raw pointer is kept because the unique pointer is moved into the tree below.
        THtmlInLine* spanBrut = span.get();
        // The span is listed before its text, the order that RetirerSurlignages needs to drop both
        // in one pass.
        FFlatChildNodes.push_back(spanBrut);
        FFlatChildNodes.push_back(trouve.get());
        InsererEnfant(*spanBrut, 0, std::move(trouve));
        const QString apres = texte.mid(position + mot.size());
        if (position > 0) {
          noeud->SetTexte(texte.left(position));
          // The rank is looked up at the moment of insertion, since each match shifts the
          // positions of the siblings.
          InsererEnfant(*parent, rang(noeud) + 1, std::move(span));
          auto suite = std::make_unique<THtmlInLine>(hiText);
          suite->SetContexte(this);
          MarquerInterne(*suite);
          suite->SetParent(parent);
          suite->SetTexte(apres);
          Fermer(*suite);
          suite->SetDrawFunc();
          THtmlInLine* suiteBrut = suite.get();
          FFlatChildNodes.push_back(suiteBrut);
          InsererEnfant(*parent, rang(spanBrut) + 1, std::move(suite));
          // The search goes on in the new node, which holds the text that follows.
          noeud = suiteBrut;
        } else {
          // The node takes the text after the match and moves after the span.
          noeud->SetTexte(apres);
          InsererEnfant(*parent, rang(noeud), std::move(span));
        }
        // Continues with the remainder, whose positions start at 0 again. With "ab" in "ababc",
        // two matches at position 0 leave the node with "c" behind two spans.
        texte = apres;
        normalise = normalise.mid(position + mot.size());
        position = normalise.indexOf(mot);
      }
    }
    // The word's matches in tree order (the texts cut by an earlier word
    // were appended to the flat list).
    std::vector<const THtmlContent*> duMot;
    for (const auto& m : parTexte) duMot.insert(duMot.end(), m.begin(), m.end());
    if (duMot.size() > 1) {
      std::unordered_map<const THtmlContent*, size_t> rangs;
      size_t rang = 0;
      // Numbers the nodes in depth-first order, parents before children and siblings from the
      // first, to sort the matches by their place in the document.
      std::vector<const THtmlContent*> pile{this};
      while (!pile.empty()) {
        const THtmlContent* n = pile.back();
        pile.pop_back();
        rangs[n] = rang++;
        for (auto e = n->ChildNodes().rbegin(); e != n->ChildNodes().rend(); ++e) pile.push_back(e->get());
      }
      std::sort(duMot.begin(), duMot.end(), [&](const auto* a, const auto* b) { return rangs[a] < rangs[b]; });
    }
    trouves.insert(trouves.end(), duMot.begin(), duMot.end());
  }
  FWordsSelected = !trouves.empty();
  return trouves;
}

namespace {

// The source without its declarations: "<!--" to "-->", any other "<!" to
// the next ">"; one without its end stays, with all that follows.
QString SansDeclarations(const QString& source) {
  // For example "a<!--x-->b<!DOCTYPE html>c" becomes "abc". Text without "<!" is returned as it
  // is.
  qsizetype debut = source.indexOf(u"<!");
  if (debut < 0) return source;
  QString resultat;
  resultat.reserve(source.size());
  qsizetype copie = 0;
  while (debut >= 0) {
    qsizetype fin = -1;
    if (QStringView(source).sliced(debut).startsWith(u"<!--")) {
      // The end is sought after the four opening characters, so that the dashes of "<!-->" do not
      // close the comment they open.
      fin = source.indexOf(u"-->", debut + 4);
      if (fin >= 0) fin += 3;
    } else {
      fin = source.indexOf(u'>', debut + 2);
      if (fin >= 0) fin += 1;
    }
    // Leaves before the copy mark moves, so the final append takes the unfinished declaration
    // along.
    if (fin < 0) break;
    resultat += QStringView(source).sliced(copie, debut - copie);
    copie = fin;
    // Resumes after the end found, so a "<!" inside a comment starts nothing.
    debut = source.indexOf(u"<!", fin);
  }
  resultat += QStringView(source).sliced(copie);
  return resultat;
}

// The ">" that ends the opening tag whose attributes start at the position:
// a double-quoted value after "=" is stepped over whole (when its quote
// closes); -1 when none follows.
qsizetype FinBaliseOuvrante(QStringView source, qsizetype position) {
  // In title="x>y" the inner ">" is passed over. A double quote counts when it directly follows
  // "="; elsewhere it is an ordinary character.
  for (qsizetype i = position; i < source.size(); ++i) {
    const QChar c = source[i];
    if (c == u'>') return i;
    if (c == u'"' && i > position && source[i - 1] == u'=') {
      const qsizetype fermante = source.indexOf(u'"', i + 1);
      // Without a closing quote the value cannot be stepped over, so the first ">" after the
      // opening quote ends the tag.
      if (fermante < 0) return source.indexOf(u'>', i + 1);
      i = fermante;
    }
  }
  return -1;
}

// The entities of the text decoded; an "&" that starts no known entity
// ended by ";" stays as written.
QString DecoderEntitesTolerant(QStringView texte, const TEntitesSgml& entites) {
  // Bounds the look ahead from each "&" to a name of 32 characters, so that a lone "&" in a long
  // text stays cheap.
  constexpr qsizetype kLongueurMaximaleNom = 32;
  qsizetype esperluette = texte.indexOf(u'&');
  if (esperluette < 0) return texte.toString();
  QString resultat;
  resultat.reserve(texte.size());
  qsizetype copie = 0;
  while (esperluette >= 0) {
    qsizetype fin = esperluette + 1;
    while (fin < texte.size() && fin - esperluette <= kLongueurMaximaleNom && texte[fin] != u';' &&
           texte[fin] != u'&' && !texte[fin].isSpace())
      ++fin;
    IPtr<IEntiteSgml> entite;
    // Needs the ";" and at least one character before it, so "&;" is left as written.
    if (fin < texte.size() && texte[fin] == u';' && fin > esperluette + 1 &&
        entites.TryChercherEntiteParNom(texte.sliced(esperluette + 1, fin - esperluette - 1), entite)) {
      resultat += texte.sliced(copie, esperluette - copie);
      resultat += entite->GetChaine();
      // Goes on after the ";" without reading the decoded text again: "&amp;lt;" gives "&lt;", not
      // "<".
      copie = fin + 1;
      esperluette = texte.indexOf(u'&', copie);
    } else {
      // The copy mark stays where it was, so the "&" goes out with the next run copied.
      esperluette = texte.indexOf(u'&', esperluette + 1);
    }
  }
  resultat += texte.sliced(copie);
  return resultat;
}

// The inlines that flow within a line, so that a blank between two of them
// separates them.
constexpr TypeHtmlsInLine kEnLigneSeparables{
    hiSpan, hiA,    hiSub,  hiSup, hiStrong, hiEm,   hiText,    hiB,     hiI,      hiDel,      hiIns, hiMark,
    hiDfn,  hiCode, hiCite, hiVar, hiKbd,    hiSamp, hiAddress, hiInput, hiSelect, hiTextArea, hiImg, hiOrvaFont};

// Whether the tag at the position opens an inline that flows within a line.
bool OuvreEnLigne(QStringView source, qsizetype ouvrante) {
  // At the end of the source, or before a closing tag, no letter follows and the answer is false;
  // a blank there separates nothing.
  qsizetype fin = ouvrante + 1;
  while (fin < source.size() && source[fin].isLetterOrNumber()) ++fin;
  TypeHtmlInLine type = hiSpan;
  return fin > ouvrante + 1 &&
         THtmlBlock::TryGetInlineType(source.sliced(ouvrante + 1, fin - ouvrante - 1).toString().toLower(), type) &&
         kEnLigneSeparables.Contains(type);
}

}  // namespace

// Builds the tree from the source in a fixed order: empty the old tree, strip declarations, parse,
// drop the open stacks, repair the tables. The answer is false when no node results.
bool THtmlDocument::PrepareDocument() {
  ViderArbre();
  // Lowered before the parse, so that a source that fails to parse does not leave the request
  // standing.
  FAAnalyser = false;
  if (FSource.isEmpty()) return false;
  ++g_analyses;
  // With a background handler the document gives up its own colour, and Draw fills with the
  // palette's before calling the handler.
  if (OnBackgroundReady) ColorBack = clNone;
  QElapsedTimer chrono;
  chrono.start();
  FContexte = this;
  FState = TypeBlockState::opened;
  // Lengths are read at the resolution of the next walk.
  FMiseEnPage.CalculerRatio();
  // Removal can just shorten the text, so comparing sizes tells whether anything went. FSource
  // itself is replaced, because the positions handed to ReadAttributes count in the stripped text.
  if (QString sans = SansDeclarations(FSource); sans.size() != FSource.size()) {
    FSource = std::move(sans);
    FTexteSourceAJour = false;
  }
  try {
    AnalyserSource();
  } catch (const std::exception&) {
    // The nodes built so far stay.
  }
  // Read before ViderOuverts, which clears the flag.
  if (FAplati)
    qCWarning(lcDocumentHtml).noquote() << u"Imbrication au-delà de %1 niveaux aplatie."_qs.arg(
        kProfondeurMaximaleArbre);
  // The stacks hold raw pointers to nodes, and the table repair frees some of them, so the stacks
  // are emptied first.
  ViderOuverts();
  ReparerTables();
  FState = TypeBlockState::closed;
  FPrepareTime = std::chrono::nanoseconds(chrono.nsecsElapsed());
  return !FFlatChildNodes.empty();
}

// Alternates between runs of text and tags. The cursor and the start of the pending text move
// together past each tag, so its characters do not end up in a text node.
void THtmlDocument::AnalyserSource() {
  const QString& texte = TexteSource();
  // Leaves out the closing NUL of TexteSource, so that it is not parsed as text.
  const QStringView source = QStringView(texte).first(FSource.size());
  const qsizetype n = source.size();
  qsizetype curseur = 0;
  qsizetype debutTexte = 0;
  while (curseur < n) {
    qsizetype ouvrante = source.indexOf(u'<', curseur);
    // A "<" followed by neither "/" nor a letter is text.
    while (ouvrante >= 0 && ouvrante + 1 < n && source[ouvrante + 1] != u'/' && !source[ouvrante + 1].isLetter())
      ouvrante = source.indexOf(u'<', ouvrante + 1);
    if (ouvrante < 0) ouvrante = n;
    if (ouvrante > debutTexte)
      AjouterTexte(source.sliced(debutTexte, ouvrante - debutTexte), OuvreEnLigne(source, ouvrante));
    // A "<" that ends the source is dropped.
    if (ouvrante >= n - 1) break;
    qsizetype p = ouvrante + 1;
    if (source[p] == u'/') {
      const qsizetype debutNom = ++p;
      while (p < n && !source[p].isSpace() && source[p] != u'>') ++p;
      // A closing tag whose name runs to the end of the source is ignored.
      if (p < n) FermerBalise(source.sliced(debutNom, p - debutNom).toString().toLower());
      const qsizetype fermante = source.indexOf(u'>', p);
      // Without a ">" the rest of the source belongs to the tag and the parse ends.
      curseur = debutTexte = fermante < 0 ? n : fermante + 1;
      continue;
    }
    const qsizetype debutNom = p;
    while (p < n && !source[p].isSpace() && source[p] != u'/' && source[p] != u'>') ++p;
    const qsizetype fermante = FinBaliseOuvrante(source, p);
    const qsizetype fin = fermante < 0 ? n : fermante + 1;
    // An unknown name gives no node: the tag and its attributes are skipped, and what follows
    // lands in the node already open.
    if (p < n)
      if (THtmlContent* noeud = OuvrirBalise(source.sliced(debutNom, p - debutNom).toString().toLower()))
        noeud->ReadAttributes(p, fin);
    curseur = debutTexte = fin;
  }
}

void THtmlDocument::ViderOuverts() {
  FOuverts.clear();
  FPileOuverts.clear();
  FPileBlocs.clear();
  for (auto& pile : FPilesParBloc) pile.clear();
  for (auto& pile : FPilesParEnLigne) pile.clear();
  FAplati = false;
}

// Gives the rank of the innermost node still open in that stack, or -1. Closing a node changes its
// state and leaves the stacks alone; the stale ranks are popped here when they surface, so closing
// needs no search in them.
int32_t THtmlDocument::SommetOuvert(std::vector<int32_t>& pile) const {
  while (!pile.empty() && FOuverts[static_cast<size_t>(pile.back())].Noeud->State() != TypeBlockState::opened)
    pile.pop_back();
  return pile.empty() ? -1 : pile.back();
}

void THtmlDocument::InscrireOuvert(THtmlContent* noeud, int32_t parent, int32_t profondeur) {
  const auto rang = static_cast<int32_t>(FOuverts.size());
  // At the limit, a node passes its future children to its own parent. They then get the same
  // depth as the node itself, so the tree grows wider and not deeper.
  const bool auFond = profondeur >= kProfondeurMaximaleArbre;
  FOuverts.push_back({.Noeud = noeud,
                      .Accueil = auFond ? noeud->Parent() : noeud,
                      .ProfondeurAccueil = auFond ? profondeur - 1 : profondeur,
                      .PremierEnfant = -1,
                      .Suivant = -1});
  if (parent >= 0) {
    // Taken after the push_back, which can move the vector and would leave an earlier reference
    // dangling.
    TOuvert& p = FOuverts[static_cast<size_t>(parent)];
    // Chains the children by rank, newest first. FermerBalise follows this chain, which keeps the
    // nesting as written even where the tree was flattened.
    FOuverts.back().Suivant = p.PremierEnfant;
    p.PremierEnfant = rang;
  }
  FPileOuverts.push_back(rang);
  if (noeud->EstBloc()) {
    // Blocks also have a stack of their own, so that a new block finds its host without passing
    // the open inlines.
    FPileBlocs.push_back(rang);
    FPilesParBloc[static_cast<THtmlBlock*>(noeud)->BlockType()].push_back(rang);
  } else {
    FPilesParEnLigne[static_cast<THtmlInLine*>(noeud)->InLineType()].push_back(rang);
  }
}

THtmlContent* THtmlDocument::OuvrirBalise(const QString& nom) {
  TypeHtmlBlock bloc = hbDiv;
  TypeHtmlInLine enLigne = hiSpan;
  // A name is tried as a block first, then as an inline; known as neither, it opens nothing.
  const bool estBloc = TryGetBlockType(nom, bloc);
  if (!estBloc && !TryGetInlineType(nom, enLigne)) return nullptr;
  // A block opens inside the last opened block, an inline inside the last
  // opened node; at the depth limit, beside it.
  const int32_t parent = SommetOuvert(estBloc ? FPileBlocs : FPileOuverts);
  THtmlContent* accueil = this;
  int32_t profondeur = 0;
  if (parent >= 0) {
    const TOuvert& p = FOuverts[static_cast<size_t>(parent)];
    // Notes that a node is about to be placed beside its parent instead of inside it, for the
    // warning in PrepareDocument.
    FAplati = FAplati || p.Accueil != p.Noeud;
    accueil = p.Accueil;
    profondeur = p.ProfondeurAccueil;
  }
  THtmlContent* noeud = nullptr;
  if (estBloc)
    noeud = static_cast<THtmlBlock*>(accueil)->AddBlockChild(bloc);
  else
    noeud = accueil->AddInlineChild(enLigne);
  // A node that comes back already closed is not registered, so later content goes beside it and
  // not into it.
  if (noeud && noeud->State() == TypeBlockState::opened) InscrireOuvert(noeud, parent, profondeur + 1);
  return noeud;
}

// Closes the innermost open node of that name with what was opened inside it: in "<b><i>x</b>" the
// "i" closes too. A block opened within an inline is chained to the block around it, so closing
// the inline leaves that block open.
void THtmlDocument::FermerBalise(const QString& nom) {
  if (nom.isEmpty() || FFlatChildNodes.empty()) return;
  TypeHtmlBlock bloc = hbDiv;
  TypeHtmlInLine enLigne = hiSpan;
  int32_t ferme = -1;
  if (TryGetBlockType(nom, bloc))
    ferme = SommetOuvert(FPilesParBloc[bloc]);
  else if (TryGetInlineType(nom, enLigne))
    ferme = SommetOuvert(FPilesParEnLigne[enLigne]);
  // A closing tag without an opened match closes nothing; else the node
  // and the nodes opened inside it, each visited once.
  if (ferme < 0) return;
  std::vector<int32_t> pile{ferme};
  while (!pile.empty()) {
    TOuvert& o = FOuverts[static_cast<size_t>(pile.back())];
    pile.pop_back();
    if (o.Noeud->State() != TypeBlockState::opened) continue;
    Fermer(*o.Noeud);
    for (int32_t e = o.PremierEnfant; e >= 0; e = FOuverts[static_cast<size_t>(e)].Suivant) pile.push_back(e);
  }
}

// The open node decides how the text is cleaned, while its host receives it; the two differ at the
// depth limit.
void THtmlDocument::AjouterTexte(QStringView brut, bool suiviEnLigne) {
  const int32_t rang = SommetOuvert(FPileOuverts);
  THtmlContent* courant = rang < 0 ? this : FOuverts[static_cast<size_t>(rang)].Noeud;
  THtmlContent* accueil = rang < 0 ? this : FOuverts[static_cast<size_t>(rang)].Accueil;
  QString texte;
  // Fields and preformatted text keep their runs of spaces; elsewhere blanks are reduced.
  if (TestInLineType(courant, {hiInput, hiTextArea})) {
    texte = SansCaracteres(brut, u"\t\n");
  } else if (TestInLineType(courant, {hiPre})) {
    texte = SansCaracteres(brut, u"\n");
  } else {
    texte = BlancsReduits(brut);
    // Blanks alone separate two inlines of a line; elsewhere they vanish.
    if (std::all_of(brut.begin(), brut.end(), [](QChar c) { return c.unicode() <= u' '; })) {
      // In "<b>a</b> <i>b</i>" the blank becomes a text node; in "<div> <b>" it is dropped, since
      // no inline stands before it.
      const auto& freres = accueil->ChildNodes();
      if (!suiviEnLigne || freres.empty() || !TestInLineType(freres.back().get(), kEnLigneSeparables)) return;
    }
  }
  if (texte.isEmpty()) return;
  // Decoded after the reduction, so that blanks written as entities are not reduced with the
  // others.
  texte = DecoderEntitesTolerant(texte, *FEntitesHtml);
  if (TestInLineType(courant, {hiOption})) {
    auto* option = static_cast<THtmlInLine*>(courant);
    // An option holds its text itself instead of in a child node; the parts are joined, as an
    // unknown tag within it splits the text in two.
    option->SetTexte(option->Texte() + texte);
    return;
  }
  if (THtmlInLine* noeud = accueil->AddInlineChild(hiText)) noeud->SetTexte(std::move(texte));
}

// Moves out what a table or a row may not hold. In "<table><tr><b>x</b><td>" the "b" ends up just
// before the table. Pointers and ownership are settled in separate passes, so that no node is
// freed while a later pass still looks at it.
void THtmlDocument::ReparerTables() {
  // The nodes are visited in creation order, so that a node's ancestors are
  // in their final places when it is reached: each node's fate is decided
  // once, and the child lists and the flat list are rebuilt once at the end
  // (ejecting the nodes one at a time costs the whole list each).
  std::unordered_map<const THtmlContent*, THtmlContent*> tableAuDessus;
  std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>> placesAvant;
  std::unordered_set<const THtmlContent*> deplaces;
  std::unordered_set<const THtmlContent*> liberes;
  std::unordered_set<THtmlContent*> parentsQuittes;
  const auto tableAuDessusDe = [&](const THtmlContent* noeud) -> THtmlContent* {
    const auto it = tableAuDessus.find(noeud);
    return it == tableAuDessus.end() ? nullptr : it->second;
  };
  for (THtmlContent* noeud : FFlatChildNodes) {
    THtmlContent* parent = noeud->Parent();
    // The descendants of a freed node go with it. One test on the parent is enough, because the
    // parent was judged earlier in this pass.
    if (liberes.count(parent) != 0) {
      liberes.insert(noeud);
      continue;
    }
    // A table may hold rows and captions, a row may hold cells; anything else there is out of
    // place, texts included.
    const bool egare = (TestBlockType(parent, {hbTable}) && !TestBlockType(noeud, {hbTr, hbCaption})) ||
                       (TestBlockType(parent, {hbTr}) && !TestBlockType(noeud, {hbTd, hbTh}));
    if (egare) {
      parentsQuittes.insert(parent);
      // Before the nearest table above the parent, after the nodes already
      // put there; freed with its descendants when there is none.
      THtmlContent* table = tableAuDessusDe(parent->Parent());
      if (!table || !table->Parent()) {
        liberes.insert(noeud);
        continue;
      }
      placesAvant[table].push_back(noeud);
      deplaces.insert(noeud);
      // The new parent is set at once, because the nodes below read it when their own turn comes.
      // Ownership follows in the passes further down.
      noeud->SetParent(table->Parent());
    }
    // Records the nearest table, the node itself included, so that children find it without
    // climbing the tree.
    tableAuDessus[noeud] = TestBlockType(noeud, {hbTable}) ? noeud : tableAuDessusDe(noeud->Parent());
  }
  if (parentsQuittes.empty()) return;

  // Holds the moved nodes between leaving the old parent and entering the new one.
  std::unordered_map<const THtmlContent*, std::unique_ptr<THtmlContent>> possedes;
  // Keeps the discarded nodes alive until the function returns, when the flat list no longer names
  // them.
  TEnfantsHtml liberation;
  for (THtmlContent* parent : parentsQuittes) {
    TEnfantsHtml anciens = EchangerEnfants(*parent, {});
    TEnfantsHtml restent;
    for (auto& enfant : anciens) {
      if (deplaces.count(enfant.get()) != 0)
        possedes[enfant.get()] = std::move(enfant);
      else if (liberes.count(enfant.get()) != 0)
        liberation.push_back(std::move(enfant));
      else
        restent.push_back(std::move(enfant));
    }
    // Emptied of what moved on.
    anciens.clear();
    EchangerEnfants(*parent, std::move(restent));
  }
  // A node comes after what was put before it, in order, each of those
  // after what was put before it (each such table was an ancestor of the
  // node put before it: no deeper than the parsed tree).
  const auto placer = [&](const auto& soi, THtmlContent* noeud, const auto& poser) -> void {
    // Several nodes put before one table keep their order, and a moved table brings along what was
    // put before it.
    if (const auto it = placesAvant.find(noeud); it != placesAvant.end())
      for (THtmlContent* avant : it->second) soi(soi, avant, poser);
    poser(noeud);
  };
  std::unordered_set<THtmlContent*> accueils;
  for (const auto& [table, avant] : placesAvant) accueils.insert(table->Parent());
  for (THtmlContent* accueil : accueils) {
    TEnfantsHtml anciens = EchangerEnfants(*accueil, {});
    TEnfantsHtml enfants;
    for (auto& enfant : anciens)
      placer(placer, enfant.get(), [&](const THtmlContent* n) {
        // A moved node is taken from the holding map; one that is not there is the child being
        // visited, which keeps its place after them.
        const auto it = possedes.find(n);
        enfants.push_back(std::move(it != possedes.end() ? it->second : enfant));
      });
    anciens.clear();
    EchangerEnfants(*accueil, std::move(enfants));
  }
  std::vector<THtmlContent*> plats;
  plats.reserve(FFlatChildNodes.size());
  // Moved nodes are skipped here because placer lists them just before their table; freed ones are
  // left out for good.
  for (THtmlContent* noeud : FFlatChildNodes)
    if (deplaces.count(noeud) == 0 && liberes.count(noeud) == 0)
      placer(placer, noeud, [&](THtmlContent* n) { plats.push_back(n); });
  FFlatChildNodes = std::move(plats);
}

// Moves a single node before the nearest table above its parent, or frees it when it has nowhere
// to go. When the answer is false for a node that was given, the pointer is no longer valid.
bool THtmlDocument::EjectTableNode(THtmlContent* noeud) {
  if (!noeud) return false;
  THtmlContent* parent = noeud->Parent();
  std::unique_ptr<THtmlContent> possede = Detacher(*noeud);
  std::erase(FFlatChildNodes, noeud);
  THtmlContent* table = nullptr;
  // Starts above the parent, so a table that is itself the parent is not taken.
  for (THtmlContent* a = parent ? parent->Parent() : nullptr; a && !table; a = a->Parent())
    if (TestBlockType(a, {hbTable})) table = a;
  if (table && table->Parent() && possede) {
    THtmlContent* dessus = table->Parent();
    const auto& enfants = dessus->ChildNodes();
    const auto place = std::find_if(enfants.begin(), enfants.end(), [&](const auto& e) { return e.get() == table; });
    InsererEnfant(*dessus, static_cast<size_t>(place - enfants.begin()), std::move(possede));
    noeud->SetParent(dessus);
    const auto rang = std::find(FFlatChildNodes.begin(), FFlatChildNodes.end(), table);
    // Just the node moves in the flat list; its descendants keep their places there.
    FFlatChildNodes.insert(rang, noeud);
    return true;
  }
  // The descendants must leave the flat list now, because the node and its subtree are freed on
  // return.
  if (possede) OublierDescendants(*possede);
  return table != nullptr;
}

// Removes from the flat list what lies below the node, not the node itself. The pointers are
// gathered first, so that one pass over the list is enough.
void THtmlDocument::OublierDescendants(const THtmlContent& noeud) {
  std::unordered_set<const THtmlContent*> descendants;
  std::vector<const THtmlContent*> pile{&noeud};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    for (const auto& enfant : n->ChildNodes()) {
      descendants.insert(enfant.get());
      pile.push_back(enfant.get());
    }
  }
  if (!descendants.empty())
    std::erase_if(FFlatChildNodes, [&](const THtmlContent* c) { return descendants.count(c) != 0; });
}

bool THtmlDocument::AppendDocument(const QString& html) {
  // With no tree to add to, the text replaces the source and goes through the ordinary parse.
  if (FChildNodes.empty()) {
    FSource = html;
    FTexteSourceAJour = false;
    FAAnalyser = true;
    return PrepareDocument();
  }
  // The addition is parsed in a document of its own, with the settings copied before the parse. An
  // element left open at the end of the existing tree does not take in the new nodes.
  THtmlDocument ajout;
  ajout.SetZoomFactor(FZoomFactor);
  ajout.SetCnvsFontRatio(FCnvsFontRatio);
  ajout.FDrawOptions = FDrawOptions;
  ajout.PrintMode = PrintMode;
  ajout.UrlType = UrlType;
  ajout.OnDecodeClass = OnDecodeClass;
  ajout.FObjets = FObjets;
  ajout.FCouleursAuto = FCouleursAuto;
  ajout.FSource = html;
  // Nothing of this document has changed yet, so a text that gives no node leaves it as it was.
  if (!ajout.PrepareDocument()) return false;
  for (auto& enfant : ajout.FChildNodes) FChildNodes.push_back(std::move(enfant));
  ajout.FChildNodes.clear();
  for (THtmlContent* noeud : ajout.FFlatChildNodes) {
    // The nodes still refer to the temporary document, which ends with this function, so each gets
    // the new context.
    noeud->SetContexte(this);
    noeud->SetDrawFunc();
    // Nodes at the top had the temporary document as parent; deeper ones keep theirs.
    if (noeud->Parent() == &ajout) noeud->SetParent(this);
    FFlatChildNodes.push_back(noeud);
  }
  // Emptied like the child list, so that the temporary document ends without touching the nodes
  // handed over.
  ajout.FFlatChildNodes.clear();
  FSource += html;
  FTexteSourceAJour = false;
  FPrepareTime += ajout.FPrepareTime;
  return true;
}

// Writes the source in UTF-8 with each line ended by CR LF, whatever ended it before: "a\nb" is
// written as "a\r\nb\r\n".
bool THtmlDocument::SaveToFile(const QString& nomFichier) const {
  QByteArray octets;
  octets.reserve(FSource.size() + 16);
  const QStringView source(FSource);
  qsizetype debut = 0;
  // Runs one step past the last character, so that a last line without a line end is written too.
  for (qsizetype i = 0; i <= source.size(); ++i) {
    const bool fin = i == source.size();
    if (!fin && source[i] != u'\r' && source[i] != u'\n') continue;
    // A source that ends with a line break gets no extra empty line, and an empty source gives an
    // empty file.
    if (fin && debut == i) break;
    octets += source.sliced(debut, i - debut).toUtf8();
    octets += "\r\n";
    // CR followed by LF counts as one line end, so the LF is stepped over.
    if (!fin && source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
  // leaves an existing file as it was.
  QSaveFile fichier(nomFichier);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  if (fichier.write(octets) != octets.size()) return false;
  return fichier.commit();
}

}  // namespace orvane
