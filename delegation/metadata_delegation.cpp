/*
 * Holds the steps that metadata readers and writers have in common. For reading,
 * InterpreterFichierMetadata loads a bounded file, installs the selection namespaces and hands the
 * document to the caller's extraction function, which can call LireCertificatsSignature and
 * TrierClaims. For writing, the other functions gather service addresses, build the encryption key
 * descriptor and set namespaced attributes on nodes the caller supplies.
 */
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

QString DeclarationsNamespaces(std::initializer_list<std::pair<const char16_t*, const char16_t*>> prefixes) {
  QStringList declarations;
  // The pair {"m", "urn:x"} becomes xmlns:m="urn:x". The URI is inserted without escaping, so it
  // must hold no quote or other XML special character.
  for (const auto& [prefixe, espace] : prefixes)
    declarations.append(u"xmlns:"_qs + QString::fromUtf16(prefixe) + u"=\""_qs + QString::fromUtf16(espace) + u'"');
  return declarations.join(u' ');
}

TypeStatutContactServeur InterpreterFichierMetadata(const QString& nomFichier, const QString& urlMetadata,
                                                    const QString& namespaces,
                                                    const std::function<void(const TDocumentDom&)>& extraire) {
  if (nomFichier.isEmpty() && urlMetadata.isEmpty()) return TypeStatutContactServeur::scs_Inconnu;
  // Missing, a link, not a regular file or too large: nothing is read.
  QByteArray octets;
  // An address without a file name ends here as an error, since there is no local copy to open.
  if (nomFichier.isEmpty() || !plateforme::LireFichierRegulier(nomFichier, kTailleMaxFichierMetadata, false, octets))
    return TypeStatutContactServeur::scs_Erreur;
  try {
    TDocumentDom document;
    // A load failure is raised rather than returned so that it leaves through the same catch as
    // the failures of extraire.
    if (!TDocumentDom::ChargerOctets(octets, document)) throw Exception(SErreurLectureFichierXmlMetadata);
    // This must come before extraire, whose prefixed selections are resolved through these
    // declarations.
    TExtensionsMsxml::SetSelectionNamespaces(document, namespaces);
    extraire(document);
    return TypeStatutContactServeur::scs_Contacte;
  } catch (const std::exception&) {
    return TypeStatutContactServeur::scs_Erreur;
  }
}

void TrierClaims(QList<TypeClaim>& claims) {
  // Code unit order puts capitals before small letters: "Zone" (Z is 0x5A) comes before "email" (e
  // is 0x65). Claims with equal descriptions keep their document order.
  std::stable_sort(claims.begin(), claims.end(),
                   [](const TypeClaim& a, const TypeClaim& b) { return a.Description < b.Description; });
}

void LireCertificatsSignature(const TNoeudDom& descripteur, QList<IPtr<ICertificat>>& certificats) {
  const QString selection = Format(kFormatCertificatsSignature,
                                   {QString::fromUtf16(kPrefixeMetadata), QString::fromUtf16(kPrefixeSignature)});
  for (const TNoeudDom& texte : SelectionnerNoeuds(descripteur, selection))
    certificats.append(CertificatDepuisOctets(Base64EnOctets(texte.nodeValue())));
}

QStringList AdressesService(IInterface* parametres, IFournisseurAdressesService* fournisseurAdresses) {
  QStringList adresses;
  // A parameter set that does not answer the interface simply adds nothing. Duplicates are not
  // removed, so an address given by both sources appears twice.
  if (const IPtr<IFournisseurUrlService> service = Interroger<IFournisseurUrlService>(parametres))
    adresses.append(service->GetUrlService());
  if (fournisseurAdresses) adresses.append(fournisseurAdresses->GetAdresses());
  return adresses;
}

void AjouterDescripteurCleChiffrement(const TNoeudDom& descripteur, ICertificat* certificatParam) {
  const QString signature = QString::fromUtf16(kNsSignature);
  const TNoeudDom cle =
      TXMLUtils::AjouterNoeudFilsNS(descripteur, QString::fromUtf16(kNsMetadata), u"KeyDescriptor"_qs);
  TXMLUtils::AffecterAttribut(cle, u"use"_qs, u"encryption"_qs);
  // The element made in the signature namespace without prefix carries its
  // own xmlns declaration.
  const TNoeudDom infos = TXMLUtils::AjouterNoeudFilsNS(cle, signature, u"KeyInfo"_qs);
  const TNoeudDom donnees = TXMLUtils::AjouterNoeudFilsNS(infos, signature, u"X509Data"_qs);
  const TNoeudDom certificat = TXMLUtils::AjouterNoeudFilsNS(donnees, signature, u"X509Certificate"_qs);
  // certificatParam is dereferenced without a test, so a caller whose certificate is optional must
  // check it before calling.
  const TContexteCertificat* contexte = certificatParam->Contexte(false);
  TXMLUtils::AffecterTexte(certificat, OctetsEnBase64EnLignes(CertificatX509EnDer(contexte->Certificat)));
}

void AffecterAttributNamespace(const TNoeudDom& element, const QString& namespaceParam, const QString& nomQualifie,
                               const QString& valeur) {
  // The attribute is created by the element's own document, because the DOM refuses a node that
  // belongs to another one.
  const TNoeudDom attribut = VerifierDom(element.documentDuNoeud().createAttributeNS(namespaceParam, nomQualifie));
  VerifierDom(attribut.setNodeValue(valeur));
  // Attaching comes last, once the value is set; an attribute already bearing the same qualified
  // name is replaced.
  VerifierDom(element.attributes().setNamedItem(attribut));
}

}  // namespace orvane
