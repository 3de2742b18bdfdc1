// The interface registry: components never name each other's classes. Each
// one registers an implementation under the GUID of an interface, and the
// others ask the registry for the implementation of the interface they need.
// TSingletonDictionnaireExtensions gives the application-wide registry; a
// session may keep a TDictionnaireExtensions of its own.
//
//   TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, attente);
//   IPtr<IAttente> a = TSingletonDictionnaireExtensions::GetExtension<IAttente>();
//   TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/base/verificateur_thread.h"

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace orvane {

// Raised when a required interface is not registered.
OV_DECLARER_EXCEPTION(EExtensionNonSupportee_GraveNePasIgnorer, Exception);

// An interface reference as the caller gave it: the object, and the identity
// of the interface through which it was given. Two interfaces of one object
// are two references, registered and removed separately.
class TReferenceInterface {
 public:
  TReferenceInterface() = default;
  TReferenceInterface(std::nullptr_t) {}
  template <class I, class = std::enable_if_t<std::is_convertible_v<I*, IInterface*>>>
  TReferenceInterface(I* interface) : objet_(interface), identite_(interface) {}
  template <class I>
  TReferenceInterface(const IPtr<I>& interface) : TReferenceInterface(interface.get()) {}
  // A reference rebuilt from its two parts.
  static TReferenceInterface Composer(IInterface* objet, const void* identite) {
    TReferenceInterface r;
    r.objet_ = objet;
    r.identite_ = identite;
    return r;
  }

  IInterface* Objet() const { return objet_; }
  const void* Identite() const { return identite_; }
  explicit operator bool() const { return objet_ != nullptr; }

 private:
  IInterface* objet_ = nullptr;
  const void* identite_ = nullptr;
};

// The GUID that an interface type declares.
template <class I>
constexpr TGUID GuidDeTypeInterface() {
  return I::IID;
}

// A registry from interface GUID to implementation. One entry per GUID; one
// implementation may stand under several GUIDs. Holds a counted reference on
// every registered interface. Not thread-safe: a registry belongs to the
// thread that creates it, which debug and sanitizer builds check
// (TVerificateurThread); the application-wide instance also answers other
// threads with its singleton's error.
class TDictionnaireExtensions : public TObject {
 public:
  // The flag is accepted for compatibility and changes nothing.
  explicit TDictionnaireExtensions(bool ordreStrictSuppressions = false);
  // Releases every registered interface.
  ~TDictionnaireExtensions() override;

  // Removes every entry that holds that very interface reference.
  virtual void SupprimerImplementation(const TReferenceInterface& extension);
  // Registers the extension under the GUID; a null extension is ignored. A GUID
  // that already has an entry raises EListError (duplicates) and keeps the first.
  virtual void AjouterExtension(const TGUID& guid, const TReferenceInterface& extension);
  // AjouterExtension for each GUID, first to last, with the same extension.
  virtual void AjouterExtensions(const std::vector<TGUID>& guids, const TReferenceInterface& extension);
  // Removes the implementation registered under the GUID, under every GUID it
  // was registered with; an absent GUID is ignored.
  virtual void SupprimerExtension(const TGUID& guid);

  bool EstVide() const {
    verificateur_.Verifier(this);
    return extensions_.empty();
  }
  void Vider();
  bool Connait(const TGUID& guid) const {
    verificateur_.Verifier(this);
    return extensions_.count(guid) != 0;
  }

  // True, and in *extension the interface of that GUID counted for the caller
  // (as QueryInterface gives it), when an implementation is registered under
  // the GUID and answers it; otherwise false and nullptr.
  bool TryGetNonType(const TGUID& guid, void** extension) const;
  // The same, raising EExtensionNonSupportee_GraveNePasIgnorer
  // "Extension non recensée %s" (the GUID) when the lookup fails.
  void* GetNonType(const TGUID& guid) const;

  template <class I>
  bool TryGetExtension(IPtr<I>& extension) const {
    void* p = nullptr;
    const bool trouve = TryGetNonType(GuidDeTypeInterface<I>(), &p);
    extension = IPtr<I>::Attacher(static_cast<I*>(p));
    return trouve;
  }
  template <class I>
  IPtr<I> GetExtension() const {
    return IPtr<I>::Attacher(static_cast<I*>(GetNonType(GuidDeTypeInterface<I>())));
  }

 private:
  struct Entree {
    IPtr<IInterface> objet;
    const void* identite = nullptr;
  };
  std::unordered_map<TGUID, Entree> extensions_;
  TVerificateurThread verificateur_;
};

// The application-wide registry, created on first use and bound to the thread
// of that first use (the main thread): any use from another thread raises
// "On ne doit pas accéder aux extensions plusieurs threads." and changes
// nothing. Finalised in the early phase; a later use creates a new, empty
// registry, still bound to the same thread.
class TSingletonDictionnaireExtensions : public TClasseFinalisable {
 public:
  static TDictionnaireExtensions& GetDictionnaireExtensions(bool ordreStrictSuppressions = false);

  static void AjouterExtensions(const std::vector<TGUID>& guids, const TReferenceInterface& extension);
  static void SupprimerExtension(const TGUID& guid);

  // The registered implementation of I; raises EExtensionNonSupportee_GraveNePasIgnorer when none.
  template <class I>
  static IPtr<I> GetExtension() {
    return GetDictionnaireExtensions(false).GetExtension<I>();
  }
  // False and a null reference when nothing answers I.
  template <class I>
  static bool TryGetExtension(IPtr<I>& extension) {
    return GetDictionnaireExtensions(false).TryGetExtension<I>(extension);
  }

  // Frees the registry, which releases what is still registered.
  static void Finaliser();
};

}  // namespace orvane
