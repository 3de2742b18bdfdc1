#include "foundation/text/comparaisons.h"
#include "serialisation/typeinfo/comparateur_champs.h"
#include "testing/champs_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvane {
namespace {

using test::champs::TLigne;

TLigne Ligne(uint32_t numero, const QString& nom) {
  TLigne l;
  l.Numero = numero;
  l.Nom = nom;
  return l;
}

class ComparateurChamps : public testing::Test {
 protected:
  std::unique_ptr<TInfosChamps> champs_ = CreerInfosChamps(InfosTypeDe<TLigne>());

  int32_t Comparer(const QStringList& index, const TLigne& a, const TLigne& b, int32_t niveau = 0) {
    const TComparateurChamps c(index, champs_.get());
    return c.ComparerArticles(&a, &b, niveau);
  }
};

TEST_F(ComparateurChamps, CroissantPuisDecroissantSansCasseNiAccents) {
  const QStringList index{u"Numero"_qs, u"!Nom^"_qs};
  struct Cas {
    const char* nom;
    TLigne a;
    TLigne b;
    int32_t attendu;
  };
  const std::vector<Cas> cas = {
      {"numéro d'abord", Ligne(1, u"a"_qs), Ligne(2, u"b"_qs), -1},
      {"nom décroissant", Ligne(1, u"b"_qs), Ligne(1, u"a"_qs), -1},
      {"casse et accents ignorés", Ligne(1, u"Élan"_qs), Ligne(1, u"elan"_qs), 0},
      {"accents ignorés, ordre décroissant", Ligne(1, u"été"_qs), Ligne(1, u"ETE"_qs), 0},
      {"numéro non signé", Ligne(4000000000u, u"a"_qs), Ligne(1, u"a"_qs), 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Comparer(index, c.a, c.b), c.attendu);
    EXPECT_EQ(Comparer(index, c.b, c.a), -c.attendu);
  }
  // level 1 ignores Nom; level 0 uses both
  EXPECT_EQ(Comparer(index, Ligne(1, u"b"_qs), Ligne(1, u"a"_qs), 1), 0);
  EXPECT_EQ(Comparer(index, Ligne(1, u"b"_qs), Ligne(1, u"a"_qs), 0), -1);
  // without "^" a string compares ignoring case but not accents
  EXPECT_EQ(Comparer({u"Nom"_qs}, Ligne(1, u"ABC"_qs), Ligne(1, u"abc"_qs)), 0);
  EXPECT_NE(Comparer({u"Nom"_qs}, Ligne(1, u"é"_qs), Ligne(1, u"e"_qs)), 0);
  // "^" on a field that is not a string has no effect
  EXPECT_EQ(Comparer({u"!Numero^"_qs}, Ligne(1, {}), Ligne(2, {})), 1);
}

TEST_F(ComparateurChamps, TexteDeLIndex) {
  const TComparateurChamps c({u"!Nom^"_qs, u"Numero"_qs}, champs_.get());
  EXPECT_EQ(c.ToString(), u"[!Nom, Numero]"_qs);
  EXPECT_EQ(c.NbChamps(), 2);
  const auto decrits = c.GetChamps();
  ASSERT_EQ(decrits.size(), 2u);
  EXPECT_EQ(decrits[0], champs_->GetInfoChamp(u"Nom"));
  EXPECT_EQ(decrits[1], champs_->GetInfoChamp(u"Numero"));
  EXPECT_EQ(TComparateurChamps(QStringList(), champs_.get()).ToString(), u"[]"_qs);
  EXPECT_EQ(TypeComparateur{}.ToString(), u"(nil)"_qs);
}

TEST_F(ComparateurChamps, ErreursDeCreation) {
  struct Cas {
    const char* nom;
    QStringList index;
    const TInfosChamps* champs;
    QString message;
  };
  const std::vector<Cas> cas = {
      {"champ inconnu", {u"Numero"_qs, u"!Inconnu^"_qs}, champs_.get(),
       u"Erreur lors de la création de l'index : Champ \"Inconnu\" inexistant ou infos RTTI non renseignées ! : "_qs},
      {"ensemble nul", {u"Numero"_qs}, nullptr,
       u"Erreur lors de la création de l'index : Champ \"Numero\" inexistant ou infos RTTI non renseignées ! : "_qs},
      {"enregistrement sans comparateur", {u"Pere"_qs}, champs_.get(),
       u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Pere\""_qs},
      {"tableau d'entiers", {u"!Entiers"_qs}, champs_.get(),
       u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Entiers\""_qs},
      {"tableau statique", {u"Cumuls"_qs}, champs_.get(),
       u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Cumuls\""_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      TComparateurChamps comparateur(c.index, c.champs);
      ADD_FAILURE() << "pas d'exception";
    } catch (const EExceptionErreurCreationIndex& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.ClassName(), "EExceptionErreurCreationIndex");
    }
  }
  // byte arrays, versions and array elements can be indexed
  EXPECT_NO_THROW(TComparateurChamps({u"Octets"_qs, u"Version"_qs, u"Cumuls[gB]"_qs, u"T[2].b"_qs}, champs_.get()));
}

TEST_F(ComparateurChamps, DepuisDescriptions) {
  const TInfoChamp* numero = champs_->GetInfoChamp(u"Numero");
  const TInfoChamp* nom = champs_->GetInfoChamp(u"Nom");
  const std::vector<const TInfoChamp*> descriptions{nom, numero};
  const TComparateurChamps c(descriptions);
  EXPECT_EQ(c.ToString(), u"[Nom, Numero]"_qs);
  EXPECT_EQ(c.ComparerArticles(&static_cast<const TLigne&>(Ligne(2, u"a"_qs)), &static_cast<const TLigne&>(Ligne(1, u"B"_qs)), 0), -1);
  const std::vector<const TInfoChamp*> sansComparateur{numero, champs_->GetInfoChamp(u"Pere")};
  EXPECT_THROW(TComparateurChamps{sansComparateur}, EExceptionErreurCreationIndex);
  const std::vector<const TInfoChamp*> nul{nullptr};
  EXPECT_THROW(TComparateurChamps{nul}, EExceptionErreurCreationIndex);
}

TEST_F(ComparateurChamps, TriDeLignes) {
  std::vector<TLigne> lignes;
  const QStringList noms{u"b"_qs, u"A"_qs, u"é"_qs, u"c"_qs};
  for (uint32_t i = 0; i < 40; ++i) lignes.push_back(Ligne(i % 3, noms[i % noms.size()] + QString::number(i % 5)));
  std::vector<const TLigne*> ordre;
  for (const TLigne& l : lignes) ordre.push_back(&l);
  const TComparateurChamps index({u"Numero"_qs, u"!Nom^"_qs}, champs_.get());
  std::stable_sort(ordre.begin(), ordre.end(),
                   [&](const TLigne* a, const TLigne* b) { return index.ComparerArticles(a, b, 0) < 0; });
  for (size_t i = 1; i < ordre.size(); ++i) {
    const TLigne& p = *ordre[i - 1];
    const TLigne& s = *ordre[i];
    ASSERT_LE(p.Numero, s.Numero);
    if (p.Numero == s.Numero) {
      EXPECT_GE(ComparerChainesSansCasseNiAccents(p.Nom, s.Nom), 0) << i;
    }
  }
}

}  // namespace
}  // namespace orvane
