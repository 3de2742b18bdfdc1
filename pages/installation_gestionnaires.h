// The installation of the page managers that this folder builds into the
// product family's server model: each manager's maker goes into its place
// (console/serveurs/gestion_serveur_administre_tremline.h), which every model reads
// at its construction. The page factories are installed by ecrans/
// (InstallerPages), which calls this first.
//
//   InstallerGestionnairesPages();
//
// Main thread only.
#pragma once

namespace orvane {

// Fills the places of the managers; a place already filled is replaced.
void InstallerGestionnairesPages();

}  // namespace orvane
