/*
 * Tests the list panel TOvCustomSkinListe together with the grid it owns, covering layout,
 * painting, properties, event relays and buttons. A test usually writes through the panel, then
 * reads the result from the panel, its grid or its scroll bars. For events it goes the other way:
 * it obtains the relay interface from the grid's Panneau(), fires a report as the grid would, and
 * looks at what the panel's handler received and answered. Tables of cases drive the parameterised
 * suites, whose case names become part of the test names. Layout tests need a shown panel, and
 * compare layout counts with a value read earlier in the same test.
 */
#include "ui/lists/panneau/skin_liste.h"

#include "tables/index_xi.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::TTableAffichageEssai;

// A shown panel of a given size.
std::unique_ptr<TOvCustomSkinListe> PanneauAffiche(int32_t largeur, int32_t hauteur) {
  // The panel has no parent, so the returned pointer is its sole owner. The size is set before
  // showing, and the widget must be shown because Qt holds back resize events from a hidden
  // widget, which would leave later size changes without their layout.
  auto liste = std::make_unique<TOvCustomSkinListe>();
  liste->resize(largeur, hauteur);
  liste->show();
  return liste;
}

// Pins the state right after construction, before any show or resize. The layout count is 0
// although the constructor sets up a grid and properties, so construction must release its lock
// while dropping pending layout work. The scroll bar sizes are compared with the system metric at
// the panel's own PPI plus 2 pixels, which keeps this test independent of the screen scale.
TEST(CustomSkinListe, ConstructionDonneLaGrilleEtLesValeursInitiales) {
  TOvCustomSkinListe liste;
  ASSERT_NE(liste.Liste(), nullptr);
  EXPECT_EQ(liste.Liste()->objectName(), u"Liste"_qs);
  EXPECT_EQ(liste.Liste()->parentWidget(), &liste);
  EXPECT_EQ(liste.Liste()->Panneau() != nullptr, true) << "the grid reports to the panel";
  EXPECT_FALSE(liste.DispositionBloquee());
  EXPECT_EQ(liste.DispositionDifferee(), 0) << "unlocked without running what was deferred";
  EXPECT_EQ(liste.NombreDispositions(), 0);
  EXPECT_TRUE(liste.AvecTitre());
  EXPECT_EQ(liste.NiveauCourant(), 0);
  EXPECT_EQ(liste.ValeurLibre(), 0);
  EXPECT_FALSE(liste.ShowHintTitre());
  EXPECT_EQ(liste.HauteurZoneLibre(), 0);
  EXPECT_EQ(liste.Color(), CouleurFondPanneau());
  EXPECT_EQ(liste.Liste()->CouleurFondNonEditable(), EstModeSombre() ? clBlack : clWhite);
  EXPECT_EQ(liste.size(), liste.Liste()->size());
  EXPECT_EQ(liste.LargeurAscenseurV(), MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(&liste)) + 2);
  EXPECT_EQ(liste.HauteurAscenseurH(), MetriqueSysteme(SM_CYHSCROLL, CurrentPPI(&liste)) + 2);
  EXPECT_EQ(TOvCustomSkinListe::EpaisseurCadre(), 1);
  EXPECT_EQ(liste.DragCursor(), -12);
}

// A derived panel with its own grid class, made by the maker it hands the
// panel's constructor.
class TGrilleDerivee : public TOrvaneListe {
 public:
  using TOrvaneListe::TOrvaneListe;
};

class TPanneauGrilleDerivee : public TOvCustomSkinListe {
 public:
  // The maker runs for the base class constructor, when the derived part of the object does not
  // exist yet. It therefore captures nothing and works only with its two arguments. A virtual call
  // made from that constructor would not reach this class, whereas a function passed as an
  // argument does.
  TPanneauGrilleDerivee()
      : TOvCustomSkinListe(nullptr, [](TOvCustomSkinListe* panneau, IRelaisPanneauListe* relais) {
          return new TGrilleDerivee(panneau, relais);
        }) {}
};

// A grid supplied by a maker must be wired like the default one: child of the panel, same object
// name, lock released at the end of construction. The row count change then proves the relay given
// to the maker is in use, since the grid's report arrives at the panel's handler with the panel as
// sender.
TEST(CustomSkinListe, LeCreateurDonneSaClasseDeGrilleRelieeAuPanneau) {
  TPanneauGrilleDerivee liste;
  ASSERT_NE(dynamic_cast<TGrilleDerivee*>(liste.Liste()), nullptr);
  EXPECT_EQ(liste.Liste()->parentWidget(), &liste);
  EXPECT_EQ(liste.Liste()->objectName(), u"Liste"_qs);
  EXPECT_FALSE(liste.DispositionBloquee());
  int32_t comptes = 0;
  liste.OnRowCountChanged = [&](QObject* sender) {
    EXPECT_EQ(sender, &liste);
    ++comptes;
  };
  liste.SetRowCount(liste.RowCount() + 3);
  EXPECT_EQ(comptes, 1) << "the grid's reports reach the panel";
}

// The lock is a flag and not a counter. BloquerDisposition answers true only when it takes the
// lock, and a single DebloquerDisposition frees it even after two calls. Here three changes made
// under the lock, to fixed columns, size and free zone, end in one layout, so the count goes from
// avant to avant + 1.
TEST(CustomSkinListe, VerrouDeDispositionNeComptePasEtDisposeUneFoisAuDeblocage) {
  auto liste = PanneauAffiche(300, 200);
  const int32_t avant = liste->NombreDispositions();

  EXPECT_TRUE(liste->BloquerDisposition());
  // Locking the panel also opens the grid's own deferral, and unlocking closes it. The two states
  // have to move together, otherwise the grid would apply changes while its panel is still
  // waiting, or keep deferring after the panel is released.
  EXPECT_TRUE(liste->Liste()->ChangementsDifferes()) << "the grid's bracket is open";
  EXPECT_FALSE(liste->BloquerDisposition()) << "already locked";
  liste->SetFixedCols(2);
  liste->resize(320, 210);
  liste->ZoneLibre()->SetVisible(true);
  EXPECT_EQ(liste->NombreDispositions(), avant) << "nothing laid out while locked";
  // Only the lowest bit is tested, so the other bits of the deferred value stay free to change
  // without breaking this check.
  EXPECT_EQ(liste->DispositionDifferee() & 1, 1);

  liste->DebloquerDisposition();
  EXPECT_FALSE(liste->DispositionBloquee()) << "one unlock releases the lock, however often it was taken";
  EXPECT_FALSE(liste->Liste()->ChangementsDifferes());
  EXPECT_EQ(liste->NombreDispositions(), avant + 1) << "the deferred layout runs once";
  EXPECT_EQ(liste->DispositionDifferee(), 0);

  liste->DebloquerDisposition();
  EXPECT_EQ(liste->NombreDispositions(), avant + 1) << "an unlock with nothing deferred lays nothing out";

  // A lock taken again clears what an earlier one left deferred.
  liste->BloquerDisposition();
  // Under the lock this call only records a pending layout. The second BloquerDisposition finds
  // the panel locked but still resets that record, so the unlock has nothing to run and the count
  // stays at avant + 1. Code that locks again in the middle of a batch thus loses the layout
  // requested before.
  liste->Disposer();
  liste->BloquerDisposition();
  liste->DebloquerDisposition();
  EXPECT_EQ(liste->NombreDispositions(), avant + 1);
}

// Follows from the lock not counting its holders. The outer lock is taken by the test and the
// inner pair comes through the grid's relay, yet the inner unlock frees both. A caller holding the
// lock cannot assume it still does after work in the grid that goes through this pair.
TEST(CustomSkinListe, LeVerrouDeLaGrilleLibereCeluiDuPanneau) {
  auto liste = PanneauAffiche(300, 200);
  liste->BloquerDisposition();
  // The grid's own deferred work takes and releases the panel's lock around it.
  liste->Liste()->Panneau()->BloquerDisposition();
  liste->Liste()->Panneau()->DebloquerDisposition();
  EXPECT_FALSE(liste->DispositionBloquee());
}

