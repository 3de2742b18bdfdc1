/*
 * Asks the CUPS server for its destinations and copies their names into Qt strings before the list
 * is freed.
 */
#include "platform/systeme/imprimantes.h"

#include <cups/cups.h>

namespace orvane {

TImprimantesSysteme LireImprimantesSysteme() {
  // The server is chosen again from the environment.
  cupsSetServer(nullptr);
  cups_dest_t* destinations = nullptr;
  const int nombre = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
  TImprimantesSysteme imprimantes;
  for (int i = 0; i < nombre; ++i) {
    const cups_dest_t& destination = destinations[i];
    QString nom = QString::fromUtf8(destination.name);
    // Queue "laser" with instance "recto" becomes "laser/recto", the form ParDefaut takes too.
    if (destination.instance) nom += u'/' + QString::fromUtf8(destination.instance);
    if (destination.is_default) imprimantes.ParDefaut = nom;
    imprimantes.Noms.append(nom);
  }
  cupsFreeDests(nombre, destinations);
  return imprimantes;
}

}  // namespace orvane
