// The exchanges of an interlocutor: requests carried hop by hop to their
// target and served there (services, notifications, callbacks of the
// pending-response manager), answers carried back to the waiting call,
// bytes and signals for communication intermediaries, interruptions of
// waiting calls, blockings of sources and the annex data of calls.
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/arret_communication_necessaire.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/format.h"
#include "serialisation/formatters/formateur_binaire.h"

#include <QBuffer>

#include <exception>
#include <utility>

namespace orvane {

namespace {

// The silent variant when the call asks for it.
[[noreturn]] void LeverRoutageImpossible(int32_t autorisations, const TexteRessource& texte, const TGUID& id) {
  // Both exceptions carry the same text and identifier; only the type differs, and that is what a
  // handler goes by to stay quiet.
  if (autorisations & AutorisationRoutageSilencieux) throw ERoutageImpossibleSilencieux(texte, {id.ToString()});
  throw ERoutageImpossible(texte, {id.ToString()});
}

}  // namespace

void TInterlocuteur::VerifierRouteNonVide() {
  // An interlocutor without routes is disconnected. The operations call this before their try
  // block, so a closed channel is reported to the direct caller instead of being handled as a lost
  // message.
  if (FRoutes.empty()) throw Exception(SCanalCommunicationFermeInterlocuteur);
}

// Moves the request one hop. A route with an intermediary leads onwards: by a direct call when
// that intermediary is itself an interlocutor, otherwise as a written message. A route without one
// means the target should be this interlocutor, which serves the request and sends the answer
// back.
void TInterlocuteur::TransmettreRequete(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                        const TGUID& guidService, int32_t indiceMethode, QByteArray parametres,
                                        QByteArray donneesAnnexes) {
  VerifierRouteNonVide();
  // Holds a reference on this object for the length of the call, since the code served may release
  // the last one held elsewhere.
  const IPtr<IInterlocuteur> garde(this);
  // Number 0 and the flag AutorisationSansReponse both mark a one-way call, for which no failure
  // is sent back.
  const bool reponseAttendue = numero != 0 && (autorisations & AutorisationSansReponse) == 0;
  // Checked outside the try block: without a route to the source no answer could be delivered, so
  // the error goes to the direct caller.
  if (reponseAttendue && !FRoutes.contains(source))
    LeverRoutageImpossible(autorisations, SRoutageImpossibleDepuis, source);

  bool repondre = false;
  // Set once the request reaches this interlocutor's own services.
  bool livree = false;
  uint8_t erreur = 0;
  QByteArray donnees;
  try {
    const TypeInfoRoutageInterlocuteur* route = Route(cible);
    if (!route) LeverRoutageImpossible(autorisations, SRoutageImpossibleVers, cible);
    // Keeps its own reference on the next hop, so a route removed during the call doesn't take the
    // intermediary away.
    if (const IPtr<IIntermediaire> suivant = route->Intermediaire) {
      if (const IPtr<IInterlocuteur> interlocuteur = Interroger<IInterlocuteur>(suivant.get())) {
        interlocuteur->TransmettreRequete(source, cible, numero, autorisations, guidService, indiceMethode,
                                          std::move(parametres), std::move(donneesAnnexes));
      } else {
        suivant->TransmettreMessage(
            this, source, cible, numero, autorisations | AutorisationRequete,
            EcrireCorpsRequete(guidService, indiceMethode, std::move(parametres), donneesAnnexes));
      }
    } else if (cible != FIdentifiant) {
      // A route that ends here for another identifier leads nowhere. Thrown inside the try block,
      // it becomes an error answer when one is expected.
      throw ERoutageImpossible(SRoutageImpossibleVers, {cible.ToString()});
    } else {
      // Comes before livree is set: a one-way request from a blocked source is dropped without a
      // trace, while a call that waits receives the reason as its error.
      VerifierBlocages(source);
      livree = true;
      // LivrerRequete has to stay on the left of the &&: with the operands swapped, one-way
      // requests would never be served.
      repondre = LivrerRequete(source, numero, autorisations, guidService, indiceMethode, parametres, donneesAnnexes,
                               donnees) &&
                 reponseAttendue;
    }
  } catch (const std::exception& e) {
    // Rethrown before anything else, so that even a one-way call lets such an exception out.
    if (ExigeArretCommunication(e)) throw;
    if (!reponseAttendue) {
      // Nobody hears of a one-way call's failure but the trace.
      if (livree)
        Tracer(Format(SRequeteSansReponseEnEchec, {guidService.ToString(), indiceMethode, MessageException(e)}));
      return;
    }
    // From here the failure is the answer: erreur becomes 1 and donnees holds the exception in
    // place of a result.
    repondre = true;
    erreur = 1;
    donnees = SerialiserException(e);
  }
  // Outside the try block, so that trouble with the answer isn't answered in turn. The ends are
  // swapped: the target of the request is the source of the answer.
  if (repondre) TransmettreReponse(cible, source, numero, autorisations, erreur, std::move(donnees));
}

// Returns true only when a service was called and resultat holds its answer. Notifications and
// messages for the pending-response manager return false, and the caller then sends nothing back.
bool TInterlocuteur::LivrerRequete(const TGUID& source, int32_t numero, int32_t autorisations, const TGUID& guidService,
                                   int32_t indiceMethode, const QByteArray& parametres,
                                   const QByteArray& donneesAnnexes, QByteArray& resultat) {
  // Puts the previous caller and number back on leaving, by exception too. Requests can nest: if
  // request 6 arrives while 5 is being served, the code of 5 finds its own number again
  // afterwards.
  struct TRestauration {
    TInterlocuteur* soi;
    TGUID appelant;
    int32_t numero;
    ~TRestauration() {
      soi->FIdInterlocuteurAppelant = appelant;
      soi->FNumeroRequeteEnCours = numero;
    }
  } restauration{this, FIdInterlocuteurAppelant, FNumeroRequeteEnCours};
  FIdInterlocuteurAppelant = source;
  FNumeroRequeteEnCours = numero;

  if (autorisations & AutorisationNotification) {
    if (GetServicesPrets()) {
      FGestionnaireCS->InvoquerService(guidService, indiceMethode, parametres, donneesAnnexes,
                                       FGestionDonneesAnnexes.get(), FSourceContexteSerialisation.get(), autorisations);
    } else {
      // Services that aren't ready don't lose the notification: it waits for
      // TerminerInitialisationServices, within the limit.
      MettreNotificationEnAttente({guidService, indiceMethode, parametres, donneesAnnexes, autorisations});
    }
    return false;
  }
  if (autorisations & AutorisationGestionnaireReponses) {
    // Method index -1 asks for the wait of that number to be interrupted; another index is handed
    // to the manager with the parameters.
    if (indiceMethode == -1) {
      FGestionnaireReponses->Interrompre(numero, false, QString());
    } else {
      FGestionnaireReponses->Repondre(numero, indiceMethode, GetContexteSerialisation().get(), parametres,
                                      autorisations);
    }
    return false;
  }
  resultat =
      FListeProxies->InvoquerService(guidService, indiceMethode, parametres, donneesAnnexes,
                                     FGestionDonneesAnnexes.get(), GetContexteSerialisation().get(), autorisations);
  return true;
}

void TInterlocuteur::MettreNotificationEnAttente(TypeNotificationCSEnAttente notification) {
  const int32_t plafond = TLimitesMessagesInterlocuteur::Courantes().NotificationsEnAttente;
  // At the limit the new notification is dropped with a trace and those already queued stay, in
  // order: with a limit of 2, the third is lost.
  if (static_cast<int64_t>(FNotificationsEnAttente.size()) >= plafond) {
    Tracer(Format(SNotificationEnAttenteIgnoree,
                  {plafond, notification.GuidService.ToString(), notification.IndiceMethode}));
    return;
  }
  FNotificationsEnAttente.push_back(std::move(notification));
}

void TInterlocuteur::TerminerInitialisationServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) {
  const IPtr<IInterlocuteur> garde(this);
  // The order matters: the state changes and the proxies are subscribed before the queue is
  // replayed, so that the replayed notifications find them.
  FEtatServices = EtatServicesPrets;
  if (gestionnaire) gestionnaire->AbonnerProxies(*FGestionnaireCS, apiProxyDelencheInvocateur);
  // The queue is emptied into a local before the calls, so a notification queued by a handler
  // neither disturbs the loop nor is replayed by it.
  const std::vector<TypeNotificationCSEnAttente> notifications = std::exchange(FNotificationsEnAttente, {});
  for (const TypeNotificationCSEnAttente& n : notifications) {
    FGestionnaireCS->InvoquerService(n.GuidService, n.IndiceMethode, n.Parametres, n.DonneesAnnexes,
                                     FGestionDonneesAnnexes.get(), FSourceContexteSerialisation.get(), n.Autorisations);
  }
}

