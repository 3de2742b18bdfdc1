// TypeUrlDecomposee: a URL taken apart into what the HTTP client and the
// HTTP server configuration need: the secure flag, the scheme as the caller
// wrote it, the host, the port, the credentials, the path and the rest
// (query and fragment). A scheme of the caller's own in front of an
// HTTP-like URL is kept and the URL is split as if it were http. The host
// may be the reservation wildcards "+" and "*".
//
//   TypeUrlDecomposee u = TypeUrlDecomposee::Create(u"HTTPS://serveur:8443/p?q=1"_qs);
//   // Https true, Protocole "https", NomServeur "serveur", PortTcp 8443, ParamUrl "/p", ExtraInfo "?q=1"
//   TypeUrlDecomposee r;
//   r.TrySetUrlComplete(u"http://+:80/Orvane/"_qs);   // NomServeur "+"
//   r.PortTcp = 8080;
//   r.Composer();                                     // "http://+:8080/Orvane/"
//
// The splitting (DecouperUrlHttp) is the system's own: "http://" or
// "https://" (any case), optional "user[:password]@", a host (an IPv6
// address within brackets, kept with them), an optional decimal port
// (1 to 65535; the scheme's default otherwise), then the path from "/" and
// the rest from "?" or "#", all kept as written (no decoding). A plain
// value; every operation is reentrant.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

// The parts of an http or https URL.
struct TypeComposantsUrl {
  bool Https = false;
  QString Hote;
  uint16_t Port = 0;
  QString Identifiant;
  QString MotDePasse;
  QString Chemin;
  QString Extra;
};

// Splits an http or https URL; false and the HTTP client's code
// (ERROR_WINHTTP_UNRECOGNIZED_SCHEME for another scheme,
// ERROR_WINHTTP_INVALID_URL otherwise) when it cannot.
bool DecouperUrlHttp(QStringView url, TypeComposantsUrl& composants, uint32_t& erreur);

struct TypeUrlDecomposee {
  bool Https = false;
  QString Protocole;
  QString NomServeur;
  uint16_t PortTcp = 0;
  QString Identifiant;
  QString MotDePasse;
  QString ParamUrl;
  QString ExtraInfo;

  // A record filled by Decomposer.
  static TypeUrlDecomposee Create(const QString& urlComplete);
  // TrySetUrlComplete; raises EExceptionWinhttp with the splitter's code
  // and "WinHttpCrackUrl" when the URL cannot be taken apart.
  void Decomposer(const QString& url);
  // Takes the URL apart; false when it cannot (the fields other than
  // Protocole are then unchanged, and not meaningful).
  bool TrySetUrlComplete(const QString& url);
  // TryGetUrlComplete; raises EExceptionWinhttp with the code and
  // "WinHttpCreateUrl" when the URL cannot be built.
  QString Composer() const;
  // The URL of the fields: "https" when Https, else "http", "://", the
  // credentials followed by "@" when there is an identifier, the host, ":"
  // and the port unless it is the scheme's default, the path and the rest,
  // all as they are (nothing encoded); then a Protocole of the caller's own
  // in place of the scheme. False and "" for a record without host, or
  // whose fields hold a control character (EINVAL).
  bool TryGetUrlComplete(QString& url) const;
  // "Authorization: Basic " and the Base64 form of the UTF-8 bytes of
  // Identifiant ":" MotDePasse; "" without identifier. A header line that
  // carries a secret: never traced.
  QString AuthentificationBasique() const;

 private:
  bool Remplir(const QString& url, uint32_t& erreur);
  bool Construire(QString& urlParam, uint32_t& erreur) const;
};

}  // namespace orvane
