// Grouped (cumul) lines: their indentation, fold box and line buttons, and
// folding through the display table with the selection kept on articles.
#include "ui/lists/orvane_liste.h"

#include "tables/interfaceur_liste.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;
using test::TTableAffichageEssai;

TypeInfoCumul Cumul(TypeDessinCumul dessin, int32_t level, int32_t colonne = -1, int32_t negatif = 0) {
  TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(false, level, 4, dessin);
  cumul.CustomColIndex = colonne;
  cumul.CustomIndentNegatif = negatif;
  return cumul;
}

TEST(CumulGrille, IndentationSelonLeDessinEtLeNiveau) {
  TOrvaneListe liste;
  liste.SetColCount(5);  // columns of 64, lines of 1
  const int32_t m = liste.MargeCellule();
  const int32_t z = 2 * TailleTexte(liste.PoliceCanvas(), u"0"_qs, liste.Resolution()).width();  // two widths of "0"
  const int32_t b = liste.TailleBoiteDeploiement(false);
  struct Cas {
    const char* nom;
    TypeInfoCumul cumul;
    int32_t avecMarge, sansMarge, contenu;
  };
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
    EXPECT_TRUE(liste.EstDansBoiteDeploiement(c.cumul, c.avecMarge));
    EXPECT_FALSE(liste.EstDansBoiteDeploiement(c.cumul, c.avecMarge - 1));
  }
  EXPECT_EQ(liste.TailleBoiteDeploiement(true), b - 1);

  // A column scrolled out of the screen moves nothing.
  liste.resize(100, 100);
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
  const Cas cas[] = {{debut - 1, -1}, {debut, 0}, {debut + t, 0}, {debut + t + 1, -1}};
  for (const Cas& c : cas) {
    TypeBoutonCumul bouton = bcPlus;
    EXPECT_EQ(liste.BoutonCumulSousX(cumul, c.x, bouton), c.indice) << c.x;
  }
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
    liste.SetInterfaceur(nullptr);
    table->Free();
  }

  TTableAffichageEssai* table;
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
  EXPECT_EQ(appelsTable, 0);
  panneau.BarreRecherche = false;
  TypeInfoCumul autre = groupe;
  autre.NumeroArticle = articles[5];  // the table changes nothing
  EXPECT_FALSE(liste.BasculerDeploiement(autre, false));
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
  EXPECT_TRUE(panneau.Appels.contains(u"Deploiement 0 0"_qs));
}

}  // namespace
}  // namespace orvane