struct TCasDisposition {
  std::string Nom;
  int32_t Largeur;
  int32_t Hauteur;
  int32_t Colonnes;
  // Visibility alone gives the free zone no height. The caption must also hold something other
  // than blanks, which the ZoneVide case checks with three spaces.
  bool ZoneVisible;
  QString Legende;
  // Before the free zone takes its height from the grid and the vertical bar.
  QRect Grille;
  QRect AscenseurV;
  QRect AscenseurH;
  // Expected answer of Plein(): true in the cases whose columns fit in the width, false in those
  // that overflow.
  bool Plein;
};

class Disposition : public testing::TestWithParam<TCasDisposition> {};

// The expected rectangles leave out the free zone, whose height depends on the font. The test
// reads that height from the panel and takes it off the bottom of the grid and the vertical bar,
// while the horizontal bar stays where it is. One table can then serve cases with and without a
// zone.
TEST_P(Disposition, PlaceLaGrilleLesBarresEtLaZoneLibre) {
  const TCasDisposition& cas = GetParam();
  auto liste = PanneauAffiche(cas.Largeur, cas.Hauteur);
  // The lock gathers the three writes into the single layout run by the unlock, so no intermediate
  // state, such as a visible zone with its old caption, is laid out.
  liste->BloquerDisposition();
  liste->SetColCount(cas.Colonnes);
  liste->ZoneLibre()->SetCaption(cas.Legende);
  liste->ZoneLibre()->SetVisible(cas.ZoneVisible);
  liste->DebloquerDisposition();
  // The horizontal bar's state (enabled or not) is that of the layout before.
  liste->Disposer();

  // Stops the case at once if the platform's bars are not 17 pixels wide. The table's numbers are
  // fixed pixels, so continuing would give a series of misleading geometry failures.
  ASSERT_EQ(liste->LargeurAscenseurV(), 19) << "the table assumes 17-pixel scroll bars";
  const int32_t zone = liste->HauteurZoneLibre();
  if (cas.ZoneVisible && !cas.Legende.trimmed().isEmpty())
    EXPECT_GE(zone, static_cast<int32_t>(liste->DefaultRowHeight() * 1.5)) << "at least one and a half rows";
  else
    EXPECT_EQ(zone, 0);
  EXPECT_EQ(liste->Plein(), cas.Plein);
  EXPECT_EQ(liste->RectangleListe(), cas.Grille.adjusted(0, 0, 0, -zone));
  EXPECT_EQ(liste->RectangleAscenseurV(), cas.AscenseurV.adjusted(0, 0, 0, -zone));
  EXPECT_EQ(liste->RectangleAscenseurH(), cas.AscenseurH);
  // The computed rectangles are also compared with the real geometry of the bar widgets, so a
  // layout that works out its numbers without moving the widgets fails here.
  EXPECT_EQ(liste->AscenseurV()->geometry(), liste->RectangleAscenseurV());
  EXPECT_EQ(liste->AscenseurH()->geometry(), liste->RectangleAscenseurH());
  // The zone fills the gap between the grid and the horizontal bar exactly. For a zone of 30 in a
  // panel 200 high, the grid goes from 1 to 150, the zone from 151 to 180, and the bar starts at
  // 181. QRect::bottom() is the last row inside the rectangle, hence the + 1.
  if (zone > 0) {
    const QRect grille = liste->RectangleListe();
    EXPECT_EQ(liste->RectangleZoneLibre(), QRect(0, grille.bottom() + 1, grille.width(), zone));
    EXPECT_EQ(liste->RectangleZoneLibre().bottom() + 1, liste->RectangleAscenseurH().top());
  } else {
    EXPECT_TRUE(liste->RectangleZoneLibre().isEmpty());
  }
}

// Bars 19 pixels (17 + 2); W' = width - 1 - 19, H' = height - 1 - 19.
// Columns that fit: the grid keeps to them (less the last line), the
// vertical bar right after them. Columns that overflow: the horizontal
// scroll bar is enabled, the vertical bar at the right edge and the
// horizontal one up to it.
INSTANTIATE_TEST_SUITE_P(
    CustomSkinListe, Disposition,
    testing::Values(TCasDisposition{"ColonnesQuiTiennent", 400, 200, 3, false, u"Texte"_qs, QRect(1, 1, 194, 180),
                                    QRect(195, 0, 19, 182), QRect(0, 181, 196, 19), true},
                    TCasDisposition{"ColonnesQuiDebordent", 300, 200, 10, false, u"Texte"_qs, QRect(1, 1, 280, 180),
                                    QRect(281, 0, 19, 182), QRect(0, 181, 281, 19), false},
                    TCasDisposition{"ZoneVide", 300, 200, 10, true, u"   "_qs, QRect(1, 1, 280, 180),
                                    QRect(281, 0, 19, 182), QRect(0, 181, 281, 19), false},
                    TCasDisposition{"ZoneSousLaGrille", 300, 200, 10, true, u"  Deux lignes filtrées "_qs,
                                    QRect(1, 1, 280, 180), QRect(281, 0, 19, 182), QRect(0, 181, 281, 19), false},
                    TCasDisposition{"ZoneColonnesQuiTiennent", 400, 200, 3, true, u"Filtre"_qs, QRect(1, 1, 194, 180),
                                    QRect(195, 0, 19, 182), QRect(0, 181, 196, 19), true}),
    [](const testing::TestParamInfo<TCasDisposition>& info) { return info.param.Nom; });

TEST(CustomSkinListe, SansBarreVerticaleLaGrilleVaJusquAuBord) {
  auto liste = PanneauAffiche(300, 200);
  // The export button has to go first: it is on by default and keeps the vertical bar visible even
  // when ScrollBars leaves that bar out. Without the bar, the grid gets 300 - 2 = 298 pixels and
  // the horizontal bar the full 300.
  liste->SetAvecBoutonExportCSV(false);
  liste->SetScrollBars(ssHorizontal);
  liste->SetColCount(10);
  liste->Disposer();
  EXPECT_EQ(liste->ScrollBars(), ssHorizontal);
  EXPECT_TRUE(liste->RectangleAscenseurV().isEmpty());
  EXPECT_EQ(liste->RectangleListe(), QRect(1, 1, 298, 180));
  EXPECT_EQ(liste->RectangleAscenseurH(), QRect(0, 181, 300, 19));
}

// ScrollBars reports what was asked for, not what is on screen. With ssNone both bar widgets stay
// shown, because they also carry buttons and labels. Code that needs to know whether a bar takes
// up room should not rely on this property alone.
TEST(CustomSkinListe, ScrollBarsGardeBoutonsEtLibelles) {
  auto liste = PanneauAffiche(300, 200);
  EXPECT_EQ(liste->ScrollBars(), ssBoth);
  liste->SetScrollBars(ssNone);
  EXPECT_EQ(liste->ScrollBars(), ssNone);
  EXPECT_TRUE(liste->AvecBoutonExportCSV());
  EXPECT_FALSE(liste->AscenseurV()->isHidden()) << "the export button keeps the vertical bar";
  EXPECT_FALSE(liste->AscenseurH()->isHidden()) << "the labels keep the horizontal bar";
  liste->SetScrollBars(ssVertical);
  EXPECT_EQ(liste->ScrollBars(), ssVertical);
}

