// The hints of title and content cells: the resize advice, the title hints
// and a content cell's text shown only when the cell cuts it or a handler
// forces it.
#include "ui/lists/grille/orvane_liste.h"

#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// Gives a grid cells with known texts and compares the hint it returns for a cell or a point with
// the expected text. The test column hands its text to the grid's capture method, so the grid can
// compare the text with the cell's width. The first two tests pass the cell and the handlers
// straight to HintCelluleListe. The last one goes through a whole panel, which supplies its own
// handlers, and asks by point.
const QString kLong = u"un texte nettement plus long que sa cellule"_qs;

// A column painting the texts given by row, handed over as the painters do.
class TColonneTextes : public TInfoColonne {
 public:
  std::map<int32_t, QString> Textes;
  // A row without an entry returns before any capture. Row 0 has none, so a title hint can't come
  // from this map.
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    const auto t = Textes.find(row);
    if (t == Textes.end()) return;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), t->second, 0, clNone, clNone);
  }
};

// Rows: 0 title, 1 a short text, 2 a long one, 3 the short text again.
struct TGrilleHints {
  // Declared before the grid, which receives its address: members are destroyed in reverse order,
  // so the panel outlives the grid.
  test::TPanneauListeEssai Panneau;
  TOrvaneListe Liste{nullptr, &Panneau};
  explicit TGrilleHints(TVelmoOptions options = 0) {
    Liste.resize(400, 200);
    auto colonne = std::make_unique<TColonneTextes>();
    colonne->CreateLargeur(u"A"_qs, 80, u"aide du titre"_qs);
    colonne->Textes = {{1, u"court"_qs}, {2, kLong}, {3, u"court"_qs}};
    Liste.AjouterColonne(colonne.release());
    // With no fixed column, the added column is column 0, the index the tests ask for.
    Liste.SetFixedCols(0);
    Liste.SetRowCount(4);
    // The second fixed row makes row 1 the creation row, above which the title stays at row 0.
    if (options & AvecCreation) Liste.SetFixedRows(2);
    Liste.SetVelmoOptions(options);
  }
};

// The table fills this struct by position, so a field that is moved or inserted shifts the values
// of each case.
struct TCasHint {
  const char* Nom;
  int32_t Row;
  bool ShowHintTitre = false;
  bool Forcer = false;
  bool Curseur = false;  // the split cursor shown
  bool Sizing = false;   // goColSizing
  // When empty, the handler isn't installed at all; the same holds for HintAccede.
  QString HintTitre;     // OnHintTitre's answer
  QString HintAccede;    // SurAccederHint's answer
  TVelmoOptions Options = 0;
  QString Attendu;  // contained in the hint; empty: no hint
};

TEST(HintCellule, SelonLaCelluleEtLesEvenements) {
  const QString conseil = u"Double-cliquer pour redimensionner automatiquement la colonne"_qs;
  // The given text replaces the column's own before the fit is judged: row 1 holds a short text
  // but gets kLong and shows it, while row 2 holds kLong but gets "ok" and shows nothing.
  const std::vector<TCasHint> cas = {
      {"texte qui tient", 1, false, false, false, false, {}, {}, 0, {}},
      {"texte coupe", 2, false, false, false, false, {}, {}, 0, kLong},
      {"texte qui tient force", 1, false, true, false, false, {}, {}, 0, u"court"_qs},
      {"titre sans ShowHintTitre", 0, false, false, false, false, {}, {}, 0, {}},
      {"titre avec ShowHintTitre", 0, true, false, false, false, {}, {}, 0, u"aide du titre"_qs},
      {"titre par OnHintTitre", 0, true, false, false, false, u"du panneau"_qs, {}, 0, u"du panneau"_qs},
      {"bord dimensionnable", 0, false, false, true, true, {}, {}, 0, conseil},
      {"curseur sans goColSizing", 0, false, false, true, false, {}, {}, 0, {}},
      {"goColSizing sans curseur", 0, false, false, false, true, {}, {}, 0, {}},
      {"texte donne coupe", 1, false, false, false, false, {}, kLong, 0, kLong},
      {"texte donne qui tient", 2, false, false, false, false, {}, u"ok"_qs, 0, {}},
      {"ligne de creation", 1, true, true, true, true, {}, {}, AvecCreation, {}},
      {"titre au-dessus de la creation", 0, true, false, false, false, {}, {}, AvecCreation, u"aide du titre"_qs},
  };
  for (const TCasHint& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new grid for each case keeps the cursor and options of one from reaching the next.
    TGrilleHints g(c.Options);
    if (c.Sizing) g.Liste.SetOptions(g.Liste.Options() | goColSizing);
    if (c.Curseur) g.Liste.setCursor(Qt::SplitHCursor);
    TOrvaneListe::TEvenementsHintCellule ev;
    ev.ShowHintTitre = c.ShowHintTitre;
    if (!c.HintTitre.isEmpty()) ev.OnHintTitre = [&](QObject*, int32_t, int32_t) { return c.HintTitre; };
    if (!c.HintAccede.isEmpty())
      ev.SurAccederHint = [&](QObject*, int32_t, int32_t, const QString&, int32_t&) { return c.HintAccede; };
    // Installed in each case, so a handler answering false must leave the decision to the cut
    // test.
    ev.SurForcerHint = [&](QObject*, int32_t, const QString&) { return c.Forcer; };
    const QString hint = g.Liste.HintCelluleListe({0, c.Row}, ev);
    // An empty expectation needs its own branch, because contains() is true of an empty string
    // whatever the hint.
    if (c.Attendu.isEmpty()) {
      EXPECT_TRUE(hint.isEmpty()) << hint.toStdString();
    } else {
      EXPECT_TRUE(hint.contains(c.Attendu)) << hint.toStdString();
    }
  }
}