// Follows the same hops as a request, with the waiting caller as target. A failure on the way is
// never answered, because an answer to an answer could go round without end; it ends in the
// handlers below.
void TInterlocuteur::TransmettreReponse(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                        uint8_t erreur, QByteArray donnees) {
  VerifierRouteNonVide();
  const IPtr<IInterlocuteur> garde(this);
  try {
    const TypeInfoRoutageInterlocuteur* route = Route(cible);
    // Silent whatever the flags say, so that it reaches the handler that leaves no trace.
    if (!route) throw ERoutageImpossibleSilencieux(SRoutageImpossibleVers, {cible.ToString()});
    if (const IPtr<IIntermediaire> suivant = route->Intermediaire) {
      if (const IPtr<IInterlocuteur> interlocuteur = Interroger<IInterlocuteur>(suivant.get())) {
        interlocuteur->TransmettreReponse(source, cible, numero, autorisations, erreur, std::move(donnees));
      } else {
        suivant->TransmettreMessage(this, source, cible, numero, autorisations | AutorisationReponse,
                                    EcrireCorpsReponse(erreur, std::move(donnees)));
      }
    } else if (cible != FIdentifiant) {
      throw ERoutageImpossible(SRoutageImpossibleVers, {cible.ToString()});
    } else if (autorisations & AutorisationARetourner) {
      // The answer was sent to the far end to be turned back there. The flag is cleared first;
      // otherwise the two ends would return it to each other forever.
      TransmettreReponse(cible, source, numero, autorisations & ~AutorisationARetourner, erreur, std::move(donnees));
    } else if (erreur != 0) {
      // The exception is rebuilt from its bytes and given to the waiting call, which ends with it
      // instead of a result.
      FGestionnaireReponses->RepondreException(numero, DeserialiserException(donnees));
    } else {
      // Index -1 stands here for the final answer, where LivrerRequete passes the index of a
      // callback's method.
      FGestionnaireReponses->Repondre(numero, -1, GetContexteSerialisation().get(), donnees, autorisations);
    }
  } catch (const ERoutageImpossibleSilencieux&) {
    // The caller's route is gone: its wait is ended by its own time limit or
    // by the disconnection.
  } catch (const std::exception& e) {
    // An answer that cannot go on or cannot be read is lost the same way,
    // with a trace.
    Tracer(Format(SReponsePerdue, {numero, MessageException(e)}));
  } catch (...) {
    // Not an exception of ours: lost without a text to trace.
  }
}

