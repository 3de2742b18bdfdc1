/*
 * Turns a code address into a file path and a load-independent offset, writing the outputs only
 * once dladdr has succeeded.
 */
#include "platform/systeme/modules_code.h"

#include <dlfcn.h>

namespace orvane::plateforme {

bool ModuleDeLAdresse(const void* adresse, QString& cheminModule, uintptr_t& decalage) {
  Dl_info info{};
  if (!adresse || dladdr(adresse, &info) == 0 || !info.dli_fname || !info.dli_fbase) return false;
  cheminModule = QString::fromLocal8Bit(info.dli_fname);
  // Example: 0x7f0000001234 in a module based at 0x7f0000000000 gives 0x1234.
  decalage = reinterpret_cast<uintptr_t>(adresse) - reinterpret_cast<uintptr_t>(info.dli_fbase);
  return true;
}

}  // namespace orvane::plateforme
