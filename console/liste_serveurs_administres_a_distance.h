// The list of remote servers that the console administers, kept as the
// section LISTESERVEURSADMINADISTANCE of the console's own settings file,
// and its remote-list mode switch (the element ACTIVE of that section,
// "true" exactly). This first form reads the switch only; the entries
// come with the list's own editing.
//
//   IPtr<IListeServeursAdministresADistance> liste =
//       Creer<TListeServeursAdministresADistance>(fichierConsole, traitements, portsInterdits);
//   if (liste->GetModeDistant()) ...
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <cstdint>
#include <vector>

namespace orvane {

class IGestionTraitementDiffere;
class IPersistanceParametresApplicatif;

inline constexpr char16_t kSectionListeServeursADistance[] = u"LISTESERVEURSADMINADISTANCE";

class IListeServeursAdministresADistance : public virtual IInterface {
 public:
  OV_INTERFACE(IListeServeursAdministresADistance, IInterface, "{375DB9FC-994A-450B-ABFD-84B831EA04AC}")
  // The remote-list mode switch.
  virtual bool GetModeDistant() = 0;
};

class TListeServeursAdministresADistance : public TObjetInterfacable, public IListeServeursAdministresADistance {
 public:
  // Reads the section at once (a missing section leaves the mode off).
  TListeServeursAdministresADistance(IPersistanceParametresApplicatif* persistance,
                                     IGestionTraitementDiffere* traitements, std::vector<uint16_t> portsInterdits);
  ~TListeServeursAdministresADistance() override;

  bool GetModeDistant() override { return FModeDistant; }
  const std::vector<uint16_t>& PortsInterdits() const { return FPortsInterdits; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IPersistanceParametresApplicatif> FPersistance;
  IPtr<IGestionTraitementDiffere> FTraitements;
  std::vector<uint16_t> FPortsInterdits;
  bool FModeDistant = false;
};

}  // namespace orvane
