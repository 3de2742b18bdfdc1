// Reading a list panel in the page tests: its lines as its grid paints
// them (the copy's capture), one list of cell texts per shown row, title
// rows first, the creation row left out. Clicking one of its cells.
#pragma once

#include "ui/lists/panneau/skin_liste.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QStringList>

#include <cstdint>

namespace orvane::test {

// The tab-delimited line back into its fields (quotes removed, doubled ones kept once).
inline QStringList ChampsLigne(const QString& ligne) {
  QStringList champs{QString()};
  bool cite = false;
  for (qsizetype i = 0; i < ligne.size(); ++i) {
    const QChar c = ligne[i];
    if (cite && c == u'"' && i + 1 < ligne.size() && ligne[i + 1] == u'"') {
      champs.back() += c;
      ++i;
    } else if (c == u'"') {
      cite = !cite;
    } else if (c == u'\t' && !cite) {
      champs.append(QString());
    } else {
      champs.back() += c;
    }
  }
  return champs;
}

inline QList<QStringList> LignesAffichees(TOvSkinListe* liste) {
  int32_t colonnes = 0;
  QList<QStringList> lignes;
  for (const QString& ligne : liste->ExporterLignesCSV(u'\t', liste, liste->SurAccederHint, colonnes))
    lignes.append(ChampsLigne(ligne));
  return lignes;
}

// The texts of a column (0 first) on the data lines.
inline QStringList TextesColonne(TOvSkinListe* liste, int32_t colonne) {
  const QList<QStringList> lignes = LignesAffichees(liste);
  const int32_t titres = liste->FixedRows() - ((liste->VelmoOptions() & AvecCreation) ? 1 : 0);
  QStringList textes;
  for (qsizetype l = titres; l < lignes.size(); ++l) textes << lignes[l].value(colonne);
  return textes;
}

// A left click at the centre of the grid's cell (column, row).
inline void CliquerCellule(TOvSkinListe* liste, int32_t colonne, int32_t row) {
  const TVueGrille vue = liste->Vue();
  QWidget* grille = vue.Widget();
  const QPointF point = vue.CellRect(colonne, row, true).center();
  QMouseEvent appui(QEvent::MouseButtonPress, point, grille->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(grille, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, point, grille->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(grille, &relache);
}

}  // namespace orvane::test
