// System handles: the file descriptors through which the platform layer
// hands out events, threads' ends and other waitable objects. A handle is
// owned by one holder, which closes it once (TypeHandleSysteme does it when
// it goes); -1 stands for no handle.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno for the caller's error report.
#pragma once

#include "platform/systeme/handle_possede.h"

namespace orvane::plateforme {

// Leaves the code in errno and reports the failure: return EchecErrno(EINVAL);
inline bool EchecErrno(int code) {
  errno = code;
  return false;
}

// The value that stands for no handle (all bits set).
inline constexpr int kHandleInvalide = -1;

// Closes the handle; false (errno set) when it was not open.
bool FermerHandle(int handle);

// True when the handle is open in this process.
bool HandleOuvert(int handle);

struct RegleHandleSysteme {
  using Valeur = int;
  static constexpr int kAucun = kHandleInvalide;
  static bool Liberer(int handle) { return FermerHandle(handle); }
};
// A file descriptor that its holder closes.
using TypeHandleSysteme = TypeHandlePossede<RegleHandleSysteme>;

}  // namespace orvane::plateforme
