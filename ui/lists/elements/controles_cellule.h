// The grid's own kinds of drawn controls, so that it tells the controls it
// made from drawn controls made elsewhere (the grid's factory,
// IDrawControlManager, creates them), and the image button of the list
// panel's bars.
//
//   TCellButton* b = liste.CreerBoutonTroisPoints(u"Choisir"_qs, u"Choisir..."_qs, surClic, TypeZoneControle::Cellule);
//   liste.PlacerDrawControl(b, rectangleCellule, kAlignementDroite, true, kAlignementCentre);
//
// Main thread only.
#pragma once

#include <QPointer>
#include <cstdint>

#include "foundation/base/interface.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/flat_bouton_image.h"

namespace orvane {

class THtmlDocument;

// A drawn control that keeps the cells' font and colour in the title rows.
class IRejetterLookTitre : public virtual IInterface {
 public:
  OV_INTERFACE(IRejetterLookTitre, IInterface, "{5C0E2B8A-6F4D-4E1B-9A37-2D8C41F0B6E3}")
};

class TCellButton : public TDrawButton {
 public:
  using TDrawButton::TDrawButton;
  // Pops the attached menu up at that screen point when it is a skinned popup menu.
  void ShowMenu(int32_t x, int32_t y) override;
};

// A cell button that shows the source of an HTML document of the grid.
class THtmlDebugButton : public TCellButton {
 public:
  THtmlDebugButton(QWidget* hote, THtmlDocument* document) : TCellButton(hote), Document(document) {}
  THtmlDocument* Document;
};

class TCellGroupedButton : public TDrawGroupButtons {
 public:
  using TDrawGroupButtons::TDrawGroupButtons;
};

class TCellComboBox : public TDrawCombobox, public IRejetterLookTitre {
 public:
  using TDrawCombobox::TDrawCombobox;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TCellZoneClick : public TTransparentZoneClick {
 public:
  using TTransparentZoneClick::TTransparentZoneClick;
};

// The flat image button of the list panel's bars: flat (no face), in the
// panel's colour, of the size it is given; with focusGrille a click gives
// the keyboard focus back to the panel's grid.
class TOvSkinListeBoutonImage : public TOvFlatBoutonImage {
 public:
  TOvSkinListeBoutonImage(QWidget* skinListe, bool focusGrille);
  // Placed on a bar of the panel (parent), the panel still the one whose grid takes the focus.
  TOvSkinListeBoutonImage(QWidget* skinListe, QWidget* parent, bool focusGrille);
  QWidget* SkinListe() const { return FSkinListe; }
  bool FocusGrille() const { return FFocusGrille; }

 private:
  // After the inherited click: the grid of the panel takes the focus when it can.
  void ApresClic();
  QPointer<QWidget> FSkinListe;
  bool FFocusGrille;
};

}  // namespace orvane
