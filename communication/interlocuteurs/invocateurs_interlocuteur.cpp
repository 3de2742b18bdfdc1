/*
 * Turns calls to service methods into requests sent through an interlocutor, in three ways: a call
 * that can wait for its answer, a callback tied to an existing exchange, and a notification sent
 * to several targets. A waiting call registers a subscriber with the interlocutor's response
 * manager, sends its request, then waits with that subscriber as the end condition; it ends with
 * the bytes received or with an exception. The factory chooses between the first two by the
 * exchange number, while notification invokers have their own creation function. Callback invokers
 * also watch for the loss of their target, through a small subscriber that points back to them.
 */
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"

#include "foundation/base/exceptions.h"

#include <utility>

namespace orvane {

TAbonneReponseServiceInvocableSynchrone::TAbonneReponseServiceInvocableSynchrone(bool interruptible)
    : TObjetInterfacable(true), FInterruptible(interruptible) {}

// One object plays both parts: the response manager sees the subscriber that receives the answer,
// and the wait sees the condition that it polls.
bool TAbonneReponseServiceInvocableSynchrone::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneReponseServiceInvocableSynchrone, IConditionFinDAttente>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Only stores the bytes. The wait goes on until Terminer sets FTermine, so an answer alone does
// not wake the caller.
void TAbonneReponseServiceInvocableSynchrone::SurReponse(int32_t, IInterface*, const QByteArray& octets, int32_t) {
  FOctets = octets;
}

void TAbonneReponseServiceInvocableSynchrone::SurException(std::unique_ptr<Exception> exception) {
  FException = std::move(exception);
}

// The first ending wins: after a stop request has ended the wait, a late call changes nothing.
// With lever set, the message becomes an exception only if none was received, so SurException
// followed by Terminer(true, "x") still raises the received one.
void TAbonneReponseServiceInvocableSynchrone::Terminer(bool lever, const QString& message) {
  if (FTermine) return;
  FTermine = true;
  if (lever && !FException) FException = std::make_unique<Exception>(message);
}

// A stop request ends the wait only when the call is interruptible and not yet finished; an answer
// already completed is therefore returned even if the stop comes at the same moment. Setting
// FTermine here also makes a later Terminer do nothing.
bool TAbonneReponseServiceInvocableSynchrone::EstAtteinte(bool arretDemande, bool) {
  if (arretDemande && FInterruptible && !FTermine) {
    FInterrompu = true;
    FTermine = true;
  }
  return FTermine;
}

// Serves one call: the exception or the bytes are moved out. A stored exception comes before the
// interruption, and the bytes are handed over only when there is neither, so resultat keeps its
// former content on failure.
void TAbonneReponseServiceInvocableSynchrone::AttendreReponse(QByteArray& resultat, IAttente* attente,
                                                              int64_t periode) {
  // The fields are read after the wait, during which the other holders may let go of this object.
  const IPtr<IAbonneReponseServiceInvocableSynchrone> garde(this);
  attente->Attendre(this, periode);
  if (FException) {
    const std::unique_ptr<Exception> exception = std::move(FException);
    exception->Relever();
  }
  if (FInterrompu) throw EAbort(SAttenteInterrompueAvantReponse);
  resultat = std::move(FOctets);
}

TInvocateurInterlocuteur::TInvocateurInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient,
                                                   bool indicateurCreation)
    : TObjetInterfacable(true),
      FInterlocuteur(interlocuteur),
      FTypeDeClient(typeDeClient),
      FIndicateurCreation(indicateurCreation) {}

bool TInvocateurInterlocuteur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInvocateurService>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IInterface> TInvocateurInterlocuteur::GetContexteSerialisation() {
  return FInterlocuteur->GetContexteSerialisation();
}

TInvocateurServiceInterlocuteur::TInvocateurServiceInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient,
                                                                 const TGUID& idCible, IAttente* attente,
                                                                 IGestionAttenteMaxInterlocuteur* gestionAttente)
    : TInvocateurInterlocuteur(interlocuteur, typeDeClient, false),
      FIdCible(idCible),
      FAttente(attente),
      FGestionAttente(gestionAttente) {}

