#include "printing/courrier/affranchissement_maileva.h"

namespace orvane::impression {

QString LibelleAffranchissement(TypeAffranchissementMailevaOrvane AAffranchissement) {
  switch (AAffranchissement) {
    case AMOV_LETTRE_GRAND_COMPTE: return SAffranchissementLettreGrandCompte.Charger();
    case AMOV_ECOPLI_GRAND_COMPTE: return SAffranchissementEcopliGrandCompte.Charger();
    case AMOV_LETTRE_VERTE: return SAffranchissementLettreVerte.Charger();
    case AMOV_ECOPLI_ECONOMIQUE: return SAffranchissementEcopliEconomique.Charger();
    case AMOV_STD_LETTRE_PRIORITAIRE: return SAffranchissementStdLettrePrioritaire.Charger();
  }
  return {};
}

bool PliDepasseCinqFeuilles(int32_t ANombrePages, bool ARectoVerso, bool APaysage) {
  int32_t feuilles = ARectoVerso ? (ANombrePages + 1) / 2 : ANombrePages;
  if (APaysage || feuilles > 5) ++feuilles;
  return feuilles > 5;
}

}  // namespace orvane::impression
