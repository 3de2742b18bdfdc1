/*
 * Keeps the process-wide assertion procedure in an atomic pointer, so one thread can fail an
 * assertion while another installs a procedure. The pointer is never null: installing nullptr puts
 * the standard procedure back.
 */
#include "foundation/base/assertion.h"

#include <atomic>

namespace orvane {

namespace {

std::atomic<TypeProcedureAssertion> g_procedure{&ProcedureAssertionStandard};

}  // namespace

void ProcedureAssertionStandard(const QString& message, const char* fichier, int ligne, uint64_t /*site*/) {
  const QString texte = message.trimmed().isEmpty() ? SEchecAssertion.Charger() : message;
  throw EAssertionFailed(SAssertionEchouee, {texte, QString::fromUtf8(fichier), ligne});
}

TypeProcedureAssertion ProcedureAssertion() { return g_procedure.load(std::memory_order_acquire); }

TypeProcedureAssertion ChangerProcedureAssertion(TypeProcedureAssertion procedure) {
  // The exchange is one step, so two threads installing at once each receive the procedure they
  // really replaced.
  return g_procedure.exchange(procedure ? procedure : &ProcedureAssertionStandard, std::memory_order_acq_rel);
}

void EchecAssertion(const QString& message, const char* fichier, int ligne, uint64_t site) {
  ProcedureAssertion()(message, fichier, ligne, site);
}

}  // namespace orvane
