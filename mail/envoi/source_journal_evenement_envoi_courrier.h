// The journal source of the mail sending journal of an administered server:
// the journal comes through the server's IServiceEnvoiMailServeur, asked of
// its accessor at each request (the service proxy of the server's
// connection, ServiceEnvoiMailServeur). Without a connection, without that
// service or with an empty journal there is no document; extraction is not
// offered on this journal.
//
//   auto* source = Creer<TSourceJournalEvenementEnvoiCourrier>(
//       [&] { return ServiceEnvoiMailServeur(interlocuteur->GetListeProxies()); });
//   AfficherJournalEvenements(titre, source, {u"HIST"_qs, u"SECURITE"_qs}, {}, identite, pool, attente);
//
// Main thread only.
#pragma once

#include "console/journal_evenements/source_journal_service_serveur.h"
#include "contrats/messagerie_contrat.h"

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SExtractionJournalNonImplementee, "Extraction sur ce journal non implémentée");

// The service among the proxies of a connection; nil without a connection
// (null) or without that service.
IPtr<IServiceEnvoiMailServeur> ServiceEnvoiMailServeur(const TListeProxiesServicesInvocables* proxies);

class TSourceJournalEvenementEnvoiCourrier : public TObjetInterfacable, public ISourceJournalEvenements {
 public:
  // The server's service, or nil.
  using TypeAccesService = std::function<IPtr<IServiceEnvoiMailServeur>()>;

  // Frees itself at its last release.
  explicit TSourceJournalEvenementEnvoiCourrier(TypeAccesService accesService);

  TDocumentDom JournalEvenements(const QStringList& categoriesParam, int32_t indiceJournal) override;
  // Raises SExtractionJournalNonImplementee.
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeAccesService FAccesService;
};

}  // namespace orvane
