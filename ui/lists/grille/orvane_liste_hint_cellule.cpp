// The hints of title and content cells that the grid asks its panel for
// (TSurvolListe): the advice over a sizable column border, a title's hint,
// and a content cell's text when the cell cuts it.
#include "foundation/text/texte_html.h"
#include "ui/drawing/dessin.h"
#include "ui/lists/grille/orvane_liste_prive.h"

namespace orvane {

// Chooses the hint text of a cell and decides whether it is worth showing. Title rows are settled
// first and return early. For data cells the text comes from the caller's callback, then from the
// row's cumul or the cell's description, and failing these from drawing the cell into a capture.
// That text is then measured against the room in the cell, and an empty string is returned when it
// fits and nothing forces the hint.
OV_TEXTE_RESSOURCE(SHintRedimensionnerColonne, "Double-cliquer pour redimensionner automatiquement la colonne");

QString TSurvolListe::HintCelluleListe(const TListCoord& cellule, const TEvenementsHintCellule& evenements) {
  const int32_t col = cellule.X;
  const int32_t row = cellule.Y;
  const TGeometrieListe& geometrie = FGrille.Geometrie();
  if (col < 0 || row < 0 || col >= geometrie.ColCount || row >= geometrie.RowCount) return {};
  const int32_t ligne = FGrille.LigneDeRow(row);
  // With AvecCreation the last fixed row is the creation line, not a title: with FixedRows at 2,
  // only row 0 is a title.
  const bool titre = geometrie.FixedRows > 0 &&
                     row < ((FGrille.VelmoOptions() & AvecCreation) ? geometrie.FixedRows - 1 : geometrie.FixedRows);
  if (titre) {
    // The cursor the grid set last stands for the platform's split cursor.
    if ((geometrie.Options & goColSizing) && FGrille.testAttribute(Qt::WA_SetCursor) &&
        FGrille.cursor().shape() == Qt::SplitHCursor)
      return FGrille.HintHTML(SHintRedimensionnerColonne.Charger(), TCtrlColors{}, 0);
    // Tested after the resize advice, which therefore appears even when title hints are turned
    // off.
    if (!evenements.ShowHintTitre) return {};
    QString texte;
    if (evenements.OnHintTitre) texte = evenements.OnHintTitre(evenements.Emetteur, col, row);
    if (texte.isEmpty())
      if (TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(col)) texte = colonne->HintCelluleTitre();
    return FGrille.HintHTML(texte, TCtrlColors{}, 0);
  }
  if (ligne <= 0) return {};

  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(col);
  const QString nom = colonne ? colonne->Nom : QString();
  const QRect rectangle = FGrille.CellRect(col, row, false);
  int32_t largeur = rectangle.width() - FGrille.MargeCellule();
  int32_t extra = 0;
  QString hint;
  // The callback gets the column counted from 1, so column 0 is passed as 1. The last argument,
  // extra, is room taken beside the text and is added to its measured width at the end.
  if (evenements.SurAccederHint) hint = evenements.SurAccederHint(evenements.Emetteur, col + 1, ligne, nom, extra);
  if (hint.isEmpty() && FGrille.Interfaceur()) {
    TypeInfoCumul cumul;
    TypeInfosCell infos = TypeInfosCell::DefaultInfoCell(rectangle);
    if (FGrille.InfosCumulCellule(col, row, cumul, infos) && cumul.Level != cumul.LevelMax) {
      hint = cumul.Texte;
      const int32_t indentation = FGrille.IndentationCumul(cumul, true);
      if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre) {
        TypeInfosDessinGrille infosDessin;
        FAcces.RemplirInfosDessin(infosDessin, FGrille.width(), FGrille.height(), false);
        // These cumul texts are not held to their cell: the room runs from the indentation to the
        // right limit of the grid.
        largeur = infosDessin.LimiteGrilleH - indentation - FGrille.MargeCellule();
      } else if (indentation >= rectangle.left() && indentation <= rectangle.right()) {
        // The text starts at the indentation inside this cell. For a cell from 100 to 199, an
        // indentation of 120 and a margin of 3, 199 + 1 - 120 - 3 leaves 77.
        largeur = rectangle.right() + 1 - indentation - FGrille.MargeCellule();
      }
    } else if (TypeInfosCell description; FAcces.InfosCelluleDonnees(cellule, description)) {
      hint = description.FHint;
      if (!hint.isEmpty()) extra = FGrille.LargeurImagesCellule(description);
    }
  }
  bool force = evenements.SurForcerHint && evenements.SurForcerHint(evenements.Emetteur, ligne, nom);
  if (hint.isEmpty()) {
    // While this capture lives, DrawCell collects the cell's texts instead of painting them;
    // PeindreCelluleHTML, for one, hands over its source in meHint mode.
    const TGardeExportCSV capture(FGrille, meHint);
    {
      TOrvaneListe::TParcoursLignes parcours(FGrille.Panneau());
      parcours.Ligne(cellule);
      TypeInfosDessinGrille infosDessin;
      FAcces.RemplirInfosDessin(infosDessin, FGrille.width(), FGrille.height(), false);
      FGrille.SetCelluleExport(rectangle);
      FGrille.DrawCell(infosDessin, col, row, rectangle, 0);
    }
    hint = FGrille.GetTexteExport();
    force = force || FGrille.GetLargeurExport() > largeur;
  }
  if (hint.trimmed().isEmpty()) return {};
  if (EstTexteHTML(hint)) {
    int32_t declaree = 0;
    const QString html = ExtraireTexteHTML(hint, declaree, 0);
    if (!force) {
      int32_t hauteur = 0;
      // A declared width beyond the room settles it without a layout: 120 declared for 80
      // available shows the hint. Otherwise the text is laid out at the available width and its
      // height compared with the cell's.
      force = (declaree > 0 && largeur < declaree) || !FGrille.HauteurHTMLCellule(largeur, html, hauteur) ||
              hauteur > rectangle.height();
    }
    return force ? FGrille.HintHTMLBrut(html, TCtrlColors{}, 0, declaree) : QString();
  }
  if (!force) {
    // The width is kept at 1 or more, since margins and indentation can use up a narrow cell.
    const QFont police = FGrille.CanvasDessin().Font();
    const QSize mesure = TailleTexteRect(&police, hint, QRect(0, 0, std::max(largeur, 1), 1),
                                         DT_WORDBREAK | DT_NOPREFIX, FGrille.Resolution());
    // Shown when text and extra are too wide, as 90 + 16 for a room of 100, or when the text wraps
    // and its wrapped height exceeds the cell. Text that wraps but still fits in a tall row gives
    // no hint.
    force = mesure.width() + extra > largeur || (mesure.height() > FGrille.HauteurTexte() &&
                                                 FGrille.HauteurTexteCellule(largeur, hint) > rectangle.height());
  }
  return force ? FGrille.HintHTMLBrut(TexteVersHTML(hint), TCtrlColors{}, 0, 0) : QString();
}

}  // namespace orvane
