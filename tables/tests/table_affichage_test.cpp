#include "tables/table_affichage.h"
#include "tables/table_affichage_arbre.h"

#include "tables/tests/contrats/lignes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace orvane {
namespace {

TLigneAffEssai Ligne(const QString& nom, int32_t valeur, Cardinal pere = 0, bool deployable = false,
                     bool deploye = false) {
  TLigneAffEssai l;
  l.Nom = nom;
  l.Valeur = valeur;
  l.Pere = pere;
  l.Deployable = deployable;
  l.Deploye = deploye;
  return l;
}

// Siblings by name; records every unfolding it is told of.
class TTableArbreEssai : public TXiTableAffListe<TLigneAffEssai> {
 public:
  int32_t ComparerContenus(const TLigneAffEssai& a, const TLigneAffEssai& b) override {
    return QString::compare(a.Nom, b.Nom);
  }
  void SurDeploiementContenu(Cardinal, const TLigneAffEssai& contenu, bool deployer) override {
    Deploiements.append(contenu.Nom + (deployer ? u"+"_qs : u"-"_qs));
  }
  QStringList Deploiements;
};

// Column 0: the value; -1 (the table's own order): the name.
class TTableAffEssai : public TTableAff<TLigneAffEssai> {
 public:
  TTableAffEssai()
      : TTableAff(u"Rang"_qs, u"Visible"_qs, u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, {u"Reference"_qs}) {}
  int32_t ComparerArticles(const TLigneAffEssai& a, const TLigneAffEssai& b, int32_t colonne) override {
    if (colonne == 0) return a.Valeur - b.Valeur;
    return QString::compare(a.Nom, b.Nom);
  }
  QString GetTexteChampStd(Cardinal, const TLigneAffEssai& contenu, int32_t) override {
    return u"Groupe "_qs + contenu.Nom;
  }
};

template <class Table>
QStringList Lignes(const Table& table, int32_t premiere, int32_t nombre) {
  QStringList noms;
  for (int32_t l = premiere; l < premiere + nombre; ++l) noms.append(table.LireArticle(table.LigneEnNumero(l)).Nom);
  return noms;
}

// Groups "B" (folded, members b2, b1) and "A" (unfolded, member a1), and a
// plain row "C", added out of order.
class TableArbre : public ::testing::Test {
 protected:
  void SetUp() override {
    table_->Configurer(u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, u"Rang"_qs, u"Visible"_qs);
    c_ = table_->AjouterArticle(Ligne(u"C"_qs, 0));
    b_ = table_->AjouterArticle(Ligne(u"B"_qs, 0, 0, true, false));
    a_ = table_->AjouterArticle(Ligne(u"A"_qs, 0, 0, true, true));
    b2_ = table_->AjouterArticle(Ligne(u"b2"_qs, 0, b_));
    b1_ = table_->AjouterArticle(Ligne(u"b1"_qs, 0, b_));
    a1_ = table_->AjouterArticle(Ligne(u"a1"_qs, 0, a_));
    table_->GetCalculVisibilite()->Recalculer();
    table_->GetMajTri()->TrierEtNumeroter();
  }
  void TearDown() override { table_->Free(); }

