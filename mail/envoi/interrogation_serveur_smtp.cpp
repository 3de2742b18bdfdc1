#include "mail/envoi/interrogation_serveur_smtp.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/traces.h"
#include "mail/envoi/methode_smtp.h"

namespace orvane {

TypeInterrogationServeurSmtp InterrogerServeurSmtp(const TypeConfigSmtp& AConfigSmtp, ICallBackClientSmtp* ACallBack,
                                                   IAttente* AAttente) {
  const IPtr<IAttente> attente = AAttente ? IPtr<IAttente>(AAttente) : IPtr<IAttente>(new TAttenteBloquante(false));
  TThreadClientSmtp thread(attente.get(), AConfigSmtp, TypeCourriersSmtp(), true);
  thread.Start();
  const IPtr<IConditionFinDAttente> condition(Creer<TConditionAttenteThreadClientSmtp>(&thread, ACallBack));
  try {
    attente->Attendre(condition.get(), 0);
  } catch (...) {
    // A wait left early must not hold the caller for a whole conversation.
    if (!thread.Finished()) thread.DemanderInterruption(SArretApplicationEnCours.Charger());
    throw;
  }
  thread.AttendreArret();
  return {thread.ConfigApprise(), thread.AncienneVersionTls()};
}

TCallBackClientSmtpInterrogateurServeur::TCallBackClientSmtpInterrogateurServeur(bool AAvecTrace)
    : TObjetInterfacable(true) {
  if (!AAvecTrace) return;
  FCheminTrace = RepertoireTemporaire() + SFichierTraceInterrogateurServeur.Charger();
  FTraceur = std::make_unique<TTraceurTexte>(FCheminTrace);
  FTraceur->Effacer();
}

TCallBackClientSmtpInterrogateurServeur::~TCallBackClientSmtpInterrogateurServeur() = default;

void TCallBackClientSmtpInterrogateurServeur::TraiterTrace(const QString& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

void TCallBackClientSmtpInterrogateurServeur::TraiterErreur(const QString& AErreur) {
  if (FTraceur) FTraceur->TracerChaine(AErreur);
  FErreurs.append(AErreur);
}

void TCallBackClientSmtpInterrogateurServeur::Terminer() {
  if (!FErreurs.isEmpty())
    AfficherInformation(FErreurs.join(u"\r\n"_qs), QString());
  else
    AfficherMessage(SCommunicationEtablie.Charger());
  if (!FTraceur) return;
  FTraceur.reset();
  LancerProcessus(FCheminTrace, {}, QString(), u"open"_qs, false, kAffichageNormal, false);
}

bool TCallBackClientSmtpInterrogateurServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtpInterrogateurServeur, ICallBackClientSmtp>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
