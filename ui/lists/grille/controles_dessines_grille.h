// TControlesDessinesGrille: the factory and host of the drawn (windowless)
// controls of a grid (TOrvaneListe) and of its panel's fixed zones: it makes
// them (IDrawControlManager), owns them in creation order, lends the grid's
// bitmap canvas to those of the cells while the grid paints or feeds them
// the mouse, lays them out in cells, finds them by name, point or class,
// and hands them the mouse.
//
// A part of the grid: the grid is one (it derives from it) and hands itself
// out as the factory (GestionControlesDessines). It owns the controls, their
// zones, the combo boxes' shared list and the lent canvas; it reads the rest
// through the grid's public operations and IAccesGrille.
//
//   TCellButton* b = liste.CreerBoutonTroisPoints(u"Choisir"_qs, u"Choisir..."_qs, surClic, TypeZoneControle::Cellule);
//   liste.PlacerDrawControl(b, rectangleCellule, kAlignementDroite, true, kAlignementCentre);
//
// Main thread only.
#pragma once

#include "ui/lists/elements/gestion_controles_dessines.h"
#include "ui/lists/elements/types_liste.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class QWidget;

namespace orvane {

class IAccesGrille;
class TAutoCloseListBoxAbstractLinker;
class TDrawButton;
struct TCtrlColors;
class TOrvaneListe;

class TControlesDessinesGrille : public IDrawControlManager {
 public:
  TControlesDessinesGrille(TOrvaneListe& grille, IAccesGrille& acces);
  TControlesDessinesGrille(const TControlesDessinesGrille&) = delete;
  TControlesDessinesGrille& operator=(const TControlesDessinesGrille&) = delete;

  // The factory that painters and the panel hand out: this part of the grid.
  IDrawControlManager& GestionControlesDessines() { return *this; }
  // The grid owns every control it made, in creation order; a value outside
  // the zones creates nothing. The controls of the grid's cells get the
  // bitmap's canvas while the grid paints or feeds them the mouse, none
  // otherwise.
  TCellButton* CreerBouton(const QString& nom, const QString& nomImage, const QString& hint,
                           TSurClicControleDessine surClic, TypeZoneControle zone) override;
  TCellGroupedButton* CreerGroupeBoutons(const QString& nom, TSurClicControleDessine surClic,
                                         TypeZoneControle zone) override;
  TCellComboBox* CreerComboBox(const QString& nom, const QString& hint, TSurClicControleDessine surChangement,
                               TypeZoneControle zone) override;
  TCellButton* CreerBoutonTroisPoints(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                      TypeZoneControle zone) override;
  TCellButton* CreerBoutonGlyphe(const QString& nom, int32_t code, const QString& hint, TSurClicControleDessine surClic,
                                 int32_t hauteur, int32_t largeur, TypeZoneControle zone) override;
  TCellButton* CreerBoutonDeuxGlyphes(const QString& nom, int32_t code, int32_t codeEnfonce, const QString& hint,
                                      TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                      TypeZoneControle zone) override;
  TCellButton* CreerBoutonInfoChar(const QString& nom, const TypeInfoChar& infoChar,
                                   const TypeInfoChar& infoCharEnfonce, const QString& hint,
                                   TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                   TypeZoneControle zone) override;
  TCellButton* CreerBoutonInfoCharSimple(const QString& nom, const TypeInfoChar& infoChar, const QString& hint,
                                         TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                         TypeZoneControle zone) override;
  TDrawCheckbox* CreerCaseACocher(const QString& nom, const QString& libelle, const QString& hint,
                                  TSurClicControleDessine surClic, TypeZoneControle zone) override;
  TDrawRadioButton* CreerBoutonRadio(const QString& nom, const QString& libelle, const QString& hint, int32_t groupe,
                                     TSurClicControleDessine surClic, TypeZoneControle zone) override;
  TDrawToggleSwitch* CreerInterrupteur(const QString& nom, const QString& libelleActif, const QString& libelleInactif,
                                       const QString& hint, TSurClicControleDessine surClic,
                                       TypeZoneControle zone) override;
  TDrawImage* CreerImage(const QString& nom, const QString& nomImage, const QString& hint,
                         TypeZoneControle zone) override;
  TDrawImage* CreerImageGraphique(const QString& nom, const TypeInfoChar& infoChar, const QString& hint, int32_t taille,
                                  TypeZoneControle zone) override;
  TCellZoneClick* CreerZoneClic(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                TypeZoneControle zone) override;
  void ViderDrawControls() override;
  // A control the grid does not hold: nothing.
  void SupprimerDrawControl(TDrawControl* controle) override;
  void SupprimerDrawControlsDeClasse(const std::type_info& classe) override;
  // Every drawn control, in creation order.
  const std::vector<std::unique_ptr<TDrawControl>>& DrawControls() const;
  // The zone the control was made for (a grid's control in a fixed cell: CelluleFixe).
  TypeZoneControle ZoneDrawControl(const TDrawControl* controle) const;
  // The first control of that class or a descendant whose name is exactly nom, nil when none.
  TDrawControl* TrouverDrawControl(const QString& nom, const std::type_info& classe) const;
  template <class T>
  T* TrouverDrawControl(const QString& nom) const {
    return static_cast<T*>(TrouverDrawControl(nom, typeid(T)));
  }
  TDrawButton* TrouverBouton(const QString& nom) const;
  // The list box the combo boxes share (made by the first one), and whether it shows.
  TAutoCloseListBoxAbstractLinker* LinkerListBox() const;
  bool ListeDeroulanteOuverte() const;
  // Lays a control out in a cell and shows it there: the margin is the
  // cell padding with avecMarge, half of it when the control asks for one;
  // the width at most the cell's less two margins (possibly 0 or less), the
  // height at most the cell's less two vertical margins. Answers the
  // control's rectangle.
  QRect PlacerDrawControl(TDrawControl* controle, const QRect& rectangle, TAlignment alignementH, bool avecMarge,
                          TVerticalAlignment alignementV);
  // The bits of zones for DrawControlSousPoint (BitZone).
  static constexpr uint8_t kZonesCellules = BitZone(TypeZoneControle::Cellule) | BitZone(TypeZoneControle::CelluleFixe);
  static constexpr uint8_t kZonesPanneau =
      BitZone(TypeZoneControle::PiedPanneau) | BitZone(TypeZoneControle::DroitePanneau);
  // The first control, in creation order, whose zone's bit (BitZone) is
  // in zones, visible, active (enabled and not while a column describes a
  // cell) unless memeInactifs, and containing the point.
  TDrawControl* DrawControlSousPoint(int32_t x, int32_t y, uint8_t zones, bool memeInactifs) const;
  // The mouse on the drawn controls of the grid's cells: a left press goes
  // to the active control under the point (true when one took it); a click
  // to the one under the point after a press that did not move (true when
  // one took it); every pressed or hot control is then released.
  bool PresserDrawControl(const QPoint& point);
  bool CliquerDrawControl(const QPoint& point);
  void RelacherDrawControls();
  // Every drawn control of the grid told that the mouse went down.
  void SignalerAppuiAuxDrawControls();

