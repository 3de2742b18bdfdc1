/*
 * Maps each type description's address to a function listing its attributes; registration stores
 * just that pointer, and every read runs it and builds fresh attribute objects the caller owns.
 */
#include "serialisation/typeinfo/attributs_type.h"

#include <unordered_map>

namespace orvane {

namespace {

using ListeAttributs = std::vector<TDeclarationAttribut> (*)();

std::unordered_map<const TInfosType*, ListeAttributs>& TableAttributs() {
  // Local so that it is constructed on first use: registrations run from static initialisers,
  // whose order across translation units is unspecified.
  static std::unordered_map<const TInfosType*, ListeAttributs> table;
  return table;
}

}  // namespace

bool TStringReprDecl::FromStrinRepr(void*, const QString&) const { return false; }

bool EnregistrerAttributs(const TInfosType* infos, ListeAttributs liste) {
  TableAttributs()[infos] = liste;
  // The result lets a static member's initialiser make the call.
  return true;
}

std::vector<std::unique_ptr<TCustomAttribute>> LireAttributs(const TInfosType* infos) {
  std::vector<std::unique_ptr<TCustomAttribute>> attributs;
  if (!infos) return attributs;
  const auto& table = TableAttributs();
  const auto it = table.find(infos);
  if (it == table.end()) return attributs;
  for (const TDeclarationAttribut declaration : it->second()) attributs.push_back(declaration());
  return attributs;
}

}  // namespace orvane
