// The list panel's bars against a grid alone, under a panel double: scroll
// codes over rows with hidden rows and columns of varied widths (code and
// position in, first visible cell and bar position out), the scroll range,
// the tool buttons and level buttons, their layout, clicks and suspension,
// and the horizontal bar's labels.
#include "ui/lists/grille/ascenseurs_liste.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QWheelEvent>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// Stands in for the list panel: geometry questions get fixed numbers or the public flags, and each
// request from a bar is counted or appended to appels, so a test can check which calls were made
// and in what order. The grid and both bars are its children, so Qt destroys them with it.
class TPanneauAscenseursEssai : public QWidget, public IPanneauAscenseurs {
 public:
  TPanneauAscenseursEssai() : grille(new TOrvaneListe(this)) {
    // The bars are built in the body because they receive the panel itself: by then grille is set
    // and the flags below have their initial values, whatever a bar asks while it is being
    // constructed.
    barreV = new TOvAscenseurVListe(this);
    barreH = new TOvAscenseurHListe(this);
  }
  QWidget* WidgetPanneau() override { return this; }
  TOrvaneListe* Grille() override { return grille; }
  // Taken off the panel's width only while avecV is true, with one more pixel for a line: 387 -
  // (19 + 1) leaves 367 before the fixed column.
  int32_t LargeurAscenseurV() const override { return 19; }
  int32_t HauteurAscenseurH() const override { return 19; }
  bool AscenseurVVisible() const override { return avecV; }
  bool AscenseurHVisible() const override { return avecH; }
  int32_t MargeHaut() const override { return 0; }
  int32_t LargeurColonnesFixesDroite() const override { return 0; }
  int32_t HauteurLignesFixesBas() const override { return 0; }
  bool DispositionBloquee() const override { return bloquee; }
  // Counted apart from Disposer: a locked panel must get a deferral and no layout, and the two
  // counters let a test tell one from the other.
  void DiffererMiseAJourAscenseurs() override { ++differees; }
  void Disposer() override { ++dispositions; }
  // Start and end of a scroll are recorded with the bar that sent them, so a run of several steps
  // can be seen to give a single pair.
  void DebutDefilement(QObject* barre) override { appels.emplace_back(u"debut"_qs, barre); }
  void FinDefilement(QObject* barre) override { appels.emplace_back(u"fin"_qs, barre); }
  // The answer drives the button's default action: true, for a kind put in evenements, means the
  // event was handled, and the bar then skips its own action, such as the CSV copy of bExport. The
  // call is recorded in both cases.
  bool EvenementBouton(TypeBoutonInterne genre, QObject* bouton) override {
    appels.emplace_back(u"evenement "_qs + NomBoutonInterne(genre), bouton);
    return evenements.count(genre) > 0;
  }
  void OuvrirRecherche() override { appels.emplace_back(u"recherche"_qs, nullptr); }
  void PersonnaliserColonnes() override { appels.emplace_back(u"colonnes"_qs, nullptr); }
  void CopierListeCSV() override { appels.emplace_back(u"copie"_qs, nullptr); }
  void BoutonFlecheClick(int32_t tag) override { appels.emplace_back(u"fleche %1"_qs.arg(tag), nullptr); }
  void SetNiveauCourant(int32_t niveau) override { appels.emplace_back(u"niveau %1"_qs.arg(niveau), nullptr); }
  void BoutonNiveauClick(QObject* bouton) override { appels.emplace_back(u"clic niveau"_qs, bouton); }

  // Keeps the call order and drops the senders, so a whole sequence compares with one string list.
  QStringList Noms() const {
    QStringList noms;
    for (const auto& [nom, emetteur] : appels) noms << nom;
    return noms;
  }

  TOrvaneListe* grille;
  TOvAscenseurVListe* barreV;
  TOvAscenseurHListe* barreH;
  bool avecV = false;
  bool avecH = false;
  bool bloquee = false;
  int32_t differees = 0;
  int32_t dispositions = 0;
  std::set<TypeBoutonInterne> evenements;
  // Senders are kept as plain pointers, for identity comparison; they are not owned here.
  std::vector<std::pair<QString, QObject*>> appels;
};

// A step from a first visible row or column and a position: the first
// visible one and the position after it.
struct CasPas {
  const char* nom;
  // Set on the grid before the step, so each case starts from its own place and does not depend on
  // the case before it.
  int32_t premier;
  TScrollCode code;
  // Given to the bar by reference: it is the thumb's position for scTrack and scPosition, while
  // the other codes work from the first visible element.
  int32_t position;
  int32_t premierAttendu;
  int32_t positionAttendue;
};

// Runs the scroll handler directly, without going through the scroll bar's own events. The
// vertical flag must match the bar, since it chooses whether the grid's top row or left column is
// set and read back.
void VerifierPas(TOvAscenseurListe& barre, bool vertical, const std::vector<CasPas>& cas) {
  TOrvaneListe& g = *barre.Grille();
  for (const CasPas& c : cas) {
    vertical ? g.SetTopRow(c.premier) : g.SetLeftCol(c.premier);
    // A copy, because the handler writes the new position into it and the table of cases is
    // constant.
    int32_t position = c.position;
    // The handler gets the scroll code and the position, moves the grid, and leaves in position
    // the value the bar must take.
    barre.SurDefilement(barre.ScrollBar(), c.code, position);
    EXPECT_EQ(vertical ? g.TopRow() : g.LeftCol(), c.premierAttendu) << c.nom;
    EXPECT_EQ(position, c.positionAttendue) << c.nom;
  }
}

// Rows 1 .. 20 under one title row, 18 high with a line of 1 (a step of
// 19), rows 3, 6 and 15 hidden; a grid 100 high, the panel 102 high
// without a horizontal bar: 81 pixels for the rows.
void PreparerLignes(TPanneauAscenseursEssai& panneau) {
  TOrvaneListe& g = *panneau.grille;
  g.SetRowCount(21);
  // A height of 0 is what hides a row: it then takes neither height nor line, so the offsets run 0
  // (row 1), 19 (row 2), 38 (row 4), 57 (row 5), 76 (row 7), 95 (row 8).
  for (const int32_t cachee : {3, 6, 15}) g.SetRowHeights(cachee, 0);
  g.resize(200, 100);
  // The panel is 2 pixels higher than the grid, so the page taken from the panel (102 - 2 - 19 =
  // 81) equals the room the grid has under its title row (100 - 19 = 81).
  panneau.resize(221, 102);
  // Must come after the sizes: the range and the page of the scroll bar are worked out from them
  // here.
  panneau.barreV->ActualiserParametres();
}

