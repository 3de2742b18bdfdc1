// Grouped (cumul) lines: their indentation, fold box and line buttons
// (placed, hit and painted), and folding through the display table with
// the selection kept on articles.
#include "ui/lists/grille/orvane_liste.h"

#include "tables/interfaceur_liste.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;
using test::TTableAffichageEssai;

// Checks grouped lines from their geometry up to folding. The first tests compute expected
// positions from the grid's own measures (margin, digit width, box and button sizes), so they hold
// for other fonts and resolutions. The drawing tests then look for ink or exact colours at those
// positions in a magenta image. The folding tests go through a table whose callbacks really remove
// and add articles, and check which lines stay selected afterwards. The helper here builds the
// folded line description that the geometry and button tests start from.
TypeInfoCumul Cumul(TypeDessinCumul dessin, int32_t level, int32_t colonne = -1, int32_t negatif = 0) {
  // The third argument is the deepest level. With 4, the levels 1 to 3 used in these tests stay
  // below it, so the lines can unfold and get a box.
  TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(false, level, 4, dessin);
  cumul.CustomColIndex = colonne;
  cumul.CustomIndentNegatif = negatif;
  return cumul;
}

TEST(CumulGrille, IndentationSelonLeDessinEtLeNiveau) {
  TOrvaneListe liste;
  liste.SetColCount(5);  // columns of 64, lines of 1
  const int32_t m = liste.MargeCellule();
  // The shift of one level: a line at level 3 moves right by two of these, one at level 1 by none.
  const int32_t z = 2 * TailleTexte(liste.PoliceCanvas(), u"0"_qs, liste.Resolution()).width();  // two widths of "0"
  const int32_t b = liste.TailleBoiteDeploiement(false);
  struct Cas {
    const char* nom;
    TypeInfoCumul cumul;
    int32_t avecMarge, sansMarge, contenu;
  };
  // A column counts 64 + 1 = 65 pixels, so two columns give 130. In the last case the two level
  // shifts of level 3 are reduced by CustomIndentNegatif 1, leaving one z, and CustomColIndex 2
  // adds the 130. Without margin only the column part remains, never the level shift.
  const Cas cas[] = {
      {"ligne niveau 1", Cumul(dcLigne, 1), m, 0, m + b + m},
      {"ligne niveau 3", Cumul(dcLigne, 3), m + 2 * z, 0, m + 2 * z + b + m},
      {"titre niveau 2: pas de boite", Cumul(dcTitre, 2), m + z, 0, m + z},
      {"cellule niveau 1", Cumul(dcCellule, 1), m, 0, m + b + m},
      {"cellule niveau 3: deux colonnes", Cumul(dcCellule, 3), m + 130, 130, m + 130 + b + m},
      {"colonne propre 2 au niveau 3", Cumul(dcLigneCustom, 3, 2, 1), m + z + 130, 130, m + z + 130 + b + m},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(liste.IndentationCumul(c.cumul, true), c.avecMarge);
    EXPECT_EQ(liste.IndentationCumulSansMarge(c.cumul), c.sansMarge);
    EXPECT_EQ(liste.LargeurIndentationCumul(c.cumul), c.contenu);
    // The box begins exactly at the indentation, and the pixel before it is outside. This also
    // holds for the title, whose content starts at that same x.
    EXPECT_TRUE(liste.EstDansBoiteDeploiement(c.cumul, c.avecMarge));
    EXPECT_FALSE(liste.EstDansBoiteDeploiement(c.cumul, c.avecMarge - 1));
  }
  EXPECT_EQ(liste.TailleBoiteDeploiement(true), b - 1);

  // A column scrolled out of the screen moves nothing.
  liste.resize(100, 100);
  // Level 3 would normally skip two columns, 130 pixels. With the view starting at column 2, one
  // of them is hidden and only 65 remain.
  liste.SetLeftCol(2);
  EXPECT_EQ(liste.IndentationCumul(Cumul(dcCellule, 3), true), m + 65);
}

