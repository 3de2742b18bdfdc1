// Random bytes from the operating system's generator, for identifiers and
// keys. Blocks only until the generator is seeded, at boot.
//
// Like every call of the platform layer it reports failure as a system call
// does: false, with the code left in errno for the caller's error report.
#pragma once

#include <cstddef>

namespace orvane::plateforme {

// Fills the buffer with random bytes; false (errno set) when the system refuses.
bool OctetsAleatoires(void* tampon, size_t taille);

}  // namespace orvane::plateforme
