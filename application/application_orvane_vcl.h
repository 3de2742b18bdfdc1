// The main-loop level of the application object: the main thread's event
// loop with its idle services and the wait service (IAttente), the
// four-digit short date format, and the start and stop hooks around the
// loop. Executer calls Demarrer, runs the loop until the application is
// terminated (Terminer), runs the last pass of the loop's services and calls
// Arreter, always.
//
//   class TMonMode : public TApplicationOrvaneVcl {
//     void Demarrer() override { TApplicationOrvaneVcl::Demarrer(); ... }   // build the windows
//     void Arreter() override { ...; TApplicationOrvaneVcl::Arreter(); }
//   };
//
// Every event of the main thread passes TraiterMessage first; a change of the
// regional settings (QEvent::LocaleChange) applies the short date rule again.
// Failures of Initialiser and Executer are shown as information messages.
// Main thread only; needs the Qt application object for the loop.
#pragma once

#include "application/application_orvane.h"
#include "foundation/systeme/attente.h"

#include <QObject>
#include <QString>

#include <memory>

class QEvent;

namespace orvane {

// The short date format with a four-digit year in the order of the given
// format: "yyyy%smm%sdd" when Y comes before M and M before D, "dd%smm%syyyy"
// when D comes before M and M before Y, "mm%sdd%syyyy" otherwise; the
// separator in place of %s. Letters are found without regard to case.
QString FormatDateCourtQuatreChiffres(const QString& formatCourant, const QString& separateur);

// Asks the main thread's loop to end (the quit request, taken once the loop
// runs) and sets the application's terminated flag (ApplicationTerminee).
void DemanderFinApplication();

class TApplicationOrvaneVcl : public TApplicationOrvane {
 public:
  using TApplicationOrvane::TApplicationOrvane;
  ~TApplicationOrvaneVcl() override;

  // Rewrites the process's short date format from the regional settings in
  // force (FormatDateCourtQuatreChiffres).
  virtual void AdapterFormatDateCourt();
  // Called for every event of the main thread before it is delivered; an
  // event marked handled is not delivered.
  virtual void TraiterMessage(QObject* cible, QEvent* evenement, bool& traite);
  // Asks the loop to end: posts the quit request, which the loop takes once
  // it runs (also when asked before it ran, a modal dialog's loop between),
  // and sets the application's terminated flag (ApplicationTerminee), which
  // ends the waits of the main thread.
  void Terminer();

 protected:
  void Initialiser() override;
  void Executer() override;
  void Finaliser() override;
  // Show the message as information when it is not empty.
  void ErreurInitialisation(const QString& classe, const QString& message) override;
  void ErreurExecution(const QString& classe, const QString& message) override;
  void ErreurFinalisation(const QString& classe, const QString& message) override;

  // Descendants build their main window and services here, calling this first.
  virtual void Demarrer() {}
  // Stops the main-loop services; descendants free their window, then call it.
  virtual void Arreter();
  // Called once when the loop takes the quit request.
  virtual void SurQuitter() {}
  // The wait service registered under IAttente: the one of programs without
  // windows here; graphical programs give theirs.
  virtual IPtr<IAttente> CreerAttente();

 private:
  class TFiltreMessages;
  // Hands the main thread's events to TraiterMessage while it exists.
  std::unique_ptr<QObject> FFiltre;
  bool FTerminaisonDemandee = false;
};

}  // namespace orvane
