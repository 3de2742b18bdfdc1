// Date-times: floating-point days since 1899-12-30 00:00, the time of day
// being the fraction (6.5 is 1900-01-05 12:00). Dates before 1899-12-30 are
// negative; their fraction still counts forward from midnight, so -1.25 is
// 1899-12-29 06:00. Fields are decoded to the nearest millisecond.
//
//   TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 0, 0);
//   TDateTime utc = LocalEnUTC(t);
#pragma once

#include <cstdint>

namespace orvane {

using TDateTime = double;

inline constexpr int64_t MSecsPerDay = 86'400'000;
// The date-time of 1601-01-01 00:00, the origin of system instants.
inline constexpr TDateTime DateTime1601 = -109205.0;
// The date-time of 1970-01-01 00:00.
inline constexpr TDateTime DateTime1970 = 25569.0;

// The date-time of a date of the proleptic Gregorian calendar (years 1 to
// 9999); false when a field is out of range.
bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat);
// As above; raises EConvertError "Argument de date incorrect" when out of range.
TDateTime EncodeDate(int annee, int mois, int jour);
// The fraction of a day of a time; false when a field is out of range.
bool TryEncodeTime(int heure, int minute, int seconde, int milliseconde, TDateTime& resultat);
// As above; raises EConvertError "Argument d'heure incorrect" when out of range.
TDateTime EncodeTime(int heure, int minute, int seconde, int milliseconde);

// The fields of a date-time, rounded to the nearest millisecond.
struct ChampsDateTime {
  int64_t annee = 0;
  int mois = 0;
  int jour = 0;
  int heure = 0;
  int minute = 0;
  int seconde = 0;
  int milliseconde = 0;
  // 1 for Sunday to 7 for Saturday.
  int jourSemaine = 0;
};

// Decodes a date-time; raises EConvertError "Date-heure incorrecte" for a
// value that is not finite or lies beyond a hundred billion days.
ChampsDateTime DecodeDateTime(TDateTime valeur);
// The day of the week, 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime valeur);

// A UTC date-time in the local time zone.
TDateTime UTCEnLocal(TDateTime utc);
// A local date-time in UTC. A local time that occurs twice (the hour the
// clocks go back) is taken in standard time; one that does not occur (the
// hour they skip) is read with the offset in force before the change.
TDateTime LocalEnUTC(TDateTime local);

}  // namespace orvane
