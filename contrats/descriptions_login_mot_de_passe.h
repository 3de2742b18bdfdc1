// The type descriptions of the scrambled login and password
// (foundation/crypto/login_mot_de_passe_chiffres.h), so that contracts carry
// them: the scrambled bytes, then the comparison mode as its 32 bits. Only
// the scrambled form ever travels.
#pragma once

#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "serialisation/typeinfo/description_octets.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace orvane {

// The comparison mode travels as the 32 bits of its TCompareOptions.
static_assert(sizeof(TCompareOptions) == sizeof(uint32_t));

// The fields shared by both scrambled texts.
template <class T>
struct TChampsTexteChiffre {
  static constexpr TInfosChamp Champs[] = {
      {"FValeurChiffree", static_cast<int32_t>(offsetof(T, FValeurChiffree)), InfosTypeDe<QByteArray>()},
      {"FModeComparaison", static_cast<int32_t>(offsetof(T, FModeComparaison)), InfosTypeDe<uint32_t>()},
  };
};

}  // namespace orvane

template <>
struct orvane::TDescriptionType<orvane::TypeLoginChiffre> {
  static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEnregistrement<::orvane::TypeLoginChiffre>(
      "TypeLoginChiffre", ::orvane::TChampsTexteChiffre<::orvane::TypeLoginChiffre>::Champs);
};

template <>
struct orvane::TDescriptionType<orvane::TypeMotDePasseChiffre> {
  static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEnregistrement<::orvane::TypeMotDePasseChiffre>(
      "TypeMotDePasseChiffre", ::orvane::TChampsTexteChiffre<::orvane::TypeMotDePasseChiffre>::Champs);
};
