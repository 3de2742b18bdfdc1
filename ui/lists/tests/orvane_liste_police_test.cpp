// The grid's font-size steps (Ctrl and the wheel) and its rescaling when
// the resolution changes: rows of default, double and custom heights
// through the steps, a list without a height table, the columns' widths.
#include "ui/lists/grille/orvane_liste.h"

#include "ui/drawing/ecriture_texte.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;

// The growth of "0" from the list size to the size of a step: the height
// ratio, and the height ratio times the width ratio.
std::pair<double, double> Facteurs(const TOrvaneListe& liste, int32_t etape) {
  // The font is a copy and gets both sizes set here, so the result doesn't depend on the step the
  // list is at when this is called.
  QFont police = liste.PoliceCanvas();
  const int32_t taille = TaillePoliceSelonIndice(IndiceTaillePoliceListe());
  police.setPointSize(taille);
  const QSize a = TailleTexte(police, u"0"_qs, liste.Resolution());
  // Step 1 is the list size itself, so each further step adds one point: step 3 measures two
  // points above it.
  police.setPointSize(taille + etape - 1);
  const QSize b = TailleTexte(police, u"0"_qs, liste.Resolution());
  // The cast keeps the division in floating point; the width ratio below stays in double because h
  // is multiplied in first.
  const double h = double(b.height()) / a.height();
  return {h, h * b.width() / a.width()};
}

void Molette(TOrvaneListe& liste, int32_t crans, Qt::KeyboardModifiers touches) {
  // All the notches go into one event as an angle delta, with an empty pixel delta; -2 notches
  // give -240. sendEvent delivers it before returning, so the caller can check the step at once.
  QWheelEvent molette(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, crans * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, touches, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&liste, &molette);
}

TEST(TaillePoliceGrille, EtapesSurUneTableDeHauteurs) {
  TPanneauListeEssai panneau;
  TOrvaneListe liste(nullptr, &panneau);
  liste.SetRowCount(6);
  // Read before any step is applied, as the unscaled reference for the whole test.
  const int32_t d = liste.DefaultRowHeight();
  // Row 1 default, 2 double, 3 custom, 4 hidden.
  liste.SetRowHeights(2, 2 * d);
  liste.SetRowHeights(3, 25);
  liste.SetRowHeights(4, 0);
  const std::vector<int32_t> base = {d, d, 2 * d, 25, 0, d};
  const int32_t tailleListe = TaillePoliceSelonIndice(IndiceTaillePoliceListe());
  EXPECT_EQ(liste.TaillePoliceGrille(), tailleListe);
  // Twice a margin plus a text height, measured at step 1. A row whose base height is below this
  // grows by the height ratio alone, a taller one by height times width.
  const int32_t minimum =
      2 * (liste.MargeCellule() + TailleTexte(liste.PoliceCanvas(), u"0"_qs, liste.Resolution()).height());
  // The default and double rows must fall on either side of the threshold, otherwise the loop
  // would not exercise both factors.
  ASSERT_LT(d, minimum);
  ASSERT_GE(2 * d, minimum);

  struct Cas {
    int32_t ecart;
    int32_t etape;
  };
  // The offsets are relative and each case starts from the step the previous one left: 1+1=2,
  // 2+1=3, then 3+3 is held at 5, 5-2=3, and 3-10 is held at 1.
  const Cas cas[] = {{1, 2}, {1, 3}, {3, 5}, {1, 5}, {-2, 3}, {-10, 1}, {4, 5}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecart);
    liste.AppliquerTaillePolice(c.ecart);
    EXPECT_EQ(liste.TaillePolice(), c.etape);
    EXPECT_EQ(liste.TaillePoliceGrille(), tailleListe + c.etape - 1);
    const auto [taille, hauteur] = Facteurs(liste, c.etape);
    EXPECT_DOUBLE_EQ(liste.FacteurTaille(), taille);
    EXPECT_DOUBLE_EQ(liste.FacteurHauteur(), hauteur);
    for (int32_t row = 0; row < 6; ++row) {
      const int32_t b = base[static_cast<size_t>(row)];
      // The expected height starts from the base each time, so rounding does not build up from
      // step to step. The hidden row stays at 0.
      const int32_t attendue = static_cast<int32_t>(std::lround(b * (b < minimum ? taille : hauteur)));
      EXPECT_EQ(liste.GetRowHeights(row), attendue) << row;
    }
    // With a height table the step changes only the rows' effective heights; the default and the
    // base heights keep their unscaled values.
    EXPECT_EQ(liste.DefaultRowHeight(), d);
    EXPECT_EQ(liste.HauteursLignesBase(), base);
  }
  // The last case left the list at step 5, so the double row must have grown.
  EXPECT_GT(liste.GetRowHeights(2), 2 * d);
  EXPECT_GT(liste.FacteurHauteur(), liste.FacteurTaille());
  // Back to step 1: the heights as they were.
  liste.RetablirTaillePolice();
  EXPECT_EQ(liste.TaillePolice(), 1);
  for (int32_t row = 0; row < 6; ++row) EXPECT_EQ(liste.GetRowHeights(row), base[static_cast<size_t>(row)]) << row;
  EXPECT_TRUE(panneau.Appels.contains(u"RowHeightsChanged"_qs));
}

