// The execution context as the libraries beneath the application frame see
// it: the kind and identifier of one served instance, from which the
// data-folder service builds the instance's own folder. The application
// frame makes contexts (application/identite/contexte_execution.h).
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The kinds of instance that the data-folder service knows.
enum TypeGenreContexteExecution : uint8_t {
  GCE_Serveur = 0,
  GCE_Planning = 1,
  GCE_Installation = 2,
  // The application's own version folder.
  GCE_VersionApplication = 3,
};

class IContexteExecution : public virtual IInterface {
 public:
  OV_INTERFACE(IContexteExecution, IInterface, "{E6DCE300-4977-43EE-B67C-2FAC5A354AB8}")
  virtual QString Identifiant() = 0;
  // A free text of the owner's; empty at creation.
  virtual QString GetComplement() = 0;
  virtual void SetComplement(const QString& complement) = 0;
  virtual TypeGenreContexteExecution Genre() = 0;
};

}  // namespace orvane