TEST(CumulGrille, BoutonsDeLigne) {
  TOrvaneListe liste;
  TypeInfoCumul cumul = Cumul(dcLigne, 2);
  const int32_t debut = liste.LargeurIndentationCumul(cumul);
  const int32_t t = liste.TailleBoutonCumul();
  EXPECT_EQ(t, liste.DefaultRowHeight() - 2 * MettreAEchelleDPI(3, liste.Resolution()));
  EXPECT_EQ(liste.XFinBoutonsCumul(cumul), debut);  // no button
  cumul.BoutonsCumul = {bcPlus};
  EXPECT_EQ(liste.XBoutonCumul(cumul, bcPlus), debut);
  EXPECT_EQ(liste.XFinBoutonsCumul(cumul), debut + t);
  struct Cas {
    int32_t x, indice;
  };
  // Both ends belong to the button: debut + t still hits it and debut + t + 1 does not.
  const Cas cas[] = {{debut - 1, -1}, {debut, 0}, {debut + t, 0}, {debut + t + 1, -1}};
  for (const Cas& c : cas) {
    // Only the returned index is checked; this variable already holds bcPlus before the call, so
    // its value afterwards would prove nothing.
    TypeBoutonCumul bouton = bcPlus;
    EXPECT_EQ(liste.BoutonCumulSousX(cumul, c.x, bouton), c.indice) << c.x;
  }
}

// Records the texts a capturing canvas receives.
class TCaptureTextes : public ICaptureCanvas {
 public:
  void TextOut(int32_t, int32_t, const QString& texte) override { Textes.append(texte); }
  QStringList Textes;
};

TEST(DessinCumul, BoutonDeLigneEnGlypheEtCanvasRendu) {
  // Stops the test here on failure, since the glyph and ink checks below need the icon font.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TOrvaneListe liste;
  TypeInfoCumul cumul = Cumul(dcLigne, 1);
  cumul.BoutonsCumul = {bcPlus};

  // A canvas that only captures text receives nothing.
  auto capture = std::make_shared<TCaptureTextes>();
  liste.DessinerBoutonCumul(TCanvas(capture), {0, 0, 14, 14}, cumul, 0, bcPlus, false);
  EXPECT_TRUE(capture->Textes.isEmpty());

  TDebuggerListeImage::SetTraceActive(true);
  // The trace is shared by the whole program, so it is emptied first; otherwise a glyph recorded
  // earlier could satisfy the check below.
  TDebuggerListeImage::Vider();
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  {
    TCanvas canvas(&image);
    QFont police(u"Courier"_qs);
    police.setPixelSize(11);
    police.setBold(true);
    canvas.SetFont(police);
    canvas.SetFontColor(Qt::blue);
    liste.DessinerBoutonCumul(canvas, {3, 2, 14, 14}, cumul, gdSelected, bcPlus, false);
    // The painter puts back the size, the weight and the colour but leaves its own family on the
    // canvas. Code that draws text after it must set its family again.
    EXPECT_EQ(canvas.Font().family(), u"Arial"_qs);
    EXPECT_EQ(canvas.Font().pixelSize(), 11);
    EXPECT_TRUE(canvas.Font().bold());
    EXPECT_EQ(canvas.FontColor(), QColor(Qt::blue));
  }
  TDebuggerListeImage::SetTraceActive(false);
  EXPECT_TRUE(TDebuggerListeImage::CaracteresOrvaFont().contains(QString(QChar(0xF067))));
  int32_t peints = 0;
  // The button covers x 3 to 16 and y 2 to 15; with one pixel around it, ink may lie in x 2 to 17
  // and y 1 to 16.
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if (image.pixel(x, y) != QColor(Qt::magenta).rgb()) {
        ++peints;
        EXPECT_TRUE(QRect(2, 1, 16, 16).contains(x, y)) << x << "," << y;  // the halo adds a pixel around
      }
  EXPECT_GT(peints, 10);
}

