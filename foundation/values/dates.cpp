/*
 * Turns dates into text and typed text into numbers, with the order of the parts and the separator
 * taken from the regional settings. Ordre classes the short date pattern, CalculerFormats derives
 * the three texts of a FormatsDate from that order, and FormatsDe keeps the latest result for each
 * thread. DateEnChaine edits that display pattern by its options before formatting, while
 * DecoderDateSaisie splits a typed text at the same separator and hands out its numbers in the
 * same order.
 */
#include "foundation/values/dates.h"

#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/custom_time.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "foundation/values/texte_en_entier.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SDateA, "à");

namespace {

enum class OrdreDate { AnneeMoisJour, JourMoisAnnee, MoisJourAnnee };

// The order of the letters of a date pattern (already in one case).
OrdreDate Ordre(const QString& motif, QChar a, QChar m, QChar j) {
  // A letter absent from the pattern has position -1 and so counts as first. "DD/MM/YYYY" gives
  // day 0, month 3, year 6, hence day-month-year; year-day-month falls through to month-day-year.
  const qsizetype pa = motif.indexOf(a);
  const qsizetype pm = motif.indexOf(m);
  const qsizetype pj = motif.indexOf(j);
  if (pa < pm && pm < pj) return OrdreDate::AnneeMoisJour;
  if (pj < pm && pm < pa) return OrdreDate::JourMoisAnnee;
  return OrdreDate::MoisJourAnnee;
}

FormatsDate CalculerFormats(const TFormatSettings& reglages) {
  const QString& s = reglages.DateSeparator;
  FormatsDate f;
  if (Ordre(reglages.ShortDateFormat.toUpper(), u'Y', u'M', u'D') == OrdreDate::AnneeMoisJour) {
    f.Affichage = Format(u"yyyy%smm%sdd", {s, s});
    f.MasqueSaisie = Format(u"!0000\\%s90\\%s90;1;0", {s, s});
    f.TexteVide = Format(u"0000%s00%s00", {s, s});
    return f;
  }
  // Both orders left end with the year, so they share mask and empty text.
  f.Affichage = Ordre(reglages.ShortDateFormat.toUpper(), u'Y', u'M', u'D') == OrdreDate::JourMoisAnnee
                    ? Format(u"dd%smm%syyyy", {s, s})
                    : Format(u"mm%sdd%syyyy", {s, s});
  f.MasqueSaisie = Format(u"!90\\%s90\\%s0000;1;0", {s, s});
  f.TexteVide = Format(u"00%s00%s0000", {s, s});
  return f;
}

// Every shown date asks: the last answer is kept with the settings it came from.
FormatsDate FormatsDe(const TFormatSettings& reglages) {
  thread_local std::optional<std::pair<QString, QString>> source;
  thread_local FormatsDate formats;
  // CalculerFormats depends on these two settings alone, so they are the whole key; another
  // setting read there must be compared here too.
  if (!source || source->first != reglages.DateSeparator || source->second != reglages.ShortDateFormat) {
    formats = CalculerFormats(reglages);
    source = std::make_pair(reglages.DateSeparator, reglages.ShortDateFormat);
  }
  return formats;
}

// A part of a typed date as a 16-bit number; false when it is not an integer.
bool Partie(QStringView partie, uint16_t& valeur) {
  int32_t lu = 0;
  if (!EssayerTexteEnEntier32(partie, lu)) return false;
  valeur = static_cast<uint16_t>(lu);
  return true;
}

}  // namespace

FormatsDate FormatsDateSelonLocale() { return FormatsDe(ReglagesRegionauxCourants()); }

bool DecoderDateSaisie(const QString& texte, uint16_t& annee, uint16_t& mois, uint16_t& jour) {
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  const QString& s = reglages.DateSeparator;
  const QStringView t(texte);
  QStringView parties[3];
  // An empty separator would be found at position 0 and leave the first part empty; -1 makes the
  // whole text the first part.
  const qsizetype premier = s.isEmpty() ? -1 : t.indexOf(s);
  if (premier < 0) {
    parties[0] = t;
  } else {
    parties[0] = t.left(premier);
    const QStringView reste = t.mid(premier + s.size());
    const qsizetype second = reste.indexOf(s);
    if (second < 0) {
      parties[1] = reste;
    } else {
      parties[1] = reste.left(second);
      parties[2] = reste.mid(second + s.size());
    }
  }
  uint16_t nombres[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // The parts after an unreadable one stay 0: "5/x/2024" gives 5, 0, 0.
    if (!Partie(parties[i], nombres[i])) break;
  }
  // The outputs are written after this test, so a refused text leaves the caller's values as they
  // were.
  if (nombres[0] == 0) return false;

  switch (Ordre(reglages.ShortDateFormat.toLower(), u'y', u'm', u'd')) {
    case OrdreDate::AnneeMoisJour:
      annee = nombres[0];
      mois = nombres[1];
      jour = nombres[2];
      break;
    case OrdreDate::JourMoisAnnee:
      jour = nombres[0];
      mois = nombres[1];
      annee = nombres[2];
      break;
    case OrdreDate::MoisJourAnnee:
      mois = nombres[0];
      jour = nombres[1];
      annee = nombres[2];
      break;
  }
  // A missing day becomes 1 while a missing month stays 0: in year-month-day order "2024" gives
  // 2024, 0, 1.
  jour = std::clamp<uint16_t>(jour, 1, 31);
  if (mois != 0) mois = std::min<uint16_t>(mois, 12);
  return true;
}

QString DateEnChaine(TDateTime valeur, TypeDateTimeFormat options) {
  const TFormatSettings& reglages = ReglagesRegionauxPartages();
  QString motif = FormatsDe(reglages).Affichage;
  if (options.testFlag(dfPrefixeNomJour)) {
    motif.prepend(QStringLiteral("ddd "));
  } else if (options.testFlag(dfPrefixeNomJourLong)) {
    motif.prepend(QStringLiteral("dddd "));
  }
  const QString& s = reglages.DateSeparator;
  if (options.testFlag(dfAnnee2Digits)) {
    const QString annee = QStringLiteral("yyyy");
    const qsizetype p = motif.indexOf(annee);
    if (p >= 0) motif.replace(p, annee.size(), QStringLiteral("yy"));
  } else if (!options.testFlag(dfAnnee4Digits)) {
    // The year leaves with one neighbouring separator: "dd/mm/yyyy" loses "/yyyy", while
    // "yyyy-mm-dd" has no "-yyyy" and loses "yyyy-".
    const QString annee = QStringLiteral("yyyy");
    qsizetype p = motif.indexOf(s + annee);
    if (p < 0) p = motif.indexOf(annee + s);
    if (p >= 0) motif.remove(p, s.size() + annee.size());
  }
  QString texte = FormatDateTime(motif, valeur, reglages);
  if (options.testFlag(dfAvecHeures))
    texte = Format(u"%s %s %s", {texte, SDateA.Charger(), FormaterHeureMinutes(valeur)});
  return texte;
}

QString FormaterHeureMinutes(TDateTime valeur) {
  TFormatSettings reglages = ReglagesRegionauxCourants();
  // Set on a local copy, so the separator changes for this text alone.
  reglages.TimeSeparator = TCustomTime::SeparateurHeure();
  return FormatDateTime(u"hh:nn", valeur, reglages);
}

}  // namespace orvane
