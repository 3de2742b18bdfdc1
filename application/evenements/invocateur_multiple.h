// Multicast invokers: an ordered list of subscribers of one interface and an
// object of that interface, the invoker's Invocateur, whose every call is
// repeated, with the same arguments, on every subscriber in list order.
// The subscriber interfaces are declared in contract files (notification
// interfaces), whose generated proxy hands each call to the invoker as a
// frame, replayed on each subscriber by the generated dispatcher.
//
//   IPtr<IInvocateurMultiple> inv = TInvocateurMultiple::Creer<IMonAbonne>(geiAbandonner);
//   inv->Abonner(abonne, false);
//   InvocateurDe<IMonAbonne>(inv)->SurEvenement(...);   // every subscriber, in order
//
// Invocations are queued first in, first out: every invocation of a call is
// queued before any runs, and a subscriber that makes another call through an
// invoker sharing the queue sees its call delivered after the rest of the
// outer one. A queued invocation holds counted references to its invoker and
// its subscriber. Not thread-safe: main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/pile_objets_empilables.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/services_invocables/info_service.h"
#include "serialisation/typeinfo/infos_interface.h"

#include <cstdint>
#include <exception>
#include <map>
#include <type_traits>

namespace orvane {

class TConcentrateurDInterface;

OV_TEXTE_RESSOURCE(SAbonneSansInterface, "L'abonné ne supporte pas l'interface %s.");

// What a subscriber's exception does to the call that reached it.
enum TypeGestionExceptionInvocationMultiple : uint8_t {
  // The first exception skips the call's remaining invocations and is raised
  // to the caller once the queue has run.
  geiAbandonner = 0,
  // Exceptions are dropped; every subscriber is called.
  geiPoursuivre = 1,
};

// What Diffuser makes on each subscriber: fonction(contexte, abonne), abonne
// the pointer that the subscriber's QueryInterface gives for iid, which must
// be the invoker's interface.
struct TAppelAbonnes {
  void (*fonction)(void* contexte, void* abonne) = nullptr;
  void* contexte = nullptr;
  TGUID iid;
};

class IInvocateurMultiple : public virtual IInterface {
 public:
  OV_INTERFACE(IInvocateurMultiple, IInterface, "{3E8B0F61-2C7D-4A95-B1E4-6F0D9A27C583}")
  // The object of the subscriber interface whose calls are multicast.
  virtual IPtr<IInterface> Invocateur() = 0;
  virtual int32_t NombreAbonnes() = 0;
  // False, with no change, when the subscriber is already listed; otherwise
  // inserts it first (enTete) or last. Raises SAbonneSansInterface when the
  // subscriber does not answer the interface.
  virtual bool Abonner(IInterface* abonne, bool enTete) = 0;
  // True when the subscriber was listed (it is then removed).
  virtual bool Desabonner(IInterface* abonne) = 0;
  virtual void Vider() = 0;
  // While the counter is not 0, calls are dropped (not deferred).
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
  // Makes appel on every subscriber as a call of the Invocateur would reach
  // them (queued, in list order, dropped while suspended, exceptions as the
  // invoker's mode says), without a frame. The call has been made when it
  // returns. Raises SAbonneSansInterface when appel.iid is not the invoker's
  // interface.
  virtual void Diffuser(const TAppelAbonnes& appel) = 0;
};

// The Invocateur of an invoker as its own interface type.
template <class T>
IPtr<T> InvocateurDe(IInvocateurMultiple* invocateur) {
  return Interroger<T>(invocateur->Invocateur().get());
}
template <class T>
IPtr<T> InvocateurDe(const IPtr<IInvocateurMultiple>& invocateur) {
  return InvocateurDe<T>(invocateur.get());
}

// Calls appel(T*) on every subscriber, as InvocateurDe<T>(invocateur) would
// make the call, without building its frame: T is the invoker's interface.
template <class T, class F>
void Diffuser(IInvocateurMultiple* invocateur, F&& appel) {
  using Appel = std::remove_reference_t<F>;
  invocateur->Diffuser({[](void* contexte, void* abonne) { (*static_cast<Appel*>(contexte))(static_cast<T*>(abonne)); },
                        const_cast<void*>(static_cast<const void*>(&appel)), T::IID});
}

// A queued invocation.
class TInvocationMultiple : public TObjetEmpilable {
 public:
  virtual void Traiter() = 0;
};

// The queue of invocations, first in, first out. Traiter runs it until it is
// empty; destroying it runs what is left first. Invocations that have run are
// kept for reuse. An owner may make a queue, give it to invokers without its
// ownership, and run it itself.
class TPileInvocationsMultiples : public TPileObjetsEmpilables {
 public:
  TPileInvocationsMultiples() = default;
  ~TPileInvocationsMultiples() override;
  void Traiter();

