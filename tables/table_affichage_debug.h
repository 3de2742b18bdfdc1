// The table behind the debug overview of a display table: one line per
// inspected article (TypeAffDebug), one column per field value as text,
// sorted on one column by its texts (letter case ignored), then by article
// number. It knows its columns by name, so that the overview's grid, which
// names its columns, can ask for a cell, a sort or a search.
//
//   auto* t = Creer<TXiTableAffDebug>();
//   t->DefinirColonnes({u"Nom"_qs, u"Code"_qs});
//   t->AjouterLigne({u"Alpha"_qs, u"12"_qs});
//   t->Trier();
//   t->TexteCellule(1, u"Code"_qs);         // "12"
//   t->Free();
//
// Main thread only.
#pragma once

#include "tables/table_affichage_debug_contrat.h"
#include "tables/table_affichage_liste.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

class TXiTableAffDebug : public TXiTableAffListe<TypeAffDebug> {
 public:
  TXiTableAffDebug();

  // Empties the table and names its columns, in order; the sort column
  // becomes the first.
  void DefinirColonnes(const QStringList& noms);
  int32_t NombreColonnes() const { return static_cast<int32_t>(FNoms.size()); }
  const QStringList& NomsColonnes() const { return FNoms; }
  // The position of the column of that name; -1 when unknown.
  int32_t PositionColonne(const QString& nom) const { return FPositions.value(nom, -1); }
  int32_t ColonneTri() const { return FColonneTri; }

  // A line of these texts, missing ones empty, extra ones dropped; its
  // number. The order is brought up to date by Trier.
  Cardinal AjouterLigne(const QStringList& valeurs);
  // Writes the ranks of the current order.
  void Trier();
  // Sorts on the column of that name; false, nothing changed, when unknown.
  bool TrierSurColonne(const QString& nom);

  // The text of the 1-based line in the column of that name; empty for an
  // unknown column or line.
  QString TexteCellule(int32_t ligne, const QString& nomColonne) const;
  // The 1-based line of the first article whose sort text is not before
  // the text; the last line when every one is before it; 0 without lines.
  int32_t LigneDeTexte(const QString& texte);

  int32_t ComparerContenus(const TypeAffDebug& a, const TypeAffDebug& b) override;

 private:
  QString TexteTri(const TypeAffDebug& ligne) const;

  QStringList FNoms;
  QHash<QString, int32_t> FPositions;
  int32_t FColonneTri = 0;
};

}  // namespace orvane
