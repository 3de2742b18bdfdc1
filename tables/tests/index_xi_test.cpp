/*
 * Exercises the sorted orders kept on a table, its creation order and the cursors that walk them.
 * Tests add, modify and delete rows through a TableEssai, and the orders attached to its table
 * follow. Additions to a non-unique order wait until a query places them, so a call such as
 * Numeros() or Nombre() also changes the state under test, and its place in a test matters.
 * Expected results come from hand-written lists, from a sort of the rows read back, or from a
 * model kept in step with the table. Positions start at 1, and 0 stands for no article or no
 * position.
 */
#include "tables/index_xi.h"

#include "serialisation/typeinfo/comparateur_champs.h"
#include "tables/tests/tables_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orvane::test {
namespace {

// After Init the cursor stands before its first article, so MoveNext has to succeed before Current
// is read. An empty order gives an empty list.
std::vector<Cardinal> Parcours(TIndexXi* ordre) {
  std::vector<Cardinal> numeros;
  TCurseurComparaisonXi c;
  c.Init(ordre);
  while (c.MoveNext()) numeros.push_back(c.Current());
  return numeros;
}

// --- Uniqueness and duplicates ---

TEST(TIndexComparaison_, UniqueRefuseUnContenuEgal) {
  // Both orders see the same additions, but only the one on Nom can refuse a row: equal ranks
  // pass, equal names do not.
  TableEssai<> t;
  auto* unique = TIndexComparaison_::CreateSurChamps(t.xi, {u"Nom"_qs}, true);
  auto* multiple = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
  EXPECT_EQ(t.Ajouter(Ligne(u"b"_qs, 1)), 1u);
  EXPECT_EQ(t.Ajouter(Ligne(u"a"_qs, 1)), 2u);
  // The refusal returns 0 and uses up no number: the next accepted row gets 3. Its rank differs
  // from the others, so the name alone causes it, and HookRefus tells which order objected.
  EXPECT_EQ(t.Ajouter(Ligne(u"b"_qs, 0)), 0u);
  EXPECT_EQ(t->Statut(), cStatutAjoutRefuse);
  EXPECT_EQ(t->HookRefus(), unique);
  EXPECT_EQ(t->HookRefus()->ToString(), u"TIndexComparaison_ [Nom]"_qs);
  // Equal ranks: after the first by number.
  EXPECT_EQ(t.Ajouter(Ligne(u"c"_qs, 1)), 3u);
  // All three rows have rank 1 and stand by number here, while the names a, b, c put article 2
  // first in the other order.
  EXPECT_EQ(multiple->Numeros(), (std::vector<Cardinal>{1, 2, 3}));
  EXPECT_EQ(unique->Numeros(), (std::vector<Cardinal>{2, 1, 3}));
  // A modification onto another article's content is refused too.
  EXPECT_FALSE(t.Modifier(3, Ligne(u"a"_qs)));
  EXPECT_EQ(t->Statut(), cStatutModificationRefusee);
  EXPECT_EQ(t->HookRefus(), unique);
  // A refused modification must leave the stored row as it was.
  EXPECT_EQ(t.Lire(3).Nom, u"c"_qs);
  // Its own content is no duplicate.
  EXPECT_TRUE(t.Modifier(3, Ligne(u"c"_qs, 5)));
}

// The last argument names a boolean field that decides which rows belong to the order, and a
// leading ! selects the rows where it is false. With ranks 3, 2, 1 and flags true, false, true,
// the first order holds c then a, and the second holds b alone.
TEST(TIndexComparaison_, FiltreSurUnChampBooleen) {
  TableEssai<> t;
  const Cardinal a = t.Ajouter(Ligne(u"a"_qs, 3, true));
  const Cardinal b = t.Ajouter(Ligne(u"b"_qs, 2, false));
  const Cardinal c = t.Ajouter(Ligne(u"c"_qs, 1, true));
  auto* actifs = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false, u"Actif"_qs);
  auto* inactifs = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, true, u"!Actif"_qs);
  EXPECT_EQ(actifs->Numeros(), (std::vector<Cardinal>{c, a}));
  EXPECT_EQ(inactifs->Numeros(), (std::vector<Cardinal>{b}));
  // Article b exists in the table but not in this order, which gives 0 just as an unknown number
  // would.
  EXPECT_EQ(actifs->PositionDe(b), 0);

  // The field moves the article from one order to the other.
  ASSERT_TRUE(t.Modifier(a, Ligne(u"a"_qs, 3, false)));
  // Between these two changes b is still inactive with rank 2 and a has joined it with rank 3, so
  // the unique order accepts both.
  ASSERT_TRUE(t.Modifier(b, Ligne(u"b"_qs, 2, true)));
  EXPECT_EQ(actifs->Numeros(), (std::vector<Cardinal>{c, b}));
  EXPECT_EQ(inactifs->Numeros(), (std::vector<Cardinal>{a}));
  // Uniqueness counts only among the articles of the order.
  EXPECT_NE(t.Ajouter(Ligne(u"d"_qs, 3, true)), 0u);
  // The previous row also had rank 3 but was active, so it never met article a in the unique
  // order. This one is inactive like a, with the same rank, and is refused.
  EXPECT_EQ(t.Ajouter(Ligne(u"e"_qs, 3, false)), 0u);
  EXPECT_EQ(t->HookRefus(), inactifs);

  EXPECT_THROW(TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false, u"Absent"_qs),
               EExceptionErreurCreationIndex);
  // The failed creation must leave nothing attached to the table: just the two orders made above
  // remain.
  EXPECT_EQ(t->Hooks().size(), 2u);
}

// A non-unique order has nothing to refuse, so it can put off its sorting. The test reads the
// waiting count and the placed set before any query, then lets Numeros() place everything at once.
TEST(TIndexComparaison_, LesAjoutsNonUniquesAttendentLaRequete) {
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
  std::mt19937 alea(5);
  // A thousand rows share 50 ranks, so ties are plentiful and the order by number among equals is
  // really tested.
  for (int i = 0; i < 1000; ++i) t.Ajouter(Ligne(QString(), static_cast<int32_t>(alea() % 50)));
  EXPECT_EQ(ordre->NombreEnAttente(), 1000);
  // Liste() shows the set without placing the waiting articles. It must be read before Numeros(),
  // which empties the wait.
  EXPECT_EQ(ordre->Liste().Len(), 0);
  const std::vector<Cardinal> numeros = ordre->Numeros();
  EXPECT_EQ(ordre->NombreEnAttente(), 0);
  ASSERT_EQ(numeros.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end(), [&](Cardinal x, Cardinal y) {
    const int32_t rx = t.Lire(x).Rang;
    const int32_t ry = t.Lire(y).Rang;
    return rx != ry ? rx < ry : x < y;
  }));
}

// Article i has rank i and the order is descending, so 300 comes first and 1 comes last. Positions
// outside 1 to 299 give 0, negative ones included.
TEST(TIndexComparaison_, Positions) {
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"!Rang"_qs}, false);
  for (int i = 1; i <= 300; ++i) t.Ajouter(Ligne(QString(), i));
  t.Supprimer({150});
  EXPECT_EQ(ordre->Nombre(), 299);
  EXPECT_EQ(ordre->NumeroALaPosition(0), 0u);
  EXPECT_EQ(ordre->NumeroALaPosition(300), 0u);
  EXPECT_EQ(ordre->NumeroALaPosition(-4), 0u);
  EXPECT_EQ(ordre->NumeroALaPosition(1), 300u);
  EXPECT_EQ(ordre->NumeroALaPosition(299), 1u);
  // Three ways to be absent give the same 0: a deleted article, the number 0 and a number never
  // used.
  EXPECT_EQ(ordre->PositionDe(150), 0);
  EXPECT_EQ(ordre->PositionDe(0), 0);
  EXPECT_EQ(ordre->PositionDe(5000), 0);
  // A walk in order and a walk backwards, through the cache and past it.
  for (int32_t p = 1; p <= 299; ++p) ASSERT_EQ(ordre->PositionDe(ordre->NumeroALaPosition(p)), p);
  for (int32_t p = 299; p >= 1; --p) ASSERT_EQ(ordre->PositionDe(ordre->NumeroALaPosition(p)), p);
  // Articles 300 down to 10 would fill 291 places; the deletion of 150 leaves 290.
  EXPECT_EQ(ordre->PositionDe(10), 290);
  t.Modifier(10, Ligne(QString(), 1000));  // the cache must not answer the old place
  EXPECT_EQ(ordre->PositionDe(10), 1);
}

