/*
 * Checks the defaults that InitialiserParametresSelonPays sets for a country and a product. A
 * table covers what differs between countries, a second test goes through the common values and
 * then the changes made for ITALIE and FRANCE, and a third fixes the order of the criteria for the
 * best place. Small helpers turn sets into ascending lists so that they can be compared with plain
 * vectors. Records are deliberately filled before a call, by hand or by an earlier country, so a
 * value that survives the call shows up as a failure.
 */
#include "timetable/parametres_selon_pays.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Shared by several rows: FRANCE, ALLEMAGNE, ANGLETERRE, MAROC and the value outside the list
// expect this same mask.
const QString kMasqueFrance = u"!99 99 99 99 99 99;0;\u2013"_qs;
const QString kMasqueAmerique = u"!99 999 999 9999;0;\u2013"_qs;
// Stands for a country without a row of its own. It expects the dialling code and mask of FRANCE
// but not its EcreterPonderation, so the fallback is the common defaults and not the French
// settings.
constexpr auto kHorsListe = static_cast<TypePaysDistribution>(15);

std::vector<int32_t> Jours(const TypeEnsemble<int32_t>& e) {
  std::vector<int32_t> v;
  // Probes the values 0 to 7, both included, and so returns them in ascending order. A member
  // outside that range would not appear in the result.
  for (int32_t j = 0; j <= 7; ++j) {
    if (e.Contains(j)) v.push_back(j);
  }
  return v;
}

std::vector<int> Niveaux(const TypeNiveauxCreation& n) {
  std::vector<int> v;
  // Walks the enumeration by its numeric values, so the result follows the enumerators' order, and
  // the expected lists must be written in that order too. A level numbered after OCN_Pre_GSection
  // would go unnoticed.
  for (int i = OCN_Utilisateur; i <= OCN_Pre_GSection; ++i) {
    if (n.Contient(static_cast<TypeOrigineCreationNiveau>(i))) v.push_back(i);
  }
  return v;
}

// Appends the range, both ends included, to a copy of avant: Suite(3, 5, {1}) gives 1, 3, 4, 5.
// When premier is greater than dernier, avant comes back unchanged.
std::vector<int> Suite(int premier, int dernier, std::vector<int> avant = {}) {
  for (int i = premier; i <= dernier; ++i) avant.push_back(i);
  return avant;
}

