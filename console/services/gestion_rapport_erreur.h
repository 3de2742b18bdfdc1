// The error-report manager of the graphical programs, made by the
// assistance folder above the console and registered by the console under
// IGestionRapportErreur: the main loop hands it the exceptions that escape
// an event handler, and the screens subscribe providers that add what the
// report tells of them.
//
//   gestion->AbonnerFournisseur(fournisseur);    // "AffichageCourant": the current screen
//   gestion->TraiterException(nullptr, e);
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet.h"

#include <QMap>
#include <QString>

#include <exception>

namespace orvane {

// Adds named texts to the dictionary being filled for one report
// ("AffichageCourant": the screen or page current when the error came).
class IFournisseurInformationsRapportErreur : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurInformationsRapportErreur, IInterface, "{D7CD4D6D-E507-472E-A3E6-D7ACBDB91C2F}")
  virtual void AjouterInformations(QMap<QString, QString>& informations) = 0;
};

class IGestionRapportErreur : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionRapportErreur, IInterface, "{7910B3FD-17AA-4BCD-8508-0893E635466F}")
  // Handles one exception that no one handled: ignored, shown, or offered
  // for a report.
  virtual void TraiterException(TObject* emetteur, const std::exception& e) = 0;
  // Adds a provider at the end of the list; the reports ask them in order.
  virtual void AbonnerFournisseur(IFournisseurInformationsRapportErreur* fournisseur) = 0;
  virtual void DesabonnerFournisseur(IFournisseurInformationsRapportErreur* fournisseur) = 0;
};

}  // namespace orvane
