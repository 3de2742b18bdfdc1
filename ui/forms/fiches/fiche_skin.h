// The skinned form, frame and panels: the bases of every dialog, page and
// panel of the console. A form (a base form, fiche.h) is created on an
// owner with a skin slot (0 or 1, 1 by default) and takes that slot's skin
// data from the registered skin manager (IGestionSkin) when there is one;
// a form built without owner substitution takes its caption after its
// defaults (CreateNewAvecSkin); shown modally it answers its modal
// result: 1 (kResultatOk) or 2 (kResultatAnnuler, also when the user closes
// the window). Setting the modal result closes it. The frames and panels
// that forms hold are in cadre.h and panneau_skin.h.
//
//   TOvSkinForm fiche(FicheParentePourDialogue(), 1);
//   ...                                          // controls
//   if (fiche.ExecuterModal() == kResultatOk) ...
//
// A form takes the look of forms at creation (AppliquerApparenceFiche: the
// panels' background, the default font); the skin's colours are read where
// the panels paint themselves. Main thread only.
#pragma once

#include "application/skin/gestion_skin.h"
#include "application/messages/message_simple.h"
#include "ui/drawing/skin/skinnable.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fiche.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QDialog>
#include <QFrame>
#include <QTabWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class TOvSkinForm : public TOvCustomForm, public TDelegationSkinnable {
 public:
  // The owner may be null (the main form is then the popup parent); slot:
  // the skin slot (0 or 1).
  explicit TOvSkinForm(QWidget* proprietaire = nullptr, int32_t slotSkin = 1);
  // A form without owner substitution nor popup parent, its caption set
  // after the defaults, so that it wins.
  TOvSkinForm(QWidget* proprietaire, const QString& caption, int32_t slotSkin);
  ~TOvSkinForm() override;

  // Fired with the new skin data each time the holder receives some.
  std::function<void(TOvSkinData*)> OnPostInitSkinData;

  // Shows the form modally; its modal result (2 when closed without one).
  int32_t ExecuterModal();
  // Closes the form with that result (0 does nothing).
  void SetModalResult(int32_t resultat);
  // The last modal result; 0 while none was given.
  int32_t ModalResult() const { return FModalResult; }

  int32_t SlotSkin() const { return FSlotSkin; }
  // The skin manager found at creation; null when none is registered.
  IGestionSkin* GestionSkin() const { return FGestionSkin.get(); }

 protected:
  void done(int resultat) override;
  // Forgets the last modal result, before a show without a modal loop.
  void EffacerModalResult() { FModalResult = 0; }

 private:
  void InitialiserSkin();

  int32_t FSlotSkin;
  int32_t FModalResult = 0;
  IPtr<IGestionSkin> FGestionSkin;
};

// The skinned page control: tabs, the active page, a change event; its
// tabs are TabHeight high (20 at creation, in logical pixels: Qt's own
// scaling makes them 30 device pixels at 150 %).
class TOvPageControl : public QTabWidget {
 public:
  explicit TOvPageControl(QWidget* proprietaire = nullptr);
  // Fired after the active page changed, with its index.
  std::function<void(int32_t)> SurChangement;

  int32_t TabHeight() const { return FTabHeight; }
  void SetTabHeight(int32_t hauteur);
  // A change of scale from m to d: the height scaled from 20, never from
  // the previous value.
  void ChangeScale(int32_t m, int32_t d);

 private:
  int32_t FTabHeight = 20;
};

// The registered skin manager, or null.
IPtr<IGestionSkin> GestionSkinEnregistree();

}  // namespace orvane
