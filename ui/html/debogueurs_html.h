// The debuggers a viewer can show beside a document: the source memo (the
// HTML text at a remembered screen rectangle, editable and handed back
// through an apply procedure) and the tree debugger (the document's node
// tree, with navigation to a node and the viewer's debug commands). The
// diagnostics make them; the viewer looks their makers up in the registry
// and shows no debugger when none is registered.
//
//   // fabrique: the IInstanciateurMemoDebugger found by its GUID, if any
//   IPtr<IHTMLMemoDebug> memo = fabrique->CreerMemo(this);
//   memo->Afficher(document.HTMLString(), zone, [this](const QString& texte) { Recharger(texte); });
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace orvane {

class TDbgCommandList;
class THtmlContent;
class THtmlDocument;

// Hands an edited text back to its owner.
using TApplyProc = std::function<void(const QString& texte)>;

// The source memo of one control.
class IHTMLMemoDebug : public virtual IInterface {
 public:
  OV_INTERFACE(IHTMLMemoDebug, IInterface, "{E137E963-59CA-4DD8-BC75-665033F661FD}")
  // Shows the text at the screen rectangle; with an apply procedure the
  // edited text is handed to it, without one the text is only shown.
  virtual void Afficher(const QString& texte, const QRect& zone, TApplyProc appliquer) = 0;
};

// Makes the source memo of a control.
class IInstanciateurMemoDebugger : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurMemoDebugger, IInterface, "{5EF0EB89-3EA7-4534-A042-004209BBF515}")
  virtual IPtr<IHTMLMemoDebug> CreerMemo(QWidget* controle) = 0;
};

// The tree debugger of one viewer.
class IHtmlTVDebugger : public virtual IInterface {
 public:
  OV_INTERFACE(IHtmlTVDebugger, IInterface, "{AB5059BE-3FD7-4EAC-B249-FE3E8A887766}")
  // Shows the document's tree (not owned: valid until the next call or the
  // closing).
  virtual void AfficherArbre(const THtmlDocument* document) = 0;
  virtual void AllerANoeud(const THtmlContent* noeud) = 0;
  // The viewer's debug commands; the debugger owns them.
  virtual void SetCommandes(std::unique_ptr<TDbgCommandList> commandes) = 0;
  // Called with the debugger's last screen rectangle when it closes; the
  // viewer then forgets it.
  virtual void SetSurFermeture(std::function<void(const QRect& zone)> surFermeture) = 0;
};

// Makes the tree debugger of a viewer.
class IInstanciateurTVDebugger : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurTVDebugger, IInterface, "{4D185640-FE01-4C29-A351-AA09ABB86AEE}")
  virtual IPtr<IHtmlTVDebugger> CreerDebogueur(QWidget* visionneuse) = 0;
};

}  // namespace orvane
