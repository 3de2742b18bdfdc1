// TOvSkinListeParametrable: the group box in which the user arranges the
// columns of a list about to be printed. The columns are the title rows of
// an inner list panel: dragging a title reorders them, sizing a column sets
// its printed width, kept in tenths of millimetres in the column's
// LargeurMM. A band above the list gives the printed zone's width, a
// separator marks where that zone ends and the list beyond it is hatched.
//
//   auto* panneau = new TOvSkinListeParametrable(miseEnPage);
//   panneau->SetLargeurZoneMM(190);           // the page's printable width
//   auto colonne = TInfoColonne::CreateNom(u"Nom"_qs, 80, {});
//   colonne->LargeurMM = 450;                 // 45 mm
//   panneau->Liste()->Liste()->AjouterColonne(colonne.release());
//   panneau->AppliquerLargeursMM();
//   panneau->SurColonneDeplacee = [](QObject*, int32_t de, int32_t vers) { ... };
//
// The printed zone takes RapportPositionHorsZone of the panel's width;
// millimetres and pixels convert through the two zone widths. Until the
// zone's width in millimetres is given, the columns keep their widths.
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "ui/controls/group_box.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvane {

// What the owner of a printed layout hears from its panel when no event
// handler is set.
class IGestionnaireColonnes : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireColonnes, IInterface, "{7AAB422B-5F53-4D8D-ABBA-E77681DAB275}")
  // A printed width or the printed zone changed.
  virtual void ColonnesModifiees() = 0;
  // The column at display index ancienne went to nouvelle.
  virtual void ColonneDeplacee(int32_t ancienne, int32_t nouvelle) = 0;
  virtual void TrisModifies(TypeTrisChanges tris) = 0;
};

// Where the sizing mark of a dragged column edge goes: the column's width
// in millimetres, and the x (grid coordinates) of the red bar marking the
// end of the printed columns; SurSeparateur when the columns then fill the
// printed zone exactly. Barre is false while a zone width is unknown.
struct TypeMarqueRedimensionnement {
  int32_t MM = 0;
  bool Barre = false;
  bool SurSeparateur = false;
  int32_t X = 0;
};

class TOvSkinListeParametrable : public TOvCustomGroupBox {
 public:
  explicit TOvSkinListeParametrable(QWidget* proprietaire = nullptr);
  ~TOvSkinListeParametrable() override;
  TOvSkinListeParametrable(const TOvSkinListeParametrable&) = delete;
  TOvSkinListeParametrable& operator=(const TOvSkinListeParametrable&) = delete;

  // The inner list; its grid holds the columns to print.
  TOvSkinListe* Liste() const { return FListe; }
  TOvSkinPanel* PanelZoneImprimee() const { return FPanelZoneImprimee; }
  TOvSkinPanel* PanelSeparation() const { return FPanelSeparation; }
  const TConvertisseurUnitesImp* Convertisseur() const { return FConvertisseur.get(); }
  bool ListePropre() const { return FListePropre; }
  // An object kept for the panel's user, freed with the panel.
  TObject* Objet() const { return FObjet.get(); }
  void SetObjet(std::unique_ptr<TObject> objet) { FObjet = std::move(objet); }

  // --- Published properties
  // The printed zone's share of the panel's width, 0.8 at creation; a
  // value outside 0 < value <= 1 is ignored. Also AppliquerLargeursMM, then Notifier.
  double RapportPositionHorsZone() const { return FRapportPositionHorsZone; }
  void SetRapportPositionHorsZone(double valeur);
  // The printed zone's width in millimetres (the page's printable width);
  // 0 until given: the columns keep their widths meanwhile. A value that is
  // not above 0 is ignored. Also AppliquerLargeursMM, then Notifier.
  double LargeurZoneMM() const { return FLargeurZoneMM; }
  void SetLargeurZoneMM(double valeur);
  // trunc(RapportPositionHorsZone x the panel's width), taken at each resize.
  int32_t LargeurZonePx() const { return FLargeurZonePx; }
  // The inner list's fixed rows: n title rows (not below 0) and one data row; the panel's height follows.
  int32_t NombreLignesTitre() const;
  void SetNombreLignesTitre(int32_t nombre);
  int32_t NombreTris() const;
  void SetNombreTris(int32_t nombre);
  // The receiver of the notifications whose event is not set.
  IGestionnaireColonnes* Gestionnaire() const { return FGestionnaire.get(); }
  void SetGestionnaire(IGestionnaireColonnes* gestionnaire) { FGestionnaire = gestionnaire; }

  // --- Published events
  TMovedEvent SurColonneDeplacee;
  TTrisChangesEvent SurTrierColonnes;
  TNotifyEvent ActualiserPointeurInfosColonne;
  TNotifyEvent SurDefinirColonne;

  // --- Millimetres and pixels
  // p x LargeurZoneMM / LargeurZonePx (0 without a zone in pixels).
  double PixelsEnMM(double pixels) const;
  // m x LargeurZonePx / LargeurZoneMM to the nearest integer, halves to
  // even (0 without a zone in millimetres).
  int32_t MMEnPixels(double mm) const;
  // The printed width of the column shown at the 1-based position: its
  // LargeurMM / 10 to the nearest integer (0 for no column there).
  int32_t LargeurMMColonne(int32_t position) const;

  // Every column sized from its printed width (nothing without columns or
  // before the zone's width in millimetres is given), then PlacerSeparateur.
  void AppliquerLargeursMM();
  // Puts the separator where the printed zone ends over the columns (only
  // when both zone widths are above 0) and repaints the band.
  void PlacerSeparateur();
  // The mark for a drag of the edge of the grid column col whose left-to-
  // edge width is largeur.
  TypeMarqueRedimensionnement CalculerRedimensionnement(int32_t col, int32_t largeur) const;
  // Minus the total width of the columns scrolled out on the left.
  int32_t Decalage() const { return FDecalage; }
  // The hatched part of the grid beyond the separator (grid coordinates;
  // empty when nothing is beyond it).
  QRect RectangleHorsZone() const;

 protected:
  bool event(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  // Once the panel has a parent: height, brought to the front,
  // SurDefinirColonne, AppliquerLargeursMM.
  void ParentAttribue();
  void AjusterHauteurPanneau();
  // ActualiserPointeurInfosColonne, else the manager's ColonnesModifiees.
  void Notifier();
  void SurColonneDeplaceeListe(int32_t ancienne, int32_t nouvelle);
  void SurTailleColonneChangeeListe(int32_t numero);
  void SurDefilementListe(const TListCoord& nouveau);
  void DessinerBandeZone();
  void DessinerHorsZone(int32_t etape);
  void DessinerRedimensionnement(TCanvas canvas, int32_t col, const QRect& rectangle);
  // The separator's x in the grid's coordinates.
  int32_t XSeparateurGrille() const;

  std::unique_ptr<TObject> FObjet;
  IPtr<IGestionnaireColonnes> FGestionnaire;
  TOvSkinListe* FListe = nullptr;
  TOvSkinPanel* FPanelSeparation = nullptr;
  TOvSkinPanel* FPanelZoneImprimee = nullptr;
  int32_t FDecalage = 0;
  double FRapportPositionHorsZone = 0.8;
  double FLargeurZoneMM = 0;
  int32_t FLargeurZonePx = 0;
  QString FLibelleZone;
  QString FLibelleMM;
  bool FListePropre = true;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;
};

}  // namespace orvane
