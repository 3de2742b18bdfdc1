/*
 * Shows the node tree of an HTML viewer's document in a debugger window and compares the
 * rectangles its layout computed with those its drawing recorded. The window never touches the
 * viewer directly: VueDeVisionneuse wraps it in a set of functions sharing one state, which holds
 * a second document parsed from the same source. LoadTree fills the tree from that document and
 * records each node's number by its pointer, which SelectContent later uses to find the node to
 * select. Selecting a node by hand goes through TVDebugChange, which fills the memo, scrolls the
 * viewer and outlines the node.
 */
#include "diagnostics/ecrans/debogueur_arbre_html.h"

#include "foundation/base/format.h"
#include "foundation/text/texte_html.h"
#include "tables/table_affichage_arbre.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/document_html.h"
#include "ui/html/visionneuse_html.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/treeview_liste.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// The colour of a mismatch mark (TColor red).
constexpr TColor kCouleurMarque = 255;
// How far above a node the viewer stops when it scrolls to it.
constexpr int32_t kMargeDefilement = 20;
// The memo's height and its font's pixel size, at 96 DPI.
constexpr int32_t kHauteurMemo = 89;
constexpr int32_t kTaillePoliceMemo = 11;
// The window's client size, at 96 DPI.
constexpr int32_t kLargeurFiche = 624;
constexpr int32_t kHauteurFiche = 441;

// The rectangle as "left,top,right,bottom] widthxheight", right and bottom
// excluded.
QString TexteRectangle(const QRect& r) {
  // The sums are needed because QRect::right() and bottom() give the last pixel inside: a 100x50
  // rectangle at 10,20 is written "10,20,110,70] 100x50". The caller supplies the opening bracket.
  return Format(u"%d,%d,%d,%d] %dx%d", {r.x(), r.y(), r.x() + r.width(), r.y() + r.height(), r.width(), r.height()});
}

bool EstCellule(const THtmlContent& noeud) { return THtmlDocument::TestBlockType(&noeud, {hbTd, hbTh}); }

}  // namespace

// --- What the tree shows of a node

const THtmlContent* NoeudHtmlDe(const TypeTreeNode& noeud) {
  // Data that is empty or of another type gives null, so callers test the result before using it.
  const auto* data = noeud.Data.Comme<TNoeudHtmlDebogue>();
  return data ? data->Noeud : nullptr;
}

// The caption is parsed as HTML, so the tag and the debug line are escaped: otherwise the
// document's own markup would be rendered in the tree. A node without a frame colour gets the
// foreground colour for the frame of its badge.
QString LibelleNoeudHtml(const THtmlContent& noeud) {
  const TColor cadre = noeud.ColorFrame();
  const TCtrlColors couleurs =
      TCtrlColors::CreateMulti(noeud.ColorBack(), noeud.ColorFont(), cadre != clNone ? cadre : CouleurPremierPlan());
  return Format(u"<span style=\"font-weight: bold; color: red; font-family: Courier New;\">%s&nbsp;</span>",
                {EchapperHTML(noeud.TypeToString())}) +
         TexteEnSpanCouleurs(u"&nbsp;F&nbsp;"_qs, couleurs, QString()) + EchapperHTML(noeud.DebugLine(false));
}

// Cells are judged more leniently than other nodes: a cell that moved, or whose width changed, is
// accepted as long as its height is the same. With 50x20 computed and 80x20 drawn, a td passes and
// any other node is reported; with 50x30 drawn, both are. Rectangles beyond the shorter list are
// not compared.
bool RectanglesDivergents(const THtmlContent& noeud) {
  const bool cellule = EstCellule(noeud);
  const size_t communs = std::min(noeud.CalcRects.size(), noeud.Rects.size());
  for (size_t i = 0; i < communs; ++i) {
    const QRect& calcule = noeud.CalcRects[i];
    const QRect& dessine = noeud.Rects[i];
    if (calcule == dessine) continue;
    if (calcule.size() == dessine.size()) {
      if (!cellule) return true;
    } else if (!cellule || calcule.height() != dessine.height()) {
      return true;
    }
  }
  return false;
}

// Each unequal pair is listed here, including those that RectanglesDivergents accepts for a cell,
// so a widened td shows both its rectangles without being marked in the tree.
QStringList DetailsNoeudHtml(const THtmlContent& noeud) {
  QStringList lignes = noeud.DebugLine(true).split(u"\r\n"_qs);
  lignes << noeud.InfosToString();
  const size_t communs = std::min(noeud.CalcRects.size(), noeud.Rects.size());
  for (size_t i = 0; i < communs; ++i) {
    if (noeud.CalcRects[i] == noeud.Rects[i]) continue;
    lignes << u"Calc rect ["_qs + TexteRectangle(noeud.CalcRects[i]);
    lignes << u"Draw rect ["_qs + TexteRectangle(noeud.Rects[i]);
  }
  return lignes;
}

