// Small display helpers of forms, frames and panels: the caption painted
// inside a client area, the hand-down of a container's enabled state to the
// controls below it, text width and screen rectangle measures, a notify
// event forwarded to an interface, a picture read from the clipboard and a
// diagnostic outline.
//
//   DessinerShowCaption(peintre, Color, rect(), FCaption, kAlignementCentre, kAlignementCentre,
//                       pcfDefault, FRectCaption);
//   FTransmetteur.MAJActivationDesDescandants(false);   // every control below, but nested propagators
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include "application/skin/couleur.h"
#include "foundation/base/interface.h"
#include "ui/drawing/image_png.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QFont;
class QWidget;

namespace orvane {

// An event that tells who sent it.
using TNotifyEvent = std::function<void(QObject* sender)>;

// The font of a painted caption: the default one, the bold main-information
// one, or the painter's font as it is.
enum TypePCaptionFormat : uint8_t { pcfDefault, pcfMainInformation, pcfCustomized };

// Paints the caption in the client rectangle (narrowed by MettreAEchelle(2)
// on both sides) aligned both ways (0 left or top, 1 right or bottom, 2
// centred), after erasing the previous caption's rectangle with the
// background; the rectangle used is written back. An empty text paints
// nothing and empties the rectangle.
void DessinerShowCaption(TCanvas canvas, TColor fond, const QRect& client, const QString& texte, int32_t horizontal,
                         int32_t vertical, TypePCaptionFormat format, QRect& rectanglePrecedent);

// A container that hands its enabled state down to its own children: walks
// stop at it.
class ITransmetteurActivable : public virtual IInterface {
 public:
  OV_INTERFACE(ITransmetteurActivable, IInterface, "{FA3FC292-502A-49F1-B424-7FA518C6347D}")
  virtual TNotifyEvent GetSurActivationB() = 0;
  virtual void SetSurActivationB(const TNotifyEvent& evenement) = 0;
  virtual void MAJActivationDesDescandants(bool activation) = 0;
};

// Gives each child of the control, but those to ignore, the enabled state,
// and walks into those that do not hand it down themselves.
void TransmettreActivation(QWidget* controle, bool activation, const QList<QWidget*>& aIgnorer = {});

// The enabled-state propagator of a container (not owning it).
class TOvTransmetteurActivation {
 public:
  explicit TOvTransmetteurActivation(QWidget* parent) : FParent(parent) {}
  // The descendants of the container take the state; once enabled,
  // SurActivation runs with the container as sender.
  void MAJActivationDesDescandants(bool activation);
  TNotifyEvent GetSurActivationB() const { return FSurActivation; }
  void SetSurActivationB(const TNotifyEvent& evenement) { FSurActivation = evenement; }

 private:
  QPointer<QWidget> FParent;
  TNotifyEvent FSurActivation;
};

class TOvRetaillageObjet {
 public:
  TOvRetaillageObjet() = delete;
  // The text's width in pixels in the font (0 for an empty text).
  static int32_t LargeurTexteSelonPolice(const QFont& police, const QString& texte);
};

// The control's bounds in screen coordinates (through its parent); a control
// without parent: its bounds as they are.
QRect RectangleEcranControle(const QWidget* controle);

// Forwards a notify event to a listener; owned by its control, freed with it.
class TForwardNotifyEvent : public QObject {
 public:
  TForwardNotifyEvent(QWidget* proprietaire, std::function<void(QObject*)> cible);
  void Notifier(QObject* sender) const { FCible(sender); }

 private:
  std::function<void(QObject*)> FCible;
};
// The notify event that calls the target's operation with the sender; the
// target is kept (counted) while the control lives; once the control is
// gone the event does nothing.
template <class I>
TNotifyEvent CreerForwardNotifyEvent(QWidget* proprietaire, IPtr<I> cible, void (I::*operation)(QObject*)) {
  QPointer<TForwardNotifyEvent> relais =
      new TForwardNotifyEvent(proprietaire, [cible, operation](QObject* sender) { (cible.get()->*operation)(sender); });
  return [relais](QObject* sender) {
    if (relais) relais->Notifier(sender);
  };
}

// The clipboard: its picture (an empty one when it holds none), its plain
// text, and the writing of a plain text in place of what it holds.
class ISourcePressePapiers {
 public:
  virtual ~ISourcePressePapiers() = default;
  virtual QImage Image() const = 0;
  virtual QString Texte() const { return QString(); }
  virtual void EcrireTexte(const QString& /*texte*/) const {}
};

class TOvClipboard {
 public:
  TOvClipboard() = delete;
  // The system's clipboard by default; tests give another (null: back to
  // the system's).
  static void FixerSource(std::shared_ptr<const ISourcePressePapiers> source);
  // A graphic of the clipboard's picture; null when it holds none.
  static std::unique_ptr<TGraphic> CreateGraphicFromClipboard();
  // The clipboard's plain text, and the text put there (Unicode plain text,
  // the only format offered).
  static QString AsText();
  static void SetAsText(const QString& texte);
};

// Diagnostic outline options: 1 name and class, 2 bounds, 4 nothing more
// than the frame for a control with children.
inline constexpr int32_t kContourNomClasse = 1;
inline constexpr int32_t kContourLimites = 2;
inline constexpr int32_t kContourSansTexteSiEnfants = 4;
// The label of the outline ("Nom: Classe, Left: .., Top: .., Width: .., Height: ..").
QString TexteContourDebug(const QWidget* controle, int32_t options);
// A dotted frame in clGrayText around the client rectangle, and the label
// (bold, underlined) at the top (0), bottom (1) or vertically centred (2).
void DessinerContourDebug(TCanvas canvas, const QWidget* controle, int32_t options, int32_t alignement,
                          int32_t placement);

}  // namespace orvane
