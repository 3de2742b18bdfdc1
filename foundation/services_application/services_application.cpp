#include "foundation/services_application/services_application.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

struct Enregistrement {
  IPtr<IServiceOrvane> service;
  TypeDeclencheurServiceInterne declencheur;
  TypePrioriteServiceInterne priorite;
};

std::vector<Enregistrement>& Registre() {
  static std::vector<Enregistrement> registre;
  return registre;
}

}  // namespace

TServiceOrvaneNonReentrant::TServiceOrvaneNonReentrant(bool libererAuDernierRelachement)
    : TObjetInterfacable(libererAuDernierRelachement) {}

bool TServiceOrvaneNonReentrant::Entrer() {
  if (entrees_ != 0) return false;
  entrees_ = 1;
  return true;
}

void TServiceOrvaneNonReentrant::Sortir() { --entrees_; }

bool TServiceOrvaneNonReentrant::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TServicesApplication::Enregistrer(IServiceOrvane* service, TypeDeclencheurServiceInterne declencheur,
                                       TypePrioriteServiceInterne priorite) {
  if (!service) return;
  Registre().push_back({IPtr<IServiceOrvane>(service), declencheur, priorite});
}

bool TServicesApplication::Retirer(IServiceOrvane* service) {
  std::vector<Enregistrement>& registre = Registre();
  // The references are dropped after the registry is consistent again:
  // a release may free the service, whose destruction may use the registry.
  std::vector<Enregistrement> retires;
  const auto debut = std::stable_partition(registre.begin(), registre.end(),
                                           [service](const Enregistrement& e) { return e.service.get() != service; });
  std::move(debut, registre.end(), std::back_inserter(retires));
  registre.erase(debut, registre.end());
  return !retires.empty();
}

bool TServicesApplication::Invoquer(TypeDeclencheurServiceInterne declencheur) {
  // A snapshot, counted: a run may register or remove services.
  std::vector<IPtr<IServiceOrvane>> aLancer;
  for (TypePrioriteServiceInterne priorite : {psiEnPremier, psiIndifferent, psiEnDernier}) {
    for (const Enregistrement& e : Registre())
      if (e.declencheur == declencheur && e.priorite == priorite) aLancer.push_back(e.service);
  }
  bool termine = true;
  for (const IPtr<IServiceOrvane>& service : aLancer) {
    bool entre = false;
    try {
      if (!service->GetActif() || !service->Entrer()) continue;
      entre = true;
      if (!service->Executer()) termine = false;
    } catch (...) {
      // The service's own failure; the others still run.
    }
    if (entre) {
      try {
        service->Sortir();
      } catch (...) {
      }
    }
  }
  return termine;
}

}  // namespace orvane
