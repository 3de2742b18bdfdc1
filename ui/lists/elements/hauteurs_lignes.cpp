/*
 * Converts row numbers to pixel offsets and back. While no table exists, each query is plain
 * arithmetic on the default height passed in; the first differing height creates FHauteurs and the
 * two trees derived from it. SetHauteur then patches the trees in place, while resizing, moving
 * and bulk assignment rebuild them whole. Redimensionner has to come first, since the setters
 * refuse rows beyond the current count.
 */
#include "ui/lists/elements/hauteurs_lignes.h"

#include <algorithm>
#include <utility>

namespace orvane {

namespace {
// The lowest set bit of i, which is the number of rows node i covers: 12 gives 4, so node 12 sums
// rows 8 to 11. i must be above 0, or the climbing loop would never advance.
int32_t BitBas(int32_t i) { return i & -i; }
}  // namespace

void THauteursLignes::Redimensionner(int32_t nombre, int32_t hauteurDefaut) {
  nombre = std::max(nombre, 0);
  if (nombre == FNombre) return;
  FNombre = nombre;
  if (!Existe()) return;
  // Surviving rows keep their heights. Shrinking to 0 rows empties the table, so Existe() turns
  // false again.
  FHauteurs.resize(static_cast<size_t>(nombre), hauteurDefaut);
  Reconstruire();
}

void THauteursLignes::Reconstruire() {
  const auto n = static_cast<size_t>(FNombre);
  FArbre.assign(n + 1, 0);
  FArbreVisibles.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    FArbre[i] += FHauteurs[i - 1];
    FArbreVisibles[i] += FHauteurs[i - 1] > 0 ? 1 : 0;
    // A node's children have smaller indexes, so its sum is complete when reached and is passed up
    // once, which keeps the build linear. With heights 18, 0, 18, node 1 gives its 18 to node 2,
    // whose own parent, 4, is out of range.
    const size_t parent = i + static_cast<size_t>(BitBas(static_cast<int32_t>(i)));
    if (parent <= n) {
      FArbre[parent] += FArbre[i];
      FArbreVisibles[parent] += FArbreVisibles[i];
    }
  }
}

void THauteursLignes::Deplacer(int32_t depuis, int32_t vers) {
  if (!Existe() || depuis == vers || depuis < 0 || vers < 0 || depuis >= FNombre || vers >= FNombre) return;
  const auto debut = FHauteurs.begin();
  // Moving row 1 to 3 turns a b c d into a c d b; moving 3 to 1 gives a d b c.
  if (depuis < vers)
    std::rotate(debut + depuis, debut + depuis + 1, debut + vers + 1);
  else
    std::rotate(debut + vers, debut + depuis, debut + depuis + 1);
  Reconstruire();
}

void THauteursLignes::Assigner(std::vector<int32_t> hauteurs, int32_t hauteurDefaut) {
  if (static_cast<int64_t>(hauteurs.size()) != FNombre) return;
  if (std::all_of(hauteurs.begin(), hauteurs.end(), [&](int32_t h) { return h == hauteurDefaut; })) {
    Vider();
    return;
  }
  FHauteurs = std::move(hauteurs);
  Reconstruire();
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
  const int32_t ancienne = FHauteurs[static_cast<size_t>(row)];
  const int64_t ecart = static_cast<int64_t>(hauteur) - ancienne;
  const int32_t ecartVisibles = (hauteur > 0 ? 1 : 0) - (ancienne > 0 ? 1 : 0);
  FHauteurs[static_cast<size_t>(row)] = hauteur;
  // Visits just the nodes covering this row: for row 10 of 20 these are 11, 12 and 16.
  for (int32_t i = row + 1; i <= FNombre; i += BitBas(i)) {
    FArbre[static_cast<size_t>(i)] += ecart;
    FArbreVisibles[static_cast<size_t>(i)] += ecartVisibles;
  }
}

int64_t THauteursLignes::Position(int32_t row, int32_t hauteurDefaut) const {
  row = std::clamp(row, 0, FNombre);
  if (!Existe()) return static_cast<int64_t>(row) * hauteurDefaut;
  int64_t somme = 0;
  // Adds disjoint ranges going down: row 11 reads nodes 11, 10 and 8.
  for (int32_t i = row; i > 0; i -= BitBas(i)) somme += FArbre[static_cast<size_t>(i)];
  return somme;
}

int32_t THauteursLignes::NombreVisibles(int32_t row, int32_t hauteurDefaut) const {
  row = std::clamp(row, 0, FNombre);
  if (!Existe()) return hauteurDefaut > 0 ? row : 0;
  int32_t somme = 0;
  for (int32_t i = row; i > 0; i -= BitBas(i)) somme += FArbreVisibles[static_cast<size_t>(i)];
  return somme;
}

int32_t THauteursLignes::VisibleDepuis(int32_t row, int32_t hauteurDefaut) const {
  row = std::max(row, 0);
  if (row >= FNombre) return FNombre;
  if (!Existe()) return hauteurDefaut > 0 ? row : FNombre;
  // Hidden rows from row on add nothing: the pixel at row's top lies in the next shown row.
  return LigneA(Position(row, hauteurDefaut), hauteurDefaut);
}

int32_t THauteursLignes::VisibleAvant(int32_t row, int32_t hauteurDefaut) const {
  row = std::min(row, FNombre);
  if (row <= 0) return -1;
  if (!Existe()) return hauteurDefaut > 0 ? row - 1 : -1;
  const int64_t haut = Position(row, hauteurDefaut);
  // The pixel just above row's top belongs to the last shown row before it; a top of 0 means that
  // all rows above are hidden.
  return haut > 0 ? LigneA(haut - 1, hauteurDefaut) : -1;
}

int32_t THauteursLignes::LigneA(int64_t pixel, int32_t hauteurDefaut, int32_t traitParLigne) const {
  if (pixel < 0) return -1;
  if (!Existe()) {
    if (hauteurDefaut <= 0) return FNombre;
    return static_cast<int32_t>(std::min<int64_t>(pixel / (hauteurDefaut + traitParLigne), FNombre));
  }
  // The largest prefix of rows whose span is <= pixel: the row after it
  // holds the pixel. Both trees share their nodes' ranges, so a node's span
  // is its heights plus its shown rows' lines.
  int32_t pos = 0;
  int64_t reste = pixel;
  int32_t pas = 1;
  while (pas <= FNombre / 2) pas *= 2;
  for (; pas > 0; pas /= 2) {
    const int32_t suivant = pos + pas;
    if (suivant > FNombre) continue;
    const auto noeud = static_cast<size_t>(suivant);
    const int64_t etendue = FArbre[noeud] + static_cast<int64_t>(FArbreVisibles[noeud]) * traitParLigne;
    // Accepting equality steps past hidden rows. With heights 18, 0, 18 and no line, pixel 18
    // takes node 2 (span 18), then refuses node 3, and the answer is row 2.
    if (etendue <= reste) {
      pos = suivant;
      reste -= etendue;
    }
  }
  return pos;
}

}  // namespace orvane