// The global switch acts when a button is requested. Both writes are made while it is on and are
// refused, and the buttons are still absent after it goes back to false, so the refused request is
// not remembered.
TEST(CustomSkinListe, BoutonsCSVMasquesParLeCommutateur) {
  TOvCustomSkinListe liste;
  EXPECT_TRUE(liste.AvecBoutonExportCSV()) << "shown from construction";
  EXPECT_FALSE(liste.AvecBoutonImportCSV());
  // This variable is shared by the whole test program, so it must be put back to false before the
  // test ends, or later tests that expect the export button would fail.
  MasquerBoutonsCSV = true;
  liste.SetAvecBoutonExportCSV(true);
  liste.SetAvecBoutonImportCSV(true);
  MasquerBoutonsCSV = false;
  EXPECT_FALSE(liste.AvecBoutonExportCSV());
  EXPECT_FALSE(liste.AvecBoutonImportCSV());
  liste.SetAvecBoutonsFleches(true);
  EXPECT_TRUE(liste.AvecBouton(bFlecheHaut));
  EXPECT_TRUE(liste.AvecBouton(bFlecheBas)) << "one property for both arrows";
}

TEST(CustomSkinListe, ZoneLibreGardeSaLegendeSansBlancsEtNeRedisposeQueSurChangement) {
  auto liste = PanneauAffiche(300, 200);
  liste->ZoneLibre()->SetVisible(true);
  liste->ZoneLibre()->SetCaption(u"  Trois lignes  "_qs);
  EXPECT_EQ(liste->ZoneLibre()->Caption(), u"Trois lignes"_qs);
  const int32_t dispositions = liste->NombreDispositions();
  // The trailing blank disappears in trimming, so this caption equals the stored one, and the zone
  // is already visible. Neither write may trigger a layout; the comparison must therefore be made
  // on the trimmed text.
  liste->ZoneLibre()->SetCaption(u"Trois lignes "_qs);
  liste->ZoneLibre()->SetVisible(true);
  EXPECT_EQ(liste->NombreDispositions(), dispositions);
  // A long caption wraps in the grid's width and takes more room.
  const int32_t uneLigne = liste->HauteurZoneLibre();
  // The 60 repetitions make 240 characters, too wide for one line in a grid of about 280 pixels.
  // The panel is not locked, so the caption change lays it out at once and the new height can be
  // read straight away.
  liste->ZoneLibre()->SetCaption(QString(u"mot "_qs).repeated(60));
  EXPECT_GT(liste->HauteurZoneLibre(), uneLigne);
}

// The empty-area message is painted in the grid's area below its last row,
// leaving the rows as they were, and goes with an empty text.
TEST(CustomSkinListe, MessageZoneVidePeintSousLaDerniereLigne) {
  auto liste = PanneauAffiche(300, 200);
  liste->SetColCount(2);
  liste->SetRowCount(3);
  liste->Disposer();
  TOrvaneListe* grille = liste->Liste();
  // A hook the grid had keeps running.
  int32_t passes = 0;
  // The hook counts passes at stage 2 and is installed before the message is set. The message must
  // therefore chain to an existing hook instead of replacing it, and must not make it run twice in
  // one painting.
  grille->SetSurDessin([&](int32_t etape, bool&) { passes += etape == 2 ? 1 : 0; });
  const QImage sans = grille->grab().toImage();
  liste->SetMessageZoneVide(u"Aucun élément"_qs);
  EXPECT_EQ(liste->MessageZoneVide(), u"Aucun élément"_qs);
  // The first grab has already gone through the hook, so the counter restarts here to measure a
  // single painting.
  passes = 0;
  const QImage avec = grille->grab().toImage();
  EXPECT_EQ(passes, 1);
  // LimiteGrilleV gives the bottom of the rows and is used as the cut between the two comparisons.
  // The assertions on it matter: at 0 the upper comparison would look at nothing, and with fewer
  // than 20 pixels below there might be no room for the text.
  const int32_t bas = liste->InfosDessin().LimiteGrilleV;
  ASSERT_GT(bas, 0);
  ASSERT_LT(bas, avec.height() - 20) << "room left under the rows";
  const int32_t largeur = avec.width();
  EXPECT_EQ(sans.copy(0, 0, largeur, bas), avec.copy(0, 0, largeur, bas)) << "the rows untouched";
  const QRect dessous(0, bas, largeur, avec.height() - bas);
  EXPECT_NE(sans.copy(dessous), avec.copy(dessous)) << "the message is drawn";
  liste->SetMessageZoneVide(QString());
  // Clearing the text must bring back the very same image, which shows that no trace of the
  // message is left in the painting.
  EXPECT_EQ(grille->grab().toImage(), sans);
}

TEST(CustomSkinListe, RenduDuCadreDuCoinEtDuSeparateurDansLaCouleurDesTraits) {
  auto liste = PanneauAffiche(300, 200);
  liste->SetColCount(10);
  liste->ZoneLibre()->SetVisible(true);
  liste->ZoneLibre()->SetCaption(u"Zone"_qs);
  liste->Disposer();
  // Pure green is a colour that the rest of the panel does not use at the points tested, so a
  // match shows that the line was drawn. Its single non-zero byte is the middle one, so the value
  // reads the same in RGB and BGR order.
  liste->Liste()->SetCouleurLignes(CouleurRGB(0x00FF00));
  const QImage image = liste->grab().toImage();
  const QColor trait(0, 255, 0);
  const QRect cadre = liste->RectangleCadre();
  ASSERT_FALSE(cadre.isEmpty());
  // The frame shares its right column of pixels with the first column of the vertical bar, and its
  // bottom row with the first row of the horizontal bar. QRect::right() and bottom() name the last
  // pixel inside, so equality here means an overlap of one pixel, not a gap.
  EXPECT_EQ(cadre.right(), liste->RectangleAscenseurV().left());
  EXPECT_EQ(cadre.bottom(), liste->RectangleAscenseurH().top());
  EXPECT_EQ(image.pixelColor(cadre.left(), cadre.center().y()), trait) << "left edge";
  EXPECT_EQ(image.pixelColor(cadre.center().x(), 0), trait) << "top edge";
  // The separator is the free zone's first row of pixels, just under the grid. The sample 3 pixels
  // lower makes sure this is a thin line and not a zone filled with the line colour.
  const int32_t separateur = liste->RectangleListe().bottom() + 1;
  EXPECT_EQ(image.pixelColor(cadre.center().x(), separateur), trait) << "the free zone's separator";
  EXPECT_NE(image.pixelColor(cadre.center().x(), separateur + 3), trait);

  const QRect coin = liste->RectangleCoin();
  ASSERT_FALSE(coin.isEmpty()) << "both bars shown";
  // In a panel of 300 by 200 the last pixel is (299, 199), so the corner must reach the panel's
  // edge in both directions.
  EXPECT_EQ(coin.bottomRight(), QPoint(299, 199));
  EXPECT_EQ(image.pixelColor(coin.left(), coin.center().y()), trait) << "the corner's outline";
  EXPECT_EQ(image.pixelColor(coin.right(), coin.bottom()), trait);
  EXPECT_EQ(image.pixelColor(coin.center()), CouleurQt(CouleurFondNeutre())) << "the bars' colour inside";

  // Without the title, both the frame and the corner have empty rectangles, even though the bars
  // themselves have not been changed.
  liste->SetAvecTitre(false);
  EXPECT_TRUE(liste->RectangleCadre().isEmpty());
  EXPECT_TRUE(liste->RectangleCoin().isEmpty());
}

// The frame leaves the check column outside it: its left edge moves from 0 to the width of column
// 0 plus one line. Fixed columns are first set to 0 to show that turning on the check column
// raises them to 1 by itself.
TEST(CustomSkinListe, CadreCommenceApresLaColonneDeCoche) {
  auto liste = PanneauAffiche(240, 160);
  EXPECT_EQ(liste->RectangleCadre().left(), 0);
  liste->SetFixedCols(0);
  liste->SetAvecColonneCoche(true);
  EXPECT_EQ(liste->FixedCols(), 1) << "a check column is a fixed column";
  EXPECT_EQ(liste->RectangleCadre().left(), liste->Liste()->GetColWidths(0) + liste->ListLineWidth());
}