TEST(AscenseursListe, LeVerticalParcourtLesLignesSansLesCachees) {
  TPanneauAscenseursEssai panneau;
  PreparerLignes(panneau);
  TOvAscenseurVListe& barre = *panneau.barreV;
  // 17 shown rows at 19 pixels make 323, less the line under the last one.
  EXPECT_EQ(barre.GetTailleTotale(), 322) << "17 lignes montrées de 19, sans le trait de la dernière";
  ASSERT_TRUE(barre.ScrollBar()->isEnabled());
  EXPECT_EQ(barre.ScrollBar()->pageStep(), 81);
  // Maximum() is the end of the whole range, while Qt's maximum() is the last position the thumb
  // can reach: 322 - 81 + 1 = 242.
  EXPECT_EQ(barre.ScrollBar()->Maximum(), 322);
  EXPECT_EQ(barre.ScrollBar()->maximum(), 242);

  // The end is row 17: four rows (17 to 20, 76 pixels) fit in 81 and a fifth does not. Its offset
  // is 247, but the position stops at 242. A page down from row 1 adds up 19 five times until 95
  // passes 81: row 7, where that happens, becomes the first, and the position counts it too, hence
  // 95.
  VerifierPas(barre, true,
              {
                  {"ligne suivante", 1, scLineDown, 0, 2, 19},
                  {"la suivante est cachée: la montrée d'après", 2, scLineDown, 19, 4, 38},
                  {"ligne précédente par-dessus la cachée", 4, scLineUp, 38, 2, 19},
                  {"ligne précédente de la première", 1, scLineUp, 0, 1, 0},
                  {"ligne précédente avant une cachée", 7, scLineUp, 76, 5, 57},
                  {"ligne suivante en fin de liste: la fin", 17, scLineDown, 242, 17, 242},
                  {"page suivante", 1, scPageDown, 0, 7, 95},
                  {"page précédente", 12, scPageUp, 171, 8, 95},
                  {"page précédente près du début", 4, scPageUp, 38, 1, 0},
                  {"pouce au milieu", 1, scTrack, 100, 8, 95},
                  {"pouce sur une ligne", 1, scTrack, 40, 4, 38},
                  {"pouce dans la première ligne", 8, scTrack, 10, 1, 0},
                  {"pouce en bout: la dernière ligne entière", 1, scTrack, 242, 17, 242},
                  {"position relâchée", 1, scPosition, 133, 10, 133},
                  {"haut", 12, scTop, 171, 1, 0},
                  {"bas", 1, scBottom, 0, 17, 242},
                  {"fin de défilement: rien", 5, scEndScroll, 57, 5, 57},
              });
}

TEST(AscenseursListe, UneLigneCacheeNEstJamaisLaPremiereApresUnPas) {
  TPanneauAscenseursEssai panneau;
  PreparerLignes(panneau);
  TOvAscenseurVListe& barre = *panneau.barreV;
  panneau.grille->SetTopRow(1);
  std::vector<int32_t> parcourues;
  // Thirteen steps lead from row 1 to row 17, so twenty also cover the repeated steps at the end,
  // where the grid must stay put; the way back up does the same at row 1.
  for (int32_t pas = 0; pas < 20; ++pas) {
    int32_t position = barre.ScrollBar()->value();
    barre.SurDefilement(barre.ScrollBar(), scLineDown, position);
    parcourues.push_back(panneau.grille->TopRow());
  }
  for (int32_t pas = 0; pas < 20; ++pas) {
    int32_t position = barre.ScrollBar()->value();
    barre.SurDefilement(barre.ScrollBar(), scLineUp, position);
    parcourues.push_back(panneau.grille->TopRow());
  }
  // A height above 0 means a shown row, so this covers each stop in both directions.
  for (const int32_t row : parcourues) EXPECT_GT(panneau.grille->GetRowHeights(row), 0) << row;
  EXPECT_EQ(parcourues[15], 17) << "la fin atteinte";
  EXPECT_EQ(parcourues.back(), 1);
}

