// The factory of drawn (windowless) controls placed in a list's cells and
// in its panel's fixed zones. The grid implements it and hands it to its
// display table (IInterfaceurListe::SetDrawControlManager), whose cell
// painters create their controls once and place them at each paint; the
// panel hands out its grid's (GestionControlesDessines), so that a painter
// holds the one factory whichever it was given.
//
// Every creating method takes the zone last (TypeZoneControle); a value
// outside the four zones creates nothing and answers nil.
// The new control gets its name (to find it again), its hint and its click
// handler, and belongs to the grid's list of drawn controls. The control
// kinds are those of the drawing toolkit's drawn controls.
#pragma once

#include "foundation/base/interface.h"
#include "ui/drawing/info_char.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <typeinfo>

namespace orvane {

class TDrawControl;
class TCellButton;
class TCellGroupedButton;
class TCellComboBox;
class TCellZoneClick;
class TDrawCheckbox;
class TDrawRadioButton;
class TDrawToggleSwitch;
class TDrawImage;

using TSurClicControleDessine = std::function<void(TDrawControl* controle)>;

// Where a drawn control lives: a scrolling cell or a fixed cell of the grid
// (both painted on its bitmap), the panel's fixed bottom rows or its fixed
// right columns.
enum class TypeZoneControle : uint8_t { Cellule = 0, CelluleFixe = 1, PiedPanneau = 2, DroitePanneau = 3 };

// The panel's zones, as opposed to the grid's cells.
constexpr bool EstZonePanneau(TypeZoneControle zone) {
  return zone == TypeZoneControle::PiedPanneau || zone == TypeZoneControle::DroitePanneau;
}

// The zone's bit in a set of zones.
constexpr uint8_t BitZone(TypeZoneControle zone) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(zone)); }

class IDrawControlManager : public virtual IInterface {
 public:
  OV_INTERFACE(IDrawControlManager, IInterface, "{8A359B96-55B7-437C-A25D-4A513AE6C697}")
  // A button showing the PNG picture of the resource nomImage.
  virtual TCellButton* CreerBouton(const QString& nom, const QString& nomImage, const QString& hint,
                                   TSurClicControleDessine surClic, TypeZoneControle zone) = 0;
  // A group of adjacent buttons.
  virtual TCellGroupedButton* CreerGroupeBoutons(const QString& nom, TSurClicControleDessine surClic,
                                                 TypeZoneControle zone) = 0;
  // A drop-down list; the grid's drop-downs share one list box.
  virtual TCellComboBox* CreerComboBox(const QString& nom, const QString& hint, TSurClicControleDessine surChangement,
                                       TypeZoneControle zone) = 0;
  // An icon-font button with the horizontal ellipsis glyph.
  virtual TCellButton* CreerBoutonTroisPoints(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                              TypeZoneControle zone) = 0;
  virtual TCellButton* CreerBoutonGlyphe(const QString& nom, int32_t code, const QString& hint,
                                         TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                         TypeZoneControle zone) = 0;
  // A glyph, and another one while the button is pressed or down.
  virtual TCellButton* CreerBoutonDeuxGlyphes(const QString& nom, int32_t code, int32_t codeEnfonce,
                                              const QString& hint, TSurClicControleDessine surClic, int32_t hauteur,
                                              int32_t largeur, TypeZoneControle zone) = 0;
  // The general glyph button: height 0 is the default row height, width 0 as wide as high.
  virtual TCellButton* CreerBoutonInfoChar(const QString& nom, const TypeInfoChar& infoChar,
                                           const TypeInfoChar& infoCharEnfonce, const QString& hint,
                                           TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                           TypeZoneControle zone) = 0;
  virtual TCellButton* CreerBoutonInfoCharSimple(const QString& nom, const TypeInfoChar& infoChar, const QString& hint,
                                                 TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                                 TypeZoneControle zone) = 0;
  virtual TDrawCheckbox* CreerCaseACocher(const QString& nom, const QString& libelle, const QString& hint,
                                          TSurClicControleDessine surClic, TypeZoneControle zone) = 0;
  // Checking one unchecks the other radio buttons of its group.
  virtual TDrawRadioButton* CreerBoutonRadio(const QString& nom, const QString& libelle, const QString& hint,
                                             int32_t groupe, TSurClicControleDessine surClic,
                                             TypeZoneControle zone) = 0;
  virtual TDrawToggleSwitch* CreerInterrupteur(const QString& nom, const QString& libelleActif,
                                               const QString& libelleInactif, const QString& hint,
                                               TSurClicControleDessine surClic, TypeZoneControle zone) = 0;
  virtual TDrawImage* CreerImage(const QString& nom, const QString& nomImage, const QString& hint,
                                 TypeZoneControle zone) = 0;
  // One glyph, taille high and wide (0: the default row height less 2 scaled pixels).
  virtual TDrawImage* CreerImageGraphique(const QString& nom, const TypeInfoChar& infoChar, const QString& hint,
                                          int32_t taille, TypeZoneControle zone) = 0;
  // An invisible clickable zone.
  virtual TCellZoneClick* CreerZoneClic(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                        TypeZoneControle zone) = 0;
  // Frees every drawn control.
  virtual void ViderDrawControls() = 0;
  virtual void SupprimerDrawControl(TDrawControl* controle) = 0;
  // Frees every drawn control of that class, from the last to the first.
  virtual void SupprimerDrawControlsDeClasse(const std::type_info& classe) = 0;
};

}  // namespace orvane
