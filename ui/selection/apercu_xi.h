// The debug overview of a display table (TXiOverview): a resizeable window
// "Contenu de la table xi" whose one list shows a TXiTableAffDebug, one
// line per inspected article and one column per field value as text,
// sorted by a click on a title and searched by typing. Its client area
// takes the list's full size once shown, within 900 by 700 pixels.
//
//   auto* table = Creer<TXiTableAffDebug>();
//   table->DefinirColonnes({u"Nom"_qs, u"Code"_qs});
//   table->AjouterLigne({u"Alpha"_qs, u"12"_qs});
//   auto* apercu = new TXiOverview(fiche, table);   // owns the table
//   apercu->show();
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "tables/table_affichage_debug.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QSize>
#include <QString>

#include <cstdint>

namespace orvane {

class TCustomXi;
class TOvSkinData;
class TOvSkinListe;

OV_TEXTE_RESSOURCE(STitreApercuXi, "Contenu de la table xi");

class TXiOverview : public TOvSkinForm {
 public:
  // The client area's largest size after show.
  static constexpr int32_t kLargeurMax = 900;
  static constexpr int32_t kHauteurMax = 700;

  // Shows the table, which it owns and frees; one column per name of the table.
  TXiOverview(QWidget* proprietaire, TXiTableAffDebug* table, int32_t slotSkin = 1);
  ~TXiOverview() override;

  // The overview of a display table for a parent form with a skin: the
  // debug button of a selection list reaches it, and it opens nothing.
  static void Visualiser(TCustomXi* table, QWidget* ficheParente, TOvSkinData* skin);

  TOvSkinListe* ListeValeurs() const { return FListeValeurs; }
  TXiTableAffDebug* Table() const { return FTable; }

  // The grid's first sort criterion applied to the table; an unknown
  // column changes nothing.
  void ListeValeursSurTrierColonnes();
  // The text of the 1-based line in the named column; empty for an unknown
  // column or line.
  QString ListeValeursSurAccederHint(int32_t ligne, const QString& nomColonne) const;
  // The 1-based line of the first article not before the text in the sort
  // column; the last line when the text comes after every one.
  int32_t ListeValeursSurParseur(const QString& texte);
  // The list's size that the window gives its client area once shown: the
  // list's total width and height, within kLargeurMax by kHauteurMax.
  QSize TailleClientVoulue() const;

 protected:
  void ApresAffichage() override;

 private:
  TXiTableAffDebug* FTable;
  TOvSkinListe* FListeValeurs = nullptr;
};

}  // namespace orvane
