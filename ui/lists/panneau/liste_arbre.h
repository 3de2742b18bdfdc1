// TOrvaneListeArbre: the grid of a tree list (TOvTreeviewListe,
// treeview_liste.h). It holds the tree's painting state (TDessinArbre),
// made once the tree's display table exists, draws the connector lines
// after each paint pass, and tells the tree while it handles a double
// click. Only the tree list's own sources and tests include it.
//
//   TOrvaneListeArbre* grille = arbre->ListeArbre();
//   grille->CreerDessin(table);          // the painting state, then the hook
//   grille->Dessin()->VariableIconSpacing = true;
//
// Main thread only.
#pragma once

#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/info_colonne_arbre.h"

#include <memory>

class QMouseEvent;

namespace orvane {

class TOvTreeviewListe;
class TTableAffTreeList;

// The grid of a tree list: it holds the tree's painting state and draws the
// connector lines after each paint pass.
class TOrvaneListeArbre : public TOrvaneListe {
 public:
  TOrvaneListeArbre(TOvTreeviewListe* arbre, IRelaisPanneauListe* relais);
  TOvTreeviewListe* Arbre() const { return FArbre; }
  // Made once the table exists; null before.
  TDessinArbre* Dessin() const { return FDessin.get(); }
  void CreerDessin(TTableAffTreeList* table);
  // While the grid handles a double click.
  bool DoubleClicEnCours() const { return FDoubleClic; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  TOvTreeviewListe* FArbre;
  std::unique_ptr<TDessinArbre> FDessin;
  bool FDoubleClic = false;
};

}  // namespace orvane
