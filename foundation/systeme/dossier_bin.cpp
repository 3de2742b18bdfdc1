/*
 * Works out where the program lies on disk and builds the paths of its neighbouring folders. The
 * path of the executable or of this code's module is found first, then cut into bin folder,
 * configuration and platform level. That record is cached per choice of program or module, and the
 * folder functions only assemble text from it.
 */
#include "foundation/systeme/dossier_bin.h"

#include "platform/systeme/arguments_processus.h"
#include "platform/systeme/modules_code.h"

#include <QFile>

#include <optional>

namespace orvane {

namespace {

// The address of DecomposerDossierBin, a function of this module, tells the system which module to
// look up. If that fails the executable's path answers instead, and if that is unknown too the
// result is empty.
QString CheminModule(bool programmePrincipal) {
  if (programmePrincipal) {
    std::string chemin;
    return plateforme::CheminExecutable(chemin) ? QFile::decodeName(chemin.c_str()) : QString();
  }
  QString chemin;
  uintptr_t decalage = 0;
  // The system may give the path the program was started by: made absolute.
  return plateforme::ModuleDeLAdresse(reinterpret_cast<const void*>(&DecomposerDossierBin), chemin, decalage)
             ? TPath::Developper(chemin)
             : CheminModule(true);
}

}  // namespace

TypeNomEtPlateformeDossierBin DecomposerDossierBin(const QString& cheminFichier, TypeFormeChemin forme) {
  TypeNomEtPlateformeDossierBin infos;
  infos.Nom = TPath::Dossier(cheminFichier, forme);
  const QChar sep = TPath::Separateur(forme);
  const QString niveau =
      QString::fromUtf16(forme == TypeFormeChemin::Windows ? kNiveauPlateformeWindows : kNiveauPlateformeLocal);
  // Windows names ignore case, so BIN\Release\Win64 is recognised as well.
  const Qt::CaseSensitivity casse = forme == TypeFormeChemin::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
  if (!infos.Nom.contains(sep + niveau + sep, casse)) return infos;
  // The folder less its last level: the configuration folder.
  const QString configuration = infos.Nom.left(infos.Nom.size() - niveau.size() - 2);
  // For /opt/x/bin/Release/linux64/ the cut removes 7 + 2 characters and leaves
  // /opt/x/bin/Release, whose folder is /opt/x/bin/ and whose file name is Release.
  const QString parent = TPath::Dossier(configuration, forme);
  if (!parent.contains(sep + u"bin"_qs + sep, casse)) return infos;
  infos.Nom = parent;
  infos.Plateforme = niveau;
  infos.Configuration = TPath::NomFichier(configuration, forme);
  return infos;
}

TypeNomEtPlateformeDossierBin InfosDossierBin(bool programmePrincipal) {
  static std::optional<TypeNomEtPlateformeDossierBin> caches[2];
  std::optional<TypeNomEtPlateformeDossierBin>& cache = caches[programmePrincipal ? 1 : 0];
  // Filling a slot is not synchronised, so the first call for each value of the flag must be over
  // before other threads call.
  if (!cache) cache = DecomposerDossierBin(CheminModule(programmePrincipal));
  return *cache;
}

QString DossierExecutable(bool programmePrincipal) { return InfosDossierBin(programmePrincipal).Nom; }

QString DossierBinPlateforme(const QString& sousDossier, bool programmePrincipal) {
  const TypeNomEtPlateformeDossierBin infos = InfosDossierBin(programmePrincipal);
  const QChar sep = TPath::Separateur();
  QString resultat = infos.Nom + sousDossier + sep;
  if (!infos.Plateforme.isEmpty()) resultat += infos.Plateforme + sep;
  return resultat;
}

}  // namespace orvane
