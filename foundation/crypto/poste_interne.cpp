#include "foundation/crypto/poste_interne.h"

#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/registre.h"

#include <exception>

namespace orvane {

bool EstPosteInterne(int32_t entree) {
  try {
    TRegistre registre;
    const QString derogation = registre.LireUserClef(QString::fromUtf16(kClePosteInterne),
                                                     QString::fromUtf16(kValeurDerogationPosteInterne));
    if (!derogation.isEmpty() && derogation != u"0"_qs) return false;
    const IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, false);
    return my->CertificatParSujet(QString::fromUtf16(kSujetCertificatPosteInterne) + QString::number(entree)) !=
           nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvane
