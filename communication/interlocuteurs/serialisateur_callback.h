// The serialiser of a callback parameter: an interface object that the
// caller lends to the service for the length of an exchange, and that the
// service calls back. The object stays with the caller: it is registered in
// the caller's interlocutor as a pending exchange, whose number travels; the
// receiver gets a generic proxy of the callback interface whose invoker
// (made by its interlocutor's invoker factory) sends every call back under
// that number. When the receiver's proxy and its invoker go, the invoker
// ends the exchange and the caller's interlocutor lets the object go.
//
// The serialiser travels inside the descriptions of the services that use
// it, with the callback interface's description; the interlocutor and the
// invoker factory are taken from the serialisation context ("Interlocuteur")
// when it is read. A converter may turn the object into another form for the
// journey (and back on the other side).
//
// Main thread only.
#pragma once

#include "communication/services/fabrique_invocateurs_interlocuteurs.h"
#include "communication/services/gestionnaire_reponses_services_invocables.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/services/autorisations_message.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/services_invocables/info_service.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SCallbackSansInterlocuteur,
                   "Paramètre de rappel illisible : le contexte de sérialisation ne désigne pas d'interlocuteur.");
OV_TEXTE_RESSOURCE(SCallbackSansFabrique,
                   "Paramètre de rappel illisible : l'interlocuteur n'a pas de fabrique d'invocateurs.");

// The options bit of a call made on a callback object.
inline constexpr int32_t AutorisationAppelCallback = MotAutorisations(TAutorisation::AppelCallback);
// The client types of the proxies of callback objects.
inline constexpr int32_t TypesClientsCallback = static_cast<int32_t>(0x80000000u);

// Turns an object into the form in which it travels, and back.
class IConvertisseurInterfaceAsync : public virtual IInterface {
 public:
  OV_INTERFACE(IConvertisseurInterfaceAsync, IInterface, "{C8560DD3-2212-4595-83E8-9DA8DAEB0A5D}")
  // The GUID of the interface that the parameter declares.
  virtual TGUID GetGuidInterfaceSynchrone() = 0;
  // The travelling form of an object of that interface.
  virtual IPtr<IInterface> VersAsynchrone(IInterface* objet) = 0;
  // An object of that interface over the travelling form received.
  virtual IPtr<IInterface> DepuisAsynchrone(IInterface* objet) = 0;
};

// Where the calls of the receiver's proxy arrive on the caller's side: each
// runs on the callback object through the proxy (its result dropped, its
// exception raised to the interlocutor); the end of the exchange releases
// the proxy, and with it the object. Frees itself at its last release.
class TAbonneReponseCallback : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
 public:
  explicit TAbonneReponseCallback(IProxyServiceInvocable* proxy);

  void SurReponse(int32_t indiceMethode, IInterface* contexteSerialisation, const QByteArray& octets,
                  int32_t autorisations) override;
  // No effect.
  void SurException(std::unique_ptr<Exception> exception) override;
  void Terminer(bool lever, const QString& message) override;

  IPtr<IProxyServiceInvocable> GetProxy() const { return FProxy; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IProxyServiceInvocable> FProxy;
};

// The callback exchanges that the parameters of one call registered, so that
// a failed call ends those that the peer has not ended: a peer that refuses
// a request before reading its parameters never makes the proxies whose
// release would end them. It collects, on its thread, what
// TSerialisateurParametreCallback::Ecrire registers while it is the
// innermost collection alive and not stopped.
//
//   TRappelsEnregistresAppel rappels;
//   ... write the parameters ...
//   rappels.Arreter();                  // the wait for the answer serves other calls
//   ... on failure: rappels.Interrompre();
class TRappelsEnregistresAppel {
 public:
  TRappelsEnregistresAppel();
  TRappelsEnregistresAppel(const TRappelsEnregistresAppel&) = delete;
  TRappelsEnregistresAppel& operator=(const TRappelsEnregistresAppel&) = delete;
  ~TRappelsEnregistresAppel();

  // Stops collecting.
  void Arreter();
  // Ends every exchange collected that is still pending, releasing its object.
  void Interrompre() noexcept;
  // Called by the callback serialiser for each exchange it registers.
  static void Noter(IGestionnaireReponsesServicesInvocables* gestionnaire, int32_t numero,
                    TAbonneReponseCallback* abonne);

 private:
  struct Rappel {
    IPtr<IGestionnaireReponsesServicesInvocables> gestionnaire;
    int32_t numero = 0;
    IPtr<TAbonneReponseCallback> abonne;
  };
  std::vector<Rappel> FRappels;
  TRappelsEnregistresAppel* FPrecedente = nullptr;
  bool FActive = true;
};

class TSerialisateurParametreCallback : public TSerialisateurParametreInterface {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreCallback, TSerialisateurParametreInterface,
                         "TSERIALISATEURPARAMETRECALLBACK")
  explicit TSerialisateurParametreCallback(bool liberationAuto = true);
  // The parameter's interface is the callback description's.
  explicit TSerialisateurParametreCallback(IInfoServiceInvocable* descriptionCallback);
  // A parameter of the interface guidInterface whose objects travel in the
  // form that the callback description describes (through the converter).
  TSerialisateurParametreCallback(const TGUID& guidInterface, IInfoServiceInvocable* descriptionCallback);

  IPtr<IInfoServiceInvocable> GetInfoService() const { return FInfoService; }

  // Not in place: 0 for nil; otherwise a proxy of the description (client
  // types 0x80000000, one-way) whose service object is the object (in its
  // travelling form with a converter), registered with the interlocutor's
  // pending responses, and the number it gets. In place: nothing.
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  // Not in place: the number; 0 gives nil, any other a proxy of the
  // description that calls back through a callback invoker for the calling
  // interlocutor and that number (in the declared form with a converter).
  // Raises when the context names no interlocutor or the serialiser has no
  // invoker factory. In place: nothing.
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;

  // The inherited fields, then the description in its own form; reading
  // then takes the interlocutor's invoker factory from the context.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The inherited elements, then an element "InfoService" with the description.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  // The converter of the objects of this parameter: none here.
  virtual IPtr<IConvertisseurInterfaceAsync> CreerConvertisseur();

 private:
  // The class's converter, made on first use.
  IConvertisseurInterfaceAsync* Convertisseur();

  IPtr<IInfoServiceInvocable> FInfoService;
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique;
  IPtr<IConvertisseurInterfaceAsync> FConvertisseur;
  bool FConvertisseurFait = false;
};

}  // namespace orvane
