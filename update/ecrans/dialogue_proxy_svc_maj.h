// The proxy dialog of the update client: a download that a proxy answered
// with its own page shows, in a resizable box, the explanation, the error
// line and the page received, shown by the HTML viewer of the toolkit,
// which loads nothing and follows no link.
//
//   TClientSvcMajGraphique::SetDialogueProxy(&AfficherDialogueProxySvcMaj);   // the program entry
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

class QWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(STitreMajImpossible, "Mise à jour impossible");
OV_TEXTE_RESSOURCE(SExplicationProxyMaj,
                   "Un proxy empêche la mise à jour automatique d'ORVANE de fonctionner correctement.");
OV_TEXTE_RESSOURCE(SPrefixeErreurProxyMaj, "Erreur :");

class TOvBoiteDeDialogueGenerale;

// The dialog, not shown: the explanation, "Erreur : " and the message, and
// the response's content. The caller owns it.
TOvBoiteDeDialogueGenerale* CreerDialogueProxySvcMaj(QWidget* proprietaire, const QString& message,
                                                     const QString& contenuReponse);
// Shows the dialog modally, owned by the active window.
void AfficherDialogueProxySvcMaj(const QString& message, const QString& contenuReponse);

}  // namespace orvane
