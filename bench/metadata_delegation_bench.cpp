// The SAML 2 metadata reader on a generated file of about half a megabyte
// (300 attributes with their values, 5 signing certificates), paired with
// libxml2 called directly on the same file: the file read, xmlReadMemory
// with the platform DOM's options, the reader's namespaces registered, the
// same XPath evaluations and the certificates decoded by OpenSSL. The
// ratio is what the DOM's checks and handles, the texts in UTF-16 and the
// certificate objects cost. A second measure: a file above the size cap,
// refused before it is read.
#include "bench/paire.h"
#include "delegation/interpreteur_metadata_saml.h"
#include "delegation/metadata_delegation.h"
#include "foundation/text/echappements.h"

#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// A self-signed certificate of a new EC key, DER.
QByteArray CertificatDer(int numero) {
  EVP_PKEY* cle = EVP_EC_gen("P-256");
  X509* x = X509_new();
  // The serial runs from 1 to 5 for the five calls with numero 0 to 4; with the new key and the CN
  // below, it makes each certificate distinct.
  ASN1_INTEGER_set(X509_get_serialNumber(x), numero + 1);
  X509_gmtime_adj(X509_getm_notBefore(x), 0);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24 * 365);
  X509_set_pubkey(x, cle);
  // Points at the name held inside x: the CN added through it changes the certificate directly,
  // and it must not be freed here.
  X509_NAME* nom = X509_get_subject_name(x);
  const QByteArray cn = "IdP " + QByteArray::number(numero);
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1,
                             0);
  // Copies the subject as issuer, which makes the certificate self-issued; it has to come after
  // the CN is added, or the issuer would stay empty.
  X509_set_issuer_name(x, nom);
  // Signed last, because the signature covers every field set above.
  X509_sign(x, cle, EVP_sha256());
  unsigned char* der = nullptr;
  // With der null, i2d_X509 allocates the buffer itself; the bytes are copied into octets before
  // OPENSSL_free releases it.
  const int longueur = i2d_X509(x, &der);
  QByteArray octets(reinterpret_cast<const char*>(der), longueur);
  OPENSSL_free(der);
  X509_free(x);
  EVP_PKEY_free(cle);
  return octets;
}

// The prefixes here (md, ds, saml) differ from those LectureDirecte registers (m, dsig, s2): XPath
// matches by namespace URI, so only the URIs have to agree.
QByteArray Metadata() {
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<md:EntityDescriptor "
      "xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
      "xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" entityID=\"urn:idp\">\n"
      "<md:IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">\n";
  for (int i = 0; i < 5; ++i)
    xml += "<md:KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>\n" +
           OctetsEnBase64EnLignes(CertificatDer(i)).toLatin1() +
           "\n</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>\n";
  xml +=
      "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
      "Location=\"https://idp.exemple.fr/sso/redirect\"/>\n";
  for (int i = 0; i < 300; ++i) {
    // 7919 and 1000 share no factor, so the 300 numbers are all different though out of order: i =
    // 0, 1, 2, 3 gives 0, 919, 838, 757.
    const QByteArray n = QByteArray::number((i * 7919) % 1000);
    xml += "<saml:Attribute Name=\"urn:oid:1.3.6.1.4.1." + n + "\" FriendlyName=\"attribut " + n +
           "\" NameFormat=\"urn:oasis:names:tc:SAML:2.0:attrname-format:uri\">";
    // These 3,600 values make up the bulk of the file; LectureDirecte pays for parsing them but
    // does not extract them.
    for (int v = 0; v < 12; ++v)
      xml += "<saml:AttributeValue>valeur possible " + QByteArray::number(v) + " de l'attribut " + n +
             ", décrite longuement</saml:AttributeValue>";
    xml += "</saml:Attribute>\n";
  }
  return xml + "</md:IDPSSODescriptor>\n</md:EntityDescriptor>\n";
}

// dossier must stay the first member: the two paths are initialised from it, and its destructor
// removes the directory with both files.
struct Fichiers {
  QTemporaryDir dossier;
  QString metadata = dossier.filePath(u"idp.xml"_qs);
  QString trop = dossier.filePath(u"trop.xml"_qs);
  Fichiers() {
    QFile f(metadata);
    f.open(QIODevice::WriteOnly);
    f.write(Metadata());
    QFile g(trop);
    g.open(QIODevice::WriteOnly);
    // Gives the file a length one byte over the cap without writing any content. Both QFile
    // objects close when the constructor ends, so the data is on file before a benchmark opens it.
    g.resize(static_cast<qint64>(kTailleMaxFichierMetadata) + 1);
  }
};

// Relative paths start from depuis, which stays set in the context until the next call. The caller
// frees the result with xmlXPathFreeObject.
xmlXPathObjectPtr Evaluer(xmlXPathContextPtr ctxt, xmlNodePtr depuis, const char* xpath) {
  ctxt->node = depuis;
  return xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctxt);
}