// Only the node's top is tested, against a range that excludes its lower end. With a scroll of 100
// and a height of 300, a top at 399 stays put while one at 400 scrolls to 380. A block without
// drawn rectangles gives no position. The result is negative for a top under 20, which a
// QScrollBar clamps to its range.
std::optional<int32_t> DefilementVersNoeud(const THtmlContent& noeud, int32_t defilement, int32_t hauteurVisible) {
  int32_t haut = 0;
  if (!noeud.Rects.empty())
    haut = noeud.Rects.front().top();
  else if (!noeud.EstBloc())
    haut = noeud.ZoneRect().top();
  else
    return std::nullopt;
  if (haut >= defilement && haut < defilement + hauteurVisible) return std::nullopt;
  return haut - kMargeDefilement;
}

// --- The viewer's view

TypeVueDebogueurHtml VueDeVisionneuse(TOvHTMLViewer* visionneuse) {
  struct Etat {
    QPointer<TOvHTMLViewer> visionneuse;
    std::unique_ptr<THtmlDocument> document;
  };
  // The functions below hold this state together, so it lives as long as the last of them. The
  // QPointer turns null when the viewer is destroyed, hence the test in each function.
  auto etat = std::make_shared<Etat>();
  etat->visionneuse = visionneuse;
  TypeVueDebogueurHtml vue;
  vue.Document = [etat]() -> const THtmlDocument* {
    TOvHTMLViewer* v = etat->visionneuse;
    if (!v) return nullptr;
    // The source text alone decides whether the document is kept: a viewer that only changed width
    // keeps the earlier layout. Replacing the document destroys its nodes, so pointers taken from
    // the former one must be dropped first.
    if (etat->document && etat->document->HTMLString() == v->HTMLString()) return etat->document.get();
    // Measured, then painted out of sight: both rectangle sets recorded.
    etat->document = std::make_unique<THtmlDocument>();
    etat->document->SetHTMLString(v->HTMLString());
    etat->document->SetDefaultFont(v->font());
    // A width of at least 1 keeps the image below from being null, on which a QPainter could not
    // start.
    const QRect zone(0, 0, std::max(v->viewport()->width(), 1), kHauteurMesureMaximale);
    etat->document->Mesurer(zone, doCalcSize | doViewerMode);
    // One row of pixels is enough, as the picture is thrown away and only the rectangles recorded
    // by drawing matter.
    QImage image(zone.width(), 1, QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    etat->document->Draw(TCanvas(peintre), zone, doViewerMode);
    return etat->document.get();
  };
  vue.Defilement = [etat] { return etat->visionneuse ? etat->visionneuse->verticalScrollBar()->value() : 0; };
  vue.SetDefilement = [etat](int32_t position) {
    if (etat->visionneuse) etat->visionneuse->verticalScrollBar()->setValue(position);
  };
  vue.HauteurVisible = [etat] { return etat->visionneuse ? etat->visionneuse->viewport()->height() : 0; };
  // The viewer's document is parsed from the same source: a node stands at
  // the same rank of both flat lists.
  const auto homologue = [](const THtmlDocument* de, const THtmlDocument* vers,
                            const THtmlContent* noeud) -> const THtmlContent* {
    if (!de || !vers || !noeud) return nullptr;
    const std::vector<THtmlContent*>& source = de->FlatChildNodes();
    const auto it = std::find(source.begin(), source.end(), noeud);
    if (it == source.end()) return nullptr;
    // A rank past the end of the other list gives null rather than a wrong node.
    const size_t rang = static_cast<size_t>(it - source.begin());
    return rang < vers->FlatChildNodes().size() ? vers->FlatChildNodes()[rang] : nullptr;
  };
  vue.Encadrer = [etat, homologue](const THtmlContent* noeud) {
    TOvHTMLViewer* v = etat->visionneuse;
    if (!v) return;
    // Once the viewer's source differs from the one parsed here, equal ranks no longer mean the
    // same node, so null is passed on instead.
    if (v->HTMLString() != (etat->document ? etat->document->HTMLString() : QString())) noeud = nullptr;
    v->EncadrerContenu(homologue(etat->document.get(), v->Document(), noeud));
  };
  // The document function is captured by copy because vue is a local of this call. Calling it may
  // parse the source again when that has changed.
  vue.DepuisVisionneuse = [etat, homologue, document = vue.Document](const THtmlContent* noeud) {
    TOvHTMLViewer* v = etat->visionneuse;
    return v ? homologue(v->Document(), document(), noeud) : nullptr;
  };
  return vue;
}

// --- TOvHtmlDebugger

TOvHtmlDebugger::TOvHtmlDebugger(QWidget* proprietaire, TypeVueDebogueurHtml vue)
    : TOvSkinForm(proprietaire, 1), FVue(std::move(vue)) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(MettreAEchelle(kLargeurFiche), MettreAEchelle(kHauteurFiche));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);

  FTVDebug = new TOvTreeviewListe(this);
  FTVDebug->setObjectName(u"TVDebug"_qs);
  FTVDebug->SetActiverEdition(false);
  FTVDebug->SetActiverDragDrop(false);
  FTVDebug->SetAvecBoutonDeploiement(true);
  FTVDebug->SetAvecBoutonRecherche(true);
  FTVDebug->SetAvecBoutonExportCSV(false);
  // The stretch gives the tree all the height that the fixed-height memo leaves.
  disposition->addWidget(FTVDebug, 1);

  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName(u"Memo"_qs);
  FMemo->setFixedHeight(MettreAEchelle(kHauteurMemo));
  QFont police = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  police.setPixelSize(MettreAEchelle(kTaillePoliceMemo));
  FMemo->setFont(police);
  disposition->addWidget(FMemo);

  FBoutonDivergences = FTVDebug->AjouterBoutonImage(true, 1);
  FBoutonDivergences->SetGlyph(C_icon_punition, QColor());
  QObject::connect(FBoutonDivergences, &QAbstractButton::clicked, this, [this] { RechercherDivergences(); });

  FTVDebug->OnNodeChange = [this](TOvTreeviewListe*, Cardinal numero, const TypeTreeNode& noeud) {
    TVDebugChange(numero, noeud);
  };
  // The ticks are marks: the user changes none.
  FTVDebug->OnNodeChecking = [](TOvTreeviewListe*, Cardinal, const TypeTreeNode&, bool& accepter) { accepter = false; };
  // The filter goes on the inner view's widget because that is the one eventFilter compares its
  // target with.
  FTVDebug->Vue().Widget()->installEventFilter(this);
  FTVDebug->SetOnNodeAccederHint([](TOvTreeviewListe*, Cardinal, const TypeTreeNode& noeud, QString& texte) {
    const THtmlContent* html = NoeudHtmlDe(noeud);
    if (!html) return;
    if (const QString titre = html->Title(); !titre.isEmpty())
      texte += Format(u"<div>Title: %s</div>", {EchapperHTML(titre)});
  });
}

