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
  virtual QByteArray PatcherRequete(const QByteArray& requete) = 0;
  // Never called for an empty response.
  virtual QByteArray PatcherReponse(const QByteArray& reponse) = 0;
  virtual QString PatcherSoapAction(const QString& soapAction) = 0;
};

// An error reply that is no SOAP fault: its status and its body as message.
class EExceptionSoapWinhttp : public Exception {
 public:
  EExceptionSoapWinhttp(const QString& message, int32_t codeHttp) : Exception(message), FCodeHttp(codeHttp) {}
  const char* ClassName() const noexcept override { return "EExceptionSoapWinhttp"; }
  [[noreturn]] void Relever() const override { throw *this; }

  int32_t FCodeHttp;
};

// What a SOAP client asks of its transport, in this order.
class INoeudWebSoap : public virtual IInterface {
 public:
  OV_INTERFACE(INoeudWebSoap, IInterface, "{5132AF3E-BDB0-4FD6-B96F-E243E6C13DC2}")
  // Sends the text in UTF-8; a non-empty response is written to reponse.
  virtual void Executer(const QString& donnees, QIODevice* reponse) = 0;
  // Before each call: the call's SOAP action (the patcher may replace it).
  virtual void AvantExecution(const QString& soapAction) = 0;
  // Sends the whole stream, read from its start.
  virtual void ExecuterFlux(QIODevice* requete, QIODevice* reponse) = 0;
  // The same, the response returned.
  virtual QByteArray ExecuterFluxEnMemoire(QIODevice* requete) = 0;
  virtual QString GetMimeBoundary() = 0;
  virtual void SetMimeBoundary(const QString& valeur) = 0;
  virtual uint32_t GetOptions() = 0;
  virtual void SetOptions(uint32_t options) = 0;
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

  // Splits url at once (raises as TypeUrlDecomposee does). The session
  // (not owned) outlives the transport; the certificate and the patcher
  // may be null.
  TTransportSoapWinHTTP(const QString& url, TSessionClientsHttp* session, IAttente* attente, const QString& entetes,
                        ICertificat* certificat, bool desactiverCookies, IPatcheurAppelSoap* patcheur,
                        const TypeDelaisSoap& delais);

  void Executer(const QString& donnees, QIODevice* reponseParam) override;
  void AvantExecution(const QString& soapAction) override;
  void ExecuterFlux(QIODevice* requete, QIODevice* reponse) override;
  QByteArray ExecuterFluxEnMemoire(QIODevice* requete) override;
  QString GetMimeBoundary() override { return FMimeBoundary; }
  void SetMimeBoundary(const QString& valeur) override { FMimeBoundary = valeur; }
  uint32_t GetOptions() override { return FOptions; }
  void SetOptions(uint32_t options) override { FOptions = options; }

  // The header lines of a call: content type, SOAPAction (1.1), extra lines.
  static QString EntetesAppel(bool soap12, const QString& soapAction, const QString& entetesParam);
  // The reply is a SOAP fault of the version: an XML content type and a
  // "//soap:Fault" element; any failure of the test answers false.
  static bool EstFauteSoap(const QByteArray& reponse, const QString& typeMime, bool soap12);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QByteArray Envoyer(const QByteArray& requeteParam);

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
  // Makes the transport of the service at url and gives its interface
  // iid in interface (counted); raises EIntfCastError "Interface non
  // supportée" when it has none. options: the web node's options.
  static void Creer(const TGUID& iid, const QString& url, TSessionClientsHttp* session, IAttente* attente,
                    const TypeDelaisSoap& delais, const QString& entetes, uint32_t options, ICertificat* certificat,
                    bool desactiverCookies, IPatcheurAppelSoap* patcheur, void** interface);
};

}  // namespace orvane
