// The text forms of scrambled logins and passwords, and the old scrambled
// form, are read from settings files: any bytes either read or raise.
#include "foundation/base/exceptions.h"
#include "foundation/crypto/brouillage.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    QByteArray valeur;
    TCompareOptions mode;
    DepuisChaineBrouillee(texte, valeur, mode);
    QByteArray relue;
    TCompareOptions modeRelu;
    DepuisChaineBrouillee(EnChaineBrouillee(valeur, mode), relue, modeRelu);
    if (relue != valeur) __builtin_trap();
    QString clair;
    (void)DebrouillerTexte(valeur, clair);
  } catch (const Exception&) {
  }
  try {
    (void)TexteDepuisAncienChiffrement(data, static_cast<qsizetype>(size));
  } catch (const Exception&) {
  }
  return 0;
}
