/*
 * Repeats one call on an interface for every subscriber of an invoker. The call arrives as a frame
 * in InvoquerMethode or as a function in Diffuser; both go through Invoquer, which queues one
 * invocation per subscriber, runs the queue, then raises the exception it kept. Finished
 * invocations go to a reserve for later calls. Invokers may share a queue, so one run also
 * delivers what another call had waiting. The manager keeps one invoker per interface, found by
 * type information or GUID.
 */
#include "application/evenements/invocateur_multiple.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/services_invocables/concentrateur_interface.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/interface_generee.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

namespace {

class TObjInvocateurMultipleInterface;

// One subscriber's share of one call. The queue recycles them, so that a call
// allocates nothing per subscriber once the queue has served as many.
class TInvocationMultipleInterface final : public TInvocationMultiple {
 public:
  void Preparer(TConcentrateurDInterface* concentrateur, IInterface* abonne, int32_t indiceMethode, uint8_t* ptrPile,
                std::exception_ptr* ptrException) {
    FConcentrateur = concentrateur;
    FAppel = nullptr;
    FAbonne = abonne;
    FIndiceMethode = indiceMethode;
    FPtrPile = ptrPile;
    FPtrException = ptrException;
  }

  void Preparer(const TAppelAbonnes* appel, IInterface* abonne, void* interfaceAbonne,
                std::exception_ptr* ptrException) {
    FConcentrateur = nullptr;
    FAppel = appel;
    FAbonne = abonne;
    FInterfaceAbonne = interfaceAbonne;
    FPtrException = ptrException;
  }

  void Traiter() override {
    // With geiAbandonner the invocations of one call share one exception slot: among subscribers
    // A, B and C, if B raises, C's invocation still leaves the queue but stops here. With
    // geiPoursuivre the slot is null, so nothing is skipped.
    if (FPtrException && *FPtrException) return;
    try {
      if (FAppel)
        FAppel->fonction(FAppel->contexte, FInterfaceAbonne);
      else
        FConcentrateur->InvoquerSurInterface(FAbonne.get(), FIndiceMethode, FPtrPile);
    } catch (...) {
      if (FPtrException) *FPtrException = std::current_exception();
    }
  }

  // Drops the subscriber's reference before the invocation is kept for reuse.
  void Effacer() {
    // The reserve can keep an invocation as long as the queue lives, and a reference left here
    // would keep the subscriber alive with it.
    FAppel = nullptr;
    FConcentrateur = nullptr;
    FAbonne = nullptr;
    FInterfaceAbonne = nullptr;
    FPtrPile = nullptr;
    FPtrException = nullptr;
  }