TEST(DessinCumul, BoutonsDeLigneDansLaCellule) {
  TOrvaneListe liste;
  TypeInfoCumul cumul = Cumul(dcLigne, 2);
  const QRect cellule(0, 19, 200, 18);
  const int32_t t = liste.TailleBoutonCumul();
  const int32_t e = liste.EcartBoutons();
  const int32_t debut = liste.LargeurIndentationCumul(cumul);
  // Without buttons the width is 0, not the indentation, unlike XFinBoutonsCumul, which answers
  // the indentation in that case.
  EXPECT_EQ(liste.DessinerBoutonsCumul(cellule, cumul, 0), QRect(0, 19, 0, 18));  // no button
  cumul.BoutonsCumul = {bcPlus};
  EXPECT_EQ(liste.DessinerBoutonsCumul(cellule, cumul, 0), QRect(0, 19, debut + t + e, 18));
  cumul.BoutonsCumul = {bcPlus, bcPlus};
  // Each button counts with the gap after it, the last one included, so whatever follows can start
  // right at the rectangle's end.
  EXPECT_EQ(liste.DessinerBoutonsCumul(cellule, cumul, 0), QRect(0, 19, debut + 2 * (t + e), 18));
}

// The fold box of each state: its arrow's tip in the pen colour and its
// inside in the brush colour, entries of the grid's colour table.
TEST(DessinCumul, BoiteDeDeploiementSelonLEtat) {
  TOrvaneListe liste;
  const int32_t m = liste.MargeCellule();
  const int32_t hauteurTexte = TailleTexte(liste.PoliceCanvas(), u"0"_qs, liste.Resolution()).height();
  struct Cas {
    const char* nom;
    bool deploye, deployable, survol;
    TListVelmoDrawState etat;
    int32_t crayon, pinceau;
  };
  // The cases also fix the priorities. Hovering wins over selection (18 and 17 despite
  // gdSelected), and so does a line that cannot unfold (20 and 19). On an unfolded line selection
  // changes the pen only, 14 to 16, while the brush stays 13. Entries 11 to 20 are the same in
  // both themes, so no theme is set here.
  const Cas cas[] = {
      {"survolee", true, true, true, gdSelected, 18, 17},
      {"deployee", true, true, false, 0, 14, 13},
      {"deployee et selectionnee", true, true, false, gdSelected, 16, 13},
      {"pliee, non deployable", false, false, false, gdSelected, 20, 19},
      {"pliee et selectionnee", false, true, false, gdSelected, 16, 15},
      {"pliee", false, true, false, 0, 12, 11},
  };
  // The second height is ten pixels above the limit tested below, so the top-aligned placement is
  // reached whatever the font.
  for (const int32_t hauteurCellule : {18, hauteurTexte + 2 * m + 10}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      // Level 2 of 2 has nothing below it, which is what makes the line impossible to unfold.
      TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(c.deploye, 2, c.deployable ? 3 : 2, dcLigne);
      QImage image(120, 60, QImage::Format_ARGB32);
      image.fill(Qt::magenta);
      const QRect cellule(0, 10, 120, hauteurCellule);
      QRect resultat;
      {
        TCanvas canvas(&image);
        resultat = liste.DessinerBoiteDeploiement(canvas, 0, cellule, cumul, c.etat, c.survol);
      }
      EXPECT_EQ(resultat, QRect(0, 10, liste.LargeurIndentationCumul(cumul), hauteurCellule));
      const int32_t cote = liste.TailleBoiteDeploiement(c.deploye);
      // A low cell centres the box: with a side of 10 in a height of 18 it would start at 10 + 4.
      // A tall cell keeps it one margin below the top, however much height is left over.
      const int32_t haut = hauteurCellule < hauteurTexte + 2 * m ? 10 + (hauteurCellule - cote) / 2 : 10 + m;
      std::array<QPoint, 3> points;
      QRect rect;
      ASSERT_TRUE(GeometrieFleche(liste.IndentationCumul(cumul, true), haut, cote,
                                  c.deploye ? kFlecheCoin : kFlecheDroite, 1, points, rect));
      // The mean of the three corners lies inside the triangle, away from the outline, so it shows
      // the brush and not the pen.
      const QPoint centre = (points[0] + points[1] + points[2]) / 3;
      EXPECT_EQ(image.pixel(points[0]), CouleurQt(liste.Couleur(c.crayon)).rgb());
      EXPECT_EQ(image.pixel(centre), CouleurQt(liste.Couleur(c.pinceau)).rgb());
    }
  }

  // A title: no box, an empty rectangle at its indentation.
  const TypeInfoCumul titre = Cumul(dcTitre, 2);
  QImage image(120, 40, QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  TCanvas canvas(&image);
  const QRect r = liste.DessinerBoiteDeploiement(canvas, 0, {0, 10, 120, 18}, titre, 0, false);
  EXPECT_EQ(r.left(), liste.IndentationCumul(titre, true));
  EXPECT_EQ(r.width(), 0);
}

