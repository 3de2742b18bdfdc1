/*
 * Exercises a process-wide text buffer through its static calls: storing a text returns a key, and
 * that key later gives back the text or its size. The empty text is tied to key 0 and is never
 * given a key of its own. One test stores from several threads at once, and the last finalises the
 * buffer, which cannot be undone, so it does this in a child process and leaves the other tests a
 * usable buffer.
 */
#include "tables/tampon_evaluations_debogueur.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace orvane {
namespace {

TEST(TTamponEvaluationsDebogueur, ClesSuccessives) {
  const int32_t a = TTamponEvaluationsDebogueur::AjouterEvaluation(u"un"_qs);
  const int32_t b = TTamponEvaluationsDebogueur::AjouterEvaluation(u"deux"_qs);
  EXPECT_GT(a, 0);
  // Keys are compared with each other and not with fixed numbers, because other tests in the same
  // process may have stored texts before.
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(QString()), 0);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(a), u"un"_qs);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(0), QString());
  // A key that was never given answers an empty text instead of throwing, just as key 0 does.
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(b + 1000), QString());
}

TEST(TTamponEvaluationsDebogueur, TailleDuTexteEntreApostrophes) {
  struct Cas {
    const char* nom;
    QString texte;
    int32_t taille;
  };
  // The size counts two enclosing apostrophes and counts each inner apostrophe twice: "l'un" is 4
  // + 1 + 2 = 7, three apostrophes are 3 + 3 + 2 = 8, and the empty text is 2.
  const Cas cas[] = {
      {"vide (clé 0)", QString(), 2},
      {"sans apostrophe", u"abcd"_qs, 6},
      {"une apostrophe doublée", u"l'un"_qs, 7},
      {"que des apostrophes", u"'''"_qs, 8},
      {"accents et séparateurs", u"é;\\;"_qs, 6},
  };
  for (const Cas& c : cas) {
    const int32_t cle = TTamponEvaluationsDebogueur::AjouterEvaluation(c.texte);
    EXPECT_EQ(cle == 0, c.texte.isEmpty()) << c.nom;
    EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(cle), c.taille) << c.nom;
    EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(cle), c.texte) << c.nom;
  }
}

// Eight threads store texts at once: every key is given once, and each
// key answers the text stored under it.
TEST(TTamponEvaluationsDebogueur, HuitThreadsObtiennentDesClesDistinctes) {
  constexpr int kThreads = 8;
  constexpr int kTextes = 10000;
  std::vector<std::vector<int32_t>> cles(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread writes only to its own inner vector, and the outer one is already at full size,
    // so the test needs no lock.
    threads.emplace_back([t, &cles] {
      cles[t].reserve(kTextes);
      for (int i = 0; i < kTextes; ++i) {
        // No two threads store the same text: item 5 of thread 3 is "30005".
        cles[t].push_back(TTamponEvaluationsDebogueur::AjouterEvaluation(QString::number(t * kTextes + i)));
      }
    });
  }
  for (std::thread& t : threads) t.join();
  std::vector<int32_t> toutes;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kTextes; ++i) {
      ASSERT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(cles[t][i]), QString::number(t * kTextes + i));
    }
    toutes.insert(toutes.end(), cles[t].begin(), cles[t].end());
  }
  // Sorting brings equal keys side by side for adjacent_find and puts the smallest in front.
  std::sort(toutes.begin(), toutes.end());
  EXPECT_EQ(std::adjacent_find(toutes.begin(), toutes.end()), toutes.end());
  EXPECT_GT(toutes.front(), 0);
}

// Once finalised, the buffer refuses every operation, the empty text and
// key 0 included, and is never made again. In a child process, since the
// buffer lives for the whole process.
TEST(TTamponEvaluationsDebogueur, DetruitApresSaFinalisation) {
  // This style runs the test binary again for the child instead of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto enfant = [] {
    TTamponEvaluationsDebogueur::AjouterEvaluation(u"avant"_qs);
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    const std::function<void()> operations[] = {
        [] { TTamponEvaluationsDebogueur::AjouterEvaluation(u"après"_qs); },
        [] { TTamponEvaluationsDebogueur::AjouterEvaluation(QString()); },
        [] { TTamponEvaluationsDebogueur::GetEvaluation(1); },
        [] { TTamponEvaluationsDebogueur::GetEvaluation(0); },
        [] { TTamponEvaluationsDebogueur::TailleEvaluation(0); },
    };
    int refus = 0;
    for (const auto& operation : operations) {
      try {
        operation();
      } catch (const ETamponEvaluationsDetruit& e) {
        if (e.Message() == u"Le tampon d'évaluations a déjà été détruit."_qs) ++refus;
      }
    }
    // The exit code carries the verdict to the parent: 0 only if all the operations were refused
    // with the exact message.
    std::exit(refus == static_cast<int>(std::size(operations)) ? 0 : 1);
  };
  EXPECT_EXIT(enfant(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvane
