// Service descriptions come from the peer inside serialised proxies, and
// request bodies are read by the descriptions' parameter serialisers. Two
// inputs in one target, chosen by the first byte: a description in the full
// or the version-1 form, read and, when complete, written back in every form;
// or a request body for a fixed description whose method has a parameter of
// every kind, read into a call frame and released. Either gives a value or
// raises an orvane::Exception, never crashes, leaks or allocates more than a
// small multiple of the input's size.
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/services_invocables/appel_service.h"
#include "serialisation/services_invocables/info_service.h"
#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"

#include <QBuffer>
#include <QByteArray>

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace orvane::fuzz {
namespace {

using M = TypeModeParametre;

// Allocations while one input is read: none may exceed this many bytes.
size_t g_allocationMax = 0;

void SurAllocation(const volatile void* /*adresse*/, size_t taille) {
  if (g_allocationMax != 0 && taille > g_allocationMax) __builtin_trap();
}
void SurLiberation(const volatile void* /*adresse*/) {}

template <class T>
IPtr<T> Tableau(IPtr<ISerialisateurParametre> elements) {
  IPtr<T> s(Creer<T>());
  s->SetSerialisateurElements(std::move(elements));
  return s;
}

// Method 3 of a service: every kind of serialiser, in every direction.
IPtr<TInfoServiceInvocable> DescriptionDeToutesSortes() {
  IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
  s->SetNomService(QStringLiteral("IFuzz"));
  s->SetNombreMethodes(4);
  TInfoMethodeServiceInvocable* m = s->GetMethode(3);
  m->SetAvecValeurRetour(true);

  auto* record = Creer<TSerialisateurParametreRecord>();
  record->CreerInfoParametres(3);
  record->GetChamp(0)->SetSerialisateur(Creer<TSerialisateurParametreRaw>(1, -1));
  record->GetChamp(1)->SetSerialisateur(Creer<TSerialisateurParametreString>());
  record->GetChamp(2)->SetSerialisateur(Creer<TSerialisateurParametreObject>());
  record->CalculerChamps();
  auto fixe = Creer<TSerialisateurParametreTableauTailleFixe>(3);
  fixe->SetSerialisateurElements(Creer<TSerialisateurParametreInterface>(IResultat::IID));

  const struct {
    TypeModesParametre modes;
    IPtr<ISerialisateurParametre> serialisateur;
  } parametres[] = {
      {{M::mpSortant, M::mpParReference}, Creer<TSerialisateurParametreString>()},
      {{M::mpEntrant}, Creer<TSerialisateurParametreRaw>(3, 1)},
      {{M::mpEntrant}, Creer<TSerialisateurParametreFlottant>(8, -1)},
      {{M::mpEntrant, M::mpSortant, M::mpParReference}, Creer<TSerialisateurParametreObject>()},
      {{M::mpEntrant, M::mpSortant}, Creer<TSerialisateurParametreInterface>(IResultat::IID)},
      {{M::mpEntrant, M::mpParReference}, record},
      {{M::mpEntrant}, Tableau<TSerialisateurParametreTableauDynamique>(record).get()},
      {{M::mpEntrant}, Tableau<TSerialisateurParametreTableauOuvert>(Creer<TSerialisateurParametreString>()).get()},
      {{M::mpEntrant, M::mpParReference}, fixe},
      {{M::mpEntrant},
       Tableau<TSerialisateurParametreTableauDynamique>(
           Tableau<TSerialisateurParametreTableauDynamique>(Creer<TSerialisateurParametreRaw>(2, -1)).get())
           .get()},
  };
  m->CreerInfoParametres(static_cast<int32_t>(std::size(parametres)));
  for (int32_t i = 0; i < m->NbParametres(); ++i) {
    m->GetParametre(i)->SetModesAPriori(parametres[i].modes);
    m->GetParametre(i)->SetSerialisateur(parametres[i].serialisateur);
  }
  m->CalculerDisposition();
  return s;
}

IPtr<TInfoServiceInvocable> g_description;

void LireDescription(const QByteArray& octets, TypeClasseFormatSerialisation format) {
  IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
  IInterface* objet = static_cast<IInfoServiceInvocable*>(s.get());
  {
    QBuffer entree;
    entree.setData(octets);
    entree.open(QIODevice::ReadOnly);
    IPtr<IFormatter> f = Creer<TBinaryFormatter>(&entree);
    format->Deserialiser(objet, f.get());
  }
  for (TypeClasseFormatSerialisation forme :
       {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe(), TFSPourTrace::Classe()}) {
    IPtr<IFormatter> f = Creer<TBinaryFormatter>();
    forme->Serialiser(objet, f.get());
  }
}

void ExecuterRequete(const QByteArray& requete) {
  ExecuterMethodeService(g_description.get(), 3, requete, 0, [](int32_t, uint8_t*) {});
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  orvane::DeclarerMetaInfosObjetsSerialisables();
  orvane::DeclarerMetaInfosFormats();
  orvane::DeclarerMetaInfosResultats();
  orvane::DeclarerMetaInfosSerialisateursParametres();
  orvane::fuzz::g_description = orvane::fuzz::DescriptionDeToutesSortes();
  __sanitizer_install_malloc_and_free_hooks(&orvane::fuzz::SurAllocation, &orvane::fuzz::SurLiberation);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  if (size == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  // Room for the methods, parameters and values read (each a few hundred
  // bytes at most per input byte's worth of count) and the streams' buffers.
  fuzz::g_allocationMax = 64 * size + 65536;
  try {
    switch (data[0] % 3) {
      case 0: fuzz::LireDescription(octets, TFSTout::Classe()); break;
      case 1: fuzz::LireDescription(octets, TFSSerialisationGeneriqueV1::Classe()); break;
      default: fuzz::ExecuterRequete(octets); break;
    }
  } catch (const Exception&) {
  }
  fuzz::g_allocationMax = 0;
  return 0;
}
