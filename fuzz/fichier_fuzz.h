// For targets that read a file written from the input: a private folder,
// made once, under which the machine data root is set, and the input
// written whole as a file's content. A failed check stops the target.
#pragma once

#include "platform/dossiers/dossiers_xdg.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz_fichier {

inline void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

// The folder of the target's files, alive for the whole run.
inline QString Dossier() {
  static QTemporaryDir dossier;
  static const bool racine = [] {
    orvane::plateforme::FixerRacineDonneesMachine(dossier.path() + u"/machine"_qs);
    return true;
  }();
  (void)racine;
  return dossier.path();
}

inline void Ecrire(const QString& chemin, const uint8_t* donnees, size_t taille) {
  QFile f(chemin);
  Verifier(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Verifier(f.write(reinterpret_cast<const char*>(donnees), static_cast<qint64>(taille)) == static_cast<qint64>(taille));
}

}  // namespace fuzz_fichier
