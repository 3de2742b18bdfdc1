// The types shared by the two-list transfer panel and its users (the
// column chooser among them).
#pragma once

#include <cstdint>

namespace orvane {

// Which list of a transfer panel: the elements not chosen (left) or the
// chosen ones (right).
enum class TypeListeSelection : uint8_t { Origine = 0, Destination = 1 };

}  // namespace orvane
