/*
 * Passes the text of a PDF generation error to the operations journal found through the registry,
 * and does nothing when none is registered.
 */
#include "application/evenements/admin_journal_evenement.h"

#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

void ErreurGenerationPDF(const QString& texteErreur) {
  IPtr<IAdminJournalEvenement> journal;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(journal)) return;
  journal->AjouterEvenement({u"TRACE"_qs}, 2, SErreurGenerationPDF.Charger() + texteErreur);
}

}  // namespace orvane
