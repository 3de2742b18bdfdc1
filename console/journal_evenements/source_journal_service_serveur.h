// The journal source of an administered server: its journals come through
// the server's IServiceFournisseurJournalEvenements, found in the list of
// service proxies of the server's connection at each request. Without a
// connection or without that service there is no journal.
//
//   auto* source = Creer<TSourceJournalServiceServeur>([&] { return interlocuteur->GetListeProxies(); });
//   modele->Initialiser(source, {u"SECURITE"_qs}, {});
//
// The server's text is read with the DOM's hardened settings (no DTD, no
// entity, no network) after a size check. Main thread only.
#pragma once

#include "communication/services/liste_proxies_services_invocables.h"
#include "contrats/source_journal_evenements.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SJournalServeurTropVolumineux, "Le journal envoyé par le serveur dépasse %d caractères.");
OV_TEXTE_RESSOURCE(SJournalServeurIllisible, "Le journal envoyé par le serveur n'est pas un document XML : %s");

// The longest journal text taken from a server, in UTF-16 units.
inline constexpr qsizetype kTailleMaxJournalServeur = qsizetype{16} << 20;

// The document of a server's journal text: nil for an empty text; raises
// SJournalServeurTropVolumineux or SJournalServeurIllisible.
TDocumentDom DocumentJournalServeur(const QString& texte);

class TSourceJournalServiceServeur : public TObjetInterfacable, public ISourceJournalEvenements {
 public:
  // The list of proxies of the server's connection, or nullptr when it has none.
  using TypeAccesProxies = std::function<TListeProxiesServicesInvocables*()>;

  // Frees itself at its last release.
  explicit TSourceJournalServiceServeur(TypeAccesProxies accesProxies);

  TDocumentDom JournalEvenements(const QStringList& categoriesParam, int32_t indiceJournal) override;
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IServiceFournisseurJournalEvenements> Service() const;

  TypeAccesProxies FAccesProxies;
};

}  // namespace orvane
