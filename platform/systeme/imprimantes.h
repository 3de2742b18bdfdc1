// The machine's printers as the CUPS server lists them: the server that
// CUPS_SERVER names (a socket path or host), else the local one. Read again
// at each call, so that a change of CUPS_SERVER is followed.
//
//   const TImprimantesSysteme imprimantes = LireImprimantesSysteme();
//   if (!imprimantes.ParDefaut.isEmpty()) ...
//
// Any thread; each call opens its own connection.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

struct TImprimantesSysteme {
  // The queue names, instances (name/instance) included, in the server's order.
  QStringList Noms;
  // The default queue; empty when the server names none.
  QString ParDefaut;
};

// The printers of the server; empty when it cannot be reached.
TImprimantesSysteme LireImprimantesSysteme();

}  // namespace orvane
