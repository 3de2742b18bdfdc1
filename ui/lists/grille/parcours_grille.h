// The grid's walks over its rows, for its own sources and its parts: the
// panel's data source kept in step with the rows visited
// (TOrvaneListe::TParcoursLignes), and the collected cell descriptions of
// a column read by row (TOrvaneListe::TLecteurInfosCellules).
#pragma once

#include "ui/lists/elements/geometrie_liste.h"
#include "ui/lists/elements/relais_panneau_liste.h"
#include "ui/lists/elements/types_liste.h"
#include "ui/lists/grille/orvane_liste.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

class TOrvaneListe::TParcoursLignes {
 public:
  explicit TParcoursLignes(IRelaisPanneauListe* panneau) : FPanneau(panneau) {}
  ~TParcoursLignes() {
    if (FPanneau && FVisite) FPanneau->SurRestaurerPointeurs();
  }
  TParcoursLignes(const TParcoursLignes&) = delete;
  TParcoursLignes& operator=(const TParcoursLignes&) = delete;
  void Ligne(const TListCoord& cellule) {
    if (!FPanneau) return;
    if (FVisite) {
      FPanneau->SurAvancer(cellule);
      return;
    }
    FVisite = true;
    FPanneau->SurSauverPointeurs();
    FPanneau->SurAccederAuPremier(cellule);
  }

 private:
  IRelaisPanneauListe* FPanneau;
  bool FVisite = false;
};

class TOrvaneListe::TLecteurInfosCellules {
 public:
  explicit TLecteurInfosCellules(TOrvaneListe& grille);
  ~TLecteurInfosCellules();
  TLecteurInfosCellules(const TLecteurInfosCellules&) = delete;
  TLecteurInfosCellules& operator=(const TLecteurInfosCellules&) = delete;
  // The description of a row below the collected row count.
  TypeInfosCell& Ligne(int32_t row) {
    const int32_t rang = FRangs[static_cast<size_t>(row)];
    return rang >= 0 ? FInfos[static_cast<size_t>(rang)] : Lire(row);
  }

 private:
  TypeInfosCell& Lire(int32_t row);

  TOrvaneListe& FGrille;
  // The grid's collected descriptions and each row's place among them.
  std::vector<TypeInfosCell>& FInfos;
  std::vector<int32_t>& FRangs;
  int32_t FCol;
  bool FSansCumul = false;
  std::optional<TGardeExportCSV> FCapture;
  TypeInfosDessinGrille FInfosDessin;
  TParcoursLignes FParcours;
};

}  // namespace orvane
