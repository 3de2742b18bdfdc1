// Instants, the two ways the system marks a moment.
//
// A tick-count instant counts milliseconds since the machine started (suspend
// included; it never goes back). Deadlines, time-outs and ages of cached data
// use it. A system instant counts milliseconds since 1601-01-01 00:00 UTC; it
// is the form in which an instant is stored or sent to another process, since
// a tick count means nothing outside its machine. The conversions between
// the two read both clocks at the call, so converting the same tick count
// twice may differ by what the system clock was moved in between.
//
//   const TypeInstantCompteur echeance = CompteurCourant() + 5000;
//   QString texte = InstantSystemeEnChaineIso8601(InstantSystemeCourant());  // 2024-03-05T07:08:09.045Z
//
// All operations are reentrant.
#pragma once

#include "foundation/values/date_time.h"
#include "platform/systeme/horloge.h"

#include <QString>

#include <cstdint>

namespace orvane {

// Milliseconds since the machine started.
using TypeInstantCompteur = int64_t;
// Milliseconds since 1601-01-01 00:00 UTC.
using TypeInstantSysteme = int64_t;
// Calendar fields of an instant in UTC, each 16-bit (day of week 0 is Sunday).
using TypeSystemTime = plateforme::TypeSystemTime;

// The infinite wait of the waiting operations.
inline constexpr uint32_t kAttenteInfinie = 0xFFFFFFFF;

TypeInstantCompteur CompteurCourant();
TypeInstantSysteme InstantSystemeCourant();

// value + (system instant now - tick count now).
TypeInstantSysteme CompteurEnInstantSysteme(TypeInstantCompteur valeur);
// value + (tick count now - system instant now).
TypeInstantCompteur InstantSystemeEnCompteur(TypeInstantSysteme valeur);

// The date-time of a system instant, in UTC or converted to local time (the
// conversion raises EConvertError "Date-heure incorrecte" for instants
// beyond a hundred billion days, far past any calendar in use).
TDateTime InstantSystemeEnDateTime(TypeInstantSysteme valeur, bool enUTC);
// The system instant of a date-time given in UTC or in local time, rounded
// to the nearest millisecond (halves to even). Raises ERangeError
// "La date-heure %g est hors des limites des instants" when the value is not
// finite or its instant does not fit in 64 bits.
TypeInstantSysteme DateTimeEnInstantSysteme(TDateTime valeur, bool enUTC);

// A file time (8 bytes, little-endian, any alignment) in milliseconds.
TypeInstantSysteme FileTimeEnInstantSysteme(const void* fileTime);

// The calendar fields of a system instant; raises the system-error
// exception naming "FileTimeToSystemTime" for a negative or too large instant.
TypeSystemTime InstantSystemeEnSystemTime(TypeInstantSysteme valeur);
// The system instant of calendar fields; raises the system-error exception
// naming "SystemTimeToFileTime" when a field is out of range.
TypeInstantSysteme SystemTimeEnInstantSysteme(const TypeSystemTime& systemTime);

TDateTime CompteurEnDateTime(TypeInstantCompteur valeur, bool enUTC);
TypeInstantCompteur DateTimeEnCompteur(TDateTime valeur, bool enUTC);

// The UTC text form: "yyyy-mm-ddThh:nn:ss.zzzZ", 24 characters for the
// years 1601 to 9999 (a later year writes five digits, which reading refuses).
QString InstantSystemeEnChaineIso8601(TypeInstantSysteme valeur);
// Reads exactly that form, upper-case "T" and "Z", milliseconds included.
// Raises Exception "'%s' ne correspond pas à une date et une heure correctes"
// for another shape, EConvertError for a field that is not an integer, and
// the system-error exception for a field out of range.
TypeInstantSysteme ChaineIso8601EnInstantSysteme(const QString& texte);
QString CompteurEnChaineIso8601(TypeInstantCompteur valeur);
TypeInstantCompteur ChaineIso8601EnCompteur(const QString& texte);

// The time-out of a wait for a delay: the delay itself when positive
// (at most 0xFFFFFFFE), the infinite wait for 0 or a negative delay.
uint32_t DelaiEnTimeout(int64_t delaiMillisecondes);

}  // namespace orvane
