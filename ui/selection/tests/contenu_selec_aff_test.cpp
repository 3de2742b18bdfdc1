#include "ui/selection/contenu_selec_aff.h"

#include "tables/noeud_arbre_contrat.h"
#include "testing/application_essai.h"
#include "ui/lists/grille/vue_grille.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <array>
#include <memory>
#include <random>
#include <set>

namespace orvane {
namespace {

// Rows: a name (column 0) and a family (column 1); NumeroData is the
// reference the rows of one object share. Sorted by name, or by family.
class TTableFamilles : public TTableAff<TypeTreeNode> {
 public:
  // Rows of one object (NumeroData) are one reference, unless without references.
  explicit TTableFamilles(bool avecReferences = true)
      : TTableAff(u"ChampTri"_qs, u"Visible"_qs, {}, {}, {},
                  avecReferences ? QStringList{u"NumeroData"_qs} : QStringList{}) {}
  int32_t ComparerArticles(const TypeTreeNode& a, const TypeTreeNode& b, int32_t colonne) override {
    if (colonne == 1) return a.Tag - b.Tag;
    return QString::compare(a.Caption, b.Caption);
  }
  QString GetTexteChampStd(Cardinal, const TypeTreeNode& n, int32_t colonne) override {
    return colonne == 0 ? n.Caption : QString::number(n.Tag);
  }
};

class TContenuFamilles : public TContenuSelecAff<TypeTreeNode> {
 public:
  explicit TContenuFamilles(TMethodeSaisieCustom<TypeTreeNode> saisie = {})
      : TContenuSelecAff(new TTableFamilles, std::move(saisie)) {}
  QString TexteSaisi;
  bool Abandon = false;
  bool SaisirArticle(TListeSelec*, TypeModeEditionSelec, int32_t colonne, int32_t&, TypeTreeNode& n) override {
    if (Abandon) return false;
    if (colonne == 0)
      n.Caption = TexteSaisi;
    else
      n.Tag = TexteSaisi.toInt();
    return true;
  }
  void AppliquerEditionCellule(Cardinal numero, const TypeTreeNode& n, int32_t) override {
    TableAff()->EcrireArticle(numero, n);
  }
};

TypeTreeNode Ligne(const QString& nom, int32_t famille, Cardinal reference) {
  TypeTreeNode n{};
  n.Caption = nom;
  n.Tag = famille;
  n.NumeroData = reference;
  return n;
}

struct TypeLigneEssai {
  const char16_t* Nom;
  int32_t Famille;
  Cardinal Reference;
};
// Three rows of object 7 in two families, then objects 8 and 9.
const std::vector<TypeLigneEssai> kLignes{
    {u"Alpha", 1, 7}, {u"Bravo", 2, 7}, {u"Charlie", 1, 8}, {u"Delta", 2, 9}, {u"Echo", 2, 7}};

class ContenuSelecAff : public ::testing::Test {
 protected:
  void SetUp() override { Creer(OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecAvecLigneNouveau)); }
  void Creer(TypeOptionsListeSelec options, TMethodeSaisieCustom<TypeTreeNode> saisie = {},
             const std::vector<TypeLigneEssai>& lignes = kLignes) {
    liste_.reset();
    contenu_ = std::make_unique<TContenuFamilles>(std::move(saisie));
    Remplir(lignes);
    liste_ = std::make_unique<TListeSelec>(nullptr, nullptr);
    liste_->DefinirColonnes({0, 1}, {2, -60});
    liste_->DefinirColonnesEditables({0, 1}, {0, 1});
    liste_->SetContenu(contenu_.get(), options);
  }
  void Remplir(const std::vector<TypeLigneEssai>& lignes) {
    for (const TypeLigneEssai& l : lignes)
      contenu_->TableAff()->AjouterArticle(Ligne(QString::fromUtf16(l.Nom), l.Famille, l.Reference));
    contenu_->TableAff()->MajVisibilitesEtTri();
  }
  int32_t LigneDe(const QString& nom) {
    for (int32_t l = 0; l < liste_->NombreLignes(); ++l)
      if (contenu_->GetTexte(liste_.get(), 0, l) == nom) return l;
    return -1;
  }
  // The names of the checked lines, in line order.
  QStringList Cochees() {
    QStringList noms;
    for (int32_t l = 0; l < liste_->NombreLignes(); ++l)
      if (liste_->GetEtatCoche(l) == cEtatCoche) noms << contenu_->GetTexte(liste_.get(), 0, l);
    return noms;
  }
  QStringList Noms() {
    QStringList noms;
    for (int32_t l = 0; l < liste_->NombreLignes(); ++l) noms << contenu_->GetTexte(liste_.get(), 0, l);
    return noms;
  }

