// The defaults of the maker's school products for a distribution country and
// a product (TypeParametresSelonPays): the grid of a new base takes its
// number of places a sequence and of sequences a day from them, the other
// fields are the settings that a new base of that country starts with.
//
//   TypeParametresSelonPays d;
//   InitialiserParametresSelonPays(d, ALLEMAGNE, POV_VELMO);
//   d.SequencesParJourDef;     // 8
//   d.IndicatifTelephoniqueDef; // "49"
#pragma once

#include "foundation/containers/ensemble.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/durees.h"
#include "foundation/values/note.h"
#include "serialisation/typeinfo/ensemble_enumere.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

// The kinds of weight of the timetable calculation, in order.
enum class TypeGenreOption : uint8_t {
  Esthetique,
  Regroupement,
  TrouProf,
  TrouClasse,
  DemiHeureStupide,
  JourneeLibre,
  VoeuRessource,
  VoeuCours,
  RegroupementMatiere,
  CoursImpair,
  TrouQuinzaine,
};
inline constexpr int32_t kNombreGenresOption = 11;

// One signed weight per kind.
struct TypeOptions {
  std::array<int32_t, kNombreGenresOption> Poids{};
  int32_t& operator[](TypeGenreOption genre) { return Poids[static_cast<size_t>(genre)]; }
  int32_t operator[](TypeGenreOption genre) const { return Poids[static_cast<size_t>(genre)]; }
  friend bool operator==(const TypeOptions&, const TypeOptions&) = default;
};

// The criteria by which the calculation ranks the best place of a course.
enum TypeChampMP : uint8_t {
  cCritereMorcellement,
  cCritereMorcellementPur,
  cCritereTrousImpairs,
  cCritereDemarrageHeurePleine,
  cCritereNbTrous,
  cCritereTrousQuinzaine,
  cCritereDjEntamees,
  cCritereDistanceCousinsMemeMatiere,
  cCritereCousinsIndesirablesMemeMatiere,
  cCritereVoeux,
  cCritereJourPenaliseIncomp2j,
  cCritereEquilibrageServices,
  cCritereMemeMatiereMemeHoraire,
};

enum TypeOptionValeurPlace : uint8_t {
  cVpLimiterMorcellement,
  cVpFilsPondererParties,
  cVpMorcellementIgnoreMidi,
  cVpRess1xParPere,
};

enum class TypeGenreNotation : uint8_t { Aucun, Trimestrielle, Semestrielle, Annuelle, Multiple };

enum TypeOrigineCreationNiveau : uint8_t {
  OCN_Utilisateur,
  OCN_Pre_6EME,
  OCN_Pre_5EME,
  OCN_Pre_4EME,
  OCN_Pre_3EME,
  OCN_Pre_2ND,
  OCN_Pre_1ERE,
  OCN_Pre_TERMINALE,
  OCN_Pre_ULIS,
  OCN_Pre_CAP1,
  OCN_Pre_CAP2,
  OCN_Util_NonDesigne,
  OCN_Pre_CP,
  OCN_Pre_CE1,
  OCN_Pre_CE2,
  OCN_Pre_CM1,
  OCN_Pre_CM2,
  OCN_Pre_TPSection,
  OCN_Pre_PSection,
  OCN_Pre_MSection,
  OCN_Pre_GSection,
};

// The optimisations of a timetable, by priority.
enum TypeChoixOptim : uint8_t { tcoAucun, tcoDJLibres, tcoTrous, tcoIsoles, tcoMemesHoraires };
// The three priorities: index 0 is the first.
using TypeListePrioOptim = std::array<TypeChoixOptim, 3>;

enum class TypeDemiJournee : uint8_t { Matin, ApresMidi };

// The free half-days: the day numbers of each half-day.
struct TypeDemiJoursLibres {
  std::array<TypeEnsemble<int32_t>, 2> Jours;

  TypeEnsemble<int32_t>& operator[](TypeDemiJournee d) { return Jours[static_cast<size_t>(d)]; }
  const TypeEnsemble<int32_t>& operator[](TypeDemiJournee d) const { return Jours[static_cast<size_t>(d)]; }
  // Empties both sets.
  void Init();
};

struct TypeOptionsSecondairesEtalementCours {
  int32_t Regroupement = 0;
  int32_t JourneeLibre = 0;
  bool EtatCoche = false;
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeOptionValeurPlace, "TypeOptionValeurPlace", "cVpLimiterMorcellement",
                       "cVpFilsPondererParties", "cVpMorcellementIgnoreMidi", "cVpRess1xParPere")
