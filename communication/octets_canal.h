// The bytes that travel on a channel, as the subscriber contracts of the
// channels name them (TBytes): a QByteArray, described to the type
// information as a dynamic array of Byte so that the contracts' proxies and
// dispatchers carry it like any other array.
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

using TBytes = QByteArray;

}  // namespace orvane

template <>
struct orvane::TDescriptionType<QByteArray> {
  static_assert(sizeof(char) == sizeof(uint8_t));
  static constexpr ::orvane::TInfosType Infos{.genre = ::orvane::TypeGenre::TableauDynamique,
                                              .nom = "TBytes",
                                              .taille = sizeof(QByteArray),
                                              .element = ::orvane::InfosTypeDe<uint8_t>(),
                                              .tableau = &::orvane::detail::OperationsTableau<QByteArray>::Table};
};
