// The hosting files that a server writes for a hosted base, by kind, as the
// hosting contract names them: the file written for each kind and the
// number of elements it holds (TArrayDetailFichierGenereH, five details
// indexed by TypeGenreFichierHebergement).
#pragma once

#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

enum TypeGenreFichierHebergement : uint8_t {
  GFH_Photos,
  GFH_ArchivesCourriers,
  GFH_DocumentsJoints,
  GFH_DocumentsJointsEtablissement,
  GFH_DocumentsJointsEleves,
};
inline constexpr int32_t kNombreGenresFichierHebergement = GFH_DocumentsJointsEleves + 1;

struct TypeDetailFichierGenereH {
  QString NomFichier;
  int32_t NombreElements = 0;
  friend bool operator==(const TypeDetailFichierGenereH&, const TypeDetailFichierGenereH&) = default;
};

struct TArrayDetailFichierGenereH {
  std::array<TypeDetailFichierGenereH, kNombreGenresFichierHebergement> Details{};
  TypeDetailFichierGenereH& operator[](TypeGenreFichierHebergement genre) { return Details[genre]; }
  const TypeDetailFichierGenereH& operator[](TypeGenreFichierHebergement genre) const { return Details[genre]; }
  friend bool operator==(const TArrayDetailFichierGenereH&, const TArrayDetailFichierGenereH&) = default;
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeGenreFichierHebergement, "TypeGenreFichierHebergement", "GFH_Photos",
                       "GFH_ArchivesCourriers", "GFH_DocumentsJoints", "GFH_DocumentsJointsEtablissement",
                       "GFH_DocumentsJointsEleves")
OV_DECRIRE_ENREGISTREMENT(orvane::TypeDetailFichierGenereH, "TypeDetailFichierGenereH",
                          OV_CHAMP(orvane::TypeDetailFichierGenereH, NomFichier),
                          OV_CHAMP(orvane::TypeDetailFichierGenereH, NombreElements))
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TArrayDetailFichierGenereH, "TArrayDetailFichierGenereH",
                            orvane::TypeDetailFichierGenereH,
                            orvane::InfosTypeDe<orvane::TypeGenreFichierHebergement>(), 1)
