/*
 * Runs a window disabler around a modal wait and hands it to the caller as an opaque pointer to a
 * heap-allocated counted reference.
 */
#include "ui/forms/attentes/attente_application_vcl.h"

#include "ui/forms/attentes/desactivateur_fenetres.h"

#include <memory>

namespace orvane {

void* TAttenteApplicationVcl::DesactiverFenetres() {
  auto desactivateur = std::make_unique<IPtr<TDesactivateurFenetres>>(Creer<TDesactivateurFenetres>());
  (*desactivateur)->Desactiver();
  if ((*desactivateur)->Fenetres().empty()) return nullptr;
  return desactivateur.release();
}

void TAttenteApplicationVcl::ReactiverFenetres(void* liste) {
  // Owned here, the reference goes with this scope, after the windows are given back.
  const std::unique_ptr<IPtr<TDesactivateurFenetres>> desactivateur(static_cast<IPtr<TDesactivateurFenetres>*>(liste));
  if (desactivateur && *desactivateur) (*desactivateur)->Reactiver();
}

}  // namespace orvane
