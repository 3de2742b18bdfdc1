/*
 * Reads and writes language modules as a flat run of little-endian numbers and length-prefixed
 * bytes. Loading fetches the whole file, then parses it with a reader that checks each length
 * against the bytes left. Lookups scan the resulting list in file order. The writer must produce
 * the fields in exactly the order the parser takes them, so a change of layout has to be made on
 * both sides.
 */
#include "platform/systeme/module_ressources.h"

#include "platform/systeme/fichiers_systeme.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace orvane::plateforme {

namespace {

constexpr char kEntete[8] = {'O', 'V', 'M', 'O', 'D', 'L', 'N', 'G'};
constexpr uint32_t kFormat = 1;

// The mark of the version block, each byte stored plus one.
constexpr unsigned char kMarqueDecalee[16] = {0x80, 'P', 'W', 'W', 'F', 'S', 'T',  'J',
                                              'P',  'O', 'G', 'J', 'D', 'I', 0x02, 0x01};

// A cursor over the module's bytes. A read that fails leaves the position where it was, and one
// that succeeds moves past what it took.
class Lecteur {
 public:
  explicit Lecteur(const QByteArray& octets) : octets_(octets) {}
  qsizetype Reste() const { return octets_.size() - position_; }
  bool Entier16(uint16_t& v) {
    if (Reste() < 2) return false;
    const auto* o = reinterpret_cast<const unsigned char*>(octets_.constData() + position_);
    v = static_cast<uint16_t>(o[0] | o[1] << 8);
    position_ += 2;
    return true;
  }
  bool Entier32(uint32_t& v) {
    if (Reste() < 4) return false;
    const auto* o = reinterpret_cast<const unsigned char*>(octets_.constData() + position_);
    // Each byte is widened to unsigned before its shift, because a last byte of 0x80 or more
    // shifted by 24 would not fit a signed int. Bytes 01 02 00 00 give 513.
    v = uint32_t{o[0]} | uint32_t{o[1]} << 8 | uint32_t{o[2]} << 16 | uint32_t{o[3]} << 24;
    position_ += 4;
    return true;
  }
  bool Octets(uint32_t taille, QByteArray& sortie) {
    // Compared in 64 bits before the copy: mid would otherwise return a shorter array without any
    // error.
    if (Reste() < 0 || static_cast<uint64_t>(Reste()) < taille) return false;
    sortie = octets_.mid(position_, static_cast<qsizetype>(taille));
    position_ += static_cast<qsizetype>(taille);
    return true;
  }
  bool Sauter(qsizetype taille) {
    if (Reste() < taille) return false;
    position_ += taille;
    return true;
  }

