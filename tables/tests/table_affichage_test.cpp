#include "tables/table_affichage.h"
#include "tables/table_affichage_arbre.h"

#include "tables/tests/contrats/lignes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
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

// Siblings by name in a direction that turns.
class TTableArbreSens : public TXiTableAffListe<TLigneAffEssai> {
 public:
  int32_t Sens = 1;
  int32_t ComparerContenus(const TLigneAffEssai& a, const TLigneAffEssai& b) override {
    return Sens * QString::compare(a.Nom, b.Nom);
  }
};

// Whether c is p or one of p's ancestors through the parent fields (a walk
// that stops at 0 or at an absent number).
bool EstAscendantOuMeme(const TTableArbreSens& table, Cardinal c, Cardinal p) {
  for (; p != 0 && table.ArticleExiste(p); p = table.LireArticle(p).Pere)
    if (p == c) return true;
  return false;
}

// Whether p's chain of parents ends at 0 without an absent number.
bool ChaineComplete(const TTableArbreSens& table, Cardinal p) {
  for (; p != 0; p = table.LireArticle(p).Pere)
    if (!table.ArticleExiste(p)) return false;
  return true;
}

// Random forests changed between rounds (names, the direction, parents
// moved without a cycle, rows added and deleted, changes rolled back) and
// ranked again, then some groups folded and others unfolded, as a list
// asks: the ranks, shown flags and lines follow the plain rule. Ranks: the
// rows by their paths from the root, each step a (name in the direction,
// number) pair, a link to an absent row making a root. Shown: a row without
// a parent, or whose parent exists, is unfolded and shown.
TEST(TableAffichageArbre, TrisEtPliagesAleatoiresSelonLaRegleSimple) {
  std::mt19937 alea(29);
  for (int tour = 0; tour < 10; ++tour) {
    SCOPED_TRACE(tour);
    auto* table = Creer<TTableArbreSens>();
    table->Configurer(u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, u"Rang"_qs, u"Visible"_qs);
    const auto tirer = [&](uint32_t n) { return static_cast<size_t>(alea() % n); };
    const auto nom = [&] { return QString(QChar(u'a' + static_cast<char16_t>(tirer(4)))); };
    // A new row hangs under a row whose chain is complete: no cycle through
    // the number it takes, even a freed one that orphans still name.
    const auto ajouter = [&] {
      const std::vector<Cardinal> numeros = table->NumerosArticles();
      TLigneAffEssai l = Ligne(nom(), 0, 0, true, tirer(2) == 0);
      if (!numeros.empty() && tirer(5) != 0) {
        const Cardinal p = numeros[tirer(static_cast<uint32_t>(numeros.size()))];
        if (ChaineComplete(*table, p)) l.Pere = p;
      }
      table->AjouterArticle(l);
    };
    const auto deplacer = [&](Cardinal c) {
      const std::vector<Cardinal> numeros = table->NumerosArticles();
      const Cardinal p = tirer(4) == 0 ? 0 : numeros[tirer(static_cast<uint32_t>(numeros.size()))];
      // Under a complete chain, c not on it: a number freed later and
      // reused leaves no cycle either.
      if (p != 0 && (!ChaineComplete(*table, p) || EstAscendantOuMeme(*table, c, p))) return;
      TLigneAffEssai l = table->LireArticle(c);
      l.Pere = p;
      table->EcrireArticle(c, l);
    };
    const auto taille = static_cast<int>(20 + tirer(200));
    for (int i = 0; i < taille; ++i) ajouter();
    for (int passe = 0; passe < 8; ++passe) {
      SCOPED_TRACE(passe);
      table->Sens = -table->Sens;
      // Some rounds change only the direction: the siblings' ranges of the
      // last sort are taken up again.
      if (tirer(3) != 0) {
        for (const Cardinal c : table->NumerosArticles()) {
          const size_t t = tirer(12);
          if (t == 0) {
            TLigneAffEssai l = table->LireArticle(c);
            l.Nom = nom();
            table->EcrireArticle(c, l);
          } else if (t == 1) {
            deplacer(c);
          }
        }
        for (size_t k = tirer(4); k > 0; --k) ajouter();
        std::vector<Cardinal> supprimes;
        for (const Cardinal c : table->NumerosArticles())
          if (tirer(25) == 0) supprimes.push_back(c);
        table->SupprimerArticles(supprimes);
        table->DebuterTransaction();
        for (const Cardinal c : table->NumerosArticles())
          if (tirer(6) == 0) deplacer(c);
        ajouter();
        table->SupprimerArticle(table->NumerosArticles().front());
        if (tirer(2) == 0) table->GetMajTri()->TrierEtNumeroter();
        table->Annuler();
      }
      const bool visibiliteDAbord = tirer(2) == 0;
      if (visibiliteDAbord) table->GetCalculVisibilite()->Recalculer();
      table->GetMajTri()->TrierEtNumeroter();
      if (!visibiliteDAbord) table->GetCalculVisibilite()->Recalculer();
      std::vector<Cardinal> plies;
      std::vector<Cardinal> deplies;
      for (const Cardinal c : table->NumerosArticles()) {
        const size_t t = tirer(3);
        if (t == 0) plies.push_back(c);
        if (t == 1) deplies.push_back(c);
      }
      bool changer = false;
      std::vector<Cardinal> selection;
      table->DeployerNumeros(plies, false, changer, selection);
      table->DeployerNumeros(deplies, true, changer, selection);

      const std::vector<Cardinal> numeros = table->NumerosArticles();
      std::map<Cardinal, std::vector<std::pair<QString, Cardinal>>> chemins;
      for (const Cardinal c : numeros) {
        std::vector<std::pair<QString, Cardinal>> etapes;
        for (Cardinal p = c; p != 0 && table->ArticleExiste(p); p = table->LireArticle(p).Pere) {
          etapes.emplace_back(table->LireArticle(p).Nom, p);
          ASSERT_LE(etapes.size(), numeros.size()) << "cycle";
        }
        std::reverse(etapes.begin(), etapes.end());
        chemins[c] = std::move(etapes);
      }
      const auto avant = [&](Cardinal a, Cardinal b) {
        const auto& x = chemins[a];
        const auto& y = chemins[b];
        for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
          if (x[i].second == y[i].second) continue;
          const int r = table->Sens * QString::compare(x[i].first, y[i].first);
          return r != 0 ? r < 0 : x[i].second < y[i].second;
        }
        return x.size() < y.size();
      };
      std::vector<Cardinal> ordre = numeros;
      std::sort(ordre.begin(), ordre.end(), avant);
      std::map<Cardinal, bool> montre;
      std::vector<Cardinal> lignes;
      for (size_t i = 0; i < ordre.size(); ++i) {
        const Cardinal c = ordre[i];
        const TLigneAffEssai l = table->LireArticle(c);
        // Parents come first in the order, except a parent that is absent.
        montre[c] =
            l.Pere == 0 || (table->ArticleExiste(l.Pere) && table->LireArticle(l.Pere).Deploye && montre[l.Pere]);
        ASSERT_EQ(l.Rang, static_cast<int32_t>(i + 1)) << c;
        ASSERT_EQ(l.Visible, montre[c]) << c;
        if (montre[c]) lignes.push_back(c);
      }
      ASSERT_EQ(table->NombreLignes(), static_cast<int32_t>(lignes.size()));
      for (size_t i = 0; i < lignes.size(); ++i) {
        ASSERT_EQ(table->LigneEnNumero(static_cast<int32_t>(i + 1)), lignes[i]) << i;
        ASSERT_EQ(table->NumeroEnLigne(lignes[i]), static_cast<int32_t>(i + 1)) << i;
      }
    }
    table->Free();
  }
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

