#include "application/ecrans/application_qt.h"

#include "application/message_simple.h"
#include "foundation/base/exceptions.h"

#include <QTextStream>

#include <cstdio>
#include <exception>

namespace orvane {

TApplicationQt::TApplicationQt(int& argc, char** argv) : QApplication(argc, argv) {}

bool DelivrerSousGarde(const std::function<bool()>& livraison) {
  try {
    return livraison();
  } catch (const EAbort&) {
    // A silent stop asked by the user: nothing to show.
  } catch (const Exception& e) {
    if (!e.Message().isEmpty()) AfficherMessage(e.Message());
  } catch (const std::exception& e) {
    QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
    AfficherMessage(SErreurInterneEvenement.Charger());
  }
  return false;
}

bool TApplicationQt::notify(QObject* cible, QEvent* evenement) {
  return DelivrerSousGarde([&] { return QApplication::notify(cible, evenement); });
}

}  // namespace orvane
