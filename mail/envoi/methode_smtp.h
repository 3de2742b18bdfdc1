// Sending a batch of SMTP envelopes through a sending method. The console's
// method, TMethodeSmtpAsync, runs one SMTP conversation on a worker thread
// (TThreadClientSmtp) while the calling main thread waits through the
// application's wait, its event loop kept running. What the conversation
// reports (traces, errors, each mail's outcome, requests for more mails)
// crosses back as messages in a queue; the main thread applies them to a
// callback that fills the batch result, advances the progress and traces.
//
//   IPtr<IMethodeEnvoiEMail> methode = Creer<TMethodeSmtpAsync>(parametres, attente);
//   methode->SetProgression(progression);
//   IPtr<IResultat> r = methode->Envoyer(std::move(enveloppes), nullptr, false);   // may raise
//
// Envoyer raises, before any thread starts, for incomplete settings or a
// server name that does not resolve; errors of the conversation are in the
// result. Envelopes cross between the threads by move (their texts are
// implicitly shared, never copied whole). The application's stop during
// the wait interrupts the conversation ("Arrêt de l'application en
// cours..."), QUIT still sent. Main thread only, one Envoyer at a time.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/pile_objets_empilables.h"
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

namespace orvane {

class TThreadClientSmtp;

class IMethodeEnvoiEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IMethodeEnvoiEMail, IInterface, "{FFE91A49-CAE6-40B0-9B7D-AE6BBDB2EC1A}")
  // Sends the batch and answers its result; ACallback (may be empty) is
  // told at the end. APrioritaire: not used by the SMTP method.
  virtual IPtr<IResultat> Envoyer(TypeCourriersSmtp ACourriers, ICallbackEMail* ACallback, bool APrioritaire) = 0;
  // The sender that the method imposes; empty when none.
  virtual TypeNomEtAdresseEMail GetExpediteurImpose() = 0;
  virtual bool EstOperationnelle() = 0;
  // Asks a running send to stop.
  virtual void Interrompre(const QString& ARaison) = 0;
  // May be empty.
  virtual void SetProgression(IProgression* AProgression) = 0;
  // May be empty; not owned.
  virtual void SetTraceur(TCustomTraceur* ATraceur) = 0;
};

// Sends with the SMTP client; no imposed sender, always operational.
class TMethodeSmtp : public TObjetInterfacable, public IMethodeEnvoiEMail {
 public:
  explicit TMethodeSmtp(const TypeParametresSmtp& AParametres);

  // A new TResultatEnvoiCourriersHtml filled by Executer; what Executer
  // raises comes out, the callback then left untold.
  IPtr<IResultat> Envoyer(TypeCourriersSmtp ACourriers, ICallbackEMail* ACallback, bool APrioritaire) override;
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool EstOperationnelle() override { return true; }
  // Nothing here.
  void Interrompre(const QString&) override {}
  void SetProgression(IProgression* AProgression) override { FProgression = AProgression; }
  void SetTraceur(TCustomTraceur* ATraceur) override { FTraceur = ATraceur; }

  const TypeParametresSmtp& Parametres() const { return FParametres; }

 protected:
  // Runs the conversation that hands out the callback's envelopes.
  virtual void Executer(ICallBackClientSmtp* ACallBack) = 0;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeParametresSmtp FParametres;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur = nullptr;
};

// The conversation on a worker thread, the calling thread waiting on
// AAttente (without one, a blocking wait that serves no event loop).
class TMethodeSmtpAsync : public TMethodeSmtp {
 public:
  TMethodeSmtpAsync(const TypeParametresSmtp& AParametres, IAttente* AAttente);
  ~TMethodeSmtpAsync() override;

  // Forwarded to the running thread, once; nothing when none runs.
  void Interrompre(const QString& ARaison) override;

 protected:
  void Executer(ICallBackClientSmtp* ACallBack) override;

 private:
  IPtr<IAttente> FAttente;
  // Present only during Executer.
  TThreadClientSmtp* FThread = nullptr;
};

// The messages of the worker thread for the main thread, in a namespace of
// their own: the communication thread has messages of the same names.
namespace messages_smtp {

// One message; applied to the main thread's callback, then freed.
class TParamThreadClientSmtp : public TObjetEmpilable {
 public:
  // Applies the message to the main thread's callback.
  virtual void InvoquerCallBack(ICallBackClientSmtp* ACallBack) = 0;
};

// The conversation took the envelopes: the main thread refills the queue.
class TParamDemanderApprovisionement : public TParamThreadClientSmtp {
 public:
  explicit TParamDemanderApprovisionement(TThreadClientSmtp* AThread) : FThread(AThread) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override;

 private:
  TThreadClientSmtp* FThread;
};

class TParamTraiterTrace : public TParamThreadClientSmtp {
 public:
  explicit TParamTraiterTrace(QString ATrace) : FTrace(std::move(ATrace)) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterTrace(FTrace); }

 private:
  QString FTrace;
};

class TParamTraiterErreur : public TParamThreadClientSmtp {
 public:
  explicit TParamTraiterErreur(QString AErreur) : FErreur(std::move(AErreur)) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterErreur(FErreur); }

 private:
  QString FErreur;
};

class TParamTraiterEchecCourrierEnvoye : public TParamThreadClientSmtp {
 public:
  TParamTraiterEchecCourrierEnvoye(QString AErreur, TypeCourrierSmtp ACourrier)
      : FErreur(std::move(AErreur)), FCourrier(std::move(ACourrier)) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override {
    ACallBack->TraiterEchecCourrierEnvoye(FErreur, FCourrier);
  }

