/*
 * Checks that a PDF generation error reaches the operations journal found in the process-wide
 * registry, and that the call passes quietly when none is registered.
 */
#include "application/evenements/admin_journal_evenement.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/journal_operations_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ErreurGenerationPDF, UnEvenementTraceStatut2QuandLeJournalEstEnregistre) {
  // Without a journal in the registry: nothing, nothing raised.
  EXPECT_NO_THROW(ErreurGenerationPDF(u"perdu"_qs));
  const IPtr<test::TJournalOperationsEssai> journal = Creer<test::TJournalOperationsEssai>();
  TDictionnaireExtensions& d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  d.AjouterExtension(IAdminJournalEvenement::IID, IPtr<IAdminJournalEvenement>(journal.get()));
  ErreurGenerationPDF(u"disque plein"_qs);
  // Taken out before the assertions: a failing ASSERT_EQ returns at once and would leave this
  // test's journal in the shared registry for the tests that follow.
  d.SupprimerExtension(IAdminJournalEvenement::IID);
  ASSERT_EQ(journal->Evenements.size(), 1u);
  EXPECT_EQ(journal->Evenements[0].Categories, QStringList{u"TRACE"_qs});
  EXPECT_EQ(journal->Evenements[0].Statut, 2);
  EXPECT_EQ(journal->Evenements[0].Message, u"Erreur lors de la génération PDF : disque plein"_qs);
}

}  // namespace
}  // namespace orvane
