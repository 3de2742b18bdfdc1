// SOAP calls over the program's HTTP engine, so that they use the
// configured proxies, credentials, TLS protocols, client certificate and
// time-outs like every other request. The transport is a SOAP client's web
// node: it posts the serialised envelope (SOAP 1.1 or 1.2) and gives back
// the response bytes; a hook object may rewrite requests, responses and
// SOAP actions; a SOAP fault in an error reply is handed back as a
// response, any other error reply raises EExceptionSoapWinhttp.
//
//   IPtr<INoeudWebSoap> noeud;
//   TFabriqueInvocateursSoapWinHttp::Creer(INoeudWebSoap::IID, url, pool->GetSession(), attente, ...,
//                                         reinterpret_cast<void**>(&noeud));
//   noeud->AvantExecution(u"urn:Service#Methode"_qs);
//   QBuffer reponse; reponse.open(QIODevice::WriteOnly);
//   noeud->Executer(enveloppe, &reponse);
//
// One thread at a time: the session's.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/certificat.h"
#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/attente.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace orvane {

// The SOAP envelope namespaces.
inline constexpr char16_t kEspaceNomsSoap11[] = u"http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char16_t kEspaceNomsSoap12[] = u"http://www.w3.org/2003/05/soap-envelope";

// The web node's options, as bits.
enum TypeOptionNoeudWebSoap : uint32_t {
  wnoSoap12 = 0x01,  // SOAP 1.2 rather than 1.1
};

// Rewrites a call's bytes and action.
class IPatcheurAppelSoap : public virtual IInterface {
 public:
  OV_INTERFACE(IPatcheurAppelSoap, IInterface, "{A94A79A8-B923-4789-9D2F-F5A98C3A0CDE}")
  virtual QByteArray PatcherRequete(const QByteArray& ARequete) = 0;
  // Never called for an empty response.
  virtual QByteArray PatcherReponse(const QByteArray& AReponse) = 0;
  virtual QString PatcherSoapAction(const QString& ASoapAction) = 0;
};

// An error reply that is no SOAP fault: its status and its body as message.
class EExceptionSoapWinhttp : public Exception {
 public:
  EExceptionSoapWinhttp(const QString& AMessage, int32_t ACodeHttp) : Exception(AMessage), FCodeHttp(ACodeHttp) {}
  const char* ClassName() const noexcept override { return "EExceptionSoapWinhttp"; }
  [[noreturn]] void Relever() const override { throw *this; }

  int32_t FCodeHttp;
};

// What a SOAP client asks of its transport, in this order.
class INoeudWebSoap : public virtual IInterface {
 public:
  OV_INTERFACE(INoeudWebSoap, IInterface, "{5132AF3E-BDB0-4FD6-B96F-E243E6C13DC2}")
  // Sends the text in UTF-8; a non-empty response is written to AReponse.
  virtual void Executer(const QString& ADonnees, QIODevice* AReponse) = 0;
  // Before each call: the call's SOAP action (the patcher may replace it).
  virtual void AvantExecution(const QString& ASoapAction) = 0;
  // Sends the whole stream, read from its start.
  virtual void ExecuterFlux(QIODevice* ARequete, QIODevice* AReponse) = 0;
  // The same, the response returned.
  virtual QByteArray ExecuterFluxEnMemoire(QIODevice* ARequete) = 0;
  virtual QString GetMimeBoundary() = 0;
  virtual void SetMimeBoundary(const QString& AValeur) = 0;
  virtual uint32_t GetOptions() = 0;
  virtual void SetOptions(uint32_t AOptions) = 0;
};

// The time-outs of a transport, in milliseconds.
struct TypeDelaisSoap {
  int32_t Resolution = 0;
  int32_t Connexion = 60000;
  int32_t Envoi = 30000;
  int32_t Reception = 30000;
};

class TTransportSoapWinHTTP : public TObjetInterfacable, public INoeudWebSoap {
 public:
  // The longest reply read: a call's whole answer, files included.
  static constexpr qsizetype kTailleMaxReponse = kTailleMaxReponseHttp;

  // Splits AUrl at once (raises as TypeUrlDecomposee does). The session
  // (not owned) outlives the transport; the certificate and the patcher
  // may be null.
  TTransportSoapWinHTTP(const QString& AUrl, TSessionClientsHttp* ASession, IAttente* AAttente, const QString& AEntetes,
                        ICertificat* ACertificat, bool ADesactiverCookies, IPatcheurAppelSoap* APatcheur,
                        const TypeDelaisSoap& ADelais);

  void Executer(const QString& ADonnees, QIODevice* AReponse) override;
  void AvantExecution(const QString& ASoapAction) override;
  void ExecuterFlux(QIODevice* ARequete, QIODevice* AReponse) override;
  QByteArray ExecuterFluxEnMemoire(QIODevice* ARequete) override;
  QString GetMimeBoundary() override { return FMimeBoundary; }
  void SetMimeBoundary(const QString& AValeur) override { FMimeBoundary = AValeur; }
  uint32_t GetOptions() override { return FOptions; }
  void SetOptions(uint32_t AOptions) override { FOptions = AOptions; }

  // The header lines of a call: content type, SOAPAction (1.1), extra lines.
  static QString EntetesAppel(bool ASoap12, const QString& ASoapAction, const QString& AEntetes);
  // The reply is a SOAP fault of the version: an XML content type and a
  // "//soap:Fault" element; any failure of the test answers false.
  static bool EstFauteSoap(const QByteArray& AReponse, const QString& ATypeMime, bool ASoap12);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QByteArray Envoyer(const QByteArray& ARequete);

  TSessionClientsHttp* FSession;
  IPtr<IAttente> FAttente;
  QString FSoapAction;
  QString FMimeBoundary;
  uint32_t FOptions = 0;
  TypeUrlDecomposee FUrl;
  QString FEntetes;
  IPtr<ICertificat> FCertificat;
  bool FDesactiverCookies;
  IPtr<IPatcheurAppelSoap> FPatcheur;
  TypeDelaisSoap FDelais;
};

class TFabriqueInvocateursSoapWinHttp {
 public:
  // Makes the transport of the service at AUrl and gives its interface
  // AIID in AInterface (counted); raises EIntfCastError "Interface non
  // supportée" when it has none. AOptions: the web node's options.
  static void Creer(const TGUID& AIID, const QString& AUrl, TSessionClientsHttp* ASession, IAttente* AAttente,
                    const TypeDelaisSoap& ADelais, const QString& AEntetes, uint32_t AOptions, ICertificat* ACertificat,
                    bool ADesactiverCookies, IPatcheurAppelSoap* APatcheur, void** AInterface);
};

}  // namespace orvane
