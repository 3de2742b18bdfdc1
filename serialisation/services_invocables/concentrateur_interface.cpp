/*
 * Gives a described service an interface whose calls arrive as a method number and a frame, and
 * pools the proxies that make this possible. GenererInterface checks the description, takes a
 * proxy from the injector and attaches it; GetInterface then hands out that proxy for the
 * described GUID. The destructor detaches the proxy and returns it to the pool, where a later
 * concentrator may pick it up. The injector pointer and the clock offset are process-wide statics
 * used without a lock.
 */
#include "serialisation/services_invocables/concentrateur_interface.h"

#include "serialisation/services_invocables/trame_appel.h"

#include <chrono>

namespace orvane {

namespace {

int64_t& DecalageHorloge() {
  static int64_t decalage = 0;
  return decalage;
}

TInjecteurCode*& Injecteur() {
  static TInjecteurCode* injecteur = nullptr;
  return injecteur;
}

}  // namespace

// --- TInjecteurCode --------------------------------------------------------------

TInjecteurCode::~TInjecteurCode() {
  for (auto i = FTableauxARecycler.rbegin(); i != FTableauxARecycler.rend(); ++i) delete i->Tableau;
  FTableauxARecycler.clear();
}

int64_t TInjecteurCode::Maintenant() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + DecalageHorloge();
}

// The shift also ages proxies already kept: moved by 600001, the clock makes one kept just before
// expire at the next allocation or release.
void TInjecteurCode::DecalerHorloge(int64_t millisecondes) { DecalageHorloge() += millisecondes; }

void TInjecteurCode::LibererExpires() {
  const int64_t maintenant = Maintenant();
  // Walking backwards by index keeps i valid, since erase only moves entries that were already
  // examined.
  for (auto i = static_cast<int64_t>(FTableauxARecycler.size()) - 1; i >= 0; --i) {
    auto position = FTableauxARecycler.begin() + i;
    // The limit itself still counts as valid: a proxy kept at 1000 has TickcountMax 601000, stays
    // at 601000 and goes at 601001.
    if (position->TickcountMax >= maintenant) continue;
    TMandataire* mandataire = position->Tableau;
    FTableauxARecycler.erase(position);
    delete mandataire;
  }
}

TMandataire* TInjecteurCode::AllouerMemoire(const TInterfaceGeneree& interface) {
  TMandataire* resultat = nullptr;
  for (auto i = FTableauxARecycler.begin(); i != FTableauxARecycler.end(); ++i) {
    // The address of the creation function identifies the interface, so two entries match only if
    // they share that function.
    if (i->Creer != interface.creerMandataire) continue;
    resultat = i->Tableau;
    FTableauxARecycler.erase(i);
    break;
  }
  // Runs after the search, so a matching proxy past its expiry is reused, already out of the list,
  // rather than freed.
  LibererExpires();
  return resultat ? resultat : interface.creerMandataire();
}

void TInjecteurCode::LibererMemoire(TMandataire* mandataire, const TInterfaceGeneree& interface) {
  LibererExpires();
  // GenererInterface gives a replaced proxy back while it is still attached, so the detaching has
  // to happen here too.
  mandataire->Attacher(nullptr);
  FTableauxARecycler.push_back({mandataire, interface.creerMandataire, Maintenant() + DureeRecyclage});
}

// --- TSingletonInjecteurCode -----------------------------------------------------

TInjecteurCode* TSingletonInjecteurCode::Instance() { return Injecteur(); }

TMandataire* TSingletonInjecteurCode::AllouerMemoire(const TInterfaceGeneree& interface) {
  if (!Injecteur()) {
    Injecteur() = new TInjecteurCode();
    Recenser<TSingletonInjecteurCode>(cfFinalisationPrecoce);
  }
  return Injecteur()->AllouerMemoire(interface);
}

void TSingletonInjecteurCode::LibererMemoire(TMandataire* mandataire, const TInterfaceGeneree& interface) {
  if (Injecteur())
    Injecteur()->LibererMemoire(mandataire, interface);
  else
    delete mandataire;
}

void TSingletonInjecteurCode::Finaliser() {
  TInjecteurCode* injecteur = Injecteur();
  // Cleared before the deletion, so that a proxy given back from then on is deleted directly
  // instead of entering a dying pool.
  Injecteur() = nullptr;
  delete injecteur;
}

