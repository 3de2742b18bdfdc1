// TPath: building and comparing paths as texts. Two forms of path meet in
// the console: the local paths of this system (POSIX: "/" separates, a path
// starting with "/" is rooted) and the paths that a data server sends, in
// the Windows form ("\" separates, a drive "C:" or a UNC server and share
// "\\serveur\partage" roots them), kept as opaque text. Every text operation
// takes the form it works in, the local one by default; operations that
// touch the file system serve local paths only.
//
//   TPath::Make(u"/srv/donnees"_qs, u"base.dat"_qs, false);                    // "/srv/donnees/base.dat"
//   TPath::Combine({u"C:\\Data"_qs, u"x"_qs}, TypeFormeChemin::Windows);      // "C:\Data\x"
//   TPath::RepertoireCommun(u"C:\\Data\\Abc"_qs, u"c:\\data\\abd"_qs, TypeFormeChemin::Windows);  // "C:\Data\"
//
// Stateless and thread-safe.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvane {

enum class TypeFormeChemin { Posix, Windows };
// The form of this system's own paths.
inline constexpr TypeFormeChemin kFormeLocale = TypeFormeChemin::Posix;

OV_TEXTE_RESSOURCE(SCaracteresInterdits, "%0:s contient des caractères interdits.");

class TPath : public TClasseNonInstanciable {
 public:
  // The separator of the form: "/" or "\".
  static QChar Separateur(TypeFormeChemin forme = kFormeLocale);
  // True when the path is rooted by itself: "/..." in the POSIX form; a
  // drive ("C:") or a UNC path ("\\serveur\partage") in the Windows form.
  static bool AUnLecteur(QStringView chemin, TypeFormeChemin forme = kFormeLocale);
  // The path with its trailing separator (added when missing; an empty path stays empty).
  static QString AvecSeparateurFinal(const QString& chemin, TypeFormeChemin forme = kFormeLocale);

  // fileName alone when directory is empty or fileName is rooted; otherwise
  // directory, a separator when it has none at its end, then fileName. With
  // expand, the result is then made absolute and normalised (Developper).
  static QString Make(const QString& directory, const QString& fileName, bool expand,
                      TypeFormeChemin forme = kFormeLocale);
  // The elements joined with single separators (one is added between two
  // elements only when the text so far does not end with one); empty
  // elements are skipped; a rooted element drops everything before it.
  // Raises EArgumentException "%0:s contient des caractères interdits." for
  // an element holding '"', '<', '>' or '|'.
  static QString Combine(const QStringList& chemins, TypeFormeChemin forme = kFormeLocale);
  // True when a file or a folder of that local path exists (links followed).
  static bool Exists(const QString& chemin);
  // The deepest common folder of two paths, with its trailing separator,
  // in the characters of chemin1; empty when they share no folder. Windows
  // paths compare without regard to case, POSIX paths with it (two names
  // that differ by case are two folders there).
  static QString RepertoireCommun(const QString& chemin1, const QString& chemin2, TypeFormeChemin forme = kFormeLocale);
  // Every %NOM% replaced by the value of that environment variable; unknown names stay.
  static QString SubstituerVariablesDEnvironnement(const QString& chemin);

  // The path made absolute and normalised, without looking at the file
  // system (links are not resolved): "." and ".." resolved, repeated
  // separators merged, a trailing separator kept. A relative local path is
  // taken from the current folder; a Windows path has no current folder
  // here and is only normalised ("/" becomes "\", ".." stops at the drive).
  static QString Developper(const QString& chemin, TypeFormeChemin forme = kFormeLocale);
  // The last component (after the last separator).
  static QString NomFichier(const QString& chemin, TypeFormeChemin forme = kFormeLocale);
  // Everything up to and with the last separator; empty without separator.
  static QString Dossier(const QString& chemin, TypeFormeChemin forme = kFormeLocale);
  // The path without the extension of its last component (from its last ".").
  static QString SansExtension(const QString& chemin, TypeFormeChemin forme = kFormeLocale);
};

// The user's temporary folder, with its trailing separator.
QString RepertoireTemporaire();

// True when a Windows-form path (as a server sends it) names a network
// share: it begins with two backslashes ("\\?\" counts only as the
// extended prefix "\\?\UNC\") and holds no control character, '"', '<',
// '>' or '|'. A drive letter mapped to a share is not caught. Never raises.
bool EstCheminUNC(QStringView chemin);

}  // namespace orvane