// What sets the countries apart, one row per country and product.
TEST(ParametresSelonPays, ParPaysEtProduit) {
  // The inner call runs first, so the levels from OCN_Pre_6EME to OCN_Pre_CAP2 precede those from
  // OCN_Pre_CP to OCN_Pre_GSection. This matches Niveaux only because the enumeration numbers them
  // in that order.
  const std::vector<int> college = Suite(OCN_Pre_CP, OCN_Pre_GSection, Suite(OCN_Pre_6EME, OCN_Pre_CAP2));
  const std::vector<int> primaire = Suite(OCN_Pre_CP, OCN_Pre_GSection);
  const struct {
    TypePaysDistribution pays;
    TypeProduitOrvane produit;
    // Places come before sequences here, and both are uint32_t, so swapping them in a row still
    // compiles. FRANCE with POV_BRELCAMPRIM is 12 places and 8 sequences, while ALLEMAGNE keeps 4
    // and 8 for both products.
    uint32_t places;
    uint32_t sequences;
    QString indicatif;
    QString masque;
    std::vector<int32_t> apresMidiLibres;
    std::vector<int> niveaux;
    size_t criteres;
    bool ecreter;
    bool gaev;
    int32_t alerteMemo;
  } cas[] = {
      {FRANCE, POV_VELMO, 2, 10, u"33"_qs, kMasqueFrance, {2, 5}, college, 13, true, true, 3},
      {FRANCE, POV_BRELCAMPRIM, 12, 8, u"33"_qs, kMasqueFrance, {2, 5}, primaire, 13, true, false, 364},
      {ITALIE,
       POV_VELMO,
       1,
       10,
       u"39"_qs,
       u"!99 999 99 999 99;0;\u2013"_qs,
       {5},
       Suite(OCN_Pre_5EME, OCN_Pre_1ERE),
       12,
       false,
       false,
       14},
      {BELGIQUE, POV_VELMO, 2, 10, u"32"_qs, u"!999 99 999 99 99;0;\u2013"_qs, {2, 5}, college, 13, false, true, 3},
      {SUISSE, POV_VELMO, 2, 10, u"41"_qs, u"!99 999 999 99 99;0;\u2013"_qs, {2, 5}, college, 13, false, true, 3},
      {PAYSBAS, POV_VELMO, 2, 10, u"31"_qs, u"!999 999 99 99 99;0;\u2013"_qs, {2, 5}, college, 13, false, true, 3},
      {ALLEMAGNE, POV_VELMO, 4, 8, u"49"_qs, kMasqueFrance, {2, 5}, college, 13, false, true, 3},
      {ALLEMAGNE, POV_BRELCAMPRIM, 4, 8, u"49"_qs, kMasqueFrance, {2, 5}, primaire, 13, false, true, 3},
      {ANGLETERRE, POV_VELMO, 2, 10, u"44"_qs, kMasqueFrance, {2, 5}, college, 13, false, true, 3},
      {MAROC, POV_VELMO, 2, 10, u"212"_qs, kMasqueFrance, {2, 5}, college, 13, false, true, 3},
      {CANADA, POV_VELMO, 2, 10, u"1"_qs, kMasqueAmerique, {}, college, 13, false, true, 3},
      {USA, POV_VELMO, 2, 10, u"1"_qs, kMasqueAmerique, {}, Suite(OCN_Pre_6EME, OCN_Pre_TERMINALE), 13, false, true, 3},
      {kHorsListe, POV_VELMO, 2, 10, u"33"_qs, kMasqueFrance, {2, 5}, college, 13, false, true, 3},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "pays " << int(c.pays) << ", produit " << int(c.produit));
    TypeParametresSelonPays p;
    // This text and the Monday-to-Sunday independent entry below are leftovers that no row
    // expects: the call has to replace the dialling code and empty the morning set.
    p.IndicatifTelephoniqueDef = u"reste"_qs;
    p.JoursLibresDef[TypeDemiJournee::Matin] = {1};
    // The function returns the very record it was given, which comparing the addresses proves; a
    // returned copy would fail.
    EXPECT_EQ(&InitialiserParametresSelonPays(p, c.pays, c.produit), &p);
    EXPECT_EQ(p.PlacesParSequenceDef, c.places);
    EXPECT_EQ(p.SequencesParJourDef, c.sequences);
    EXPECT_EQ(p.IndicatifTelephoniqueDef, c.indicatif);
    EXPECT_EQ(p.MasqueTelephoniqueDef, c.masque);
    EXPECT_TRUE(p.JoursLibresDef[TypeDemiJournee::Matin].IsEmpty());
    EXPECT_EQ(Jours(p.JoursLibresDef[TypeDemiJournee::ApresMidi]), c.apresMidiLibres);
    EXPECT_EQ(Niveaux(p.NiveauxParDefaut), c.niveaux);
    EXPECT_EQ(p.CriteresMeilleurePlaceDef.size(), c.criteres);
    // The criteria depend on the country alone: the product is not passed, and both rows of FRANCE
    // expect 13 of them.
    EXPECT_EQ(p.CriteresMeilleurePlaceDef, CriteresMeilleurePlaceParDefaut(c.pays));
    EXPECT_EQ(p.EcreterPonderation, c.ecreter);
    EXPECT_EQ(p.GestionGAEVDansBrelcam, c.gaev);
    EXPECT_EQ(p.DureeDAlerteMemoEleve, c.alerteMemo);
    EXPECT_FALSE(p.TravailEnCyclePossible);
    // primary against secondary, in every country
    const bool prim = c.produit == POV_BRELCAMPRIM;
    // These three follow the product and not the country: ALLEMAGNE with POV_BRELCAMPRIM expects
    // the same values as FRANCE with it.
    EXPECT_EQ(p.GestionModuleInscriptions, prim);
    EXPECT_EQ(p.GestionNotationParDefaut, !prim);
    EXPECT_EQ(p.GestionNiveauxCECRL, !prim);
  }
}

