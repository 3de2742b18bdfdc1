/*
 * Turns calls on a described interface into requests, and requests back into calls. On the calling
 * side the hub passes the method number and the argument frame to the proxy, whose InvoquerMethode
 * has the in-values written, sends them through the invoker and has the out-values read back. On
 * the serving side Executer does the reverse and dispatches on the local service object. Both
 * directions rest on FInfoService and FFormat, so the description must be set before either is
 * used.
 */
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"

#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/interlocuteurs/serialisateur_callback.h"
#include "communication/interlocuteurs/serialisateur_fabrique_progression.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/appel_service.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"

namespace orvane {

// Parameters and results are written where a body's header fits before them.
static_assert(kPlaceAvantCorps >= kTailleEnteteRequete && kPlaceAvantCorps >= kTailleEnteteReponse);

namespace {

OV_TEXTE_RESSOURCE(SProxySansObjetService, "Le service %s n'a pas d'objet de service sur ce poste.");

}  // namespace

// --- TConcentrateurServiceInvocable ----------------------------------------------

TConcentrateurServiceInvocable::TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable* proxy)
    : TConcentrateurDInterface(false), FProxy(proxy) {}

int32_t TConcentrateurServiceInvocable::InvoquerMethode(int32_t numero, uint8_t* trame) {
  if (numero < 3) return TConcentrateurDInterface::InvoquerMethode(numero, trame);
  FProxy->InvoquerMethode(numero, trame);
  return Description()->GetMethode(numero)->TaillePile();
}

// The description is tested first because a proxy made by the virtual constructor has none until
// it is read. Any GUID other than the described one is refused here, whatever the base could
// answer.
bool TConcentrateurServiceInvocable::InterfaceDecrite(const TGUID& iid, void** objet) {
  return Description() && iid == Description()->GetGuidService() && TConcentrateurDInterface::GetInterface(iid, objet);
}

// --- TProxyGeneriqueServiceInvocable ---------------------------------------------

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(bool liberationAuto)
    : TProxyServiceInvocable(liberationAuto), FFormat(TFSTout::Classe()) {
  CreerConcentrateur();
}

// The GUID is read from description before the body runs, so it must not be null. The hub has to
// exist before SetInfoService, which uses it.
TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(IInfoServiceInvocable* description,
                                                                 int32_t typesDeClients, bool asynchronePossible,
                                                                 TypeClasseFormatSerialisation format)
    : TProxyServiceInvocable(description->GetGuidService(), typesDeClients, asynchronePossible),
      FFormat(format ? format : TFSTout::Classe()) {
  CreerConcentrateur();
  SetInfoService(description);
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() {
  if (FConcentrateur) FConcentrateur->Free();
}

void TProxyGeneriqueServiceInvocable::CreerConcentrateur() {
  FConcentrateur = Creer<TConcentrateurServiceInvocable>(this);
  FConcentrateur->SetConteneur(static_cast<IProxyServiceInvocable*>(this), true);
}

// The hub goes first: if it throws on a description, FInfoService keeps its earlier value.
void TProxyGeneriqueServiceInvocable::SetInfoService(IInfoServiceInvocable* description) {
  FConcentrateur->GenererInterface(description);
  FInfoService = description;
}

bool TProxyGeneriqueServiceInvocable::GetInterface(const TGUID& iid, void** objet) {
  return TProxyServiceInvocable::GetInterface(iid, objet) ||
         RepondreInterfaces<IAvecInfoServiceInvocable>(this, iid, objet) ||
         (iid == GetGuidService() && FConcentrateur->InterfaceDecrite(iid, objet));
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::Serialiser(formateur, format);
  format->Serialiser(FInfoService.get(), formateur);
}

// Reads in the order in which Serialiser writes. The description goes into a new object, so one
// already handed out by GetInfoService is not altered, and a reading that throws leaves the
// earlier description and format in place.
void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::Deserialiser(formateur, format);
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocable>());
  format->Deserialiser(description.get(), formateur);
  SetInfoService(description.get());
  FFormat = format;
}

void TProxyGeneriqueServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::SerialiserPourTrace(formateur, format);
  if (FInfoService) format->Serialiser(FInfoService.get(), formateur);
}

bool TProxyGeneriqueServiceInvocable::AppelSensUniquePossible() {
  return FInfoService && FInfoService->EstSansSortie(true);
}

// The invoker is fetched before anything is written, since its context serves the serialisation of
// the values. The lambda is the exchange in the middle: it receives the written in-values and
// returns the bytes from which the out-values are read.
void TProxyGeneriqueServiceInvocable::InvoquerMethode(int32_t numero, uint8_t* trame) {
  const IPtr<IInvocateurService> invocateur = GetInvocateur();
  if (!invocateur) throw Exception(SProxySansInvocateur, {GetGuidService().ToString()});
  const IPtr<IInterface> contexte = invocateur->GetContexteSerialisation();
  // A failed call ends the callbacks that its parameters lent and that the
  // peer has not ended (it may have refused the request unread).
  TRappelsEnregistresAppel rappels;
  try {
    AppelerMethodeService(
        FInfoService.get(), numero, trame,
        [&](int32_t n, QByteArray parametres, int32_t autorisations) {
          // The in-values are already written at this point, so the recording ends before the
          // exchange: callbacks registered while it runs are not parameters of this call.
          rappels.Arreter();
          QByteArray resultat;
          AppelerInvocateur(resultat, n, parametres, autorisations);
          return resultat;
        },
        contexte.get(), FFormat);
  } catch (...) {
    rappels.Interrompre();
    throw;
  }
}

// The local reference keeps the service object alive until the method has returned, even if the
// proxy lets go of it meanwhile. The security options arrive with the request and are checked
// against the description, with the bits of MasqueOptionsSecuriteIgnorees left out.
QByteArray TProxyGeneriqueServiceInvocable::Executer(int32_t indiceMethode, IInterface* contexteSerialisation,
                                                     const QByteArray& parametres, int32_t autorisations) {
  const IPtr<IInterface> objet = GetObjetService();
  if (!objet) throw Exception(SProxySansObjetService, {GetGuidService().ToString()});
  // The object must answer the service's interface; the reference that the
  // query counted is the object's own count, given back at once.
  AsInterface(objet.get(), GetGuidService());
  objet->_Release();
  // The concentrator holds the same description and its registry entry.
  return ExecuterMethodeService(
      FInfoService.get(), indiceMethode, parametres, autorisations,
      [&](int32_t n, uint8_t* trame) { FConcentrateur->DistribuerSurInterface(objet.get(), n, trame); },
      contexteSerialisation, FFormat, MasqueOptionsSecuriteIgnorees);
}

void DeclarerMetaInfosProxiesServicesInvocables() {
  TProxyGeneriqueServiceInvocable::DeclarerMetaInfoClasse();
  DeclarerMetaInfosSerialisateursParametres();
  TSerialisateurParametreCallback::DeclarerMetaInfoClasse();
  TSerialisateurFabriqueProgression::DeclarerMetaInfoClasse();
}

}  // namespace orvane
