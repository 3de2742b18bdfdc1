// The column display service of a display table: it describes columns by
// name and keeps a store of column settings of its own. The grid holds one
// when a host sets it (nothing in the console does): it saves its layout
// into the service's store when it lets go of the service or of its table,
// and asks it about the columns that a column choice adds. The rest of the
// family (the column chooser's descriptions) comes with the chooser.
#pragma once

#include "foundation/base/interface.h"
#include "ui/lists/persistance_colonnes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

class IUtilitaireAffichageColonneMinimal : public virtual IInterface {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneMinimal, IInterface, "{7E0DE1FF-F664-4E80-AFF5-A6778648A128}")
  // Whether the named column may be edited.
  virtual bool EstEditable(const QString& nom) = 0;
};

class IUtilitaireAffichageColonneStr : public virtual IUtilitaireAffichageColonneMinimal {
 public:
  OV_INTERFACE(IUtilitaireAffichageColonneStr, IUtilitaireAffichageColonneMinimal,
               "{038B8BCB-7667-4DF1-8759-094248CCA9D2}")
  // The printed width of the named column, in millimetres.
  virtual int32_t LargeurMM(const QString& nom) = 0;
  // The service's own store of column settings; false when it has none.
  virtual bool GetPersistance(IPtr<IPersistanceColonnes>& persistance) = 0;
  // The names of the columns the service knows, in its order.
  virtual void GetNomsColonnes(QStringList& noms) = 0;
  // The grid lets go of the service.
  virtual void Liberer() = 0;
};

}  // namespace orvane
