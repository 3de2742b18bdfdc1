/*
 * Plays a user's actions on the grid settings dialog and reads back what it would show or save.
 * Tests start from Ouverte or from parameters of their own, make changes through the Changer and
 * Choisir calls, then check the getters or Parametres. Durations are held as fractions of a day,
 * so 55 minutes is 55/1440. The sequence's duration drives the rest: changing it moves the limit
 * on the count and the allowed steps, and a choice that no longer fits is replaced.
 */
#include "timetable/configuration_grille_horaire.h"

#include "timetable/parametres_grille_nouvelle_base.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvane {
namespace {

using U = TypeUniteDureeSequence;

// The dialog as it opens on the defaults of a country.
TConfigurationGrilleHoraire Ouverte(TypePaysDistribution pays = FRANCE, TypeProduitOrvane produit = POV_VELMO) {
  TypeParametresGrilleNouvelleBase p{};
  InitSelonPays(p, pays, produit);
  TConfigurationGrilleHoraire c(p);
  c.Afficher();
  return c;
}

// Keeps the order of kPasPossibles, where 1 ("Aucun") comes last, so the expected lists end with
// 1.
std::vector<uint32_t> PasAutorises(const TConfigurationGrilleHoraire& c) {
  std::vector<uint32_t> pas;
  for (const uint32_t s : kPasPossibles) {
    if (c.PasAutorise(s)) pas.push_back(s);
  }
  return pas;
}

TEST(ConfigurationGrilleHoraire, OuvertureSurLesDefauts) {
  const TConfigurationGrilleHoraire c = Ouverte();
  EXPECT_EQ(c.Unite(), U::Minutes);
  EXPECT_EQ(c.Valeur(), 60);
  EXPECT_EQ((std::array{c.Minimum(), c.Maximum()}), (std::array{30, 720}));
  EXPECT_EQ(c.NombreSequences(), 10);
  // The position counts from the list's first entry, which is 2 sequences, so 10 stands at
  // position 8.
  EXPECT_EQ(c.SequencesOffertes()[c.PositionSequences()], u"10 séquences"_qs);
  EXPECT_EQ(c.Pas(), 2u);
  EXPECT_DOUBLE_EQ(c.DureeTotale() * 24, 10);
  EXPECT_DOUBLE_EQ(c.DureePas() * 1440, 30);
  EXPECT_EQ(c.AvertissementPas(), QString());
  EXPECT_TRUE(c.CycleHebdomadaire());
  EXPECT_TRUE(c.MasquerFeries());
  EXPECT_FALSE(c.CycleModifiable());
  EXPECT_EQ(c.JoursCycleOfferts()[c.PositionJoursCycle()], u"6"_qs);
  EXPECT_EQ(c.JoursDepuisPremier().front(), u"lundi"_qs);
  EXPECT_EQ(c.LegendeCycleSemaine(), u"Cycle d'une semaine (du lundi au samedi)"_qs);

  // a step that is not one of the six, a count beyond 24: "Aucun", the last count
  TypeParametresGrilleNouvelleBase p = c.Parametres();
  p.PlacesParSequence = 5;
  p.SequencesParJour = 40;
  p.DureeSequence = 55.0 / 1440;
  p.NbJoursOuvresParcycle = 1;
  p.GrillesVelmoEnCycle = TypeModeGrillesVelmo::TMG_CycleAvecferies;
  TConfigurationGrilleHoraire autre(p);
  autre.Afficher();
  EXPECT_EQ(autre.Pas(), 1u);
  EXPECT_EQ(autre.NombreSequences(), 24);
  EXPECT_EQ(autre.PositionJoursCycle(), 0);
  EXPECT_FALSE(autre.CycleHebdomadaire() || autre.MasquerFeries());
}

// The count is limited to what fits in 24 hours, and to 24: 55 minutes would fit 26 times but
// gives 24, 90 gives 16. The initial 10 is kept while it fits and otherwise drops to the limit, 8
// for 180 minutes.
TEST(ConfigurationGrilleHoraire, SequencesOffertesSelonLaDuree) {
  const struct {
    int minutes;
    int maximum;
    int garde;  // the count kept from 10
  } cas[] = {{55, 24, 10}, {60, 24, 10}, {90, 16, 10}, {180, 8, 8}, {720, 2, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.minutes);
    TConfigurationGrilleHoraire g = Ouverte();
    g.ChangerValeur(c.minutes);
    EXPECT_EQ(g.SequencesMax(), c.maximum);
    // One entry fewer than the limit, since the list starts at 2.
    EXPECT_EQ(g.SequencesOffertes().size(), c.maximum - 1);
    EXPECT_EQ(g.SequencesOffertes().front(), u" 2 séquences"_qs);
    EXPECT_EQ(g.NombreSequences(), c.garde);
  }
  EXPECT_EQ(TConfigurationGrilleHoraire::TexteSequences(1), u" 1 séquence"_qs);
  EXPECT_EQ(TConfigurationGrilleHoraire::TexteSequences(12), u"12 séquences"_qs);
  // a value out of the range changes nothing until the edit is left
  TConfigurationGrilleHoraire g = Ouverte();
  g.ChangerValeur(1000);
  EXPECT_EQ(g.SequencesMax(), 24);
  g.QuitterValeur();
  // Leaving the edit brings 1000 down to the upper bound of 720, and only then does the limit
  // move: 1440 / 720 = 2.
  EXPECT_EQ(g.Valeur(), 720);
  EXPECT_EQ(g.SequencesMax(), 2);
}

// Minutes go to the nearest hour: 90 is 1.5 and gives 2, 89 is 1.48 and gives 1. 30 minutes gives
// 1, the least value allowed in hours.
TEST(ConfigurationGrilleHoraire, ChangementDUnite) {
  const struct {
    U vers;
    int avant;
    int apres;
    int minimum;
    int maximum;
  } cas[] = {
      {U::Heures, 90, 2, 1, 12},
      {U::Heures, 30, 1, 1, 12},
      {U::Heures, 89, 1, 1, 12},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.avant);
    TConfigurationGrilleHoraire g = Ouverte();
    g.ChangerValeur(c.avant);
    g.ChangerUnite(c.vers);
    EXPECT_EQ(g.Valeur(), c.apres);
    EXPECT_EQ((std::array{g.Minimum(), g.Maximum()}), (std::array{c.minimum, c.maximum}));
  }
  TConfigurationGrilleHoraire g = Ouverte();
  g.ChangerUnite(U::Heures);
  g.ChangerValeur(2);
  EXPECT_DOUBLE_EQ(g.DureeSequence() * 24, 2);
  EXPECT_EQ(g.SequencesMax(), 12);
  g.ChangerUnite(U::Minutes);
  EXPECT_EQ(g.Valeur(), 120);
  // the same unit again: nothing converted
  g.ChangerUnite(U::Minutes);
  EXPECT_EQ(g.Valeur(), 120);
}

