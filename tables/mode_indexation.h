// The vocabulary of a table's comparison orders: which articles an order
// holds (the index mode of a content) and how it compares two contents.
#pragma once

#include <cstdint>
#include <functional>

namespace orvane {

// Where an article stands in an order, decided per content.
enum TypeModeIndexation : uint8_t {
  modeNonIndexe = 0,  // not in the order
  modeUnique = 1,     // in the order; no other article of equal content under this mode
  modeNonUnique = 2,  // in the order; duplicates allowed
};

// The index mode of a content (given by address).
using TProcModeIndex_ = std::function<TypeModeIndexation(const void* contenu)>;

// Below 0 when content a sorts before b, 0 when equal, above 0 after. The
// level is handed through: orders compare at 0, key searches at the caller's.
using TComparateurContenu_ = std::function<int32_t(const void* a, const void* b, int32_t niveau)>;

}  // namespace orvane
