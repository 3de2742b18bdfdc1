// The remote servers list is a section of a settings file that users may
// edit by hand: whatever the file holds, reading the list raises nothing,
// and the section as it is then written reads again with the same entries
// (apart from their identifiers, new at each read), nothing more dropped.
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "fuzz/fichier_fuzz.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace orvane;
using namespace fuzz_fichier;

namespace {

bool Memes(const std::vector<TypeServeurAdministreADistance>& a, const std::vector<TypeServeurAdministreADistance>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].AdresseServeur != b[i].AdresseServeur || a[i].PortServeur != b[i].PortServeur || a[i].Nom != b[i].Nom ||
        a[i].Description != b[i].Description ||
        std::memcmp(a[i].AdresseIPRetenue.octets, b[i].AdresseIPRetenue.octets, sizeof a[i].AdresseIPRetenue.octets) !=
            0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QString fichier = Dossier() + u"/AdminServeur.xcfg"_qs;
  QFile::remove(Dossier() + u"/AdminServeur.corrompu.xcfg"_qs);
  Ecrire(fichier, donnees, taille);
  try {
    IPtr<IPersistanceParametresApplicatif> p = Creer<TPersistanceParametresApplicatif>(fichier, nullptr, u"1.0"_qs);
    IPtr<TListeServeursAdministresADistance> liste =
        Creer<TListeServeursAdministresADistance>(p.get(), nullptr, std::vector<uint16_t>());
    const std::vector<TypeServeurAdministreADistance> lus = liste->ServeursADistance();
    const bool modeDistant = liste->GetModeDistant();
    // The section as it is written after any change.
    liste->SetModeDistant(!modeDistant);
    liste->SetModeDistant(modeDistant);
    IPtr<IPersistanceParametresApplicatif> relu = Creer<TPersistanceParametresApplicatif>(fichier, nullptr, u"1.0"_qs);
    IPtr<TListeServeursAdministresADistance> seconde =
        Creer<TListeServeursAdministresADistance>(relu.get(), nullptr, std::vector<uint16_t>());
    if (!p->EstCorrompu()) {
      Verifier(seconde->GetModeDistant() == modeDistant);
      Verifier(Memes(seconde->ServeursADistance(), lus));
    }
  } catch (...) {
    __builtin_trap();
  }
  QFile::remove(fichier);
  return 0;
}
