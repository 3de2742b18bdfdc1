// Change notifications on a folder (not its sub-folders): a handle that
// becomes signalled (readable) when something of the kinds asked for
// changes in the folder, for the multiple waits of attente_multiple.h. The
// kinds are the Windows change-notification flags, mapped
// to the kernel's file events.
//
//   const int n = OuvrirNotificationsDossier(dossier, kNotificationDerniereEcriture);
//   ... AttendreUnParmi({fin, n}) == 1 ...
//   bool disparu = false;
//   ReprendreNotificationsDossier(n, disparu);   // takes the pending events
//   FermerHandle(n);
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. A handle is used by
// one thread at a time.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

inline constexpr uint32_t kNotificationNomFichier = 0x001;
inline constexpr uint32_t kNotificationNomDossier = 0x002;
inline constexpr uint32_t kNotificationAttributs = 0x004;
inline constexpr uint32_t kNotificationTaille = 0x008;
inline constexpr uint32_t kNotificationDerniereEcriture = 0x010;
inline constexpr uint32_t kNotificationDernierAcces = 0x020;
inline constexpr uint32_t kNotificationCreation = 0x040;
inline constexpr uint32_t kNotificationSecurite = 0x100;

// A notification handle on the folder for the kinds of change; -1 (errno
// set) when the folder cannot be watched (ENOENT, ENOTDIR, EACCES...).
int OuvrirNotificationsDossier(const QString& dossier, uint32_t filtre);

// Takes the pending events, so that the handle is signalled again only by
// later changes. dossierDisparu: the folder itself was removed, moved or
// unmounted; no change will come any more.
bool ReprendreNotificationsDossier(int handle, bool& dossierDisparu);

}  // namespace orvane::plateforme
