/*
 * Joins, splits and normalises paths as text, under the separator and root rules of the form
 * passed in. Racine decides what counts as rooted, and the rest leans on it: Make and Combine let
 * a rooted element replace what precedes it, while Developper sets the root aside and resolves
 * only the components behind it. NomFichier finds the last component, and Dossier and
 * SansExtension cut the path by its length.
 */
#include "foundation/systeme/chemins.h"

#include "foundation/text/chaines.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/environnement.h"
#include "platform/systeme/fichiers_systeme.h"

namespace orvane {

namespace {

bool EstSeparateur(QChar c, TypeFormeChemin forme) {
  return forme == TypeFormeChemin::Windows ? (c == u'\\' || c == u'/') : c == u'/';
}

// The root part of a path: "/" (POSIX), "C:" or "\\serveur\partage" (Windows); empty when relative.
QString Racine(QStringView chemin, TypeFormeChemin forme) {
  if (forme == TypeFormeChemin::Posix) return chemin.startsWith(u'/') ? u"/"_qs : QString();
  if (chemin.size() >= 2 && chemin[1] == u':') return chemin.first(2).toString();
  if (chemin.size() >= 2 && EstSeparateur(chemin[0], forme) && EstSeparateur(chemin[1], forme)) {
    // The server and the share.
    qsizetype i = 2, separateurs = 0;
    while (i < chemin.size()) {
      // Stops at the separator that ends the share: "\\srv\part\x" gives "\\srv\part". Without a
      // second separator the whole text is the root.
      if (EstSeparateur(chemin[i], forme) && ++separateurs == 2) break;
      ++i;
    }
    QString racine = chemin.first(i).toString();
    // Replaces one character by one, so the root keeps its length in the path; Developper relies
    // on that length to find where the remainder starts.
    racine.replace(u'/', u'\\');
    return racine;
  }
  return QString();
}

}  // namespace

QChar TPath::Separateur(TypeFormeChemin forme) { return forme == TypeFormeChemin::Windows ? u'\\' : u'/'; }

bool TPath::AUnLecteur(QStringView chemin, TypeFormeChemin forme) { return !Racine(chemin, forme).isEmpty(); }

QString TPath::AvecSeparateurFinal(const QString& chemin, TypeFormeChemin forme) {
  if (chemin.isEmpty() || chemin.endsWith(Separateur(forme))) return chemin;
  return chemin + Separateur(forme);
}

QString TPath::Make(const QString& directory, const QString& fileName, bool expand, TypeFormeChemin forme) {
  QString resultat;
  if (directory.isEmpty() || AUnLecteur(fileName, forme))
    resultat = fileName;
  else
    resultat = AvecSeparateurFinal(directory, forme) + fileName;
  return expand ? Developper(resultat, forme) : resultat;
}

QString TPath::Combine(const QStringList& chemins, TypeFormeChemin forme) {
  QString resultat;
  for (const QString& element : chemins) {
    if (element.isEmpty()) continue;
    // Each element is checked before it is joined, so one that a later rooted element would drop
    // still raises.
    for (QChar c : element)
      if (c == u'"' || c == u'<' || c == u'>' || c == u'|') throw EArgumentException(SCaracteresInterdits, {element});
    if (AUnLecteur(element, forme) || resultat.isEmpty())
      resultat = element;
    else
      resultat = AvecSeparateurFinal(resultat, forme) + element;
  }
  return resultat;
}

bool TPath::Exists(const QString& chemin) {
  plateforme::TypeAttributsFichier attributs;
  return plateforme::LireAttributs(chemin, true, attributs);
}

QString TPath::RepertoireCommun(const QString& chemin1, const QString& chemin2, TypeFormeChemin forme) {
  // Closing both paths with a separator lets a whole path count as a common folder: "/a/b" and
  // "/a/b/c" give "/a/b/".
  const QString a = AvecSeparateurFinal(chemin1, forme);
  const QString b = AvecSeparateurFinal(chemin2, forme);
  const QString prefixe = PrefixeCommun(a, b, forme == TypeFormeChemin::Posix);
  // The common prefix may end inside a name: "C:\Data\Ab" is cut back to "C:\Data\".
  const qsizetype dernier = prefixe.lastIndexOf(Separateur(forme));
  return dernier < 0 ? QString() : prefixe.left(dernier + 1);
}

QString TPath::SubstituerVariablesDEnvironnement(const QString& chemin) {
  return plateforme::DevelopperVariablesEnvironnement(chemin);
}

QString TPath::Developper(const QString& chemin, TypeFormeChemin forme) {
  if (chemin.isEmpty()) return chemin;
  QString complet = chemin;
  if (forme == TypeFormeChemin::Posix && !chemin.startsWith(u'/')) {
    QString courant;
    if (!plateforme::DossierCourant(courant)) courant = u"/"_qs;
    complet = AvecSeparateurFinal(courant, forme) + chemin;
  }
  QString racine = Racine(complet, forme);
  // A drive root takes its separator here, even with nothing behind it. A UNC root gets one
  // further down, only when a component follows.
  if (forme == TypeFormeChemin::Windows && !racine.isEmpty() && !racine.startsWith(u'\\')) racine += u'\\';
  // The root is computed again because racine may have just grown by a separator that is not in
  // complet.
  const QStringView reste = QStringView(complet).mid(Racine(complet, forme).size());
  const bool separateurFinal = !reste.isEmpty() && EstSeparateur(reste.back(), forme);

  QStringList composants;
  qsizetype debut = 0;
  // Runs one step past the end so that the last component, which no separator closes, is stored
  // too.
  for (qsizetype i = 0; i <= reste.size(); ++i) {
    if (i < reste.size() && !EstSeparateur(reste[i], forme)) continue;
    const QStringView partie = reste.mid(debut, i - debut);
    debut = i + 1;
    if (partie.isEmpty() || partie == u".") continue;
    if (partie == u"..") {
      // A ".." cancels the name before it but never an earlier "..". With nothing to cancel it is
      // dropped under a root and kept in a relative path: "a\..\..\b" becomes "..\b".
      if (!composants.isEmpty() && composants.back() != u"..")
        composants.removeLast();
      else if (racine.isEmpty())
        composants.append(u".."_qs);
      continue;
    }
    composants.append(partie.toString());
  }
  const QChar sep = Separateur(forme);
  QString resultat = racine;
  if (forme == TypeFormeChemin::Windows && racine.startsWith(u'\\') && !composants.isEmpty()) resultat += sep;
  resultat += composants.join(sep);
  // With no component left, the root already ends as it should; adding here would turn "C:\" into
  // "C:\\".
  if (separateurFinal && !composants.isEmpty()) resultat += sep;
  // A relative Windows path whose components all cancel, such as "a\..", becomes "." rather than
  // an empty text.
  if (resultat.isEmpty()) resultat = u"."_qs;
  return resultat;
}

QString TPath::NomFichier(const QString& chemin, TypeFormeChemin forme) {
  // A path that ends with a separator has an empty last component, so Dossier then returns it
  // whole.
  for (qsizetype i = chemin.size() - 1; i >= 0; --i)
    if (EstSeparateur(chemin[i], forme) || (forme == TypeFormeChemin::Windows && chemin[i] == u':'))
      return chemin.mid(i + 1);
  return chemin;
}

QString TPath::Dossier(const QString& chemin, TypeFormeChemin forme) {
  return chemin.left(chemin.size() - NomFichier(chemin, forme).size());
}

QString TPath::SansExtension(const QString& chemin, TypeFormeChemin forme) {
  const QString nom = NomFichier(chemin, forme);
  // The dot is searched in the last component only, so a dot in a folder name is left alone:
  // "/a.b/c.d" gives "/a.b/c" and "/a.b/c" stays as it is.
  const qsizetype point = nom.lastIndexOf(u'.');
  return point < 0 ? chemin : chemin.left(chemin.size() - nom.size() + point);
}

QString RepertoireTemporaire() { return plateforme::DossierTemporaire(); }

bool EstCheminUNC(QStringView chemin) {
  static constexpr QStringView kPrefixeEtendu = u"\\\\?\\";
  static constexpr QStringView kPrefixeEtenduUNC = u"\\\\?\\UNC\\";
  if (!chemin.startsWith(u"\\\\")) return false;
  if (chemin.startsWith(kPrefixeEtendu) && !chemin.startsWith(kPrefixeEtenduUNC, Qt::CaseInsensitive)) return false;
  for (const QChar c : chemin) {
    if (c.unicode() < 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'|') return false;
  }
  return true;
}

}  // namespace orvane