// A one-way call sends exchange number 0, registers nothing and returns an empty result. Otherwise
// the response manager gives the number that links the answer to its subscriber, and the call
// blocks until that subscriber is finished.
void TInvocateurServiceInterlocuteur::Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode,
                                               QByteArray& parametres, int32_t autorisations, bool sensUnique) {
  const IPtr<IInvocateurService> garde(this);
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  const TGUID source = interlocuteur->GetIdentifiant();
  // Computed before any registration, so an exception raised here leaves no subscriber behind.
  QByteArray annexes = interlocuteur->GetDonneesAnnexes(autorisations);
  if (sensUnique) {
    interlocuteur->TransmettreRequete(source, FIdCible, 0, autorisations, guidService, indiceMethode,
                                      std::move(parametres), std::move(annexes));
    resultat.clear();
    return;
  }
  const IPtr<IAbonneReponseServiceInvocableSynchrone> abonne(Creer<TAbonneReponseServiceInvocableSynchrone>(
      !DrapeauxAutorisations(autorisations).testFlag(TAutorisation::NonInterruptible)));
  // Must come before sending: the request carries this number, and an answer that arrived at once
  // would otherwise find no subscriber.
  const int32_t numero = interlocuteur->GetGestionnaireReponses()->Ajouter(abonne.get());
  interlocuteur->TransmettreRequete(source, FIdCible, numero, autorisations, guidService, indiceMethode,
                                    std::move(parametres), std::move(annexes));
  parametres.clear();
  if (!FGestionAttente) {
    abonne->AttendreReponse(resultat, FAttente.get(), 0);
    return;
  }
  const IPtr<IGestionAttenteMaxInterlocuteur> gestion = FGestionAttente;
  // Kept outside the try, so FinEchange runs only for an exchange whose DebutEchange succeeded.
  // After that it is called once, on the normal path or before the exception goes on.
  gestion->DebutEchange(interlocuteur.get(), source, FIdCible, numero, autorisations);
  try {
    abonne->AttendreReponse(resultat, FAttente.get(), kPeriodeAttenteSurveillee);
  } catch (...) {
    gestion->FinEchange(interlocuteur.get(), numero);
    throw;
  }
  gestion->FinEchange(interlocuteur.get(), numero);
}

// Watches, for its invoker, the disappearance of the callback's target.
class TAbonneInterlocuteurPourCallback : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  explicit TAbonneInterlocuteurPourCallback(TInvocateurCallbackInterlocuteur* invocateur)
      : TObjetInterfacable(true), FInvocateur(invocateur) {}

  void SurConnexion(IInterlocuteur*) override {}
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  // Matches on the identifier, since the event is raised for other images too. Nothing here clears
  // the flag again, so a target that comes back does not revive the callback.
  void SurSuppressionIdentifiantImage(const TGUID& identifiant) override {
    if (FInvocateur && identifiant == FInvocateur->FIdCible) FInvocateur->FCibleDisparue = true;
  }
  void SurTrace(const QString&) override {}
  void SurErreur(IInterlocuteur*, const QString&) override {}
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

  // The invoker goes: a multicast pass that still holds this subscriber finds nothing.
  void Detacher() { FInvocateur = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not counted: the invoker holds this subscriber, and a counted reference back would keep both
  // alive forever. Detacher must therefore run before the invoker goes.
  TInvocateurCallbackInterlocuteur* FInvocateur;
};

// The no-answer and silent-routing flags are added once here, so they go with each later request,
// including the last one sent by the destructor.
TInvocateurCallbackInterlocuteur::TInvocateurCallbackInterlocuteur(IInterlocuteur* interlocuteur, int32_t typeDeClient,
                                                                   const TGUID& idCible, int32_t numeroEchange,
                                                                   int32_t autorisations)
    : TInvocateurInterlocuteur(interlocuteur, typeDeClient, true),
      FIdCible(idCible),
      FNumeroEchange(numeroEchange),
      FAutorisations(autorisations | AutorisationSansReponse | AutorisationRoutageSilencieux),
      FAbonne(Creer<TAbonneInterlocuteurPourCallback>(this)) {
  interlocuteur->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(FAbonne.get()), true);
}

// Detaching comes first, so an event still under way cannot write into an invoker being destroyed.
// Exceptions stop here because one leaving a destructor would end the program.
TInvocateurCallbackInterlocuteur::~TInvocateurCallbackInterlocuteur() {
  FAbonne->Detacher();
  try {
    FInterlocuteur->GetAbonnes()->Desabonner(static_cast<IAbonneInterlocuteur*>(FAbonne.get()));
    // An empty service identifier with method index -1, under the callback's own exchange number,
    // marks the end of the callback rather than a call. It is pointless once the target has gone.
    if (!FCibleDisparue) {
      FInterlocuteur->TransmettreRequete(FInterlocuteur->GetIdentifiant(), FIdCible, FNumeroEchange, FAutorisations,
                                         TGUID{}, -1, {}, {});
    }
  } catch (...) {
    // The far side forgets the callback when its channel closes.
  }
}

