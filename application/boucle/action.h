// An action as the code without widgets sees it: a caption, an enabled and
// a visible state, a group index, the elevation-shield flag, and two
// handlers, one that updates the state and one that carries the action
// out. The screens bind it to a QAction (the shown caption and states, a
// trigger calling Executer, an update before each showing calling
// MettreAJour).
//
//   auto action = std::make_unique<TAction>(42);
//   action->SurMiseAJour = [this](TAction* a) { a->SetActive(EstDisponible()); };
//   action->SurExecution = [this](TAction*) { Arreter(); };
//   action->MettreAJour();
//   if (action->Active()) action->Executer();
//
// Main thread only.
#pragma once

#include "foundation/base/objet.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class TAction : public TObject {
 public:
  using TypeGestionnaire = std::function<void(TAction* emetteur)>;

  explicit TAction(int32_t indexGroupe) : FIndexGroupe(indexGroupe) {}

  // Calls the update handler, when there is one.
  void MettreAJour() {
    if (SurMiseAJour) SurMiseAJour(this);
  }
  // Calls the execute handler when the action is enabled; true when it was
  // called. What the handler raises comes out.
  bool Executer() {
    if (!FActive || !SurExecution) return false;
    SurExecution(this);
    return true;
  }

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& caption) { FCaption = caption; }
  bool Active() const { return FActive; }
  void SetActive(bool active) { FActive = active; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible) { FVisible = visible; }
  int32_t IndexGroupe() const { return FIndexGroupe; }
  // The action needs the system administrator's rights.
  bool Bouclier() const { return FBouclier; }
  void SetBouclier(bool bouclier) { FBouclier = bouclier; }

  TypeGestionnaire SurMiseAJour;
  TypeGestionnaire SurExecution;

 private:
  QString FCaption;
  bool FActive = true;
  bool FVisible = true;
  int32_t FIndexGroupe;
  bool FBouclier = false;
};

}  // namespace orvane
