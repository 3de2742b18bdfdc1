/*
 * Runs one discovery conversation on a worker thread held on the stack, while the calling thread
 * waits and replays the worker's events to the given callback. What the server taught is read
 * after the thread has stopped. The callback class keeps the errors until Terminer, which shows
 * them as one message and then opens the log, if there is one.
 */
#include "mail/envoi/interrogation_serveur_smtp.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/traces.h"
#include "mail/envoi/methode_smtp.h"

namespace orvane {

TypeInterrogationServeurSmtp InterrogerServeurSmtp(const TypeConfigSmtp& configSmtp, ICallBackClientSmtp* callBack,
                                                   IAttente* attenteParam) {
  // Declared before the thread that wakes it, so it is released after the thread's destructor has
  // waited for the worker.
  const IPtr<IAttente> attente =
      attenteParam ? IPtr<IAttente>(attenteParam) : IPtr<IAttente>(new TAttenteBloquante(false));
  TThreadClientSmtp thread(attente.get(), configSmtp, TypeCourriersSmtp(), true);
  thread.Start();
  const IPtr<IConditionFinDAttente> condition(Creer<TConditionAttenteThreadClientSmtp>(&thread, callBack));
  try {
    attente->Attendre(condition.get(), 0);
  } catch (...) {
    // A wait left early must not hold the caller for a whole conversation.
    if (!thread.Finished()) thread.DemanderInterruption(SArretApplicationEnCours.Charger());
    throw;
  }
  // The end is signalled from inside Execute, so the worker may still be returning when the wait
  // is over.
  thread.AttendreArret();
  return {thread.ConfigApprise(), thread.AncienneVersionTls()};
}

TCallBackClientSmtpInterrogateurServeur::TCallBackClientSmtpInterrogateurServeur(bool avecTrace)
    : TObjetInterfacable(true) {
  if (!avecTrace) return;
  FCheminTrace = RepertoireTemporaire() + SFichierTraceInterrogateurServeur.Charger();
  FTraceur = std::make_unique<TTraceurTexte>(FCheminTrace);
  FTraceur->Effacer();
}

TCallBackClientSmtpInterrogateurServeur::~TCallBackClientSmtpInterrogateurServeur() = default;

void TCallBackClientSmtpInterrogateurServeur::TraiterTrace(const QString& trace) {
  if (FTraceur) FTraceur->TracerChaine(trace);
}

void TCallBackClientSmtpInterrogateurServeur::TraiterErreur(const QString& erreur) {
  if (FTraceur) FTraceur->TracerChaine(erreur);
  FErreurs.append(erreur);
}

void TCallBackClientSmtpInterrogateurServeur::Terminer() {
  if (!FErreurs.isEmpty())
    AfficherInformation(FErreurs.join(u"\r\n"_qs), QString());
  else
    AfficherMessage(SCommunicationEtablie.Charger());
  if (!FTraceur) return;
  // Destroying the tracer lets go of the file before the desktop opens it, and a second call would
  // stop at the test above.
  FTraceur.reset();
  LancerProcessus(FCheminTrace, {}, QString(), u"open"_qs, false, kAffichageNormal, false);
}

bool TCallBackClientSmtpInterrogateurServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtpInterrogateurServeur, ICallBackClientSmtp>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
