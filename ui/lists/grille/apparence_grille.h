// TApparenceGrille: how a grid (TOrvaneListe) looks: its 39 painting
// colours and 8 backgrounds by draw state built from a colour set, its
// background, the colours of its lines and fixed zones, the creation line's
// captions, the veil over a disabled grid, and the hooks around its paint
// pass and after each cell.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid, whose pass reads them. It owns them; a change that
// shows repaints the grid.
//
//   liste.AppliquerJeuxCouleurs(JeuCouleursPredefini(u"NEUTRE"_qs));
//   liste.SetSurDessin([](int32_t etape, bool& parDefaut) { ... });
//
// Main thread only.
#pragma once

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/lists/elements/types_liste.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

class TOrvaneListe;

class TApparenceGrille {
 public:
  explicit TApparenceGrille(TOrvaneListe& grille);
  ~TApparenceGrille();
  TApparenceGrille(const TApparenceGrille&) = delete;
  TApparenceGrille& operator=(const TApparenceGrille&) = delete;

  // The 39 painting colours and the 8 backgrounds by draw state, built from
  // a colour set, the skin's greys and the theme at the time of the call.
  // At construction: the skin manager's current set (NEUTRE without one).
  static constexpr int32_t kNombreCouleurs = 39;
  void AppliquerJeuxCouleurs(const TJeuxCouleurs& jeu);
  const TJeuxCouleurs& JeuCouleurs() const;
  TColor Couleur(int32_t indice) const;
  const TCouleursEtat& CouleursEtats() const;
  // The 8 backgrounds replaced until the next colour set (a tree's plain lines).
  void SetCouleursEtats(const TCouleursEtat& couleurs);
  // The grid's background; entry 36 takes it only when a set is applied.
  TColor CouleurFond() const;
  void SetCouleurFond(TColor couleur);

  // The hook sees stages 0 (before the pass: clearing dessinParDefaut
  // skips it, the bitmap is copied as it is), 1 (before the default
  // painting of lines and cells: clearing it skips them) and 2 (after).
  using TSurDessin = std::function<void(int32_t etape, bool& dessinParDefaut)>;
  void SetSurDessin(TSurDessin surDessin);
  const TSurDessin& SurDessin() const;
  // Fired after each cell the pass paints (sender: the grid). actif, when
  // given, tells whether the handler does anything at the moment (a relay
  // to a handler that may be unset); without it a set handler does.
  void SetOnDrawCell(TVelmoDrawCellEvent evenement, std::function<bool()> actif = nullptr);
  bool AvecOnDrawCell() const;
  // The creation line's captions (shown when AvecCreation).
  QString LibelleCreationCourt() const;
  QString LibelleCreationLong() const;
  void SetLibellesCreation(const QString& court, const QString& libelleLong);
  // Colours of the lines, of the fixed cells' lines, of the fixed zones
  // under their lines, and of the uneditable part of the creation line.
  TColor CouleurLignes() const;
  void SetCouleurLignes(TColor couleur);
  TColor CouleurLignesFixes() const;
  void SetCouleurLignesFixes(TColor couleur);
  TColor FixedColor() const;
  void SetFixedColor(TColor couleur);
  TColor CouleurFondNonEditable() const;
  void SetCouleurFondNonEditable(TColor couleur);
  // A disabled grid with the veil on is painted under a grey veil.
  bool VoileDesactive() const;
  void SetVoileDesactive(bool valeur);
  // True when the hook is set and asks that the default drawing not run.
  bool AppelerSurDessin(int32_t etape);

 protected:
  TColor FCouleurFond = 0;
  TJeuxCouleurs FJeuCouleurs;
  std::array<TColor, kNombreCouleurs> FCouleurs{};
  TCouleursEtat FCouleursEtats{};
  TSurDessin FSurDessin;
  TVelmoDrawCellEvent FOnDrawCell;
  std::function<bool()> FOnDrawCellActif;
  QString FLibelleCreationCourt;
  QString FLibelleCreationLong;
  TColor FCouleurLignes = 0;
  TColor FCouleurLignesFixes = 0;
  TColor FFixedColor = 0;
  TColor FCouleurFondNonEditable = 0;
  bool FVoileDesactive = false;

 private:
  TOrvaneListe& FGrille;
};

}  // namespace orvane
