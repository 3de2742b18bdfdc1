// What the grid settings dialog of a new base does, without its widgets
// (TConfigurationGrilleHoraire): the working days from a chosen first day,
// the cycle, the length of a sequence in minutes or hours with the counts of
// sequences it allows, the steps a sequence may be cut into, and the record
// handed back. The dialog shows this state and forwards its inputs here.
//
//   TConfigurationGrilleHoraire c(parametres);   // the country's defaults
//   c.Afficher();                                // minutes, "10 séquences", "en 2"
//   c.ChangerValeur(50);                         // "en 4" no longer allowed
//   if (c.Valider()) parametres = c.Parametres();
//
// Main thread only.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/durees.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SNombreSequencesPluriel, "%d séquences");
OV_TEXTE_RESSOURCE(SNombreSequencesSingulier, "%d séquence");
OV_TEXTE_RESSOURCE(SCycleDUneSemaineDuAu, "Cycle d'une semaine (du %s au %s)");
OV_TEXTE_RESSOURCE(SAvertissementDecoupage,
                   "Le découpage en %0:d complexifie le calcul de l'emploi du temps, ne l'utilisez que si vous "
                   "devez gérer des cours en %1:d minutes");
OV_TEXTE_RESSOURCE(SAuMoinsUnJourOuvre, "Il faut au moins un jour ouvré.");

// The unit of the sequence length, as the unit combo orders them.
enum class TypeUniteDureeSequence : int8_t { Aucune = -1, Heures = 0, Minutes = 1 };

// The steps a sequence may be cut into, in the order of the dialog's radio
// buttons: "en 2" … "en 12", then "Aucun".
inline constexpr std::array<uint32_t, 6> kPasPossibles = {2, 3, 4, 6, 12, 1};

class TConfigurationGrilleHoraire {
 public:
  explicit TConfigurationGrilleHoraire(const TypeParametresGrilleNouvelleBase& parametres);

  // The working record: days, first day and cycle length live; the rest
  // from Valider on.
  const TypeParametresGrilleNouvelleBase& Parametres() const { return FParametres; }

  // The state shown when the dialog opens: the length in minutes, the
  // count and the step of the record (a step that is not one of the six
  // gives "Aucun"), the cycle.
  void Afficher();

  // --- Days. Positions count from the first day.
  bool EstOuvre(int position) const;
  // The name of the day at the position.
  QString NomJour(int position, bool nomLong) const;
  // The long names of the seven days from the first day: the first-day combo.
  QStringList JoursDepuisPremier() const;
  // Rotates the working days so that position k comes first and is worked.
  void ChangerPremierJour(int k);
  // Toggles the working day; false (nothing changed) for position 0 and
  // for positions outside 0 .. 6.
  bool BasculerJour(int position);
  // "Cycle d'une semaine (du %s au %s)": the first day and the last worked.
  QString LegendeCycleSemaine() const;

  // --- Cycle
  bool CycleHebdomadaire() const { return FCycleHebdomadaire; }
  bool MasquerFeries() const { return FMasquerFeries; }
  // Custom cycles only: the cycle length and the holidays check box.
  bool CycleModifiable() const { return !FCycleHebdomadaire; }
  void ChoisirCycle(bool hebdomadaire, bool masquerFeries);
  // "3" to "21".
  static QStringList JoursCycleOfferts();
  int PositionJoursCycle() const { return FPositionJoursCycle; }
  void ChoisirJoursCycle(int position);

  // --- Length of a sequence, as typed in its unit
  TypeUniteDureeSequence Unite() const { return FUnite; }
  // Converts the typed value to the unit and sets its range: 1 to 12 hours,
  // 30 to 720 minutes. Nothing happens when the unit does not change.
  void ChangerUnite(TypeUniteDureeSequence unite);
  int Valeur() const { return FValeur; }
  int Minimum() const { return FMinimum; }
  int Maximum() const { return FMaximum; }
  // A typed value: the counts and steps follow when it lies in the range.
  void ChangerValeur(int valeur);
  // Leaving the edit: the value clamped into the range.
  void QuitterValeur();
  TypeDuree DureeSequence() const;
  // The length in whole minutes, to the nearest.
  int64_t MinutesSequence() const;

  // --- Sequences in a day: 2 to SequencesMax, position + 2.
  int SequencesMax() const { return FSequencesMax; }
  QStringList SequencesOffertes() const;
  // -1 when no count is offered.
  int PositionSequences() const { return FPositionSequences; }
  void ChoisirSequences(int position);
  int NombreSequences() const { return FPositionSequences + 2; }
  TypeDuree DureeTotale() const { return DureeSequence() * NombreSequences(); }
  // "%d séquences" ("%d séquence" for one), a blank before a single digit.
  static QString TexteSequences(int nombre);

  // --- Step of a sequence
  // Whether the length in whole minutes divides by the step (always for 1;
  // never for other steps while the length is 0).
  bool PasAutorise(uint32_t pas) const;
  uint32_t Pas() const { return FPas; }
  // A step not allowed is not taken.
  void ChoisirPas(uint32_t pas);
  TypeDuree DureePas() const { return DureeSequence() / FPas; }
  // The warning of a step above 2, else empty.
  QString AvertissementPas() const;

  // Takes the step, cycle, count and length into the record; false when no
  // day is worked (the dialog then stays open).
  bool Valider();

 private:
  // The offered counts again from the length, keeping the chosen count
  // (the last one offered when it is gone); a step no longer allowed falls
  // back to "Aucun".
  void AppliquerDuree();

  TypeParametresGrilleNouvelleBase FParametres;
  uint32_t FSequencesInitiales;
  bool FCycleHebdomadaire = true;
  bool FMasquerFeries = true;
  int FPositionJoursCycle = 0;
  TypeUniteDureeSequence FUnite = TypeUniteDureeSequence::Aucune;
  int FValeur = 0;
  int FMinimum = 0;
  int FMaximum = 0;
  int FSequencesMax = 0;
  int FPositionSequences = -1;
  uint32_t FPas = 1;
};

}  // namespace orvane