// Lookups by number, many at each state of a filtered order (past the count
// from which a table of positions answers them), against the places in
// Numeros(): numbers freed, outside the order, below the offset or past the
// last, after changes, deletions and additions, inside a transaction and
// after its rollback.
TEST(TIndexComparaison_, PositionsDeNombreusesRecherches) {
  OptionsEssai options;
  OptionsTablesArticles().DecalageNumeros = TypeOptionDecalage::cDecalageFixe;
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false, u"Actif"_qs);
  std::mt19937 alea(3);
  // About one row in three is inactive and so stays outside the order, which gives the lookups
  // many existing numbers that must answer 0.
  auto ligne = [&] { return Ligne(QString(), static_cast<int32_t>(alea() % 50), alea() % 3 != 0); };
  for (int i = 0; i < 700; ++i) t.Ajouter(ligne());
  const Cardinal base = t->Decalage();
  // Numbers the places from Numeros(), then asks for them in shuffled order so that no lookup can
  // profit from the previous one being next to it. Numbers missing from the map must give 0.
  auto verifier = [&] {
    const std::vector<Cardinal> numeros = ordre->Numeros();
    std::map<Cardinal, int32_t> attendu;
    for (size_t i = 0; i < numeros.size(); ++i) attendu[numeros[i]] = static_cast<int32_t>(i) + 1;
    std::vector<Cardinal> demandes{0, 1, base + 5000, 0xFFFFFFFFu};
    // Cardinal is unsigned, so the start is held at 0 rather than let base - 20 wrap round to a
    // huge number. The upper end leaves room past the 700 first rows for the 20 added by the four
    // rounds.
    for (Cardinal n = base > 20 ? base - 20 : 0; n <= base + 730; ++n) demandes.push_back(n);
    std::shuffle(demandes.begin(), demandes.end(), alea);
    for (const Cardinal n : demandes) {
      const auto it = attendu.find(n);
      ASSERT_EQ(ordre->PositionDe(n), it == attendu.end() ? 0 : it->second) << n;
    }
  };
  // An ASSERT inside the lambda leaves the lambda alone; this wrapper is what stops the test when
  // one fails.
  ASSERT_NO_FATAL_FAILURE(verifier());
  for (int tour = 0; tour < 4; ++tour) {
    SCOPED_TRACE(tour);
    // The transaction opened in round 2 stays open through round 3, so lookups are checked twice
    // inside it, then once more after the rollback.
    if (tour == 2) t->DebuterTransaction();
    std::vector<Cardinal> numeros = t->NumerosArticles();
    for (int k = 0; k < 30; ++k) t.Modifier(numeros[alea() % numeros.size()], ligne());
    std::vector<Cardinal> supprimes;
    // The same number can be drawn twice, so the list handed to the deletion may hold repeats.
    for (int k = 0; k < 10; ++k) supprimes.push_back(numeros[alea() % numeros.size()]);
    t.Supprimer(supprimes);
    for (int k = 0; k < 5; ++k) t.Ajouter(ligne());
    ASSERT_NO_FATAL_FAILURE(verifier());
    if (tour == 3) {
      t->Annuler();
      ASSERT_NO_FATAL_FAILURE(verifier());
    }
  }
}

// Positions read forward by strides within and past the walk's reach, the
// same one again, across leaves, after PositionDe moved the cache and after
// a change of the order: each the order's own number at that position.
TEST(TIndexComparaison_, NumeroALaPositionEnAvancant) {
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"!Rang"_qs}, false);
  // The ranks scatter neighbouring numbers: article 1 gets 1001, article 2 gets 2002, but article
  // 97 gets just 97. A position can therefore not be mistaken for a number.
  for (int i = 1; i <= 3000; ++i) t.Ajouter(Ligne(QString(), i % 97 * 1000 + i));
  for (int passe = 0; passe < 2; ++passe) {
    const std::vector<Cardinal> numeros = ordre->Numeros();
    const auto nombre = static_cast<int32_t>(numeros.size());
    for (const int32_t pas : {1, 2, 31, 32, 33, 100}) {
      for (int32_t p = 1; p <= nombre; p += pas) {
        ASSERT_EQ(ordre->NumeroALaPosition(p), numeros[static_cast<size_t>(p - 1)]) << pas << " " << p;
        ASSERT_EQ(ordre->NumeroALaPosition(p), numeros[static_cast<size_t>(p - 1)]) << pas << " " << p;
        if (p % 7 == 0) {
          // Picks a distant position that stays within 1 to nombre: with 3000 articles, p = 7
          // gives 92. The next forward read then starts from a cache that was moved elsewhere.
          const int32_t autre = (p * 13) % nombre + 1;
          ASSERT_EQ(ordre->PositionDe(numeros[static_cast<size_t>(autre - 1)]), autre);
        }
      }
    }
    EXPECT_EQ(ordre->NumeroALaPosition(nombre + 1), 0u);
    // The order changes under the cache: the second pass reads the new one.
    ordre->NumeroALaPosition(10);
    // numeros[10] is the article at position 11. Its new rank takes it to the head, so the ten
    // before it each move down one place and position 11 now belongs to the former tenth. Position
    // 10 was read just before, so a cache left as it was would give a wrong answer.
    t.Modifier(numeros[10], Ligne(QString(), 1'000'000));
    t.Supprimer({numeros[11]});
    ASSERT_EQ(ordre->NumeroALaPosition(11), ordre->Numeros()[10]);
  }
}

// In a unique order, a modified article is moved from its old place to the new one. Ranks start at
// 10, 20, up to 2000, so that a rank ending in 5 falls between two neighbours and is never a
// duplicate.
TEST(TIndexComparaison_, ModifierUnUniqueLeDeplace) {
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, true);
  for (int i = 1; i <= 200; ++i) t.Ajouter(Ligne(QString(), 10 * i));
  struct Cas {
    Cardinal numero;
    int32_t rang;
    int32_t position;
  };
  // The cases run one after another on the same table, so each position depends on the earlier
  // moves. For {50, 485}, article 200 already stands first and 7 last: article 200 and the 47
  // others ranked 10 to 480 come before 485, which gives position 49.
  const Cas cas[] = {
      {5, 1005, 100},  // later: the new position counts its own removal
      {5, 55, 5},      // back
      {7, 2001, 200},  // to the end
      {200, 1, 1},     // to the start
      {50, 485, 49},   // one step left
      {50, 505, 50},   // past its right neighbour
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.numero);
    ASSERT_TRUE(t.Modifier(c.numero, Ligne(QString(), c.rang)));
    EXPECT_EQ(ordre->PositionDe(c.numero), c.position);
    // Checked after each move, so that a failure points to the first move that broke the order.
    ASSERT_NO_THROW(ordre->Verifier());
  }
}

// Opens and closes the transaction on the orders themselves, without the table, to test that each
// order can restore or keep its own set. Both endings start from the same rows and changes.
TEST(TIndexComparaison_, TransactionDeLOrdre) {
  for (const bool annuler : {true, false}) {
    SCOPED_TRACE(annuler ? "annulée" : "validée");
    TableEssai<> t;
    auto* unique = TIndexComparaison_::CreateSurChamps(t.xi, {u"Nom"_qs}, true);
    auto* multiple = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
    for (int i = 0; i < 200; ++i) t.Ajouter(Ligne(QString::number(1000 + i), i % 9));
    // Copies taken before the transaction begins. The query for the second one also places the 200
    // waiting additions, so the transaction starts with nothing waiting.
    const std::vector<Cardinal> avantUnique = unique->Numeros();
    const std::vector<Cardinal> avantMultiple = multiple->Numeros();
    for (TIndexComparaison_* o : {unique, multiple}) EXPECT_EQ(o->DebutTransaction(), nullptr);
    ASSERT_TRUE(t.Modifier(7, Ligne(u"0"_qs, 100)));
    ASSERT_TRUE(t.Supprimer({20, 30}));
    // This query matters for more than its count of 200 - 2: it places the modified article now,
    // so that a rollback has a placed change to undo as well as a waiting one.
    EXPECT_EQ(multiple->Nombre(), 198);                     // placed inside the transaction
    const Cardinal n = t.Ajouter(Ligne(u"nouveau"_qs, 4));  // waiting in the non-unique order
    ASSERT_NE(n, 0u);
    for (TIndexComparaison_* o : {unique, multiple}) {
      if (annuler)
        o->AnnulationTransaction(nullptr);
      else
        o->ValidationTransaction(nullptr);
    }
    if (annuler) {
      // The sets hold what they held before (the table's rows, not rolled
      // back here, no longer match them: only the sets are read).
      EXPECT_EQ(unique->Liste().GetItems(), avantUnique);
      // The last addition was still waiting when the transaction was rolled back; it must vanish
      // from the wait and not turn up at the next query.
      EXPECT_EQ(multiple->Liste().GetItems(), avantMultiple);
      EXPECT_EQ(multiple->NombreEnAttente(), 0);
      continue;
    }
    // The names ran from 1000 to 1199. Article 7 is now called 0 and goes to the head, 20 and 30
    // are gone, and the new name starts with a letter and so goes to the end.
    std::vector<Cardinal> attendu = avantUnique;
    std::erase_if(attendu, [](Cardinal x) { return x == 7 || x == 20 || x == 30; });
    attendu.insert(attendu.begin(), 7);
    attendu.push_back(n);
    EXPECT_EQ(unique->Numeros(), attendu);
    EXPECT_EQ(multiple->Nombre(), 199);
    EXPECT_NO_THROW(unique->Verifier());
    EXPECT_NO_THROW(multiple->Verifier());
  }
}

