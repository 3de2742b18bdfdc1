// The screen cursor of the waits for a server. The graphical level sets the
// hook that changes the cursor; without a display there is none and the
// changes go nowhere.
//
//   DefinirCrochetCurseurEcran([](int32_t c) { ... setOverrideCursor ... });
//   DefinirCurseurEcran(kCurseurSablier);
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace orvane {

inline constexpr int32_t kCurseurDefaut = 0;
inline constexpr int32_t kCurseurSablier = -11;

using TCrochetCurseurEcran = std::function<void(int32_t curseur)>;

// Replaces the hook; an empty one removes it.
void DefinirCrochetCurseurEcran(TCrochetCurseurEcran crochet);
// Hands the cursor to the hook, when one is set, and remembers it.
void DefinirCurseurEcran(int32_t curseur);
// The cursor last set (kCurseurDefaut at first), so that a wait puts it back.
int32_t CurseurEcran();

}  // namespace orvane
