/*
 * Extracts one SAML 2 identity provider's login address, signing certificates and claims from a
 * metadata file. Interpreter prepares the selection namespaces and passes a lambda to
 * InterpreterFichierMetadata, which loads the document, runs the lambda and returns the status.
 * The lambda writes straight into the result, so values stored before an exception survive beside
 * scs_Erreur.
 */
#include "delegation/interpreteur_metadata_saml.h"

#include "delegation/metadata_delegation.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SAttributSamlIncomplet, "Attribut SAML sans nom ou sans description");

namespace {

// The selections, formatted with the reader's prefixes.
constexpr char16_t kFormatDescripteurs[] = u"%0:s:EntityDescriptor/%0:s:IDPSSODescriptor";
constexpr char16_t kFormatUrlLogin[] =
    u"%0:s:SingleSignOnService[@Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\"]/@Location";
constexpr char16_t kFormatAttributs[] = u"%0:s:Attribute";

const QString kProtocolSupportEnumeration = u"protocolSupportEnumeration"_qs;

// The descriptor names the SAML 2.0 protocol among its blank-separated URIs.
bool SupporteSaml2(const TNoeudDom& descripteur) {
  const QString protocoles = TXMLUtils::ValeurAttribut(descripteur, kProtocolSupportEnumeration);
  // Whole URIs are compared, not substrings: "urn:oasis:names:tc:SAML:1.1:protocol
  // urn:oasis:names:tc:SAML:2.0:protocol" splits into two entries and the second one matches. A
  // missing or blank list matches nothing.
  return protocoles.split(u' ', Qt::SkipEmptyParts).contains(QString::fromUtf16(kProtocoleSaml2));
}

}  // namespace

TInterpreteurMetadataSaml::TResultatInterpretation TInterpreteurMetadataSaml::Interpreter(const QString& nomFichier,
                                                                                          const QString& urlMetadata) {
  TResultatInterpretation resultat;
  const QString namespaces = DeclarationsNamespaces(
      {{kPrefixeMetadata, kNsMetadata}, {kPrefixeSignature, kNsSignature}, {kPrefixeAssertion, kNsAssertion}});
  const QString m = QString::fromUtf16(kPrefixeMetadata);
  const QString s2 = QString::fromUtf16(kPrefixeAssertion);
  resultat.ServeurWsFedContacte =
      InterpreterFichierMetadata(nomFichier, urlMetadata, namespaces, [&](const TDocumentDom& document) {
        TNoeudDom descripteur;
        for (const TNoeudDom& candidat : SelectionnerNoeuds(document, Format(kFormatDescripteurs, {m}))) {
          if (!SupporteSaml2(candidat)) continue;
          descripteur = candidat;
          break;
        }
        if (!descripteur) return;
        // The selection ends on an attribute node, whose nodeValue is the address itself. Without
        // an HTTP-Redirect endpoint UrlLogin stays empty and reading goes on.
        if (const TNoeudDom adresse = SelectionnerNoeud(descripteur, Format(kFormatUrlLogin, {m})))
          resultat.UrlLogin = adresse.nodeValue();
        LireCertificatsSignature(descripteur, resultat.CertificatsSignature);
        for (const TNoeudDom& attribut : SelectionnerNoeuds(descripteur, Format(kFormatAttributs, {s2}))) {
          // Only presence is tested, so an empty Name or FriendlyName is accepted. Throwing here
          // leaves the claims already appended in document order, because the sort below is not
          // reached.
          if (!attribut.hasAttribute(u"Name"_qs) || !attribut.hasAttribute(u"FriendlyName"_qs))
            throw Exception(SAttributSamlIncomplet);
          resultat.Claims.append(
              TypeClaim{attribut.getAttribute(u"Name"_qs), attribut.getAttribute(u"FriendlyName"_qs)});
        }
        TrierClaims(resultat.Claims);
      });
  return resultat;
}

}  // namespace orvane
