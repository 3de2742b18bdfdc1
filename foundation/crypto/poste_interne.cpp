/*
 * Answers whether the current user's MY store holds the certificate of the asked entry, once the
 * registry value has had its chance to veto; a standard exception on the way counts as no.
 */
#include "foundation/crypto/poste_interne.h"

#include "foundation/crypto/certificat.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/registre.h"

#include <exception>

namespace orvane {

bool EstPosteInterne(int32_t entree) {
  try {
    TRegistre registre;
    const QString derogation =
        registre.LireUserClef(QString::fromUtf16(kClePosteInterne), QString::fromUtf16(kValeurDerogationPosteInterne));
    if (!derogation.isEmpty() && derogation != u"0"_qs) return false;
    const QString sujet = QString::fromUtf16(kSujetCertificatPosteInterne) + QString::number(entree);
    for (const IPtr<ICertificat>& certificat : OuvrirMagasinCertificats(u"MY"_qs, false)->Certificats()) {
      // Whole values are compared, so entry 202 does not match 2023.
      if (certificat->NomSujet(CERT_SIMPLE_NAME_STR).split(u", "_qs).contains(sujet)) return true;
    }
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvane
