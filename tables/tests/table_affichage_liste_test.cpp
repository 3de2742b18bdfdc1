// A typed display table over a row whose tree fields carry unusual names in
// an unusual order: binding by name, folding and the lines that follow, the
// handler told of every change, and the typed accessors.
#include "tables/table_affichage_liste.h"

#include "tables/tests/contrats/lignes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace orvane {
namespace {

TLigneInsolite LigneTableAffichageListe(const QString& libelle, Cardinal parent = 0, bool pliable = false,
                                        bool ouvert = false) {
  TLigneInsolite l;
  l.Libelle = libelle;
  l.Ascendant = parent;
  l.Pliable = pliable;
  l.Ouvert = ouvert;
  return l;
}

// Siblings by their text, letter case first; a row named "cache" never shows.
class TTableInsolite : public TXiTableAffListe<TLigneInsolite> {
 public:
  int32_t ComparerContenus(const TLigneInsolite& a, const TLigneInsolite& b) override {
    return QString::compare(a.Libelle, b.Libelle);
  }
  bool CalculerVisibiliteContenu(Cardinal, const TLigneInsolite& contenu) override {
    return contenu.Libelle != u"cache"_qs;
  }
  void GetContenuParDefaut(TLigneInsolite& contenu) override { contenu.Libelle = u"nouveau"_qs; }
};

// The handler's calls as "kind numbers…".
struct TEcoute {
  std::vector<std::string> Recus;
  TSurModificationXi Gestionnaire() {
    return [this](std::span<const Cardinal> numeros, TypeGenreModificationXi genre) {
      std::string texte = std::to_string(genre);
      for (const Cardinal n : numeros) texte += " " + std::to_string(n);
      Recus.push_back(texte);
    };
  }
};

class TableInsolite : public ::testing::Test {
 protected:
  ~TableInsolite() override {
    if (table_) table_->Free();
  }
  // Group G (foldable, folded) holding g1 and H (foldable, unfolded) holding
  // h1; a plain row z; all added out of order.
  void Remplir() {
    z_ = table_->AjouterArticle(LigneTableAffichageListe(u"z"_qs));
    g_ = table_->AjouterArticle(LigneTableAffichageListe(u"G"_qs, 0, true, false));
    h_ = table_->AjouterArticle(LigneTableAffichageListe(u"H"_qs, g_, true, true));
    h1_ = table_->AjouterArticle(LigneTableAffichageListe(u"h1"_qs, h_));
    g1_ = table_->AjouterArticle(LigneTableAffichageListe(u"g1"_qs, g_));
    table_->GetCalculVisibilite()->Recalculer();
    table_->GetMajTri()->TrierEtNumeroter();
  }
  QStringList Lignes() const {
    QStringList r;
    for (int32_t l = 1; l <= table_->NombreLignes(); ++l)
      r.append(table_->LireArticle(table_->LigneEnNumero(l)).Libelle);
    return r;
  }

