/*
 * Defines the shared chooser creator, which starts empty and must be tested before use.
 */
#include "ui/lists/elements/choix_colonne.h"

namespace orvane {

IPtr<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne;

}  // namespace orvane
