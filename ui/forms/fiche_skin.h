// The skinned form, frame and panel: the bases of every dialog, page and
// panel of the console. A form is created on an owner with a skin slot and
// takes the registered skin manager (IGestionSkin) when there is one; shown
// modally it answers its modal result: 1 (kResultatOk) or 2
// (kResultatAnnuler, also when the user closes the window). Setting the
// modal result closes it.
//
//   TOvSkinForm fiche(FicheParentePourDialogue(), 1);
//   ...                                          // controls
//   if (fiche.ExecuterModal() == kResultatOk) ...
//
// For now they keep the platform's own style; the skin data are kept for
// the look that comes later. Main thread only.
#pragma once

#include "application/gestion_skin.h"
#include "application/message_simple.h"

#include <QDialog>
#include <QFrame>

#include <cstdint>

namespace orvane {

class TOvSkinForm : public QDialog {
 public:
  // The owner may be null; slot: the skin slot (0 or 1).
  explicit TOvSkinForm(QWidget* proprietaire = nullptr, int32_t slotSkin = 0);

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

 private:
  int32_t FSlotSkin;
  int32_t FModalResult = 0;
  IPtr<IGestionSkin> FGestionSkin;
};

// The skinned frame: base of pages, banners and list frames.
class TOvSkinFrame : public QFrame {
 public:
  // skin: the skin data attached at once (may be null: the registered manager's).
  explicit TOvSkinFrame(QWidget* proprietaire = nullptr, IGestionSkin* skin = nullptr);
  IGestionSkin* GestionSkin() const { return FGestionSkin.get(); }

 private:
  IPtr<IGestionSkin> FGestionSkin;
};

// The skinned panel: a plain frame of a form.
class TOvSkinPanel : public QFrame {
 public:
  explicit TOvSkinPanel(QWidget* proprietaire = nullptr);
};

// The registered skin manager, or null.
IPtr<IGestionSkin> GestionSkinEnregistree();

}  // namespace orvane
