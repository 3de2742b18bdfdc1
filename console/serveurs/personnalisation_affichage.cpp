/*
 * Puts a display record back to its default values and loads the two removal questions from the
 * resource texts, so Init has to run before a product sets its own fields.
 */
#include "console/serveurs/personnalisation_affichage.h"

namespace orvane {

void TypePersonnalisationAffichage::Init() {
  *this = TypePersonnalisationAffichage();
  MessageConfirmationSuppressionServeurSansSWin = SConfirmationSuppressionServeurSansService.Charger();
  MessageConfirmationSuppressionServeurAvecSWin = SConfirmationSuppressionServeurAvecService.Charger();
}

}  // namespace orvane
