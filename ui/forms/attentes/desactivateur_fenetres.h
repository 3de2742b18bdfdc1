// Blocking the program's other windows while a wait screen is up, and
// giving them back afterwards with the window that was active.
//
//   IPtr<IDesactivateurFenetres> d = NouveauDesactivateurFenetres();
//   d->Desactiver();       // the visible forms take no input any more
//   ...                    // the wait
//   d->Reactiver();        // (also when d goes)
//
// A blocked window keeps painting: an application event filter swallows
// the mouse, keyboard, wheel, drag, context-menu and window-system close
// events aimed at it or at its children. A form that answers true through
// IRequeteFenetreDesactivable (the wait forms) is never blocked. Windows
// destroyed meanwhile are never touched again. Main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace orvane {

// A window that a disabler leaves alone when it answers true. Found on a
// widget by dynamic_cast.
class IRequeteFenetreDesactivable {
 public:
  static constexpr TGUID IID = TGUID::Parse("{ACB99DF5-40D2-4303-A826-0D1B014A0375}");
  virtual ~IRequeteFenetreDesactivable() = default;
  virtual bool ExclureDeLaDesactivation() = 0;
};

class IDesactivateurFenetres : public virtual IInterface {
 public:
  OV_INTERFACE(IDesactivateurFenetres, IInterface, "{C33A8B64-364F-40F4-AC22-31E21A0477E6}")
  // Blocks the visible windows that take input now; remembers the active one.
  virtual void Desactiver() = 0;
  // Gives back the windows it blocked, last first, then activates again the
  // one that was active, at the next turn of the loop unless another modal
  // window is up by then.
  virtual void Reactiver() = 0;
};

class TDesactivateurFenetres : public TObjetInterfacable, public IDesactivateurFenetres {
 public:
  // Frees itself at its last release; gives its windows back then.
  TDesactivateurFenetres();
  ~TDesactivateurFenetres() override;

  void Desactiver() override;
  void Reactiver() override;

  // The windows it blocked, in the order found (toolkit forms in show
  // order, then the other windows); those destroyed since are null.
  const std::vector<QPointer<QWidget>>& Fenetres() const { return FFenetres; }
  // The position of the active window in Fenetres; -1 when none.
  int32_t RangActive() const { return FRangActive; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::vector<QPointer<QWidget>> FFenetres;
  int32_t FRangActive = -1;
};

IPtr<IDesactivateurFenetres> NouveauDesactivateurFenetres();

// True while a disabler holds the window of that widget blocked.
bool FenetreBloquee(const QWidget* widget);

}  // namespace orvane