TEST(OptionsAffichageCumul, InitialiserEtLigneDeCumul) {
  TypeOptionsAffichageCumul o;
  o.FEstUnCumul = true;
  o.FNiveau = 4;
  o.FBoutonsCumul = {bcPlus};
  o.Initialiser();
  TypeOptionsAffichageCumul c;
  c.InitCumulLigne(true, true, 2, 3);
  TypeOptionsAffichageCumul s;
  s.InitCumulLigne(false, false, 1, 2);
  struct Cas {
    const TypeOptionsAffichageCumul& o;
    bool cumul, deploye, propager;
    TypeDessinCumul genre;
    int32_t niveau, niveauMax;
  };
  for (const Cas& k : {Cas{o, false, false, false, dcLigne, 0, 0}, Cas{c, true, true, true, dcLigneCustom, 2, 3},
                       Cas{s, true, false, true, dcLigne, 1, 2}}) {
    EXPECT_EQ(k.o.FEstUnCumul, k.cumul);
    EXPECT_EQ(k.o.FEstDeploye, k.deploye);
    EXPECT_EQ(k.o.FPropagerCoche, k.propager);
    EXPECT_EQ(k.o.FGenreCumul, k.genre);
    EXPECT_EQ(k.o.FNiveau, k.niveau);
    EXPECT_EQ(k.o.FNiveauMax, k.niveauMax);
    EXPECT_FALSE(k.o.FEstSelectionnable);
    EXPECT_TRUE(k.o.FAvecCouleurs);
    EXPECT_EQ(k.o.FCustomColIndex, -1);
    EXPECT_EQ(k.o.FCustomIndentNegatif, 0);
    EXPECT_TRUE(k.o.FBoutonsCumul.empty());
  }
}

