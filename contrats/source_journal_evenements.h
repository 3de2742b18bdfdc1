// The journal source of the event journal viewer: whoever owns a journal
// (the console's operations journal, an administered server, the update
// service) gives it page by page as XML documents of the form
//
//   <ROOT><JOURNALSUIVANT>true</JOURNALSUIVANT>
//     <EVENTS><EVENT><DATE>2024-03-05T08:05:00.000+01:00</DATE><STATUT>0</STATUT>
//       <CATEGORIE>HIST</CATEGORIE><MESSAGE>...</MESSAGE></EVENT>...</EVENTS></ROOT>
//
// where "JOURNALSUIVANT" says that an older journal exists under the next
// number. The viewer passes its categories and descriptor through unchanged.
#pragma once

#include "contrats/journal_evenements_serveur_contrat.h"
#include "foundation/base/interface.h"
#include "platform/systeme/dom_xml.h"

#include <QStringList>

#include <cstdint>

namespace orvane {

class ISourceJournalEvenements : public virtual IInterface {
 public:
  OV_INTERFACE(ISourceJournalEvenements, IInterface, "{AD0507CC-7ECF-45AC-892C-9F1815E05522}")
  // Journal indiceJournal (0 the current one) for those categories; a nil
  // document when there is no such journal.
  virtual TDocumentDom JournalEvenements(const QStringList& categories, int32_t indiceJournal) = 0;
  // The events that the descriptor selects; nil when none.
  virtual TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) = 0;
};

}  // namespace orvane
