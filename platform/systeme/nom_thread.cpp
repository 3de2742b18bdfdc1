/*
 * Converts thread names between QString and the kernel's short form, cutting first because
 * pthread_setname_np refuses a longer name with ERANGE.
 */
#include "platform/systeme/nom_thread.h"

#include <pthread.h>

#include <cerrno>

namespace orvane::plateforme {

QByteArray NomThreadSysteme(const QString& nom) {
  QByteArray octets = nom.toUtf8();
  if (octets.size() <= kLongueurMaxNomThread) return octets;
  // octets[fin] is the first byte dropped: 14 ASCII letters and "é" make 16 bytes, octets[15]
  // continues the "é", so fin becomes 14.
  qsizetype fin = kLongueurMaxNomThread;
  // Never cut inside a character: step back over continuation bytes.
  while (fin > 0 && (static_cast<unsigned char>(octets[fin]) & 0xC0) == 0x80) --fin;
  octets.truncate(fin);
  return octets;
}

bool NommerThreadCourant(const QString& nom) {
  const int code = pthread_setname_np(pthread_self(), NomThreadSysteme(nom).constData());
  if (code != 0) {
    // pthread calls return their error code instead of setting errno.
    errno = code;
    return false;
  }
  return true;
}

bool NomThreadCourant(QString& nom) {
  char tampon[kLongueurMaxNomThread + 1] = {};
  const int code = pthread_getname_np(pthread_self(), tampon, sizeof tampon);
  if (code != 0) {
    errno = code;
    return false;
  }
  nom = QString::fromUtf8(tampon);
  return true;
}

}  // namespace orvane::plateforme
