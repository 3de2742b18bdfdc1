// The render-tree debugger of an HTML viewer: a window with the node tree of
// the viewer's document (each node's tag, a colour badge and its debug
// line), the selected node's style and its computed against drawn
// rectangles below, the viewer scrolled to the node and the node outlined
// there. A button marks in red the nodes whose drawn rectangles differ from
// those the layout computed. The viewer reaches it only through
// IInstanciateurTVDebugger in the registry.
//
//   TOvHtmlDebugger* debogueur = new TOvHtmlDebugger(fiche, VueDeVisionneuse(visionneuse));
//   debogueur->LoadTree();
//   debogueur->show();
//   debogueur->SelectContent(noeud);      // the hovered node, details left alone
//
// The document's nodes are not owned: the tree is loaded again whenever
// the document is. Main thread only.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/containers/liste.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/html/debogueurs_html.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

class QPlainTextEdit;

namespace orvane {

class THtmlContent;
class THtmlDocument;
class TOvHTMLViewer;
class TOvSkinListeBoutonImage;
class TOvTreeviewListe;
struct TypeTreeNode;

// What the debugger uses of the viewer it inspects; an empty member does
// nothing (or answers nothing).
struct TypeVueDebogueurHtml {
  // The document shown, laid out; null when none.
  std::function<const THtmlDocument*()> Document;
  // The viewer's vertical scroll position, its change, and the height of
  // the document it shows at once.
  std::function<int32_t()> Defilement;
  std::function<void(int32_t)> SetDefilement;
  std::function<int32_t()> HauteurVisible;
  // Repaints the viewer with the node outlined: its drawn rectangles, or its
  // zone rectangle without any, red for a block, green for an inline.
  std::function<void(const THtmlContent*)> Encadrer;
  // The node of the shown document that stands for a node of the viewer's
  // own document (the same place in the same source); null when none.
  std::function<const THtmlContent*(const THtmlContent*)> DepuisVisionneuse;
};

// The view of a viewer of the toolkit; its document is parsed from the
// viewer's source and laid out at its width each time the source changes.
TypeVueDebogueurHtml VueDeVisionneuse(TOvHTMLViewer* visionneuse);

// A tree node's Data: the HTML node it stands for (not owned).
class TNoeudHtmlDebogue : public TObject {
 public:
  explicit TNoeudHtmlDebogue(const THtmlContent* noeud) : Noeud(noeud) {}
  const THtmlContent* const Noeud;
};

// The HTML node of a tree node; null when its Data is none.
const THtmlContent* NoeudHtmlDe(const TypeTreeNode& noeud);

// The HTML caption of a node in the tree: its tag in bold red, its colour
// badge, then its debug line.
QString LibelleNoeudHtml(const THtmlContent& noeud);
// Whether the node's drawn rectangles disagree with the computed ones, over
// the indices both have: a move alone, or any change of a table cell but
// one of its width alone.
bool RectanglesDivergents(const THtmlContent& noeud);
// The details of a selected node: its debug line with its ancestors, its
// style, then each computed rectangle that differs from the drawn one.
QStringList DetailsNoeudHtml(const THtmlContent& noeud);
// The top of the document that the viewer scrolls to for a node: set when
// the node's first drawn rectangle (or an inline's zone without any) lies
// outside the shown height, 20 pixels above it.
std::optional<int32_t> DefilementVersNoeud(const THtmlContent& noeud, int32_t defilement, int32_t hauteurVisible);

class TOvHtmlDebugger : public TOvSkinForm, public IHtmlTVDebugger {
 public:
  // A window of the owner (null: none) over the viewer's view; freed when
  // it closes.
  TOvHtmlDebugger(QWidget* proprietaire, TypeVueDebogueurHtml vue);
  ~TOvHtmlDebugger() override;

  // A component: the interface's count does not free the window.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void SelectContent(const THtmlContent* noeud) override;
  void LoadTree() override;
  QWidget* GetForm() override { return this; }

  // Marks the nodes whose rectangles disagree and selects them in turn
  // (the last one stays selected): the glyph button's click.
  void RechercherDivergences();
  // The tree node of an HTML node; 0 when none.
  Cardinal NoeudDe(const THtmlContent* noeud) const;

  TOvTreeviewListe* TVDebug() const { return FTVDebug; }
  QPlainTextEdit* Memo() const { return FMemo; }
  TOvSkinListeBoutonImage* BoutonDivergences() const { return FBoutonDivergences; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void TVDebugChange(Cardinal numero, const TypeTreeNode& noeud);
  void AjouterFils(Cardinal pere, const THtmlContent& noeud);

  TypeVueDebogueurHtml FVue;
  TOvTreeviewListe* FTVDebug = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  TOvSkinListeBoutonImage* FBoutonDivergences = nullptr;
  // The tree node of each HTML node, for the hovering viewer.
  std::unordered_map<const THtmlContent*, Cardinal> FNumeros;
};

class TInstanciateurTVDebugger : public TObjetInterfacable, public IInstanciateurTVDebugger {
 public:
  TInstanciateurTVDebugger() : TObjetInterfacable(true) {}
  // A debugger of the viewer owned by the window that holds it, or by the
  // main form when the viewer stands alone.
  IPtr<IHtmlTVDebugger> Creer(QWidget* visionneuse) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
