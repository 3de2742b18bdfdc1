// One HTTP request on a thread of its own, so that the user interface never
// waits for a server (token refreshes, error reports, the customer-site web
// service), and its outcome handled on the main thread at idle: a
// main-loop service sorts success (a status of three characters beginning
// with "2") from failure and hands the response to its subclass.
//
//   class TEnvoi : public TServiceRequeteHttpThreadSecondaire {
//     void TraiterReponseHttp(const QByteArray& corps, const QString& type, TExceptionNonGeree& e) override { ... }
//   };
//   auto* thread = new TThreadRequeteHttp(pool, url, u"POST"_qs, entetes, corps, 0, 60000, 30000, 30000);
//   service->SetThreadSecondaire(thread);   // in the subclass
//   thread->Start();
//   service->AjouterAuxServicesApplication();
//
// The thread uses a secondary pool of its own (never the main pool's
// sessions or request count), sharing only the configuration watcher.
#pragma once

#include "application/boucle/service_traitement_long_bloquant_thread_secondaire.h"
#include "contrats/clients_http.h"
#include "foundation/systeme/thread.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

class TThreadRequeteHttp : public TThread {
 public:
  // The longest reply read (web services' answers, acknowledgements).
  static constexpr qsizetype kTailleMaxReponse = qsizetype{4} << 20;

  // Created suspended. entetes: extra header lines separated by CR LF;
  // the time-outs in milliseconds.
  TThreadRequeteHttp(ISessionsClientsHttp* sessionsHttp, const QString& url, const QString& methode,
                     const QString& entetes, const QByteArray& requete, int32_t resolveTimeout, int32_t connectTimeout,
                     int32_t sendTimeout, int32_t receiveTimeout);
  ~TThreadRequeteHttp() override;

  // Read once the thread has ended.
  QByteArray FReponse;
  QString FTypeMimeReponse;
  QString FSetCookieReponse;
  QString FStatutReponse;
  QString FStrStatutReponse;
  // Every header line of the reply, CR LF separated (Retry-After, ...).
  QString FEntetesReponse;

 protected:
  // Any failure ends the thread and stays as its exception.
  void Execute() override;

 private:
  // The pool given; the request runs on a secondary pool made from it on
  // the thread, so that every object the request touches is the thread's.
  IPtr<ISessionsClientsHttp> FSessionsPrincipales;
  const QString FUrl;
  const QString FMethode;
  const QString FEntetes;
  const QByteArray FRequete;
  const int32_t FnResolveTimeout;
  const int32_t FnConnectTimeout;
  const int32_t FnSendTimeout;
  const int32_t FnReceiveTimeout;
};

class TServiceRequeteHttpThreadSecondaire : public TServiceTraitementLongBloquantThreadSecondaire {
 protected:
  // The thread's outcome: its exception taken over, checked, handled.
  void TraiterFinThread() override;
  // The subclass's handler of the outcome; exception is null on success.
  // Here the exception is dropped.
  virtual void TraiterReponseHttp(const QByteArray& reponse, const QString& typeMime, TExceptionNonGeree& exception);
  // Without an exception, a status that is not three characters beginning
  // with "2" becomes an Exception whose message is the status text; then
  // TraiterReponseHttp, to which the exception passes.
  virtual void VerifierReponseHttp(const QByteArray& reponse, const QString& statut, const QString& strStatut,
                                   const QString& typeMime, TExceptionNonGeree& exception);
};

}  // namespace orvane