  TTableArbreEssai* table_ = Creer<TTableArbreEssai>();
  Cardinal a_ = 0, b_ = 0, c_ = 0, a1_ = 0, b1_ = 0, b2_ = 0;
};

TEST_F(TableArbre, ArbreOrdreDesFreresEtLignesVisibles) {
  EXPECT_TRUE(table_->GetEstArbre());
  ASSERT_EQ(table_->NombreLignes(), 4);
  EXPECT_EQ(Lignes(*table_, 1, 4), (QStringList{u"A"_qs, u"a1"_qs, u"B"_qs, u"C"_qs}));
  EXPECT_EQ(table_->NumeroEnLigne(b1_), 0);  // folded away
  EXPECT_EQ(table_->LigneEnNumero(5), 0u);
  EXPECT_EQ(table_->GetListeFils(b_, true, false), (std::vector<Cardinal>{b2_, b1_}));
  EXPECT_TRUE(table_->GetListeFils(b_, true, true).empty());
  EXPECT_EQ(table_->GetNumeroPere(a1_), a_);
  EXPECT_FALSE(table_->ToutEstDeploye());

  // Unfolding B shows its members in order; a second request changes nothing
  // but is still told.
  bool changer = false;
  std::vector<Cardinal> selection;
  EXPECT_TRUE(table_->Interfaceur()->Deployer(b_, true, changer, selection));
  table_->GetMajTri()->TrierEtNumeroter();
  EXPECT_EQ(Lignes(*table_, 1, 6), (QStringList{u"A"_qs, u"a1"_qs, u"B"_qs, u"b1"_qs, u"b2"_qs, u"C"_qs}));
  EXPECT_FALSE(table_->Interfaceur()->Deployer(b_, true, changer, selection));
  EXPECT_EQ(table_->Deploiements, (QStringList{u"B+"_qs, u"B+"_qs}));
  EXPECT_TRUE(table_->ToutEstDeploye());
  EXPECT_EQ(table_->GetListeFils(b_, true, true), (std::vector<Cardinal>{b1_, b2_}));

  // Folding A hides its member; a row that cannot fold refuses.
  EXPECT_TRUE(table_->Interfaceur()->Deployer(a_, false, changer, selection));
  EXPECT_EQ(table_->NombreLignes(), 5);
  EXPECT_FALSE(table_->Interfaceur()->Deployer(c_, false, changer, selection));
}

TEST_F(TableArbre, LaTableRepondParSonInterfaceurDeListe) {
  // A list holding the table as an interface talks to its interfacer.
  IPtr<IInterfaceurListe> interfaceur = Interroger<IInterfaceurListe>(static_cast<IInterface*>(table_));
  ASSERT_EQ(interfaceur.get(), table_->Interfaceur());
  EXPECT_TRUE(interfaceur->GetEstArbre());
  EXPECT_EQ(interfaceur->GetNumeroPere(a1_), a_);
  EXPECT_EQ(interfaceur->GetIndexTri(), table_->GetIndexTri());
  TTableAffEssai aff;
  EXPECT_EQ(Interroger<IInterfaceurListe>(static_cast<IInterface*>(aff.Xi())).get(), aff.GetInterfaceur());
}

TEST_F(TableArbre, ChangementsSignalesALaListe) {
  std::vector<std::string> recus;
  table_->Interfaceur()->SetSurModification([&](std::span<const Cardinal> numeros, TypeGenreModificationXi genre) {
    std::string texte = std::to_string(genre);
    for (const Cardinal n : numeros) texte += " " + std::to_string(n);
    recus.push_back(texte);
  });
  const Cardinal d = table_->AjouterArticle(Ligne(u"D"_qs, 0));
  table_->EcrireArticle(d, Ligne(u"D2"_qs, 0));
  table_->SupprimerArticles(std::vector<Cardinal>{c_});
  table_->Vider();
  EXPECT_EQ(recus, (std::vector<std::string>{"0 " + std::to_string(d), "1 " + std::to_string(d),
                                             "2 " + std::to_string(c_), "3"}));
  // A list that detaches is told no more.
  table_->Interfaceur()->SetSurModification(nullptr);
  table_->AjouterArticle(Ligne(u"E"_qs, 0));
  EXPECT_EQ(recus.size(), 4u);
  EXPECT_FALSE(table_->TryLireArticle(999, *std::make_unique<TLigneAffEssai>()));
  EXPECT_THROW(table_->LireArticle(999), EExceptionArticleInexistant);
}

TEST(TableAffichage, DetruireLaTablePrevientLaListe) {
  auto* table = Creer<TTableArbreEssai>();
  table->Configurer({}, {}, {}, u"Rang"_qs, {});
  EXPECT_FALSE(table->GetEstArbre());
  EXPECT_EQ(table->GetCalculVisibilite(), nullptr);
  IPtr<IInterfaceurListe> interfaceur = table->Interfaceur();
  TCustomXi* detruite = nullptr;
  interfaceur->SetSurDestruction([&](TCustomXi* t) { detruite = t; });
  table->AjouterArticle(Ligne(u"x"_qs, 0));
  EXPECT_EQ(table->NombreLignes(), 1);  // no visible field: every row shows
  table->Free();
  EXPECT_EQ(detruite, table);
  EXPECT_FALSE(interfaceur->ArticleExiste(1));
}

// Rows of values under two groups.
class TableAff : public ::testing::Test {
 protected:
  void SetUp() override {
    g1_ = table_.AjouterArticle(Ligne(u"G1"_qs, 0, 0, true, true));
    g2_ = table_.AjouterArticle(Ligne(u"G2"_qs, 0, 0, true, false));
    x_ = table_.AjouterArticle(Ligne(u"x"_qs, 3, g1_));
    y_ = table_.AjouterArticle(Ligne(u"y"_qs, 1, g1_));
    z_ = table_.AjouterArticle(Ligne(u"z"_qs, 2, g1_));
    table_.AjouterArticle(Ligne(u"w"_qs, 9, g2_));
    table_.MajVisibilitesEtTri();
  }

