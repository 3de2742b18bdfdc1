/*
 * Turns pipe names into socket paths, keeps the folder that holds them, and listens, connects and
 * takes locks at those paths. CheminTube gives the path; the folder must exist before EcouterTube
 * binds there, as it creates none, while PrendreVerrouTube prepares it itself. Listening and
 * connecting share TAdresseTube, and EcouterTube calls ConnecterTube to tell a live listener from
 * a leftover file. Once a peer is connected, the system's own record of its user and groups can be
 * compared with the default accounts. Nothing is kept between calls: a socket or lock returned
 * belongs to the caller.
 */
#include "platform/dossiers/tubes_nommes.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"
#include "platform/dossiers/verrous_instances.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane::plateforme {

namespace {

constexpr char16_t kPrefixeTube[] = u"\\\\.\\pipe\\";
constexpr mode_t kModeDossierFabricant = 0755;
// The setgid bit makes files created in the folder take its group, and the sticky bit keeps
// members from removing each other's files.
constexpr mode_t kModeDossierTubes = 03770;

int TypeSocket(bool message) { return message ? SOCK_SEQPACKET : SOCK_STREAM; }

// "%" is escaped too, so that two different components never give the same text: "a/b" becomes
// "a%2Fb", while a literal "a%2Fb" becomes "a%252Fb".
QString ComposanteSure(const QString& composante) {
  if (composante == u"." || composante == u"..") return QString(u"%2E"_qs).repeated(composante.size());
  QString sure;
  sure.reserve(composante.size());
  for (const QChar c : composante) {
    switch (c.unicode()) {
      case u'%': sure += u"%25"_qs; break;
      case u'/': sure += u"%2F"_qs; break;
      case u'#': sure += u"%23"_qs; break;
      case u'\0': sure += u"%00"_qs; break;
      default: sure += c;
    }
  }
  return sure;
}

// The socket address of a path. A path too long for the address is reached
// through a descriptor of its folder ("/proc/self/fd/N/name"), which the
// address keeps open while it is used: the socket stays where the path
// says, however deep its folder, with no change of the process's working
// folder (shared by every thread) and no second place that the peers would
// have to agree on. ENAMETOOLONG when even that form does not fit.
class TAdresseTube {
 public:
  bool Preparer(const QByteArray& chemin) {
    // The zeroes also end the path, since Copier copies no final NUL.
    std::memset(&adresse_, 0, sizeof adresse_);
    adresse_.sun_family = AF_UNIX;
    if (chemin.isEmpty() || chemin.contains('\0')) return EchecErrno(EINVAL);
    // Strictly smaller, to leave room for that NUL: with Linux's 108 bytes, a path of 107 still
    // goes in directly.
    if (static_cast<size_t>(chemin.size()) < sizeof adresse_.sun_path) {
      nom_ = chemin;
      return Copier(chemin);
    }
    const qsizetype barre = chemin.lastIndexOf('/');
    nom_ = chemin.mid(barre + 1);
    // A path without "/" lies in the current folder, and one whose only "/" comes first lies in
    // the root, where left(0) would give an empty name.
    const QByteArray parent = barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : chemin.left(barre);
    // Without the process's descriptors in /proc, nothing reaches the path.
    if (nom_.isEmpty() || access("/proc/self/fd", X_OK) != 0) return EchecErrno(ENAMETOOLONG);
    dossier_.Reinitialiser(open(parent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dossier_) return false;
    // The number's digits count against the limit: with descriptor 7 the prefix takes 16 bytes,
    // which leaves 91 for the name.
    const QByteArray relatif = "/proc/self/fd/" + QByteArray::number(dossier_.Get()) + '/' + nom_;
    if (static_cast<size_t>(relatif.size()) >= sizeof adresse_.sun_path) return EchecErrno(ENAMETOOLONG);
    return Copier(relatif);
  }

  const sockaddr* Adresse() const { return reinterpret_cast<const sockaddr*>(&adresse_); }
  static socklen_t Taille() { return sizeof(sockaddr_un); }
  // The folder and the name for the calls relative to a folder.
  int Dossier() const { return dossier_ ? dossier_.Get() : AT_FDCWD; }
  // Valid only together with Dossier(): the whole path when that is AT_FDCWD, the last component
  // when a folder is open.
  const char* Nom() const { return nom_.constData(); }

 private:
  // The caller has already checked that the text is shorter than sun_path.
  bool Copier(const QByteArray& texte) {
    std::memcpy(adresse_.sun_path, texte.constData(), static_cast<size_t>(texte.size()));
    return true;
  }

  sockaddr_un adresse_{};
  TypeHandleSysteme dossier_;
  QByteArray nom_;
};

// Opens (creating it when asked) the level nom of the open folder, never
// through a link, and checks it: a folder that others cannot write and,
// when its group may write in it, sticky (a member cannot remove or
// replace what another account put there). Preparing adds the missing
// sticky bit to a folder of its own.
TypeHandleSysteme OuvrirNiveau(int parent, const QString& nom, bool creer, mode_t mode, bool avecGroupe,
                               uint32_t groupe) {
  const QByteArray n = QFile::encodeName(nom);
  // Created closed to everyone else; the final mode comes only after the group is set. EEXIST is
  // no failure, and the folder found is then checked like any other.
  const bool cree = creer && mkdirat(parent, n.constData(), 0700) == 0;
  if (creer && !cree && errno != EEXIST) return TypeHandleSysteme();
  TypeHandleSysteme fd(openat(parent, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return fd;
  if (cree) {
    mode_t voulu = mode;
    if (avecGroupe && fchown(fd.Get(), static_cast<uid_t>(-1), static_cast<gid_t>(groupe)) != 0) avecGroupe = false;
    // Without the console's group, the folder stays its owner's.
    if (!avecGroupe && (voulu & S_IRWXG)) voulu &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    // fchmod ignores the umask, which a mode given to mkdirat would not.
    if (fchmod(fd.Get(), voulu) != 0) return TypeHandleSysteme();
  }
  struct stat s {};
  if (fstat(fd.Get(), &s) != 0) return TypeHandleSysteme();
  if ((s.st_mode & S_IWGRP) && !(s.st_mode & S_ISVTX) && (mode & S_ISVTX) && creer && s.st_uid == geteuid() &&
      fchmod(fd.Get(), (s.st_mode & 07777) | S_ISVTX) == 0)
    s.st_mode |= S_ISVTX;
  if ((s.st_mode & S_IWOTH) || ((s.st_mode & S_IWGRP) && !(s.st_mode & S_ISVTX) && (mode & S_ISVTX))) {
    // Closed before errno is set, since closing may change errno.
    fd.Reinitialiser();
    errno = EACCES;
  }
  return fd;
}

// Walks from the runtime root down, opening each level relative to the descriptor of the one
// above, so that a parent renamed or replaced meanwhile cannot lead the walk elsewhere. When only
// checking, the group is not looked up.
bool ParcourirDossierTubes(bool creer) {
  const QString racine = DossierExecutionMachine();
  uint32_t groupe = 0;
  const bool avecGroupe = creer && GroupeConsole(groupe);
  if (creer) {
    // The root itself is the system's (/run); tests make theirs.
    QString courant;
    for (const QString& partie : racine.split(u'/', Qt::SkipEmptyParts)) {
      courant += u'/' + partie;
      if (mkdir(QFile::encodeName(courant).constData(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  TypeHandleSysteme fd(open(QFile::encodeName(racine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return false;
  const struct {
    QString nom;
    // Outermost first: each level is opened inside the one before it.
    mode_t mode;
  } niveaux[] = {{QString::fromUtf16(kDossierFabricant), kModeDossierFabricant}, {u"tubes"_qs, kModeDossierTubes}};
  for (const auto& niveau : niveaux) {
    fd = OuvrirNiveau(fd.Get(), niveau.nom, creer, niveau.mode, avecGroupe, groupe);
    if (!fd) return false;
  }
  return true;
}

// A decimal number is taken as the user id without looking the account up: "990" gives 990 even
// when no account has it.
bool CompteDeNom(const QByteArray& nom, uint32_t& utilisateur) {
  bool nombre = false;
  const uint valeur = nom.toUInt(&nombre);
  if (nombre) {
    utilisateur = valeur;
    return true;
  }
  std::vector<char> tampon(16384);
  passwd compte{};
  passwd* resultat = nullptr;
  // An unknown name is reported as success with a null result, hence both tests.
  if (getpwnam_r(nom.constData(), &compte, tampon.data(), tampon.size(), &resultat) != 0 || !resultat) return false;
  utilisateur = compte.pw_uid;
  return true;
}

}  // namespace

QString DossierTubes() {
  return DossierExecutionMachine() + u'/' + QString::fromUtf16(kDossierFabricant) + u"/tubes"_qs;
}

bool CheminTube(const QString& nom, QByteArray& chemin) {
  QString reste = nom;
  if (reste.startsWith(QString::fromUtf16(kPrefixeTube), Qt::CaseInsensitive)) reste.remove(0, 9);
  if (reste.isEmpty()) return EchecErrno(EINVAL);
  // The backslashes are put back between the components: they are ordinary characters in a Linux
  // file name, so a pipe name of several parts needs no subfolder. "\\.\pipe\Orvane\a/b" gives the
  // file "Orvane\a%2Fb".
  QStringList composantes = reste.split(u'\\');
  for (QString& composante : composantes) composante = ComposanteSure(composante);
  const QString dossier = DossierTubes() + u'/';
  QByteArray resultat = QFile::encodeName(dossier + composantes.join(u'\\'));
  const QByteArray fichier = resultat.mid(resultat.lastIndexOf('/') + 1);
  // Both limits count encoded bytes, not characters, so the test comes after encodeName.
  if (static_cast<size_t>(resultat.size()) >= sizeof(sockaddr_un::sun_path) || fichier.size() > NAME_MAX) {
    const QByteArray empreinte = QCryptographicHash::hash(nom.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    // A plain name cannot collide with this form, because ComposanteSure writes its "#" as %23.
    resultat = QFile::encodeName(dossier) + '#' + empreinte;
  }
  chemin = resultat;
  return true;
}

bool PreparerDossierTubes() { return ParcourirDossierTubes(true); }

bool VerifierDossierTubes() { return ParcourirDossierTubes(false); }

int EcouterTube(const QByteArray& chemin, bool message, uint32_t mode, int attente) {
  TAdresseTube adresse;
  if (!adresse.Preparer(chemin)) return -1;
  TypeHandleSysteme s(socket(AF_UNIX, TypeSocket(message) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!s) return -1;
  bool lie = bind(s.Get(), adresse.Adresse(), adresse.Taille()) == 0;
  if (!lie && errno == EADDRINUSE) {
    // A file is there: a live listener keeps it, a stale one goes.
    TypeHandleSysteme sonde(ConnecterTube(chemin, message));
    // EAGAIN means a full queue, hence a listener that is alive.
    if (sonde || errno == EAGAIN) {
      errno = EADDRINUSE;
      return -1;
    }
    // Only a refused connection shows that nobody listens. Other errors, such as EPROTOTYPE from a
    // listener of the other kind, leave the file in place and are reported as EADDRINUSE.
    if (errno == ECONNREFUSED && unlinkat(adresse.Dossier(), adresse.Nom(), 0) == 0) {
      lie = bind(s.Get(), adresse.Adresse(), adresse.Taille()) == 0;
    } else {
      errno = EADDRINUSE;
    }
  }
  if (!lie) return -1;
  // Rights before listening: nobody gets in before they are set.
  uint32_t groupe = 0;
  mode_t voulu = static_cast<mode_t>(mode & 0770);
  // The group is changed before the mode, so that the file's first group never receives the group
  // bits. Without the console's group, 0770 is cut to 0700.
  if (!GroupeConsole(groupe) || fchownat(adresse.Dossier(), adresse.Nom(), static_cast<uid_t>(-1),
                                         static_cast<gid_t>(groupe), AT_SYMLINK_NOFOLLOW) != 0)
    voulu &= 0700;
  if (fchmodat(adresse.Dossier(), adresse.Nom(), voulu, 0) != 0 || listen(s.Get(), attente) != 0) {
    // Kept because unlinkat may overwrite the code that the caller needs.
    const int erreur = errno;
    unlinkat(adresse.Dossier(), adresse.Nom(), 0);
    errno = erreur;
    return -1;
  }
  return s.Abandonner();
}

// The whole path serves here: the length limit of a socket address does not apply to unlink.
bool SupprimerTube(const QByteArray& chemin) { return unlink(chemin.constData()) == 0; }

// Unlike the sockets of EcouterTube and ConnecterTube, this one is blocking.
int CreerInstanceTube(bool message) { return socket(AF_UNIX, TypeSocket(message) | SOCK_CLOEXEC, 0); }

bool FermerSocketTube(int socket) { return FermerHandle(socket); }

int ConnecterTube(const QByteArray& chemin, bool message) {
  TAdresseTube adresse;
  if (!adresse.Preparer(chemin)) return -1;
  TypeHandleSysteme s(socket(AF_UNIX, TypeSocket(message) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // On a Unix socket a non-blocking connect succeeds or fails at once, so there is no pending
  // connection to wait for.
  if (!s || connect(s.Get(), adresse.Adresse(), adresse.Taille()) != 0) return -1;
  return s.Abandonner();
}

// The lock needs a name that no pipe uses: both would get the same path, and a socket file cannot
// be opened as a lock file.
int PrendreVerrouTube(const QString& nom) {
  QByteArray chemin;
  if (!PreparerDossierTubes() || !CheminTube(nom, chemin)) return -1;
  return PrendreFichierVerrou(chemin, 0660, false);
}

// The system records these credentials when the connection is made; a later change of user by the
// peer does not show.
bool UtilisateurPair(int socket, uint32_t& utilisateur) {
  ucred pair{};
  socklen_t taille = sizeof pair;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return false;
  utilisateur = pair.uid;
  return true;
}

bool GroupesPair(int socket, std::vector<uint32_t>& groupes) {
  ucred pair{};
  socklen_t taille = sizeof pair;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return false;
  groupes.assign(1, pair.gid);
  std::vector<char> tampon(16384);
  passwd compte{};
  passwd* trouve = nullptr;
  // An unknown account is still a success, with the credentials' group alone.
  if (getpwuid_r(pair.uid, &compte, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return true;
  int nombre = 64;
  std::vector<gid_t> membres(static_cast<size_t>(nombre));
  // When 64 places are too few, the call fails and leaves the number needed in nombre: for 100
  // groups the second try has 100 places. If that fails too, the first group alone is returned.
  if (getgrouplist(compte.pw_name, pair.gid, membres.data(), &nombre) < 0) {
    membres.resize(static_cast<size_t>(nombre));
    if (getgrouplist(compte.pw_name, pair.gid, membres.data(), &nombre) < 0) return true;
  }
  // getgrouplist also returns the group passed to it, so groups already present are skipped.
  for (int i = 0; i < nombre; ++i)
    if (std::find(groupes.begin(), groupes.end(), membres[static_cast<size_t>(i)]) == groupes.end())
      groupes.push_back(membres[static_cast<size_t>(i)]);
  return true;
}

std::vector<uint32_t> ComptesAutorisesParDefaut() {
  std::vector<uint32_t> comptes{0};
  uint32_t serveurs = 0;
  const QByteArray variable = qgetenv(kVariableCompteServeurs);
  // A variable that is set but empty counts as unset. An account that cannot be found is left out
  // without an error.
  if (CompteDeNom(variable.isEmpty() ? QByteArray("orvane") : variable, serveurs)) comptes.push_back(serveurs);
  comptes.push_back(UtilisateurEffectif());
  // unique removes only neighbouring duplicates, hence the sort: run by root with a servers'
  // account 990, {0, 990, 0} becomes {0, 990}.
  std::sort(comptes.begin(), comptes.end());
  comptes.erase(std::unique(comptes.begin(), comptes.end()), comptes.end());
  return comptes;
}

}  // namespace orvane::plateforme
