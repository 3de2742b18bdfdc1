#include "mail/envoi/source_journal_evenement_envoi_courrier.h"

#include "foundation/base/exceptions.h"

#include <utility>
#include <vector>

namespace orvane {

IPtr<IServiceEnvoiMailServeur> ServiceEnvoiMailServeur(const TListeProxiesServicesInvocables* AProxies) {
  IPtr<IServiceEnvoiMailServeur> service;
  if (AProxies) AProxies->TryGetService(service);
  return service;
}

TSourceJournalEvenementEnvoiCourrier::TSourceJournalEvenementEnvoiCourrier(TypeAccesService AAccesService)
    : TObjetInterfacable(true), FAccesService(std::move(AAccesService)) {}

TDocumentDom TSourceJournalEvenementEnvoiCourrier::JournalEvenements(const QStringList& ACategories,
                                                                     int32_t AIndiceJournal) {
  const IPtr<IServiceEnvoiMailServeur> service = FAccesService ? FAccesService() : nullptr;
  if (!service) return TDocumentDom();
  const std::vector<QString> categories(ACategories.begin(), ACategories.end());
  return DocumentJournalServeur(service->GetJournal(categories, AIndiceJournal));
}

TDocumentDom TSourceJournalEvenementEnvoiCourrier::ExtractionJournal(const TypeTableauChampsDescripteur&) {
  throw Exception(SExtractionJournalNonImplementee.Charger());
}

bool TSourceJournalEvenementEnvoiCourrier::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISourceJournalEvenements>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