  TTableAffEssai table_;
  Cardinal g1_ = 0, g2_ = 0, x_ = 0, y_ = 0, z_ = 0;
};

TEST_F(TableAff, NiveauxDeTriEtSens) {
  // No sort column: the table's own order (names), then numbers.
  EXPECT_EQ(Lignes(table_, 0, 5), (QStringList{u"G1"_qs, u"x"_qs, u"y"_qs, u"z"_qs, u"G2"_qs}));
  table_.SetColonnesTri({-1, 0});
  EXPECT_EQ(table_.GetColonnesTri(), std::vector<int32_t>{0});
  EXPECT_EQ(Lignes(table_, 1, 3), (QStringList{u"y"_qs, u"z"_qs, u"x"_qs}));
  table_.GetInterfaceur()->SetSensTris({-1, 1});
  table_.MajTri();
  EXPECT_EQ(Lignes(table_, 1, 3), (QStringList{u"x"_qs, u"z"_qs, u"y"_qs}));
  EXPECT_EQ(table_.NumeroEnLigne(x_), 1);
  EXPECT_EQ(table_.NumerosEnLignes({y_, 999, x_}), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(table_.LigneEnNumero(99), 0u);
}

TEST_F(TableAff, LignesDeCumul) {
  TypeInfoCumul infos;
  ASSERT_TRUE(table_.GetInterfaceur()->GetInfosCumul(g1_, infos));
  EXPECT_TRUE(infos.EstDeploye);
  EXPECT_EQ(infos.Level, 1);
  EXPECT_EQ(infos.LevelMax, 2);
  EXPECT_EQ(infos.Texte, u"Groupe G1"_qs);
  EXPECT_EQ(infos.OptionsCumul, ocDeployable);
  ASSERT_TRUE(table_.GetInterfaceur()->GetInfosCumul(g2_, infos));
  EXPECT_FALSE(infos.EstDeploye);
  EXPECT_FALSE(table_.GetInterfaceur()->GetInfosCumul(x_, infos));
  EXPECT_FALSE(table_.GetInterfaceur()->GetInfosCumul(999, infos));

  // Unfolding the second group through the list's interface shows its member.
  bool changer = false;
  std::vector<Cardinal> selection;
  EXPECT_TRUE(table_.GetInterfaceur()->Deployer(g2_, true, changer, selection));
  table_.MajTri();
  EXPECT_EQ(table_.NombreLignes(), 6);
  EXPECT_EQ(table_.LireArticle(table_.LigneEnNumero(5)).Nom, u"w"_qs);
  EXPECT_TRUE(table_.GetInterfaceur()->ToutEstDeploye());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(TableAffTreeList, RangsNiveauxDeploiementEtSuppression) {
  auto* arbre = Creer<TTableAffTreeList>();
  const auto noeud = [](const char16_t* c) { return TTableAffTreeList::DefaultTreeNode(QString::fromUtf16(c)); };
  const Cardinal un = arbre->AjouterNoeud(0, piDernierFils, noeud(u"un"));
  const Cardinal deux = arbre->AjouterNoeud(0, piDernierFils, noeud(u"deux"));
  const Cardinal trois = arbre->AjouterNoeud(0, piDernierFils, noeud(u"trois"));
  const Cardinal petit = arbre->AjouterNoeud(deux, piDernierFils, noeud(u"petit"));
  const Cardinal aine = arbre->AjouterNoeud(deux, piPremierFils, noeud(u"aîné"));
  EXPECT_EQ(arbre->AjouterNoeud(999, piDernierFils, noeud(u"orphelin")), 0u);
  const auto rangs = [&] {
    std::vector<int32_t> r;
    for (const Cardinal n : {un, deux, aine, petit, trois}) r.push_back(arbre->LireArticle(n).ChampTri);
    return r;
  };
  EXPECT_EQ(rangs(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(arbre->LireArticle(petit).Level, 2);
  EXPECT_EQ(arbre->ProfondeurNoeud(petit), 3);
  // Folded: the children do not show.
  EXPECT_EQ(arbre->NombreLignes(), 3);
  arbre->DeployerNoeud(deux, false);
  EXPECT_EQ(arbre->NombreLignes(), 5);
  EXPECT_EQ(arbre->LireArticle(arbre->LigneEnNumero(3)).Caption, u"aîné"_qs);
  TypeInfoCumul infos;
  ASSERT_TRUE(arbre->Interfaceur()->GetInfosCumul(deux, infos));
  EXPECT_TRUE(infos.EstDeploye);
  EXPECT_EQ(infos.OptionsCumul & ocDeployable, ocDeployable);
  // A refused unfolding; a lazily loaded child.
  TypeTreeNode paresseux = noeud(u"paresseux");
  paresseux.HasChildren = true;
  const Cardinal p = arbre->AjouterNoeud(0, piDernierFils, paresseux);
  arbre->SurDeploiementNoeud = [&](Cardinal n, const TypeTreeNode&, bool&) {
    TypeTreeNode charge = noeud(u"chargé");
    arbre->AjouterNoeud(n, piDernierFils, charge);
  };
  arbre->DeployerNoeud(p, false);
  EXPECT_EQ(arbre->NombreFils(p), 1);
  EXPECT_EQ(arbre->NombreLignes(), 7);
  // Deleting "deux" takes its subtree; the refused deletion keeps all.
  arbre->SurSuppressionNoeuds = [](const std::vector<Cardinal>& n, bool& accepter) { accepter = n.size() != 3; };
  arbre->SupprimerNoeuds({deux});
  EXPECT_EQ(arbre->NombreNoeuds(), 7);
  arbre->SurSuppressionNoeuds = nullptr;
  arbre->SupprimerNoeuds({aine, petit});
  EXPECT_FALSE(arbre->LireArticle(deux).EstDeploye);  // lost its last child: folded
  arbre->SupprimerNoeuds({deux});
  EXPECT_EQ(arbre->NombreNoeuds(), 4);
  EXPECT_EQ(arbre->GetRacine().NumerosFils, (TypeListeNumerosNoeuds{{un, trois, p}}));
  arbre->Free();
}

}  // namespace
}  // namespace orvane