// --- TConcentrateurDInterface ----------------------------------------------------

TConcentrateurDInterface::TConcentrateurDInterface(bool libererAuDernierRelachement)
    : TObjetInterfacable(libererAuDernierRelachement) {}

// A held proxy implies a non-null interface_, because GenererInterface sets both together; that
// makes the dereference below valid.
TConcentrateurDInterface::~TConcentrateurDInterface() {
  if (mandataire_) {
    TMandataire* mandataire = mandataire_;
    mandataire_ = nullptr;
    mandataire->Attacher(nullptr);
    TSingletonInjecteurCode::LibererMemoire(mandataire, *interface_);
  }
}

void TConcentrateurDInterface::GenererInterface(IInfoServiceInvocable* description) {
  const TInterfaceGeneree* interface = description ? InterfaceGenereeDe(description->GetGuidService()) : nullptr;
  // Checked before any member changes, so a refused description leaves the concentrator with its
  // former description and proxy.
  if (interface) VerifierDescriptionGeneree(description, *interface);
  description_ = description;
  // With the same registry entry the proxy is kept, and pointers already handed out go on working.
  // Otherwise it must go back under the old interface_, which is why that field is replaced only
  // afterwards.
  if (mandataire_ && interface_ != interface) {
    TMandataire* ancien = mandataire_;
    mandataire_ = nullptr;
    TSingletonInjecteurCode::LibererMemoire(ancien, *interface_);
  }
  interface_ = interface;
  if (interface && !mandataire_) {
    mandataire_ = TSingletonInjecteurCode::AllouerMemoire(*interface);
    mandataire_->Attacher(this);
  }
}

IPtr<IInterface> TConcentrateurDInterface::GetInterfaceGeneree() {
  if (!mandataire_) return nullptr;
  return IPtr<IInterface>(mandataire_->Interface());
}

bool TConcentrateurDInterface::GetInterface(const TGUID& iid, void** objet) {
  if (TObjetInterfacable::GetInterface(iid, objet)) return true;
  if (!mandataire_ || !description_ || iid != description_->GetGuidService()) return false;
  // InterfaceTypee comes back as an untyped pointer, so the caller's reference is counted by hand.
  mandataire_->Interface()->_AddRef();
  *objet = mandataire_->InterfaceTypee();
  return true;
}

int32_t TConcentrateurDInterface::InvoquerMethode(int32_t numero, uint8_t* trame) {
  int64_t resultat = 0;
  switch (numero) {
    case 0:
      // With the interface pointer at 24, the GUID address is read at 32 and the out address at
      // 40; the 24 returned covers these three 8-byte slots.
      resultat = QueryInterface(*LireValeurTrame<const TGUID*>(trame + OffsetInterfaceTrame + 8),
                                LireValeurTrame<void**>(trame + OffsetInterfaceTrame + 16));
      EcrireValeurTrame(trame + OffsetResultatTrame, resultat);
      return 24;
    case 1:
      resultat = _AddRef();
      EcrireValeurTrame(trame + OffsetResultatTrame, resultat);
      return 8;
    case 2:
      resultat = _Release();
      EcrireValeurTrame(trame + OffsetResultatTrame, resultat);
      return 8;
    default: return 0;
  }
}

int32_t TConcentrateurDInterface::InvoquerSurInterface(IInterface* cible, int32_t numero, uint8_t* trame) {
  if (numero < 3)
    DistribuerRacine(cible, numero, trame);
  else
    DistribuerSurInterface(cible, numero, trame);
  // Keeps the low 32 bits of the slot; for a method without an integer result the value means
  // nothing.
  return static_cast<int32_t>(LireValeurTrame<int64_t>(trame + OffsetResultatTrame));
}

void TConcentrateurDInterface::DistribuerSurInterface(IInterface* cible, int32_t numero, uint8_t* trame) {
  if (interface_ && interface_->guid == description_->GetGuidService())
    // The registry's entry taken with the description: never erased, seen updated when entered again.
    interface_->distribuer(description_.get(), cible, numero, trame);
  else
    DistribuerAppel(description_.get(), cible, numero, trame);
}

}  // namespace orvane
