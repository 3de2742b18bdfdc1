/*
 * Converts moments between tick counts, system instants, date-times, calendar fields and ISO 8601
 * text. The system instant is the hub: tick counts, date-times and text are turned into it first
 * and from there into the target form. Conversions that involve a tick count read both clocks at
 * the call, while the others depend on their arguments and, for local date-times, on the local
 * time conversion. Failures of the platform calls come out as system-error exceptions.
 */
#include "foundation/values/instants.h"

#include "foundation/base/exceptions.h"
#include "foundation/values/texte_en_entier.h"
#include "foundation/base/erreurs_systeme.h"

#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace orvane {

OV_TEXTE_RESSOURCE(SDateHeureIso8601Incorrecte, "'%s' ne correspond pas à une date et une heure correctes");
OV_TEXTE_RESSOURCE(SDateHeureHorsLimites, "La date-heure %g est hors des limites des instants");

namespace {

// A file time counts units of 100 nanoseconds, hence 10,000 to the millisecond.
constexpr int64_t kUnitesParMilliseconde = 10'000;
constexpr qsizetype kTailleIso8601 = 24;

}  // namespace

TypeInstantCompteur CompteurCourant() {
  int64_t millisecondes = 0;
  if (!plateforme::CompteurMillisecondes(millisecondes)) throw ExceptionDerniereErreurSysteme(u"GetTickCount64");
  return millisecondes;
}

TypeInstantSysteme InstantSystemeCourant() {
  uint64_t fileTime = 0;
  if (!plateforme::FileTimeCourant(fileTime)) throw ExceptionDerniereErreurSysteme(u"GetSystemTimeAsFileTime");
  // The integer division drops the part below a millisecond, so the instant is never later than
  // the clock read.
  return static_cast<TypeInstantSysteme>(fileTime / kUnitesParMilliseconde);
}

TypeInstantSysteme CompteurEnInstantSysteme(TypeInstantCompteur valeur) {
  const TypeInstantSysteme systeme = InstantSystemeCourant();
  const TypeInstantCompteur compteur = CompteurCourant();
  // The difference of the clocks is the system instant at which the tick count was zero. With the
  // system at 1,000,000 and the counter at 4,000, tick 5,000 becomes 1,001,000.
  return valeur + (systeme - compteur);
}

TypeInstantCompteur InstantSystemeEnCompteur(TypeInstantSysteme valeur) {
  const TypeInstantCompteur compteur = CompteurCourant();
  const TypeInstantSysteme systeme = InstantSystemeCourant();
  return valeur + (compteur - systeme);
}

TDateTime InstantSystemeEnDateTime(TypeInstantSysteme valeur, bool enUTC) {
  // A date-time counts days, so 43,200,000 ms gives half a day after the 1601 origin.
  const TDateTime utc = static_cast<double>(valeur) / static_cast<double>(MSecsPerDay) + DateTime1601;
  return enUTC ? utc : UTCEnLocal(utc);
}

TypeInstantSysteme DateTimeEnInstantSysteme(TDateTime valeur, bool enUTC) {
  // Beyond a hundred billion days no instant fits in 64 bits.
  if (!std::isfinite(valeur) || std::fabs(valeur) > 1e11) throw ERangeError(SDateHeureHorsLimites, {valeur});
  // The bound above is checked before this conversion, so LocalEnUTC gets only finite values of
  // limited size.
  const TDateTime utc = enUTC ? valeur : LocalEnUTC(valeur);
  // std::nearbyint rounds halves to even in the default rounding mode.
  const double millisecondes = std::nearbyint((utc - DateTime1601) * static_cast<double>(MSecsPerDay));
  // 2^63 is exactly representable; anything from it on does not fit.
  constexpr double kLimite = 9223372036854775808.0;
  // Casting a double that does not fit to an integer is undefined, so the range is checked first.
  // The negated form also refuses NaN, for which both comparisons are false.
  if (!(millisecondes < kLimite && millisecondes >= -kLimite)) throw ERangeError(SDateHeureHorsLimites, {valeur});
  return static_cast<TypeInstantSysteme>(millisecondes);
}

TypeInstantSysteme FileTimeEnInstantSysteme(const void* fileTime) {
  const uint64_t valeur = qFromLittleEndian<quint64>(fileTime);
  return static_cast<TypeInstantSysteme>(valeur / kUnitesParMilliseconde);
}

