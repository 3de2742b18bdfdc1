// The exceptions that the file commands of a data server raise across the
// link, and the meta-information of those commands' interface. The program
// declares them at start (DeclarerMetaInfosGestionFichierADistance) so that
// an exception raised by the server comes back with its class, its message
// and its title.
//
//   catch (const EExceptionGFADDemandeEnregistrerSous&) { ...ask for another name... }
//   catch (const EExceptionGestionFichierADistance& e) { Afficher(e.Message(), e.FTitre); }
#pragma once

#include "foundation/base/interface.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/typeinfo/infos_interface.h"

#include <QString>

namespace orvane {

// A failed file command: the message, shown under FTitre.
class EExceptionGestionFichierADistance : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EExceptionGestionFichierADistance, EExceptionSerialisable,
                            "EEXCEPTIONGESTIONFICHIERADISTANCE")
  EExceptionGestionFichierADistance() = default;
  EExceptionGestionFichierADistance(const QString& message, const QString& titre)
      : EExceptionSerialisable(message), FTitre(titre) {}

  // The message, then the title as a string.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FTitre;
};

// The server asks for the base to be saved under another name.
class EExceptionGFADDemandeEnregistrerSous : public EExceptionGestionFichierADistance {
  OV_EXCEPTION_SERIALISABLE(EExceptionGFADDemandeEnregistrerSous, EExceptionGestionFichierADistance,
                            "EEXCEPTIONGFADDEMANDEENREGISTRERSOUS")
  EExceptionGFADDemandeEnregistrerSous() = default;
  EExceptionGFADDemandeEnregistrerSous(const QString& message, const QString& titre)
      : EExceptionGestionFichierADistance(message, titre) {}
};

// The server's file commands: the console holds no implementation, only
// the name under which their meta-information is known.
class IFSFichierCommandes : public virtual IInterface {
 public:
  OV_INTERFACE(IFSFichierCommandes, IInterface, "{E6ADD6D5-013E-48E1-A802-9EACCB18B426}")
};

// Declares both exceptions and "IFSFichierCommandes" (no other accepted name).
void DeclarerMetaInfosGestionFichierADistance();

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IFSFichierCommandes, "IFSFichierCommandes", "FichierCommandes")
