/*
 * Reads a server's journal through a TSourceJournalServiceServeur, which gets its proxies from a
 * callback that looks up the server's interlocutor. Both document requests pass through Demander,
 * which notes the message of a failure before letting it go on to the caller. The error-report
 * setting takes another path, straight to the server's administration service.
 */
#include "pages/source_journal_evenements_as.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "contrats/administration_applicatif_serveur_contrat.h"
#include "foundation/base/exceptions.h"

namespace orvane {

TSourceJournalEvenementsAS::TSourceJournalEvenementsAS(TGestionServeurAdministre* serveur, int32_t masque)
    : TObjetInterfacable(true), FServeur(serveur), FMasque(masque) {
  // The callback looks the interlocutor up again at each call and stores it in FInterlocuteur,
  // because the list it returns is a bare pointer.
  FSource = Creer<TSourceJournalServiceServeur>([this]() -> TListeProxiesServicesInvocables* {
    FInterlocuteur = FServeur ? FServeur->GetInterlocuteur(FMasque) : nullptr;
    return FInterlocuteur ? FInterlocuteur->GetListeProxies() : nullptr;
  });
}

bool TSourceJournalEvenementsAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISourceJournalEvenements, IActualisable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

template <class F>
TDocumentDom TSourceJournalEvenementsAS::Demander(F demande) {
  // Cleared before the call, so a success after a failure leaves no old message.
  FErreurSource.clear();
  try {
    return demande();
  } catch (const std::exception& e) {
    FErreurSource = MessageException(e);
    throw;
  }
}

TDocumentDom TSourceJournalEvenementsAS::JournalEvenements(const QStringList& categories, int32_t indiceJournal) {
  return Demander([&] { return FSource->JournalEvenements(categories, indiceJournal); });
}

TDocumentDom TSourceJournalEvenementsAS::ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) {
  return Demander([&] { return FSource->ExtractionJournal(descripteur); });
}

void TSourceJournalEvenementsAS::Actualiser() {
  if (FSurActualisation) FSurActualisation();
}

std::optional<bool> TSourceJournalEvenementsAS::LireConfigRapportErreur() {
  IPtr<IServiceAdministrationApplicatifServeur> service;
  if (!FServeur || !FServeur->TryGetService(service)) return std::nullopt;
  return service->GetConfigRapportErreur();
}

bool TSourceJournalEvenementsAS::EcrireConfigRapportErreur(bool activeAuto) {
  try {
    IPtr<IServiceAdministrationApplicatifServeur> service;
    // A null server or an absent service gives false without a message; an exception gives false
    // with one.
    if (!FServeur || !FServeur->TryGetService(service)) return false;
    service->SetConfigRapportErreur(activeAuto);
    return true;
  } catch (const std::exception&) {
    AfficherInformation(SConnexionInterrompue.Charger(), QString());
    return false;
  }
}

}  // namespace orvane
