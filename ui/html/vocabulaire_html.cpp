/*
 * Looks words up by linear, exact scans of the constant tables and writes the out parameter only
 * on a match, so a caller's default survives an unknown word.
 */
#include "ui/html/vocabulaire_html.h"

#include <algorithm>

namespace orvane {

bool AppliquerMotCleTaillePolice(QStringView mot, int32_t& pas) {
  const auto it = std::find_if(kMotsClesTaillePolice.begin(), kMotsClesTaillePolice.end(),
                               [&](const TypeMotCleTaillePolice& m) { return mot == QStringView(m.Nom); });
  if (it == kMotsClesTaillePolice.end()) return false;
  // Relative keywords move the caller's step without clamping: from 4, "larger" gives 5, beyond
  // xx-large. "inherit" leaves it alone yet still counts as found.
  switch (it->Effet) {
    case TypeEffetTaillePolice::Fixe: pas = it->Pas; break;
    case TypeEffetTaillePolice::Moins: --pas; break;
    case TypeEffetTaillePolice::Plus: ++pas; break;
    case TypeEffetTaillePolice::Aucun: break;
  }
  return true;
}

bool EstAttributSansValeur(TypeAttributHtml attribut) {
  return std::find(kAttributsSansValeur.begin(), kAttributsSansValeur.end(), attribut) != kAttributsSansValeur.end();
}

bool StyleBordureDeNom(QStringView nom, TPenStyle& style) {
  const auto it = std::find_if(kMotsClesStyleBordure.begin(), kMotsClesStyleBordure.end(),
                               [&](const TypeMotCleStyleBordure& m) { return nom == QStringView(m.Nom); });
  if (it == kMotsClesStyleBordure.end()) return false;
  // Several words share a pen: "groove" and "double" both give psSolid.
  style = it->Style;
  return true;
}

}  // namespace orvane
