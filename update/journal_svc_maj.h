// The journal of the local update service as the event-journal view reads
// it: the service gives its journal as XML text, whose "EVENT" entries carry
// the update events (evenements_maj.h).
//
//   TDocumentDom journal = DocumentJournalSvcMaj(texte);   // nil when the text is no XML
//
// The text comes from outside: reading it never raises. A text that does not
// parse gives a nil document (an empty journal) and the parser's words are
// traced in the category "orvane.update.journal".
#pragma once

#include "platform/systeme/dom_xml.h"

#include <QString>

namespace orvane {

// The document of the journal's text; nil, the failure traced, when the text
// does not parse. An empty text is an empty journal, not traced.
TDocumentDom DocumentJournalSvcMaj(const QString& texte);

}  // namespace orvane
