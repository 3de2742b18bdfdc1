/*
 * Turns the grid's shown rows into delimited lines by laying the whole grid out at a huge extent
 * and capturing each cell's text. A data cell is read from its column's description when that
 * gives plain text, otherwise painted on the capture canvas. The article, group information and
 * font retained for the current row serve all its cells and are dropped when the row loop ends.
 * Grid rows come first, then the panel's bottom rows, and the right columns are appended last to
 * lines that already exist. Copying and searching both go through the same routine.
 */
#include "ui/lists/grille/export_liste.h"

#include "ui/drawing/aides_affichage.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/parcours_grille.h"

#include <QScopeGuard>

#include <limits>

namespace orvane {

namespace {

// The grid's first scrolling cell, given back whatever ends the export.
class TGardeTopLeft {
 public:
  // Holds a reference to the live position beside a copy of it, so the guarded variable must
  // outlive the guard.
  explicit TGardeTopLeft(TListCoord& topLeft) : FTopLeft(topLeft), FSauve(topLeft) {}
  ~TGardeTopLeft() { FTopLeft = FSauve; }
  TGardeTopLeft(const TGardeTopLeft&) = delete;
  TGardeTopLeft& operator=(const TGardeTopLeft&) = delete;

 private:
  TListCoord& FTopLeft;
  TListCoord FSauve;
};

// The extent the grid is laid out in during an export: every row and column.
constexpr int32_t kEtendueExport = std::numeric_limits<int32_t>::max() / 4;

// What the capture collects of a description painted as one text: the
// kinds the cell painter hands to DrawStdCell, without pictures. False for
// the others, which are painted.
bool TexteCaptureDescription(TypeInfosCell& infos, QString& texte) {
  // One picture on either side or in the centre is enough to send the cell to painting, as the
  // text alone would not tell what it shows.
  if (!infos.FLeftPictures.empty() || !infos.FRightPictures.empty() || !infos.FCenterPictures.empty()) return false;
  switch (infos.FDrawCell) {
    case TypeInfosCell::dwTexte:
    case TypeInfosCell::dwNombre:
    case TypeInfosCell::dwDate:
    case TypeInfosCell::dwTime:
    case TypeInfosCell::dwDuree:
    case TypeInfosCell::dwValTexte:
    case TypeInfosCell::dwMail:
    case TypeInfosCell::dwLink: texte = TexteSansBlancs(infos.ToString()); return true;
    default: return false;
  }
}

}  // namespace

bool TExportListe::ArticleRetenu(int32_t ligne, const TIndexComparaison_* index, Cardinal& numero) const {
  // Both the line and the sort index must match: under another index the same line may hold
  // another article. On a mismatch numero is left untouched.
  if (ligne != FLigneArticle || index != FIndexArticle) return false;
  numero = FNumeroArticle;
  return true;
}

void TExportListe::RetenirArticle(int32_t row) {
  // The old line is forgotten before the lookups and the new one stored last, so nothing that runs
  // or throws in between can match a half-filled record.
  FLigneArticle = -1;
  const int32_t ligne = FGrille.LigneDeRow(row);
  FNumeroArticle = FGrille.NumeroArticleDeLigne(ligne);
  FIndexArticle = FGrille.Interfaceur() ? FGrille.Interfaceur()->GetIndexTri() : nullptr;
  FLigneArticle = ligne;
  // The group information is not read here but on the first InfosCumulArticle call for the line,
  // so a row whose cells never ask for it costs nothing.
  FCumulLu = false;
}

bool TExportListe::InfosCumulArticle(int32_t ligne, Cardinal numero, TypeInfoCumul& cumul) {
  // Another line, or a changed sort index, is answered straight from the display table and leaves
  // the retained record alone.
  const bool retenu = ligne == FLigneArticle && FGrille.Interfaceur()->GetIndexTri() == FIndexArticle;
  if (!retenu) {
    cumul = TypeInfoCumul();
    cumul.NumeroArticle = numero;
    return FGrille.Interfaceur()->GetInfosCumul(numero, cumul);
  }
  // FCumulLu marks that the question was asked, FAvecCumul what was answered; a negative answer is
  // thus retained too and not asked again for each cell.
  if (!FCumulLu) {
    FCumul = TypeInfoCumul();
    FCumul.NumeroArticle = numero;
    FAvecCumul = FGrille.Interfaceur()->GetInfosCumul(numero, FCumul);
    FCumulLu = true;
  }
  // Without group information cumul keeps what the caller had in it.
  if (FAvecCumul) cumul = FCumul;
  return FAvecCumul;
}

QStringList TExportListe::ExporterLignes(QChar delimiteur, QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                                         int32_t& nombreColonnes) {
  return Exporter(delimiteur, panneau, surAccederHint, nombreColonnes, nullptr);
}

QStringList TExportListe::Exporter(QChar delimiteur, QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                                   int32_t& nombreColonnes, QString* flux) {
  TGeometrieListe& g = FAcces.GeometrieModifiable();
  IRelaisPanneauListe* const relais = FGrille.Panneau();
  nombreColonnes = g.ColCount;
  const TypeCellulesFixesExport fixes = relais ? relais->CellulesFixesExport() : TypeCellulesFixesExport();
  // Right columns add their fields to finished lines, which is impossible once a line has gone
  // into the stream, so the list is used instead.
  if (!fixes.ColonnesDroite.empty()) flux = nullptr;
  const QStringView fin = u"\r\n";
  QStringList lignes;
  if (flux == nullptr) lignes.reserve(g.RowCount);
  // The line of each row (-1: none), for the panel's right columns.
  std::vector<int32_t> ligneDeRangee(static_cast<size_t>(std::max(g.RowCount, 0)), -1);
  const int32_t rangeeCreation = FGrille.RowCreation();
  {
    // Declared before the capture guard, hence destroyed after it: the capture is removed first,
    // then the position is restored, also when a painter throws.
    const TGardeTopLeft gardeTopLeft(g.TopLeft);
    g.TopLeft = {g.FixedCols, g.FixedRows};
    const TGardeExportCSV capture(FGrille, meCSV);
    TypeInfosDessinGrille infosDessin;
    FGrille.CalculerInfosDessinXY(infosDessin, kEtendueExport, kEtendueExport);
    // Column positions do not depend on the row, so they are computed once from row 0 and reused
    // for every row's rectangles.
    std::vector<int32_t> gauches(static_cast<size_t>(g.ColCount));
    for (int32_t col = 0; col < g.ColCount; ++col) gauches[col] = FAcces.RectCelluleNonBornee(col, 0).left();
    TOrvaneListe::TParcoursLignes parcours(relais);
    QStringList champs;
    // A data cell's text straight from its column's description; a column
    // is painted from the first cell of a content row it leaves to painting.
    std::vector<uint8_t> peindreColonne(static_cast<size_t>(g.ColCount), FAcces.EspionDessinActif() ? 1 : 0);
    TypeInfosCell description;
    // False means the caller must paint the cell. A column whose description fails once is marked
    // and painted for all later rows, which saves asking again.
    const auto texteSansPeindre = [&](int32_t col, int32_t row, const QRect& rectangle, QString& texte) {
      if (peindreColonne[static_cast<size_t>(col)] != 0) return false;
      // Rows without an article and group rows are painted.
      const Cardinal article = FAcces.ArticleSansPeinture(row, std::nullopt, false);
      // This refusal concerns the row, not the column, so the column is not marked.
      if (article == 0) return false;
      description = TypeInfosCell();
      if (!FAcces.InfosCelluleArticle(col, article, rectangle, description) ||
          !TexteCaptureDescription(description, texte)) {
        peindreColonne[static_cast<size_t>(col)] = 1;
        return false;
      }
      // No painter runs for this cell, so the description's hint is handed to the grid here.
      if (!description.FHint.isEmpty()) FGrille.AjouterHintDessin(rectangle, description.FHint, false);
      return true;
    };
    FPolice = FGrille.PoliceCanvas();
    // Runs on a normal end and on an exception alike: afterwards Police() gives null again and no
    // line is retained.
    const auto oublierArticle = qScopeGuard([this] {
      FLigneArticle = -1;
      FPolice.reset();
    });
    for (int32_t row = g.LigneAfficheeDepuis(0); row < g.RowCount; row = g.LigneAfficheeDepuis(row + 1)) {
      const bool donnees = row >= g.FixedRows;
      if (donnees) {
        parcours.Ligne({0, row});
        // Must come before the cells of the row, which look their article up through
        // ArticleRetenu.
        RetenirArticle(row);
      }
      const int32_t haut = FAcces.RectCelluleNonBornee(0, row).top();
      const int32_t hauteur = FGrille.GetRowHeights(row);
      champs.clear();
      for (int32_t col = 0; col < g.ColCount; ++col) {
        TypeIndexation indexation = idxAjouter;
        if (donnees && relais) {
          QString texte;
          // The panel's text goes in ahead of the cell's own. With idxAjouter both are kept;
          // idxRemplacerLigne ends the row there, keeping the fields gathered so far; another
          // value drops only this cell's own text. A first column answering "A" with
          // idxRemplacerLigne gives the line "A".
          relais->IndexationLigne(col, row - g.FixedRows, indexation, texte);
          if (!texte.isEmpty()) champs.append(texte);
        }
        if (indexation == idxRemplacerLigne) break;
        if (indexation != idxAjouter) continue;
        const QRect rectangle(gauches[col], haut, FGrille.GetColWidths(col), hauteur);
        QString texte;
        if (donnees && texteSansPeindre(col, row, rectangle, texte)) {
          champs.append(texte);
          continue;
        }
        // The capture is told the cell's rectangle before the painting, and its text is read right
        // after, before the next cell replaces it.
        FGrille.SetCelluleExport(rectangle);
        FGrille.DrawCell(infosDessin, col, row, rectangle, 0);
        texte = FGrille.GetTexteExport();
        // Something was drawn but no text came out, so a hint stands in for the picture.
        if (texte.isEmpty() && !FGrille.CanvasExportCSV()->Graphic().isNull()) {
          const TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(col);
          if (!donnees) {
            if (colonne != nullptr) texte = colonne->DefaultHintCelluleTitre();
          } else if (surAccederHint) {
            int32_t largeurSup = 0;
            // Column and row are handed over counted from 1, title rows excluded: with one fixed
            // row, col 0 and row 3 give 1 and 3. The extra width is required by the event and
            // ignored.
            texte = surAccederHint(panneau, col + 1, row - g.FixedRows + 1,
                                   colonne != nullptr ? colonne->Nom : QString(), largeurSup);
          }
        }
        champs.append(texte);
      }
      // Its entry in ligneDeRangee stays -1, so the right columns add nothing for it.
      if (row == rangeeCreation) continue;
      if (flux != nullptr) {
        AjouterDelimite(*flux, champs, delimiteur);
        *flux += fin;
        continue;
      }
      ligneDeRangee[row] = static_cast<int32_t>(lignes.size());
      lignes.append(TexteDelimite(champs, delimiteur));
    }
  }
  // The columns' places on screen, which the layout above moved.
  TypeInfosDessinGrille infosEcran;
  // Must follow the block above, once the scroll position is restored; the bottom rows read their
  // rectangles from this layout.
  FGrille.CalculerInfosDessin(infosEcran);

  // Index of the first bottom line, needed later to put the right columns' footer cells beside it.
  const int32_t lignesGrille = static_cast<int32_t>(lignes.size());
  const QChar tab(u'\t');
  if (fixes.LignesBas > 0) {
    const TGardeExportCSV capture(FGrille, meCSV);
    const int32_t titres = fixes.CellulesTitreBas;
    const auto capturer = [this](const QRect& rectangle, auto&& peindre) {
      FGrille.SetCelluleExport(rectangle);
      peindre();
      return FGrille.GetTexteExport();
    };
    for (int32_t bas = 0; bas < fixes.LignesBas; ++bas) {
      QString ligne;
      // The title is painted with the first existing column at or past the title cells, so a
      // missing column there does not lose it. With 2 title cells and 4 columns the line is an
      // empty field, the title, then two values: four fields in all.
      bool titreEnAttente = titres > 0;
      bool titreEcrit = false;
      for (int32_t col = 0; col < g.ColCount; ++col) {
        TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(col);
        if (colonne == nullptr) continue;
        const QRect rectangle(FAcces.RectCelluleNonBornee(col, 0).left(), 0, FGrille.GetColWidths(col),
                              g.DefaultRowHeight);
        if (col >= titres) {
          if (titreEnAttente) {
            ligne +=
                capturer(rectangle, [&] { colonne->DessinerFixedBottomRowTitre(col - titres, bas, rectangle, 0); });
            titreEcrit = true;
          }
          const QString texte =
              capturer(rectangle, [&] { colonne->DessinerFixedBottomRow(col - titres, bas, rectangle, 0); });
          // Only without title cells does the first column start the line with no tab before it.
          if (col == titres && !titreEcrit)
            ligne = texte;
          else
            ligne += tab + texte;
          titreEnAttente = false;
        } else if (col + 1 != titres) {
          ligne += tab;
        }
        if (titres >= g.ColCount && col == g.ColCount - 1)
          ligne += tab + capturer(rectangle, [&] { colonne->DessinerFixedBottomRowTitre(col, bas, rectangle, 0); });
      }
      if (flux == nullptr) {
        lignes.append(ligne);
        continue;
      }
      *flux += ligne;
      *flux += fin;
    }
  }
  if (!fixes.ColonnesDroite.empty()) {
    const TGardeExportCSV capture(FGrille, meCSV);
    int32_t pied = 0;
    for (const auto& colonne : fixes.ColonnesDroite) pied = std::max(pied, colonne.FooterCellCnt);
    const auto ajouter = [&](int32_t ligne, const QString& texte) {
      // Rows without a line (-1) and footer cells beyond the last bottom line are dropped
      // silently.
      if (ligne >= 0 && ligne < lignes.size()) lignes[ligne] += tab + texte;
    };
    for (int32_t c = 0; c < static_cast<int32_t>(fixes.ColonnesDroite.size()); ++c) {
      TAbstractInfoColonne* colonne = fixes.ColonnesDroite[c].InfoColonne;
      if (colonne == nullptr) continue;
      const QRect rectangle(0, 0, g.DefaultColWidth, g.DefaultRowHeight);
      for (int32_t row = 0; row < g.FixedRows && row != rangeeCreation; ++row) {
        FGrille.SetCelluleExport(rectangle);
        colonne->DessinerFixedRightColTitre(c, row, rectangle, 0);
        ajouter(ligneDeRangee[row], FGrille.GetTexteExport());
      }
      // Runs past the grid by the largest footer count, for every right column. With 10 rows and 2
      // footers, rows 10 and 11 go to the first and second bottom lines.
      for (int32_t row = g.FixedRows; row < g.RowCount + pied; ++row) {
        QString texte;
        // A cell past the column's count is not painted but still adds an empty field, so the next
        // right column stays aligned.
        if (row < fixes.ColonnesDroite[c].NombreCellules) {
          FGrille.SetCelluleExport(rectangle);
          colonne->DessinerFixedRightCol(c, row, rectangle, 0);
          texte = FGrille.GetTexteExport();
        }
        // A row of the grid ends its own line; the cells past them sit
        // beside the bottom rows, whose lines follow the grid's.
        ajouter(row < g.RowCount ? ligneDeRangee[row] : lignesGrille + (row - g.RowCount), texte);
      }
    }
  }
  return lignes;
}

void TExportListe::Copier(QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                          IGestionExportCSVMultiListes* gestionMultiListes) {
  const TGeometrieListe& g = FGrille.Geometrie();
  if (g.ColCount == 0 || g.RowCount == 0) return;
  QString texte;
  if (gestionMultiListes != nullptr) {
    texte = gestionMultiListes->ExporterCSV(u'\t');
  } else {
    int32_t nombreColonnes = 0;
    // Straight into the text, or joined when the panel ends the lines.
    const QStringList lignes = Exporter(u'\t', panneau, surAccederHint, nombreColonnes, &texte);
    // Stays 0 when the export wrote straight into texte, as the list is then empty and the loop
    // below adds nothing. The 2 counts the CR LF of each line.
    qsizetype taille = 0;
    for (const QString& ligne : lignes) taille += ligne.size() + 2;
    if (taille > 0) texte.reserve(taille);
    for (const QString& ligne : lignes) {
      texte += ligne;
      texte += u"\r\n"_qs;
    }
  }
  // Reached only when the export did not throw, so a failed copy leaves the clipboard as it was.
  TOvClipboard::SetAsText(texte);
}

QStringList TExportListe::TextesRecherche(QObject* panneau) {
  int32_t nombreColonnes = 0;
  // With no hint handler, a data cell that shows only a picture gives an empty text.
  return ExporterLignes(u' ', panneau, nullptr, nombreColonnes);
}

}  // namespace orvane
