/*
 * Holds what the proxies have in common: their written form, their trace form and the forwarding
 * of a call to the invoker. A derived proxy passes its parameter bytes to AppelerInvocateur, which
 * adds the service GUID and the one-way flag kept here, so an invoker has to be set before the
 * first call.
 */
#include "communication/services/proxy_service_invocable_base.h"

#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/elements_trace.h"

namespace orvane {

TProxyServiceInvocable::TProxyServiceInvocable(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}

TProxyServiceInvocable::TProxyServiceInvocable(const TGUID& guidService, int32_t typesDeClients,
                                               bool asynchronePossible)
    : TObjetSerialisable(true),
      FGuidService(guidService),
      FTypesDeClients(typesDeClients),
      FAsynchronePossible(asynchronePossible) {}

void TProxyServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Fields carry no names, so Deserialiser must read the same ones in the same order: base part,
  // GUID, boolean.
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireGUID(FGuidService);
  formateur->EcrireBooleen(FAsynchronePossible);
}

void TProxyServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The client types are not read: a proxy made by the virtual constructor keeps -1, which shares
  // a bit with every nonzero client type.
  TObjetSerialisable::Deserialiser(formateur, format);
  FGuidService = formateur->LireGUID();
  FAsynchronePossible = formateur->LireBooleen();
}

void TProxyServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation) {
  EcrireElementChaine(formateur, "Classe", ClassName());
  EcrireElementChaine(formateur, "Service", FGuidService.ToString());
  EcrireElementBooleen(formateur, "AsynchronePossible", FAsynchronePossible);
}

void TProxyServiceInvocable::AppelerInvocateur(QByteArray& resultat, int32_t indiceMethode, QByteArray& parametres,
                                               int32_t autorisations) {
  if (!FInvocateur) throw Exception(SProxySansInvocateur, {FGuidService.ToString()});
  FInvocateur->Invoquer(resultat, FGuidService, indiceMethode, parametres, autorisations, FAsynchronePossible);
  // Reached only when Invoquer returns; if it raises, the caller still has its parameter bytes.
  parametres.clear();
}

bool TProxyServiceInvocable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IProxyServiceInvocable, IFSPourTrace>(this, iid, objet) ||
         TObjetSerialisable::GetInterface(iid, objet);
}

}  // namespace orvane
