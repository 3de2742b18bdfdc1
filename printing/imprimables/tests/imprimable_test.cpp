/*
 * Exercises the printable base class through a test printable made of sized parts, on a context
 * that stands in for the report. The first test runs the whole cycle: start, then size, draw and
 * advance for each block, then close the page and read its picture back. The other two check
 * decisions that need no drawing: whether content or notes remain to print, and how text margins
 * shrink a rectangle. Printables register with the context, which frees those still registered
 * when it is destroyed.
 */
#include "printing/imprimables/imprimable.h"

#include "printing/imprimables/tests/contexte_rapport_essai.h"
#include "testing/ecrans/imprimable_essai.h"

#include <QImage>

#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::Encre;
using test::ImageDePage;
using test::kFeuilleEssai;
using test::TContexteRapportEssai;
using test::TConvertisseurEssai;
using test::TImprimableEssai;
using test::TPartieEssai;

// A printable laid out on a context without a report, its blocks placed
// side by side from the page's corner: the base block is the context's
// whole free area, the drawing lands on the context's page with the
// context's page number, the page number's place goes to the context's
// reservation, the orientation is the context's, and the printable leaves
// the context when freed.
TEST(Imprimable, DisposeSansRapport) {
  TConvertisseurEssai convertisseur;
  TContexteRapportEssai contexte(QSize(1000, 600));
  contexte.Orientation = poLandscape;
  auto* imprimable =
      Creer<TImprimableEssai>(&contexte, std::vector<TPartieEssai>{{{400, 300}}, {{500, 200}}, {{200, 100}}});
  // The third part refuses to draw, which shows that a block without drawing still takes its turn
  // and its place.
  imprimable->Parties[2].Dessine = false;
  imprimable->RectNumero = TRect{900, 550, 1000, 600};
  EXPECT_EQ(contexte.Imprimables, std::vector<TImprimable*>{imprimable});

  imprimable->Commencer();
  EXPECT_EQ(contexte.Progression, std::vector<QString>{u"Init 0"_qs});
  TypeOptionsBlocImp options = 0;
  // The qualified name bypasses virtual dispatch, so this measures the base class's own answer and
  // not the test printable's part sizes.
  EXPECT_EQ(imprimable->TImprimable::GetTailleBloc(true, false, options), QSize(1000, 600));
  EXPECT_EQ(options, impBlocTailleFixe);
  EXPECT_EQ(imprimable->GetOrientation(), poLandscape);

  TBlocImpression bloc;
  std::vector<bool> dessine;
  int32_t gauche = 0;
  while (!imprimable->EstTermine()) {
    const QSize taille = imprimable->GetTailleBloc(false, false, options);
    // Blocks follow each other from left to right: widths 400, 500 and 200 put the left edges at
    // 0, 400 and 900.
    bloc.Reset(&contexte.Canvas(), TRect{gauche, 0, gauche + taille.width(), taille.height()});
    dessine.push_back(imprimable->DessinerBloc(bloc, false));
    // Advancing does not depend on the result of the drawing; the loop ends only once the
    // printable has moved past its last part.
    imprimable->Avancer();
    gauche += taille.width();
  }
  // Closes the page's canvas, so it has to come after the last drawing and before the picture is
  // read.
  contexte.ValiderGenerationPage();

  EXPECT_EQ(dessine, (std::vector<bool>{true, true, false}));
  ASSERT_EQ(imprimable->Dessins.size(), 2u);
  EXPECT_EQ(imprimable->Dessins[0].Page, 1);
  EXPECT_EQ(imprimable->Dessins[0].Rect, (TRect{0, 0, 400, 300}));
  EXPECT_EQ(imprimable->Dessins[1].Rect, (TRect{400, 0, 900, 200}));
  const QImage image = ImageDePage(contexte.Page());
  EXPECT_TRUE(Encre(image, QRect(0, 0, 10, 10)));
  EXPECT_TRUE(Encre(image, QRect(400, 0, 10, 10)));
  EXPECT_FALSE(Encre(image, QRect(900, 0, 10, 10)));
  // The inside of the first block stays blank: the test drawing marks only the border, less than
  // 10 pixels thick.
  EXPECT_FALSE(Encre(image, QRect(10, 10, 380, 280)));
  // Two blocks were drawn on page 1, but a page holds a single reservation.
  EXPECT_EQ(contexte.ReservationRectsNumeroPage().Count(), 1);
  EXPECT_EQ(contexte.ReservationRectsNumeroPage().GetRectPageNumero(1), imprimable->RectNumero);

  // Freed by hand to see it leave the list; the context's destructor then finds nothing left to
  // free.
  imprimable->Free();
  EXPECT_TRUE(contexte.Imprimables.empty());
}