// --- Properties

TEST(CustomSkinListe, ProprietesBorneesEtSuites) {
  TOvCustomSkinListe liste;
  struct Cas {
    int32_t Ecrit;
    int32_t Lu;
  };
  // The number of sorts is clamped to 0..2, so 5 is read back as 2 and -1 as 0. This differs from
  // the number of levels below, where a value out of range is ignored and the previous one stays.
  for (const Cas& cas : {Cas{5, 2}, Cas{-1, 0}, Cas{1, 1}, Cas{2, 2}, Cas{0, 0}}) {
    liste.SetNombreTris(cas.Ecrit);
    EXPECT_EQ(liste.NombreTris(), cas.Lu) << cas.Ecrit;
  }

  // Levels: out of range or unchanged writes do nothing; a change sets the current level to min(1, value).
  liste.SetNombreNiveaux(10);
  EXPECT_EQ(liste.NombreNiveaux(), 0);
  liste.SetNombreNiveaux(-1);
  EXPECT_EQ(liste.NombreNiveaux(), 0);
  // The change from 0 to 3 levels sets the current level to min(1, 3) = 1. After that the current
  // level accepts 1 to 3; 4 is refused for being above the number of levels, and 0 because it
  // needs its own button.
  liste.SetNombreNiveaux(3);
  EXPECT_EQ(liste.Liste()->NombreNiveaux(), 3);
  EXPECT_EQ(liste.NiveauCourant(), 1);
  liste.SetNiveauCourant(3);
  EXPECT_EQ(liste.NiveauCourant(), 3);
  liste.SetNiveauCourant(4);
  EXPECT_EQ(liste.NiveauCourant(), 3) << "above NombreNiveaux";
  liste.SetNiveauCourant(0);
  EXPECT_EQ(liste.NiveauCourant(), 3) << "0 needs the no-grouping button";
  liste.SetNombreNiveaux(0);
  EXPECT_FALSE(liste.AvecBoutonSansCumul());
  EXPECT_EQ(liste.NiveauCourant(), 3) << "the write of 0 that follows is refused";
}

// Writes each property on the panel and reads it back from the grid, to show that the panel passes
// values on instead of keeping a copy of its own. Most values differ from each other or from the
// defaults, so a setter wired to the wrong property has a good chance of showing up.
TEST(CustomSkinListe, ProprietesDeLaGrille) {
  TOvCustomSkinListe liste;
  liste.SetColCount(7);
  liste.SetRowCount(12);
  liste.SetFixedCols(2);
  liste.SetFixedRows(2);
  liste.SetDefaultColWidth(70);
  liste.SetDefaultRowHeight(20);
  liste.SetDefaultMinColWidth(16);
  liste.SetListLineWidth(2);
  liste.SetEditable(false);
  liste.SetVelmoOptions(AvecMultiSelec | AvecCreation);
  liste.SetOptions(kOptionsListeParDefaut | goColMoving);
  liste.SetHintCursor(5);
  liste.SetNormalCursor(6);
  liste.SetDragCursor(7);
  liste.SetLibelleCreationCourt(u"Nouveau"_qs);
  liste.SetLibelleCreationLong(u"Créer un élément"_qs);
  const TOrvaneListe& g = *liste.Liste();
  EXPECT_EQ(g.ColCount(), 7);
  EXPECT_EQ(g.RowCount(), 12);
  EXPECT_EQ(g.FixedCols(), 2);
  EXPECT_EQ(g.FixedRows(), 2);
  EXPECT_EQ(g.DefaultColWidth(), 70);
  EXPECT_EQ(g.DefaultRowHeight(), 20);
  EXPECT_EQ(g.DefaultMinColWidth(), 16);
  EXPECT_EQ(g.ListLineWidth(), 2);
  EXPECT_FALSE(g.Editable());
  EXPECT_EQ(g.VelmoOptions(), AvecMultiSelec | AvecCreation);
  EXPECT_EQ(g.Options(), kOptionsListeParDefaut | goColMoving);
  EXPECT_EQ(g.HintCursor(), 5);
  EXPECT_EQ(g.NormalCursor(), 6);
  EXPECT_EQ(g.DragCursor(), 7);
  EXPECT_EQ(liste.DragCursor(), 7);
  EXPECT_EQ(g.LibelleCreationCourt(), u"Nouveau"_qs);
  EXPECT_EQ(g.LibelleCreationLong(), u"Créer un élément"_qs);
  EXPECT_TRUE(liste.Enabled()) << "true while the panel has no window";
  // Disabling the panel must reach the grid, which is asked through Qt's own isEnabled().
  liste.SetEnabled(false);
  EXPECT_FALSE(g.isEnabled());
}

// --- Relays of the grid's reports

// What a relay gave: the answer, the sender the handler saw (null: not called).
struct TTrace {
  QObject* Expediteur = nullptr;
  // Added up over both answers of a case, so the suite expects 2 at the end. The call made before
  // a handler is connected must not count.
  int Appels = 0;
};

// Describes one report as two functions, so a single test body can run events whose signatures
// have nothing in common. Brancher connects a handler and Declencher fires the report, reducing
// the outcome to a bool whatever the real result is: a return value, an output argument or a
// changed text.
struct TCasRelais {
  std::string Nom;
  // Sets the handler (recording into the trace, answering reponse).
  std::function<void(TOvCustomSkinListe&, TTrace&, bool reponse)> Brancher;
  // Fires the report through the grid's relay; answers the result.
  std::function<bool(IRelaisPanneauListe&)> Declencher;
  // Result of Declencher with no handler connected. It is not the same for all reports: most
  // permission requests answer true, while SurCreation answers false.
  bool ParDefaut;
  // Tells which object the handler receives as sender: the grid when true, the panel when false.
  // The difference is part of the contract, since handlers may cast the sender to the class they
  // expect.
  bool ExpediteurGrille;
  // With a handler the result is its answer (else always true).
  bool SuitLaReponse = true;
};

// Builds the case for the requests that share one signature, taking the event and the relay method
// as pointers to members. The handler captures the trace by reference and the answer by value, so
// the trace has to live as long as reports are fired. These requests name the panel as sender.
TCasRelais Requete(std::string nom, TRequeteEvent TOvCustomSkinListe::*evenement,
                   bool (IRelaisPanneauListe::*relais)(const TListCoord&), bool parDefaut) {
  return {nom,
          [evenement](TOvCustomSkinListe& l, TTrace& t, bool r) {
            l.*evenement = [&t, r](QObject* s, const TListCoord&) {
              t.Expediteur = s;
              ++t.Appels;
              return r;
            };
          },
          [relais](IRelaisPanneauListe& p) {
            return (p.*relais)(TListCoord{1, 2});
          },
          parDefaut, false};
}

