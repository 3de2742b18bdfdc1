/*
 * Parses in one left-to-right pass, gathering an unsigned magnitude first and applying the sign
 * and the caller's bounds only at the end.
 */
#include "serialisation/xml/entiers_texte.h"

namespace orvane {

bool EssayerLireEntierTexte(QStringView texte, int64_t minimum, int64_t maximum, int64_t& resultat) {
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n && texte[i] == u' ') ++i;
  bool negatif = false;
  if (i < n && (texte[i] == u'-' || texte[i] == u'+')) negatif = texte[i++] == u'-';
  int base = 10;
  if (i < n && texte[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && texte[i] == u'0' && (texte[i + 1] == u'x' || texte[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  // The magnitude, at most 2^63 (the magnitude of the smallest Int64).
  constexpr uint64_t kLimite = uint64_t{1} << 63;
  uint64_t valeur = 0;
  for (; i < n; ++i) {
    const char16_t c = texte[i].unicode();
    int chiffre;
    if (c >= u'0' && c <= u'9') {
      chiffre = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
      chiffre = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
      chiffre = c - u'A' + 10;
    } else {
      return false;
    }
    // Tested before multiplying, so the sum never exceeds 2^63. After 922337203685477580, a final
    // 8 passes and a final 9 is refused.
    if (valeur > (kLimite - static_cast<uint64_t>(chiffre)) / static_cast<uint64_t>(base)) return false;
    valeur = valeur * static_cast<uint64_t>(base) + static_cast<uint64_t>(chiffre);
  }
  int64_t signe;
  if (negatif) {
    // 2^63 has no positive int64_t counterpart to negate, so the minimum is given directly;
    // without a minus sign the same magnitude is refused.
    signe = valeur == kLimite ? INT64_MIN : -static_cast<int64_t>(valeur);
  } else {
    if (valeur == kLimite) return false;
    signe = static_cast<int64_t>(valeur);
  }
  if (signe < minimum || signe > maximum) return false;
  resultat = signe;
  return true;
}

}  // namespace orvane
