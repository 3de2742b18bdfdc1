/*
 * Checks how a trace viewer remembers the last text under each key, and when it shows, hides or
 * records one. Each case runs its calls through the interface on a viewer of its own. The subclass
 * replaces the display with a list of strings that is compared as a whole, so a missing, extra or
 * misplaced trace fails the case.
 */
#include "diagnostics/afficheur_trace.h"

#include "foundation/base/assertion.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// Writes each shown trace as "header|text|previous|mode".
class TAfficheurTraceNote : public TAfficheurTrace {
 public:
  QStringList Affichees;

 protected:
  void AfficherTrace(const QString& entete, const QString& texte, const QString& precedent, uint8_t mode) override {
    // An empty previous text leaves nothing between its bars, as in "E|a||1".
    Affichees << u"%1|%2|%3|%4"_qs.arg(entete, texte, precedent).arg(mode);
  }
};

// A run of calls on one viewer, and what it showed.
TEST(AfficheurTrace, MemoireParCle) {
  using Etapes = std::function<void(IAfficheurTrace*)>;
  struct Cas {
    const char* nom;
    Etapes etapes;
    QStringList affichees;
  };
  const std::vector<Cas> cas = {
      {"même trace comparée : une fois, puis la différente avec l'ancienne",
       [](IAfficheurTrace* t) {
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, true, 2);
       },
       {u"E|a||1"_qs, u"E|b|a|2"_qs}},
      {"sans comparaison : toujours montrée, sans ancienne, et remplace l'enregistrée",
       [](IAfficheurTrace* t) {
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, false, 1);
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, false, 1);
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, false, 1);
         // Compared this time and not shown, which proves that the uncompared "b" before it was
         // recorded.
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, true, 1);
       },
       {u"E|a||1"_qs, u"E|a||1"_qs, u"E|b||1"_qs}},
      {"clés séparées",
       [](IAfficheurTrace* t) {
         t->Afficher(u"E"_qs, u"a"_qs, u"k1"_qs, true, 1);
         t->Afficher(u"E"_qs, u"a"_qs, u"k2"_qs, true, 1);
       },
       {u"E|a||1"_qs, u"E|a||1"_qs}},
      {"suspendue : ni montrée ni enregistrée, comparée ensuite à l'ancienne",
       [](IAfficheurTrace* t) {
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
         t->Suspendre();
         t->Suspendre();
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, true, 1);
         t->Reprendre();
         // One Reprendre answers only one of the two Suspendre, so "c" is still held back.
         t->Afficher(u"E"_qs, u"c"_qs, u"k"_qs, true, 1);
         t->Reprendre();
         // Not shown, as "a" is still the recorded text; had "b" or "c" been recorded, it would
         // appear here.
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, true, 1);
       },
       {u"E|a||1"_qs, u"E|b|a|1"_qs}},
      {"une reprise de trop s'arrête à zéro",
       [](IAfficheurTrace* t) {
         EXPECT_THROW(t->Reprendre(), EAssertionFailed);
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, false, 1);
         // From zero, one Suspendre is enough to hide "b"; a count left at -1 would only return to
         // zero and show it.
         t->Suspendre();
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, false, 1);
         t->Reprendre();
         t->Afficher(u"E"_qs, u"c"_qs, u"k"_qs, false, 1);
       },
       {u"E|a||1"_qs, u"E|c||1"_qs}},
      {"oubliée : montrée de nouveau sans ancienne",
       [](IAfficheurTrace* t) {
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
         t->Oublier(u"k"_qs);
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
       },
       {u"E|a||1"_qs, u"E|a||1"_qs}},
      {"mode 0 : enregistrée sans être montrée, référence de la suivante",
       [](IAfficheurTrace* t) {
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 0);
         // Equal to the text recorded in mode 0, hence not shown; "b" then comes with "a" as its
         // previous text.
         t->Afficher(u"E"_qs, u"a"_qs, u"k"_qs, true, 1);
         t->Afficher(u"E"_qs, u"b"_qs, u"k"_qs, true, 1);
       },
       {u"E|b|a|1"_qs}},
  };
  for (const Cas& c : cas) {
    // Names the case in its failures, those raised inside etapes included.
    SCOPED_TRACE(c.nom);
    const IPtr<TAfficheurTraceNote> afficheur = Creer<TAfficheurTraceNote>();
    c.etapes(static_cast<IAfficheurTrace*>(afficheur.get()));
    EXPECT_EQ(afficheur->Affichees, c.affichees);
  }
}

}  // namespace
}  // namespace orvane
