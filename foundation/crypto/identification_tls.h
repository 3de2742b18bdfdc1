// TLS credentials: what one side of a TLS exchange brings to it (client or
// server, an optional certificate with its private key, the protocol
// versions it accepts, its request flags), reached as IInfoIdentificationTLS
// by the TLS context (contexte_securite_tls.h) that runs the exchange. They
// stand for the Windows credentials handle and its negotiation
// calls, over the TLS library's connection objects.
//
//   IPtr<IInfoIdentificationTLS> client =
//       CreerIdentificationTLSClient(u"serveur.exemple"_qs, false, nullptr, kIndicateursRequeteClient);
//   IPtr<IInfoIdentificationTLS> serveur =
//       CreerIdentificationTLSServeur(certificat, false, kIndicateursRequeteServeur);
//
// Safe forms kept by every client: the server's certificate chain is
// verified against the "ROOT" stores and the system's anchors (the "CA"
// stores lending intermediates), its name against the target name (also
// sent as server name), and a client without a target name is refused.
// TLS 1.0 and 1.1 are offered only when old versions are accepted, and
// then the connection's description says that they are obsolete; accepting
// them lowers nothing else (keys and signatures of at least 112 bits, at the
// library's security level 2 or above). Static RSA key exchange is never
// used, and suites with a SHA-1 MAC serve TLS 1.0 and 1.1 only.
//
// Credentials and the connections made from them are used by one thread at
// a time. Failures raise ExceptionTLS; no message carries key material.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"

#include <QString>

#include <openssl/types.h>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecTLS, "Impossible de sécuriser l'échange avec TLS (0x%0:8x - %1:s)");
OV_TEXTE_RESSOURCE(SCertificatClientServeurNonGere,
                   "On ne gère pas encore côté serveur la présence d'un certificat client.");
OV_TEXTE_RESSOURCE(SCertificatClientIntrouvable,
                   "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
                   "certification :");

// The system's texts of the statuses below (the TLS library's own reason
// follows them in parentheses).
OV_TEXTE_RESSOURCE(SStatutTLSPoigneeInvalide, "Le contexte de sécurité n'est pas valide");
OV_TEXTE_RESSOURCE(SStatutTLSFonctionNonPriseEnCharge, "La fonction demandée n'est pas prise en charge");
OV_TEXTE_RESSOURCE(SStatutTLSErreurInterne, "Erreur interne du traitement de sécurité");
OV_TEXTE_RESSOURCE(SStatutTLSSansIdentification, "Aucune information d'identification n'est disponible");
OV_TEXTE_RESSOURCE(SStatutTLSMessageAltere, "Le message reçu a été altéré");
OV_TEXTE_RESSOURCE(SStatutTLSMessageIncomplet, "Le message reçu est incomplet");
OV_TEXTE_RESSOURCE(SStatutTLSNomIncorrect, "Le nom du serveur ne correspond pas à son certificat");
OV_TEXTE_RESSOURCE(SStatutTLSRacineNonApprouvee,
                   "La chaîne de certificats a été émise par une autorité qui n'est pas approuvée");
OV_TEXTE_RESSOURCE(SStatutTLSMessageIllegal, "Le message reçu est inattendu ou mal formé");
OV_TEXTE_RESSOURCE(SStatutTLSCertificatInconnu, "Le certificat reçu ne peut pas être vérifié");
OV_TEXTE_RESSOURCE(SStatutTLSCertificatExpire, "Le certificat reçu a expiré ou n'est pas encore valide");
OV_TEXTE_RESSOURCE(SStatutTLSAlgorithmes,
                   "Le client et le serveur n'ont ni version du protocole ni algorithme en commun");
OV_TEXTE_RESSOURCE(SStatutTLSInconnu, "Erreur de sécurité inconnue");

