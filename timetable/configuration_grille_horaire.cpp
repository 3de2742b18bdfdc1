/*
 * Holds the settings between the record and the dialog. Day and cycle changes are written to
 * FParametres at once, while the step, the count and the length wait in FPas, FPositionSequences
 * and FValeur until Valider copies them. Afficher has to run after construction, because it
 * derives the unit, the range and the positions from the record. Changes of value or unit then
 * pass through AppliquerDuree, which recomputes how many sequences fit in a day, keeps or replaces
 * the chosen count and drops a step that no longer divides the length. Durations are fractions of
 * a day, so 60 minutes is 60/1440.
 */
#include "timetable/configuration_grille_horaire.h"

#include "foundation/base/format.h"
#include "foundation/values/jours_semaine.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr int kJours = 7;
constexpr int kSequencesMax = 24;
// Cycle lengths are handled as positions counted from this minimum: position 0 is 3 days and
// position 18 is 21.
constexpr int kJoursCycleMin = 3;
constexpr int kJoursCycleMax = 21;

}  // namespace

TConfigurationGrilleHoraire::TConfigurationGrilleHoraire(const TypeParametresGrilleNouvelleBase& parametres)
    : FParametres(parametres), FSequencesInitiales(parametres.SequencesParJour) {}

void TConfigurationGrilleHoraire::Afficher() {
  // On a new object this sets the 30 to 720 range but also turns the value 0 into 30, so the
  // record's length must be read after it.
  ChangerUnite(TypeUniteDureeSequence::Minutes);
  FValeur = static_cast<int>(std::clamp<int64_t>(DureeEnNombreDUnites(FParametres.DureeSequence, 1440), 0, 1 << 30));
  // The count is brought into 2 to 24 before it becomes a position: 0 gives position 0 and 30
  // gives 22. The position and the step are both set before AppliquerDuree, which checks them
  // against the length.
  FPositionSequences = std::max<int>(static_cast<int>(std::min<uint32_t>(FSequencesInitiales, kSequencesMax)), 2) - 2;
  const auto pas = std::find(kPasPossibles.begin(), kPasPossibles.end(), FParametres.PlacesParSequence);
  FPas = pas == kPasPossibles.end() ? 1 : *pas;
  AppliquerDuree();
  const TypeModeGrillesVelmo mode = FParametres.GrillesVelmoEnCycle;
  FCycleHebdomadaire = mode == TypeModeGrillesVelmo::TMG_CycleHebdomadaire;
  FMasquerFeries = mode != TypeModeGrillesVelmo::TMG_CycleAvecferies;
  const auto jours = static_cast<int64_t>(FParametres.NbJoursOuvresParcycle);
  FPositionJoursCycle = static_cast<int>(std::clamp<int64_t>(jours, kJoursCycleMin, kJoursCycleMax) - kJoursCycleMin);
}

// --- Days

bool TConfigurationGrilleHoraire::EstOuvre(int position) const {
  return position >= 0 && position < kJours && FParametres.JoursOuvres.Jours[static_cast<size_t>(position)];
}

QString TConfigurationGrilleHoraire::NomJour(int position, bool nomLong) const {
  return TUtilitaireJourSemaine::JourToStr(static_cast<int>(FParametres.PremierJourSemaine), position % kJours,
                                           nomLong);
}

QStringList TConfigurationGrilleHoraire::JoursDepuisPremier() const {
  QStringList jours;
  for (int i = 0; i < kJours; ++i) jours << NomJour(i, true);
  return jours;
}