// Column 0: the name; 1: the price; 2: the double price, computed on demand;
// -1 (the table's own order): the name. Rows are selectable by their field;
// a masked row is hidden; rows named "N..." are group rows of maximum level 1,
// selectable by their options; rows named "X..." are group rows of level 2
// of 3 with a button.
class TTableSelecEssai : public TTableAff<TLigneSelecEssai> {
 public:
  TTableSelecEssai()
      : TTableAff(u"Rang"_qs, u"Visible"_qs, u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, {u"Groupe"_qs, u"Famille"_qs},
                  [](const TLigneSelecEssai& l) { return l.Selectionnable; }) {}
  int32_t ComparerArticles(const TLigneSelecEssai& a, const TLigneSelecEssai& b, int32_t colonne) override {
    switch (colonne) {
      case 1: return a.Prix - b.Prix;
      case 2: return a.Double - b.Double;
      default: return QString::compare(a.Nom, b.Nom);
    }
  }
  bool Completer(TLigneSelecEssai& l, int32_t colonne) override {
    if (colonne != 2 || l.Calcule) return false;
    ++Completes;
    l.Double = 2 * l.Prix;
    l.Calcule = true;
    return true;
  }
  bool CalculerVisibiliteArticle(const TLigneSelecEssai& l) override { return !l.Masque; }
  void FormatCumulStd(Cardinal numero, const TLigneSelecEssai& l, TypeOptionsAffichageCumul& options) override {
    if (l.Nom.startsWith(u'N')) {
      options.InitCumulLigne(l.Deploye, false, 1, 1);
      options.FEstSelectionnable = true;
    } else if (l.Nom.startsWith(u'X')) {
      options.InitCumulLigne(l.Deploye, true, 2, 3);
      options.FBoutonsCumul = {bcPlus};
    } else {
      TTableAff::FormatCumulStd(numero, l, options);
    }
  }
  QString GetTexteChampStd(Cardinal, const TLigneSelecEssai& l, int32_t) override { return l.Nom; }
  int32_t Completes = 0;
};

TLigneSelecEssai LigneSelec(const QString& nom, int32_t prix, Cardinal groupe, int32_t famille, bool selectionnable,
                            bool masque = false) {
  TLigneSelecEssai l;
  l.Nom = nom;
  l.Prix = prix;
  l.Groupe = groupe;
  l.Famille = famille;
  l.Selectionnable = selectionnable;
  l.Masque = masque;
  return l;
}

// d (30), b (10), c (20, masked), a (10), e (20): a and e share their
// references, b and d share their group but not their family.
class TableSelec : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = table_.AjouterArticle(LigneSelec(u"d"_qs, 30, 1, 1, true));
    b_ = table_.AjouterArticle(LigneSelec(u"b"_qs, 10, 1, 2, false));
    c_ = table_.AjouterArticle(LigneSelec(u"c"_qs, 20, 2, 1, true, true));
    a_ = table_.AjouterArticle(LigneSelec(u"a"_qs, 10, 3, 1, true));
    e_ = table_.AjouterArticle(LigneSelec(u"e"_qs, 20, 3, 1, false));
    table_.MajVisibilitesEtTri();
  }
  QString Ordre() {
    QString noms;
    for (int32_t l = 0; l < table_.NombreLignes(); ++l) noms += table_.LireArticle(table_.LigneEnNumero(l)).Nom;
    return noms;
  }

  TTableSelecEssai table_;
  Cardinal a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0;
};

