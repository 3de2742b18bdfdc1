#include "tables/tampon_evaluations_debogueur.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TTamponEvaluationsDebogueur, ClesSuccessives) {
  const int32_t a = TTamponEvaluationsDebogueur::AjouterEvaluation(u"un"_qs);
  const int32_t b = TTamponEvaluationsDebogueur::AjouterEvaluation(u"deux"_qs);
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(QString()), 0);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(a), u"un"_qs);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(0), QString());
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(b + 1000), QString());
}

}  // namespace
}  // namespace orvane
