/*
 * Keeps two replaceable callbacks, one that shows the assistance window and one that makes a
 * provider. Each installer swaps its callback in and returns the former one, so a caller can put
 * it back later. The opener and the maker use whatever is installed at the time of the call, and
 * an empty slot gives no window or a null provider.
 */
#include "console/services/fournisseur_actions_assistance.h"

#include "foundation/systeme/processus.h"

namespace orvane {

namespace {

// The show mode of a maximised window.
constexpr TypeAffichage kAffichageMaximise = 3;

// A function-local static is built on first use, so installing works even during another file's
// static initialisation.
TypeOuvertureFicheAssistance& OuvertureInstallee() {
  static TypeOuvertureFicheAssistance ouverture;
  return ouverture;
}

TypeFabriqueFournisseurAssistance& FabriqueInstallee() {
  static TypeFabriqueFournisseurAssistance fabrique;
  return fabrique;
}

}  // namespace

void TActionQuestion::Execute() { LancerProcessus(FUrl, {}, QString(), u"open"_qs, false, kAffichageMaximise, true); }

TypeOuvertureFicheAssistance InstallerOuvertureFicheAssistance(TypeOuvertureFicheAssistance ouverture) {
  return std::exchange(OuvertureInstallee(), std::move(ouverture));
}

void OuvrirFicheAssistance(IFournisseurActionsAssistance* fournisseur) {
  if (fournisseur && OuvertureInstallee()) OuvertureInstallee()(fournisseur);
}

TypeFabriqueFournisseurAssistance InstallerFabriqueFournisseurAssistance(TypeFabriqueFournisseurAssistance fabrique) {
  return std::exchange(FabriqueInstallee(), std::move(fabrique));
}

IPtr<IFournisseurActionsAssistance> CreerFournisseurAssistance(TEntiteAdministrable* entite,
                                                               const QString& nomImageEntete, bool listeServeurs) {
  return FabriqueInstallee() ? FabriqueInstallee()(entite, nomImageEntete, listeServeurs) : nullptr;
}

}  // namespace orvane
