// Named places that processes take to limit how many copies of a program
// run at once, in place of Windows named semaphores: a
// place is a lock file (flock), held as long as its holder keeps the handle
// open and freed by the system when the holder ends, however it ends.
//
// A name is "Local\..." (the places of the user's session: lock files in the
// user's runtime folder, mode 0600) or "Global\..." (the places of the
// machine: lock files in the lock folder of the machine's system folder,
// dossier_systeme.h, shared through the console's group); a name without
// either is local.
//
//   const int place = PrendreVerrouNomme(u"Local\\Console1.2.3.4FRLOCAL"_qs);
//   if (place < 0 && errno == EWOULDBLOCK) ... another instance holds it
//   ...
//   LibererVerrouNomme(place);
//
// Like every call of the platform layer these report failure as a system
// call does: -1 or false, with the code left in errno. Thread-safe; the
// handles are closed on exec, so no started program ever holds a place.
#pragma once

#include "platform/systeme/handle_possede.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane::plateforme {

// The folder of the lock files of a name.
QString DossierVerrous(bool global);
// The lock file of a name.
QString FichierVerrouNomme(const QString& nom);

// Takes the place when it is free: the handle that holds it. -1 with
// EWOULDBLOCK when another holder has it (this process's other handles
// included), EACCES when its lock file may not be opened or when the user's
// folder of lock files is another user's or open to others
// (PreparerDossierExecutionPrive), or what the creation of the folder or
// file reported.
int PrendreVerrouNomme(const QString& nom);
// Takes the place, waiting as long as another holder has it (a named mutex
// taken without time limit): the handle, or -1 for the other failures of
// PrendreVerrouNomme. A holder that ends frees it for the next waiter.
int PrendreVerrouNommeEnAttendant(const QString& nom);
// Frees the place (closes the handle).
bool LibererVerrouNomme(int handle);

// Takes the lock file at the path, creating it with the mode when missing
// (never through a link; a file that is not regular gives EACCES), waiting
// for it or not: the handle that holds it, freed as a place is. What the
// named places and the pipes' owner lock (tubes_nommes.h) are made of.
int PrendreFichierVerrou(const QByteArray& fichier, uint32_t mode, bool attendre);

struct RegleVerrouNomme {
  using Valeur = int;
  static constexpr int kAucun = -1;
  static bool Liberer(int handle) { return LibererVerrouNomme(handle); }
};
// A place that its holder frees.
using TypeVerrouNomme = TypeHandlePossede<RegleVerrouNomme>;

}  // namespace orvane::plateforme
