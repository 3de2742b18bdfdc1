// URLs come from settings and the administrator's entries; certificates,
// names and PFX files from stores, servers and the files an administrator
// imports. Any input either reads or raises; what reads answers every query.
// The first byte picks the reader, the rest is its input. Nothing is kept
// from one input to the next (the library's error state of the thread is
// released after each), so that libFuzzer's leak check stays on.
#include "foundation/base/exceptions.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/url_decomposee.h"

#include <openssl/crypto.h>

#include <cstddef>
#include <cstdint>

namespace {

using namespace orvane;

void Url(const QString& texte) {
  TypeUrlDecomposee u;
  if (!u.TrySetUrlComplete(texte)) return;
  if (u.NomServeur.isEmpty() || u.PortTcp == 0) __builtin_trap();
  if (!u.ParamUrl.isEmpty() && !u.ParamUrl.startsWith(u'/')) __builtin_trap();
  if (!u.ExtraInfo.isEmpty() && !u.ExtraInfo.startsWith(u'?') && !u.ExtraInfo.startsWith(u'#')) __builtin_trap();
}

void Certificat(const QByteArray& octets) {
  IPtr<ICertificat> c;
  try {
    c = CertificatDepuisOctets(octets);
  } catch (const Exception&) {
    return;
  }
  try {
    for (uint32_t forme : {CERT_SIMPLE_NAME_STR, CERT_OID_NAME_STR, CERT_X500_NAME_STR}) c->NomSujet(forme);
    c->RolesEtendus();
    c->UsagesCle();
    c->EmpreinteSha1();
    c->DebutValidite();
    c->FinValidite();
    c->CorrespondEmetteurNumeroSerie(c->NomSujet(CERT_X500_NAME_STR),
                                     NumeroSerieCertificat(c->Contexte(false)->Certificat));
    EncoderNomCertificat(CERT_X500_NAME_STR, c->NomSujet(CERT_X500_NAME_STR));
  } catch (const Exception&) {
  }
}

void Nom(const QString& texte) {
  try {
    const QByteArray der = EncoderNomCertificat(CERT_OID_NAME_STR, texte);
    // What encodes reads back, and its text encodes to the same bytes.
    const QString relu = NomCertificatEnTexte(X509_ASN_ENCODING, der, CERT_OID_NAME_STR);
    if (EncoderNomCertificat(CERT_OID_NAME_STR, relu) != der) __builtin_trap();
  } catch (const Exception&) {
  }
}

void Pfx(const QByteArray& octets) {
  try {
    IPtr<IMagasinCertificats> m =
        OuvrirMagasinPfx(octets, TypeMotDePasseChiffre::Create(QString()), oscProcessus, false);
    for (const IPtr<ICertificat>& c : m->Certificats()) {
      c->AClePrivee();
      c->NomConvivial();
    }
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  switch (data[0] % 4) {
    case 0: Url(QString::fromUtf8(octets)); break;
    case 1: Certificat(octets); break;
    case 2: Nom(QString::fromUtf8(octets)); break;
    default: Pfx(octets); break;
  }
  OPENSSL_thread_stop();
  return 0;
}
