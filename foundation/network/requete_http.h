// The HTTP request engine: a session (TSessionClientsHttp: user agent,
// proxy settings, TLS protocols), a client on it (TClientHttp: one host and
// TCP port) and a request on the client (TRequeteHttp), which the caller
// drives in a blocking style: Executer sends it, then sleeps on the waiting
// service (IAttente) until the HTTP client's notifications come and handles
// them in order until the body is read. The main loop stays served while it
// waits; a thread that only blocks (TAttenteBloquante without the main-loop
// services) runs its exchange itself while no other thread runs one. The session's four hooks let a session pool count requests, choose
// a proxy per request and supply proxy credentials.
//
//   TSessionClientsHttp session(info);
//   TClientHttp client(&session, u.NomServeur, u.PortTcp);
//   TRequeteHttp requete(&client, attente, u"GET"_qs, u.ParamUrl + u.ExtraInfo, u.Https, false, u"HTTP/1.1"_qs);
//   requete.Executer({}, {}, true);
//   if (requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE) == u"200"_qs) use(requete.FReponse);
//
// An HTTP status is never a failure of the engine: the caller reads it.
// Failures raise EExceptionWinhttp; an interruption (Interrompre) or the
// application's stop raise EAbort. The engine stands on the HTTP client of
// platform/dossiers/requetes_curl.h: every request has an explicit proxy (or none),
// its server certificate is always verified against the trust anchors
// (crypto/chaine_certificats.h), and no request carries a CR, LF or NUL
// beyond the CR LF between its extra header lines. No exception or trace
// carries a password, a credentials header or a URL's user part.
//
// A session, its clients and their requests belong to the thread that
// creates them; only Interrompre may be called from another thread.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/network/exception_winhttp.h"
#include "foundation/systeme/attente.h"
#include "platform/dossiers/requetes_curl.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orvane {

OV_TEXTE_RESSOURCE(SRequeteHttpInterrompue, "La requête HTTP a été interrompue.");
OV_TEXTE_RESSOURCE(SReponseHttpTropLongue, "La réponse du serveur dépasse la taille maximale de %s");
OV_TEXTE_RESSOURCE(SSquidSansHttp11,
                   "L'authentification Windows a échoué car vous utilisez la version %0:s de Squid qui ne gère pas "
                   "HTTP version 1.1\r\nEntêtes HTTP :\r\n%1:s");
OV_TEXTE_RESSOURCE(SProxySansHttp11,
                   "L'authentification Windows a échoué car vous utilisez un proxy qui ne gère pas HTTP version "
                   "1.1\r\nEntêtes HTTP :\r\n%s");

using plateforme::WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY;
using plateforme::WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
using plateforme::WINHTTP_ACCESS_TYPE_NAMED_PROXY;
using plateforme::WINHTTP_ACCESS_TYPE_NO_PROXY;
using plateforme::WINHTTP_AUTH_SCHEME_BASIC;
using plateforme::WINHTTP_AUTH_SCHEME_DIGEST;
using plateforme::WINHTTP_AUTH_SCHEME_NEGOTIATE;
using plateforme::WINHTTP_AUTH_SCHEME_NTLM;
using plateforme::WINHTTP_AUTH_SCHEME_PASSPORT;
using plateforme::WINHTTP_QUERY_CONTENT_TYPE;
using plateforme::WINHTTP_QUERY_RAW_HEADERS_CRLF;
using plateforme::WINHTTP_QUERY_SET_COOKIE;
using plateforme::WINHTTP_QUERY_STATUS_CODE;
using plateforme::WINHTTP_QUERY_STATUS_TEXT;
using plateforme::WINHTTP_QUERY_VERSION;

// The longest response body of a request that states no bound of its own.
inline constexpr qsizetype kTailleMaxReponseHttp = qsizetype{64} << 20;

// Credentials for one proxy.
struct TypeInfoAuthHttp {
  uint32_t Schema = 0;  // WINHTTP_AUTH_SCHEME_...
  TypeLoginChiffre Identifiant;
  TypeMotDePasseChiffre MotDePasse;

  // A deep copy.
  TypeInfoAuthHttp Dupliquer() const;
};
using TypeTabInfoAuthHttp = QList<TypeInfoAuthHttp>;

// A proxy configuration: access type (default 0, none 1, named 3,
// automatic 4), the named-proxy list (proxies_http.h) and the bypass list
// (host patterns separated by ";", "<local>" for local names).
struct TypeInfoProxyHttp {
  uint32_t GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
  QString ServeurProxy;
  QString PasDeProxyPour;