TEST_F(TableSelec, ColonnesDeTriSensEtEdition) {
  // Ties on the criteria fall to the table's own order (the names), then to
  // article numbers; each criterion in its direction.
  struct Cas {
    std::vector<int32_t> colonnes;
    TypeSensTris sens;
    std::vector<int32_t> gardees;
    const char16_t* ordre;
  };
  const Cas cas[] = {
      {{}, {1, 1}, {}, u"abde"},          {{1}, {1, 1}, {1}, u"abed"},      {{1}, {-1, 1}, {1}, u"deab"},
      {{1, 0}, {1, -1}, {1, 0}, u"baed"}, {{-1, 2}, {-1, 1}, {2}, u"deab"}, {{-1, -1}, {1, 1}, {}, u"abde"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(QString::fromUtf16(k.ordre).toStdString());
    table_.GetInterfaceur()->SetSensTris(k.sens);
    table_.SetColonnesTri(k.colonnes);
    EXPECT_EQ(table_.GetColonnesTri(), k.gardees);
    EXPECT_EQ(Ordre(), QString::fromUtf16(k.ordre));
  }
  // The computed column was completed once on every row, the hidden one too,
  // and written back.
  EXPECT_EQ(table_.Completes, 5);
  EXPECT_EQ(table_.LireArticle(c_).Double, 40);

  // While editing, order and visibility stay as they were.
  table_.SetColonnesTri({1});
  table_.GetInterfaceur()->SetSensTris({1, 1});
  table_.MajTri();
  table_.SetEnEdition(true);
  TLigneSelecEssai l = table_.LireArticle(d_);
  l.Prix = 1;
  l.Masque = true;
  table_.EcrireArticle(d_, l);
  table_.MajVisibilitesEtTri();
  EXPECT_EQ(Ordre(), u"abed"_qs);
  table_.SetEnEdition(false);
  table_.MajVisibilitesEtTri();
  EXPECT_EQ(Ordre(), u"abe"_qs);
}

TEST_F(TableSelec, LignesEtNumeros) {
  // Shown: a b d e (c hidden).
  EXPECT_EQ(table_.LigneEnNumero(0), a_);
  EXPECT_EQ(table_.LigneEnNumero(3), e_);
  for (const int32_t horsLimites : {-1, 4, 99}) EXPECT_EQ(table_.LigneEnNumero(horsLimites), 0u);
  EXPECT_EQ(table_.NumeroEnLigne(c_), -1);
  EXPECT_EQ(table_.NumeroEnLigne(999), -1);
  EXPECT_EQ(table_.NumeroEnLigne(e_), 3);
  // A row out of range names no article (never 0).
  EXPECT_TRUE(table_.LignesEnNumeros({-1, 3, 0, 99, 3}).IsEqual({a_, e_}));
  EXPECT_EQ(table_.NumerosEnLignes({e_, c_, 999, a_, e_}), (std::vector<int32_t>{3, 0, 3}));
  // Rows equal on both reference fields: a and e; b and d differ on the family.
  EXPECT_EQ(table_.NumerosDeMemeRef({e_, 999}), (std::vector<Cardinal>{a_, e_}));
  EXPECT_EQ(table_.NumerosDeMemeRef({b_, d_}), (std::vector<Cardinal>{d_, b_}));
  // Two reference fields: no single reference article.
  EXPECT_EQ(table_.NumeroEnNumeroVrai(a_), 0u);
  EXPECT_TRUE(table_.NumerosEnNumerosVrai({a_, b_}).empty());
  // Rows by the filter; the contents of a row with a column completed.
  EXPECT_TRUE(table_.ArticlesNonSelectionnables().IsEqual({b_, e_}));
  TLigneSelecEssai contenu;
  EXPECT_TRUE(table_.TryGetContenuDeLigne(2, {2}, contenu));
  EXPECT_EQ(contenu.Double, 60);
  EXPECT_FALSE(table_.TryGetContenuDeLigne(9, {2}, contenu));
  EXPECT_TRUE(contenu.Nom.isEmpty());
  // Without a column nothing is read: a cleared record.
  const int32_t avant = table_.Completes;
  EXPECT_TRUE(table_.DoCompleter(a_, {}).Nom.isEmpty());
  EXPECT_EQ(table_.Completes, avant);
}

TEST_F(TableSelec, LignesDeGroupe) {
  // N: a group of maximum level 1, rejected by the filter but selectable by
  // its options; X: level 2 of 3 with a button; G: an unfoldable row, level
  // 1 of 2, selectable by the filter; g1 its member.
  TLigneSelecEssai n = LigneSelec(u"N"_qs, 0, 9, 9, false);
  n.Deployable = true;
  n.Deploye = true;
  TLigneSelecEssai x = LigneSelec(u"X"_qs, 0, 9, 8, false);
  TLigneSelecEssai g = LigneSelec(u"G"_qs, 0, 9, 7, true);
  g.Deployable = true;
  g.Deploye = true;
  const Cardinal nn = table_.AjouterArticle(n);
  const Cardinal nx = table_.AjouterArticle(x);
  const Cardinal ng = table_.AjouterArticle(g);
  TLigneSelecEssai g1 = LigneSelec(u"g1"_qs, 0, 9, 6, true);
  g1.Pere = ng;
  table_.AjouterArticle(g1);
  table_.MajVisibilitesEtTri();

  struct Cas {
    Cardinal numero;
    int32_t niveau, niveauMax;
    bool deploye;
    uint8_t options;
    TypeDessinCumul dessin;
    QString texte;
    size_t boutons;
  };
  const Cas cas[] = {
      {nn, 1, 2, false, ocSelectionnable, dcLigne, u"N"_qs, 0},  // no member: neither unfolded nor unfoldable
      {nx, 2, 3, false, 0, dcLigneCustom, {}, 1},
      {ng, 1, 2, true, ocDeployable | ocSelectionnable, dcLigne, u"G"_qs, 0},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.numero);
    TypeInfoCumul infos;
    ASSERT_TRUE(table_.GetInterfaceur()->GetInfosCumul(k.numero, infos));
    EXPECT_EQ(infos.Level, k.niveau);
    EXPECT_EQ(infos.LevelMax, k.niveauMax);
    EXPECT_EQ(infos.EstDeploye, k.deploye);
    EXPECT_EQ(infos.OptionsCumul, k.options);
    EXPECT_EQ(infos.DessinCumul, k.dessin);
    EXPECT_EQ(infos.Texte, k.texte);
    EXPECT_EQ(infos.BoutonsCumul.size(), k.boutons);
  }
  TypeInfoCumul infos;
  EXPECT_FALSE(table_.GetInterfaceur()->GetInfosCumul(a_, infos));
  EXPECT_FALSE(table_.GetInterfaceur()->GetInfosCumul(999, infos));

  // Folding G through its number hides its member.
  const int32_t lignes = table_.NombreLignes();
  EXPECT_TRUE(table_.EstDeploye(ng));
  EXPECT_TRUE(table_.DeployerNumero(ng, false));
  table_.MajTri();
  EXPECT_EQ(table_.NombreLignes(), lignes - 1);
  EXPECT_FALSE(table_.ToutEstDeploye());
}

