/*
 * Checks phone numbers and the input masks that lay them out, including the masks for dates. A
 * number is first reduced to its digits, then placed in a mask filled from the right, with a
 * filler character where digits are missing. A change in FormaterAvecMasque can therefore show up
 * in the telephone tests too.
 */
#include "foundation/values/masque_saisie.h"
#include "foundation/values/telephone.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(Telephone, NumeroNeGardeQueLesDouzeDerniersChiffres) {
  struct Cas {
    const char* nom;
    QString saisie;
    QString numero;
    QString formate;
  };
  // Only digits are kept, and of more than twelve the leading ones go: 00331234567890 has fourteen
  // and loses its first two zeros. Shorter numbers stay as they are but are shown right-aligned,
  // so 12345 ends in "1 23 45" after an en dash for each empty position.
  const std::vector<Cas> cas = {
      {"indicatif et zéro entre parenthèses", u"+33 (0)1 23 45 67 89"_qs, u"330123456789"_qs, u"33 01 23 45 67 89"_qs},
      {"quatorze chiffres", u"00331234567890"_qs, u"331234567890"_qs, u"33 12 34 56 78 90"_qs},
      {"dix chiffres", u"01.23.45.67.89"_qs, u"0123456789"_qs, u"\u2013\u2013 01 23 45 67 89"_qs},
      {"nombre impair de chiffres", u"12345"_qs, u"12345"_qs,
       u"\u2013\u2013 \u2013\u2013 \u2013\u2013 \u20131 23 45"_qs},
      {"aucun chiffre", u"abc"_qs, QString(),
       u"\u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeTelephone t;
    t.SetNumero(c.saisie);
    EXPECT_EQ(t.GetNumero(), c.numero);
    EXPECT_EQ(t.NumeroFormate(), c.formate);
  }
}

TEST(Telephone, Indicatif) {
  TypeTelephone t;
  t.SetIndicatif(u"+33"_qs);
  EXPECT_EQ(t.GetIndicatif(), u"33"_qs);
  // The blank after the plus sign is fixed and three digit positions follow it, so "33" gets one
  // more blank as padding. With the four digits of 1684 below, the extra 1 lands before the plus
  // sign.
  EXPECT_EQ(t.IndicatifFormate(), u"(+  33)"_qs);
  t.SetIndicatif(u"(+352)"_qs);
  EXPECT_EQ(t.IndicatifFormate(), u"(+ 352)"_qs);
  // a longer code keeps all its digits, in front of the mask
  t.SetIndicatif(u"1 684"_qs);
  EXPECT_EQ(t.IndicatifFormate(), u"(1+ 684)"_qs);
  t.SetIndicatif(QString());
  EXPECT_EQ(t.IndicatifFormate(), u"(+    )"_qs);
}

TEST(MasqueSaisie, Disposition) {
  struct Cas {
    const char* nom;
    QString masque;
    QString valeur;
    QString attendu;
  };
  // A mask has three parts split by semicolons: the layout, a flag, and the filler, a blank by
  // default. A leading "!" fills from the right, so 123 in "99 99" gives "-1 23" instead of "12
  // 3-". A backslash makes the next character literal, while ">" and "<" switch to upper and lower
  // case. With flag 1 the value already contains the literals. Surplus characters are kept, not
  // cut.
  const std::vector<Cas> cas = {
      {"rempli par la droite", u"!99 99;0;-"_qs, u"123"_qs, u"-1 23"_qs},
      {"rempli par la gauche", u"99 99;0;-"_qs, u"123"_qs, u"12 3-"_qs},
      {"surplus à droite", u"99;0;_"_qs, u"1234"_qs, u"1234"_qs},
      {"littéral échappé", u"\\(999\\);0; "_qs, u"12"_qs, u"(12 )"_qs},
      {"casse", u">LL<ll;0;_"_qs, u"abCD"_qs, u"ABcd"_qs},
      {"valeur avec littéraux", u"99/99;1;_"_qs, u"12/3"_qs, u"12/3"_qs},
      {"blanc par défaut", u"!999"_qs, u"7"_qs, u"  7"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(FormaterAvecMasque(c.masque, c.valeur), c.attendu);
  }
}

TEST(MasqueSaisie, MasquesDeDateSelonLOrdreDuFormatCourt) {
  struct Cas {
    const char* nom;
    QString format;
    QString separateur;
    TMasquesSaisieDate attendu;
  };
  // Only the order of day, month and year is taken from the format, whatever its case or letter
  // count: "M/d/yyyy" still gives two-digit days and months and a four-digit year. The separator
  // comes from DateSeparator, so that format with "-" gives "mm-dd-yyyy". In the mask the
  // separator is escaped to stay literal.
  const std::vector<Cas> cas = {
      {"jour d'abord", u"dd/MM/yyyy"_qs, u"/"_qs, {u"!90\\/90\\/0000;1;0"_qs, u"dd/mm/yyyy"_qs, u"00/00/0000"_qs}},
      {"mois d'abord", u"M/d/yyyy"_qs, u"-"_qs, {u"!90\\-90\\-0000;1;0"_qs, u"mm-dd-yyyy"_qs, u"00-00-0000"_qs}},
      {"année d'abord", u"yyyy.MM.dd"_qs, u"."_qs, {u"!0000\\.90\\.90;1;0"_qs, u"yyyy.mm.dd"_qs, u"0000.00.00"_qs}},
      {"année d'abord, casse", u"YY-m-D"_qs, u"/"_qs, {u"!0000\\/90\\/90;1;0"_qs, u"yyyy/mm/dd"_qs, u"0000/00/00"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TFormatSettings reglages;
    reglages.ShortDateFormat = c.format;
    reglages.DateSeparator = c.separateur;
    const TMasquesSaisieDate m = MasquesSaisieDate(reglages);
    EXPECT_EQ(m.Masque, c.attendu.Masque);
    EXPECT_EQ(m.FormatAffichage, c.attendu.FormatAffichage);
    EXPECT_EQ(m.MotifVide, c.attendu.MotifVide);
  }
}

TEST(Telephone, ChiffresEtMasqueDeSaisie) {
  EXPECT_EQ(ExtraireChiffres(u"+33 (0)1-23 é45"_qs), u"33012345"_qs);
  EXPECT_TRUE(ExtraireChiffres(u"abc"_qs).isEmpty());
  // Six pairs make twelve positions, the same number of digits that SetNumero keeps; the two
  // limits must change together.
  EXPECT_EQ(MasqueSaisieNumeroTelephone(), u"!99 99 99 99 99 99;0;\u2013"_qs);
}

}  // namespace
}  // namespace orvane
