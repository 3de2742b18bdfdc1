// The columns of the connected-users list and the texts that a row shows in
// them (TypeStrAfficheUtilisateurConnecte: one text per column, a static
// array indexed by the column). A row of the server's information service
// carries that array; the console computes its texts, whatever came.
//
//   TypeStrAfficheUtilisateurConnecte textes;
//   textes[TypeColonneUtilisateurConnecte::TCUC_Poste] = u"POSTE-12"_qs;
#pragma once

#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane {

enum class TypeColonneUtilisateurConnecte : uint8_t {
  TCUC_Poste,
  TCUC_NomUtil,
  TCUC_Base,
  TCUC_Mode,
  TCUC_EtatCnx,
  TCUC_DureeCnx,
  TCUC_Appli,
};
inline constexpr size_t kNombreColonnesUtilisateurConnecte = 7;

struct TypeStrAfficheUtilisateurConnecte {
  std::array<QString, kNombreColonnesUtilisateurConnecte> Textes{};

  QString& operator[](TypeColonneUtilisateurConnecte c) { return Textes[static_cast<size_t>(c)]; }
  const QString& operator[](TypeColonneUtilisateurConnecte c) const { return Textes[static_cast<size_t>(c)]; }
  friend bool operator==(const TypeStrAfficheUtilisateurConnecte&, const TypeStrAfficheUtilisateurConnecte&) = default;
};
static_assert(sizeof(TypeStrAfficheUtilisateurConnecte) == kNombreColonnesUtilisateurConnecte * sizeof(QString));

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeColonneUtilisateurConnecte, "TypeColonneUtilisateurConnecte", "TCUC_Poste",
                       "TCUC_NomUtil", "TCUC_Base", "TCUC_Mode", "TCUC_EtatCnx", "TCUC_DureeCnx", "TCUC_Appli")
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeStrAfficheUtilisateurConnecte, "TypeStrAfficheUtilisateurConnecte", QString,
                            orvane::InfosTypeDe<orvane::TypeColonneUtilisateurConnecte>(), 1)