TEST(HintCellule, LaCaptureEncadreeParLesPointeursDuPanneau) {
  TGrilleHints g;
  TOrvaneListe::TEvenementsHintCellule ev;
  // The handler gets the column counted from 1 and the row as it is: cell {0, 2} arrives as 1 and
  // 2. Its null answer leaves the column's own text in use, so a hint still comes out.
  ev.SurAccederHint = [](QObject*, int32_t col, int32_t ligne, const QString& nom, int32_t&) {
    EXPECT_EQ(col, 1);
    EXPECT_EQ(ligne, 2);
    EXPECT_EQ(nom, u"A"_qs);
    return QString();
  };
  // Building the grid may have recorded calls already; only those of the next hint are compared.
  g.Panneau.Appels.clear();
  EXPECT_FALSE(g.Liste.HintCelluleListe({0, 2}, ev).isEmpty());
  EXPECT_EQ(g.Panneau.Appels,
            (QStringList{u"SurSauverPointeurs"_qs, u"SurAccederAuPremier 0,2"_qs, u"SurRestaurerPointeurs"_qs}));
  // Narrowed until the short text is cut, it shows as a hint too.
  ev.SurAccederHint = nullptr;
  EXPECT_TRUE(g.Liste.HintCelluleListe({0, 3}, ev).isEmpty());
  g.Liste.SetColWidths(0, 12);
  EXPECT_TRUE(g.Liste.HintCelluleListe({0, 3}, ev).contains(u"court"_qs));
  // Outside the grid: nothing.
  EXPECT_TRUE(g.Liste.HintCelluleListe({-1, 2}, ev).isEmpty());
  EXPECT_TRUE(g.Liste.HintCelluleListe({0, 9}, ev).isEmpty());
}

TEST(HintCellule, LePanneauRepondAvecSesEvenements) {
  TOvCustomSkinListe panneau;
  panneau.resize(400, 300);
  TOrvaneListe& g = *panneau.Liste();
  auto colonne = std::make_unique<TColonneTextes>();
  colonne->CreateLargeur(u"A"_qs, 80, u"aide du titre"_qs);
  colonne->Textes = {{1, u"court"_qs}};
  g.AjouterColonne(colonne.release());
  g.SetFixedCols(0);
  g.SetRowCount(3);
  // Taken once the column and rows exist, since the points depend on the final layout.
  const QPoint titre = g.CellRect(0, 0, false).center();
  const QPoint cellule = g.CellRect(0, 1, false).center();
  EXPECT_TRUE(g.HintCellule(titre).isEmpty());
  panneau.SetShowHintTitre(true);
  EXPECT_TRUE(g.HintCellule(titre).contains(u"aide du titre"_qs));
  // The panel's handler wins over the help text of the column, and the sender it receives is the
  // panel, not the grid.
  panneau.OnHintTitre = [&](QObject* emetteur, int32_t, int32_t) {
    EXPECT_EQ(emetteur, &panneau);
    return u"du panneau"_qs;
  };
  EXPECT_TRUE(g.HintCellule(titre).contains(u"du panneau"_qs));
  EXPECT_TRUE(g.HintCellule(cellule).isEmpty());
  // The text fits in 80 pixels, so the hint appears only because the handler answers true for this
  // row and column name.
  panneau.SurForcerHint = [](QObject*, int32_t ligne, const QString& nom) { return ligne == 1 && nom == u"A"_qs; };
  EXPECT_TRUE(g.HintCellule(cellule).contains(u"court"_qs));
}

}  // namespace
}  // namespace orvane