// --- Key searches ---

TEST(TIndexComparaison_, RecherchesParCle) {
  // The second argument of a search tells how many leading fields of the key count, and 0 means
  // all of them. Articles 1 to 5 stand in the order c, b, d, a, e: rank 1, then rank 2 by name
  // with b before d by number, then rank 3.
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs, u"Nom"_qs}, false);
  const Cardinal a = t.Ajouter(Ligne(u"x"_qs, 2));
  const Cardinal b = t.Ajouter(Ligne(u"a"_qs, 2));
  const Cardinal c = t.Ajouter(Ligne(u"m"_qs, 1));
  const Cardinal d = t.Ajouter(Ligne(u"a"_qs, 2));
  const Cardinal e = t.Ajouter(Ligne(u"z"_qs, 3));
  struct Cas {
    TLigneEssai cle;
    int32_t niveau;
    std::vector<Cardinal> attendus;
  };
  // Rank 2 at level 1 ignores the name and finds b, d and a; adding the name a at level 0 or 2
  // leaves b and d. Ranks 0 and 4 fall before the first article and after the last, and the name b
  // falls between two others.
  const Cas cas[] = {
      {Ligne(QString(), 2), 1, {b, d, a}}, {Ligne(u"a"_qs, 2), 0, {b, d}}, {Ligne(u"a"_qs, 2), 2, {b, d}},
      {Ligne(u"b"_qs, 2), 0, {}},          {Ligne(QString(), 1), 1, {c}},  {Ligne(QString(), 3), 1, {e}},
      {Ligne(QString(), 4), 1, {}},        {Ligne(QString(), 0), 1, {}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << k.cle.Rang << " " << k.cle.Nom.toStdString() << " @" << k.niveau);
    EXPECT_EQ(ordre->NumerosCorrespondants(&k.cle, k.niveau), k.attendus);
    EXPECT_EQ(ordre->NombreCorrespondances(&k.cle, k.niveau), static_cast<int32_t>(k.attendus.size()));
    EXPECT_EQ(ordre->PremierNumero(&k.cle, k.niveau), k.attendus.empty() ? 0u : k.attendus.front());
    TCurseurComparaisonXi curseur;
    // The cursor reports whether the key was found, and an unsuccessful start must leave it with
    // nothing to yield.
    EXPECT_EQ(curseur.InitSurCle(ordre, &k.cle, k.niveau), !k.attendus.empty());
    std::vector<Cardinal> suite;
    while (curseur.MoveNext()) suite.push_back(curseur.Current());
    std::vector<Cardinal> attendue;
    if (!k.attendus.empty()) {
      const std::vector<Cardinal> tous = ordre->Numeros();
      // A cursor placed on a key does not stop at the last match: it runs on to the end of the
      // order. For rank 2 at level 1 it yields b, d, a and then e.
      attendue.assign(std::find(tous.begin(), tous.end(), k.attendus.front()), tous.end());
    }
    EXPECT_EQ(suite, attendue);
  }
}

TEST(TIndexComparaison_, RecherchesSurUnGrandOrdre) {
  // Many equal keys across several leaves of the set.
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
  for (int i = 0; i < 5000; ++i) t.Ajouter(Ligne(QString(), i % 7));
  for (int32_t rang = -1; rang <= 7; ++rang) {
    // Ranks -1 and 7 match nothing and lie on either side of the keys present.
    const TLigneEssai cle = Ligne(QString(), rang);
    // Rounds (5000 - rang) / 7 up. Rank 0 gives 5006 / 7 = 715 and rank 6 gives 5000 / 7 = 714.
    const int32_t attendu = rang < 0 || rang > 6 ? 0 : (5000 - rang + 6) / 7;
    EXPECT_EQ(ordre->NombreCorrespondances(&cle, 0), attendu) << rang;
    const std::vector<Cardinal> numeros = ordre->NumerosCorrespondants(&cle, 0);
    ASSERT_EQ(static_cast<int32_t>(numeros.size()), attendu);
    // Article i + 1 has rank i % 7, so the matches for rank 2 are 3, 10, 17 and so on, in number
    // order among equals.
    for (size_t i = 0; i < numeros.size(); ++i) EXPECT_EQ(numeros[i], static_cast<Cardinal>(rang + 1 + 7 * i));
  }
}

TEST(TIndexComparaison_, TrierNumeros) {
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false, u"Actif"_qs);
  t.Ajouter(Ligne(QString(), 5, true));   // 1
  t.Ajouter(Ligne(QString(), 1, true));   // 2
  t.Ajouter(Ligne(QString(), 3, false));  // 3: not in the order
  t.Ajouter(Ligne(QString(), 1, true));   // 4
  // Numbers 3, 99 and 0 drop out: one is filtered, the others name no article. Articles 2 and 4
  // share rank 1 and come before 1, which has rank 5. Repeats stay side by side unless the second
  // argument asks for each number once.
  const std::vector<Cardinal> numeros{1, 4, 3, 99, 2, 4, 0, 1};
  EXPECT_EQ(ordre->TrierNumeros(numeros, false), (std::vector<Cardinal>{2, 4, 4, 1, 1}));
  EXPECT_EQ(ordre->TrierNumeros(numeros, true), (std::vector<Cardinal>{2, 4, 1}));
  EXPECT_EQ(ordre->TrierNumeros(std::vector<Cardinal>{1}, true), std::vector<Cardinal>{1});
  EXPECT_TRUE(ordre->TrierNumeros({}, true).empty());
}

// Enough numbers for the sort by keys: the order of ComparerArticles on the
// contents, then the numbers, for orders on texts (case and accents ignored
// or not), on numbers alone and on both, with and without a filter; equal
// contents abound, numbers repeat (or come once each, shuffled) and some
// name no article of the order.
TEST(TIndexComparaison_, TrierNumerosDeNombreuxArticles) {
  // Each case pairs the sort fields with an optional filter; the expected list is built from the
  // same two values.
  struct Cas {
    QStringList champs;
    QString champBool;
  };
  const std::vector<Cas> cas = {
      {{u"Nom^"_qs}, {}},
      {{u"Nom"_qs}, u"Actif"_qs},
      {{u"Rang"_qs, u"!Nom^"_qs}, {}},
      {{u"!Code"_qs, u"Rang"_qs}, u"!Actif"_qs},
  };
  // The names differ from one another by case, accent, punctuation or length, and one is empty, so
  // that some contents are equal or not depending on the sort fields.
  const QString noms[] = {u"élan"_qs, u"Elan"_qs, u"ELAN"_qs, u"fin"_qs, u"Fîn"_qs, u"côte"_qs,  u"cote"_qs, u"Côté"_qs,
                          u"zoé"_qs,  u"Zoe"_qs,  QString(),  u"a b"_qs, u"a-b"_qs, u"Œuvre"_qs, u"ΩMEGA"_qs};
  const auto nbNoms = static_cast<uint32_t>(std::size(noms));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.champs.join(u',').toStdString() + " " + c.champBool.toStdString());
    TableEssai<> t;
    auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, c.champs, false, c.champBool);
    std::mt19937 alea(11);
    for (int i = 0; i < 300; ++i)
      t.Ajouter(Ligne(noms[alea() % nbNoms], static_cast<int32_t>(alea() % 3), alea() % 2 == 0, alea() % 4));
    // The expected list uses a comparer of its own on the same fields, so that the sort by keys is
    // judged against direct comparisons of the rows.
    const TComparateurChamps contenus(c.champs, t->InfosChamps());
    const bool inverse = c.champBool.startsWith(u'!');
    // Numbers drawn with repeats, then each at most once in a shuffled order.
    for (const bool distincts : {false, true}) {
      SCOPED_TRACE(distincts ? "distincts" : "répétés");
      std::vector<Cardinal> numeros;
      if (distincts) {
        std::vector<Cardinal> tous(320);
        std::iota(tous.begin(), tous.end(), Cardinal{0});
        std::shuffle(tous.begin(), tous.end(), alea);
        // Keeps 250 of the numbers 0 to 319. The table holds 300 articles, so 0 and the numbers
        // above 300 name none.
        numeros.assign(tous.begin(), tous.begin() + 250);
      } else {
        for (int i = 0; i < 400; ++i) numeros.push_back(alea() % 320);
      }
      std::vector<Cardinal> attendu;
      for (const Cardinal n : numeros)
        if (t->ArticleExiste(n) && (c.champBool.isEmpty() || t.Lire(n).Actif != inverse)) attendu.push_back(n);
      // Ties are settled by number, so repeats of one number end up adjacent. The call to
      // std::unique further down relies on that.
      std::stable_sort(attendu.begin(), attendu.end(), [&](Cardinal a, Cardinal b) {
        const TLigneEssai la = t.Lire(a);
        const TLigneEssai lb = t.Lire(b);
        const int32_t r = contenus.ComparerArticles(&la, &lb, 0);
        return r != 0 ? r < 0 : a < b;
      });
      // Guards the purpose of the test: a list that the filter left too short would no longer
      // stand for the many articles it is about.
      ASSERT_GE(attendu.size(), 64u);
      EXPECT_EQ(ordre->TrierNumeros(numeros, false), attendu);
      attendu.erase(std::unique(attendu.begin(), attendu.end()), attendu.end());
      EXPECT_EQ(ordre->TrierNumeros(numeros, true), attendu);
    }
  }
}

