/*
 * Answers journal requests by passing them to the service a server publishes and turning the
 * returned text into a DOM document. Both request methods look the service up again through
 * Service(), return a nil document when it is not found, and hand the text to
 * DocumentJournalServeur, which raises on a text that is too long or unreadable. Between calls the
 * object keeps only the accessor to the proxy list.
 */
#include "console/journal_evenements/source_journal_service_serveur.h"

#include "foundation/base/exceptions.h"

#include <utility>
#include <vector>

namespace orvane {

TDocumentDom DocumentJournalServeur(const QString& texte) {
  if (texte.isEmpty()) return TDocumentDom();
  // The length is tested before parsing, so an oversized text never reaches the DOM; exactly
  // 16777216 units still pass.
  if (texte.size() > kTailleMaxJournalServeur) {
    throw Exception(SJournalServeurTropVolumineux, {static_cast<long long>(kTailleMaxJournalServeur)});
  }
  TDocumentDom document;
  if (!TDocumentDom::ChargerTexte(texte, document)) {
    throw Exception(SJournalServeurIllisible, {DerniereErreurDom().detail});
  }
  return document;
}

TSourceJournalServiceServeur::TSourceJournalServiceServeur(TypeAccesProxies accesProxies)
    : TObjetInterfacable(true), FAccesProxies(std::move(accesProxies)) {}

bool TSourceJournalServiceServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISourceJournalEvenements>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IServiceFournisseurJournalEvenements> TSourceJournalServiceServeur::Service() const {
  IPtr<IServiceFournisseurJournalEvenements> service;
  // Calling an empty std::function would throw, so it is tested first.
  const TListeProxiesServicesInvocables* proxies = FAccesProxies ? FAccesProxies() : nullptr;
  if (proxies) proxies->TryGetService(service);
  return service;
}

TDocumentDom TSourceJournalServiceServeur::JournalEvenements(const QStringList& categoriesParam,
                                                             int32_t indiceJournal) {
  const IPtr<IServiceFournisseurJournalEvenements> service = Service();
  if (!service) return TDocumentDom();
  const std::vector<QString> categories(categoriesParam.begin(), categoriesParam.end());
  return DocumentJournalServeur(service->GetJournal(categories, indiceJournal));
}

TDocumentDom TSourceJournalServiceServeur::ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) {
  const IPtr<IServiceFournisseurJournalEvenements> service = Service();
  if (!service) return TDocumentDom();
  return DocumentJournalServeur(service->GetExtractionJournal(descripteur));
}

}  // namespace orvane
