/*
 * Converts the raw object built by a derived factory into a counted interface reference, freeing
 * it at once when it has no IInterface to be held by.
 */
#include "serialisation/metadata/instanciateur.h"

namespace orvane {

TCustomInstanciateur::TCustomInstanciateur(const TDescripteurClasse* classe)
    : TObjetInterfacable(true), classe_(classe) {}

IPtr<IInterface> TCustomInstanciateur::InstancierInterface() {
  TObject* objet = Instancier();
  if (!objet) return nullptr;
  auto* interface = dynamic_cast<IInterface*>(objet);
  if (!interface) {
    objet->Free();
    return nullptr;
  }
  // Taken before Liberer, so that the object already has a counted holder when its creator's hold
  // is given up.
  IPtr<IInterface> resultat(interface);
  // Only the interface reference holds the object now: it goes with it.
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet)) interfacable->Liberer();
  return resultat;
}

bool TCustomInstanciateur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
