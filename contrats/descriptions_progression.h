// The type descriptions of the progress types that foundation/ declares by
// hand, below the serialisation layer: the options of a progress and the
// synchronous progress factory. fabrique_progression.contrat names them; the
// factory travels only as a parameter, turned into its asynchronous form by
// its serialiser (communication/interlocuteurs/serialisateur_fabrique_progression.h).
#pragma once

#include "foundation/services_application/fabrique_progression.h"
#include "foundation/systeme/progression.h"
#include "serialisation/typeinfo/infos_interface.h"
#include "serialisation/typeinfo/infos_type.h"

#include <bit>
#include <string_view>

namespace orvane {

// The members of TOvPatienceOptions by rank: member i is the option of value 1 << i.
inline constexpr std::string_view NomsOptionsPatience[] = {"OvPOAvecInterruption",
                                                           "OvPOInfinie",
                                                           "OvPODecroissant",
                                                           "OvPOInfoSecondaire",
                                                           "OvPOPourcentageProgression",
                                                           "OvPOChiffreProgression",
                                                           "OvPOAfficherRestant",
                                                           "OvPOForcerProcessMessage"};
inline constexpr TInfosType InfosOptionPatience{.genre = TypeGenre::Enumeration,
                                                .nom = "TOvPatienceOption",
                                                .taille = 1,
                                                .ordinal = TypeOrdinal::U8,
                                                .plusBasse = 0,
                                                .plusHaute = 7,
                                                .noms = NomsOptionsPatience};

static_assert(OvPOAvecInterruption == 1 && OvPOForcerProcessMessage == 1 << 7);
// The set's bits are the first byte of the QFlags, where bit i is member i:
// formatters and frames read and write that byte alone (a set of eight
// members takes one byte), and its other bytes stay zero.
static_assert(std::endian::native == std::endian::little);

template <>
struct TDescriptionType<TOvPatienceOptions> {
  static constexpr TInfosType Infos{.genre = TypeGenre::Ensemble,
                                    .nom = "TOvPatienceOptions",
                                    .taille = sizeof(TOvPatienceOptions),
                                    .element = &InfosOptionPatience};
};

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IFabriqueProgression, "IFabriqueProgression", "FabriqueProgression")
