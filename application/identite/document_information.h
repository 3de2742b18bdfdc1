// The information document: the small XML document by which an application
// tells its peers who it is when a connection is set up. The console builds
// it once from its identity and hands it to every interlocutor it makes; a
// peer's document, received with its connection, gives back the peer's
// identity.
//
//   TDocumentDom document = ConstruireDocumentInformation(identite.get());
//   <INFORMATIONAPPLICATION NOM="VELMO" PRODUIT="2" GENRE="7" VERSION="2024.0.3.1" PLATEFORME="1" PAYS="0"/>
//   IPtr<IInformationApplication> pair = LireIdentitePair(documentRecu);   // none when unreadable
//
// Thread-safe: each call works on its own document.
#pragma once

#include "foundation/services_application/information_application.h"
#include "platform/systeme/dom_xml.h"

namespace orvane {

inline constexpr char16_t kRacineDocumentInformation[] = u"INFORMATIONAPPLICATION";

// The identity's name, product, kind, version, platform and country.
TDocumentDom ConstruireDocumentInformation(IInformationApplication* identite);

// The peer's identity as its document gives it; none when the document is
// missing, has another root, or a value is missing or out of its range
// (a peer's document is never trusted further).
IPtr<IInformationApplication> LireIdentitePair(const TDocumentDom& document);

}  // namespace orvane
