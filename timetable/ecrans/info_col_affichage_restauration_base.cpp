/*
 * Fills one column of the restore list: CelluleLigne turns a data line into a grid row, asks the
 * listing for that row and converts the field of FColonne to text. The listing is held by plain
 * pointer and not deleted here.
 */
#include "timetable/ecrans/info_col_affichage_restauration_base.h"

#include "ui/drawing/dessin.h"
#include "ui/lists/grille/vue_grille.h"

namespace orvane {

TInfoColAffichageRestaurationBase* TInfoColAffichageRestaurationBase::CreateCol(
    TOvSkinListe* liste, TypeColonneAffichageRestaurationBase colonne, TInfosAffichageRestaurationBase* infos) {
  const TypeDescriptionColonneRestauration& d = DescriptionColonneRestauration(colonne);
  return TOvInfoColonneClientGraphique::CreateTitre<TInfoColAffichageRestaurationBase>(
      liste, nullptr, d.Nom, d.Titre, d.Hint, d.Largeur, d.Hint, false, nullptr, colonne, infos);
}

TypeCelluleLigne TInfoColAffichageRestaurationBase::CelluleLigne(int32_t ligne) {
  TypeCelluleLigne cellule;
  const int32_t alignement = EstColonneCompteRestauration(FColonne) ? kAlignementDroite : kAlignementGauche;
  cellule.Infos = TypeInfosCell::CreateStd(QString(), alignement, QString());
  TypeAffichageRestaurationBase l;
  const int32_t row = ligne + TVueGrille(*Liste()).FixedRows();
  // Without a listing, or when no row is found, the cell keeps its empty text and its alignment.
  if (FInfosAffichage && FInfosAffichage->AffichageDeLigneNumero(FInfosAffichage->Row2Ligne(row), l))
    cellule.Infos.FTexte = TexteColonneRestauration(l, FColonne);
  return cellule;
}

void TInfoColAffichageRestaurationBase::DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle,
                                                             TListVelmoDrawState etat) {
  if (row == 0) {
    TOvInfoColonneLigne::DessinerCelluleTitre(col, row, rectangle, etat);
    return;
  }
  DessinerCellule(col, row, rectangle, etat);
}

}  // namespace orvane
