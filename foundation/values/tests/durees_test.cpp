/*
 * Checks arithmetic on durations held as floating-point days, and the formatters that turn them
 * into text and back. Most formatter tests build one formatter and pass it with a table to the
 * writing helper, the reading helper or both, which use only the common base class. A read returns
 * an empty optional on success and a description of the failure otherwise, with the duration
 * itself passed back through an output argument.
 */
#include "foundation/values/durees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace orvane {
namespace {

constexpr double kInfini = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The unit of a duration is the day, so Minutes(90) is 90 / 1440 = 0.0625.
TypeDuree Minutes(double m) { return m / 1440; }
TypeDuree Secondes(double s) { return s / 86400; }

// One writing: the duration and its text.
struct CasEcriture {
  const char* nom;
  TypeDuree duree;
  QString texte;
};

void VerifierEcritures(const TCustomFormateurDuree& f, const std::vector<CasEcriture>& cas) {
  for (const CasEcriture& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(f.DureeEnChaine(c.duree), c.texte);
  }
}

// One reading: the text, then either the duration in the unit given or the
// failure's detail ("" for the general message alone).
struct CasLecture {
  const char* nom;
  QString texte;
  bool reussite;
  double unites;  // on success, in units of the formatter's test
  QString detail;
};

// `unitesParJour` scales the result to the unit in which the table is written: 1440 for minutes,
// 86400 for seconds, 24 for hours and 1 for days.
void VerifierLectures(const TCustomFormateurDuree& f, double unitesParJour, const std::vector<CasLecture>& cas) {
  for (const CasLecture& c : cas) {
    SCOPED_TRACE(c.nom);
    // A start value that is neither NaN nor an expected result shows whether the call really wrote
    // its output, on failure as well as on success.
    TypeDuree d = 123;
    const TResultatLectureDuree echec = f.TryChaineEnDuree(c.texte, d);
    if (c.reussite) {
      EXPECT_FALSE(echec.has_value()) << (echec ? echec->Message().toStdString() : std::string());
      EXPECT_NEAR(d * unitesParJour, c.unites, 1e-9);
    } else {
      // This has to be fatal because the lines below dereference the optional. It leaves only this
      // helper, so the remaining cases of the table are skipped while the calling test goes on.
      ASSERT_TRUE(echec.has_value());
      EXPECT_TRUE(std::isnan(d));
      // The failure must carry the text exactly as given, blanks and letter case included, not a
      // tidied copy.
      EXPECT_EQ(echec->Chaine, c.texte);
      EXPECT_EQ(echec->Detail, c.detail);
    }
  }
}

TEST(Durees, Valeurs) {
  // Only whole durations count: 59 / 20 = 2.95 gives 2. A zero divisor gives the largest 32-bit
  // integer instead of a division error.
  EXPECT_EQ(NombreDeDureesDansDuree(Minutes(60), Minutes(20)), 3);
  EXPECT_EQ(NombreDeDureesDansDuree(Minutes(59), Minutes(20)), 2);
  EXPECT_EQ(NombreDeDureesDansDuree(Minutes(60), 0), 2147483647);
  // The second argument is the number of units in a day. Halves go upwards, not away from zero:
  // 0.5 minute gives 1, but -0.5 gives 0.
  EXPECT_EQ(DureeEnNombreDUnites(Secondes(30), 1440), 1);
  EXPECT_EQ(DureeEnNombreDUnites(Secondes(-30), 1440), 0);
  EXPECT_EQ(DureeEnNombreDUnites(kNaN, 1440), 0);
  // Values beyond the 64-bit range are clamped symmetrically, so the lower bound is minus the
  // maximum and not the type's minimum.
  EXPECT_EQ(DureeEnNombreDUnites(1e300, 1440), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(DureeEnNombreDUnites(-1e300, 1440), -std::numeric_limits<int64_t>::max());
  TypeDuree d = 0;
  // 36 units at 24 a day make 1.5 days; below, 90 minutes are stored and read back as 1.5 hours
  // without rounding to a whole number.
  NombreDUnitesEnDuree(d, 24, 36);
  EXPECT_EQ(d, 1.5);
  NombreDUnitesEnDureeDecimal(d, 1440, 90);
  EXPECT_EQ(DureeEnNombreDUnitesDecimal(d, 24), 1.5);
  // The limit lies between these two values, so a tiny negative residue of floating-point
  // arithmetic does not count as a negative duration.
  EXPECT_TRUE(EstDureeNegative(-1.2e-12));
  EXPECT_FALSE(EstDureeNegative(-1.1e-12));
  EXPECT_TRUE(EstNaN(kNaN));
  EXPECT_TRUE(EstInfinie(-kInfini));
  EXPECT_TRUE(EstPlusInfini(kInfini));
  EXPECT_FALSE(EstPlusInfini(-kInfini));
  EXPECT_TRUE(EstMoinsInfini(-kInfini));
  EXPECT_FALSE(EstInfinie(kNaN));
}

TEST(Durees, MinutesEtCentiemes) {
  struct Cas {
    double minutes;
    int64_t centiemes;
  };
  const std::vector<Cas> cas = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 7}, {59, 98}, {60, 100}, {80, 133}, {-1, -2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.minutes);
    // At 2400 units a day, one unit is a hundredth of an hour. One minute is 1.67 hundredths and
    // rounds to 2, two minutes are 3.33 and round to 3, 80 minutes are 133.33 and round to 133.
    // Since neighbouring minutes lie more than one hundredth apart, no two of them share a count,
    // which lets the conversion be undone.
    EXPECT_EQ(DureeEnNombreDUnites(DureeMinutesEnDureeCentiemes(Minutes(c.minutes)), 2400), c.centiemes);
    EXPECT_EQ(DureeEnCentiemesDHeure(Minutes(c.minutes)), c.centiemes);
  }
  // the exact inverse, whole minutes and quarter-minutes alike
  for (double q = -40; q <= 2000; q += 1) {
    // q counts quarter-minutes, so the loop runs from -10 to 500 minutes and crosses zero.
    const TypeDuree duree = Minutes(q / 4);
    EXPECT_NEAR(DureeCentiemesEnDureeMinutes(DureeMinutesEnDureeCentiemes(duree)) * 1440, q / 4, 1e-9) << q;
  }
  EXPECT_TRUE(std::isnan(DureeMinutesEnDureeCentiemes(kNaN)));
  // Whole days hold no odd minutes to convert, so even very large ones must come back strictly
  // equal, without rounding error.
  EXPECT_EQ(DureeMinutesEnDureeCentiemes(400000.0), 400000.0);
  EXPECT_EQ(DureeCentiemesEnDureeMinutes(-300000.0), -300000.0);
}

