/*
 * Checks instants held as milliseconds since the start of 1601 in UTC, and their conversions to
 * and from ISO 8601 text, calendar fields, day-based date-times, file times and a running counter.
 * Expected values come from constants, from Qt's calendar or from a small builder that goes
 * through the calendar-field conversion. Refusals are checked by exception type and often by
 * message, since malformed text, unreadable numbers and impossible dates fail at different stages.
 */
#include "foundation/values/instants.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace orvane {
namespace {

// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t k1970 = 11'644'473'600'000;

// The day of the week is not filled in, so the result must depend on the date and time fields
// alone.
TypeInstantSysteme Instant(uint16_t a, uint16_t mo, uint16_t j, uint16_t h, uint16_t mi, uint16_t s, uint16_t ms) {
  TypeSystemTime st;
  st.wYear = a;
  st.wMonth = mo;
  st.wDay = j;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return SystemTimeEnInstantSysteme(st);
}

TEST(InstantsIso8601, TexteDeReference) {
  struct Cas {
    const char* nom;
    TypeInstantSysteme instant;
    QString texte;
  };
  const std::vector<Cas> cas = {
      {"origine", 0, u"1601-01-01T00:00:00.000Z"_qs},
      {"exemple", Instant(2024, 3, 5, 7, 8, 9, 45), u"2024-03-05T07:08:09.045Z"_qs},
      {"1970", k1970, u"1970-01-01T00:00:00.000Z"_qs},
      {"jour bissextile", Instant(2024, 2, 29, 23, 59, 59, 999), u"2024-02-29T23:59:59.999Z"_qs},
      {"dernier instant a quatre chiffres", Instant(9999, 12, 31, 23, 59, 59, 999), u"9999-12-31T23:59:59.999Z"_qs},
  };
  for (const Cas& c : cas) {
    const QString ecrit = InstantSystemeEnChaineIso8601(c.instant);
    EXPECT_EQ(ecrit, c.texte) << c.nom;
    EXPECT_EQ(ecrit.size(), 24) << c.nom;
    EXPECT_EQ(ChaineIso8601EnInstantSysteme(c.texte), c.instant) << c.nom;
  }
  // Ties the builder to an independent Unix time; without it, an error in the conversion it relies
  // on could shift expected and actual values together.
  EXPECT_EQ(Instant(2024, 3, 5, 7, 8, 9, 45), k1970 + 1'709'622'489'045);
}

// Writing agrees with an independent calendar and reading gives the instant back.
TEST(InstantsIso8601, AllerRetourSurDesInstantsQuelconques) {
  // The fixed seed repeats the same draws on each run with a given library, so a failure can be
  // reproduced.
  std::mt19937_64 alea(20240305);
  std::uniform_int_distribution<int64_t> instants(0, Instant(9999, 12, 31, 23, 59, 59, 999));
  for (int i = 0; i < 2000; ++i) {
    const TypeInstantSysteme instant = instants(alea);
    const QString texte = InstantSystemeEnChaineIso8601(instant);
    // Qt counts from 1970, hence the subtraction, and UTC must be requested to keep the machine's
    // time zone out of the text.
    const QString attendu =
        QDateTime::fromMSecsSinceEpoch(instant - k1970, Qt::UTC).toString(u"yyyy-MM-ddTHH:mm:ss.zzzZ"_qs);
    ASSERT_EQ(texte, attendu) << instant;
    ASSERT_EQ(ChaineIso8601EnInstantSysteme(texte), instant) << instant;
  }
}

// The shape is checked before the numbers. The case without Z still has 24 characters, so length
// alone cannot reject it. A five-digit year can be written but makes 25 characters, so that text
// cannot be read back.
TEST(InstantsIso8601, FormesIncorrectesRefusees) {
  const std::vector<std::pair<const char*, QString>> cas = {
      {"sans millisecondes", u"2024-03-05T07:08:09Z"_qs},
      {"blanc pour T", u"2024-03-05 07:08:09.045Z"_qs},
      {"minuscules", u"2024-03-05t07:08:09.045z"_qs},
      {"decalage horaire", u"2024-03-05T07:08:09.045+01:00"_qs},
      {"sans Z", u"2024-03-05T07:08:09.0450"_qs},
      {"virgule", u"2024-03-05T07:08:09,045Z"_qs},
      {"barres", u"2024/03/05T07:08:09.045Z"_qs},
      {"vide", QString()},
      {"annee a cinq chiffres", InstantSystemeEnChaineIso8601(Instant(10000, 1, 1, 0, 0, 0, 0))},
  };
  for (const auto& [nom, texte] : cas) {
    try {
      ChaineIso8601EnInstantSysteme(texte);
      ADD_FAILURE() << nom;
    } catch (const Exception& e) {
      // The catch would also take derived classes, so comparing the class name tells a bad shape
      // from a more specific error.
      EXPECT_STREQ(e.ClassName(), "Exception") << nom;
      EXPECT_EQ(e.Message(), u"'"_qs + texte + u"' ne correspond pas à une date et une heure correctes"_qs) << nom;
    }
  }
  EXPECT_EQ(InstantSystemeEnChaineIso8601(Instant(10000, 1, 1, 0, 0, 0, 0)).size(), 25);
}

// Separators and the final Z are in place here, so the shape passes and the failure comes from
// turning a field into an integer, with its own exception type.
TEST(InstantsIso8601, ChampNonEntier) {
  for (const QString& texte : {u"2024-0a-05T07:08:09.045Z"_qs, u"2024-03-05T07:08: 9.04xZ"_qs}) {
    EXPECT_THROW(ChaineIso8601EnInstantSysteme(texte), EConvertError) << texte.toStdString();
  }
}

// These fields are readable integers, "-001" included, but they name no valid date, or one before
// 1601. The refusal therefore comes from the calendar conversion, whose message differs from that
// of a malformed text.
TEST(InstantsIso8601, ChampHorsLimitesRefuseParLaConversion) {
  const QString prefixe = u"Erreur interne (SystemTimeToFileTime, 0x00000016) : "_qs;
  for (const QString& texte :
       {u"2024-13-05T07:08:09.045Z"_qs, u"2024-00-05T07:08:09.045Z"_qs, u"2024-03-32T07:08:09.045Z"_qs,
        u"2023-02-29T07:08:09.045Z"_qs, u"2024-03-05T24:08:09.045Z"_qs, u"2024-03-05T07:60:09.045Z"_qs,
        u"2024-03-05T07:08:60.045Z"_qs, u"1600-12-31T23:59:59.999Z"_qs, u"-001-03-05T07:08:09.045Z"_qs}) {
    try {
      ChaineIso8601EnInstantSysteme(texte);
      ADD_FAILURE() << texte.toStdString();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_TRUE(e.Message().startsWith(prefixe)) << e.Message().toStdString();
    }
  }
}

TEST(Instants, SystemTimeHorsLimites) {
  EXPECT_EQ(InstantSystemeEnSystemTime(0).wDayOfWeek, 1);  // a Monday
  EXPECT_EQ(InstantSystemeEnSystemTime(Instant(2024, 3, 5, 0, 0, 0, 0)).wDayOfWeek, 2);
  // A file time counts 100-nanosecond ticks, 10000 to the millisecond. The maximum divided by
  // 10000 is thus the last instant whose tick count fits in 64 signed bits; one more is refused.
  for (TypeInstantSysteme instant :
       {int64_t{-1}, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max() / 10000 + 1,
        std::numeric_limits<int64_t>::max()}) {
    try {
      InstantSystemeEnSystemTime(instant);
      ADD_FAILURE() << instant;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(u"Erreur interne (FileTimeToSystemTime, 0x00000016) : "_qs));
    }
  }
  EXPECT_NO_THROW(InstantSystemeEnSystemTime(std::numeric_limits<int64_t>::max() / 10000));
}

