// Dates typed or pasted into a date field. Whatever the text, reading it
// never raises; a date it reads lies in years 1 to 9999 and writes back, in
// the display format, to a text that reads as the same day; the refusal code
// is 0 to 4, and 0 only for a date the rules allow; a text whose year is
// taken while typing has a year of 1900 or later.
//
// Input: one byte choosing day-first ("dd/mm/yyyy") or year-first
// ("yyyy-mm-dd") settings, then the text in UTF-8.
#include "foundation/values/format_date_time.h"
#include "foundation/values/masque_saisie.h"
#include "ui/forms/choix/calendrier_dates.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

orvane::TFormatSettings Reglages(bool anneeDabord) {
  orvane::TFormatSettings reglages;
  reglages.DateSeparator = anneeDabord ? u"-"_qs : u"/"_qs;
  reglages.ShortDateFormat = anneeDabord ? u"yyyy/mm/dd"_qs : u"dd/mm/yyyy"_qs;
  return reglages;
}

orvane::TReglesDates Regles() {
  orvane::TReglesDates regles;
  regles.DateMin = orvane::EncodeDate(1950, 1, 1);
  regles.DateMax = orvane::EncodeDate(2100, 12, 31);
  regles.JoursInterdits = orvane::JourDansEnsemble(orvane::TbsDaysOfWeek::Sun);
  regles.DatesInterdites.Add(orvane::EncodeDate(2026, 2, 10));
  return regles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const orvane::TFormatSettings kReglages[2] = {Reglages(false), Reglages(true)};
  static const orvane::TReglesDates kRegles = Regles();
  const orvane::TFormatSettings& reglages = kReglages[data[0] & 1];
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const QString format = orvane::MasquesSaisieDate(reglages).FormatAffichage;

  orvane::TDateTime date = 0;
  if (orvane::TexteVersDate(texte, reglages, date)) {
    const orvane::ChampsDateTime champs = orvane::DecodeDateTime(date);
    if (champs.annee < 1 || champs.annee > 9999) __builtin_trap();
    orvane::TDateTime relue = 0;
    if (!orvane::TexteVersDate(orvane::FormatDateTime(format, date, reglages), reglages, relue) || relue != date)
      __builtin_trap();
  }
  const int code = orvane::CodeRefusTexte(kRegles, texte, reglages, orvane::EncodeDate(2026, 2, 2));
  if (code < 0 || code > 4) __builtin_trap();
  if (code == 0 && orvane::EstDateInterdite(kRegles, date)) __builtin_trap();
  if (orvane::AnneeSaisieComplete(texte, format)) {
    const qsizetype debut = format.indexOf(u'y');
    if (texte.mid(debut, 4).trimmed().toInt() < 1900) __builtin_trap();
  }
  return 0;
}
