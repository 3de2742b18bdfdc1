/*
 * Reads a signed 32-bit integer from text in a single pass; the throwing function only wraps the
 * one that returns false.
 */
#include "foundation/values/texte_en_entier.h"

#include "foundation/base/exceptions.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SEntierIncorrect, "'%s' n'est pas une valeur entière correcte");

bool EssayerTexteEnEntier32(QStringView texte, int32_t& resultat) {
  qsizetype i = 0;
  while (i < texte.size() && texte[i] == u' ') ++i;
  bool negatif = false;
  if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) {
    negatif = texte[i] == u'-';
    ++i;
  }
  if (i == texte.size()) return false;
  int64_t valeur = 0;
  for (; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c - u'0');
    // Checking after each digit keeps the 64-bit value from overflowing. 2147483648 must pass here
    // because it is valid after a minus sign; without one, the later test rejects it.
    if (valeur > int64_t{INT32_MAX} + 1) return false;
  }
  if (negatif) valeur = -valeur;
  if (valeur > INT32_MAX) return false;
  resultat = static_cast<int32_t>(valeur);
  return true;
}

int32_t TexteEnEntier32(QStringView texte) {
  int32_t resultat = 0;
  if (!EssayerTexteEnEntier32(texte, resultat)) throw EConvertError(SEntierIncorrect, {texte.toString()});
  return resultat;
}

}  // namespace orvane
