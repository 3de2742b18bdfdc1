#include "http/transport_soap_winhttp.h"

#include "platform/systeme/dom_xml.h"

#include <QStringConverter>

#include <optional>

namespace orvane {

namespace {

// The body as text: by the charset the content type declares, else UTF-8.
QString DecoderCorps(const QByteArray& ACorps, const QString& ATypeMime) {
  std::optional<QStringConverter::Encoding> encodage;
  const qsizetype charset = ATypeMime.indexOf(u"charset="_qs, 0, Qt::CaseInsensitive);
  if (charset >= 0) {
    QString nom = ATypeMime.mid(charset + 8).section(u';', 0, 0).trimmed();
    nom.remove(u'"');
    encodage = QStringConverter::encodingForName(nom.toLatin1().constData());
  }
  QStringDecoder decodeur(encodage.value_or(QStringConverter::Utf8));
  return decodeur.decode(ACorps);
}

}  // namespace

TTransportSoapWinHTTP::TTransportSoapWinHTTP(const QString& AUrl, TSessionClientsHttp* ASession, IAttente* AAttente,
                                             const QString& AEntetes, ICertificat* ACertificat, bool ADesactiverCookies,
                                             IPatcheurAppelSoap* APatcheur, const TypeDelaisSoap& ADelais)
    : TObjetInterfacable(true),
      FSession(ASession),
      FAttente(AAttente),
      FUrl(TypeUrlDecomposee::Create(AUrl)),
      FEntetes(AEntetes),
      FCertificat(ACertificat),
      FDesactiverCookies(ADesactiverCookies),
      FPatcheur(APatcheur),
      FDelais(ADelais) {}

bool TTransportSoapWinHTTP::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INoeudWebSoap>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

QString TTransportSoapWinHTTP::EntetesAppel(bool ASoap12, const QString& ASoapAction, const QString& AEntetes) {
  QString entetes;
  if (ASoap12) {
    entetes = u"Content-Type: application/soap+xml; charset=utf-8;action=\""_qs + ASoapAction + u'"';
  } else {
    entetes = u"Content-Type: text/xml; charset=utf-8\r\n"_qs;
    if (ASoapAction.isEmpty())
      entetes += u"SOAPAction:"_qs;
    else if (ASoapAction == u"\"\""_qs)
      entetes += u"SOAPAction: \"\""_qs;
    else
      entetes += u"SOAPAction: \""_qs + ASoapAction + u'"';
  }
  return entetes + u"\r\n"_qs + AEntetes;
}

bool TTransportSoapWinHTTP::EstFauteSoap(const QByteArray& AReponse, const QString& ATypeMime, bool ASoap12) {
  try {
    if (!ATypeMime.contains(u"xml"_qs, Qt::CaseInsensitive)) return false;
    TDocumentDom document;
    if (!TDocumentDom::ChargerOctets(AReponse, document)) return false;
    const QString espace = QString::fromUtf16(ASoap12 ? kEspaceNomsSoap12 : kEspaceNomsSoap11);
    if (!document.setProperty(u"SelectionNamespaces"_qs, u"xmlns:soap=\""_qs + espace + u'"')) return false;
    TNoeudDom faute;
    return document.selectSingleNode(u"//soap:Fault"_qs, faute) && faute;
  } catch (...) {
    return false;
  }
}

QByteArray TTransportSoapWinHTTP::Envoyer(const QByteArray& ARequete) {
  const QByteArray donnees = FPatcheur ? FPatcheur->PatcherRequete(ARequete) : ARequete;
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
  if (statut != u"200"_qs) {
    const QString type = requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE);
    // A fault goes back to the SOAP client, which raises it as such.
    if (!EstFauteSoap(requete.FReponse, type, soap12))
      throw EExceptionSoapWinhttp(DecoderCorps(requete.FReponse, type), statut.toInt());
  }
  if (requete.FReponse.isEmpty() || !FPatcheur) return requete.FReponse;
  return FPatcheur->PatcherReponse(requete.FReponse);
}

void TTransportSoapWinHTTP::Executer(const QString& ADonnees, QIODevice* AReponse) {
  const QByteArray reponse = Envoyer(ADonnees.toUtf8());
  if (!reponse.isEmpty()) AReponse->write(reponse);
}

void TTransportSoapWinHTTP::AvantExecution(const QString& ASoapAction) {
  FSoapAction = FPatcheur ? FPatcheur->PatcherSoapAction(ASoapAction) : ASoapAction;
}

void TTransportSoapWinHTTP::ExecuterFlux(QIODevice* ARequete, QIODevice* AReponse) {
  AReponse->write(ExecuterFluxEnMemoire(ARequete));
}

QByteArray TTransportSoapWinHTTP::ExecuterFluxEnMemoire(QIODevice* ARequete) {
  ARequete->seek(0);
  return Envoyer(ARequete->readAll());
}

void TFabriqueInvocateursSoapWinHttp::Creer(const TGUID& AIID, const QString& AUrl, TSessionClientsHttp* ASession,
                                            IAttente* AAttente, const TypeDelaisSoap& ADelais, const QString& AEntetes,
                                            uint32_t AOptions, ICertificat* ACertificat, bool ADesactiverCookies,
                                            IPatcheurAppelSoap* APatcheur, void** AInterface) {
  *AInterface = nullptr;
  const IPtr<TTransportSoapWinHTTP> transport(::orvane::Creer<TTransportSoapWinHTTP>(
      AUrl, ASession, AAttente, AEntetes, ACertificat, ADesactiverCookies, APatcheur, ADelais));
  transport->SetOptions(AOptions);
  *AInterface = AsInterface(static_cast<INoeudWebSoap*>(transport.get()), AIID);
}

}  // namespace orvane
