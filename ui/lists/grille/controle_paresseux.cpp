#include "ui/lists/grille/controle_paresseux.h"

#include "ui/lists/grille/orvane_liste.h"

namespace orvane {

// Ties a waiting control to its list; the readiness test EstPret holds only once Initialiser has
// run and scrolling stopped.
TOrvaneListe* TControleParesseuxBase::Liste() const { return FListe; }

void TControleParesseuxBase::Initialiser(TOrvaneListe* liste, intptr_t valeur, bool defilementEnCours) {
  FListe = liste;
  FValeur = valeur;
  FDefilementEnCours = defilementEnCours;
  FInitialise = true;
}

}  // namespace orvane
