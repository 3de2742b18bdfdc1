#include "tables/tampon_evaluations_debogueur.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace orvane {

namespace {

// Constant-initialised and never destroyed before the finalisations that
// run at the end of the process.
constinit std::mutex g_verrou;
std::unique_ptr<QHash<int32_t, QString>> g_textes;
// 0 before the first use; stays above 0 once the buffer is finalised.
int32_t g_prochaineCle = 0;

// Under g_verrou: the texts, made on first use. recenser is set when the
// buffer has just been made and must be registered once the lock is left.
QHash<int32_t, QString>& Textes(bool& recenser) {
  if (g_textes) return *g_textes;
  if (g_prochaineCle != 0) throw ETamponEvaluationsDetruit(STamponEvaluationsDetruit);
  g_textes = std::make_unique<QHash<int32_t, QString>>();
  g_prochaineCle = 1;
  recenser = true;
  return *g_textes;
}

// Runs the operation on the texts under the lock, then registers a buffer
// made by it.
template <class Operation>
auto SurLesTextes(Operation operation) {
  bool recenser = false;
  struct Recensement {
    bool& recenser;
    ~Recensement() {
      if (recenser) TClasseFinalisable::Recenser<TTamponEvaluationsDebogueur>(cfFinalisationPrecoce);
    }
  } recensement{recenser};
  const std::lock_guard garde(g_verrou);
  return operation(Textes(recenser));
}

}  // namespace

int32_t TTamponEvaluationsDebogueur::AjouterEvaluation(const QString& texte) {
  return SurLesTextes([&](QHash<int32_t, QString>& textes) {
    if (texte.isEmpty()) return int32_t{0};
    const int32_t cle = g_prochaineCle++;
    textes.insert(cle, texte);
    return cle;
  });
}

QString TTamponEvaluationsDebogueur::GetEvaluation(int32_t cle) {
  return SurLesTextes([&](QHash<int32_t, QString>& textes) { return cle == 0 ? QString() : textes.value(cle); });
}

int32_t TTamponEvaluationsDebogueur::TailleEvaluation(int32_t cle) {
  const QString texte = GetEvaluation(cle);
  return static_cast<int32_t>(texte.size() + texte.count(u'\'') + 2);
}

void TTamponEvaluationsDebogueur::Finaliser() {
  const std::lock_guard garde(g_verrou);
  g_textes.reset();
  if (g_prochaineCle == 0) g_prochaineCle = 1;
}

}  // namespace orvane
