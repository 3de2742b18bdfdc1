// The version block of program files: every program built here carries its
// file version, four numbers embedded at build time from the project's
// version, in a marked block of its file; reading a program's version is
// finding that block in the file.
//
//   uint32_t numeros[4];
//   if (!plateforme::LireVersionFichier("/usr/bin/console", numeros)) ... errno
//
// Failures are reported as a system call would: false, with errno set
// (ENODATA when the file holds no version block).
#pragma once

#include <cstdint>

namespace orvane::plateforme {

// The four numbers of the file's version block (major, minor, release,
// build). False, errno set, when the file cannot be read or has no block.
bool LireVersionFichier(const char* chemin, uint32_t numeros[4]);

// The four numbers embedded in this build.
void VersionIntegree(uint32_t numeros[4]);

}  // namespace orvane::plateforme
