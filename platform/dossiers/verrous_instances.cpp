#include "platform/dossiers/verrous_instances.h"

#include "platform/dossiers/dossier_systeme.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/handle_systeme.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {

namespace {

constexpr char16_t kPrefixeGlobal[] = u"Global\\";
constexpr char16_t kPrefixeLocal[] = u"Local\\";
// The machine's lock folder: the console's group, sticky.
constexpr uint32_t kModeDossierVerrousGlobaux = 03770;

bool Commence(const QString& nom, const char16_t* prefixe) {
  return nom.startsWith(QString::fromUtf16(prefixe), Qt::CaseInsensitive);
}

// The file name of a place: letters, digits, "-", "_" and "." kept, every
// other byte of the UTF-8 text as %XX, so that no name reaches outside the folder.
QString NomFichier(const QString& nom) {
  QString resultat;
  for (const char c : nom.toUtf8()) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_' ||
        (u == '.' && !resultat.isEmpty()))
      resultat += QLatin1Char(c);
    else
      resultat += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
  }
  return resultat + u".lock"_qs;
}

}  // namespace

QString DossierVerrous(bool global) {
  if (global) return DossierSystemeMachine() + u"/verrous"_qs;
  return DossierExecutionUtilisateur() + u'/' + QString::fromUtf16(kDossierFabricant) + u"/verrous"_qs;
}

QString FichierVerrouNomme(const QString& nom) {
  const bool global = Commence(nom, kPrefixeGlobal);
  QString court = nom;
  if (global)
    court.remove(0, QString::fromUtf16(kPrefixeGlobal).size());
  else if (Commence(nom, kPrefixeLocal))
    court.remove(0, QString::fromUtf16(kPrefixeLocal).size());
  return DossierVerrous(global) + u'/' + NomFichier(court);
}

int PrendreFichierVerrou(const QByteArray& fichier, uint32_t mode, bool attendre) {
  TypeHandleSysteme fd(open(fichier.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode)));
  // A lock file made by another user may be readable only: a lock needs no more.
  if (!fd && errno == EACCES) fd.Reinitialiser(open(fichier.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) return -1;
  struct stat s {};
  if (fstat(fd.Get(), &s) != 0) return -1;
  if (!S_ISREG(s.st_mode)) {
    errno = EACCES;
    return -1;
  }
  int resultat;
  do {
    resultat = flock(fd.Get(), LOCK_EX | (attendre ? 0 : LOCK_NB));
  } while (resultat != 0 && errno == EINTR);
  if (resultat != 0) return -1;
  return fd.Abandonner();
}

namespace {

// Opens the lock file of the name and locks it, waiting for it or not.
int PrendreVerrou(const QString& nom, bool attendre) {
  const bool global = Commence(nom, kPrefixeGlobal);
  // The user's folder is the user's alone; the machine's lies in the system
  // folder and is shared through the console's group (its lock files take
  // that group; sticky: nobody removes or replaces another's lock file).
  const QString dossier = DossierVerrous(global);
  if (!(global ? PreparerDossierSysteme(true) && CreerDossierMachine(dossier, kModeDossierVerrousGlobaux)
               : PreparerDossierExecutionPrive(dossier)))
    return -1;
  return PrendreFichierVerrou(QFile::encodeName(FichierVerrouNomme(nom)), global ? 0660 : 0600, attendre);
}

}  // namespace

int PrendreVerrouNomme(const QString& nom) { return PrendreVerrou(nom, false); }

int PrendreVerrouNommeEnAttendant(const QString& nom) { return PrendreVerrou(nom, true); }

bool LibererVerrouNomme(int handle) { return close(handle) == 0; }

}  // namespace orvane::plateforme
