/*
 * Gives a postage kind its caption and applies the sheet rule that tells whether a letter passes
 * five sheets, with no state kept between calls.
 */
#include "printing/courrier/affranchissement_maileva.h"

namespace orvane::impression {

QString LibelleAffranchissement(TypeAffranchissementMailevaOrvane affranchissement) {
  switch (affranchissement) {
    case AMOV_LETTRE_GRAND_COMPTE: return SAffranchissementLettreGrandCompte.Charger();
    case AMOV_ECOPLI_GRAND_COMPTE: return SAffranchissementEcopliGrandCompte.Charger();
    case AMOV_LETTRE_VERTE: return SAffranchissementLettreVerte.Charger();
    case AMOV_ECOPLI_ECONOMIQUE: return SAffranchissementEcopliEconomique.Charger();
    case AMOV_STD_LETTRE_PRIORITAIRE: return SAffranchissementStdLettrePrioritaire.Charger();
  }
  return {};
}

bool PliDepasseCinqFeuilles(int32_t nombrePages, bool rectoVerso, bool paysage) {
  int32_t feuilles = rectoVerso ? (nombrePages + 1) / 2 : nombrePages;
  // One sheet at most is added: 10 pages on both sides give 5, so false, but 6 in landscape, so
  // true.
  if (paysage || feuilles > 5) ++feuilles;
  return feuilles > 5;
}

}  // namespace orvane::impression
