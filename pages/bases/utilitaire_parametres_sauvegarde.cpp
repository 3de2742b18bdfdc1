/*
 * Converts between three ways of giving a backup interval (position in the list, backups a day,
 * hours between two backups) and turns sets of annex kinds into ordered lists and captions. The
 * tables depend on one order: the list runs from the shortest interval to the longest, so backups
 * a day fall as the index rises. Nothing is kept between calls.
 */
#include "pages/bases/utilitaire_parametres_sauvegarde.h"

#include "application/parametres/options_orvane.h"

namespace orvane {

namespace {

// Upper bound of both loops over the kinds: a kind numbered above it would be left out.
constexpr int32_t kDernierGenreAnnexe = static_cast<int32_t>(TypeFichierAnnexeArchive::FAA_ImagePageEtablissement);

}  // namespace

bool TUtilitaireParametresSauvegarde::EnMinutes() { return OptionsCommunProduits().sauvegardeserveur.enminutes; }

QStringList TUtilitaireParametresSauvegarde::LibellesFrequenceSauvegardes(bool enMinutes) {
  if (enMinutes)
    return {S1Min.Charger(), S2Min.Charger(), S4Min.Charger(), S6Min.Charger(), S12Min.Charger(), S24Min.Charger()};
  return {SToutesLesHeures.Charger(),  SToutesLes2Heures.Charger(),  SToutesLes4Heures.Charger(),
          SToutesLes6Heures.Charger(), SToutesLes12Heures.Charger(), SToutesLes24Heures.Charger()};
}

// Index 2 reads "every 4 hours" and gives 24 / 4 = 6 backups a day. An index outside 0 to 5, such
// as a combo's -1 for no selection, gives 0.
int32_t TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(int32_t index) {
  static constexpr int32_t kFrequences[] = {24, 12, 6, 4, 2, 1};
  return index >= 0 && index < 6 ? kFrequences[index] : 0;
}

int32_t TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(int32_t frequence) {
  switch (frequence) {
    case 1: return 5;
    case 2: return 4;
    case 4: return 3;
    case 6: return 2;
    case 12: return 1;
    // 24 backups a day lands here too: it shares the first entry with unknown values.
    default: return 0;
  }
}

int32_t TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(int32_t heures) {
  switch (heures) {
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    case 12: return 4;
    case 24: return 5;
    default: return 0;
  }
}

void TUtilitaireParametresSauvegarde::LibelleFichierAnnexe(TypeFichierAnnexeArchive genre, QString& libelle) {
  using enum TypeFichierAnnexeArchive;
  switch (genre) {
    case FAA_Photos: libelle = SAvecLesPhotos.Charger(); break;
    case FAA_LettresTypes: libelle = SAvecLesModelesDeDocuments.Charger(); break;
    case FAA_EnvoiDocumentArchive: libelle = SAvecHistoriqueDocumentsEnvoyes.Charger(); break;
    case FAA_DocumentsJoints: libelle = SAvecLesDocumentsJoints.Charger(); break;
    case FAA_JournalEvt: libelle = SAvecLeJournalEvenements.Charger(); break;
    case FAA_QCM: libelle = SAvecLesQCM.Charger(); break;
    case FAA_FormatImp: libelle = SAvecLesModelesImpression.Charger(); break;
    case FAA_FormatImpExp: libelle = SAvecParametresImportExport.Charger(); break;
    case FAA_ImageFondEcran: libelle = SAvecImagesFondEspaces.Charger(); break;
    case FAA_ModelesDocuments: libelle = SAvecLesModelesDeDocuments.Charger(); break;
    default: break;
  }
}

std::vector<TypeFichierAnnexeArchive> TUtilitaireParametresSauvegarde::GenresOfferts(
    const TypeFichiersAnnexesArchives& offerts) {
  std::vector<TypeFichierAnnexeArchive> genres;
  for (int32_t g = 0; g <= kDernierGenreAnnexe; ++g) {
    const auto genre = static_cast<TypeFichierAnnexeArchive>(g);
    if (offerts.Contient(genre)) genres.push_back(genre);
  }
  return genres;
}

QStringList TUtilitaireParametresSauvegarde::LibellesGenres(const std::vector<TypeFichierAnnexeArchive>& genres) {
  QStringList libelles;
  for (const TypeFichierAnnexeArchive genre : genres) {
    // A fresh string each turn: a kind without a caption gives an empty entry, not the previous
    // caption, and positions stay those of genres.
    QString libelle;
    LibelleFichierAnnexe(genre, libelle);
    libelles << libelle;
  }
  return libelles;
}

TypeFichiersAnnexesArchives FichiersAnnexesDepuisEntier(int32_t valeur) {
  TypeFichiersAnnexesArchives ensemble;
  // The unsigned cast keeps the sign out of the shift. The value 5 gives kinds 0 and 2; bits past
  // the last kind are ignored.
  for (int32_t g = 0; g <= kDernierGenreAnnexe; ++g)
    if ((static_cast<uint32_t>(valeur) >> g) & 1u) ensemble.Inclure(static_cast<TypeFichierAnnexeArchive>(g));
  return ensemble;
}

}  // namespace orvane