TEST(Durees, MessageDEchec) {
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ((TEchecChaineEnDuree{u"0h60"_qs, u"Nombre de minutes incorrect \"60\"."_qs}).Message(),
            u"Impossible de convertir en durée la chaîne \"0h60\". Nombre de minutes incorrect \"60\"."_qs);
  EXPECT_EQ((TEchecChaineEnDuree{QString(), QString()}).Message(),
            u"Impossible de convertir en durée la chaîne \"\"."_qs);
}

// Writing rounds to the minute with halves upwards, but takes the sign from the duration before
// rounding, hence "- 0h00" for minus ten seconds. The thousands separator appears from four digits
// of hours: 100000 minutes are 1666 hours and 40 minutes, "1 666h40". NaN and infinity have no
// writing and give an empty text.
TEST(Durees, HeuresEtMinutesEcriture) {
  const TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), u" "_qs);
  VerifierEcritures(f, {
                           {"zéro", 0, u"0h00"_qs},
                           {"une minute", Minutes(1), u"0h01"_qs},
                           {"trente secondes vers le haut", Secondes(30), u"0h01"_qs},
                           {"moins trente secondes", Secondes(-30), u"- 0h00"_qs},
                           {"moins dix secondes", Secondes(-10), u"- 0h00"_qs},
                           {"une journée", Minutes(1440), u"24h00"_qs},
                           {"séparateur de milliers", Minutes(100000), u"1 666h40"_qs},
                           {"mille heures", Minutes(60000), u"1 000h00"_qs},
                           {"cent heures sans séparateur", Minutes(6000), u"100h00"_qs},
                           {"95 minutes", Minutes(95), u"1h35"_qs},
                           {"moins 95 minutes", Minutes(-95), u"- 1h35"_qs},
                           {"NaN", kNaN, QString()},
                           {"infini", kInfini, QString()},
                       });
  // A minutes unit, when given, follows the minutes; an empty thousands separator leaves the
  // hours' digits together.
  const TFormateurDureeEnHeuresEtMinutes avecUnite(u"h"_qs, u"min"_qs, QString());
  EXPECT_EQ(avecUnite.DureeEnChaine(Minutes(100000)), u"1666h40min"_qs);
}