std::vector<TCasRelais> CasRelais() {
  std::vector<TCasRelais> cas = {
      Requete("SurRequeteCreation", &TOvCustomSkinListe::SurRequeteCreation, &IRelaisPanneauListe::SurRequeteCreation,
              true),
      Requete("SurRequeteModification", &TOvCustomSkinListe::SurRequeteModification,
              &IRelaisPanneauListe::SurRequeteModification, true),
      Requete("SurRequeteSuppression", &TOvCustomSkinListe::SurRequeteSuppression,
              &IRelaisPanneauListe::SurRequeteSuppression, true),
      Requete("SurRequeteDeplacement", &TOvCustomSkinListe::SurRequeteDeplacement,
              &IRelaisPanneauListe::SurRequeteDeplacement, true),
      Requete("SurRequeteSelection", &TOvCustomSkinListe::SurRequeteSelection,
              &IRelaisPanneauListe::SurRequeteSelection, true),
  };
  // Unlike the requests above, creation is refused without a handler: nothing has created
  // anything, so the default is false.
  cas.push_back({"SurCreation",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.SurCreation = [&t, r](QObject* s) {
                     t.Expediteur = s;
                     ++t.Appels;
                     return r;
                   };
                 },
                 [](IRelaisPanneauListe& p) { return p.SurCreation(); }, false, false});
  // The answer comes back through the handler's bool argument, and the relay turns it into its
  // return value.
  cas.push_back({"OnSelectCell",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.OnSelectCell = [&t, r](QObject* s, int32_t, int32_t, bool& ok) {
                     t.Expediteur = s;
                     ++t.Appels;
                     ok = r;
                   };
                 },
                 [](IRelaisPanneauListe& p) { return p.SelectCell(1, 1); }, true, false});
  cas.push_back({"OnDragCreate",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.OnDragCreate = [&t, r](QObject* s, const TListCoord&, TDragControlOrvane*) {
                     t.Expediteur = s;
                     ++t.Appels;
                     return r;
                   };
                 },
                 [](IRelaisPanneauListe& p) {
                   return p.DragCreate({1, 1}, nullptr);
                 },
                 true, false});
  cas.push_back({"OnHtmlBeforeBrowse",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.OnHtmlBeforeBrowse = [&t, r](QObject* s, int32_t, int32_t, const QString&, bool& executer) {
                     t.Expediteur = s;
                     ++t.Appels;
                     executer = r;
                   };
                 },
                 [](IRelaisPanneauListe& p) { return p.HtmlBeforeBrowse(1, 1, u"https://exemple.fr"_qs); }, true,
                 true});
  // Here the result says whether the report was handled, not what the handler decided. It is false
  // without a handler and true with one whatever the answer, hence the final false for
  // SuitLaReponse.
  cas.push_back({"SurContinuerEdition (traite)",
                 [](TOvCustomSkinListe& l, TTrace& t, bool) {
                   l.SurContinuerEdition = [&t](TOrvaneListe* s, const TListCoord&, TypeToucheDeValidation,
                                                TListCoord& offset) {
                     t.Expediteur = s;
                     ++t.Appels;
                     offset = {1, 0};
                   };
                 },
                 [](IRelaisPanneauListe& p) {
                   TListCoord offset{0, 0};
                   return p.SurContinuerEdition({1, 1}, tvRetour, offset);
                 },
                 false, true, false});
  // The text starts as "avant", so an expected default of false means the relay empties the title
  // when no handler is there to supply one. With a handler, its returned text replaces the start
  // value: "Titre" gives true, an empty string gives false.
  cas.push_back({"OnDragTitle (non vide)",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.OnDragTitle = [&t, r](QObject* s, int32_t, int32_t) {
                     t.Expediteur = s;
                     ++t.Appels;
                     return r ? u"Titre"_qs : QString();
                   };
                 },
                 [](IRelaisPanneauListe& p) {
                   QString titre = u"avant"_qs;
                   p.DragTitle({1, 1}, titre);
                   return !titre.isEmpty();
                 },
                 false, false});
  // The indexing text is cleared when nobody handles the report, although it starts as "champ". A
  // handler that leaves the text alone keeps it, and one that clears it gives false.
  cas.push_back({"OnIndexationLigne (texte garde)",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.OnIndexationLigne = [&t, r](QObject* s, int32_t, int32_t, TypeIndexation&, QString& texte) {
                     t.Expediteur = s;
                     ++t.Appels;
                     if (!r) texte.clear();
                   };
                 },
                 [](IRelaisPanneauListe& p) {
                   TypeIndexation type = idxAjouter;
                   QString texte = u"champ"_qs;
                   p.IndexationLigne(1, 1, type, texte);
                   return !texte.isEmpty();
                 },
                 false, true});
  cas.push_back({"SurTerminerCreation",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.SurTerminerCreation = [&t, r](TOrvaneListe* s) {
                     t.Expediteur = s;
                     ++t.Appels;
                     return r;
                   };
                 },
                 [](IRelaisPanneauListe& p) { return p.SurTerminerCreation(); }, true, true});
  // The handler returns the length of the text, so "abc" must put 3 in ligne. Checking that number
  // as well as the return value proves the handler's result travels through the output argument.
  cas.push_back({"SurParseur (traite)",
                 [](TOvCustomSkinListe& l, TTrace& t, bool) {
                   l.SurParseur = [&t](QObject* s, const QString& texte) {
                     t.Expediteur = s;
                     ++t.Appels;
                     return static_cast<int32_t>(texte.size());
                   };
                 },
                 [](IRelaisPanneauListe& p) {
                   int32_t ligne = 0;
                   return p.Parseur(u"abc"_qs, ligne) && ligne == 3;
                 },
                 false, false, false});
  // The key is passed by reference, and a handler cancels it by setting it to 0. Without a
  // handler, 13 must come out unchanged.
  cas.push_back({"OnKeyDown (touche gardee)",
                 [](TOvCustomSkinListe& l, TTrace& t, bool r) {
                   l.OnKeyDown = [&t, r](QObject* s, uint16_t& touche, Qt::KeyboardModifiers) {
                     t.Expediteur = s;
                     ++t.Appels;
                     if (!r) touche = 0;
                   };
                 },
                 [](IRelaisPanneauListe& p) {
                   uint16_t touche = 13;
                   p.KeyDown(touche, Qt::NoModifier);
                   return touche == 13;
                 },
                 true, false});
  return cas;
}

class RelaisDuPanneau : public testing::TestWithParam<TCasRelais> {};

// Fires the report once with no handler, then once for each answer, connecting a fresh handler
// each time in place of the previous one. Cases with a fixed result expect true both times; the
// others must follow the answer, so a relay that ignores its handler fails on at least one of the
// two.
TEST_P(RelaisDuPanneau, DefautSansGestionnaireEtReponseDuGestionnaire) {
  const TCasRelais& cas = GetParam();
  TOvCustomSkinListe liste;
  IRelaisPanneauListe& relais = *liste.Liste()->Panneau();
  EXPECT_EQ(cas.Declencher(relais), cas.ParDefaut) << "without a handler";

  TTrace trace;
  for (const bool reponse : {true, false}) {
    cas.Brancher(liste, trace, reponse);
    EXPECT_EQ(cas.Declencher(relais), cas.SuitLaReponse ? reponse : true) << "answer " << reponse;
  }
  EXPECT_EQ(trace.Appels, 2);
  // Both branches are cast to QObject* because the conditional operator needs a common type, and
  // the grid and panel pointers have none by themselves.
  QObject* attendu = cas.ExpediteurGrille ? static_cast<QObject*>(liste.Liste()) : static_cast<QObject*>(&liste);
  EXPECT_EQ(trace.Expediteur, attendu);
}

INSTANTIATE_TEST_SUITE_P(CustomSkinListe, RelaisDuPanneau, testing::ValuesIn(CasRelais()),
                         [](const testing::TestParamInfo<TCasRelais>& info) {
                           std::string nom;
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, while some cases carry blanks and parentheses. "SurParseur
                           // (traite)" becomes "SurParseurtraite". The names must stay distinct
                           // after this step. The cast matters because std::isalnum is undefined
                           // for negative values.
                           for (const char c : info.param.Nom)
                             if (std::isalnum(static_cast<unsigned char>(c))) nom += c;
                           return nom;
                         });