  std::unique_ptr<TContenuFamilles> contenu_;
  std::unique_ptr<TListeSelec> liste_;
};

TEST_F(ContenuSelecAff, LesLignesDUneReferenceSeCochentEnsemble) {
  ASSERT_EQ(Noms(), (QStringList{u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs, u"Delta"_qs, u"Echo"_qs}));
  EXPECT_EQ(contenu_->GetLignesLiees(LigneDe(u"Bravo"_qs)).size(), 3u);
  EXPECT_EQ(contenu_->GetLignesLiees(LigneDe(u"Delta"_qs)), std::vector<int32_t>{LigneDe(u"Delta"_qs)});

  liste_->BasculerCoche(LigneDe(u"Bravo"_qs), 0);
  EXPECT_EQ(Cochees(), (QStringList{u"Alpha"_qs, u"Bravo"_qs, u"Echo"_qs}));
  EXPECT_EQ(contenu_->NumerosCoches().Count(), 3);
  // One object checked among three shown.
  EXPECT_EQ(contenu_->ProcLibelleSelection(), u"1"_qs);
  EXPECT_EQ(contenu_->ProcLibelleExtraction(), u"3"_qs);

  liste_->BasculerCoche(LigneDe(u"Echo"_qs), 0);
  EXPECT_EQ(Cochees(), QStringList());
  EXPECT_TRUE(contenu_->NumerosCoches().IsEmpty());
}

// Marks are kept through the references: a sort change, then a reload
// that renumbers every row.
TEST_F(ContenuSelecAff, LesCochesSurviventAuTriEtAuRechargement) {
  liste_->BasculerCoche(LigneDe(u"Charlie"_qs), 0);
  liste_->BasculerCoche(LigneDe(u"Delta"_qs), 0);
  ASSERT_EQ(Cochees(), (QStringList{u"Charlie"_qs, u"Delta"_qs}));

  contenu_->SurChangementColonnesTri(liste_.get(), 1, -1);
  contenu_->SurChangementTri(liste_.get());
  liste_->Actualiser(true);
  EXPECT_EQ(Noms().mid(0, 2), (QStringList{u"Alpha"_qs, u"Charlie"_qs}));
  EXPECT_EQ(Cochees(), (QStringList{u"Charlie"_qs, u"Delta"_qs}));

  contenu_->TableAff()->Vider();
  Remplir({{u"Zulu", 3, 1}, {u"Delta", 2, 9}, {u"Charlie", 1, 8}});
  liste_->Actualiser(true);
  EXPECT_EQ(Cochees(), (QStringList{u"Charlie"_qs, u"Delta"_qs}));
}

// Check-all with a comparison method: in the sort order, each checked row
// unchecks the rows it refuses, so the last family wins.
TEST_F(ContenuSelecAff, ToutCocherAvecUneMethodeDeComparaison) {
  struct TypeCas {
    bool AvecMethode;
    QStringList Attendues;
  };
  const TypeCas cas[] = {
      {false, {u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs, u"Delta"_qs, u"Echo"_qs}},
      {true, {u"Delta"_qs, u"Echo"_qs}},
  };
  for (const TypeCas& c : cas) {
    SCOPED_TRACE(c.AvecMethode);
    Creer(OptionSelec(cSelecAvecCheck), {},
          {{u"Alpha", 1, 1}, {u"Bravo", 2, 2}, {u"Charlie", 1, 3}, {u"Delta", 2, 4}, {u"Echo", 2, 5}});
    if (c.AvecMethode)
      contenu_->SetMethodeComparaison([](const TypeTreeNode& a, const TypeTreeNode& b) { return a.Tag == b.Tag; });
    EXPECT_EQ(contenu_->GetEtatCocheGenerale(liste_.get()), 0);
    std::vector<int32_t> lignes;
    EXPECT_TRUE(contenu_->GetLignesACocher(liste_.get(), 0, lignes));
    liste_->SetLignesCochees(lignes);
    EXPECT_EQ(Cochees(), c.Attendues);
    if (c.AvecMethode) {
      EXPECT_FALSE(contenu_->SontCompatibles(liste_.get(), LigneDe(u"Alpha"_qs), LigneDe(u"Bravo"_qs)));
      EXPECT_TRUE(contenu_->SontCompatibles(liste_.get(), LigneDe(u"Bravo"_qs), LigneDe(u"Delta"_qs)));
    }
  }
}

// The debug button reaches the table's overview, which opens no window.
TEST_F(ContenuSelecAff, LeBoutonDebugNOuvreRien) {
  ASSERT_TRUE(contenu_->ProcVisualiserTable);
  const qsizetype fenetres = QApplication::topLevelWidgets().size();
  contenu_->ProcVisualiserTable(liste_->ListeChoix());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), fenetres);
}

