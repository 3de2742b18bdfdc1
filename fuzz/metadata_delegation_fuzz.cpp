// Identity-provider metadata is outside input: the input, written whole as
// a metadata file, goes into the SAML 2 and the WS-Federation readers. Each
// ends with a status (never an exception, never scs_Inconnu for a file
// named); every certificate it gives is one; a reading that ends well gives
// its claims sorted by description.
#include "delegation/interpreteur_metadata_saml.h"
#include "delegation/interpreteur_metadata_ws_fed.h"
#include "fichier_fuzz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using orvane::TypeClaim;
using orvane::TypeStatutContactServeur;

bool Tries(const QList<TypeClaim>& claims) {
  return std::is_sorted(claims.begin(), claims.end(),
                        [](const TypeClaim& a, const TypeClaim& b) { return a.Description < b.Description; });
}

template <class Certificats>
bool TousPresents(const Certificats& certificats) {
  return std::all_of(certificats.begin(), certificats.end(), [](const auto& c) { return static_cast<bool>(c); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString fichier = fuzz_fichier::Dossier() + u"/metadata.xml"_qs;
  fuzz_fichier::Ecrire(fichier, data, size);
  const auto saml = orvane::TInterpreteurMetadataSaml::Interpreter(fichier, QString());
  fuzz_fichier::Verifier(saml.ServeurWsFedContacte != TypeStatutContactServeur::scs_Inconnu);
  fuzz_fichier::Verifier(TousPresents(saml.CertificatsSignature));
  if (saml.ServeurWsFedContacte == TypeStatutContactServeur::scs_Contacte) fuzz_fichier::Verifier(Tries(saml.Claims));
  const auto wsFed = orvane::TInterpreteurMetadataWsFed::Interpreter(fichier, QString());
  fuzz_fichier::Verifier(wsFed.ServeurWsFedContacte != TypeStatutContactServeur::scs_Inconnu);
  fuzz_fichier::Verifier(TousPresents(wsFed.CertificatsSignature));
  if (wsFed.ServeurWsFedContacte == TypeStatutContactServeur::scs_Contacte)
    fuzz_fichier::Verifier(Tries(wsFed.ParamAuthWsFed.Claims));
  return 0;
}
