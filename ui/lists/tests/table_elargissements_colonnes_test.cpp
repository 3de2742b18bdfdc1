/*
 * Checks how spare pixels are shared among the visible columns of a list, by weight and under
 * optional caps. Each case of a table gets a fresh list of four equal columns, declares its
 * widenings in the given order and then reversed, and compares both the total handed out and the
 * gain of each column. A second test keeps one list and one table through several layouts, so
 * widths add up from call to call.
 */
#include "ui/lists/grille/table_elargissements_colonnes.h"

#include "ui/lists/grille/orvane_liste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr int32_t kLargeurInitiale = 50;

struct Declaration {
  const char16_t* nom;
  // Zero or a negative weight takes no share and does not count in the total weight.
  int32_t coeff;
  // Cap on the gain of one Elargir call; 0 means no cap.
  int32_t maximum;
};

struct CasElargissement {
  const char* nom;
  std::vector<Declaration> declarations;
  QStringList cachees;
  int32_t espace;
  // Gains by column, declarations in the given order.
  std::map<QString, int32_t> gains;
  // Pixels really handed out: less than espace when caps stop the sharing, as 10 + 15 = 25 out of
  // 100.
  int32_t resultat;
  // Gains when declared in the reverse order; empty: the same.
  std::map<QString, int32_t> gainsOrdreInverse;
};

std::map<QString, int32_t> Gains(const TOrvaneListe& liste) {
  std::map<QString, int32_t> gains;
  for (const char16_t* nom : {u"A", u"B", u"C", u"D"}) {
    const int32_t gain = liste.GetLargeurColonneParNom(QString::fromUtf16(nom)) - kLargeurInitiale;
    // Unchanged columns are left out, so comparing whole maps also proves that no other column
    // moved.
    if (gain != 0) gains[QString::fromUtf16(nom)] = gain;
  }
  return gains;
}

TEST(TTableElargissementsColonnes, Elargir) {
  // Shares are dealt one after the other, rounded down, and the last entry takes what is left: 101
  // * 1 / 4 = 25 then 76, or reversed 101 * 3 / 4 = 75 then 26.
  const std::vector<CasElargissement> cas = {
      {"poids 1 et 3 sur 101 pixels",
       {{u"A", 1, 0}, {u"B", 3, 0}},
       {},
       101,
       {{u"A"_qs, 25}, {u"B"_qs, 76}},
       101,
       {{u"B"_qs, 75}, {u"A"_qs, 26}}},
      {"plafond de 10 d'abord, le reste à l'autre",
       {{u"A", 1, 0}, {u"B", 1, 10}},
       {},
       100,
       {{u"A"_qs, 90}, {u"B"_qs, 10}},
       100,
       {}},
      {"plafond non atteint", {{u"A", 1, 0}, {u"B", 1, 80}}, {}, 100, {{u"A"_qs, 50}, {u"B"_qs, 50}}, 100, {}},
      {"plafonds plus petits que l'espace",
       {{u"A", 1, 10}, {u"B", 2, 15}},
       {},
       100,
       {{u"A"_qs, 10}, {u"B"_qs, 15}},
       25,
       {}},
      {"plafonds par priorité",
       {{u"A", 2, 40}, {u"B", 1, 30}, {u"C", 1, 0}},
       {},
       120,
       {{u"A"_qs, 40}, {u"B"_qs, 30}, {u"C"_qs, 50}},
       120,
       {}},
      {"colonne cachée: rien, et ne dilue pas",
       {{u"A", 1, 0}, {u"B", 1, 0}, {u"C", 2, 0}},
       {u"B"_qs},
       90,
       {{u"A"_qs, 30}, {u"C"_qs, 60}},
       90,
       {}},
      {"colonne plafonnée cachée", {{u"A", 1, 5}, {u"B", 1, 0}}, {u"A"_qs}, 40, {{u"B"_qs, 40}}, 40, {}},
      {"poids nul ignoré", {{u"A", 0, 0}, {u"B", 1, 0}}, {}, 30, {{u"B"_qs, 30}}, 30, {}},
      {"poids négatif ignoré",
       {{u"A", 1, 0}, {u"B", -1, 0}, {u"C", 1, 0}},
       {},
       10,
       {{u"A"_qs, 5}, {u"C"_qs, 5}},
       10,
       {}},
      {"seules des colonnes cachées", {{u"A", 1, 0}}, {u"A"_qs}, 30, {}, 0, {}},
      {"colonne inconnue", {{u"Z", 1, 0}}, {}, 30, {}, 0, {}},
      {"aucun pixel", {{u"A", 1, 0}, {u"B", 1, 4}}, {}, 0, {}, 0, {}},
      {"nom déclaré deux fois", {{u"A", 1, 0}, {u"A", 1, 0}}, {}, 31, {{u"A"_qs, 31}}, 31, {}},
  };
  for (const CasElargissement& c : cas) {
    for (const bool inverse : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (inverse ? " (ordre inverse)" : ""));
      TOrvaneListe liste;
      for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
        liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromUtf16(nom), kLargeurInitiale, {}).release());
      for (const QString& nom : c.cachees) liste.SetColonneVisible(nom, false);
      TTableElargissementsColonnes table;
      std::vector<Declaration> declarations = c.declarations;
      if (inverse) std::reverse(declarations.begin(), declarations.end());
      for (const Declaration& d : declarations)
        table.DefinirElargissement(QString::fromUtf16(d.nom), d.coeff, d.maximum);
      EXPECT_EQ(table.Elargir(liste, c.espace), c.resultat);
      EXPECT_EQ(Gains(liste), inverse && !c.gainsOrdreInverse.empty() ? c.gainsOrdreInverse : c.gains);
    }
  }
}

TEST(TTableElargissementsColonnes, AppelsRepetesEtClear) {
  TOrvaneListe liste;
  for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
    liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromUtf16(nom), kLargeurInitiale, {}).release());
  TTableElargissementsColonnes table;
  for (int i = 0; i < 7; ++i) table.DefinirElargissement(u"C"_qs, 1, 0);  // past the first five slots
  table.DefinirElargissement(u"A"_qs, 1, 3);
  table.DefinirElargissement(u"B"_qs, 1, 0);
  // The total weight is 9. A is served first: 90 / 9 = 10, cut to 3. The seven C entries then get
  // 87 / 8 = 10 and six times 11, so 76, and B takes the last 11.
  EXPECT_EQ(table.Elargir(liste, 90), 90);
  EXPECT_EQ(Gains(liste), (std::map<QString, int32_t>{{u"A"_qs, 3}, {u"B"_qs, 11}, {u"C"_qs, 76}}));
  // The capped entry stays first on the next layout.
  EXPECT_EQ(table.Elargir(liste, 18), 18);
  // The cap holds per call, not over the life of the list: A gets 18 / 9 = 2 more although it
  // already gained 3.
  EXPECT_EQ(Gains(liste), (std::map<QString, int32_t>{{u"A"_qs, 5}, {u"B"_qs, 13}, {u"C"_qs, 90}}));
  table.Clear();
  EXPECT_EQ(table.Elargir(liste, 18), 0);
  table.DefinirElargissement(u"B"_qs, 2, 0);
  EXPECT_EQ(table.Elargir(liste, 7), 7);
  // 11 + 2 from the two first layouts, then all 7 pixels.
  EXPECT_EQ(liste.GetLargeurColonneParNom(u"B"_qs), kLargeurInitiale + 20);
}

}  // namespace
}  // namespace orvane
