/*
 * Reads the boot-time and real-time clocks of the kernel, and converts between counts of 100 ns
 * since 1601 and calendar fields. Both conversions split an instant into whole days and a rest
 * within the day, the days passing through a count based on 1970 that kJours1601A1970 shifts. The
 * calendar arithmetic is in integers and uses no time zone. The results of a call that fails are
 * left untouched.
 */
#include "platform/systeme/horloge.h"

#include <time.h>

#include <cerrno>

namespace orvane::plateforme {

namespace {

constexpr uint64_t kUnitesFileTimeParSeconde = 10'000'000;
constexpr uint64_t kUnitesParMilliseconde = 10'000;
constexpr int64_t kSecondesParJour = 86'400;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kJours1601A1970 = 134'774;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t JoursDepuis1970(int64_t annee, unsigned mois, unsigned jour) {
  // The year is taken to begin in March, which puts the leap day at its end: January and February
  // belong to the year before.
  annee -= mois <= 2;
  // An era is 400 years, always 146097 days. The division rounds down for negative years too, so
  // that anneeDEre stays within 0 to 399.
  const int64_t ere = (annee >= 0 ? annee : annee - 399) / 400;
  const unsigned anneeDEre = static_cast<unsigned>(annee - ere * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
  // 61 for May.
  const unsigned jourDAnnee = (153 * (mois > 2 ? mois - 3 : mois + 9) + 2) / 5 + jour - 1;
  const unsigned jourDEre = anneeDEre * 365 + anneeDEre / 4 - anneeDEre / 100 + jourDAnnee;
  // 719468 days separate 0000-03-01 from 1970-01-01. For 1970-01-01, ere is 4 and jourDEre 135080:
  // 584388 + 135080 - 719468 = 0.
  return ere * 146097 + static_cast<int64_t>(jourDEre) - 719468;
}

// The proleptic Gregorian date of a day count since 1970-01-01.
constexpr void DateDepuis1970(int64_t jours, int64_t& annee, unsigned& mois, unsigned& jour) {
  jours += 719468;
  const int64_t ere = (jours >= 0 ? jours : jours - 146096) / 146097;
  const unsigned jourDEre = static_cast<unsigned>(jours - ere * 146097);
  // Leap days are taken out before the division by 365. The last term matters for the final day of
  // an era: 146096 would otherwise give year 400 instead of 399.
  const unsigned anneeDEre = (jourDEre - jourDEre / 1460 + jourDEre / 36524 - jourDEre / 146096) / 365;
  const unsigned jourDAnnee = jourDEre - (365 * anneeDEre + anneeDEre / 4 - anneeDEre / 100);
  const unsigned mp = (5 * jourDAnnee + 2) / 153;
  jour = jourDAnnee - (153 * mp + 2) / 5 + 1;
  mois = mp < 10 ? mp + 3 : mp - 9;
  annee = static_cast<int64_t>(anneeDEre) + ere * 400 + (mois <= 2);
}

constexpr bool Bissextile(unsigned annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

constexpr unsigned JoursDuMois(unsigned annee, unsigned mois) {
  constexpr unsigned jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mois == 2 && Bissextile(annee) ? 29 : jours[mois - 1];
}

static_assert(JoursDepuis1970(1601, 1, 1) == -kJours1601A1970);

}  // namespace

bool CompteurMillisecondes(int64_t& millisecondes) {
  timespec t{};
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) return false;
  millisecondes = static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
  return true;
}

int64_t CompteurMillisecondesOuZero() {
  int64_t t = 0;
  // The result can be ignored: t keeps its 0 when the clock cannot be read.
  CompteurMillisecondes(t);
  return t;
}

bool FileTimeCourant(uint64_t& fileTime) {
  timespec t{};
  if (clock_gettime(CLOCK_REALTIME, &t) != 0) return false;
  const int64_t secondes = static_cast<int64_t>(t.tv_sec) + kJours1601A1970 * kSecondesParJour;
  // A clock set before 1601 has no file time; tested while the value is still signed.
  if (secondes < 0) {
    errno = EINVAL;
    return false;
  }
  fileTime = static_cast<uint64_t>(secondes) * kUnitesFileTimeParSeconde + static_cast<uint64_t>(t.tv_nsec) / 100;
  return true;
}

bool FileTimeEnSystemTime(uint64_t fileTime, TypeSystemTime& systemTime) {
  // Below this bound the year is at most 30828, which fits its 16-bit field.
  if (fileTime >= (uint64_t{1} << 63)) {
    errno = EINVAL;
    return false;
  }
  const uint64_t millisecondes = fileTime / kUnitesParMilliseconde;
  const uint64_t jours = millisecondes / (kSecondesParJour * 1000);
  const uint64_t dansLeJour = millisecondes % (kSecondesParJour * 1000);
  int64_t annee = 0;
  unsigned mois = 0;
  unsigned jour = 0;
  DateDepuis1970(static_cast<int64_t>(jours) - kJours1601A1970, annee, mois, jour);
  systemTime.wYear = static_cast<uint16_t>(annee);
  systemTime.wMonth = static_cast<uint16_t>(mois);
  // 1601-01-01 was a Monday.
  systemTime.wDayOfWeek = static_cast<uint16_t>((jours + 1) % 7);
  systemTime.wDay = static_cast<uint16_t>(jour);
  systemTime.wHour = static_cast<uint16_t>(dansLeJour / 3'600'000);
  // 3,723,004 ms into the day gives hour 1, minute 62 % 60 = 2, second 3723 % 60 = 3 and 4 ms.
  systemTime.wMinute = static_cast<uint16_t>(dansLeJour / 60'000 % 60);
  systemTime.wSecond = static_cast<uint16_t>(dansLeJour / 1000 % 60);
  systemTime.wMilliseconds = static_cast<uint16_t>(dansLeJour % 1000);
  return true;
}

bool SystemTimeEnFileTime(const TypeSystemTime& s, uint64_t& fileTime) {
  // The month is checked before JoursDuMois uses it as a table index.
  if (s.wYear < 1601 || s.wYear > 30827 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1 ||
      s.wDay > JoursDuMois(s.wYear, s.wMonth) || s.wHour > 23 || s.wMinute > 59 || s.wSecond > 59 ||
      s.wMilliseconds > 999) {
    errno = EINVAL;
    return false;
  }
  const int64_t jours = JoursDepuis1970(s.wYear, s.wMonth, s.wDay) + kJours1601A1970;
  const uint64_t millisecondes = static_cast<uint64_t>(jours) * kSecondesParJour * 1000 +
                                 ((uint64_t{s.wHour} * 60 + s.wMinute) * 60 + s.wSecond) * 1000 + s.wMilliseconds;
  fileTime = millisecondes * kUnitesParMilliseconde;
  return true;
}

}  // namespace orvane::plateforme
