// The installation of the administration pages into the product family's
// server model: the page managers' places (InstallerGestionnairesPages),
// then each page factory's maker into its place
// (console/serveurs/gestion_serveur_administre_tremline.h), which every model reads
// at its construction.
//
//   InstallerPages();   // by the program entry, before the console runs
//
// Main thread only.
#pragma once

namespace orvane {

// Fills the places of the managers and pages that this folder builds; a
// place already filled is replaced.
void InstallerPages();

}  // namespace orvane
