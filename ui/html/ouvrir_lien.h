// Opening a link of a caption, a hint or a rich text in the desktop's
// browser or mail program. Link texts can come from servers, so only web
// and mail addresses are handed to the opener: http, https and mailto
// addresses that parse as such, and a bare host name ("www.exemple.fr/aide")
// taken as an http address when it then parses as one. A local path or any
// other scheme is refused and traced ("orvane.ui.liens").
//
//   if (!OuvrirLien(noeud->URL)) ...   // refused or the opener failed
//
// Main thread only.
#pragma once

#include <QString>

namespace orvane {

// The address that OuvrirLien hands to the opener for the link (trimmed;
// "http://" before a bare host name); empty when the link is refused.
QString AdresseLienSure(const QString& lien);
// Opens the link's safe address with the verb "open"; false when refused or
// when the opener could not start (no message either way).
bool OuvrirLien(const QString& lien);

}  // namespace orvane