 private:
  // Alive for the whole call: the invoker holds itself while its call runs.
  TConcentrateurDInterface* FConcentrateur = nullptr;
  IPtr<IInterface> FAbonne;
  int32_t FIndiceMethode = 0;
  uint8_t* FPtrPile = nullptr;
  // A call made without a frame, instead of the method and frame above, on
  // the subscriber's interface (alive as FAbonne is).
  const TAppelAbonnes* FAppel = nullptr;
  void* FInterfaceAbonne = nullptr;
  std::exception_ptr* FPtrException = nullptr;
};

// The invoker of an interface: a concentrator over the interface's
// description whose every call (from number 3) is queued once per subscriber.
class TObjInvocateurMultipleInterface final : public TConcentrateurDInterface,
                                              public IInvocateurMultiple,
                                              public IAvecInfoServiceInvocable {
 public:
  TObjInvocateurMultipleInterface(TypeGestionExceptionInvocationMultiple gestion, TPileInvocationsMultiples* pile,
                                  bool possedePile)
      : TConcentrateurDInterface(true),
        FGestionException(gestion),
        FPile(pile ? pile : new TPileInvocationsMultiples),
        FPossedePile(pile ? possedePile : true) {}

  ~TObjInvocateurMultipleInterface() override {
    if (FPossedePile) delete FPile;
  }

  IPtr<IInterface> Invocateur() override { return GetInterfaceGeneree(); }
  int32_t NombreAbonnes() override { return static_cast<int32_t>(FAbonnes.size()); }

  bool Abonner(IInterface* abonne, bool enTete) override {
    // Asked before the search, so a null or unsuitable subscriber raises instead of giving false.
    // For one already listed, the new reference is dropped with a.
    TAbonne a = Abonne(abonne);
    if (Chercher(abonne) != FAbonnes.end()) return false;
    FAbonnes.insert(enTete ? FAbonnes.begin() : FAbonnes.end(), std::move(a));
    return true;
  }

  bool Desabonner(IInterface* abonne) override {
    const auto position = Chercher(abonne);
    if (!abonne || position == FAbonnes.end()) return false;
    FAbonnes.erase(position);
    return true;
  }

  void Vider() override { FAbonnes.clear(); }
  // Suspensions nest: after two Suspendre and one Reprendre the counter is 1 and calls are still
  // dropped. Only exactly 0 lets them through, so each Suspendre needs one Reprendre.
  void Suspendre() override { ++FCompteurSuspension; }
  void Reprendre() override { --FCompteurSuspension; }

  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override { return IPtr<IInfoServiceInvocable>(Description()); }

  int32_t InvoquerMethode(int32_t numero, uint8_t* trame) override {
    if (numero < 3) return TConcentrateurDInterface::InvoquerMethode(numero, trame);
    Invoquer([&](const TAbonne& abonne, std::exception_ptr* ptrException) {
      return FPile->Invocation(this, abonne.objet.get(), numero, trame, ptrException);
    });
    return 0;
  }

  void Diffuser(const TAppelAbonnes& appel) override {
    // The function receives an untyped pointer, obtained at subscription for the invoker's own
    // interface. With another iid it would treat that pointer as the wrong type.
    if (appel.iid != Description()->GetGuidService())
      throw Exception(SAbonneSansInterface, {Description()->GetNomService()});
    Invoquer([&](const TAbonne& abonne, std::exception_ptr* ptrException) {
      return FPile->Invocation(&appel, abonne.objet.get(), abonne.interface, ptrException);
    });
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInvocateurMultiple, IAvecInfoServiceInvocable>(this, iid, objet) ||
           TConcentrateurDInterface::GetInterface(iid, objet);
  }

 private:
  // A subscriber: the object, counted, whose IInterface pointer is its
  // identity (every interface of an object shares it), and its pointer of the
  // invoker's interface, asked once, which lives as long as the object.
  struct TAbonne {
    IPtr<IInterface> objet;
    void* interface = nullptr;
  };

  // Raises when the subscriber does not answer the interface.
  TAbonne Abonne(IInterface* abonne) {
    TAbonne resultat{IPtr<IInterface>(abonne)};
    if (!abonne || abonne->QueryInterface(Description()->GetGuidService(), &resultat.interface) != S_OK ||
        !resultat.interface)
      throw Exception(SAbonneSansInterface, {Description()->GetNomService()});
    // QueryInterface counted a reference for the raw pointer, but objet already holds one. Giving
    // the extra back leaves one reference per subscriber.
    abonne->_Release();
    return resultat;
  }

  std::vector<TAbonne>::iterator Chercher(IInterface* abonne) {
    return std::find_if(FAbonnes.begin(), FAbonnes.end(),
                        [abonne](const TAbonne& a) { return a.objet.get() == abonne; });
  }

  // Queues invocation(abonne, ptrException) for every subscriber, runs the
  // queue, then raises the call's exception if it keeps one.
  template <class Invocation>
  void Invoquer(Invocation&& invocation) {
    if (FCompteurSuspension != 0 || FAbonnes.empty()) return;
    // A subscriber may release the last outside reference to this invoker during the call. This
    // one keeps FPile and the queued concentrator pointers valid until the run ends.
    const IPtr<IInvocateurMultiple> garde(this);
    std::exception_ptr exception;
    std::exception_ptr* ptrException = FGestionException == geiAbandonner ? &exception : nullptr;
    // The list is read in full before this call's invocations run, so a subscriber may change it
    // meanwhile without disturbing the loop. One removed during the call is still called, held by
    // its queued invocation.
    for (const TAbonne& abonne : FAbonnes) FPile->Empiler(invocation(abonne, ptrException));
    // Must finish before returning, since the invocations point to the local exception and to the
    // caller's frame or appel.
    FPile->Traiter();
    if (exception) std::rethrow_exception(exception);
  }

  TypeGestionExceptionInvocationMultiple FGestionException;
  // Raw because it may be borrowed: a queue given without its ownership must outlive the invoker's
  // last call.
  TPileInvocationsMultiples* FPile;
  bool FPossedePile;
  std::vector<TAbonne> FAbonnes;
  int32_t FCompteurSuspension = 0;
};

// An invocation kept for reuse, or a new one.
TInvocationMultipleInterface* Reprise(TPileObjetsEmpilables& reserve) {
  TObjetEmpilable* reprise = nullptr;
  return reserve.TryDepiler(reprise) ? static_cast<TInvocationMultipleInterface*>(reprise)
                                     : new TInvocationMultipleInterface;
}

}  // namespace

TPileInvocationsMultiples::~TPileInvocationsMultiples() {
  Traiter();
  FReserve.Vider(true);
}