// When a unique order refuses a row, CorrigerContenu alters the row's text in place by inserting
// _dupl, before the last point if there is one, and repeats until the content is free or the tries
// run out.
TEST(TIndexComparaison_, CorrigerContenu) {
  struct Cas {
    const char* nom;
    std::vector<QString> existants;
    QString propose;
    bool attendu;
    QString corrige;
  };
  // With a and a_dupl taken, the first try fails and the second gives a_dupl_dupl. In the last
  // case five tries all meet existing names: the result is false, yet the row keeps the text of
  // the fifth try.
  const Cas cas[] = {
      {"avant le dernier point", {u"rapport.v1.txt"_qs}, u"rapport.v1.txt"_qs, true, u"rapport.v1_dupl.txt"_qs},
      {"sans point", {u"rapport"_qs}, u"rapport"_qs, true, u"rapport_dupl"_qs},
      {"déjà pris une fois", {u"a"_qs, u"a_dupl"_qs}, u"a"_qs, true, u"a_dupl_dupl"_qs},
      {"cinq fois pris",
       {u"f"_qs, u"f_dupl"_qs, u"f_dupl_dupl"_qs, u"f_dupl_dupl_dupl"_qs, u"f_dupl_dupl_dupl_dupl"_qs,
        u"f_dupl_dupl_dupl_dupl_dupl"_qs},
       u"f"_qs,
       false,
       u"f_dupl_dupl_dupl_dupl_dupl"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TableEssai<> t;
    // The corrected field need not come first: here the rank leads and is equal in all rows, so
    // the names decide between them.
    auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs, u"Nom"_qs}, true);
    for (const QString& nom : c.existants) ASSERT_NE(t.Ajouter(Ligne(nom)), 0u);
    TLigneEssai propose = Ligne(c.propose);
    ASSERT_EQ(t.Ajouter(propose), 0u);
    ASSERT_EQ(t->HookRefus(), ordre);
    EXPECT_EQ(t->HookRefus()->CorrigerContenu(&propose), c.attendu);
    EXPECT_EQ(propose.Nom, c.corrige);
    // The result has to be true to its word: the altered row is accepted exactly when the
    // correction claimed success.
    EXPECT_EQ(t.Ajouter(propose) != 0, c.attendu);
  }
  TableEssai<> t;
  // This order compares a number alone, so there is no text to alter: the call fails and leaves
  // the row untouched, even though the row has a name.
  auto* sansTexte = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, true);
  TLigneEssai l = Ligne(u"x"_qs);
  EXPECT_FALSE(sansTexte->CorrigerContenu(&l));
  EXPECT_EQ(l.Nom, u"x"_qs);
}

// --- Cursors ---