// The common defaults in full, and what ITALIE changes besides.
TEST(ParametresSelonPays, DefautsCommunsEtItalie) {
  // One record serves the whole test and is initialised again for each country without being
  // cleared in between. The order of the calls matters, since each group of checks also shows that
  // the values of the previous country are gone.
  TypeParametresSelonPays p;
  InitialiserParametresSelonPays(p, ANGLETERRE, POV_VELMO);
  EXPECT_FALSE(p.RegrouperAutourDemiPensionDef);
  EXPECT_TRUE(p.CompterTrousAutourDPProfDef && p.CompterTrousAutourDPClasseDef);
  EXPECT_FALSE(p.EtalerCoursSurSemaineDef);
  EXPECT_EQ(p.OptionsCalculDef.Poids, (std::array<int32_t, 11>{10, 30, -10, -10, -200, 50, 15, 30, -20, -70, -30}));
  // -200 occurs once in the weights, at index 4, so this check ties DemiHeureStupide to that
  // position.
  EXPECT_EQ(p.OptionsCalculDef[TypeGenreOption::DemiHeureStupide], -200);
  EXPECT_EQ(p.OptionsVPDef, (TypeOptionsValeurPlace{cVpLimiterMorcellement, cVpFilsPondererParties,
                                                    cVpMorcellementIgnoreMidi, cVpRess1xParPere}));
  EXPECT_EQ(p.TailleNumeroNationalEleve, 13);
  EXPECT_DOUBLE_EQ(p.QuotiteProfesseurParDefautDef, 18.0 / 24);
  EXPECT_EQ(p.NombreSemainesParDefaut, 36);
  EXPECT_FALSE(p.VerrouillageActifDef);
  // std::array deduces its element type only when the arguments share one type, so giving one of
  // these fields another type would break the build here.
  EXPECT_EQ((std::array{p.NbCyclesT1, p.NbCyclesT2, p.NbCyclesS1}), (std::array{12, 12, 18}));
  EXPECT_EQ(p.OptionsSecondairesEtalementCours.Regroupement, -10);
  EXPECT_EQ(p.OptionsSecondairesEtalementCours.JourneeLibre, -50);
  EXPECT_TRUE(p.OptionsSecondairesEtalementCours.EtatCoche);
  // The marks are converted to double to be compared with plain numbers.
  EXPECT_EQ(double(p.BaremeNotationParDefaut), 20);
  EXPECT_EQ(double(p.NoteSeuilParDefaut), 10);
  EXPECT_EQ(p.NotationParDefaut, TypeGenreNotation::Trimestrielle);
  const bool vrais[] = {p.GestionEntrepriseParDefaut,
                        p.ImprimerMoyenneGenerale,
                        p.GestionIntendanceParDefaut,
                        p.GestionPunition,
                        p.GestionCompetences,
                        p.GestionPeriscolaire,
                        p.GestionCahierDeTexte,
                        p.GestionDecrochage,
                        p.GestionDemandes,
                        p.GestionIncidents,
                        p.GestionTutoratParDefaut};
  for (const bool v : vrais) EXPECT_TRUE(v);
  const bool faux[] = {p.AutoriserSaisieAbsencesOuvertes,
                       p.ReglementAbsencesEtRetardsAuto,
                       p.ConvocationAutomatiqueSurAbsence,
                       p.ConvocationAutomatiqueSurAbsencePourTousLesCours,
                       p.AfficherMoyenneAnnuelleDesServices,
                       p.VerrouillerCDTVises,
                       p.AutorisationProfASupprimerAbsenceVS,
                       p.ReglerAdminAbsDElevesSortis,
                       p.SaisirLesAbsencesParDJ,
                       p.GestionParcoursDExcellence,
                       p.GestionRetardDeService,
                       p.NePasValiderNiveauxIntermediairesCompetence};
  for (const bool f : faux) EXPECT_FALSE(f);
  EXPECT_EQ(p.TailleMaxDocJointEtablissement, 1024);
  EXPECT_EQ(p.NombreValeursCriteresNiveauScolaire, 3);
  EXPECT_EQ(p.ChoixOptimisationsProfs, (TypeListePrioOptim{tcoDJLibres, tcoTrous, tcoIsoles}));
  EXPECT_EQ(p.ChoixOptimisationsClasses, p.ChoixOptimisationsProfs);

  InitialiserParametresSelonPays(p, ITALIE, POV_VELMO);
  // Against the common weights only indexes 1 to 5 change: 30, -10, -10, -200, 50 become -10,
  // -100, -100, -100, -50.
  EXPECT_EQ(p.OptionsCalculDef.Poids, (std::array<int32_t, 11>{10, -10, -100, -100, -100, -50, 15, 30, -20, -70, -30}));
  // ITALIE drops cVpLimiterMorcellement from the common set and keeps the other three options.
  EXPECT_EQ(p.OptionsVPDef,
            (TypeOptionsValeurPlace{cVpFilsPondererParties, cVpMorcellementIgnoreMidi, cVpRess1xParPere}));
  // False for an OR means that both fields are false, and true for the AND below that both are
  // true; each of the four is the reverse of what ANGLETERRE gave.
  EXPECT_FALSE(p.CompterTrousAutourDPProfDef || p.CompterTrousAutourDPClasseDef);
  EXPECT_TRUE(p.EtalerCoursSurSemaineDef && p.VerrouillageActifDef);
  EXPECT_EQ(p.QuotiteProfesseurParDefautDef, 0);
  EXPECT_EQ((std::array{p.TailleNumeroNationalEleve, p.NombreSemainesParDefaut, p.NbCyclesT1, p.NbCyclesT2,
                        p.NbCyclesS1, p.TailleMaxDocJointEtablissement}),
            (std::array{16, 33, 14, 14, 20, 2048}));
  EXPECT_EQ(p.OptionsSecondairesEtalementCours.Regroupement, 30);
  EXPECT_FALSE(p.OptionsSecondairesEtalementCours.EtatCoche);
  EXPECT_EQ(double(p.BaremeNotationParDefaut), 10);
  EXPECT_EQ(double(p.NoteSeuilParDefaut), 6);
  EXPECT_EQ(p.NotationParDefaut, TypeGenreNotation::Semestrielle);
  EXPECT_TRUE(p.AutoriserSaisieAbsencesOuvertes && p.ConvocationAutomatiqueSurAbsencePourTousLesCours &&
              p.AfficherMoyenneAnnuelleDesServices && p.VerrouillerCDTVises && p.ReglerAdminAbsDElevesSortis &&
              p.GestionRetardDeService && p.AutorisationProfASupprimerAbsenceVS);
  EXPECT_FALSE(p.GestionEntrepriseParDefaut || p.ImprimerMoyenneGenerale || p.GestionIntendanceParDefaut);
  EXPECT_EQ(p.NombreValeursCriteresNiveauScolaire, 4);
  // Teachers and classes no longer share one list as they do in the common defaults. tcoAucun
  // fills the places left over, so the lists still have three entries.
  EXPECT_EQ(p.ChoixOptimisationsProfs, (TypeListePrioOptim{tcoTrous, tcoIsoles, tcoAucun}));
  EXPECT_EQ(p.ChoixOptimisationsClasses, (TypeListePrioOptim{tcoMemesHoraires, tcoAucun, tcoAucun}));
  EXPECT_EQ(p.CriteresMeilleurePlaceDef.front(), cCritereJourPenaliseIncomp2j);
  EXPECT_EQ(p.CriteresMeilleurePlaceDef.back(), cCritereMorcellementPur);

  // France's own changes for the secondary product
  InitialiserParametresSelonPays(p, FRANCE, POV_VELMO);
  EXPECT_TRUE(p.GestionParcoursDExcellence);
  EXPECT_FALSE(p.SaisirLesAbsencesParDJ || p.NePasValiderNiveauxIntermediairesCompetence);
  // The same country with the other product reverses the checks just above:
  // GestionParcoursDExcellence, true a moment ago, must be false again.
  InitialiserParametresSelonPays(p, FRANCE, POV_BRELCAMPRIM);
  EXPECT_TRUE(p.SaisirLesAbsencesParDJ && p.NePasValiderNiveauxIntermediairesCompetence &&
              p.AutorisationProfASupprimerAbsenceVS);
  EXPECT_FALSE(p.GestionParcoursDExcellence);

  // Init leaves an empty record and not the common defaults. The previous call had set 12 places,
  // the code 33 and the afternoons 2 and 5, so these checks would fail if Init did nothing.
  p.Init();
  EXPECT_EQ(p.PlacesParSequenceDef, 0u);
  EXPECT_TRUE(p.IndicatifTelephoniqueDef.isEmpty() && p.CriteresMeilleurePlaceDef.empty());
  EXPECT_TRUE(p.JoursLibresDef[TypeDemiJournee::ApresMidi].IsEmpty() && p.NiveauxParDefaut.EstVide());
  EXPECT_FALSE(p.GestionPunition);
}

