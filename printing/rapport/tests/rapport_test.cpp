/*
 * Checks a report from the placement of single blocks up to its output and its saved options. The
 * lowest tests open a page with GenererContenu, under a converter of their own, and question
 * GetBloc or the page geometry. The next ones call GenererPages, which takes the printables
 * through the sources, and compare the pages, rectangles and counters recorded by the printables
 * and by the report's Cible. Tests that read page images call ValiderGenerationPage first. The
 * output tests go through Lancer, LancerApercu and the progress display. Coordinates are pixels of
 * a 2100 x 2970 sheet, 100 to the centimetre.
 */
#include "printing/rapport/rapport.h"

#include "foundation/base/assertion.h"
#include "testing/ecrans/rapport_essai.h"
#include "testing/proprietes_xml_essai.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::kFeuilleEssai;
using test::TConvertisseurEssai;
using test::TDessinEssai;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;
using test::TSourceEssai;

// Marks a refused request in the tables; the negative edges keep it apart from the real rectangles
// expected there.
const TRect kNul{-1, -1, -1, -1};

// Block placement on a fresh page of the whole sheet, with gutters of 50
// pixels across and 30 down.
TEST(PlacementBlocs, ParLignesAvecGouttieres) {
  // How the step gives its block back: drawn on, left blank so that its place is free again, or
  // cut to the height really used.
  enum Fin { Utilise, Vierge, Adaptatif };
  // One request and its expected answer. The steps of a case share one page, so each depends on
  // those before it; hauteurUtilisee counts only with Adaptatif.
  struct Etape {
    QSize taille;
    TRect attendu;  // kNul: no block
    Fin fin = Utilise;
    bool aGauche = false;
    int32_t hauteurUtilisee = 0;
  };
  struct Cas {
    const char* nom;
    bool avecGouttieres;
    std::vector<Etape> etapes;
  };
  // First case: the second block starts at 840 + 50 = 890 and ends at 1730; a third would start at
  // 1780 and pass 2100, so it goes down to 500 + 30 = 530. Adaptive case: only 200 of the 500
  // pixels count, so the next line starts at 230. Width limit: 1000 + 50 + 1050 is exactly 2100
  // and fits, 1051 does not. Height limit: 2900 + 30 + 40 is exactly 2970 and fits, 41 does not.
  const std::vector<Cas> cas = {
      {"deux blocs cote a cote, le troisieme sous le plus haut",
       true,
       {{{840, 500}, {0, 0, 840, 500}}, {{840, 300}, {890, 0, 1730, 300}}, {{840, 200}, {0, 530, 840, 730}}}},
      {"un bloc adaptatif fait commencer la ligne suivante sous sa derniere ligne",
       true,
       {{{840, 500}, {0, 0, 840, 500}, Adaptatif, false, 200},
        {{840, 100}, {890, 0, 1730, 100}},
        {{300, 100}, {1780, 0, 2080, 100}},
        {{300, 100}, {0, 230, 300, 330}}}},
      {"un bloc rendu vierge rend sa place",
       true,
       {{{840, 500}, {0, 0, 840, 500}},
        {{840, 300}, {890, 0, 1730, 300}, Vierge},
        {{840, 300}, {890, 0, 1730, 300}, Vierge},
        {{600, 100}, {890, 0, 1490, 100}}}},
      {"un premier bloc vierge rend le coin de la page",
       true,
       {{{840, 500}, {0, 0, 840, 500}, Vierge}, {{600, 100}, {0, 0, 600, 100}}}},
      {"trop haut pour une page neuve: rien ne change", true, {{{100, 2971}, kNul}, {{100, 100}, {0, 0, 100, 100}}}},
      {"exactement la page", true, {{{2100, 2970}, {0, 0, 2100, 2970}}, {{1, 1}, kNul}}},
      {"juste la largeur restante", true, {{{1000, 100}, {0, 0, 1000, 100}}, {{1050, 100}, {1050, 0, 2100, 100}}}},
      {"un pixel de trop va a la ligne", true, {{{1000, 100}, {0, 0, 1000, 100}}, {{1051, 100}, {0, 130, 1051, 230}}}},
      {"force a gauche", true, {{{500, 100}, {0, 0, 500, 100}}, {{500, 100}, {0, 130, 500, 230}, Utilise, true}}},
      {"sans gouttieres",
       false,
       {{{1000, 100}, {0, 0, 1000, 100}}, {{1000, 100}, {1000, 0, 2000, 100}}, {{200, 50}, {0, 100, 200, 150}}}},
      {"pas de place sous la derniere ligne",
       true,
       {{{2100, 2900}, {0, 0, 2100, 2900}}, {{100, 41}, kNul}, {{100, 40}, {0, 2930, 100, 2970}}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // GenererContenu is called directly, without GenererPages, so the test keeps a converter alive
    // itself; after a generation there is no current one.
    TConvertisseurEssai convertisseur;
    TRapportEssai rapport;
    rapport.GenererContenu(true);
    // In centimetres: 0.5 across gives 50 pixels and 0.3 down gives 30.
    TGouttieres gouttieres(0.5, 0.3);
    for (size_t i = 0; i < c.etapes.size(); ++i) {
      SCOPED_TRACE(i);
      const Etape& e = c.etapes[i];
      TBlocImpression* bloc = rapport.GetBloc(c.avecGouttieres ? &gouttieres : nullptr, e.taille, e.aGauche);
      if (e.attendu == kNul) {
        EXPECT_EQ(bloc, nullptr);
        // A refused request reserves nothing, so there is no block to release and the next step
        // can ask at once.
        continue;
      }
      ASSERT_NE(bloc, nullptr);
      EXPECT_EQ(bloc->Rect(), e.attendu);
      if (e.fin == Adaptatif) {
        // The used height must be set and applied while the block is still reserved, before its
        // release fixes where the next blocks go.
        bloc->SetPosLigneRef(e.hauteurUtilisee);
        rapport.AppliquerBlocAdaptatif(*bloc);
      }
      // The pointer is passed by reference and comes back null, so a released block cannot be used
      // again through it.
      rapport.ReleaseBloc(bloc, e.fin == Vierge);
      EXPECT_EQ(bloc, nullptr);
    }
  }
}

TEST(PlacementBlocs, UnSeulBlocReserveALaFois) {
  TConvertisseurEssai convertisseur;
  TRapportEssai rapport;
  rapport.GenererContenu(true);
  TBlocImpression* bloc = rapport.GetBloc(nullptr, QSize(100, 100), false);
  ASSERT_NE(bloc, nullptr);
  // Taken while the first block is still reserved: the refused second request must leave the free
  // position where it was.
  const QPoint libre = rapport.PosBlocLibre();
  // A try block rather than EXPECT_THROW, so that the message can be compared too.
  try {
    rapport.GetBloc(nullptr, QSize(100, 100), false);
    ADD_FAILURE() << "aucune exception";
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), u"Bloc verrouillé demandé pour impression"_qs);
  }
  EXPECT_EQ(rapport.PosBlocLibre(), libre);
  rapport.ReleaseBloc(bloc, false);
  // The refusal does not leave the report locked: once the first block is released, a new request
  // succeeds.
  EXPECT_NE(rapport.GetBloc(nullptr, QSize(100, 100), false), nullptr);
}

