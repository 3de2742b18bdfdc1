// Sending a batch of SMTP envelopes through a sending method. The console's
// method, TMethodeSmtpAsync, hands the batch once to a worker thread
// (TThreadClientSmtp) whose SMTP conversation owns the envelopes, while
// the calling main thread waits through the application's wait, its event
// loop kept running. What the conversation reports (traces, errors, each
// mail's outcome) comes back as events that wake the wait; the main thread
// tells them to a callback that fills the batch result, advances the
// progress and traces.
//
//   IPtr<IMethodeEnvoiEMail> methode = Creer<TMethodeSmtpAsync>(parametres, attente);
//   methode->SetProgression(progression);
//   IPtr<IResultat> r = methode->Envoyer(std::move(enveloppes), nullptr, false);   // may raise
//
// Envoyer raises, before any thread starts, for incomplete settings or a
// server name that does not resolve; errors of the conversation are in the
// result. The batch crosses to the worker by move, and each outcome comes
// back with its envelope (their texts implicitly shared, never copied
// whole). The application's stop during the wait interrupts the
// conversation ("Arrêt de l'application en cours..."), QUIT still sent.
// Main thread only, one Envoyer at a time.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/progression.h"
#include "foundation/systeme/thread_ov.h"
#include "foundation/systeme/traces.h"
#include "mail/composition/courrier_smtp.h"
#include "mail/envoi/resultat_envoi_courriers_html.h"
#include "mail/smtp/client_smtp.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane {

class TThreadClientSmtp;

class IMethodeEnvoiEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IMethodeEnvoiEMail, IInterface, "{FFE91A49-CAE6-40B0-9B7D-AE6BBDB2EC1A}")
  // Sends the batch and answers its result; callback (may be empty) is
  // told at the end. prioritaire: not used by the SMTP method.
  virtual IPtr<IResultat> Envoyer(TypeCourriersSmtp courriers, ICallbackEMail* callback, bool prioritaire) = 0;
  // The sender that the method imposes; empty when none.
  virtual TypeNomEtAdresseEMail GetExpediteurImpose() = 0;
  virtual bool EstOperationnelle() = 0;
  // Asks a running send to stop.
  virtual void Interrompre(const QString& raison) = 0;
  // May be empty.
  virtual void SetProgression(IProgression* progression) = 0;
  // May be empty; not owned.
  virtual void SetTraceur(TCustomTraceur* traceur) = 0;
};

// Sends with the SMTP client; no imposed sender, always operational.
class TMethodeSmtp : public TObjetInterfacable, public IMethodeEnvoiEMail {
 public:
  explicit TMethodeSmtp(const TypeParametresSmtp& parametres);

  // A new TResultatEnvoiCourriersHtml filled by Executer; what Executer
  // raises comes out, the callback then left untold.
  IPtr<IResultat> Envoyer(TypeCourriersSmtp courriers, ICallbackEMail* callback, bool prioritaire) override;
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool EstOperationnelle() override { return true; }
  // Nothing here.
  void Interrompre(const QString&) override {}
  void SetProgression(IProgression* progression) override { FProgression = progression; }
  void SetTraceur(TCustomTraceur* traceur) override { FTraceur = traceur; }

  const TypeParametresSmtp& Parametres() const { return FParametres; }

 protected:
  // Runs the conversation that sends the batch and tells the callback.
  virtual void Executer(TypeCourriersSmtp courriers, ICallBackClientSmtp* callBack) = 0;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeParametresSmtp FParametres;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur = nullptr;
};

// The conversation on a worker thread, the calling thread waiting on
// attente (without one, a blocking wait that serves no event loop).
class TMethodeSmtpAsync : public TMethodeSmtp {
 public:
  TMethodeSmtpAsync(const TypeParametresSmtp& parametres, IAttente* attente);
  ~TMethodeSmtpAsync() override;

  // Forwarded to the running thread, once; nothing when none runs.
  void Interrompre(const QString& raison) override;

 protected:
  void Executer(TypeCourriersSmtp courriers, ICallBackClientSmtp* callBack) override;

 private:
  IPtr<IAttente> FAttente;
  // Present only during Executer.
  TThreadClientSmtp* FThread = nullptr;
};

// What the conversation reports to the waiting side, in order: a trace,
// an error, or one mail's outcome with its envelope.
struct TEvenementClientSmtp {
  enum class TGenre { Trace, Erreur, Echec, Succes };
  TGenre genre = TGenre::Trace;
  // The trace, the error, or the failure's text (may be empty).
  QString texte;
  // Echec and Succes: the mail's envelope (its texts shared).
  TypeCourrierSmtp courrier;

