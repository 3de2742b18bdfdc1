/*
 * Maps interface GUIDs to counted implementations, each stored with the identity under which it
 * was given. Removal by GUID finds that identity and then clears the entries that share it. Lookup
 * asks the stored object for the interface and hands the counted result to the caller. The
 * singleton creates one such registry on demand and ties it to the first thread that uses it.
 */
#include "serialisation/registry/dictionnaire_extensions.h"

#include <atomic>
#include <thread>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SExtensionNonRecensee, "Extension non recensée %s");
OV_TEXTE_RESSOURCE(SExtensionsPlusieursThreads, "On ne doit pas accéder aux extensions plusieurs threads.");

TDictionnaireExtensions::TDictionnaireExtensions(bool /*ordreStrictSuppressions*/) {}

TDictionnaireExtensions::~TDictionnaireExtensions() { Vider(); }

void TDictionnaireExtensions::SupprimerImplementation(const TReferenceInterface& extension) {
  verificateur_.Verifier(this);
  // The references are dropped once the entries are gone: a release that
  // frees an object may come back to the registry.
  std::vector<IPtr<IInterface>> liberees;
  for (auto it = extensions_.begin(); it != extensions_.end();) {
    if (it->second.identite == extension.Identite()) {
      // Moved out before the erase, so that erasing the entry releases nothing while the map is
      // being walked.
      liberees.push_back(std::move(it->second.objet));
      it = extensions_.erase(it);
    } else {
      ++it;
    }
  }
}

void TDictionnaireExtensions::AjouterExtension(const TGUID& guid, const TReferenceInterface& extension) {
  verificateur_.Verifier(this);
  if (!extension) return;
  // Tested explicitly because emplace would ignore a duplicate without a word.
  if (extensions_.count(guid)) throw EListError(SDoublonsNonAutorises);
  extensions_.emplace(guid, Entree{IPtr<IInterface>(extension.Objet()), extension.Identite()});
}

void TDictionnaireExtensions::AjouterExtensions(const std::vector<TGUID>& guids, const TReferenceInterface& extension) {
  // A duplicate part of the way through raises, and the GUIDs before it stay registered.
  for (const TGUID& guid : guids) AjouterExtension(guid, extension);
}

void TDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  verificateur_.Verifier(this);
  const auto it = extensions_.find(guid);
  if (it == extensions_.end()) return;
  // Keeps the implementation alive until its entries are gone.
  const IPtr<IInterface> garde = it->second.objet;
  // The stored identity is passed on because the address of garde may differ from the one given at
  // registration, and removal compares identities alone.
  SupprimerImplementation(TReferenceInterface::Composer(garde.get(), it->second.identite));
}

void TDictionnaireExtensions::Vider() {
  verificateur_.Verifier(this);
  std::unordered_map<TGUID, Entree> liberees;
  // The entries are released when liberees goes out of scope; by then extensions_ is already
  // empty, so a release that calls back finds a consistent map.
  liberees.swap(extensions_);
}

bool TDictionnaireExtensions::TryGetNonType(const TGUID& guid, void** extension) const {
  verificateur_.Verifier(this);
  *extension = nullptr;
  const auto it = extensions_.find(guid);
  if (it == extensions_.end()) return false;
  // An object registered under a GUID it does not answer counts as not found.
  if (it->second.objet->QueryInterface(guid, extension) == S_OK && *extension) return true;
  *extension = nullptr;
  return false;
}

void* TDictionnaireExtensions::GetNonType(const TGUID& guid) const {
  void* extension = nullptr;
  if (!TryGetNonType(guid, &extension))
    throw EExtensionNonSupportee_GraveNePasIgnorer(SExtensionNonRecensee, {guid.ToString()});
  return extension;
}

namespace {

TDictionnaireExtensions* g_dictionnaire = nullptr;
// The thread of the first use; a default id until then.
std::atomic<std::thread::id> g_threadProprietaire{};

void VerifierThread() {
  const std::thread::id courant = std::this_thread::get_id();
  std::thread::id attendu{};
  // The first caller replaces the default id with its own. For later callers the exchange fails
  // and puts the owner's id in attendu, so the next line lets the owner through and raises for
  // other threads.
  if (g_threadProprietaire.compare_exchange_strong(attendu, courant)) return;
  if (attendu != courant) throw Exception(SExtensionsPlusieursThreads);
}

}  // namespace

TDictionnaireExtensions& TSingletonDictionnaireExtensions::GetDictionnaireExtensions(bool ordreStrictSuppressions) {
  // Comes before g_dictionnaire is read, since that plain pointer has no other protection between
  // threads.
  VerifierThread();
  if (!g_dictionnaire) {
    g_dictionnaire = new TDictionnaireExtensions(ordreStrictSuppressions);
    // Done at each creation, so a registry created after a finalisation is listed for the next
    // one.
    Recenser<TSingletonDictionnaireExtensions>(cfFinalisationPrecoce);
  }
  return *g_dictionnaire;
}

void TSingletonDictionnaireExtensions::AjouterExtensions(const std::vector<TGUID>& guids,
                                                         const TReferenceInterface& extension) {
  GetDictionnaireExtensions(false).AjouterExtensions(guids, extension);
}

void TSingletonDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  GetDictionnaireExtensions(false).SupprimerExtension(guid);
}

void TSingletonDictionnaireExtensions::Finaliser() {
  // Cleared first, so that a release during the freeing never sees a half-freed registry.
  TDictionnaireExtensions* dictionnaire = std::exchange(g_dictionnaire, nullptr);
  FreeAndNil(dictionnaire);
}

}  // namespace orvane