TOvHtmlDebugger::~TOvHtmlDebugger() = default;

int32_t TOvHtmlDebugger::QueryInterface(const TGUID& iid, void** objet) {
  // The cast picks the interface's own part of the object, whose address can differ from that of
  // the window. No reference is taken, since _AddRef counts nothing here.
  if (iid == IHtmlTVDebugger::IID) {
    *objet = static_cast<IHtmlTVDebugger*>(this);
    return S_OK;
  }
  return TDelegationSkinnable::QueryInterface(iid, objet);
}

bool TOvHtmlDebugger::eventFilter(QObject* objet, QEvent* evenement) {
  // Space would tick the selected node: refused as a click on its box is.
  if (objet == FTVDebug->Vue().Widget() && evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Space)
    return true;
  return TOvSkinForm::eventFilter(objet, evenement);
}

// The pointer is compared and never followed, so a node of another document simply gives 0.
Cardinal TOvHtmlDebugger::NoeudDe(const THtmlContent* noeud) const {
  const auto trouve = FNumeros.find(noeud);
  return trouve != FNumeros.end() ? trouve->second : 0;
}

void TOvHtmlDebugger::SelectContent(const THtmlContent* noeud) {
  // The node may come from the debugger's document or from the viewer's own; the second kind is
  // not in the map and is first translated by rank.
  Cardinal numero = NoeudDe(noeud);
  if (numero == 0 && FVue.DepuisVisionneuse) numero = NoeudDe(FVue.DepuisVisionneuse(noeud));
  if (numero == 0) return;
  // The handler is taken off during the selection so that TVDebugChange does not rewrite the memo
  // or scroll the viewer under the user's mouse. It must be put back on the way out.
  auto changement = std::exchange(FTVDebug->OnNodeChange, nullptr);
  FTVDebug->SelectionnerNoeud(numero);
  FTVDebug->OnNodeChange = std::move(changement);
}

