/*
 * Checks, through tables of cases, how dates are turned into entry masks, parsed from typed text
 * and written out according to the regional settings in force. The tests of the `Dates` suite set
 * no locale and expect French results, while those built on the fixture switch the process-wide
 * locale first. Because that locale is shared state, the fixture must put it back before the next
 * test runs.
 */
#include "foundation/values/dates.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/locale_courante.h"
#include "foundation/values/jours_semaine.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <vector>

namespace orvane {
namespace {

// Runs a test under other regional settings and puts the previous ones back.
class AutresReglages : public ::testing::Test {
 protected:
  void Utiliser(QLocale::Language langue, QLocale::Territory pays) { DefinirLocaleCourante(QLocale(langue, pays)); }
  void TearDown() override { DefinirLocaleCourante(precedent_); }

 private:
  // Default-constructed along with the fixture, so it holds Qt's default locale from before the
  // body calls Utiliser. TearDown also runs after a fatal assertion, so a failing test does not
  // leave its locale to the next one.
  QLocale precedent_;
};

TEST(Dates, FormatsEnFrancais) {
  const FormatsDate f = FormatsDateSelonLocale();
  EXPECT_EQ(f.Affichage, u"dd/mm/yyyy"_qs);
  EXPECT_EQ(f.MasqueSaisie, u"!90\\/90\\/0000;1;0"_qs);
  EXPECT_EQ(f.TexteVide, u"00/00/0000"_qs);
}

// The locale decides both field order and separator. In the mask the separator is escaped, the
// year takes four places and day and month two each; the empty text has a zero in each of those
// places.
TEST_F(AutresReglages, FormatsSelonLOrdreDesChamps) {
  struct Cas {
    const char* nom;
    QLocale::Language langue;
    QLocale::Territory pays;
    QString affichage, masque, vide;
  };
  const std::vector<Cas> cas = {
      {"annee mois jour", QLocale::Japanese, QLocale::Japan, u"yyyy/mm/dd"_qs, u"!0000\\/90\\/90;1;0"_qs,
       u"0000/00/00"_qs},
      {"jour mois annee, point", QLocale::German, QLocale::Germany, u"dd.mm.yyyy"_qs, u"!90\\.90\\.0000;1;0"_qs,
       u"00.00.0000"_qs},
      {"mois jour annee", QLocale::English, QLocale::UnitedStates, u"mm/dd/yyyy"_qs, u"!90\\/90\\/0000;1;0"_qs,
       u"00/00/0000"_qs},
  };
  for (const Cas& c : cas) {
    Utiliser(c.langue, c.pays);
    const FormatsDate f = FormatsDateSelonLocale();
    EXPECT_EQ(f.Affichage, c.affichage) << c.nom;
    EXPECT_EQ(f.MasqueSaisie, c.masque) << c.nom;
    EXPECT_EQ(f.TexteVide, c.vide) << c.nom;
  }
}

struct CasSaisie {
  const char* nom;
  QString texte;
  bool valide;
  uint16_t annee, mois, jour;
};

void VerifierSaisies(const std::vector<CasSaisie>& cas) {
  for (const CasSaisie& c : cas) {
    // No case expects 7777, so a field that a successful decoding forgets to write shows up as a
    // mismatch.
    uint16_t annee = 7777, mois = 7777, jour = 7777;
    EXPECT_EQ(DecoderDateSaisie(c.texte, annee, mois, jour), c.valide) << c.nom;
    // A refused entry makes no promise about the three outputs, so they are not compared.
    if (!c.valide) continue;
    EXPECT_EQ(annee, c.annee) << c.nom;
    EXPECT_EQ(mois, c.mois) << c.nom;
    EXPECT_EQ(jour, c.jour) << c.nom;
  }
}

// Fields that are missing or unreadable come back as 0, and a two-digit year stays as typed (24,
// not 2024). Values too large are brought down: month 13 becomes 12, day 40 becomes 31. Only the
// first number must be present and non-zero, which is why "5/x/2024" succeeds with day 5 alone but
// "0/5/2024" fails.
TEST(Dates, SaisieEnFrancais) {
  VerifierSaisies({
      {"jour seul", u"5"_qs, true, 0, 0, 5},
      {"mois ramene a 12", u"5/13"_qs, true, 0, 12, 5},
      {"date complete", u"31/12/24"_qs, true, 24, 12, 31},
      {"annee a quatre chiffres", u"1/2/2024"_qs, true, 2024, 2, 1},
      {"jour ramene a 31", u"40/0/2024"_qs, true, 2024, 0, 31},
      {"lecture arretee au premier non entier", u"5/x/2024"_qs, true, 0, 0, 5},
      {"separateur final", u"5/"_qs, true, 0, 0, 5},
      {"blancs en tete", u" 7/3"_qs, true, 0, 3, 7},
      {"premier nombre nul", u"0/5/2024"_qs, false, 0, 0, 0},
      {"vide", QString(), false, 0, 0, 0},
      {"pas un nombre", u"abc"_qs, false, 0, 0, 0},
      {"autre separateur", u"5.3.2024"_qs, false, 0, 0, 0},
  });
}

// With the year first, "2024" alone is accepted and the absent day is raised to 1, though the
// absent month stays 0.
TEST_F(AutresReglages, SaisieSelonLOrdreDesChamps) {
  Utiliser(QLocale::Japanese, QLocale::Japan);
  VerifierSaisies({{"annee mois jour", u"2024/3/5"_qs, true, 2024, 3, 5},
                   {"annee seule, jour ramene a 1", u"2024"_qs, true, 2024, 0, 1}});
  Utiliser(QLocale::English, QLocale::UnitedStates);
  VerifierSaisies({{"mois jour annee", u"3/5/2024"_qs, true, 2024, 3, 5}});
}

TEST(Dates, DateEnChaineEnFrancais) {
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 30, 0);
  struct Cas {
    const char* nom;
    TypeDateTimeFormat options;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"sans annee", {}, u"05/03"_qs},
      {"annee a quatre chiffres", dfAnnee4Digits, u"05/03/2024"_qs},
      {"annee a deux chiffres", dfAnnee2Digits, u"05/03/24"_qs},
      {"deux chiffres l'emporte", dfAnnee2Digits | dfAnnee4Digits, u"05/03/24"_qs},
      {"nom court", dfPrefixeNomJour, u"mar. 05/03"_qs},
      {"nom long et heure", dfPrefixeNomJourLong | dfAvecHeures, u"mardi 05/03 à 08h05"_qs},
      {"nom court l'emporte", dfPrefixeNomJour | dfPrefixeNomJourLong | dfAnnee4Digits, u"mar. 05/03/2024"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(DateEnChaine(t, c.options), c.attendu) << c.nom;
  // Minutes are cut, not rounded: 08:05:30 gives 08h05, and 23:59:59.999 stays at 23h59 instead of
  // passing to the next day.
  EXPECT_EQ(FormaterHeureMinutes(t), u"08h05"_qs);
  EXPECT_EQ(FormaterHeureMinutes(EncodeTime(23, 59, 59, 999)), u"23h59"_qs);
}

// Without a year option, the leading year goes together with its separator, leaving "03/05".
TEST_F(AutresReglages, DateEnChaineAnneeEnTete) {
  Utiliser(QLocale::Japanese, QLocale::Japan);
  const TDateTime t = EncodeDate(2024, 3, 5);
  EXPECT_EQ(DateEnChaine(t, {}), u"03/05"_qs);
  EXPECT_EQ(DateEnChaine(t, dfAnnee2Digits), u"24/03/05"_qs);
}

// The first argument counts days from 1 for Sunday to 7 for Saturday, and the index moves forward
// from there, wrapping past Saturday: 2 + 6 = 8 comes back to 1, "dimanche".
TEST(JourSemaine, Noms) {
  struct Cas {
    int premier, indice;
    bool nomLong;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {2, 0, true, u"lundi"_qs}, {2, 6, true, u"dimanche"_qs}, {7, 1, true, u"dimanche"_qs},
      {1, 0, false, u"dim."_qs}, {7, 0, true, u"samedi"_qs},   {2, 1, false, u"mar."_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TUtilitaireJourSemaine::JourToStr(c.premier, c.indice, c.nomLong), c.attendu)
        << c.premier << "+" << c.indice;
  EXPECT_THROW(TUtilitaireJourSemaine::JourToStr(0, 0, true), EArgumentOutOfRangeException);
  EXPECT_THROW(TUtilitaireJourSemaine::JourToStr(7, 8, true), EArgumentOutOfRangeException);
}

}  // namespace
}  // namespace orvane