// Reading ignores letter case and accepts blanks, signs and parentheses ahead of the number. One
// minus negates the whole duration even when the hours are 0, while two signs in a row read as
// positive. Minutes must stay below 60 even when no hours are given, so "90" is refused rather
// than turned into 1h30.
TEST(Durees, HeuresEtMinutesLecture) {
  const TFormateurDureeEnHeuresEtMinutes f(u"h"_qs, QString(), u" "_qs);
  // The blank is the thousands separator here, so it joins digits before the hours unit: "30 2h"
  // is 302 hours. It is not accepted inside minutes, and the failure then quotes both the
  // unexpected character and the text before it. Consecutive letters are taken as one unit, so
  // "1hh30" complains of "hh".
  VerifierLectures(
      f, 1440,
      {
          {"simple", u"1h30"_qs, true, 90, {}},
          {"majuscule", u"1H30"_qs, true, 90, {}},
          {"parenthèses", u"(1h30)"_qs, true, 90, {}},
          {"négatif", u"-1h30"_qs, true, -90, {}},
          {"blancs et parenthèse", u" ( -1h30"_qs, true, -90, {}},
          {"milliers", u"1 234h05"_qs, true, 1234 * 60 + 5, {}},
          {"minutes après l'unité", u"h30"_qs, true, 30, {}},
          {"minutes seules", u"30"_qs, true, 30, {}},
          {"heures seules", u"2h"_qs, true, 120, {}},
          {"59 minutes", u"0h59"_qs, true, 59, {}},
          {"moins zéro heure trente", u"-0h30"_qs, true, -30, {}},
          {"signes mêlés", u"+-0h30"_qs, true, 30, {}},
          {"double moins", u"--0h30"_qs, true, 30, {}},
          {"90 minutes", u"90"_qs, false, 0, u"Nombre de minutes incorrect \"90\"."_qs},
          {"60 minutes", u"0h60"_qs, false, 0, u"Nombre de minutes incorrect \"60\"."_qs},
          {"75 minutes", u"1h75"_qs, false, 0, u"Nombre de minutes incorrect \"75\"."_qs},
          {"heures deux fois", u"30h2h"_qs, false, 0, {}},
          {"heures après minutes", u"1h30h"_qs, false, 0, {}},
          {"le blanc sépare les milliers des heures", u"30 2h"_qs, true, 302 * 60, {}},
          {"séparateur dans les minutes seules", u"30 10"_qs, false, 0, u"Caractère inattendu \" \" après \"30\"."_qs},
          {"parenthèse avant la suite", u"1h30) 5"_qs, false, 0, u"Caractère inattendu \")\" après \"1h30\"."_qs},
          {"séparateur dans les minutes", u"1h1 000"_qs, false, 0, u"Caractère inattendu \" \" après \"1h1\"."_qs},
          {"séparateur horaire inconnu", u"1hh30"_qs, false, 0,
           u"Séparateur horaire inconnu \"hh\" au lieu de \"h\"."_qs},
          {"caractère hors des unités", u"1x30"_qs, false, 0, {}},
          {"nombre trop grand", u"99999999999h30"_qs, false, 0, {}},
          {"vide", QString(), false, 0, {}},
          {"signe seul", u"-"_qs, false, 0, {}},
      });
  // With no thousands separator, a blank splits numbers instead of joining them: "30 2h" becomes
  // minutes followed by hours and is refused. A trailing blank does no harm.
  const TFormateurDureeEnHeuresEtMinutes sansSeparateur(u"h"_qs, QString(), QString());
  VerifierLectures(sansSeparateur, 1440,
                   {
                       {"minutes deux fois", u"30 10"_qs, false, 0, {}},
                       {"minutes puis heures", u"30 2h"_qs, false, 0, {}},
                       {"blanc final", u"1h30 "_qs, true, 90, {}},
                   });
  // The minutes unit is optional when reading, so "1h30" and "1h30mn" give the same 90 minutes.
  // The unknown unit in "1mnh" is reported as the whole run "mnh", next to the list of known
  // units.
  const TFormateurDureeEnHeuresEtMinutes avecUnite(u"h"_qs, u"mn"_qs, QString());
  VerifierLectures(avecUnite, 1440,
                   {
                       {"deux unités", u"1h30mn"_qs, true, 90, {}},
                       {"minutes", u"45MN"_qs, true, 45, {}},
                       {"sans unité", u"1h30"_qs, true, 90, {}},
                       {"unité inconnue", u"1mnh"_qs, false, 0,
                        u"Unité inconnue \"mnh\", les unités connues sont \"h\" et \"mn\"."_qs},
                   });
}