void TConfigurationGrilleHoraire::ChangerPremierJour(int k) {
  if (k < 0 || k >= kJours) return;
  // The loop overwrites days it still has to read, hence the copy. With k = 2, new position 0
  // takes old position 2 and new position 5 takes old position 0.
  const std::array<bool, 7> avant = FParametres.JoursOuvres.Jours;
  for (int i = 0; i < kJours; ++i) {
    FParametres.JoursOuvres.Jours[static_cast<size_t>(i)] = avant[static_cast<size_t>((k + i) % kJours)];
  }
  FParametres.PremierJourSemaine += static_cast<uint32_t>(k);
  // Day numbers run from 1 to 7: first day 6 with k = 3 gives 9, which wraps to 2.
  if (FParametres.PremierJourSemaine > 7) FParametres.PremierJourSemaine -= 7;
  FParametres.JoursOuvres.Jours[0] = true;
}

bool TConfigurationGrilleHoraire::BasculerJour(int position) {
  if (position <= 0 || position >= kJours) return false;
  bool& jour = FParametres.JoursOuvres.Jours[static_cast<size_t>(position)];
  jour = !jour;
  // In a weekly cycle the record's cycle length is the number of worked days, so a toggle has to
  // count them again.
  ChoisirJoursCycle(FPositionJoursCycle);
  return true;
}

QString TConfigurationGrilleHoraire::LegendeCycleSemaine() const {
  int dernier = kJours - 1;
  while (dernier > 0 && !EstOuvre(dernier)) --dernier;
  return Format(SCycleDUneSemaineDuAu, {NomJour(0, true), NomJour(dernier, true)});
}

// --- Cycle

void TConfigurationGrilleHoraire::ChoisirCycle(bool hebdomadaire, bool masquerFeries) {
  FCycleHebdomadaire = hebdomadaire;
  FMasquerFeries = masquerFeries;
  if (hebdomadaire) {
    FParametres.GrillesVelmoEnCycle = TypeModeGrillesVelmo::TMG_CycleHebdomadaire;
  } else {
    FParametres.GrillesVelmoEnCycle =
        masquerFeries ? TypeModeGrillesVelmo::TMG_CycleSansFeries : TypeModeGrillesVelmo::TMG_CycleAvecferies;
  }
  ChoisirJoursCycle(FPositionJoursCycle);
}

QStringList TConfigurationGrilleHoraire::JoursCycleOfferts() {
  QStringList jours;
  for (int n = kJoursCycleMin; n <= kJoursCycleMax; ++n) jours << QString::number(n);
  return jours;
}

void TConfigurationGrilleHoraire::ChoisirJoursCycle(int position) {
  // The position is kept in a weekly cycle too, so that returning to a custom cycle finds the
  // chosen length again. An index of -1 from an empty combo becomes position 0.
  FPositionJoursCycle = std::clamp(position, 0, kJoursCycleMax - kJoursCycleMin);
  if (CycleModifiable()) {
    FParametres.NbJoursOuvresParcycle = static_cast<uint32_t>(FPositionJoursCycle + kJoursCycleMin);
  } else {
    FParametres.NbJoursOuvresParcycle = static_cast<uint32_t>(
        std::count(FParametres.JoursOuvres.Jours.begin(), FParametres.JoursOuvres.Jours.end(), true));
  }
}

// --- Length of a sequence

void TConfigurationGrilleHoraire::ChangerUnite(TypeUniteDureeSequence unite) {
  if (unite == FUnite || unite == TypeUniteDureeSequence::Aucune) return;
  FUnite = unite;
  if (unite == TypeUniteDureeSequence::Heures) {
    // minutes to the nearest hour, halves up
    FValeur = std::max((std::max(FValeur, 0) + 30) / 60, 1);
    FMinimum = 1;
    FMaximum = 12;
  } else {
    // The cap keeps the multiplication within an int. 2 hours gives 120 minutes; in the other
    // direction 90 minutes gives 2 hours and 20 minutes is raised to 1 hour.
    FValeur = std::max(std::min(FValeur, 1 << 20) * 60, 30);
    FMinimum = 30;
    FMaximum = 720;
  }
  AppliquerDuree();
}

