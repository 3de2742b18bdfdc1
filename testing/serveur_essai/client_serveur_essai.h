// A client of a test server, made as the console makes its connection to a
// data server: a client end point on the socket path, on a pipe name
// (\\.\pipe\…) or on 127.0.0.1:PORT, a connector and an interlocutor
// (client type 128) over it. It waits, bounded, for the server's
// declaration, then fetches the server's proxies. Every wait and every call
// is bounded by the delay; nothing is left open.
//
//   TClientServeurEssai client(attente);
//   QString raison;
//   if (!client.Connecter(u"127.0.0.1:4321"_qs, kProtocoleFluxEssai, raison)) ... // raison in French
//   client.RecupererProxies();           // raises when the call fails
//   client.Proxies().GetService<IEchoEssai>()->Echo(u"texte"_qs);
//
// Main thread only.
#pragma once

#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "foundation/base/guid.h"
#include "foundation/systeme/attente.h"
#include "serialisation/typeinfo/infos_interface.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane::test {

class TAbonneClientServeurEssai;

// How the last connection went.
enum class EtatClientServeurEssai {
  Declare,      // the server declared itself
  Injoignable,  // nobody listens there, or a bad address
  Refuse,       // the server closed the connection, or the channel failed
  Muet,         // no declaration came in time
};

class TClientServeurEssai {
 public:
  // delai: milliseconds, for the connection and for each call.
  explicit TClientServeurEssai(IAttente* attente, int32_t delai = 10000);
  ~TClientServeurEssai();
  TClientServeurEssai(const TClientServeurEssai&) = delete;
  TClientServeurEssai& operator=(const TClientServeurEssai&) = delete;

  // Connects to the target (a socket path, a pipe name, or 127.0.0.1:PORT
  // for protocol 14 only; protocol 3 goes over sequenced packets) and waits
  // for the server's declaration. False, with the reason, when the
  // connection fails, the server closes it, or no declaration comes in time.
  bool Connecter(const QString& cible, uint32_t protocole, QString& raison);
  // Fetches the server's proxies (the verification is called once) into
  // Proxies(). Raises when a call fails. After Connecter only.
  void RecupererProxies();
  EtatClientServeurEssai Etat() const { return FEtat; }
  TListeProxiesServicesInvocables& Proxies() { return FProxies; }
  // The proxy of the server's service I, made on this side without
  // fetching the server's proxies, so that one call is one request. After
  // Connecter only.
  template <class I>
  IPtr<I> ProxyLocal() {
    AjouterProxyLocal(InfosInterfaceDe<I>());
    return FProxies.GetService<I>();
  }
  // The first error that the connection's channel reported, or its close reason.
  const QString& Erreur() const;
  // Interrupts the calls that wait now, as the user does.
  void Interrompre(const QString& message);
  // The server's interlocutor, as its declaration named it.
  const TGUID& IdServeur() const { return FIdServeur; }
  const IPtr<TInterlocuteurServiceCommunication>& Interlocuteur() const { return FInterlocuteur; }
  // Keeps the main loop running until the predicate holds (true) or the
  // delay has passed (false).
  bool AttendreQue(const std::function<bool()>& predicat);
  // Drops the proxies and closes the connection; also at destruction.
  void Deconnecter();

 private:
  void AjouterProxyLocal(const TInfosInterface* infos);

  IPtr<IAttente> FAttente;
  int32_t FDelai;
  IPtr<TTimeoutInterlocuteur> FLimite;
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TAbonneClientServeurEssai> FAbonne;
  IPtr<TInterlocuteurServiceCommunication> FInterlocuteur;
  IPtr<IInvocateurService> FInvocateur;
  TListeProxiesServicesInvocables FProxies;
  TGUID FIdServeur;
  EtatClientServeurEssai FEtat = EtatClientServeurEssai::Injoignable;
};

}  // namespace orvane::test
