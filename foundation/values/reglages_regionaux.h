// The regional format settings that date, time and number texts follow:
// separators, date patterns and the names of days and months. They are read
// from the current regional settings of the program (QLocale()), which the
// program or a test sets; nothing reads the machine's environment directly.
//
//   const TFormatSettings reglages = ReglagesRegionauxCourants();
//   FormatDateTime(u"dddd dd/mm", maintenant, reglages);
#pragma once

#include <QString>

#include <array>

namespace orvane {

// Date patterns use the date-time pattern letters (d, m, yy, yyyy, h, n, s,
// z); "/" and ":" stand for the date and time separators.
struct TFormatSettings {
  QString DateSeparator;
  QString TimeSeparator;
  QString DecimalSeparator;
  QString ThousandSeparator;
  QString ShortDateFormat;
  QString LongDateFormat;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  // Index 0 is Sunday.
  std::array<QString, 7> ShortDayNames;
  std::array<QString, 7> LongDayNames;
  // Index 0 is January.
  std::array<QString, 12> ShortMonthNames;
  std::array<QString, 12> LongMonthNames;
};

// The settings of the current regional settings (QLocale()), read at the
// call; the process's own short date format, when one is set, replaces the
// regional one.
TFormatSettings ReglagesRegionauxCourants();
// The same without a copy: the calling thread's settings, refreshed in
// place by the next call when the locale or the fixed format changed.
const TFormatSettings& ReglagesRegionauxPartages();

// Sets the process's own short date format (an empty text removes it).
// Thread-safe; the application frame sets it on the main thread.
void FixerFormatDateCourt(const QString& format);
QString FormatDateCourtFixe();

}  // namespace orvane
