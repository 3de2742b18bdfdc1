/*
 * Writes the event journal obtained from its source to a stream as UTF-8 XML, turning exceptions
 * into false.
 */
#include "assistance/piece_jointe_courrier_assistance.h"

#include "platform/systeme/dom_xml.h"

namespace orvane {

bool TPieceJointeJournalEvenement::EcrireContenu(QIODevice& flux) {
  try {
    if (!FSource) return false;
    const TDocumentDom journal = FSource->JournalEvenements(QStringList(), 0);
    if (!journal) return false;
    const QByteArray octets = journal.xml().toUtf8();
    // A partial write also answers false, though some bytes may already be in the stream.
    return flux.write(octets) == octets.size();
  } catch (...) {
    return false;
  }
}

bool TPieceJointeJournalEvenement::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPieceJointeCourrierAssistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