TEST_F(ContenuSelecAff, UneSelectionInitialeParReferences) {
  contenu_->SetReferencesSelectionInitiale({8, 9});
  liste_->Actualiser(false);
  EXPECT_EQ(Cochees(), (QStringList{u"Charlie"_qs, u"Delta"_qs}));
  EXPECT_TRUE(contenu_->EstValidable(liste_.get(), {}, {}));
}

TEST_F(ContenuSelecAff, EditionDUneCelluleEtDUneLigne) {
  TListeSelec* liste = liste_.get();
  EXPECT_TRUE(contenu_->GetTexte(liste, -1, 0).isEmpty());

  // A cell: stored at once.
  contenu_->TexteSaisi = u"Aurore"_qs;
  int32_t ligne = LigneDe(u"Alpha"_qs);
  EXPECT_TRUE(contenu_->Editer(liste, cEditSelecCellule, 0, ligne));
  EXPECT_EQ(contenu_->TableAff()->LireArticle(contenu_->TableAff()->LigneEnNumero(ligne)).Caption, u"Aurore"_qs);
  // Abandoned: nothing.
  contenu_->Abandon = true;
  EXPECT_FALSE(contenu_->Editer(liste, cEditSelecCellule, 0, ligne));
  contenu_->Abandon = false;

  // A line: the typed values show on the edited line only until stored.
  ligne = LigneDe(u"Bravo"_qs);
  ASSERT_TRUE(contenu_->EditerPlusieurs(liste, cValidationDebut, ligne));
  contenu_->TexteSaisi = u"5"_qs;
  EXPECT_TRUE(contenu_->Editer(liste, cEditSelecLigne, 1, ligne));
  EXPECT_EQ(contenu_->GetTexte(liste, 1, ligne), u"5"_qs);
  EXPECT_EQ(contenu_->GetTexte(liste, 1, LigneDe(u"Charlie"_qs)), u"1"_qs);
  const Cardinal numero = contenu_->TableAff()->LigneEnNumero(ligne);
  EXPECT_EQ(contenu_->TableAff()->LireArticle(numero).Tag, 2);
  EXPECT_TRUE(contenu_->EditerPlusieurs(liste, cValidationOk, ligne));
  EXPECT_EQ(contenu_->TableAff()->LireArticle(numero).Tag, 5);
  EXPECT_EQ(contenu_->Editeur()->NumeroArticleEnEdition(), 0u);

  // A line whose article went meanwhile.
  ligne = liste->NombreLignes() - 1;
  contenu_->TableAff()->SupprimerArticles({numero});
  EXPECT_FALSE(contenu_->Editer(liste, cEditSelecCellule, 0, ligne));
  EXPECT_EQ(contenu_->Editeur()->OnEdit(liste, cEditSelecCellule, 0, ligne, *std::make_unique<TypeTreeNode>()), 0u);
}

