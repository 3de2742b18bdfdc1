/*
 * Drives the nested transactions of an article table and compares what is left with what was there
 * before: rows, free numbers, both sort orders and the identity of the article objects. A table of
 * cases covers short scenarios on a common fixture, separate tests look at hooks, destruction and
 * deleted articles, and a random run compares the table with a stack of snapshots. Beginning a
 * transaction only announces it; the first change opens it, and several expectations rest on that
 * difference. Validating an inner level hands its changes to the enclosing one, which can still
 * cancel them.
 */
#include "tables/custom_xi.h"
#include "tables/index_xi.h"
#include "tables/tests/tables_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace orvane::test {
namespace {

// Copies the free numbers in the order the table holds them, so comparing two results also
// compares the order in which they are kept.
std::vector<Cardinal> Libres(const TCustomXi* xi) {
  const auto& l = xi->NumerosLibres();
  return {l.begin(), l.end()};
}

std::map<Cardinal, TLigneEssai> Lignes(const TableEssai<>& t) {
  std::map<Cardinal, TLigneEssai> lignes;
  for (const Cardinal n : t->NumerosArticles()) lignes[n] = t.Lire(n);
  return lignes;
}

// Keeps the addresses of the articles and not their contents, so that a test can tell a restored
// object from a new one with equal values.
std::map<Cardinal, TArticleXi_*> Objets(const TCustomXi* xi) {
  std::map<Cardinal, TArticleXi_*> objets;
  for (const Cardinal n : xi->NumerosArticles()) objets[n] = xi->Article(n, TCustomXi::cModeNil);
  return objets;
}

// The sequence an order must hold for the rows: by name, or by rank then number.
std::vector<Cardinal> Attendu(const std::map<Cardinal, TLigneEssai>& lignes, bool parNom) {
  std::vector<Cardinal> numeros;
  for (const auto& [n, l] : lignes) numeros.push_back(n);
  // The map yields the numbers in ascending order and the sort is stable, so rows of equal rank
  // stay ordered by number.
  std::stable_sort(numeros.begin(), numeros.end(), [&](Cardinal a, Cardinal b) {
    return parNom ? lignes.at(a).Nom < lignes.at(b).Nom : lignes.at(a).Rang < lignes.at(b).Rang;
  });
  return numeros;
}

// A table of articles 1 and 3..5 ("a", "c", "d", "e"; 2 free) with an order
// by name (unique) and one by rank.
struct Fixture {
  // Declared before the table, so it is destroyed after it and is there for the table's whole
  // life.
  OptionsEssai options;
  TableEssai<> t;
  TIndexComparaison_* parNom;
  TIndexComparaison_* parRang;
  Fixture() {
    OptionsTablesArticles().VerifIndexes = true;
    parNom = TIndexComparaison_::CreateSurChamps(t.xi, {u"Nom"_qs}, true);
    parRang = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
    // The rank falls as the name rises: 'a' is 97 and gives -87, 'e' is 101 and gives -91. The
    // order by rank is therefore 5, 4, 3, 1 while the order by name is 1, 3, 4, 5, and the two
    // cannot be mistaken for each other.
    for (const char* nom : {"a", "b", "c", "d", "e"}) t.Ajouter(Ligne(QString::fromLatin1(nom), 10 - nom[0]));
    t.Supprimer({2});
  }
};

struct CasTransaction {
  const char* nom;
  std::function<void(Fixture&)> operations;
  std::map<Cardinal, QString> noms;  // every article after, with its name
  // Compared in sequence with the table's own list, not as a set.
  std::vector<Cardinal> libres;
  // Only the articles named here have their mark checked; an empty map checks none.
  std::map<Cardinal, int32_t> marques;  // marks checked after
};

const Cardinal kTrois = 3;

const std::vector<CasTransaction> kCas = {
    {"AjoutAnnule",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       // The add takes the free number 2, so cancelling must also put 2 back among the free
       // numbers.
       EXPECT_EQ(f.t.Ajouter(Ligne(u"f"_qs, 0)), 2u);
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {}},
    {"DeuxModificationsUneSauvegarde",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       f.t.Modifier(3, Ligne(u"x"_qs, 1));
       f.t.Modifier(3, Ligne(u"y"_qs, 2));
       // The first change in a transaction saves the article and the second finds it already
       // saved. Cancelling therefore goes back to "c" and not to the intermediate "x".
       EXPECT_EQ(f.t->NombreBackups(), 1);
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {{3, 0}}},
    {"ModificationDeplaceeAnnulee",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       TLigneEssai ligne = Ligne(u"x"_qs, 1);
       EXPECT_TRUE(f.t->ModifierArticleDeplace(3, &ligne));
       EXPECT_EQ(f.t.Lire(3).Nom, u"x"_qs);
       // Changing an article this way needs a backup just as the ordinary change does.
       EXPECT_EQ(f.t->NombreBackups(), 1);
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {{3, 0}}},
    {"ModificationDeplaceeValidee",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       TLigneEssai ligne = Ligne(u"b"_qs, 20);
       EXPECT_TRUE(f.t->ModifierArticleDeplace(5, &ligne));
       TLigneEssai absent = Ligne(u"z"_qs, 0);
       // Number 2 is free, so the call returns false, and the row passed in must keep its content.
       EXPECT_FALSE(f.t->ModifierArticleDeplace(2, &absent));
       EXPECT_EQ(absent.Nom, u"z"_qs);
       f.t->Valider();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"b"_qs}},
     {2},
     {}},
    {"SuppressionAnnulee",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       // Deletes two articles in one call; after the cancellation the free list must again hold
       // only 2.
       f.t.Supprimer({kTrois, 5});
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {}},
    {"ViderAnnule",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       f.t.Modifier(4, Ligne(u"z"_qs, 0));
       f.t.Ajouter(Ligne(u"f"_qs, 0));
       // Empties a table that already has a changed article and an added one in the same
       // transaction. The cancellation must undo the change, drop both adds and bring back every
       // article that was cleared.
       f.t->Vider();
       EXPECT_EQ(f.t->NombreArticles(), 0);
       f.t.Ajouter(Ligne(u"g"_qs, 0));
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {{4, 0}}},
    {"DeuxDebutsUneTransaction",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       f.t->DebuterTransaction();
       f.t.Ajouter(Ligne(u"f"_qs, 0));
       f.t->Valider();
       // Each begin needs its own end: after two begins, one validation leaves the outer
       // transaction standing, and cancelling that one removes the article validated inside.
       EXPECT_TRUE(f.t->EnTransaction());
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {}},
    {"InterieureAnnuleeExterieureValidee",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       f.t.Modifier(3, Ligne(u"x"_qs, 1));
       f.t->DebuterTransaction();
       f.t.Modifier(3, Ligne(u"y"_qs, 2));
       // One backup per level for the same article: "c" is saved by the outer level and "x" by the
       // inner one.
       EXPECT_EQ(f.t->NombreBackups(), 2);
       f.t->Annuler();
       // Cancelling the inner level uses up its backup and brings back "x", which the outer level
       // then validates.
       EXPECT_EQ(f.t->NombreBackups(), 1);
       f.t->Valider();
     },
     {{1, u"a"_qs}, {3, u"x"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {{3, 0}}},
    {"InterieureValideeExterieureAnnulee",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       f.t.Modifier(3, Ligne(u"x"_qs, 1));
       f.t->DebuterTransaction();
       f.t.Modifier(3, Ligne(u"y"_qs, 2));
       f.t->Valider();
       // The outer level already holds "c", so the "x" saved by the inner level is not kept on
       // validation. Cancelling the outer level must give "c".
       EXPECT_EQ(f.t->NombreBackups(), 1);
       f.t->Annuler();
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {{3, 0}}},
    {"AjoutValide",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       f.t.Ajouter(Ligne(u"f"_qs, 0));
       f.t->DebuterTransaction();
       // Changes, in the inner level, an article created in the outer one; both are then
       // validated, so number 2 stays taken and the free list ends up empty.
       f.t.Modifier(2, Ligne(u"g"_qs, 0));
       f.t->Valider();
       f.t->Valider();
     },
     {{1, u"a"_qs}, {2, u"g"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {},
     {{2, -2}, {1, 0}}},
    {"DebutSansChangement",
     [](Fixture& f) {
       f.t->DebuterTransaction();
       EXPECT_TRUE(f.t->EnTransaction());
       f.t->Valider();
       // With no change between begin and end, no transaction object is left either.
       EXPECT_EQ(f.t->Transaction(), nullptr);
     },
     {{1, u"a"_qs}, {3, u"c"_qs}, {4, u"d"_qs}, {5, u"e"_qs}},
     {2},
     {}},
};

class TransactionsXi : public ::testing::TestWithParam<CasTransaction> {};

TEST_P(TransactionsXi, RendExactementCeQuiEtait) {
  const CasTransaction& cas = GetParam();
  Fixture f;
  // Must be taken before the operations run: it is the reference for the identity check at the
  // end.
  const auto objetsAvant = Objets(f.t.xi);
  cas.operations(f);

  std::map<Cardinal, QString> noms;
  const auto lignes = Lignes(f.t);
  for (const auto& [n, l] : lignes) noms[n] = l.Nom;
  EXPECT_EQ(noms, cas.noms);
  EXPECT_EQ(f.t->NombreArticles(), static_cast<int32_t>(cas.noms.size()));
  EXPECT_EQ(Libres(f.t.xi), cas.libres);
  // The expected sequences are computed from the rows just read, so this compares the orders with
  // the table's content, while the names above compare that content with the case.
  EXPECT_EQ(f.parNom->Numeros(), Attendu(lignes, true));
  EXPECT_EQ(f.parRang->Numeros(), Attendu(lignes, false));
  for (const auto& [n, marque] : cas.marques) EXPECT_EQ(f.t->Article(n, 0)->FMarque, marque) << n;
  // The articles there before are the same objects.
  for (const auto& [n, objet] : objetsAvant)
    if (cas.noms.count(n)) {
      EXPECT_EQ(f.t->Article(n, 0), objet) << n;
    }
  EXPECT_FALSE(f.t->EnTransaction());
  EXPECT_EQ(f.t->NombreBackups(), 0);
  f.parNom->Verifier();
  f.parRang->Verifier();
}

INSTANTIATE_TEST_SUITE_P(Cas, TransactionsXi, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

// --- Mends and hooks ---

TEST(TransactionsXi, ValiderOuAnnulerSansDebutNeFaitRien) {
  TableEssai<> t;
  t.Ajouter(Ligne(u"a"_qs));
  t->Valider();
  t->Annuler();
  EXPECT_FALSE(t->EnTransaction());
  EXPECT_EQ(t->NombreArticles(), 1);
}

TEST(TransactionsXi, HooksFigesPendantUneTransactionOuverte) {
  TableEssai<> t;
  t.Ajouter(Ligne(u"a"_qs));
  t->DebuterTransaction();
  // Begun but not opened: hooks may still change.
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Nom"_qs}, true);
  // This first change is what opens the transaction; from here on, adding or removing a hook
  // throws.
  t.Modifier(1, Ligne(u"b"_qs));
  EXPECT_THROW(TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false), Exception);
  EXPECT_THROW(t->RetirerHook(ordre), Exception);
  // The refused creation must not leave a half-attached hook behind.
  EXPECT_EQ(t->Hooks().size(), 1u);
  t->Annuler();
  EXPECT_EQ(t.Lire(1).Nom, u"a"_qs);
}

// Hands out one snapshot object per transaction and notes what it gets back.
class HookInstantanes : public THookXi {
 public:
  struct Instantane : TObject {
    Instantane(int id, std::vector<std::string>* j) : id(id), journal(j) {}
    // Writing to the journal on destruction shows when the table releases a snapshot, relative to
    // the hook calls. The journal must therefore outlive the table.
    ~Instantane() override { journal->push_back("libere " + std::to_string(id)); }
    int id;
    std::vector<std::string>* journal;
  };
  HookInstantanes(TCustomXi* xi, std::vector<std::string>* journal) : THookXi(xi), journal_(journal) {}
  TObject* DebutTransaction() override {
    journal_->push_back("debut " + std::to_string(++compteur_));
    // The number ties the snapshot to its opening, so the journal shows which one comes back at
    // each end. The hook keeps no pointer to it and never frees it.
    return new Instantane(compteur_, journal_);
  }
  void AnnulationTransaction(TObject* s) override {
    journal_->push_back("annulation " + std::to_string(static_cast<Instantane*>(s)->id));
  }
  void ValidationTransaction(TObject* s) override {
    journal_->push_back("validation " + std::to_string(static_cast<Instantane*>(s)->id));
  }

 private:
  std::vector<std::string>* journal_;
  int compteur_ = 0;
};

TEST(TransactionsXi, ChaqueHookRetrouveSonInstantane) {
  // Declared outside the block that holds the table, because the hook and its snapshots still
  // write to it while the table is being destroyed.
  std::vector<std::string> journal;
  {
    TableEssai<> t;
    t->AjouterHook(new HookInstantanes(t.xi, &journal));
    t->DebuterTransaction();
    t->DebuterTransaction();
    EXPECT_TRUE(journal.empty());  // nothing opens before a change
    // This change opens both waiting transactions, the outer one first, so the hook is asked for
    // snapshots 1 and 2 in a row.
    t.Ajouter(Ligne(u"a"_qs));
    t->Valider();
    t.Ajouter(Ligne(u"b"_qs));
    t->DebuterTransaction();
    t.Modifier(1, Ligne(u"c"_qs));
    t->Valider();
    t->DebuterTransaction();
    t.Supprimer({1});
    // Destroyed with two open transactions: both rolled back.
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"debut 1", "debut 2", "validation 2", "libere 2", "debut 3",
                                               "annulation 3", "libere 3", "annulation 1", "libere 1"}));
}

