// Names of the days of the week in the regional settings, counted from a
// chosen first day of the week, for column headings and lists of days.
//
//   TUtilitaireJourSemaine::JourToStr(2, 0, true);   // "lundi": Monday first, index 0
#pragma once

#include "foundation/base/objet.h"

#include <QString>

namespace orvane {

class TUtilitaireJourSemaine : public TClasseNonInstanciable {
 public:
  // The long or short name of day premierJourSemaine + indice (1 is Sunday,
  // 7 Saturday; a sum above 7 wraps once). Raises
  // EArgumentOutOfRangeException "Jour de la semaine incorrect : %d" when the
  // day is not in 1 .. 7.
  static QString JourToStr(int premierJourSemaine, int indice, bool nomLong);
};

}  // namespace orvane
