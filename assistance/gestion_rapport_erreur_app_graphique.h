// The error-report manager of the graphical programs (registered by the
// console under IGestionRapportErreur) and the program-wide choice of the
// method by which support mail is sent: the console fixes it to the static
// choice with the value 1 when it initialises. The reports themselves and
// the sending come with the assistance subsystem.
//
//   InstallerCreationsAssistance(creations);   // the program entry, before the console runs
//   StrategieApplicativeMethodeEnvoiCA()->Valeur();
//
// Main thread only.
#pragma once

#include "console/creations_services_console.h"
#include "foundation/base/objet_interfacable.h"

#include <cstdint>

namespace orvane {

class TGestionRapportErreurAppGraphique : public TObjetInterfacable, public IGestionRapportErreur {
 public:
  TGestionRapportErreurAppGraphique() : TObjetInterfacable(true) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Chooses the sending method of support mail.
class TCalculateurStrategieApplicativeMethodeEnvoiCA : public TObjetInterfacable {
 public:
  TCalculateurStrategieApplicativeMethodeEnvoiCA() : TObjetInterfacable(true) {}
  virtual int32_t Valeur() = 0;
};

// The fixed choice.
class TCalculateurStrategieApplicativeMethodeEnvoiCAStatique : public TCalculateurStrategieApplicativeMethodeEnvoiCA {
 public:
  explicit TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(int32_t valeur) : FValeur(valeur) {}
  int32_t Valeur() override { return FValeur; }

 private:
  int32_t FValeur;
};

// The program-wide choice (none until installed); installing returns the previous one.
IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> StrategieApplicativeMethodeEnvoiCA();
IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> InstallerStrategieApplicativeMethodeEnvoiCA(
    TCalculateurStrategieApplicativeMethodeEnvoiCA* strategie);

// Sets the console's makers of the error-report manager, of the static
// choice and of the About box's contact directory.
void InstallerCreationsAssistance(TypeCreationsServicesConsole& creations);

}  // namespace orvane
