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
  const std::vector<Cas> cas = {
      {"indicatif et zéro entre parenthèses", u"+33 (0)1 23 45 67 89"_qs, u"330123456789"_qs,
       u"33 01 23 45 67 89"_qs},
      {"quatorze chiffres", u"00331234567890"_qs, u"331234567890"_qs, u"33 12 34 56 78 90"_qs},
      {"dix chiffres", u"01.23.45.67.89"_qs, u"0123456789"_qs, u"\u2013\u2013 01 23 45 67 89"_qs},
      {"nombre impair de chiffres", u"12345"_qs, u"12345"_qs, u"\u2013\u2013 \u2013\u2013 \u2013\u2013 \u20131 23 45"_qs},
      {"aucun chiffre", u"abc"_qs, QString(), u"\u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013"_qs},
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

}  // namespace
}  // namespace orvane