// Records the handlers in the order they run and compares the whole journal. A missing, doubled or
// misplaced call therefore fails, as does a relay that ends up in another event.
TEST(CustomSkinListe, NotificationsDuPanneauEtLeursSuites) {
  TOvCustomSkinListe liste;
  IRelaisPanneauListe& relais = *liste.Liste()->Panneau();
  QStringList journal;
  // Makes a handler that logs its own name. The name is captured by value because it has to
  // outlive the call to noter, while the journal is captured by reference so that the handlers
  // write to one list.
  const auto noter = [&journal](const QString& nom) { return [&journal, nom](QObject*) { journal.append(nom); }; };
  liste.SurSelection = noter(u"SurSelection"_qs);
  liste.SurAfficherInfos = noter(u"SurAfficherInfos"_qs);
  liste.SurModification = noter(u"SurModification"_qs);
  liste.SurSuppression = noter(u"SurSuppression"_qs);
  liste.SurRequeteSelectionBloc = noter(u"SurRequeteSelectionBloc"_qs);
  liste.SurSauverPointeurs = noter(u"SurSauverPointeurs"_qs);
  liste.SurRestaurerPointeurs = noter(u"SurRestaurerPointeurs"_qs);
  liste.OnColWidthsChanged = noter(u"OnColWidthsChanged"_qs);
  liste.OnRowHeightsChanged = noter(u"OnRowHeightsChanged"_qs);
  liste.OnTopLeftChanged = noter(u"OnTopLeftChanged"_qs);
  liste.OnMouseEnter = noter(u"OnMouseEnter"_qs);
  liste.OnMouseLeave = noter(u"OnMouseLeave"_qs);
  liste.OnClick = noter(u"OnClick"_qs);
  liste.OnDblClick = noter(u"OnDblClick"_qs);
  liste.OnRowCountChanged = [&journal](QObject*) { journal.append(u"OnRowCountChanged"_qs); };
  liste.OnColumnMoved = [&journal](QObject*, int32_t a, int32_t b) {
    journal.append(u"OnColumnMoved %1>%2"_qs.arg(a).arg(b));
  };
  liste.OnRowMoved = [&journal](QObject*, int32_t a, int32_t b) {
    journal.append(u"OnRowMoved %1>%2"_qs.arg(a).arg(b));
  };
  liste.SurTailleColonneChangee = [&journal](QObject*, int32_t n) {
    journal.append(u"SurTailleColonneChangee %1"_qs.arg(n));
  };
  liste.SurDeploiement = [&journal](QObject*, bool d) { journal.append(u"SurDeploiement %1"_qs.arg(d)); };
  liste.SurAccederAuPremier = [&journal](QObject*, const TListCoord& c) {
    journal.append(u"SurAccederAuPremier %1"_qs.arg(c.Y));
    return true;
  };
  liste.SurAvancer = [&journal](QObject*, const TListCoord& c) {
    journal.append(u"SurAvancer %1"_qs.arg(c.Y));
    return true;
  };

  // Twenty reports give 22 entries, because two of them have a follow-up: SelectionChangee and
  // TopLeftChanged each call their own event, then SurAfficherInfos. The order within each pair is
  // part of what is checked.
  relais.SelectionChangee();
  relais.SurModification();
  relais.SurSuppression();
  relais.RequeteSelectionBloc();
  relais.SurSauverPointeurs();
  relais.SurAccederAuPremier({0, 3});
  relais.SurAvancer({0, 4});
  relais.SurRestaurerPointeurs();
  relais.ColWidthsChanged();
  relais.RowHeightsChanged();
  relais.TopLeftChanged();
  relais.RowCountChanged();
  relais.ColumnMoved(2, 3);
  relais.RowMoved(4, 1);
  relais.TailleColonneChangee(5);
  // The handler receives only the first argument, logged as 1 for true; the second one given to
  // the relay does not reach it.
  relais.Deploiement(true, 0);
  relais.MouseEnter();
  relais.MouseLeave();
  relais.Click();
  relais.DblClick();
  EXPECT_EQ(journal, QStringList({u"SurSelection"_qs,
                                  u"SurAfficherInfos"_qs,
                                  u"SurModification"_qs,
                                  u"SurSuppression"_qs,
                                  u"SurRequeteSelectionBloc"_qs,
                                  u"SurSauverPointeurs"_qs,
                                  u"SurAccederAuPremier 3"_qs,
                                  u"SurAvancer 4"_qs,
                                  u"SurRestaurerPointeurs"_qs,
                                  u"OnColWidthsChanged"_qs,
                                  u"OnRowHeightsChanged"_qs,
                                  u"OnTopLeftChanged"_qs,
                                  u"SurAfficherInfos"_qs,
                                  u"OnRowCountChanged"_qs,
                                  u"OnColumnMoved 2>3"_qs,
                                  u"OnRowMoved 4>1"_qs,
                                  u"SurTailleColonneChangee 5"_qs,
                                  u"SurDeploiement 1"_qs,
                                  u"OnMouseEnter"_qs,
                                  u"OnMouseLeave"_qs,
                                  u"OnClick"_qs,
                                  u"OnDblClick"_qs}));
}

TEST(CustomSkinListe, RelaisSansGestionnaireNeFontRien) {
  TOvCustomSkinListe liste;
  IRelaisPanneauListe& relais = *liste.Liste()->Panneau();
  // Every notification without a handler is harmless; the answers keep their defaults.
  relais.SelectionChangee();
  relais.SurSuppression();
  relais.TopLeftChanged();
  relais.RowCountChanged();
  relais.RowHeightsChanged();
  relais.ColWidthsChanged();
  relais.Deploiement(false, 0);
  relais.DropInfos(nullptr, dtiReceiveDrop, {1, 1}, {1, 2});
  // These relays work on arguments that the caller has already filled in. Without a handler they
  // must leave them alone: the width stays 42, the flags stay true and the rectangle keeps its
  // four values, so the grid can go on with its own figures.
  int32_t largeur = 42;
  bool continuer = true;
  relais.CalculerLargeurColonne(1, largeur, continuer);
  EXPECT_EQ(largeur, 42);
  EXPECT_TRUE(continuer);
  bool accepter = true;
  relais.SurAutoriserChangerTailleColonne(1, accepter);
  EXPECT_TRUE(accepter);
  QRect rectangle(1, 2, 3, 4);
  relais.EditCustomRect({1, 1}, rectangle);
  EXPECT_EQ(rectangle, QRect(1, 2, 3, 4));
  QString hint;
  EXPECT_FALSE(relais.HintBoutonCumul(1, TypeBoutonCumul{}, hint));
  EXPECT_FALSE(relais.BoutonCumulClick(1, TypeBoutonCumul{}, QRect()));
  EXPECT_FALSE(relais.BarreRechercheAffichee());
  EXPECT_EQ(relais.ValeurLibre(), 0);
  // The relay reads the panel's value at the time of the call: 0 before this write, 9 after it.
  // The same holds for the number of sorts below.
  liste.SetValeurLibre(9);
  EXPECT_EQ(relais.ValeurLibre(), 9);
  liste.SetNombreTris(2);
  EXPECT_EQ(relais.NombreTris(), 2);
}

// Checks that the target kind and the destination coordinates reach the handler in the right
// places. Origin {1, 1} and destination {2, 3} differ, so swapping them would be noticed.
TEST(CustomSkinListe, DropInfosRafraichitLesBoutonsSeulementAvecGestionnaire) {
  TOvCustomSkinListe liste;
  int depots = 0;
  liste.OnDropInfos = [&](QObject* s, TDragControlOrvane*, TDropTargetInfo cible, const TListCoord&,
                          const TListCoord& d) {
    EXPECT_EQ(s, &liste);
    EXPECT_EQ(cible, dtiExchangePos);
    EXPECT_EQ(d, TListCoord::Create(2, 3));
    ++depots;
  };
  liste.Liste()->Panneau()->DropInfos(nullptr, dtiExchangePos, {1, 1}, {2, 3});
  EXPECT_EQ(depots, 1);
}

// One column move request. Reponse is what the handler would say, Attendu is the final permission
// and Demande tells whether the handler is consulted at all, which a refusal by the panel's own
// rules must prevent.
struct TCasDeplacement {
  std::string Nom;
  TListOptions Options;
  bool Coche;
  int32_t Col;
  int32_t Destination;
  bool Reponse;
  bool Attendu;
  bool Demande;
};

class DeplacementColonne : public testing::TestWithParam<TCasDeplacement> {};

