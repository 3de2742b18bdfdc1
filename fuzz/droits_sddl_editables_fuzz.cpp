// The rights of a URL reservation come from the machine's HTTP store and go
// back to it after the rights dialog: any text is either refused, or read
// into entries whose text, read again, gives the same text.
#include "application/config_systeme/droits_sddl_editables.h"
#include "platform/systeme/descripteur_securite.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TDroitsSddlEditables droits(
      {{plateforme::kDroitGenericExecute, u"Écouter"_qs}, {plateforme::kDroitGenericWrite, u"Déléguer"_qs}});
  if (!droits.Lire(texte)) return 0;
  if (!droits.Entrees().empty()) droits.Accorder(0, 1, true);
  const QString ecrit = droits.Ecrire();
  TDroitsSddlEditables relu({{plateforme::kDroitGenericExecute, u"Écouter"_qs}});
  if (!relu.Lire(ecrit) || relu.Ecrire() != ecrit) std::abort();
  return 0;
}
