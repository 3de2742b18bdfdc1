// A column of the restore list: it shows one field of the listing's rows
// (TInfosAffichageRestaurationBase) at the row's position in the sort, the
// header row its title, the other fixed rows (the base in service) their
// row. Text columns are left-aligned, count columns right-aligned; no
// column is editable.
//
//   TInfoColAffichageRestaurationBase::CreateCol(liste, TCAC_DateHeure, &infos);
//
// Main thread only.
#pragma once

#include "timetable/infos_affichage_restauration_base.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

namespace orvane {

class TInfoColAffichageRestaurationBase : public TOvInfoColonneLigne {
 public:
  TInfoColAffichageRestaurationBase(TypeColonneAffichageRestaurationBase colonne,
                                    TInfosAffichageRestaurationBase* infos)
      : FColonne(colonne), FInfosAffichage(infos) {}

  // The column added to the list with its internal name, width and hint.
  static TInfoColAffichageRestaurationBase* CreateCol(TOvSkinListe* liste, TypeColonneAffichageRestaurationBase colonne,
                                                      TInfosAffichageRestaurationBase* infos);

  TypeColonneAffichageRestaurationBase Colonne() const { return FColonne; }
  // The cell of the list's data line (0 first): the row at that grid row's
  // position; an empty cell past the rows.
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;
  // The header row's title; the other fixed rows as data rows.
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  bool GetEditable() override { return false; }

 private:
  TypeColonneAffichageRestaurationBase FColonne;
  TInfosAffichageRestaurationBase* FInfosAffichage;
};

}  // namespace orvane
