/*
 * Formats amounts of time, held as whole minutes or hundredths of an hour, and the time of day of
 * a date-time. The formatters of amounts take the absolute value, split it into hours and a
 * remainder, then put the sign back in front. Separators are built once and kept, so the default
 * locale must be set before the first call that needs the decimal separator.
 */
#include "foundation/values/custom_time.h"

#include "foundation/values/format_date_time.h"

#include <QLocale>

namespace orvane {

namespace {

// Each text is made at its first use; the decimal separator is the one of
// the regional settings at that moment.
template <class Fabrique>
const QString& Texte(Fabrique fabrique) {
  // Each lambda has its own type, so each caller gets its own instantiation and its own static
  // text.
  static const QString texte = fabrique();
  return texte;
}

QString DeuxChiffres(int64_t valeur) { return QString::number(valeur).rightJustified(2, u'0'); }

// 1234567 gives "1 234 567".
QString GroupeParMilliers(int64_t valeur) {
  QString texte;
  while (valeur >= 1000) {
    texte.prepend(u' ' + QString::number(valeur % 1000).rightJustified(3, u'0'));
    valeur /= 1000;
  }
  return QString::number(valeur) + texte;
}

}  // namespace

const QString& TCustomTime::SeparateurHeure() {
  return Texte([] { return QStringLiteral("h"); });
}
const QString& TCustomTime::SeparateurCentiemes() {
  return Texte([] { return QLocale().decimalPoint(); });
}
const QString& TCustomTime::UniteMinute() {
  return Texte([] { return QStringLiteral("mn"); });
}
const QString& TCustomTime::LettreSecondes() {
  return Texte([] { return QStringLiteral("s"); });
}

QString TCustomTime::HeureEnChaine(int32_t heureCentieme, bool enCentiemes, bool format, const QString& carSepar) {
  QString separateur;
  if (format) {
    if (enCentiemes) {
      separateur = SeparateurCentiemes();
    } else {
      separateur = carSepar.isEmpty() ? SeparateurHeure() : carSepar;
    }
  }
  // Widened before negation, because the lowest int32_t has no positive counterpart in 32 bits.
  const int64_t v = heureCentieme < 0 ? -int64_t{heureCentieme} : heureCentieme;
  // Adding 50 rounds to the nearest minute: 25 gives 1550 / 100 = 15. The largest remainder, 99,
  // gives 59, so the minutes never reach 60.
  const int64_t fin = enCentiemes ? v % 100 : (v % 100 * 60 + 50) / 100;
  QString texte = QString::number(v / 100) + separateur + DeuxChiffres(fin);
  // The sign is added as text because it would be lost when the hours are 0: -50 gives "-0h30".
  if (heureCentieme < 0) texte.prepend(u'-');
  return texte;
}

QString TCustomTime::MinuteToString(int32_t minutes, bool avecSepMilliers) {
  const int64_t m = minutes < 0 ? -int64_t{minutes} : minutes;
  const int64_t heures = m / 60;
  QString texte = (avecSepMilliers ? GroupeParMilliers(heures) : QString::number(heures)) + SeparateurHeure() +
                  DeuxChiffres(m % 60);
  if (minutes < 0) texte.prepend(u'-');
  return texte;
}

int32_t TCustomTime::MinuteToCentihour(int32_t minutes) {
  const int64_t m = minutes < 0 ? -int64_t{minutes} : minutes;
  // Adding 30 rounds to the nearest hundredth: 59 minutes give 5930 / 60 = 98, so the remainder
  // never carries into the hours.
  const int64_t centiemes = m / 60 * 100 + (m % 60 * 100 + 30) / 60;
  return static_cast<int32_t>(minutes < 0 ? -centiemes : centiemes);
}

QString TCustomTime::CentihourToString(int32_t centihours, bool minimiser) {
  const int64_t v = centihours < 0 ? -int64_t{centihours} : centihours;
  const int64_t f = v % 100;
  QString texte = QString::number(v / 100);
  if (!minimiser) {
    // 105 keeps its inner zero and ends in "05" in either mode; only a final zero is dropped, so
    // 150 minimised ends in "5".
    texte += SeparateurCentiemes() + DeuxChiffres(f);
  } else if (f != 0 && f % 10 == 0) {
    texte += SeparateurCentiemes() + QString::number(f / 10);
  } else if (f != 0) {
    texte += SeparateurCentiemes() + DeuxChiffres(f);
  }
  if (centihours < 0) texte.prepend(u'-');
  return texte;
}

QString TCustomTime::FormatHeure(TDateTime heure) {
  TFormatSettings reglages;
  reglages.TimeSeparator = SeparateurHeure();
  return FormatDateTime(u"hh:nn", heure, reglages);
}

}  // namespace orvane