TEST(TransactionsXi, DetruiteEnTransactionToutEstRendu) {
  OptionsEssai options;
  OptionsTablesArticles().VerifIndexes = true;
  auto* xi = Creer<TCustomXi>(TArticle<TLigneEssai>::Classe());
  TIndexComparaison_::CreateSurChamps(xi, {u"Nom"_qs}, true);
  for (int i = 0; i < 50; ++i) {
    // The names are all different because the order on the name is unique.
    const TLigneEssai l = Ligne(QString::number(i), i);
    xi->AjouterArticle(&l);
  }
  xi->DebuterTransaction();
  const TLigneEssai l = Ligne(u"nouveau"_qs, 1);
  xi->AjouterArticle(&l);
  xi->ModifierArticle(3, &l);
  // Neither level is validated or cancelled afterwards, so the destruction finds both still
  // holding changes.
  xi->DebuterTransaction();
  xi->SupprimerArticle(7);
  xi->Vider();
  xi->Free();  // the sanitizer sees any backup or article left behind
}

// A deleted article waits in the innermost transaction unless that one
// created it, whether or not the transaction created anything before.
TEST(TransactionsXi, SupprimesGardesSaufCreesDansLaTransaction) {
  Fixture f;
  const auto objetsAvant = Objets(f.t.xi);
  TArticleXi_* un = f.t->Article(1, TCustomXi::cModeNil);
  TArticleXi_* trois = f.t->Article(3, TCustomXi::cModeNil);
  // Compares the deleted articles by address and in order, and the created ones by count only, for
  // the transaction that is current at the time of the call.
  const auto attendre = [&](std::vector<TArticleXi_*> supprimes, size_t crees) {
    ASSERT_EQ(f.t->Transaction()->FSupprimes, supprimes);
    ASSERT_EQ(f.t->Transaction()->FCrees.size(), crees);
  };

  f.t->DebuterTransaction();
  ASSERT_TRUE(f.t.Supprimer({1}));  // nothing created yet
  attendre({un}, 0);
  // Numbers 1 and 2 are both free here, and the one freed last is expected back.
  ASSERT_EQ(f.t.Ajouter(Ligne(u"x"_qs, 1)), 1u);
  ASSERT_TRUE(f.t.Supprimer({1}));  // created here: released at once
  attendre({un}, 0);
  const Cardinal z = f.t.Ajouter(Ligne(u"z"_qs, 2));
  TArticleXi_* objetZ = f.t->Article(z, TCustomXi::cModeNil);

  f.t->DebuterTransaction();
  ASSERT_TRUE(f.t.Supprimer({kTrois}));  // created outside the inner level
  // z was created, but by the enclosing level. The inner level must keep it, since cancelling only
  // that level has to bring it back.
  ASSERT_TRUE(f.t.Supprimer({z}));       // created in the enclosing level
  attendre({trois, objetZ}, 0);
  const Cardinal y = f.t.Ajouter(Ligne(u"y"_qs, 3));
  attendre({trois, objetZ}, 1);
  // y was created at this same level, so it leaves the created list and does not join the deleted
  // ones.
  ASSERT_TRUE(f.t.Supprimer({y}));
  attendre({trois, objetZ}, 0);
  const Cardinal w = f.t.Ajouter(Ligne(u"w"_qs, 4));
  f.t->Valider();

  attendre({un, trois}, 1);  // z, deleted inside, came back to this level and was released
  // Validation passed w on to this level as one of its own creations, so deleting it now releases
  // it at once.
  ASSERT_TRUE(f.t.Supprimer({w}));
  attendre({un, trois}, 0);
  f.t->Annuler();
  // Compares addresses: articles 1 and 3 must come back as the original objects, although number 1
  // was reused in between.
  EXPECT_EQ(Objets(f.t.xi), objetsAvant);
  EXPECT_EQ(Libres(f.t.xi), std::vector<Cardinal>{2});
  f.parNom->Verifier();
  f.parRang->Verifier();
}

