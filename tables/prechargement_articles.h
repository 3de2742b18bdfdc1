// How far ahead a walk over articles scattered in memory asks for their
// contents (TCustomXi::PrechargerContenu): far enough to hide a row's
// memory latency behind the work on the rows before it, near enough that
// the rows asked for are still in cache when the walk reaches them.
#pragma once

#include <cstddef>

namespace orvane {

inline constexpr size_t kAvancePrechargement = 8;
// How far ahead the same walk asks for the slots of the articles
// (TCustomXi::PrechargerEmplacement), which the contents' hint reads.
inline constexpr size_t kAvancePrechargementEmplacement = 2 * kAvancePrechargement;

}  // namespace orvane
