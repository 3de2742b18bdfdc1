// Couplings between the containers of a call: a coupling names two
// containers by index paths — the first index selects a parameter of the
// method, each further one a sub-container of the container reached so far
// (record fields in field order; for arrays 0 the element, 1 the index) —
// and makes the first aware of the second (CouplerAvec). No serialiser of
// this layer consults couplings; they are recorded for those that need them.
//
//   TypeInfoCouplageParametresServiceInvocable c{{1}, {2, 0}};
//   c.CouplerConteneurs(conteneurs);   // conteneurs[1] coupled with conteneurs[2]'s element
#pragma once

#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/services_invocables/conteneur_parametre.h"

#include <QList>

#include <cstdint>
#include <span>

namespace orvane {

class IFormatter;

struct TypeInfoCouplageParametresServiceInvocable {
  QList<int32_t> CheminParamUtilisateur;
  QList<int32_t> CheminParamUtilise;

  // Couples the container at CheminParamUtilisateur with the one at
  // CheminParamUtilise, among the containers of a call in parameter order.
  // Paths come from the peer: one that is empty or leads outside the
  // containers refuses the call ("Appel refusé : un couplage de paramètres
  // désigne un conteneur inexistant.").
  void CouplerConteneurs(std::span<TConteneurParametre* const> conteneurs) const;

  // Both paths as arrays of Integers, in that order.
  void SerialiserTout(IFormatter* formateur) const;
  void DeserialiserTout(IFormatter* formateur);
  // Elements "CheminParamUtilisateur" and "CheminParamUtilise".
  void SerialiserPourTrace(IFormatter* formateur) const;

  friend bool operator==(const TypeInfoCouplageParametresServiceInvocable&,
                         const TypeInfoCouplageParametresServiceInvocable&) = default;
};

using TypeInfoCouplagesParametresServiceInvocable = QList<TypeInfoCouplageParametresServiceInvocable>;

}  // namespace orvane
