/*
 * Defines one mutable global interface pointer, default-initialised at program start-up.
 */
#include "ui/lists/choix_colonne.h"

namespace orvane {

IPtr<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne;

}  // namespace orvane