// The free area by the options, on the sheet of 2100 x 2970 pixels (one
// centimetre 100 pixels, 8 points 28 pixels, 5 points 18).
TEST(GeometriePage, ZoneLibreSelonLesOptions) {
  // Each case changes a fresh report through regler; origine and taille are the expected corner
  // and size of the area left for blocks.
  struct Cas {
    const char* nom;
    std::function<void(TRapportEssai&)> regler;
    QPoint origine;
    QSize taille;
  };
  const auto marges = [](TRapportEssai& r) { r.Options().MargesPage() = TMarges(1, 1, 1, 1); };
  const std::vector<Cas> cas = {
      {"feuille entiere", [](TRapportEssai&) {}, {0, 0}, {2100, 2970}},
      {"marges", marges, {100, 100}, {1900, 2770}},
      {"entete et pied",
       [&](TRapportEssai& r) {
         marges(r);
         r.Options().SetAvecDate(true);
         r.Options().SetAvecCopyright(true);
         r.Options().SetAvecPied(true);
         r.Options().Pied() = QStringList{u"ligne 1"_qs, u"ligne 2"_qs};
         r.Options().MargePiedPage() = TMargeVerticale(0.3);
       },
       {100, 128},
       {1900, 2770 - 28 - (30 + 18 + 56)}},
      {"lignes de pied refusees: la marque et la marge seules",
       [&](TRapportEssai& r) {
         r.Options().SetAvecCopyright(true);
         // Without SetAvecPied these lines take no height; the mark and the margin above it still
         // do.
         r.Options().Pied() = QStringList{u"ligne 1"_qs, u"ligne 2"_qs};
         r.Options().MargePiedPage() = TMargeVerticale(0.3);
       },
       {0, 0},
       {2100, 2970 - 30 - 18}},
      {"base seule au nom blanc: pas d'entete",
       [](TRapportEssai& r) {
         r.Options().SetAvecBase(true);
         // A name made only of spaces counts as no name, so no header line of 28 pixels is
         // reserved.
         r.Options().SetNomBase(u"  "_qs);
       },
       {0, 0},
       {2100, 2970}},
      {"base nommee",
       [](TRapportEssai& r) {
         r.Options().SetAvecBase(true);
         r.Options().SetNomBase(u"Lycée"_qs);
       },
       {0, 28},
       {2100, 2970 - 28}},
      {"marges non imprimables: l'origine est le coin imprimable",
       [&](TRapportEssai& r) {
         marges(r);
         // The origin is measured from the printable corner: 100 - 50 = 50. The size stays that of
         // the margins, 2100 - 2 x 100 by 2970 - 2 x 100.
         r.Cible->Options().MargesNonImprimable() = TMarges(0.5, 0.5, 0.5, 0.5);
       },
       {50, 50},
       {1900, 2770}},
      {"non imprimable plus large que la marge",
       [](TRapportEssai& r) {
         r.Options().MargesPage() = TMarges(0.2, 0.2, 0.2, 0.2);
         // The wider of the two wins on each side: 50 pixels against 20. The origin is then the
         // printable corner itself, hence 0.
         r.Cible->Options().MargesNonImprimable() = TMarges(0.5, 0.5, 0.5, 0.5);
       },
       {0, 0},
       {2100 - 50 - 50, 2970 - 50 - 50}},
      {"marges courrier",
       [&](TRapportEssai& r) {
         marges(r);
         // Each side gives up 30 more pixels: the origin goes from 100 to 130, the width from 1900
         // to 1840 and the height from 2770 to 2710.
         r.Cible->SetAvecMargesMaileva(true);
       },
       {130, 130},
       {1840, 2710}},
      {"six repetitions: une cellule de la grille",
       [&](TRapportEssai& r) {
         marges(r);
         // Two columns by three rows make cells of 1050 x 990. The margins shrink with them, to
         // 100 / 2 = 50 across and 100 / 3 = 33 down, which leaves 1050 - 100 = 950 by 990 - 66 =
         // 924.
         r.Options().SetNbRepetitionsPourMassicotage(6);
       },
       {50, 33},
       {950, 924}},
      {"paysage", [](TRapportEssai& r) { r.Cible->Orientation = poLandscape; }, {0, 0}, {2970, 2100}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TConvertisseurEssai convertisseur;
    TRapportEssai rapport;
    // The options must be set before GenererContenu, which opens the page with them. On a page
    // still empty, the free position and the free line are the origin, while the paper size stays
    // the whole sheet whatever the margins.
    c.regler(rapport);
    rapport.GenererContenu(true);
    EXPECT_EQ(rapport.OriginePage(), c.origine);
    EXPECT_EQ(rapport.TaillePage(), c.taille);
    EXPECT_EQ(rapport.PosBlocLibre(), c.origine);
    EXPECT_EQ(rapport.PosLigneLibreY(), c.origine.y());
    EXPECT_EQ(rapport.TaillePapier(), rapport.Cible->Feuille());
  }
}

// Generation.

std::set<int> SourcesDessinees(const TImprimableEssai& imprimable) {
  // A set, so a source drawn in several blocks or on several pages counts once.
  std::set<int> sources;
  for (const TDessinEssai& d : imprimable.Dessins) sources.insert(d.Source);
  return sources;
}

// The pages on which nothing was drawn.
std::vector<int32_t> PagesBlanches(const TRapport& rapport, const std::vector<TImprimableEssai*>& imprimables) {
  // Gathers the pages drawn on by any of the printables, then returns the others in rising order.
  // Pages count from 1 to the last page number, so a blank page at the end is found too.
  std::set<int32_t> dessinees;
  for (const TImprimableEssai* imprimable : imprimables)
    for (const TDessinEssai& d : imprimable->Dessins) dessinees.insert(d.Page);
  std::vector<int32_t> blanches;
  for (int32_t page = 1; page <= rapport.NumeroDernierePage(); ++page)
    if (!dessinees.contains(page)) blanches.push_back(page);
  return blanches;
}

// As large as the sheet, so each such part takes a page to itself and the number of parts gives
// the number of pages.
const TPartieEssai kPleinePage{kFeuilleEssai};

// The two parts of 2000 cannot share 2970 pixels, so a takes pages 1 and 2. The 500 pixels of b
// would fit under the second part, yet b starts page 3: without a source each printable begins on
// a new page.
TEST(GenerationRapport, SansSourceChaqueImprimableCommenceUnePage) {
  TRapportEssai rapport;
  auto* a = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{2100, 2000}}, {{2100, 2000}}});
  auto* b = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{1000, 500}}});
  rapport.GenererPages();
  EXPECT_EQ(rapport.NumeroDernierePage(), 3);
  ASSERT_EQ(a->Dessins.size(), 2u);
  EXPECT_EQ(a->Dessins[0].Page, 1);
  EXPECT_EQ(a->Dessins[1].Page, 2);
  EXPECT_EQ(a->Dessins[1].Rect, (TRect{0, 0, 2100, 2000}));
  ASSERT_EQ(b->Dessins.size(), 1u);
  EXPECT_EQ(b->Dessins[0].Page, 3);
  EXPECT_EQ(b->Dessins[0].Rect, (TRect{0, 0, 1000, 500}));
  EXPECT_EQ(a->Terminaisons, 1);
  EXPECT_EQ(b->Terminaisons, 1);
  EXPECT_EQ(rapport.Cible->Documents().DocumentUnique().Pages().Count(), 3);
  EXPECT_EQ(rapport.Cible->Applications, 1);
  EXPECT_FALSE(rapport.GenerationEnCours());
}

