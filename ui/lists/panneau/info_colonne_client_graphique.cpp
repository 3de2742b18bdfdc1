/*
 * Links console columns to their grid and paints row cells that may spread over two neighbouring
 * columns. The header's creation templates go through the helpers here, which make the grid and
 * panel calls for them. When a cell is extended, its own column paints a blank and the column to
 * its right asks for that cell again and paints it over both. Nothing is kept between the two
 * paints, so CelluleLigne must answer the same each time for a given row.
 */
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <optional>
#include <utility>

namespace orvane {

TOrvaneListe* TOvInfoColonneClientGraphique::GrilleDe(TOvSkinListe* liste) { return liste ? liste->Liste() : nullptr; }

void TOvInfoColonneClientGraphique::AjouterAGrille(TOrvaneListe* grille, TAbstractInfoColonne* colonne) {
  grille->AjouterColonne(colonne);
}

void TOvInfoColonneClientGraphique::InitialiserUtil(const QString& nom, IUtilitaireAffichageColonneStr* utilitaire) {
  TAbstractInfoColonneBase::CreateTitre(nom, utilitaire->GetLibelleCourt(nom), utilitaire->GetLibelleLong(nom),
                                        utilitaire->GetLargeur(nom), utilitaire->GetHint(nom),
                                        utilitaire->GetToujoursVisible(nom), utilitaire->GetImage(nom));
  ChaineLargeurInitialeUC = utilitaire->GetChaineLargeurInitiale(nom);
}

// Construire calls this last, so a registered panel replaces the grid set at creation.
void TOvInfoColonneClientGraphique::RecupererObjets(TDictionnaireObjetParClasse* objets) {
  TAbstractInfoColonne::RecupererObjets(objets);
  if (!objets) return;
  if (auto* panneau = dynamic_cast<TOvSkinListe*>(objets->Get_(ClasseDe<TOvSkinListe>(), true)))
    VelmoStringList = panneau->Liste();
}

namespace {

// An extended cell of the column on that row; nullopt when the cell is not extended.
std::optional<TypeInfosCell> CelluleEtendue(TAbstractInfoColonne* colonne, int32_t ligne) {
  // A null colonne fails this cast too and gives nullopt.
  auto* c = dynamic_cast<TOvInfoColonneLigne*>(colonne);
  if (!c) return std::nullopt;
  TypeCelluleLigne cellule = c->CelluleLigne(ligne);
  if (!cellule.Etendue) return std::nullopt;
  return std::move(cellule.Infos);
}

}  // namespace

void TOvInfoColonneLigne::DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) {
  TOrvaneListe* grille = Liste();
  // CelluleLigne counts from 0, hence the minus 1.
  const int32_t ligne = grille->LigneDeRow(row) - 1;
  // A capture reads each column's own text; a painting shows an extended cell over both columns.
  const bool capture = grille->CanvasSansHandle();
  TypeCelluleLigne cellule = CelluleLigne(ligne);
  QRect zone = rectangle;
  const bool suivanteCouvre = dynamic_cast<TOvInfoColonneLigne*>(grille->GetColonneAffichee(col + 1)) != nullptr;
  // Without a row column to its right to paint it, an extended cell keeps its content here.
  if (cellule.Etendue && suivanteCouvre) {
    if (!capture) cellule.Infos = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
  } else if (std::optional<TypeInfosCell> precedente = CelluleEtendue(grille->GetColonneAffichee(col - 1), ligne)) {
    if (capture) {
      // Blank, because the capture already reads this text from the previous column.
      cellule.Infos = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
    } else {
      cellule.Infos = std::move(*precedente);
      const int32_t trait = (grille->Options() & (goFixedVertLine | goVertLine)) ? grille->ListLineWidth() : 0;
      // The right edge stays put: with left 101, a previous width of 100 and a line of 1, the zone
      // starts at 0.
      zone.setLeft(rectangle.left() - grille->GetColWidths(col - 1) - trait);
    }
  }
  // Set last, since the branches above may replace Infos whole.
  cellule.Infos.FCellRect = zone;
  grille->DessinerContenuCellule(zone, cellule.Infos, etat, false);
}

}  // namespace orvane
