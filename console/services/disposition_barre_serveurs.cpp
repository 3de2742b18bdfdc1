/*
 * Computes positions, visibility and ordering from plain values. The layout runs a vertical cursor
 * down the bar: list item or top margin, then the up arrow on overflow, then the servers, with the
 * down arrow following the last one placed. The other functions are independent of it and give the
 * frames, the name order, whether the bar shows and the resulting window width.
 */
#include "console/services/disposition_barre_serveurs.h"

#include "foundation/text/comparaisons.h"

namespace orvane {

TypeDispositionBarre CalculerDispositionBarreServeurs(const TypeEntreeDispositionBarre& e) {
  TypeDispositionBarre d;
  d.Decalage = e.Decalage;
  int32_t y = 0;
  bool selection = false;
  if (e.ElementListe) {
    d.Liste = {true, e.HautPremierElement};
    y = e.HautPremierElement + e.ElementListe->Hauteur + kEcartElementsBarre;
    selection = e.ElementListe->Selectionne;
  } else {
    y = e.HauteurBarre / 5;
  }
  int64_t total = kEcartElementsBarre;
  for (const TypeElementBarre& s : e.Serveurs) total += s.Hauteur;
  const bool deborde = total > e.HauteurBarre - y;
  if (deborde) {
    d.FlecheHaut = {true, false, y};
    y += e.HauteurFlecheHaut;
    // Provisional position, overwritten below each time a server is placed; it stays when none is.
    d.FlecheBas = {true, false, -10};
  } else {
    // Everything fits, so an offset left from an earlier, shorter bar is dropped before the loop
    // uses it.
    d.Decalage = 0;
  }
  d.Serveurs.resize(e.Serveurs.size());
  for (size_t i = 0; i < e.Serveurs.size(); ++i) {
    const TypeElementBarre& s = e.Serveurs[i];
    // Noted before the hidden items are skipped, so a selected server scrolled out of view still
    // counts and no other selection is requested.
    if (s.Selectionne) selection = true;
    if (static_cast<int64_t>(i) < d.Decalage) continue;
    // On overflow an item needs room for the down arrow beneath it: with a bar of 200 and an arrow
    // of 20, an item of 40 fits at y = 139 but not at 140.
    if (!deborde || y + s.Hauteur + e.HauteurFlecheBas < e.HauteurBarre) {
      d.Serveurs[i] = {true, y};
      y += s.Hauteur + kEcartElementsBarre;
      d.FlecheBas.Haut = y;
      d.DernierAffiche = static_cast<int32_t>(i);
    }
  }
  d.FlecheHaut.Active = d.Decalage > 0;
  // With no server at all this compares -1 with -1, so the arrow stays inactive.
  d.FlecheBas.Active = d.DernierAffiche < static_cast<int32_t>(e.Serveurs.size()) - 1;
  if (!selection) {
    if (!e.Serveurs.empty())
      d.ASelectionner = TypeSelectionBarre::PremierServeur;
    else if (e.ElementListe)
      d.ASelectionner = TypeSelectionBarre::Liste;
  }
  return d;
}

// Each step takes two pixels off both dimensions: a 10 by 4 zone with epaisseur 2 gives 10 by 4
// and 8 by 2, then stops because the third would have no height.
std::vector<QRect> CadresZonePilotage(const QRect& panneau, int32_t gauche, int32_t epaisseur) {
  std::vector<QRect> cadres;
  const QRect zone(QPoint(gauche, panneau.top()), panneau.bottomRight());
  for (int32_t i = 0; i <= epaisseur; ++i) {
    const QRect cadre = zone.adjusted(i, i, -i, -i);
    if (cadre.isEmpty()) break;
    cadres.push_back(cadre);
  }
  return cadres;
}

// Equal names give false both ways, as a sort predicate requires.
bool NomServeurAvant(const QString& a, const QString& b) {
  int32_t r = 0;
  ComparerChainesSansCasse(a, b, r);
  return r < 0;
}

bool BarreServeursVisible(bool forcee, bool listeDistante, int32_t nombreServeurs, int32_t sortants) {
  // With two servers and one leaving, 2 - 1 is not above 1, so the bar hides unless one of the
  // flags holds.
  return forcee || listeDistante || nombreServeurs - sortants > 1;
}

int32_t LargeurClientSelonBarre(int32_t largeurClient, int32_t largeurBarre, bool avant, bool apres,
                                int32_t largeurMinimale) {
  // No change of visibility means nothing to add or remove; a positive minimum width also leaves
  // the width alone.
  if (avant == apres || largeurMinimale > 0) return largeurClient;
  return apres ? largeurClient + largeurBarre : largeurClient - largeurBarre;
}

}  // namespace orvane
