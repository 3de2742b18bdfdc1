// Service descriptions built from interface type information: the GUID and
// name of an interface, its methods in slot order and, for each method, its
// parameters with the serialiser that each parameter type calls for. The
// communication layer, the update-service client and the console core
// describe the interfaces that they call or multicast this way; the
// interfaces come from contract files (tools/contrats), whose generator
// writes their descriptions (infos_interface.h).
//
//   IPtr<IInfoServiceInvocable> d = Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IMonService>());
//   d->GetMethode(3)->Nom();   // the first method after QueryInterface, _AddRef, _Release
//
// The same rules turn a type into a serialiser wherever one is derived from a
// type: record fields and array elements (SerialisateurDeType).
#pragma once

#include "foundation/base/textes_ressources.h"
#include "serialisation/services_invocables/info_parametre.h"
#include "serialisation/services_invocables/info_service.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"
#include "serialisation/typeinfo/infos_interface.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SInterfaceSansRTTI, "L'interface %s n'a pas de RTTI.");
OV_TEXTE_RESSOURCE(STypeInterdit, "Type interdit dans une structure de ce genre");
OV_TEXTE_RESSOURCE(STypeContenantLuiMeme, "Le type %s se contient lui-même.");
OV_TEXTE_RESSOURCE(SParametreNonTransmissible,
                   "La méthode %s ne peut pas être décrite : le type du paramètre %s n'a pas de sérialisateur.");

// The description of an interface type, counted and freed on its last
// release; the interface's and each method's security options are those
// that its contract states. Raises "L'interface %s n'a pas de RTTI." (unit.name) when the
// interface carries no method information, and refuses a method one of whose
// parameter or result types has no serialiser (SParametreNonTransmissible).
class TInfoServiceInvocableAuto : public TInfoServiceInvocable {
 public:
  explicit TInfoServiceInvocableAuto(const TInfosInterface* infos);
};

using TListeTypesInterdits = std::vector<const TInfosType*>;

// The serialiser of a type, nil for a type that has none (class references,
// records without fields, arrays of undescribed elements, an unknown type).
// A type of typesInterdits fails "Type interdit dans une structure de ce
// genre", and so does any type nested in this one; a type that contains
// itself (a record holding an array of itself) fails "Le type %s se contient
// lui-même." instead of being described without end.
IPtr<ISerialisateurParametre> SerialisateurDeType(const TInfosType* type, const TListeTypesInterdits& typesInterdits);

// The serialiser of an open array of the element type (nil when the element
// type has none).
IPtr<ISerialisateurParametre> SerialisateurDeTableauOuvert(const TInfosType* element);

// Fills one parameter: its name, its serialiser (nil when its type has none)
// and its declared modes, from the declared flags (DrapeauxParametre):
//   none -> [mpEntrant]; exactly dpAdresse -> [mpEntrant, mpSortant];
//   dpVar -> [mpEntrant, mpSortant, mpParReference];
//   dpConst with dpTableauOuvert or a floating-point type -> [mpEntrant];
//   dpConst otherwise -> [mpEntrant, mpParReference]; dpOut -> [mpSortant, mpParReference];
//   anything else -> none (the parameter travels in neither direction);
// tested in that order; a set type adds mpRegles32En64.
void InitialiserParametre(TInfoParametreServiceInvocable* parametre, const QString& nom, uint8_t drapeaux,
                          const TInfosType* type);

// One field of a record as the builder reads it.
struct TypeInfoChampEnregistement {
  const TInfosType* PtrInfoChamp = nullptr;
  int32_t Offset = 0;
  QString Nom;
};
using TypeInfoChampsEnregistement = std::vector<TypeInfoChampEnregistement>;

struct TypeInfoEnregistrement {
  int32_t TailleTotale = 0;
  TypeInfoChampsEnregistement InfoChamps;
};

// The size and fields of a record type, in declaration order.
TypeInfoEnregistrement LireInfoEnregistrement(const TInfosType* typeRecord);

}  // namespace orvane
