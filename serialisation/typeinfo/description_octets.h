// The type description of a byte array (QByteArray): a dynamic array of
// Byte named "TBytes", so that contracts' proxies and dispatchers carry
// bytes like any other array, whatever layer declares the record or the
// method that holds them.
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <QByteArray>

#include <cstdint>

template <>
struct orvane::TDescriptionType<QByteArray> {
  static_assert(sizeof(char) == sizeof(uint8_t));
  static constexpr ::orvane::TInfosType Infos{.genre = ::orvane::TypeGenre::TableauDynamique,
                                              .nom = "TBytes",
                                              .taille = sizeof(QByteArray),
                                              .element = ::orvane::InfosTypeDe<uint8_t>(),
                                              .tableau = &::orvane::detail::OperationsTableau<QByteArray>::Table};
};

namespace orvane {

using TBytes = QByteArray;

}  // namespace orvane
