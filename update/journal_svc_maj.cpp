/*
 * Turns journal text into a DOM document; a caller meets a parse failure only as a nil document.
 */
#include "update/journal_svc_maj.h"

#include <QLoggingCategory>

namespace orvane {

namespace {
Q_LOGGING_CATEGORY(lcJournalSvcMaj, "orvane.update.journal")
}  // namespace

TDocumentDom DocumentJournalSvcMaj(const QString& texte) {
  TDocumentDom document;
  if (texte.isEmpty() || TDocumentDom::ChargerTexte(texte, document)) return document;
  const TErreurDom& erreur = DerniereErreurDom();
  qCWarning(lcJournalSvcMaj).noquote() << "journal du service de mise à jour illisible, ligne" << erreur.ligne
                                       << "colonne" << erreur.colonne << ":" << erreur.detail;
  // A fresh document, so nothing a failed parse may have left in the local one gets out.
  return TDocumentDom();
}

}  // namespace orvane
