// The debuggers a viewer can show beside a document: the render-tree
// debugger (the document's node tree with the computed and drawn rectangles
// of each node) and the source memo (the HTML text edited in a window and
// handed back through an apply procedure). The diagnostics make them; the
// viewer and the list's cell button look their factories up in the
// registry and show no debugger when none is registered.
//
//   IPtr<IInstanciateurTVDebugger> fabrique;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(fabrique) && fabrique) {
//     FDebogueur = fabrique->Creer(this);
//     FDebogueur->LoadTree();
//     FDebogueur->GetForm()->show();
//   }
//
//   QRect zone = FZoneSource;                     // the caller's remembered rectangle
//   if (memo->ShowSource(html, zone, [this](const QString& texte) { LoadHTMLString(texte); })) ...
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace orvane {

class THtmlContent;

// Hands an edited HTML text back to its origin.
using TApplyProc = std::function<void(const QString& html)>;

// The render-tree debugger of one viewer. Its window is a component: the
// interface's count does not free it; its owner or the viewer does.
class IHtmlTVDebugger : public virtual IInterface {
 public:
  OV_INTERFACE(IHtmlTVDebugger, IInterface, "{6BFAF9DA-1192-424D-8B28-1A8D20311E52}")
  // Selects the tree node of that HTML node without the selection's
  // handling (details, scrolling, outline); nothing when none holds it.
  virtual void SelectContent(const THtmlContent* noeud) = 0;
  // Builds the tree again from the viewer's document.
  virtual void LoadTree() = 0;
  // The debugger's window.
  virtual QWidget* GetForm() = 0;
};

// The source memo: the entry point of the source window.
class IHTMLMemoDebug : public virtual IInterface {
 public:
  OV_INTERFACE(IHTMLMemoDebug, IInterface, "{9B870640-D837-4F84-99FE-58C6053ABB33}")
  // Replaces the word at the caret by the chosen suggestion.
  virtual void ApplySuggestion(const QString& mot) = 0;
  // Shows the HTML in a modal window placed on the rectangle, which gets
  // the window's last one back; with an apply procedure the edited text can
  // be handed to it, without one it is only shown. False when the window
  // was left with Escape.
  virtual bool ShowSource(const QString& html, QRect& rectangle, TApplyProc appliquer) = 0;
};

// Makes the render-tree debugger of a viewer.
class IInstanciateurTVDebugger : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurTVDebugger, IInterface, "{ED2BD2A0-EC5E-4477-9F08-759355C4A3E5}")
  virtual IPtr<IHtmlTVDebugger> Creer(QWidget* visionneuse) = 0;
};

// Makes a source memo with that owner (null: none).
class IInstanciateurMemoDebugger : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurMemoDebugger, IInterface, "{5924B7BC-FC78-4B02-BFE2-5B5CC76D3977}")
  virtual IPtr<IHTMLMemoDebug> Creer(QWidget* proprietaire) = 0;
};

}  // namespace orvane
