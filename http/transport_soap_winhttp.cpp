/*
 * Posts SOAP envelopes through the program's HTTP engine and hands the reply bytes back to the
 * SOAP client. AvantExecution stores the action, then the Executer variants turn their input into
 * bytes and pass through Envoyer, which applies the patcher, builds the headers, sends the request
 * and sorts faults from other errors. The action and the options are kept in the object between
 * calls, so they must be set before the send they concern. The factory at the end builds a
 * transport, sets its options and returns the interface asked for.
 */
#include "http/transport_soap_winhttp.h"

#include "platform/systeme/dom_xml.h"

#include <QStringConverter>

#include <optional>

namespace orvane {

namespace {

// The body as text: by the charset the content type declares, else UTF-8.
QString DecoderCorps(const QByteArray& corps, const QString& typeMime) {
  // Stays empty when no charset is declared or Qt does not know its name; both cases then decode
  // as UTF-8.
  std::optional<QStringConverter::Encoding> encodage;
  const qsizetype charset = typeMime.indexOf(u"charset="_qs, 0, Qt::CaseInsensitive);
  if (charset >= 0) {
    // Skips the 8 characters of "charset=", stops at the next semicolon and drops quotes:
    // text/xml; charset="iso-8859-1"; a=b gives iso-8859-1.
    QString nom = typeMime.mid(charset + 8).section(u';', 0, 0).trimmed();
    nom.remove(u'"');
    encodage = QStringConverter::encodingForName(nom.toLatin1().constData());
  }
  QStringDecoder decodeur(encodage.value_or(QStringConverter::Utf8));
  return decodeur.decode(corps);
}

}  // namespace

TTransportSoapWinHTTP::TTransportSoapWinHTTP(const QString& url, TSessionClientsHttp* session, IAttente* attente,
                                             const QString& entetes, ICertificat* certificat, bool desactiverCookies,
                                             IPatcheurAppelSoap* patcheur, const TypeDelaisSoap& delais)
    : TObjetInterfacable(true),
      FSession(session),
      FAttente(attente),
      FUrl(TypeUrlDecomposee::Create(url)),
      FEntetes(entetes),
      FCertificat(certificat),
      FDesactiverCookies(desactiverCookies),
      FPatcheur(patcheur),
      FDelais(delais) {}

bool TTransportSoapWinHTTP::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INoeudWebSoap>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

QString TTransportSoapWinHTTP::EntetesAppel(bool soap12, const QString& soapAction, const QString& entetesParam) {
  QString entetes;
  if (soap12) {
    // SOAP 1.2 carries the action as a parameter of the content type, so no SOAPAction line is
    // written.
    entetes = u"Content-Type: application/soap+xml; charset=utf-8;action=\""_qs + soapAction + u'"';
  } else {
    entetes = u"Content-Type: text/xml; charset=utf-8\r\n"_qs;
    // An empty action gives a header without value, while an action that is already a pair of
    // quotes is sent as it is; quoting it again would give four quotes.
    if (soapAction.isEmpty())
      entetes += u"SOAPAction:"_qs;
    else if (soapAction == u"\"\""_qs)
      entetes += u"SOAPAction: \"\""_qs;
    else
      entetes += u"SOAPAction: \""_qs + soapAction + u'"';
  }
  return entetes + u"\r\n"_qs + entetesParam;
}

bool TTransportSoapWinHTTP::EstFauteSoap(const QByteArray& reponse, const QString& typeMime, bool soap12) {
  try {
    if (!typeMime.contains(u"xml"_qs, Qt::CaseInsensitive)) return false;
    TDocumentDom document;
    if (!TDocumentDom::ChargerOctets(reponse, document)) return false;
    // The XPath prefix is bound to the namespace of the version in use, so a 1.1 fault answering a
    // 1.2 call is not recognised, whatever prefix the reply itself uses.
    const QString espace = QString::fromUtf16(soap12 ? kEspaceNomsSoap12 : kEspaceNomsSoap11);
    if (!document.setProperty(u"SelectionNamespaces"_qs, u"xmlns:soap=\""_qs + espace + u'"')) return false;
    TNoeudDom faute;
    return document.selectSingleNode(u"//soap:Fault"_qs, faute) && faute;
  } catch (...) {
    return false;
  }
}

QByteArray TTransportSoapWinHTTP::Envoyer(const QByteArray& requeteParam) {
  const QByteArray donnees = FPatcheur ? FPatcheur->PatcherRequete(requeteParam) : requeteParam;
  // Read at each send, so a SetOptions between two calls changes the next one.
  const bool soap12 = FOptions & wnoSoap12;
  TClientHttp client(FSession, FUrl.NomServeur, FUrl.PortTcp);
  TRequeteHttp requete(&client, FAttente.get(), u"POST"_qs, FUrl.ParamUrl + FUrl.ExtraInfo, FUrl.Https, false,
                       u"HTTP/1.1"_qs);
  requete.AffecterTimeOuts(FDelais.Resolution, FDelais.Connexion, FDelais.Envoi, FDelais.Reception);
  requete.DefinirTailleMaxReponse(kTailleMaxReponse);
  if (FDesactiverCookies) requete.DesactiverCookies();
  if (FCertificat) requete.AjouterCertificatClient(FCertificat.get());
  requete.Executer(donnees, EntetesAppel(soap12, FSoapAction, FEntetes), true, 0, nullptr);
  const QString statut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
  // Any status but 200, other 2xx codes included, must be a SOAP fault to be returned. A status
  // that is no number gives code 0 in the exception.
  if (statut != u"200"_qs) {
    const QString type = requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE);
    // A fault goes back to the SOAP client, which raises it as such.
    if (!EstFauteSoap(requete.FReponse, type, soap12))
      throw EExceptionSoapWinhttp(DecoderCorps(requete.FReponse, type), statut.toInt());
  }
  // A fault accepted above goes through the patcher too, like a normal response.
  if (requete.FReponse.isEmpty() || !FPatcheur) return requete.FReponse;
  return FPatcheur->PatcherReponse(requete.FReponse);
}