// Statuses of the negotiation steps and their failures.
inline constexpr int32_t SEC_E_OK = 0;
inline constexpr int32_t SEC_I_CONTINUE_NEEDED = 0x00090312;
inline constexpr int32_t SEC_I_CONTEXT_EXPIRED = 0x00090317;
inline constexpr int32_t SEC_I_INCOMPLETE_CREDENTIALS = 0x00090320;
inline constexpr int32_t SEC_I_RENEGOTIATE = 0x00090321;
inline constexpr int32_t SEC_E_INVALID_HANDLE = static_cast<int32_t>(0x80090301u);
inline constexpr int32_t SEC_E_UNSUPPORTED_FUNCTION = static_cast<int32_t>(0x80090302u);
inline constexpr int32_t SEC_E_INTERNAL_ERROR = static_cast<int32_t>(0x80090304u);
inline constexpr int32_t SEC_E_NO_CREDENTIALS = static_cast<int32_t>(0x8009030Eu);
inline constexpr int32_t SEC_E_MESSAGE_ALTERED = static_cast<int32_t>(0x8009030Fu);
inline constexpr int32_t SEC_E_INCOMPLETE_MESSAGE = static_cast<int32_t>(0x80090318u);
inline constexpr int32_t SEC_E_WRONG_PRINCIPAL = static_cast<int32_t>(0x80090322u);
inline constexpr int32_t SEC_E_UNTRUSTED_ROOT = static_cast<int32_t>(0x80090325u);
inline constexpr int32_t SEC_E_ILLEGAL_MESSAGE = static_cast<int32_t>(0x80090326u);
inline constexpr int32_t SEC_E_CERT_UNKNOWN = static_cast<int32_t>(0x80090327u);
inline constexpr int32_t SEC_E_CERT_EXPIRED = static_cast<int32_t>(0x80090328u);
inline constexpr int32_t SEC_E_ALGORITHM_MISMATCH = static_cast<int32_t>(0x80090331u);

// Protocol bits of the credentials' masks.
inline constexpr uint32_t SP_PROT_TLS1_0_SERVER = 0x40;
inline constexpr uint32_t SP_PROT_TLS1_0_CLIENT = 0x80;
inline constexpr uint32_t SP_PROT_TLS1_1_SERVER = 0x100;
inline constexpr uint32_t SP_PROT_TLS1_1_CLIENT = 0x200;
inline constexpr uint32_t SP_PROT_TLS1_2_SERVER = 0x400;
inline constexpr uint32_t SP_PROT_TLS1_2_CLIENT = 0x800;
inline constexpr uint32_t SP_PROT_TLS1_3_SERVER = 0x1000;
inline constexpr uint32_t SP_PROT_TLS1_3_CLIENT = 0x2000;

// Request flags.
inline constexpr uint32_t ISC_REQ_REPLAY_DETECT = 0x4;
inline constexpr uint32_t ISC_REQ_SEQUENCE_DETECT = 0x8;
inline constexpr uint32_t ISC_REQ_CONFIDENTIALITY = 0x10;
inline constexpr uint32_t ISC_REQ_USE_SUPPLIED_CREDS = 0x80;
inline constexpr uint32_t ISC_REQ_STREAM = 0x8000;
inline constexpr uint32_t ASC_REQ_MUTUAL_AUTH = 0x2;  // the server asks for a client certificate
inline constexpr uint32_t ASC_REQ_STREAM = 0x10000;
// The flags the system's clients and servers ask.
inline constexpr uint32_t kIndicateursRequeteClient = 0x801C;
inline constexpr uint32_t kIndicateursRequeteServeur = 0x1001C;

class IInfoIdentificationTLS : public virtual IInterface {
 public:
  OV_INTERFACE(IInfoIdentificationTLS, IInterface, "{881813CB-1752-49AD-9869-CC61351C9A28}")
  // Runs the connection's handshake as far as the bytes received allow;
  // answers SEC_E_OK (done), SEC_I_CONTINUE_NEEDED (more bytes needed),
  // SEC_I_INCOMPLETE_CREDENTIALS (the server asks for a client certificate)
  // or SEC_I_CONTEXT_EXPIRED (the peer closed), else a failure status with
  // the library's reason in detail.
  virtual int32_t EtapeNegociation(SSL* connexion, QString& detail) = 0;
  // The credentials to continue with once the server asked for a client certificate.
  virtual IPtr<IInfoIdentificationTLS> IdentificationPourCertificatDemande(SSL* connexion) = 0;
  virtual bool EstClient() = 0;
  // A new connection from these credentials, with its two memory channels;
  // raises ExceptionTLS.
  virtual SSL* CreerConnexion() = 0;
  // Takes over a connection that other credentials of the same side began:
  // its certificate (or none) is what the connection answers a certificate
  // request with.
  virtual void AdopterConnexion(SSL* connexion) = 0;
  virtual IPtr<ICertificat> Certificat() = 0;
};

