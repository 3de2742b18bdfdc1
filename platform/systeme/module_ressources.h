// Language modules: data files of resources that stand for the resource
// libraries the program loads as data. A module file holds a header, the
// version block of version_fichier.h (so that LireVersionFichier reads its
// version) and a list of resources, each with a kind (10 for the texts'
// tables, 23 for HTML descriptions), a language identifier, a name and its
// bytes. Nothing in a module is ever run: it is read as data, every length
// checked against what is left before anything is allocated. A module file
// is read as settings files are: a regular file, not reached through a final
// link, opened without waiting (a FIFO, a device: refused) and bounded in
// size before it is read.
//
//   TypeModuleRessources module;
//   if (!plateforme::ChargerModuleRessources("/opt/x/AdminServeur_fr.module", module)) ... errno
//   const QByteArray* table = module.Chercher(kTypeRcData, u"CHAINES"_qs, 12);
//
// Failures are reported as a system call would: false, with errno set
// (EINVAL for a file that is not a module or is cut short, or for an entry
// that is not a regular file; ELOOP for a link; EFBIG beyond the size limit).
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace orvane::plateforme {

inline constexpr uint16_t kTypeRcData = 10;
inline constexpr uint16_t kTypeHtml = 23;
// The largest module file read.
inline constexpr int64_t kTailleMaxModuleRessources = 64 * 1024 * 1024;

struct TypeRessourceModule {
  uint16_t Type = 0;
  uint16_t Langue = 0;
  QString Nom;
  QByteArray Donnees;
};

// A loaded module: its resources in file order. Read-only once loaded.
struct TypeModuleRessources {
  QString Fichier;
  // The numbers of its version block (major, minor, release, build).
  std::array<uint32_t, 4> Version{};
  std::vector<TypeRessourceModule> Ressources;

  // The resource of that kind, name (compared exactly) and language, or null.
  const QByteArray* Chercher(uint16_t type, const QString& nom, uint16_t langue) const;
  // The languages of the resources of that kind and name, in file order.
  std::vector<uint16_t> Langues(uint16_t type, const QString& nom) const;
  // The first resource of that kind and name whatever its language, or null.
  const QByteArray* ChercherToutesLangues(uint16_t type, const QString& nom) const;
};

// Reads a module from its bytes; false and EINVAL when malformed (its
// version block without its mark included).
bool LireModuleRessources(const QByteArray& octets, TypeModuleRessources& module);
// Reads a module file.
bool ChargerModuleRessources(const QString& chemin, TypeModuleRessources& module);
// The bytes of a module of that version and those resources.
QByteArray EcrireModuleRessources(const uint32_t version[4], const std::vector<TypeRessourceModule>& ressources);

}  // namespace orvane::plateforme
