// A peer's information document arrives with its connection: whatever text
// it holds, reading the peer's identity gives an identity or none, never
// raises, and an identity read back writes the same document again.
#include "application/identite/document_information.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QString texte =
      QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
  TDocumentDom document;
  if (!TDocumentDom::ChargerTexte(texte, document)) return 0;
  const IPtr<IInformationApplication> pair = LireIdentitePair(document);
  if (!pair) return 0;
  const IPtr<IInformationApplication> relu = LireIdentitePair(ConstruireDocumentInformation(pair.get()));
  Verifier(relu != nullptr);
  Verifier(relu->Nom() == pair->Nom() && relu->Produit() == pair->Produit() && relu->Genre() == pair->Genre() &&
           relu->Version() == pair->Version() && relu->Pays() == pair->Pays());
  return 0;
}
