/*
 * Finds the INI file that lists the example bases and turns its sections into full file paths.
 * LireBasesExemples chains the steps: the search yields a path, that file's folder becomes the
 * root of the relative paths, the parser builds the entries, and those whose file is absent are
 * dropped. An INI that is missing or cannot be opened gives an empty list, not an error.
 */
#include "pages/bases/bases_exemples.h"

#include "application/parametres/fichier_ini.h"
#include "foundation/systeme/dossier_bin.h"
#include "foundation/values/texte_en_entier.h"
#include "pages/bases/recherche_fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

// The largest "ExConfig.ini" read.
constexpr qint64 kTailleMaxExConfig = 1024 * 1024;

QString Trouver(const std::filesystem::path& dossier, int32_t profondeurRestante) {
  std::error_code erreur;
  const std::filesystem::path candidat =
      dossier / QFile::encodeName(QString::fromUtf16(kNomFichierExConfig)).toStdString();
  // Testing the file before the depth makes a depth of 0 still examine the starting folder; a
  // depth of 1 adds its direct sub-folders.
  if (std::filesystem::is_regular_file(candidat, erreur))
    return QFile::decodeName(QByteArray::fromStdString(candidat.native()));
  if (profondeurRestante <= 0) return QString();
  std::filesystem::directory_iterator it(dossier, std::filesystem::directory_options::skip_permission_denied, erreur);
  if (erreur) return QString();
  for (; it != std::filesystem::directory_iterator(); it.increment(erreur)) {
    if (erreur) break;
    // Kept apart from the loop's own code, so an entry whose status cannot be read is skipped and
    // its siblings are still visited.
    std::error_code e;
    // is_directory follows links, so the link test must come first; without it a link to a parent
    // folder would be searched again until the depth runs out.
    if (it->is_symlink(e) || !it->is_directory(e)) continue;
    const QString chemin = QFile::decodeName(QByteArray::fromStdString(it->path().native()));
    if (EstDossierSystemeVirtuel(chemin)) continue;
    const QString trouve = Trouver(it->path(), profondeurRestante - 1);
    if (!trouve.isEmpty()) return trouve;
  }
  return QString();
}

}  // namespace

QString TrouverFichierExConfig(const QString& dossier, int32_t profondeurMax) {
  if (dossier.isEmpty()) return QString();
  return Trouver(std::filesystem::path(QFile::encodeName(dossier).toStdString()), profondeurMax);
}

TypeBasesExemples AnalyserExConfig(const QByteArray& octets, const QString& dossierFichier) {
  TypeBasesExemples exemples;
  const QDir dossier(dossierFichier);
  for (const TypeSectionIni& section : LireFichierIni(octets).Sections) {
    if (!section.Nom.startsWith(u"Base_"_qs, Qt::CaseSensitive)) continue;
    TypeBaseExemple exemple;
    int32_t archive = 0;
    // A value that does not convert counts as 0, that is, a plain base.
    exemple.EstUneArchive = EssayerTexteEnEntier32(section.Valeur(u"Archive"_qs), archive) && archive != 0;
    QString chemin = section.Valeur(u"Chemin"_qs);
    // Done before the path is resolved, since QDir takes a backslash as an ordinary character
    // outside Windows: "Bases\Demo.velmo" in an INI of /opt/app becomes /opt/app/Bases/Demo.velmo.
    chemin.replace(u'\\', u'/');
    if (chemin.isEmpty()) continue;
    exemple.NomFichier = QDir::cleanPath(dossier.absoluteFilePath(chemin));
    exemples.push_back(exemple);
  }
  return exemples;
}

TypeBasesExemples LireBasesExemples(const QString& dossier, int32_t profondeurMax) {
  const QString fichier = TrouverFichierExConfig(dossier.isEmpty() ? DossierExecutable(true) : dossier, profondeurMax);
  if (fichier.isEmpty()) return {};
  QFile ini(fichier);
  if (!ini.open(QIODevice::ReadOnly)) return {};
  // Bytes past the size limit are not read, so sections beyond it are ignored.
  TypeBasesExemples exemples = AnalyserExConfig(ini.read(kTailleMaxExConfig), QFileInfo(fichier).absolutePath());
  std::erase_if(exemples, [](const TypeBaseExemple& e) { return !QFileInfo(e.NomFichier).isFile(); });
  return exemples;
}

}  // namespace orvane
