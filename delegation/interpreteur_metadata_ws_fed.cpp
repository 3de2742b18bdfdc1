/*
 * Extracts the passive login address, signing certificates and offered claims of a WS-Federation
 * security token service from a metadata file. Interpreter builds the prefix declarations its
 * selections rely on, then lets InterpreterFichierMetadata load the document and call the lambda
 * that fills the result. Leaving the lambda early by return still counts as a successful contact,
 * while an exception becomes scs_Erreur.
 */
#include "delegation/interpreteur_metadata_ws_fed.h"

#include "delegation/metadata_delegation.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SClaimWsFedSansUri, "Type de revendication sans Uri");

namespace {

// The selections, formatted with the reader's prefixes.
constexpr char16_t kFormatDescripteur[] =
    u"%0:s:EntityDescriptor/%0:s:RoleDescriptor[@%1:s:type=\"%2:s:SecurityTokenServiceType\"]";
// The selection goes down to the text node because in the DOM an element has no nodeValue of its
// own; the address is the value of its text child.
constexpr char16_t kFormatUrlLoginWsFed[] = u"%0:s:PassiveRequestorEndpoint/%1:s:EndpointReference/%1:s:Address/text()";
constexpr char16_t kFormatClaimsOfferts[] = u"%0:s:ClaimTypesOffered";
constexpr char16_t kFormatClaim[] = u"%0:s:ClaimType";
constexpr char16_t kFormatDescriptionClaim[] = u"%0:s:Description/text ()";

}  // namespace

TInterpreteurMetadataWsFed::TResultatInterpretation TInterpreteurMetadataWsFed::Interpreter(
    const QString& nomFichier, const QString& urlMetadata) {
  TResultatInterpretation resultat;
  const QString namespaces = DeclarationsNamespaces({{kPrefixeMetadata, kNsMetadata},
                                                     {kPrefixeSchemaInstance, kNsSchemaInstance},
                                                     {kPrefixeFederation, kNsFederation},
                                                     {kPrefixeSignature, kNsSignature},
                                                     {kPrefixeAdressage, kNsAdressage},
                                                     {kPrefixeAutorisation, kNsAutorisation}});
  const QString m = QString::fromUtf16(kPrefixeMetadata);
  const QString xsi = QString::fromUtf16(kPrefixeSchemaInstance);
  const QString fed = QString::fromUtf16(kPrefixeFederation);
  const QString a = QString::fromUtf16(kPrefixeAdressage);
  const QString auth = QString::fromUtf16(kPrefixeAutorisation);
  // An alias into resultat, not a copy: what the lambda stores through it is still there if a
  // later step throws.
  TypeParamAuthWsFed& parametres = resultat.ParamAuthWsFed;
  resultat.ServeurWsFedContacte =
      InterpreterFichierMetadata(nomFichier, urlMetadata, namespaces, [&](const TDocumentDom& document) {
        // With the prefixes filled in, this selects
        // m:EntityDescriptor/m:RoleDescriptor[@xsi:type="fed:SecurityTokenServiceType"].
        const TNoeudDom descripteur = SelectionnerNoeud(document, Format(kFormatDescripteur, {m, xsi, fed}));
        if (!descripteur) return;
        if (const TNoeudDom adresse = SelectionnerNoeud(descripteur, Format(kFormatUrlLoginWsFed, {fed, a})))
          parametres.UrlLogin = adresse.nodeValue();
        LireCertificatsSignature(descripteur, resultat.CertificatsSignature);
        const TNoeudDom offerts = SelectionnerNoeud(descripteur, Format(kFormatClaimsOfferts, {fed}));
        // The address and certificates read above are kept, and the status is still scs_Contacte
        // with an empty claim list.
        if (!offerts) return;
        const QString selectionDescription = Format(kFormatDescriptionClaim, {auth});
        for (const TNoeudDom& claim : SelectionnerNoeuds(offerts, Format(kFormatClaim, {auth}))) {
          if (!claim.hasAttribute(u"Uri"_qs)) throw Exception(SClaimWsFedSansUri);
          const TNoeudDom description = SelectionnerNoeud(claim, selectionDescription);
          // Unlike Uri, the description is optional: a claim without one gets an empty text and
          // therefore sorts ahead of the described claims.
          parametres.Claims.append(
              TypeClaim{claim.getAttribute(u"Uri"_qs), description ? description.nodeValue() : QString()});
        }
        TrierClaims(parametres.Claims);
      });
  return resultat;
}

}  // namespace orvane