TEST(Durees, HeuresMinutesSecondes) {
  const TFormateurDureeEnHeuresEtMinutesEtSecondes f(u"h"_qs, u"mn"_qs, u"s"_qs, u" "_qs);
  // 3725 seconds are 3600 + 2 × 60 + 5. Minutes and seconds are padded to two digits and zero
  // fields are still written; half a second rounds up to 1.
  VerifierEcritures(f, {
                           {"3725 secondes", Secondes(3725), u"1h 02mn 05s"_qs},
                           {"négatif", Secondes(-3725), u"- 1h 02mn 05s"_qs},
                           {"milliers", Secondes(3600.0 * 1234), u"1 234h 00mn 00s"_qs},
                           {"demi-seconde vers le haut", Secondes(0.5), u"0h 00mn 01s"_qs},
                           {"NaN", kNaN, QString()},
                       });
  // A number without a unit is seconds, even straight after hours: "1h5" is 3605 seconds, not one
  // hour five minutes. Units must run from large to small with none repeated, which rules out
  // "2mn1h" and "5s3". Minutes and seconds of 60 or more are refused, not carried over.
  VerifierLectures(f, 86400,
                   {
                       {"complet", u"1h02mn05s"_qs, true, 3725, {}},
                       {"avec blancs", u"1h 2mn 5s"_qs, true, 3725, {}},
                       {"secondes sans unité", u"5"_qs, true, 5, {}},
                       {"heures puis secondes", u"1h5"_qs, true, 3605, {}},
                       {"minutes", u"2mn"_qs, true, 120, {}},
                       {"négatif", u"-(1h)"_qs, true, -3600, {}},
                       {"61 secondes", u"61s"_qs, false, 0, u"Nombre de secondes incorrect \"61\"."_qs},
                       {"60 minutes", u"60mn"_qs, false, 0, u"Nombre de minutes incorrect \"60\"."_qs},
                       {"heures après minutes", u"2mn1h"_qs, false, 0, {}},
                       {"secondes deux fois", u"5s3"_qs, false, 0, {}},
                       {"unité inconnue", u"3ms"_qs, false, 0,
                        u"Unité inconnue \"ms\", les unités connues sont \"h\", \"mn\" et \"s\"."_qs},
                       {"vide", u" "_qs, false, 0, {}},
                   });
}

TEST(Durees, HeuresDecimalesEtCentiemes) {
  const TFormateurDureeEnNombreDecimalDHeures f(u" "_qs);
  // 95 minutes are 1.583 hours, written "1,58". The minus sign touches the number here, and it
  // must not count as a digit when thousands are grouped: "-123,00" has four characters before the
  // comma but takes no separator.
  VerifierEcritures(f, {
                           {"95 minutes", Minutes(95), u"1,58"_qs},
                           {"milliers", Minutes(100000), u"1 666,67"_qs},
                           {"négatif", Minutes(-95), u"-1,58"_qs},
                           {"négatif à quatre caractères", Minutes(-123 * 60), u"-123,00"_qs},
                           {"négatif à milliers", Minutes(-1234 * 60), u"-1 234,00"_qs},
                           {"NaN", kNaN, QString()},
                       });
  // Only the comma is a decimal mark. "1e999" is refused because it overflows to infinity, which
  // is not a readable duration.
  VerifierLectures(f, 24,
                   {
                       {"virgule", u"1,5"_qs, true, 1.5, {}},
                       {"milliers", u"1 666,5"_qs, true, 1666.5, {}},
                       {"entier signé", u"-2"_qs, true, -2, {}},
                       {"point refusé", u"1.5"_qs, false, 0, {}},
                       {"texte", u"abc"_qs, false, 0, {}},
                       {"infini refusé", u"1e999"_qs, false, 0, {}},
                       {"vide", QString(), false, 0, {}},
                   });
  // Braces are needed: with parentheses, this line would declare a function instead of an object.
  const TFormateurDureeEnHeuresEtCentiemes c{QString()};
  VerifierEcritures(c, {
                           {"80 minutes", Minutes(80), u"1,33"_qs},
                           {"une minute", Minutes(1), u"0,02"_qs},
                           {"2000 heures", Minutes(120000), u"2000,00"_qs},
                       });
  // Reading restores whole minutes rather than multiplying exactly: "1,33" is 80 minutes, not
  // 79.8, and "0,02" is 1 minute, not 1.2.
  VerifierLectures(c, 1440,
                   {
                       {"1,33", u"1,33"_qs, true, 80, {}},
                       {"0,02", u"0,02"_qs, true, 1, {}},
                       {"invalide", u"1h"_qs, false, 0, {}},
                   });
}

