// The XML formatter reads documents that come from outside (dumps kept in
// files, sent by peers). The input is a script of reads followed by the
// document: its first byte gives the script's length, the script's bytes
// choose the reads (elements, values of every kind, objects built by the
// catalogue's factories). Each read either gives a value or raises an
// orvane::Exception, never crashes or leaks; and every text read, written
// again by the formatter, reads back unchanged.
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_xml.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/typeinfo/parametres_nommes.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orvane::fuzz {
namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

// What the formatter writes as character data, it reads back.
void VerifierAllerRetour(const QString& texte) {
  TFluxMemoireTexte flux;
  {
    IPtr<IFormatter> f = Creer<TFormateurXml>(&flux, false);
    f->OuvrirElementEcriture(QStringLiteral("R"));
    f->EcrireChaine(texte);
    f->FermerElementEcriture();
  }
  flux.seek(0);
  IPtr<IFormatter> r = Creer<TFormateurXml>(&flux, false);
  r->OuvrirElementLecture(QStringLiteral("R"));
  Verifier(r->LireChaine() == texte);
}

const QString kNoms[] = {QStringLiteral("Objet"), QStringLiteral("NomMetaInfo"), QStringLiteral("Nom"),
                         QStringLiteral("LibererValeur"), QStringLiteral("Valeur")};

void Lire(IFormatter* f, uint8_t choix) {
  switch (choix % 24) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: f->OuvrirElementLecture(kNoms[choix % 24]); break;
    case 5: f->FermerElementLecture(); break;
    case 6: f->LireBooleen(); break;
    case 7: f->LireShortInt(); break;
    case 8: f->LireInteger(); break;
    case 9: f->LireInt64(); break;
    case 10: f->LireByte(); break;
    case 11: f->LireUInt64(); break;
    case 12: f->LireSingle(); break;
    case 13: f->LireDouble(); break;
    case 14: f->LireDateHeure(); break;
    case 15: f->LireCaractere(); break;
    case 16: VerifierAllerRetour(f->LireChaine()); break;
    case 17: f->LireGUID(); break;
    case 18: f->LireOctets(); break;
    case 19: f->LireTableauEntiers(); break;
    case 20: f->LireObjet(TFSTout::Classe()); break;
    case 21:
      if (TObject* o = f->LireInstance(TFSTout::Classe())) o->Free();
      break;
    case 22: f->LireClasse(); break;
    default: {
      char tampon[16];
      f->LireBrut(tampon, choix % 17);
      break;
    }
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  orvane::DeclarerMetaInfosObjetsSerialisables();
  orvane::DeclarerMetaInfosFormats();
  orvane::DeclarerMetaInfosExceptionsSerialisables();
  orvane::DeclarerMetaInfosResultats();
  orvane::DeclarerMetaInfosParametres();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  if (size == 0) return 0;
  const size_t longueurScript = std::min<size_t>(data[0], size - 1);
  const uint8_t* script = data + 1;
  const QByteArray document(reinterpret_cast<const char*>(script + longueurScript),
                            static_cast<qsizetype>(size - 1 - longueurScript));
  TFluxMemoireTexte flux(document);
  IPtr<IFormatter> f = Creer<TFormateurXml>(&flux, false);
  for (size_t i = 0; i < longueurScript; ++i) {
    try {
      fuzz::Lire(f.get(), script[i]);
    } catch (const Exception&) {
    }
  }
  return 0;
}