TEST_F(ContenuSelecAff, CreationAbandonneeOuValidee) {
  TListeSelec* liste = liste_.get();
  const int32_t avant = contenu_->TableAff()->NombreArticles();
  for (const bool valider : {false, true}) {
    SCOPED_TRACE(valider);
    contenu_->Creer(liste, cValidationDebut);
    EXPECT_EQ(contenu_->Editeur()->NumeroArticleEnEdition(), TEditeurSelecXi<TypeTreeNode>::kNumeroNouvelArticle);
    contenu_->TexteSaisi = u"Foxtrot"_qs;
    int32_t ligne = -1;
    EXPECT_TRUE(contenu_->Editer(liste, cEditSelecNouveau, 0, ligne));
    EXPECT_EQ(contenu_->GetTexte(liste, 0, -1), u"Foxtrot"_qs);
    EXPECT_FALSE(contenu_->EstLectureSeule(liste, 0, -1));
    contenu_->Creer(liste, valider ? cValidationOk : cValidationAbort);
    EXPECT_EQ(contenu_->Editeur()->NumeroArticleEnEdition(), 0u);
    EXPECT_TRUE(contenu_->GetTexte(liste, 0, -1).isEmpty());
    EXPECT_EQ(contenu_->TableAff()->NombreArticles(), avant + (valider ? 1 : 0));
  }
}

TEST_F(ContenuSelecAff, SaisieCustomSansArticle) {
  int32_t appels = 0;
  std::vector<TypeTreeNode> rendus;
  Creer(OptionSelec(cSelecAvecLigneNouveau), [&](std::vector<TypeTreeNode>& contenus, TListeSelec*, const QRect&) {
    ++appels;
    contenus = rendus;
  });
  const int32_t avant = contenu_->TableAff()->NombreArticles();
  int32_t ligne = -1;
  contenu_->Creer(liste_.get(), cValidationDebut);
  EXPECT_FALSE(contenu_->Editer(liste_.get(), cEditSelecNouveau, 0, ligne));
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(contenu_->TableAff()->NombreArticles(), avant);

  rendus = {Ligne(u"Golf"_qs, 4, 10), Ligne(u"Hotel"_qs, 4, 11)};
  EXPECT_FALSE(contenu_->Editer(liste_.get(), cEditSelecNouveau, 0, ligne));
  EXPECT_EQ(contenu_->TableAff()->NombreArticles(), avant + 2);
  EXPECT_EQ(liste_->NombreLignes(), avant + 2);
}

// Rows under two groups (Level 1, unfolded); NumeroData the reference, so
// Alpha and Charlie stand for one object; Checked the initial state.
class TTableGroupes : public TTableAff<TypeTreeNode> {
 public:
  TTableGroupes()
      : TTableAff(u"ChampTri"_qs, u"Visible"_qs, u"NumeroPere"_qs, {}, u"EstDeploye"_qs, {u"NumeroData"_qs}) {}
  int32_t ComparerArticles(const TypeTreeNode& a, const TypeTreeNode& b, int32_t) override {
    return QString::compare(a.Caption, b.Caption);
  }
  QString GetTexteChampStd(Cardinal, const TypeTreeNode& n, int32_t) override { return n.Caption; }
  bool EstDeployable(Cardinal, const TypeTreeNode& n) override { return n.Level == 1; }
};

class TContenuGroupes : public TContenuSelecAff<TypeTreeNode> {
 public:
  TContenuGroupes() : TContenuSelecAff(new TTableGroupes) {}
  TypeEtatCoche GetEtatCocheInitialArticle(TListeSelec*, const TypeTreeNode& n) override {
    return n.Checked ? cEtatCoche : cEtatDecoche;
  }
};

