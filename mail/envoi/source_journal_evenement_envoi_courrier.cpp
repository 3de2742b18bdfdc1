/*
 * Supplies a server's mail sending journal as a DOM document. Each request calls the stored
 * accessor again and keeps no service between calls, so it works with whatever service the
 * accessor returns at that moment. The categories and the index go to that service, and its answer
 * becomes the document through DocumentJournalServeur.
 */
#include "mail/envoi/source_journal_evenement_envoi_courrier.h"

#include "foundation/base/exceptions.h"

#include <utility>
#include <vector>

namespace orvane {

IPtr<IServiceEnvoiMailServeur> ServiceEnvoiMailServeur(const TListeProxiesServicesInvocables* proxies) {
  IPtr<IServiceEnvoiMailServeur> service;
  if (proxies) proxies->TryGetService(service);
  return service;
}

TSourceJournalEvenementEnvoiCourrier::TSourceJournalEvenementEnvoiCourrier(TypeAccesService accesService)
    : TObjetInterfacable(true), FAccesService(std::move(accesService)) {}

TDocumentDom TSourceJournalEvenementEnvoiCourrier::JournalEvenements(const QStringList& categoriesParam,
                                                                     int32_t indiceJournal) {
  // An empty accessor counts as no service: calling an empty std::function would throw
  // std::bad_function_call.
  const IPtr<IServiceEnvoiMailServeur> service = FAccesService ? FAccesService() : nullptr;
  if (!service) return TDocumentDom();
  const std::vector<QString> categories(categoriesParam.begin(), categoriesParam.end());
  return DocumentJournalServeur(service->GetJournal(categories, indiceJournal));
}

TDocumentDom TSourceJournalEvenementEnvoiCourrier::ExtractionJournal(const TypeTableauChampsDescripteur&) {
  throw Exception(SExtractionJournalNonImplementee.Charger());
}

bool TSourceJournalEvenementEnvoiCourrier::GetInterface(const TGUID& iid, void** objet) {
  // Interfaces not answered here fall through to the base class.
  return RepondreInterfaces<ISourceJournalEvenements>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