// After a, 1970 pixels remain, too few for the 2500 that vide asks for, so a second page is
// opened. Its part draws nothing, the page is withdrawn, and c continues at y = 1000 on page 1.
// Two pages were thus created and one is left.
TEST(GenerationRapport, UnePageOuverteEtLaisseeVideEstRetiree) {
  TRapportEssai rapport;
  rapport.AjouterSourceImprimable(Creer<TSourceEssai>(1, false));
  auto* a = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{2100, 1000}}});
  auto* vide = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{2100, 2500}, impBlocTailleFixe, false}});
  auto* c = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{2100, 500}}});
  rapport.GenererPages();
  EXPECT_EQ(rapport.Cible->PagesCreees, 2);
  EXPECT_EQ(rapport.NumeroDernierePage(), 1);
  EXPECT_TRUE(vide->Dessins.empty());
  ASSERT_EQ(a->Dessins.size(), 1u);
  ASSERT_EQ(c->Dessins.size(), 1u);
  EXPECT_EQ(c->Dessins[0].Page, 1);
  EXPECT_EQ(c->Dessins[0].Rect, (TRect{0, 1000, 2100, 1500}));
}

// When nothing at all is drawn, the generation throws and puts everything back: the landscape
// option, although the printable asked for portrait, an empty paper size, no page and no current
// converter. The printable is still ended once and the target restored once.
TEST(GenerationRapport, RienDessineRendOrientationEtPapier) {
  TRapportEssai rapport;
  rapport.Options().SetOrientation(poLandscape);
  auto* rien = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{500, 500}, impBlocTailleFixe, false}});
  rien->OrientationPropre = poPortrait;
  EXPECT_THROW(rapport.GenererPages(), EExceptionImpressionAucuneDonnee);
  EXPECT_EQ(rapport.Options().Orientation(), poLandscape);
  EXPECT_EQ(rapport.TaillePapier(), QSize());
  EXPECT_EQ(rapport.NumeroDernierePage(), 0);
  EXPECT_EQ(rapport.Cible->Restaurations, 1);
  EXPECT_EQ(rien->Terminaisons, 1);
  EXPECT_EQ(ConvertisseurCourant(), nullptr);
}

