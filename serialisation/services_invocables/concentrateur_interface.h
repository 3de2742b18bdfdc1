// TConcentrateurDInterface: an interfaced object that answers an interface
// known by its service description and funnels every call made through it
// into one virtual operation, InvoquerMethode(method number, call frame). It
// is the base of the service proxies and of the program-wide multicast, which
// handle the numbers from 3 on; this base handles 0 to 2 (QueryInterface,
// _AddRef, _Release), so the generated interface shares the concentrator's
// reference count, and so its owner's when the concentrator is aggregated.
//
// The generated interface is the proxy that the contract generator wrote for
// the described GUID (interface_generee.h): no code is made at run time. The
// frame that InvoquerMethode receives has the layout of the description
// (trame_appel.h): the interface pointer at 24, the arguments at their
// parameters' offsets, the result slot at 0.
//
//   class TMonProxy : public TConcentrateurDInterface {
//     int32_t InvoquerMethode(int32_t n, uint8_t* trame) override {
//       if (n < 3) return TConcentrateurDInterface::InvoquerMethode(n, trame);
//       AppelerMethodeService(Description(), n, trame, echange);   // appel_service.h
//       return Description()->GetMethode(n)->TaillePile();
//     }
//   };
//   c->GenererInterface(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IMonService>()));
//   IPtr<IMonService> s = Interroger<IMonService>(c);   // the generated interface
//
// When a concentrator is destroyed its proxy is detached and kept by the
// injector for ten minutes (reused at once by a new concentrator of the same
// interface): a call through a pointer kept past the concentrator then raises
// "Tentative d'accès à du code dynamique libéré." instead of reaching freed
// memory. Not thread-safe: concentrators are made and destroyed by one thread
// at a time; a call runs on the caller's thread.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/services_invocables/interface_generee.h"
#include "serialisation/services_invocables/info_service.h"

#include <cstdint>
#include <vector>

namespace orvane {

// The proxies given back by destroyed concentrators, waiting to be reused.
struct TypeTableauARecycler {
  TMandataire* Tableau = nullptr;
  TMandataire* (*Creer)() = nullptr;
  // Milliseconds of the monotonic tick count after which the proxy is freed.
  int64_t TickcountMax = 0;
};
using TypeTableauxARecycler = std::vector<TypeTableauARecycler>;

// Hands out the generated interfaces of concentrators and recycles them.
class TInjecteurCode : public TObject {
 public:
  // How long a proxy given back is kept: ten minutes.
  static constexpr int64_t DureeRecyclage = 600000;

  TInjecteurCode() = default;
  // Frees every proxy kept.
  ~TInjecteurCode() override;

  // A proxy of the interface: the first kept one of the same interface is
  // taken back (whatever its expiry); expired ones are then freed; otherwise
  // a new one.
  TMandataire* AllouerMemoire(const TInterfaceGeneree& interface);
  // Frees the expired proxies, then keeps this one (detached) for ten minutes.
  void LibererMemoire(TMandataire* mandataire, const TInterfaceGeneree& interface);
  int32_t NombreARecycler() const { return static_cast<int32_t>(FTableauxARecycler.size()); }

  // The monotonic tick count in milliseconds; tests may move it.
  static int64_t Maintenant();
  static void DecalerHorloge(int64_t millisecondes);

 private:
  void LibererExpires();

  TypeTableauxARecycler FTableauxARecycler;
};

// The process-wide injector, created on first use and freed at the early
// finalisation phase.
class TSingletonInjecteurCode : public TClasseFinalisable {
 public:
  static TMandataire* AllouerMemoire(const TInterfaceGeneree& interface);
  // Frees the proxy at once when the injector is gone.
  static void LibererMemoire(TMandataire* mandataire, const TInterfaceGeneree& interface);
  static TInjecteurCode* Instance();  // nil until first use
  static void Finaliser();
};

class TConcentrateurDInterface : public TObjetInterfacable {
 public:
  explicit TConcentrateurDInterface(bool libererAuDernierRelachement);
  // Detaches the generated interface and gives it back to the injector.
  ~TConcentrateurDInterface() override;

  // Keeps the description and takes the generated interface of its GUID.
  // Without a generated interface for that GUID the concentrator answers no
  // interface of it; a description that does not match the generated
  // interface (its methods, their parameters and serialisers) is refused
  // ("La description du service %s ne correspond pas à son interface générée
  // (méthode %s).").
  void GenererInterface(IInfoServiceInvocable* description);
  // The generated interface, counted for the caller; nil before GenererInterface.
  IPtr<IInterface> GetInterfaceGeneree();
  IInfoServiceInvocable* Description() const { return description_.get(); }

  // Number 0: QueryInterface of the concentrator with the frame's second and
  // third arguments (GUID address, out address), the result in the result
  // slot, 24; 1: _AddRef, 8; 2: _Release, 8; any other: nothing, 0.
  virtual int32_t InvoquerMethode(int32_t numero, uint8_t* trame);
  // Repeats the call held by the frame on method numero of the target, which
  // answers the described interface; answers the integer in the result slot.
  int32_t InvoquerSurInterface(IInterface* cible, int32_t numero, uint8_t* trame);
  // Method numero (3 or more) of the target, which answers the described
  // interface, with the frame's arguments: through the registry's entry taken
  // with the description while it is that GUID's entry, else DistribuerAppel.
  void DistribuerSurInterface(IInterface* cible, int32_t numero, uint8_t* trame);

 protected:
  // The inherited interfaces first; then, for the described GUID, the generated interface.
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInfoServiceInvocable> description_;
  TMandataire* mandataire_ = nullptr;
  const TInterfaceGeneree* interface_ = nullptr;
};

}  // namespace orvane
