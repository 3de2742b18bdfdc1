// What the SAML 2 and WS-Federation parameter sets share about metadata
// documents: the namespaces and the prefixes under which the readers select
// and the writers write, the interface through which a parameter set writes
// its role descriptor into the server's metadata, the services that give it
// its addresses, the encryption key descriptor, and the common frame of the
// identity-provider metadata readers.
//
//   TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor"_qs);
//   Interroger<IAlimentationMetadata>(parametres)->AlimenterMetadata(doc.documentElement(), certificat);
//
// Metadata files are outside input: they are read within a size cap, without
// following a link, through the platform DOM (no network, no DTD, no entity).
// Main thread only.
#pragma once

#include "delegation/delegation_authentification_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "platform/systeme/dom_xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE_NOMME(SErreurLectureFichierXmlMetadata, SErreurLectureFichierXml, "Erreur Lecture Fichier XML");

// The namespaces of metadata documents.
inline constexpr char16_t kNsMetadata[] = u"urn:oasis:names:tc:SAML:2.0:metadata";
inline constexpr char16_t kNsSignature[] = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr char16_t kNsAssertion[] = u"urn:oasis:names:tc:SAML:2.0:assertion";
inline constexpr char16_t kNsSchemaInstance[] = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char16_t kNsFederation[] = u"http://docs.oasis-open.org/wsfed/federation/200706";
inline constexpr char16_t kNsAdressage[] = u"http://www.w3.org/2005/08/addressing";
inline constexpr char16_t kNsAutorisation[] = u"http://docs.oasis-open.org/wsfed/authorization/200706";

// Their prefixes, in selections and in the written descriptors.
inline constexpr char16_t kPrefixeMetadata[] = u"m";
inline constexpr char16_t kPrefixeSignature[] = u"dsig";
inline constexpr char16_t kPrefixeAssertion[] = u"s2";
inline constexpr char16_t kPrefixeSchemaInstance[] = u"xsi";
inline constexpr char16_t kPrefixeFederation[] = u"fed";
inline constexpr char16_t kPrefixeAdressage[] = u"a";
inline constexpr char16_t kPrefixeAutorisation[] = u"auth";

// The SAML 2.0 protocol, as a descriptor's protocolSupportEnumeration names it.
inline constexpr char16_t kProtocoleSaml2[] = u"urn:oasis:names:tc:SAML:2.0:protocol";

// The largest metadata file that the readers take; a larger one is refused
// before a byte of it is read.
inline constexpr uint64_t kTailleMaxFichierMetadata = uint64_t{8} << 20;

// Writes the parameter set's role descriptor into a metadata document.
class IAlimentationMetadata : public virtual IInterface {
 public:
  OV_INTERFACE(IAlimentationMetadata, IInterface, "{95790E88-8988-4D33-9A19-89BA1295CBE9}")
  // Appends the descriptor to the element noeudPere (the document's root and
  // entity element are the caller's); certificat, when given, is the
  // server's encryption certificate.
  virtual void AlimenterMetadata(const TNoeudDom& noeudPere, ICertificat* certificat) = 0;
};

// The service address of a parameter set, answered by the set itself or by
// one of its decorations. Its other operations are the server's.
class IFournisseurUrlService : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurUrlService, IInterface, "{0EC6ABB1-AE45-4AC1-8534-7987916F9B6F}")
  virtual QString GetUrlService() = 0;
};

// Where the server keeps the metadata copies: the text handed to the file
// manager when a copy is registered. The console's own identity; no class
// of the console implements it.
class IFournisseurEmplacementMetadata : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurEmplacementMetadata, IInterface, "{5D0C3A7E-2B64-4F1D-9E08-7A3C61B4D2F5}")
  virtual QString GetEmplacement() = 0;
};

// More service addresses of the server, after its own. The console's own
// identity; no class of the console implements it.
class IFournisseurAdressesService : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurAdressesService, IInterface, "{A7E2F9C4-61D8-4B3A-8F50-2C9D7E1B6A03}")
  virtual QStringList GetAdresses() = 0;
};

// The selection namespaces of the prefixes, in the order given:
// xmlns:p="uri" declarations joined with one blank.
QString DeclarationsNamespaces(std::initializer_list<std::pair<const char16_t*, const char16_t*>> prefixes);

// The common frame of the metadata readers: both texts empty give
// scs_Inconnu and no call; a file missing, a link, not regular or larger
// than kTailleMaxFichierMetadata gives scs_Erreur; a file that does not load
// ("Erreur Lecture Fichier XML") or an exception of extraire gives
// scs_Erreur, what extraire took before it kept; otherwise scs_Contacte.
// extraire receives the loaded document with namespaces as its selection
// namespaces. Never raises.
TypeStatutContactServeur InterpreterFichierMetadata(const QString& nomFichier, const QString& urlMetadata,
                                                    const QString& namespaces,
                                                    const std::function<void(const TDocumentDom&)>& extraire);

// Sorts claims by description, comparing code units (stable).
void TrierClaims(QList<TypeClaim>& claims);

// Appends to certificats, in document order, the signing certificates of
// the descriptor (KeyDescriptor use="signing", KeyInfo/X509Data/
// X509Certificate under the prefixes m and dsig), each decoded from Base64
// (characters outside the alphabet skipped); raises at the first that holds
// no certificate, those before it appended.
void LireCertificatsSignature(const TNoeudDom& descripteur, QList<IPtr<ICertificat>>& certificats);

// The addresses at which the server offers a parameter set's service: the
// one of its IFournisseurUrlService when it answers one, then those of
// fournisseurAdresses (may be nil), in order.
QStringList AdressesService(IInterface* parametres, IFournisseurAdressesService* fournisseurAdresses);

// Appends to descripteur the encryption key descriptor of certificatParam:
// KeyDescriptor use="encryption", holding KeyInfo, X509Data and
// X509Certificate in the signature namespace, the last one holding the DER
// encoding in Base64 lines of 76 characters.
void AjouterDescripteurCleChiffrement(const TNoeudDom& descripteur, ICertificat* certificatParam);

// Sets on element the attribute nomQualifie (prefix:name) in namespaceParam.
void AffecterAttributNamespace(const TNoeudDom& element, const QString& namespaceParam, const QString& nomQualifie,
                               const QString& valeur);

}  // namespace orvane