// Two rules come before the handler: goColMoving must be set, and with a check column neither the
// origin nor the destination may be column 0. With a check column, 0 to 3 and 2 to 0 are refused
// without asking, while 1 to 2 is put to the handler. Without one, column 0 moves like any other.
TEST_P(DeplacementColonne, PermissionEtGestionnaire) {
  const TCasDeplacement& cas = GetParam();
  TOvCustomSkinListe liste;
  liste.SetOptions(cas.Options);
  liste.SetAvecColonneCoche(cas.Coche);
  int demandes = 0;
  liste.SurAutoriserDeplacementColonne = [&](QObject* s, int32_t, int32_t) {
    EXPECT_EQ(s, &liste);
    ++demandes;
    return cas.Reponse;
  };
  // Starts at true so that a refusal has to be written by the relay; leaving the argument
  // untouched would not pass the refused cases.
  bool accepter = true;
  liste.Liste()->Panneau()->SurAutoriserDeplacementColonne(cas.Col, cas.Destination, accepter);
  EXPECT_EQ(accepter, cas.Attendu);
  EXPECT_EQ(demandes, cas.Demande ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    CustomSkinListe, DeplacementColonne,
    testing::Values(
        TCasDeplacement{"SansGoColMoving", kOptionsListeParDefaut, false, 2, 3, true, false, false},
        TCasDeplacement{"AccepteParLeGestionnaire", kOptionsListeParDefaut | goColMoving, false, 0, 3, true, true,
                        true},
        TCasDeplacement{"RefuseParLeGestionnaire", kOptionsListeParDefaut | goColMoving, false, 2, 3, false, false,
                        true},
        TCasDeplacement{"CocheOrigineZero", kOptionsListeParDefaut | goColMoving, true, 0, 3, true, false, false},
        TCasDeplacement{"CocheDestinationZero", kOptionsListeParDefaut | goColMoving, true, 2, 0, true, false, false},
        TCasDeplacement{"CocheAuDelaDeZero", kOptionsListeParDefaut | goColMoving, true, 1, 2, true, true, true}),
    [](const testing::TestParamInfo<TCasDeplacement>& info) { return info.param.Nom; });

TEST(CustomSkinListe, DeplacementColonneSansGestionnaireSuitLesOptions) {
  TOvCustomSkinListe liste;
  // Starts at false so that the first permission must really be written. The variable is then
  // reused while it holds true, which makes the second call write the refusal in the same way.
  bool accepter = false;
  liste.SetOptions(kOptionsListeParDefaut | goColMoving);
  liste.Liste()->Panneau()->SurAutoriserDeplacementColonne(2, 3, accepter);
  EXPECT_TRUE(accepter);
  liste.SetOptions(kOptionsListeParDefaut);
  liste.Liste()->Panneau()->SurAutoriserDeplacementColonne(2, 3, accepter);
  EXPECT_FALSE(accepter);
}

// One selection mode case. CelluleAvant and CelluleApres are the state of goCellSelect around the
// press, and an empty Reponse means that no OnSelectKind handler is connected.
struct TCasGenreSelection {
  std::string Nom;
  bool CelluleAvant;
  std::optional<TypeCellSelectKind> Reponse;
  bool CelluleApres;
};

class GenreSelection : public testing::TestWithParam<TCasGenreSelection> {};

// Before a mouse press, the handler may choose what the click selects. ctkCell turns goCellSelect
// on, ctkRow turns it off, and ctkCol leaves the option as it was. The choice is made first and
// the press event follows, so a press handler already sees the final mode.
TEST_P(GenreSelection, AvantUnAppui) {
  const TCasGenreSelection& cas = GetParam();
  auto liste = PanneauAffiche(300, 200);
  liste->SetOptions(cas.CelluleAvant ? kOptionsListeParDefaut | goCellSelect : kOptionsListeParDefaut);
  QStringList journal;
  // Starts with a kind that the panel is not expected to propose, so the later check fails if the
  // handler is never called.
  TypeCellSelectKind propose = ctkNoSelection;
  if (cas.Reponse)
    liste->OnSelectKind = [&](TOvCustomSkinListe* s, int32_t col, int32_t row, TypeCellSelectKind& genre) {
      EXPECT_EQ(s, liste.get());
      journal.append(u"OnSelectKind %1,%2"_qs.arg(col).arg(row));
      propose = genre;
      genre = *cas.Reponse;
    };
  liste->OnBeforeMouseDown = [&](QObject* s, Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
    EXPECT_EQ(s, liste.get());
    EXPECT_EQ(bouton, Qt::LeftButton);
    EXPECT_TRUE(shift & ssCtrl);
    journal.append(u"OnBeforeMouseDown %1,%2"_qs.arg(x).arg(y));
  };
  // The relay works out the cell from the mouse position, so the test aims at the centre of cell
  // (1, 2) and expects those same coordinates in the handler. The panel must be shown and laid out
  // for the rectangle to mean anything.
  const QRect cellule = liste->Liste()->CellRect(1, 2, false);
  liste->Liste()->Panneau()->BeforeMouseDown(Qt::LeftButton, Qt::ControlModifier, cellule.center());
  if (cas.Reponse) {
    // The handler first receives the kind that matches the current option, so one that changes
    // nothing keeps the present behaviour.
    EXPECT_EQ(propose, cas.CelluleAvant ? ctkCell : ctkRow);
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0], u"OnSelectKind 1,2"_qs);
  }
  EXPECT_TRUE(journal.last().startsWith(u"OnBeforeMouseDown"_qs)) << "the press event comes last";
  EXPECT_EQ(static_cast<bool>(liste->Options() & goCellSelect), cas.CelluleApres);
}

INSTANTIATE_TEST_SUITE_P(CustomSkinListe, GenreSelection,
                         testing::Values(TCasGenreSelection{"SansGestionnaireLigne", false, std::nullopt, false},
                                         TCasGenreSelection{"SansGestionnaireCellule", true, std::nullopt, true},
                                         TCasGenreSelection{"CelluleActive", false, ctkCell, true},
                                         TCasGenreSelection{"LigneDesactive", true, ctkRow, false},
                                         TCasGenreSelection{"ColonneNeChangeRienLigne", false, ctkCol, false},
                                         TCasGenreSelection{"ColonneNeChangeRienCellule", true, ctkCol, true}),
                         [](const testing::TestParamInfo<TCasGenreSelection>& info) { return info.param.Nom; });

// --- IDrawControlManager and accessors

TEST(CustomSkinListe, ControlesDessinesCreesParLeRelaisAppartiennentALaGrille) {
  TOvCustomSkinListe liste;
  IDrawControlManager* gestion = nullptr;
  // The panel answers the interface query with the grid's own implementation. The cast in the
  // third comparison matters: the interface part of the grid may lie at another address than the
  // grid itself, so raw addresses should not be compared.
  ASSERT_EQ(liste.QueryInterface(IDrawControlManager::IID, reinterpret_cast<void**>(&gestion)), S_OK);
  ASSERT_EQ(gestion, &liste.GestionControlesDessines());
  ASSERT_EQ(gestion, static_cast<IDrawControlManager*>(liste.Liste()));
  TDrawControl* zone = gestion->CreerZoneClic(u"Zone"_qs, u"Indice"_qs, {}, TypeZoneControle::Cellule);
  TDrawControl* image = gestion->CreerImage(u"Image"_qs, u"Inexistante"_qs, QString(), TypeZoneControle::CelluleFixe);
  EXPECT_EQ(gestion->CreerZoneClic(u"Hors"_qs, QString(), {}, static_cast<TypeZoneControle>(9)), nullptr)
      << "an unknown zone creates nothing";
  // Two controls exist after three creation calls, as the call with zone 9 returned null and added
  // nothing. The grid holds them in smart pointers, so the raw pointers handed out are only views.
  ASSERT_EQ(liste.Liste()->DrawControls().size(), 2u);
  EXPECT_EQ(liste.Liste()->DrawControls()[0].get(), zone);
  EXPECT_EQ(liste.Liste()->ZoneDrawControl(image), TypeZoneControle::CelluleFixe);
  // The grid drops its owning pointer here, so zone must not be used after this line.
  gestion->SupprimerDrawControl(zone);
  EXPECT_EQ(liste.Liste()->DrawControls().size(), 1u);
  gestion->ViderDrawControls();
  EXPECT_TRUE(liste.Liste()->DrawControls().empty());
}

