// The backup settings' helpers (TUtilitaireParametresSauvegarde): the six
// captions of the backup frequency list (hours, or minutes with the product
// option sauvegardeserveur.enminutes; the values stored are the same), the
// conversions between the list's index, the number of backups a day and
// the hours between two backups, and the captions of the annex kinds that
// an archive can hold. The widgets' side (the combo, the archive save
// dialog with its boxes) is TUtilitaireParametresSauvegardeEcran in
// ecrans/frame_archivage_sauvegarde.h.
//
//   combo->addItems(TUtilitaireParametresSauvegarde::LibellesFrequenceSauvegardes());
//   p.FrequenceSauvegarde = TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(index);
//
// Stateless.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SToutesLesHeures, "Toutes les heures");
OV_TEXTE_RESSOURCE(SToutesLes2Heures, "Toutes les 2 heures");
OV_TEXTE_RESSOURCE(SToutesLes4Heures, "Toutes les 4 heures");
OV_TEXTE_RESSOURCE(SToutesLes6Heures, "Toutes les 6 heures");
OV_TEXTE_RESSOURCE(SToutesLes12Heures, "Toutes les 12 heures");
OV_TEXTE_RESSOURCE(SToutesLes24Heures, "Toutes les 24 heures");
OV_TEXTE_RESSOURCE(S1Min, "1 min");
OV_TEXTE_RESSOURCE(S2Min, "2 min");
OV_TEXTE_RESSOURCE(S4Min, "4 min");
OV_TEXTE_RESSOURCE(S6Min, "6 min");
OV_TEXTE_RESSOURCE(S12Min, "12 min");
OV_TEXTE_RESSOURCE(S24Min, "24 min");
OV_TEXTE_RESSOURCE(SAvecLesPhotos, "Avec les photos");
OV_TEXTE_RESSOURCE(SAvecLesModelesDeDocuments, "Avec les modèles de documents");
OV_TEXTE_RESSOURCE(SAvecHistoriqueDocumentsEnvoyes, "Avec l'historique des documents envoyés");
OV_TEXTE_RESSOURCE(SAvecLesDocumentsJoints, "Avec les documents joints");
OV_TEXTE_RESSOURCE(SAvecLeJournalEvenements, "Avec le journal d'événements");
OV_TEXTE_RESSOURCE(SAvecLesQCM, "Avec les QCM");
OV_TEXTE_RESSOURCE(SAvecLesModelesImpression, "Avec les modèles d'impression");
OV_TEXTE_RESSOURCE(SAvecParametresImportExport, "Avec les paramètres d'import et d'export");
OV_TEXTE_RESSOURCE(SAvecImagesFondEspaces, "Avec les images de fond des espaces");
OV_TEXTE_RESSOURCE(SParametresOptionsArchive, "Paramètres");

class TUtilitaireParametresSauvegarde {
 public:
  // Whether the product option sauvegardeserveur.enminutes is on.
  static bool EnMinutes();
  // The six entries of the frequency list, with or without the minutes option.
  static QStringList LibellesFrequenceSauvegardes(bool enMinutes);
  static QStringList LibellesFrequenceSauvegardes() { return LibellesFrequenceSauvegardes(EnMinutes()); }
  // 0→24, 1→12, 2→6, 3→4, 4→2, 5→1, else 0.
  static int32_t ConvertirItemIndexEnFrequenceSauvegarde(int32_t index);
  // 1→5, 2→4, 4→3, 6→2, 12→1, else 0.
  static int32_t ConvertirFrequenceSauvegardeEnItemIndex(int32_t frequence);
  // 2→1, 4→2, 6→3, 12→4, 24→5, else 0.
  static int32_t ConvertirNbHeureEnItemIndexFrequence(int32_t heures);
  // The caption of an archive-content kind; another kind leaves libelle as it is.
  static void LibelleFichierAnnexe(TypeFichierAnnexeArchive genre, QString& libelle);
  // The kinds of the set in kind order, and their captions.
  static std::vector<TypeFichierAnnexeArchive> GenresOfferts(const TypeFichiersAnnexesArchives& offerts);
  static QStringList LibellesGenres(const std::vector<TypeFichierAnnexeArchive>& genres);
};

// The set whose bit n (from 0) of the value holds the kind n.
TypeFichiersAnnexesArchives FichiersAnnexesDepuisEntier(int32_t valeur);

}  // namespace orvane
