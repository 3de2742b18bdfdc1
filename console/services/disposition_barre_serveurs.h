// The widget-free logic of the bar of administered servers and of its place
// in the main window: the layout of the bar's items (the remote-list item on
// top, the server items in name order, the two scroll arrows when they do
// not all fit), the order of the server items, and whether the bar shows.
//
//   TypeEntreeDispositionBarre e{hauteurBarre, hauteurOutils, ...};
//   const TypeDispositionBarre d = CalculerDispositionBarreServeurs(e);
//   for (size_t i = 0; i < d.Elements.size(); ++i) place(i, d.Elements[i]);
//
// Pure functions: no state, any thread.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

// Space between two items of the bar, and below the remote-list item.
inline constexpr int32_t kEcartElementsBarre = 5;

// One item as the layout sees it.
struct TypeElementBarre {
  int32_t Hauteur = 0;
  bool Selectionne = false;
};

struct TypeEntreeDispositionBarre {
  int32_t HauteurBarre = 0;
  // The top of the remote-list item (the height of the window's tool bar).
  int32_t HautPremierElement = 0;
  // The remote-list item, when there is one.
  std::optional<TypeElementBarre> ElementListe;
  // The server items, already in their order.
  std::vector<TypeElementBarre> Serveurs;
  int32_t HauteurFlecheHaut = 0;
  int32_t HauteurFlecheBas = 0;
  // The number of server items hidden above.
  int32_t Decalage = 0;
};

// Where an item goes: shown at Haut, or hidden.
struct TypePlaceElementBarre {
  bool Visible = false;
  int32_t Haut = 0;
};

struct TypeFlecheBarre {
  bool Visible = false;
  bool Active = false;
  int32_t Haut = 0;
};

// What to select once laid out, when nothing is.
enum class TypeSelectionBarre : uint8_t { Aucune, PremierServeur, Liste };

struct TypeDispositionBarre {
  TypePlaceElementBarre Liste;
  std::vector<TypePlaceElementBarre> Serveurs;
  TypeFlecheBarre FlecheHaut;
  TypeFlecheBarre FlecheBas;
  // The offset after the layout (0 once everything fits).
  int32_t Decalage = 0;
  // The index of the last server item shown (-1: none).
  int32_t DernierAffiche = -1;
  TypeSelectionBarre ASelectionner = TypeSelectionBarre::Aucune;
};

// The layout of the bar: the remote-list item at the top of the first item,
// the servers below it (or from a fifth of the bar down without list item);
// when they do not all fit, the up arrow above them, the down arrow below
// the last one shown, the first Decalage items hidden.
TypeDispositionBarre CalculerDispositionBarreServeurs(const TypeEntreeDispositionBarre& entree);

// The frames drawn around the page area of the main window: the rectangle
// from the right edge of the page tabs (x = gauche) to the panel's right and
// bottom edges, then the same one pixel further in each time, epaisseur + 1
// frames in all, outermost first; none when the area is empty.
std::vector<QRect> CadresZonePilotage(const QRect& panneau, int32_t gauche, int32_t epaisseur);

// The order of server items: their names compared without regard to case
// by the user's locale; true when a comes before b.
bool NomServeurAvant(const QString& a, const QString& b);

// Whether the bar shows: forced by the console's option, a remote list, or
// more than one server once `sortants` servers (0 or 1) have gone.
bool BarreServeursVisible(bool forcee, bool listeDistante, int32_t nombreServeurs, int32_t sortants);

// The window's client width after the bar's visibility went from `avant`
// to `apres`: it follows the bar's width unless a minimum width is given.
int32_t LargeurClientSelonBarre(int32_t largeurClient, int32_t largeurBarre, bool avant, bool apres,
                                int32_t largeurMinimale);

}  // namespace orvane
