// The dynamic options of one administered server as its model gives them:
// the server's option wrappers (owned) and the model they belong to. The
// caller above the console reads, edits and sends them through the
// model's connection (console/options_dynamiques/) and frees the object.
//
//   std::unique_ptr<TGestionOptionsDynamiques> options(modele->CreerGestionOptionsDynamiques());
//   TEditionOptionsDynamiquesServeur edition(options->PrendreWrappers());
//
// Main thread only.
#pragma once

#include "application/parametres/options_wrapper.h"
#include "foundation/base/objet.h"
#include "serialisation/typeinfo/infos_type.h"

#include <memory>
#include <utility>
#include <vector>

namespace orvane {

class TGestionServeurAdministre;

using TypeWrappersOptionsDynamiques = std::vector<std::unique_ptr<TOptionsWrapper>>;

class TGestionOptionsDynamiques : public TObject {
 public:
  TGestionOptionsDynamiques(TGestionServeurAdministre* gestion, TypeWrappersOptionsDynamiques wrappers)
      : FOptionsWrapper(std::move(wrappers)), FGestionServeurAdministre(gestion) {}

  const TypeWrappersOptionsDynamiques& OptionsWrapper() const { return FOptionsWrapper; }
  // Hands the wrappers over; none are left.
  TypeWrappersOptionsDynamiques PrendreWrappers() { return std::exchange(FOptionsWrapper, {}); }
  TGestionServeurAdministre* GestionServeurAdministre() const { return FGestionServeurAdministre; }

 private:
  TypeWrappersOptionsDynamiques FOptionsWrapper;
  TGestionServeurAdministre* FGestionServeurAdministre;
};

}  // namespace orvane

OV_DECRIRE_CLASSE(orvane::TGestionOptionsDynamiques, "TGestionOptionsDynamiques")