// Gives Relayer the three possible actions: pass to the next interlocutor, hand the bytes to the
// relay as its encryption key, or send them as a message. Number 0 goes with it, since no call
// waits for an answer.
void TInterlocuteur::TransmettreDonneesIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais,
                                                     const QByteArray& donnees) {
  Relayer(
      cible, idRelais,
      [&](IInterlocuteur* suivant) { suivant->TransmettreDonneesIntermediaire(source, cible, idRelais, donnees); },
      [&](IIntermediaireCommunication* relais) { relais->DefinirCleChiffrement(donnees); },
      [&](IIntermediaire* suivant) {
        suivant->TransmettreMessage(this, source, cible, 0, AutorisationDonneesIntermediaire,
                                    EcrireCorpsDonneesIntermediaire(idRelais, donnees));
      });
}

void TInterlocuteur::TransmettreSignalIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais) {
  Relayer(
      cible, idRelais,
      [&](IInterlocuteur* suivant) { suivant->TransmettreSignalIntermediaire(source, cible, idRelais); },
      [&](IIntermediaireCommunication* relais) { relais->SignalerIntermediaire(); },
      [&](IIntermediaire* suivant) {
        suivant->TransmettreMessage(this, source, cible, 0, AutorisationSignalIntermediaire,
                                    EcrireCorpsSignalIntermediaire(idRelais));
      });
}

// Walks the route to the target and picks one action by what comes next. Another interlocutor is
// always passed to first; the relay action is for an intermediary reached from the interlocutor
// named by idRelais, and any other intermediary gets a message.
void TInterlocuteur::Relayer(const TGUID& cible, const TGUID& idRelais,
                             const std::function<void(IInterlocuteur*)>& passer,
                             const std::function<void(IIntermediaireCommunication*)>& auRelais,
                             const std::function<void(IIntermediaire*)>& envoyer) {
  VerifierRouteNonVide();
  const IPtr<IInterlocuteur> garde(this);
  try {
    const TypeInfoRoutageInterlocuteur* route = Route(cible);
    if (!route) throw ERoutageImpossibleSilencieux(SRoutageImpossibleVers, {cible.ToString()});
    const IPtr<IIntermediaire> suivant = route->Intermediaire;
    // The target is this interlocutor and no intermediary is left to reach, so there is nothing to
    // do.
    if (!suivant) return;
    if (const IPtr<IInterlocuteur> interlocuteur = Interroger<IInterlocuteur>(suivant.get())) {
      passer(interlocuteur.get());
    } else if (idRelais == FIdentifiant) {
      // An intermediary that doesn't answer IIntermediaireCommunication is skipped without an
      // error.
      if (const IPtr<IIntermediaireCommunication> relais = Interroger<IIntermediaireCommunication>(suivant.get()))
        auRelais(relais.get());
    } else {
      envoyer(suivant.get());
    }
  } catch (...) {
    // Dropped, as answers are.
  }
}

