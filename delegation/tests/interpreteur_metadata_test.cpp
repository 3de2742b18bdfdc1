/*
 * Checks how the SAML and WS-Federation readers turn a metadata file into a status, a login
 * address, signing certificates and claims. Small builders assemble XML fragments into documents,
 * and a table pairs each document with the expected outcome. One parameterized test puts the file
 * on disk in the manner the case asks, runs the chosen reader and brings both result types to the
 * same locals before comparing. The certificates are created once and shared, because the
 * documents and the expected fingerprints must come from the same ones. A last test covers the
 * order of claims whose descriptions are equal.
 */
#include "delegation/interpreteur_metadata_saml.h"
#include "delegation/interpreteur_metadata_ws_fed.h"
#include "delegation/tests/metadata_essai.h"
#include "foundation/text/echappements.h"
#include "testing/certificats_essai.h"

#include <QFile>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::delegation::DossierMetadata;
using S = TypeStatutContactServeur;

// Two certificates made once; their Base64 text as metadata files hold it:
// in lines, indented.
struct Certificats {
  test::TCertificatEssai a = test::Emettre(test::Options().Cn(u"IdP A"_qs), nullptr);
  test::TCertificatEssai b = test::Emettre(test::Options().Cn(u"IdP B"_qs), nullptr);
  // Built on the first call and kept until the program ends. Issuing the certificates again for
  // each use would break the match between the text placed in a document and the fingerprint
  // expected from it.
  static const Certificats& Tous() {
    static const Certificats c;
    return c;
  }
};
// Each CRLF of the encoded text becomes a line feed and ten spaces, so a reader has to ignore
// white space inside the certificate.
QString Base64(const test::TCertificatEssai& c) {
  return u"\n          "_qs + OctetsEnBase64EnLignes(c.Der()).replace(u"\r\n"_qs, u"\n          "_qs) + u"\n"_qs;
}
// The text is inserted as it is, which lets a case pass "AAAA" as an unreadable certificate. With
// the usage "encryption" the key must be left out of the signing certificates.
QString CleSignature(const QString& texte, const QString& usage = u"signing"_qs) {
  return u"<md:KeyDescriptor use=\""_qs + usage + u"\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>"_qs + texte +
         u"</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>"_qs;
}
QString A() { return CleSignature(Base64(Certificats::Tous().a)); }
QString B() { return CleSignature(Base64(Certificats::Tous().b)); }
// Computed straight from the X509 object, whereas the test obtains its value through ICertificat;
// the two hexadecimal texts must agree, letter case included.
QString Empreinte(const test::TCertificatEssai& c) { return OctetsEnHexa(EmpreinteSha1X509(c.X())); }

// Prefixes of their own, unlike the readers', but fed: which xsi:type values
// name literally: matching goes by namespace.
QString EntiteSansDeclaration(const QString& contenu) {
  return u"<md:EntityDescriptor "
         u"xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
         u"xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" "
         u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         u"xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
         u"xmlns:wsa=\"http://www.w3.org/2005/08/addressing\" "
         u"xmlns:au=\"http://docs.oasis-open.org/wsfed/authorization/200706\" entityID=\"urn:idp\">"_qs +
         contenu + u"</md:EntityDescriptor>"_qs;
}
// An XML declaration is allowed only at the very start of a document. Cases that need a DOCTYPE or
// an enclosing root before the entity therefore call EntiteSansDeclaration directly.
QString Entite(const QString& contenu) {
  return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"_qs + EntiteSansDeclaration(contenu);
}
QString Idp(const QString& protocoles, const QString& contenu) {
  return u"<md:IDPSSODescriptor protocolSupportEnumeration=\""_qs + protocoles + u"\">"_qs + contenu +
         u"</md:IDPSSODescriptor>"_qs;
}
// The binding is given by its last part, such as "HTTP-Redirect". The address is not escaped, so
// "&e;" stays an entity reference for the case that declares one.
QString Sso(const QString& binding, const QString& adresse) {
  return u"<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:"_qs + binding +
         u"\" Location=\""_qs + adresse + u"\"/>"_qs;
}
QString Attribut(const QString& nom, const QString& description) {
  return u"<saml:Attribute Name=\""_qs + nom + u"\" FriendlyName=\""_qs + description + u"\"/>"_qs;
}
const QString kSaml2 = u"urn:oasis:names:tc:SAML:2.0:protocol"_qs;