  TTableInsolite* table_ = Creer<TTableInsolite>();
  Cardinal g_ = 0, h_ = 0, g1_ = 0, h1_ = 0, z_ = 0;
};

// Bound by name; a field of another type, or a missing one, leaves its
// feature off; a sort field that is not an Integer is refused at once.
TEST(TableAffichageListe, ConfigurationParNom) {
  struct Cas {
    const char* nom;
    QString parent, pliable, ouvert, tri, visible;
    bool arbre;      // the interfacer's tree flag
    bool fils;       // GetListeFils answers
    bool calcul;     // a visibility calculator exists
    bool pliage;     // unfolding requests can change something
    int32_t lignes;  // lines after filling, without running the calculator
  };
  const std::vector<Cas> cas = {
      {"noms insolites", u"Ascendant"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"Montre"_qs, true, true, true,
       true, 0},
      {"parent d'un autre type", u"Niveau"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"Montre"_qs, true, false,
       true, true, 0},
      {"pas de parent ni de visible",
       {},
       u"Pliable"_qs,
       u"Ouvert"_qs,
       u"Classement"_qs,
       {},
       false,
       false,
       false,
       true,
       5},
      {"visible inversé", u"Ascendant"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"!Montre"_qs, true, true,
       false, true, 5},
      {"champs absents", u"Absent"_qs, u"Absent"_qs, u"Absent"_qs, u"Classement"_qs, u"Absent"_qs, true, false, false,
       false, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto* table = Creer<TTableInsolite>();
    table->Configurer(c.parent, c.pliable, c.ouvert, c.tri, c.visible);
    const Cardinal g = table->AjouterArticle(LigneTableAffichageListe(u"G"_qs, 0, true, false));
    for (const char16_t* nom : {u"a", u"b", u"c"})
      table->AjouterArticle(LigneTableAffichageListe(QString::fromUtf16(nom), g));
    table->AjouterArticle(LigneTableAffichageListe(u"z"_qs));
    EXPECT_EQ(table->GetEstArbre(), c.arbre);
    EXPECT_EQ(!table->GetListeFils(g, true, false).empty(), c.fils);
    EXPECT_EQ(table->GetCalculVisibilite() != nullptr, c.calcul);
    EXPECT_EQ(table->NombreLignes(), c.lignes);
    bool changer = false;
    std::vector<Cardinal> selection;
    EXPECT_EQ(table->Deployer(g, true, changer, selection), c.pliage);
    table->Free();
  }
  auto* table = Creer<TTableInsolite>();
  EXPECT_THROW(table->Configurer({}, {}, {}, u"Libelle"_qs, {}), EArgumentException);
  EXPECT_THROW(table->Configurer({}, {}, {}, u"Absent"_qs, {}), EArgumentException);
  table->Free();
}

// Folding and unfolding one, several and all rows: the lines, the children
// in both modes and the handler's calls, in order.
TEST_F(TableInsolite, DeploiementsLignesEtSignalements) {
  table_->Configurer(u"Ascendant"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"Montre"_qs);
  Remplir();
  EXPECT_EQ(Lignes(), (QStringList{u"G"_qs, u"z"_qs}));
  EXPECT_EQ(table_->NumeroEnLigne(h1_), 0);
  EXPECT_FALSE(table_->ToutEstDeploye());
  // Every descendant in number order, hidden ones included; sorted: none shows.
  EXPECT_EQ(table_->GetListeFils(g_, false, false), (std::vector<Cardinal>{h_, h1_, g1_}));
  EXPECT_TRUE(table_->GetListeFils(g_, false, true).empty());

  TEcoute ecoute;
  table_->Interfaceur()->SetSurModification(ecoute.Gestionnaire());
  bool changer = false;
  std::vector<Cardinal> selection;
  ASSERT_TRUE(table_->Interfaceur()->Deployer(g_, true, changer, selection));
  table_->GetMajTri()->TrierEtNumeroter();
  EXPECT_EQ(Lignes(), (QStringList{u"G"_qs, u"H"_qs, u"h1"_qs, u"g1"_qs, u"z"_qs}));
  // Visible descendants in line order; direct children only.
  EXPECT_EQ(table_->GetListeFils(g_, false, true), (std::vector<Cardinal>{h_, h1_, g1_}));
  EXPECT_EQ(table_->GetListeFils(g_, true, false), (std::vector<Cardinal>{h_, g1_}));
  EXPECT_TRUE(table_->ToutEstDeploye());
  // G itself changed, then the calculator made its three descendants visible.
  ASSERT_FALSE(ecoute.Recus.empty());
  EXPECT_EQ(ecoute.Recus.front(), "1 " + std::to_string(g_));
  EXPECT_EQ(ecoute.Recus.size(), 4u);

  // Folding both groups at once: the descendants go, one visibility pass.
  ecoute.Recus.clear();
  ASSERT_TRUE(table_->Interfaceur()->DeployerNumeros({h_, g_}, false, changer, selection));
  EXPECT_EQ(table_->NombreLignes(), 2);
  EXPECT_EQ(table_->NumeroEnLigne(g1_), 0);
  // Folding what is folded changes nothing.
  EXPECT_FALSE(table_->Interfaceur()->ToutDeployer(false, changer, selection));
  ASSERT_TRUE(table_->Interfaceur()->ToutDeployer(true, changer, selection));
  EXPECT_EQ(table_->NombreLignes(), 5);

  // A hidden row by the table's own filter stays out whatever its parent.
  ecoute.Recus.clear();
  const Cardinal cache = table_->AjouterArticle(LigneTableAffichageListe(u"cache"_qs, g_));
  table_->GetCalculVisibilite()->Recalculer();
  EXPECT_EQ(table_->NumeroEnLigne(cache), 0);
  EXPECT_EQ(ecoute.Recus, (std::vector<std::string>{"0 " + std::to_string(cache)}));
}

// The handler is fetched at each change: a list attaches, detaches and
// attaches again between changes; emptying tells once, with no number.
TEST_F(TableInsolite, ScenarioDuCrochet) {
  table_->Configurer({}, {}, {}, u"Classement"_qs, {});
  TEcoute premiere;
  TEcoute seconde;
  const Cardinal a = table_->AjouterArticle(LigneTableAffichageListe(u"a"_qs));
  table_->Interfaceur()->SetSurModification(premiere.Gestionnaire());
  const Cardinal b = table_->AjouterArticle(LigneTableAffichageListe(u"b"_qs));
  table_->Interfaceur()->SetSurModification(nullptr);
  table_->EcrireArticle(a, LigneTableAffichageListe(u"a2"_qs));
  table_->Interfaceur()->SetSurModification(seconde.Gestionnaire());
  table_->SupprimerArticles(std::vector<Cardinal>{a});
  table_->Vider();
  EXPECT_EQ(premiere.Recus, (std::vector<std::string>{"0 " + std::to_string(b)}));
  EXPECT_EQ(seconde.Recus, (std::vector<std::string>{"2 " + std::to_string(a), "3"}));
}

// The interfacer alone: its initial values, the outputs it clears before
// asking the table, and the tree flag it only stores.
TEST(InterfaceurListe, ValeursInitialesEtSortiesVidees) {
  IPtr<TInterfaceurListe> i = Creer<TInterfaceurListe>(nullptr);
  EXPECT_EQ(i->GetSensTris(), (TypeSensTris{1, 1}));
  EXPECT_FALSE(i->GetEstArbre());
  EXPECT_EQ(i->GetIndexTri(), nullptr);
  EXPECT_EQ(i->GetDrawControlManager(), nullptr);
  // Bound operations that answer without writing their outputs.
  i->FGetInfosCumul = [](Cardinal, TypeInfoCumul&) { return false; };
  i->FDeployer = [](Cardinal, bool, bool&, std::vector<Cardinal>&) { return false; };
  i->FDeployerNumeros = [](const std::vector<Cardinal>&, bool, bool&, std::vector<Cardinal>&) { return false; };
  i->FToutDeployer = [](bool, bool&, std::vector<Cardinal>&) { return false; };
  TypeInfoCumul infos = TypeInfoCumul::CreateLevel(true, 2, 3, dcTitre);
  infos.Texte = u"reste"_qs;
  i->GetInfosCumul(1, infos);
  EXPECT_TRUE(infos.Texte.isEmpty());
  EXPECT_EQ(infos.Level, 0);
  bool changer = false;
  for (int32_t operation = 0; operation < 3; ++operation) {
    SCOPED_TRACE(operation);
    std::vector<Cardinal> sortie{7, 8};
    if (operation == 0) i->Deployer(1, true, changer, sortie);
    if (operation == 1) i->DeployerNumeros({1}, true, changer, sortie);
    if (operation == 2) i->ToutDeployer(true, changer, sortie);
    EXPECT_TRUE(sortie.empty());
  }
}

// The tree flag set on the interfacer is only stored; the table's own
// setter recomputes visibility and order.
TEST_F(TableInsolite, DrapeauArbreStockeOuRecalcule) {
  table_->Configurer(u"Ascendant"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"Montre"_qs);
  Remplir();
  ASSERT_EQ(Lignes(), (QStringList{u"G"_qs, u"z"_qs}));
  table_->Interfaceur()->SetEstArbre(false);
  EXPECT_EQ(Lignes(), (QStringList{u"G"_qs, u"z"_qs}));
  // Flat: parents no longer hide their rows, siblings by text.
  table_->SetEstArbre(false);
  EXPECT_EQ(Lignes(), (QStringList{u"G"_qs, u"H"_qs, u"g1"_qs, u"h1"_qs, u"z"_qs}));
  table_->SetEstArbre(true);
  EXPECT_EQ(Lignes(), (QStringList{u"G"_qs, u"z"_qs}));
}

// A list holding the interfacer outlives the table: it is told of the end
// first, then the interfacer answers nothing of the table.
TEST_F(TableInsolite, FinDeLaTableAvantCelleDeLaListe) {
  table_->Configurer(u"Ascendant"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"Montre"_qs);
  Remplir();
  IPtr<IInterfaceurListe> liste = table_->Interfaceur();
  std::vector<std::string> evenements;
  liste->SetSurDestruction([&](TCustomXi* t) {
    // Still whole when told.
    evenements.push_back(t == table_ && liste->ArticleExiste(g_) ? "fin annoncee" : "fin tardive");
  });
  table_->Free();
  table_ = nullptr;
  EXPECT_EQ(evenements, (std::vector<std::string>{"fin annoncee"}));
  EXPECT_FALSE(liste->ArticleExiste(g_));
  EXPECT_TRUE(liste->GetListeFils(g_, true, false).empty());
  EXPECT_EQ(liste->GetNumeroPere(h_), 0u);
  EXPECT_EQ(liste->GetIndexTri(), nullptr);
  EXPECT_FALSE(liste->GetSurChangementColonnes());
}

// The typed accessors: the article objects, the absent-article modes, the
// enumeration, the typed sort order, new articles' defaults.
TEST_F(TableInsolite, AccesTypes) {
  table_->Configurer(u"Ascendant"_qs, u"Pliable"_qs, u"Ouvert"_qs, u"Classement"_qs, u"Montre"_qs);
  Remplir();
  TArticle<TLigneInsolite>* article = nullptr;
  ASSERT_TRUE(table_->TryGetArticle(h_, article));
  EXPECT_EQ(article->FContenu.Libelle, u"H"_qs);
  EXPECT_EQ(article->FNumero, h_);
  EXPECT_FALSE(table_->TryGetArticle(999, article));
  EXPECT_EQ(article, nullptr);
  EXPECT_EQ(table_->GetArticle(999, TCustomXi::cModeNil), nullptr);
  EXPECT_THROW(table_->GetArticle(999, TCustomXi::cModeException), EExceptionArticleInexistant);
  ASSERT_NE(table_->GetArticle(999, TCustomXi::cModeDefaut), nullptr);
  EXPECT_EQ(table_->GetArticle(999, TCustomXi::cModeDefaut)->FNumero, 0u);

  std::vector<Cardinal> numeros;
  for (auto e = table_->GetEnumerateur(); e.MoveNext();) {
    EXPECT_EQ(e.Article()->FNumero, e.Numero());
    numeros.push_back(e.Numero());
  }
  EXPECT_EQ(numeros, (std::vector<Cardinal>{z_, g_, h_, h1_, g1_}));

  TIndexComparaison<TLigneInsolite>* ordre = table_->ComparaisonCourante();
  ASSERT_NE(ordre, nullptr);
  TLigneInsolite lue;
  EXPECT_EQ(ordre->LireArticle(1, lue), g_);
  EXPECT_EQ(lue.Libelle, u"G"_qs);

  // A record prepared for a new article holds the table's defaults; a
  // deleted article reads as absent, with the default article's record.
  TLigneInsolite nouveau;
  table_->InitialiserContenu(&nouveau);
  EXPECT_EQ(nouveau.Libelle, u"nouveau"_qs);
  const Cardinal n = table_->AjouterArticle(nouveau);
  table_->SupprimerArticles(std::vector<Cardinal>{n});
  EXPECT_FALSE(table_->TryLireArticle(n, lue));
  EXPECT_TRUE(lue.Libelle.isEmpty());

  // A typed updater and calculator built on named fields order and hide as
  // the table's own do.
  IPtr<IChampTri> tri = table_->CreerChampTriAvecParente(
      u"Classement"_qs, u"Ascendant"_qs,
      [](const TLigneInsolite& a, const TLigneInsolite& b) { return -QString::compare(a.Libelle, b.Libelle); });
  IPtr<IMajChampBool> calcul =
      table_->CreerCalculChampBoolAvecParente(u"Montre"_qs, u"Ascendant"_qs, [](Cardinal) { return true; });
  calcul->Recalculer();
  tri->TrierEtNumeroter();
  EXPECT_EQ(Lignes(), (QStringList{u"z"_qs, u"G"_qs, u"g1"_qs, u"H"_qs, u"h1"_qs}));
}

}  // namespace
}  // namespace orvane
