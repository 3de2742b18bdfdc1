// The timetable grid of a new base as the base-file commands ask for it:
// the defaults of the server's country and product, and the grid settings
// dialog on them. The timetable folder implements it; the program entry
// installs it in the interface registry before the console runs.
//
//   IPtr<IParametrageGrilleNouvelleBase> g = TSingletonDictionnaireExtensions::GetExtension<...>();
//   TypeParametresGrilleNouvelleBase p{};
//   g->InitSelonPays(p, PAYS, produit);
//   if (g->EditerParametresGrille(p)) ...
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/services_application/information_application.h"

namespace orvane {

class IParametrageGrilleNouvelleBase : public virtual IInterface {
 public:
  OV_INTERFACE(IParametrageGrilleNouvelleBase, IInterface, "{3559A73B-8FE5-4907-B1AE-3CA1515248B2}")
  // Fills the record with the defaults of that distribution country and product.
  virtual void InitSelonPays(TypeParametresGrilleNouvelleBase& parametres, TypePaysDistribution pays,
                             TypeProduitOrvane produit) = 0;
  // The grid settings dialog on the record; true (the record changed) when validated.
  virtual bool EditerParametresGrille(TypeParametresGrilleNouvelleBase& parametres) = 0;
};

}  // namespace orvane