// What the reader does, with libxml2 and OpenSSL called directly.
size_t LectureDirecte(const QString& chemin) {
  QFile f(chemin);
  f.open(QIODevice::ReadOnly);
  const QByteArray octets = f.readAll();
  const int options =
      XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
  xmlDocPtr doc = xmlReadMemory(octets.constData(), static_cast<int>(octets.size()), nullptr, "UTF-8", options);
  xmlXPathContextPtr ctxt = xmlXPathNewContext(doc);
  xmlXPathRegisterNs(ctxt, BAD_CAST "m", BAD_CAST "urn:oasis:names:tc:SAML:2.0:metadata");
  xmlXPathRegisterNs(ctxt, BAD_CAST "dsig", BAD_CAST "http://www.w3.org/2000/09/xmldsig#");
  xmlXPathRegisterNs(ctxt, BAD_CAST "s2", BAD_CAST "urn:oasis:names:tc:SAML:2.0:assertion");
  size_t total = 0;
  // The document itself serves as context node, so the path begins at the root element.
  xmlXPathObjectPtr descripteurs =
      Evaluer(ctxt, reinterpret_cast<xmlNodePtr>(doc), "m:EntityDescriptor/m:IDPSSODescriptor");
  xmlNodePtr descripteur = descripteurs->nodesetval->nodeTab[0];
  xmlXPathObjectPtr login =
      Evaluer(ctxt, descripteur,
              "m:SingleSignOnService[@Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\"]/@Location");
  xmlChar* adresse = xmlNodeGetContent(login->nodesetval->nodeTab[0]);
  total += static_cast<size_t>(xmlStrlen(adresse));
  xmlFree(adresse);
  xmlXPathObjectPtr certificats = Evaluer(
      ctxt, descripteur, "m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate/text()");
  for (int i = 0; i < certificats->nodesetval->nodeNr; ++i) {
    // fromBase64 skips the line breaks around and inside the text by default.
    const QByteArray der =
        QByteArray::fromBase64(QByteArray(reinterpret_cast<const char*>(certificats->nodesetval->nodeTab[i]->content)));
    // d2i_X509 moves the pointer it is given, hence the separate p. It returns null on failure,
    // which adds nothing to the total and which X509_free accepts.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x = d2i_X509(nullptr, &p, der.size());
    total += x ? 1 : 0;
    X509_free(x);
  }
  xmlXPathObjectPtr attributs = Evaluer(ctxt, descripteur, "s2:Attribute");
  for (int i = 0; i < attributs->nodesetval->nodeNr; ++i) {
    // xmlGetProp returns an allocated copy, released below with xmlFree.
    xmlChar* nom = xmlGetProp(attributs->nodesetval->nodeTab[i], BAD_CAST "Name");
    xmlChar* description = xmlGetProp(attributs->nodesetval->nodeTab[i], BAD_CAST "FriendlyName");
    total += static_cast<size_t>(xmlStrlen(nom) + xmlStrlen(description));
    xmlFree(nom);
    xmlFree(description);
  }
  // The node sets point into the tree, so the results and the context are freed before the
  // document.
  xmlXPathFreeObject(attributs);
  xmlXPathFreeObject(certificats);
  xmlXPathFreeObject(login);
  xmlXPathFreeObject(descripteurs);
  xmlXPathFreeContext(ctxt);
  xmlFreeDoc(doc);
  return total;
}

void Interpreter(benchmark::State& etat) {
  const Fichiers fichiers;
  bench::MesurerPaire(
      etat,
      [&] {
        const auto r = TInterpreteurMetadataSaml::Interpreter(fichiers.metadata, QString());
        // Checks the counts Metadata() wrote, 300 attributes and 5 certificates, so that an
        // incomplete reading is reported as an error instead of a timing.
        if (r.ServeurWsFedContacte != TypeStatutContactServeur::scs_Contacte || r.Claims.size() != 300 ||
            r.CertificatsSignature.size() != 5)
          etat.SkipWithError("lecture incorrecte");
        benchmark::DoNotOptimize(r.Claims.data());
      },
      [&] { benchmark::DoNotOptimize(LectureDirecte(fichiers.metadata)); });
  // Counts the file once per iteration although each side reads it, so this rate spans the pair;
  // the counters set by MesurerPaire separate the two.
  etat.SetBytesProcessed(etat.iterations() * QFile(fichiers.metadata).size());
}
BENCHMARK(Interpreter)->Unit(benchmark::kMillisecond);

// A file above the cap: refused by its size, in microseconds.
void FichierTropGrand(benchmark::State& etat) {
  const Fichiers fichiers;
  for (auto _ : etat) {
    const auto r = TInterpreteurMetadataSaml::Interpreter(fichiers.trop, QString());
    if (r.ServeurWsFedContacte != TypeStatutContactServeur::scs_Erreur) etat.SkipWithError("fichier lu");
  }
}
BENCHMARK(FichierTropGrand)->Unit(benchmark::kMicrosecond);

}  // namespace
