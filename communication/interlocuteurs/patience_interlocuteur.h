// The waiting-exchange watcher of calls made at the user's request: while a
// call waits for a server the screen shows the hourglass and, after
// kDelaiAffichagePatience, a wait dialog (a progress of the wait forms)
// that, with interruption, lets the user interrupt every call in progress;
// at once when the wait forms already give the progress a place on screen.
// Each busy period gets a fresh progress, dropped (and its dialog with it)
// when the last exchange ends.
//
//   IPtr<IGestionAttenteMaxInterlocuteur> patience(Creer<TPatienceInterlocuteur>(true));
//   auto fabrique = Creer<TFabriqueInvocateursInterlocuteurs>(32, attente, patience.get());
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/systeme/progression.h"
#include "foundation/systeme/source_compteur.h"

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SAppelInterrompuParUtilisateur, "Appel interrompu sur demande de l'utilisateur");

// How long a busy period shows only the hourglass, in milliseconds.
inline constexpr int64_t kDelaiAffichagePatience = 3000;

class TPatienceInterlocuteur : public TGestionAttenteMaxInterlocuteur {
 public:
  // formesAttente: the wait forms; without them, those registered under
  // IFabriqueProgressionAsync, else forms without windows. The progress
  // factory over them is made here, once.
  explicit TPatienceInterlocuteur(bool avecInterruption, IFabriqueProgressionAsync* formesAttente = nullptr,
                                  TSourceCompteur source = SourceCompteurSysteme());

  // The progress of the busy period; nil when idle.
  IPtr<IProgression> Progression() const { return FProgression; }
  bool AvecInterruption() const { return FAvecInterruption; }

 protected:
  // Hourglass, and a new hidden progress that may be shown after the delay.
  void Demarrer() override;
  // Default cursor; the progress is dropped.
  void Arreter() override;
  // Interrupts at the user's request; otherwise shows the dialog once the
  // delay is over (or at once when the progress already has a place on
  // screen) and AutoriserAffichage agrees.
  void Verifier() override;
  virtual bool AutoriserAffichage() { return true; }

 private:
  int64_t FMomentAffichage = 0;
  IPtr<IFabriqueProgression> FFabrique;
  IPtr<IProgression> FProgression;
  bool FAvecInterruption;
  TSourceCompteur FSource;
};

}  // namespace orvane