// In these cases a step is allowed when it cuts the sequence into whole minutes: 30 takes 2, 3 and
// 6, but not 4 (7.5) or 12 (2.5). 1 is allowed throughout.
TEST(ConfigurationGrilleHoraire, PasSelonLaDuree) {
  const struct {
    int minutes;
    std::vector<uint32_t> autorises;
  } cas[] = {
      {50, {2, 1}}, {60, {2, 3, 4, 6, 12, 1}}, {45, {3, 1}}, {55, {1}}, {30, {2, 3, 6, 1}},
  };
  for (const auto& c : cas) {
    TConfigurationGrilleHoraire g = Ouverte();
    g.ChangerValeur(c.minutes);
    EXPECT_EQ(PasAutorises(g), c.autorises) << c.minutes;
  }
  // a chosen step no longer allowed falls back to "Aucun"
  TConfigurationGrilleHoraire g = Ouverte();
  g.ChoisirPas(4);
  EXPECT_EQ(g.Pas(), 4u);
  EXPECT_EQ(g.AvertissementPas(),
            u"Le découpage en 4 complexifie le calcul de l'emploi du temps, ne l'utilisez que si vous devez gérer des "
            u"cours en 15 minutes"_qs);
  // 50 / 4 is 12.5, so the step goes back to 1 and its warning disappears. ChoisirPas(3) is then
  // ignored for the same reason.
  g.ChangerValeur(50);
  EXPECT_EQ(g.Pas(), 1u);
  EXPECT_EQ(g.AvertissementPas(), QString());
  g.ChoisirPas(3);
  EXPECT_EQ(g.Pas(), 1u);
  g.ChoisirPas(2);
  EXPECT_DOUBLE_EQ(g.DureePas() * 1440, 25);
}

