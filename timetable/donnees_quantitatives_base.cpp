/*
 * Turns a group of data kinds into display rows. DonneesDuRegroupement runs through the kinds in
 * numeric order, EstMembre picks those of the group and AbsentDeLaCarte removes those an identity
 * card leaves out. The table's constructor takes that list, asks the provider for each count and
 * adds one row per kind, then updates visibility and sorting once. The numeric order of the kinds
 * carries the whole file: it indexes the labels, bounds the groups and orders the rows, so a new
 * kind must be placed with all three in mind.
 */
#include "timetable/donnees_quantitatives_base.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SDQMatieres, "Matières");
OV_TEXTE_RESSOURCE(SDQProfesseurs, "Professeurs");
OV_TEXTE_RESSOURCE(SDQClasses, "Classes");
OV_TEXTE_RESSOURCE(SDQParties, "Parties");
OV_TEXTE_RESSOURCE(SDQGroupes, "Groupes");
OV_TEXTE_RESSOURCE(SDQEleves, "Élèves");
OV_TEXTE_RESSOURCE(SDQElevesArchives, "Elèves archivés (Brelcam)");
OV_TEXTE_RESSOURCE(SDQSalles, "Salles");
OV_TEXTE_RESSOURCE(SDQCours, "Cours");
OV_TEXTE_RESSOURCE(SDQCoursPlaces, "Cours placés");
OV_TEXTE_RESSOURCE(SDQCoursNonPlaces, "Cours non placés");
OV_TEXTE_RESSOURCE(SDQCoursEnEchec, "Cours en echec");
OV_TEXTE_RESSOURCE(SDQMEFs, "MEF");
OV_TEXTE_RESSOURCE(SDQAbsencesProfesseurs, "Absences de professeur");
OV_TEXTE_RESSOURCE(SDQAbsencesClasses, "Absences de classes");
OV_TEXTE_RESSOURCE(SDQConseilsDeClasse, "Conseils de classe");
OV_TEXTE_RESSOURCE(SDQRencontres, "Rencontres");
OV_TEXTE_RESSOURCE(SDQAmenagements, "Aménagements");
OV_TEXTE_RESSOURCE(SDQDevoirs, "Devoirs");
OV_TEXTE_RESSOURCE(SDQQCM, "QCM");
OV_TEXTE_RESSOURCE(SDQCorriges, "Corrigés de devoirs");
OV_TEXTE_RESSOURCE(SDQNotes, "Notes");
OV_TEXTE_RESSOURCE(SDQEvaluations, "Évaluations");
OV_TEXTE_RESSOURCE(SDQValidations, "Validations");
OV_TEXTE_RESSOURCE(SDQAppreciations, "Appréciations");
OV_TEXTE_RESSOURCE(SDQCahiersDeTextes, "Cahiers de textes");
OV_TEXTE_RESSOURCE(SDQDocumentsJoints, "Documents Joints");
OV_TEXTE_RESSOURCE(SDQAbsences, "Absences");
OV_TEXTE_RESSOURCE(SDQRetards, "Retards");
OV_TEXTE_RESSOURCE(SDQSuivis, "Suivis");
OV_TEXTE_RESSOURCE(SDQPunitions, "Punitions");
OV_TEXTE_RESSOURCE(SDQSanctions, "Sanctions");
OV_TEXTE_RESSOURCE(SDQOrientations, "Orientations");
OV_TEXTE_RESSOURCE(SDQStages, "Stages");
OV_TEXTE_RESSOURCE(SDQAlerte, "Alertes");
OV_TEXTE_RESSOURCE(SDQAlerteExercice, "Alertes (exercice)");
// Replaces the teacher absence label on an identity card, where a single row stands for the
// absences of teachers and classes together.
OV_TEXTE_RESSOURCE(SDQAbsencesProfesseursEtClasses, "Absences de prof/classe");
OV_TEXTE_RESSOURCE(SRDQRessources, "Ressources");
OV_TEXTE_RESSOURCE(SRDQDonneesVelmo, "Données Velmo");
OV_TEXTE_RESSOURCE(SRDQDonneesBrelcam, "Données Brelcam");

// In the kinds' order.
const TexteRessource* const kLibelles[kNombreDonneesQuantitativesBaseKel] = {
    &SDQMatieres,
    &SDQProfesseurs,
    &SDQClasses,
    &SDQParties,
    &SDQGroupes,
    &SDQEleves,
    &SDQElevesArchives,
    &SDQSalles,
    &SDQCours,
    &SDQCoursPlaces,
    &SDQCoursNonPlaces,
    &SDQCoursEnEchec,
    &SDQMEFs,
    &SDQAbsencesProfesseurs,
    &SDQAbsencesClasses,
    &SDQConseilsDeClasse,
    &SDQRencontres,
    &SDQAmenagements,
    &SDQDevoirs,
    &SDQQCM,
    &SDQCorriges,
    &SDQNotes,
    &SDQEvaluations,
    &SDQValidations,
    &SDQAppreciations,
    &SDQCahiersDeTextes,
    &SDQDocumentsJoints,
    &SDQAbsences,
    &SDQRetards,
    &SDQSuivis,
    &SDQPunitions,
    &SDQSanctions,
    &SDQOrientations,
    &SDQStages,
    &SDQAlerte,
    &SDQAlerteExercice,
};

