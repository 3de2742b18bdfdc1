/*
 * Sends log entries as datagrams and keeps, in a map under a mutex, the source name that belongs
 * to each open socket. Opening creates the socket and records the name, writing looks the name up
 * and formats the message, closing forgets the name and closes the socket. The socket is never
 * connected: the destination is worked out at each write, so a log daemon restarted in between is
 * reached again.
 */
#include "platform/systeme/journal_systeme.h"

#include "platform/systeme/handle_systeme.h"

#include <QDateTime>
#include <QFile>
#include <QtGlobal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace orvane::plateforme {

namespace {

// The names of the open sources, by handle.
std::mutex verrouSources;
std::map<int, QString>& Sources() {
  static std::map<int, QString> sources;
  return sources;
}

int Gravite(uint16_t type) {
  switch (type) {
    case kEvenementErreur:
    case kEvenementEchecAudit: return 3;     // err
    case kEvenementAvertissement: return 4;  // warning
    case kEvenementSuccesAudit: return 5;    // notice
    default: return 6;                       // info
  }
}

// APP-NAME: printable ASCII without blanks, at most 48 characters.
QByteArray NomApplication(const QString& source) {
  QByteArray nom;
  for (QChar c : source) {
    if (nom.size() == 48) break;
    // One '_' replaces each UTF-16 unit outside 33 to 126: "Mon App" gives "Mon_App".
    nom.append(c.unicode() > 32 && c.unicode() < 127 ? static_cast<char>(c.unicode()) : '_');
  }
  return nom.isEmpty() ? QByteArray("-") : nom;
}

// A parameter value of structured data: '"', '\' and ']' escaped.
QByteArray ValeurParametre(const QString& valeur) {
  QByteArray resultat;
  for (char c : valeur.toUtf8()) {
    // Testing byte by byte is enough: the bytes of a multi-byte UTF-8 character are all 0x80 or
    // above.
    if (c == '"' || c == '\\' || c == ']') resultat.append('\\');
    resultat.append(c);
  }
  return resultat;
}

QByteArray CheminSocket() {
  const QByteArray variable = qgetenv(kVariableSocketJournal);
  return variable.isEmpty() ? QByteArray("/dev/log") : variable;
}

}  // namespace

int OuvrirSourceJournal(const QString& nomSource) {
  TypeHandleSysteme fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd) return -1;
  std::lock_guard verrou(verrouSources);
  Sources()[fd.Get()] = nomSource;
  return fd.Abandonner();
}

bool EcrireEntreeJournal(int source, uint16_t type, uint16_t categorie, uint32_t identifiant, const QString& message) {
  QString nomSource;
  {
    // The name is copied so that the lock is not held while sending.
    std::lock_guard verrou(verrouSources);
    const auto it = Sources().find(source);
    if (it == Sources().end()) {
      errno = EBADF;
      return false;
    }
    nomSource = it->second;
  }
  char hote[256] = {};
  // The last byte is never handed to gethostname and stays zero, which ends a truncated name.
  if (gethostname(hote, sizeof hote - 1) != 0 || hote[0] == 0) std::strcpy(hote, "-");
  const QDateTime maintenant = QDateTime::currentDateTime();
  // A local time would be written without its offset; converting it to a fixed offset adds one,
  // such as +02:00.
  const QByteArray horodatage =
      maintenant.toOffsetFromUtc(maintenant.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1();
  // The priority is facility 1 times 8 plus the severity: an error gives 8 + 3, "<11>1", the
  // second 1 being the format's version.
  QByteArray entree = "<" + QByteArray::number(8 * 1 + Gravite(type)) + ">1 " + horodatage + ' ' + hote + ' ' +
                      NomApplication(nomSource) + ' ' + QByteArray::number(getpid()) + " - [orvane@32473 eventId=\"" +
                      QByteArray::number(identifiant) + "\" eventType=\"" + QByteArray::number(type) +
                      "\" category=\"" + QByteArray::number(categorie) + "\" source=\"" + ValeurParametre(nomSource) +
                      "\"] " + message.toUtf8();
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  const QByteArray chemin = CheminSocket();
  // One byte must remain for the final zero, which the zeroed address already holds.
  if (static_cast<size_t>(chemin.size()) >= sizeof adresse.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  return sendto(source, entree.constData(), static_cast<size_t>(entree.size()), MSG_NOSIGNAL,
                reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == entree.size();
}

bool FermerSourceJournal(int source) {
  {
    std::lock_guard verrou(verrouSources);
    // The name goes before the socket is closed: afterwards another thread could open a source
    // under the same number, and its name would be erased.
    if (Sources().erase(source) == 0) {
      errno = EBADF;
      return false;
    }
  }
  return close(source) == 0;
}

}  // namespace orvane::plateforme