TEST(ParametresSelonPays, CriteresDeLaMeilleurePlace) {
  const std::vector<TypeChampMP> autres = CriteresMeilleurePlaceParDefaut(FRANCE);
  // Vectors compare element by element, so the order counts as much as the content.
  EXPECT_EQ(autres, (std::vector<TypeChampMP>{cCritereJourPenaliseIncomp2j, cCritereMorcellement, cCritereTrousImpairs,
                                              cCritereDemarrageHeurePleine, cCritereCousinsIndesirablesMemeMatiere,
                                              cCritereTrousQuinzaine, cCritereNbTrous, cCritereEquilibrageServices,
                                              cCritereMemeMatiereMemeHoraire, cCritereDistanceCousinsMemeMatiere,
                                              cCritereDjEntamees, cCritereVoeux, cCritereMorcellementPur}));
  EXPECT_EQ(CriteresMeilleurePlaceParDefaut(USA), autres);
  // ITALIE has 12 criteria against 13, without cCritereEquilibrageServices. The first and last
  // stay the same, while cCritereMorcellement goes from second to seventh and cCritereDjEntamees
  // rises from eleventh to sixth.
  EXPECT_EQ(CriteresMeilleurePlaceParDefaut(ITALIE),
            (std::vector<TypeChampMP>{cCritereJourPenaliseIncomp2j, cCritereTrousImpairs, cCritereDemarrageHeurePleine,
                                      cCritereTrousQuinzaine, cCritereNbTrous, cCritereDjEntamees, cCritereMorcellement,
                                      cCritereCousinsIndesirablesMemeMatiere, cCritereMemeMatiereMemeHoraire,
                                      cCritereDistanceCousinsMemeMatiere, cCritereVoeux, cCritereMorcellementPur}));
}

}  // namespace
}  // namespace orvane