TEST(GenerationRapport, RectoVersoEntreLesSources) {
  struct Cas {
    const char* nom;
    bool unDocumentParRessource;
    int pagesSource1, pagesSource2;
    int32_t pages;
    std::vector<int32_t> blanches;
  };
  // With both sides printed, a source that ends on an odd page is followed by a blank one, so the
  // next starts on a front side. Three pages then one give 3 + blank + 1 + blank = 6, with 4 and 6
  // blank. With one document per resource no blank is added.
  const std::vector<Cas> cas = {
      {"trois pages puis une", false, 3, 1, 6, {4, 6}},
      {"trois pages puis deux", false, 3, 2, 6, {4}},
      {"deux pages puis deux", false, 2, 2, 4, {}},
      {"un document par ressource", true, 3, 1, 4, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportEssai rapport;
    rapport.Options().SetGestionRectoVerso(true);
    rapport.Cible->Options().SetUnDocumentParRessource(c.unDocumentParRessource);
    rapport.AjouterSourceImprimable(Creer<TSourceEssai>(1));
    rapport.AjouterSourceImprimable(Creer<TSourceEssai>(2));
    auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
    // Gives each source its own number of full pages. The lambda refers to the current case, which
    // stays alive through the generation below.
    imprimable->PartiesParSource = [&](int source) {
      return std::vector<TPartieEssai>(static_cast<size_t>(source == 1 ? c.pagesSource1 : c.pagesSource2), kPleinePage);
    };
    rapport.GenererPages();
    EXPECT_EQ(rapport.NumeroDernierePage(), c.pages);
    EXPECT_EQ(PagesBlanches(rapport, {imprimable}), c.blanches);
    // The second source starts on the page after the first's (and its blank).
    int32_t premiere = c.pages;
    for (const TDessinEssai& d : imprimable->Dessins)
      if (d.Source == 2) premiere = std::min(premiere, d.Page);
    // Three pages and a blank put the second source on page 5; two pages put it on page 3; one
    // document per resource puts it on page 4.
    EXPECT_EQ(premiere, c.pagesSource1 + static_cast<int>(!c.unDocumentParRessource && c.pagesSource1 % 2 == 1) + 1);
  }
}

TEST(GenerationRapport, SourcesInterrompuesOuRefusees) {
  struct Cas {
    const char* nom;
    std::function<void(TImprimableEssai&)> regler;
    int commencements;
  };
  // An exception of this type while drawing gives up source 2 alone, and the third source is still
  // printed. The interrupted source had already begun, hence 3 beginnings; a refused one does not
  // begin, hence 2.
  const std::vector<Cas> cas = {
      {"source interrompue",
       [](TImprimableEssai& i) {
         i.AvantDessin = [](int source) {
           if (source == 2) throw EAbortImpressionSource(u"arrêt"_qs);
         };
       },
       3},
      {"source refusee", [](TImprimableEssai& i) { i.Refuse = [](int source) { return source == 2; }; }, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportEssai rapport;
    for (int n = 1; n <= 3; ++n) rapport.AjouterSourceImprimable(Creer<TSourceEssai>(n));
    auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{1000, 1000}}});
    c.regler(*imprimable);
    rapport.GenererPages();
    EXPECT_EQ(SourcesDessinees(*imprimable), (std::set<int>{1, 3}));
    EXPECT_EQ(imprimable->Commencements, c.commencements);
    // Each beginning is matched by an end, also for the source that an exception cut short.
    EXPECT_EQ(imprimable->Terminaisons, c.commencements);
    const TListeDocuments& documents = rapport.Cible->Documents();
    // At least two documents, not an exact number: the check covers the first and the last,
    // whatever source 2 leaves between them.
    ASSERT_GE(documents.Count(), 2);
    EXPECT_EQ(documents.GetValeur(0)->Nom(), u"Source 1"_qs);
    EXPECT_EQ(documents.GetValeur(documents.Count() - 1)->Nom(), u"Source 3"_qs);
  }
}