TEST_F(TableAff, ReferenceUnique) {
  // One reference field: each row names its reference article.
  TLigneAffEssai l = table_.LireArticle(x_);
  l.Reference = 42;
  table_.EcrireArticle(x_, l);
  l = table_.LireArticle(y_);
  l.Reference = 7;
  table_.EcrireArticle(y_, l);
  EXPECT_EQ(table_.NumeroEnNumeroVrai(x_), 42u);
  EXPECT_EQ(table_.NumerosEnNumerosVrai({x_, y_, 999, x_}), (std::vector<Cardinal>{7, 42}));
  EXPECT_EQ(table_.LigneEnNumeroVrai(1), 42u);
  EXPECT_TRUE(table_.LignesEnNumerosVrais({1, 2, 50}).IsEqual({7, 42}));
  TLigneAffEssai vide;
  table_.RemplirContenuRef(vide, 5);
  EXPECT_EQ(vide.Reference, 5u);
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
  EXPECT_EQ(arbre->Profondeur(petit), 3);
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
  arbre->FSurDeploiementNoeud = [&](Cardinal n, const TypeTreeNode&, bool&) {
    TypeTreeNode charge = noeud(u"chargé");
    arbre->AjouterNoeud(n, piDernierFils, charge);
  };
  arbre->DeployerNoeud(p, false);
  EXPECT_EQ(arbre->NombreFils(p), 1);
  EXPECT_EQ(arbre->NombreLignes(), 7);
  // Deleting "deux" takes its subtree; the refused deletion keeps all.
  arbre->FSurSuppressionNoeuds = [](const std::vector<Cardinal>& n, bool& accepter) { accepter = n.size() != 3; };
  arbre->SupprimerNoeuds({deux});
  EXPECT_EQ(arbre->NombreNoeuds(), 7);
  arbre->FSurSuppressionNoeuds = nullptr;
  arbre->SupprimerNoeuds({aine, petit});
  EXPECT_FALSE(arbre->LireArticle(deux).EstDeploye);  // lost its last child: folded
  arbre->SupprimerNoeuds({deux});
  EXPECT_EQ(arbre->NombreNoeuds(), 4);
  EXPECT_EQ(arbre->GetRacine().NumerosFils, (TypeListeNumerosNoeuds{{un, trois, p}}));
  arbre->Free();
}

}  // namespace
}  // namespace orvane