TEST(Durees, HeuresEtCentiemesMinimise) {
  // Trailing zeros are dropped, and the comma with them when nothing follows it: 90 minutes give
  // "1,5" and 120 give "2". The thousands separator passed here does not appear in the writing, so
  // 100000 minutes give "1666,67".
  const TFormateurDureeEnHeuresEtCentiemesMinimise f{u" "_qs};
  VerifierEcritures(f, {
                           {"zéro", 0, u"0"_qs},
                           {"une minute", Minutes(1), u"0,02"_qs},
                           {"deux minutes", Minutes(2), u"0,03"_qs},
                           {"trois minutes", Minutes(3), u"0,05"_qs},
                           {"vingt minutes", Minutes(20), u"0,33"_qs},
                           {"trois quarts d'heure", Minutes(45), u"0,75"_qs},
                           {"une heure et demie", Minutes(90), u"1,5"_qs},
                           {"deux heures", Minutes(120), u"2"_qs},
                           {"négatif", Minutes(-90), u"-1,5"_qs},
                           {"sans séparateur de milliers", Minutes(100000), u"1666,67"_qs},
                           {"NaN", kNaN, QString()},
                           {"infini", kInfini, QString()},
                       });
  // it reads as hours and hundredths
  VerifierLectures(f, 1440, {{"1,5", u"1,5"_qs, true, 90, {}}, {"invalide", u"1h30"_qs, false, 0, {}}});
}

TEST(Durees, SequencesEtPlaces) {
  TFormateurDureeEnSequences sequences;
  // unset, the divisor is 0: nothing to show, nothing read
  VerifierEcritures(sequences, {{"sans durée de séquence", Minutes(110), QString()}});
  VerifierLectures(sequences, 1440, {{"sans durée de séquence", u"1"_qs, false, 0, {}}});
  sequences.SetDureeSequence(55);
  VerifierEcritures(sequences, {
                                   {"deux séquences", Minutes(110), u"2,00"_qs},
                                   {"milliers", Minutes(55 * 1234.5), u"1\u202f234,50"_qs},
                                   {"NaN", kNaN, QString()},
                               });
  // The result is rounded to a whole minute with halves going to the even one: 1.5 × 55 = 82.5
  // gives 82, 0.5 × 55 = 27.5 gives 28 and 1234.5 × 55 = 67897.5 gives 67898. The narrow no-break
  // space used when writing thousands is accepted back.
  VerifierLectures(sequences, 1440,
                   {
                       {"moitié au pair inférieur", u"1,5"_qs, true, 82, {}},
                       {"moitié au pair supérieur", u"0,5"_qs, true, 28, {}},
                       {"milliers comme écrits", u"1\u202f234,5"_qs, true, 67898, {}},
                       {"invalide", u"x"_qs, false, 0, {}},
                   });

  TFormateurDureeEnPlaces places;
  // The divisor is the time per place multiplied by the number of places, so it stays 0 until both
  // are set. With 30 minutes and 2 places it is 60: 90 minutes are "1,50", and "3" reads as 180
  // minutes.
  places.SetDureePlace(30);
  VerifierEcritures(places, {{"sans nombre de places", Minutes(60), QString()}});
  VerifierLectures(places, 1440, {{"sans nombre de places", u"2"_qs, false, 0, {}}});
  places.SetNombrePlace(2);
  VerifierEcritures(places,
                    {{"deux places", Minutes(120), u"2,00"_qs}, {"une place et demie", Minutes(90), u"1,50"_qs}});
  VerifierLectures(places, 1440, {{"trois places", u"3"_qs, true, 180, {}}});
}