TEST(Instants, DateTimes) {
  // Day 0 of a date-time is 1899-12-30, which is 109205 days after the origin; 109205 × 86,400,000
  // gives the 9,435,312,000,000 expected below. The flag `true` selects UTC.
  EXPECT_EQ(InstantSystemeEnDateTime(0, true), -109205.0);
  EXPECT_EQ(DateTimeEnInstantSysteme(0.0, true), 9'435'312'000'000);
  EXPECT_EQ(DateTimeEnInstantSysteme(-109205.0, true), 0);
  const TypeInstantSysteme exemple = Instant(2024, 3, 5, 7, 8, 9, 45);
  EXPECT_EQ(DateTimeEnInstantSysteme(InstantSystemeEnDateTime(exemple, true), true), exemple);
  EXPECT_EQ(DateTimeEnInstantSysteme(EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 45), true), exemple);
  // NaN and out-of-range values must be caught before the cast to an integer, whose result would
  // be undefined. 1.07e11 days are about 9.24e18 milliseconds, just above the 64-bit limit of
  // about 9.22e18.
  EXPECT_THROW(DateTimeEnInstantSysteme(std::nan(""), true), ERangeError);
  EXPECT_THROW(DateTimeEnInstantSysteme(1e300, true), ERangeError);
  EXPECT_THROW(DateTimeEnInstantSysteme(-1e300, false), ERangeError);
  EXPECT_THROW(DateTimeEnInstantSysteme(1.07e11, true), ERangeError);
  try {
    DateTimeEnInstantSysteme(std::numeric_limits<double>::infinity(), true);
    ADD_FAILURE();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), u"La date-heure INF est hors des limites des instants"_qs);
  }
}

