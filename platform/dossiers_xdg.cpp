/*
 * Works out the user's and the machine's base folders from environment variables, with a fallback
 * where a variable is unset or not an absolute path. The configuration, data and documents folders
 * are built under the home folder when their own variables give nothing. Documents has one more
 * source before that, the user-dirs.dirs file of the configuration folder. Nothing is cached or
 * created here, so a call follows the environment as it stands.
 */
#include "platform/dossiers_xdg.h"

#include <QFile>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace orvane::plateforme {

namespace {

// The variable's value when it holds an absolute path (XDG: relative values
// are to be ignored).
QString VariableChemin(const char* nom) {
  const QString valeur = qEnvironmentVariable(nom);
  return valeur.startsWith(u'/') ? valeur : QString();
}

// Repeated final slashes all go, but the root keeps its own: "/a//" gives "/a" and "/" stays "/".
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
    if (valeur.size() >= 2 && valeur.startsWith(u'"') && valeur.endsWith(u'"')) valeur = valeur.mid(1, valeur.size() - 2);
    // With a home of /home/u, the line XDG_DOCUMENTS_DIR="$HOME/Papiers" has lost its quotes by
    // now and becomes /home/u/Papiers.
    if (valeur.startsWith(u"$HOME")) valeur = DossierPersonnel() + valeur.mid(5);
    // The first matching line decides; a value still relative gives an empty string, and the
    // caller falls back to its default.
    return valeur.startsWith(u'/') ? SansSeparateurFinal(valeur) : QString();
  }
  return QString();
}

}  // namespace

QString DossierPersonnel() {
  const QString home = VariableChemin("HOME");
  if (!home.isEmpty()) return SansSeparateurFinal(home);
  // The strings that compte points to live in this buffer, so it must outlast their conversion.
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
  QString temporaire = DossierTemporaire();
  temporaire.chop(1);
  return temporaire;
}

QString DossierDocumentsUtilisateur() {
  const QString v = VariableChemin("XDG_DOCUMENTS_DIR");
  if (!v.isEmpty()) return SansSeparateurFinal(v);
  const QString userDirs = DocumentsDeUserDirs();
  return userDirs.isEmpty() ? DossierPersonnel() + u"/Documents"_qs : userDirs;
}

QString DossierDonneesMachine() {
  const QString v = VariableChemin(kVariableDonneesMachine);
  return v.isEmpty() ? u"/var/lib"_qs : SansSeparateurFinal(v);
}

QString DossierTemporaire() {
  QString v = VariableChemin("TMPDIR");
  if (v.isEmpty()) v = u"/tmp"_qs;
  v = SansSeparateurFinal(v);
  // The root already ends with its slash: "/tmp" becomes "/tmp/", "/" stays.
  if (!v.endsWith(u'/')) v += u'/';
  return v;
}

}  // namespace orvane::plateforme