struct TypeGroupesEssai {
  TypeGroupesEssai(bool echoCoche) {
    TTableAff<TypeTreeNode>* table = Contenu.TableAff();
    const auto ajouter = [table](const QString& nom, Cardinal pere, Cardinal reference, bool coche) {
      TypeTreeNode n{};
      n.Caption = nom;
      n.Level = pere == 0 ? 1 : 2;
      n.EstDeploye = true;
      n.NumeroPere = pere;
      n.NumeroData = reference;
      n.Checked = coche;
      return table->AjouterArticle(n);
    };
    const Cardinal g1 = ajouter(u"G1"_qs, 0, 101, false);
    const Cardinal g2 = ajouter(u"G2"_qs, 0, 102, false);
    ajouter(u"Alpha"_qs, g1, 1, false);
    ajouter(u"Bravo"_qs, g1, 2, false);
    ajouter(u"Charlie"_qs, g2, 1, false);
    ajouter(u"Delta"_qs, g2, 3, false);
    ajouter(u"Echo"_qs, g2, 4, echoCoche);
    table->MajVisibilitesEtTri();
    Liste = new TListeSelec(nullptr, nullptr);
    Liste->DefinirColonnes({0}, {120});
    Liste->SetContenu(&Contenu, OptionSelec(cSelecAvecCheck));
    Liste->resize(320, 260);
    Liste->show();
    QCoreApplication::processEvents();
  }
  ~TypeGroupesEssai() { delete Liste; }
  int32_t LigneDe(const QString& nom) {
    for (int32_t l = 0; l < Liste->NombreLignes(); ++l)
      if (Contenu.GetTexte(Liste, 0, l) == nom) return l;
    return -1;
  }
  // A click on the line's check box.
  void Cocher(const QString& nom) {
    const TVueGrille grille = Liste->ListeChoix()->Vue();
    const QRect cellule = grille.CellRect(0, LigneDe(nom) + grille.FixedRows(), false);
    QTest::mouseClick(grille.Widget(), Qt::LeftButton, {}, cellule.center());
  }
  // Each line as "name:state", in line order (states: 0 unchecked, 1 checked,
  // 3 pseudo-checked, 4 pseudo-mixed); a group's as the content gives it
  // from its children.
  std::string Etats() {
    QStringList etats;
    for (int32_t l = 0; l < Liste->NombreLignes(); ++l) {
      const TypeEtatCoche etat =
          Contenu.EstUnCumul(Liste, l) ? Contenu.GetEtatCocheInitial(Liste, l) : Liste->GetEtatCoche(l);
      etats << Contenu.GetTexte(Liste, 0, l) + u":"_qs + QString::number(etat);
    }
    return etats.join(u' ').toStdString();
  }

  TContenuGroupes Contenu;
  TListeSelec* Liste = nullptr;
};

// A group's box gives its state to the shown children and to the rows of
// their references; the group follows its children's current states; an
// unchecked group over children that start mixed sends each back to its
// initial state; check-all then counts the groups as checked.
TEST(ContenuSelecAffGroupes, LaCocheDUnGroupeSePropage) {
  ASSERT_EQ(cEtatPseudoCoche, 3);
  ASSERT_EQ(cEtatPseudoMixte, 4);
  struct TypeCas {
    const char* nom;
    bool echoCoche;
    std::vector<QString> clics;
    std::string etats;
  };
  const TypeCas cas[] = {
      {"un groupe coché: ses lignes et celles de leurs références",
       false,
       {u"G1"_qs},
       "G1:3 Alpha:1 Bravo:1 G2:4 Charlie:1 Delta:0 Echo:0"},
      {"puis décoché", false, {u"G1"_qs, u"G1"_qs}, "G1:0 Alpha:0 Bravo:0 G2:0 Charlie:0 Delta:0 Echo:0"},
      {"un groupe en partie coché se coche en entier",
       false,
       {u"G1"_qs, u"G2"_qs},
       "G1:3 Alpha:1 Bravo:1 G2:3 Charlie:1 Delta:1 Echo:1"},
      {"une ligne décochée rend son groupe mixte",
       false,
       {u"G1"_qs, u"Bravo"_qs},
       "G1:4 Alpha:1 Bravo:0 G2:4 Charlie:1 Delta:0 Echo:0"},
      {"un groupe décoché sur des lignes mixtes au départ: chacune revient à son état initial",
       true,
       {u"Echo"_qs, u"G2"_qs},
       "G1:0 Alpha:0 Bravo:0 G2:4 Charlie:0 Delta:0 Echo:1"},
      {"le même groupe coché ensuite en entier",
       true,
       {u"Echo"_qs, u"G2"_qs, u"G2"_qs},
       "G1:4 Alpha:1 Bravo:0 G2:3 Charlie:1 Delta:1 Echo:1"},
  };
  for (const TypeCas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeGroupesEssai essai(c.echoCoche);
    for (const QString& clic : c.clics) essai.Cocher(clic);
    EXPECT_EQ(essai.Etats(), c.etats);
  }

  TypeGroupesEssai essai(false);
  std::vector<int32_t> lignes;
  ASSERT_TRUE(essai.Contenu.GetLignesACocher(essai.Liste, essai.Contenu.GetEtatCocheGenerale(essai.Liste), lignes));
  essai.Liste->SetLignesCochees(lignes);
  EXPECT_EQ(essai.Contenu.GetEtatCocheGenerale(essai.Liste), 1);
  EXPECT_EQ(essai.Etats(), "G1:3 Alpha:1 Bravo:1 G2:3 Charlie:1 Delta:1 Echo:1");
}