TEST(TCurseurComparaisonXi, ParcoursEtChangementsPendantLeParcours) {
  struct Cas {
    const char* nom;
    int32_t pas;                     // cursor steps before the change
    void (*changer)(TableEssai<>&);  // the change
    std::vector<Cardinal> reste;     // what the cursor yields after it
  };
  // Articles 1..8 with ranks 10, 20, .. 80, in an order by rank.
  const Cas cas[] = {
      {"sans changement", 3, [](TableEssai<>&) {}, {4, 5, 6, 7, 8}},
      {"le courant avance", 3, [](TableEssai<>& t) { t.Modifier(3, Ligne(QString(), 65)); }, {7, 8}},
      {"le courant va au bout", 3, [](TableEssai<>& t) { t.Modifier(3, Ligne(QString(), 99)); }, {}},
      {"un suivant passe devant", 3, [](TableEssai<>& t) { t.Modifier(6, Ligne(QString(), 5)); }, {4, 5, 7, 8}},
      {"un précédent est supprimé", 3, [](TableEssai<>& t) { t.Supprimer({1}); }, {}},
      {"le courant recule", 3, [](TableEssai<>& t) { t.Modifier(3, Ligne(QString(), 15)); }, {}},
      {"le courant est supprimé", 3, [](TableEssai<>& t) { t.Supprimer({3}); }, {}},
      {"un suivant est supprimé", 3, [](TableEssai<>& t) { t.Supprimer({5}); }, {4, 6, 7, 8}},
      {"un ajout plus loin", 3, [](TableEssai<>& t) { t.Ajouter(Ligne(QString(), 45)); }, {4, 9, 5, 6, 7, 8}},
      {"le premier est supprimé avant le départ", 0, [](TableEssai<>& t) { t.Supprimer({1}); }, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TableEssai<> t;
    auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
    for (int i = 1; i <= 8; ++i) t.Ajouter(Ligne(QString(), 10 * i));
    TCurseurComparaisonXi curseur;
    curseur.Init(ordre);
    // Ranks follow the numbers, so after three steps the cursor stands on article 3, the one that
    // the cases change or displace.
    for (int32_t i = 1; i <= c.pas; ++i) {
      ASSERT_TRUE(curseur.MoveNext());
      ASSERT_EQ(curseur.Current(), static_cast<Cardinal>(i));
    }
    // The change falls between two steps. In the case with no step, it falls after Init has
    // already aimed at article 1, so deleting that article ends the walk before it begins.
    c.changer(t);
    std::vector<Cardinal> reste;
    while (curseur.MoveNext()) reste.push_back(curseur.Current());
    EXPECT_EQ(reste, c.reste);
    // A walk that has ended stays ended when asked again.
    EXPECT_FALSE(curseur.MoveNext());
  }
}

TEST(TCurseurComparaisonXi, OrdreVide) {
  TableEssai<> t;
  auto* ordre = TIndexComparaison_::CreateSurChamps(t.xi, {u"Rang"_qs}, false);
  EXPECT_TRUE(Parcours(ordre).empty());
  EXPECT_TRUE(Parcours(t->OrdreCreation()).empty());
}

// --- Creation order ---

TEST(TIndexCreation_, PositionsAvecNumerosLibres) {
  // The creation order holds the existing numbers in ascending order and skips the free ones. With
  // 2 and 4 deleted, positions 1, 2, 3 give 1, 3, 5, and a free number has position 0.
  TableEssai<> t;
  for (int i = 0; i < 5; ++i) t.Ajouter(Ligne(QString()));
  t.Supprimer({2, 4});
  TIndexCreation_* ordre = t->OrdreCreation();
  EXPECT_EQ(ordre->NumeroALaPosition(1), 1u);
  EXPECT_EQ(ordre->NumeroALaPosition(2), 3u);
  EXPECT_EQ(ordre->NumeroALaPosition(3), 5u);
  EXPECT_EQ(ordre->NumeroALaPosition(0), 0u);
  EXPECT_EQ(ordre->NumeroALaPosition(4), 0u);
  EXPECT_EQ(ordre->PositionDe(4), 0);
  EXPECT_EQ(ordre->PositionDe(5), 3);
  EXPECT_EQ(ordre->PositionDe(6), 0);
  EXPECT_EQ(ordre->PositionDe(0), 0);
  EXPECT_EQ(ordre->Nombre(), 3);
  EXPECT_EQ(Parcours(ordre), (std::vector<Cardinal>{1, 3, 5}));
  EXPECT_EQ(ordre->ToString(), u"TIndexCreation_"_qs);
}

TEST(TIndexCreation_, CommeUnParcoursDesNumeros) {
  // Many free numbers, with an offset: every position against the list.
  OptionsEssai options;
  OptionsTablesArticles().DecalageNumeros = TypeOptionDecalage::cDecalageFixe;
  TableEssai<TLigneSimple> t;
  std::mt19937 alea(11);
  for (int i = 0; i < 400; ++i) t.Ajouter(TLigneSimple{});
  std::vector<Cardinal> suppr;
  // The last ten articles are never deleted, so that the free numbers lie among the existing ones
  // and positions beyond them have to account for the gaps.
  for (Cardinal n = t->Decalage() + 1; n <= t->Decalage() + 390; ++n)
    if (alea() % 3 == 0) suppr.push_back(n);
  ASSERT_TRUE(t.Supprimer(suppr));
  // Ensures that the draw left enough free numbers for the test to mean something.
  ASSERT_GT(t->NumerosLibres().Count(), 7);
  TIndexCreation_* ordre = t->OrdreCreation();
  const std::vector<Cardinal> numeros = t->NumerosArticles();
  for (size_t i = 0; i < numeros.size(); ++i) {
    ASSERT_EQ(ordre->NumeroALaPosition(static_cast<int32_t>(i + 1)), numeros[i]) << i;
    ASSERT_EQ(ordre->PositionDe(numeros[i]), static_cast<int32_t>(i + 1));
  }
  for (const Cardinal n : suppr) EXPECT_EQ(ordre->PositionDe(n), 0);
  EXPECT_EQ(ordre->PositionDe(5), 0);  // below the offset
}

// --- Verification ---

// The comparer and mode of the verification tests read these, so that a
// test can make a sorted order inconsistent.
int g_sens = 1;
// When true, the comparer finds all rows equal, so that number order alone should hold. Ranks 2
// and 1 were placed as articles 2, 1, which then counts as numbers out of order.
bool g_ignorerRang = false;
// When true, the mode read from Code is swapped: two equal non-unique rows suddenly count as two
// equal unique ones, which an order must not hold.
bool g_inverserModes = false;

// Each case places its articles under a sound comparer, then changes a global so that the same
// list no longer agrees with it. Verifier must notice and raise the message for that kind of
// disagreement.
TEST(TIndexComparaison_, VerificationDesOrdres) {
  OptionsEssai options;
  struct Cas {
    const char* nom;
    std::vector<std::pair<int32_t, TypeModeIndexation>> articles;  // rank and mode
    void (*fausser)();
    const char16_t* message;
  };
  // In the second case, equal contents stand with the unique row before the non-unique one;
  // swapping the modes reverses that pair. Such a pair is allowed, since uniqueness is judged
  // among the unique rows.
  const Cas cas[] = {
      {"ordre inversé", {{1, modeNonUnique}, {2, modeNonUnique}}, [] { g_sens = -1; }, u"Erreur de tri !"},
      {"modes inversés",
       {{1, modeUnique}, {1, modeNonUnique}},
       [] { g_inverserModes = true; },
       u"Erreur de tri (mode indexation) !"},
      {"deux uniques égaux",
       {{1, modeNonUnique}, {1, modeNonUnique}},
       [] { g_inverserModes = true; },
       u"Erreur de tri (doublon) !"},
      {"numéros dans le désordre",
       {{2, modeNonUnique}, {1, modeNonUnique}},
       [] { g_ignorerRang = true; },
       u"Erreur de tri (numéros articles sur tri non unique)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The globals must be sound again before the table is filled, or the articles would be placed
    // by the rule left over from another case.
    g_sens = 1;
    g_ignorerRang = false;
    g_inverserModes = false;
    OptionsTablesArticles().VerifIndexes = true;
    TableEssai<> t;
    auto* ordre = TIndexComparaison_::CreateSurComparateur(
        t.xi, {},
        [](const void* a, const void* b, int32_t) -> int32_t {
          if (g_ignorerRang) return 0;
          const int32_t ra = static_cast<const TLigneEssai*>(a)->Rang;
          const int32_t rb = static_cast<const TLigneEssai*>(b)->Rang;
          return g_sens * (ra < rb ? -1 : (ra > rb ? 1 : 0));
        },
        nullptr,
        [](const void* contenu) {
          // The row carries its own indexing mode in the Code field, so one order can hold unique
          // and non-unique rows.
          const auto mode = static_cast<TypeModeIndexation>(static_cast<const TLigneEssai*>(contenu)->Code);
          if (!g_inverserModes) return mode;
          return mode == modeUnique ? modeNonUnique : modeUnique;
        },
        nullptr);
    for (const auto& [rang, mode] : c.articles) ASSERT_NE(t.Ajouter(Ligne(QString(), rang, false, mode)), 0u);
    // Places the waiting articles while the comparer is still sound. Without this query they would
    // be placed under the altered rule, and the list would agree with it.
    ASSERT_NO_THROW(ordre->Numeros());
    c.fausser();
    try {
      ordre->Verifier();
      // Reached when Verifier returned normally, which is a failure here. The try block is there
      // to read the message as well as the type.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf16(c.message));
    }
    // With the option on, the next change or query that checks raises it as well.
    EXPECT_THROW(
        {
          t.Ajouter(Ligne(QString(), 100, false, modeNonUnique));
          ordre->Numeros();
        },
        Exception);
    g_sens = 1;
    g_ignorerRang = false;
    g_inverserModes = false;
  }
}

// --- Differential test against a plain model ---

// The model: the rows by number, and for each order its field comparer and
// mode; each order's list is the rows of an indexed mode, stable-sorted.
struct OrdreModele {
  TIndexComparaison_* ordre;
  std::unique_ptr<TComparateurChamps> comparateur;
  bool unique;
  int filtre;  // 0 none, 1 Actif, -1 !Actif

  // Gives the mode a row has in this order, taking the filter into account. With filtre -1 and an
  // inactive row, both sides of the test are false, hence equal, and the row is indexed; an active
  // row is left out.
  TypeModeIndexation Mode(const TLigneEssai& l) const {
    const TypeModeIndexation m = unique ? modeUnique : modeNonUnique;
    if (filtre == 0) return m;
    return (filtre > 0) == l.Actif ? m : modeNonIndexe;
  }
};

// Plain reference for the random test: it recomputes each answer from the rows, with no state to
// keep in step other than lignes_. The test must update that map after each change the table
// accepts, and leave it alone after a refusal.
class Modele {
 public:
  Modele(TCustomXi* xi) : xi_(xi) {}

  // Makes the real order and its model description from the same arguments. Orders are kept in
  // creation order, which Refus relies on to name the right one when several would refuse a row.
  void AjouterOrdre(const QStringList& champs, bool unique, const QString& champBool) {
    OrdreModele o;
    o.ordre = TIndexComparaison_::CreateSurChamps(xi_, champs, unique, champBool);
    o.comparateur = std::make_unique<TComparateurChamps>(champs, xi_->InfosChamps());
    o.unique = unique;
    o.filtre = champBool.isEmpty() ? 0 : (champBool.startsWith(u'!') ? -1 : 1);
    ordres_.push_back(std::move(o));
  }

  // The map yields numbers in ascending order and the stable sort keeps that among ties, so the
  // result goes by content, then mode, then number.
  std::vector<Cardinal> Liste(const OrdreModele& o) const {
    std::vector<Cardinal> l;
    for (const auto& [n, ligne] : lignes_)
      if (o.Mode(ligne) != modeNonIndexe) l.push_back(n);
    std::stable_sort(l.begin(), l.end(), [&](Cardinal x, Cardinal y) {
      const TLigneEssai& a = lignes_.at(x);
      const TLigneEssai& b = lignes_.at(y);
      if (const int32_t r = o.comparateur->ComparerArticles(&a, &b, 0)) return r < 0;
      return o.Mode(a) < o.Mode(b);
    });
    return l;
  }

  // The first order that refuses the row for number n (its own row apart).
  THookXi* Refus(const TLigneEssai& ligne, Cardinal soi) const {
    for (const OrdreModele& o : ordres_) {
      // A row that is outside this order, or non-unique in it, cannot be refused by it.
      if (o.Mode(ligne) != modeUnique) continue;
      for (const auto& [n, autre] : lignes_)
        if (n != soi && o.Mode(autre) == modeUnique && o.comparateur->ComparerArticles(&autre, &ligne, 0) == 0)
          return o.ordre;
    }
    return nullptr;
  }

  // Gives the number the next addition should get: the lowest free one, counted from 1. With rows
  // 1, 2 and 4 the loop stops at 4 and returns 3; with no gap it returns one past the last.
  Cardinal Suivant() const {
    Cardinal n = 1;
    for (const auto& [numero, ligne] : lignes_) {
      if (numero != n) break;
      ++n;
    }
    return n;
  }

  // Sorted by number, which Liste, Suivant and the full check all depend on.
  std::map<Cardinal, TLigneEssai> lignes_;
  std::vector<OrdreModele> ordres_;

 private:
  TCustomXi* xi_;
};

// A cursor as the model sees it: the number it yielded last and the
// position it had then.
struct CurseurModele {
  size_t ordre = 0;
  TCurseurComparaisonXi curseur;
  // Before the first step this is the article the cursor was aimed at by Init; afterwards it is
  // the last one yielded.
  Cardinal numero = 0;
  int32_t position = 0;
  bool fini = false;
  // Separates the first step from the others: that step yields numero itself, while later ones
  // yield what follows it.
  bool demarre = false;
};

// Random additions (half of them after every row of the unique orders),
// modifications, deletions and emptyings, checked against a model; a
// second pass runs them in runs of changes (TLotModificationsXi) opened and
// closed at random, with transactions validated or rolled back.
TEST(TIndexComparaison_, DifferentielContreUnModele) {
  OptionsEssai options;
  OptionsTablesArticles().VerifIndexes = true;
  const QString noms[] = {u"alpha"_qs, u"beta"_qs,  u"gamma"_qs, u"delta"_qs, u"epsilon"_qs, u"zeta"_qs,
                          u"eta"_qs,   u"theta"_qs, u"iota"_qs,  u"kappa"_qs, u"lambda"_qs,  u"mu"_qs};
  for (const bool enLots : {false, true})
    for (const uint32_t graine : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << "graine " << graine << (enLots ? ", en lots" : ""));
      std::mt19937 alea(graine);
      auto hasard = [&](uint32_t n) { return alea() % n; };
      TableEssai<> t;
      Modele m(t.xi);
      // The four orders cover a unique text, a non-unique order on two fields, a filtered
      // non-unique one and a filtered unique one. A row can thus be refused for its name or, when
      // inactive, for its code.
      m.AjouterOrdre({u"Nom"_qs}, true, QString());
      m.AjouterOrdre({u"Rang"_qs, u"!Nom"_qs}, false, QString());
      m.AjouterOrdre({u"Rang"_qs}, false, u"Actif"_qs);
      m.AjouterOrdre({u"Code"_qs}, true, u"!Actif"_qs);
      std::vector<CurseurModele> curseurs(2);

      // Some 720 names and 400 codes are few enough against thousands of steps for random rows to
      // be refused regularly.
      auto ligneAuHasard = [&] {
        return Ligne(noms[hasard(12)] + QString::number(hasard(60)), static_cast<int32_t>(hasard(8)), hasard(2) == 0,
                     hasard(400));
      };
      // After every name and code drawn above, and after the one before it.
      Cardinal enFin = 0;
      // Counting from 100000 keeps six digits in each name, so that text order agrees with the
      // order of drawing.
      auto ligneEnFin = [&] {
        ++enFin;
        return Ligne(u"zz"_qs + QString::number(100000 + enFin), static_cast<int32_t>(hasard(8)), hasard(2) == 0,
                     1000 + enFin);
      };
      // Holds the open run of changes, if there is one: emplace opens it and reset closes it by
      // destroying the object.
      std::optional<TLotModificationsXi> lot;
      // Copy of the model's rows, present exactly while a transaction is open, so it also serves
      // as the flag for that.
      std::optional<std::map<Cardinal, TLigneEssai>> avantTransaction;
      // Mostly an existing number; one time in twenty, or when the table is empty, a number below
      // 1000 that may well be absent or 0. This feeds the failing paths of modification and
      // deletion.
      auto numeroAuHasard = [&]() -> Cardinal {
        if (m.lignes_.empty() || hasard(20) == 0) return static_cast<Cardinal>(hasard(1000));
        auto it = m.lignes_.begin();
        std::advance(it, hasard(static_cast<uint32_t>(m.lignes_.size())));
        return it->first;
      };

      // Compares the whole state with the model. The queries in it place any waiting articles, so
      // it runs at intervals and not at each step, to let additions pile up in between.
      auto verifierTout = [&] {
        ASSERT_EQ(t->NombreArticles(), static_cast<int32_t>(m.lignes_.size()));
        std::vector<Cardinal> numeros;
        for (const auto& [n, ligne] : m.lignes_) {
          numeros.push_back(n);
          ASSERT_TRUE(MemeLigne(t.Lire(n), ligne)) << n;
        }
        ASSERT_EQ(t->NumerosArticles(), numeros);
        ASSERT_EQ(t->OrdreCreation()->Numeros(), numeros);
        for (const OrdreModele& o : m.ordres_) {
          const std::vector<Cardinal> attendu = m.Liste(o);
          ASSERT_EQ(o.ordre->Numeros(), attendu) << o.ordre->ToString().toStdString();
          ASSERT_EQ(o.ordre->Nombre(), static_cast<int32_t>(attendu.size()));
          for (int k = 0; k < 5 && !attendu.empty(); ++k) {
            // Zero-based index into the expected list, hence the p + 1 wherever a position is
            // meant.
            const auto p = static_cast<int32_t>(hasard(static_cast<uint32_t>(attendu.size())));
            ASSERT_EQ(o.ordre->NumeroALaPosition(p + 1), attendu[static_cast<size_t>(p)]);
            ASSERT_EQ(o.ordre->PositionDe(attendu[static_cast<size_t>(p)]), p + 1);
          }
          const Cardinal absent = numeroAuHasard();
          // The number drawn may belong to the order after all, and then there is nothing absent
          // to check.
          if (std::find(attendu.begin(), attendu.end(), absent) == attendu.end()) {
            ASSERT_EQ(o.ordre->PositionDe(absent), 0);
          }
          const TLigneEssai cle = ligneAuHasard();
          // A linear count over the expected list gives the first match and the number of matches;
          // the first stays 0 when no row equals the key.
          Cardinal premier = 0;
          int32_t egaux = 0;
          for (const Cardinal n : attendu) {
            if (o.comparateur->ComparerArticles(&m.lignes_.at(n), &cle, 0) == 0) {
              if (!premier) premier = n;
              ++egaux;
            }
          }
          ASSERT_EQ(o.ordre->PremierNumero(&cle, 0), premier);
          ASSERT_EQ(o.ordre->NombreCorrespondances(&cle, 0), egaux);
        }
      };

      // One step of a cursor, checked against the model's rule: after a
      // change, resume right after the last number's new place when it
      // stands further on; else the walk ends.
      auto avancer = [&](CurseurModele& c) {
        const OrdreModele& o = m.ordres_[c.ordre];
        const std::vector<Cardinal> liste = m.Liste(o);
        std::optional<Cardinal> attendu;
        if (!c.demarre) {
          // The first step asks only that the article still exists in the table. It is yielded
          // even when a change has moved it or taken it out of this order since Init.
          if (c.numero != 0 && t->ArticleExiste(c.numero)) attendu = c.numero;
          c.demarre = true;
        } else if (!c.fini) {
          const auto it = std::find(liste.begin(), liste.end(), c.numero);
          const int32_t p = it == liste.end() ? 0 : static_cast<int32_t>(it - liste.begin()) + 1;
          // If the last article was yielded at position 3 and now stands at 5, the sixth comes
          // next and 6 is remembered. At position 2, absent, or last in the list, the walk ends.
          if (p != 0 && p >= c.position && static_cast<size_t>(p) < liste.size()) {
            attendu = liste[static_cast<size_t>(p)];
            c.position = p + 1;
          }
        }
        const bool avance = c.curseur.MoveNext();
        ASSERT_EQ(avance, attendu.has_value());
        if (!avance) {
          c.fini = true;
          return;
        }
        ASSERT_EQ(c.curseur.Current(), *attendu);
        c.numero = *attendu;
      };
      auto relancer = [&](CurseurModele& c) {
        // A fresh object also clears the flags of the previous walk. The first article is noted at
        // the same moment as Init, since the cursor fixes its starting point there.
        c = CurseurModele();
        c.ordre = hasard(static_cast<uint32_t>(m.ordres_.size()));
        c.curseur.Init(m.ordres_[c.ordre].ordre);
        const std::vector<Cardinal> liste = m.Liste(m.ordres_[c.ordre]);
        c.numero = liste.empty() ? 0 : liste.front();
        c.position = 1;
      };
      for (CurseurModele& c : curseurs) relancer(c);

      for (int etape = 0; etape < 3000; ++etape) {
        if (enLots) {
          // A run opens about once in ten steps and closes about once in forty, independently of
          // the transactions, so either may begin or end within the other.
          if (!lot && hasard(10) == 0)
            lot.emplace(t.xi);
          else if (lot && hasard(40) == 0)
            lot.reset();
          if (!avantTransaction && hasard(100) == 0) {
            t->DebuterTransaction();
            avantTransaction = m.lignes_;
          } else if (avantTransaction && hasard(50) == 0) {
            if (hasard(2) == 0) {
              t->Valider();
            } else {
              t->Annuler();
              // A rollback returns the table to the rows copied at the start, so the model takes
              // them back too. The cursors are started again because the model has no rule for a
              // walk across a rollback; after a validation they carry on.
              m.lignes_ = *avantTransaction;
              for (CurseurModele& c : curseurs) relancer(c);
            }
            avantTransaction.reset();
          }
        }
        // hasard(999) stops at 998, so the value 999 comes from step 2000 alone and the table is
        // emptied once per seed, at a moment when it has had time to fill.
        const uint32_t choix = etape == 2000 ? 999 : hasard(999);
        if (choix < 500) {
          const TLigneEssai l = hasard(2) == 0 ? ligneEnFin() : ligneAuHasard();
          // The expected outcome has to be worked out before the call, while the model and the
          // table still hold the same rows.
          const Cardinal attendu = m.Refus(l, 0) ? 0 : m.Suivant();
          THookXi* refus = m.Refus(l, 0);
          ASSERT_EQ(t.Ajouter(l), attendu);
          ASSERT_EQ(t->Statut(), refus ? cStatutAjoutRefuse : cStatutAjoute);
          ASSERT_EQ(t->HookRefus(), refus);
          if (attendu) m.lignes_[attendu] = l;
        } else if (choix < 850) {
          const Cardinal n = numeroAuHasard();
          TLigneEssai l = ligneAuHasard();
          if (m.lignes_.count(n) && hasard(3) == 0) {
            // The same keys with the flag flipped: in or out of the filtered orders.
            l = m.lignes_[n];
            // Keeps all sort keys, so that the row changes place only by entering or leaving the
            // two filtered orders, where it can also meet a duplicate code.
            l.Actif = !l.Actif;
          }
          const bool existe = m.lignes_.count(n) != 0;
          // The row's own number is passed so that its present content does not count as a
          // duplicate of the new one.
          THookXi* refus = existe ? m.Refus(l, n) : nullptr;
          ASSERT_EQ(t.Modifier(n, l), existe && !refus);
          ASSERT_EQ(t->Statut(),
                    !existe ? cStatutModificationInexistant : (refus ? cStatutModificationRefusee : cStatutModifie));
          ASSERT_EQ(t->HookRefus(), refus);
          if (existe && !refus) m.lignes_[n] = l;
        } else if (choix < 999) {
          std::vector<Cardinal> numeros;
          const uint32_t nombre = 1 + hasard(3);
          for (uint32_t i = 0; i < nombre; ++i) numeros.push_back(numeroAuHasard());
          // A number given twice must not make the deletion fail: what counts is that each one
          // existed at the start. Erasing it again from the model does nothing.
          if (hasard(4) == 0) numeros.push_back(numeros.front());
          const bool tousExistent =
              std::all_of(numeros.begin(), numeros.end(), [&](Cardinal n) { return m.lignes_.count(n) != 0; });
          // Deletion is all or nothing: one unknown number makes the call fail, and the other
          // articles in the list stay.
          ASSERT_EQ(t.Supprimer(numeros), tousExistent);
          ASSERT_EQ(t->Statut(), tousExistent ? cStatutModifie : cStatutSuppressionInexistant);
          if (tousExistent)
            for (const Cardinal n : numeros) m.lignes_.erase(n);
        } else {
          t->Vider();
          m.lignes_.clear();
        }

        for (CurseurModele& c : curseurs) {
          // Rarer in runs, so that additions wait longer between queries.
          if (hasard(enLots ? 12 : 3) == 0) {
            ASSERT_NO_FATAL_FAILURE(avancer(c));
          }
          // A finished cursor is restarted at once, and a live one now and then, so that walks
          // begin at many different states of the orders.
          if (c.fini || hasard(50) == 0) relancer(c);
        }
        if (etape % 25 == 0) {
          ASSERT_NO_FATAL_FAILURE(verifierTout());
        }
      }
      // Closes a run still open after the last step, so that the final comparison is made outside
      // it.
      lot.reset();
      ASSERT_NO_FATAL_FAILURE(verifierTout());
    }
}

// --- Waiting articles placed in bulk ---

// An order of each shape, its waiting articles placed in bulk at its next
// query, against an order on the same fields placing them one at a time
// (queried after every change) and against the rows sorted by content, mode
// and number: sets of 0 to 2000 rows with many equal contents, then a batch
// of additions, a few changes, changes of about half the rows, renumberings
// in a run (in the order's order, so not sorted again, and reversed),
// deletions while waiting, rows leaving and entering a filtered order (in a
// run or not), and a reversed renumbering followed by such a run, as a
// display table does; then an order made on the table as it stands.
TEST(TIndexComparaison_, AttentePlaceeEnBlocCommeUneAUne) {
  OptionsEssai options;
  // Checks are asked for explicitly in verifier, so the option stays off while changes pile up.
  OptionsTablesArticles().VerifIndexes = false;
  struct Forme {
    const char* nom;
    QStringList champs;  // empty: ranks compared by a plain comparer, the mode read from Code
    QString filtre;
    uint32_t rangs;   // distinct ranks drawn
    bool modesMeles;  // the mode read from Code: unique and non-unique rows
  };
  // The small numbers of ranks are deliberate: 2000 rows over 3 ranks leave hundreds of equals,
  // whose order then rests on the number alone.
  const Forme formes[] = {
      {"rang, beaucoup d'égaux", {u"Rang"_qs}, {}, 3, false},
      {"rang puis nom décroissant", {u"Rang"_qs, u"!Nom"_qs}, {}, 4, false},
      {"rang filtré sur Actif", {u"Rang"_qs}, u"Actif"_qs, 50, false},
      {"nom", {u"Nom"_qs}, {}, 10, false},
      {"modes uniques et non uniques mêlés", {}, {}, 40, true},
      {"rang, modes uniques et non uniques mêlés", {u"Rang"_qs}, {}, 40, true},
  };
  enum Lot { Ajouts, Quelques, Moitie, EnOrdre, AuRebours, Suppressions, Bascules, BasculesEnLot, RangsPuisBascules };
  const Lot lots[] = {Ajouts,       Quelques, Moitie,        EnOrdre,          AuRebours,
                      Suppressions, Bascules, BasculesEnLot, RangsPuisBascules};
  const QString noms[] = {u"a"_qs, u"b"_qs, u"B"_qs, u"c"_qs, u"é"_qs, u""_qs};

  for (const Forme& forme : formes) {
    for (const int32_t taille : {0, 1, 2, 65, 300, 2000}) {
      for (const Lot lot : lots) {
        for (const uint32_t graine : {1u, 2u}) {
          SCOPED_TRACE(testing::Message()
                       << forme.nom << ", " << taille << " lignes, lot " << lot << ", graine " << graine);
          std::mt19937 alea(graine * 1000 + static_cast<uint32_t>(taille));
          const bool modesMeles = forme.modesMeles;
          auto ligne = [&] {
            // Code 1: unique in the mixed order (distinct ranks among them), else not unique.
            const bool unique = modesMeles && alea() % 4 == 0;
            // In the mixed shapes, about one row in four is unique and has a multiple of 1000
            // added to its rank. Two unique rows may still collide; that addition is refused and
            // ignored, since the expected list is read from the table.
            const auto rang = static_cast<int32_t>(alea() % forme.rangs);
            return Ligne(noms[alea() % 6], unique ? rang + 1000 * static_cast<int32_t>(alea() % 1000) : rang,
                         alea() % 2 == 0, unique ? modeUnique : modeNonUnique);
          };
          TableEssai<> t;
          // Each shape uses one of three ways to make an order: from field names, from a ready
          // comparer with a mode function, or from plain functions. It serves for both orders
          // compared and for the one made at the end.
          auto creer = [&] {
            if (!modesMeles) return TIndexComparaison_::CreateSurChamps(t.xi, forme.champs, false, forme.filtre);
            const auto parCode = [](const void* c) {
              return static_cast<TypeModeIndexation>(static_cast<const TLigneEssai*>(c)->Code);
            };
            if (!forme.champs.isEmpty())
              return TIndexComparaison_::CreateSurChamps(t.xi, new TComparateurChamps(forme.champs, t->InfosChamps()),
                                                         parCode, nullptr);
            return TIndexComparaison_::CreateSurComparateur(
                t.xi, {},
                [](const void* a, const void* b, int32_t) -> int32_t {
                  // Ranks are compared modulo 1000 here, so a unique row of rank 7005 equals a row
                  // of rank 5 and the mode has to separate them. The mixed shape sorted on the
                  // field Rang compares the full values instead.
                  const int32_t ra = static_cast<const TLigneEssai*>(a)->Rang % 1000;
                  const int32_t rb = static_cast<const TLigneEssai*>(b)->Rang % 1000;
                  return ra < rb ? -1 : (ra > rb ? 1 : 0);
                },
                nullptr,
                [](const void* c) { return static_cast<TypeModeIndexation>(static_cast<const TLigneEssai*>(c)->Code); },
                nullptr);
          };
          TIndexComparaison_* enBloc = creer();
          TIndexComparaison_* uneAUne = creer();
          std::unique_ptr<TComparateurChamps> comparateur;
          if (!forme.champs.isEmpty())
            comparateur = std::make_unique<TComparateurChamps>(forme.champs, t->InfosChamps());
          // Works out the list from the rows themselves, independently of both orders, so that a
          // mistake they share would still show.
          auto attendu = [&] {
            std::vector<Cardinal> l;
            for (const Cardinal n : t->NumerosArticles()) {
              const TLigneEssai r = t.Lire(n);
              if (forme.filtre.isEmpty() || r.Actif) l.push_back(n);
            }
            std::sort(l.begin(), l.end(), [&](Cardinal x, Cardinal y) {
              const TLigneEssai a = t.Lire(x);
              const TLigneEssai b = t.Lire(y);
              // The difference of the two comparisons gives -1, 0 or 1, the same sign convention
              // as the plain comparer above.
              const int32_t r = comparateur ? comparateur->ComparerArticles(&a, &b, 0)
                                            : (a.Rang % 1000 > b.Rang % 1000) - (a.Rang % 1000 < b.Rang % 1000);
              if (r != 0) return r < 0;
              if (a.Code != b.Code && modesMeles) return a.Code < b.Code;
              return x < y;
            });
            return l;
          };
          auto changer = [&](Cardinal n, const TLigneEssai& l) {
            t.Modifier(n, l);
            // The query makes this order place its one waiting article now. The other order must
            // not be queried here, or it would no longer have a batch to place.
            uneAUne->Nombre();
          };
          auto verifier = [&](const char* quand) {
            SCOPED_TRACE(quand);
            const std::vector<Cardinal> oracle = attendu();
            // The reference order is checked first: if it fails, the trouble is not specific to
            // placing in bulk.
            ASSERT_EQ(uneAUne->Numeros(), oracle);
            ASSERT_EQ(enBloc->Numeros(), oracle);
            ASSERT_NO_THROW(enBloc->Verifier());
            ASSERT_EQ(enBloc->NombreEnAttente(), 0);
            // Samples about twenty places: with 2000 articles the step is 101. The leading 1 keeps
            // the step above zero for short lists, which are then checked in full.
            for (size_t i = 0; i < oracle.size(); i += 1 + oracle.size() / 20) {
              ASSERT_EQ(enBloc->PositionDe(oracle[i]), static_cast<int32_t>(i) + 1);
              ASSERT_EQ(enBloc->NumeroALaPosition(static_cast<int32_t>(i) + 1), oracle[i]);
            }
          };

          for (int32_t i = 0; i < taille; ++i) {
            t.Ajouter(ligne());
            uneAUne->Nombre();
          }
          verifier("remplie");
          // The ASSERTs in verifier return from the lambda alone, so the test has to look for a
          // failure itself before going on.
          ASSERT_FALSE(HasFatalFailure());

          // The order as it stands before the batch. The renumberings below go through this copy,
          // since reading the order again midway would place the waiting articles.
          const std::vector<Cardinal> places = enBloc->Numeros();
          const auto n = static_cast<int32_t>(places.size());
          switch (lot) {
            case Ajouts:
              // The bound is inclusive, so that even an empty table receives one row.
              for (int32_t i = 0; i <= taille / 2; ++i) {
                t.Ajouter(ligne());
                uneAUne->Nombre();
              }
              break;
            case Quelques:
            case Moitie: {
              const std::vector<Cardinal> numeros = t->NumerosArticles();
              // For 2000 rows this makes 51 changes or 1000. Numbers may repeat, so fewer distinct
              // articles may be waiting. An empty table skips the loop before the modulo by its
              // size.
              for (int32_t i = 0; !numeros.empty() && i < (lot == Quelques ? 1 + taille / 40 : taille / 2); ++i) {
                const Cardinal numero = numeros[alea() % numeros.size()];
                TLigneEssai l = t.Lire(numero);
                const TLigneEssai autre = ligne();
                // A unique row keeps its rank, so that the change cannot run into another unique
                // row.
                l.Rang = l.Code == modeUnique ? l.Rang : autre.Rang;
                l.Nom = autre.Nom;
                changer(numero, l);
              }
              break;
            }
            case EnOrdre:
            case AuRebours: {
              // Every row of the order gets its place (or the reverse) as rank.
              TLotModificationsXi run(t.xi);
              for (int32_t i = 0; i < n; ++i) {
                const Cardinal numero = places[static_cast<size_t>(i)];
                TLigneEssai l = t.Lire(numero);
                if (l.Code == modeUnique) continue;  // kept in place
                // With 300 articles, the first choice gives ranks 0 to 299 and keeps the order as
                // it is; the other gives 300 down to 1 and reverses it.
                l.Rang = lot == EnOrdre ? i : n - i;
                changer(numero, l);
              }
              break;
            }
            case Suppressions: {
              // The run stays open through the deletion below and closes at the end of this block,
              // before the orders are compared.
              TLotModificationsXi run(t.xi);
              for (int32_t i = 0; i < n; ++i) {
                const Cardinal numero = places[static_cast<size_t>(i)];
                TLigneEssai l = t.Lire(numero);
                if (l.Code != modeUnique) l.Rang = static_cast<int32_t>(alea() % forme.rangs);
                changer(numero, l);
              }
              std::vector<Cardinal> supprimes;
              for (const Cardinal numero : t->NumerosArticles())
                if (alea() % 3 == 0) supprimes.push_back(numero);
              // The articles just changed are still waiting in the bulk order. Those deleted now
              // must be dropped from the wait and not placed at the next query.
              t.Supprimer(supprimes);
              break;
            }
            case Bascules:
            case BasculesEnLot:
            case RangsPuisBascules: {
              if (lot == RangsPuisBascules) {
                // Its scope ends with this block, so the renumbering run is closed before the flag
                // changes open their own.
                TLotModificationsXi run(t.xi);
                for (int32_t i = 0; i < n; ++i) {
                  const Cardinal numero = places[static_cast<size_t>(i)];
                  TLigneEssai l = t.Lire(numero);
                  if (l.Code == modeUnique) continue;
                  l.Rang = n - i;
                  changer(numero, l);
                }
              }
              std::optional<TLotModificationsXi> run;
              // The plain variant makes the same flag changes without a run, so both ways of
              // grouping them are covered.
              if (lot != Bascules) run.emplace(t.xi);
              for (const Cardinal numero : t->NumerosArticles()) {
                if (alea() % 2) continue;
                TLigneEssai l = t.Lire(numero);
                // In the filtered shape this makes the row enter or leave the order. In the others
                // it touches no sort key, and the row must keep its place.
                l.Actif = !l.Actif;
                changer(numero, l);
              }
              break;
            }
          }
          verifier("après le lot");
          ASSERT_FALSE(HasFatalFailure());
          // An order made on the filled table takes its articles in one pass.
          ASSERT_EQ(creer()->Numeros(), attendu());
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane::test