// Goes depth first: a child is added before its own children, because they need its number as
// their parent.
void TOvHtmlDebugger::AjouterFils(Cardinal pere, const THtmlContent& noeud) {
  for (const auto& enfant : noeud.ChildNodes()) {
    TypeTreeNode arbre;
    InitialiserHtml(arbre, LibelleNoeudHtml(*enfant), new TNoeudHtmlDebogue(enfant.get()));
    const Cardinal numero = FTVDebug->AjouterNoeud(pere, arbre);
    FNumeros.emplace(enfant.get(), numero);
    AjouterFils(numero, *enfant);
  }
}

void TOvHtmlDebugger::LoadTree() {
  const bool bloque = FTVDebug->BloquerDisposition();
  // The tree and the map are emptied before the document is asked for, since that call may destroy
  // the nodes they point to.
  FTVDebug->Vider();
  FNumeros.clear();
  FMemo->clear();
  if (const THtmlDocument* document = FVue.Document ? FVue.Document() : nullptr) {
    const Cardinal racine = FTVDebug->AjouterNoeud(
        0, TTableAffTreeList::DefaultTreeNode(document->TypeToString(), new TNoeudHtmlDebogue(document)));
    FNumeros.emplace(document, racine);
    AjouterFils(racine, *document);
  }
  if (const Cardinal premier = FTVDebug->PremierNoeud(); premier != 0) FTVDebug->DeployerNoeud(premier, false);
  // The layout is released only if this call was the one that blocked it.
  if (bloque) FTVDebug->DebloquerDisposition();
}

void TOvHtmlDebugger::RechercherDivergences() {
  std::vector<Cardinal> marques;
  const bool bloque = FTVDebug->BloquerDisposition();
  std::vector<Cardinal> numeros = FTVDebug->NumerosNoeuds();
  // Ascending order makes the final selection predictable: the marked node with the highest
  // number.
  std::sort(numeros.begin(), numeros.end());
  for (const Cardinal numero : numeros) {
    TypeTreeNode arbre;
    if (!FTVDebug->TryGetNoeud(numero, arbre)) continue;
    const THtmlContent* html = NoeudHtmlDe(arbre);
    if (!html) continue;
    const bool marque = RectanglesDivergents(*html);
    // Unmarked nodes are rewritten too, so a new search clears the marks of an earlier one. The
    // node is edited in a local variable and takes effect through ModifierNoeud.
    arbre.CheckType = marque ? TypeNodeCheck::ncCheck : TypeNodeCheck::ncNone;
    arbre.Checked = marque;
    arbre.FontColor = marque ? static_cast<int32_t>(kCouleurMarque) : 0;
    FTVDebug->ModifierNoeud(numero, arbre);
    if (marque) marques.push_back(numero);
  }
  if (bloque) FTVDebug->DebloquerDisposition();
  // After the update, which would bring the former selection back.
  for (const Cardinal numero : marques) FTVDebug->SelectionnerNoeud(numero);
}

void TOvHtmlDebugger::TVDebugChange(Cardinal numero, const TypeTreeNode& noeud) {
  // Clearing first leaves the memo empty when no node is selected or when the node has no HTML
  // behind it.
  FMemo->clear();
  if (numero == 0) return;
  const THtmlContent* html = NoeudHtmlDe(noeud);
  if (!html) return;
  FMemo->setPlainText(DetailsNoeudHtml(*html).join(u'\n'));
  if (FVue.Defilement && FVue.SetDefilement) {
    // A missing height counts as 0, which makes the visible range empty, so the viewer then
    // scrolls for any node that has a position.
    const int32_t hauteur = FVue.HauteurVisible ? FVue.HauteurVisible() : 0;
    if (const std::optional<int32_t> haut = DefilementVersNoeud(*html, FVue.Defilement(), hauteur))
      FVue.SetDefilement(*haut);
  }
  if (FVue.Encadrer) FVue.Encadrer(html);
}

// --- TInstanciateurTVDebugger

IPtr<IHtmlTVDebugger> TInstanciateurTVDebugger::Creer(QWidget* visionneuse) {
  QWidget* proprietaire = visionneuse ? visionneuse->window() : nullptr;
  // A viewer that is itself a top-level window is its own window(), so the main form takes over as
  // owner, as it does for a null viewer.
  if (!proprietaire || proprietaire == visionneuse) proprietaire = FichePrincipale();
  // For another kind of widget the cast gives null and the debugger gets an empty view: its window
  // opens, but LoadTree adds no node.
  auto* html = dynamic_cast<TOvHTMLViewer*>(visionneuse);
  return IPtr<IHtmlTVDebugger>(
      new TOvHtmlDebugger(proprietaire, html ? VueDeVisionneuse(html) : TypeVueDebogueurHtml{}));
}

bool TInstanciateurTVDebugger::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurTVDebugger>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
