/*
 * Reduces telephone texts to their digits and lays them out again through FormaterAvecMasque when
 * they are displayed.
 */
#include "foundation/values/telephone.h"

#include "foundation/values/masque_saisie.h"

namespace orvane {

QString ExtraireChiffres(QStringView texte) {
  QString chiffres;
  for (const QChar c : texte) {
    if (c >= u'0' && c <= u'9') chiffres.append(c);
  }
  return chiffres;
}

QString& MasqueSaisieNumeroTelephone() {
  static QString masque = u"!99 99 99 99 99 99;0;\u2013"_qs;
  return masque;
}

void TypeTelephone::SetNumero(QStringView texte) {
  FNumero = ExtraireChiffres(texte);
  if (FNumero.size() > kChiffresNumeroTelephone) FNumero = FNumero.right(kChiffresNumeroTelephone);
}

void TypeTelephone::SetIndicatif(QStringView texte) { FIndicatif = ExtraireChiffres(texte); }

QString TypeTelephone::NumeroFormate() const {
  return FormaterAvecMasque(MasqueSaisieNumeroTelephone(), FNumero).trimmed();
}

QString TypeTelephone::IndicatifFormate() const {
  // The backslashes make "+" and the space literals; "33" leaves the first of three positions
  // blank, hence two spaces in "(+  33)".
  return u'(' + FormaterAvecMasque(u"!\\+\\ 999;0; ", FIndicatif) + u')';
}

}  // namespace orvane