void TConfigurationGrilleHoraire::ChangerValeur(int valeur) {
  // Stored even when out of range, so that QuitterValeur can clamp what was typed; the counts and
  // the step keep their last state until then.
  FValeur = valeur;
  if (valeur >= FMinimum && valeur <= FMaximum) AppliquerDuree();
}

void TConfigurationGrilleHoraire::QuitterValeur() { ChangerValeur(std::clamp(FValeur, FMinimum, FMaximum)); }

TypeDuree TConfigurationGrilleHoraire::DureeSequence() const {
  return FUnite == TypeUniteDureeSequence::Heures ? FValeur / 24.0 : FValeur / 1440.0;
}

int64_t TConfigurationGrilleHoraire::MinutesSequence() const { return DureeEnNombreDUnites(DureeSequence(), 1440); }

void TConfigurationGrilleHoraire::AppliquerDuree() {
  // With no current position the record's count is tried again. At 120 minutes 12 sequences fit: a
  // count of 10 is kept at position 8, while 14 falls to 12, position 10.
  const int garder = FPositionSequences >= 0 ? NombreSequences() : static_cast<int>(FSequencesInitiales);
  const TypeDuree duree = DureeSequence();
  // A length of 0 or less fits any number of times: the 24 sequences.
  FSequencesMax = duree > 0 ? std::min(kSequencesMax, NombreDeDureesDansDuree(1, duree)) : kSequencesMax;
  if (FSequencesMax < 2) {
    FPositionSequences = -1;
  } else {
    FPositionSequences = (garder >= 2 && garder <= FSequencesMax ? garder : FSequencesMax) - 2;
  }
  if (!PasAutorise(FPas)) FPas = 1;
}

// --- Sequences

QStringList TConfigurationGrilleHoraire::SequencesOffertes() const {
  QStringList textes;
  for (int n = 2; n <= FSequencesMax; ++n) textes << TexteSequences(n);
  return textes;
}

void TConfigurationGrilleHoraire::ChoisirSequences(int position) {
  if (position >= 0 && position <= FSequencesMax - 2) FPositionSequences = position;
}

QString TConfigurationGrilleHoraire::TexteSequences(int nombre) {
  const QString texte = Format(nombre == 1 ? SNombreSequencesSingulier : SNombreSequencesPluriel, {nombre});
  return nombre < 10 ? u' ' + texte : texte;
}

// --- Step

bool TConfigurationGrilleHoraire::PasAutorise(uint32_t pas) const {
  if (pas == 1) return true;
  const int64_t minutes = MinutesSequence();
  // The test for 0 comes first because it protects the modulo. 50 minutes allows 2 but not 3, 4, 6
  // or 12.
  return pas != 0 && minutes > 0 && minutes % pas == 0;
}

void TConfigurationGrilleHoraire::ChoisirPas(uint32_t pas) {
  if (PasAutorise(pas) && std::find(kPasPossibles.begin(), kPasPossibles.end(), pas) != kPasPossibles.end()) {
    FPas = pas;
  }
}

QString TConfigurationGrilleHoraire::AvertissementPas() const {
  if (FPas <= 2) return {};
  const auto pas = static_cast<int64_t>(FPas);
  return Format(SAvertissementDecoupage, {pas, MinutesSequence() / pas});
}

bool TConfigurationGrilleHoraire::Valider() {
  FParametres.PlacesParSequence = FPas;
  ChoisirCycle(FCycleHebdomadaire, FMasquerFeries);
  FParametres.NbJoursOuvresParcycle = static_cast<uint32_t>(FPositionJoursCycle + kJoursCycleMin);
  // Position -1 would read as a count of 1, so the record then keeps the count it had.
  if (FPositionSequences >= 0) FParametres.SequencesParJour = static_cast<uint32_t>(NombreSequences());
  FParametres.DureeSequence = DureeSequence();
  const auto& jours = FParametres.JoursOuvres.Jours;
  return std::find(jours.begin(), jours.end(), true) != jours.end();
}

}  // namespace orvane
