// The skinned form, frame and panels: the bases of every dialog, page and
// panel of the console. A form (a base form, fiche.h) is created on an
// owner with a skin slot (0 or 1, 1 by default) and takes that slot's skin
// data from the registered skin manager (IGestionSkin) when there is one;
// a form built without owner substitution takes its caption after its
// defaults (CreateNewAvecSkin); shown modally it answers its modal
// result: 1 (kResultatOk) or 2 (kResultatAnnuler, also when the user closes
// the window). Setting the modal result closes it. A frame made through
// CreateAvecSkinData gets its skin data at once, then its creation event and
// its post-skin event run, in that order, once it is fully built.
//
//   TOvSkinForm fiche(FicheParentePourDialogue(), 1);
//   ...                                          // controls
//   if (fiche.ExecuterModal() == kResultatOk) ...
//
//   auto* page = TOvSkinFrame::CreateAvecSkinData<TMaPage>(parent, skin->GetSkinData(0));
//
// A form takes the look of forms at creation (AppliquerApparenceFiche: the
// panels' background, the default font); the skin's colours are read where
// the panels paint themselves. Main thread only.
#pragma once

#include "application/gestion_skin.h"
#include "application/message_simple.h"
#include "ui/drawing/skinnable.h"
#include "ui/forms/fiche.h"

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

// The skinned frame: base of pages, banners and list frames. Without skin
// data of its own it takes that of its nearest skinned ancestor when it
// gets a parent.
class TOvSkinFrame : public QFrame, public TDelegationSkinnable {
 public:
  // skin: the manager to take skin data from (may be null: the registered one's).
  explicit TOvSkinFrame(QWidget* proprietaire = nullptr, IGestionSkin* skin = nullptr);
  ~TOvSkinFrame() override;
  IGestionSkin* GestionSkin() const { return FGestionSkin.get(); }

  // Fired once the frame is built (after its constructor), then after its skin data.
  std::function<void()> SurCreation;
  std::function<void()> SurApresSkin;

  // Builds a frame of that class with the skin data, then fires its
  // creation and post-skin events.
  template <typename T, typename... Arguments>
  static T* CreateAvecSkinData(QWidget* proprietaire, TOvSkinData* skinData, Arguments&&... arguments) {
    auto* frame = new T(proprietaire, std::forward<Arguments>(arguments)...);
    frame->SetOvSkinData(skinData);
    frame->TerminerCreation();
    return frame;
  }
  // The end of the construction: the creation hook and event, then the post-skin ones.
  void TerminerCreation();

 protected:
  // Hooks of a descendant, before the events.
  virtual void ApresCreation() {}
  virtual void ApresSkin() {}
  bool event(QEvent* evenement) override;

 private:
  IPtr<IGestionSkin> FGestionSkin;
};

// The skinned panel: a frame of a form painted in the panels' background;
// it takes the skin data of its nearest skinned ancestor when it gets a parent.
class TOvSkinPanel : public QFrame, public TDelegationSkinnable {
 public:
  explicit TOvSkinPanel(QWidget* proprietaire = nullptr);
  ~TOvSkinPanel() override;

 protected:
  bool event(QEvent* evenement) override;
};

// The skinned page control: tabs, the active page, a change event.
class TOvPageControl : public QTabWidget {
 public:
  explicit TOvPageControl(QWidget* proprietaire = nullptr);
  // Fired after the active page changed, with its index.
  std::function<void(int32_t)> SurChangement;
};

// The registered skin manager, or null.
IPtr<IGestionSkin> GestionSkinEnregistree();

}  // namespace orvane
