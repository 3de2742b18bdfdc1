/*
 * Treats a set of cycles as bits of one word: adding and testing share a range guard, comparing
 * orders the raw words, and the text comes from a walk over the bits.
 */
#include "foundation/values/domaine.h"

namespace orvane {

void TypeDomaine::AjouterCycle(TypeNumeroCycle cycle) {
  // The range test comes first, since shifting by 64 or more is undefined.
  if (cycle >= kPremierCycle && cycle <= kDernierCycle) Valeur |= uint64_t{1} << cycle;
}

bool TypeDomaine::Contient(TypeNumeroCycle cycle) const {
  return cycle >= kPremierCycle && cycle <= kDernierCycle && (Valeur >> cycle & 1) != 0;
}

int32_t TypeDomaine::Comparer(const TypeDomaine& gauche, const TypeDomaine& droite) {
  return gauche.Valeur < droite.Valeur ? -1 : (gauche.Valeur > droite.Valeur ? 1 : 0);
}

QString TypeDomaine::ToString() const {
  QString texte = u"["_qs;
  int cycle = kPremierCycle;
  bool premier = true;
  while (cycle <= kDernierCycle) {
    if (!Contient(static_cast<TypeNumeroCycle>(cycle))) {
      ++cycle;
      continue;
    }
    // fin stretches to the last cycle of the run.
    int fin = cycle;
    while (fin < kDernierCycle && Contient(static_cast<TypeNumeroCycle>(fin + 1))) ++fin;
    if (!premier) texte += u',';
    premier = false;
    texte += QString::number(cycle);
    if (fin > cycle) texte += u".."_qs + QString::number(fin);
    cycle = fin + 1;
  }
  return texte + u']';
}

}  // namespace orvane
