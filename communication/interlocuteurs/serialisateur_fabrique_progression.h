// The serialiser of a progress-factory parameter (IFabriqueProgression): the
// caller's wait-and-progress windows travel as a callback in their
// asynchronous form (IFabriqueProgressionAsync, whose every operation names
// the progress), so that the server shows and updates progress on the
// caller's screen; on the receiver the proxy of the asynchronous form is
// wrapped back into an IFabriqueProgression. Every progress operation of the
// receiver thus becomes a one-way request to the caller, served on the
// caller's side by the dispatcher that contrats/fabrique_progression.contrat
// generates for the asynchronous form.
#pragma once

#include "communication/interlocuteurs/serialisateur_callback.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

// IFabriqueProgression to and from IFabriqueProgressionAsync. Frees itself at its last release.
class TConvertisseurFabriqueProgression : public TObjetInterfacable, public IConvertisseurInterfaceAsync {
 public:
  TConvertisseurFabriqueProgression();

  // IFabriqueProgression's.
  TGUID GetGuidInterfaceSynchrone() override;
  // The factory's asynchronous form; nil for an object that is no progress factory.
  IPtr<IInterface> VersAsynchrone(IInterface* objet) override;
  // A progress factory over the asynchronous one (CreerFabriqueProgression);
  // nil for an object that does not answer IFabriqueProgressionAsync.
  IPtr<IInterface> DepuisAsynchrone(IInterface* objet) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TSerialisateurFabriqueProgression : public TSerialisateurParametreCallback {
  OV_CLASSE_SERIALISABLE(TSerialisateurFabriqueProgression, TSerialisateurParametreCallback,
                         "TSERIALISATEURFABRIQUEPROGRESSION")
  explicit TSerialisateurFabriqueProgression(bool liberationAuto = true);
  // An IFabriqueProgression parameter whose factory is called back through
  // the description of IFabriqueProgressionAsync (its generated one:
  // Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IFabriqueProgressionAsync>())).
  explicit TSerialisateurFabriqueProgression(IInfoServiceInvocable* descriptionAsync);

 protected:
  // A new TConvertisseurFabriqueProgression.
  IPtr<IConvertisseurInterfaceAsync> CreerConvertisseur() override;
};

}  // namespace orvane
