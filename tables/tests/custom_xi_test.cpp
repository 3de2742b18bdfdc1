/*
 * Runs an article table through additions, modifications, deletions, emptying and nested
 * transactions, and compares it with small models kept in standard containers. A helper checks
 * that the numbers in use, the free numbers, the count and the enumeration tell the same story,
 * and both fixed cases and seeded random runs rely on it. Hooks that write to a shared journal
 * show who is asked, in what order, and when a refusal stops an operation. Later tests cover reads
 * of absent numbers, contents that own memory, and creations that throw halfway. Some tests change
 * process-wide settings, such as the deferral threshold, so these must be set before the
 * operations they are meant to affect.
 */
#include "tables/custom_xi.h"

#include "tables/index_xi.h"
#include "tables/tests/tables_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace orvane::test {

// The list size from which deletions are deferred, for a test's time.
struct TReglageSuppressionsDifferees {
  // The initializer list saves the old threshold before the body overwrites it, so nested settings
  // unwind in reverse order.
  explicit TReglageSuppressionsDifferees(int32_t slots) : avant(TCustomXi::FSlotsSuppressionsDifferees) {
    TCustomXi::FSlotsSuppressionsDifferees = slots;
  }
  // Runs on an early return too, so a fatal assertion does not leak the threshold into the next
  // test.
  ~TReglageSuppressionsDifferees() { TCustomXi::FSlotsSuppressionsDifferees = avant; }
  // A copy would write the saved value back a second time, possibly while another setting is in
  // force.
  TReglageSuppressionsDifferees(const TReglageSuppressionsDifferees&) = delete;
  TReglageSuppressionsDifferees& operator=(const TReglageSuppressionsDifferees&) = delete;
  // Passing this value to the constructor leaves the threshold as it is, which gives the
  // non-deferred half of the parameterized tests.
  static int32_t Actuel() { return TCustomXi::FSlotsSuppressionsDifferees; }
  int32_t avant;
};

