// The parameters that the operating system gave the process when it started
// and the path of the running program, read from the process's own records,
// so that they are at hand before and without any application object.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <string>
#include <vector>

namespace orvane::plateforme {

// The process's parameters as it received them, the first being the name it
// was started by, in the system's encoding.
bool ArgumentsProcessus(std::vector<std::string>& arguments);

// The absolute path of the running program's file.
bool CheminExecutable(std::string& chemin);

}  // namespace orvane::plateforme
