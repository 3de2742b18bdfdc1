#include "platform/dossiers/dossiers_xdg.h"

#include "platform/dossiers/dossier_execution_secours.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace orvane::plateforme {

namespace {

// The variable's value when it holds an absolute path (XDG: relative values
// are to be ignored).
QString VariableChemin(const char* nom) {
  const QString valeur = qEnvironmentVariable(nom);
  return valeur.startsWith(u'/') ? valeur : QString();
}

QString SansSeparateurFinal(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  return chemin;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in the user's user-dirs.dirs.
QString DocumentsDeUserDirs() {
  QFile fichier(DossierConfigurationUtilisateur() + u"/user-dirs.dirs"_qs);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  while (!fichier.atEnd()) {
    const QString ligne = QString::fromUtf8(fichier.readLine()).trimmed();
    if (!ligne.startsWith(u"XDG_DOCUMENTS_DIR=")) continue;
    QString valeur = ligne.mid(18);
    if (valeur.size() >= 2 && valeur.startsWith(u'"') && valeur.endsWith(u'"'))
      valeur = valeur.mid(1, valeur.size() - 2);
    if (valeur.startsWith(u"$HOME")) valeur = DossierPersonnel() + valeur.mid(5);
    return valeur.startsWith(u'/') ? SansSeparateurFinal(valeur) : QString();
  }
  return QString();
}

std::mutex& VerrouRacineFixee() {
  static std::mutex verrou;
  return verrou;
}

QString& RacineFixee() {
  static QString racine;
  return racine;
}

QString& RacineExecutionFixee() {
  static QString racine;
  return racine;
}

// A root that the process fixes for itself, under the one lock.
void FixerRacine(QString& racine, const QString& chemin) {
  std::lock_guard verrou(VerrouRacineFixee());
  racine = chemin.startsWith(u'/') ? SansSeparateurFinal(chemin) : QString();
}

QString LireRacine(const QString& racine) {
  std::lock_guard verrou(VerrouRacineFixee());
  return racine;
}

// A machine-wide root: the one fixed by the process, else the test variable
// (not for a process running as root), else the default.
QString RacineMachine(const QString& fixee, const char* variable, const QString& defaut) {
  if (!fixee.isEmpty()) return fixee;
  const QString v = geteuid() == 0 ? QString() : VariableChemin(variable);
  return v.isEmpty() ? defaut : SansSeparateurFinal(v);
}

// The folder's levels below the root; empty (errno EINVAL) when the folder
// does not lie below it.
QStringList NiveauxSous(const QString& racine, const QString& dossier) {
  const QString prefixe = racine.endsWith(u'/') ? racine : racine + u'/';
  if (!dossier.startsWith(prefixe)) {
    errno = EINVAL;
    return {};
  }
  return dossier.mid(prefixe.size()).split(u'/', Qt::SkipEmptyParts);
}

// Creates the folder and its missing parents with the mode (less the umask).
bool CreerChemin(const QString& dossier, mode_t mode) {
  QString courant;
  for (const QString& partie : dossier.split(u'/', Qt::SkipEmptyParts)) {
    courant += u'/' + partie;
    if (mkdir(QFile::encodeName(courant).constData(), mode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Creates (when missing) and opens the level nom of the open folder, never
// through a link; creer tells whether this call created it.
int OuvrirNiveau(int parent, const QString& nom, mode_t mode, bool& cree) {
  const QByteArray n = QFile::encodeName(nom);
  cree = mkdirat(parent, n.constData(), mode) == 0;
  if (!cree && errno != EEXIST) return -1;
  return openat(parent, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

bool PreparerDossierExecutionPrive(const QString& dossier) {
  QString racine = DossierExecutionUtilisateur();
  QStringList niveaux = NiveauxSous(racine, dossier);
  if (niveaux.isEmpty()) return false;
  if (VariableChemin("XDG_RUNTIME_DIR").isEmpty()) {
    // The fallback lies in the shared temporary folder: checked as well.
    niveaux.prepend(racine.mid(racine.lastIndexOf(u'/') + 1));
    racine = DossierTemporaire();
    if (racine.size() > 1) racine.chop(1);
  }
  if (!CreerChemin(racine, 0700)) return false;
  TypeHandleSysteme fd(open(QFile::encodeName(racine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return false;
  for (const QString& niveau : niveaux) {
    bool cree = false;
    fd.Reinitialiser(OuvrirNiveau(fd.Get(), niveau, 0700, cree));
    if (!fd) return false;
    struct stat s {};
    if ((cree && fchmod(fd.Get(), 0700) != 0) || fstat(fd.Get(), &s) != 0) return false;
    // Another user's folder, or one that others may enter or write.
    if (s.st_uid != geteuid() || (s.st_mode & 07777) != 0700) {
      errno = EACCES;
      return false;
    }
  }
  return true;
}

bool CreerDossierMachine(const QString& dossier, uint32_t mode) {
  const QString racine = DossierDonneesMachine();
  const QStringList niveaux = NiveauxSous(racine, dossier);
  if (niveaux.isEmpty() || !CreerChemin(racine, 0755)) return false;
  uint32_t groupe = 0;
  const bool avecGroupe = GroupeConsole(groupe);
  TypeHandleSysteme fd(open(QFile::encodeName(racine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return false;
  for (qsizetype i = 0; i < niveaux.size(); ++i) {
    const bool dernier = i + 1 == niveaux.size();
    bool cree = false;
    fd.Reinitialiser(OuvrirNiveau(fd.Get(), niveaux[i], 0700, cree));
    if (!fd) return false;
    if (!cree) continue;
    // Created narrow, then given its group and its mode through the handle.
    mode_t voulu = static_cast<mode_t>(dernier ? mode : 0755);
    if ((voulu & S_IWGRP) && (!avecGroupe || fchown(fd.Get(), static_cast<uid_t>(-1), static_cast<gid_t>(groupe)) != 0))
      voulu &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
    else if (avecGroupe)
      fchown(fd.Get(), static_cast<uid_t>(-1), static_cast<gid_t>(groupe));
    if (fchmod(fd.Get(), voulu) != 0) return false;
  }
  return true;
}

QString DossierPersonnel() {
  const QString home = VariableChemin("HOME");
  if (!home.isEmpty()) return SansSeparateurFinal(home);
  std::vector<char> tampon(16384);
  passwd compte{};
  passwd* resultat = nullptr;
  if (getpwuid_r(geteuid(), &compte, tampon.data(), tampon.size(), &resultat) == 0 && resultat && compte.pw_dir)
    return SansSeparateurFinal(QString::fromLocal8Bit(compte.pw_dir));
  return u"/"_qs;
}

QString DossierConfigurationUtilisateur() {
  const QString v = VariableChemin("XDG_CONFIG_HOME");
  return v.isEmpty() ? DossierPersonnel() + u"/.config"_qs : SansSeparateurFinal(v);
}

QString DossierDonneesUtilisateur() {
  const QString v = VariableChemin("XDG_DATA_HOME");
  return v.isEmpty() ? DossierPersonnel() + u"/.local/share"_qs : SansSeparateurFinal(v);
}

QString DossierExecutionUtilisateur() {
  const QString v = VariableChemin("XDG_RUNTIME_DIR");
  if (!v.isEmpty()) return SansSeparateurFinal(v);
  // Named after the user id, or replaced when another account took that name.
  return DossierExecutionSecours();
}

QString DossierDocumentsUtilisateur() {
  const QString v = VariableChemin("XDG_DOCUMENTS_DIR");
  if (!v.isEmpty()) return SansSeparateurFinal(v);
  const QString userDirs = DocumentsDeUserDirs();
  return userDirs.isEmpty() ? DossierPersonnel() + u"/Documents"_qs : userDirs;
}

QString DossierDonneesMachine() {
  return RacineMachine(RacineDonneesMachineFixee(), kVariableDonneesMachine, u"/var/lib"_qs);
}

QString DossierExecutionMachine() {
  return RacineMachine(RacineExecutionMachineFixee(), kVariableExecutionMachine, u"/run"_qs);
}

void FixerRacineExecutionMachine(const QString& chemin) { FixerRacine(RacineExecutionFixee(), chemin); }

QString RacineExecutionMachineFixee() { return LireRacine(RacineExecutionFixee()); }

void FixerRacineDonneesMachine(const QString& chemin) { FixerRacine(RacineFixee(), chemin); }

QString RacineDonneesMachineFixee() { return LireRacine(RacineFixee()); }

QString DossierTemporaire() {
  QString v = VariableChemin("TMPDIR");
  if (v.isEmpty()) v = u"/tmp"_qs;
  v = SansSeparateurFinal(v);
  if (!v.endsWith(u'/')) v += u'/';
  return v;
}

}  // namespace orvane::plateforme

namespace orvane::plateforme {

bool CreerDossierDonnees(const QString& dossier) {
  QString chemin = SansSeparateurFinal(dossier);
  if (!chemin.startsWith(u'/')) {
    errno = EINVAL;
    return false;
  }
  // The system folder is no data folder: never shared with the group.
  if (ToucheDossierSysteme(chemin)) {
    errno = EACCES;
    return false;
  }
  const QString racine = DossierDonneesMachine();
  // The maker's folder is sticky: a member of the group removes or renames
  // none of another account's entries there. The folders below it stay
  // open to renames, since every account replaces their settings files.
  if (chemin == racine + u'/' + QString::fromUtf16(kDossierFabricant)) return CreerDossierMachine(chemin, 03770);
  if (chemin.startsWith(racine + u'/')) return CreerDossierMachine(chemin, 02770);
  return CreerChemin(chemin, 0777);
}

}  // namespace orvane::plateforme