  // The machine's default configuration (no proxy when none is stored);
  // raises EExceptionWinhttp "WinHttpGetDefaultProxyConfiguration".
  static TypeInfoProxyHttp GetConfigProxyParDefaut();
  // Stores the machine's default configuration (root only: the system
  // folder); raises EExceptionWinhttp "WinHttpSetDefaultProxyConfiguration".
  static void SetConfigProxyParDefaut(const TypeInfoProxyHttp& info);

  // Same access type and same texts (with case).
  bool operator==(const TypeInfoProxyHttp&) const = default;
};

// What a session is created from.
struct TypeInfoCreationSessionClientsHttp {
  QString UserAgent;
  TypeInfoProxyHttp InfoProxy;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool SansSupportTls1_3 = false;
  bool AnciennesVersionsTLS = false;
};

enum TypeFonctionHttpDesactivable : uint8_t { fhdCookies, fhdRedirects, fhdAuthentication, fhdKeepAlive };
// A set of TypeFonctionHttpDesactivable, one bit per member.
struct TypeFonctionsHttpDesactivable {
  uint8_t Bits = 0;
  TypeFonctionsHttpDesactivable() = default;
  TypeFonctionsHttpDesactivable(std::initializer_list<TypeFonctionHttpDesactivable> membres) {
    for (const auto m : membres) Bits |= uint8_t(1u << m);
  }
  bool Contient(TypeFonctionHttpDesactivable m) const { return Bits & (1u << m); }
};

// One notification of the HTTP client, queued for the executing thread.
struct TypeNotificationCallbackWinHttp {
  uint32_t Genre = 0;
  QByteArray Parametre;
};

// The next block of a body written after the headers, given the number of
// body bytes already written.
using TGetDonneesAEnvoyer = std::function<QByteArray(uint32_t ecrits)>;

class TSessionClientsHttp {
 public:
  // Raises EExceptionWinhttp "WinHttpOpen" for a user agent holding a CR,
  // LF or NUL.
  explicit TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& infoCreation);
  virtual ~TSessionClientsHttp();

  // A new proxy configuration and old-TLS flag for the requests created
  // afterwards; what did not change is left alone.
  void Reconfigurer(const TypeInfoProxyHttp& infoProxy, bool anciennesVersionsTLS);

  const TypeInfoCreationSessionClientsHttp& InfoCreation() const { return FInfoCreation; }
  // The secure protocol bits of the session's requests (0: the library's own).
  uint32_t ProtocolesTls() const { return FProtocolesTls; }

  // Hooks, in this order; the base versions do nothing or answer false.
  // A request of a client of this session is created / destroyed.
  virtual void DebuterRequete() {}
  virtual void TerminerRequete() {}
  // True: the request is given proxy as its named proxy. proxy is the
  // proxy that serves the request in any case (may be empty).
  virtual bool TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp, bool https, IAttente* attente,
                                      QString& proxy);
  // Credentials for the proxy, given the schemes it offers (0 and 0 when
  // asked before any challenge); true when info holds them.
  virtual bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemasSupportes, uint32_t premierSchema,
                                   TypeInfoAuthHttp& info);

 private:
  void AppliquerProtocoles();

  TypeInfoCreationSessionClientsHttp FInfoCreation;
  uint32_t FProtocolesTls = 0;
};

class TClientHttp {
 public:
  TClientHttp(TSessionClientsHttp* session, const QString& nomServeur, uint16_t portTcp);

  TSessionClientsHttp* Session() const { return FSession; }
  const QString& NomServeur() const { return FNomServeur; }
  uint16_t PortTcp() const { return FPortTcp; }

  void DebuterRequete() { FSession->DebuterRequete(); }
  void TerminerRequete() { FSession->TerminerRequete(); }
  bool TryGetProxyPourServeur(bool https, IAttente* attente, QString& proxy) {
    return FSession->TryGetProxyPourServeur(FNomServeur, FPortTcp, https, attente, proxy);
  }
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t supportes, uint32_t premier, TypeInfoAuthHttp& info) {
    return FSession->TryGetInfoAuthProxy(proxy, supportes, premier, info);
  }

 private:
  TSessionClientsHttp* FSession;  // not owned
  QString FNomServeur;
  uint16_t FPortTcp;
};

// The end of Executer's wait: a notification is pending; with the
// interruption flag, also the application's stop or the interruption.
class TConditionFinDAttenteRequeteHttp : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionFinDAttenteRequeteHttp(const std::atomic<bool>* notificationEnAttente,
                                   const std::atomic<bool>* interrompue);
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;
  // The wait ended because the application stops.
  bool ArretDemande() const { return FArretDemande; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  const std::atomic<bool>* FNotificationEnAttente;
  const std::atomic<bool>* FInterrompue;
  bool FArretDemande = false;
};