// In a table that folds, only a line with children gets a box.
TEST(DessinCumul, BoiteSeulementSurUneLigneAvecDesFils) {
  auto* table = test::TTableCumulEssai::Creer({2, 2});  // groups at lines 1 and 4
  TOrvaneListe liste;
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
  // The same description serves both lines and would allow a box on each. Only the article number
  // differs, so the table decides.
  const TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(true, 1, 2, dcLigne);
  for (const int32_t ligne : {1, 2}) {
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    {
      TCanvas canvas(&image);
      liste.DessinerBoiteDeploiement(canvas, liste.NumeroArticleDeLigne(ligne), {0, 0, 120, 18}, cumul, 0, false);
    }
    int32_t peints = 0;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 120; ++x) peints += image.pixel(x, y) != QColor(Qt::magenta).rgb() ? 1 : 0;
    EXPECT_EQ(peints > 0, ligne == 1) << ligne;
  }
  // The grid outlives the table in this scope, so it must let go of the interface before the table
  // is freed.
  liste.SetInterfaceur(nullptr);
  table->Free();
}

// Ten articles; article at line 2 heads those at lines 3 and 4. The table's
// fold removes the two lines; its unfold adds two new articles after it.
class DeploiementGrille : public ::testing::Test {
 protected:
  DeploiementGrille() : table(TTableAffichageEssai::Creer(test::ArticlesEssai(10))), liste(nullptr, &panneau) {
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    for (int32_t ligne = 1; ligne <= 10; ++ligne) articles.push_back(liste.NumeroArticleDeLigne(ligne));
    auto* interfaceur = dynamic_cast<TInterfaceurListe*>(table->Interfaceur());
    // Returning false tells the grid that nothing changed. The last two parameters stay untouched,
    // which leaves the grid to keep the selection by article.
    interfaceur->FDeployer = [this](Cardinal numero, bool deployer, bool&, std::vector<Cardinal>&) {
      ++appelsTable;
      if (numero != articles[1]) return false;
      if (!deployer) {
        table->SupprimerArticle(articles[2]);
        table->SupprimerArticle(articles[3]);
      } else {
        for (int32_t rang : {2, 3}) {
          TLigneListeEssai a;
          a.Nom = u"Nouveau"_qs;
          a.Rang = rang;
          table->AjouterArticle(a);
        }
      }
      return true;
    };
    groupe = TypeInfoCumul::CreateLigneSeule(true, dcLigne);
    groupe.NumeroArticle = articles[1];
  }
  ~DeploiementGrille() override {
    // Runs before the members are destroyed: the grid is still alive here and must not keep the
    // interface of a freed table.
    liste.SetInterfaceur(nullptr);
    table->Free();
  }

