// In-place input of a time of day (hours and minutes) over a control. The
// text typed (8, 830, 0830, 8h30, 8:30, 8 h 30) is read by
// TSaisieHoraire::ValiderSaisie when the input ends; a badly formed or out
// of range text shows its message and the input goes on with its first
// text.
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

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SFormatSaisieDureeInvalide, "La valeur saisie n'a pas le format attendu");
OV_TEXTE_RESSOURCE(SHeureHorsLimite, "L'heure doit être comprise entre %s et %s");

class TSaisieHoraire {
 public:
  enum TypeErreurSaisieHoraire : uint8_t { esAucune = 0, esFormatInvalide = 1, esDureeHorsLimite = 2 };

  // Reads hours and minutes: a number alone is hours when it does not start
  // with 0 and is below the maximum in whole hours (or below 100), else
  // hhmm; minutes follow any separator. The maximum itself is refused.
  // duree is always written (0 on a failure).
  static TypeErreurSaisieHoraire ValiderSaisie(const QString& texte, TypeDuree dureeMin, TypeDuree dureeMax,
                                               TypeDuree& duree);
};

// A time of day over the control's input rectangle (kind 2); the two
// arguments after the control are accepted and ignored. texteHeure is the
// time as "hh:nn", also on a failure.
bool SaisirDureeSurControle(QWidget* controle, bool ignore, TypeValidateurTouche validateur,
                            TypeToucheDeValidation& touche, TypeDuree& heure, QString& texteHeure);

// The message of a refused time text; empty when it is accepted.
QString ControlerHeure(const QString& texte);

}  // namespace orvane
