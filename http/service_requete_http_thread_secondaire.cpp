/*
 * Sends one HTTP request from a dedicated thread and sorts its outcome afterwards. Execute splits
 * the address, sends through a secondary pool and copies the reply into the thread's fields; once
 * the thread has ended, TraiterFinThread passes those fields and any exception to
 * VerifierReponseHttp, which calls TraiterReponseHttp. The constructor deep-copies its strings and
 * bytes, so that the thread shares no buffer with its caller. The result fields have no lock and
 * must not be read before the thread ends.
 */
#include "http/service_requete_http_thread_secondaire.h"

#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/attente_bloquante.h"

namespace orvane {

// ---- TThreadRequeteHttp

TThreadRequeteHttp::TThreadRequeteHttp(ISessionsClientsHttp* sessionsHttp, const QString& url, const QString& methode,
                                       const QString& entetes, const QByteArray& requete, int32_t resolveTimeout,
                                       int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout)
    : FSessionsPrincipales(sessionsHttp),
      FUrl(QString(url.constData(), url.size())),
      FMethode(QString(methode.constData(), methode.size())),
      FEntetes(QString(entetes.constData(), entetes.size())),
      FRequete(QByteArray(requete.constData(), requete.size())),
      FnResolveTimeout(resolveTimeout),
      FnConnectTimeout(connectTimeout),
      FnSendTimeout(sendTimeout),
      FnReceiveTimeout(receiveTimeout) {}

TThreadRequeteHttp::~TThreadRequeteHttp() { ArreterEtAttendre(); }

void TThreadRequeteHttp::Execute() {
  const IPtr<IAttente> attente(new TAttenteBloquante(false));
  const TypeUrlDecomposee u = TypeUrlDecomposee::Create(FUrl);
  // Made here and not in the constructor, so that its sessions are created on this thread.
  // Declared before client and requete, it outlives both.
  const IPtr<ISessionsClientsHttp> sessions = FSessionsPrincipales->CreerSessionsSecondaires();
  TClientHttp client(sessions->GetSession(), u.NomServeur, u.PortTcp);
  TRequeteHttp requete(&client, attente.get(), FMethode, u.ParamUrl + u.ExtraInfo, u.Https, false, u"HTTP/1.1"_qs);
  requete.AffecterTimeOuts(FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout);
  requete.DefinirTailleMaxReponse(kTailleMaxReponse);
  QString entetes = FEntetes;
  // Credentials in the address become a basic authentication line, with CR LF before it only when
  // other headers precede.
  if (!u.Identifiant.isEmpty()) {
    if (!entetes.isEmpty()) entetes += u"\r\n"_qs;
    entetes += u.AuthentificationBasique();
  }
  requete.Executer(FRequete, entetes, true, 0, nullptr);
  // Not reached when Executer throws: the reply fields then stay empty and the exception alone
  // tells the outcome.
  FReponse = requete.FReponse;
  FTypeMimeReponse = requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE);
  FSetCookieReponse = requete.LireEnteteReponse(WINHTTP_QUERY_SET_COOKIE);
  FStatutReponse = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
  FStrStatutReponse = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT);
  FEntetesReponse = requete.LireEnteteReponse(WINHTTP_QUERY_RAW_HEADERS_CRLF);
}

// ---- TServiceRequeteHttpThreadSecondaire

void TServiceRequeteHttpThreadSecondaire::TraiterFinThread() {
  // The cast is unchecked: the thread set by the subclass must be a TThreadRequeteHttp.
  auto* thread = static_cast<TThreadRequeteHttp*>(ThreadSecondaire());
  TExceptionNonGeree exception = thread->GetExceptionNonGeree(true, false);
  VerifierReponseHttp(thread->FReponse, thread->FStatutReponse, thread->FStrStatutReponse, thread->FTypeMimeReponse,
                      exception);
}

void TServiceRequeteHttpThreadSecondaire::TraiterReponseHttp(const QByteArray&, const QString&,
                                                             TExceptionNonGeree& exception) {
  exception = TExceptionNonGeree();
}

void TServiceRequeteHttpThreadSecondaire::VerifierReponseHttp(const QByteArray& reponse, const QString& statut,
                                                              const QString& strStatut, const QString& typeMime,
                                                              TExceptionNonGeree& exception) {
  // "204" succeeds, while "404", "20" and an empty status fail. An exception already present is
  // kept in preference to the status text.
  const bool succes = statut.size() == 3 && statut.startsWith(u'2');
  if (!exception && !succes) exception = TExceptionNonGeree(std::make_exception_ptr(Exception(strStatut)));
  // The caller's exception is emptied before the handler runs, so the failure travels in passee.
  TExceptionNonGeree passee = exception;
  exception = TExceptionNonGeree();
  TraiterReponseHttp(reponse, typeMime, passee);
}

}  // namespace orvane