TEST(Imprimable, EncoreAImprimerEtRenvoisAImprimer) {
  struct Cas {
    const char* nom;
    TypeGestionRenvoisImp gestion;
    bool delegues, termine, renvois;
    bool encore, aImprimer;
  };
  // Waiting notes keep the printable unfinished even when their handling is set to none, though
  // they are then not due for printing. Notes gathered at the end become due only once the content
  // is finished; under the block or after the page they are due at once. Delegated notes count for
  // neither answer.
  const std::vector<Cas> cas = {
      {"contenu restant", impRenvoisAucun, false, false, false, true, false},
      {"tout fait", impRenvoisCumulesALaFin, false, true, false, false, false},
      {"renvois sans gestion", impRenvoisAucun, false, true, true, true, false},
      {"renvois a la fin, contenu fini", impRenvoisCumulesALaFin, false, true, true, true, true},
      {"renvois a la fin, contenu restant", impRenvoisCumulesALaFin, false, false, true, true, false},
      {"renvois sous bloc, contenu restant", impRenvoisSousBloc, false, false, true, true, true},
      {"renvois apres page, contenu restant", impRenvoisApresPage, false, false, true, true, true},
      {"renvois delegues", impRenvoisSousBloc, true, true, true, false, false},
  };
  TContexteRapportEssai contexte(kFeuilleEssai);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A printable without parts is finished from the start, which is how a case asks for no
    // remaining content.
    auto* imprimable = Creer<TImprimableEssai>(
        &contexte, c.termine ? std::vector<TPartieEssai>{} : std::vector<TPartieEssai>{{{10, 10}}});
    imprimable->Options()->SetGestionRenvois(c.gestion);
    imprimable->Options()->SetRenvoisSontDelegues(c.delegues);
    imprimable->RenvoisEnAttente = c.renvois ? 1 : 0;
    EXPECT_EQ(imprimable->EncoreAImprimer(), c.encore);
    EXPECT_EQ(imprimable->RenvoisAImprimer(), c.aImprimer);
    imprimable->Free();
  }
}

TEST(Imprimable, MargesDeTexte) {
  TConvertisseurEssai convertisseur;
  TContexteRapportEssai contexte(kFeuilleEssai);
  auto* imprimable = Creer<TImprimableEssai>(&contexte, std::vector<TPartieEssai>{});
  imprimable->Options()->MargesTexte() = TMarges(0.1, 0.2, 0.3, 0.4);  // 10, 20, 30, 40 pixels
  struct Cas {
    const char* nom;
    TRect rect;
    bool horizontal, vertical;
    TRect attendu;
  };
  // Margins apply as left, top, right, bottom: 100 + 10, 100 + 20, 300 - 30, 200 - 40. In the last
  // case the right edge would fall at 130 - 30 = 100, left of 110, so the rectangle closes to no
  // width at 110, and likewise to no height at 120.
  const std::vector<Cas> cas = {
      {"les deux axes", {100, 100, 300, 200}, true, true, {110, 120, 270, 160}},
      {"horizontal seul", {100, 100, 300, 200}, true, false, {110, 100, 270, 200}},
      {"vertical seul", {100, 100, 300, 200}, false, true, {100, 120, 300, 160}},
      {"plus etroit que les marges", {100, 100, 130, 150}, true, true, {110, 120, 110, 120}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(imprimable->ReduireParMargesTexte(c.rect, c.horizontal, c.vertical), c.attendu);
  }
}

}  // namespace
}  // namespace orvane::impression
