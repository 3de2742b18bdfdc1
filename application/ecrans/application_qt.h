// The program's Qt application object. Qt cannot carry an exception through
// its event loop: one that a handler lets escape ends the program. Here every
// event is delivered under a guard: what a handler of ours lets escape is
// shown as a message (the exception's own text; for an exception that is not
// the system's, an internal error with its detail on the standard error), the
// event counts as not handled, and the program goes on. Code that runs a
// nested loop may stack its own handler for that time: what escapes then goes
// to the handler on top (a silent stop, EAbort, goes to none).
//
//   TApplicationQt application(argc, argv);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QApplication>

#include <exception>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurInterneEvenement, "Une erreur interne est survenue : l'opération demandée n'a pas abouti.");

// Runs the delivery and answers its result; what it lets escape goes to the
// handler on top of the stack, else is shown as above, and answers false.
bool DelivrerSousGarde(const std::function<bool()>& livraison);

// The default display of an exception that escaped an event handler.
void AfficherExceptionEvenement(const std::exception_ptr& exception);

using TypeGestionnaireExceptionEvenement = std::function<void(const std::exception_ptr& exception)>;

// Stacks a handler for its lifetime (main thread only; lifetimes nest).
class TGestionnaireExceptionEvenement {
 public:
  explicit TGestionnaireExceptionEvenement(TypeGestionnaireExceptionEvenement gestionnaire);
  ~TGestionnaireExceptionEvenement();
  TGestionnaireExceptionEvenement(const TGestionnaireExceptionEvenement&) = delete;
  TGestionnaireExceptionEvenement& operator=(const TGestionnaireExceptionEvenement&) = delete;
};

class TApplicationQt : public QApplication {
 public:
  TApplicationQt(int& argc, char** argv);

  bool notify(QObject* cible, QEvent* evenement) override;
};

}  // namespace orvane
