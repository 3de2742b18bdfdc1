// THlpCertificat: three small operations on certificates that the
// configuration screens and modes use to show a certificate and to find
// the one a setting names by its thumbprint in the machine's "MY" store.
//
//   IPtr<ICertificat> c = THlpCertificat::CertificatParEmpreinteSha1(reglage);   // nil for ""
//   QString objet = THlpCertificat::ObjetDeCertificat(c);                          // "serveur.exemple"
//
// Stateless; the certificates given are used on the calling thread.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/crypto/certificat.h"

#include <QString>

namespace orvane {

class THlpCertificat : public TClasseNonInstanciable {
 public:
  // Nil for an empty text, without opening any store; otherwise the
  // certificate of that thumbprint (40 upper-case hexadecimal digits, else
  // EConvertError "Valeur héxadécimale incorrecte") in the machine's "MY"
  // store, or nil.
  static IPtr<ICertificat> CertificatParEmpreinteSha1(const QString& empreinteSha1);
  // The 40 hexadecimal digits of the thumbprint; empty for nil.
  static QString EmpreinteSha1DeCertificat(ICertificat* certificat);
  // The simple subject name; empty for nil.
  static QString ObjetDeCertificat(ICertificat* certificat);
};

}  // namespace orvane
