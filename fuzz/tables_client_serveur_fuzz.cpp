// Tables and verification reports arrive from servers in their stream
// form. Three inputs in one target, chosen by the first byte: a table datum
// read into an empty table, plainly or with enciphered rows; or a
// verification report naming articles of a table of three rows. Either
// gives a table of whole articles (each with its identifier, found back by
// it, no more than the header announced) or a report of existing numbers,
// or raises an orvane::Exception; never crashes, leaks or allocates more
// than a small multiple of the input's size.
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/contexte_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "tables/exceptions_net.h"
#include "tables/rapport_verification.h"
#include "tables/resultats_base.h"
#include "testing/tables_client_serveur_essai.h"

#include <QBuffer>
#include <QByteArray>

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvane::fuzz {
namespace {

// Allocations while one input is read: none may exceed this many bytes.
size_t g_allocationMax = 0;

void SurAllocation(const volatile void* /*adresse*/, size_t taille) {
  if (g_allocationMax != 0 && taille > g_allocationMax) __builtin_trap();
}
void SurLiberation(const volatile void* /*adresse*/) {}

IPtr<IChiffreurBase> g_chiffreur;

// Made anew for each input.
using Table = test::TableNetEssai;

// Whole articles only: each carries a non-zero identifier that finds it back.
void VerifierTable(Table& t) {
  if (t.xi->NombreArticles() > t.net->NombreArticlesEntete()) __builtin_trap();
  for (const Cardinal n : t.xi->NumerosArticles()) {
    const Cardinal ident = t.xi->IdentDeNumero(n);
    if (ident == 0 || t.xi->NumeroDeIdent(ident) != n || ident > t.xi->DernierIdent()) __builtin_trap();
  }
}

void LireTable(const QByteArray& octets, bool chiffree) {
  TypeInfosArticle infos;
  if (chiffree) {
    infos.ChiffreurBase = g_chiffreur;
    infos.PersistanceChiffree = true;
  }
  Table t(infos);
  QBuffer entree;
  entree.setData(octets);
  entree.open(QIODevice::ReadOnly);
  const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&entree);
  try {
    t.net->Deserialiser(f.get(), TFSTout::Classe());
  } catch (const Exception&) {
  }
  VerifierTable(t);
}

void LireRapport(const QByteArray& octets) {
  Table t({});
  for (Cardinal ident = 1; ident <= 3; ++ident) t.xi->Ajouter(test::LigneCS(u"e"_qs, 0, 0, ident));
  QBuffer entree;
  entree.setData(octets);
  entree.open(QIODevice::ReadOnly);
  const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&entree);
  const IPtr<IContexteSerialisation> contexte(Creer<TContexteSerialisation>());
  contexte->SetObjetNomme(t.net->Nom(), t.net.get());
  f->SetContexte(contexte.get());
  try {
    const IPtr<IInterface> objet = f->LireObjet(TFSTout::Classe());
    if (auto* rapport = dynamic_cast<TRapportVerificationListeNumeros*>(objet.get())) {
      for (const Cardinal n : rapport->FNumeros)
        if (n != 0 && !t.xi->ArticleExiste(n)) __builtin_trap();
      rapport->FiltrerArticlesExistants();
    }
  } catch (const Exception&) {
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  orvane::DeclarerMetaInfosObjetsSerialisables();
  orvane::DeclarerMetaInfosFormats();
  orvane::DeclarerMetaInfosResultats();
  orvane::DeclarerMetaInfosExceptionsSerialisables();
  orvane::DeclarerMetaInfosResultatsBase();
  orvane::DeclarerMetaInfosExceptionsNet();
  orvane::DeclarerMetaInfosRapportsVerification();
  orvane::fuzz::g_chiffreur = orvane::Creer<orvane::test::TChiffreurBaseEssai>();
  __sanitizer_install_malloc_and_free_hooks(&orvane::fuzz::SurAllocation, &orvane::fuzz::SurLiberation);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  if (size == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  // Room for the rows read (their strings), the tables' blocks and the streams' buffers.
  fuzz::g_allocationMax = 64 * size + (size_t{1} << 20);
  switch (data[0] % 3) {
    case 0: fuzz::LireTable(octets, false); break;
    case 1: fuzz::LireTable(octets, true); break;
    default: fuzz::LireRapport(octets); break;
  }
  fuzz::g_allocationMax = 0;
  return 0;
}
