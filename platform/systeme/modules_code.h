// The module (executable or shared library) that holds an address of code,
// for describing addresses in error reports.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

// False when the address lies in no loaded module; else the module's file
// path and the address's offset from the module's base.
bool ModuleDeLAdresse(const void* adresse, QString& cheminModule, uintptr_t& decalage);

}  // namespace orvane::plateforme