 private:
  // Held by reference, so the array must outlive the reader.
  const QByteArray& octets_;
  qsizetype position_ = 0;
};

// The version block: its mark, then the four numbers.
bool LireBlocVersion(Lecteur& lecteur, std::array<uint32_t, 4>& version) {
  QByteArray marque;
  if (!lecteur.Octets(sizeof kMarqueDecalee, marque)) return false;
  for (size_t i = 0; i < sizeof kMarqueDecalee; ++i)
    if (static_cast<unsigned char>(marque[static_cast<qsizetype>(i)]) != kMarqueDecalee[i] - 1) return false;
  for (uint32_t& numero : version)
    if (!lecteur.Entier32(numero)) return false;
  return true;
}

// Appends the low bytes of the number, lowest first: 0x1234 with a size of 2 gives 34 12.
void AjouterEntier(QByteArray& sortie, uint32_t v, int taille) {
  for (int i = 0; i < taille; ++i) sortie.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// The pointer leads into this module's list and holds only until that list changes. A resource
// without data gives a pointer to an empty array, which is different from null. Of duplicates, the
// first wins.
const QByteArray* TypeModuleRessources::Chercher(uint16_t type, const QString& nom, uint16_t langue) const {
  for (const TypeRessourceModule& r : Ressources) {
    if (r.Type == type && r.Langue == langue && r.Nom == nom) return &r.Donnees;
  }
  return nullptr;
}

std::vector<uint16_t> TypeModuleRessources::Langues(uint16_t type, const QString& nom) const {
  std::vector<uint16_t> langues;
  for (const TypeRessourceModule& r : Ressources) {
    if (r.Type == type && r.Nom == nom) langues.push_back(r.Langue);
  }
  return langues;
}

const QByteArray* TypeModuleRessources::ChercherToutesLangues(uint16_t type, const QString& nom) const {
  for (const TypeRessourceModule& r : Ressources) {
    if (r.Type == type && r.Nom == nom) return &r.Donnees;
  }
  return nullptr;
}

bool LireModuleRessources(const QByteArray& octets, TypeModuleRessources& module) {
  // The list is emptied first, so a failed read leaves no resources of an earlier module.
  module.Ressources.clear();
  Lecteur lecteur(octets);
  uint32_t format = 0;
  uint32_t nombre = 0;
  if (octets.size() < static_cast<qsizetype>(sizeof kEntete) ||
      std::memcmp(octets.constData(), kEntete, sizeof kEntete) != 0 || !lecteur.Sauter(sizeof kEntete) ||
      !lecteur.Entier32(format) || format != kFormat || !LireBlocVersion(lecteur, module.Version) ||
      !lecteur.Entier32(nombre)) {
    errno = EINVAL;
    return false;
  }
  // Each resource takes at least 12 bytes: a count beyond that is a lie.
  if (nombre > static_cast<uint64_t>(lecteur.Reste()) / 12) {
    // The 12 bytes are kind (2), language (2) and the two lengths (4 each). With 120 bytes left, a
    // count of 10 passes and 11 is refused.
    errno = EINVAL;
    return false;
  }
  // The check above keeps this reservation in proportion to the size of the file.
  module.Ressources.reserve(nombre);
  for (uint32_t i = 0; i < nombre; ++i) {
    TypeRessourceModule r;
    uint32_t tailleNom = 0;
    uint32_t tailleDonnees = 0;
    QByteArray nom;
    // The order of these calls is the layout of a resource, and each length must be read before
    // the bytes it measures.
    if (!lecteur.Entier16(r.Type) || !lecteur.Entier16(r.Langue) || !lecteur.Entier32(tailleNom) ||
        !lecteur.Octets(tailleNom, nom) || !lecteur.Entier32(tailleDonnees) ||
        !lecteur.Octets(tailleDonnees, r.Donnees)) {
      // A module is taken whole or not at all: the resources already read are dropped.
      module.Ressources.clear();
      errno = EINVAL;
      return false;
    }
    r.Nom = QString::fromUtf8(nom);
    module.Ressources.push_back(std::move(r));
  }
  return true;
}

bool ChargerModuleRessources(const QString& chemin, TypeModuleRessources& module) {
  QByteArray octets;
  if (!LireFichierRegulier(chemin, kTailleMaxModuleRessources, false, octets)) return false;
  if (!LireModuleRessources(octets, module)) return false;
  // Set only once the parse has succeeded, so a failed load leaves the path as it was.
  module.Fichier = chemin;
  return true;
}

// The version must point to four numbers. Resources are written in the order given, duplicates
// included.
QByteArray EcrireModuleRessources(const uint32_t version[4], const std::vector<TypeRessourceModule>& ressources) {
  QByteArray sortie(kEntete, sizeof kEntete);
  AjouterEntier(sortie, kFormat, 4);
  for (unsigned char c : kMarqueDecalee) sortie.append(static_cast<char>(c - 1));
  for (int i = 0; i < 4; ++i) AjouterEntier(sortie, version[i], 4);
  AjouterEntier(sortie, static_cast<uint32_t>(ressources.size()), 4);
  for (const TypeRessourceModule& r : ressources) {
    const QByteArray nom = r.Nom.toUtf8();
    AjouterEntier(sortie, r.Type, 2);
    AjouterEntier(sortie, r.Langue, 2);
    // The length counts UTF-8 bytes, not characters: "é" counts for 2.
    AjouterEntier(sortie, static_cast<uint32_t>(nom.size()), 4);
    sortie.append(nom);
    AjouterEntier(sortie, static_cast<uint32_t>(r.Donnees.size()), 4);
    sortie.append(r.Donnees);
  }
  return sortie;
}

}  // namespace orvane::plateforme