// The default type is the one the WS-Federation reader looks for; another type gives a role whose
// endpoint must be ignored.
QString Sts(const QString& contenu, const QString& type = u"fed:SecurityTokenServiceType"_qs) {
  return u"<md:RoleDescriptor xsi:type=\""_qs + type +
         u"\" protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"_qs + contenu +
         u"</md:RoleDescriptor>"_qs;
}
QString Passif(const QString& adresse) {
  return u"<fed:PassiveRequestorEndpoint><wsa:EndpointReference><wsa:Address>"_qs + adresse +
         u"</wsa:Address></wsa:EndpointReference></fed:PassiveRequestorEndpoint>"_qs;
}
// The DisplayName "x" is a decoy: no expected claim contains it, so a reader taking it for the
// description would fail.
QString Claim(const QString& uri, const QString& description) {
  return u"<au:ClaimType Uri=\""_qs + uri + u"\"><au:DisplayName>x</au:DisplayName><au:Description>"_qs + description +
         u"</au:Description></au:ClaimType>"_qs;
}

enum class Lecteur { Saml, WsFed };
// How the content reaches the reader: as a plain file, not at all (empty path), through a link, or
// followed by enough padding to exceed the size limit.
enum class Fichier { Contenu, Aucun, Lien, Enorme };

struct CasInterpreteurMetadata {
  const char* nom;
  Lecteur lecteur;
  QString contenu;
  S statut;
  QString urlLogin;
  // SHA-1 fingerprints in hexadecimal, in the order in which the reader must return the
  // certificates.
  QStringList empreintes;
  // "Uri|Description", in order.
  QStringList claims;
  // The last two members have defaults so that ordinary rows can leave them out. The address
  // matters when there is no file: with an empty one the status is scs_Inconnu, with this one
  // scs_Erreur.
  Fichier fichier = Fichier::Contenu;
  QString url = u"https://idp/metadata"_qs;
};