  // The hint for a point of the grid: the drawn control's under it (active
  // or not, as HTML), else a grouped line's button's from the panel, else
  // (unless sizing or moving) the panel's cell hint.
  QString HintCellule(const QPoint& point);
  // The hints' HTML: a div styled with the font style, the colours and the
  // grid font's size in points, marked as HTML (width 0, or the width of a
  // text already marked); an empty text gives an empty hint.
  QString HintHTML(const QString& texte, const TCtrlColors& couleurs, TFontStyles style) const;
  QString HintHTMLBrut(const QString& html, const TCtrlColors& couleurs, TFontStyles style, int32_t largeur) const;

  // The bitmap's canvas given to the grid's own controls for the time of a paint or a mouse event.
  class TGardeCanvasControles {
   public:
    explicit TGardeCanvasControles(TControlesDessinesGrille& controles);
    ~TGardeCanvasControles();
    TGardeCanvasControles(const TGardeCanvasControles&) = delete;
    TGardeCanvasControles& operator=(const TGardeCanvasControles&) = delete;

   private:
    TControlesDessinesGrille& FControles;
  };

 protected:
  // Only the grid it is a part of goes with it.
  ~TControlesDessinesGrille();
  // The five host hooks of a control the grid made itself.
  void EnregistrerDrawControl(TDrawControl* controle, TypeZoneControle zone);
  // Every drawn control, in creation order, and the zones of the panel's (the others are the grid's).
  std::vector<std::unique_ptr<TDrawControl>> FDrawControls;
  QHash<const TDrawControl*, TypeZoneControle> FZonesPanneau;
  // The list box the combo boxes share, made by the first one.
  std::unique_ptr<TAutoCloseListBoxAbstractLinker> FLinkerListBox;
  // The canvas lent while a TGardeCanvasControles lives.
  std::optional<TCanvas> FCanvasControles;

 private:
  // The common registration: the five host hooks, then the control joins the list.
  template <class T>
  T* CreerDrawControl(TypeZoneControle zone, const QString& nom, const QString& hint);
  // The zone's canvases, owner and fixed flag; false outside the zones.
  bool ResoudreZone(TypeZoneControle zone, TCanvas*& normal, TCanvas*& chaud, QWidget*& proprietaire, bool& fixe);
  void DonnerCanvasControles(TCanvas* canvas);
  void PreparerPoliceControle(TDrawControl* controle);
  void SurGroupeRadio(TDrawControl* controle);
  bool ControleActif(const TDrawControl* controle) const;

  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
  int32_t FProfondeurCanvasControles = 0;
};

}  // namespace orvane