 private:
  QString FErreur;
  TypeCourrierSmtp FCourrier;
};

class TParamTraiterSuccesCourrierEnvoye : public TParamThreadClientSmtp {
 public:
  explicit TParamTraiterSuccesCourrierEnvoye(TypeCourrierSmtp ACourrier) : FCourrier(std::move(ACourrier)) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterSuccesCourrierEnvoye(FCourrier); }

 private:
  TypeCourrierSmtp FCourrier;
};

}  // namespace messages_smtp

// The worker thread of one conversation. The settings are checked (and the
// server's name resolved) at creation, on the owner's thread; the client
// itself is built, run and freed on the worker thread, which alone touches
// its objects. FSectionCritique guards the envelopes handed to the thread,
// the message queue and the client's pointer; no callback runs under it.
class TThreadClientSmtp : public TOvThread {
 public:
  // Raises what the client would for these settings. AReveilThreadControle
  // is woken when the message queue stops being empty, and at the end.
  // AModeDecouverte: the client probes the server (no mail is sent).
  TThreadClientSmtp(IReveilThread* AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp,
                    bool AModeDecouverte = false);
  ~TThreadClientSmtp() override;

  // Main thread: asks the callback for envelopes and queues them for the conversation.
  void Approvisionner(ICallBackClientSmtp* ACallBack);
  // Moves every queued message to APile, in order.
  void RecupererParam(TPileObjetsEmpilables& APile);
  // The first request counts: the client stops at its next step.
  void DemanderInterruption(const QString& ARaison);
  bool InterruptionDemandee() const { return FInterruptionDemandee.load(std::memory_order_acquire); }
  // Worker thread: the envelopes queued, the queue left empty.
  TypeCourriersSmtp RecupererCourriersNonSoumis();
  // Worker thread: queues the message (taken over) and wakes the main
  // thread when the queue was empty.
  void Poster(messages_smtp::TParamThreadClientSmtp* AParam);
  // Once the thread has ended: the settings with what a probe learned, and
  // whether it negotiated TLS 1.0 or 1.1 only.
  TypeConfigSmtp ConfigApprise();
  bool AncienneVersionTls();

 protected:
  void Execute() override;

 private:
  TypeConfigSmtp FConfigSmtp;
  const bool FModeDecouverte;
  std::mutex FSectionCritique;
  TypeConfigSmtp FConfigApprise;
  bool FAncienneVersionTls = false;
  TypeCourriersSmtp FCourriers;
  TPileObjetsEmpilables FPileParam;
  TClientSmtp* FClientSmtp = nullptr;
  QString FRaisonInterruption;
  std::atomic<bool> FInterruptionDemandee{false};
};

// The worker thread's callback: hands out the queued envelopes and posts
// everything else to the main thread.
class TProxyCallBackClientSmtp : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  explicit TProxyCallBackClientSmtp(TThreadClientSmtp* AThread) : TObjetInterfacable(true), FThread(AThread) {}

  // The queued envelopes; when there were some, a refill is asked.
  TypeCourriersSmtp FournirCourriers() override;
  void TraiterTrace(const QString& ATrace) override { FThread->Poster(new messages_smtp::TParamTraiterTrace(ATrace)); }
  void TraiterErreur(const QString& AErreur) override {
    FThread->Poster(new messages_smtp::TParamTraiterErreur(AErreur));
  }
  void TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) override {
    FThread->Poster(new messages_smtp::TParamTraiterEchecCourrierEnvoye(AErreur, ACourrier));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    FThread->Poster(new messages_smtp::TParamTraiterSuccesCourrierEnvoye(ACourrier));
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadClientSmtp* FThread;
};

// The end of the main thread's wait: applies the thread's messages, in
// order, at every test; the application's stop interrupts the conversation
// once. Reached when the thread has finished and every message it posted
// before has been applied.
class TConditionAttenteThreadClientSmtp : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionAttenteThreadClientSmtp(TThreadClientSmtp* AThread, ICallBackClientSmtp* ACallBack);

  bool EstAtteinte(bool AArretDemande, bool AAvantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadClientSmtp* FThread;
  IPtr<ICallBackClientSmtp> FCallBack;
  TPileObjetsEmpilables FPile;
  bool FTermine = false;
};

// The main thread's callback of a batch: hands out the envelopes once and
// fills the batch result.
class TCallBackClientSmtpEnvoiCourriersHtml : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TCallBackClientSmtpEnvoiCourriersHtml(TypeCourriersSmtp ACourriers, TResultatEnvoiCourriersHtml* AResultat,
                                        IProgression* AProgression, TCustomTraceur* ATraceur);

  // The envelopes given at creation, then nothing.
  TypeCourriersSmtp FournirCourriers() override { return std::exchange(FCourriers, {}); }
  void TraiterTrace(const QString& ATrace) override;
  // Traced and added to the result as an error.
  void TraiterErreur(const QString& AErreur) override;
  // A non-empty text gets the envelope's complement and is traced; the
  // result records the mail with every recipient's display text.
  void TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) override;
  // Counted, and the progress advanced by one.
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeCourriersSmtp FCourriers;
  IPtr<TResultatEnvoiCourriersHtml> FResultat;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur;
};

}  // namespace orvane
