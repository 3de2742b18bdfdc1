// Opening a link of a caption, a hint or a rich text in the desktop's
// browser or mail program. Link texts can come from servers, so only web
// and mail addresses are handed to the opener: http and https addresses
// that parse as such, a bare host name ("www.exemple.fr/aide") taken as an
// http address when it then parses as one, and a mailto address reduced to
// one recipient with at most its subject and body. A local path or any
// other scheme is refused and traced ("orvane.ui.liens").
//
//   if (!OuvrirLien(noeud->URL)) ...   // refused or the opener failed
//
// Main thread only.
#pragma once

#include <QString>

namespace orvane {

// The address that OuvrirLien hands to the opener for the link (trimmed;
// "http://" before a bare host name); empty when the link is refused. A
// mailto link keeps one plain address (a list, a quoted or bracketed form,
// no address at all: refused) and of its fields only the first "subject"
// and the first "body", names compared decoded and case ignored, values
// encoded again (the subject on one line); every other field (attachments,
// recipients, headers) is dropped.
QString AdresseLienSure(const QString& lien);
// Opens the link's safe address with the verb "open"; false when refused or
// when the opener could not start (no message either way). A blank link is
// not even traced.
bool OuvrirLien(const QString& lien);

}  // namespace orvane
