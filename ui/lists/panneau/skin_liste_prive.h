// The list panel's state behind TOvCustomSkinListe::d, for the panel's own
// sources: the relay, the bars and their labels, the free zone, the layout,
// the smart search, the menus, the file target, the fixed cells and their
// pictures, and the empty-area message.
#pragma once

#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

struct TOvCustomSkinListe::Prive {
  Prive();
  ~Prive();
  Prive(const Prive&) = delete;
  Prive& operator=(const Prive&) = delete;

  std::unique_ptr<TRelais> FRelais;
  int32_t FLargeurAscenseurV = 0;
  int32_t FHauteurAscenseurH = 0;
  int32_t FHauteurZoneLibre = 0;
  bool FDispositionBloquee = false;
  uint8_t FDispositionDifferee = 0;
  // Made with the bars, freed with them (LibererAscenseurs).
  TPanneauAscenseurs* FPanneauAscenseurs = nullptr;
  TOvAscenseurVListe* FAscenseurV = nullptr;
  TOvAscenseurHListe* FAscenseurH = nullptr;
  TInfosLibelle FLibelleExtraction;
  TInfosLibelle FLibelleSelection;
  std::unique_ptr<TInfosZoneLibre> FZoneLibre;
  int32_t FNiveauCourant = 0;
  QPointer<QMenu> FPopupMenu;
  bool FAvecTitre = true;
  int32_t FValeurLibre = 0;
  IPtr<IGestionExportCSVMultiListes> FGestionExportCSVMultiListes;
  bool FShowHintTitre = false;
  std::vector<int32_t> FLargeursColonnesMin;
  bool FRepeindreFixes = false;
  TCursor FCurseur = 0;
  TCursor FDragCursor = -12;
  // The last layout.
  bool FPlein = true;
  QRect FRectAscenseurV;
  QRect FRectAscenseurH;
  int32_t FNombreDispositions = 0;

  // The smart search.
  TOvSkinPanel* FPanneauRecherche = nullptr;
  TOvSmartSearch* FRecherche = nullptr;
  TOvFlatBoutonImage* FBoutonRelancerRecherche = nullptr;
  std::vector<TypeRowHeight> FHauteursLignesRecherche;
  bool FHauteursParArticle = false;
  std::vector<int32_t> FSelectionAvantRecherche;
  int32_t FHauteurLigneCreationAvantRecherche = -1;

  // Menus.
  QPointer<TOvPopupMenu> FMenuPopup;
  std::unique_ptr<TMenuContextuel> FMenuContextuel;

  // The file target highlighted in the grid.
  QRect FRectCibleFichier;
  bool FCibleFichierAcceptee = false;

  // The fixed cells and their pictures.
  std::vector<std::unique_ptr<TypeFixedBottomRow>> FLignesFixesBas;
  std::vector<std::unique_ptr<TypeFixedRightCol>> FColonnesFixesDroite;
  int32_t FNombreCellulesTitreBas = 0;
  QImage FBitmapLignesFixesBas;
  QImage FBitmapColonnesFixesDroite;
  std::optional<TCanvas> FCanvasLignesFixesBas;
  std::optional<TCanvas> FCanvasColonnesFixesDroite;
  int32_t FProfondeurCanvasZones = 0;
  bool FDessinFixesEnCours = false;
  TListCoord FCelluleSurvolee{-1, -1};
  TDrawControl* FDrawControlSurvole = nullptr;
  int32_t FDPIEchelle = 0;

  // The empty-area message.
  QString FMessageZoneVide;
  bool FAvecSurDessinMessage = false;
};

}  // namespace orvane
