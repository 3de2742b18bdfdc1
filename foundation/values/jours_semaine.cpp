/*
 * Finds a weekday's name in the current regional settings from a first day and an offset.
 */
#include "foundation/values/jours_semaine.h"

#include "foundation/base/exceptions.h"
#include "foundation/values/reglages_regionaux.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SJourSemaineIncorrect, "Jour de la semaine incorrect : %d");

QString TUtilitaireJourSemaine::JourToStr(int premierJourSemaine, int indice, bool nomLong) {
  int jour = premierJourSemaine + indice;
  // First day 7 with index 1 gives 8, hence 1, Sunday; 15 becomes 8 and is refused.
  if (jour > 7) jour -= 7;
  if (jour < 1 || jour > 7) throw EArgumentOutOfRangeException(SJourSemaineIncorrect, {jour});
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  return nomLong ? reglages.LongDayNames[jour - 1] : reglages.ShortDayNames[jour - 1];
}

}  // namespace orvane
