/*
 * Converts between calendar fields, day counts from 1899-12-30 and date-times, and between UTC and
 * local time. Encoding checks the fields and then counts days or milliseconds; decoding rounds to
 * a whole number of milliseconds before splitting it, so the fields agree with each other. The
 * zone conversions ask Qt for the offset in force at an instant, which LocalEnUTC has to work out
 * from both sides of a possible clock change.
 */
#include "foundation/values/date_time.h"

#include "foundation/base/exceptions.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

namespace orvane {

OV_TEXTE_RESSOURCE(SArgumentDateIncorrect, "Argument de date incorrect");
OV_TEXTE_RESSOURCE(SArgumentHeureIncorrect, "Argument d'heure incorrect");
OV_TEXTE_RESSOURCE(SDateHeureIncorrecte, "Date-heure incorrecte");

namespace {

// Keeps the millisecond count within int64_t: 1e11 days are 8.64e18 ms, below the limit of about
// 9.22e18.
constexpr double kLimiteJours = 1e11;

constexpr bool Bissextile(int64_t annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

int JoursDuMois(int64_t annee, int mois) {
  // mois must already be 1 to 12, since it indexes the table directly.
  static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mois == 2 && Bissextile(annee) ? 29 : jours[mois - 1];
}

// Days since 1899-12-30 of a proleptic Gregorian date.
int64_t JoursDepuis1899(int64_t annee, int mois, int jour) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the end. For 2024-03-05, a is 2024, ere 5, anneeDEre 24 and jourDAnnee 4; jourDEre is
  // then 8770 and the result 45356.
  const int64_t a = annee - (mois <= 2);
  // The shift by 399 makes the division round down for negative years, which keeps anneeDEre
  // within 0 to 399.
  const int64_t ere = (a >= 0 ? a : a - 399) / 400;
  const int64_t anneeDEre = a - ere * 400;
  const int64_t jourDAnnee = (153 * (mois > 2 ? mois - 3 : mois + 9) + 2) / 5 + jour - 1;
  const int64_t jourDEre = anneeDEre * 365 + anneeDEre / 4 - anneeDEre / 100 + jourDAnnee;
  // 719468 is the day count of 1970-01-01 from 0000-03-01; 25569 that of 1970-01-01 from 1899-12-30.
  return ere * 146097 + jourDEre - 719468 + 25569;
}

void DateDepuis1899(int64_t jours, ChampsDateTime& champs) {
  int64_t z = jours - 25569 + 719468;
  const int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t jourDEre = z - ere * 146097;
  // The divisions take the leap days out first, so the last day of a leap year is not counted as
  // the next year.
  const int64_t anneeDEre = (jourDEre - jourDEre / 1460 + jourDEre / 36524 - jourDEre / 146096) / 365;
  const int64_t jourDAnnee = jourDEre - (365 * anneeDEre + anneeDEre / 4 - anneeDEre / 100);
  const int64_t mp = (5 * jourDAnnee + 2) / 153;
  champs.jour = static_cast<int>(jourDAnnee - (153 * mp + 2) / 5 + 1);
  champs.mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Needs champs.mois set already: January and February close a March-based year and belong to the
  // next calendar year.
  champs.annee = anneeDEre + ere * 400 + (champs.mois <= 2);
  // 1899-12-30 was a Saturday.
  champs.jourSemaine = static_cast<int>(((jours % 7) + 7 + 6) % 7) + 1;
}

// Milliseconds since 1970-01-01 of a date-time, for the time-zone lookups.
qint64 MillisecondesUnix(TDateTime valeur) {
  return static_cast<qint64>(std::nearbyint((valeur - DateTime1970) * static_cast<double>(MSecsPerDay)));
}

// The offset from UTC, in seconds, of the local time zone at a UTC instant.
int DecalageA(qint64 millisecondesUtc) {
  return QDateTime::fromMSecsSinceEpoch(millisecondesUtc, Qt::UTC).toLocalTime().offsetFromUtc();
}

bool HeureDEteA(qint64 millisecondesUtc) {
  return QDateTime::fromMSecsSinceEpoch(millisecondesUtc, Qt::UTC).toLocalTime().isDaylightTime();
}

void VerifierLimites(TDateTime valeur) {
  // The finite test is needed for NaN, which compares false with any limit and would pass the
  // second test.
  if (!std::isfinite(valeur) || std::fabs(valeur) > kLimiteJours) throw EConvertError(SDateHeureIncorrecte);
}

}  // namespace

bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat) {
  // The month is checked before JoursDuMois uses it, and resultat is left untouched on failure.
  if (annee < 1 || annee > 9999 || mois < 1 || mois > 12 || jour < 1 || jour > JoursDuMois(annee, mois)) return false;
  resultat = static_cast<TDateTime>(JoursDepuis1899(annee, mois, jour));
  return true;
}

