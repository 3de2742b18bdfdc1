// The custom colour lines of the colour dialog (they come from the user's
// settings): any text, cut into lines, fills the sixteen slots; the filled
// slots come first, never twice the same colour, and their lines read back
// to the same slots.
#include "ui/forms/choix/dialogue_couleur.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille > 20'000) return 0;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  const QStringList lignes = texte.split(u'\n');
  const orvane::TCouleursPersonnalisees cases = orvane::LireCouleursPersonnalisees(lignes);
  bool blancVu = false;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i] == orvane::clWhite) {
      blancVu = true;
      continue;
    }
    if (blancVu) __builtin_trap();
    if (std::count(cases.begin(), cases.end(), cases[i]) != 1) __builtin_trap();
  }
  const QStringList ecrites = orvane::EcrireCouleursPersonnalisees(cases);
  if (ecrites.size() != orvane::kNombreCouleursPersonnalisees) __builtin_trap();
  if (orvane::LireCouleursPersonnalisees(ecrites) != cases) __builtin_trap();
  return 0;
}
