// A column described outside the grid: name, captions, hint, flags, rank
// and the super-column it belongs to. The column chooser and the panel's
// column loading build arrays of them, sort them for display (Trier) and
// gather the sub-columns of one super-column into a super-column
// descriptor, kept in a map keyed by the super-column number.
//
//   TTableSurcolonnes surcolonnes;
//   TypeDescriptifColonne surcol;
//   if (surcolonnes.TryGetValue(d.IndexSurcolonne, surcol)) surcol.AjouterSouscolonne(d);
//   else surcol = TypeDescriptifColonne::CreateSurcol(u"Adresse"_qs, d);
//   surcolonnes.AddOrSetValue(d.IndexSurcolonne, surcol);
//
// Plain values, copied freely.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/containers/hachage.h"
#include "foundation/containers/hash_map.h"
#include "ui/drawing/info_char.h"

#include <QString>

#include <cstdint>
#include <vector>

class QImage;

namespace orvane {

struct TypeDescriptifColonne {
  QString Nom;
  QString LibelleCourt;
  QString LibelleLong;
  QString Hint;
  bool Visible = false;
  // The column may not be hidden.
  bool ToujoursVisible = false;
  bool Fixe = false;
  // The column is kept out of the choice.
  bool Cachee = false;
  // Lines may be grouped on this column.
  bool Cumulable = false;
  // Lines are grouped on this column.
  bool Cumulee = false;
  bool AvecImgPaletteCouleur = false;
  // One of the fixed right columns.
  bool FixedRight = false;
  // Generated: adding sub-columns extends its name and captions too.
  bool EstAutogen = false;
  // Not owned.
  const QImage* Image = nullptr;
  TypeInfoChar InfoOrvaFont;
  // A cleared descriptor holds 0; the constructors below set clNone.
  TColor Couleur = 0;
  int32_t Rang = 0;
  // The super-column it belongs to; 0 or less: none.
  int32_t IndexSurcolonne = 0;
  // The sub-columns of a super-column descriptor.
  std::vector<TypeDescriptifColonne> Souscolonnes;

  static TypeDescriptifColonne Create(const QString& nom, const QString& libelleCourt, const QString& libelleLong,
                                      const QString& hint, bool visible, bool toujoursVisible, bool fixe, int32_t rang,
                                      int32_t indexSurcolonne);
  // The descriptor of a super-column whose first sub-column is given:
  // named "Surcol_<its IndexSurcolonne>", both captions the given one, hint,
  // flags, rank and number the sub-column's.
  static TypeDescriptifColonne CreateSurcol(const QString& libelle, const TypeDescriptifColonne& premiereSouscolonne);

  // Appends a sub-column: its hint after " / ", its flags or-ed in, and,
  // on a generated descriptor, its name and captions after " / " too.
  void AjouterSouscolonne(const TypeDescriptifColonne& souscolonne);

  // Every field the same (the picture by address).
  friend bool operator==(const TypeDescriptifColonne& a, const TypeDescriptifColonne& b);
};

class TUtilitaireDescriptifColonne {
 public:
  TUtilitaireDescriptifColonne() = delete;

  // Sorts for display: the fixed right columns last, then by rank, the
  // visible before the hidden. The order of descriptors equal on all three
  // is kept.
  static void Trier(std::vector<TypeDescriptifColonne>& descriptifs);
};

// The super-column descriptors by super-column number.
using TTableSurcolonnes = THashMap<int32_t, TypeDescriptifColonne>;

template <>
struct TComparateurEgalite<TypeDescriptifColonne> {
  static bool Egal(const TypeDescriptifColonne& a, const TypeDescriptifColonne& b) { return a == b; }
  static uint32_t Hash(const TypeDescriptifColonne& d);
};

}  // namespace orvane
