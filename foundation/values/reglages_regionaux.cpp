/*
 * Builds the format settings from the current QLocale and keeps one copy per thread. Each request
 * compares the locale and the process's fixed short date format with those of the last read, and
 * reads again only when one differs. The fixed format is shared by all threads behind a mutex,
 * while the cached settings need no lock.
 */
#include "foundation/values/reglages_regionaux.h"

#include <QLocale>

#include <mutex>
#include <optional>
#include <utility>

namespace orvane {

namespace {

// The first character of a Qt pattern that is neither a letter nor quoted.
QString PremierSeparateur(const QString& motif, const QString& parDefaut) {
  // Separators inside quotes are skipped; a doubled quote flips the flag twice and so leaves it as
  // it was. "dd.MM.yyyy" gives ".", and only one character is returned.
  bool cite = false;
  for (QChar c : motif) {
    if (c == u'\'') {
      cite = !cite;
    } else if (!cite && !c.isLetter() && !c.isSpace()) {
      return QString(c);
    }
  }
  return parDefaut;
}

// A Qt date pattern in date-time pattern letters: months are "m", and the
// date separator becomes "/". Quoted literals are kept as they are.
QString MotifDate(const QString& motifQt, const QString& separateur, bool remplacerSeparateur) {
  QString resultat;
  bool cite = false;
  for (QChar c : motifQt) {
    if (c == u'\'') {
      cite = !cite;
      resultat += c;
    } else if (cite) {
      resultat += c;
    } else if (c == u'M') {
      resultat += u'm';
    } else if (remplacerSeparateur && QString(c) == separateur) {
      // "dd.MM.yyyy" with "." becomes "dd/mm/yyyy", so that the pattern follows DateSeparator if a
      // caller changes it.
      resultat += u'/';
    } else {
      resultat += c;
    }
  }
  return resultat;
}

std::mutex& VerrouFormatDateCourt() {
  static std::mutex verrou;
  return verrou;
}

// Hands out a bare reference: use it only while holding VerrouFormatDateCourt.
QString& FormatDateCourtProcessus() {
  static QString format;
  return format;
}

}  // namespace

void FixerFormatDateCourt(const QString& format) {
  std::lock_guard verrou(VerrouFormatDateCourt());
  FormatDateCourtProcessus() = format;
}

QString FormatDateCourtFixe() {
  std::lock_guard verrou(VerrouFormatDateCourt());
  return FormatDateCourtProcessus();
}

namespace {

TFormatSettings LireReglagesRegionaux(const QLocale& locale);

}  // namespace

TFormatSettings ReglagesRegionauxCourants() { return ReglagesRegionauxPartages(); }

const TFormatSettings& ReglagesRegionauxPartages() {
  // Read once per locale and fixed date format: every painted cell asks.
  thread_local std::optional<std::pair<QLocale, QString>> source;
  // The returned reference points here, so it belongs to the calling thread and must not be handed
  // to another one.
  thread_local TFormatSettings reglages;
  const QLocale locale;
  QString fixe = FormatDateCourtFixe();
  if (!source || source->first != locale || source->second != fixe) {
    reglages = LireReglagesRegionaux(locale);
    // The key is stored after the read: if the read throws, the next call tries again.
    source = std::make_pair(locale, std::move(fixe));
  }
  return reglages;
}

namespace {

TFormatSettings LireReglagesRegionaux(const QLocale& locale) {
  TFormatSettings r;
  const QString dateCourte = locale.dateFormat(QLocale::ShortFormat);
  r.DateSeparator = PremierSeparateur(dateCourte, QStringLiteral("/"));
  r.TimeSeparator = PremierSeparateur(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
  r.DecimalSeparator = locale.decimalPoint();
  r.ThousandSeparator = locale.groupSeparator();
  // Needs DateSeparator, which must therefore be set above.
  r.ShortDateFormat = MotifDate(dateCourte, r.DateSeparator, true);
  if (const QString fixe = FormatDateCourtFixe(); !fixe.isEmpty()) r.ShortDateFormat = fixe;
  r.LongDateFormat = MotifDate(locale.dateFormat(QLocale::LongFormat), r.DateSeparator, false);
  // The same for every locale; minutes are "nn" because "m" is the month.
  r.ShortTimeFormat = QStringLiteral("hh:nn");
  r.LongTimeFormat = QStringLiteral("hh:nn:ss");
  for (int jour = 0; jour < 7; ++jour) {
    // Qt counts from Monday (1) to Sunday (7).
    const int jourQt = jour == 0 ? 7 : jour;
    r.ShortDayNames[jour] = locale.dayName(jourQt, QLocale::ShortFormat);
    r.LongDayNames[jour] = locale.dayName(jourQt, QLocale::LongFormat);
  }
  // Qt numbers months from 1, the arrays from 0.
  for (int mois = 0; mois < 12; ++mois) {
    r.ShortMonthNames[mois] = locale.monthName(mois + 1, QLocale::ShortFormat);
    r.LongMonthNames[mois] = locale.monthName(mois + 1, QLocale::LongFormat);
  }
  return r;
}

}  // namespace

}  // namespace orvane
