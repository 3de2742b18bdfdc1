// The versions of the run-time libraries that the program was built against
// and of those the process actually loaded: Qt, OpenSSL, libxml2 and ICU.
// A program started beside older libraries than its build's stops at start-up
// rather than fail later in a way nobody can explain.
//
//   for (const TVersionBibliotheque& b : VersionsBibliotheques())
//     if (!b.Suffisante()) ...   // b.Nom, b.Construction, b.Execution
//
// Thread-safe.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

struct TVersionBibliotheque {
  // The library's usual name ("Qt", "OpenSSL", "libxml2", "ICU").
  QString Nom;
  // Versions as numbers (major, minor, patch), and as the library writes them.
  uint32_t Construction[3] = {0, 0, 0};
  uint32_t Execution[3] = {0, 0, 0};
  QString TexteConstruction;
  QString TexteExecution;

  // True when the loaded library is at least the build's.
  bool Suffisante() const;
};

// The four libraries, in the order above.
std::vector<TVersionBibliotheque> VersionsBibliotheques();

}  // namespace orvane::plateforme
