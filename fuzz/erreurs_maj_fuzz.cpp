// The update errors come from the update service inside the exception of a
// failed call: arbitrary bytes are read through the binary formatter as that
// exception, or as an error object alone. A read either gives a value or
// raises an orvane::Exception; an error read gives its text and, for an
// invalid MIME type, the response's content.
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/resultat.h"
#include "update/erreurs_maj.h"
#include "update/evenements_maj.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace orvane;

namespace {

void MontrerResultat(IInterface* objet) {
  if (const IPtr<IResultat> resultat = Interroger<IResultat>(objet)) (void)TexteCompletResultat(resultat.get());
  if (const IPtr<IErreurTypeMimeNonValide> mime = Interroger<IErreurTypeMimeNonValide>(objet))
    (void)mime->ContenuReponse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool declares = [] {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosResultats();
    DeclarerErreursSvcMaj();
    DeclarerEvenementsSvcMaj();
    return true;
  }();
  (void)declares;
  if (taille == 0) return 0;
  QBuffer entree;
  entree.setData(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  entree.open(QIODevice::ReadOnly);
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&entree);
  try {
    if (donnees[0] % 2 == 0) {
      const std::unique_ptr<EExceptionSerialisable> e = LireExceptionSerialisable(f.get());
      (void)e->Message();
      if (const auto* resultat = dynamic_cast<const EResultat*>(e.get())) MontrerResultat(resultat->Resultat().get());
    } else {
      const IPtr<IInterface> objet = f->LireObjet(TFSTout::Classe());
      MontrerResultat(objet.get());
    }
  } catch (const Exception&) {
  }
  return 0;
}
