// Annex data of service calls: the few values (login token, languages) that
// travel beside the arguments of every call. A connection holds an annex-data
// manager, read from its server, that writes them into each call sent and
// reads them from each call received; reading gives a backend transaction,
// begun before the call is served and ended after it. The managers are
// serialisable objects called on this side only, so these interfaces are
// declared here directly rather than in a contract file: their operations
// take the link's formatter.
#pragma once

#include "foundation/base/interface.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/typeinfo/infos_interface.h"

#include <QStringList>

#include <cstdint>

namespace orvane {

class ITransactionBackendServices : public virtual IInterface {
 public:
  OV_INTERFACE(ITransactionBackendServices, IInterface, "{64581BE2-A6FB-4FC4-ADB0-9FC845844877}")
  // Begins, before the call is served; trace, when given, receives a line.
  virtual void Debuter(QStringList* trace) = 0;
  // Ends, after the call was served.
  virtual void Terminer() = 0;
};

class IGestionDonneesAnnexes : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionDonneesAnnexes, IInterface, "{92CBCDB6-8F4A-44B7-BB23-2BEBB36FE65E}")
  // Writes the annex data of a call being sent.
  virtual void EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) = 0;
  // Reads the annex data of a call received; nil when the call needs no transaction.
  virtual IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) = 0;
};

// What holds the annex-data manager of a connection (its interlocutor), for
// the services that need it later than when they are made.
class IAvecGestionDonneesAnnexes : public virtual IInterface {
 public:
  OV_INTERFACE(IAvecGestionDonneesAnnexes, IInterface, "{0BDA7A6E-2B6E-4208-A019-27EE840B9205}")
  // Nil when there is none.
  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
};

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IGestionDonneesAnnexes, "IGestionDonneesAnnexes", "GestionDonneesAnnexes")
