#include "ui/selection/contenu_selec.h"

#include "ui/lists/grille/vue_grille.h"
#include "ui/selection/liste_selec.h"
#include "ui/selection/selection.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <set>
#include <vector>

namespace orvane {
namespace {

// Five lines "L0" .. "L4" with the title "T<column>". Line 1 has no box,
// line 2's box is fixed and starts checked, line 3 starts checked; line 4
// cannot be selected.
class TContenuCoches : public TContenuSelec {
 public:
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = 5;
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t, int32_t ligne) override { return u"L"_qs + QString::number(ligne); }
  QString GetTitre(TListeSelec*, int32_t colonne, TypeLigneTitre) override {
    return u"T"_qs + QString::number(colonne);
  }
  bool AvecCoche(int32_t ligne) override { return ligne != 1; }
  bool EstCocheFigee(int32_t ligne) override { return ligne == 2; }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    return ligne == 2 || ligne == 3 ? cEtatCoche : cEtatDecoche;
  }
  bool EstSelectionnable(TListeSelec*, int32_t ligne, int32_t) override { return ligne != 4; }
};

class ContenuSelec : public ::testing::Test {
 protected:
  void SetUp() override {
    liste_ = std::make_unique<TListeSelec>(nullptr, nullptr);
    ASSERT_TRUE(liste_->SetContenu(&contenu_, OptionSelec(cSelecAvecCheck)));
  }
  void Options(TypeOptionsListeSelec options) { ASSERT_TRUE(liste_->SetContenu(&contenu_, options)); }

  TContenuCoches contenu_;
  std::unique_ptr<TListeSelec> liste_;
};

TEST_F(ContenuSelec, ReponsesParDefautQuiDependentDeLaLigneOuDeLaListe) {
  TListeSelec* l = liste_.get();
  bool forcer = true;
  // Hints: none for the check box, the title on a title row, the text on a line.
  EXPECT_EQ(contenu_.GetHint(l, -1, 2, forcer), QString());
  EXPECT_FALSE(forcer);
  EXPECT_EQ(contenu_.GetHint(l, 3, -1, forcer), u"T3"_qs);
  EXPECT_EQ(contenu_.GetHint(l, 3, 2, forcer), u"L2"_qs);
  EXPECT_EQ(contenu_.GetTexteRecherche(l, 0, 4), u"L4"_qs);
  // Boxes: changeable where there is one and it is not fixed.
  for (const auto& [ligne, modifiable] : {std::pair{0, true}, {1, false}, {2, false}, {3, true}})
    EXPECT_EQ(contenu_.EstCocheModifiable(ligne), modifiable) << ligne;
  EXPECT_EQ(contenu_.GetLignesLiees(3), std::vector<int32_t>{3});
  int32_t precedente = 0, suivante = 0;
  contenu_.GetLignesVoisines(l, 0, precedente, suivante);
  EXPECT_EQ(precedente, -1);
  EXPECT_EQ(suivante, 1);
  EXPECT_EQ(contenu_.GetHauteurLigne(l, 0), l->ListeChoix()->Vue().DefaultRowHeight());
  EXPECT_FALSE(contenu_.EstValidable(l, {}, {}));
  EXPECT_TRUE(contenu_.EstValidable(l, {}, {2}));

  // Deletion and drags follow the list's options; nothing is deleted.
  struct Cas {
    TypeOptionsListeSelec options;
    bool supprimer, glisser;
  };
  for (const Cas& k : {Cas{0, false, false}, Cas{OptionSelec(cSelecSupprPoubelle), true, false},
                       Cas{OptionSelec(cSelecSupprSansInfoFantome), true, false},
                       Cas{OptionSelec(cSelecSupprAvecInfoFantome), true, true}}) {
    Options(k.options);
    QString message = u"x"_qs;
    EXPECT_EQ(contenu_.PeutSupprimer(l, {0}, message), k.supprimer) << k.options;
    EXPECT_TRUE(message.isEmpty());
    TypeCoordListeSelec coord;
    EXPECT_EQ(contenu_.PeutCommencerGlisser(l, nullptr, coord), k.glisser) << k.options;
    EXPECT_FALSE(contenu_.Supprimer(l, {0}));
  }
}

TEST_F(ContenuSelec, CochesGeneralesEtEtatApplique) {
  TListeSelec* l = liste_.get();
  // Lines 2 and 3 start checked among the four with a box: some.
  EXPECT_EQ(contenu_.GetEtatCocheGenerale(l), 2);
  struct Cas {
    uint8_t etat;
    std::vector<int32_t> lignes;
  };
  // 0: the initially checked lines; 1: the checked fixed ones; 2: the
  // changeable ones, then the checked fixed ones.
  for (const Cas& k : {Cas{0, {2, 3}}, Cas{1, {2}}, Cas{2, {0, 3, 4, 2}}}) {
    std::vector<int32_t> lignes{99};
    EXPECT_TRUE(contenu_.GetLignesACocher(l, k.etat, lignes));
    EXPECT_EQ(lignes, k.lignes) << int(k.etat);
  }
  // Checking every line the user may: the unselectable line 4 is left out;
  // line 3, checked from the start, is no change of the user's.
  contenu_.AppliquerEtatCoche(l, cEtatCoche, {0, 3, 4});
  EXPECT_TRUE(l->CochesUtilisateur().IsEqual({0}));
  EXPECT_EQ(l->GetEtatCoche(3), cEtatCoche);
  EXPECT_EQ(l->GetEtatCoche(4), cEtatDecoche);
  EXPECT_EQ(contenu_.GetEtatCocheGenerale(l), 2);
  // Unchecking: only the lines checked from the start are the user's unchecks.
  contenu_.AppliquerEtatCoche(l, cEtatDecoche, {0, 2, 3});
  EXPECT_TRUE(l->CochesUtilisateur().IsEmpty());
  EXPECT_TRUE(l->DecochesUtilisateur().IsEqual({2, 3}));
  EXPECT_EQ(contenu_.GetEtatCocheGenerale(l), 0);

  // Without the general box a click on it changes nothing.
  Options(OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecSansCocheGenerale));
  std::vector<int32_t> lignes{7};
  EXPECT_FALSE(contenu_.GetLignesACocher(l, 2, lignes));
  EXPECT_EQ(lignes, std::vector<int32_t>{7});
}