TEST(TaillePoliceGrille, SansTableSeuleLaHauteurParDefaut) {
  TOrvaneListe liste;
  const int32_t d = liste.DefaultRowHeight();
  liste.AppliquerTaillePolice(2);
  EXPECT_FALSE(liste.AvecTableHauteurs());
  // Without a table the default height itself carries the step. An offset of 2 from step 1 gives
  // step 3, hence the factors for 3.
  EXPECT_EQ(liste.DefaultRowHeight(), std::lround(d * Facteurs(liste, 3).first));
  EXPECT_GT(liste.DefaultRowHeight(), d);
  liste.RetablirTaillePolice();
  EXPECT_EQ(liste.DefaultRowHeight(), d);
  EXPECT_FALSE(liste.AvecTableHauteurs());
}

class TPanneauExportOrvaneListePolice : public TPanneauListeEssai {
 public:
  bool Export = false;
  bool ExportMultiListes() override { return Export; }
};

TEST(TaillePoliceGrille, CtrlEtLaMolette) {
  TPanneauExportOrvaneListePolice panneau;
  panneau.BarreVerticale = false;  // the steps work even then
  TOrvaneListe liste(nullptr, &panneau);
  liste.resize(200, 200);
  for (int32_t i = 1; i <= 6; ++i) {
    Molette(liste, 1, Qt::ControlModifier);
    // The fourth notch reaches step 5 and the last two change nothing.
    EXPECT_EQ(liste.TaillePolice(), std::min(i + 1, 5)) << i;
  }
  // One event worth two notches goes down two steps, from 5 to 3.
  Molette(liste, -2, Qt::ControlModifier);
  EXPECT_EQ(liste.TaillePolice(), 3);
  // Without Ctrl the wheel scrolls (here: nothing, the bar is disabled).
  Molette(liste, 1, {});
  EXPECT_EQ(liste.TaillePolice(), 3);
  // A panel in a multi-list export keeps its size.
  panneau.Export = true;
  Molette(liste, 1, Qt::ControlModifier);
  EXPECT_EQ(liste.TaillePolice(), 3);
}

// The resolution override for the time of a case.
struct TResolution {
  explicit TResolution(int32_t dpi) { FixerDPISurcharge(dpi); }
  // Zero ends the override, also when a failed assertion leaves the case early.
  ~TResolution() { FixerDPISurcharge(0); }
  // A copy would end the override when destroyed, while the original is still in use.
  TResolution(const TResolution&) = delete;
  TResolution& operator=(const TResolution&) = delete;
};

TEST(TaillePoliceGrille, ChangementDeResolution) {
  struct Cas {
    const char* nom;
    TListOptions options;
    // True when the rows follow the resolution, which also brings the font back to step 1.
    bool lignesRedimensionnees;
    bool colonnesParDefaut;
  };
  const Cas cas[] = {
      {"lignes et colonnes a l'echelle", 0, true, false},
      {"colonnes dimensionnables: largeurs par defaut a 144", goColSizing, true, true},
      {"lignes dimensionnables: gardees", goRowSizing, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Declared before the list, so the list is destroyed while the override is still in place.
    TResolution resolution(96);
    TOrvaneListe liste;
    liste.AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
    liste.AjouterColonne(TInfoColonne::CreateNom(u"B"_qs, 100, {}).release());
    // Marks B's width as coming from stored settings, which keeps it at 70 where A returns to its
    // default.
    liste.GetColonneParNom(u"B"_qs)->SetLargeurLuePersistance();
    // Both widths differ from the 100 given at creation, so a kept or scaled width can be told
    // from a default one.
    liste.SetLargeurColonneParNom(u"A"_qs, 80);
    liste.SetLargeurColonneParNom(u"B"_qs, 70);
    liste.SetOptions(c.options);
    liste.SetRowCount(4);
    const int32_t d = liste.DefaultRowHeight();
    liste.SetRowHeights(2, 25);
    liste.AppliquerTaillePolice(2);
    const int32_t largeurDefaut = liste.DefaultColWidth();

    // The event carries no resolution, so the new value has to be in place before it is sent.
    FixerDPISurcharge(144);
    QEvent changement(QEvent::ScreenChangeInternal);
    QApplication::sendEvent(&liste, &changement);

    if (c.lignesRedimensionnees) {
      EXPECT_EQ(liste.TaillePolice(), 1);
      EXPECT_EQ(liste.DefaultRowHeight(), std::lround(d * 1.5));
      // 25 * 1.5 = 37.5, rounded to 38: the base height is scaled, without the growth of step 3.
      EXPECT_EQ(liste.GetRowHeights(2), 38);
      EXPECT_EQ(liste.GetRowHeights(1), std::lround(d * 1.5));
    } else {
      EXPECT_EQ(liste.TaillePolice(), 3);
      // The step is kept and row 2 created a height table, so the default height still reads
      // unscaled.
      EXPECT_EQ(liste.DefaultRowHeight(), d);
    }
    if (c.colonnesParDefaut) {
      EXPECT_EQ(liste.GetLargeurColonneParNom(u"A"_qs), liste.GetColonneParNom(u"A"_qs)->LargeurDefaultAuDPI());
      EXPECT_EQ(liste.GetLargeurColonneParNom(u"B"_qs), 70);  // read from stored settings
    } else {
      // 80 * 1.5 = 120 and 70 * 1.5 = 105; columns scale even when the rows are kept.
      EXPECT_EQ(liste.GetColWidths(0), 120);
      EXPECT_EQ(liste.GetColWidths(1), 105);
      EXPECT_EQ(liste.DefaultColWidth(), std::lround(largeurDefaut * 1.5));
    }
    EXPECT_FALSE(liste.ChangementsDifferes());
  }
}

}  // namespace
}  // namespace orvane