void TTransportSoapWinHTTP::Executer(const QString& donnees, QIODevice* reponseParam) {
  const QByteArray reponse = Envoyer(donnees.toUtf8());
  if (!reponse.isEmpty()) reponseParam->write(reponse);
}

void TTransportSoapWinHTTP::AvantExecution(const QString& soapAction) {
  // The action stays in force for later sends until the next call of this method.
  FSoapAction = FPatcheur ? FPatcheur->PatcherSoapAction(soapAction) : soapAction;
}

void TTransportSoapWinHTTP::ExecuterFlux(QIODevice* requete, QIODevice* reponse) {
  reponse->write(ExecuterFluxEnMemoire(requete));
}

QByteArray TTransportSoapWinHTTP::ExecuterFluxEnMemoire(QIODevice* requete) {
  // A stream just filled stands at its end; without the rewind nothing would be read from it.
  requete->seek(0);
  return Envoyer(requete->readAll());
}

// The result is cleared first, so the caller finds null if building the transport or obtaining the
// interface raises.
void TFabriqueInvocateursSoapWinHttp::Creer(const TGUID& iid, const QString& url, TSessionClientsHttp* session,
                                            IAttente* attente, const TypeDelaisSoap& delais, const QString& entetes,
                                            uint32_t options, ICertificat* certificat, bool desactiverCookies,
                                            IPatcheurAppelSoap* patcheur, void** interface) {
  *interface = nullptr;
  // The local reference frees the transport if a later step raises. The full qualification is
  // needed because this method's own name hides the namespace's Creer.
  const IPtr<TTransportSoapWinHTTP> transport(::orvane::Creer<TTransportSoapWinHTTP>(
      url, session, attente, entetes, certificat, desactiverCookies, patcheur, delais));
  transport->SetOptions(options);
  *interface = AsInterface(static_cast<INoeudWebSoap*>(transport.get()), iid);
}

}  // namespace orvane
