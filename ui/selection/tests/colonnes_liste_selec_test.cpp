/*
 * Checks the geometry of a list: how declared widths become actual ones, how content columns and
 * lines map to grid positions, how tall the list gets and which parts of its layout are to be
 * stored. Columns, title rows and sort columns are declared on the frame first, then SetContenu
 * fills it, and the results are read from the frame or from its grid view. A positive width is a
 * weight for sharing the free space, and a negative one is a fixed width.
 */
#include "ui/selection/liste_selec.h"

#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/lists/elements/persistance_colonnes.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
namespace {

class TContenuLignes : public TContenuSelec {
 public:
  // Read at each filling, so it has to be set before SetContenu to affect the first one.
  int32_t Lignes = 3;
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = Lignes;
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override {
    return QString::number(colonne) + u"/"_qs + QString::number(ligne);
  }
};

TEST(ColonnesListeSelec, LargeursDeclareesEtReparties) {
  struct Cas {
    std::vector<int32_t> donnees, declarees;
  };
  // Widths below the smallest one are raised to it with their sign; 0 stays.
  for (const Cas& k : {Cas{{4, -4, 0, 30}, {10, -10, 0, 30}}, Cas{{-9, 11}, {-10, 11}}}) {
    TListeSelec liste(nullptr, nullptr);
    std::vector<int32_t> colonnes;
    // Columns are numbered from 0 to match the position of their width in the other list.
    for (size_t i = 0; i < k.donnees.size(); ++i) colonnes.push_back(int32_t(i));
    liste.DefinirColonnes(colonnes, k.donnees);
    std::vector<int32_t> lues;
    for (const int32_t c : colonnes) lues.push_back(liste.LargeurDeclaree(c));
    EXPECT_EQ(lues, k.declarees);
  }

  // 101 pixels over two columns of weight 10: 50 each on the grid (50.5
  // rounds to even), 51 recorded for the last one; a fixed column keeps its width.
  TContenuLignes contenu;
  TListeSelec liste(nullptr, nullptr);
  liste.DefinirColonnes({0, 1}, {10, 10});
  ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSansAjusterLargeurAuto)));
  liste.RepartirLargeurs(101, true, 0);
  const TVueGrille grille = liste.ListeChoix()->Vue();
  EXPECT_EQ(grille.GetLargeurColonneParNom(liste.NomColonne(0)), 50);
  EXPECT_EQ(grille.GetLargeurColonneParNom(liste.NomColonne(1)), 50);
  EXPECT_EQ(liste.LargeurCourante(0), 50);
  EXPECT_EQ(liste.LargeurCourante(1), 51);
  // The fixed column takes its 40 units scaled to the display, which is why the total passed next
  // is built with MettreAEchelle. The 200 pixels left are shared 10 to 30, giving 50 and 150.
  liste.DefinirColonnes({0, 1, 2}, {-40, 10, 30});
  liste.RepartirLargeurs(MettreAEchelle(40) + 200, true, 0);
  EXPECT_EQ(liste.LargeurCourante(1), 50);
  EXPECT_EQ(liste.LargeurCourante(2), 150);
}

TEST(ColonnesListeSelec, OrdreNomsCoordonneesEtFusions) {
  TContenuLignes contenu;
  TListeSelec liste(nullptr, nullptr);
  // The third list gives, for each place on screen, an index into the first: 2, 0, 1 picks columns
  // 7, 5, 6. Names follow the declared order instead, so "b" belongs to column 6.
  liste.DefinirColonnes({5, 6, 7}, {-30, -40, -50}, {2, 0, 1}, {u"a"_qs, u"b"_qs, u"c"_qs});
  EXPECT_EQ(liste.ColonnesAffichees(), (std::vector<int32_t>{7, 5, 6}));
  EXPECT_EQ(liste.NomColonne(6), u"b"_qs);
  EXPECT_EQ(liste.NumeroColonneDeNom(u"c"_qs), 7);
  EXPECT_EQ(liste.NumeroColonneDeNom(u"z"_qs), -1);
  ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecAvecLigneNouveau)));
  // The check-box column shifts every content column by one.
  EXPECT_EQ(liste.ColonneEnColonneListe(7), 1);
  // Column 6 is shown third, at index 2, and the check boxes add one.
  EXPECT_EQ(liste.ColonneEnColonneListe(6), 3);
  // The reverse mapping: grid column 2 less the check boxes is place 1, column 5. The check-box
  // column itself and places past the last column both give -1.
  EXPECT_EQ(liste.ColonneDeColonneListe(2), 5);
  EXPECT_EQ(liste.ColonneDeColonneListe(0), -1);
  EXPECT_EQ(liste.ColonneDeColonneListe(9), -1);
  // One title row and the creation line: line 0 stands on row 2.
  EXPECT_EQ(liste.LigneEnLigneListe(0), 2);
  // Lines above the content are negative, counted upwards from it: -1 is the creation line and -2
  // the title row.
  EXPECT_TRUE(liste.EstLigneCreation(-1));
  EXPECT_FALSE(liste.EstLigneTitre(-1));
  EXPECT_TRUE(liste.EstLigneTitre(-2));
  // A merge over 7 and 6 spans the run that holds the cell; the whole line all shown columns.
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(nullptr, 2, false);
  options.ColsContenuAFusionner = {5, 6};
  // Fixed columns keep their negative sign in LargeurCourante, hence the factor -1 to compare with
  // a real width. Columns 5 and 6 stand side by side on screen, so both belong to the merged run.
  EXPECT_EQ(liste.LargeurCelluleFusionnee(5, options), liste.LargeurCourante(5) * -1 + liste.LargeurCourante(6) * -1);
  options.FusionLigneEntiere = true;
  EXPECT_EQ(liste.LargeurCelluleFusionnee(5, options),
            -(liste.LargeurCourante(5) + liste.LargeurCourante(6) + liste.LargeurCourante(7)));
}

