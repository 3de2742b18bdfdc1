// Waiting for the first of several handles: events, the ends of threads and
// any other handle that becomes readable when it is signalled. Nothing is
// taken: an auto-reset event seen here is still signalled afterwards.
//
//   const int handles[] = {evenementPret, finThread};
//   switch (AttendreUnParmi(handles, 2, kDelaiInfini)) { ... }
//
// Like every call of the platform layer it reports failure as a system call
// does: -1, with the code left in errno. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane::plateforme {

// The answer of a wait whose time ran out.
inline constexpr int kAttenteExpiree = -2;

// Waits at most delaiMillisecondes (negative: no limit; 0: a mere test) for
// one of the handles to be signalled; answers the position of the first
// signalled handle in the array (the lowest when several are),
// kAttenteExpiree when the time ran out, -1 (errno set) on failure, also
// when a handle is not open (EBADF) or the array is empty (EINVAL).
int AttendreUnParmi(const int* handles, size_t nombre, int64_t delaiMillisecondes);

}  // namespace orvane::plateforme
