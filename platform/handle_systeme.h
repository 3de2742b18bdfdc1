// System handles: the file descriptors through which the platform layer
// hands out events, threads' ends and other waitable objects. A handle is
// owned by one holder, which closes it once; -1 stands for no handle.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno for the caller's error report.
#pragma once

namespace orvane::plateforme {

// The value that stands for no handle (all bits set).
inline constexpr int kHandleInvalide = -1;

// Closes the handle; false (errno set) when it was not open.
bool FermerHandle(int handle);

// True when the handle is open in this process.
bool HandleOuvert(int handle);

}  // namespace orvane::plateforme
