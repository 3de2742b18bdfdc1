// The HTTP client's requests over libcurl, in the shape of the system's
// asynchronous HTTP API: a request is configured, sent, then driven by
// calls (receive the response, ask what is available, read, write) whose
// completions come back as notifications to the request's status callback,
// with the HTTP client's status codes and information bytes. Every request
// runs on one curl_multi (curl_multi_poll, woken by an event of its own),
// run by a transfer thread, or by a caller that waits for its request while
// the transfer thread has nothing to run (Conduire: no hand-off between
// threads); connections are kept alive and reused between the requests of
// the process, and so are the library's handles of exchanges that never
// held a TLS session (reset between two).
//
//   TypeRequeteCurl r(creation);                  // host, port, verb, path...
//   r.DefinirRappel([&](uint32_t statut, const QByteArray& info) { file.push(...); });
//   r.DefinirReveil([&] { reveiller(); });        // after the runner's
//   r.Envoyer(entetes, corps, corps.size());      // then, as notifications come:
//   r.RecevoirReponse();  r.DonneesDisponibles();  r.LireDonnees(8192); ...
//   r.Fermer();                                   // the last notification: handle closing
//
// What differs from the system's API, on purpose:
// - The proxy is always explicit: the address given, or none (curl's proxy
//   is set to "" so that http_proxy and no_proxy of the environment never
//   apply); which hosts bypass a proxy is decided by the caller.
// - Proxy credentials are Basic or Digest only; NTLM, Passport and
//   Negotiate are refused. The 407 cycle belongs to the caller: curl never
//   answers a challenge without the credentials it was given.
// - The peer's certificate and name are always verified; the caller's TLS
//   preparation (the trust anchors, a client certificate) is applied to the
//   library's context of each connection.
// - Time-outs are two, not four: name resolution and connection share one
//   (the sum of the two asked), and sending and receiving share a low-speed
//   limit (less than a byte per second during the larger of the two); a
//   third, optional, bounds the whole exchange.
// - A response body has a bound, past which the exchange fails.
// - No cookie engine ever; redirects followed only to http and https, and
//   from https only to https; no Accept, Expect or Content-Type header
//   unless the caller gives one.
// - The response's headers are available once its first body byte or its
//   end has come; the send completes then too, unless a body is written in
//   blocks after the headers, whose send completes once the headers and the
//   data given with them have gone, or the body is taken whole, whose send
//   completes at the exchange's end. A read that takes every byte received
//   gets them uncopied.
// Failures are reported as the platform's calls do: false with the code in
// errno, here the HTTP client's codes (12xxx) and EINVAL. A request is used
// by one thread at a time; its callback runs on the thread that runs the
// multi (the transfer thread or a waiting caller's) or on its caller's, one
// notification at a time and in order, and its waker after those that the
// multi's runner gives, unless the runner is its caller.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane::plateforme {

// Codes of the HTTP client.
inline constexpr uint32_t ERROR_WINHTTP_TIMEOUT = 12002;
inline constexpr uint32_t ERROR_WINHTTP_INTERNAL_ERROR = 12004;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_URL = 12005;
inline constexpr uint32_t ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;
inline constexpr uint32_t ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
inline constexpr uint32_t ERROR_WINHTTP_OPERATION_CANCELLED = 12017;
inline constexpr uint32_t ERROR_WINHTTP_INCORRECT_HANDLE_STATE = 12019;
inline constexpr uint32_t ERROR_WINHTTP_CANNOT_CONNECT = 12029;
inline constexpr uint32_t ERROR_WINHTTP_CONNECTION_ERROR = 12030;
inline constexpr uint32_t ERROR_WINHTTP_RESEND_REQUEST = 12032;
inline constexpr uint32_t ERROR_WINHTTP_SECURE_CERT_DATE_INVALID = 12037;
inline constexpr uint32_t ERROR_WINHTTP_SECURE_CERT_CN_INVALID = 12038;
inline constexpr uint32_t ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED = 12044;
inline constexpr uint32_t ERROR_WINHTTP_SECURE_INVALID_CA = 12045;
inline constexpr uint32_t ERROR_WINHTTP_HEADER_NOT_FOUND = 12150;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_HEADER = 12153;
inline constexpr uint32_t ERROR_WINHTTP_REDIRECT_FAILED = 12156;
inline constexpr uint32_t ERROR_WINHTTP_SECURE_FAILURE = 12175;
inline constexpr uint32_t ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW = 12184;