// Local times in Paris (pinned by the test main): UTC+1 in winter, UTC+2 in summer.
TEST(Instants, HeureLocale) {
  struct Cas {
    const char* nom;
    TDateTime local;
    TypeInstantSysteme utc;
  };
  const std::vector<Cas> cas = {
      {"hiver", EncodeDate(2024, 1, 15) + EncodeTime(12, 0, 0, 0), Instant(2024, 1, 15, 11, 0, 0, 0)},
      {"ete", EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0), Instant(2024, 7, 1, 10, 0, 0, 0)},
      {"heure doublee prise en heure d'hiver", EncodeDate(2024, 10, 27) + EncodeTime(2, 30, 0, 0),
       Instant(2024, 10, 27, 1, 30, 0, 0)},
      {"heure sautee lue avec le decalage d'avant", EncodeDate(2024, 3, 31) + EncodeTime(2, 30, 0, 0),
       Instant(2024, 3, 31, 1, 30, 0, 0)},
      {"avant 1970", EncodeDate(1960, 6, 1), Instant(1960, 5, 31, 23, 0, 0, 0)},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(DateTimeEnInstantSysteme(c.local, false), c.utc) << c.nom;
  }
  // The skipped hour cannot make the trip back: its instant, 01:30 UTC, falls after the change and
  // reads as 03:30 local time.
  for (int i : {0, 1, 4}) {
    EXPECT_NEAR(InstantSystemeEnDateTime(cas[i].utc, false), cas[i].local, 1e-9) << cas[i].nom;
  }
  // Both moments of the doubled hour read back as 02:30 local time.
  const TypeInstantSysteme premier = Instant(2024, 10, 27, 0, 30, 0, 0);
  // At 00:30 UTC summer time still applies, so adding two hours gives 02:30.
  EXPECT_NEAR(InstantSystemeEnDateTime(premier, false), EncodeDate(2024, 10, 27) + EncodeTime(2, 30, 0, 0), 1e-9);
}

TEST(Instants, FileTimeNonAligne) {
  std::array<unsigned char, 9> octets{};
  const uint64_t fileTime = 116'444'736'000'000'000ULL + 12'345;
  // Bytes are laid out lowest first, starting one byte into the array, so the reader must not rely
  // on the alignment of a 64-bit integer. The extra 12345 ticks are 1.2345 milliseconds and count
  // as 1.
  for (int i = 0; i < 8; ++i) octets[1 + i] = static_cast<unsigned char>(fileTime >> (8 * i));
  EXPECT_EQ(FileTimeEnInstantSysteme(octets.data() + 1), k1970 + 1);
  std::array<unsigned char, 8> max;
  max.fill(0xFF);
  // The division must be unsigned: read as signed, all bits set would be -1 and give 0.
  EXPECT_EQ(FileTimeEnInstantSysteme(max.data()), static_cast<int64_t>(UINT64_MAX / 10000));
}

TEST(Instants, Horloges) {
  const TypeInstantCompteur avant = CompteurCourant();
  const TypeInstantCompteur apres = CompteurCourant();
  EXPECT_GT(avant, 0);
  // Two readings in a row may fall within the same millisecond, so equality is allowed.
  EXPECT_LE(avant, apres);

  const int64_t qt = QDateTime::currentMSecsSinceEpoch() + k1970;
  EXPECT_LE(std::llabs(InstantSystemeCourant() - qt), 1000);
  EXPECT_LE(std::llabs(CompteurEnInstantSysteme(CompteurCourant()) - InstantSystemeCourant()), 1000);
  const TypeInstantCompteur compteur = CompteurCourant();
  // Going through system time and back may move the counter by a few milliseconds, hence the
  // margin of 5.
  EXPECT_LE(std::llabs(InstantSystemeEnCompteur(CompteurEnInstantSysteme(compteur)) - compteur), 5);
  EXPECT_LE(std::llabs(ChaineIso8601EnCompteur(CompteurEnChaineIso8601(compteur)) - compteur), 5);
  // Both directions take the same flag; mixing local time and UTC would shift the result by the
  // zone's offset.
  EXPECT_LE(std::llabs(DateTimeEnCompteur(CompteurEnDateTime(compteur, false), false) - compteur), 5);
  EXPECT_LE(std::llabs(DateTimeEnCompteur(CompteurEnDateTime(compteur, true), true) - compteur), 5);
}

// Zero and negative delays map to 0xFFFFFFFF. To keep that value apart, longer delays are capped
// one below it: 0x100000000 gives 0xFFFFFFFE, where plain truncation to 32 bits would give 0.
TEST(Instants, DelaiEnTimeout) {
  const std::vector<std::pair<int64_t, uint32_t>> cas = {
      {1500, 1500},
      {1, 1},
      {0, 0xFFFFFFFF},
      {-5, 0xFFFFFFFF},
      {std::numeric_limits<int64_t>::min(), 0xFFFFFFFF},
      {0xFFFFFFFE, 0xFFFFFFFE},
      {0x100000000, 0xFFFFFFFE},
  };
  for (const auto& [delai, attendu] : cas) EXPECT_EQ(DelaiEnTimeout(delai), attendu) << delai;
}

}  // namespace
}  // namespace orvane
