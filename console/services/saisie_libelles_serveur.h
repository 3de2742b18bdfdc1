// The dialog that renames an administered server, as the server model
// reaches it: the console's screens register theirs
// (console/ecrans/fiche_saisie_libelles_serveur.h); tests register one that
// answers from a script.
//
//   IPtr<ISaisieLibellesServeur> saisie;
//   QString nom = FNom, descriptif = FDescriptif;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(saisie) && saisie->SaisirLibelles(nom, descriptif)) ...
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

#include <QString>

namespace orvane {

class ISaisieLibellesServeur : public virtual IInterface {
 public:
  OV_INTERFACE(ISaisieLibellesServeur, IInterface, "{4606A9C3-AC82-4ACC-A6B4-711F5460F781}")
  // Shows the dialog filled with the two texts; true with the texts as
  // typed (not trimmed) when the user validated, false with both unchanged
  // otherwise.
  virtual bool SaisirLibelles(QString& nom, QString& descriptif) = 0;
};

}  // namespace orvane