  TTableAffichageEssai* table;
  // Declared before the grid, which receives its address: the panel is built first and destroyed
  // last.
  TPanneauListeEssai panneau;
  TOrvaneListe liste;
  std::vector<Cardinal> articles;  // by line before any fold
  TypeInfoCumul groupe;
  int32_t appelsTable = 0;
};

TEST_F(DeploiementGrille, PlierPuisDeplierGardeLesArticles) {
  liste.SetLignesSelectionnees(std::vector<int32_t>{3, 6, 9});
  panneau.Appels.clear();
  ASSERT_TRUE(liste.BasculerDeploiement(groupe, false));
  EXPECT_EQ(liste.NombreLignes(), 8);
  // Line 3 folded away; lines 6 and 9 moved up two lines and stay selected.
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{4, 7}));
  EXPECT_EQ(liste.GetArticlesSelectionnes(), (std::vector<Cardinal>{articles[5], articles[8]}));
  EXPECT_TRUE(panneau.Appels.contains(u"Deploiement 0 %1"_qs.arg(articles[1])));

  // The call compares the wanted state with this field and refuses when they agree, so the
  // description must say folded before unfolding is asked.
  groupe.EstDeploye = false;
  ASSERT_TRUE(liste.BasculerDeploiement(groupe, true));
  EXPECT_EQ(liste.NombreLignes(), 10);
  // The unfolded lines come back unselected.
  EXPECT_EQ(liste.GetArticlesSelectionnes(), (std::vector<Cardinal>{articles[5], articles[8]}));
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{6, 9}));
}

TEST_F(DeploiementGrille, RienQuandDejaDansLEtatOuRechercheOuverte) {
  EXPECT_FALSE(liste.BasculerDeploiement(groupe, true));  // already unfolded
  TypeInfoCumul titre = groupe;
  titre.DessinCumul = dcTitre;
  EXPECT_FALSE(liste.BasculerDeploiement(titre, false));  // cannot fold
  TypeInfoCumul profond = groupe;
  profond.Level = profond.LevelMax;
  EXPECT_FALSE(liste.BasculerDeploiement(profond, false));
  panneau.BarreRecherche = true;
  EXPECT_FALSE(liste.BasculerDeploiement(groupe, false));
  // The four refusals above are decided by the grid itself, before the table is asked.
  EXPECT_EQ(appelsTable, 0);
  panneau.BarreRecherche = false;
  TypeInfoCumul autre = groupe;
  autre.NumeroArticle = articles[5];  // the table changes nothing
  EXPECT_FALSE(liste.BasculerDeploiement(autre, false));
  // This time the table was asked once and answered that nothing changed, so the grid answers
  // false and keeps its lines.
  EXPECT_EQ(appelsTable, 1);
  EXPECT_EQ(liste.NombreLignes(), 10);
}

TEST_F(DeploiementGrille, ToutDeployerParLaTable) {
  auto* interfaceur = dynamic_cast<TInterfaceurListe*>(table->Interfaceur());
  interfaceur->FToutDeployer = [this](bool deployer, bool& garderLignes, std::vector<Cardinal>& lignes) {
    if (deployer) return false;
    table->SupprimerArticle(articles[9]);
    // The table gives the lines to keep itself.
    garderLignes = true;
    lignes = {1, 2};
    return true;
  };
  liste.SetLignesSelectionnees(std::vector<int32_t>{5});
  liste.DeployerTout(true);  // nothing changed
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{5}));
  liste.DeployerTout(false);
  EXPECT_EQ(liste.NombreLignes(), 9);
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{1, 2}));
  // Folding everything is announced with article 0, where folding one group gives that group's
  // article number.
  EXPECT_TRUE(panneau.Appels.contains(u"Deploiement 0 0"_qs));
}

}  // namespace
}  // namespace orvane
