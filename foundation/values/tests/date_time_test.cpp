/*
 * Checks the date-time values from encoding to text, along with the parsing of integers and the
 * order of intervals. A date-time is a double: whole days counted from 1899-12-30, plus a fraction
 * for the time of day. Qt's calendar serves as the independent reference for dates, and tables of
 * named cases cover the edges. The formatting test needs a French locale, since it expects French
 * names of days and months.
 */
#include "foundation/values/date_time.h"

#include "foundation/base/exceptions.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/intervalle_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "foundation/values/texte_en_entier.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

TEST(DateTime, DatesDeReference) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1601, 1, 1), DateTime1601);
  EXPECT_EQ(EncodeDate(1970, 1, 1), DateTime1970);
  // The first and last dates that can be encoded: EncodageRefuse checks that the years 0 and 10000
  // are refused.
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465.0);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
}

// Encoding and decoding agree with Qt's calendar, day of week included.
TEST(DateTime, CalendrierCommeQt) {
  const QDate origine(1899, 12, 30);
  // A step of 13 days shares no factor with 7, so the walk meets each day of the week while
  // staying short. It also crosses the origin, where the sign of the value changes.
  for (QDate d(1582, 1, 1); d.year() < 2101; d = d.addDays(13)) {
    const TDateTime t = EncodeDate(d.year(), d.month(), d.day());
    // A fatal check, so that a wrong calendar stops at its first date instead of reporting
    // thousands.
    ASSERT_EQ(t, static_cast<double>(origine.daysTo(d))) << d.toString().toStdString();
    // Before 1899-12-30 the time of day is subtracted from the day.
    const ChampsDateTime c = DecodeDateTime(t < 0 ? t - 0.75 : t + 0.75);
    ASSERT_EQ(c.annee, d.year());
    ASSERT_EQ(c.mois, d.month());
    ASSERT_EQ(c.jour, d.day());
    // 0.75 of a day is 18 hours on both sides of the origin.
    ASSERT_EQ(c.heure, 18);
    // Qt numbers Monday 1 to Sunday 7, the decoded field Sunday 1 to Saturday 7: Sunday gives 7 %
    // 7 + 1 = 1 and Monday 2.
    ASSERT_EQ(c.jourSemaine, d.dayOfWeek() % 7 + 1);
  }
}

TEST(DateTime, Decodage) {
  struct Cas {
    const char* nom;
    TDateTime valeur;
    int64_t annee;
    int mois, jour, heure, minute, seconde, ms, jourSemaine;
  };
  // In -1.25 the whole part goes back one day to December 29 and the fraction still counts
  // forward, to 6:00. A value 0.4 ms short of 8:05 rounds up to it, and one 0.2 ms short of
  // midnight on December 31 must carry through day, month and year.
  const std::vector<Cas> cas = {
      {"origine", 0.0, 1899, 12, 30, 0, 0, 0, 0, 7},
      {"negatif: la fraction avance depuis minuit", -1.25, 1899, 12, 29, 6, 0, 0, 0, 6},
      {"arrondi a la milliseconde", EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 0, 0) - 0.4 / MSecsPerDay, 2024, 3, 5, 8,
       5, 0, 0, 3},
      {"derniere milliseconde", EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999), 2024, 12, 31, 23, 59, 59, 999,
       3},
      {"arrondi au jour suivant", EncodeDate(2024, 12, 31) + (MSecsPerDay - 0.2) / MSecsPerDay, 2025, 1, 1, 0, 0, 0, 0,
       4},
  };
  for (const Cas& c : cas) {
    const ChampsDateTime d = DecodeDateTime(c.valeur);
    EXPECT_EQ(d.annee, c.annee) << c.nom;
    EXPECT_EQ(d.mois, c.mois) << c.nom;
    EXPECT_EQ(d.jour, c.jour) << c.nom;
    EXPECT_EQ(d.heure, c.heure) << c.nom;
    EXPECT_EQ(d.minute, c.minute) << c.nom;
    EXPECT_EQ(d.seconde, c.seconde) << c.nom;
    EXPECT_EQ(d.milliseconde, c.ms) << c.nom;
    EXPECT_EQ(d.jourSemaine, c.jourSemaine) << c.nom;
  }
  // Values with no calendar date must throw before they are turned into whole days.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), 1e12, -1e12})
    EXPECT_THROW(DecodeDateTime(v), EConvertError) << v;
}

TEST(DateTime, EncodageRefuse) {
  // A marker value: the check after the refused calls shows that none of them wrote to the output.
  TDateTime t = 42;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, t));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, t));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, t));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, t));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, t));
  EXPECT_EQ(t, 42);
  try {
    // Caught by hand because the message is checked too; FAIL ends the test if nothing is thrown.
    EncodeDate(2024, 2, 30);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Argument de date incorrect"_qs);
  }
  EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
}

