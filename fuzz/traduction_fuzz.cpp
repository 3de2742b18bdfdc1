// Texts' tables, catalogues, ".lng" files and module files come from files
// beside the program and from the module's refresh: any input must either
// read or raise the system's exceptions, never crash or read out of bounds.
#include "application/langues/changement_de_langue.h"
#include "application/dictionnaire_traductions.h"
#include "foundation/base/exceptions.h"
#include "platform/systeme/module_ressources.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString texte = QString::fromUtf8(octets);
  try {
    AnalyserTableChaines(texte);
  } catch (const Exception&) {
  }
  AnalyserCatalogueTextes(texte);
  AnalyserFichierLng(octets);
  plateforme::TypeModuleRessources module;
  if (plateforme::LireModuleRessources(octets, module)) {
    for (const plateforme::TypeRessourceModule& r : module.Ressources) {
      if (static_cast<qsizetype>(r.Donnees.size()) > octets.size()) __builtin_trap();
    }
  }
  return 0;
}
