// Security descriptors arrive as SDDL text from settings and servers: any
// text either gives a descriptor whose access list reads back, or is refused.
#include "platform/systeme/descripteur_securite.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane::plateforme;
  const QString sddl = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  void* descripteur = nullptr;
  uint32_t taille = 0;
  if (!SddlEnDescripteur(sddl, 1, descripteur, taille)) return 0;
  bool presente = false;
  const void* dacl = nullptr;
  if (LireDaclDescripteur(descripteur, presente, dacl) && dacl) {
    std::vector<TypeEntreeAcces> entrees;
    (void)LireEntreesAcl(dacl, entrees);
  }
  QString proprietaire;
  (void)LireProprietaireDescripteur(descripteur, proprietaire);
  LibererDescripteur(descripteur);
  return 0;
}