TEST(ContenuSelecEnregistrements, ConstructeursEtInitialisations) {
  const auto standard = TypeOptionsAffichageCellule::Create(nullptr, 4, false);
  const auto fixe = TypeOptionsAffichageCellule::Create(nullptr, 0, true);
  auto total = standard;
  total.InitTotal(tsLightTotal);
  auto cumul = standard;
  cumul.EstEditable = true;
  cumul.InitCumul(3, false);
  auto horsNiveaux = total;
  horsNiveaux.InitCumul(12, true);
  auto html = standard;
  html.AfficherHtml(true);
  auto htmlSansFond = standard;
  htmlSansFond.AfficherHtml(false);
  struct Cas {
    const char* nom;
    const TypeOptionsAffichageCellule& o;
    TypeAffichageCellule type;
    TAlignment hAlign;
    TFontStyles styles;
    TColor couleur;
    TBrushStyle brosse;
    bool html, fusion;
    TListVelmoDrawState etat;
  };
  const Cas cas[] = {
      {"standard", standard, caa_Standard, kAlignementGauche, 0, 0, bsSolid, false, false, gdNotEditable},
      {"fixe", fixe, caa_Standard, kAlignementGauche, 0, kCouleurSelonSkin, bsSolid, false, false,
       gdNotEditable | gdFixed},
      {"total", total, caa_Total, kAlignementDroite, fsBold, kCouleurSelonSkin, bsSolid, false, false, gdNotEditable},
      {"cumul", cumul, caa_Cumul3, kAlignementGauche, fsBold, 0, bsSolid, false, true, gdNotEditable},
      {"hors niveaux", horsNiveaux, caa_Total, kAlignementGauche, fsBold, 0, bsSolid, false, true, gdNotEditable},
      {"html", html, caa_Standard, kAlignementGauche, 0, 0, bsClear, true, false, gdNotEditable},
      {"html sans fond", htmlSansFond, caa_Standard, kAlignementGauche, 0, 0, bsSolid, true, false, gdNotEditable},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    EXPECT_EQ(k.o.FTypeCellule, k.type);
    EXPECT_EQ(k.o.HAlign, k.hAlign);
    EXPECT_EQ(k.o.FontStyles, k.styles);
    EXPECT_EQ(k.o.FontColor, k.couleur);
    EXPECT_EQ(k.o.BrushStyle, k.brosse);
    EXPECT_EQ(k.o.FAfficherEnHtml, k.html);
    EXPECT_EQ(k.o.FusionLigneEntiere, k.fusion);
    EXPECT_EQ(k.o.GetState(), k.etat);
    EXPECT_EQ(k.o.DecalageDroiteTexte, -1);
  }
  EXPECT_EQ(standard.RowsViewAFusionner, (std::pair{4, 4}));
  EXPECT_EQ(total.FTotalStyle, tsLightTotal);
  EXPECT_FALSE(cumul.EstEditable);
  EXPECT_FALSE(htmlSansFond.FConserverFondCelluleHtml);

  auto titre = TypeOptionsAffichageTitre::Create();
  titre.FColsContenuFusion = {9};
  titre.FusionnerCellules({1, 2}, -2, -1);
  EXPECT_TRUE(titre.FCelluleFusionnee);
  EXPECT_EQ(titre.FColsContenuFusion, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(titre.FTopRowFusion, -2);
  EXPECT_EQ(titre.FBottomRowFusion, -1);
  const TypeOptionsImageTitre image;
  EXPECT_EQ(image.Position, ptpCenterPicRightTxt);
  EXPECT_FALSE(image.SeulementSiTropLong);
  const auto cellule = TypeOptionsAffichageImageCellule::Create();
  EXPECT_EQ(cellule.HAlign, kAlignementCentre);
  EXPECT_EQ(cellule.VAlign, kAlignementCentre);
}

TEST(ContenuSelecSimple, DansUneListe) {
  // Given its count, the simple content shows its lines; refilling leaves them.
  const QStringList nombres{u"Un"_qs, u"Deux"_qs, u"Trois"_qs};
  TContenuSelecStrings contenu(&nombres, u"Nombres"_qs);
  TListeSelec liste(nullptr, nullptr);
  liste.SetContenuSimple(&contenu, 3, -1, 0, 0);
  EXPECT_EQ(liste.NombreLignes(), 3);
  liste.Actualiser(false);
  EXPECT_EQ(liste.NombreLignes(), 3);
  EXPECT_TRUE(contenu.EstLectureSeule(&liste, 0, 0));
  // Through the general entry it reports failure; the lines stay as they were.
  EXPECT_FALSE(liste.SetContenu(&contenu, 0));
  EXPECT_EQ(liste.NombreLignes(), 3);
}

}  // namespace
}  // namespace orvane
