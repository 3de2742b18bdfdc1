#include "tables/tampon_evaluations_debogueur.h"

#include <QHash>

#include <mutex>

namespace orvane {

namespace {

struct Tampon {
  std::mutex verrou;
  QHash<int32_t, QString> textes;
  int32_t prochaineCle = 1;
};

Tampon& LeTampon() {
  static Tampon tampon;
  return tampon;
}

}  // namespace

int32_t TTamponEvaluationsDebogueur::AjouterEvaluation(const QString& texte) {
  if (texte.isEmpty()) return 0;
  Tampon& t = LeTampon();
  const std::lock_guard<std::mutex> garde(t.verrou);
  const int32_t cle = t.prochaineCle++;
  t.textes.insert(cle, texte);
  return cle;
}

QString TTamponEvaluationsDebogueur::GetEvaluation(int32_t cle) {
  if (cle == 0) return {};
  Tampon& t = LeTampon();
  const std::lock_guard<std::mutex> garde(t.verrou);
  return t.textes.value(cle);
}

}  // namespace orvane
