/*
 * Watches one folder through an inotify descriptor of its own. Opening translates the filter into
 * an event mask; taking the events empties the queue, so that the descriptor stops being readable,
 * and keeps from them only whether the folder itself has gone.
 */
#include "platform/systeme/inotify_dossier.h"

#include "platform/systeme/handle_systeme.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane::plateforme {

namespace {

uint32_t MasqueInotify(uint32_t filtre) {
  // Asked for whatever the filter, so that the folder's own end is seen; IN_ONLYDIR refuses a path
  // that is not a folder.
  uint32_t masque = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  if (filtre & (kNotificationNomFichier | kNotificationNomDossier))
    masque |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (filtre & (kNotificationAttributs | kNotificationSecurite)) masque |= IN_ATTRIB;
  // A file renamed into the folder brings new contents without being written there, so arrivals
  // count as well.
  if (filtre & (kNotificationTaille | kNotificationDerniereEcriture))
    masque |= IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
  // Setting the times of a file is a change of its last write.
  if (filtre & kNotificationDerniereEcriture) masque |= IN_ATTRIB;
  if (filtre & kNotificationDernierAcces) masque |= IN_ACCESS;
  if (filtre & kNotificationCreation) masque |= IN_CREATE | IN_MOVED_TO;
  return masque;
}

}  // namespace

int OuvrirNotificationsDossier(const QString& dossier, uint32_t filtre) {
  TypeHandleSysteme fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!fd) return -1;
  if (inotify_add_watch(fd.Get(), QFile::encodeName(dossier).constData(), MasqueInotify(filtre)) < 0) return -1;
  return fd.Abandonner();
}

bool ReprendreNotificationsDossier(int handle, bool& dossierDisparu) {
  dossierDisparu = false;
  alignas(inotify_event) char tampon[16 * 1024];
  for (;;) {
    const ssize_t lus = read(handle, tampon, sizeof tampon);
    if (lus < 0) {
      if (errno == EINTR) continue;
      // The queue is empty, the normal end of the loop; it relies on the descriptor being
      // non-blocking.
      if (errno == EAGAIN) return true;
      return false;
    }
    if (lus == 0) return true;
    for (ssize_t pos = 0; pos < lus;) {
      inotify_event evenement;
      std::memcpy(&evenement, tampon + pos, sizeof evenement);
      // The kernel sends IN_UNMOUNT and IN_IGNORED without their being in the mask.
      if (evenement.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) dossierDisparu = true;
      // Events vary in length: len counts the name that follows, padding included.
      pos += static_cast<ssize_t>(sizeof(inotify_event) + evenement.len);
    }
  }
}

}  // namespace orvane::plateforme