// A failure does not discard what was read before it. With an unreadable certificate between A and
// B, the login address and A remain, while B and the claims are absent. With an attribute lacking
// its description between "u:b" and "u:a", only "u:b" remains.
std::vector<CasInterpreteurMetadata> TousLesCasInterpreteurMetadata() {
  const Certificats& c = Certificats::Tous();
  // The case on signing certificates places B, then A for encryption, then A for signing, and
  // expects {eb, ea}. Taking the encryption key as well would list ea twice.
  const QString ea = Empreinte(c.a);
  const QString eb = Empreinte(c.b);
  const QString redirect = Sso(u"HTTP-Redirect"_qs, u"https://idp/sso"_qs);
  // scs_Contacte with empty data means that the file was read but held nothing usable. Claims are
  // expected by description in ordinal order: "A" before "a" before "b". An absent description is
  // an error for a SAML attribute, but counts as empty for a WS-Federation claim, which then sorts
  // first, as "u:sans|" does.
  return {
      {"rien à lire", Lecteur::Saml, QString(), S::scs_Inconnu, {}, {}, {}, Fichier::Aucun, QString()},
      {"fichier absent", Lecteur::Saml, QString(), S::scs_Erreur, {}, {}, {}, Fichier::Aucun},
      {"pas du XML", Lecteur::Saml, u"<md:EntityDescriptor"_qs, S::scs_Erreur, {}, {}, {}},
      {"SAML 1.1 puis 2.0",
       Lecteur::Saml,
       Entite(Idp(u"urn:oasis:names:tc:SAML:1.1:protocol"_qs, Sso(u"HTTP-Redirect"_qs, u"https://idp/v1"_qs)) +
              Idp(u"urn:oasis:names:tc:SAML:1.1:protocol "_qs + kSaml2, redirect + A())),
       S::scs_Contacte,
       u"https://idp/sso"_qs,
       {ea},
       {}},
      {"protocole en sous-chaîne seulement",
       Lecteur::Saml,
       Entite(Idp(kSaml2 + u"-etendu"_qs, redirect)),
       S::scs_Contacte,
       {},
       {},
       {}},
      {"POST seul",
       Lecteur::Saml,
       Entite(Idp(kSaml2, Sso(u"HTTP-POST"_qs, u"https://idp/post"_qs))),
       S::scs_Contacte,
       {},
       {},
       {}},
      {"certificats de signature seuls, dans l'ordre",
       Lecteur::Saml,
       Entite(Idp(kSaml2, B() + CleSignature(Base64(c.a), u"encryption"_qs) + A() + redirect)),
       S::scs_Contacte,
       u"https://idp/sso"_qs,
       {eb, ea},
       {}},
      {"attributs triés par description (ordinal)",
       Lecteur::Saml,
       Entite(Idp(kSaml2, Attribut(u"u:b"_qs, u"b"_qs) + Attribut(u"u:A"_qs, u"A"_qs) + Attribut(u"u:a"_qs, u"a"_qs))),
       S::scs_Contacte,
       {},
       {},
       {u"u:A|A"_qs, u"u:a|a"_qs, u"u:b|b"_qs}},
      {"certificat illisible",
       Lecteur::Saml,
       Entite(Idp(kSaml2, redirect + A() + CleSignature(u"AAAA"_qs) + B() + Attribut(u"u:a"_qs, u"a"_qs))),
       S::scs_Erreur,
       u"https://idp/sso"_qs,
       {ea},
       {}},
      {"attribut sans description",
       Lecteur::Saml,
       Entite(Idp(kSaml2, A() + Attribut(u"u:b"_qs, u"b"_qs) + u"<saml:Attribute Name=\"u:x\"/>"_qs +
                              Attribut(u"u:a"_qs, u"a"_qs))),
       S::scs_Erreur,
       {},
       {ea},
       {u"u:b|b"_qs}},
      {"entité déclarée",
       Lecteur::Saml,
       u"<!DOCTYPE md:EntityDescriptor [<!ENTITY e \"https://idp/sso\">]>"_qs +
           EntiteSansDeclaration(Idp(kSaml2, Sso(u"HTTP-Redirect"_qs, u"&e;"_qs))),
       S::scs_Erreur,
       {},
       {},
       {}},
      {"DTD externe jamais chargée",
       Lecteur::Saml,
       u"<!DOCTYPE md:EntityDescriptor SYSTEM \"http://127.0.0.1:9/metadata.dtd\">"_qs +
           EntiteSansDeclaration(Idp(kSaml2, redirect)),
       S::scs_Contacte,
       u"https://idp/sso"_qs,
       {},
       {}},
      {"racine agrégée",
       Lecteur::Saml,
       u"<EntitiesDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\">"_qs +
           EntiteSansDeclaration(Idp(kSaml2, redirect)) + u"</EntitiesDescriptor>"_qs,
       S::scs_Contacte,
       {},
       {},
       {}},
      {"fichier trop grand", Lecteur::Saml, Entite(Idp(kSaml2, redirect)), S::scs_Erreur, {}, {}, {}, Fichier::Enorme},
      {"lien vers le fichier", Lecteur::Saml, Entite(Idp(kSaml2, redirect)), S::scs_Erreur, {}, {}, {}, Fichier::Lien},
      {"WS-Fed complet",
       Lecteur::WsFed,
       Entite(Sts(Passif(u"https://idp/adfs/ls/"_qs) + A() + u"<fed:ClaimTypesOffered>"_qs +
                  Claim(u"u:upn"_qs, u"UPN"_qs) + Claim(u"u:nom"_qs, u"Nom"_qs) +
                  u"<au:ClaimType Uri=\"u:sans\"/></fed:ClaimTypesOffered>"_qs)),
       S::scs_Contacte,
       u"https://idp/adfs/ls/"_qs,
       {ea},
       {u"u:sans|"_qs, u"u:nom|Nom"_qs, u"u:upn|UPN"_qs}},
      {"WS-Fed sans ClaimTypesOffered",
       Lecteur::WsFed,
       Entite(Sts(Passif(u"https://idp/adfs/ls/"_qs) + B())),
       S::scs_Contacte,
       u"https://idp/adfs/ls/"_qs,
       {eb},
       {}},
      {"WS-Fed revendication sans Uri",
       Lecteur::WsFed,
       Entite(Sts(u"<fed:ClaimTypesOffered>"_qs + Claim(u"u:z"_qs, u"Z"_qs) + u"<au:ClaimType/>"_qs +
                  Claim(u"u:a"_qs, u"A"_qs) + u"</fed:ClaimTypesOffered>"_qs)),
       S::scs_Erreur,
       {},
       {},
       {u"u:z|Z"_qs}},
      {"WS-Fed sans service de jetons",
       Lecteur::WsFed,
       Entite(Sts(Passif(u"https://rp/"_qs), u"fed:ApplicationServiceType"_qs)),
       S::scs_Contacte,
       {},
       {},
       {}},
      {"WS-Fed pas du XML", Lecteur::WsFed, u"<"_qs, S::scs_Erreur, {}, {}, {}},
  };
}

class InterpreteurMetadata : public testing::TestWithParam<CasInterpreteurMetadata> {};

