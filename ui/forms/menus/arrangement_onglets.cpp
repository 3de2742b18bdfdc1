/*
 * Computes every rectangle of a tab bar without touching a widget. It first reserves the room of
 * the extra controls, then picks the caption mode, then gives each tab its extent. A vertical bar
 * stacks the tabs and stops there; a horizontal one narrows the tabs if they overflow, lays them
 * from the aligned side and puts the extra controls on the side left free.
 */
#include "ui/forms/menus/arrangement_onglets.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Slots (0-based) in the order they leave the tabs, per side.
constexpr std::array<size_t, kNombreControlesAnnexes> kOrdreAnnexesGauche = {4, 0, 3, 1, 2};
constexpr std::array<size_t, kNombreControlesAnnexes> kOrdreAnnexesDroite = {4, 0, 2, 1, 3};

// The extent along the bar: an icon tab takes the bar's cross size, a text tab at least the
// minimum, so a need of 25 gives 40.
int32_t Etendue(const TOngletAArranger& onglet, uint8_t mode, int32_t travers) {
  return onglet.Icone ? travers : std::max(kTailleMinimaleOnglet, onglet.Necessaire[mode]);
}

}  // namespace

TArrangementOnglets ArrangerOnglets(const TEntreeArrangementOnglets& e) {
  TArrangementOnglets r;
  const int32_t largeur = e.Taille.width();
  const int32_t hauteur = e.Taille.height();
  const bool horizontal = e.Orientation == OGT_Horizontal;
  const int32_t travers = horizontal ? hauteur : largeur;
  const int32_t g = e.Ecart;

  if (e.AvecControlesAnnexes) {
    for (const TControleAnnexeAArranger& a : e.Annexes) {
      // Two visible controls 20 and 30 wide with a gap of 1 reserve 21 + 31 = 52.
      if (a.Present && a.Visible) r.LargeurControlesAnnexes += a.Taille.width() + g;
    }
  }
  const bool gauche = e.Alignement == taLeftJustify;
  const int32_t bordGauche = gauche ? 0 : e.Marge;
  const int32_t bordDroit = gauche ? largeur - e.Marge : (e.AvecControlesAnnexes ? largeur - g : largeur);

  const int32_t place = horizontal ? largeur - r.LargeurControlesAnnexes - e.Marge : hauteur;
  int64_t necessaire = 0;
  for (const TOngletAArranger& o : e.Onglets) necessaire += o.Icone ? travers : o.Necessaire[0];
  // The comparison is strict: captions that fill the room exactly already give way to the short
  // ones.
  r.ModeLibelle = necessaire < place ? 0 : 1;

  std::vector<int32_t> etendues;
  etendues.reserve(e.Onglets.size());
  for (const TOngletAArranger& o : e.Onglets) etendues.push_back(Etendue(o, r.ModeLibelle, travers));
  r.Onglets.resize(e.Onglets.size());

  if (!horizontal) {
    int32_t y = 0;
    for (size_t i = 0; i < etendues.size(); ++i) {
      r.Onglets[i] = QRect(0, y, largeur, etendues[i]);
      y += etendues[i];
    }
    // No rectangle is given for them in a vertical bar, only whether they show.
    for (size_t s = 0; s < e.Annexes.size(); ++s) r.AnnexesVisibles[s] = e.Annexes[s].Present && e.Active;
    return r;
  }

  int32_t somme = 0;
  int32_t courante = 0;
  for (size_t i = 0; i < etendues.size(); ++i) {
    somme += etendues[i];
    if (e.Onglets[i].Courant) courante = etendues[i];
  }
  if (e.AvecControlesAnnexes && r.LargeurControlesAnnexes > 0) somme += r.LargeurControlesAnnexes + g;
  if (largeur - e.Marge < somme) {
    const int32_t diviseur = somme - courante - r.LargeurControlesAnnexes;
    // For a width of 200, no margin or extra controls, a current tab of 100 and two others of 80,
    // the factor is 100 / 160 = 0.625 and the others become 50. A divisor below 1, as with a lone
    // current tab, would leave nothing to narrow.
    const double facteur = diviseur < 1
                               ? 1.0
                               : static_cast<double>(largeur - courante - e.Marge - r.LargeurControlesAnnexes) /
                                     static_cast<double>(diviseur);
    for (size_t i = 0; i < etendues.size(); ++i) {
      // Truncation keeps rounding from overfilling the bar; the floor of 0 serves when the current
      // tab alone exceeds the room and the factor is negative.
      if (!e.Onglets[i].Courant) etendues[i] = std::max(0, static_cast<int32_t>(std::trunc(etendues[i] * facteur)));
    }
  }
  // The sum dates from before the narrowing, so it can exceed the bar's width: 260 in the example
  // above.
  r.LargeurOnglets = somme + e.Marge;

  // The tabs from the aligned side, the collection's last one nearest the right edge on the right.
  int32_t debut = bordGauche;
  int32_t fin = bordGauche;
  if (gauche) {
    for (size_t i = 0; i < etendues.size(); ++i) {
      r.Onglets[i] = QRect(fin, 0, etendues[i], hauteur);
      fin += etendues[i];
    }
  } else {
    debut = bordDroit;
    // Walked from last to first because the right edge is the fixed one; the order on screen stays
    // that of the collection.
    for (size_t i = etendues.size(); i-- > 0;) {
      debut -= etendues[i];
      r.Onglets[i] = QRect(debut, 0, etendues[i], hauteur);
    }
  }

  // The extra controls on the free side, each followed by the gap.
  int32_t x = gauche ? fin : debut - g;
  for (size_t s : gauche ? kOrdreAnnexesGauche : kOrdreAnnexesDroite) {
    const TControleAnnexeAArranger& a = e.Annexes[s];
    if (!a.Present) continue;
    r.AnnexesVisibles[s] = e.Active;
    if (!e.Active) continue;
    // Centred in height: a control 20 high in a bar of 30 starts at 5.
    const int32_t haut = (hauteur - a.Taille.height()) / 2;
    if (gauche) {
      r.Annexes[s] = QRect(x, haut, a.Taille.width(), a.Taille.height());
      x += a.Taille.width() + g;
    } else {
      x -= a.Taille.width();
      r.Annexes[s] = QRect(x, haut, a.Taille.width(), a.Taille.height());
      x -= g;
    }
  }
  return r;
}

}  // namespace orvane
