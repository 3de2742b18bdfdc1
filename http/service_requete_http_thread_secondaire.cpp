#include "http/service_requete_http_thread_secondaire.h"

#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/attente_bloquante.h"

namespace orvane {

// ---- TThreadRequeteHttp

TThreadRequeteHttp::TThreadRequeteHttp(ISessionsClientsHttp* ASessionsHttp, const QString& AUrl,
                                       const QString& AMethode, const QString& AEntetes, const QByteArray& ARequete,
                                       int32_t AnResolveTimeout, int32_t AnConnectTimeout, int32_t AnSendTimeout,
                                       int32_t AnReceiveTimeout)
    : FSessionsPrincipales(ASessionsHttp),
      FUrl(QString(AUrl.constData(), AUrl.size())),
      FMethode(QString(AMethode.constData(), AMethode.size())),
      FEntetes(QString(AEntetes.constData(), AEntetes.size())),
      FRequete(QByteArray(ARequete.constData(), ARequete.size())),
      FnResolveTimeout(AnResolveTimeout),
      FnConnectTimeout(AnConnectTimeout),
      FnSendTimeout(AnSendTimeout),
      FnReceiveTimeout(AnReceiveTimeout) {}

TThreadRequeteHttp::~TThreadRequeteHttp() { ArreterEtAttendre(); }

void TThreadRequeteHttp::Execute() {
  const IPtr<IAttente> attente(new TAttenteBloquante(false));
  const TypeUrlDecomposee u = TypeUrlDecomposee::Create(FUrl);
  const IPtr<ISessionsClientsHttp> sessions = FSessionsPrincipales->CreerSessionsSecondaires();
  TClientHttp client(sessions->GetSession(), u.NomServeur, u.PortTcp);
  TRequeteHttp requete(&client, attente.get(), FMethode, u.ParamUrl + u.ExtraInfo, u.Https, false, u"HTTP/1.1"_qs);
  requete.AffecterTimeOuts(FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout);
  requete.DefinirTailleMaxReponse(kTailleMaxReponse);
  QString entetes = FEntetes;
  if (!u.Identifiant.isEmpty()) {
    if (!entetes.isEmpty()) entetes += u"\r\n"_qs;
    entetes += u.AuthentificationBasique();
  }
  requete.Executer(FRequete, entetes, true, 0, nullptr);
  FReponse = requete.FReponse;
  FTypeMimeReponse = requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE);
  FSetCookieReponse = requete.LireEnteteReponse(WINHTTP_QUERY_SET_COOKIE);
  FStatutReponse = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
  FStrStatutReponse = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT);
  FEntetesReponse = requete.LireEnteteReponse(WINHTTP_QUERY_RAW_HEADERS_CRLF);
}

// ---- TServiceRequeteHttpThreadSecondaire

void TServiceRequeteHttpThreadSecondaire::TraiterFinThread() {
  auto* thread = static_cast<TThreadRequeteHttp*>(ThreadSecondaire());
  TExceptionNonGeree exception = thread->GetExceptionNonGeree(true, false);
  VerifierReponseHttp(thread->FReponse, thread->FStatutReponse, thread->FStrStatutReponse, thread->FTypeMimeReponse,
                      exception);
}

void TServiceRequeteHttpThreadSecondaire::TraiterReponseHttp(const QByteArray&, const QString&,
                                                             TExceptionNonGeree& AException) {
  AException = TExceptionNonGeree();
}

void TServiceRequeteHttpThreadSecondaire::VerifierReponseHttp(const QByteArray& AReponse, const QString& AStatut,
                                                              const QString& AStrStatut, const QString& ATypeMime,
                                                              TExceptionNonGeree& AException) {
  const bool succes = AStatut.size() == 3 && AStatut.startsWith(u'2');
  if (!AException && !succes) AException = TExceptionNonGeree(std::make_exception_ptr(Exception(AStrStatut)));
  TExceptionNonGeree passee = AException;
  AException = TExceptionNonGeree();
  TraiterReponseHttp(AReponse, ATypeMime, passee);
}

}  // namespace orvane