TEST(AscenseursListe, LaBarreReprendLaPositionQuElleCalcule) {
  TPanneauAscenseursEssai panneau;
  PreparerLignes(panneau);
  TOvScrollBar& barre = *panneau.barreV->ScrollBar();
  // Here the steps go through the scroll bar's own actions, so the position the handler computes
  // has to come back as the bar's value.
  barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(panneau.grille->TopRow(), 4);
  EXPECT_EQ(barre.value(), 38) << "deux lignes, la cachée sautée";
  barre.triggerAction(QAbstractSlider::SliderPageStepAdd);
  // From row 4 at 38, the rows 4, 5, 7, 8 and 9 add up to 95 and overflow the page at row 9.
  EXPECT_EQ(barre.value(), 38 + 95);
  barre.triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(panneau.grille->TopRow(), 17);
  EXPECT_EQ(barre.value(), 242);
  EXPECT_EQ(panneau.Noms(), QStringList({u"debut"_qs, u"fin"_qs})) << "une suite de pas, close par le bas";
  // Recomputes the value from the grid's top row: 247 for row 17, cut to the reachable maximum of
  // 242.
  panneau.barreV->SynchroniserPosition();
  EXPECT_EQ(barre.value(), 242) << "P(17) - P(1), plafonné au maximum";

  // The wheel over the bar: a line step per notch, halves added up.
  barre.triggerAction(QAbstractSlider::SliderToMinimum);
  // Sends a real wheel event to the bar; a negative angle scrolls down, and DefaultDeltasPerStep
  // is one notch.
  const auto tourner = [&barre](int32_t angle) {
    QWheelEvent roue(QPointF(5, 5), QPointF(5, 5), {}, {0, angle}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QCoreApplication::sendEvent(&barre, &roue);
  };
  tourner(-2 * QWheelEvent::DefaultDeltasPerStep);
  EXPECT_EQ(panneau.grille->TopRow(), 4);
  // Half a notch moves nothing but must be remembered: the next half completes the step from row 4
  // to row 5.
  tourner(-QWheelEvent::DefaultDeltasPerStep / 2);
  EXPECT_EQ(panneau.grille->TopRow(), 4);
  tourner(-QWheelEvent::DefaultDeltasPerStep / 2);
  EXPECT_EQ(panneau.grille->TopRow(), 5);
  tourner(QWheelEvent::DefaultDeltasPerStep);
  EXPECT_EQ(panneau.grille->TopRow(), 4);
  EXPECT_EQ(barre.value(), 38);
  panneau.barreV->SynchroniserPosition();

  // A cell edited in place: neither bar moves the grid.
  panneau.grille->DebuterEdition({1, 18});
  // Starts at true so that a false afterwards can only come from the handler.
  bool accepte = true;
  barre.OnBeforeChange(&barre, accepte);
  EXPECT_FALSE(accepte);
  barre.triggerAction(QAbstractSlider::SliderToMaximum);
  barre.triggerAction(QAbstractSlider::SliderPageStepSub);
  tourner(-QWheelEvent::DefaultDeltasPerStep);
  EXPECT_EQ(panneau.grille->TopRow(), 4);
  EXPECT_EQ(barre.value(), 38);
}

// Columns 0 (fixed, 30) and 1 .. 7 of 50, 60, 40, 50, 70, 50 and 40 with a
// line of 1; a grid 150 wide, the panel 152 wide without a vertical bar:
// 119 pixels for the scrolling columns.
void PreparerColonnes(TPanneauAscenseursEssai& panneau) {
  TOrvaneListe& g = *panneau.grille;
  g.SetColCount(8);
  // Seven scrolling columns give 360 pixels and 7 lines, less the last line: 366. Their offsets
  // are 0, 51, 112, 153, 204, 275 and 326.
  const int32_t largeurs[] = {30, 50, 60, 40, 50, 70, 50, 40};
  for (int32_t col = 0; col < 8; ++col) g.SetColWidths(col, largeurs[col]);
  g.resize(150, 100);
  // As for the rows, 2 pixels more than the grid: 152 - 2 - 31 = 119, where 31 is the fixed column
  // with its line.
  panneau.resize(152, 121);
  panneau.barreH->ActualiserParametres();
}

TEST(AscenseursListe, LHorizontalParcourtLesColonnes) {
  TPanneauAscenseursEssai panneau;
  PreparerColonnes(panneau);
  TOvAscenseurHListe& barre = *panneau.barreH;
  EXPECT_EQ(barre.GetTailleTotale(), 366);
  EXPECT_EQ(barre.ScrollBar()->pageStep(), 119);
  // 366 - 119 + 1, the same rule as for the vertical bar.
  EXPECT_EQ(barre.ScrollBar()->maximum(), 248);
  EXPECT_EQ(barre.GetTailleElement(2), 60);
  EXPECT_EQ(barre.GetTailleElement(8), 0) << "hors des colonnes";
  EXPECT_EQ(barre.GetTailleElement(-1), 0);

  // Column 6 starts the last page: columns 6 and 7 need 51 + 41 = 92 of the 119 pixels, and column
  // 5 would bring them to 163. From there a line down keeps column 6 and answers the end position,
  // 248. The page up from column 5 keeps columns 3 and 4 (92 pixels), so the position is 204 - 92
  // = 112.
  VerifierPas(barre, false,
              {
                  {"colonne suivante", 1, scLineDown, 0, 2, 51},
                  {"colonne suivante sur la dernière page: rien ne bouge", 6, scLineDown, 248, 6, 248},
                  {"colonne précédente de la première: 0", 1, scLineUp, 0, 1, 0},
                  {"colonne précédente", 3, scLineUp, 112, 2, 51},
                  {"page suivante", 1, scPageDown, 0, 3, 153},
                  {"page précédente", 5, scPageUp, 204, 3, 112},
                  {"pouce", 1, scTrack, 100, 2, 51},
                  {"pouce en bout: la dernière colonne entière", 1, scTrack, 248, 6, 248},
              });
  panneau.grille->SetLeftCol(3);
  barre.SynchroniserPosition();
  EXPECT_EQ(barre.ScrollBar()->value(), 51 + 61);
  // Column 0 is fixed and 8 is one past the last, so both calls must leave the left column at 3.
  barre.SetPremierVisible(0);
  barre.SetPremierVisible(8);
  EXPECT_EQ(panneau.grille->LeftCol(), 3) << "hors des colonnes qui défilent: ignoré";
}

// The scroll codes walked element by element, as written for the bars:
// the reference of their prefix-sum walk. Answers the first visible
// element set (-1: none) and the position.
struct TPasReference {
  std::vector<int32_t> tailles;
  // F is the first scrolling index (the count of fixed elements), L the first visible one, E the
  // grid's height or width, W the line width. maximum holds the scroll bar's Maximum(), not Qt's
  // reachable maximum(); page and total come from the bar as well.
  int32_t F = 0, L = 0, E = 0, W = 0, maximum = 0, page = 0, total = 0;

  // The room an element takes with its line; a hidden one takes none, not even the line.
  int64_t Pas(int32_t i) const {
    return tailles[static_cast<size_t>(i)] != 0 ? tailles[static_cast<size_t>(i)] + W : 0;
  }
  // A first element of -1 leaves the grid where it is, even when the position changes. The result
  // may also be a hidden element or one past the last; the caller settles both.
  std::pair<int32_t, int64_t> Defiler(TScrollCode code, int32_t position) const {
    const auto C = static_cast<int32_t>(tailles.size());
    const auto taille = [&](int32_t i) { return static_cast<int64_t>(tailles[static_cast<size_t>(i)]); };
    // A is the room of the fixed elements, so E - A is what is left for scrolling; B is the offset
    // of L from the first scrolling element.
    int64_t A = 0, B = 0;
    for (int32_t i = 0; i < F; ++i) A += Pas(i);
    for (int32_t i = F; i < L; ++i) B += Pas(i);
    const std::pair<int32_t, int64_t> debut{F, 0};
    // Walks back from the last element until one no longer fits: the one after it starts the last
    // page. When everything fits, D never goes below 0 and the first element stays -1, so only the
    // position changes.
    const auto fin = [&] {
      std::pair<int32_t, int64_t> r{-1, int64_t{maximum} - page + W};
      int64_t D = E - A;
      for (int32_t i = C - 1; i >= F; --i) {
        D -= Pas(i);
        if (D < 0) {
          r.first = i + 1;
          break;
        }
      }
      return r;
    };
    switch (code) {
      case scLineUp:
        // Already at the first scrolling element: the position is brought back to 0 whatever was
        // passed in.
        if (L <= F) return debut;
        for (int32_t i = L - 1; i >= F; --i)
          if (taille(i) > 0) return {i, B - taille(i) - W};
        return debut;
      case scLineDown: {
        if (L >= C) return {-1, position};
        // Skips hidden elements from L to find the one that scrolls away; the step then leads to
        // the element after it, which may itself be hidden.
        int32_t l = L;
        for (int32_t i = L; i < C; ++i)
          if (taille(i) != 0) {
            l = i;
            break;
          }
        // Checks whether the elements from l to the end overflow the grid. If they fit, the last
        // page is already shown and the end is answered instead of a further step.
        int64_t S = A;
        for (int32_t i = l; i < C; ++i) {
          S += Pas(i);
          if (S > E) return {l + 1, B + taille(l) + W};
        }
        return fin();
      }
      case scPageUp: {
        // Less than a page lies before L, so the page up goes straight to the start: from row 4,
        // 38 pixels against 81.
        if (E - A >= B) return debut;
        int64_t S = 0;
        for (int32_t i = L - 1; i >= F; --i) {
          S += Pas(i);
          if (S > E - A) {
            // Takes off B the elements that fitted, without the one that overflowed. From row 12
            // at 171, rows 11 to 8 use 76 and row 7 overflows: row 8 comes first, at 95.
            const int64_t p = B - (S - taille(i) - W);
            return p < 1 ? debut : std::pair<int32_t, int64_t>{i + 1, p};
          }
        }
        // Reached when the fixed elements are larger than the grid and nothing lies before L: the
        // sum has no element to walk over.
        return {-1, position};
      }
      case scPageDown: {
        int64_t S = 0;
        for (int32_t i = L; i < C; ++i) {
          S += Pas(i);
          // The overflowing element becomes the first one, at least F + 1 so that the start is
          // left even if its first element alone fills the page. The position includes that
          // element, and the end is answered once it reaches total - E.
          if (S > E - A) return total - E <= B + S ? fin() : std::pair<int32_t, int64_t>{std::max(F + 1, i), B + S};
        }
        return fin();
      }
      case scPosition:
      case scTrack: {
        int64_t S = 0;
        for (int32_t i = F; i < C; ++i) {
          // S0 and S bound the element, so the search stops where S0 <= position < S: position 100
          // falls in row 8, from 95 to 114. A negative position stops at F and gives the start.
          const int64_t S0 = S;
          S += Pas(i);
          if (position < S) {
            // Tested before the start, so a thumb at its last position gives the last page even
            // within the first element: with 322 and 81 the limit is 242.
            if (position >= int64_t{maximum} - page + 1) return fin();
            if (i == F) return debut;
            // Even below that limit, an element can be first only if those from it on overflow the
            // page; otherwise there would be empty room after the last one, and the end is
            // answered.
            int64_t S2 = 0;
            for (int32_t j = i; j < C; ++j) {
              S2 += Pas(j);
              if (S2 > E - A) return {i, S0};
            }
            return fin();
          }
        }
        // The position lies past the last element: nothing moves and the position is kept.
        return {-1, position};
      }
      case scTop: return debut;
      case scBottom: return fin();
      default: return {-1, position};
    }
  }
};

TEST(AscenseursListe, LeParcoursRapideSuitLeParcoursElementParElement) {
  // A fixed seed: a failing trial number comes back with the same sizes on the same standard
  // library.
  std::mt19937 alea(11);
  const auto tirer = [&alea](int32_t min, int32_t max) {
    return std::uniform_int_distribution<int32_t>(min, max)(alea);
  };
  const TScrollCode codes[] = {scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom};
  for (int32_t essai = 0; essai < 300; ++essai) {
    SCOPED_TRACE(essai);
    const bool vertical = essai % 2 == 0;
    TPanneauAscenseursEssai panneau;
    TOrvaneListe& g = *panneau.grille;
    // Lets the columns take the widths of 0 drawn below, which hide them.
    g.SetDefaultMinColWidth(0);
    const int32_t nombre = tirer(2, 30);
    TPasReference r;
    vertical ? g.SetRowCount(nombre) : g.SetColCount(nombre);
    vertical ? g.SetFixedRows(tirer(0, 2)) : g.SetFixedCols(tirer(0, 2));
    g.SetListLineWidth(tirer(0, 2));
    for (int32_t i = 0; i < nombre; ++i) {
      // About one element in four is hidden, which makes runs of hidden ones and hidden first or
      // last elements likely.
      const int32_t taille = tirer(0, 3) == 0 ? 0 : tirer(5, 40);
      vertical ? g.SetRowHeights(i, taille) : g.SetColWidths(i, taille);
      r.tailles.push_back(taille);
    }
    g.resize(tirer(20, 250), tirer(20, 250));
    panneau.resize(g.width() + 2, g.height() + 2);
    TOvAscenseurListe& barre = vertical ? static_cast<TOvAscenseurListe&>(*panneau.barreV) : *panneau.barreH;
    barre.ActualiserParametres();
    // The limits are read back from the grid and the bar after the layout, so the reference walks
    // with the values the bar really uses. What is compared is the walk, not the computation of
    // the range.
    r.F = vertical ? g.FixedRows() : g.FixedCols();
    r.E = vertical ? g.height() : g.width();
    r.W = g.ListLineWidth();
    r.maximum = barre.ScrollBar()->Maximum();
    r.page = barre.ScrollBar()->pageStep();
    r.total = barre.GetTailleTotale();
    // With two elements, both fixed, nothing scrolls, and drawing L from an empty range below
    // would be undefined.
    if (r.F >= nombre) continue;
    for (int32_t pas = 0; pas < 8; ++pas) {
      r.L = tirer(r.F, nombre - 1);
      vertical ? g.SetTopRow(r.L) : g.SetLeftCol(r.L);
      const TScrollCode code = codes[tirer(0, 7)];
      // Goes 3 beyond each end, so positions outside the range are covered as well.
      const int32_t position = tirer(-3, r.maximum + 3);
      auto [premier, attendue] = r.Defiler(code, position);
      // A hidden row made first gives way to the next shown one.
      if (vertical && premier >= r.F && premier < nombre) {
        // Applies to rows only: a hidden column may stay first. When no shown row follows, the
        // hidden one is kept as the expected result.
        int32_t montree = premier;
        while (montree < nombre && r.tailles[static_cast<size_t>(montree)] == 0) ++montree;
        if (montree < nombre) premier = montree;
      }
      // A first element of -1 or one past the last means that the grid does not move, so L is
      // expected again.
      const int32_t premierAttendu = premier >= r.F && premier < nombre ? premier : r.L;
      int32_t obtenue = position;
      barre.SurDefilement(barre.ScrollBar(), code, obtenue);
      EXPECT_EQ(vertical ? g.TopRow() : g.LeftCol(), premierAttendu) << "code " << code << " de " << r.L;
      EXPECT_EQ(obtenue, attendue) << "code " << code << " de " << r.L << " position " << position;
    }
  }
}

TEST(AscenseursListe, DesColonnesQuiTiennentToutesCoupentLaBarre) {
  TPanneauAscenseursEssai panneau;
  PreparerColonnes(panneau);
  TOvScrollBar& barre = *panneau.barreH->ScrollBar();
  // A value other than 0, to see that cutting the bar leaves it alone.
  barre.setValue(40);
  // The grid keeps its 150 pixels: the page follows the panel's width, 600 - 2 - 31 = 567, and 366
  // pixels fit in it.
  panneau.resize(600, 121);
  panneau.barreH->ActualiserParametres();
  EXPECT_FALSE(barre.isEnabled()) << "366 pixels dans 567";
  EXPECT_EQ(barre.value(), 40) << "sa position gardée";
  panneau.avecV = true;
  panneau.resize(387, 121);
  panneau.barreH->ActualiserParametres();
  EXPECT_TRUE(barre.isEnabled()) << "387 - (19 + 1) - 31 = 336 < 366";
  EXPECT_EQ(barre.pageStep(), 336);
}

TEST(AscenseursListe, BoutonsOutilsCreesALaDemande) {
  TPanneauAscenseursEssai panneau;
  TOvAscenseurVListe& barre = *panneau.barreV;
  struct Cas {
    TypeBoutonInterne genre;
    const char16_t* nom;
    uint32_t glyphe;
    // 0 here, like a null hintBas, means that the pressed button keeps its ordinary glyph or hint.
    uint32_t glypheBas;
    const char16_t* hint;
    const char16_t* hintBas;
  };
  const std::vector<Cas> cas = {
      {bRecherche, u"_bRecherche", C_icon_search, 0, u"Rechercher dans les lignes affichées", nullptr},
      {bCle, u"_bCle", C_icon_wrench, 0, u"Personnaliser les colonnes de la liste", nullptr},
      {bCrayon, u"_bCrayon", C_icon_pencil, 0, u"", nullptr},
      {bPlus, u"_bPlus", C_icon_plus, 0, u"", nullptr},
      {bPoubelle, u"_bPoubelle", C_icon_trash, 0, u"", nullptr},
      {bDeploiement, u"_bDeploiement", C_icon_fleche_num, C_icon_fleche_num_bas, u"Tout réduire / Tout déployer",
       nullptr},
      {bStat, u"_bStat", C_icon_percent, 0, u"", nullptr},
      {bCumulEnListe, u"_bCumulEnListe", C_icon_cumul_liste, C_icon_list, u"Ordonner par rubrique de famille",
       u"Présenter en liste simple"},
      {bExport, u"_bExport", C_icon_copier_liste, 0, u"Copier la liste (format CSV)", nullptr},
      {bImport, u"_bImport", C_icon_coller_liste, 0, u"Importer la liste (format CSV)", nullptr},
      {bFlecheHaut, u"_bFlecheHaut", C_icon_chevron_up, 0, u"Intervertir cet élément avec le précédent", nullptr},
      {bFlecheBas, u"_bFlecheBas", C_icon_chevron_down, 0, u"Intervertir cet élément avec le suivant", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.nom).toStdString());
    // Asking whether a button exists must not create it; GetBouton does that at its first call.
    EXPECT_FALSE(barre.ExisteBouton(c.genre));
    TOvFlatBoutonImage* bouton = barre.GetBouton(c.genre);
    ASSERT_NE(bouton, nullptr);
    EXPECT_TRUE(barre.ExisteBouton(c.genre));
    EXPECT_EQ(barre.GetBouton(c.genre), bouton) << "une fois";
    EXPECT_EQ(bouton->objectName(), QString::fromUtf16(c.nom));
    EXPECT_EQ(bouton->parentWidget(), &barre);
    // Created hidden, so asking for a button does not change the stack until someone shows it.
    EXPECT_TRUE(bouton->isHidden());
    EXPECT_FALSE(bouton->DrawButtonFace());
    EXPECT_EQ(bouton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(bouton->Glyph(), c.glyphe);
    EXPECT_EQ(bouton->HintUp(), QString::fromUtf16(c.hint));
    const bool bascule = c.genre == bDeploiement || c.genre == bStat || c.genre == bCumulEnListe;
    // A toggle uses its own kind as group number, so it is alone in its group and pressing one
    // does not release another. AllowAllUp is then needed for it to be released at all.
    EXPECT_EQ(bouton->GroupIndex(), bascule ? static_cast<int32_t>(c.genre) : 0);
    EXPECT_EQ(bouton->AllowAllUp(), bascule);
    if (bascule) {
      // Changes the pressed state without a click, which would call the panel.
      bouton->SetDownSansClic(true);
      EXPECT_EQ(bouton->Glyph(), c.glypheBas ? c.glypheBas : c.glyphe);
      EXPECT_EQ(bouton->HintEtat(), QString::fromUtf16(c.hintBas ? c.hintBas : c.hint));
      bouton->SetDownSansClic(false);
    }
  }
}

TEST(AscenseursListe, ClicsDesBoutonsOutils) {
  struct Cas {
    TypeBoutonInterne genre;
    bool avecEvenement;
    QStringList attendus;
  };
  const std::vector<Cas> cas = {
      {bRecherche, false, {u"recherche"_qs}},
      {bCle, false, {u"evenement bCle"_qs, u"colonnes"_qs}},
      {bCle, true, {u"evenement bCle"_qs}},
      {bCrayon, false, {u"evenement bCrayon"_qs}},
      {bExport, false, {u"evenement bExport"_qs, u"copie"_qs}},
      {bExport, true, {u"evenement bExport"_qs}},
      {bImport, false, {u"evenement bImport"_qs}},
      {bStat, false, {u"evenement bStat"_qs}},
      {bCumulEnListe, false, {u"evenement bCumulEnListe"_qs}},
      {bDeploiement, false, {u"evenement bDeploiement"_qs}},
      {bPoubelle, true, {u"evenement bPoubelle"_qs}},
      {bPoubelle, false, {u"evenement bPoubelle"_qs}},
      {bFlecheHaut, false, {u"fleche -1"_qs}},
      {bFlecheBas, false, {u"fleche 1"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(NomBoutonInterne(c.genre).toStdString());
    // A new panel for each case, so the recorded calls are those of a single click.
    TPanneauAscenseursEssai panneau;
    if (c.avecEvenement) panneau.evenements.insert(c.genre);
    TOvFlatBoutonImage* bouton = panneau.barreV->GetBouton(c.genre);
    bouton->click();
    // The order counts: the event comes first and the default action follows when the event was
    // not handled. The search and arrow buttons go to the panel's own methods without an event.
    EXPECT_EQ(panneau.Noms(), c.attendus);
    for (const auto& [nom, emetteur] : panneau.appels)
      if (nom.startsWith(u"evenement"_qs)) {
        EXPECT_EQ(emetteur, bouton);
      }
  }
}

// Shows the kinds, lays the bar out and answers the names from the top with their tops.
std::vector<std::pair<QString, int32_t>> Empilement(TOvAscenseurVListe& barre) {
  // Positions are valid only after this layout, so it runs before the children are read.
  barre.DisposerControles();
  std::vector<std::pair<QString, int32_t>> pile;
  // The bar's children may include objects that are not widgets, hence the cast. isHidden reads
  // the widget's own flag, which works although the panel is never shown on the screen.
  for (QObject* objet : barre.children())
    if (auto* controle = qobject_cast<QWidget*>(objet); controle && !controle->isHidden())
      pile.emplace_back(controle->objectName(), controle->y());
  std::sort(pile.begin(), pile.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return pile;
}

TEST(AscenseursListe, EmpilementDesBoutonsEtDesNiveaux) {
  TPanneauAscenseursEssai panneau;
  TOvAscenseurVListe& barre = *panneau.barreV;
  barre.resize(19, 300);
  // Asked for in a mixed order on purpose: the stack must follow the bar's order, not that of
  // creation.
  for (const TypeBoutonInterne genre : {bFlecheBas, bExport, bDeploiement, bRecherche, bFlecheHaut, bCrayon})
    barre.GetBouton(genre)->show();
  panneau.grille->SetNombreNiveaux(2);
  barre.CreerBoutonsNiveaux();
  barre.SetAvecBoutonSansCumul(true);
  auto* supplementaire = new TOvFlatBoutonImage(&barre);
  supplementaire->setObjectName(u"Supplementaire"_qs);
  barre.BoutonsSupplementaires().push_back(supplementaire);
  // 17 pixels for a button and 1 for a line make a pitch of 18: ten buttons run from 1 to 163, and
  // the scroll bar starts at 1 + 10 * 18 = 181.
  const std::vector<std::pair<QString, int32_t>> attendu = {
      {u"_bRecherche"_qs, 1},    {u"_bCrayon"_qs, 19},     {u"_bDeploiement"_qs, 37},   {u"SansCumul"_qs, 55},
      {u"1Cumul"_qs, 73},        {u"2Cumul"_qs, 91},       {u"Supplementaire"_qs, 109}, {u"_bExport"_qs, 127},
      {u"_bFlecheHaut"_qs, 145}, {u"_bFlecheBas"_qs, 163}, {u"ScrollV"_qs, 181}};
  EXPECT_EQ(Empilement(barre), attendu);
  EXPECT_EQ(barre.GetBouton(bRecherche)->geometry(), QRect(1, 1, 17, 17));
  EXPECT_EQ(barre.ScrollBar()->geometry(), QRect(1, 181, 17, 300 - 181 - 1));
  EXPECT_EQ(barre.PositionCourante(), 181);

  // Three levels: rebuilt from the top, the no-grouping button gone until asked again.
  panneau.grille->SetNombreNiveaux(3);
  barre.CreerBoutonsNiveaux();
  EXPECT_EQ(barre.BoutonNiveau(TOvAscenseurVListe::kSlotSansCumul), nullptr);
  const QStringList hints = {u"Réduire / Déployer le 3ème niveau"_qs, u"Réduire / Déployer le 2ème niveau"_qs,
                             u"Réduire / Déployer le 1er niveau"_qs};
  // Slots count down from the deepest level: with three levels, slot 0 holds level 3 and slot 2
  // level 1. On the screen level 1 stands highest.
  for (int32_t slot = 0; slot < 3; ++slot) {
    TOvFlatBoutonImage* bouton = barre.BoutonNiveau(slot);
    ASSERT_NE(bouton, nullptr) << slot;
    EXPECT_EQ(bouton->objectName(), u"%1Cumul"_qs.arg(3 - slot));
    EXPECT_EQ(bouton->property(kProprieteTag).toInt(), slot);
    EXPECT_EQ(bouton->HintUp(), hints[slot]);
    const char32_t fleche = C_icon_fleche_num;
    EXPECT_EQ(bouton->InfoChar().FOrvaString, QString::fromUcs4(&fleche, 1) + QString::number(3 - slot));
  }
  EXPECT_EQ(barre.BoutonNiveau(3), nullptr);
  const auto pile = Empilement(barre);
  // The three tool buttons keep places 0 to 2; without the no-grouping button the levels follow at
  // once, from 3 to 5.
  EXPECT_EQ(pile[3].first, u"1Cumul"_qs);
  EXPECT_EQ(pile[5].first, u"3Cumul"_qs);

  // Clicks: the level of the button, 0 for the no-grouping one.
  barre.SetAvecBoutonSansCumul(true);
  panneau.appels.clear();
  // Slot 1 of three is level 2. The current level is set before the click is reported, so the
  // panel handles the click with the new level in place.
  barre.BoutonNiveau(1)->click();
  barre.BoutonNiveau(TOvAscenseurVListe::kSlotSansCumul)->click();
  EXPECT_EQ(panneau.Noms(), QStringList({u"niveau 2"_qs, u"clic niveau"_qs, u"niveau 0"_qs, u"clic niveau"_qs}));
  EXPECT_EQ(panneau.appels[1].second, barre.BoutonNiveau(1));
  barre.SetAvecBoutonSansCumul(false);
  EXPECT_TRUE(barre.BoutonNiveau(TOvAscenseurVListe::kSlotSansCumul)->isHidden());

  // Without levels the no-grouping button is not made.
  panneau.grille->SetNombreNiveaux(0);
  barre.CreerBoutonsNiveaux();
  barre.SetAvecBoutonSansCumul(true);
  EXPECT_EQ(barre.BoutonNiveau(TOvAscenseurVListe::kSlotSansCumul), nullptr);

  // Hints exist for levels 1 to 10; outside that range the text is empty.
  EXPECT_EQ(HintNiveau(10), u"Réduire / Déployer le 10ème niveau"_qs);
  EXPECT_TRUE(HintNiveau(11).isEmpty());
  EXPECT_TRUE(HintNiveau(0).isEmpty());
}

TEST(AscenseursListe, BoutonsSuspendusPendantLaRecherche) {
  TPanneauAscenseursEssai panneau;
  TOvAscenseurVListe& barre = *panneau.barreV;
  // Creates each kind, so that both the suspended buttons and those left alone are there to be
  // checked.
  for (int32_t genre = 0; genre < kNombreBoutonsInternes; ++genre) barre.GetBouton(TypeBoutonInterne(genre));
  panneau.grille->SetNombreNiveaux(2);
  barre.CreerBoutonsNiveaux();
  barre.GetBouton(bStat)->SetDownSansClic(true);
  // Disabled before the suspension: the restore must bring back the earlier state, not simply
  // enable everything.
  barre.GetBouton(bCle)->setEnabled(false);
  barre.SuspendreBoutons();
  ASSERT_TRUE(barre.BoutonsSuspendus());
  for (const TypeBoutonInterne genre :
       {bRecherche, bCle, bPlus, bDeploiement, bStat, bCumulEnListe, bFlecheHaut, bFlecheBas})
    EXPECT_FALSE(barre.GetBouton(genre)->isEnabled()) << NomBoutonInterne(genre).toStdString();
  for (const TypeBoutonInterne genre : {bCrayon, bPoubelle, bExport, bImport})
    EXPECT_TRUE(barre.GetBouton(genre)->isEnabled()) << NomBoutonInterne(genre).toStdString();
  EXPECT_FALSE(barre.BoutonNiveau(0)->isEnabled());

  int32_t clics = 0;
  QObject::connect(barre.GetBouton(bStat), &QAbstractButton::clicked, [&] { ++clics; });
  // Released during the suspension, so the pressed state found afterwards must come from what was
  // saved, and it must come back without a click signal.
  barre.GetBouton(bStat)->SetDownSansClic(false);
  barre.RestaurerBoutons();
  EXPECT_FALSE(barre.BoutonsSuspendus());
  EXPECT_TRUE(barre.GetBouton(bStat)->isEnabled());
  EXPECT_TRUE(barre.GetBouton(bStat)->GetDown()) << "enfoncé à nouveau";
  EXPECT_EQ(clics, 0) << "sans clic";
  EXPECT_FALSE(barre.GetBouton(bCle)->isEnabled()) << "désactivé avant, désactivé après";
  EXPECT_TRUE(barre.BoutonNiveau(1)->isEnabled());
  // A second restore with nothing suspended any more; it only has to run through.
  barre.RestaurerBoutons();
}

TEST(AscenseursListe, VisibiliteDesBarres) {
  TPanneauAscenseursEssai panneau;
  TOvAscenseurVListe& barre = *panneau.barreV;
  // While the layout is locked, an update must only ask the panel to do it later: the bar keeps
  // its visibility even though its last shown child is hidden.
  panneau.bloquee = true;
  barre.ScrollBar()->hide();
  barre.MettreAJourVisibilite();
  EXPECT_EQ(panneau.differees, 1);
  EXPECT_FALSE(barre.isHidden()) << "verrouillé: seulement différé";
  panneau.bloquee = false;
  barre.MettreAJourVisibilite();
  EXPECT_TRUE(barre.isHidden()) << "aucun enfant visible";
  EXPECT_EQ(panneau.dispositions, 1);
  barre.GetBouton(bPlus)->show();
  barre.MettreAJourVisibilite();
  EXPECT_FALSE(barre.isHidden()) << "un bouton sans barre de défilement";
  EXPECT_EQ(panneau.dispositions, 2);
  // The panel lays out again only when the bar's visibility really changes, so the count stays at
  // 2.
  barre.MettreAJourVisibilite();
  EXPECT_EQ(panneau.dispositions, 2) << "inchangée: pas de nouvelle disposition";

  // The horizontal bar follows the same rule, with its labels as children: one label left is
  // enough to keep it shown.
  TOvAscenseurHListe& h = *panneau.barreH;
  h.ScrollBar()->hide();
  h.LabelExtraction()->hide();
  h.MettreAJourVisibilite();
  EXPECT_FALSE(h.isHidden()) << "le libellé de sélection reste";
  h.LabelSelection()->hide();
  h.MettreAJourVisibilite();
  EXPECT_TRUE(h.isHidden());
}

TEST(AscenseursListe, LibellesEtBoutonsDeLaBarreHorizontale) {
  TPanneauAscenseursEssai panneau;
  TOvAscenseurHListe& barre = *panneau.barreH;
  EXPECT_EQ(barre.objectName(), u"AscenseurH"_qs);
  EXPECT_EQ(barre.ScrollBar()->objectName(), u"ScrollH"_qs);
  EXPECT_EQ(barre.LabelExtraction()->objectName(), u"Extraction"_qs);
  EXPECT_EQ(barre.LabelSelection()->objectName(), u"Selection"_qs);
  EXPECT_EQ(barre.height(), 19);
  EXPECT_EQ(barre.LabelExtraction()->Color(), TColor(0xC5C5C5));
  EXPECT_EQ(barre.LabelSelection()->Color(), clGray);
  EXPECT_FALSE(barre.LabelSelection()->Transparent());
  barre.resize(300, 19);
  barre.LabelExtraction()->SetCaption(u"1 234"_qs);
  barre.LabelSelection()->SetCaption(u"3"_qs);
  // Before the widget is polished the layout does nothing, so the label stays at 0 even though it
  // has a caption.
  barre.DisposerControles();
  EXPECT_EQ(barre.LabelSelection()->x(), 0) << "rien avant que la fenêtre existe";
  barre.ensurePolished();
  auto* bouton = new TOvFlatBoutonImage(&barre);
  bouton->resize(17, 17);
  barre.BoutonsSupplementaires().push_back(bouton);
  barre.SetGaucheMinScrollBar(40);
  barre.DisposerControles();
  const auto largeur = [](TOvLabel* label) {
    // A label is as wide as its text, with 10 pixels more.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + 10;
  };
  const int32_t ls = largeur(barre.LabelSelection());
  const int32_t le = largeur(barre.LabelExtraction());
  EXPECT_EQ(barre.LabelSelection()->geometry(), QRect(1, 1, ls, 17));
  EXPECT_EQ(barre.LabelExtraction()->geometry(), QRect(1 + ls, 1, le, 17));
  const int32_t x = 1 + ls + le;
  EXPECT_EQ(bouton->geometry(), QRect(x, 1, 17, 17));
  // The scroll bar starts after the button and its line (17 + 1), but never left of the minimum of
  // 40.
  const int32_t gauche = std::max(40, x + 18);
  EXPECT_EQ(barre.ScrollBar()->geometry(), QRect(gauche, 1, 300 - gauche, 17));
  // Keeps one pixel free at the right end, so the scroll bar loses one pixel of width.
  barre.SetMargeDroite(true);
  barre.DisposerControles();
  EXPECT_EQ(barre.ScrollBar()->width(), 300 - gauche - 1);

  // Narrow: the button and the scroll bar keep their room over the labels.
  barre.SetMargeDroite(false);
  barre.ScrollBar()->setEnabled(false);
  barre.resize(60, 19);
  barre.DisposerControles();
  // The room kept at the right end: 18 for the button with its line and 51 for the scroll bar, 69
  // in all. With 60 pixels the button goes to -9, and the scroll bar stays at its minimum left of
  // 40, 20 wide.
  const int32_t requis = 18 + 3 * 17;
  EXPECT_EQ(bouton->x(), 60 - requis);
  EXPECT_EQ(barre.ScrollBar()->geometry(), QRect(std::max(40, 60 - requis + 18), 1, 60 - 40, 17));
  EXPECT_EQ(barre.LabelSelection()->x(), 1) << "les libellés restent, recouverts";
}

TEST(AscenseursListe, LesTraitsEntreLesEnfants) {
  TPanneauAscenseursEssai panneau;
  TOvAscenseurVListe& barre = *panneau.barreV;
  barre.resize(19, 120);
  barre.GetBouton(bPlus)->show();
  barre.DisposerControles();
  QImage image(barre.size(), QImage::Format_ARGB32);
  // A colour the bar does not use, so a pixel left unpainted cannot pass for a line.
  image.fill(Qt::magenta);
  barre.render(&image);
  const QColor trait = CouleurQt(CouleurTrait());
  EXPECT_EQ(image.pixelColor(0, 5), trait) << "bord gauche";
  EXPECT_EQ(image.pixelColor(9, 0), trait) << "au-dessus du premier bouton";
  // The button covers y from 1 to 17, so the line lies at 18 and the scroll bar starts at 19.
  EXPECT_EQ(image.pixelColor(9, 18), trait) << "entre le bouton et la barre";
  EXPECT_EQ(image.pixelColor(18, 60), trait) << "bord droit";

  // The horizontal bar: the gap between its last child and the scroll bar in the neutral grey.
  TOvAscenseurHListe& h = *panneau.barreH;
  h.resize(300, 19);
  h.ensurePolished();
  // Pushes the scroll bar away from the short labels, to open a gap whose filling can be checked.
  h.SetGaucheMinScrollBar(100);
  h.DisposerControles();
  const int32_t finLibelles = h.LabelExtraction()->x() + h.LabelExtraction()->width();
  // Makes sure that x = 60 lies inside the gap, past the labels and the line after them; otherwise
  // the pixels below would prove nothing.
  ASSERT_LT(finLibelles + 1, 60);
  ASSERT_EQ(h.ScrollBar()->x(), 100);
  QImage imageH(h.size(), QImage::Format_ARGB32);
  imageH.fill(Qt::magenta);
  h.render(&imageH);
  EXPECT_EQ(imageH.pixelColor(60, 9), QColor(0xE2, 0xE2, 0xE2));
  // The corner of the gap next to the scroll bar: the grey runs to the last column before it and
  // down to the row above the bottom line.
  EXPECT_EQ(imageH.pixelColor(99, 17), QColor(0xE2, 0xE2, 0xE2));
  EXPECT_EQ(imageH.pixelColor(finLibelles, 9), trait) << "le trait après le dernier libellé";
  EXPECT_EQ(imageH.pixelColor(60, 0), trait);
  EXPECT_EQ(imageH.pixelColor(60, 18), trait);
}

}  // namespace
}  // namespace orvane
