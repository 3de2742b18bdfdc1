/*
 * Reads the date and size of local files, writes sizes as short text and produces names or new
 * files for temporary use. The reading methods share one lookup, which resolves a name filter at
 * the end of the path, and they turn a failed lookup into 0. The temporary-file methods share one
 * builder of candidate names and try a limited number of them before raising an exception. Their
 * overloads without a generator pass the system's GUID source.
 */
#include "foundation/systeme/fichiers.h"

#include "foundation/base/fabrique_guid.h"
#include "foundation/base/format.h"
#include "foundation/values/instants.h"
#include "foundation/systeme/chemins.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/filtre_noms.h"
#include "platform/systeme/fichiers_systeme.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SUniteOctets, "o.");
OV_TEXTE_RESSOURCE(SUniteKo, "Ko");
OV_TEXTE_RESSOURCE(SUniteMo, "Mo");
OV_TEXTE_RESSOURCE(SUniteGo, "Go");
OV_TEXTE_RESSOURCE(SUniteTo, "To");

// Bounds both retry loops, so a generator that keeps repeating a taken name ends in an exception
// instead of looping forever.
constexpr int kEssaisNomTemporaire = 6;

// The attributes of the path, or of the first entry (in name order) that
// matches the filter ending it.
bool PremiereCorrespondance(const QString& chemin, plateforme::TypeAttributsFichier& attributs) {
  // Only the last part of the path is examined for wildcards; in the folder part they are taken as
  // ordinary characters.
  const QString nom = TPath::NomFichier(chemin);
  if (!nom.contains(u'*') && !nom.contains(u'?')) return plateforme::LireAttributs(chemin, true, attributs);
  const QString dossier = TPath::Dossier(chemin);
  std::vector<plateforme::TypeEntreeDossier> entrees;
  // A bare filter has an empty folder part, so the current folder is listed; the names joined to
  // that empty part below are relative to it as well.
  if (!plateforme::ListerDossier(dossier.isEmpty() ? u"."_qs : dossier, entrees)) return false;
  // Sorting makes the answer independent of the order in which the folder is listed.
  std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) { return a.nom < b.nom; });
  // A match whose attributes cannot be read, such as a file deleted since the listing, is passed
  // over for the next one.
  for (const auto& e : entrees)
    if (CorrespondAuFiltre(e.nom, nom) && plateforme::LireAttributs(dossier + e.nom, true, attributs)) return true;
  return false;
}

// Each call asks the generator again, so a retry gets a new name. The extension must bring its own
// dot: Export and .csv give Export_{GUID}.csv.
QString Candidat(const QString& repertoire, const QString& prefixe, const QString& extension,
                 const TFile::TGenerateurGUID& generateur) {
  const QString dossier = repertoire.isEmpty() ? RepertoireTemporaire() : repertoire;
  const QString nom = Format(u"%s_%s", {prefixe, generateur()}) + extension;
  return TPath::Make(dossier, nom, true);
}

QString GuidSysteme() { return TOvFactoryGUID::CreateGUID(); }

}  // namespace

uint64_t TFile::LastWriteFileTime(const QString& chemin) {
  plateforme::TypeAttributsFichier attributs;
  return PremiereCorrespondance(chemin, attributs) ? attributs.fileTimeEcriture : 0;
}

TDateTime TFile::LastWriteTime(const QString& chemin) {
  const uint64_t fileTime = LastWriteFileTime(chemin);
  // Converting 0 would give a date in 1601 instead of the 0 that means no match.
  if (fileTime == 0) return 0;
  return InstantSystemeEnDateTime(FileTimeEnInstantSysteme(&fileTime), false);
}

int64_t TFile::GetSize(const QString& chemin) {
  plateforme::TypeAttributsFichier attributs;
  return PremiereCorrespondance(chemin, attributs) ? static_cast<int64_t>(attributs.taille) : 0;
}

QString TFile::TailleEnChaine(uint64_t taille) {
  // The rank is the largest unit that leaves at least 1, stopping at To. For 15728640 bytes,
  // shifting by 20 leaves 15 and by 30 leaves 0, so the rank is 2 and the value 15.0, written with
  // one decimal.
  static constexpr const TexteRessource* unites[] = {&SUniteOctets, &SUniteKo, &SUniteMo, &SUniteGo, &SUniteTo};
  int rang = 0;
  while (rang < 4 && (taille >> (10 * (rang + 1))) > 0) ++rang;
  const double valeur = static_cast<double>(taille) / static_cast<double>(uint64_t{1} << (10 * rang));
  const int decimales = valeur < 10 ? 2 : valeur < 100 ? 1 : 0;
  return Format(u"%.*f%s", {decimales, valeur, unites[rang]->Charger()});
}

bool TFile::DroitReelDEcrireDansRepertoire(const QString& repertoire) {
  // Creating a file tests what permission bits alone do not show, such as a read-only mount. The
  // GUID keeps the trial name apart from existing entries.
  const QString chemin = TPath::Make(repertoire, TOvFactoryGUID::CreateGUID(), true);
  if (!plateforme::CreerFichierExclusif(chemin, 0600)) return false;
  // A file that could be created but not deleted still proves the right.
  plateforme::SupprimerFichier(chemin);
  return true;
}

QString TFile::GetNomFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension) {
  return GetNomFichierTemporaire(repertoire, prefixe, extension, &GuidSysteme);
}

QString TFile::GetNomFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension,
                                       const TGenerateurGUID& generateur) {
  // The name is not reserved: another process may take it before the caller uses it.
  // CreerFichierTemporaire avoids that gap by creating the file itself.
  for (int essai = 0; essai < kEssaisNomTemporaire; ++essai) {
    const QString candidat = Candidat(repertoire, prefixe, extension, generateur);
    plateforme::TypeAttributsFichier attributs;
    // An entry of any kind, a dangling link included, takes the name.
    if (!plateforme::LireAttributs(candidat, false, attributs)) return candidat;
  }
  throw Exception(SCreationFichierTemporaireImpossible);
}

QString TFile::CreerFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension) {
  return CreerFichierTemporaire(repertoire, prefixe, extension, &GuidSysteme);
}

QString TFile::CreerFichierTemporaire(const QString& repertoire, const QString& prefixe, const QString& extension,
                                      const TGenerateurGUID& generateur) {
  for (int essai = 0; essai < kEssaisNomTemporaire; ++essai) {
    const QString candidat = Candidat(repertoire, prefixe, extension, generateur);
    if (plateforme::CreerFichierExclusif(candidat, 0600)) return candidat;
    // Only a taken name is worth another try; a missing folder or a denied right would fail again,
    // so it is raised at once.
    if (errno != EEXIST) throw ExceptionDerniereErreurSysteme(u"CreateFile");
  }
  throw Exception(SCreationFichierTemporaireImpossible);
}

}  // namespace orvane