TEST(GenerationRapport, UnePageRepeteeSurLaFeuille) {
  TRapportEssai rapport;
  rapport.Options().MargesPage() = TMarges(1, 1, 1, 1);
  rapport.Options().SetNbRepetitionsPourMassicotage(6);
  Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  ASSERT_EQ(rapport.NumeroDernierePage(), 1);
  const QImage image = test::ImageDePage(*rapport.GetPageApercu(1));
  // The printable's mark at the corner of each cell's free area, and only there.
  for (int colonne = 0; colonne < 2; ++colonne) {
    for (int ligne = 0; ligne < 3; ++ligne) {
      SCOPED_TRACE(std::to_string(colonne) + "," + std::to_string(ligne));
      // Cells are 1050 x 990 and their free area starts at (50, 33); 5 more pixels each way land
      // inside the mark. The first point is (55, 38). Adding (20, 20) leaves the mark, and
      // subtracting (50, 33) falls in the cell's margin.
      const QPoint marque(colonne * 1050 + 50 + 5, ligne * 990 + 33 + 5);
      EXPECT_EQ(image.pixelColor(marque), QColor(Qt::black));
      EXPECT_EQ(image.pixelColor(marque + QPoint(20, 20)), QColor(Qt::white));
      EXPECT_EQ(image.pixelColor(marque - QPoint(50, 33)), QColor(Qt::white));
    }
  }
}

// Source 1 fills two pages and source 2 only one, page 3. The single page of a document gets a
// number only when SetAvecPageDeDocumentUnique allows it, so page 3 follows the flag while the
// first two are numbered either way.
TEST(GenerationRapport, NumerosDePageParDocument) {
  const TRect rectNumero{1500, 2800, 2100, 2900};
  for (const bool pageUnique : {false, true}) {
    SCOPED_TRACE(pageUnique);
    TRapportEssai rapport;
    rapport.ReservationRectsNumeroPage().SetAvecPageDeDocumentUnique(pageUnique);
    rapport.AjouterSourceImprimable(Creer<TSourceEssai>(1));
    rapport.AjouterSourceImprimable(Creer<TSourceEssai>(2));
    auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
    imprimable->RectNumero = rectNumero;
    imprimable->PartiesParSource = [](int source) {
      // Two parts of 2500 cannot share a page, and each ends above y = 2800, so ink found in the
      // number's rectangle does not come from the content.
      return std::vector<TPartieEssai>(source == 1 ? 2 : 1, {{2100, 2500}});
    };
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    ASSERT_EQ(rapport.NumeroDernierePage(), 3);
    // Validation uses up the reservations once the numbers have been drawn.
    EXPECT_EQ(rapport.ReservationRectsNumeroPage().Count(), 0);
    const std::vector<bool> numerotees = {true, true, pageUnique};
    for (int32_t page = 1; page <= 3; ++page) {
      SCOPED_TRACE(page);
      EXPECT_EQ(test::Encre(test::ImageDePage(*rapport.GetPageApercu(page)), rectNumero.VersQRect()),
                numerotees[page - 1]);
    }
  }
}

// A rectangle belongs to the page added last. {1, 2, 3, 4} comes before any page and is kept for
// none; {10, 20, 30, 40} goes to page 3. Page 5, added afterwards, still has an empty rectangle,
// the same answer as for page 4, which was not added. Adding a page twice is refused.
TEST(ReservationRectsNumeroPage, TextesEtRectangles) {
  TReservationRectsNumeroPage reservations;
  EXPECT_EQ(reservations.DernierRect(), TReservationRectsNumeroPage::RectParDefaut());
  reservations.SetDernierRect({1, 2, 3, 4});
  EXPECT_EQ(reservations.Count(), 0);
  EXPECT_TRUE(reservations.AjouterPage(3));
  EXPECT_FALSE(reservations.AjouterPage(3));
  reservations.SetDernierRect({10, 20, 30, 40});
  EXPECT_TRUE(reservations.AjouterPage(5));
  EXPECT_EQ(reservations.GetRectPageNumero(3), (TRect{10, 20, 30, 40}));
  EXPECT_EQ(reservations.GetRectPageNumero(5), TRect{});
  EXPECT_EQ(reservations.GetRectPageNumero(4), TRect{});
  EXPECT_EQ(reservations.TexteNumero(2, 5), u"Page 2/5"_qs);
  reservations.SetAvecPageTotale(false);
  EXPECT_EQ(reservations.TexteNumero(2, 5), u"Page 2"_qs);
  reservations.SetLibellePage(false);
  EXPECT_EQ(reservations.TexteNumero(2, 5), u"2"_qs);
  reservations.Vider();
  EXPECT_EQ(reservations.Count(), 0);
}

