#include "tables/champs_derives.h"

#include "tables/index_xi.h"
#include "tables/tests/tables_essai.h"
#include "tables/xi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {
namespace {

// Counts the modifications of the table and refuses those of one number.
class HookCompteur : public HookEssai {
 public:
  using HookEssai::HookEssai;
  Cardinal refuse = 0;
  int modifications = 0;
  bool PeutModifier(Cardinal numero, const void*, const void*) override { return numero != refuse; }
  void ApresModification(Cardinal) override { ++modifications; }
};

template <class T>
struct TableCompteeEssai {
  std::vector<std::string> journal;
  TXi<T>* xi = Creer<TXi<T>>();
  HookCompteur* hook = new HookCompteur(xi, &journal, "h");
  TableCompteeEssai() { xi->AjouterHook(hook); }
  ~TableCompteeEssai() { xi->Free(); }
  T Lire(Cardinal n) const {
    T l;
    xi->LireArticle(n, l);
    return l;
  }
};

const auto kParNom = [](const auto& a, const auto& b) { return QString::compare(a.Nom, b.Nom); };

TEST(TChampTri, RangsRecrisSeulementQuandLOrdreChange) {
  TableCompteeEssai<TLigneEssai> t;
  IPtr<IChampTri> rangs = t.xi->CreerChampTri(u"Rang"_qs, kParNom);
  t.xi->AjouterArticle(Ligne(u"m"_qs, 7));
  rangs->TrierEtNumeroter();
  EXPECT_EQ(t.hook->modifications, 0);  // one article: nothing
  EXPECT_EQ(t.Lire(1).Rang, 7);

  t.xi->AjouterArticle(Ligne(u"c"_qs, 0));
  t.xi->AjouterArticle(Ligne(u"x"_qs, 0));
  t.xi->AjouterArticle(Ligne(u"a"_qs, 0));
  rangs->TrierEtNumeroter();
  EXPECT_EQ(t.hook->modifications, 4);
  const std::map<Cardinal, int32_t> attendu{{4, 1}, {2, 2}, {1, 3}, {3, 4}};
  for (const auto& [n, rang] : attendu) EXPECT_EQ(t.Lire(n).Rang, rang) << n;

  rangs->TrierEtNumeroter();
  EXPECT_EQ(t.hook->modifications, 4);  // in order: nothing written

  // A refused article keeps its rank; the others are still renumbered.
  t.xi->SupprimerArticle(2);
  t.hook->refuse = 1;
  t.hook->modifications = 0;
  rangs->TrierEtNumeroter();
  EXPECT_EQ(t.hook->modifications, 2);
  EXPECT_EQ(t.Lire(4).Rang, 1);
  EXPECT_EQ(t.Lire(1).Rang, 3);
  EXPECT_EQ(t.Lire(3).Rang, 3);
}

// Records every modification asked and told, refuses one number, and may
// read an order while a run of modifications is under way.
class HookJournalTri : public HookEssai {
 public:
  using HookEssai::HookEssai;
  Cardinal refuse = 0;
  Cardinal lectureApres = 0;
  TIndexComparaison_* ordre = nullptr;
  bool PeutModifier(Cardinal numero, const void* a, const void* n) override {
    HookEssai::PeutModifier(numero, a, n);
    // The contents seen: old and new rank, code and name.
    const auto& ancien = *static_cast<const TLigneEssai*>(a);
    const auto& nouveau = *static_cast<const TLigneEssai*>(n);
    Noter("Contenus", {static_cast<Cardinal>(ancien.Rang), static_cast<Cardinal>(nouveau.Rang), ancien.Code,
                       nouveau.Code, ancien.Nom == nouveau.Nom ? 1u : 0u, static_cast<Cardinal>(nouveau.Nom.size())});
    return numero != refuse;
  }
  void ApresModification(Cardinal numero) override {
    HookEssai::ApresModification(numero);
    if (numero == lectureApres) Noter("Nombre", {static_cast<Cardinal>(ordre->Nombre())});
  }
};

struct CasTriEnBloc {
  const char* nom;
  int sens1;
  int sens2;  // 0: no second criterion
  Cardinal refuse;
  Cardinal lectureApres;
  int ecart = 0;  // articles added then deleted after each row: numbers far apart
};

// The renumbering of every article, one at a time, outside any run.
void NumeroterArticleParArticle(TXi<TLigneEssai>* xi, const std::vector<Cardinal>& ordre) {
  TLigneEssai l;
  for (size_t i = 0; i < ordre.size(); ++i) {
    xi->LireArticle(ordre[i], l);
    l.Rang = static_cast<int32_t>(i + 1);
    xi->ModifierArticle(ordre[i], l);
  }
}

class TriEnBloc : public ::testing::TestWithParam<CasTriEnBloc> {};

// Names with ties and empty ones, codes with ties, some rows outside the
// rank order (inactive): the renumbering gives the same ranks, order and
// hook calls as the same modifications made one by one.
TEST_P(TriEnBloc, CommeArticleParArticle) {
  const CasTriEnBloc& cas = GetParam();
  const std::vector<std::pair<const char*, Cardinal>> lignes = {
      {"b", 2}, {"", 1}, {"a", 2}, {"b", 1}, {"", 1}, {"c", 3}, {"a", 2}, {"b", 2}, {"", 0}, {"a", 1}, {"c", 0}};
  const auto comparer = [&cas](const TLigneEssai& a, const TLigneEssai& b) {
    if (const int r = QString::compare(a.Nom, b.Nom)) return cas.sens1 * r;
    return cas.sens2 * (a.Code < b.Code ? -1 : a.Code > b.Code ? 1 : 0);
  };
  std::vector<std::string> journaux[2];
  std::vector<TLigneEssai> rangs[2];
  std::vector<Cardinal> ordres[2];
  for (int enBloc = 0; enBloc < 2; ++enBloc) {
    TableCompteeEssai<TLigneEssai> t;
    std::vector<Cardinal> bouche;
    for (size_t i = 0; i < lignes.size(); ++i) {
      t.xi->AjouterArticle(
          Ligne(QString::fromLatin1(lignes[i].first), static_cast<int32_t>(i + 1), i % 4 != 3, lignes[i].second));
      for (int k = 0; k < cas.ecart; ++k) bouche.push_back(t.xi->AjouterArticle(Ligne(u"z"_qs)));
    }
    ASSERT_TRUE(t.xi->SupprimerArticles(bouche));
    TIndexComparaison_* ordre = t.xi->CreerOrdreSurChamp(u"Rang"_qs, u"Actif"_qs);
    auto* hook = new HookJournalTri(t.xi, &journaux[enBloc], "j");
    hook->refuse = cas.refuse;
    hook->lectureApres = cas.lectureApres;
    hook->ordre = ordre;
    t.xi->AjouterHook(hook);
    if (enBloc) {
      IPtr<IChampTri> tri = t.xi->CreerChampTri(u"Rang"_qs, comparer);
      tri->TrierEtNumeroter();
    } else {
      const std::vector<Cardinal> numeros = t.xi->NumerosArticles();
      NumeroterArticleParArticle(t.xi, TrierNumerosSelon(
                                           t.xi, numeros,
                                           [&](const void* a, const void* b) {
                                             return comparer(*static_cast<const TLigneEssai*>(a),
                                                             *static_cast<const TLigneEssai*>(b));
                                           },
                                           nullptr, false));
    }
    for (const Cardinal n : t.xi->NumerosArticles()) rangs[enBloc].push_back(t.Lire(n));
    ordres[enBloc] = ordre->Numeros();
    EXPECT_NO_THROW(ordre->Verifier());
  }
  EXPECT_EQ(journaux[1], journaux[0]);
  EXPECT_FALSE(journaux[1].empty());
  ASSERT_EQ(rangs[1].size(), rangs[0].size());
  for (size_t i = 0; i < rangs[0].size(); ++i) EXPECT_TRUE(MemeLigne(rangs[1][i], rangs[0][i])) << i;
  EXPECT_EQ(ordres[1], ordres[0]);
}

INSTANTIATE_TEST_SUITE_P(
    TChampTri, TriEnBloc,
    ::testing::Values(CasTriEnBloc{"Croissant", 1, 0, 0, 0}, CasTriEnBloc{"Decroissant", -1, 0, 0, 0},
                      CasTriEnBloc{"DeuxCriteres", 1, -1, 0, 0}, CasTriEnBloc{"DeuxCriteresDecroissant", -1, 1, 0, 0},
                      CasTriEnBloc{"UnRefus", -1, 1, 6, 0}, CasTriEnBloc{"OrdreLuEnCours", 1, 1, 0, 5},
                      CasTriEnBloc{"NumerosEloignes", -1, 1, 0, 0, 700}),
    [](const auto& info) { return std::string(info.param.nom); });

// Orders changed inside a run of modifications end as the same changes
// made outside one: articles modified once and twice, leaving the order,
// deleted while waiting, an order read in the middle, and a transaction
// begun and rolled back within the run.
TEST(TLotModificationsXi, LesOrdresFinissentCommeHorsDuLot) {
  std::vector<Cardinal> ordres[2][2];
  std::vector<TLigneEssai> lignes[2];
  std::vector<Cardinal> lus[2];
  for (int enLot = 0; enLot < 2; ++enLot) {
    TableCompteeEssai<TLigneEssai> t;
    for (int32_t i = 1; i <= 40; ++i)
      t.xi->AjouterArticle(Ligne(QString::number(i % 9), i, i % 10 != 0, static_cast<Cardinal>(i % 3)));
    TIndexComparaison_* parRang = t.xi->CreerOrdreSurChamp(u"Rang"_qs, u"Actif"_qs);
    TIndexComparaison_* parNom = t.xi->CreerOrdreSurChamps(false, {u"Nom"_qs, u"Code"_qs});
    const auto modifier = [&](Cardinal n, int32_t rang, bool actif) {
      TLigneEssai l = t.Lire(n);
      l.Rang = rang;
      l.Actif = actif;
      l.Nom += u"x"_qs;
      t.xi->ModifierArticle(n, l);
    };
    {
      std::optional<TLotModificationsXi> lot;
      if (enLot) lot.emplace(t.xi);
      for (Cardinal n = 1; n <= 40; ++n) modifier(n, 41 - static_cast<int32_t>(n), n % 10 != 0);
      modifier(5, 100, true);  // waiting, modified again
      modifier(6, 3, false);   // waiting, leaves the rank order
      modifier(10, 7, true);   // was outside the rank order, enters it
      ASSERT_TRUE(t.xi->SupprimerArticles(std::vector<Cardinal>{7, 8}));
      lus[enLot] = {static_cast<Cardinal>(parRang->Nombre()), parRang->NumeroALaPosition(3)};
      for (Cardinal n = 11; n <= 20; ++n) modifier(n, static_cast<int32_t>(n) * 2, true);
      t.xi->DebuterTransaction();
      modifier(12, 1, true);
      modifier(30, 2, false);
      t.xi->Annuler();
      modifier(21, 0, true);
    }
    ordres[enLot][0] = parRang->Numeros();
    ordres[enLot][1] = parNom->Numeros();
    EXPECT_NO_THROW(parRang->Verifier());
    EXPECT_NO_THROW(parNom->Verifier());
    for (const Cardinal n : t.xi->NumerosArticles()) lignes[enLot].push_back(t.Lire(n));
  }
  EXPECT_EQ(ordres[1][0], ordres[0][0]);
  EXPECT_EQ(ordres[1][1], ordres[0][1]);
  EXPECT_EQ(lus[1], lus[0]);
  EXPECT_EQ(ordres[0][0].size(), 35u);  // 38 articles, 6, 30 and 40 inactive
  ASSERT_EQ(lignes[1].size(), lignes[0].size());
  for (size_t i = 0; i < lignes[0].size(); ++i) EXPECT_TRUE(MemeLigne(lignes[1][i], lignes[0][i])) << i;
}

TEST(TChampTri, ChampInexistant) {
  TableCompteeEssai<TLigneEssai> t;
  EXPECT_THROW(t.xi->CreerChampTri(u"Absent"_qs, kParNom), Exception);
}

struct Noeud {
  const char* nom;
  Cardinal parent;
};

struct CasArbre {
  const char* nom;
  std::vector<Noeud> noeuds;     // numbers 1, 2, ...
  std::vector<Cardinal> ordre;   // numbers by rank
  std::vector<Cardinal> actifs;  // under a root named "r"
};

const std::vector<CasArbre> kArbres = {
    {"Arbre", {{"r", 0}, {"b", 1}, {"a", 1}, {"c", 3}, {"z", 0}, {"a", 5}}, {1, 3, 4, 2, 5, 6}, {1, 2, 3, 4}},
    {"EnfantsAvantParentsParNumero", {{"c", 3}, {"b", 3}, {"r", 0}, {"a", 1}}, {3, 2, 1, 4}, {1, 2, 3, 4}},
    {"Cycle", {{"m", 2}, {"n", 1}, {"a", 0}}, {3, 2, 1}, {}},
    {"ParentAbsent", {{"b", 99}, {"a", 1}, {"c", 0}}, {1, 2, 3}, {}},
    {"SonPropreParent", {{"b", 1}, {"a", 0}}, {2, 1}, {}},
};

TNoeudEssai NoeudDe(const Noeud& n) {
  TNoeudEssai l;
  l.Nom = QString::fromLatin1(n.nom);
  l.Parent = n.parent;
  return l;
}

class Arbres : public ::testing::TestWithParam<CasArbre> {};

TEST_P(Arbres, ParentAvantDescendants) {
  const CasArbre& cas = GetParam();
  TableCompteeEssai<TNoeudEssai> t;
  for (const Noeud& n : cas.noeuds) t.xi->AjouterArticle(NoeudDe(n));
  IPtr<IChampTri> rangs = t.xi->CreerChampTriAvecParente(u"Rang"_qs, u"Parent"_qs, kParNom);
  rangs->TrierEtNumeroter();
  for (size_t i = 0; i < cas.ordre.size(); ++i)
    EXPECT_EQ(t.Lire(cas.ordre[i]).Rang, static_cast<int32_t>(i + 1)) << cas.ordre[i];
  const int ecrits = t.hook->modifications;
  rangs->TrierEtNumeroter();
  EXPECT_EQ(t.hook->modifications, ecrits);
}

TEST_P(Arbres, CalculParentsDAbordChacunUneFois) {
  const CasArbre& cas = GetParam();
  TableCompteeEssai<TNoeudEssai> t;
  for (const Noeud& n : cas.noeuds) t.xi->AjouterArticle(NoeudDe(n));
  // Active: a root named "r", or a child of an active parent.
  std::map<Cardinal, int> appels;
  TXi<TNoeudEssai>* xi = t.xi;
  IPtr<IMajChampBool> calcul = CreerCalculChampBoolAvecParente(
      xi, ChampDerive(xi, u"Actif"_qs), ChampDerive(xi, u"Parent"_qs), [&](Cardinal n, const void* c) {
        ++appels[n];
        const auto& l = *static_cast<const TNoeudEssai*>(c);
        TNoeudEssai parent;
        return xi->LireArticle(l.Parent, parent) && l.Parent != n ? parent.Actif : l.Nom == u"r"_qs;
      });
  calcul->Recalculer();
  for (Cardinal n = 1; n <= cas.noeuds.size(); ++n) EXPECT_EQ(appels[n], 1) << n;
  for (Cardinal n = 1; n <= cas.noeuds.size(); ++n)
    EXPECT_EQ(t.Lire(n).Actif, std::count(cas.actifs.begin(), cas.actifs.end(), n) == 1) << n;
  const int ecrits = t.hook->modifications;
  calcul->Recalculer();
  EXPECT_EQ(t.hook->modifications, ecrits);
}

INSTANTIATE_TEST_SUITE_P(Cas, Arbres, ::testing::ValuesIn(kArbres),
                         [](const auto& info) { return std::string(info.param.nom); });

// Random forests, numbered in any order, a few links to absent articles or
// to the article itself (cut: roots), names from three letters so that
// siblings tie; ranked again after some names change. The ranks follow the
// plain rule: articles by their paths from the root, each step a (name,
// number) pair, an ancestor before its descendants.
TEST(TChampTriAvecParente, RangsSelonLesChemins) {
  std::mt19937 alea(3);
  for (int tour = 0; tour < 60; ++tour) {
    TableCompteeEssai<TNoeudEssai> t;
    const auto n = static_cast<Cardinal>(2 + alea() % 150);  // one article is left unranked
    // A parent comes earlier in a random sequence of the numbers: no cycle.
    std::vector<Cardinal> suite(n);
    std::iota(suite.begin(), suite.end(), Cardinal{1});
    std::shuffle(suite.begin(), suite.end(), alea);
    std::vector<TNoeudEssai> noeuds(n + 1);
    for (Cardinal i = 0; i < n; ++i) {
      TNoeudEssai& l = noeuds[suite[i]];
      const uint32_t tirage = alea() % 20;
      l.Parent = tirage == 0 ? n + 7 : tirage == 1 ? suite[i] : (i == 0 || tirage < 5) ? 0 : suite[alea() % i];
    }
    for (Cardinal c = 1; c <= n; ++c) {
      noeuds[c].Nom = QString(QChar(u'a' + static_cast<char16_t>(alea() % 3)));
      t.xi->AjouterArticle(noeuds[c]);
    }
    IPtr<IChampTri> rangs = t.xi->CreerChampTriAvecParente(u"Rang"_qs, u"Parent"_qs, kParNom);
    for (int passe = 0; passe < 2; ++passe) {
      if (passe == 1) {
        for (Cardinal c = 1; c <= n; ++c) {
          if (alea() % 3 != 0) continue;
          TNoeudEssai l = t.Lire(c);
          l.Nom = QString(QChar(u'a' + static_cast<char16_t>(alea() % 3)));
          t.xi->ModifierArticle(c, &l);
        }
      }
      rangs->TrierEtNumeroter();
      const auto chemin = [&](Cardinal c) {
        std::vector<std::pair<QString, Cardinal>> etapes;
        for (Cardinal p = c;;) {
          const TNoeudEssai l = t.Lire(p);
          etapes.emplace_back(l.Nom, p);
          if (l.Parent == 0 || l.Parent == p || l.Parent > n) break;
          p = l.Parent;
        }
        std::reverse(etapes.begin(), etapes.end());
        return etapes;
      };
      std::vector<Cardinal> attendu(n);
      std::iota(attendu.begin(), attendu.end(), Cardinal{1});
      std::sort(attendu.begin(), attendu.end(), [&](Cardinal a, Cardinal b) { return chemin(a) < chemin(b); });
      for (Cardinal i = 0; i < n; ++i)
        ASSERT_EQ(t.Lire(attendu[i]).Rang, static_cast<int32_t>(i + 1)) << "tour " << tour << " passe " << passe;
    }
  }
}

// The rounds of a display table on random forests: names changed, ranks
// written again, some parents folded and the shown flags computed again,
// with an order of the shown rows by rank read only at the end of each
// round, as a list reads its lines. The order holds the plain answer: the
// rows whose ancestors are all unfolded, by rank then number; the flag
// pass writes only the flags that change.
TEST(TCalculChampBoolAvecParente, OrdreDesLignesApresTriEtPliages) {
  std::mt19937 alea(17);
  for (int tour = 0; tour < 12; ++tour) {
    SCOPED_TRACE(tour);
    TableCompteeEssai<TNoeudEssai> t;
    const auto n = static_cast<Cardinal>(50 + alea() % 600);
    for (Cardinal c = 1; c <= n; ++c) {
      TNoeudEssai l;
      l.Nom = QString(QChar(u'a' + static_cast<char16_t>(alea() % 5)));
      l.Parent = c == 1 || alea() % 8 == 0 ? 0 : 1 + alea() % (c - 1);
      l.Actif = true;
      t.xi->AjouterArticle(l);
    }
    TXi<TNoeudEssai>* xi = t.xi;
    auto* lignes = TIndexComparaison_::CreateSurChamps(xi, {u"Rang"_qs}, false, u"Actif"_qs);
    IPtr<IChampTri> rangs = xi->CreerChampTriAvecParente(u"Rang"_qs, u"Parent"_qs, kParNom);
    std::vector<bool> plie(n + 1, false);
    IPtr<IMajChampBool> montres = CreerCalculChampBoolAvecParente(
        xi, ChampDerive(xi, u"Actif"_qs), ChampDerive(xi, u"Parent"_qs), [&](Cardinal, const void* c) {
          const Cardinal p = static_cast<const TNoeudEssai*>(c)->Parent;
          return p == 0 || (!plie[p] && t.Lire(p).Actif);
        });
    for (int passe = 0; passe < 4; ++passe) {
      for (Cardinal c = 1; c <= n; ++c) {
        if (alea() % 4 != 0) continue;
        TNoeudEssai l = t.Lire(c);
        l.Nom = QString(QChar(u'a' + static_cast<char16_t>(alea() % 5)));
        xi->ModifierArticle(c, &l);
      }
      rangs->TrierEtNumeroter();
      // Folded, then unfolded: two passes, as two folding requests make.
      for (Cardinal c = 1; c <= n; ++c)
        if (alea() % 3 == 0) plie[c] = true;
      montres->Recalculer();
      for (Cardinal c = 1; c <= n; ++c)
        if (plie[c] && alea() % 2 == 0) plie[c] = false;
      std::vector<bool> avant(n + 1);
      for (Cardinal c = 1; c <= n; ++c) avant[c] = t.Lire(c).Actif;
      const int ecrits = t.hook->modifications;
      montres->Recalculer();

      std::vector<bool> montre(n + 1, false);
      int changes = 0;
      for (Cardinal c = 1; c <= n; ++c) {
        const Cardinal p = t.Lire(c).Parent;
        montre[c] = p == 0 || (!plie[p] && montre[p]);
        ASSERT_EQ(t.Lire(c).Actif, montre[c]) << c;
        changes += montre[c] != avant[c];
      }
      EXPECT_EQ(t.hook->modifications - ecrits, changes);
      std::vector<Cardinal> attendu;
      for (Cardinal c = 1; c <= n; ++c)
        if (montre[c]) attendu.push_back(c);
      std::sort(attendu.begin(), attendu.end(), [&](Cardinal a, Cardinal b) {
        const int32_t ra = t.Lire(a).Rang;
        const int32_t rb = t.Lire(b).Rang;
        return ra != rb ? ra < rb : a < b;
      });
      ASSERT_EQ(lignes->Numeros(), attendu) << "passe " << passe;
      for (size_t i = 0; i < attendu.size(); ++i)
        ASSERT_EQ(lignes->PositionDe(attendu[i]), static_cast<int32_t>(i) + 1);
    }
  }
}

TEST(TCalculChampBool, EcritSeulementLesValeursChangees) {
  TableCompteeEssai<TLigneEssai> t;
  for (int32_t r = 1; r <= 5; ++r) t.xi->AjouterArticle(Ligne(QString::number(r), r, r == 4));
  TXi<TLigneEssai>* xi = t.xi;
  IPtr<IMajChampBool> calcul = CreerCalculChampBool(xi, ChampDerive(xi, u"Actif"_qs), [](Cardinal, const void* c) {
    return static_cast<const TLigneEssai*>(c)->Rang > 2;
  });
  calcul->Recalculer();
  EXPECT_EQ(t.hook->modifications, 2);  // 3 and 5 turn on; 4 already was
  for (Cardinal n = 1; n <= 5; ++n) EXPECT_EQ(t.Lire(n).Actif, n > 2) << n;
  calcul->Recalculer();
  EXPECT_EQ(t.hook->modifications, 2);
}

TEST(TrierNumerosSelon, FiltreInexistantsEtDoublons) {
  TableCompteeEssai<TLigneEssai> t;
  for (const char* nom : {"c", "a", "b", "a"}) t.xi->AjouterArticle(Ligne(QString::fromLatin1(nom)));
  const TComparateurChampTri parNom = [](const void* a, const void* b) {
    return QString::compare(static_cast<const TLigneEssai*>(a)->Nom, static_cast<const TLigneEssai*>(b)->Nom);
  };
  const std::vector<Cardinal> numeros{1, 4, 9, 2, 4, 3};
  EXPECT_EQ(TrierNumerosSelon(t.xi, numeros, parNom, nullptr, false), (std::vector<Cardinal>{2, 4, 4, 3, 1}));
  EXPECT_EQ(TrierNumerosSelon(t.xi, numeros, parNom, nullptr, true), (std::vector<Cardinal>{2, 4, 3, 1}));
  const TFiltreNumerosXi pasC = [](Cardinal, const void* c) {
    return static_cast<const TLigneEssai*>(c)->Nom != u"c"_qs;
  };
  EXPECT_EQ(TrierNumerosSelon(t.xi, numeros, parNom, pasC, true), (std::vector<Cardinal>{2, 4, 3}));
}

}  // namespace
}  // namespace orvane::test
