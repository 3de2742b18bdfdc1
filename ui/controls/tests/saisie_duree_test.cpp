#include "ui/controls/saisie_duree.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace orvane {
namespace {

constexpr TypeOptionsSaisieDuree kHeure = OptionSaisieDuree(SD_TraitementHeure);
constexpr TypeOptionsSaisieDuree kCentieme = OptionSaisieDuree(SD_EnCentieme);
constexpr TypeOptionsSaisieDuree kSequence = OptionSaisieDuree(SD_EnSequence);
constexpr TypeOptionsSaisieDuree kCentiemeSequence = kCentieme | kSequence;
constexpr TypeDuree kMinute = 1.0 / 1440;
constexpr TypeDuree kHeureJour = 1.0 / 24;

TEST(SaisieHoraire, OptionsEtDureeIndefinie) {
  EXPECT_EQ(OptionSaisieDuree(SD_EnCentieme), 1);
  EXPECT_EQ(OptionSaisieDuree(SD_EnSequence), 16);
  EXPECT_TRUE(AvecOption(kCentiemeSequence, SD_EnSequence));
  EXPECT_FALSE(AvecOption(kCentiemeSequence, SD_TraitementHeure));
  EXPECT_EQ(std::bit_cast<uint64_t>(kDureeIndefinie), 0xFFF8000000000000ull);
  EXPECT_TRUE(EstDureeIndefinie(kDureeIndefinie));
  // Another NaN is not the undefined duration.
  EXPECT_FALSE(EstDureeIndefinie(std::bit_cast<double>(0x7FF8000000000000ull)));
  EXPECT_FALSE(EstDureeIndefinie(0));
}

// Texts of every kind read by each option set; the French settings of the
// tests give the decimal comma.
TEST(SaisieHoraire, LectureSelonOptions) {
  struct Cas {
    const char* texte;
    TypeOptionsSaisieDuree options;
    TypeDuree min, max, sequence;
    TSaisieHoraire::TypeErreurSaisieHoraire erreur;
    TypeDuree duree;
  };
  using enum TSaisieHoraire::TypeErreurSaisieHoraire;
  const std::vector<Cas> cas = {
      // Blanks and signs.
      {"", kHeure, 0, 1, 0, esFormatInvalide, 0},
      {" \t\r\n", kHeure, 0, 1, 0, esFormatInvalide, 0},
      {"-", kHeure, -1, 1, 0, esFormatInvalide, 0},
      {"+ ", kHeure, -1, 1, 0, esFormatInvalide, 0},
      {"+x", kHeure, -1, 1, 0, esFormatInvalide, 0},
      {"h30", kHeure, 0, 1, 0, esFormatInvalide, 0},
      {" - 8h30", 0, -1, 1, 0, esAucune, -510 * kMinute},
      {"-8h30", 0, 0, 1, 0, esDureeHorsLimite, -510 * kMinute},
      {"+ 8h30 ", 0, 0, 1, 0, esAucune, 510 * kMinute},
      // Hours alone, or hhmm: by the maximum in whole hours and a leading 0.
      {"30", 0, 0, 2, 0, esAucune, 30 * kHeureJour},
      {"130", 0, 0, 2, 0, esAucune, 90 * kMinute},
      {"99", 0, 0, 1, 0, esDureeHorsLimite, 99 * kHeureJour},
      {"120", 0, 0, 10, 0, esAucune, 120 * kHeureJour},
      {"0120", 0, 0, 10, 0, esAucune, 80 * kMinute},
      {"1260", 0, 0, 1, 0, esFormatInvalide, 0},
      // Minutes after any separator; 60 or more, or digits after them, are
      // badly formed.
      {"8 et 05", kHeure, 0, 1, 0, esAucune, 485 * kMinute},
      {"12:30:15", kHeure, 0, 1, 0, esFormatInvalide, 0},
      {"8h59mn", kHeure, 0, 1, 0, esAucune, 539 * kMinute},
      {"8h60", kHeure, 0, 1, 0, esFormatInvalide, 0},
      // The digit limit gives out of range, in the hours and in the minutes.
      {"35204649", 0, 0, 30000, 0, esAucune, 352046 * kHeureJour + 49 * kMinute},
      {"35204650", 0, 0, 30000, 0, esDureeHorsLimite, 0},
      {"8h35204650", kHeure, 0, 1, 0, esDureeHorsLimite, 0},
      {"35204650,5", kCentieme, 0, 1, 0, esDureeHorsLimite, 0},
      // The maximum itself is refused, the minimum accepted.
      {"24", kHeure, 0, 1, 0, esDureeHorsLimite, 1},
      {"2359", kHeure, 0, 1, 0, esAucune, 1439 * kMinute},
      {"1", kHeure, 1 * kHeureJour, 1, 0, esAucune, kHeureJour},
      {"0", kHeure, 1 * kHeureJour, 1, 0, esDureeHorsLimite, 0},
      // Hundredths of an hour, with the comma, the point or nothing.
      {"1,5", kCentieme, 0, 1, 0, esAucune, 1.5 / 24},
      {"1.5", kCentieme, 0, 1, 0, esAucune, 1.5 / 24},
      {"  2", kCentieme, 0, 1, 0, esAucune, 2.0 / 24},
      {"-0,25", kCentieme, -1, 1, 0, esAucune, -0.25 / 24},
      {"1,5h", kCentieme, 0, 1, 0, esFormatInvalide, 0},
      {"1,5,0", kCentieme, 0, 1, 0, esFormatInvalide, 0},
      {"1h30", kCentieme, 0, 1, 0, esFormatInvalide, 0},
      {",5", kCentieme, 0, 1, 0, esFormatInvalide, 0},
      {"24,00", kCentieme, 0, 1, 0, esDureeHorsLimite, 1},
      // Steps of half an hour; with both options the number is hours.
      {"3", kSequence, 0, 1, 30 * kMinute, esAucune, 90 * kMinute},
      {"2,5", kSequence, 0, 1, 30 * kMinute, esAucune, 75 * kMinute},
      {"49", kSequence, 0, 1, 30 * kMinute, esDureeHorsLimite, 49 * 30 * kMinute},
      {"3", kCentiemeSequence, 0, 1, 30 * kMinute, esAucune, 3.0 / 24},
      {"3 pas", kSequence, 0, 1, 30 * kMinute, esFormatInvalide, 0},
  };
  for (const Cas& c : cas) {
    const QString texte = QString::fromUtf8(c.texte);
    TypeDuree duree = -7;
    EXPECT_EQ(TSaisieHoraire::ValiderSaisie(texte, c.options, c.min, c.max, c.sequence, duree), c.erreur) << c.texte;
    EXPECT_DOUBLE_EQ(duree, c.duree) << c.texte;
  }
}

}  // namespace
}  // namespace orvane
