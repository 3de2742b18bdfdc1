/*
 * Moves skin data through the widget tree in two directions. SetOvSkinData pushes it from a
 * container to those inside it, and Init pulls it from an ancestor, then hands it to the same
 * SetOvSkinData so that it spreads further. Children receive the data before the container's own
 * handler fires.
 */
#include "ui/drawing/skin/skinnable.h"

#include "ui/drawing/skin/mise_a_echelle.h"

#include <QWidget>

namespace orvane {

ISkinnable* SkinnableDe(const QWidget* controle) { return dynamic_cast<ISkinnable*>(const_cast<QWidget*>(controle)); }

void TOvCustomSkinnable::SetOvSkinData(TOvSkinData* skinData) {
  // An equal pointer ends the call before a child is visited, so repeating it does not reach
  // children added since.
  if (skinData == FOvSkinData) return;
  FOvSkinData = skinData;
  TOutilSkinnable::PropagerSkinData(FControl, skinData);
  if (skinData && OnInitialiseSkinData) OnInitialiseSkinData(skinData);
}

bool TOvCustomSkinnable::IsInitialized(const TOvCustomSkinnable* holder) {
  if (!holder) return false;
  if (EstEnConception(holder->FControl)) return true;
  return holder->FOvSkinData != nullptr;
}

bool TOvCustomSkinnable::Init() {
  TOvSkinData* trouve = nullptr;
  if (!TOutilSkinnable::TrouverSkinData(FControl, trouve)) return false;
  SetOvSkinData(trouve);
  return true;
}

bool TOvCustomSkinnable::InitSiNecessaire() { return IsInitialized() || Init(); }

void TOvCustomSkinnable::ResetSkinData(bool traiteControleFils) {
  if (traiteControleFils)
    SetOvSkinData(nullptr);
  else
    FOvSkinData = nullptr;
}

int32_t TDelegationSkinnable::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == ISkinnable::IID || iid == IInterface::IID) {
    *objet = static_cast<ISkinnable*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

bool TOutilSkinnable::TrouverSkinData(const QWidget* controle, TOvSkinData*& skinData) {
  skinData = nullptr;
  // Each pass asks the parent of w, so the enclosing window is still asked but nothing above it:
  // for a button in a panel in a form, the panel, then the form.
  for (const QWidget* w = controle; w && !w->isWindow(); w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    ISkinnable* skinnable = SkinnableDe(parent);
    if (skinnable && skinnable->IsInitialized()) {
      // While designing, IsInitialized holds without data, so true can come with a null pointer.
      skinData = skinnable->GetOvSkinData();
      return true;
    }
  }
  return false;
}

void TOutilSkinnable::PropagerSkinData(QWidget* controle, TOvSkinData* skinData) {
  if (!controle) return;
  for (QObject* objet : controle->children()) {
    if (!objet->isWidgetType()) continue;
    auto* enfant = static_cast<QWidget*>(objet);
    if (enfant->isWindow()) continue;
    // Tested before the plain ISkinnable case because EnDestruction lives in the holder.
    if (auto* delegation = dynamic_cast<TDelegationSkinnable*>(enfant)) {
      if (!delegation->Skinnable().EnDestruction) delegation->SetOvSkinData(skinData);
    } else if (ISkinnable* skinnable = SkinnableDe(enfant)) {
      skinnable->SetOvSkinData(skinData);
    } else {
      PropagerSkinData(enfant, skinData);
    }
  }
}

}  // namespace orvane
