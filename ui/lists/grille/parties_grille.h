// The parts of a grid (TOrvaneListe) reached from the grid itself without
// its header: code outside the list folders that holds a grid pointer (a
// column painter, a panel's hook) paints, lays columns out, makes drawn
// controls or continues an edit through these, and reads the grid through
// TVueGrille (vue_grille.h).
//
//   PeintresDe(*grille).DrawStdCell(rectangle, texte, etat);
//   if (EditionDe(*grille).SaisieCreationEnCours()) ...
//
// Each answers the part of the grid given; main thread only, like the grid.
#pragma once

namespace orvane {

class ISaisieDansListe;
class TCaptureGrille;
class TColonnesGrille;
class TControlesDessinesGrille;
class TEditionGrille;
class TOrvaneListe;
class TPeintresCellules;

TPeintresCellules& PeintresDe(TOrvaneListe& grille);
TCaptureGrille& CaptureDe(TOrvaneListe& grille);
TColonnesGrille& ColonnesDe(TOrvaneListe& grille);
TControlesDessinesGrille& ControlesDessinesDe(TOrvaneListe& grille);
TEditionGrille& EditionDe(TOrvaneListe& grille);
// The grid as the host of in-place inputs (saisie_en_place.h).
ISaisieDansListe& SaisieDe(TOrvaneListe& grille);

}  // namespace orvane
