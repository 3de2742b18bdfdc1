// The invokers through which the proxies of an interlocutor's services send
// their calls. The service invoker sends a request to one target and, unless
// the call is one-way, waits for the answer through the application's wait
// (the main loop keeps running, so calls may nest); the callback invoker
// sends calls back, on the exchange number of a callback object, to the
// interlocutor that lent it; the notification invoker sends one-way calls to
// every identifier under which the interlocutor is reached as an image.
//
//   IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
//       Creer<TFabriqueInvocateursInterlocuteurs>(128, attente, patience));
//   IPtr<IInvocateurService> inv = fabrique->CreerInvocateur(interlocuteur, idServeur, 0, 0);
//   inv->Invoquer(resultat, guidService, 3, parametres, 0, false);   // waits for the answer
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/services/fabrique_invocateurs_interlocuteurs.h"
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "communication/services/gestionnaire_reponses_services_invocables.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/services/autorisations_message.h"
#include "contrats/invocateur_service.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/reserve_blocs.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvane {

OV_TEXTE_RESSOURCE(SAttenteInterrompueAvantReponse, "L'attente a été interrompue avant d'obtenir une réponse.");

// A call whose wait cannot be interrupted by the application's stop.
inline constexpr int32_t AutorisationNonInterruptible = MotAutorisations(TAutorisation::NonInterruptible);
// The period of a wait watched by a waiting-exchange watcher, in milliseconds.
inline constexpr int64_t kPeriodeAttenteSurveillee = 500;

// A subscriber that a caller waits on until its answer arrives.
class IAbonneReponseServiceInvocableSynchrone : public IAbonneReponseServiceInvocable {
 public:
  OV_INTERFACE(IAbonneReponseServiceInvocableSynchrone, IAbonneReponseServiceInvocable,
               "{3C235B00-66C8-4407-A9F0-4DA88E6A3BC0}")
  // Waits through the wait, woken at least every periode milliseconds (0:
  // only when woken), until the exchange is over; then raises the exception
  // answered, or EAbort when the wait was interrupted, or gives the result.
  virtual void AttendreReponse(QByteArray& resultat, IAttente* attente, int64_t periode) = 0;
};

// Frees itself at its last release.
class TAbonneReponseServiceInvocableSynchrone : public TObjetInterfacable,
                                                public IAbonneReponseServiceInvocableSynchrone,
                                                public IConditionFinDAttente,
                                                public TAllocationRecyclee<TAbonneReponseServiceInvocableSynchrone> {
 public:
  explicit TAbonneReponseServiceInvocableSynchrone(bool interruptible);

  // Keeps the bytes.
  void SurReponse(int32_t indiceMethode, IInterface* contexteSerialisation, const QByteArray& octets,
                  int32_t autorisations) override;
  // Keeps the exception, to raise in the caller.
  void SurException(std::unique_ptr<Exception> exception) override;
  // Once: finished; with lever and no exception kept, a plain Exception with the message.
  void Terminer(bool lever, const QString& message) override;
  void AttendreReponse(QByteArray& resultat, IAttente* attente, int64_t periode) override;
  // With the application stopping, an interruptible unfinished exchange ends interrupted.
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FInterruptible;
  bool FInterrompu = false;
  bool FTermine = false;
  QByteArray FOctets;
  std::unique_ptr<Exception> FException;
};

// The base of the invokers: the interlocutor, the client type, and the
// Boolean fixed at creation. Frees itself at its last release.
class TInvocateurInterlocuteur : public TObjetInterfacable, public IInvocateurService {
 public:
  TInvocateurInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient, bool indicateurCreation);

  int32_t GetTypeDeClient() override { return FTypeDeClient; }
  bool GetIndicateurCreation() override { return FIndicateurCreation; }
  IPtr<IInterface> GetContexteSerialisation() override;

  IInterlocuteur* Interlocuteur() const { return FInterlocuteur.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  IPtr<IInterlocuteur> FInterlocuteur;

 private:
  int32_t FTypeDeClient;
  bool FIndicateurCreation;
};

// Sends requests to one target and waits for their answers.
class TInvocateurServiceInterlocuteur : public TInvocateurInterlocuteur {
 public:
  // attente: how the call waits; gestionAttente (optional): told when each
  // exchange begins and ends.
  TInvocateurServiceInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient, const TGUID& idCible,
                                  IAttente* attente, IGestionAttenteMaxInterlocuteur* gestionAttente);

  // One-way: sent with number 0, nothing registered, no result. Otherwise a
  // synchronous subscriber takes a number, the request goes out and the call
  // waits for the answer; the watcher sees the exchange end whatever happens.
  // The parameters are sent on as they are and left empty.
  void Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode, QByteArray& parametres,
                int32_t autorisations, bool sensUnique) override;

  const TGUID& IdCible() const { return FIdCible; }

 private:
  TGUID FIdCible;
  IPtr<IAttente> FAttente;
  IPtr<IGestionAttenteMaxInterlocuteur> FGestionAttente;
};

class TAbonneInterlocuteurPourCallback;

// Sends the calls of a callback object back to the interlocutor that lent
// it, on its exchange number; never waits. Destroyed while its target is
// still there, it tells the target to forget the callback.
class TInvocateurCallbackInterlocuteur : public TInvocateurInterlocuteur {
 public:
  // autorisations gets AutorisationSansReponse and AutorisationRoutageSilencieux.
  TInvocateurCallbackInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient, const TGUID& idCible,
                                   int32_t numeroEchange, int32_t autorisations);
  ~TInvocateurCallbackInterlocuteur() override;

  // Raises "Le canal de communication a été fermé." once the target is gone.
  // The parameters are sent on as they are and left empty.
  void Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode, QByteArray& parametres,
                int32_t autorisations, bool sensUnique) override;

  bool CibleDisparue() const { return FCibleDisparue; }
  int32_t Autorisations() const { return FAutorisations; }

 private:
  friend class TAbonneInterlocuteurPourCallback;

  TGUID FIdCible;
  int32_t FNumeroEchange;
  int32_t FAutorisations;
  bool FCibleDisparue = false;
  IPtr<TAbonneInterlocuteurPourCallback> FAbonne;
};

// Sends one-way calls to every image identifier of the interlocutor that
// AutoriserEnvoiNotification accepts.
class TInvocateurNotificationInterlocuteur : public TInvocateurInterlocuteur {
 public:
  TInvocateurNotificationInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient);

  // With AutorisationNotificationReservee the designated target is cleared
  // afterwards, even when sending failed. The result is always empty.
  void Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode, QByteArray& parametres,
                int32_t autorisations, bool sensUnique) override;
};

IPtr<IInvocateurService> CreerInvocateurNotification(IInterlocuteur* interlocuteur, int32_t typeDeClient);

// Makes the invokers of a connection: callback invokers for callback
// exchanges, service invokers (with its client type, wait and watcher)
// otherwise. Frees itself at its last release.
class TFabriqueInvocateursInterlocuteurs : public TObjetInterfacable, public IFabriqueInvocateursInterlocuteurs {
 public:
  TFabriqueInvocateursInterlocuteurs(int32_t typeDeClient, IAttente* attente,
                                     IGestionAttenteMaxInterlocuteur* gestionAttente);

  IPtr<IInvocateurService> CreerInvocateur(IInterlocuteur* interlocuteur, const TGUID& idCible, int32_t numeroEchange,
                                           int32_t autorisations) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FTypeDeClient;
  IPtr<IAttente> FAttente;
  IPtr<IGestionAttenteMaxInterlocuteur> FGestionAttente;
};

}  // namespace orvane
