/*
 * Lets a progress factory travel as a callback by swapping it for its asynchronous form on writing
 * and wrapping that form again on reading. The serialiser only supplies the converter and the
 * interface GUID; its base class does the registration, numbering and proxy work, and calls the
 * converter at each end.
 */
#include "communication/interlocuteurs/serialisateur_fabrique_progression.h"

// Enters the generated proxy and dispatcher of IFabriqueProgressionAsync in
// every program that reads or writes progress-factory parameters.
#include "contrats/fabrique_progression_contrat.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/systeme/progression.h"

namespace orvane {

TConvertisseurFabriqueProgression::TConvertisseurFabriqueProgression() : TObjetInterfacable(true) {}

bool TConvertisseurFabriqueProgression::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConvertisseurInterfaceAsync>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TGUID TConvertisseurFabriqueProgression::GetGuidInterfaceSynchrone() { return IFabriqueProgression::IID; }

IPtr<IInterface> TConvertisseurFabriqueProgression::VersAsynchrone(IInterface* objet) {
  const IPtr<IFabriqueProgression> fabrique = Interroger<IFabriqueProgression>(objet);
  // The asynchronous form comes from the factory itself, so the object must answer
  // IFabriqueProgression first.
  if (!fabrique) return nullptr;
  const IPtr<IFabriqueProgressionAsync> asynchrone = fabrique->GetFabriqueAsync();
  return IPtr<IInterface>(asynchrone.get());
}

IPtr<IInterface> TConvertisseurFabriqueProgression::DepuisAsynchrone(IInterface* objet) {
  // The object received here is the generic proxy made by the base class's Lire, queried for the
  // asynchronous interface.
  const IPtr<IFabriqueProgressionAsync> asynchrone = Interroger<IFabriqueProgressionAsync>(objet);
  if (!asynchrone) return nullptr;
  const IPtr<IFabriqueProgression> fabrique = CreerFabriqueProgression(asynchrone.get());
  return IPtr<IInterface>(fabrique.get());
}

TSerialisateurFabriqueProgression::TSerialisateurFabriqueProgression(bool liberationAuto)
    : TSerialisateurParametreCallback(liberationAuto) {}

// Two interfaces are paired: the parameter declares the synchronous GUID, while the description is
// that of the asynchronous form. The base constructor taking only a description would declare the
// latter's GUID instead.
TSerialisateurFabriqueProgression::TSerialisateurFabriqueProgression(IInfoServiceInvocable* descriptionAsync)
    : TSerialisateurParametreCallback(IFabriqueProgression::IID, descriptionAsync) {}

// The base class keeps the result, so each serialiser creates one converter at most.
IPtr<IConvertisseurInterfaceAsync> TSerialisateurFabriqueProgression::CreerConvertisseur() {
  return IPtr<IConvertisseurInterfaceAsync>(Creer<TConvertisseurFabriqueProgression>());
}

}  // namespace orvane
