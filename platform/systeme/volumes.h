// The volume that holds a path: its kind (fixed local disk, network,
// removable, optical, memory) and a 32-bit serial number, read from the
// file-system information of the mount that holds the path.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

enum class TypeVolume { Inconnu, Amovible, DisqueFixe, Distant, Optique, Memoire };

// The kind and serial number of the volume holding the path (links followed).
// The serial number is the file-system identifier folded to 32 bits.
bool InformationsVolume(const QString& chemin, TypeVolume& type, uint32_t& numeroSerie);

// A network mount of this machine (cifs, smb3, nfs...): what it mounts as a
// UNC text ("//serveur/partage" and "serveur:/export" give
// "\\serveur\partage" and "\\serveur\export") and where.
struct TypeMontageReseau {
  QString unc;
  QString pointMontage;
};

// The network mounts listed in a mountinfo file (the process's own by
// default), in its order.
bool ListerMontagesReseau(std::vector<TypeMontageReseau>& montages,
                          const QString& fichierMontages = QStringLiteral("/proc/self/mountinfo"));
// The network mounts of a mountinfo text; lines that are not network
// mounts, or not well formed, are skipped.
std::vector<TypeMontageReseau> AnalyserMontagesReseau(const QByteArray& contenu);

// The network form of an absolute path: under a network mount (the
// innermost that holds it), "//serveur/partage" followed by the rest of the
// path; any other path unchanged.
QString CheminReseau(const QString& chemin, const std::vector<TypeMontageReseau>& montages);
// The same over the process's own mounts (unchanged when they cannot be read).
QString CheminReseau(const QString& chemin);

}  // namespace orvane::plateforme
