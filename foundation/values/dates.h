// Dates as the user sees and types them: the display pattern, edit mask and
// empty text that follow the order of day, month and year of the regional
// settings, the reading of a typed date, and the text of a date with or
// without day name, year and time.
//
//   DateEnChaine(t, dfPrefixeNomJourLong | dfAvecHeures);   // mardi 05/03 à 08h05
//
// Everything follows the current regional settings (ReglagesRegionauxCourants()).
#pragma once

#include "foundation/values/date_time.h"

#include <QFlags>
#include <QString>

#include <cstdint>

namespace orvane {

// Options of a date text.
enum OptionDateTimeFormat : uint8_t {
  dfPrefixeNomJour = 1,      // short day name before the date
  dfPrefixeNomJourLong = 2,  // long day name (when dfPrefixeNomJour is absent)
  dfAnnee2Digits = 4,        // two-digit year
  dfAnnee4Digits = 8,        // four-digit year (without either, no year)
  dfAvecHeures = 16,         // "à" and the time, 08h05
};
Q_DECLARE_FLAGS(TypeDateTimeFormat, OptionDateTimeFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(TypeDateTimeFormat)

// The date formats by the order of day, month and year of the short date
// pattern, with the date separator S put in: "dd/mm/yyyy", "!90\/90\/0000;1;0"
// and "00/00/0000" for a day-month-year order and S = "/".
struct FormatsDate {
  QString Affichage;     // the display pattern
  QString MasqueSaisie;  // the edit mask (the backslash marks S as a literal)
  QString TexteVide;     // the text of an empty field in that mask
};
FormatsDate FormatsDateSelonLocale();

// Reads a typed date (day, month and year in the order of the regional
// settings, each part optional from the right: with day-month-year, "5"
// gives day 5, month and year 0). False when the first number is 0 or
// missing. The day is brought into 1 .. 31, a month other than 0 into
// 1 .. 12; the year is left as typed (24 stays 24).
bool DecoderDateSaisie(const QString& texte, uint16_t& annee, uint16_t& mois, uint16_t& jour);

// The text of a date by the display pattern of FormatsDateSelonLocale and
// the options.
QString DateEnChaine(TDateTime valeur, TypeDateTimeFormat options);

// The time of day as "hh:nn" with "h" for the colon: 08h05.
QString FormaterHeureMinutes(TDateTime valeur);

}  // namespace orvane