class TRequeteHttp {
 public:
  // Opens the request (paramUrl: the path with its query) and gives it
  // its proxy and, when the proxy is known, the proxy's credentials.
  // Raises EExceptionWinhttp ERROR_WINHTTP_INVALID_HEADER
  // "WinHttpOpenRequest" for a verb or a path holding a CR, LF or NUL (or
  // a verb holding a blank).
  TRequeteHttp(TClientHttp* client, IAttente* attente, const QString& methode, const QString& paramUrl, bool https,
               bool pragmaNoCache, const QString& versionHttp);
  // Closes the request and waits for its closing notification.
  ~TRequeteHttp();
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  // Sends the request and handles its notifications until the body is read
  // into FReponse. entetesSupplementaires: "Name: value" lines separated
  // by CR LF, refused (ERROR_WINHTTP_INVALID_HEADER "WinHttpSendRequest")
  // when a line is not of that form or holds a CR, LF or NUL. A 407 is
  // answered by sending the request again with the credentials the session
  // gives for the offered schemes, once per new credentials: the same
  // credentials refused twice, or none, end the request with its 407; the
  // 407's body is dropped before the re-send. verifierVersionHttp turns on
  // the HTTP/1.0 proxy diagnosis.
  void Executer(const QByteArray& donneesParam = QByteArray(), const QString& entetesSupplementaires = QString(),
                bool verifierVersionHttp = true, uint32_t tailleTotale = 0,
                const TGetDonneesAEnvoyer& donneesAEnvoyerCallback = nullptr);
  // A response header by query level (WINHTTP_QUERY_...), whole; "" when
  // the response has none.
  QString LireEnteteReponse(uint32_t niveau) const;
  // Proxy credentials for the request (Basic or Digest; another scheme
  // raises EExceptionWinhttp "WinHttpSetCredentials").
  void SetInfoAuthProxy(const TypeInfoAuthHttp& info);
  // The certificate and key presented when the server asks for one.
  void AjouterCertificatClient(ICertificat* certificat);
  void DesactiverFonctionsHttp(TypeFonctionsHttpDesactivable fonctions);
  void DesactiverCookies() { DesactiverFonctionsHttp({fhdCookies}); }
  // Ends a running Executer with EAbort "La requête HTTP a été
  // interrompue."; may be called from any thread.
  void Interrompre();
  // Milliseconds (see platform/dossiers/requetes_curl.h for how four become two).
  void AffecterTimeOuts(int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout);
  // Milliseconds for the whole of Executer's exchange, however fast its
  // bytes come (0: none); past it, EExceptionWinhttp ERROR_WINHTTP_TIMEOUT.
  void AffecterDelaiTotal(int32_t delai);
  // The longest response body, in bytes, at least 1 (kTailleMaxReponseHttp
  // unless set): reading stops there, whether the reply announced its
  // length or not, and Executer raises EExceptionWinhttp ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW
  // "La réponse du serveur dépasse la taille maximale de ..." naming it.
  void DefinirTailleMaxReponse(qsizetype tailleMax);

  // The proxy that serves the request ("" when none is known).
  const QString& Proxy() const { return FProxy; }

  // The response body.
  QByteArray FReponse;

 private:
  // The queue shared with the HTTP client's callback.
  struct TypeFile {
    std::mutex FSectionCritique;
    QList<TypeNotificationCallbackWinHttp> FNotifications;
    std::atomic<bool> FNotificationEnAttente{false};
    // The waiter was woken for the notifications not yet taken.
    std::atomic<bool> FReveilDonne{false};
    IReveilThread* FReveil = nullptr;
  };

  void Envoyer(const QByteArray& donnees, const QString& entetes, uint32_t total);
  QList<TypeNotificationCallbackWinHttp> PrendreNotifications();
  // True when the wait ended because the application stops.
  bool Attendre(bool interruptible);
  // Handles a complete 407: true when the request was sent again.
  bool RepondreAuthentificationProxy(const QByteArray& donnees, const QString& entetes, uint32_t total);
  void VerifierVersionHttp() const;

  TClientHttp* FClient;
  IPtr<IAttente> FAttente;
  std::shared_ptr<TypeFile> FFile;
  std::atomic<bool> FInterrompue{false};
  QString FProxy;
  QString FVersionHttpAttendue;
  qsizetype FTailleMaxReponse = kTailleMaxReponseHttp;
  bool FCallbackActive = false;
  // The blocking wait's event: the waiting thread runs the transfers itself.
  int FEvenementAttente = -1;
  QByteArray FTamponWriteData;
  // The credentials last given for the proxy, to stop on their second refusal.
  bool FAuthDonnee = false;
  TypeInfoAuthHttp FInfoAuthDonnee;
  std::unique_ptr<plateforme::TypeRequeteCurl> FRequete;
};

}  // namespace orvane