// The drawing of one report starts the generation of another, which fails an assertion because one
// is already running. The error passes out through the first report, and the current converter is
// cleared on the way, so the same report can generate normally afterwards.
TEST(GenerationRapport, UneSecondeGenerationEstRefusee) {
  TRapportEssai autre;
  Creer<TImprimableEssai>(&autre, std::vector<TPartieEssai>{{{100, 100}}});
  TRapportEssai rapport;
  auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
  imprimable->AvantDessin = [&](int) { autre.GenererPages(); };
  EXPECT_THROW(rapport.GenererPages(), EAssertionFailed);
  EXPECT_EQ(autre.NumeroDernierePage(), 0);
  EXPECT_EQ(ConvertisseurCourant(), nullptr);
  imprimable->AvantDessin = nullptr;
  rapport.GenererPages();
  // Releasing the pages of the report that has none must not touch those of the other.
  autre.LibererPages();
  EXPECT_EQ(rapport.NumeroDernierePage(), 1);
}

// Output.

// A source addressed to a recipient, replaced after an output by the
// object it names.
class TSourceDestinataireEssai : public TSourceEssai, public ISourceDestinataire {
 public:
  TSourceDestinataireEssai(int numero, TObject* remplacante) : TSourceEssai(numero), FRemplacante(remplacante) {}
  std::shared_ptr<const TypeDestinataireImpressionCourrier> GetDestinataire() override { return nullptr; }
  // Replacement that the report asks for after an output; the class only hands back the pointer it
  // was given.
  TObject* GetSourceRemplacante() override { return FRemplacante; }

 protected:
  // Answers for the interface added here, then leaves the rest to the base, so the object still
  // counts as a source.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISourceDestinataire>(this, iid, objet) || TSourceEssai::GetInterface(iid, objet);
  }

 private:
  TObject* FRemplacante;
};

TEST(LancementRapport, GenereSeulementQuandIlLeFaut) {
  struct Cas {
    const char* nom;
    TypeCibleRapport type;
    bool apercu;
    int generations;
    int pagesAuLancement;
  };
  // Only the PDF target needs pages: two full parts, two pages, one generation. After a preview
  // the count stays at 1 because Lancer reuses its pages. Calendar and publication are launched
  // with no page generated.
  const std::vector<Cas> cas = {
      {"sans apercu", impCiblePDF, false, 1, 2},
      {"apres un apercu", impCiblePDF, true, 1, 2},
      {"calendrier", impCibleICAL, false, 0, 0},
      {"publication", impCiblePublication, false, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportEssai rapport;
    rapport.SetCibleRapport(rapport.Cible, c.type);
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{kPleinePage, kPleinePage});
    if (c.apercu) {
      rapport.LancerApercu();
      EXPECT_TRUE(rapport.EstApercu());
      EXPECT_EQ(rapport.GetCanvasApercu(1), nullptr);  // validated
    }
    EXPECT_TRUE(rapport.Lancer());
    EXPECT_EQ(rapport.Cible->Lancements, 1);
    EXPECT_EQ(rapport.Cible->Applications, c.generations);
    EXPECT_EQ(rapport.Cible->PagesAuLancement, c.pagesAuLancement);
    // One past the last page gives null; where nothing was generated, this asks for page 1.
    EXPECT_EQ(rapport.GetPageApercu(c.pagesAuLancement + 1), nullptr);
  }
}

// After Lancer each source gives way to its replacement: 1 becomes 11 and 4 becomes 14. Source 2
// names no replacement and disappears, and so does 3, whose replacement is not a printable source.
// The same list is expected when the drawing fails.
TEST(LancementRapport, LesSourcesSontRemplaceesMemeSurEchec) {
  for (const bool echec : {false, true}) {
    SCOPED_TRACE(echec);
    TRapportEssai rapport;
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
    rapport.AjouterSourceImprimable(Creer<TSourceDestinataireEssai>(1, Creer<TSourceEssai>(11)));
    rapport.AjouterSourceImprimable(Creer<TSourceEssai>(2));
    rapport.AjouterSourceImprimable(Creer<TSourceDestinataireEssai>(3, Creer<TObjetInterfacable>(false)));
    rapport.AjouterSourceImprimable(Creer<TSourceDestinataireEssai>(4, Creer<TSourceEssai>(14)));
    auto* imprimable = static_cast<TImprimableEssai*>(rapport.GetImprimable(0));
    if (echec) {
      imprimable->AvantDessin = [](int) { throw EExceptionImpression(u"panne"_qs); };
      EXPECT_THROW(rapport.Lancer(), EExceptionImpression);
      EXPECT_EQ(rapport.Cible->Restaurations, 2);  // the failed generation, then Lancer
    } else {
      EXPECT_TRUE(rapport.Lancer());
      // Four small parts would fit on one page; each source starts its own.
      EXPECT_EQ(rapport.NumeroDernierePage(), 4);
    }
    std::vector<int> numeros;
    // The cast has no check at run time: it relies on the sources left in the list being
    // TSourceEssai.
    for (const auto& source : rapport.SourcesImprimable())
      numeros.push_back(static_cast<const TSourceEssai*>(source.get())->Numero);
    EXPECT_EQ(numeros, (std::vector<int>{11, 14}));
  }
}

