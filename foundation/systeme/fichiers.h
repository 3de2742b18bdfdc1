// TFile: what the system asks of local files: their last-write time and
// size, their size as a short text, whether a folder really takes new
// files, and free names for temporary files. A path may end with a name
// filter ("*.log"): the first matching entry in name order answers.
//
//   TFile::TailleEnChaine(1536);                                        // "1,50Ko"
//   QString f = TFile::CreerFichierTemporaire(QString(), u"Export"_qs, u".csv"_qs);
//
// Stateless and thread-safe.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/values/date_time.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SCreationFichierTemporaireImpossible, "Création fichier temporaire impossible");

class TFile : public TClasseNonInstanciable {
 public:
  // The last-write time, in local time, of the first file matching the
  // path; 0 when nothing matches.
  static TDateTime LastWriteTime(const QString& chemin);
  // The same as a file time (hundreds of nanoseconds since 1601-01-01 UTC),
  // to the full precision of the file system; 0 when nothing matches.
  static uint64_t LastWriteFileTime(const QString& chemin);
  // The size in bytes of the first file matching the path; 0 when nothing matches.
  static int64_t GetSize(const QString& chemin);
  // The size as a short text: "500o.", "1,50Ko", "15,0Mo", "150Go" (two
  // decimals below 10, one below 100, none above; the regional decimal separator).
  static QString TailleEnChaine(uint64_t taille);
  // True when a file can really be created (then closed and deleted) in the folder.
  static bool DroitReelDEcrireDansRepertoire(const QString& repertoire);
  // A free name "<prefixe>_{GUID}<extension>" in the folder (the temporary
  // folder when empty), the first of six candidates that does not exist;
  // raises Exception "Création fichier temporaire impossible" when all six do.
  static QString GetNomFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension);
  // A new empty file of such a name, created in one step (it never
  // replaces an entry that appears meanwhile) with mode 0600; its path.
  // Raises as GetNomFichierTemporaire, or the system error of the creation.
  static QString CreerFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension);

  // The same two, the braced GUID texts coming from the generator.
  using TGenerateurGUID = std::function<QString()>;
  static QString GetNomFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension,
                                         const TGenerateurGUID& generateur);
  static QString CreerFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension,
                                        const TGenerateurGUID& generateur);
};

}  // namespace orvane
