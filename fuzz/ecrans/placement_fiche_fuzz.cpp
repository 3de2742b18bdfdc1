// The reader of a stored window placement (the user's store is outside
// input): any text is read or refused, and what is read formats back to
// the same five items.
#include "ui/drawing/bases/ecrans.h"
#include "ui/forms/fiches/placement_fiche.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const orvane::TEcransFixes ecrans({QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)});
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  orvane::TypePlacementFiche placement;
  if (!orvane::AnalyserPlacementFiche(texte, placement)) return 0;
  orvane::TypePlacementFiche relu;
  if (!orvane::AnalyserPlacementFiche(orvane::FormaterPlacementFiche(placement.Rectangle, placement.Maximisee), relu))
    __builtin_trap();
  if (relu.Rectangle != placement.Rectangle || relu.Maximisee != placement.Maximisee) __builtin_trap();
  return 0;
}