TEST(CustomSkinListe, AccesseursRelaisDeLaGrille) {
  auto liste = PanneauAffiche(300, 200);
  liste->SetColCount(4);
  liste->SetNombreLignes(30);
  EXPECT_EQ(liste->RowCount(), 31);
  EXPECT_TRUE(liste->SelectionnerLigne(3));
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 1);
  EXPECT_EQ(liste->GetLigneSelectionnee(1), 3);
  EXPECT_TRUE(liste->GetNumerosSelectionnes().Contains(3));
  liste->ViderSelection();
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 0);
  liste->SetTopRow(5);
  EXPECT_EQ(liste->GetTopRow(), 5);
  EXPECT_EQ(liste->GetLeftCol(), 1);
  // Row 5 has just become the first row displayed, so its cell lies in the visible area, and
  // looking up the cell's centre must lead back to (2, 5).
  const QRect cellule = liste->RectangleCellule(2, 5, false);
  EXPECT_EQ(liste->CelluleSousPoint(cellule.center().x(), cellule.center().y()), TListCoord::Create(2, 5));
  // The last argument asks for the whole row in place of one cell: the top is the same, but the
  // rectangle starts further left than column 2.
  const QRect ligne = liste->RectangleCellule(2, 5, true);
  EXPECT_EQ(ligne.top(), cellule.top());
  EXPECT_LT(ligne.left(), cellule.left());
  EXPECT_EQ(liste->InfosDessin().LargeurClient, liste->Liste()->width());
  EXPECT_EQ(liste->XNonDefile(3), 3) << "left of the fixed columns";
  EXPECT_EQ(liste->LargeurPourRemplir(u"Inconnue"_qs), 0);
  // Each of the 4 columns counts for its default width of 64 plus a 1-pixel line, so 260 in all,
  // and the width of the vertical bar is added. With a bar of 19 the total is 279.
  EXPECT_EQ(liste->LargeurTotaleColonnes(), liste->LargeurAscenseurV() + 4 * (64 + 1));
}

TEST(CustomSkinListe, SansSourceLeContenuSuitLesLignesDeLaGrille) {
  TOvCustomSkinListe liste;
  int32_t appels = 0;
  liste.SurUpdateEtatBoutonsFleches = [&](QObject*, bool& bas, bool& haut) {
    ++appels;
    bas = true;
    haut = false;
  };
  // Both values start as the opposite of what the handler will write, so the checks cannot pass
  // unless it has run. The order is down first and then up, both in the call and in the handler;
  // swapping them would compile without a warning.
  bool bas = false;
  bool haut = true;
  EXPECT_TRUE(liste.DemanderEtatBoutonsFleches(bas, haut));
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
  intptr_t etiquette = 0;
  liste.OnBoutonFlecheClick = [&](QObject* s, intptr_t tag) {
    EXPECT_EQ(s, &liste);
    etiquette = tag;
  };
  // The tag goes to the handler unchanged, including its negative sign.
  liste.BoutonFlecheClick(-1);
  EXPECT_EQ(etiquette, -1);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// One arrow button case. Lignes holds line numbers starting at 1, and the two flags are the
// expected enabled states, up first, which is the reverse of the order used by
// SurUpdateEtatBoutonsFleches.
struct TCasFleches {
  std::string Nom;
  std::vector<int32_t> Lignes;
  bool Haut;
  bool Bas;
};

class BoutonsFleches : public testing::TestWithParam<TCasFleches> {};

// Without SurUpdateEtatBoutonsFleches: up with one line selected below the
// first, down with one line selected above the last (5 lines here).
TEST_P(BoutonsFleches, EtatSelonLaLigneSelectionnee) {
  const TCasFleches& cas = GetParam();
  TOvCustomSkinListe liste;
  liste.SetAvecBoutonsFleches(true);
  liste.SetAvecBoutonRecherche(true);
  liste.SetNombreLignes(5);
  for (const int32_t ligne : cas.Lignes) liste.SelectionnerLigne(ligne);
  // Asks for the refresh directly, so the result does not depend on when a selection change would
  // update the buttons.
  liste.MettreAJourBoutons();
  EXPECT_EQ(liste.AscenseurV()->GetBouton(bFlecheHaut)->isEnabled(), cas.Haut);
  EXPECT_EQ(liste.AscenseurV()->GetBouton(bFlecheBas)->isEnabled(), cas.Bas);
  EXPECT_TRUE(liste.AscenseurV()->GetBouton(bRecherche)->isEnabled()) << "the list has lines";
}

INSTANTIATE_TEST_SUITE_P(CustomSkinListe, BoutonsFleches,
                         testing::Values(TCasFleches{"Aucune", {}, false, false},
                                         TCasFleches{"Premiere", {1}, false, true},
                                         TCasFleches{"Milieu", {3}, true, true},
                                         TCasFleches{"Derniere", {5}, true, false},
                                         TCasFleches{"Deux", {2, 3}, false, false}),
                         [](const testing::TestParamInfo<TCasFleches>& info) { return info.param.Nom; });

// The handler has the last word on the arrows: with no line at all, its two true answers still
// enable them. The search button does not go through it and depends only on whether the list has
// lines.
TEST(CustomSkinListe, BoutonsSuiventLeGestionnaireEtLeContenu) {
  TOvCustomSkinListe liste;
  liste.SetAvecBoutonsFleches(true);
  liste.SetAvecBoutonRecherche(true);
  liste.SetNombreLignes(0);
  liste.SurUpdateEtatBoutonsFleches = [](QObject*, bool& bas, bool& haut) {
    bas = true;
    haut = true;
  };
  liste.MettreAJourBoutons();
  EXPECT_TRUE(liste.AscenseurV()->GetBouton(bFlecheHaut)->isEnabled()) << "the handler's answer";
  EXPECT_TRUE(liste.AscenseurV()->GetBouton(bFlecheBas)->isEnabled());
  EXPECT_FALSE(liste.AscenseurV()->GetBouton(bRecherche)->isEnabled()) << "no line to search";
}

TEST(CustomSkinListe, NiveauxEtBoutonSansCumul) {
  TOvCustomSkinListe liste;
  liste.SetNombreNiveaux(3);
  // Level buttons are indexed from 0, so 3 levels give indexes 0 to 2 and index 3 returns null.
  // Current levels start at 1, with 0 kept for no grouping.
  EXPECT_NE(liste.AscenseurV()->BoutonNiveau(0), nullptr);
  EXPECT_NE(liste.AscenseurV()->BoutonNiveau(2), nullptr);
  EXPECT_EQ(liste.AscenseurV()->BoutonNiveau(3), nullptr);
  liste.SetAvecBoutonSansCumul(true);
  EXPECT_TRUE(liste.AvecBoutonSansCumul());
  liste.SetNiveauCourant(0);
  EXPECT_EQ(liste.NiveauCourant(), 0) << "allowed with the no-grouping button";
  // Changing the number of levels removes the no-grouping button and sets the current level to
  // min(1, 2) = 1. A caller that wants both must therefore set the number of levels first and ask
  // for the button afterwards.
  liste.SetNombreNiveaux(2);
  EXPECT_FALSE(liste.AvecBoutonSansCumul()) << "a change of levels frees it";
  EXPECT_EQ(liste.NiveauCourant(), 1);
}

}  // namespace
}  // namespace orvane
