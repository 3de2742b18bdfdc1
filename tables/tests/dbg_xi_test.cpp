/*
 * Checks the text that the debugger functions leave in an evaluation buffer, read back through
 * GetEvaluation: field names with offset and type, then, for a range of positions in an order,
 * each article's number and field values. A result of 0 means that there is nothing to show.
 */
#include "tables/dbg_xi.h"

#include "tables/index_xi.h"
#include "tables/tampon_evaluations_debogueur.h"
#include "tables/tests/tables_essai.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(TDbgXi, NomsEtContenus) {
  TableEssai<> t;
  // Semicolons end each value in the output, so a semicolon or backslash inside a text comes out
  // with a backslash before it.
  t.Ajouter(Ligne(u"a;b"_qs, 1, true, 7));
  t.Ajouter(Ligne(u"x"_qs, 2));
  t.Ajouter(Ligne(u"y\\"_qs, 3));
  t.Supprimer({2});
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(TDbgXi::NomsChamps(t.xi)),
            u"Nom @0 : tkUString;Rang @24 : tkInteger;Actif @28 : tkEnumeration;Code @32 : tkInteger;"_qs);
  // Positions 1 to 3 of the creation order: 1, 3, then none (0).
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(TDbgXi::Contenus(t.xi, nullptr, 1, 3)),
            u"1;a\\;b;1;True;7;3;y\\\\;3;False;0;0;<>;<>;<>;<>;"_qs);
  auto* parRang = TIndexComparaison_::CreateSurChamps(t.xi, {u"!Rang"_qs}, false);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(TDbgXi::Contenus(t.xi, parRang, 1, 1)),
            u"3;y\\\\;3;False;0;"_qs);
  EXPECT_EQ(TDbgXi::NomsChamps(nullptr), 0);
  EXPECT_EQ(TDbgXi::Contenus(nullptr, nullptr, 1, 1), 0);
  EXPECT_EQ(TDbgXi::Contenus(t.xi, nullptr, 1, 0), 0);
}

TEST(TDbgXi, UneExceptionArreteLaListe) {
  class OrdreFragile : public TIndexCreation_ {
   public:
    using TIndexCreation_::TIndexCreation_;
    Cardinal NumeroALaPosition(int32_t n) override {
      // Article 1 is already written when position 2 throws, so the text stops after it.
      if (n == 2) throw Exception(u"illisible"_qs);
      return TIndexCreation_::NumeroALaPosition(n);
    }
  };
  TableEssai<> t;
  t.Ajouter(Ligne(u"a"_qs));
  t.Ajouter(Ligne(u"b"_qs));
  auto* ordre = Creer<OrdreFragile>(t.xi);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(TDbgXi::Contenus(t.xi, ordre, 1, 2)), u"1;a;0;False;0;"_qs);
  ordre->Free();
}

}  // namespace
}  // namespace orvane::test
