// TDirectory: creating, emptying and deleting local folders. Deletion goes
// through read-only entries (their write right is given back first) and
// never follows a link: a link found on the way is removed, its target is
// left alone.
//
//   TDirectory::CreateDirectory(u"/var/lib/Orvane/Journaux"_qs);
//   TDirectory::Delete(dossier, true);   // the folder and everything in it
//
// Stateless and thread-safe. Operations answer false instead of raising.
#pragma once

#include "foundation/base/objet.h"

#include <QString>

namespace orvane {

class TDirectory : public TClasseNonInstanciable {
 public:
  // Creates the folder with its missing parents (mode 0755); true when the
  // path is not empty and the folder exists afterwards.
  static bool CreateDirectory(const QString& chemin);
  // Deletes every entry of the folder matching the filter ("*.*": every
  // entry): folders with their content, files and links. The first failure
  // stops and gives false; true also when nothing matches.
  static bool DeleteContent(const QString& chemin, const QString& filtre);
  // With recursive, DeleteContent "*.*" first; then removes the folder
  // (which must be empty); true when both succeeded. The folder's removal
  // is tried even when deleting its content failed. A link is removed
  // itself.
  static bool Delete(const QString& chemin, bool recursive);
  // True when the folder exists (links followed).
  static bool Exists(const QString& chemin);
};

}  // namespace orvane
