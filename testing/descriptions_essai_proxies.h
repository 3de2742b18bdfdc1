// The descriptions of the shared test contract as a server serves them:
// the parameters that lend an object to the server read it through the
// link's serialisers, so that the server calls the caller back.
//
//   IPtr<IInfoServiceInvocable> d = DescriptionEssaiProxiesServie(0x100);
//
// autorisations is added to the special authorisations of the service and
// of what it calls back (0x100: both under the link's fixed key).
// Main thread only, like the descriptions they build.
#pragma once

#include "communication/interlocuteurs/serialisateur_callback.h"
#include "communication/interlocuteurs/serialisateur_fabrique_progression.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/contrats/essai_proxies_contrat.h"

#include <cstdint>

namespace orvane::test {

// IEssaiProxies::Rappeler and IEssaiProgression::Progresser.
inline constexpr int32_t kMethodeRappelerEssai = 11;
inline constexpr int32_t kMethodeProgresserEssai = 3;

template <class I>
IPtr<IInfoServiceInvocable> DescriptionEssai(int32_t autorisations) {
  IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>()));
  d->SetAutorisationsSpeciales(d->GetAutorisationsSpeciales() | autorisations);
  return d;
}

// IEssaiProxies with the callback serialiser on Rappeler's Rappel.
inline IPtr<IInfoServiceInvocable> DescriptionEssaiProxiesServie(int32_t autorisations = 0) {
  IPtr<IInfoServiceInvocable> d = DescriptionEssai<IEssaiProxies>(autorisations);
  const IPtr<IInfoServiceInvocable> rappel = DescriptionEssai<IEssaiRappel>(autorisations);
  d->GetMethode(kMethodeRappelerEssai)
      ->GetParametre(0)
      ->SetSerialisateur(Creer<TSerialisateurParametreCallback>(rappel.get()));
  return d;
}

// IEssaiProgression with the progress factory serialiser on Progresser's Fabrique.
inline IPtr<IInfoServiceInvocable> DescriptionEssaiProgressionServie(int32_t autorisations = 0) {
  IPtr<IInfoServiceInvocable> d = DescriptionEssai<IEssaiProgression>(autorisations);
  const IPtr<IInfoServiceInvocable> fenetres = DescriptionEssai<IFabriqueProgressionAsync>(autorisations);
  d->GetMethode(kMethodeProgresserEssai)
      ->GetParametre(0)
      ->SetSerialisateur(Creer<TSerialisateurFabriqueProgression>(fenetres.get()));
  return d;
}

}  // namespace orvane::test