TypeSystemTime InstantSystemeEnSystemTime(TypeInstantSysteme valeur) {
  TypeSystemTime resultat;
  // A negative instant is a file time with its top bit set, which the conversion refuses.
  const uint64_t fileTime = static_cast<uint64_t>(valeur) * static_cast<uint64_t>(kUnitesParMilliseconde);
  // The product above may wrap, which is defined for unsigned values. It is used only when the
  // instant lies in 0 .. 922,337,203,685,477, the largest value whose product with 10,000 fits in
  // int64_t.
  const bool debordement = valeur < 0 || valeur > INT64_MAX / kUnitesParMilliseconde;
  // On overflow the short-circuit below skips the platform call, so the error code has to be set
  // here.
  if (debordement) errno = EINVAL;
  if (debordement || !plateforme::FileTimeEnSystemTime(fileTime, resultat))
    throw ExceptionDerniereErreurSysteme(u"FileTimeToSystemTime");
  return resultat;
}

TypeInstantSysteme SystemTimeEnInstantSysteme(const TypeSystemTime& systemTime) {
  uint64_t fileTime = 0;
  if (!plateforme::SystemTimeEnFileTime(systemTime, fileTime))
    throw ExceptionDerniereErreurSysteme(u"SystemTimeToFileTime");
  return static_cast<TypeInstantSysteme>(fileTime / kUnitesParMilliseconde);
}

TDateTime CompteurEnDateTime(TypeInstantCompteur valeur, bool enUTC) {
  return InstantSystemeEnDateTime(CompteurEnInstantSysteme(valeur), enUTC);
}

TypeInstantCompteur DateTimeEnCompteur(TDateTime valeur, bool enUTC) {
  // The date-time is checked and converted before the clocks are read, so a value out of range
  // throws without reading them.
  return InstantSystemeEnCompteur(DateTimeEnInstantSysteme(valeur, enUTC));
}

QString InstantSystemeEnChaineIso8601(TypeInstantSysteme valeur) {
  const TypeSystemTime s = InstantSystemeEnSystemTime(valeur);
  return Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds});
}

TypeInstantSysteme ChaineIso8601EnInstantSysteme(const QString& texte) {
  const auto a = [&texte](qsizetype position, char16_t attendu) { return texte[position] == QChar(attendu); };
  // The length is compared first: the position tests index up to 23 and rely on the short-circuit
  // for shorter texts.
  if (texte.size() != kTailleIso8601 || !a(4, u'-') || !a(7, u'-') || !a(10, u'T') || !a(13, u':') || !a(16, u':') ||
      !a(19, u'.') || !a(23, u'Z'))
    throw Exception(SDateHeureIso8601Incorrecte, {texte});
  const QStringView t(texte);
  const auto champ = [&t](qsizetype debut, qsizetype taille) {
    // The fields are 16-bit; a negative value wraps and is refused by the conversion.
    return static_cast<uint16_t>(TexteEnEntier32(t.mid(debut, taille)));
  };
  TypeSystemTime s;
  s.wYear = champ(0, 4);
  s.wMonth = champ(5, 2);
  s.wDay = champ(8, 2);
  s.wHour = champ(11, 2);
  s.wMinute = champ(14, 2);
  s.wSecond = champ(17, 2);
  s.wMilliseconds = champ(20, 3);
  // Ranges such as month 13 are not checked here; the conversion to a file time refuses them.
  return SystemTimeEnInstantSysteme(s);
}

QString CompteurEnChaineIso8601(TypeInstantCompteur valeur) {
  return InstantSystemeEnChaineIso8601(CompteurEnInstantSysteme(valeur));
}

TypeInstantCompteur ChaineIso8601EnCompteur(const QString& texte) {
  return InstantSystemeEnCompteur(ChaineIso8601EnInstantSysteme(texte));
}

uint32_t DelaiEnTimeout(int64_t delaiMillisecondes) {
  if (delaiMillisecondes <= 0) return kAttenteInfinie;
  // The largest 32-bit value means an infinite wait, so a long finite delay stops one below it:
  // 5,000,000,000 gives 4,294,967,294.
  if (delaiMillisecondes >= int64_t{kAttenteInfinie}) return kAttenteInfinie - 1;
  return static_cast<uint32_t>(delaiMillisecondes);
}

}  // namespace orvane