TEST(Durees, TexteDeDebogage) {
  const TFormateurDureePourDebogage f;
  // The number of days has a decimal point and up to 15 significant digits, followed by a
  // breakdown in which zero units are left out and each name agrees with its own count. A negative
  // duration puts its minus right after "soit". At 2e8 days, the milliseconds exceed 2^53, where a
  // double no longer holds every integer, and only the days are written.
  VerifierEcritures(f, {
                           {"zéro", 0, u"0 soit 0 milliseconde"_qs},
                           {"un jour et demi", 1.5, u"1.5 soit 1 jour 12 heures"_qs},
                           {"négatif", -0.5, u"-0.5 soit- 12 heures"_qs},
                           {"moins de la moitié d'une milliseconde", 1e-9, u"1E-9 soit 0 milliseconde"_qs},
                           {"toutes les unités au singulier", 1 + 1.0 / 24 + 1.0 / 1440 + 1.0 / 86400 + 1.0 / 86400000,
                            u"1.04237269675926 soit 1 jour 1 heure 1 minute 1 seconde 1 milliseconde"_qs},
                           {"pluriels", 2 + 2.0 / 24 + 2.0 / 1440 + 2.0 / 86400 + 2.0 / 86400000,
                            u"2.08474539351852 soit 2 jours 2 heures 2 minutes 2 secondes 2 millisecondes"_qs},
                           {"au-delà de 2^53 millisecondes", 2e8, u"200000000 jours"_qs},
                           {"NaN", kNaN, u"NAN"_qs},
                           {"plus l'infini", kInfini, u"+ infini"_qs},
                           {"moins l'infini", -kInfini, u"- infini"_qs},
                       });
  // Values are compared in days. The special words are case-sensitive, so "nan" is refused, and a
  // leading blank is not skipped.
  VerifierLectures(f, 1,
                   {
                       {"texte complet", u"1.5 soit 1 jour 12 heures"_qs, true, 1.5, {}},
                       {"négatif", u"-0.5"_qs, true, -0.5, {}},
                       {"virgule refusée", u"1,5 soit"_qs, false, 0, {}},
                       {"nan en minuscules", u"nan"_qs, false, 0, {}},
                       {"blanc en tête", u" 1.5"_qs, false, 0, {}},
                   });
  // NaN and the infinities are valid readings here, so a NaN result alone does not mean failure;
  // the returned optional must be tested. NaN also cannot go through the table helper, whose
  // EXPECT_NEAR fails on it.
  TypeDuree d = 0;
  EXPECT_FALSE(f.TryChaineEnDuree(u"NAN"_qs, d).has_value());
  EXPECT_TRUE(std::isnan(d));
  EXPECT_FALSE(f.TryChaineEnDuree(u"+ infini"_qs, d).has_value());
  EXPECT_EQ(d, kInfini);
  EXPECT_FALSE(f.TryChaineEnDuree(u"- infini"_qs, d).has_value());
  EXPECT_EQ(d, -kInfini);
}

TEST(Durees, FormateursParLeurBase) {
  // The vector owns the formatters through base pointers, so both the calls and the destruction go
  // through the base class.
  std::vector<std::unique_ptr<TCustomFormateurDuree>> formateurs;
  formateurs.push_back(std::make_unique<TFormateurDureeEnHeuresEtMinutes>(u"h"_qs, QString(), QString()));
  formateurs.push_back(
      std::make_unique<TFormateurDureeEnHeuresEtMinutesEtSecondes>(u"h"_qs, u"mn"_qs, u"s"_qs, QString()));
  formateurs.push_back(std::make_unique<TFormateurDureeEnNombreDecimalDHeures>(QString()));
  formateurs.push_back(std::make_unique<TFormateurDureeEnHeuresEtCentiemes>(QString()));
  formateurs.push_back(std::make_unique<TFormateurDureePourDebogage>());
  // what each writes, it reads back
  for (const auto& f : formateurs) {
    SCOPED_TRACE(f->ClassName().toStdString());
    for (const double minutes : {0.0, 1.0, 95.0, -95.0, 6000.0}) {
      TypeDuree lue = 0;
      EXPECT_FALSE(f->TryChaineEnDuree(f->DureeEnChaine(Minutes(minutes)), lue).has_value()) << minutes;
      // Half a minute of tolerance covers writings limited to hundredths of an hour: 95 minutes
      // become "1,58", which reads as decimal hours to 94.8 minutes.
      EXPECT_NEAR(lue * 1440, minutes, 0.5) << minutes;
    }
  }
}

}  // namespace
}  // namespace orvane