// A progress display that the user may have asked to stop.
class TProgressionEssai : public TObjetInterfacable, public IProgression {
 public:
  TProgressionEssai() : TObjetInterfacable(true) {}
  // Reading the request does not clear it; only NettoyerInterruption does.
  bool Interruption() override { return Arret; }
  void NettoyerInterruption() override { Arret = false; }
  void SetChangeTitre(const QString& texte) override { Titre = texte; }
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return Valeur; }
  void SetValeur(int32_t valeur) override { Valeur = valeur; }
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return Max; }
  void SetValeurMax(int32_t valeur) override { Max = valeur; }
  void Avancer(int32_t pas) override { Valeur += pas; }
  TOvPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TOvPatienceOptions) override {}
  bool EstAffichee() override { return Affichee; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override { Affichee = true; }
  void Masquer() override { Affichee = false; }

  bool Arret = false;
  bool Affichee = false;
  int32_t Valeur = 0;
  int32_t Max = 100;
  QString Titre;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IProgression>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The first step of 3 comes before there is a display and is not counted later, so the value is 3
// and not 6. InitProgression gives the maximum of 40.
TEST(LancementRapport, ProgressionEtInterruption) {
  TRapportEssai rapport;
  rapport.Progresser(3);  // nothing without a progress display
  IPtr<TProgressionEssai> progression(Creer<TProgressionEssai>());
  rapport.SetProgression(progression.get());
  rapport.InitProgression(40);
  rapport.Progresser(3);
  rapport.AfficherProgression();
  rapport.TitreInfoProgression(u"Pages"_qs);
  EXPECT_EQ(progression->Valeur, 3);
  EXPECT_EQ(progression->Max, 40);
  EXPECT_TRUE(progression->Affichee);
  EXPECT_EQ(progression->Titre, u"Pages"_qs);
  progression->Arret = true;
  try {
    rapport.Progresser(1);
    ADD_FAILURE() << "aucune exception";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), u"Interruption impression utilisateur"_qs);
  }
  // The request to stop is looked at before the step is added, so the value has not moved to 4.
  EXPECT_EQ(progression->Valeur, 3);
}

// Options.

TEST(OptionsDuRapport, AllerRetourParLArbre) {
  // Outlives the first report, so what is read back comes from the written tree alone.
  TProprietes props;
  {
    TRapportEssai rapport;
    rapport.Options().SetAvecBase(true);
    rapport.Options().Pied() = QStringList{u"Lycée"_qs};
    auto* a = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
    auto* b = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
    a->Options()->SetGestionRenvois(impRenvoisApresPage);
    b->Options()->Police() = TPoliceImpression(11, 4, u"Courier"_qs);
    ASSERT_TRUE(rapport.EcrireOptions(props));
    EXPECT_FALSE(rapport.EcrireOptions(props));  // the sub-trees exist
  }
  TProprietes relues;
  // A passage through XML text and back, so the values must survive as text and not only in
  // memory.
  test::ProprietesDepuisXml(test::ProprietesEnXml(props), relues);
  TRapportEssai rapport;
  // The new report needs the same printables in the same order, since their sub-trees are found by
  // position: a takes the first and b the second.
  auto* a = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
  auto* b = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
  EXPECT_TRUE(rapport.LireOptions(relues));
  EXPECT_TRUE(rapport.Options().AvecBase());
  EXPECT_EQ(rapport.Options().Pied(), QStringList{u"Lycée"_qs});
  EXPECT_EQ(a->Options()->GestionRenvois(), impRenvoisApresPage);
  EXPECT_EQ(b->Options()->Police(), TPoliceImpression(11, 4, u"Courier"_qs));
  // Option not changed on b: the value set on a must not spread to it.
  EXPECT_EQ(b->Options()->GestionRenvois(), impRenvoisAucun);

  // A third printable finds no sub-tree of its own.
  Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
  // Sub-trees are numbered from 1, so the third printable looks for Imprimable3, which the tree of
  // two lacks.
  try {
    rapport.LireOptions(relues);
    ADD_FAILURE() << "aucune exception";
  } catch (const EExceptionProprieteInexistante& e) {
    EXPECT_EQ(e.Message(), u"Propriété non trouvée : Imprimable3"_qs);
  }
}

