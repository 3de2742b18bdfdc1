// The event journal offered as an attachment of a support request.
#include "assistance/piece_jointe_courrier_assistance.h"

#include "testing/journal_evenements_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace orvane {
namespace {

TEST(PieceJointeJournalEvenement, ContenuEtEchecs) {
  const IPtr<test::TSourceEssai> source(Creer<test::TSourceEssai>());
  const IPtr<IPieceJointeCourrierAssistance> pj(Creer<TPieceJointeJournalEvenement>(source.get()));
  EXPECT_TRUE(pj->EstSelectionnee());
  EXPECT_TRUE(pj->EstDisponible());
  EXPECT_TRUE(pj->EstPieceJointeFichier());
  EXPECT_EQ(pj->GetNomFichier(), u"JournalEvenements.xml"_qs);
  EXPECT_EQ(pj->GetLibelle(), u"le journal d'évènements"_qs);
  pj->SetSelectionnee(false);
  EXPECT_FALSE(pj->EstSelectionnee());

  const struct {
    const char* nom;
    std::vector<test::TSourceEssai::Journal> journaux;
    bool leve;
    bool ecrit;
  } cas[] = {
      {"journal courant", {{3, false}}, false, true},
      {"aucun journal", {}, false, false},
      {"source en panne", {{3, false}}, true, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    source->journaux = c.journaux;
    source->leve = c.leve;
    QBuffer flux;
    flux.open(QIODevice::WriteOnly);
    EXPECT_EQ(pj->EcrireContenu(flux), c.ecrit);
    EXPECT_EQ(source->demandes.back(), 0);
    EXPECT_TRUE(source->categories.isEmpty());
    if (!c.ecrit) continue;
    const QString texte = QString::fromUtf8(flux.data());
    EXPECT_TRUE(texte.contains(u"<MESSAGE>0.0</MESSAGE>"_qs)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"<MESSAGE>0.2</MESSAGE>"_qs));
  }
  const IPtr<IPieceJointeCourrierAssistance> sansSource(Creer<TPieceJointeJournalEvenement>(nullptr));
  QBuffer flux;
  flux.open(QIODevice::WriteOnly);
  EXPECT_FALSE(sansSource->EcrireContenu(flux));
}

}  // namespace
}  // namespace orvane
