// The command surface shared by the windowless drawn controls and the flat
// image button: code that enables, shows, wires or highlights a command
// does not care which of the two carries it.
//
//   if (IPtr<IActionCmd> cmd = Interroger<IActionCmd>(objet)) cmd->SetEnabled(false);
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace orvane {

class IActionCmd;
// A click or destruction of a command, the command as sender.
using TSurActionCmd = std::function<void(IActionCmd* sender)>;

class IActionCmd : public virtual IInterface {
 public:
  OV_INTERFACE(IActionCmd, IInterface, "{0B0893A5-B718-4E91-983F-B18492B4D209}")
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetOnClick(TSurActionCmd evenement) = 0;
  virtual void SetHint(const QString& hint) = 0;
  virtual void SetShowHint(bool montrer) = 0;
  virtual void SetOnDestroy(TSurActionCmd evenement) = 0;
  // The command shows as pressed until EndHighlight.
  virtual void BeginHighlight() = 0;
  virtual void EndHighlight() = 0;
  // The command's control on screen.
  virtual QRect GetScreenRect() = 0;
  // Under the control's bottom-left corner on screen, where its menu drops down.
  virtual QPoint GetDropDownPoint() = 0;
};

}  // namespace orvane