// Notifications.
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING = 0x800;
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE = 0x20000;
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE = 0x40000;
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_READ_COMPLETE = 0x80000;
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE = 0x100000;
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_REQUEST_ERROR = 0x200000;
inline constexpr uint32_t WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE = 0x400000;

// The calls a request error names.
inline constexpr uint32_t API_RECEIVE_RESPONSE = 1;
inline constexpr uint32_t API_QUERY_DATA_AVAILABLE = 2;
inline constexpr uint32_t API_READ_DATA = 3;
inline constexpr uint32_t API_WRITE_DATA = 4;
inline constexpr uint32_t API_SEND_REQUEST = 5;

// The information of a request error (16 bytes, as the system lays it out).
struct TypeResultatAsynchrone {
  uint64_t dwResult = 0;  // the call (API_...)
  uint32_t dwError = 0;   // the code
  uint32_t reserve = 0;
};

// Access types of a proxy configuration.
inline constexpr uint32_t WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0;
inline constexpr uint32_t WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
inline constexpr uint32_t WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3;
inline constexpr uint32_t WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY = 4;

// Authentication schemes.
inline constexpr uint32_t WINHTTP_AUTH_SCHEME_BASIC = 1;
inline constexpr uint32_t WINHTTP_AUTH_SCHEME_NTLM = 2;
inline constexpr uint32_t WINHTTP_AUTH_SCHEME_PASSPORT = 4;
inline constexpr uint32_t WINHTTP_AUTH_SCHEME_DIGEST = 8;
inline constexpr uint32_t WINHTTP_AUTH_SCHEME_NEGOTIATE = 16;

// Features a request may turn off.
inline constexpr uint32_t WINHTTP_DISABLE_COOKIES = 1;
inline constexpr uint32_t WINHTTP_DISABLE_REDIRECTS = 2;
inline constexpr uint32_t WINHTTP_DISABLE_AUTHENTICATION = 4;
inline constexpr uint32_t WINHTTP_DISABLE_KEEP_ALIVE = 8;

// Header query levels.
inline constexpr uint32_t WINHTTP_QUERY_CONTENT_TYPE = 1;
inline constexpr uint32_t WINHTTP_QUERY_VERSION = 18;
inline constexpr uint32_t WINHTTP_QUERY_STATUS_CODE = 19;
inline constexpr uint32_t WINHTTP_QUERY_STATUS_TEXT = 20;
inline constexpr uint32_t WINHTTP_QUERY_RAW_HEADERS_CRLF = 22;
inline constexpr uint32_t WINHTTP_QUERY_SET_COOKIE = 43;

// Secure protocol bits.
inline constexpr uint32_t WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 = 0x80;
inline constexpr uint32_t WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 = 0x200;
inline constexpr uint32_t WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 = 0x800;
inline constexpr uint32_t WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3 = 0x2000;

// Receives each notification: its status and its information bytes (the
// body block read, a 32-bit count, a TypeResultatAsynchrone; empty otherwise).
using TypeRappelStatutHttp = std::function<void(uint32_t statut, const QByteArray& information)>;
// Prepares the TLS library's context (an SSL_CTX*) of a secure connection
// before its handshake, on the multi's runner; false refuses the connection.
using TypePreparationTls = std::function<bool(void* contexteTls)>;

// What a request is made of.
struct TypeCreationRequeteCurl {
  QString UserAgent;
  QString Hote;  // an IPv6 address within brackets
  uint16_t Port = 0;
  bool Https = false;
  QString Verbe;
  QString Chemin;                     // the path with its query
  QString Version = u"HTTP/1.1"_qs;   // "HTTP/1.0" or "HTTP/1.1"
  bool SansCache = false;             // "Pragma: no-cache" and "Cache-Control: no-cache"
  uint32_t ProtocolesTls = 0;         // WINHTTP_FLAG_SECURE_PROTOCOL_...; 0: the library's own
  TypePreparationTls PreparationTls;  // empty: the system's anchors alone
};

// The time-outs, in milliseconds (0 or less: none).
struct TypeDelaisCurl {
  int32_t Resolution = 0;
  int32_t Connexion = 60000;
  int32_t Envoi = 30000;
  int32_t Reception = 30000;
};

struct EtatRequeteCurl;

class TypeRequeteCurl {
 public:
  explicit TypeRequeteCurl(const TypeCreationRequeteCurl& creation);
  // Closes the request when Fermer was not called.
  ~TypeRequeteCurl();
  TypeRequeteCurl(const TypeRequeteCurl&) = delete;
  TypeRequeteCurl& operator=(const TypeRequeteCurl&) = delete;

