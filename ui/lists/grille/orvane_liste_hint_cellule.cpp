// The hints of title and content cells that the grid asks its panel for:
// the advice over a sizable column border, a title's hint, and a content
// cell's text when the cell cuts it.
#include "foundation/text/texte_html.h"
#include "ui/drawing/dessin.h"
#include "ui/lists/grille/orvane_liste_prive.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SHintRedimensionnerColonne, "Double-cliquer pour redimensionner automatiquement la colonne");

QString TOrvaneListe::HintCelluleListe(const TListCoord& cellule, const TEvenementsHintCellule& evenements) {
  const int32_t col = cellule.X;
  const int32_t row = cellule.Y;
  if (col < 0 || row < 0 || col >= d->FGeometrie.ColCount || row >= d->FGeometrie.RowCount) return {};
  const int32_t ligne = LigneDeRow(row);
  const bool titre = d->FGeometrie.FixedRows > 0 &&
                     row < ((d->FVelmoOptions & AvecCreation) ? d->FGeometrie.FixedRows - 1 : d->FGeometrie.FixedRows);
  if (titre) {
    // The cursor the grid set last stands for the platform's split cursor.
    if ((d->FGeometrie.Options & goColSizing) && testAttribute(Qt::WA_SetCursor) &&
        cursor().shape() == Qt::SplitHCursor)
      return HintHTML(SHintRedimensionnerColonne.Charger(), TCtrlColors{}, 0);
    if (!evenements.ShowHintTitre) return {};
    QString texte;
    if (evenements.OnHintTitre) texte = evenements.OnHintTitre(evenements.Emetteur, col, row);
    if (texte.isEmpty())
      if (TAbstractInfoColonne* colonne = GetColonneAffichee(col)) texte = colonne->HintCelluleTitre();
    return HintHTML(texte, TCtrlColors{}, 0);
  }
  if (ligne <= 0) return {};

  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  const QString nom = colonne ? colonne->Nom : QString();
  const QRect rectangle = CellRect(col, row, false);
  int32_t largeur = rectangle.width() - MargeCellule();
  int32_t extra = 0;
  QString hint;
  if (evenements.SurAccederHint) hint = evenements.SurAccederHint(evenements.Emetteur, col + 1, ligne, nom, extra);
  if (hint.isEmpty() && d->FInterfaceur) {
    TypeInfoCumul cumul;
    TypeInfosCell infos = TypeInfosCell::DefaultInfoCell(rectangle);
    if (InfosCumulCellule(col, row, cumul, infos) && cumul.Level != cumul.LevelMax) {
      hint = cumul.Texte;
      const int32_t indentation = IndentationCumul(cumul, true);
      if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre) {
        TypeInfosDessinGrille infosDessin;
        RemplirInfosDessin(infosDessin, width(), height(), false);
        largeur = infosDessin.LimiteGrilleH - indentation - MargeCellule();
      } else if (indentation >= rectangle.left() && indentation <= rectangle.right()) {
        largeur = rectangle.right() + 1 - indentation - MargeCellule();
      }
    } else if (TypeInfosCell description; InfosCelluleDonnees(cellule, description)) {
      hint = description.FHint;
      if (!hint.isEmpty()) extra = LargeurImagesCellule(description);
    }
  }
  bool force = evenements.SurForcerHint && evenements.SurForcerHint(evenements.Emetteur, ligne, nom);
  if (hint.isEmpty()) {
    const TGardeExportCSV capture(*this, meHint);
    {
      TParcoursLignes parcours(d->FPanneau);
      parcours.Ligne(cellule);
      TypeInfosDessinGrille infosDessin;
      RemplirInfosDessin(infosDessin, width(), height(), false);
      SetCelluleExport(rectangle);
      DrawCell(infosDessin, col, row, rectangle, 0);
    }
    hint = GetTexteExport();
    force = force || GetLargeurExport() > largeur;
  }
  if (hint.trimmed().isEmpty()) return {};
  if (EstTexteHTML(hint)) {
    int32_t declaree = 0;
    const QString html = ExtraireTexteHTML(hint, declaree, 0);
    if (!force) {
      int32_t hauteur = 0;
      force = (declaree > 0 && largeur < declaree) || !HauteurHTMLCellule(largeur, html, hauteur) ||
              hauteur > rectangle.height();
    }
    return force ? HintHTMLBrut(html, TCtrlColors{}, 0, declaree) : QString();
  }
  if (!force) {
    const QFont police = CanvasDessin().Font();
    const QSize mesure =
        TailleTexteRect(&police, hint, QRect(0, 0, std::max(largeur, 1), 1), DT_WORDBREAK | DT_NOPREFIX, Resolution());
    force = mesure.width() + extra > largeur ||
            (mesure.height() > HauteurTexte() && HauteurTexteCellule(largeur, hint) > rectangle.height());
  }
  return force ? HintHTMLBrut(TexteVersHTML(hint), TCtrlColors{}, 0, 0) : QString();
}

}  // namespace orvane
