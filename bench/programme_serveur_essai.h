// The path of the test server's program for the benchmarks that start it:
// OV_SERVEUR_ESSAI in the environment, else the program built beside the
// benchmark (the build gives its path as the definition OV_SERVEUR_ESSAI);
// empty when neither names one.
#pragma once

#include <QString>
#include <QtGlobal>

namespace orvane::bench {

inline QString ProgrammeServeurEssai() {
  const QString chemin = qEnvironmentVariable("OV_SERVEUR_ESSAI");
#ifdef OV_SERVEUR_ESSAI
  return chemin.isEmpty() ? QString::fromUtf8(OV_SERVEUR_ESSAI) : chemin;
#else
  return chemin;
#endif
}

}  // namespace orvane::bench
