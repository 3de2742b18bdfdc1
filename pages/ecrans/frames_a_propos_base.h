// The frames of the about-the-base dialog that the timetable tools make:
// the history of the base's operations (with a title), the structure of its
// grid and its main counts. The timetable's screens register a maker in the
// interface registry; without one the dialog leaves their places empty.
//
//   IPtr<IFabriqueFramesAProposBase> f;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(f)) f->CreerFrameInformationBase(panneau, gestion, titre);
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/services_application/information_application.h"
#include "pages/bases/gestion_a_propos_base.h"

#include <QString>

class QWidget;

namespace orvane {

class IFabriqueFramesAProposBase : public virtual IInterface {
 public:
  OV_INTERFACE(IFabriqueFramesAProposBase, IInterface, "{8C3E5A1D-2F64-4B7E-9A0C-51D8E2B7F46A}")
  // Each frame is owned by the parent and reads the interface it is given
  // while it lives.
  virtual QWidget* CreerFrameInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                             const QString& titre) = 0;
  virtual QWidget* CreerFrameInfoStructureGrille(QWidget* parent, IGestionAProposBaseTremline* gestion) = 0;
  virtual QWidget* CreerFrameDonneesQuantitatives(QWidget* parent, IFournisseurDonneesQuantitativesBaseKel* donnees,
                                                  IInformationApplication* application) = 0;
};

}  // namespace orvane
