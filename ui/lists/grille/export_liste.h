// TExportListe: a grid's lines as delimited text. Every cell is painted on
// the capturing canvas (or read from its column's description when that
// says the same), so that a line holds what its cells show; the clipboard
// copy and the texts the panel's search reads come from it.
//
// Owned by its grid (TOrvaneListe), which relays ExporterLignesCSV,
// CopierListe and TextesRecherche to it. Main thread only.
#pragma once

#include "tables/interfaceur_liste.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/elements/types_liste.h"

#include <QFont>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane {

class IAccesGrille;
class TOrvaneListe;

class TExportListe {
 public:
  TExportListe(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}
  TExportListe(const TExportListe&) = delete;
  TExportListe& operator=(const TExportListe&) = delete;

  // One text per shown row (title rows included, the creation row left
  // out), then one per fixed bottom row of the panel: each cell as its
  // painter shows it (a picture-only cell: its title's default hint, or
  // surAccederHint's text for a data cell), the fields joined by the
  // delimiter and quoted as TexteDelimite does; the panel's line indexing
  // may add or replace fields; the cells of the panel's right columns end
  // the lines of their own rows (TAB-joined, never quoted, like the bottom
  // rows). nombreColonnes takes ColCount. The scroll position is kept and
  // nothing is repainted; what a painter or handler raises goes on up with
  // the capture removed and the position restored. panneau is the events' sender.
  QStringList ExporterLignes(QChar delimiteur, QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                             int32_t& nombreColonnes);
  // The list on the clipboard as Unicode text: the manager's TAB export
  // when one is given, else every exported line (TAB) followed by CR LF.
  // Nothing without a column or a row, nor when the export raises (it goes on up).
  void Copier(QObject* panneau, const TSurAccederHintEvent& surAccederHint,
              IGestionExportCSVMultiListes* gestionMultiListes);
  // The texts the panel's search reads, one per row (delimiter space).
  QStringList TextesRecherche(QObject* panneau);

  // The article of the line being exported, looked up once for all its
  // cells: true with its number for that line under that sort index.
  bool ArticleRetenu(int32_t ligne, const TIndexComparaison_* index, Cardinal& numero) const;
  // The line's group information, asked of the display table once for all
  // its cells when the line is the one being exported.
  bool InfosCumulArticle(int32_t ligne, Cardinal numero, TypeInfoCumul& cumul);
  // The list font, built once for the whole export; nil outside one.
  const QFont* Police() const { return FPolice ? &*FPolice : nullptr; }

 private:
  // ExporterLignes; with flux, when no right column of the panel ends the
  // lines afterwards, every line goes straight into *flux followed by
  // CR LF and the list comes back empty.
  QStringList Exporter(QChar delimiteur, QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                       int32_t& nombreColonnes, QString* flux);
  void RetenirArticle(int32_t row);

  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
  // -1: no line retained.
  int32_t FLigneArticle = -1;
  Cardinal FNumeroArticle = 0;
  const TIndexComparaison_* FIndexArticle = nullptr;
  bool FCumulLu = false;
  bool FAvecCumul = false;
  TypeInfoCumul FCumul;
  std::optional<QFont> FPolice;
};

}  // namespace orvane
