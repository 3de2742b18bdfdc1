// What the list panel asks of its two bars (skin_liste.h): their creation,
// visibility, placement, scroll parameters and tool buttons.
#include "ui/lists/skin_liste.h"

namespace orvane {

// The bars come with their own classes; until then the panel has none and
// lays the grid out alone.
void TOvCustomSkinListe::CreerAscenseurs() {}

bool TOvCustomSkinListe::AscenseurVVisible() const { return false; }
bool TOvCustomSkinListe::AscenseurHVisible() const { return false; }
bool TOvCustomSkinListe::ScrollBarHActive() const { return false; }
bool TOvCustomSkinListe::ScrollBarVVisible() const { return false; }
bool TOvCustomSkinListe::ScrollBarHVisible() const { return false; }
int32_t TOvCustomSkinListe::HauteurBoutonsAscenseurV() const { return 0; }
int32_t TOvCustomSkinListe::LargeurScrollBarV() const { return FLargeurAscenseurV - 2; }
void TOvCustomSkinListe::ActualiserParametres(bool, bool) {}
void TOvCustomSkinListe::SynchroniserPositions() {}
void TOvCustomSkinListe::MettreAJourVisibiliteAscenseurs() {}
void TOvCustomSkinListe::DisposerControlesAscenseurs() {}
void TOvCustomSkinListe::PlacerAscenseurs(bool) {}
void TOvCustomSkinListe::AppliquerScrollBars(TScrollStyle) {}

void TOvCustomSkinListe::MettreAJourBoutons() {}

void TOvCustomSkinListe::SetNombreNiveaux(int32_t nombre) {
  if (nombre < 0 || nombre > 9 || nombre == NombreNiveaux()) return;
  FListe->SetNombreNiveaux(nombre);
  if (nombre == 0) SetAvecBoutonSansCumul(false);
  SetNiveauCourant(std::min(1, nombre));
}

bool TOvCustomSkinListe::AvecBoutonSansCumul() const { return false; }
void TOvCustomSkinListe::SetAvecBoutonSansCumul(bool) {}

}  // namespace orvane
