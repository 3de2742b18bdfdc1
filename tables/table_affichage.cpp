/*
 * Forwards the decisions that the display table asks for to its owner, FTableAff. SetTableAff must
 * have run before any of these calls, since the pointer is used without a test. Row contents
 * travel as untyped pointers, which the owner casts back to its record type.
 */
#include "tables/table_affichage.h"

namespace orvane {

bool TXiTableAffListeSelec_::CalculerVisibilite(Cardinal numero) { return FTableAff->CalculerVisibilite(numero); }

bool TXiTableAffListeSelec_::CalculerVisibiliteArticle(Cardinal /*numero*/, const void* contenu) {
  return FTableAff->RelaisCalculerVisibiliteArticle(contenu);
}

int32_t TXiTableAffListeSelec_::ComparerPourTri(const void* contenu1, const void* contenu2) {
  return FTableAff->RelaisComparerPourTri(contenu1, contenu2);
}

bool TXiTableAffListeSelec_::EstDeployable(Cardinal numero, const void* contenu) {
  return FTableAff->RelaisEstDeployable(numero, contenu);
}

void TXiTableAffListeSelec_::SurDeploiementArticle(Cardinal numero, const void* contenu, bool deployer) {
  FTableAff->RelaisSurDeploiementArticle(numero, contenu, deployer);
}

bool TXiTableAffListeSelec_::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  infos = TypeInfoCumul();
  return FTableAff->GetInfosCumul(numero, infos);
}

bool TXiTableAffListeSelec_::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  // The owner's ToutDeployer has no selection outputs, so they are reset here: the caller is told
  // of no selection change.
  changerSelection = false;
  numeros.clear();
  return FTableAff->ToutDeployer(deployer);
}

bool TXiTableAffListeSelec_::ToutEstDeploye() { return FTableAff->RelaisToutEstDeploye(); }

}  // namespace orvane
