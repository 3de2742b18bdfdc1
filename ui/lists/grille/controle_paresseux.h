// A control drawn in a list's cell that builds its costly part only once
// the grid stops scrolling: the list that shows it initialises it with the
// grid, a value of the cell's painter and whether a scroll is followed,
// tells it when scrolling starts and stops, and, when scrolling is over,
// completes every waiting control that says it is ready.
//
//   class TApercu : public TControleParesseuxBase {
//     void Completer() override { ... build the preview of Valeur() ... }
//   };
//
// A control that another object owns is only watched by the list (a
// control destroyed while waiting is dropped). Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

namespace orvane {

class TOrvaneListe;

class TControleParesseuxBase : public QObject {
 public:
  explicit TControleParesseuxBase(QObject* parent = nullptr) : QObject(parent) {}

  // Called once, as the list takes the control.
  virtual void Initialiser(TOrvaneListe* liste, intptr_t valeur, bool defilementEnCours);
  // A scroll starts or ends.
  virtual void SetDefilementEnCours(bool enCours) { FDefilementEnCours = enCours; }
  // Whether the control may complete itself: initialised and not scrolling.
  virtual bool EstPret() const { return FInitialise && !FDefilementEnCours; }
  // Builds what the control waited for; called once per wait.
  virtual void Completer() { FComplete = true; }

  // Nil once the grid is gone.
  TOrvaneListe* Liste() const;
  intptr_t Valeur() const { return FValeur; }
  bool DefilementEnCours() const { return FDefilementEnCours; }
  bool Initialise() const { return FInitialise; }
  bool Complete() const { return FComplete; }

 protected:
  void SetComplete(bool complete) { FComplete = complete; }

 private:
  QPointer<TOrvaneListe> FListe;
  intptr_t FValeur = 0;
  bool FDefilementEnCours = false;
  bool FInitialise = false;
  bool FComplete = false;
};

}  // namespace orvane
