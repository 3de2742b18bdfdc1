// What the journal viewer uses of the support service: a mail to the maker's
// support carrying the journal as an attachment. The support subsystem
// registers ICourrierAssistanceUtile in the interface registry; where it
// does not, the viewer keeps its support button hidden.
//
//   IPtr<ICourrierAssistanceUtile> courrier;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(courrier))
//     courrier->Lancer(identite, sessionsHttp, attente, {courrier->PieceJointeJournalEvenement(source)});
#pragma once

#include "contrats/source_journal_evenements.h"
#include "foundation/base/interface.h"
#include "foundation/services_application/information_application.h"

#include <vector>

namespace orvane {

// One attachment of a support mail.
class IPieceJointeAssistance : public virtual IInterface {
 public:
  OV_INTERFACE(IPieceJointeAssistance, IInterface, "{54EFC0B1-B044-46F7-917D-EE3DE043EF5B}")
};

using TypeTableauPiecesJointesAssistance = std::vector<IPtr<IPieceJointeAssistance>>;

class ICourrierAssistanceUtile : public virtual IInterface {
 public:
  OV_INTERFACE(ICourrierAssistanceUtile, IInterface, "{69D3D24C-A17A-4236-8BC9-D9545A0EFC59}")
  // An attachment holding the source's journal as XML.
  virtual IPtr<IPieceJointeAssistance> PieceJointeJournalEvenement(ISourceJournalEvenements* source) = 0;
  // Runs the send-to-support dialogue with the application identity, the
  // HTTP sessions, the wait object of the calls and the attachments; true
  // when the request went.
  virtual bool Lancer(IInformationApplication* informationApplication, IInterface* sessionsHttp, IInterface* attente,
                      const TypeTableauPiecesJointesAssistance& piecesJointes) = 0;
};

}  // namespace orvane
