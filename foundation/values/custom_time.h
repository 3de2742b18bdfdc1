// Texts of times of day and of amounts of time: hours and minutes ("10h15"),
// hundredths of an hour ("10,25"), minute counts ("1 000h00").
//
// The separators are read once, at first use: the hours-minutes separator is
// the letter "h", the hundredths separator the decimal separator of the
// regional settings at that moment (so the program sets its regional settings
// before). Reentrant; the state is never written again.
//
//   TCustomTime::HeureEnChaine(1025, false, true, QString());   // 10h15
//   TCustomTime::MinuteToString(-125, false);                    // -2h05
#pragma once

#include "foundation/base/objet.h"
#include "foundation/values/date_time.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TCustomTime : public TClasseNonInstanciable {
 public:
  // The layouts of the formatting operations of durations.
  enum TypeFormatHeure { FH_HeuresMinutesSecondes, FH_HeuresMinutes, FH_CentiemesHeures };

  // "h".
  static const QString& SeparateurHeure();
  // The decimal separator of the regional settings at first use.
  static const QString& SeparateurCentiemes();
  // "mn".
  static const QString& UniteMinute();
  // "s".
  static const QString& LettreSecondes();

  // A time in hundredths of an hour as hours, separator and two digits: the
  // minutes (hundredths rounded to the nearest minute) or, with enCentiemes,
  // the hundredths. Without format there is no separator; with it the
  // separator is the decimal separator for hundredths, else carSepar, or "h"
  // when carSepar is empty. A negative time gets a leading "-".
  static QString HeureEnChaine(int32_t heureCentieme, bool enCentiemes, bool format, const QString& carSepar);

  // Minutes as hours, "h" and two-digit minutes (125: 2h05); with
  // avecSepMilliers the hours are grouped by thousands with a blank.
  static QString MinuteToString(int32_t minutes, bool avecSepMilliers);

  // Minutes in hundredths of an hour, rounded to the nearest (90: 150, 59: 98).
  static int32_t MinuteToCentihour(int32_t minutes);

  // Hundredths of an hour as hours, decimal separator and two digits (1,05);
  // minimiser drops a zero fraction (1) and a trailing zero (1,5).
  static QString CentihourToString(int32_t centihours, bool minimiser);

  // The time of day of a date-time as "hh" "h" "nn": 08h05.
  static QString FormatHeure(TDateTime heure);
};

}  // namespace orvane