  // An invocation of method indiceMethode on the subscriber (counted) with the
  // caller's frame; the call's first exception goes to ptrException (none:
  // exceptions are dropped). The caller queues it with Empiler.
  TInvocationMultiple* Invocation(TConcentrateurDInterface* concentrateur, IInterface* abonne, int32_t indiceMethode,
                                  uint8_t* ptrPile, std::exception_ptr* ptrException);
  // The same for a call made by appel (which must outlive the queue's run) on
  // the subscriber's interface pointer of appel->iid.
  TInvocationMultiple* Invocation(const TAppelAbonnes* appel, IInterface* abonne, void* interfaceAbonne,
                                  std::exception_ptr* ptrException);

 private:
  TPileObjetsEmpilables FReserve;
};

class TInvocateurMultiple {
 public:
  TInvocateurMultiple() = delete;
  // An invoker of the described interface. Without a queue it makes and owns
  // its own; with one, possedePile says whether it frees it. An interface
  // that no contract declares gives none.
  static IPtr<IInvocateurMultiple> Creer(IInfoServiceInvocable* description,
                                         TypeGestionExceptionInvocationMultiple gestion,
                                         TPileInvocationsMultiples* pile = nullptr, bool possedePile = false);
  // The same from the interface's type information; none for type
  // information that is not an interface's.
  static IPtr<IInvocateurMultiple> Creer(const TInfosInterface* infos, TypeGestionExceptionInvocationMultiple gestion,
                                         TPileInvocationsMultiples* pile = nullptr, bool possedePile = false);
  template <class T>
  static IPtr<IInvocateurMultiple> Creer(TypeGestionExceptionInvocationMultiple gestion,
                                         TPileInvocationsMultiples* pile = nullptr, bool possedePile = false) {
    return Creer(InfosInterfaceDe<T>(), gestion, pile, possedePile);
  }
};

// Shares one invoker per subscriber interface, made with the manager's
// exception mode and its own queue. The invokers live while referenced; the
// manager holds one reference to each until it is destroyed.
class TGestionnaireInvocateursMultiples {
 public:
  explicit TGestionnaireInvocateursMultiples(TypeGestionExceptionInvocationMultiple gestionException);
  virtual ~TGestionnaireInvocateursMultiples();
  TGestionnaireInvocateursMultiples(const TGestionnaireInvocateursMultiples&) = delete;
  TGestionnaireInvocateursMultiples& operator=(const TGestionnaireInvocateursMultiples&) = delete;

  // The shared invoker of the interface (made on first use); the same one
  // whether asked by type information or by description of the same GUID.
  IPtr<IInvocateurMultiple> GetInvocateurDeTypeInfo(const TInfosInterface* infos);
  IPtr<IInvocateurMultiple> GetInvocateurDeService(IInfoServiceInvocable* description);
  template <class T>
  IPtr<IInvocateurMultiple> GetInvocateur() {
    return GetInvocateurDeTypeInfo(InfosInterfaceDe<T>());
  }

  TypeGestionExceptionInvocationMultiple GestionException() const { return FGestionException; }

 private:
  TypeGestionExceptionInvocationMultiple FGestionException;
  std::map<const TInfosInterface*, IPtr<IInvocateurMultiple>> FDictParTypeInfo;
  std::map<TGUID, IPtr<IInvocateurMultiple>> FDictParGuid;
};

}  // namespace orvane

// Contracts name the invokers they hand out (a model's subscriber lists).
OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IInvocateurMultiple, "IInvocateurMultiple", "InvocateurMultiple")