// Does not wait, whatever the last argument says: the result is empty. A lost target is refused
// before the parameters are moved, so the caller still has them.
void TInvocateurCallbackInterlocuteur::Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode,
                                                QByteArray& parametres, int32_t autorisations, bool) {
  if (FCibleDisparue) throw Exception(SCanalCommunicationFermeInterlocuteur);
  const IPtr<IInvocateurService> garde(this);
  const int32_t drapeaux = autorisations | FAutorisations;
  FInterlocuteur->TransmettreRequete(FInterlocuteur->GetIdentifiant(), FIdCible, FNumeroEchange, drapeaux, guidService,
                                     indiceMethode, std::move(parametres), FInterlocuteur->GetDonneesAnnexes(drapeaux));
  resultat.clear();
}

TInvocateurNotificationInterlocuteur::TInvocateurNotificationInterlocuteur(IInterlocuteur* interlocuteur,
                                                                           int32_t typeDeClient)
    : TInvocateurInterlocuteur(interlocuteur, typeDeClient, true) {}

// Sends the same request to each image that the interlocutor accepts, with exchange number 0 since
// no answer is awaited. With images A, B and C and B refused, two requests leave, to A and C. An
// exception on one target stops the loop before the next ones.
void TInvocateurNotificationInterlocuteur::Invoquer(QByteArray& resultat, const TGUID& guidService,
                                                    int32_t indiceMethode, QByteArray& parametres,
                                                    int32_t autorisations, bool) {
  const IPtr<IInvocateurService> garde(this);
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  resultat.clear();
  const int32_t drapeaux = autorisations | AutorisationNotification | AutorisationRoutageSilencieux;
  // Clears the reserved target however the call ends, by return or by exception. It is declared
  // after the local reference to the interlocutor, so it is destroyed first and its plain pointer
  // is still valid.
  struct TFinNotification {
    IInterlocuteur* interlocuteur;
    bool reservee;
    ~TFinNotification() {
      if (reservee) interlocuteur->SetIdCibleNotifications(TGUID{});
    }
  } fin{interlocuteur.get(), (autorisations & AutorisationNotificationReservee) != 0};
  const QByteArray annexes = interlocuteur->GetDonneesAnnexes(drapeaux);
  const TGUID source = interlocuteur->GetIdentifiant();
  for (const TGUID& cible : interlocuteur->GetIdentifiantsImages()) {
    if (!interlocuteur->AutoriserEnvoiNotification(cible, drapeaux)) continue;
    // The parameters and annexes are passed without a move, because the next target needs them
    // too.
    interlocuteur->TransmettreRequete(source, cible, 0, drapeaux, guidService, indiceMethode, parametres, annexes);
  }
}

IPtr<IInvocateurService> CreerInvocateurNotification(IInterlocuteur* interlocuteur, int32_t typeDeClient) {
  return IPtr<IInvocateurService>(Creer<TInvocateurNotificationInterlocuteur>(interlocuteur, typeDeClient));
}

TFabriqueInvocateursInterlocuteurs::TFabriqueInvocateursInterlocuteurs(int32_t typeDeClient, IAttente* attente,
                                                                       IGestionAttenteMaxInterlocuteur* gestionAttente)
    : TObjetInterfacable(true), FTypeDeClient(typeDeClient), FAttente(attente), FGestionAttente(gestionAttente) {}

bool TFabriqueInvocateursInterlocuteurs::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueInvocateursInterlocuteurs>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// An exchange number other than 0 means a callback: with 7, its requests all carry 7 and the
// permissions given here. With 0, the permissions are not used, as each call brings its own, and
// each call that waits gets a fresh number.
IPtr<IInvocateurService> TFabriqueInvocateursInterlocuteurs::CreerInvocateur(IInterlocuteur* interlocuteur,
                                                                             const TGUID& idCible,
                                                                             int32_t numeroEchange,
                                                                             int32_t autorisations) {
  if (numeroEchange != 0) {
    return IPtr<IInvocateurService>(
        Creer<TInvocateurCallbackInterlocuteur>(interlocuteur, FTypeDeClient, idCible, numeroEchange, autorisations));
  }
  return IPtr<IInvocateurService>(Creer<TInvocateurServiceInterlocuteur>(interlocuteur, FTypeDeClient, idCible,
                                                                         FAttente.get(), FGestionAttente.get()));
}

}  // namespace orvane