TEST(ConfigurationGrilleHoraire, PremierJourEtJoursOuvres) {
  TConfigurationGrilleHoraire g = Ouverte();
  // Wednesday first, Monday to Saturday worked before
  g.ChangerPremierJour(2);
  // Days are numbered with Sunday as 1, and the argument is an offset from the current first day:
  // Monday (2) plus 2 gives Wednesday (4).
  EXPECT_EQ(g.Parametres().PremierJourSemaine, 4u);
  // The flags are counted from the first day and turn with it: index 0 is now Wednesday, and the
  // one false entry, index 4, is still Sunday.
  EXPECT_EQ(g.Parametres().JoursOuvres.Jours, (std::array<bool, 7>{true, true, true, true, false, true, true}));
  EXPECT_EQ(g.JoursDepuisPremier().front(), u"mercredi"_qs);
  EXPECT_EQ(g.LegendeCycleSemaine(), u"Cycle d'une semaine (du mercredi au mardi)"_qs);
  // past Saturday the first day wraps; the new first day is always worked
  g.ChangerPremierJour(4);
  EXPECT_EQ(g.Parametres().PremierJourSemaine, 1u);
  EXPECT_TRUE(g.EstOuvre(0));
  EXPECT_EQ(g.NomJour(0, true), u"dimanche"_qs);

  TConfigurationGrilleHoraire h = Ouverte();
  // Refused for the first day and for 7, outside 0 to 6. Position 5 is Saturday, whose removal
  // takes the weekly cycle from 6 days to 5.
  EXPECT_FALSE(h.BasculerJour(0));
  EXPECT_FALSE(h.BasculerJour(7));
  EXPECT_TRUE(h.BasculerJour(5));
  EXPECT_FALSE(h.EstOuvre(5));
  EXPECT_EQ(h.Parametres().NbJoursOuvresParcycle, 5u);
  EXPECT_EQ(h.LegendeCycleSemaine(), u"Cycle d'une semaine (du lundi au vendredi)"_qs);
}

TEST(ConfigurationGrilleHoraire, CycleEtValidation) {
  const struct {
    bool hebdomadaire;
    bool masquer;
    TypeModeGrillesVelmo mode;
  } cas[] = {
      {true, false, TypeModeGrillesVelmo::TMG_CycleHebdomadaire},
      {false, false, TypeModeGrillesVelmo::TMG_CycleAvecferies},
      {false, true, TypeModeGrillesVelmo::TMG_CycleSansFeries},
  };
  for (const auto& c : cas) {
    TConfigurationGrilleHoraire g = Ouverte();
    g.ChoisirCycle(c.hebdomadaire, c.masquer);
    EXPECT_EQ(g.CycleModifiable(), !c.hebdomadaire);
    g.ChoisirJoursCycle(7);  // "10"
    // In the weekly cycle the parameters keep the 6 worked days despite the choice of 10; it is
    // Valider that writes the 10 there.
    EXPECT_EQ(g.Parametres().NbJoursOuvresParcycle, c.hebdomadaire ? 6u : 10u);
    g.ChangerValeur(55);
    // A position, not a count: 3 in a list that starts at 2 means 5 sequences. ChoisirPas takes
    // the step itself.
    g.ChoisirSequences(3);
    g.ChoisirPas(1);
    ASSERT_TRUE(g.Valider());
    const TypeParametresGrilleNouvelleBase& p = g.Parametres();
    EXPECT_EQ(p.GrillesVelmoEnCycle, c.mode);
    EXPECT_EQ(p.NbJoursOuvresParcycle, 10u);
    EXPECT_EQ(p.SequencesParJour, 5u);
    EXPECT_EQ(p.PlacesParSequence, 1u);
    EXPECT_DOUBLE_EQ(p.DureeSequence * 1440, 55);
  }
  // the first day cannot be removed, but a first day off can be moved away
  TypeParametresGrilleNouvelleBase p{};
  p.PremierJourSemaine = 2;
  TConfigurationGrilleHoraire g(p);
  g.Afficher();
  // Monday comes first but is not worked, so Valider refuses; moving on to Tuesday makes that day
  // worked.
  EXPECT_FALSE(g.Valider());
  g.ChangerPremierJour(1);
  EXPECT_TRUE(g.Valider());
}

}  // namespace
}  // namespace orvane
