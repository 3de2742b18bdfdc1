/*
 * Sorts base, backup, archive and hosting files by comparing their names or extensions with fixed
 * lists, never by opening them. One table of archive and backup extensions serves the name test,
 * the extension lookup and the menu caption. The two extension predicates hold their own lists, so
 * a new ending has to be added in each place.
 */
#include "pages/bases/genre_fichier_base.h"

#include "foundation/base/format.h"

#include <array>
#include <initializer_list>

namespace orvane {

namespace {

// Rows follow TypeLigneExtensionArchive and columns TypeGenreFichierBase, whose values index the
// table without a range check.
constexpr std::array<std::array<const char16_t*, 3>, 2> kExtensionsArchives = {{
    {u".arch", u".arch.zip", u".archs"},
    {u".sauv", u".sauv.zip", u".sauvs"},
}};

bool FinitPar(const QString& nom, std::initializer_list<const char16_t*> fins) {
  for (const char16_t* fin : fins)
    if (nom.endsWith(QString::fromUtf16(fin), Qt::CaseInsensitive)) return true;
  return false;
}

bool EstParmi(const QString& extension, std::initializer_list<const char16_t*> extensions) {
  const QString minuscule = extension.toLower();
  for (const char16_t* e : extensions)
    if (minuscule == QString::fromUtf16(e).toLower()) return true;
  return false;
}

}  // namespace

const char16_t* ExtensionArchive(TypeLigneExtensionArchive ligne, TypeGenreFichierBase genre) {
  return kExtensionsArchives[ligne][genre];
}

// "Base.arch.zip" fails the plain endings ".arch" and ".sauv", then matches ".arch.zip" and gives
// gfbCompresse. A name that no list knows, even an empty one, counts as gfbNormal.
TypeGenreFichierBase GenreFichierBase(const QString& nomFichier) {
  for (const TypeGenreFichierBase genre : {gfbNormal, gfbCompresse, gfbChiffre})
    if (FinitPar(nomFichier, {kExtensionsArchives[leaArchives][genre], kExtensionsArchives[leaSauvegardes][genre]}))
      return genre;
  if (FinitPar(nomFichier, {u".zip", u".HBRL", u".HSVK", u".hvelmo"})) return gfbCompresse;
  if (FinitPar(nomFichier, {u".hbrls", u".hvelmos", u".hsvks", u".zips"})) return gfbChiffre;
  return gfbNormal;
}

bool EstExtensionChiffree(const QString& extension) {
  return EstParmi(extension, {u".sauvs", u".archs", u".hbrls", u".hvelmos", u".hsvks", u".zips"});
}

bool EstExtensionCompresseeOuHebergement(const QString& extension) {
  return EstParmi(extension, {u".zip", u".HBRL", u".HPhotos", u".HCourriers", u".HDocJoints",
                              u".HDocJointEtablissement", u".HSVK", u".hvelmo"});
}

QString LibelleMenuArchiveChiffree(bool archivesSeulement) {
  const QString archives = QString::fromUtf16(kExtensionsArchives[leaArchives][gfbChiffre]);
  const QString masque =
      archivesSeulement
          ? u"*"_qs + archives
          : Format(u"*%s, *%s", {archives, QString::fromUtf16(kExtensionsArchives[leaSauvegardes][gfbChiffre])});
  return Format(SLibelleMenuArchiveChiffree, {masque});
}

}  // namespace orvane