  // Tells the waiting side's callback.
  void Appliquer(ICallBackClientSmtp* callBack) const;
};

// The worker thread of one conversation, handed its batch once at
// creation. The settings are checked (and the server's name resolved) at
// creation, on the owner's thread; the client itself is built, run and
// freed on the worker thread, which alone touches its objects and owns the
// envelopes from then on. What the conversation reports comes back as
// events: each wakes the waiting side (reveilThreadControle) when none
// was pending, and so does the conversation's end, after its last event.
// FSectionCritique guards the events, the end and the client's pointer; no
// callback runs under it.
class TThreadClientSmtp : public TOvThread {
 public:
  // Raises what the client would for these settings. modeDecouverte: the
  // client probes the server (no mail is sent; courriers is then empty).
  TThreadClientSmtp(IReveilThread* reveilThreadControle, const TypeConfigSmtp& configSmtp, TypeCourriersSmtp courriers,
                    bool modeDecouverte = false);
  ~TThreadClientSmtp() override;

  // Waiting side: tells the callback the events that came, in order; true
  // once the conversation has ended and its last event was told.
  bool AppliquerEvenements(ICallBackClientSmtp* callBack);
  // The first request counts: the client stops at its next step.
  void DemanderInterruption(const QString& raison);
  bool InterruptionDemandee() const { return FInterruptionDemandee.load(std::memory_order_acquire); }
  // Worker thread: queues the event and wakes the waiting side when it is
  // the only one pending.
  void Poster(TEvenementClientSmtp evenement);
  // Once the thread has ended: the settings with what a probe learned, and
  // whether it negotiated TLS 1.0 or 1.1 only.
  TypeConfigSmtp ConfigApprise();
  bool AncienneVersionTls();

 protected:
  void Execute() override;

 private:
  // Worker thread: marks the end and wakes the waiting side.
  void SignalerFin();

  TypeConfigSmtp FConfigSmtp;
  const bool FModeDecouverte;
  // The worker's until the client takes it.
  TypeCourriersSmtp FCourriers;
  std::mutex FSectionCritique;
  TypeConfigSmtp FConfigApprise;
  bool FAncienneVersionTls = false;
  std::vector<TEvenementClientSmtp> FEvenements;
  bool FFin = false;
  TClientSmtp* FClientSmtp = nullptr;
  QString FRaisonInterruption;
  std::atomic<bool> FInterruptionDemandee{false};
};

// The worker thread's callback: posts everything to the waiting side.
class TProxyCallBackClientSmtp : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  explicit TProxyCallBackClientSmtp(TThreadClientSmtp* thread) : TObjetInterfacable(true), FThread(thread) {}

  // The conversation owns its batch: nothing more.
  TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const QString& trace) override;
  void TraiterErreur(const QString& erreur) override;
  void TraiterEchecCourrierEnvoye(const QString& erreur, const TypeCourrierSmtp& courrier) override;
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& courrier) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadClientSmtp* FThread;
};

// The end of the waiting side's wait, tested at each wake-up: tells the
// callback the thread's events, in order; the application's stop
// interrupts the conversation once. Reached once the conversation has
// ended and every event it posted has been told.
class TConditionAttenteThreadClientSmtp : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionAttenteThreadClientSmtp(TThreadClientSmtp* thread, ICallBackClientSmtp* callBack);

  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadClientSmtp* FThread;
  IPtr<ICallBackClientSmtp> FCallBack;
  bool FTermine = false;
};

// The main thread's callback of a batch: fills the batch result.
class TCallBackClientSmtpEnvoiCourriersHtml : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TCallBackClientSmtpEnvoiCourriersHtml(TResultatEnvoiCourriersHtml* resultat, IProgression* progression,
                                        TCustomTraceur* traceur);

  // The batch went to the conversation: nothing.
  TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const QString& trace) override;
  // Traced and added to the result as an error.
  void TraiterErreur(const QString& erreur) override;
  // A non-empty text gets the envelope's complement and is traced; the
  // result records the mail with every recipient's display text.
  void TraiterEchecCourrierEnvoye(const QString& erreurParam, const TypeCourrierSmtp& courrier) override;
  // Counted, and the progress advanced by one.
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& courrier) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TResultatEnvoiCourriersHtml> FResultat;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur;
};

}  // namespace orvane
