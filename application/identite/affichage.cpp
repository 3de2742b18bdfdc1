/*
 * Derives from the environment whether windows can be seen; the answer takes effect only once the
 * caller stores it in the flag that ExigerAffichage tests.
 */
#include "application/identite/affichage.h"

#include "foundation/base/exceptions.h"

#include <QByteArray>
#include <QtGlobal>

namespace orvane {

namespace {

bool gAffichageAbsent = false;

}  // namespace

bool ChoisirPlateformeGraphique() {
  const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
  if (plateforme.isEmpty()) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }
  // Compares prefixes because Qt allows options after the platform name, separated by a colon.
  return plateforme.startsWith("offscreen") || plateforme.startsWith("minimal");
}

void DefinirAffichageAbsent(bool absent) { gAffichageAbsent = absent; }

bool AffichageAbsent() { return gAffichageAbsent; }

void ExigerAffichage() {
  if (gAffichageAbsent) throw Exception(SAucunAffichage.Charger());
}

}  // namespace orvane