  // Before Envoyer.
  void DefinirRappel(TypeRappelStatutHttp rappel);
  // Before Envoyer: wakes the caller for the notifications given by the
  // multi's runner on another thread, called there after them once the request's lock is
  // free (so that the caller's next call does not wait for it), never once
  // the request is destroyed.
  void DefinirReveil(std::function<void()> reveil);
  // The proxy's "host:port" (an "http://" is put in front); "" for none.
  void DefinirProxy(const QString& adresse);
  // Proxy credentials; EINVAL for a scheme other than Basic and Digest.
  bool DefinirIdentifiantsProxy(uint32_t schema, const QString& identifiant, const QString& motDePasse);
  // The request carries a client certificate (applied by the TLS
  // preparation): its connection is new and never reused.
  void DefinirCertificatClient(TypePreparationTls preparation);
  void DesactiverFonctions(uint32_t fonctions);
  void DefinirDelais(const TypeDelaisCurl& delais);
  // Milliseconds for the whole exchange, however fast its bytes come (0 or
  // less: none); past it the exchange fails with ERROR_WINHTTP_TIMEOUT.
  void DefinirDelaiTotal(int32_t ms);
  // The longest response body taken (0: no bound). The exchange fails with
  // ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW as soon as the length announced,
  // or the bytes received, go past it: nothing beyond it is kept.
  void DefinirTailleMaxCorps(uint64_t max);
  // Before Envoyer, for a body given whole with the send: the response is
  // gathered into one buffer with no notification until the exchange ends;
  // then the send completes and the headers and every byte are there at
  // once, the last read handing the buffer over uncopied.
  void RecevoirCorpsEntier(bool entier);
  // Before Envoyer: the exchange starts at the caller's next Conduire,
  // rather than being handed to the transfer thread at once.
  void DemarrerALaConduite(bool conduite);

  // Sends the request: the extra header lines (separated by CR LF), the
  // body bytes given with it and the body's total length (a body longer
  // than the bytes given is written in blocks after SENDREQUEST_COMPLETE).
  // A request sent again starts a new exchange. EINVAL on a total shorter
  // than the data; ERROR_WINHTTP_INCORRECT_HANDLE_STATE once closed.
  bool Envoyer(const QString& entetes, const QByteArray& donnees, uint64_t total);
  // For a caller about to wait: when no other thread runs the transfers,
  // runs them on this thread (the exchange started at DemarrerALaConduite
  // first) until the request is given a notification, the event is
  // signalled (it stays so, for the wait) or nothing runs, the transfer
  // thread then taking over what is left. False when another thread runs
  // them: the exchange is handed over, its notifications come by the waker.
  bool Conduire(int evenement);
  // Writes the next block of the body; WRITE_COMPLETE once it has gone.
  bool EcrireDonnees(const QByteArray& bloc);
  // HEADERS_AVAILABLE once the response's headers are known.
  bool RecevoirReponse();
  // DATA_AVAILABLE with the 32-bit count of bytes ready (0 at the end).
  bool DonneesDisponibles();
  // READ_COMPLETE with at most max bytes of the body (none at its end).
  bool LireDonnees(uint32_t max);
  // A header of the response by query level; ERROR_WINHTTP_HEADER_NOT_FOUND
  // when it has none, ERROR_WINHTTP_INCORRECT_HANDLE_STATE before the
  // headers are known.
  bool LireEntete(uint32_t niveau, QString& valeur) const;
  // The authentication schemes the response offers (Proxy-Authenticate for
  // a 407, WWW-Authenticate otherwise): their bits, and the first offered.
  bool SchemasAuthentification(uint32_t& supportes, uint32_t& premier) const;
  // Abandons the exchange: the body bytes given are not read once it
  // returns. HANDLE_CLOSING is the last notification, given at once when
  // no exchange runs.
  void Fermer();

 private:
  std::shared_ptr<EtatRequeteCurl> FEtat;
};

// The HTTP client's code of a libcurl failure (and of the TLS library's
// verification result for a certificate refused).
uint32_t CodeWinHttpDeCurl(int codeCurl, long resultatVerification);

// The machine's default proxy configuration: a file of the system folder
// ("proxy_defaut", three lines: access type, proxy list, bypass list),
// written by root alone; absent, it is no proxy. Read without following a
// link, a regular file of at most 64 KiB; a file that does not read as
// that configuration is no proxy as well.
bool LireConfigProxyParDefaut(uint32_t& genre, QString& proxy, QString& exceptions);
bool EcrireConfigProxyParDefaut(uint32_t genre, const QString& proxy, const QString& exceptions);

}  // namespace orvane::plateforme