TInvocationMultiple* TPileInvocationsMultiples::Invocation(TConcentrateurDInterface* concentrateur, IInterface* abonne,
                                                           int32_t indiceMethode, uint8_t* ptrPile,
                                                           std::exception_ptr* ptrException) {
  auto* invocation = Reprise(FReserve);
  invocation->Preparer(concentrateur, abonne, indiceMethode, ptrPile, ptrException);
  return invocation;
}

TInvocationMultiple* TPileInvocationsMultiples::Invocation(const TAppelAbonnes* appel, IInterface* abonne,
                                                           void* interfaceAbonne, std::exception_ptr* ptrException) {
  auto* invocation = Reprise(FReserve);
  invocation->Preparer(appel, abonne, interfaceAbonne, ptrException);
  return invocation;
}

void TPileInvocationsMultiples::Traiter() {
  TObjetEmpilable* objet = nullptr;
  // Each invocation leaves the queue before it runs, so a nested run cannot repeat it. If A and B
  // receive X, and A calls Y on both through this queue, the nested run delivers X to B, Y to A,
  // then Y to B, all before A returns from X.
  while (TryDepiler(objet)) {
    // Only objects obtained from Invocation may be queued: the cast would be wrong for another
    // class.
    auto* invocation = static_cast<TInvocationMultipleInterface*>(objet);
    invocation->Traiter();
    invocation->Effacer();
    FReserve.Empiler(invocation);
  }
}

IPtr<IInvocateurMultiple> TInvocateurMultiple::Creer(IInfoServiceInvocable* description,
                                                     TypeGestionExceptionInvocationMultiple gestion,
                                                     TPileInvocationsMultiples* pile, bool possedePile) {
  // Nothing is taken over in this case: a queue passed with possedePile remains the caller's to
  // free.
  if (!description || !InterfaceGenereeDe(description->GetGuidService())) return nullptr;
  auto* invocateur = orvane::Creer<TObjInvocateurMultipleInterface>(gestion, pile, possedePile);
  // Counted before GenererInterface runs, so that a reference taken and released in there cannot
  // be the last one.
  IPtr<IInvocateurMultiple> resultat(invocateur);
  invocateur->GenererInterface(description);
  return resultat;
}

IPtr<IInvocateurMultiple> TInvocateurMultiple::Creer(const TInfosInterface* infos,
                                                     TypeGestionExceptionInvocationMultiple gestion,
                                                     TPileInvocationsMultiples* pile, bool possedePile) {
  if (!infos) return nullptr;
  IPtr<IInfoServiceInvocable> description = orvane::Creer<TInfoServiceInvocableAuto>(infos);
  return Creer(description.get(), gestion, pile, possedePile);
}

TGestionnaireInvocateursMultiples::TGestionnaireInvocateursMultiples(
    TypeGestionExceptionInvocationMultiple gestionException)
    : FGestionException(gestionException) {}

TGestionnaireInvocateursMultiples::~TGestionnaireInvocateursMultiples() = default;

IPtr<IInvocateurMultiple> TGestionnaireInvocateursMultiples::GetInvocateurDeTypeInfo(const TInfosInterface* infos) {
  if (!infos) return nullptr;
  if (const auto trouve = FDictParTypeInfo.find(infos); trouve != FDictParTypeInfo.end()) return trouve->second;
  IPtr<IInvocateurMultiple> invocateur;
  // Another type information object may describe an interface already served. Its GUID then finds
  // the same invoker, which is also stored under the new pointer, so the next request ends at the
  // first search.
  if (const auto trouve = FDictParGuid.find(infos->guid); trouve != FDictParGuid.end()) {
    invocateur = trouve->second;
  } else {
    invocateur = TInvocateurMultiple::Creer(infos, FGestionException);
    // A null GUID identifies no interface; used as a key, it would give unrelated interfaces the
    // same invoker.
    if (invocateur && !infos->guid.IsNull()) FDictParGuid[infos->guid] = invocateur;
  }
  if (invocateur) FDictParTypeInfo[infos] = invocateur;
  return invocateur;
}

IPtr<IInvocateurMultiple> TGestionnaireInvocateursMultiples::GetInvocateurDeService(
    IInfoServiceInvocable* description) {
  if (!description) return nullptr;
  const TGUID guid = description->GetGuidService();
  // Descriptions are matched by GUID, not by object, so this also finds an invoker made from type
  // information, and one made here serves GetInvocateurDeTypeInfo.
  if (const auto trouve = FDictParGuid.find(guid); trouve != FDictParGuid.end()) return trouve->second;
  IPtr<IInvocateurMultiple> invocateur = TInvocateurMultiple::Creer(description, FGestionException);
  if (invocateur) FDictParGuid[guid] = invocateur;
  return invocateur;
}

}  // namespace orvane
