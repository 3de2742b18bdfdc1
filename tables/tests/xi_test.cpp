/*
 * Checks typed article tables by adding rows, then reading them back by number, by cursor and
 * through comparison orders. Articles are numbered from 1 as they are added, so the expected
 * numbers follow each test's insertion order. Number 0 means no article, and a failed read
 * overwrites the caller's row instead of leaving it as it was.
 */
#include "tables/xi.h"

#include "tables/tests/tables_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::test {
namespace {

// Owns one table and frees it at scope end; a copy would free the same table twice.
struct TableTypee {
  TXi<TLigneEssai>* xi = Creer<TXi<TLigneEssai>>();
  ~TableTypee() { xi->Free(); }
  TXi<TLigneEssai>* operator->() const { return xi; }
};

TEST(TXi, DefautEtLectures) {
  TableTypee t;
  TLigneEssai l = Ligne(u"x"_qs, 4, true, 9);
  t->InitialiserContenu(l);
  EXPECT_TRUE(MemeLigne(l, TLigneEssai{}));
  const Cardinal n = t->AjouterArticle(Ligne(u"a"_qs, 2));
  EXPECT_TRUE(t->ModifierArticle(n, Ligne(u"b"_qs, 3)));
  EXPECT_TRUE(t->LireArticle(n, l));
  EXPECT_TRUE(MemeLigne(l, Ligne(u"b"_qs, 3)));
  TArticle<TLigneEssai>* a = nullptr;
  EXPECT_TRUE(t->ChercherArticle(n, a));
  EXPECT_EQ(a->FContenu.Nom, u"b"_qs);
  EXPECT_FALSE(t->ChercherArticle(n + 1, a));
  EXPECT_EQ(a, nullptr);
  EXPECT_FALSE(t->LireArticle(n + 1, l));
  EXPECT_TRUE(MemeLigne(l, TLigneEssai{}));
}

TEST(TXi, CurseursFinissentSurLArticleParDefaut) {
  TableTypee t;
  auto vide = t->GetEnumerator();
  // FArticle stays null until the first MoveNext, so Contenu must not be called before it.
  EXPECT_EQ(vide.FArticle, nullptr);
  EXPECT_FALSE(vide.MoveNext());
  EXPECT_EQ(vide.FArticle, t->ArticleParDefaut());
  for (const char* nom : {"c", "a", "b"}) t->AjouterArticle(Ligne(QString::fromLatin1(nom)));
  QString noms;
  for (auto c = t->GetEnumerator(); c.MoveNext();) noms += c.Contenu().Nom;
  EXPECT_EQ(noms, u"cab"_qs);
}

TEST(TXi, OrdresTypes) {
  TableTypee t;
  auto* parNom = t->CreerOrdreSurChamps(true, {u"Nom"_qs});
  // A mode function replaces the unique flag, so the false here has no effect: the lambda decides
  // row by row.
  auto* actifsParRang = t->CreerOrdre(
      false, [](const TLigneEssai& a, const TLigneEssai& b, int32_t) { return a.Rang - b.Rang; },
      [](const TLigneEssai& l) { return l.Actif ? modeNonUnique : modeNonIndexe; });
  auto* inactifs = t->CreerOrdreSurChamp(u"Rang"_qs, u"!Actif"_qs);
  t->AjouterArticle(Ligne(u"b"_qs, 3, true));
  t->AjouterArticle(Ligne(u"a"_qs, 1, true));
  t->AjouterArticle(Ligne(u"c"_qs, 2, false));
  EXPECT_EQ(t->AjouterArticle(Ligne(u"a"_qs)), 0u);  // unique by name

  TLigneEssai l;
  EXPECT_EQ(parNom->LireArticle(1, l), 2u);
  EXPECT_EQ(l.Nom, u"a"_qs);
  EXPECT_EQ(parNom->LireArticle(0, l), 0u);
  EXPECT_TRUE(MemeLigne(l, TLigneEssai{}));
  EXPECT_EQ(parNom->PremierNumero(Ligne(u"c"_qs), 0), 3u);
  EXPECT_EQ(parNom->NombreCorrespondances(Ligne(u"z"_qs), 0), 0);
  // Row 2 has rank 1 and row 1 has rank 3, hence 2 then 1; row 3 is inactive and not indexed.
  EXPECT_EQ(actifsParRang->Numeros(), (std::vector<Cardinal>{2, 1}));
  EXPECT_EQ(actifsParRang->NumerosCorrespondants(Ligne(u""_qs, 3), 0), (std::vector<Cardinal>{1}));
  EXPECT_EQ(inactifs->Numeros(), (std::vector<Cardinal>{3}));
  QString noms;
  // The key only sets the start: the cursor runs on past the equal rows to the end of the order,
  // giving b then c.
  for (auto c = parNom->CurseurSurCle(Ligne(u"b"_qs), 0); c.MoveNext();) noms += c.Contenu().Nom;
  EXPECT_EQ(noms, u"bc"_qs);
  auto c = parNom->CurseurSurCle(Ligne(u"z"_qs), 0);
  EXPECT_FALSE(c.MoveNext());
  EXPECT_EQ(c.FArticle, t->ArticleParDefaut());
}

// A table whose default row is not the zero row.
class TXiRangUn : public TXi<TLigneEssai> {
 public:
  // The row arrives value-initialised, so only fields that differ from that need setting.
  void InitialiserContenuParDefaut(TLigneEssai& l) override { l.Rang = 1; }
};

TEST(TXi, DefautRedefini) {
  auto* xi = Creer<TXiRangUn>();
  TLigneEssai l = Ligne(u"x"_qs, 7);
  xi->InitialiserContenu(l);
  EXPECT_TRUE(MemeLigne(l, Ligne(u""_qs, 1)));
  xi->Free();
}

}  // namespace
}  // namespace orvane::test