class TInfoIdentificationTLS : public TObjetInterfacable, public IInfoIdentificationTLS {
 public:
  ~TInfoIdentificationTLS() override;

  int32_t EtapeNegociation(SSL* connexion, QString& detail) override;
  IPtr<ICertificat> Certificat() override { return FCertificat; }
  void AdopterConnexion(SSL* connexion) override;

  uint32_t IndicateursRequete() const { return FIndicateursRequete; }
  uint32_t ProtocolesActifs() const { return FProtocolesActifs; }

 protected:
  TInfoIdentificationTLS(ICertificat* certificat, uint32_t indicateursRequete, uint32_t protocolesActifs);
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Builds the library's context for the side; raises ExceptionTLS.
  void Acquerir(bool client);

  IPtr<ICertificat> FCertificat;
  uint32_t FIndicateursRequete;
  uint32_t FProtocolesActifs;
  SSL_CTX* FContexte = nullptr;  // the credentials handle
};

class TInfoIdentificationTLSClient : public TInfoIdentificationTLS {
 public:
  TInfoIdentificationTLSClient(const QString& nomCible, ICertificat* certificat, uint32_t indicateursRequete,
                               uint32_t protocolesActifs);

  IPtr<IInfoIdentificationTLS> IdentificationPourCertificatDemande(SSL* connexion) override;
  bool EstClient() override { return true; }
  SSL* CreerConnexion() override;

  const QString& NomCible() const { return FNomCible; }

 private:
  QString FNomCible;
};

class TInfoIdentificationTLSServeur : public TInfoIdentificationTLS {
 public:
  TInfoIdentificationTLSServeur(ICertificat* certificat, uint32_t indicateursRequete, uint32_t protocolesActifs);

  // Raises "On ne gère pas encore côté serveur la présence d'un certificat client.".
  IPtr<IInfoIdentificationTLS> IdentificationPourCertificatDemande(SSL* connexion) override;
  bool EstClient() override { return false; }
  SSL* CreerConnexion() override;
};

// Client credentials: TLS 1.2 and 1.3 (0x2800), with 1.0 and 1.1 (0x2A80)
// when old versions are accepted.
IPtr<IInfoIdentificationTLS> CreerIdentificationTLSClient(const QString& nomCible, bool anciennesVersions,
                                                          ICertificat* certificat, uint32_t indicateursRequete);
// Server credentials: 0x1400, or 0x1540 with old versions.
IPtr<IInfoIdentificationTLS> CreerIdentificationTLSServeur(ICertificat* certificat, bool anciennesVersions,
                                                           uint32_t indicateursRequete);

// The rules of the system's clients for a TLS context that another library
// makes and runs (the HTTP client's): the trust anchors of the "ROOT"
// stores and the system's with the "CA" stores' intermediates, peer
// verification, the security level, and TLS 1.0 and 1.1 let through only
// with anciennesVersions, lowering nothing else. The protocol bounds are
// left as that library set them. False when the anchors cannot be read.
// Runs on any thread.
bool PreparerContexteClientTLS(SSL_CTX* contexte, bool anciennesVersions);
// What puts a client certificate, its key and its issuers in such a
// context: read from the certificate at once (on its own thread), applied
// later on any thread, as often as connections need it. Raises
// ExceptionTLS SEC_E_NO_CREDENTIALS for a certificate without usable key.
std::function<bool(SSL_CTX*)> PreparationCertificatClientTLS(ICertificat* certificat);

// The general exception "Impossible de sécuriser l'échange avec TLS
// (0x%0:8x - %1:s)" with the status, its text and the library's reason.
Exception ExceptionTLS(int32_t statut, const QString& detail = QString());
// The system's text of a status.
QString TexteStatutTLS(int32_t statut);
// The status and reason of a failed call on the connection, from its
// certificate verification or the calling thread's library errors (which
// are then cleared).
int32_t StatutEchecTLS(SSL* connexion, QString& detail);

}  // namespace orvane
