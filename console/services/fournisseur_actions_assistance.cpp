#include "console/services/fournisseur_actions_assistance.h"

#include "foundation/systeme/processus.h"

namespace orvane {

namespace {

// The show mode of a maximised window.
constexpr TypeAffichage kAffichageMaximise = 3;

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

TypeOuvertureFicheAssistance InstallerOuvertureFicheAssistance(TypeOuvertureFicheAssistance AOuverture) {
  return std::exchange(OuvertureInstallee(), std::move(AOuverture));
}

void OuvrirFicheAssistance(IFournisseurActionsAssistance* AFournisseur) {
  if (AFournisseur && OuvertureInstallee()) OuvertureInstallee()(AFournisseur);
}

TypeFabriqueFournisseurAssistance InstallerFabriqueFournisseurAssistance(TypeFabriqueFournisseurAssistance AFabrique) {
  return std::exchange(FabriqueInstallee(), std::move(AFabrique));
}

IPtr<IFournisseurActionsAssistance> CreerFournisseurAssistance(TEntiteAdministrable* AEntite,
                                                               const QString& ANomImageEntete, bool AListeServeurs) {
  return FabriqueInstallee() ? FabriqueInstallee()(AEntite, ANomImageEntete, AListeServeurs) : nullptr;
}

}  // namespace orvane
