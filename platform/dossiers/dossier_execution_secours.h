// The account's runtime folder when XDG_RUNTIME_DIR is not set: a folder of
// the shared temporary folder named after the user id, $TMPDIR/Orvane-<uid>,
// made by the account (mode 0700) when nothing is there. When another
// account holds that name first (its folder, a file, a link, or a folder
// that others may enter), the control sockets and locks go to a folder of
// the account's own instead: a fresh name $TMPDIR/Orvane-<uid>-XXXXXX
// (mkdtemp), recorded in the account's settings folder
// ($XDG_CONFIG_HOME/Orvane/dossier_execution, mode 0600, written under a
// lock on the record), so that every instance of the account and every
// later run use the same one. A recorded folder is taken again only while
// it is still the account's: a folder, not a link, of this user, of mode
// 0700, under that fresh name; otherwise a new one replaces it. The first
// time a process resolves to a replacement it says so in one French
// sentence (kAvisDossierExecutionRemplace) on its error output.
//
//   const QString dossier = DossierExecutionSecours();   // what DossierExecutionUtilisateur gives
//
// Thread-safe.
#pragma once

#include <QString>

namespace orvane::plateforme {

// The notice of a replacement: %1 the name taken, %2 the folder used instead.
inline constexpr char16_t kAvisDossierExecutionRemplace[] =
    u"Le dossier d'exécution « %1 » appartient à un autre compte ou n'est pas privé : ce compte utilise "
    u"« %2 » à sa place.";

// The fallback runtime folder, without trailing separator: the name after
// the user id, or its replacement. When no replacement can be made, the
// name itself (PreparerDossierExecutionPrive then refuses it).
QString DossierExecutionSecours();

// The record of the replacement, in the account's settings folder.
QString FichierDossierExecutionRemplacant();

}  // namespace orvane::plateforme