TDateTime EncodeDate(int annee, int mois, int jour) {
  TDateTime resultat = 0;
  if (!TryEncodeDate(annee, mois, jour, resultat)) throw EConvertError(SArgumentDateIncorrect);
  return resultat;
}

bool TryEncodeTime(int heure, int minute, int seconde, int milliseconde, TDateTime& resultat) {
  if (heure < 0 || heure > 23 || minute < 0 || minute > 59 || seconde < 0 || seconde > 59 || milliseconde < 0 ||
      milliseconde > 999)
    return false;
  const int64_t ms = ((int64_t{heure} * 60 + minute) * 60 + seconde) * 1000 + milliseconde;
  resultat = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int heure, int minute, int seconde, int milliseconde) {
  TDateTime resultat = 0;
  if (!TryEncodeTime(heure, minute, seconde, milliseconde, resultat)) throw EConvertError(SArgumentHeureIncorrect);
  return resultat;
}

ChampsDateTime DecodeDateTime(TDateTime valeur) {
  VerifierLimites(valeur);
  // Rounded to the millisecond as a whole, halves to even; the day is the
  // integer part and the time of day the absolute fraction.
  const int64_t total = static_cast<int64_t>(std::nearbyint(valeur * static_cast<double>(MSecsPerDay)));
  // Division truncates toward zero and the time comes from the absolute value: -1.25 is
  // -108,000,000 ms, giving day -1 and 21,600,000 ms, or 06:00.
  const int64_t jours = total / MSecsPerDay;
  const int64_t dansLeJour = std::llabs(total) % MSecsPerDay;
  ChampsDateTime champs;
  DateDepuis1899(jours, champs);
  champs.heure = static_cast<int>(dansLeJour / 3'600'000);
  champs.minute = static_cast<int>(dansLeJour / 60'000 % 60);
  champs.seconde = static_cast<int>(dansLeJour / 1000 % 60);
  champs.milliseconde = static_cast<int>(dansLeJour % 1000);
  return champs;
}

int DayOfWeek(TDateTime valeur) { return DecodeDateTime(valeur).jourSemaine; }

TDateTime UTCEnLocal(TDateTime utc) {
  VerifierLimites(utc);
  return utc + DecalageA(MillisecondesUnix(utc)) / 86400.0;
}

TDateTime LocalEnUTC(TDateTime local) {
  VerifierLimites(local);
  // The local time read as if it were UTC; the offsets in force a day before
  // and a day after bracket any change of the clocks near it.
  const qint64 lu = MillisecondesUnix(local);
  constexpr qint64 kJour = 86'400'000;
  const int avant = DecalageA(lu - kJour);
  const int apres = DecalageA(lu + kJour);
  // An offset is valid when the UTC instant it leads to really has that offset.
  const bool avantValide = DecalageA(lu - qint64{avant} * 1000) == avant;
  const bool apresValide = DecalageA(lu - qint64{apres} * 1000) == apres;
  int decalage = avant;
  if (avantValide && apresValide && avant != apres) {
    // Both are valid when the local time occurs twice. Going from +2 h to +1 h at 01:00 UTC, 02:30
    // could be 00:30 or 01:30 UTC; the first is in summer time, so the later offset is taken.
    decalage = HeureDEteA(lu - qint64{avant} * 1000) ? apres : avant;
  } else if (!avantValide && apresValide) {
    // The clocks changed less than a day before this time, so only the later offset fits. When
    // neither fits, the time was skipped and avant stands: going from +1 h to +2 h at 01:00 UTC,
    // 02:30 becomes 01:30 UTC.
    decalage = apres;
  }
  return local - decalage / 86400.0;
}

}  // namespace orvane
