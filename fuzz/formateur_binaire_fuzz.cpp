// The binary reader takes whatever a peer sends: service call bodies, the
// objects and exceptions inside them, stored streams. Arbitrary bytes are
// read as a sequence of values of every kind, objects included: each read
// either gives a value or raises an orvane::Exception, never crashes, leaks
// or allocates more than a small multiple of the input's size.
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/valeurs_typees.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/typeinfo/ensemble_enumere.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane::fuzz {

enum class TCouleur : uint8_t { Rouge, Vert, Bleu };

}  // namespace orvane::fuzz

OV_DECRIRE_ENUMERATION(orvane::fuzz::TCouleur, "TCouleur", "Rouge", "Vert", "Bleu")
OV_DECRIRE_ENSEMBLE("TCouleurs", orvane::Ensemble<orvane::fuzz::TCouleur>)
OV_DECRIRE_ENSEMBLE("TOctets", orvane::Ensemble<uint8_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TStringDynArray", QList<QString>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TIntegerDynArray", std::vector<int32_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TIntegerDynArrayDynArray", std::vector<std::vector<int32_t>>)

namespace orvane::fuzz {
namespace {

// A node: a few fields, then a count of child nodes read as objects.
class TNoeud : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TNoeud, TObjetSerialisable, "TNOEUD")
  explicit TNoeud(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}

  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    valeur = f->LireInteger();
    nom = f->LireChaine();
    LireTypee(f->GetMethodesParametrees(), couleurs);
    const int32_t nombre = f->LireEntier();
    for (int32_t i = 0; i < nombre; ++i) enfants.push_back(f->LireObjet(format));
  }

  int32_t valeur = 0;
  QString nom;
  Ensemble<TCouleur> couleurs;
  std::vector<IPtr<IInterface>> enfants;
};

class TFormat : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe() {
    static const TFormat instance;
    return &instance;
  }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override {
    if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Serialiser(formateur, this);
  }
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override {
    if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Deserialiser(formateur, this);
  }
};

// Allocations while one input is read: none may exceed this many bytes.
size_t g_allocationMax = 0;

void SurAllocation(const volatile void* /*adresse*/, size_t taille) {
  if (g_allocationMax != 0 && taille > g_allocationMax) __builtin_trap();
}
void SurLiberation(const volatile void* /*adresse*/) {}

void LireUneValeur(IBinaryFormatter* f, QBuffer& destination) {
  TMethodesParametreesFormateur* m = f->GetMethodesParametrees();
  const uint8_t choix = f->LireByte();
  const uint8_t options = static_cast<uint8_t>(choix >> 5) & (OptionParNom | OptionTolerante);
  switch (choix % 28) {
    case 0: f->LireBooleen(); break;
    case 1: f->LireShortInt(); break;
    case 2: f->LireSmallInt(); break;
    case 3: f->LireInteger(); break;
    case 4: f->LireInt64(); break;
    case 5: f->LireWord(); break;
    case 6: f->LireUInt64(); break;
    case 7: f->LireSingle(); break;
    case 8: f->LireDateHeure(); break;
    case 9: f->LireCaractere(); break;
    case 10: f->LireChaine(); break;
    case 11: f->LireGUID(); break;
    case 12: f->LireOctets(); break;
    case 13: f->LireTableauEntiers(); break;
    case 14: f->LireTableauCardinaux(); break;
    case 15: {
      char tampon[16];
      f->LireBrut(tampon, f->LireByte() % 17);
      break;
    }
    case 16: f->LireObjet(TFormat::Classe()); break;
    case 17:
      if (TObject* o = f->LireInstance(TFormat::Classe())) o->Free();
      break;
    case 18: f->LireClasse(); break;
    case 19: f->LireFlux(&destination); break;
    case 20: f->TesterChaine(QStringLiteral("TNOEUD")); break;
    case 21: f->TesterEntier(7); break;
    case 22: LireTypee<TCouleur>(m, options); break;
    case 23: LireTypee<Ensemble<TCouleur>>(m, options); break;
    case 24: LireTypee<Ensemble<uint8_t>>(m, options); break;
    case 25: LireTypee<QList<QString>>(m, options); break;
    case 26: LireTypee<std::vector<std::vector<int32_t>>>(m, options); break;
    default: LireTypee<int64_t>(m, options); break;
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  orvane::DeclarerMetaInfosObjetsSerialisables();
  orvane::DeclarerMetaInfosFormats();
  orvane::DeclarerMetaInfosExceptionsSerialisables();
  orvane::DeclarerMetaInfosResultats();
  orvane::fuzz::TNoeud::DeclarerMetaInfoClasse();
  __sanitizer_install_malloc_and_free_hooks(&orvane::fuzz::SurAllocation, &orvane::fuzz::SurLiberation);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  QBuffer entree;
  entree.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  entree.open(QIODevice::ReadOnly);
  QBuffer destination;
  destination.open(QIODevice::WriteOnly);
  // Room for the containers of the values read (a string list holds 24 bytes
  // per 4-byte length) and the stream's own buffers, never more.
  fuzz::g_allocationMax = 32 * size + 65536;
  {
    IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&entree);
    try {
      while (!entree.atEnd()) fuzz::LireUneValeur(f.get(), destination);
    } catch (const Exception&) {
    }
  }
  fuzz::g_allocationMax = 0;
  return 0;
}
