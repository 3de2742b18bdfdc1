/*
 * Keeps one process-wide set of pointer tables indexed by protocol value and hands out references
 * to the slots, so that the same accessor serves to read and to install. Each accessor checks its
 * indices before it asks for the tables, which are built on first need. Creating a parameter set
 * goes through its protocol's slot and answers nil for an unknown protocol, where the accessors
 * raise.
 */
#include "delegation/fabrique_delegation_authentification.h"

#include "foundation/base/exceptions.h"

#include <array>
#include <memory>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SProtocoleDelegationInconnu, "Protocole de délégation inconnu : %d");

namespace {

// The protocol's value is itself the index, so SAML 2, value 4, takes the last of the five slots.
constexpr size_t kNombreProtocoles = 5;
constexpr size_t kNombreClients = 2;

struct TablesFabrique {
  std::array<IPtr<IInstanciateurParametresDelegationAuthentification>, kNombreProtocoles> parametres;
  std::array<std::array<IPtr<IInstanciateurClientAuthentification>, kNombreClients>, kNombreProtocoles> clients;
  std::array<IPtr<IAccesseurEspacesModesDeLogin>, kNombreProtocoles> accesseurs;
};

// Created on first use, freed by the finalisation.
TablesFabrique* g_tables = nullptr;

TablesFabrique& Tables() {
  if (!g_tables) {
    g_tables = new TablesFabrique;
    // Registered once per set of tables: an access after Finaliser builds a new, empty set and
    // registers again.
    TClasseFinalisable::Recenser<TFabriqueDelegationAuthentification>(cfFinalisationPrecoce);
  }
  return *g_tables;
}

// The unsigned cast lets one comparison cover both ends: 4 passes, 5 fails, and a negative value
// becomes huge and fails too.
bool EstProtocole(TypeDelegationAuthentification protocole) {
  return static_cast<size_t>(protocole) < kNombreProtocoles;
}

size_t Indice(TypeDelegationAuthentification protocole) {
  if (!EstProtocole(protocole)) throw ERangeError(SProtocoleDelegationInconnu, {static_cast<int>(protocole)});
  return static_cast<size_t>(protocole);
}

}  // namespace

IPtr<IParametresDelegationAuthentification> TFabriqueDelegationAuthentification::InstancierParametres(
    TypeDelegationAuthentification delegation, const TGUID& idParametres, const QString& nom,
    const TGUID& idSourceIdentifiant) {
  // Tested here because InstanciateurParametres would raise ERangeError for the same value.
  if (!EstProtocole(delegation)) return nullptr;
  // Held for the call: a slot emptied meanwhile does not free it.
  const IPtr<IInstanciateurParametresDelegationAuthentification> instanciateur = InstanciateurParametres(delegation);
  if (!instanciateur) return nullptr;
  return instanciateur->Instancier(idParametres, nom, idSourceIdentifiant);
}

IPtr<IInstanciateurParametresDelegationAuthentification>& TFabriqueDelegationAuthentification::InstanciateurParametres(
    TypeDelegationAuthentification delegation) {
  const size_t i = Indice(delegation);
  // The reference points into the tables, so it must not be kept beyond Finaliser.
  return Tables().parametres[i];
}

IPtr<IInstanciateurClientAuthentification>& TFabriqueDelegationAuthentification::InstanciateurClient(
    TypeDelegationAuthentification delegation, TypeDelegationClient client) {
  const size_t i = Indice(delegation);
  const auto c = static_cast<size_t>(client);
  if (c >= kNombreClients) throw ERangeError(SProtocoleDelegationInconnu, {static_cast<int>(delegation)});
  return Tables().clients[i][c];
}

IPtr<IAccesseurEspacesModesDeLogin>& TFabriqueDelegationAuthentification::AccesseurEspaces(
    TypeDelegationAuthentification delegation) {
  const size_t i = Indice(delegation);
  return Tables().accesseurs[i];
}

void TFabriqueDelegationAuthentification::Finaliser() {
  // Taken out first: a release that reaches the tables finds them gone.
  const std::unique_ptr<TablesFabrique> tables(std::exchange(g_tables, nullptr));
}

}  // namespace orvane
