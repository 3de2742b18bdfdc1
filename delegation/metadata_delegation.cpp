#include "delegation/metadata_delegation.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/contexte_certificat.h"
#include "foundation/text/echappements.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QByteArray>

#include <algorithm>

namespace orvane {

namespace {

constexpr char16_t kFormatCertificatsSignature[] =
    u"%0:s:KeyDescriptor[@use=\"signing\"]/%1:s:KeyInfo/%1:s:X509Data/%1:s:X509Certificate/text()";

}  // namespace

QString DeclarationsNamespaces(std::initializer_list<std::pair<const char16_t*, const char16_t*>> APrefixes) {
  QStringList declarations;
  for (const auto& [prefixe, espace] : APrefixes)
    declarations.append(u"xmlns:"_qs + QString::fromUtf16(prefixe) + u"=\""_qs + QString::fromUtf16(espace) + u'"');
  return declarations.join(u' ');
}

TypeStatutContactServeur InterpreterFichierMetadata(const QString& ANomFichier, const QString& AUrlMetadata,
                                                    const QString& ANamespaces,
                                                    const std::function<void(const TDocumentDom&)>& AExtraire) {
  if (ANomFichier.isEmpty() && AUrlMetadata.isEmpty()) return TypeStatutContactServeur::scs_Inconnu;
  // Missing, a link, not a regular file or too large: nothing is read.
  QByteArray octets;
  if (ANomFichier.isEmpty() || !plateforme::LireFichierRegulier(ANomFichier, kTailleMaxFichierMetadata, false, octets))
    return TypeStatutContactServeur::scs_Erreur;
  try {
    TDocumentDom document;
    if (!TDocumentDom::ChargerOctets(octets, document)) throw Exception(SErreurLectureFichierXmlMetadata);
    TExtensionsMsxml::SetSelectionNamespaces(document, ANamespaces);
    AExtraire(document);
    return TypeStatutContactServeur::scs_Contacte;
  } catch (const std::exception&) {
    return TypeStatutContactServeur::scs_Erreur;
  }
}

void TrierClaims(QList<TypeClaim>& AClaims) {
  std::stable_sort(AClaims.begin(), AClaims.end(),
                   [](const TypeClaim& a, const TypeClaim& b) { return a.Description < b.Description; });
}

void LireCertificatsSignature(const TNoeudDom& ADescripteur, QList<IPtr<ICertificat>>& ACertificats) {
  const QString selection = Format(kFormatCertificatsSignature,
                                   {QString::fromUtf16(kPrefixeMetadata), QString::fromUtf16(kPrefixeSignature)});
  for (const TNoeudDom& texte : SelectionnerNoeuds(ADescripteur, selection))
    ACertificats.append(CertificatDepuisOctets(Base64EnOctets(texte.nodeValue())));
}

QStringList AdressesService(IInterface* AParametres, IFournisseurAdressesService* AFournisseurAdresses) {
  QStringList adresses;
  if (const IPtr<IFournisseurUrlService> service = Interroger<IFournisseurUrlService>(AParametres))
    adresses.append(service->GetUrlService());
  if (AFournisseurAdresses) adresses.append(AFournisseurAdresses->GetAdresses());
  return adresses;
}

void AjouterDescripteurCleChiffrement(const TNoeudDom& ADescripteur, ICertificat* ACertificat) {
  const QString signature = QString::fromUtf16(kNsSignature);
  const TNoeudDom cle =
      TXMLUtils::AjouterNoeudFilsNS(ADescripteur, QString::fromUtf16(kNsMetadata), u"KeyDescriptor"_qs);
  TXMLUtils::AffecterAttribut(cle, u"use"_qs, u"encryption"_qs);
  // The element made in the signature namespace without prefix carries its
  // own xmlns declaration.
  const TNoeudDom infos = TXMLUtils::AjouterNoeudFilsNS(cle, signature, u"KeyInfo"_qs);
  const TNoeudDom donnees = TXMLUtils::AjouterNoeudFilsNS(infos, signature, u"X509Data"_qs);
  const TNoeudDom certificat = TXMLUtils::AjouterNoeudFilsNS(donnees, signature, u"X509Certificate"_qs);
  const TContexteCertificat* contexte = ACertificat->Contexte(false);
  TXMLUtils::AffecterTexte(certificat, OctetsEnBase64EnLignes(CertificatX509EnDer(contexte->Certificat)));
}

void AffecterAttributNamespace(const TNoeudDom& AElement, const QString& ANamespace, const QString& ANomQualifie,
                               const QString& AValeur) {
  const TNoeudDom attribut = VerifierDom(AElement.documentDuNoeud().createAttributeNS(ANamespace, ANomQualifie));
  VerifierDom(attribut.setNodeValue(AValeur));
  VerifierDom(AElement.attributes().setNamedItem(attribut));
}

}  // namespace orvane
