// A wait the user can leave, over another wait: from its creation to
// Terminer a wait box shows the title with "Interrompre" (Escape does the
// same); every Attendre then ends as soon as the user interrupts, with
// EAbort "Opération interrompue par l'utilisateur.", and so does every later
// Attendre. The box goes at the interruption, before the caller winds down
// what it waited for. The inner wait keeps serving the events and the
// wake-ups.
//
//   IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(FAttente.get(), titre);
//   try {
//     gestionnaire = CreerGestionnaireMethodeEnvoiEMail(attente.get());   // waits through it
//     ...
//   } catch (const EAbort&) { ... }
//   attente->Terminer();
//
// Main thread only, like the inner wait; Reveiller from any thread.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/progression.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SOperationInterrompueUtilisateur, "Opération interrompue par l'utilisateur.");

class TAttenteInterruptible : public TObjetInterfacable, public IAttente {
 public:
  // The longest time between two looks at the box while waiting (ms).
  static constexpr int64_t kIntervalleMs = 100;

  // Frees itself at its last release; the box shows at once.
  TAttenteInterruptible(IAttente* interieure, const QString& titre);
  ~TAttenteInterruptible() override;

  // Without an inner wait there is none to wake, and Attendre fails its assertion.
  void Reveiller(TThread* thread) override {
    if (FInterieure) FInterieure->Reveiller(thread);
  }
  void Attendre(IConditionFinDAttente* conditionParam, int64_t intervalle) override;
  bool AttenteEnCours() override { return FInterieure->AttenteEnCours(); }
  void* DesactiverFenetres() override { return FInterieure->DesactiverFenetres(); }
  void ReactiverFenetres(void* liste) override { FInterieure->ReactiverFenetres(liste); }

  // Whether the user interrupted, looking at the box first.
  bool Interrompue();
  // The box goes; the waits that follow are the inner wait's alone.
  void Terminer();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IAttente> FInterieure;
  IPtr<IProgression> FProgression;
  bool FInterrompue = false;
};

}  // namespace orvane
