/*
 * Checks the texts and conversions of TCustomTime, which counts durations in hundredths of an hour
 * or in minutes. Most tests run a table of cases through one function and print the case on
 * failure. The expected texts are French, so the locale must be French before the first separator
 * is read.
 */
#include "foundation/values/custom_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace orvane {
namespace {

// The hundredths separator is the French decimal comma, read at first use.
TEST(CustomTime, Separateurs) {
  EXPECT_EQ(TCustomTime::SeparateurHeure(), u"h"_qs);
  EXPECT_EQ(TCustomTime::SeparateurCentiemes(), u","_qs);
  EXPECT_EQ(TCustomTime::UniteMinute(), u"mn"_qs);
  EXPECT_EQ(TCustomTime::LettreSecondes(), u"s"_qs);
}

TEST(CustomTime, HeureEnChaine) {
  struct Cas {
    const char* nom;
    int32_t centiemes;
    bool enCentiemes, format;
    QString separateur, attendu;
  };
  // 1025 is 10.25 hours, so 10 h and 0.25 × 60 = 15 minutes; 1033 gives 19.8 minutes, shown as 20,
  // and 99 gives 59.4, shown as 59. The lowest 32-bit value is there because its opposite does not
  // fit in 32 bits.
  const std::vector<Cas> cas = {
      {"minutes", 1025, false, true, QString(), u"10h15"_qs},
      {"centiemes", 1025, true, true, QString(), u"10,25"_qs},
      {"arrondi a la minute", 1033, false, true, QString(), u"10h20"_qs},
      {"negatif", -150, false, true, QString(), u"-1h30"_qs},
      {"sans format, minutes", 1025, false, false, QString(), u"1015"_qs},
      {"sans format, centiemes", 1025, true, false, QString(), u"1025"_qs},
      {"separateur donne", 1025, false, true, u":"_qs, u"10:15"_qs},
      {"separateur ignore en centiemes", 1025, true, true, u":"_qs, u"10,25"_qs},
      {"99 centiemes", 99, false, true, QString(), u"0h59"_qs},
      {"zero", 0, false, true, QString(), u"0h00"_qs},
      {"minimum", std::numeric_limits<int32_t>::min(), true, true, QString(), u"-21474836,48"_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TCustomTime::HeureEnChaine(c.centiemes, c.enCentiemes, c.format, c.separateur), c.attendu) << c.nom;
}

TEST(CustomTime, MinuteToString) {
  struct Cas {
    int32_t minutes;
    bool milliers;
    QString attendu;
  };
  // 74074074 minutes are 1234567 hours (74074020 minutes) and 54 minutes. 59999 and 60000 stand on
  // either side of the first thousands separator, and 1 000 005 hours checks that zeros inside a
  // group are kept.
  const std::vector<Cas> cas = {
      {125, false, u"2h05"_qs},
      {-125, false, u"-2h05"_qs},
      {0, true, u"0h00"_qs},
      {59, false, u"0h59"_qs},
      {60000, true, u"1 000h00"_qs},
      {60000, false, u"1000h00"_qs},
      {59999, true, u"999h59"_qs},
      {74074074, true, u"1 234 567h54"_qs},
      {-74074074, true, u"-1 234 567h54"_qs},
      {60 * 1000000 + 60 * 5, true, u"1 000 005h00"_qs},
      {std::numeric_limits<int32_t>::min(), true, u"-35 791 394h08"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(TCustomTime::MinuteToString(c.minutes, c.milliers), c.attendu) << c.minutes;
}

TEST(CustomTime, MinuteToCentihour) {
  // Minutes times 100 / 60, rounded to nearest: 1 gives 1.67, so 2, and 59 gives 98.33, so 98.
  // Negative values mirror the positive ones.
  const std::vector<std::pair<int32_t, int32_t>> cas = {
      {90, 150}, {1, 2}, {59, 98}, {-30, -50}, {0, 0}, {60, 100}, {-1, -2}, {61, 102},
  };
  for (const auto& [minutes, centiemes] : cas) EXPECT_EQ(TCustomTime::MinuteToCentihour(minutes), centiemes) << minutes;
}

TEST(CustomTime, CentihourToString) {
  struct Cas {
    int32_t centiemes;
    bool minimiser;
    QString attendu;
  };
  // The flag drops trailing zeros, and the comma with them when nothing remains, but 105 keeps its
  // inner zero. -5 checks that the sign survives a whole part of 0.
  const std::vector<Cas> cas = {
      {105, false, u"1,05"_qs}, {150, false, u"1,50"_qs}, {100, false, u"1,00"_qs}, {5, false, u"0,05"_qs},
      {100, true, u"1"_qs},     {150, true, u"1,5"_qs},   {105, true, u"1,05"_qs},  {125, true, u"1,25"_qs},
      {0, true, u"0"_qs},       {0, false, u"0,00"_qs},   {-150, true, u"-1,5"_qs}, {-5, false, u"-0,05"_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TCustomTime::CentihourToString(c.centiemes, c.minimiser), c.attendu) << c.centiemes << c.minimiser;
}

TEST(CustomTime, FormatHeure) {
  // The date part must not show, and the hour is padded to two digits, unlike in HeureEnChaine.
  EXPECT_EQ(TCustomTime::FormatHeure(EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 0, 0)), u"08h05"_qs);
  EXPECT_EQ(TCustomTime::FormatHeure(EncodeTime(0, 0, 0, 0)), u"00h00"_qs);
}

}  // namespace
}  // namespace orvane
