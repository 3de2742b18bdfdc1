// In-place input of a duration or a time of day. The text typed freely
// (8, 830, 0830, 8h30, 8:30, 8 h 30; 1,5 in hundredths of an hour; a count
// of steps) is read by TSaisieHoraire::ValiderSaisie when the input ends; a
// badly formed or out of range text shows its message and the input goes
// on with its first text.
//
//   TypeDuree heure = 8.5 / 24;
//   QString texte;
//   if (SaisirDureeSurControle(panneau, false, nullptr, touche, heure, texte)) panneau->SetText(texte);
//
// Main thread only; the reading of the text is a plain function.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/values/durees.h"
#include "ui/controls/saisie_en_place.h"

#include <QString>

#include <bit>
#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SFormatSaisieDureeInvalide, "La valeur saisie n'a pas le format attendu");
OV_TEXTE_RESSOURCE(SHeureHorsLimite, "L'heure doit être comprise entre %s et %s");
OV_TEXTE_RESSOURCE(SDureeHorsLimite, "La durée doit être comprise entre %s et %s.");

// How a duration is typed and shown, one byte of bits.
enum TypeOptionSaisieDuree : uint8_t {
  // Hours with hundredths (1,50 is one hour and a half).
  SD_EnCentieme,
  // A time of day: left-aligned, "hh:nn", messages about an hour.
  SD_TraitementHeure,
  // An empty text is accepted.
  SD_AutoriserValeurVide,
  // An empty text is accepted and stands for the undefined duration.
  SD_AutoriserValeurIndefinie,
  // A number of steps of a given length.
  SD_EnSequence,
};
using TypeOptionsSaisieDuree = uint8_t;
constexpr TypeOptionsSaisieDuree OptionSaisieDuree(TypeOptionSaisieDuree option) {
  return static_cast<TypeOptionsSaisieDuree>(1u << option);
}
constexpr bool AvecOption(TypeOptionsSaisieDuree options, TypeOptionSaisieDuree option) {
  return (options & OptionSaisieDuree(option)) != 0;
}

// The undefined duration: the NaN whose bits are FFF8000000000000, compared
// by its bits.
inline constexpr uint64_t kBitsDureeIndefinie = 0xFFF8000000000000ull;
inline constexpr TypeDuree kDureeIndefinie = std::bit_cast<TypeDuree>(kBitsDureeIndefinie);
constexpr bool EstDureeIndefinie(TypeDuree duree) { return std::bit_cast<uint64_t>(duree) == kBitsDureeIndefinie; }

class TSaisieHoraire {
 public:
  enum TypeErreurSaisieHoraire : uint8_t { esAucune = 0, esFormatInvalide = 1, esDureeHorsLimite = 2 };

  // The largest run of digits read before the text is out of range.
  static constexpr int64_t kLimiteNombre = 35204649;

  // Reads a duration typed freely. With SD_EnCentieme, hours as a decimal
  // number (1,5 or 1.5); with SD_EnSequence alone, a decimal number of steps
  // of dureeSequence. Otherwise hours and minutes: a number alone is hours
  // when it does not start with 0 and is below the maximum in whole hours
  // (or below 100), else hhmm; minutes follow any separator. A leading sign
  // and blanks are allowed; runs of digits past kLimiteNombre are out of
  // range; the maximum itself is refused. duree is always written (0 on a
  // failure before the value is read).
  static TypeErreurSaisieHoraire ValiderSaisie(const QString& texte, TypeOptionsSaisieDuree options, TypeDuree dureeMin,
                                               TypeDuree dureeMax, TypeDuree dureeSequence, TypeDuree& duree);
};

// The settings of one duration input: the range, the step and the options.
// The field itself is the in-place text field (same keys, same focus
// rules); these settings read its text and word its refusal.
class TChampsSaisieDuree {
 public:
  TChampsSaisieDuree(TypeDuree dureeMin, TypeDuree dureeMax, TypeDuree dureeSequence, TypeOptionsSaisieDuree options);

  // The text a duration starts with: empty for the undefined duration
  // when allowed; else a count of steps ("%.2f") with SD_EnSequence and a
  // step of at least a minute, hundredths of an hour with SD_EnCentieme,
  // "hh" "h" "nn" for a time of day, hours and minutes otherwise.
  QString TexteInitial(TypeDuree duree) const;
  // With SD_EnCentieme and SD_EnSequence both: digits, ".", ",", the
  // decimal separator, "-", "+" and the control keys pass, other
  // characters are dropped. Null otherwise.
  TypeProcKeyOverride Filtre() const;
  // The message of a refusal; empty for esAucune.
  QString MessageErreur(TSaisieHoraire::TypeErreurSaisieHoraire erreur) const;

  bool FEstHeure;
  bool FVideAutorise;
  TypeDuree FDureeMax;
  TypeDuree FDureeMin;
  TypeDuree FDureeSequence;
  TypeToucheDeValidation Touche = tvAucune;
  TypeOptionsSaisieDuree FOptions;
};

// An empty text, when allowed, is valid and leaves duree unchanged;
// otherwise TSaisieHoraire::ValiderSaisie with the field's settings.
TSaisieHoraire::TypeErreurSaisieHoraire ValiderSaisieDuree(const TChampsSaisieDuree& champ, const QString& texte,
                                                           TypeDuree& duree);
// The refusal in an information box with OK, no title, waited for.
void AfficherErreurSaisieDuree(const TChampsSaisieDuree& champ, TSaisieHoraire::TypeErreurSaisieHoraire erreur);

// A duration typed in place over the rectangle of the parent (snapped to
// the list cell over a list), within ±20000 days; a refused text shows its
// message and the input goes on with the first text while the field keeps
// the focus, else it is abandoned. False when abandoned (Escape, a click
// elsewhere on a refused text, a forced end with an invalid text, another
// input running); then, or for an empty text, duree is the undefined
// duration with SD_AutoriserValeurIndefinie, else 0.
bool SaisieDureeEnPlace(QWidget* parent, const QRect& rectangle, TypeDuree dureeMin, TypeDuree dureeMax,
                        TypeDuree dureeSequence, TypeToucheDeValidation& touche, TypeDuree& duree,
                        TypeOptionsSaisieDuree options);
// A time of day from 0 to 24 hours (excluded); heure and its text
// ("hh" "h" "nn") are given back whatever the result, so callers use them
// only on true. The Boolean and the validator are ignored.
bool SaisieHeureEnPlace(QWidget* parent, const QRect& rectangle, bool ignore, TypeValidateurTouche validateur,
                        TypeToucheDeValidation& touche, TypeDuree& heure, QString& texteHeure);
// SaisieHeureEnPlace over the control's input rectangle (kind 2).
bool SaisirDureeSurControle(QWidget* controle, bool ignore, TypeValidateurTouche validateur,
                            TypeToucheDeValidation& touche, TypeDuree& heure, QString& texteHeure);

}  // namespace orvane