// Rows of kinds (Tag) and objects (NumeroData), some starting checked
// (Checked), some that cannot be checked (Enabled false). Constant: every
// row is given the same Checked and Enabled, and the content says so.
class TContenuGenres : public TContenuSelecAff<TypeTreeNode> {
 public:
  explicit TContenuGenres(bool avecReferences, bool constantes = false)
      : TContenuSelecAff(new TTableFamilles(avecReferences)), Constantes(constantes) {}
  TypeEtatCoche GetEtatCocheInitialArticle(TListeSelec*, const TypeTreeNode& n) override {
    return n.Checked ? cEtatCoche : cEtatDecoche;
  }
  bool EstArticleCochable(const TypeTreeNode& n) override { return n.Enabled; }
  bool QuestionsArticleConstantes() const override { return Constantes; }
  bool Constantes;
};

// Check-all with a comparison method, written plainly over ordered sets:
// the lines it answers and the checked and unchecked articles after it,
// from those before it (mode 0 unchecks all, 1 checks all in line order).
struct TypeCocheAttendue {
  std::vector<int32_t> Lignes;
  std::set<Cardinal> Coches;
  std::set<Cardinal> Decoches;
};
TypeCocheAttendue CocherToutSimplement(TContenuGenres& contenu, uint8_t mode) {
  TTableAff<TypeTreeNode>& table = *contenu.TableAff();
  const auto article = [&table](Cardinal n) { return table.LireArticle(n); };
  const std::vector<Cardinal> cochesAvant = contenu.NumerosCoches().Items();
  const std::vector<Cardinal> decochesAvant = contenu.NumerosDecoches().Items();
  std::set<Cardinal> coches(cochesAvant.begin(), cochesAvant.end());
  std::set<Cardinal> decoches(decochesAvant.begin(), decochesAvant.end());
  std::vector<Cardinal> numeros;
  for (int32_t l = 0; l < table.NombreLignes(); ++l) numeros.push_back(table.LigneEnNumero(l));
  std::set<Cardinal> initiaux;
  for (const Cardinal n : table.XiAff()->NumerosArticles())
    if (article(n).Checked) initiaux.insert(n);
  std::vector<Cardinal> resultat;
  if (mode == 0) {
    for (const Cardinal n : numeros) {
      coches.erase(n);
      decoches.erase(n);
      if (initiaux.contains(n)) decoches.insert(n);
    }
    resultat.assign(coches.begin(), coches.end());
  } else {
    for (const Cardinal n : coches)
      if (article(n).Enabled) resultat.push_back(n);
    std::vector<Cardinal> ordre;
    for (const Cardinal n : numeros)
      if (!coches.contains(n)) ordre.push_back(n);
    for (const Cardinal n : ordre) decoches.erase(n);
    std::vector<Cardinal> enCours;
    for (const Cardinal n : coches)
      if (!decoches.contains(n)) enCours.push_back(n);
    for (const Cardinal n : initiaux)
      if (!decoches.contains(n) && !coches.contains(n)) enCours.push_back(n);
    std::set<Cardinal> retires;
    std::vector<Cardinal> ajoutes;
    int32_t genre = -1;
    for (const Cardinal n : ordre) {
      const TypeTreeNode a = article(n);
      if (!a.Enabled) continue;
      if (ajoutes.empty() || a.Tag != genre) {
        std::vector<Cardinal> gardes;
        for (const Cardinal c : enCours) {
          if (retires.contains(c)) continue;
          if (c == n || article(c).Tag == a.Tag) {
            gardes.push_back(c);
            continue;
          }
          if (!table.IndexRef()) {
            retires.insert(c);
            continue;
          }
          for (const Cardinal m : table.XiAff()->NumerosArticles())
            if (article(m).NumeroData == article(c).NumeroData) retires.insert(m);
        }
        enCours = gardes;
      }
      retires.erase(n);
      enCours.push_back(n);
      ajoutes.push_back(n);
      genre = a.Tag;
    }
    std::erase_if(ajoutes, [&retires](Cardinal n) { return retires.contains(n); });
    for (const Cardinal r : retires) {
      coches.erase(r);
      decoches.erase(r);
      if (initiaux.contains(r)) decoches.insert(r);
    }
    coches.insert(ajoutes.begin(), ajoutes.end());
    std::erase_if(resultat, [&coches](Cardinal n) { return !coches.contains(n); });
    resultat.insert(resultat.end(), ajoutes.begin(), ajoutes.end());
  }
  TypeCocheAttendue attendue{{}, coches, decoches};
  for (const Cardinal n : resultat)
    if (const int32_t l = table.NumeroEnLigne(n); l >= 0) attendue.Lignes.push_back(l);
  return attendue;
}

