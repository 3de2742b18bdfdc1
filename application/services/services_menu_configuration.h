// The services that the actions of the Configuration menu act on, each found
// by interface: the holiday file, whether the server offers its e-mail
// profiles, the folder of the configuration files and the network
// diagnostics. An entity gives those it has; a missing one leaves its
// action unable to act (disabled, or hidden for the diagnostics).
//
//   TypeServicesMenuConfiguration s;
//   s.FichierVacances = Interroger<IGestionFichierVacances>(entite);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

namespace orvane {

// The holiday file of the served bases.
class IGestionFichierVacances : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionFichierVacances, IInterface, "{A4C0F17C-7EE0-433A-A321-97D663543B14}")
  // True when an update of the holiday file can be made now.
  virtual bool MiseAJourPossible() = 0;
  virtual void MettreAJourFichierVacances() = 0;
};

// Which e-mail services the server offers.
class IDisponibiliteMessagerie : public virtual IInterface {
 public:
  OV_INTERFACE(IDisponibiliteMessagerie, IInterface, "{89AC6916-DA2D-48DD-A9A9-7E4B2F9A9CF7}")
  virtual bool ServiceProfilsMessagerieDisponible() = 0;
};

// The configuration files of the application.
class IFichiersConfigurationApplication : public virtual IInterface {
 public:
  OV_INTERFACE(IFichiersConfigurationApplication, IInterface, "{476EBFE2-5A62-4CF9-AEEB-10988031D669}")
  // The folder that holds them.
  virtual QString DossierFichiersConfiguration() = 0;
};

// The network diagnostics: it sets the state of its menu entry and runs.
class IDiagnosticConnexionReseau : public virtual IInterface {
 public:
  OV_INTERFACE(IDiagnosticConnexionReseau, IInterface, "{3C38043F-78C8-4FF4-A725-FD459DDD86FE}")
  virtual void EtatAction(bool& actif, bool& visible) = 0;
  virtual void Diagnostiquer() = 0;
};

}  // namespace orvane
