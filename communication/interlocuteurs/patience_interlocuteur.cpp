/*
 * Ties the hourglass and the wait dialog to a busy period. Demarrer sets the display time and
 * makes a hidden progress, Verifier polls it for an interruption or for the moment to show it, and
 * Arreter drops it. FProgression links the three: nil means idle, and Verifier then does nothing.
 */
#include "communication/interlocuteurs/patience_interlocuteur.h"

#include "communication/interlocuteurs/curseur_ecran.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <utility>

namespace orvane {

namespace {

IPtr<IFabriqueProgressionAsync> FormesAttente(IFabriqueProgressionAsync* donnees) {
  if (donnees) return IPtr<IFabriqueProgressionAsync>(donnees);
  IPtr<IFabriqueProgressionAsync> enregistrees;
  if (TSingletonDictionnaireExtensions::TryGetExtension(enregistrees) && enregistrees) return enregistrees;
  return IPtr<IFabriqueProgressionAsync>(Creer<TFabriqueProgressionAsyncSansFenetre>());
}

}  // namespace

// The factory gets source before it is moved, because FFabrique is declared before FSource; with
// the members the other way round it would get a moved-from source.
TPatienceInterlocuteur::TPatienceInterlocuteur(bool avecInterruption, IFabriqueProgressionAsync* formesAttente,
                                               TSourceCompteur source)
    : FFabrique(CreerFabriqueProgression(FormesAttente(formesAttente).get(), source)),
      FAvecInterruption(avecInterruption),
      FSource(std::move(source)) {}

void TPatienceInterlocuteur::Demarrer() {
  TGestionAttenteMaxInterlocuteur::Demarrer();
  FMomentAffichage = FSource() + kDelaiAffichagePatience;
  FProgression = FFabrique->CreerProgression(
      FAvecInterruption ? TOvPatienceOptions(OvPOAvecInterruption | OvPOInfinie) : TOvPatienceOptions(OvPOInfinie),
      QString());
  DefinirCurseurEcran(kCurseurSablier);
}

void TPatienceInterlocuteur::Arreter() {
  TGestionAttenteMaxInterlocuteur::Arreter();
  DefinirCurseurEcran(kCurseurDefaut);
  FProgression = nullptr;
}

void TPatienceInterlocuteur::Verifier() {
  if (!FProgression) return;
  if (FProgression->Interruption()) {
    Interrompre(SAppelInterrompuParUtilisateur.Charger());
    return;
  }
  if (FProgression->EstAffichee()) return;
  // A progress that already has its place on screen (a wait box of the
  // caller that offers the interruption) shows at once.
  const bool temps = FMomentAffichage < FSource() || !FProgression->GetScreenRect().isEmpty();
  // With a counter of 10000 at the start, the dialog stays hidden up to and including 13000.
  // AutoriserAffichage is asked only once the time test passes.
  if (temps && AutoriserAffichage()) FProgression->Afficher();
}

}  // namespace orvane
