/*
 * Exercises the duration tool through its interface: writing durations as text, reading them back,
 * rounding to whole units, adding, sorting, and sharing the tool with list cells. A duration is a
 * double counted in days, so expected values are written in minutes and compared after multiplying
 * by 1440. The tool is stateful: the current form, the sequence length and the place length and
 * count set by one call govern the later ones. Each test therefore creates its own tool, and the
 * order of the setters inside a test matters. Most cases are rows of a local table, run by one
 * loop.
 */
#include "timetable/ecrans/outil_duree.h"

#include "serialisation/typeinfo/durees_resultats.h"
#include "ui/lists/elements/types_liste.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace orvane {
namespace {

constexpr double kInfini = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest int32_t. Counts that would overflow stop here, and at -kMax on the negative side,
// not at the smallest int32_t.
constexpr int32_t kMax = 2147483647;
// Outside the four forms.
constexpr auto kFormatInconnu = static_cast<TypeFormatDureeEnChaine>(7);

// 1440 minutes make a day, so Minutes(60) is 1/24.
TypeDuree Minutes(double m) { return m / 1440; }

// A tool with sequences of 55 minutes and places of 2 × 30 minutes.
IPtr<IOutilDuree> OutilRegle() {
  // The form is left untouched, so tests that need a particular one set it themselves. With these
  // settings 110 minutes are 110/55 = 2 sequences, and 90 minutes are 90/(2 × 30) = 1.5 places.
  IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  outil->SetDureeSequence(55);
  outil->SetDureePlace(30);
  outil->SetNombrePlace(2);
  return outil;
}

TEST(OutilDuree, TextesSelonLeFormat) {
  const IPtr<IOutilDuree> outil = OutilRegle();
  // Grouped hours use the narrow no-break space U+202F: 100000 minutes are 1666 hours and 40
  // minutes. The 0.4 minute row is 0.0067 hour, which would round to 0,01; the expected 0,00 shows
  // that a part of a minute must not reach the hundredths. A NaN or an unknown form gives an empty
  // text, not an error.
  const struct {
    const char* nom;
    TypeFormatDureeEnChaine format;
    TypeDuree duree;
    QString texte;
    // Sequences fall back to hours and minutes here (110 minutes give 1h50), hundredths stay
    // hundredths, and places have no such form, hence the empty text.
    QString horaire;  // DureeEnChaineHoraire in that form
  } cas[] = {
      {"heures et minutes", fdcHeuresMinutes, Minutes(95), u"1h35"_qs, u"1h35"_qs},
      {"heures et minutes à zéro", fdcHeuresMinutes, 0, u"0h00"_qs, u"0h00"_qs},
      {"heures et minutes groupées", fdcHeuresMinutes, Minutes(100000), u"1\u202f666h40"_qs, u"1\u202f666h40"_qs},
      {"heures et minutes négatives", fdcHeuresMinutes, Minutes(-95), u"- 1h35"_qs, u"- 1h35"_qs},
      {"centièmes", fdcHeuresCentiemes, Minutes(80), u"1,33"_qs, u"1,33"_qs},
      {"centièmes sous une minute", fdcHeuresCentiemes, Minutes(0.4), u"0,00"_qs, u"0,00"_qs},
      {"séquences", fdcSequences, Minutes(110), u"2,00"_qs, u"1h50"_qs},
      {"séquences non entières", fdcSequences, Minutes(30), u"0,55"_qs, u"0h30"_qs},
      {"places", fdcPersonnalise, Minutes(90), u"1,50"_qs, QString()},
      {"format inconnu", kFormatInconnu, Minutes(90), QString(), QString()},
      {"NaN", fdcHeuresMinutes, kNaN, QString(), QString()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    outil->SetFormatDuree(c.format);
    EXPECT_EQ(outil->GetFormatDuree(), c.format);
    EXPECT_EQ(outil->DureeEnChaine(c.duree), c.texte);
    EXPECT_EQ(outil->DureeEnChaineHoraire(c.duree), c.horaire);
    // the format given wins over the current one
    outil->SetFormatDuree(c.format == fdcHeuresMinutes ? fdcHeuresCentiemes : fdcHeuresMinutes);
    // The form set just before differs from the row's in every case, so a method reading the
    // current form instead of its argument would fail here.
    EXPECT_EQ(outil->DureeEnChaineSelonFormat(c.duree, c.format), c.texte);
  }
}

TEST(OutilDuree, FormesNommees) {
  const IPtr<IOutilDuree> outil = OutilRegle();
  // Must come before the table: its initialisers call the tool at once, and the last rows are
  // written in the current form.
  outil->SetFormatDuree(fdcHeuresCentiemes);
  // The minimised form drops trailing zeros, 1,50 becoming 1,5, but still rounds to two decimals:
  // one minute is 0.0167 hour, so 0,02. UnitesEnChaine takes a count and the units per hour: 3 at
  // 4 per hour is 0,75, and 0 per hour gives an empty text.
  const struct {
    const char* nom;
    QString obtenu;
    QString attendu;
  } cas[] = {
      {"heures et minutes", outil->DureeEnHeuresEtMinutes(Minutes(95)), u"1h35"_qs},
      {"minutes en heures et minutes", outil->MinutesEnHeuresEtMinutes(95), u"1h35"_qs},
      {"heures, minutes et secondes", outil->DureeEnHeuresMinutesEtSecondes(3725.0 / 86400), u"1h 02mn 05s"_qs},
      {"centièmes", outil->DureeEnHeuresEtCentiemes(Minutes(95)), u"1,58"_qs},
      {"centièmes minimisés", outil->DureeEnHeuresEtCentiemesMinimise(Minutes(90)), u"1,5"_qs},
      {"centièmes minimisés d'une minute", outil->DureeEnHeuresEtCentiemesMinimise(Minutes(1)), u"0,02"_qs},
      {"séquences", outil->DureeEnSequences(Minutes(110)), u"2,00"_qs},
      {"places", outil->DureeEnPlaces(Minutes(30)), u"0,50"_qs},
      {"débogage", outil->DureePourDebogage(1.5), u"1.5 soit 1 jour 12 heures"_qs},
      // in the current form: hundredths
      {"minutes", outil->MinutesEnChaine(95), u"1,58"_qs},
      {"durée multipliée", outil->DureeMultiplieeEnChaine(1.0 / 24, 1.5), u"1,50"_qs},
      {"unités", outil->UnitesEnChaine(3, 4), u"0,75"_qs},
      {"unités sans unité par heure", outil->UnitesEnChaine(3, 0), QString()},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;
}

// Without a length there is nothing to divide by: writing gives an empty text, reading an error,
// and the reading in minutes 0.
TEST(OutilDuree, SequencesEtPlacesSansLongueur) {
  const IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  EXPECT_EQ(outil->GetDureeSequence(), 0);
  TypeDuree d = 0;
  for (const TypeFormatDureeEnChaine format : {fdcSequences, fdcPersonnalise}) {
    SCOPED_TRACE(int(format));
    outil->SetFormatDuree(format);
    EXPECT_EQ(outil->DureeEnChaine(Minutes(60)), QString());
    // The Try methods return an error object, so true means that the reading failed.
    EXPECT_TRUE(outil->TryChaineEnDuree(u"1"_qs, d));
    EXPECT_EQ(outil->ChaineEnMinutes(u"1"_qs), 0);
  }
  // a length of places without a count of places, then at least one place
  outil->SetDureePlace(30);
  EXPECT_EQ(outil->DureeEnPlaces(Minutes(60)), QString());
  const struct {
    int32_t donne;
    int32_t garde;
  } places[] = {{0, 1}, {-3, 1}, {4, 4}};
  // SetNombrePlace returns the count it kept, never under 1. The last row leaves 4 places of 30
  // minutes, which the next check relies on: 240/120 = 2,00.
  for (const auto& p : places) EXPECT_EQ(outil->SetNombrePlace(p.donne), p.garde) << p.donne;
  EXPECT_EQ(outil->DureeEnPlaces(Minutes(240)), u"2,00"_qs);
  // A negative length is kept as 0 and then behaves like one never set.
  outil->SetDureeSequence(-5);
  EXPECT_EQ(outil->GetDureeSequence(), 0);
  EXPECT_EQ(outil->DureeEnSequences(Minutes(60)), QString());
}

TEST(OutilDuree, Lectures) {
  const IPtr<IOutilDuree> outil = OutilRegle();
  const struct {
    const char* nom;
    TypeFormatDureeEnChaine format;
    QString texte;
    bool lu;
    // What is read is rounded to whole minutes: 1,33 hours is 79.8 minutes and gives 80, and 0,5
    // sequence is 27.5 minutes and gives 28.
    double minutes;   // on success
    QString message;  // on failure, when given
  } cas[] = {
      {"heures et minutes", fdcHeuresMinutes, u"1h35"_qs, true, 95, {}},
      {"minutes seules", fdcHeuresMinutes, u"35"_qs, true, 35, {}},
      {"heures groupées", fdcHeuresMinutes, u"1\u202f666h40"_qs, true, 100000, {}},
      {"minutes incorrectes", fdcHeuresMinutes, u"1h75"_qs, false, 0,
       u"Impossible de convertir en durée la chaîne \"1h75\". Nombre de minutes incorrect \"75\"."_qs},
      {"texte", fdcHeuresMinutes, u"abc"_qs, false, 0, {}},
      {"vide", fdcHeuresMinutes, QString(), false, 0, {}},
      {"centièmes", fdcHeuresCentiemes, u"1,33"_qs, true, 80, {}},
      {"centièmes au point", fdcHeuresCentiemes, u"1.33"_qs, false, 0, {}},
      {"séquences", fdcSequences, u"2"_qs, true, 110, {}},
      {"séquences décimales", fdcSequences, u"0,5"_qs, true, 28, {}},
      {"séquences invalides", fdcSequences, u"2h"_qs, false, 0, {}},
      {"places", fdcPersonnalise, u"1,5"_qs, true, 90, {}},
      {"places invalides", fdcPersonnalise, u"x"_qs, false, 0, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    outil->SetFormatDuree(c.format);
    TypeDuree d = 123;
    // The same text goes through the three readers, which must agree: one returns an error object,
    // one sets a flag, and ChaineEnMinutes only returns 0, which a caller can't tell from a
    // duration of zero.
    const IPtr<IErreur> erreur = outil->TryChaineEnDuree(c.texte, d);
    bool echec = false;
    const int32_t minutes = outil->ChaineEnMinutesAvecErreur(c.texte, echec);
    EXPECT_EQ(echec, !c.lu);
    EXPECT_EQ(outil->ChaineEnMinutes(c.texte), c.lu ? std::lround(c.minutes) : 0);
    if (c.lu) {
      EXPECT_FALSE(erreur);
      EXPECT_NEAR(d * 1440, c.minutes, 1e-6);
      EXPECT_EQ(minutes, std::lround(c.minutes));
    } else {
      ASSERT_TRUE(erreur);
      EXPECT_TRUE(dynamic_cast<TErreurChaineEnDuree*>(erreur.get()));
      if (!c.message.isEmpty()) {
        EXPECT_EQ(erreur->GetTexte(), c.message);
      }
      EXPECT_EQ(minutes, 0);
    }
  }
  // no form to read with: no error, the duration untouched
  outil->SetFormatDuree(kFormatInconnu);
  // The value 123 is a marker: finding it again proves that nothing was written.
  TypeDuree d = 123;
  EXPECT_FALSE(outil->TryChaineEnDuree(u"abc"_qs, d));
  EXPECT_EQ(d, 123);
  // Starts at true so that the check below proves the method clears the flag itself.
  bool echec = true;
  EXPECT_EQ(outil->ChaineEnMinutesAvecErreur(u"1h"_qs, echec), 0);
  EXPECT_FALSE(echec);
  // Places have no hourly form either, so even "abc" gives no error and leaves d as it was. A null
  // error alone doesn't prove that a duration was read.
  outil->SetFormatDuree(fdcPersonnalise);
  EXPECT_FALSE(outil->TryChaineHoraireEnDuree(u"abc"_qs, d));
  EXPECT_EQ(d, 123);
}

TEST(OutilDuree, LecturesDesFormesNommees) {
  const IPtr<IOutilDuree> outil = OutilRegle();
  // A form that none of the hourly rows use, to show that the named readers ignore the current
  // one.
  outil->SetFormatDuree(fdcPersonnalise);
  const struct {
    const char* nom;
    // A pointer to an interface method, so that one loop can run the four readers.
    IPtr<IErreur> (IOutilDuree::*lire)(const QString&, TypeDuree&);
    QString texte;
    double minutes;  // NaN: refused
  } cas[] = {
      {"heures et minutes", &IOutilDuree::TryHeuresEtMinutesEnDuree, u"1h35"_qs, 95},
      {"heures et minutes refusées", &IOutilDuree::TryHeuresEtMinutesEnDuree, u"1,5"_qs, kNaN},
      {"centièmes", &IOutilDuree::TryHeuresEtCentiemesEnDuree, u"0,02"_qs, 1},
      {"centièmes refusés", &IOutilDuree::TryHeuresEtCentiemesEnDuree, u"1h"_qs, kNaN},
      {"séquences", &IOutilDuree::TrySequencesEnDuree, u"3"_qs, 165},
      {"places", &IOutilDuree::TryPlacesEnDuree, u"2"_qs, 120},
      {"places refusées", &IOutilDuree::TryPlacesEnDuree, u"deux"_qs, kNaN},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeDuree d = 0;
    const IPtr<IErreur> erreur = (outil.get()->*c.lire)(c.texte, d);
    EXPECT_EQ(static_cast<bool>(erreur), std::isnan(c.minutes));
    if (!erreur) {
      EXPECT_NEAR(d * 1440, c.minutes, 1e-6);
    }
  }
  // Both forms read hours and minutes here, sequences through the same fallback as in writing.
  for (const TypeFormatDureeEnChaine format : {fdcHeuresMinutes, fdcSequences}) {
    outil->SetFormatDuree(format);
    TypeDuree d = 0;
    EXPECT_FALSE(outil->TryChaineHoraireEnDuree(u"1h50"_qs, d));
    EXPECT_NEAR(d * 1440, 110, 1e-6);
  }
  // In hundredths the hourly form is hundredths itself, so a text with an "h" is refused.
  outil->SetFormatDuree(fdcHeuresCentiemes);
  TypeDuree d = 0;
  EXPECT_TRUE(outil->TryChaineHoraireEnDuree(u"1h50"_qs, d));
}

TEST(OutilDuree, NombreDUnites) {
  const IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  const struct {
    const char* nom;
    double minutes;
    double unite;  // minutes
    // As the rows show, 0 and 1 round down, 2 rounds up, and 3 still rounds down. With 9, a
    // duration other than zero counts for at least one unit: 30 minutes in hours give 1, but zero
    // stays 0. Down means towards minus infinity, so -1.5 gives -2.
    int32_t options;
    int32_t attendu;
  } cas[] = {
      {"une heure et demie, arrondi inférieur", 90, 60, 0, 1},
      {"une heure et demie, arrondi supérieur", 90, 60, 2, 2},
      {"inférieur l'emporte sur supérieur", 90, 60, 3, 1},
      {"une demi-heure, au moins une unité", 30, 60, 9, 1},
      {"une demi-heure, sans minimum", 30, 60, 1, 0},
      {"zéro, au moins une unité", 0, 60, 9, 0},
      {"deux heures exactes", 120, 60, 0, 2},
      {"deux heures exactes vers le haut", 120, 60, 2, 2},
      {"deux heures exactes au minimum", 120, 60, 9, 2},
      {"négatif, vers le bas", -90, 60, 0, -2},
      {"négatif, vers le haut", -90, 60, 2, -1},
      {"au-delà du plus grand entier", 1e12, 1, 0, kMax},
      {"sous le plus petit entier", -1e12, 1, 2, -kMax},
      {"unité nulle", 60, 0, 0, kMax},
      {"unité nulle, durée négative", -60, 0, 0, -kMax},
      {"unité nulle, durée nulle", 0, 0, 9, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(outil->NombreDUnites(Minutes(c.minutes), Minutes(c.unite), c.options), c.attendu);
    // The rounded duration is the count times the unit, even for a count that was capped. The
    // tolerance follows the size of the result; the fixed 1e-9 serves the rows where it is zero.
    EXPECT_NEAR(outil->ArrondirAUnite(Minutes(c.minutes), Minutes(c.unite), c.options) * 1440,
                static_cast<double>(c.attendu) * c.unite, 1e-6 * std::fabs(c.attendu * c.unite) + 1e-9);
  }
  // NaN gives 0 even with the option that asks for at least one unit.
  EXPECT_EQ(outil->NombreDUnites(kNaN, Minutes(60), 9), 0);
  // 3 × 25 minutes in hours, rounded up
  EXPECT_EQ(outil->NombreDUnitesDeProduit(3, Minutes(25), Minutes(60), 2), 2);
  // The product is rounded, not its factors: 75 minutes are 1.25 hours, so 2 up and 1 down,
  // whereas 25 minutes rounded down first would give 0.
  EXPECT_EQ(outil->NombreDUnitesDeProduit(3, Minutes(25), Minutes(60), 0), 1);
}

TEST(OutilDuree, Arithmetique) {
  const IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  // DureeEnUnites takes units per hour and rounds to the nearest: at 60 per hour, 30 seconds make
  // 0.5 and give 1, 29 seconds give 0. NombreDeDemiSequences takes hours and counts two halves per
  // whole sequence, with at least one sequence unless the duration is zero: 1.5 hours of 60 minute
  // sequences give 2, not 3, and a quarter of an hour also gives 2.
  const struct {
    const char* nom;
    int64_t obtenu;
    int64_t attendu;
  } cas[] = {
      {"un jour par zéro", outil->CombienDeFois(1, 0), kMax},
      {"un jour par 55 minutes", outil->CombienDeFois(1, Minutes(55)), 26},
      {"une heure par 20 minutes", outil->CombienDeFois(Minutes(60), Minutes(20)), 3},
      {"30 secondes en minutes", outil->DureeEnUnites(30.0 / 86400, 60), 1},
      {"29 secondes en minutes", outil->DureeEnUnites(29.0 / 86400, 60), 0},
      {"une heure en centièmes", outil->DureeEnUnites(Minutes(60), 100), 100},
      {"durée énorme en minutes", outil->DureeEnUnites(1e12, 60), kMax},
      {"demi-séquences d'une heure et demie", outil->NombreDeDemiSequences(1.5, Minutes(60)), 2},
      {"demi-séquences d'un quart d'heure", outil->NombreDeDemiSequences(0.25, Minutes(60)), 2},
      {"demi-séquences de trois heures", outil->NombreDeDemiSequences(3, Minutes(60)), 6},
      {"demi-séquences de rien", outil->NombreDeDemiSequences(0, Minutes(60)), 0},
      {"demi-séquences d'une séquence nulle", outil->NombreDeDemiSequences(3, 0), kMax},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;

  EXPECT_NEAR(outil->UnitesEnDuree(150, 100) * 1440, 90, 1e-9);
  // Zero units per hour gives NaN, which the tool writes as an empty text.
  EXPECT_TRUE(std::isnan(outil->UnitesEnDuree(3, 0)));
  EXPECT_DOUBLE_EQ(outil->Multiplier(Minutes(40), 1.5), Minutes(60));
  const std::vector<TypeDuree> durees = {Minutes(60), Minutes(120), Minutes(30)};
  EXPECT_NEAR(outil->SommeDurees(durees) * 1440, 210, 1e-9);
  EXPECT_EQ(outil->SommeDurees({}), 0);
}

TEST(OutilDuree, TrierDurees) {
  const IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  const std::vector<TypeDuree> heures = {3.0 / 24, 1.0 / 24, 2.0 / 24};
  EXPECT_EQ(outil->TrierDurees(heures, true), (TypeTableauDurees{1.0 / 24, 2.0 / 24, 3.0 / 24}));
  EXPECT_EQ(outil->TrierDurees(heures, false), (TypeTableauDurees{3.0 / 24, 2.0 / 24, 1.0 / 24}));
  // The sort returns a new array and leaves its input in order.
  EXPECT_EQ(heures, (std::vector<TypeDuree>{3.0 / 24, 1.0 / 24, 2.0 / 24}));
  EXPECT_TRUE(outil->TrierDurees({}, true).empty());
  const std::vector<TypeDuree> speciales = {kNaN, 1, -kInfini, kInfini, 0};
  // NaN compares false with everything, so it needs a place of its own: last when ascending, after
  // plus infinity.
  const TypeTableauDurees triees = outil->TrierDurees(speciales, true);
  ASSERT_EQ(triees.size(), 5u);
  EXPECT_EQ(triees[0], -kInfini);
  EXPECT_EQ(triees[3], kInfini);
  EXPECT_TRUE(std::isnan(triees[4]));

  // Thousands of values within a relative 1e-12 of each other, in random
  // order, with repeats: a tolerant comparison is no ordering at all here.
  std::mt19937 hasard(42);
  std::uniform_int_distribution<int> ecart(-50, 50);
  std::vector<TypeDuree> proches;
  // Factors run from 1 - 5e-13 to 1 + 5e-13 in 101 possible steps, so 5000 draws must repeat some.
  for (int i = 0; i < 5000; ++i) proches.push_back(Minutes(55) * (1 + ecart(hasard) * 1e-14));
  for (const bool croissant : {true, false}) {
    TypeTableauDurees t = outil->TrierDurees(proches, croissant);
    ASSERT_EQ(t.size(), proches.size());
    // Compared exactly, with no tolerance: neighbours may be equal but never out of order.
    for (size_t i = 1; i < t.size(); ++i) ASSERT_TRUE(croissant ? t[i - 1] <= t[i] : t[i - 1] >= t[i]) << i;
    std::vector<TypeDuree> attendu = proches;
    std::sort(attendu.begin(), attendu.end());
    if (!croissant) std::reverse(attendu.begin(), attendu.end());
    EXPECT_EQ(t, attendu);
  }
}

TEST(OutilDuree, PartageParLesCellules) {
  const IPtr<IOutilDuree> outil = OutilRegle();
  // A second interface of the same object, not a copy, so later changes made through outil show in
  // the cells.
  const IPtr<IOutilDureeCP> cp = Interroger<IOutilDureeCP>(outil.get());
  ASSERT_TRUE(cp);
  // No form has been set yet, so this also shows that hours and minutes is the initial one.
  EXPECT_EQ(TypeInfosCell::CreateDuree(95.0 / 1440, cp.get()).ToString(), u"1h35"_qs);
  // the cells follow the tool's current form
  outil->SetFormatDuree(fdcSequences);
  EXPECT_EQ(TypeInfosCell::CreateDuree(110.0 / 1440, cp.get()).ToString(), u"2,00"_qs);
  // The form given to the cell wins over the current one: 80 minutes show as 1,33 hours, not as
  // 80/55 = 1,45 sequences.
  EXPECT_EQ(TypeInfosCell::CreateDureeAvecFormat(80.0 / 1440, cp.get(), fdcHeuresCentiemes).ToString(), u"1,33"_qs);
}

}  // namespace
}  // namespace orvane
