// Date-time patterns: the text of a date-time by a pattern of letters, the
// way every date and time of the system is displayed.
//
//   d dd        day of the month (1, 01)      ddd dddd  short, long day name
//   ddddd       the short date pattern        dddddd    the long date pattern
//   m mm        month (1, 01), or minutes right after an hour
//   mmm mmmm    short, long month name        yy yyyy   year (24, 2024)
//   h hh        hour 0-23                     n nn      minutes
//   s ss        seconds                       z zzz     milliseconds
//   t tt        the short, long time pattern  c         short date, then long time when not midnight
//   /           date separator                :         time separator
//   "..." '...' literal text; any other character is copied.
// Letters may be upper or lower case.
//
//   FormatDateTime(u"dd/mm/yyyy hh:nn", t, ReglagesRegionauxCourants())   // 05/03/2024 08:05
#pragma once

#include "foundation/values/date_time.h"
#include "foundation/values/reglages_regionaux.h"

#include <QString>
#include <QStringView>

namespace orvane {

// The text of the date-time by the pattern; raises EConvertError
// "Date-heure incorrecte" for a value that cannot be decoded.
QString FormatDateTime(QStringView motif, TDateTime valeur, const TFormatSettings& reglages);

}  // namespace orvane
