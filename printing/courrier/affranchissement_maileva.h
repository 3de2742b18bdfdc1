// The postage of the postal-mail service: its kinds with their captions and
// codes, and the sheet rule that decides whether a letter needs an extra
// address sheet.
//
//   LibelleAffranchissement(AMOV_LETTRE_VERTE);   // "Lettre Verte J+3"
//   PliDepasseCinqFeuilles(6, false, false);       // 7 sheets: true
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SAffranchissementLettreGrandCompte, "Envoi Courant J+3");
OV_TEXTE_RESSOURCE(SAffranchissementEcopliGrandCompte, "Envoi Economique J+4");
OV_TEXTE_RESSOURCE(SAffranchissementLettreVerte, "Lettre Verte J+3");
OV_TEXTE_RESSOURCE(SAffranchissementEcopliEconomique, "Ecopli Economique J+4");
OV_TEXTE_RESSOURCE(SAffranchissementStdLettrePrioritaire, "Lettre Verte J+3");

enum TypeAffranchissementMailevaOrvane : uint8_t {
  AMOV_LETTRE_GRAND_COMPTE,
  AMOV_ECOPLI_GRAND_COMPTE,
  AMOV_LETTRE_VERTE,
  AMOV_ECOPLI_ECONOMIQUE,
  AMOV_STD_LETTRE_PRIORITAIRE
};

// The caption of the postage; empty for a value outside the kinds.
QString LibelleAffranchissement(TypeAffranchissementMailevaOrvane affranchissement);
// The ordinal written in a letter's description.
inline int32_t CodeAffranchissement(TypeAffranchissementMailevaOrvane affranchissement) {
  return static_cast<int32_t>(affranchissement);
}
// Whether the letter goes over five sheets: its pages (half of them,
// rounded up, on both sides), plus one sheet in landscape or past five.
bool PliDepasseCinqFeuilles(int32_t nombrePages, bool rectoVerso, bool paysage);

}  // namespace orvane::impression