// Groups are ranges of the kinds' order, so inserting a kind inside a range makes it a member
// without a change here. The placed, unplaced and failed lessons lie between DQ_Cours and DQ_MEFs
// and belong to no group.
bool EstMembre(TypeRegroupementDonneesQuantitativesKel regroupement, TypeDonneeQuantitativeBaseKel genre) {
  switch (regroupement) {
    case RDQ_Ressources: return genre <= DQ_Salles;
    case RDQ_DonneesVelmo: return genre == DQ_Cours || (genre >= DQ_MEFs && genre <= DQ_Amenagements);
    // Open at the top: a kind added at the end joins this group. The caller's loop supplies the
    // upper limit.
    case RDQ_DonneesBrelcam: return genre >= DQ_Devoirs;
  }
  return false;
}

// What an identity card does not count.
bool AbsentDeLaCarte(TypeDonneeQuantitativeBaseKel genre) {
  switch (genre) {
    // Left out because its row would repeat the count shown under DQ_AbsencesProfesseurs, which
    // the constructor relabels for a card.
    case DQ_AbsencesClasses:
    case DQ_QCM:
    case DQ_Corriges:
    case DQ_Evaluations:
    case DQ_Validations:
    case DQ_Orientations:
    case DQ_Stages:
    case DQ_Alerte:
    case DQ_AlerteExercice: return true;
    default: return false;
  }
}

}  // namespace

QString LibelleDonneeQuantitative(TypeDonneeQuantitativeBaseKel genre) {
  // The bound is tested before the table is indexed; a value at or past the number of kinds gives
  // an empty label.
  return genre < kNombreDonneesQuantitativesBaseKel ? kLibelles[genre]->Charger() : QString();
}

QString LibelleRegroupement(TypeRegroupementDonneesQuantitativesKel regroupement) {
  switch (regroupement) {
    case RDQ_Ressources: return SRDQRessources.Charger();
    case RDQ_DonneesVelmo: return SRDQDonneesVelmo.Charger();
    case RDQ_DonneesBrelcam: return SRDQDonneesBrelcam.Charger();
  }
  // Reached only by a value outside the three groups, such as one cast from an integer.
  return {};
}

std::vector<TypeDonneeQuantitativeBaseKel> DonneesDuRegroupement(TypeRegroupementDonneesQuantitativesKel regroupement,
                                                                 bool depuisCarteIdentite) {
  std::vector<TypeDonneeQuantitativeBaseKel> genres;
  for (int32_t i = 0; i < kNombreDonneesQuantitativesBaseKel; ++i) {
    const auto genre = static_cast<TypeDonneeQuantitativeBaseKel>(i);
    // The card filter applies after membership. The second group has 7 kinds, of which a card
    // shows 6, without the class absences; the third has 18, of which a card shows 10.
    if (EstMembre(regroupement, genre) && !(depuisCarteIdentite && AbsentDeLaCarte(genre))) genres.push_back(genre);
  }
  return genres;
}

TTableAffKelDonneesQuantitatives::TTableAffKelDonneesQuantitatives(TypeRegroupementDonneesQuantitativesKel regroupement,
                                                                   IFournisseurDonneesQuantitativesBaseKel* fournisseur,
                                                                   IInformationApplication* /*identite*/,
                                                                   bool depuisCarteIdentite)
    : TTableAff(u"FValeurTri"_qs, QString(), QString(), QString(), QString(), {}), FRegroupement(regroupement) {
  // The provider is called here for each row and is not kept, so it must be valid during
  // construction but may go away afterwards. The counts are a snapshot: showing newer ones takes a
  // new table.
  for (const TypeDonneeQuantitativeBaseKel genre : DonneesDuRegroupement(regroupement, depuisCarteIdentite)) {
    TypeAffDonneeQuantitativeBase ligne;
    // The same value in each row, so it cannot tell two rows apart; ComparerArticles goes by the
    // kind instead.
    ligne.FValeurTri = 0;
    ligne.NomDonnee = depuisCarteIdentite && genre == DQ_AbsencesProfesseurs ? SDQAbsencesProfesseursEtClasses.Charger()
                                                                             : LibelleDonneeQuantitative(genre);
    ligne.Donnee = fournisseur->GetDonnee(genre);
    ligne.TypeDonnee = genre;
    AjouterArticle(ligne);
  }
  // Done once, after the last row. In the constructor's body the object already has this class's
  // overrides, so a sort started here can reach ComparerArticles.
  MajVisibilitesEtTri();
}

int32_t TTableAffKelDonneesQuantitatives::ComparerArticles(const TypeAffDonneeQuantitativeBase& a,
                                                           const TypeAffDonneeQuantitativeBase& b, int32_t) {
  // The kinds are small numbers, so the difference cannot overflow. Classes against Matières gives
  // 2 - 0 = 2, which puts Classes after. The column is ignored, so the order is the same whichever
  // column is asked for.
  return static_cast<int32_t>(a.TypeDonnee) - static_cast<int32_t>(b.TypeDonnee);
}

QString TTableAffKelDonneesQuantitatives::GetTexteChampStd(Cardinal, const TypeAffDonneeQuantitativeBase& ligne,
                                                           int32_t colonne) {
  switch (colonne) {
    case kColonneNomDonneeQuantitative: return ligne.NomDonnee;
    case kColonneDonneeQuantitative: return QString::number(ligne.Donnee);
    default: return {};
  }
}

}  // namespace orvane
