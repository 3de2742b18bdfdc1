// What the history list of the about-base dialog shows of each operation on
// a base, without a widget: its four columns (name, width, title, title
// hint), the icon of the application that did the operation, the icon and
// hint of its mode, and the hint of each cell with whether it is forced
// (shown even when the cell's text fits). Operations are numbered from 1,
// as the source (IGestionAProposBaseTremline) numbers them.
//
//   IconeApplicationOperation(POV_VELMO, GAI_Client);        // "IconeClientVelmo"
//   const TypeHintCelluleOperation h = HintCelluleOperation(source, 1, kColonneModeOperation);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "pages/bases/gestion_a_propos_base.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SColonneDateOperationBase, "Date");
OV_TEXTE_RESSOURCE(SColonneApplicationOperationBase, "A");
OV_TEXTE_RESSOURCE(SHintColonneApplicationOperationBase, "Application ayant réalisé l'opération");
OV_TEXTE_RESSOURCE(SColonneNatureOperationBase, "Nature de l'opération");
OV_TEXTE_RESSOURCE(SColonneModeOperationBase, "M");
OV_TEXTE_RESSOURCE(SHintColonneModeOperationBase, "Mode : manuel ou automatique");
OV_TEXTE_RESSOURCE(SHintOperationAutomatique, "Opération automatique");
OV_TEXTE_RESSOURCE(SHintOperationManuelle, "Opération manuelle");

inline constexpr int32_t kColonneDateOperation = 0;
inline constexpr int32_t kColonneApplicationOperation = 1;
inline constexpr int32_t kColonneLibelleOperation = 2;
inline constexpr int32_t kColonneModeOperation = 3;
inline constexpr int32_t kNombreColonnesOperations = 4;
// The least width of the label column, in pixels at the screen's scale.
inline constexpr int32_t kLargeurMinLibelleOperation = 200;

struct TypeColonneOperation {
  QString Nom;
  // In pixels at the screen's scale.
  int32_t Largeur = 0;
  QString Titre;
  // Empty: none.
  QString HintTitre;
};

// The column's description; an empty one outside 0 .. 3.
TypeColonneOperation ColonneOperation(int32_t colonne);
// The icon of the application that did an operation; empty for a product
// and kind outside the table.
QString IconeApplicationOperation(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre);
// "OperationAutomatique" or "OperationManuelle".
QString IconeModeOperation(bool automatique);

struct TypeHintCelluleOperation {
  QString Texte;
  bool Force = false;
};

// The hint of the operation's cell: its hint text for the date and the
// application (forced when not empty), its label, its mode (both forced).
TypeHintCelluleOperation HintCelluleOperation(IGestionAProposBaseTremline* source, int32_t operation, int32_t colonne);
// The operation's icon of the application, empty when its product and kind are unknown.
QString IconeApplicationOperation(IGestionAProposBaseTremline* source, int32_t operation);

}  // namespace orvane