bool TInterlocuteur::AutoriserEnvoiNotification(const TGUID& cible, int32_t autorisations) {
  bool autoriser = true;
  // A reserved notification goes only to the designated target. While none is designated the
  // filter is open, and the subscribers decide as for other notifications.
  if ((autorisations & AutorisationNotificationReservee) && !FIdCibleNotifications.IsNull())
    autoriser = cible == FIdCibleNotifications;
  // Subscribers aren't consulted about a notification already refused, so they can't let it
  // through again.
  if (autoriser) {
    InvocateurDe<IAbonneInterlocuteur>(FAbonnes)->SurEnvoiNotification(this, cible, autorisations, autoriser);
  }
  return autoriser;
}

void TInterlocuteur::InterrompreAttente(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                        const QString& message) {
  // Before the serialisation context is made: a disconnected interlocutor keeps none.
  VerifierRouteNonVide();
  const QByteArray donnees = SerialiserException(EInterruptionAttenteReponse(message));
  // The wait to end is at the source. When the target has a route, or the source has none, the
  // interruption goes to the target marked to be turned back there; otherwise it goes straight to
  // the source, without the mark.
  if (FRoutes.contains(cible) || !FRoutes.contains(source)) {
    TransmettreReponse(source, cible, numero, autorisations | AutorisationARetourner, 1, donnees);
  } else {
    TransmettreReponse(cible, source, numero, autorisations & ~AutorisationARetourner, 1, donnees);
  }
}

void TInterlocuteur::VerifierBlocages(const TGUID& source) {
  // Without blockings the counter is not read.
  if (FBlocages.empty()) return;
  const int64_t maintenant = FSourceCompteur();
  // Goes from the last entry to the first because entries are erased on the way: removing index 2
  // of 3 leaves indices 1 and 0 valid.
  for (auto i = FBlocages.size(); i-- > 0;) {
    // Expiry is tested before the source, so an outdated entry never blocks. The limit itself
    // still counts: an entry with TickcountMax 1000 holds at 1000 and goes at 1001.
    if (FBlocages[i].TickcountMax < maintenant) {
      FBlocages.erase(FBlocages.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Throwing ends the sweep; outdated entries at lower indices stay until a later call.
    if (FBlocages[i].IdSource == source) throw Exception(FBlocages[i].Raison);
  }
}

void TInterlocuteur::VerifierContraintesApplicatives() {
  // The caller's identifier is the one set by LivrerRequete, so it names the source only while a
  // request is being served.
  InvocateurDe<IAbonneInterlocuteur>(FAbonnes)->SurVerificationContraintesApplicatives(FIdInterlocuteurAppelant);
}

QByteArray TInterlocuteur::GetDonneesAnnexes(int32_t autorisations) {
  // Without a manager the annex data are empty bytes, not an error.
  if (!FGestionDonneesAnnexes) return {};
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  {
    // The inner block releases this reference to the formatter before the buffer is read.
    const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&flux));
    FGestionDonneesAnnexes->EcrireDonneesAnnexes(f.get(), autorisations);
  }
  return flux.data();
}

bool TInterlocuteur::AdmettreSource(IIntermediaire* emetteur, const TGUID& source, int32_t numero, bool sansRoute) {
  // With no routes left the message is let through, and the operation that follows reports the
  // closed channel through VerifierRouteNonVide.
  if (FRoutes.empty()) return true;
  const TypeInfoRoutageInterlocuteur* route = Route(source);
  // A known source is admitted only from the intermediary its route goes through: if A is routed
  // by channel 1, a message claiming to be from A on channel 2 is refused with a trace. An unknown
  // source depends on sansRoute.
  if (route ? route->Intermediaire.get() == emetteur : sansRoute) return true;
  Tracer(Format(SSourceNonRouteeParCanal, {numero, emetteur->GetDescription()}));
  return false;
}

// The handlers of delivered messages pass them on as the operations of the same kind.
void TInterlocuteur::TraiterRequete(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                    const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres,
                                    const QByteArray& donneesAnnexes) {
  // The operation takes both byte arrays by value so that it can move them onwards; QByteArray
  // shares its data, so these copies are cheap.
  TransmettreRequete(source, cible, numero, autorisations, guidService, indiceMethode, parametres, donneesAnnexes);
}

void TInterlocuteur::TraiterReponse(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                    uint8_t erreur, const QByteArray& donnees) {
  TransmettreReponse(source, cible, numero, autorisations, erreur, donnees);
}

void TInterlocuteur::TraiterDonneesIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais,
                                                 const QByteArray& donnees) {
  TransmettreDonneesIntermediaire(source, cible, idRelais, donnees);
}

void TInterlocuteur::TraiterSignalIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais) {
  TransmettreSignalIntermediaire(source, cible, idRelais);
}

}  // namespace orvane
