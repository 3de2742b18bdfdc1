/*
 * Matches each incoming answer with the subscriber waiting under its number. Ajouter gives out the
 * number, callback calls leave the entry in place, and a final response, an exception or an
 * interruption takes it out before calling the subscriber. That order matters because subscriber
 * code may call back into the manager, which then no longer finds the ended exchange.
 */
#include "communication/services/gestionnaire_reponses_services_invocables.h"

#include <exception>
#include <limits>
#include <utility>

namespace orvane {

TGestionnaireReponsesServicesInvocables::TGestionnaireReponsesServicesInvocables() : TObjetInterfacable(true) {}

bool TGestionnaireReponsesServicesInvocables::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionnaireReponsesServicesInvocables>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TGestionnaireReponsesServicesInvocables::Ajouter(IAbonneReponseServiceInvocable* abonne) {
  do {
    // The limit is tested before the increment, which avoids a signed overflow: after 2147483647
    // the counter goes to 0, then 1, and on to 2 if 1 is still pending. The loop relies on at
    // least one number being free.
    if (FDernierNumero == std::numeric_limits<int32_t>::max()) FDernierNumero = 0;
    ++FDernierNumero;
  } while (FAbonnes.contains(FDernierNumero));
  FNoeudsAbonnes.Affecter(FAbonnes, FDernierNumero, IPtr<IAbonneReponseServiceInvocable>(abonne));
  return FDernierNumero;
}

IPtr<IAbonneReponseServiceInvocable> TGestionnaireReponsesServicesInvocables::Extraire(int32_t numero) {
  const auto it = FAbonnes.find(numero);
  if (it == FAbonnes.end()) return nullptr;
  // The reference is moved out before the entry is removed, so the subscriber outlives its entry.
  IPtr<IAbonneReponseServiceInvocable> abonne = std::move(it->second);
  FNoeudsAbonnes.Enlever(FAbonnes, it);
  return abonne;
}

void TGestionnaireReponsesServicesInvocables::Repondre(int32_t numero, int32_t indiceMethode,
                                                       IInterface* contexteSerialisation, const QByteArray& octets,
                                                       int32_t autorisations) {
  if (indiceMethode != -1) {
    const auto it = FAbonnes.find(numero);
    if (it == FAbonnes.end()) return;
    // Held here: the call may end the exchange and drop the entry.
    const IPtr<IAbonneReponseServiceInvocable> abonne = it->second;
    abonne->SurReponse(indiceMethode, contexteSerialisation, octets, autorisations);
    return;
  }
  // From here on a second final response for the same number finds nothing and is ignored.
  const IPtr<IAbonneReponseServiceInvocable> abonne = Extraire(numero);
  if (!abonne) return;
  abonne->SurReponse(indiceMethode, contexteSerialisation, octets, autorisations);
  abonne->Terminer(false, QString());
}

void TGestionnaireReponsesServicesInvocables::RepondreException(int32_t numero, std::unique_ptr<Exception> exception) {
  const IPtr<IAbonneReponseServiceInvocable> abonne = Extraire(numero);
  if (!abonne) return;
  // Ownership passes to the subscriber; on the early return above, the unique_ptr frees the
  // exception instead.
  abonne->SurException(std::move(exception));
  abonne->Terminer(false, QString());
}

void TGestionnaireReponsesServicesInvocables::Interrompre(int32_t numero, bool lever, const QString& message) {
  if (numero != 0) {
    if (const IPtr<IAbonneReponseServiceInvocable> abonne = Extraire(numero)) abonne->Terminer(lever, message);
    return;
  }
  TypeAbonnes pendants;
  // The swap leaves FAbonnes empty, so a Terminer that adds or answers an exchange cannot disturb
  // the loop. FDernierNumero is not reset, so numbering carries on from the last one given.
  pendants.swap(FAbonnes);
  std::exception_ptr premiere;
  for (auto& [n, abonne] : pendants) {
    try {
      abonne->Terminer(lever, message);
    } catch (...) {
      // Only the first exception is kept: if subscribers 3 and 7 both raise, the one from 3 is
      // rethrown once all have been called.
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

}  // namespace orvane
