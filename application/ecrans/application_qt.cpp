/*
 * Guards each event delivery against escaping exceptions. TApplicationQt::notify passes the
 * delivery to DelivrerSousGarde, which hands a caught exception to the last handler stacked or,
 * when there is none, to AfficherExceptionEvenement. The handlers sit in one list shared by the
 * whole program.
 */
#include "application/ecrans/application_qt.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"

#include <QTextStream>

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace orvane {

TApplicationQt::TApplicationQt(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

std::vector<TypeGestionnaireExceptionEvenement>& Gestionnaires() {
  static std::vector<TypeGestionnaireExceptionEvenement> pile;
  return pile;
}

}  // namespace

TGestionnaireExceptionEvenement::TGestionnaireExceptionEvenement(TypeGestionnaireExceptionEvenement gestionnaire) {
  Gestionnaires().push_back(std::move(gestionnaire));
}

// Removes whatever is on top, not its own entry by identity: with A then B stacked, destroying A
// first would drop B's handler.
TGestionnaireExceptionEvenement::~TGestionnaireExceptionEvenement() { Gestionnaires().pop_back(); }

// Rethrows the exception so that the catch clauses can sort it by type; the first match wins, so
// the specific types come first. The pointer must not be null.
void AfficherExceptionEvenement(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const EAbort&) {
    // A silent stop asked by the user: nothing to show.
  } catch (const Exception& e) {
    if (!e.Message().isEmpty()) AfficherMessage(e.Message());
  } catch (const std::exception& e) {
    QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
    AfficherMessage(SErreurInterneEvenement.Charger());
  }
}

bool DelivrerSousGarde(const std::function<bool()>& livraison) {
  try {
    return livraison();
  } catch (const EAbort&) {
    // A silent stop asked by the user: nothing to show.
  } catch (const std::exception&) {
    const std::exception_ptr exception = std::current_exception();
    if (Gestionnaires().empty()) {
      AfficherExceptionEvenement(exception);
    } else {
      // A copy: the handler may stack or unstack one.
      const TypeGestionnaireExceptionEvenement gestionnaire = Gestionnaires().back();
      gestionnaire(exception);
    }
  }
  return false;
}

// Qt also comes through here for an event sent from inside a handler, so the innermost delivery
// stops the exception and its sender just gets false.
bool TApplicationQt::notify(QObject* cible, QEvent* evenement) {
  return DelivrerSousGarde([&] { return QApplication::notify(cible, evenement); });
}

}  // namespace orvane