TEST(FormatDateTime, Motifs) {
  const TFormatSettings fr = ReglagesRegionauxCourants();
  // Single-digit fields make the padding visible: 45 ms is "045" with zzz and "45" with z.
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 9, 45);
  struct Cas {
    const char* nom;
    QString motif;
    QString attendu;
  };
  // "mm" depends on what precedes it: right after the hour it means minutes, so "hh:mm" gives
  // 08:05, but in "hh dd mm" the day comes between and it is the month, 03.
  const std::vector<Cas> cas = {
      {"date courte", u"dd/mm/yyyy"_qs, u"05/03/2024"_qs},
      {"sans zeros", u"d/m/yy"_qs, u"5/3/24"_qs},
      {"heure complete", u"hh:nn:ss.zzz"_qs, u"08:05:09.045"_qs},
      {"heure sans zeros", u"h:n:s z"_qs, u"8:5:9 45"_qs},
      {"minutes apres l'heure", u"hh:mm"_qs, u"08:05"_qs},
      {"mois apres autre chose", u"hh dd mm"_qs, u"08 05 03"_qs},
      {"noms", u"ddd dddd mmm mmmm"_qs, u"mar. mardi mars mars"_qs},
      {"majuscules", u"DD/MM/YYYY"_qs, u"05/03/2024"_qs},
      {"litteraux", u"'le' dd \"à\" hh"_qs, u"le 05 à 08"_qs},
      {"date courte des reglages", u"ddddd"_qs, u"05/03/2024"_qs},
      {"date longue des reglages", u"dddddd"_qs, u"mardi 5 mars 2024"_qs},
      {"c", u"c"_qs, u"05/03/2024 08:05:09"_qs},
      {"t et tt", u"t|tt"_qs, u"08:05|08:05:09"_qs},
      {"autres caracteres copies", u"[dd] #"_qs, u"[05] #"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormatDateTime(c.motif, t, fr), c.attendu) << c.nom;
  // At midnight "c" leaves the time out.
  EXPECT_EQ(FormatDateTime(u"c", EncodeDate(2024, 3, 5), fr), u"05/03/2024"_qs);

  TFormatSettings autres = fr;
  // Changed on a copy; "/" and ":" in a pattern are placeholders, so the result takes "-" and "h".
  autres.DateSeparator = u"-"_qs;
  autres.TimeSeparator = u"h"_qs;
  EXPECT_EQ(FormatDateTime(u"dd/mm hh:nn", t, autres), u"05-03 08h05"_qs);
  EXPECT_EQ(FormatDateTime(u"yyyy", EncodeDate(5, 1, 1), fr), u"0005"_qs);
}

TEST(TexteEnEntier, Table) {
  struct Cas {
    QString texte;
    bool valide;
    int32_t valeur;
  };
  // Spaces are accepted before the number but not after it, both 32-bit limits are valid and the
  // next value up is not. Digits other than 0 to 9 are refused, even when Unicode counts them as
  // digits.
  const std::vector<Cas> cas = {
      {u"0"_qs, true, 0},
      {u"2024"_qs, true, 2024},
      {u"  12"_qs, true, 12},
      {u"-7"_qs, true, -7},
      {u"+7"_qs, true, 7},
      {u"007"_qs, true, 7},
      {u"2147483647"_qs, true, INT32_MAX},
      {u"-2147483648"_qs, true, INT32_MIN},
      {u"2147483648"_qs, false, 0},
      {u"99999999999999999999"_qs, false, 0},
      {QString(), false, 0},
      {u"-"_qs, false, 0},
      {u"12 "_qs, false, 0},
      {u"1a"_qs, false, 0},
      {u"٣"_qs, false, 0},
      {u" "_qs, false, 0},
  };
  for (const Cas& c : cas) {
    // No case expects -99, so finding it again proves that a refused text leaves the output
    // untouched.
    int32_t v = -99;
    EXPECT_EQ(EssayerTexteEnEntier32(c.texte, v), c.valide) << c.texte.toStdString();
    EXPECT_EQ(v, c.valide ? c.valeur : -99) << c.texte.toStdString();
  }
  try {
    TexteEnEntier32(u"0a");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'0a' n'est pas une valeur entière correcte"_qs);
  }
}

TEST(IntervalDateTime, Ordre) {
  const double nan = std::nan("");
  struct Cas {
    const char* nom;
    TypeIntervalDateTime a, b;
    bool inferieur;
  };
  // The start decides, and the end only when the starts are equal. In both NaN cases the left end
  // is the smaller one, so a comparison that went on to the ends for unordered starts would
  // wrongly answer true.
  const std::vector<Cas> cas = {
      {"debut plus petit", {1, 9}, {2, 3}, true},
      {"debut plus grand", {2, 3}, {1, 9}, false},
      {"debuts egaux, fin plus petite", {1, 2}, {1, 3}, true},
      {"egaux", {1, 2}, {1, 2}, false},
      {"debut non ordonne", {nan, 1}, {1, 2}, false},
      {"debut non ordonne a droite", {1, 1}, {nan, 2}, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.a < c.b, c.inferieur) << c.nom;
}

}  // namespace
}  // namespace orvane
