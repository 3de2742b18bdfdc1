/*
 * Manages the sub-containers a parameter container owns; destruction is simply shrinking to zero.
 */
#include "serialisation/services_invocables/conteneur_parametre.h"

namespace orvane {

TConteneurParametre::TConteneurParametre(const QString& nom, void* adresseValeur)
    : nom_(nom), adresseValeur_(adresseValeur) {}

TConteneurParametre::~TConteneurParametre() { SetNombreSousConteneurs(0); }

void TConteneurParametre::SetNombreSousConteneurs(int32_t nombre) {
  const auto n = static_cast<size_t>(nombre < 0 ? 0 : nombre);
  // With three entries and nombre 1, entries 1 and 2 are deleted; empty ones are harmless.
  for (size_t i = n; i < sousConteneurs_.size(); ++i) delete sousConteneurs_[i];
  sousConteneurs_.resize(n, nullptr);
}

}  // namespace orvane