OV_DECRIRE_ENUMERATION(orvane::TypeOrigineCreationNiveau, "TypeOrigineCreationNiveau", "OCN_Utilisateur",
                       "OCN_Pre_6EME", "OCN_Pre_5EME", "OCN_Pre_4EME", "OCN_Pre_3EME", "OCN_Pre_2ND", "OCN_Pre_1ERE",
                       "OCN_Pre_TERMINALE", "OCN_Pre_ULIS", "OCN_Pre_CAP1", "OCN_Pre_CAP2", "OCN_Util_NonDesigne",
                       "OCN_Pre_CP", "OCN_Pre_CE1", "OCN_Pre_CE2", "OCN_Pre_CM1", "OCN_Pre_CM2", "OCN_Pre_TPSection",
                       "OCN_Pre_PSection", "OCN_Pre_MSection", "OCN_Pre_GSection")

namespace orvane {

using TypeOptionsValeurPlace = Ensemble<TypeOptionValeurPlace>;
using TypeNiveauxCreation = Ensemble<TypeOrigineCreationNiveau>;

// The defaults of a country and a product, in the order of the fields.
struct TypeParametresSelonPays {
  uint32_t PlacesParSequenceDef = 0;
  uint32_t SequencesParJourDef = 0;
  bool RegrouperAutourDemiPensionDef = false;
  bool CompterTrousAutourDPProfDef = false;
  bool CompterTrousAutourDPClasseDef = false;
  bool EtalerCoursSurSemaineDef = false;
  TypeOptions OptionsCalculDef;
  std::vector<TypeChampMP> CriteresMeilleurePlaceDef;
  TypeOptionsValeurPlace OptionsVPDef;
  int32_t TailleNumeroNationalEleve = 0;
  TypeDuree QuotiteProfesseurParDefautDef = 0;
  int32_t NombreSemainesParDefaut = 0;
  TypeDemiJoursLibres JoursLibresDef;
  bool VerrouillageActifDef = false;
  int32_t NbCyclesT1 = 0;
  int32_t NbCyclesT2 = 0;
  int32_t NbCyclesS1 = 0;
  QString IndicatifTelephoniqueDef;
  QString MasqueTelephoniqueDef;
  TypeOptionsSecondairesEtalementCours OptionsSecondairesEtalementCours;
  bool TravailEnCyclePossible = false;
  TypeNote BaremeNotationParDefaut;
  TypeNote NoteSeuilParDefaut;
  TypeGenreNotation NotationParDefaut = TypeGenreNotation::Aucun;
  TypeNiveauxCreation NiveauxParDefaut;
  bool AutoriserSaisieAbsencesOuvertes = false;
  bool ReglementAbsencesEtRetardsAuto = false;
  bool GestionEntrepriseParDefaut = false;
  bool ConvocationAutomatiqueSurAbsence = false;
  bool ConvocationAutomatiqueSurAbsencePourTousLesCours = false;
  bool GestionGAEVDansBrelcam = false;
  bool AfficherMoyenneAnnuelleDesServices = false;
  bool ImprimerMoyenneGenerale = false;
  bool VerrouillerCDTVises = false;
  int32_t TailleMaxDocJointEtablissement = 0;
  bool AutorisationProfASupprimerAbsenceVS = false;
  int32_t DureeDAlerteMemoEleve = 0;
  bool ReglerAdminAbsDElevesSortis = false;
  bool EcreterPonderation = false;
  bool GestionIntendanceParDefaut = false;
  bool SaisirLesAbsencesParDJ = false;
  bool GestionParcoursDExcellence = false;
  bool GestionRetardDeService = false;
  bool NePasValiderNiveauxIntermediairesCompetence = false;
  bool GestionNiveauxCECRL = false;
  bool GestionNotationParDefaut = false;
  bool GestionTutoratParDefaut = false;
  uint8_t NombreValeursCriteresNiveauScolaire = 0;
  TypeListePrioOptim ChoixOptimisationsProfs{};
  TypeListePrioOptim ChoixOptimisationsClasses{};
  bool GestionModuleInscriptions = false;
  bool GestionPunition = false;
  bool GestionCompetences = false;
  bool GestionPeriscolaire = false;
  bool GestionCahierDeTexte = false;
  bool GestionDecrochage = false;
  bool GestionDemandes = false;
  bool GestionIncidents = false;

  // Every field zero, false or empty.
  void Init();
};

// The criteria of the best place, first the strongest: twelve for ITALIE,
// thirteen for every other country.
std::vector<TypeChampMP> CriteresMeilleurePlaceParDefaut(TypePaysDistribution pays);

// Init, the common defaults, then the changes of the country (none for a
// value outside the ten countries); returns parametres.
TypeParametresSelonPays& InitialiserParametresSelonPays(TypeParametresSelonPays& parametres, TypePaysDistribution pays,
                                                        TypeProduitOrvane produit);

}  // namespace orvane
