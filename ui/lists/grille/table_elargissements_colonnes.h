// The spare width of a list handed to chosen columns. A screen declares
// once which columns may grow, each with a weight and an optional cap, and
// calls Elargir whenever its list is laid out: the pixels go to the
// declared columns that are shown, in proportion to their weights, the
// capped ones first so that what a cap refuses goes to the others.
//
//   TTableElargissementsColonnes elargissements;
//   elargissements.DefinirElargissement(u"Message"_qs, 1);
//   elargissements.Elargir(grille, largeurLibre);
//
// Main thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class TColonnesGrille;

class TTableElargissementsColonnes {
 public:
  struct TypeElargissementColonne {
    QString Nom;
    // The weight, above 0.
    int32_t Coeff = 0;
    // The most pixels the column may gain; 0: no cap.
    int32_t Maximum = 0;
    // Maximum / Coeff for a capped column, +infinity otherwise.
    double Priorite = 0;
  };

  TTableElargissementsColonnes() { Clear(); }

  void Clear();
  // Declares a column that may grow; a weight of 0 or less is ignored. A
  // name declared twice gives two entries.
  void DefinirElargissement(const QString& nomColonne, int32_t coefficient, int32_t maximum = 0);
  // Spreads the pixels over the declared columns shown in the list and
  // widens them; the number of pixels given. Every pixel is given unless
  // every shown declared column is capped.
  int32_t Elargir(TColonnesGrille& liste, int32_t espaceDisponible);

 private:
  int32_t FCount = 0;
  // Its size is the capacity; the first FCount entries are used.
  std::vector<TypeElargissementColonne> FColonnes;
};

}  // namespace orvane
