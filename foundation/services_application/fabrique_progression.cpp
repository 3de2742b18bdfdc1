/*
 * Keeps one state per GUID in a map guarded by a mutex, so that a task's calls and a request from
 * another thread can meet. Instancier creates the entry and Liberer erases it; in between, the
 * setters go through Modifier, which locks, looks up and changes the entry. DemanderInterruption
 * raises a flag that Interruption reads and NettoyerInterruption lowers. Etat hands out a copy of
 * the whole entry.
 */
#include "foundation/services_application/fabrique_progression.h"

namespace orvane {

TFabriqueProgressionAsyncSansFenetre::TFabriqueProgressionAsyncSansFenetre() : TObjetInterfacable(true) {}

bool TFabriqueProgressionAsyncSansFenetre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueProgressionAsyncLocale>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Runs the modification with the lock held. std::mutex is not recursive, so the modification must
// not call back into a method that takes it.
template <class F>
void TFabriqueProgressionAsyncSansFenetre::Modifier(const TGUID& identifiant, F&& modification) {
  std::lock_guard verrou(FVerrou);
  // find, unlike operator[], does not create an entry for an unknown GUID, such as one already
  // freed.
  const auto it = FEtats.find(identifiant);
  if (it != FEtats.end()) modification(it->second);
}

// A GUID already present gets a whole new state: its value returns to 0, its range to 0..100, and
// it is hidden again with no interruption request.
void TFabriqueProgressionAsyncSansFenetre::Instancier(const TGUID& identifiant, TOvPatienceOptions options,
                                                      const QString& caption) {
  TEtatProgressionSansFenetre etat;
  etat.Options = options;
  etat.Caption = caption;
  std::lock_guard verrou(FVerrou);
  FEtats.insert_or_assign(identifiant, std::move(etat));
}

void TFabriqueProgressionAsyncSansFenetre::Liberer(const TGUID& identifiant) {
  std::lock_guard verrou(FVerrou);
  FEtats.erase(identifiant);
}

void TFabriqueProgressionAsyncSansFenetre::Afficher(const TGUID& identifiant) {
  Modifier(identifiant, [](TEtatProgressionSansFenetre& e) { e.Affichee = true; });
}

void TFabriqueProgressionAsyncSansFenetre::Masquer(const TGUID& identifiant) {
  Modifier(identifiant, [](TEtatProgressionSansFenetre& e) { e.Affichee = false; });
}

void TFabriqueProgressionAsyncSansFenetre::SetChangeTitre(const TGUID& identifiant, const QString& texte) {
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { e.Titre = texte; });
}

void TFabriqueProgressionAsyncSansFenetre::SetTexteInfo(const TGUID& identifiant, const QString& texte) {
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { e.TexteInfo = texte; });
}

// The value is stored without a check against the range: 150 stays 150 with a maximum of 100.
void TFabriqueProgressionAsyncSansFenetre::SetValeur(const TGUID& identifiant, int32_t valeur) {
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { e.Valeur = valeur; });
}

void TFabriqueProgressionAsyncSansFenetre::SetValeurMin(const TGUID& identifiant, int32_t valeurMin) {
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { e.ValeurMin = valeurMin; });
}

void TFabriqueProgressionAsyncSansFenetre::SetValeurMax(const TGUID& identifiant, int32_t valeurMax) {
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { e.ValeurMax = valeurMax; });
}

void TFabriqueProgressionAsyncSansFenetre::SetOptions(const TGUID& identifiant, TOvPatienceOptions options) {
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { e.Options = options; });
}

// Reading leaves the request in place, so repeated calls keep answering true; an unknown GUID
// gives false.
bool TFabriqueProgressionAsyncSansFenetre::Interruption(const TGUID& identifiant) {
  bool interruption = false;
  Modifier(identifiant, [&](TEtatProgressionSansFenetre& e) { interruption = e.Interruption; });
  return interruption;
}

void TFabriqueProgressionAsyncSansFenetre::NettoyerInterruption(const TGUID& identifiant) {
  Modifier(identifiant, [](TEtatProgressionSansFenetre& e) { e.Interruption = false; });
}

QRect TFabriqueProgressionAsyncSansFenetre::GetScreenRect(const TGUID&) { return QRect(); }

void TFabriqueProgressionAsyncSansFenetre::DemanderInterruption(const TGUID& identifiant) {
  Modifier(identifiant, [](TEtatProgressionSansFenetre& e) { e.Interruption = true; });
}

std::optional<TEtatProgressionSansFenetre> TFabriqueProgressionAsyncSansFenetre::Etat(const TGUID& identifiant) const {
  std::lock_guard verrou(FVerrou);
  const auto it = FEtats.find(identifiant);
  if (it == FEtats.end()) return std::nullopt;
  // The copy is made before the lock is released, so the caller can read it while other threads go
  // on changing the entry.
  return it->second;
}

size_t TFabriqueProgressionAsyncSansFenetre::NombreProgressions() const {
  std::lock_guard verrou(FVerrou);
  return FEtats.size();
}

}  // namespace orvane
