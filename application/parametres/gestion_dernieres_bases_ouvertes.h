// The bases recently opened on a server, as the "reopen" menus show them:
// how many to show (and its limit), how many are remembered and the path of
// each, and the invoker of the list's events (TEvenementBasesOuvertes, whose
// subscribers learn that the order or the number changed). The server's
// base-file manager implements it; the recent-bases menu reads it and
// subscribes.
//
//   for (int32_t i = 0; i < std::min(d->GetNombreBasesOuvertes(), d->GetMaxBasesOuvertesVisibles()); ++i)
//     ... d->GetBaseOuverte(i) ...
//   if (IPtr<IInvocateurMultiple> e = d->GetEvenementsBasesOuvertes()) e->Abonner(abonne, false);
//
// Main thread only.
#pragma once

#include "application/parametres/gestion_dernieres_bases_ouvertes_contrat.h"
#include "application/evenements/invocateur_multiple.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IGestionDernieresBasesOuvertes : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionDernieresBasesOuvertes, IInterface, "{3B41BAAA-565D-4993-88D8-17DA76E853AB}")
  // The number of bases the menus show.
  virtual int32_t GetMaxBasesOuvertesVisibles() = 0;
  virtual void SetMaxBasesOuvertesVisibles(int32_t max) = 0;
  // The largest number of bases remembered (the limit of the number shown).
  virtual int32_t GetMaxBasesOuvertesMemorisees() = 0;
  virtual int32_t GetNombreBasesOuvertes() = 0;
  // The path of base i; empty past the last.
  virtual QString GetBaseOuverte(int32_t index) = 0;
  // The multicast invoker of the list's events (TEvenementBasesOuvertes),
  // for subscribing; may be null.
  virtual IPtr<IInvocateurMultiple> GetEvenementsBasesOuvertes() = 0;
  // Reserved; does nothing.
  virtual void Reserve() = 0;
};

}  // namespace orvane