// The report lays its printables out: their footnotes and their models.

// Footnotes left by the only part, by the options' management.
TEST(Imprimable, RenvoisSelonLaGestion) {
  struct Cas {
    const char* nom;
    TypeGestionRenvoisImp gestion;
    bool delegues;
    std::vector<int32_t> pagesRenvois;
  };
  const std::vector<Cas> cas = {
      {"aucune gestion: jamais dessines", impRenvoisAucun, false, {}},
      {"cumules a la fin, sur la page du contenu", impRenvoisCumulesALaFin, false, {1}},
      {"apres la page", impRenvoisApresPage, false, {1}},
      {"sous le bloc", impRenvoisSousBloc, false, {1}},
      {"delegues: jamais dessines par l'imprimable", impRenvoisCumulesALaFin, true, {}},
  };
  // The part leaves two notes behind. However they are managed, the content is drawn once and the
  // notes, when drawn, share its page: with 1000 of 2970 pixels used there is room below.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRapportEssai rapport;
    TPartieEssai partie{{1000, 1000}};
    partie.Renvois = 2;
    auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{partie});
    imprimable->Options()->SetGestionRenvois(c.gestion);
    imprimable->Options()->SetRenvoisSontDelegues(c.delegues);
    rapport.GenererPages();
    EXPECT_EQ(imprimable->PagesRenvois, c.pagesRenvois);
    EXPECT_EQ(imprimable->Dessins.size(), 1u);
    EXPECT_EQ(rapport.NumeroDernierePage(), 1);
  }
}

// A model known by its identifier, of a fixed height.
class TModeleEssai : public TObjetInterfacable, public IModeleEntetePied {
 public:
  explicit TModeleEssai(uint32_t identifiant) : TObjetInterfacable(true), FIdentifiant(identifiant) {}
  // The same height for every width, so the expected page height is a plain subtraction.
  int32_t HauteurPourLargeur(TCanvas&, int32_t) override { return 120; }
  // Declares the whole rectangle as used and keeps a record of it.
  void Dessiner(TRect& rectUtilise, TCanvas&, const TRect& rect, bool, bool, int32_t) override {
    rectUtilise = rect;
    Rects.push_back(rect);
  }
  void AffecterContexte(TObject* contexte) override { Contexte = contexte; }
  uint32_t Identifiant() override { return FIdentifiant; }

  std::vector<TRect> Rects;
  TObject* Contexte = nullptr;

 protected:
  // Without this answer a search for the model's interface would reach only the base, which knows
  // nothing of it.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IModeleEntetePied>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  uint32_t FIdentifiant;
};

// A printable whose models follow the options' identifiers and that gives
// them a context.
class TImprimableModeles : public TImprimableEssai, public IContexteModelesImprimable {
 public:
  using TImprimableEssai::TImprimableEssai;
  void ChargerModeles() override {
    ++Chargements;
    // With identifier 0 no model is created and the current one is left alone.
    if (Options()->IdentModelePied() != 0) FModelePied = Creer<TModeleEssai>(Options()->IdentModelePied());
  }
  // The address of a member, valid as long as the printable lives.
  TObject* GetContexteModeles() override { return &Contexte; }

  int Chargements = 0;
  TRapportEssai Contexte;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContexteModelesImprimable>(this, iid, objet) ||
           TImprimableEssai::GetInterface(iid, objet);
  }
};

// A load is due when the option's identifier differs from that of the model held. At first both
// are absent; 7 calls for a load, which the generation does once, handing the model its context.
// The footer of 120 leaves 2970 - 120 = 2850 pixels for blocks.
TEST(Imprimable, ModelesRechargesQuandIlsChangent) {
  TRapportEssai rapport;
  auto* imprimable = Creer<TImprimableModeles>(&rapport, std::vector<TPartieEssai>{{{100, 100}}});
  EXPECT_FALSE(imprimable->ModelesModifies());
  imprimable->Options()->SetIdentModelePied(7);
  EXPECT_TRUE(imprimable->ModelesModifies());
  rapport.GenererPages();
  EXPECT_EQ(imprimable->Chargements, 1);
  ASSERT_TRUE(imprimable->ModelePied());
  auto* modele = dynamic_cast<TModeleEssai*>(imprimable->ModelePied().get());
  ASSERT_NE(modele, nullptr);
  EXPECT_EQ(modele->Contexte, &imprimable->Contexte);
  // The model's height is kept above the footer band.
  EXPECT_EQ(rapport.HauteurPiedDePagePersonnalise(), 120);
  EXPECT_EQ(rapport.TaillePage().height(), 2970 - 120);
  // Only the pages go; the model stays loaded, so nothing counts as changed until the identifier
  // becomes 8.
  rapport.LibererPages();
  EXPECT_FALSE(imprimable->ModelesModifies());
  imprimable->Options()->SetIdentModelePied(8);
  EXPECT_TRUE(imprimable->ModelesModifies());
}

}  // namespace
}  // namespace orvane::impression