// The rows into the content's table, the list over it with check boxes.
void Lier(TContenuGenres& contenu, const std::vector<TypeTreeNode>& noeuds, TListeSelec& liste) {
  for (const TypeTreeNode& n : noeuds) contenu.TableAff()->AjouterArticle(n);
  contenu.TableAff()->MajVisibilitesEtTri();
  liste.DefinirColonnes({0, 1}, {2, -60});
  liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck));
}

// Check-all (etat as GetLignesACocher takes it, decocher: it unchecks)
// leaves the lines and marks of the plain walk.
void VerifierCommeLeParcoursSimple(TContenuGenres& contenu, TListeSelec& liste, uint8_t etat, bool decocher) {
  const TypeCocheAttendue attendue = CocherToutSimplement(contenu, decocher ? 0 : 1);
  std::vector<int32_t> lignes;
  EXPECT_TRUE(contenu.GetLignesACocher(&liste, etat, lignes));
  EXPECT_EQ(lignes, attendue.Lignes);
  EXPECT_EQ(contenu.NumerosCoches().Items(), std::vector<Cardinal>(attendue.Coches.begin(), attendue.Coches.end()));
  EXPECT_EQ(contenu.NumerosDecoches().Items(),
            std::vector<Cardinal>(attendue.Decoches.begin(), attendue.Decoches.end()));
}

// Random lists of up to 30 rows in up to 4 kinds, rows sharing objects
// (references) or not, some checked at first or by the user beforehand, or
// none: check-all (and uncheck-all) leave the same lines and marks as the
// plain walk. The last lists are long ones of one or two kinds, all checked.
TEST(ContenuSelecAffGenres, ToutCocherCommeLeParcoursSimple) {
  std::mt19937 alea(12);
  for (int32_t essai = 0; essai < 250; ++essai) {
    SCOPED_TRACE(essai);
    const bool longue = essai >= 246;
    const bool avecReferences = !longue && alea() % 2 == 0;
    const bool aucuneCocheAvant = longue || alea() % 3 == 0;
    TContenuGenres contenu(avecReferences);
    contenu.SetMethodeComparaison([](const TypeTreeNode& a, const TypeTreeNode& b) { return a.Tag == b.Tag; });
    const int32_t nombre = longue ? 5000 : 1 + int32_t(alea() % 30);
    const int32_t genres = longue ? 1 + essai % 2 : 1 + int32_t(alea() % 4);
    const int32_t objets = 1 + int32_t(alea() % 40);
    std::vector<TypeTreeNode> noeuds(static_cast<size_t>(nombre));
    for (int32_t i = 0; i < nombre; ++i) {
      TypeTreeNode& n = noeuds[size_t(i)];
      n.Caption = u"L%1"_qs.arg(alea() % 1000, 3, 10, QChar(u'0')) + QString::number(i);
      n.Tag = int32_t(alea() % uint32_t(genres));
      n.NumeroData = 1 + Cardinal(alea() % uint32_t(objets));
      n.Checked = !aucuneCocheAvant && alea() % 4 == 0;
      n.Enabled = alea() % 6 != 0;
    }
    TListeSelec liste(nullptr, nullptr);
    Lier(contenu, noeuds, liste);
    for (int32_t b = aucuneCocheAvant ? 0 : int32_t(alea() % 4); b > 0; --b)
      liste.BasculerCoche(int32_t(alea() % uint32_t(nombre)), 0);
    // 1 unchecks all, 4 checks all; 0 checks all when every line starts
    // unchecked; 2 checks all unless every line starts checked, then unchecks all.
    const uint8_t etat = longue ? 4 : std::array<uint8_t, 4>{0, 1, 2, 4}[alea() % 4];
    bool tousDecoches = true;
    bool tousCoches = true;
    for (const Cardinal n : contenu.TableAff()->XiAff()->NumerosArticles()) {
      tousDecoches = tousDecoches && !contenu.TableAff()->LireArticle(n).Checked;
      tousCoches = tousCoches && contenu.TableAff()->LireArticle(n).Checked;
    }
    if (etat == 0 && !tousDecoches) continue;
    VerifierCommeLeParcoursSimple(contenu, liste, etat, etat == 1 || (etat == 2 && tousCoches));
  }
}

