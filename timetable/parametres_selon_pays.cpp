/*
 * Fills a record of default settings for a country and a product. InitialiserParametresSelonPays
 * resets the record, applies the common defaults, then lets the country's branch overwrite what
 * differs, so a country value set before the common ones would be lost. France and Italy have
 * functions of their own, and the other listed countries change a few fields in the switch. The
 * product shifts several common and French defaults, but the Italian function does not look at it.
 */
#include "timetable/parametres_selon_pays.h"

namespace orvane {

namespace {

// The telephone masks end with an en dash.
const QString kMasqueDixChiffres = u"!99 99 99 99 99 99;0;\u2013"_qs;

// The list must fit in o.Poids, because std::copy does not check the size of its destination.
// Entries past the end of the list keep the value TypeOptions gives them.
TypeOptions Poids(std::initializer_list<int32_t> poids) {
  TypeOptions o;
  std::copy(poids.begin(), poids.end(), o.Poids.begin());
  return o;
}

// The levels premier to dernier added to niveaux.
TypeNiveauxCreation Niveaux(TypeOrigineCreationNiveau premier, TypeOrigineCreationNiveau dernier,
                            TypeNiveauxCreation niveaux = {}) {
  // Both ends are included and the enumerators' numeric order decides what lies between; premier
  // above dernier adds nothing. The set is taken by value, so the caller's own stays unchanged.
  for (int v = premier; v <= dernier; ++v) niveaux.Inclure(static_cast<TypeOrigineCreationNiveau>(v));
  return niveaux;
}

void Telephone(TypeParametresSelonPays& p, const QString& indicatif, const QString& masque = {}) {
  p.IndicatifTelephoniqueDef = indicatif;
  // An empty mask keeps the one already in the record: Germany, England and Morocco change only
  // the prefix and stay on kMasqueDixChiffres.
  if (!masque.isEmpty()) p.MasqueTelephoniqueDef = masque;
}

void DefautsCommuns(TypeParametresSelonPays& p, TypePaysDistribution pays, bool primaire) {
  p.PlacesParSequenceDef = 2;
  p.SequencesParJourDef = 10;
  p.RegrouperAutourDemiPensionDef = false;
  p.CompterTrousAutourDPProfDef = true;
  p.CompterTrousAutourDPClasseDef = true;
  p.EtalerCoursSurSemaineDef = false;
  p.OptionsCalculDef = Poids({10, 30, -10, -10, -200, 50, 15, 30, -20, -70, -30});
  // The country already counts here, so DefautsItalie does not set these criteria again.
  p.CriteresMeilleurePlaceDef = CriteresMeilleurePlaceParDefaut(pays);
  p.OptionsVPDef = {cVpLimiterMorcellement, cVpFilsPondererParties, cVpMorcellementIgnoreMidi, cVpRess1xParPere};
  p.TailleNumeroNationalEleve = 13;
  // 18.0 forces a floating-point division, giving 0.75; 18 / 24 would give 0.
  p.QuotiteProfesseurParDefautDef = 18.0 / 24;
  p.NombreSemainesParDefaut = 36;
  p.JoursLibresDef.Init();
  p.JoursLibresDef[TypeDemiJournee::ApresMidi] = {2, 5};
  p.VerrouillageActifDef = false;
  p.NbCyclesT1 = 12;
  p.NbCyclesT2 = 12;
  p.NbCyclesS1 = 18;
  p.IndicatifTelephoniqueDef = u"33"_qs;
  p.MasqueTelephoniqueDef = kMasqueDixChiffres;
  p.OptionsSecondairesEtalementCours = {-10, -50, true};
  p.TravailEnCyclePossible = false;
  p.BaremeNotationParDefaut = 20;
  p.NoteSeuilParDefaut = 10;
  p.NotationParDefaut = TypeGenreNotation::Trimestrielle;
  const TypeNiveauxCreation premierDegre = Niveaux(OCN_Pre_CP, OCN_Pre_GSection);
  // The primary product gets premierDegre alone; other products get the range from OCN_Pre_6EME to
  // OCN_Pre_CAP2 added to those same levels.
  p.NiveauxParDefaut = primaire ? premierDegre : Niveaux(OCN_Pre_6EME, OCN_Pre_CAP2, premierDegre);
  p.AutoriserSaisieAbsencesOuvertes = false;
  p.ReglementAbsencesEtRetardsAuto = false;
  p.GestionEntrepriseParDefaut = true;
  p.ConvocationAutomatiqueSurAbsence = false;
  p.ConvocationAutomatiqueSurAbsencePourTousLesCours = false;
  p.GestionGAEVDansBrelcam = true;
  p.AfficherMoyenneAnnuelleDesServices = false;
  p.ImprimerMoyenneGenerale = true;
  p.VerrouillerCDTVises = false;
  p.TailleMaxDocJointEtablissement = 1024;
  // Fields set from primaire follow the product only until a country function overwrites them;
  // Italy makes this one true for every product.
  p.AutorisationProfASupprimerAbsenceVS = primaire;
  p.DureeDAlerteMemoEleve = 3;
  p.ReglerAdminAbsDElevesSortis = false;
  p.EcreterPonderation = false;
  p.GestionIntendanceParDefaut = true;
  p.SaisirLesAbsencesParDJ = false;
  p.GestionParcoursDExcellence = false;
  p.GestionRetardDeService = false;
  p.NePasValiderNiveauxIntermediairesCompetence = false;
  p.GestionNiveauxCECRL = !primaire;
  p.GestionNotationParDefaut = !primaire;
  p.GestionTutoratParDefaut = !primaire;
  p.NombreValeursCriteresNiveauScolaire = 3;
  p.ChoixOptimisationsProfs = {tcoDJLibres, tcoTrous, tcoIsoles};
  p.ChoixOptimisationsClasses = {tcoDJLibres, tcoTrous, tcoIsoles};
  p.GestionModuleInscriptions = primaire;
  p.GestionPunition = true;
  p.GestionCompetences = true;
  p.GestionPeriscolaire = true;
  p.GestionCahierDeTexte = true;
  p.GestionDecrochage = true;
  p.GestionDemandes = true;
  p.GestionIncidents = true;
}

void DefautsFrance(TypeParametresSelonPays& p, bool primaire) {
  p.EcreterPonderation = true;
  p.SaisirLesAbsencesParDJ = primaire;
  p.NePasValiderNiveauxIntermediairesCompetence = primaire;
  p.GestionGAEVDansBrelcam = !primaire;
  p.GestionParcoursDExcellence = !primaire;
  // Both grid values change together: 8 sequences of 12 places make 96 places a day, against 10 ×
  // 2 = 20 for the other products.
  if (primaire) {
    p.DureeDAlerteMemoEleve = 364;
    p.SequencesParJourDef = 8;
    p.PlacesParSequenceDef = 12;
  }
}

// Takes no product, so the fields set here are the same for all of them. Those left alone, such as
// GestionNiveauxCECRL, still carry the common default of the product.
void DefautsItalie(TypeParametresSelonPays& p) {
  p.PlacesParSequenceDef = 1;
  p.RegrouperAutourDemiPensionDef = false;
  p.CompterTrousAutourDPProfDef = false;
  p.CompterTrousAutourDPClasseDef = false;
  p.EtalerCoursSurSemaineDef = true;
  // The weights are positional and the whole set is replaced, so the unchanged ones are repeated;
  // only the second to the sixth differ from the common list.
  p.OptionsCalculDef = Poids({10, -10, -100, -100, -100, -50, 15, 30, -20, -70, -30});
  // Works on the set left by DefautsCommuns: the other three options stay.
  p.OptionsVPDef.Exclure(cVpLimiterMorcellement);
  p.TailleNumeroNationalEleve = 16;
  p.QuotiteProfesseurParDefautDef = 0;
  p.NombreSemainesParDefaut = 33;
  p.JoursLibresDef.Init();
  p.JoursLibresDef[TypeDemiJournee::ApresMidi] = {5};
  p.VerrouillageActifDef = true;
  p.NbCyclesT1 = 14;
  p.NbCyclesT2 = 14;
  p.NbCyclesS1 = 20;
  Telephone(p, u"39"_qs, u"!99 999 99 999 99;0;\u2013"_qs);
  p.OptionsSecondairesEtalementCours = {30, 0, false};
  p.BaremeNotationParDefaut = 10;
  p.NoteSeuilParDefaut = 6;
  p.NotationParDefaut = TypeGenreNotation::Semestrielle;
  // No starting set is passed, so the first-degree levels of the common defaults are dropped.
  p.NiveauxParDefaut = Niveaux(OCN_Pre_5EME, OCN_Pre_1ERE);
  p.AutoriserSaisieAbsencesOuvertes = true;
  p.ReglementAbsencesEtRetardsAuto = true;
  p.GestionEntrepriseParDefaut = false;
  p.ConvocationAutomatiqueSurAbsence = true;
  p.ConvocationAutomatiqueSurAbsencePourTousLesCours = true;
  p.GestionGAEVDansBrelcam = false;
  p.AfficherMoyenneAnnuelleDesServices = true;
  p.ImprimerMoyenneGenerale = false;
  p.VerrouillerCDTVises = true;
  p.TailleMaxDocJointEtablissement = 2048;
  p.AutorisationProfASupprimerAbsenceVS = true;
  p.DureeDAlerteMemoEleve = 14;
  p.ReglerAdminAbsDElevesSortis = true;
  p.GestionIntendanceParDefaut = false;
  p.GestionRetardDeService = true;
  p.NombreValeursCriteresNiveauScolaire = 4;
  p.ChoixOptimisationsProfs = {tcoTrous, tcoIsoles, tcoAucun};
  p.ChoixOptimisationsClasses = {tcoMemesHoraires, tcoAucun, tcoAucun};
}

}  // namespace

void TypeDemiJoursLibres::Init() {
  for (TypeEnsemble<int32_t>& jours : Jours) jours.Clear();
}

// Assigning a fresh value discards whatever the caller's record held, so a reused record gives the
// same defaults as a new one.
void TypeParametresSelonPays::Init() { *this = TypeParametresSelonPays{}; }

std::vector<TypeChampMP> CriteresMeilleurePlaceParDefaut(TypePaysDistribution pays) {
  // Italy has 12 criteria, without cCritereEquilibrageServices, and cCritereMorcellement comes
  // seventh instead of second. Other countries share the 13 below.
  if (pays == ITALIE) {
    return {cCritereJourPenaliseIncomp2j,
            cCritereTrousImpairs,
            cCritereDemarrageHeurePleine,
            cCritereTrousQuinzaine,
            cCritereNbTrous,
            cCritereDjEntamees,
            cCritereMorcellement,
            cCritereCousinsIndesirablesMemeMatiere,
            cCritereMemeMatiereMemeHoraire,
            cCritereDistanceCousinsMemeMatiere,
            cCritereVoeux,
            cCritereMorcellementPur};
  }
  return {cCritereJourPenaliseIncomp2j,
          cCritereMorcellement,
          cCritereTrousImpairs,
          cCritereDemarrageHeurePleine,
          cCritereCousinsIndesirablesMemeMatiere,
          cCritereTrousQuinzaine,
          cCritereNbTrous,
          cCritereEquilibrageServices,
          cCritereMemeMatiereMemeHoraire,
          cCritereDistanceCousinsMemeMatiere,
          cCritereDjEntamees,
          cCritereVoeux,
          cCritereMorcellementPur};
}

TypeParametresSelonPays& InitialiserParametresSelonPays(TypeParametresSelonPays& parametres, TypePaysDistribution pays,
                                                        TypeProduitOrvane produit) {
  const bool primaire = produit == POV_BRELCAMPRIM;
  parametres.Init();
  DefautsCommuns(parametres, pays, primaire);
  // There is no default branch: a country without a case keeps the common values, the prefix "33"
  // included.
  switch (pays) {
    case FRANCE: DefautsFrance(parametres, primaire); break;
    case ITALIE: DefautsItalie(parametres); break;
    case BELGIQUE: Telephone(parametres, u"32"_qs, u"!999 99 999 99 99;0;\u2013"_qs); break;
    case SUISSE: Telephone(parametres, u"41"_qs, u"!99 999 999 99 99;0;\u2013"_qs); break;
    case PAYSBAS: Telephone(parametres, u"31"_qs, u"!999 999 99 99 99;0;\u2013"_qs); break;
    case ALLEMAGNE:
      parametres.PlacesParSequenceDef = 4;
      parametres.SequencesParJourDef = 8;
      Telephone(parametres, u"49"_qs);
      break;
    case ANGLETERRE: Telephone(parametres, u"44"_qs); break;
    case MAROC: Telephone(parametres, u"212"_qs); break;
    case CANADA:
      // Cleared and not refilled, so no half-day is free by default, where the common defaults
      // have {2, 5} for the afternoon.
      parametres.JoursLibresDef.Init();
      Telephone(parametres, u"1"_qs, u"!99 999 999 9999;0;\u2013"_qs);
      break;
    case USA:
      parametres.JoursLibresDef.Init();
      Telephone(parametres, u"1"_qs, u"!99 999 999 9999;0;\u2013"_qs);
      // Replaces the common levels for every product, the primary one included.
      parametres.NiveauxParDefaut = Niveaux(OCN_Pre_6EME, OCN_Pre_TERMINALE);
      break;
  }
  // Returns the caller's own record, so the call can be used directly in an expression.
  return parametres;
}

}  // namespace orvane
