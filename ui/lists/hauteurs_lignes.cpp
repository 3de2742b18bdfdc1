/*
 * Keeps row heights and answers where a row starts and which row holds a pixel without adding the
 * rows up one by one. FHauteurs holds the heights and FArbre, a binary indexed tree counted from
 * 1, their partial sums; a change to one must be carried into the other. Until a height differs
 * from the default there is no table, and the answers come from the default height passed in.
 */
#include "ui/lists/hauteurs_lignes.h"

#include <algorithm>

namespace orvane {

namespace {
int32_t BitBas(int32_t i) { return i & -i; }
}  // namespace

void THauteursLignes::Redimensionner(int32_t nombre, int32_t hauteurDefaut) {
  nombre = std::max(nombre, 0);
  if (nombre == FNombre) return;
  FNombre = nombre;
  if (!Existe()) return;
  FHauteurs.resize(static_cast<size_t>(nombre), hauteurDefaut);
  Reconstruire();
}

void THauteursLignes::Reconstruire() {
  const auto n = static_cast<size_t>(FNombre);
  // Linear rebuild: a node passes its finished total to its parent, so node 2 has received node 1
  // before it feeds node 4.
  FArbre.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    FArbre[i] += FHauteurs[i - 1];
    const size_t parent = i + static_cast<size_t>(BitBas(static_cast<int32_t>(i)));
    if (parent <= n) FArbre[parent] += FArbre[i];
  }
}

int32_t THauteursLignes::Hauteur(int32_t row, int32_t hauteurDefaut) const {
  if (!Existe() || row < 0 || row >= FNombre) return hauteurDefaut;
  return FHauteurs[static_cast<size_t>(row)];
}

void THauteursLignes::SetHauteur(int32_t row, int32_t hauteur, int32_t hauteurDefaut) {
  if (row < 0 || row >= FNombre) return;
  if (!Existe()) {
    if (hauteur == hauteurDefaut) return;
    FHauteurs.assign(static_cast<size_t>(FNombre), hauteurDefaut);
    Reconstruire();
  }
  const int64_t ecart = static_cast<int64_t>(hauteur) - FHauteurs[static_cast<size_t>(row)];
  FHauteurs[static_cast<size_t>(row)] = hauteur;
  // Row 4 is node 5, so the difference goes to nodes 5, 6, 8 and so on.
  for (int32_t i = row + 1; i <= FNombre; i += BitBas(i)) FArbre[static_cast<size_t>(i)] += ecart;
}

int64_t THauteursLignes::Position(int32_t row, int32_t hauteurDefaut) const {
  row = std::clamp(row, 0, FNombre);
  if (!Existe()) return static_cast<int64_t>(row) * hauteurDefaut;
  int64_t somme = 0;
  for (int32_t i = row; i > 0; i -= BitBas(i)) somme += FArbre[static_cast<size_t>(i)];
  return somme;
}

int32_t THauteursLignes::LigneA(int64_t pixel, int32_t hauteurDefaut) const {
  if (pixel < 0) return -1;
  if (!Existe()) {
    if (hauteurDefaut <= 0) return FNombre;
    return static_cast<int32_t>(std::min<int64_t>(pixel / hauteurDefaut, FNombre));
  }
  // The largest prefix of rows whose total is <= pixel: the row after it holds the pixel.
  int32_t pos = 0;
  // Heights 10, 20, 30 and pixel 35: node 2 (30) is taken, 5 remain, node 3 (30) does not fit, and
  // the answer is row 2.
  int64_t reste = pixel;
  int32_t pas = 1;
  while (pas * 2 <= FNombre) pas *= 2;
  for (; pas > 0; pas /= 2) {
    const int32_t suivant = pos + pas;
    if (suivant <= FNombre && FArbre[static_cast<size_t>(suivant)] <= reste) {
      pos = suivant;
      reste -= FArbre[static_cast<size_t>(suivant)];
    }
  }
  return pos;
}

}  // namespace orvane