TEST_P(InterpreteurMetadata, StatutEtDonnees) {
  const CasInterpreteurMetadata& c = GetParam();
  SCOPED_TRACE(c.nom);
  DossierMetadata dossier;
  QString chemin;
  switch (c.fichier) {
    // The path stays empty, so the reader has only the address to go by.
    case Fichier::Aucun: break;
    case Fichier::Contenu: chemin = dossier.Ecrire(u"idp.xml"_qs, c.contenu.toUtf8()); break;
    case Fichier::Lien:
      // The target holds a valid document, so the expected error can come only from the link.
      // Failing to create the link stops the test, as the case would otherwise check a missing
      // file.
      ASSERT_TRUE(
          QFile::link(dossier.Ecrire(u"vrai.xml"_qs, c.contenu.toUtf8()), dossier.dossier.filePath(u"idp.xml"_qs)));
      chemin = dossier.dossier.filePath(u"idp.xml"_qs);
      break;
    case Fichier::Enorme:
      // White space after the root element is legal XML, so only the size can cause the error: the
      // padding alone equals the limit, and the document comes on top of it.
      chemin = dossier.Ecrire(u"idp.xml"_qs, c.contenu.toUtf8() + QByteArray(kTailleMaxFichierMetadata, ' '));
      break;
  }
  QString urlLogin;
  QList<TypeClaim> claims;
  QList<IPtr<ICertificat>> certificats;
  S statut{};
  // The two readers return different types; their fields are copied to common locals so that the
  // comparisons below are written once.
  if (c.lecteur == Lecteur::Saml) {
    const auto r = TInterpreteurMetadataSaml::Interpreter(chemin, c.url);
    urlLogin = r.UrlLogin;
    claims = r.Claims;
    certificats = r.CertificatsSignature;
    statut = r.ServeurWsFedContacte;
  } else {
    const auto r = TInterpreteurMetadataWsFed::Interpreter(chemin, c.url);
    urlLogin = r.ParamAuthWsFed.UrlLogin;
    claims = r.ParamAuthWsFed.Claims;
    certificats = r.CertificatsSignature;
    statut = r.ServeurWsFedContacte;
    // The reader leaves this field empty even though it is given c.url.
    EXPECT_TRUE(r.ParamAuthWsFed.URLMetadataServeur.isEmpty());
  }
  EXPECT_EQ(statut, c.statut);
  EXPECT_EQ(urlLogin, c.urlLogin);
  QStringList empreintes;
  for (const IPtr<ICertificat>& certificat : certificats) {
    // Stops before the pointer is used: a null entry in the list is a failure, not something to
    // skip.
    ASSERT_TRUE(certificat);
    empreintes << EmpreinteSha1EnHexa(certificat->EmpreinteSha1());
  }
  EXPECT_EQ(empreintes, c.empreintes);
  QStringList lus;
  for (const TypeClaim& claim : claims) lus << claim.Uri + u'|' + claim.Description;
  EXPECT_EQ(lus, c.claims);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InterpreteurMetadata, testing::ValuesIn(TousLesCasInterpreteurMetadata()),
                         [](const testing::TestParamInfo<CasInterpreteurMetadata>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, while
                           // the names of the cases hold spaces and accents; SCOPED_TRACE shows
                           // those instead. The number is the row's position, so a row inserted in
                           // the table renumbers those after it.
                           return "cas" + std::to_string(info.index);
                         });

// Claims of equal descriptions keep their document order.
TEST(InterpreteurMetadataSaml, TriStable) {
  DossierMetadata dossier;
  // The descriptions are x, x, w, x. "w" comes first, then the three "x" as written: u:2, u:1,
  // u:0. Their identifiers go down on purpose, so that a sort using Uri to separate equals would
  // give another order.
  const QString chemin =
      dossier.Ecrire(u"idp.xml"_qs, Entite(Idp(kSaml2, Attribut(u"u:2"_qs, u"x"_qs) + Attribut(u"u:1"_qs, u"x"_qs) +
                                                           Attribut(u"u:3"_qs, u"w"_qs) + Attribut(u"u:0"_qs, u"x"_qs)))
                                        .toUtf8());
  // The address is empty here, yet the file is still read, since a path is given.
  const auto r = TInterpreteurMetadataSaml::Interpreter(chemin, QString());
  QStringList uris;
  for (const TypeClaim& claim : r.Claims) uris << claim.Uri;
  EXPECT_EQ(uris, (QStringList{u"u:3"_qs, u"u:2"_qs, u"u:1"_qs, u"u:0"_qs}));
}

}  // namespace
}  // namespace orvane
