/*
 * Hands out progress objects that drive windows of an asynchronous factory and filter what is sent
 * to it. A progress object draws a GUID, has the factory create a window under it, and names that
 * window by the GUID until its destructor frees it. Titles and information texts are forwarded as
 * they come, while values, bounds, options and visibility are first compared with the state kept
 * in the object. Avancer goes through SetValeur, where clamping and throttling take place.
 */
#include "foundation/systeme/progression.h"

#include "foundation/base/fabrique_guid.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace orvane {

TFabriqueProgression::TFabriqueProgression(IFabriqueProgressionAsync* fabrique, TSourceCompteur source)
    : TObjetInterfacable(true), FFabrique(fabrique), FSource(std::move(source)) {}

bool TFabriqueProgression::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueProgression>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// The new object takes its own IPtr on the asynchronous factory and its own copy of the tick
// source, so it does not need this factory object to stay alive.
IPtr<IProgression> TFabriqueProgression::CreerProgression(TOvPatienceOptions options, const QString& caption) {
  return Creer<TProgressionFabriqueAsync>(FFabrique.get(), options, caption, FSource);
}

IPtr<IFabriqueProgression> CreerFabriqueProgression(IFabriqueProgressionAsync* fabrique, TSourceCompteur source) {
  return Creer<TFabriqueProgression>(fabrique, std::move(source));
}

TProgressionFabriqueAsync::TProgressionFabriqueAsync(IFabriqueProgressionAsync* fabrique, TOvPatienceOptions options,
                                                     const QString& caption, TSourceCompteur source)
    : TObjetInterfacable(true),
      FIdentifiant(TOvFactoryGUID::NouveauGUID()),
      FFabrique(fabrique),
      FFabriqueLocale(Interroger<IFabriqueProgressionAsyncLocale>(fabrique)),
      FSource(std::move(source)),
      FOptions(options) {
  // Interruption can only be asked through the local interface, so without it the option is
  // removed before Instancier sees the options.
  if (!FFabriqueLocale) FOptions.setFlag(OvPOAvecInterruption, false);
  FFabrique->Instancier(FIdentifiant, FOptions, caption);
}

TProgressionFabriqueAsync::~TProgressionFabriqueAsync() {
  try {
    FFabrique->Liberer(FIdentifiant);
  } catch (...) {
    // A destructor does not raise: a factory that cannot free its window
    // (a peer gone away) leaves nothing for this object to do.
  }
}

bool TProgressionFabriqueAsync::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IProgression>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TProgressionFabriqueAsync::Interruption() {
  // While hidden, the answer is false without the factory being asked, and a request it may hold
  // is not cleared.
  if (!FAffichee || !FFabriqueLocale) return false;
  return FFabriqueLocale->Interruption(FIdentifiant);
}

void TProgressionFabriqueAsync::NettoyerInterruption() {
  if (FFabriqueLocale) FFabriqueLocale->NettoyerInterruption(FIdentifiant);
}

void TProgressionFabriqueAsync::SetChangeTitre(const QString& texte) { FFabrique->SetChangeTitre(FIdentifiant, texte); }

void TProgressionFabriqueAsync::SetTexteInfo(const QString& texte) { FFabrique->SetTexteInfo(FIdentifiant, texte); }

void TProgressionFabriqueAsync::SetValeur(int32_t valeur) {
  bool envoyer = false;
  // A value at or past a bound is clamped and marked to skip the delay: with bounds 0 to 100, 130
  // becomes 100 and goes out even just after another send. An infinite progress has no bounds to
  // reach, so its values are throttled alone.
  if (!Infinie()) {
    if (valeur <= FValeurMin) {
      valeur = FValeurMin;
      envoyer = true;
    } else if (valeur >= FValeurMax) {
      valeur = FValeurMax;
      envoyer = true;
    }
  }
  // Stored before the throttle so that GetValeur and Avancer work from the real value while the
  // window lags behind.
  FValeur = valeur;
  // The comparison is with the last value sent, not the last one set, so a value held back earlier
  // can still go out when it is set again.
  if (valeur == FValeurEnvoyee) return;
  const TypeInstantCompteur maintenant = FSource();
  // A send at tick 1000 puts the next one at 1250: a call at 1100 only updates FValeur, one at
  // 1250 is sent. No timer runs, so a held value waits for a later call.
  if (!envoyer && maintenant < FProchainEnvoi) return;
  FProchainEnvoi = maintenant + kDelaiEnvoiProgression;
  FValeurEnvoyee = valeur;
  FFabrique->SetValeur(FIdentifiant, valeur);
}

int32_t TProgressionFabriqueAsync::GetValeurMin() { return Infinie() ? 0 : FValeurMin; }

// The stored bounds are left untouched while infinite and show again once SetOptions removes
// OvPOInfinie.
int32_t TProgressionFabriqueAsync::GetValeurMax() {
  return Infinie() ? std::numeric_limits<int32_t>::max() : FValeurMax;
}

void TProgressionFabriqueAsync::SetValeurMin(int32_t valeur) {
  if (valeur == FValeurMin || Infinie()) return;
  FValeurMin = valeur;
  if (FValeur < valeur) FValeur = valeur;
  FFabrique->SetValeurMin(FIdentifiant, valeur);
}

void TProgressionFabriqueAsync::SetValeurMax(int32_t valeur) {
  if (valeur == FValeurMax || Infinie()) return;
  FValeurMax = valeur;
  if (FValeur > valeur) FValeur = valeur;
  FFabrique->SetValeurMax(FIdentifiant, valeur);
}

void TProgressionFabriqueAsync::Avancer(int32_t pas) {
  // Computed wide and held in range: the value never wraps around.
  const int64_t cible = FOptions.testFlag(OvPODecroissant) ? int64_t{FValeur} - pas : int64_t{FValeur} + pas;
  // For an infinite progress this is the only clamp, as SetValeur skips the bounds: 2147483640
  // plus 10 gives 2147483647.
  const int64_t borne =
      std::clamp<int64_t>(cible, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  SetValeur(static_cast<int32_t>(borne));
}

void TProgressionFabriqueAsync::SetOptions(TOvPatienceOptions options) {
  // Removed before the comparison, so that asking for interruption without a local factory counts
  // as no change.
  if (!FFabriqueLocale) options.setFlag(OvPOAvecInterruption, false);
  if (options == FOptions) return;
  FOptions = options;
  FFabrique->SetOptions(FIdentifiant, options);
}

QRect TProgressionFabriqueAsync::GetScreenRect() {
  return FFabriqueLocale ? FFabriqueLocale->GetScreenRect(FIdentifiant) : QRect();
}

void TProgressionFabriqueAsync::Afficher() {
  if (FAffichee) return;
  // This flag also opens Interruption to the factory's answer; Masquer closes it again.
  FAffichee = true;
  FFabrique->Afficher(FIdentifiant);
}

void TProgressionFabriqueAsync::Masquer() {
  if (!FAffichee) return;
  FAffichee = false;
  FFabrique->Masquer(FIdentifiant);
}

}  // namespace orvane