// --- Randomized against a stack of oracle snapshots ---

struct Instantane {
  std::map<Cardinal, TLigneEssai> lignes;
  // The free list and both orders are kept as they were, so that a cancellation is compared with
  // the exact earlier sequences and not with recomputed ones.
  std::vector<Cardinal> libres, parNom, parRang;
  std::map<Cardinal, TArticleXi_*> objets;
};

TEST(TransactionsXi, AleatoireContreUnOracle) {
  Fixture f;
  // The seed is fixed, so a failure comes back at the same step on the next run.
  std::mt19937 alea(1234);
  std::map<Cardinal, TLigneEssai> oracle = Lignes(f.t);
  std::vector<Instantane> pile;
  int compteurNoms = 0;
  // Never repeats a name, because the order by name is unique and a duplicate would not fit the
  // oracle.
  const auto nomNouveau = [&] { return u"n"_qs + QString::number(++compteurNoms); };
  const auto verifier = [&] {
    ASSERT_EQ(f.t->NombreArticles(), static_cast<int32_t>(oracle.size()));
    const auto lignes = Lignes(f.t);
    ASSERT_EQ(lignes.size(), oracle.size());
    for (const auto& [n, l] : oracle) {
      ASSERT_TRUE(lignes.count(n) && MemeLigne(lignes.at(n), l)) << n;
    }
    ASSERT_EQ(f.parNom->Numeros(), Attendu(oracle, true));
    ASSERT_EQ(f.parRang->Numeros(), Attendu(oracle, false));
  };

  for (int pas = 0; pas < 3000; ++pas) {
    const int choix = static_cast<int>(alea() % 100);
    // At most six levels are nested. With the stack full, a draw below 12 falls through to the
    // next branch and ends a level instead.
    if (choix < 12 && pile.size() < 6) {
      f.t->DebuterTransaction();
      // Taken right after the begin, which changes nothing yet, so this is the state that a
      // cancellation must give back.
      pile.push_back({oracle, Libres(f.t.xi), f.parNom->Numeros(), f.parRang->Numeros(), Objets(f.t.xi)});
    } else if (choix < 24 && !pile.empty()) {
      const bool annuler = alea() % 2;
      if (annuler) {
        f.t->Annuler();
        // A reference into the stack, valid until the pop below; the pop must stay after these
        // comparisons.
        const Instantane& s = pile.back();
        oracle = s.lignes;
        verifier();
        ASSERT_EQ(Libres(f.t.xi), s.libres);
        ASSERT_EQ(f.parNom->Numeros(), s.parNom);
        ASSERT_EQ(f.parRang->Numeros(), s.parRang);
        ASSERT_EQ(Objets(f.t.xi), s.objets);
      } else {
        // The oracle already holds the validated changes, and the snapshot of the enclosing level
        // stays the one to return to. Only the top snapshot is dropped.
        f.t->Valider();
      }
      pile.pop_back();
      if (pile.empty()) {
        // With no level left, nothing can need a backup any more.
        ASSERT_EQ(f.t->NombreBackups(), 0);
      }
    } else if (choix < 60 || oracle.empty()) {
      // Only twenty ranks are possible, so ties are frequent and the order by rank must fall back
      // on the numbers.
      const TLigneEssai l = Ligne(nomNouveau(), static_cast<int32_t>(alea() % 20));
      const Cardinal n = f.t.Ajouter(l);
      ASSERT_NE(n, 0u);
      // The number given must not belong to an article that is still there.
      ASSERT_EQ(oracle.count(n), 0u);
      oracle[n] = l;
    } else {
      auto it = oracle.begin();
      // The modulo is valid because an empty oracle has already gone to the branch that adds.
      std::advance(it, static_cast<long>(alea() % oracle.size()));
      const Cardinal n = it->first;
      if (choix < 85) {
        const TLigneEssai l = Ligne(nomNouveau(), static_cast<int32_t>(alea() % 20), alea() % 2);
        ASSERT_TRUE(f.t.Modifier(n, l));
        oracle[n] = l;
      } else if (choix < 98) {
        ASSERT_TRUE(f.t.Supprimer({n}));
        oracle.erase(n);
      } else {
        f.t->Vider();
        oracle.clear();
      }
    }
    verifier();
  }
  // Cancels the levels still open from the innermost outwards; the oracle ends on the oldest
  // snapshot, which the last check compares with the table.
  while (!pile.empty()) {
    f.t->Annuler();
    oracle = pile.back().lignes;
    pile.pop_back();
  }
  verifier();
  EXPECT_FALSE(f.t->EnTransaction());
}

}  // namespace
}  // namespace orvane::test
