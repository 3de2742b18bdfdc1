// The bases recently opened on a server, as the "reopen" menus show them:
// how many to show (and its limit), how many are remembered and the path of
// each. The server's base-file manager implements it; the recent-bases menu
// reads it.
//
//   for (int32_t i = 0; i < std::min(d->GetNombreBasesOuvertes(), d->GetMaxBasesOuvertesVisibles()); ++i)
//     ... d->GetBaseOuverte(i) ...
//
// Main thread only.
#pragma once

#include "application/invocateur_multiple.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>

namespace orvane {

// What changed in the list.
enum TypeEvenementBasesOuvertes : uint8_t { evt_ChangementOrdre, evt_ChangementNbBases };

class IGestionDernieresBasesOuvertes : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionDernieresBasesOuvertes, IInterface, "{9465010A-951C-4712-BC9C-C9DA2088830B}")
  // The number of bases the menus show.
  virtual int32_t GetMaxBasesOuvertesVisibles() = 0;
  virtual void SetMaxBasesOuvertesVisibles(int32_t max) = 0;
  // The largest number of bases remembered (the limit of the number shown).
  virtual int32_t GetMaxBasesOuvertesMemorisees() = 0;
  virtual int32_t GetNombreBasesOuvertes() = 0;
  // The path of base i; empty past the last.
  virtual QString GetBaseOuverte(int32_t index) = 0;
  // The multicast invoker of the list's events, for subscribing (may be null).
  virtual IPtr<IInvocateurMultiple> GetEvenementsBasesOuvertes() = 0;
  // Reserved; does nothing.
  virtual void Reserve() = 0;
};

}  // namespace orvane
