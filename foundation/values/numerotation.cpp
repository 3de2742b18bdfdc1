#include "foundation/values/numerotation.h"

namespace orvane {

namespace {

QString EnLettres(int32_t valeur) {
  // The value as a 16-bit unsigned number.
  uint32_t v = static_cast<uint16_t>(valeur);
  QString texte;
  while (v != 0) {
    const uint32_t reste = v % 26;
    if (reste != 0) {
      texte.prepend(QChar(static_cast<char16_t>(u'A' + reste - 1)));
      v -= reste;
    } else {
      texte.prepend(u'Z');
      v -= 26;
    }
    v /= 26;
  }
  return texte;
}

// One decimal digit with its one-, five- and ten-letters.
QString ChiffreRomain(int chiffre, QChar un, QChar cinq, QChar dix) {
  switch (chiffre) {
    case 1:
    case 2:
    case 3: return QString(chiffre, un);
    case 4: return QString(un) + cinq;
    case 5: return QString(cinq);
    case 6:
    case 7:
    case 8: return cinq + QString(chiffre - 5, un);
    case 9: return QString(un) + dix;
    default: return {};
  }
}

// Hundreds, tens and units each by their letters; a hundreds count of 10 or
// more has no letters, and negative values none at all.
QString EnRomain(int32_t valeur) {
  if (valeur <= 0) return {};
  return ChiffreRomain(valeur / 100, u'C', u'D', u'M') + ChiffreRomain(valeur / 10 % 10, u'X', u'L', u'C') +
         ChiffreRomain(valeur % 10, u'I', u'V', u'X');
}

}  // namespace

QString TNumerotation::IntToTypeNumerotation(int32_t valeur, TypeNumerotation format) {
  switch (format) {
    case n123: return QString::number(valeur);
    case nABC: return EnLettres(valeur);
    case NRoman: return EnRomain(valeur);
  }
  return {};
}

}  // namespace orvane
