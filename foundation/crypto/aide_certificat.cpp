/*
 * Finds a certificate by the text of its thumbprint, and reads a certificate's thumbprint or
 * subject name as text, with an empty text for a null certificate.
 */
#include "foundation/crypto/aide_certificat.h"

#include "foundation/crypto/magasin_certificats.h"

namespace orvane {

IPtr<ICertificat> THlpCertificat::CertificatParEmpreinteSha1(const QString& empreinteSha1) {
  if (empreinteSha1.isEmpty()) return nullptr;
  // Converted before the store is opened, so a malformed thumbprint raises without touching it.
  const TypeEmpreinteSha1 empreinte = EmpreinteSha1DepuisHexa(empreinteSha1);
  return OuvrirMagasinCertificats(u"MY"_qs, true)->CertificatParEmpreinteSha1(empreinte);
}

QString THlpCertificat::EmpreinteSha1DeCertificat(ICertificat* certificat) {
  return certificat ? EmpreinteSha1EnHexa(certificat->EmpreinteSha1()) : QString();
}

QString THlpCertificat::ObjetDeCertificat(ICertificat* certificat) {
  return certificat ? certificat->NomSujet(CERT_SIMPLE_NAME_STR) : QString();
}

}  // namespace orvane
