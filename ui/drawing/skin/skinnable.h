// The skin holders: every skinnable container (skinned form, frame, panel,
// flow and grid panels, the HTML viewer) owns a TOvCustomSkinnable and
// answers ISkinnable through it (TDelegationSkinnable). The holder keeps
// the container's skin data (not owned: the skin manager's), fires the
// container's initialisation handler, and spreads the skin data to the
// skinnable containers inside it: TOutilSkinnable walks through plain
// widgets and stops at each skinnable one, which spreads further below
// itself. A container dropped into a skinned one takes its skin data when
// it gets its parent (InitSiNecessaire).
//
//   class TMonPanneau : public QFrame, public TDelegationSkinnable {
//     TMonPanneau(QWidget* parent) : QFrame(parent), TDelegationSkinnable(this) {}
//   };
//   skin->AppliquerSkin(fiche, 0);   // the form and its skinnable children
//
// Widgets answer ISkinnable without reference counting: their parent owns
// them. Main thread only.
#pragma once

#include "application/skin/gestion_skin.h"

class QWidget;

namespace orvane {

class TOvCustomSkinnable {
 public:
  // The container that owns the holder (not owned).
  explicit TOvCustomSkinnable(QWidget* controle) : FControl(controle) {}

  TOvSkinData* GetOvSkinData() const { return FOvSkinData; }
  // Stores the skin data (nothing when unchanged), spreads it to the
  // container's skinnable children, then fires the handler for non-null data.
  void SetOvSkinData(TOvSkinData* skinData);
  // False for a null holder; true while designing; else whether skin data
  // is attached.
  static bool IsInitialized(const TOvCustomSkinnable* holder);
  bool IsInitialized() const { return IsInitialized(this); }
  // Takes the skin data of the nearest initialised skinnable ancestor;
  // whether one was found.
  bool Init();
  // Init unless initialised.
  bool InitSiNecessaire();
  // true: null to the container and its children; false: the field only.
  // The handler is not fired for null.
  void ResetSkinData(bool traiteControleFils);

  TEventInitSkinData OnInitialiseSkinData;
  bool UseSkinFont = true;
  QWidget* Control() const { return FControl; }
  // Set when the container's destruction begins: the walks skip it.
  bool EnDestruction = false;

 private:
  TOvSkinData* FOvSkinData = nullptr;
  QWidget* FControl;
};

// ISkinnable answered by a widget through its holder.
class TDelegationSkinnable : public ISkinnable {
 public:
  explicit TDelegationSkinnable(QWidget* controle) : FSkinnable(controle) {}
  virtual ~TDelegationSkinnable() = default;

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  TOvSkinData* GetOvSkinData() override { return FSkinnable.GetOvSkinData(); }
  void SetOvSkinData(TOvSkinData* skinData) override { FSkinnable.SetOvSkinData(skinData); }
  bool IsInitialized() override { return FSkinnable.IsInitialized(); }
  TEventInitSkinData GetOnInitialiseSkinData() override { return FSkinnable.OnInitialiseSkinData; }
  void SetOnInitialiseSkinData(const TEventInitSkinData& eventInitSkinData) override {
    FSkinnable.OnInitialiseSkinData = eventInitSkinData;
  }
  bool GetUseSkinFont() override { return FSkinnable.UseSkinFont; }
  void SetUseSkinFont(bool useSkinFont) override { FSkinnable.UseSkinFont = useSkinFont; }
  void ResetSkinData(bool traiteControleFils) override { FSkinnable.ResetSkinData(traiteControleFils); }

  TOvCustomSkinnable& Skinnable() { return FSkinnable; }
  const TOvCustomSkinnable& Skinnable() const { return FSkinnable; }

 protected:
  // Called first in the container's destructor.
  void MarquerDestruction() { FSkinnable.EnDestruction = true; }

 private:
  TOvCustomSkinnable FSkinnable;
};

class TOutilSkinnable {
 public:
  TOutilSkinnable() = delete;
  // Up the parent chain (not past a window): true and the skin data of the
  // first initialised skinnable ancestor; false and null at the top.
  static bool TrouverSkinData(const QWidget* controle, TOvSkinData*& skinData);
  // Gives the skin data to each skinnable child (not being destroyed), in
  // order, and walks through the other children; windows are left alone.
  static void PropagerSkinData(QWidget* controle, TOvSkinData* skinData);
};

// The widget's ISkinnable, or null.
ISkinnable* SkinnableDe(const QWidget* controle);

}  // namespace orvane