// Random lists without references in runs of kinds, some rows that cannot
// be checked, the rows that start checked unchecked by the user first, so
// that check-all finds no checked row: it leaves the same lines and marks
// as the plain walk, the rows before the last run unchecked.
TEST(ContenuSelecAffGenres, ToutCocherSansCochesAvantCommeLeParcoursSimple) {
  std::mt19937 alea(31);
  for (int32_t essai = 0; essai < 120; ++essai) {
    SCOPED_TRACE(essai);
    TContenuGenres contenu(false);
    contenu.SetMethodeComparaison([](const TypeTreeNode& a, const TypeTreeNode& b) { return a.Tag == b.Tag; });
    const int32_t nombre = 1 + int32_t(alea() % 60);
    int32_t genre = 0;
    std::vector<TypeTreeNode> noeuds(static_cast<size_t>(nombre));
    for (int32_t i = 0; i < nombre; ++i) {
      if (alea() % 3 == 0) genre = int32_t(alea() % 4);
      TypeTreeNode& n = noeuds[size_t(i)];
      n.Caption = u"L%1"_qs.arg(i, 3, 10, QChar(u'0'));
      n.Tag = genre;
      n.Checked = alea() % 4 == 0;
      n.Enabled = alea() % 5 != 0;
    }
    TListeSelec liste(nullptr, nullptr);
    Lier(contenu, noeuds, liste);
    for (int32_t l = 0; l < nombre; ++l)
      if (liste.GetEtatCoche(l) == cEtatCoche) liste.BasculerCoche(l, 0);
    VerifierCommeLeParcoursSimple(contenu, liste, 4, false);
  }
}

// A content whose per-row questions are constant (asked once per walk),
// with or without the fields its method reads (a field the table does not
// know, or none, meaning the whole record): random lists, with references
// or not, every row checked at first or none, every row checkable or none,
// some checked by the user beforehand; check-all and uncheck-all leave the
// same lines and marks as the plain walk.
TEST(ContenuSelecAffGenres, ToutCocherAvecQuestionsConstantesCommeLeParcoursSimple) {
  const std::array<QStringList, 4> champsLus{QStringList{}, QStringList{u"Tag"_qs},
                                             QStringList{u"Caption"_qs, u"tag"_qs}, QStringList{u"Inconnu"_qs}};
  std::mt19937 alea(47);
  for (int32_t essai = 0; essai < 160; ++essai) {
    SCOPED_TRACE(essai);
    TContenuGenres contenu(alea() % 2 == 0, true);
    contenu.SetMethodeComparaison([](const TypeTreeNode& a, const TypeTreeNode& b) { return a.Tag == b.Tag; },
                                  champsLus[alea() % champsLus.size()]);
    const int32_t nombre = 1 + int32_t(alea() % 40);
    const bool coches = alea() % 3 == 0;
    const bool cochables = alea() % 5 != 0;
    std::vector<TypeTreeNode> noeuds(static_cast<size_t>(nombre));
    for (int32_t i = 0; i < nombre; ++i) {
      TypeTreeNode& n = noeuds[size_t(i)];
      n.Caption = u"L%1"_qs.arg(alea() % 1000, 3, 10, QChar(u'0')) + QString::number(i);
      n.Tag = int32_t(alea() % 3);
      n.NumeroData = 1 + Cardinal(alea() % 12);
      n.Checked = coches;
      n.Enabled = cochables;
    }
    TListeSelec liste(nullptr, nullptr);
    Lier(contenu, noeuds, liste);
    for (int32_t b = int32_t(alea() % 3); b > 0; --b) liste.BasculerCoche(int32_t(alea() % uint32_t(nombre)), 0);
    // 1 unchecks all, 4 checks all; 2 checks all unless every row starts checked.
    const uint8_t etat = std::array<uint8_t, 3>{1, 2, 4}[alea() % 3];
    VerifierCommeLeParcoursSimple(contenu, liste, etat, etat == 1 || (etat == 2 && coches));
  }
}

}  // namespace
}  // namespace orvane
