/*
 * Passes named messages between the processes of one user over Unix stream sockets, one connection
 * per message. A receiver opens a listening socket whose file in a common folder makes it
 * findable. A sender turns a registered number back into its name, packs name and parameters, and
 * connects to each socket file of other processes there. The receiver checks the peer's user,
 * reads the packet within a deadline and maps the name to its own number. One registry per
 * process, behind a mutex, holds the names and the open sockets.
 */
#include "platform/dossiers/socket_controle.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/handle_systeme.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane::plateforme {

namespace {

// Four bytes without a terminating zero, so sizeof gives the exact length to copy and compare.
constexpr char kMagique[4] = {'O', 'V', 'M', 'C'};
// Receivers refuse any other version with EPROTO, so a new packet layout needs a new number here.
constexpr uint8_t kVersionFormat = 1;
// magic, version, reserved, name length (16 bits), two parameters (64 bits).
constexpr size_t kTailleEntete = 4 + 1 + 1 + 2 + 8 + 8;
// A sender has this long to deliver its message once accepted.
constexpr int kAttenteLectureMs = 200;

// verrou guards the three maps. suivant is atomic because OuvrirSocketControle increments it
// before taking the lock. Names are never removed, so the size of numeros gives the next free
// number.
struct Registre {
  std::mutex verrou;
  QHash<QString, uint32_t> numeros;  // by upper-cased name
  std::map<uint32_t, QString> noms;
  std::map<int, QByteArray> fichiers;  // control sockets of this process
  std::atomic<int> suivant{0};
};

Registre& LeRegistre() {
  static Registre r;
  return r;
}

// Lowest byte first, whatever the machine's byte order: 1000 in two bytes becomes E8 03.
void EcrireEntier(char* p, uint64_t v, int octets) {
  for (int k = 0; k < octets; ++k) p[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

uint64_t LireEntier(const char* p, int octets) {
  uint64_t v = 0;
  // The cast to uint8_t comes first: a signed char such as E8 would otherwise extend its sign over
  // the higher bytes.
  for (int k = 0; k < octets; ++k) v |= static_cast<uint64_t>(static_cast<uint8_t>(p[k])) << (8 * k);
  return v;
}

bool AdresseDe(const QByteArray& chemin, sockaddr_un& adresse) {
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, since its last byte must stay the zero left by
  // memset.
  if (static_cast<size_t>(chemin.size()) >= sizeof adresse.sun_path) return EchecErrno(ENAMETOOLONG);
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  return true;
}

// Reads exactly n bytes before the deadline.
bool LireTout(int s, char* tampon, size_t n, std::chrono::steady_clock::time_point echeance) {
  size_t lu = 0;
  while (lu < n) {
    // Worked out again on each pass, so a sender that trickles bytes cannot stretch the total
    // wait.
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(echeance - std::chrono::steady_clock::now()).count();
    if (reste <= 0) return EchecErrno(EPROTO);
    pollfd p{s, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(reste));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return EchecErrno(EPROTO);
    const ssize_t k = recv(s, tampon + lu, n - lu, 0);
    if (k == 0) return EchecErrno(EPROTO);
    if (k < 0) {
      // Neither is a failure of the connection: the loop goes back to poll with the time that is
      // left.
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    lu += static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

uint32_t EnregistrerMessage(const QString& nom) {
  // The limit counts UTF-8 bytes because that is the form and length a packet carries.
  if (nom.isEmpty() || nom.toUtf8().size() > kLongueurMaxNomMessage) {
    errno = EINVAL;
    return 0;
  }
  Registre& r = LeRegistre();
  std::lock_guard verrou(r.verrou);
  const QString cle = nom.toUpper();
  if (auto it = r.numeros.constFind(cle); it != r.numeros.constEnd()) return *it;
  // The first name gets 0xC000 and the 16384th 0xFFFF; the next one is refused below.
  const uint32_t numero = kPremierMessageEnregistre + static_cast<uint32_t>(r.numeros.size());
  if (numero > 0xFFFF) {
    errno = ENOSPC;
    return 0;
  }
  r.numeros.insert(cle, numero);
  // Keeps the spelling of the first registration, which is the one broadcast.
  r.noms[numero] = nom;
  return numero;
}

bool NomMessageEnregistre(uint32_t message, QString& nom) {
  Registre& r = LeRegistre();
  std::lock_guard verrou(r.verrou);
  auto it = r.noms.find(message);
  if (it == r.noms.end()) return EchecErrno(ENOENT);
  nom = it->second;
  return true;
}

QString DossierSocketsControle() {
  return DossierExecutionUtilisateur() + u'/' + QString::fromUtf16(kDossierFabricant) + u"/instances"_qs;
}

int OuvrirSocketControle() {
  const QString dossier = DossierSocketsControle();
  if (!PreparerDossierExecutionPrive(dossier)) return -1;
  Registre& r = LeRegistre();
  // Process 4120 opens 4120-1.sock, then 4120-2.sock. DiffuserMessageControle relies on the
  // leading process number to skip its own sockets.
  const QByteArray chemin =
      QFile::encodeName(dossier + u'/' + QString::number(getpid()) + u'-' + QString::number(++r.suivant) + u".sock"_qs);
  sockaddr_un adresse;
  if (!AdresseDe(chemin, adresse)) return -1;
  TypeHandleSysteme s(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!s) return -1;
  // A file left by an ended process with the same number would make bind fail with EADDRINUSE.
  unlink(chemin.constData());
  // The folder is the user's alone; the file gets no rights for others either.
  if (bind(s.Get(), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
      chmod(chemin.constData(), 0600) != 0 || listen(s.Get(), 16) != 0) {
    const int erreur = errno;
    unlink(chemin.constData());
    errno = erreur;
    return -1;
  }
  std::lock_guard verrou(r.verrou);
  // Lets FermerSocketControle find the file from the descriptor alone.
  r.fichiers[s.Get()] = chemin;
  return s.Abandonner();
}

bool FermerSocketControle(int socket) {
  Registre& r = LeRegistre();
  {
    // The entry goes before close: once closed, the descriptor number may be given to a new
    // socket, whose entry would then be erased instead.
    std::lock_guard verrou(r.verrou);
    auto it = r.fichiers.find(socket);
    if (it != r.fichiers.end()) {
      unlink(it->second.constData());
      r.fichiers.erase(it);
    }
  }
  return close(socket) == 0;
}

bool RecevoirMessageControle(int socket, TypeMessageControle& message) {
  // accept4 does not pass on the listener's flags on Linux, so non-blocking is asked for again;
  // LireTout needs it to keep its deadline.
  const TypeHandleSysteme connexion(accept4(socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!connexion) return false;
  const int s = connexion.Get();

  ucred pair{};
  socklen_t taille = sizeof pair;
  if (getsockopt(s, SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return false;
  // Only the user's own processes may send: anything else is dropped unread.
  if (pair.uid != geteuid()) return EchecErrno(EPERM);

  // One deadline covers both the header and the name.
  const auto echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttenteLectureMs);
  char entete[kTailleEntete];
  if (!LireTout(s, entete, sizeof entete, echeance)) return false;
  if (std::memcmp(entete, kMagique, sizeof kMagique) != 0 || static_cast<uint8_t>(entete[4]) != kVersionFormat)
    return EchecErrno(EPROTO);
  const auto longueur = static_cast<size_t>(LireEntier(entete + 6, 2));
  if (longueur == 0 || longueur > static_cast<size_t>(kLongueurMaxNomMessage)) return EchecErrno(EPROTO);
  QByteArray nom(static_cast<qsizetype>(longueur), '\0');
  if (!LireTout(s, nom.data(), longueur, echeance)) return false;
  // A name unknown here is registered now; a later EnregistrerMessage for it answers the same
  // number.
  const uint32_t numero = EnregistrerMessage(QString::fromUtf8(nom));
  if (numero == 0) return EchecErrno(EPROTO);
  // message is filled only once everything has been checked, so a failure leaves it as it was.
  message.message = numero;
  message.param1 = LireEntier(entete + 8, 8);
  message.param2 = LireEntier(entete + 16, 8);
  message.pid = pair.pid;
  return true;
}

bool DiffuserMessageControle(uint32_t message, uint64_t param1, uint64_t param2, int* nombre) {
  QString nom;
  if (!NomMessageEnregistre(message, nom)) return false;
  const QByteArray nomUtf8 = nom.toUtf8();
  // Zero-filled, so the reserved byte 5 is sent as 0. A three-letter ASCII name gives a packet of
  // 24 + 3 = 27 bytes.
  QByteArray paquet(static_cast<qsizetype>(kTailleEntete), '\0');
  std::memcpy(paquet.data(), kMagique, sizeof kMagique);
  paquet[4] = static_cast<char>(kVersionFormat);
  EcrireEntier(paquet.data() + 6, static_cast<uint64_t>(nomUtf8.size()), 2);
  EcrireEntier(paquet.data() + 8, param1, 8);
  EcrireEntier(paquet.data() + 16, param2, 8);
  paquet += nomUtf8;

  int atteints = 0;
  const QString dossier = DossierSocketsControle();
  // The sockets of a folder that another user controls are not the user's.
  if (!PreparerDossierExecutionPrive(dossier)) return false;
  // The dash matters: without it process 412 would also skip 4120-1.sock.
  const QByteArray prefixePropre = QByteArray::number(getpid()) + '-';
  std::vector<QByteArray> cibles;
  if (const std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(QFile::encodeName(dossier).constData()), &closedir); d) {
    while (const dirent* e = readdir(d.get())) {
      const QByteArray n(e->d_name);
      if (!n.endsWith(".sock") || n.startsWith(prefixePropre)) continue;
      cibles.push_back(QFile::encodeName(dossier) + '/' + n);
    }
  }
  for (const QByteArray& chemin : cibles) {
    sockaddr_un adresse;
    if (!AdresseDe(chemin, adresse)) continue;
    const TypeHandleSysteme s(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s) return false;
    // The connection does not wait: an instance whose queue is full is skipped and keeps its file.
    if (connect(s.Get(), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
      // Nobody listens any more: the instance has ended.
      if (errno == ECONNREFUSED) unlink(chemin.constData());
      continue;
    }
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
    // process. The count means handed to the socket, not accepted by the receiver.
    if (send(s.Get(), paquet.constData(), static_cast<size_t>(paquet.size()), MSG_NOSIGNAL | MSG_DONTWAIT) ==
        paquet.size())
      ++atteints;
  }
  if (nombre) *nombre = atteints;
  return true;
}

}  // namespace orvane::plateforme
