/*
 * Builds plain column descriptors, folds sub-columns into a super-column descriptor, and gives
 * descriptors a display order, an equality and a hash. CreateSurcol starts a super-column from its
 * first sub-column, then AjouterSouscolonne merges later ones in call order, which fixes the order
 * of the joined texts and of Souscolonnes. The hash covers a subset of the compared fields, so
 * equal descriptors hash alike.
 */
#include "ui/lists/elements/descriptif_colonne.h"

#include <QHashFunctions>

#include <algorithm>
#include <tuple>

namespace orvane {

namespace {

// Both markers are replaced in one pass, so a "%1" inside a caption stays as text. An empty side
// keeps the separator: "A" with "" gives "A / ".
QString Joindre(const QString& avant, const QString& apres) { return u"%1 / %2"_qs.arg(avant, apres); }

}  // namespace

TypeDescriptifColonne TypeDescriptifColonne::Create(const QString& nom, const QString& libelleCourt,
                                                    const QString& libelleLong, const QString& hint, bool visible,
                                                    bool toujoursVisible, bool fixe, int32_t rang,
                                                    int32_t indexSurcolonne) {
  TypeDescriptifColonne d;
  d.Nom = nom;
  d.LibelleCourt = libelleCourt;
  d.LibelleLong = libelleLong;
  d.Hint = hint;
  d.Visible = visible;
  d.ToujoursVisible = toujoursVisible;
  d.Fixe = fixe;
  d.Rang = rang;
  d.IndexSurcolonne = indexSurcolonne;
  d.Couleur = clNone;
  d.InfoOrvaFont = TypeInfoChar::Empty();
  return d;
}

// EstAutogen stays false here, so it must be set before AjouterSouscolonne for the name and
// captions to grow.
TypeDescriptifColonne TypeDescriptifColonne::CreateSurcol(const QString& libelle,
                                                          const TypeDescriptifColonne& premiereSouscolonne) {
  TypeDescriptifColonne d;
  d.Nom = u"Surcol_%1"_qs.arg(premiereSouscolonne.IndexSurcolonne);
  d.LibelleCourt = libelle;
  d.LibelleLong = libelle;
  d.Hint = premiereSouscolonne.Hint;
  d.Visible = premiereSouscolonne.Visible;
  d.ToujoursVisible = premiereSouscolonne.ToujoursVisible;
  d.Fixe = premiereSouscolonne.Fixe;
  d.Cumulable = premiereSouscolonne.Cumulable;
  d.Cumulee = premiereSouscolonne.Cumulee;
  d.Rang = premiereSouscolonne.Rang;
  d.IndexSurcolonne = premiereSouscolonne.IndexSurcolonne;
  d.Couleur = clNone;
  d.InfoOrvaFont = TypeInfoChar::Empty();
  d.Souscolonnes = {premiereSouscolonne};
  return d;
}

void TypeDescriptifColonne::AjouterSouscolonne(const TypeDescriptifColonne& souscolonne) {
  if (EstAutogen) {
    Nom = Joindre(Nom, souscolonne.Nom);
    LibelleCourt = Joindre(LibelleCourt, souscolonne.LibelleCourt);
    LibelleLong = Joindre(LibelleLong, souscolonne.LibelleLong);
  }
  Hint = Joindre(Hint, souscolonne.Hint);
  Visible = Visible || souscolonne.Visible;
  ToujoursVisible = ToujoursVisible || souscolonne.ToujoursVisible;
  Fixe = Fixe || souscolonne.Fixe;
  Cumulable = Cumulable || souscolonne.Cumulable;
  Cumulee = Cumulee || souscolonne.Cumulee;
  // Rang and IndexSurcolonne are left alone, so a super-column keeps sorting at its first
  // sub-column's rank.
  Souscolonnes.push_back(souscolonne);
}

bool operator==(const TypeDescriptifColonne& a, const TypeDescriptifColonne& b) {
  auto champs = [](const TypeDescriptifColonne& d) {
    // Ties references, so no string is copied; a new field has to be added to the comparison or
    // equality ignores it.
    return std::tie(d.Nom, d.LibelleCourt, d.LibelleLong, d.Hint, d.Visible, d.ToujoursVisible, d.Fixe, d.Cachee,
                    d.Cumulable, d.Cumulee, d.AvecImgPaletteCouleur, d.FixedRight, d.EstAutogen, d.Image, d.Couleur,
                    d.Rang, d.IndexSurcolonne);
  };
  return champs(a) == champs(b) && a.InfoOrvaFont == b.InfoOrvaFont && a.Souscolonnes == b.Souscolonnes;
}

void TUtilitaireDescriptifColonne::Trier(std::vector<TypeDescriptifColonne>& descriptifs) {
  if (descriptifs.size() < 2) return;
  std::stable_sort(
      descriptifs.begin(), descriptifs.end(), [](const TypeDescriptifColonne& a, const TypeDescriptifColonne& b) {
        // false sorts before true, hence the negated Visible: rank 2 hidden, rank 2 visible, rank
        // 1 hidden becomes rank 1 hidden, rank 2 visible, rank 2 hidden.
        return std::make_tuple(a.FixedRight, a.Rang, !a.Visible) < std::make_tuple(b.FixedRight, b.Rang, !b.Visible);
      });
}

uint32_t TComparateurEgalite<TypeDescriptifColonne>::Hash(const TypeDescriptifColonne& d) {
  const size_t h = qHashMulti(0, d.Nom, d.Rang, d.IndexSurcolonne, d.Visible);
  // Folds the high half into the low one; the widening keeps the shift by 32 defined where size_t
  // has 32 bits.
  return static_cast<uint32_t>(h ^ (static_cast<uint64_t>(h) >> 32));
}

}  // namespace orvane