TEST(ColonnesListeSelec, LignesTitreEtTaille) {
  TContenuLignes contenu;
  contenu.Lignes = 40;
  TListeSelec liste(nullptr, nullptr);
  // One height factor per title row, applied to the default row height and rounded down. The row
  // with factor 0.0 still counts as a fixed row.
  liste.DefinirLignesTitre({1.5, 0.0, 1.0});
  ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSelecAvecLigneNouveau)));
  const TVueGrille grille = liste.ListeChoix()->Vue();
  // Three title rows and the creation line are four fixed rows.
  EXPECT_EQ(grille.FixedRows(), 4);
  EXPECT_EQ(liste.LigneEnLigneListe(0), 4);
  const int32_t defaut = grille.DefaultRowHeight();
  EXPECT_EQ(grille.GetRowHeights(0), static_cast<int32_t>(std::floor(defaut * 1.5)));
  EXPECT_EQ(grille.GetRowHeights(2), defaut);
  // The needed height counts at most NombreLignesMaxHauteur lines and stays within the limits.
  liste.SetNombreLignesMaxHauteur(5);
  const int32_t cinq = liste.HauteurNecessaire();
  liste.SetNombreLignesMaxHauteur(10);
  // Subtracting the two heights cancels whatever does not depend on the line count, leaving five
  // rows with their grid lines. The 40 lines exceed both limits, so the limits decide.
  EXPECT_EQ(liste.HauteurNecessaire() - cinq, 5 * (defaut + grille.ListLineWidth()));
  // The line limit is still 10 here, so the needed height exceeds this maximum and AjusterTaille
  // has to cut it down.
  liste.SetHauteurMax(cinq);
  liste.AjusterTaille();
  EXPECT_EQ(liste.height(), cinq);
  EXPECT_EQ(liste.DecalageLignesBas(), 0);
}

TEST(ColonnesListeSelec, PartiesDeLaDispositionSelonLaGrille) {
  struct Cas {
    const char* nom;
    bool cle;
    TypeOptionsListeSelec options;
    int32_t tri;
    bool niveaux;
    int32_t parties;
  };
  // Widths are stored in every case. The key button adds ranks, visibility and the free value, a
  // sort column adds the sorts, and levels add themselves and the free value.
  const Cas cas[] = {
      {"largeurs seules", false, 0, -1, false, dpcLargeurs},
      {"clé", true, 0, -1, false, dpcRangs | dpcVisibilite | dpcValeurLibre | dpcLargeurs},
      {"tri", false, 0, 0, false, dpcLargeurs | dpcTris},
      {"niveaux", false, 0, -1, true, dpcLargeurs | dpcNiveaux | dpcValeurLibre},
  };
  for (const Cas& k : cas) {
    TContenuLignes contenu;
    TListeSelec liste(nullptr, nullptr);
    liste.DefinirColonnes({0, 1}, {1, 1});
    liste.ListeChoix()->SetAvecBoutonCle(k.cle);
    // -1 means no sort column, while 0 is a real column and is enough to add the sort part.
    liste.DefinirColonnesTri(k.tri, -1);
    if (k.niveaux) liste.DefinirColonnesNiveaux({1}, 2);
    ASSERT_TRUE(liste.SetContenu(&contenu, k.options));
    // Compared for equality, so an extra part fails just as a lacking one does.
    EXPECT_EQ(liste.PartiesPersistance(), k.parties) << k.nom;
  }
}

}  // namespace
}  // namespace orvane