namespace {

// Valeur is derived from the key, so a row is determined by cle alone: key 7 gives 70.
TLigneSimple Simple(int32_t cle) {
  TLigneSimple l;
  l.Cle = cle;
  l.Valeur = static_cast<Cardinal>(cle) * 10;
  return l;
}

// The numbers in use, the free numbers and the enumeration agree with the
// existing articles.
void VerifierCoherence(const TCustomXi* xi, const std::set<Cardinal>& existants) {
  // A std::set iterates in ascending order, so this equality also requires the table to list its
  // numbers in ascending order.
  const std::vector<Cardinal> numeros = xi->NumerosArticles();
  EXPECT_EQ(std::vector<Cardinal>(existants.begin(), existants.end()), numeros);
  EXPECT_EQ(xi->NombreArticles(), static_cast<int32_t>(existants.size()));
  std::vector<Cardinal> enumeres;
  TEnumerateurArticlesXi e(xi);
  while (e.MoveNext()) enumeres.push_back(e.Current());
  // The enumerator must visit the same numbers in the same order as the list, with none repeated
  // or skipped.
  EXPECT_EQ(enumeres, numeros);
  // Free numbers are exactly the gaps below the highest number in use.
  const Cardinal haut = existants.empty() ? xi->Decalage() : *existants.rbegin();
  // Free numbers are kept relative to the offset, hence the subtraction. With offset 0 and
  // articles 1, 3 and 4 the highest is 4 and the only gap is 2. With no article, haut equals the
  // offset, the loop does not run and no free number is expected.
  std::vector<Cardinal> trous;
  for (Cardinal n = xi->Decalage() + 1; n < haut; ++n)
    if (!existants.count(n)) trous.push_back(n - xi->Decalage());
  EXPECT_EQ(std::vector<Cardinal>(xi->NumerosLibres().begin(), xi->NumerosLibres().end()), trous);
}

// --- Numbering ---

TEST(TCustomXi, Numerotation) {
  struct Cas {
    const char* nom;
    int32_t ajouts;
    std::vector<std::vector<Cardinal>> suppressions;  // one call each
    std::vector<Cardinal> suivants;                   // the next additions get these
  };
  // Two rules meet here: the smallest free number is reused first, and deleting the top shrinks
  // the range instead of leaving gaps. With 8 articles, deleting 3 then 8, 6 and 7 leaves 5 as the
  // highest, so the next numbers are 3, 6, 7. With 6 articles, deleting 4 then 6 and 5 brings the
  // highest down to 3, so 4 stops being a gap and the range simply resumes at 4.
  const Cas cas[] = {
      {"le 3 de 5 revient", 5, {{3}}, {3, 6}},
      {"5 puis 4 en un appel", 5, {{5, 4}}, {4, 5, 6}},
      {"4 puis 5 en un appel", 5, {{4, 5}}, {4, 5, 6}},
      {"tous un par un", 5, {{2}, {5}, {1}, {4}, {3}}, {1, 2}},
      {"les plus hauts dans le désordre", 10, {{9, 10, 7, 8}}, {7, 8}},
      {"les plus hauts avec un trou dessous", 8, {{3}, {8, 6, 7}}, {3, 6, 7}},
      {"libres du plus petit au plus grand", 6, {{5}, {2}}, {2, 5, 7}},
      {"un trou puis le haut qui le rejoint", 6, {{4}, {6, 5}}, {4, 5}},
      {"tout en un appel", 4, {{2, 4, 1, 3}}, {1, 2}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TableEssai<TLigneSimple> t;
    std::set<Cardinal> existants;
    for (int32_t i = 1; i <= c.ajouts; ++i) {
      ASSERT_EQ(t.Ajouter(Simple(i)), static_cast<Cardinal>(i));
      existants.insert(static_cast<Cardinal>(i));
    }
    for (const auto& s : c.suppressions) {
      ASSERT_TRUE(t.Supprimer(s));
      // A successful deletion reports the same status as a successful modification.
      EXPECT_EQ(t->Statut(), cStatutModifie);
      for (const Cardinal n : s) existants.erase(n);
      VerifierCoherence(t.xi, existants);
    }
    for (const Cardinal attendu : c.suivants) {
      EXPECT_EQ(t.Ajouter(Simple(static_cast<int32_t>(attendu))), attendu);
      existants.insert(attendu);
      VerifierCoherence(t.xi, existants);
    }
  }
}

// Random deletions (in batches, the highest numbers among them) and
// additions, inside nested transactions validated or rolled back, against a
// model: the numbers in use, the free ones (the gaps below the highest in
// use), the number each addition gets and the creation order's positions.
class NumerosLibresContreUnModele : public testing::TestWithParam<uint32_t> {};

TEST_P(NumerosLibresContreUnModele, MemesNumerosLibresEtMemesPositions) {
  // The generator's sequence is fixed by its seed, so a failing seed replays the same steps.
  std::mt19937 alea(GetParam());
  TableEssai<TLigneSimple> t;
  std::set<Cardinal> existants;
  for (int32_t i = 1; i <= 3000; ++i) existants.insert(t.Ajouter(Simple(i)));
  // One snapshot of the model for each open transaction, the innermost last.
  std::vector<std::set<Cardinal>> pile;
  // Finds the smallest number missing from the model: {1, 2, 4} gives 3, and {1, 2, 3} runs off
  // the end and gives 4. It counts from 1, so it holds for a table without offset.
  const auto prochain = [&] {
    Cardinal n = 1;
    for (const Cardinal e : existants) {
      if (e != n) return n;
      ++n;
    }
    return n;
  };
  // Compares the creation order with the model at up to eight random ranks, in both directions.
  // Positions start at 1, so rank 0 of the set is position 1. As the set is sorted by number, a
  // reused number must return to its place by number and not go to the end.
  const auto verifierPositions = [&] {
    TIndexCreation_* ordre = t->OrdreCreation();
    ASSERT_EQ(ordre->Nombre(), static_cast<int32_t>(existants.size()));
    for (int essai = 0; essai < 8 && !existants.empty(); ++essai) {
      const auto rang = static_cast<int32_t>(alea() % existants.size());
      const Cardinal n = *std::next(existants.begin(), rang);
      ASSERT_EQ(ordre->NumeroALaPosition(rang + 1), n);
      ASSERT_EQ(ordre->PositionDe(n), rang + 1);
    }
  };
  for (int pas = 0; pas < 4000; ++pas) {
    // Out of 100 draws, 0 to 5 open a transaction, 6 to 11 close one, 12 to 54 add and the rest
    // delete. The conditions fall through: with four levels open, a draw below 6 closes one
    // instead, and a closing draw with no level open becomes an addition.
    const unsigned choix = alea() % 100;
    if (choix < 6 && pile.size() < 4) {
      t->DebuterTransaction();
      pile.push_back(existants);
    } else if (choix < 12 && !pile.empty()) {
      if (alea() % 2) {
        // A rollback must bring back the state at the opening of this level, including what inner
        // levels had already validated.
        t->Annuler();
        existants = pile.back();
        VerifierCoherence(t.xi, existants);
      } else {
        // The model already holds the changes, so only the snapshot is dropped. The snapshots of
        // outer levels stay, and a later outer rollback undoes these changes as well.
        t->Valider();
      }
      pile.pop_back();
    } else if (choix < 55 || existants.empty()) {
      for (unsigned k = alea() % 6 + 1; k > 0; --k) {
        // Computed before the addition, since the answer depends on the model as it stands just
        // before it.
        const Cardinal attendu = prochain();
        ASSERT_EQ(t.Ajouter(Simple(static_cast<int32_t>(attendu))), attendu) << "pas " << pas;
        existants.insert(attendu);
      }
    } else {
      // Each number leaves the model as soon as it is drawn, so a batch holds no duplicate, and
      // drawing the highest twice takes the two highest numbers.
      std::vector<Cardinal> numeros;
      for (unsigned k = alea() % 6 + 1; k > 0 && !existants.empty(); --k) {
        // Now and then the highest, so that the range shrinks.
        const auto it = alea() % 4 == 0 ? std::prev(existants.end())
                                        : std::next(existants.begin(), static_cast<long>(alea() % existants.size()));
        numeros.push_back(*it);
        existants.erase(it);
      }
      ASSERT_TRUE(t.Supprimer(numeros)) << "pas " << pas;
    }
    // The sampled check follows every step, so a wrong position shows at the step that caused it;
    // the full comparison comes only every hundredth step.
    verifierPositions();
    if (pas % 100 == 0) VerifierCoherence(t.xi, existants);
  }
  // Levels still open are rolled back from the innermost outwards, which ends at the state before
  // the oldest one was opened.
  while (!pile.empty()) {
    t->Annuler();
    existants = pile.back();
    pile.pop_back();
  }
  VerifierCoherence(t.xi, existants);
}

INSTANTIATE_TEST_SUITE_P(Graines, NumerosLibresContreUnModele, testing::Values(1u, 7u, 42u, 1234u, 65537u));

// Inside transactions and outside them, each read right after a deletion
// (of one number or a batch, before or after additions, in nested levels)
// sees the deleted numbers gone and the others with their contents;
// rollbacks and validations give the model's table back.
// Deletions deferred (every list) or not (a small list is cleared at once).
class LecturesApresSuppression : public testing::TestWithParam<std::tuple<uint32_t, bool>> {};

TEST_P(LecturesApresSuppression, LesNumerosSupprimesSontAbsentsAussitot) {
  const auto [graine, differees] = GetParam();
  // A threshold of 0 defers every list. Declared before the table, this object is destroyed after
  // it, so the setting also holds while the table is torn down.
  const TReglageSuppressionsDifferees reglage(differees ? 0 : TReglageSuppressionsDifferees::Actuel());
  std::mt19937 alea(graine);
  TableEssai<TLigneSimple> t;
  std::map<Cardinal, int32_t> existants;  // number -> key of its content
  // Each addition takes a new key, so a reused number never carries its former content: if 5 is
  // deleted and given out again, reading its old key would fail. Keys start at 1, which leaves 0
  // to mean an empty row.
  int32_t cle = 0;
  const auto ajouter = [&] {
    ++cle;
    existants[t.Ajouter(Simple(cle))] = cle;
  };
  for (int i = 0; i < 200; ++i) ajouter();
  std::vector<std::map<Cardinal, int32_t>> pile;
  // One way of reading a number, drawn at random: each settles differently.
  const auto lire = [&](Cardinal n) {
    const auto it = existants.find(n);
    const bool existe = it != existants.end();
    switch (alea() % 4) {
      case 0: ASSERT_EQ(t->ArticleExiste(n), existe) << n; break;
      case 1: {
        const TArticleXi_* a = t->Article(n, TCustomXi::cModeNil);
        ASSERT_EQ(a != nullptr, existe) << n;
        if (existe) {
          ASSERT_EQ(static_cast<const TLigneSimple*>(t->ContenuArticle(a))->Cle, it->second);
        }
        break;
      }
      case 2: {
        const auto* c = static_cast<const TLigneSimple*>(t->Contenu(n));
        ASSERT_EQ(c != nullptr, existe) << n;
        if (existe) {
          ASSERT_EQ(c->Cle, it->second);
        }
        break;
      }
      // A failed read must also reset the caller's row, hence the expected key 0 for an absent
      // number.
      default: {
        TLigneSimple l;
        ASSERT_EQ(t->LireArticle(n, &l), existe) << n;
        ASSERT_EQ(l.Cle, existe ? it->second : 0);
      }
    }
  };
  for (int pas = 0; pas < 3000; ++pas) {
    const unsigned choix = alea() % 100;
    // Draws 0 to 7 open a level, 8 to 13 close one, 14 to 39 add and the rest delete. With fewer
    // than 8 articles a deletion draw adds instead; as a batch takes at most 6, at least two
    // articles remain after any deletion.
    if (choix < 8 && pile.size() < 4) {
      t->DebuterTransaction();
      pile.push_back(existants);
    } else if (choix < 14 && !pile.empty()) {
      if (alea() % 2) {
        t->Annuler();
        existants = pile.back();
      } else {
        t->Valider();
      }
      pile.pop_back();
    } else if (choix < 40 || existants.size() < 8) {
      ajouter();
    } else {
      std::vector<Cardinal> numeros;
      // One batch in three or so has 2 to 6 numbers, and the others have a single one, so both
      // list sizes meet the deferral threshold.
      for (unsigned k = alea() % 3 == 0 ? alea() % 5 + 2 : 1; k > 0 && !existants.empty(); --k) {
        const auto it = alea() % 5 == 0 ? std::prev(existants.end())
                                        : std::next(existants.begin(), static_cast<long>(alea() % existants.size()));
        numeros.push_back(it->first);
        existants.erase(it);
      }
      ASSERT_TRUE(t.Supprimer(numeros)) << "pas " << pas;
      // The deleted ones and a few others, straight away.
      for (const Cardinal n : numeros) {
        // Nothing runs between the deletion and the first of these reads, so a deletion still
        // waiting must already be visible to them.
        lire(n);
        // Draws from the offset up to 259 above it. The offset itself is below the first number in
        // use, so the absent case is drawn here as well.
        lire(static_cast<Cardinal>(alea() % 260) + t->Decalage());
      }
      // A second deletion of the same number must fail even if the first one is still waiting to
      // be carried out.
      ASSERT_FALSE(t.Supprimer({numeros.front()}));
      ASSERT_EQ(t->Statut(), cStatutSuppressionInexistant);
    }
    // A fatal assertion inside a lambda leaves only that lambda, so the loop has to look for the
    // failure and stop by itself.
    if (::testing::Test::HasFatalFailure()) return;
  }
  while (!pile.empty()) {
    t->Annuler();
    existants = pile.back();
    pile.pop_back();
  }
  // Contents are read one by one here, then the numbers alone go to the common check, which does
  // not look at contents.
  std::set<Cardinal> numeros;
  for (const auto& [n, c] : existants) {
    numeros.insert(n);
    ASSERT_EQ(t.Lire(n).Cle, c);
  }
  VerifierCoherence(t.xi, numeros);
}

// Four seeds, each with and without deferral, make eight runs.
INSTANTIATE_TEST_SUITE_P(Graines, LecturesApresSuppression,
                         testing::Combine(testing::Values(3u, 11u, 99u, 2024u), testing::Bool()));

TEST(TCustomXi, LesPlusHautsSupprimesReduisentLaPlage) {
  // Whatever the order given, deleting the highest numbers leaves no free
  // number behind.
  std::vector<Cardinal> hauts{7, 8, 9, 10};
  // next_permutation walks through all 24 orders only because the list starts sorted; it returns
  // false once it wraps around. Each order gets a new table.
  do {
    TableEssai<TLigneSimple> t;
    for (int32_t i = 1; i <= 10; ++i) t.Ajouter(Simple(i));
    ASSERT_TRUE(t.Supprimer(hauts));
    EXPECT_EQ(t->NumerosLibres().Count(), 0);
    EXPECT_EQ(t.Ajouter(Simple(0)), 7u);
  } while (std::next_permutation(hauts.begin(), hauts.end()));
}

// After {2, 2, 5, 5} the articles are 1, 3 and 4: 2 is a gap, while 5 was the top and left the
// range. The next two additions therefore get 2, then 5, which would fail if a duplicate had been
// recorded as free twice.
TEST(TCustomXi, UnNumeroDonneDeuxFoisEstSupprimeUneFois) {
  TableEssai<TLigneSimple> t;
  for (int32_t i = 1; i <= 5; ++i) t.Ajouter(Simple(i));
  ASSERT_TRUE(t.Supprimer({2, 2, 5, 5}));
  EXPECT_EQ(t->NombreArticles(), 3);
  VerifierCoherence(t.xi, {1, 3, 4});
  EXPECT_EQ(t.Ajouter(Simple(9)), 2u);
  EXPECT_EQ(t.Ajouter(Simple(9)), 5u);
}

TEST(TCustomXi, DecalageDesNumeros) {
  OptionsEssai options;
  struct Cas {
    const char* nom;
    TypeOptionDecalage option;
    Cardinal compteurAvant;
    Cardinal premier;  // the first table's first number; 0: random
  };
  // With a fixed offset the counter moves on by 1000 for a new table: from 25000 the offset is
  // 26000 and the first number 26001. Starting from 0, or from the upper bound 0x40000000, the
  // first offset is 11000 and the first number 11001.
  const Cas cas[] = {
      {"aucun", TypeOptionDecalage::cDecalageAucun, 0, 1},
      {"fixe", TypeOptionDecalage::cDecalageFixe, 0, 11001},
      {"fixe, compteur en cours", TypeOptionDecalage::cDecalageFixe, 25000, 26001},
      {"fixe, compteur au bout", TypeOptionDecalage::cDecalageFixe, 0x40000000u, 11001},
      {"aléatoire", TypeOptionDecalage::cDecalageAleatoire, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OptionsTablesArticles().DecalageNumeros = c.option;
    CompteurDecalagesXi() = c.compteurAvant;
    TableEssai<TLigneSimple> a;
    TableEssai<TLigneSimple> b;
    const Cardinal na = a.Ajouter(Simple(1));
    const Cardinal nb = b.Ajouter(Simple(1));
    if (c.premier != 0) {
      EXPECT_EQ(na, c.premier);
    } else {
      // A random offset is a multiple of 1000 from 11000 to 109000, and the first number is one
      // above it.
      EXPECT_EQ((na - 1) % 1000, 0u);
      EXPECT_GE(na, 11001u);
      EXPECT_LE(na, 109001u);
    }
    if (c.option == TypeOptionDecalage::cDecalageAucun) {
      EXPECT_EQ(nb, 1u);
      // Without an offset, building and filling tables must leave the shared counter untouched.
      EXPECT_EQ(CompteurDecalagesXi(), c.compteurAvant);
      continue;
    }
    // The second table follows the first by 1000 even when the first offset was random.
    EXPECT_EQ(nb, na + 1000);
    // A number of one table designates nothing in the other.
    EXPECT_FALSE(b->ArticleExiste(na));
    EXPECT_EQ(b->Article(na, TCustomXi::cModeNil), nullptr);
    // The offset holds after emptying.
    a->Vider();
    EXPECT_EQ(a.Ajouter(Simple(2)), na);
  }
}

// --- Hooks and statuses ---

// A table with hooks h1, h2, ... registered in that order, writing to one journal.
struct TableAvecHooks : TableEssai<> {
  // hooks[i - 1] is the hook named h followed by i, so hooks[1] is h2. Registration order is also
  // the order in which they are asked.
  explicit TableAvecHooks(int nombre) {
    for (int i = 1; i <= nombre; ++i) {
      hooks.push_back(Creer<HookEssai>(xi, &journal, "h" + std::to_string(i)));
      xi->AjouterHook(hooks.back());
    }
  }
  std::vector<std::string> journal;
  std::vector<HookEssai*> hooks;
};

TEST(TCustomXi, AjoutRefuseParUnHook) {
  TableAvecHooks t(3);
  std::vector<std::string>& journal = t.journal;
  HookEssai* h2 = t.hooks[1];
  t.Ajouter(Ligne(u"a"_qs));
  journal.clear();

  h2->refuserAjout = true;
  // Number 0 stands for a refused addition, since no article has it.
  EXPECT_EQ(t.Ajouter(Ligne(u"b"_qs)), 0u);
  EXPECT_EQ(t->Statut(), cStatutAjoutRefuse);
  EXPECT_EQ(t->HookRefus(), h2);
  // h3 does not appear: asking stops at the first refusal, and no after-call follows.
  EXPECT_EQ(journal, (std::vector<std::string>{"h1:PeutAjouter 2", "h2:PeutAjouter 2"}));
  EXPECT_EQ(t->NombreArticles(), 1);

  journal.clear();
  h2->refuserAjout = false;
  EXPECT_EQ(t.Ajouter(Ligne(u"b"_qs)), 2u);  // no number was consumed
  EXPECT_EQ(t->Statut(), cStatutAjoute);
  EXPECT_EQ(t->HookRefus(), nullptr);
  // All hooks are asked before any is told, so a later refusal cannot follow an ApresAjout.
  EXPECT_EQ(journal, (std::vector<std::string>{"h1:PeutAjouter 2", "h2:PeutAjouter 2", "h3:PeutAjouter 2",
                                               "h1:ApresAjout 2", "h2:ApresAjout 2", "h3:ApresAjout 2"}));
}

// Records the content each addition is asked with, and the stored one after it.
class HookAjouts : public HookEssai {
 public:
  using HookEssai::HookEssai;
  // Notes the content before the base decides, so refused additions are recorded too.
  bool PeutAjouter(Cardinal numero, const void* contenu) override {
    vus.push_back("avant " + static_cast<const TLigneEssai*>(contenu)->Nom.toStdString());
    return HookEssai::PeutAjouter(numero, contenu);
  }
  // Reads the row back through the table, which requires the article to be stored already when
  // this is called.
  void ApresAjout(Cardinal numero) override {
    vus.push_back("après " + static_cast<const TLigneEssai*>(FXi->Contenu(numero))->Nom.toStdString());
  }
  std::vector<std::string> vus;
};

// An addition that moves the content gives the hooks, the table and a
// rollback what a copying one gives; a refused content is left whole.
TEST(TCustomXi, AjoutParDeplacementCommeParCopie) {
  for (const bool transaction : {false, true}) {
    SCOPED_TRACE(transaction);
    TableEssai<> t;
    std::vector<std::string> journal;
    auto* h = Creer<HookAjouts>(t.xi, &journal, "h");
    t->AjouterHook(h);
    t.Ajouter(Ligne(u"a"_qs, 1));
    if (transaction) t->DebuterTransaction();
    TLigneEssai l = Ligne(QString(40, u'b'), 2, true, 7);
    h->refuserAjout = true;
    EXPECT_EQ(t->AjouterArticleDeplace(&l), 0u);
    EXPECT_EQ(t->Statut(), cStatutAjoutRefuse);
    // The content must survive the refusal, because the same row is offered again just below.
    EXPECT_TRUE(MemeLigne(l, Ligne(QString(40, u'b'), 2, true, 7)));
    h->refuserAjout = false;
    EXPECT_EQ(t->AjouterArticleDeplace(&l), 2u);
    EXPECT_EQ(t->Statut(), cStatutAjoute);
    EXPECT_TRUE(MemeLigne(t.Lire(2), Ligne(QString(40, u'b'), 2, true, 7)));
    t->FinaliserContenu(&l);
    // The long name is seen twice before and once after: the refused attempt asked the hook but
    // stored nothing.
    EXPECT_EQ(h->vus, (std::vector<std::string>{"avant a", "après a", "avant " + std::string(40, 'b'),
                                                "avant " + std::string(40, 'b'), "après " + std::string(40, 'b')}));
    if (transaction) {
      // Row 1 was added before the transaction, so only row 2 disappears.
      t->Annuler();
      EXPECT_EQ(t->NombreArticles(), 1);
      EXPECT_FALSE(t->ArticleExiste(2));
    }
  }
}

// Rows whose copy and move raise while echouer is set, as a row whose copy
// allocates would when memory runs out.
struct ECopieImpossible {};

class TArticleFragile : public TArticle<TLigneEssai> {
 public:
  // Static, so that the functions below, which capture nothing, can read it. It is shared by all
  // tables and must be set back to false after use.
  static inline bool echouer = false;

  static void DecrireContenu(TypeDescriptionContenu& d) {
    // The base fills the whole description first, then only the copy and move entries are
    // replaced.
    TArticle<TLigneEssai>::DecrireContenu(d);
    d.Copier = [](const void* source, void* destination) {
      // Throws before the assignment, so neither the source nor the destination has been touched.
      if (echouer) throw ECopieImpossible{};
      *static_cast<TLigneEssai*>(destination) = *static_cast<const TLigneEssai*>(source);
    };
    d.Deplacer = [](void* source, void* destination) {
      if (echouer) throw ECopieImpossible{};
      *static_cast<TLigneEssai*>(destination) = std::move(*static_cast<TLigneEssai*>(source));
    };
  }
};

// The numbers, free numbers, count and names read (numbers 1 to 9, "-" where
// none) of the table, against those of the articles expected.
void VerifierArticles(const TableEssai<>& t, const std::map<Cardinal, std::string>& attendus,
                      const std::vector<Cardinal>& libres) {
  std::vector<Cardinal> numeros;
  for (const auto& [n, nom] : attendus) numeros.push_back(n);
  EXPECT_EQ(t->NumerosArticles(), numeros);
  EXPECT_EQ(std::vector<Cardinal>(t->NumerosLibres().begin(), t->NumerosLibres().end()), libres);
  EXPECT_EQ(t->NombreArticles(), static_cast<int32_t>(attendus.size()));
  std::vector<std::string> lus, noms;
  // Collecting the nine names before comparing shows the whole table in a single failure message.
  // Numbers above 9 are covered only by the number list and the count.
  for (Cardinal n = 1; n <= 9; ++n) {
    lus.push_back(t->ArticleExiste(n) ? t.Lire(n).Nom.toStdString() : "-");
    noms.push_back(attendus.count(n) ? attendus.at(n) : "-");
  }
  EXPECT_EQ(lus, noms);
}

// Creating the article raises while a free number is being reused (by a copy
// or a move, inside a transaction whose deletion is still waiting or not):
// the table is as before, the number stays free for the next addition, and
// a rollback still restores the table.
TEST(TCustomXi, AjoutQuiLeveLaisseLaTableIntacte) {
  for (const bool differees : {false, true}) {
    for (const bool transaction : {false, true}) {
      for (const bool deplace : {false, true}) {
        SCOPED_TRACE(std::string(transaction ? "en transaction" : "hors transaction") +
                     (deplace ? ", déplacé" : ", copié") + (differees ? ", suppressions différées" : ""));
        const TReglageSuppressionsDifferees reglage(differees ? 0 : TReglageSuppressionsDifferees::Actuel());
        TableEssai<> t(TypeClasseArticleXi::De<TArticleFragile>());
        // Builds a new row each time, so a row emptied by a move is not used again.
        const auto ajouter = [&](const char* nom) {
          TLigneEssai l = Ligne(QString::fromLatin1(nom));
          return deplace ? t->AjouterArticleDeplace(&l) : t.Ajouter(l);
        };
        // EXPECT_THROW catches the exception, so the flag is cleared even though the addition
        // threw.
        const auto echouer = [&] {
          TArticleFragile::echouer = true;
          EXPECT_THROW(ajouter("x"), ECopieImpossible);
          TArticleFragile::echouer = false;
        };
        for (const char* nom : {"a", "b", "c", "d", "e", "f"}) ajouter(nom);
        // 4 is deleted before the transaction and 2 inside it, so a rollback must restore 2 with
        // its name "b" but leave 4 free.
        ASSERT_TRUE(t.Supprimer({4}));
        if (transaction) t->DebuterTransaction();
        ASSERT_TRUE(t.Supprimer({2}));

        // Two failures in a row: if the first had used up number 2, the second would go on to 4
        // and the free list below would differ.
        echouer();
        echouer();
        VerifierArticles(t, {{1, "a"}, {3, "c"}, {5, "e"}, {6, "f"}}, {2, 4});
        EXPECT_EQ(ajouter("g"), 2u);
        EXPECT_EQ(ajouter("h"), 4u);
        echouer();  // no free number: the range's end
        EXPECT_EQ(ajouter("i"), 7u);
        VerifierArticles(t, {{1, "a"}, {2, "g"}, {3, "c"}, {4, "h"}, {5, "e"}, {6, "f"}, {7, "i"}}, {});
        if (transaction) {
          // 7 was given out at the end of the range during the transaction, so after the rollback
          // the highest is 6 again and 7 is not a gap. Only 4 stays free.
          t->Annuler();
          VerifierArticles(t, {{1, "a"}, {2, "b"}, {3, "c"}, {5, "e"}, {6, "f"}}, {4});
        }
      }
    }
  }
}

TEST(TCustomXi, Modification) {
  TableAvecHooks t(2);
  std::vector<std::string>& journal = t.journal;
  HookEssai* h2 = t.hooks[1];
  const Cardinal n = t.Ajouter(Ligne(u"avant"_qs, 1));
  journal.clear();

  struct Cas {
    const char* nom;
    Cardinal numero;
    bool refus;
    bool attendu;
    int32_t statut;
    THookXi* hookRefus;
    std::vector<std::string> journal;
    const char16_t* nomApres;
  };
  // The cases share one table, so their order counts: the accepted one comes last because the
  // others expect the name still to be "avant". An absent number is rejected before any hook is
  // asked, hence the empty journals.
  const Cas cas[] = {
      {"absent: aucun hook demandé", n + 1, false, false, cStatutModificationInexistant, nullptr, {}, u"avant"},
      {"numéro 0", 0, false, false, cStatutModificationInexistant, nullptr, {}, u"avant"},
      {"refusée", n, true, false, cStatutModificationRefusee, h2, {"h1:PeutModifier 1", "h2:PeutModifier 1"}, u"avant"},
      {"acceptée",
       n,
       false,
       true,
       cStatutModifie,
       nullptr,
       {"h1:PeutModifier 1", "h2:PeutModifier 1", "h1:ApresModification 1", "h2:ApresModification 1"},
       u"après"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal.clear();
    h2->refuserModification = c.refus;
    EXPECT_EQ(t.Modifier(c.numero, Ligne(u"après"_qs, 2)), c.attendu);
    EXPECT_EQ(t->Statut(), c.statut);
    EXPECT_EQ(t->HookRefus(), c.hookRefus);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(t.Lire(n).Nom, QString::fromUtf16(c.nomApres));
  }
}

// Records the old and new contents each modification is asked with.
class HookContenus : public HookEssai {
 public:
  using HookEssai::HookEssai;
  // Records both rows in full, so an in-place write must also present a complete new row and not
  // just the changed field.
  bool PeutModifier(Cardinal numero, const void* ancien, const void* nouveau) override {
    const auto& a = *static_cast<const TLigneEssai*>(ancien);
    const auto& n = *static_cast<const TLigneEssai*>(nouveau);
    contenus.push_back(a.Nom.toStdString() + "/" + std::to_string(a.Rang) + "/" + std::to_string(a.Code) + " -> " +
                       n.Nom.toStdString() + "/" + std::to_string(n.Rang) + "/" + std::to_string(n.Code));
    return HookEssai::PeutModifier(numero, ancien, nouveau);
  }
  std::vector<std::string> contenus;
};

// Writing one integer in place, or swapping one managed field in, does what
// modifying a copy of the article holding the new value does: answer,
// status, refusing hook, hook calls and the contents they see, the stored
// rows, and a transaction's rollback; a swapped value is given the field's
// old value on success, and is left as it was otherwise.
TEST(TCustomXi, EntierEcritEnPlaceCommeUneCopieModifiee) {
  enum Transaction { aucune, annulee, validee };
  struct Cas {
    const char* nom;
    int hooks;
    bool refus;
    Cardinal numero;
    Transaction transaction;
    bool modifie;  // article 2 holds the new value at the end
  };
  const Cas cas[] = {
      {"sans hook", 0, false, 2, aucune, true},
      {"hooks d'accord", 2, false, 2, aucune, true},
      {"refusée par le second", 2, true, 2, aucune, false},
      {"absent", 2, false, 9, aucune, false},
      {"numéro 0", 1, false, 0, aucune, false},
      {"transaction annulée", 2, false, 2, annulee, false},
      {"transaction validée", 1, false, 2, validee, true},
  };
  TLigneEssai modele;
  // Gives a field's distance in bytes from the start of the row, the form in which the in-place
  // calls name a field. modele is used only for measuring.
  const auto decalage = [&modele](const auto& champ) {
    return static_cast<int32_t>(reinterpret_cast<const char*>(&champ) - reinterpret_cast<const char*>(&modele));
  };
  const QString nouveauNom = u"quarante-deux"_qs;
  for (const bool texte : {false, true}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + (texte ? ", nom échangé" : ", rang écrit"));
      struct Resultat {
        bool reponse = false;
        int32_t statut = 0;
        int hookRefus = -1;
        std::vector<std::string> journal;
        std::vector<std::string> contenus;
        std::vector<TLigneEssai> lignes;
      } resultats[2];
      // Pass 0 modifies a copy and serves as the reference; pass 1 writes in place. Each pass has
      // its own table, hooks and journal, built identically.
      for (int enPlace = 0; enPlace < 2; ++enPlace) {
        TableEssai<> t;
        std::vector<std::string> journal;
        std::vector<HookContenus*> hooks;
        t.Ajouter(Ligne(u"un"_qs, 3, true, 11));
        t.Ajouter(Ligne(u"deux"_qs, 7, false, 22));
        t.Ajouter(Ligne(u"trois"_qs, 5, true, 33));
        for (int i = 1; i <= c.hooks; ++i) {
          hooks.push_back(Creer<HookContenus>(t.xi, &journal, "h" + std::to_string(i)));
          t->AjouterHook(hooks.back());
        }
        if (c.refus) hooks.back()->refuserModification = true;
        // Opened after the rows and hooks are set up, so a rollback covers only the modification
        // under test.
        if (c.transaction != aucune) t->DebuterTransaction();
        Resultat& r = resultats[enPlace];
        if (enPlace && texte) {
          QString valeur = nouveauNom;
          r.reponse = t->EchangerChampArticle(c.numero, decalage(modele.Nom), valeur);
          // On success the caller's variable receives the old name; on refusal or for an absent
          // number it keeps the new one.
          EXPECT_EQ(valeur, r.reponse ? u"deux"_qs : nouveauNom);
        } else if (enPlace) {
          r.reponse = t->ModifierEntierArticle(c.numero, decalage(modele.Rang), 42);
        } else {
          TLigneEssai l = t.Lire(c.numero);
          if (texte)
            l.Nom = nouveauNom;
          else
            l.Rang = 42;
          r.reponse = t.Modifier(c.numero, l);
        }
        // Read before the transaction ends, so it is the status of the write itself.
        r.statut = t->Statut();
        // The refusing hook is kept as an index, since the two passes have different hook objects
        // and their pointers could not be compared. -1 means none refused.
        for (size_t i = 0; i < hooks.size(); ++i)
          if (t->HookRefus() == hooks[i]) r.hookRefus = static_cast<int>(i);
        if (c.transaction == annulee) t->Annuler();
        if (c.transaction == validee) t->Valider();
        // Copied after the transaction ends, so hook calls made by a rollback or a validation are
        // compared as well.
        r.journal = journal;
        for (const HookContenus* h : hooks) r.contenus.insert(r.contenus.end(), h->contenus.begin(), h->contenus.end());
        for (const Cardinal n : t->NumerosArticles()) r.lignes.push_back(t.Lire(n));
        EXPECT_EQ(t.Lire(2).Rang, c.modifie && !texte ? 42 : 7) << enPlace;
        EXPECT_EQ(t.Lire(2).Nom, c.modifie && texte ? nouveauNom : u"deux"_qs) << enPlace;
      }
      EXPECT_EQ(resultats[1].reponse, resultats[0].reponse);
      EXPECT_EQ(resultats[1].statut, resultats[0].statut);
      EXPECT_EQ(resultats[1].hookRefus, resultats[0].hookRefus);
      EXPECT_EQ(resultats[1].journal, resultats[0].journal);
      EXPECT_EQ(resultats[1].contenus, resultats[0].contenus);
      // Fatal, because the loop below uses one index for both lists.
      ASSERT_EQ(resultats[1].lignes.size(), resultats[0].lignes.size());
      for (size_t i = 0; i < resultats[0].lignes.size(); ++i)
        EXPECT_TRUE(MemeLigne(resultats[1].lignes[i], resultats[0].lignes[i])) << i;
    }
  }
}

TEST(TCustomXi, Suppression) {
  TableAvecHooks t(2);
  std::vector<std::string>& journal = t.journal;
  HookEssai* h2 = t.hooks[1];
  for (int i = 0; i < 5; ++i) t.Ajouter(Ligne(QString::number(i)));
  // Leaves 1, 3, 4 and 5, so 2 serves as an absent number inside the range and 9 as one beyond it.
  t.Supprimer({2});
  journal.clear();

  struct Cas {
    const char* nom;
    std::vector<Cardinal> numeros;
    bool refus;
    bool attendu;
    int32_t statut;
    THookXi* hookRefus;
    std::vector<std::string> journal;
    int32_t nombreApres;
  };
  // One absent number rejects the whole batch before any hook is asked, and a refusal also deletes
  // nothing, so the count stays at 4. An empty list succeeds without any hook call. In the
  // accepted case each phase goes through both hooks before the next begins, and the numbers keep
  // the caller's order, 3 then 1. It comes last because it removes rows.
  const Cas cas[] = {
      {"un absent parmi d'autres", {1, 2, 3}, false, false, cStatutSuppressionInexistant, nullptr, {}, 4},
      {"hors de la plage", {9}, false, false, cStatutSuppressionInexistant, nullptr, {}, 4},
      {"numéro 0", {0}, false, false, cStatutSuppressionInexistant, nullptr, {}, 4},
      {"refusée",
       {1, 3},
       true,
       false,
       cStatutSuppressionRefusee,
       h2,
       {"h1:PeutSupprimer 1 3", "h2:PeutSupprimer 1 3"},
       4},
      {"vide", {}, false, true, cStatutModifie, nullptr, {}, 4},
      {"acceptée",
       {3, 1},
       false,
       true,
       cStatutModifie,
       nullptr,
       {"h1:PeutSupprimer 3 1", "h2:PeutSupprimer 3 1", "h1:AvantSuppression 3 1", "h2:AvantSuppression 3 1",
        "h1:ApresSuppression 3 1", "h2:ApresSuppression 3 1"},
       2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal.clear();
    h2->refuserSuppression = c.refus;
    EXPECT_EQ(t.Supprimer(c.numeros), c.attendu);
    EXPECT_EQ(t->Statut(), c.statut);
    EXPECT_EQ(t->HookRefus(), c.hookRefus);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(t->NombreArticles(), c.nombreApres);
  }
}

TEST(TCustomXi, ViderNeDemandeRienEtGardeLeStatut) {
  TableAvecHooks t(1);
  std::vector<std::string>& journal = t.journal;
  HookEssai* h = t.hooks[0];
  t.Ajouter(Ligne(u"a"_qs));
  t.Ajouter(Ligne(u"b"_qs));
  h->refuserAjout = true;
  // This refused addition leaves a status and a refusing hook behind, which emptying must then
  // preserve.
  t.Ajouter(Ligne(u"c"_qs));
  journal.clear();

  t->Vider();
  EXPECT_EQ(journal, std::vector<std::string>{"h1:SurVidage"});
  EXPECT_EQ(t->Statut(), cStatutAjoutRefuse);
  EXPECT_EQ(t->HookRefus(), h);
  EXPECT_EQ(t->NombreArticles(), 0);
  EXPECT_TRUE(t->NumerosArticles().empty());

  h->refuserAjout = false;
  // Numbering starts over after emptying, whereas the deletion of a lower number would only have
  // left a gap.
  EXPECT_EQ(t.Ajouter(Ligne(u"d"_qs)), 1u);
  EXPECT_EQ(t->NombreArticles(), 1);
  EXPECT_EQ(t.Lire(1).Nom, u"d"_qs);
}

TEST(TCustomXi, LesBouclesParcourentLesHooksDuDebut) {
  // A hook registered or removed during a loop does not change that loop,
  // with a few hooks or more than the loop keeps on the stack.
  class HookAjoutant : public HookEssai {
   public:
    using HookEssai::HookEssai;
    HookEssai* nouveau = nullptr;
    // Changes the list only on the first call; nouveau, once set, guards against doing it again.
    // The test must set suivant before the first addition.
    bool PeutAjouter(Cardinal numero, const void* contenu) override {
      if (!nouveau) {
        nouveau = Creer<HookEssai>(FXi, journal_, "nouveau");
        FXi->AjouterHook(nouveau);
        FXi->RetirerHook(suivant);
      }
      return HookEssai::PeutAjouter(numero, contenu);
    }
    HookEssai* suivant = nullptr;
  };

  for (const int autres : {0, 9}) {
    SCOPED_TRACE(autres);
    TableEssai<> t;
    std::vector<std::string> journal;
    auto* a = Creer<HookAjoutant>(t.xi, &journal, "a");
    auto* b = Creer<HookEssai>(t.xi, &journal, "b");
    a->suivant = b;
    t->AjouterHook(a);
    t->AjouterHook(b);
    // The hooks expected at the end, in registration order: b is left out from the start and the
    // new hook is appended once it exists.
    std::vector<THookXi*> restants{a};
    for (int i = 1; i <= autres; ++i) {
      restants.push_back(Creer<HookEssai>(t.xi, &journal, "c" + std::to_string(i)));
      t->AjouterHook(restants.back());
    }
    t.Ajouter(Ligne(u"x"_qs));
    // b, removed by a, is still asked in this loop; "nouveau" is not. The
    // after-loop starts later and sees the new list.
    std::vector<std::string> attendu{"a:PeutAjouter 1", "b:PeutAjouter 1"};
    for (int i = 1; i <= autres; ++i) attendu.push_back("c" + std::to_string(i) + ":PeutAjouter 1");
    attendu.push_back("a:ApresAjout 1");
    for (int i = 1; i <= autres; ++i) attendu.push_back("c" + std::to_string(i) + ":ApresAjout 1");
    attendu.push_back("nouveau:ApresAjout 1");
    EXPECT_EQ(journal, attendu);
    restants.push_back(a->nouveau);
    EXPECT_EQ(t->Hooks(), restants);
    b->Free();  // RetirerHook gave it back
  }
}

TEST(TCustomXi, RetirerHookRetireLaDerniereOccurrence) {
  TableEssai<> t;
  std::vector<std::string> journal;
  auto* a = Creer<HookEssai>(t.xi, &journal, "a");
  auto* b = Creer<HookEssai>(t.xi, &journal, "b");
  auto* c = Creer<HookEssai>(t.xi, &journal, "c");
  for (THookXi* h : {static_cast<THookXi*>(a), static_cast<THookXi*>(b), static_cast<THookXi*>(c)}) t->AjouterHook(h);
  // Removal keeps the order of the remaining hooks and does not destroy b, which the test frees at
  // the end.
  t->RetirerHook(b);
  EXPECT_EQ(t->Hooks(), (std::vector<THookXi*>{a, c}));
  t->RetirerHook(b);  // absent: nothing
  EXPECT_EQ(t->Hooks(), (std::vector<THookXi*>{a, c}));
  b->Free();
}

// --- Reading ---

TEST(TCustomXi, ArticleSelonLeMode) {
  OptionsEssai options;
  TableEssai<> t;
  t.Ajouter(Ligne(u"a"_qs, 1));
  t.Ajouter(Ligne(u"b"_qs, 2));
  t.Ajouter(Ligne(u"c"_qs, 3));
  t.Supprimer({2});
  // Four ways of being absent: 0, a deleted number, the first number past the range, and one far
  // beyond it.
  for (const Cardinal absent : {0u, 2u, 4u, 1000u}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(t->ArticleExiste(absent));
    EXPECT_EQ(t->Article(absent, TCustomXi::cModeNil), nullptr);
    EXPECT_EQ(t->Article(absent, TCustomXi::cModeDefaut), t->ArticleParDefaut());
    EXPECT_EQ(t->Article(absent, TCustomXi::cModeLecture), t->ArticleParDefaut());
    EXPECT_EQ(t->Contenu(absent), nullptr);
    for (const bool debug : {false, true}) {
      OptionsTablesArticles().Debug = debug;
      // Caught by hand rather than with EXPECT_THROW, because the message, table and number of the
      // exception are checked too.
      try {
        t->Article(absent, TCustomXi::cModeException);
        ADD_FAILURE() << "no exception";
      } catch (const EExceptionArticleInexistant& e) {
        EXPECT_EQ(e.Message(), debug ? u"TCustomXi Article inexistant"_qs : u"Article inexistant"_qs);
        EXPECT_EQ(e.Table(), t.xi);
        EXPECT_EQ(e.Numero(), absent);
      }
    }
    // Filled beforehand, so a failed read that left the row alone would be noticed.
    TLigneEssai l = Ligne(u"rempli"_qs, 7, true, 9);
    EXPECT_FALSE(t->LireArticle(absent, &l));
    EXPECT_TRUE(MemeLigne(l, TLigneEssai{}));
  }
  EXPECT_EQ(t->ArticleParDefaut()->FNumero, 0u);
  // Debug is still true from the loop above, yet without a table there is no class name to put in
  // front of the message.
  EXPECT_EQ(EExceptionArticleInexistant(nullptr, 3).Message(), u"Article inexistant"_qs);

  TLigneEssai l;
  EXPECT_TRUE(t->LireArticle(3, &l));
  EXPECT_TRUE(MemeLigne(l, Ligne(u"c"_qs, 3)));
  EXPECT_EQ(t->Article(3, TCustomXi::cModeException)->FNumero, 3u);
  // NumeroDeContenu is the inverse of Contenu: from the content's address it finds the number
  // again.
  EXPECT_EQ(t->NumeroDeContenu(t->Contenu(3)), 3u);
  // The static forms accept a null table and treat it as empty.
  EXPECT_EQ(TCustomXi::NombreArticles(nullptr), 0);
  EXPECT_EQ(TCustomXi::Contenu(nullptr, 1), nullptr);
}

TEST(TCustomXi, TableVide) {
  TableEssai<> t;
  EXPECT_TRUE(t->NumerosArticles().empty());
  TEnumerateurArticlesXi e(t.xi);
  EXPECT_FALSE(e.MoveNext());
  EXPECT_FALSE(t->ArticleExiste(1));
}

TEST(TCustomXi, ContenusGeresSansFuite) {
  // Texts in added, modified, deleted, emptied and remaining rows, and in
  // temporary buffers: the leak checker tells whether each was released.
  TableEssai<> t;
  for (int i = 0; i < 50; ++i) t.Ajouter(Ligne(QString(200, QChar(u'a' + i % 26))));
  // Modifies 1, 4, 7 and so on up to 49. The deletion that follows thus takes both replaced texts
  // (4, 49) and original ones (8, 50), and row 1 holds the 300 letters expected in the buffer
  // below.
  for (Cardinal n = 1; n <= 50; n += 3) t.Modifier(n, Ligne(QString(300, u'z')));
  t.Supprimer({4, 8, 50, 49});
  void* tampon = t->AllouerContenuTmp(true);
  t->CopierContenu(t->Contenu(1), tampon);
  EXPECT_EQ(static_cast<TLigneEssai*>(tampon)->Nom, QString(300, u'z'));
  t->LibererContenuTmp(tampon, true);
  // Releasing a null buffer must do nothing.
  t->LibererContenuTmp(nullptr, true);
  void* autre = t->AllouerContenuTmp(false);  // a managed row is built even so
  EXPECT_TRUE(static_cast<TLigneEssai*>(autre)->Nom.isEmpty());
  t->LibererContenuTmp(autre, true);
  TLigneEssai l = Ligne(u"x"_qs);
  // Leaves a valid empty row, so the destructor of l can still run on it at the end of the scope.
  t->FinaliserContenu(&l);
  EXPECT_TRUE(MemeLigne(l, TLigneEssai{}));
  t->Vider();
  // These rows are left in place so that the table's own destruction has texts to release.
  for (int i = 0; i < 20; ++i) t.Ajouter(Ligne(QString(100, u'q')));
}

TEST(TCustomXi, VerifierValeursChamps) {
  TableEssai<> t;
  const TInfoChamp* rang = t->InfosChamps()->GetInfoChamp(u"Rang");
  const TInfoChamp* actif = t->InfosChamps()->GetInfoChamp(u"Actif");
  ASSERT_TRUE(rang && actif);
  TLigneEssai l = Ligne(u"a"_qs);
  // Written as a raw byte, since assigning 2 to a bool would convert it to true.
  reinterpret_cast<uint8_t*>(&l.Actif)[0] = 2;  // not a Boolean value
  const std::array<const TInfoChamp*, 2> champs{rang, actif};
  // The last argument is how many leading fields to check: 1 looks only at rang and passes despite
  // the bad actif. 0 means the whole list, and 5, more than the two fields given, also checks them
  // both.
  EXPECT_FALSE(t->VerifierValeursChamps(&l, champs, 0));
  EXPECT_TRUE(t->VerifierValeursChamps(&l, champs, 1));
  EXPECT_FALSE(t->VerifierValeursChamps(&l, champs, 5));
  l.Actif = true;
  EXPECT_TRUE(t->VerifierValeursChamps(&l, champs, 0));
}

}  // namespace
}  // namespace orvane::test
