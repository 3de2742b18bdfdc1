/*
 * Exercises a tree table whose nodes are numbered records, with 0 standing for the root, both
 * through its tree interface and directly on the table object. The first group of tests shares a
 * fixture that builds one small named tree and translates between names and numbers, so
 * expectations read as strings such as "A1 A2 A3". The later tests create a table of their own and
 * free it at the end, to watch object lifetimes, hook notifications and check rules. Two of them
 * grow random trees and compare the table with a plain model held in maps. Event handlers are
 * lambdas set on the table's fields, and they log into locals that the test compares afterwards.
 */
#include "tables/table_affichage_arbre.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace orvane {
namespace {

using Numeros = std::vector<Cardinal>;

// Starts from the table's own defaults and overrides the box type and its state, so a test node
// differs from a default one in nothing else. The caption is decoded as UTF-8.
TypeTreeNode Noeud(const char* caption, TypeNodeCheck coche = TypeNodeCheck::ncNone, bool checked = false) {
  TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(QString::fromUtf8(caption));
  n.CheckType = coche;
  n.Checked = checked;
  return n;
}

// A small tree, by name: A {A1, A2, A3}, B, C {C1 {C11}}; reached through
// the table's interface.
class ArbreTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the tree is built, so the refreshes caused by building are counted too. Tests
    // therefore compare against a count saved beforehand, not against a fixed number.
    t_->FSurRafraichissement = [this] { ++rafraichissements_; };
    Construire();
  }
  // Empties the table and builds the tree again.
  void SetUp0() {
    // Empties the same table instead of creating a new one, so event handlers set by a test stay
    // in place. Both name maps must be cleared with it, since the old numbers no longer belong to
    // any node.
    i_->Vider();
    EXPECT_EQ(i_->NombreNoeuds(), 0);
    n_.clear();
    nom_.clear();
    Construire();
  }
  // Parents come before their children because Ajouter looks the parent up with at(), which throws
  // on a name not yet added. Each node is appended as last child, so siblings end up in the order
  // of these calls.
  void Construire() {
    Ajouter("A", "");
    Ajouter("B", "");
    Ajouter("C", "");
    Ajouter("A1", "A");
    Ajouter("A2", "A");
    Ajouter("A3", "A");
    Ajouter("C1", "C");
    Ajouter("C11", "C1");
  }
  void TearDown() override {
    // The interface reference is released before the table behind it is freed.
    i_ = nullptr;
    t_->Free();
  }
  // Adds a node as last child of the named parent, where an empty parent name means the root. A
  // record passed without a caption is replaced by a plain node captioned with the name. The maps
  // are filled after the table returns, so a handler that runs during the addition cannot yet
  // translate the new number: Nom would throw.
  Cardinal Ajouter(const std::string& nom, const std::string& pere, TypeTreeNode noeud = {}) {
    if (noeud.Caption.isEmpty()) noeud = Noeud(nom.c_str());
    const Cardinal n = i_->AjouterNoeud(pere.empty() ? 0 : n_.at(pere), piDernierFils, noeud);
    n_[nom] = n;
    nom_[n] = nom;
    return n;
  }
  // Zero is printed as "0", which covers both the root and the "no such node" answer. Another
  // number that was never registered throws, so an unexpected node fails the test loudly.
  std::string Nom(Cardinal n) const { return n == 0 ? "0" : nom_.at(n); }
  std::string Noms(const TypeListeNumerosNoeuds& numeros) const {
    std::string s;
    for (const Cardinal n : numeros) s += (s.empty() ? "" : " ") + Nom(n);
    return s;
  }
  // The root's list comes from GetRacine, the others from the node's record, so both places where
  // child lists live can be checked in the same form.
  std::string Fils(const std::string& pere) const {
    return Noms(pere.empty() ? i_->GetRacine().NumerosFils : t_->LireArticle(n_.at(pere)).NumerosFils);
  }
  // Walks the displayed lines from 1 up to and including NombreLignes, as line numbers are
  // 1-based.
  std::string Lignes() const {
    std::string s;
    for (int32_t l = 1; l <= i_->NombreLignes(); ++l) s += (l > 1 ? " " : "") + Nom(i_->LigneEnNumero(l));
    return s;
  }
  TypeTreeNode Lire(const std::string& nom) const { return t_->LireArticle(n_.at(nom)); }

  // Must stay declared before i_, whose initialiser calls it: members are initialised in
  // declaration order.
  TTableAffTreeList* t_ = Creer<TTableAffTreeList>();
  IPtr<ITreeTabAffList> i_ = t_->InterfaceArbre();
  // Entries of deleted nodes are not removed here, and operator[] on a name never added inserts 0,
  // which the table takes for the root. Use at() where a misspelt name must fail.
  std::map<std::string, Cardinal> n_;
  std::map<Cardinal, std::string> nom_;
  int rafraichissements_ = 0;
};

TEST_F(ArbreTable, LectureEtNavigation) {
  struct Cas {
    const char* operation;
    const char* noeud;
    std::string attendu;
  };
  // Turns a case's node name into a number: "0" is the root, and a name missing from the map, such
  // as "inconnu", becomes 999, used throughout as a number no node has.
  const auto numero = [&](const char* nom) { return std::string(nom) == "0" ? 0u : n_.count(nom) ? n_.at(nom) : 999u; };
  // Each operation is reduced to a string, names for nodes and digits for counts, so one table of
  // cases can cover them side by side.
  const std::map<std::string, std::function<std::string(Cardinal)>> operations = {
      {"PremierFils", [&](Cardinal n) { return Nom(i_->PremierFils(n)); }},
      {"DernierFils", [&](Cardinal n) { return Nom(i_->DernierFils(n)); }},
      {"FrereSuivant", [&](Cardinal n) { return Nom(i_->FrereSuivant(n)); }},
      {"FrerePrecedent", [&](Cardinal n) { return Nom(i_->FrerePrecedent(n)); }},
      {"NumeroPereNoeud", [&](Cardinal n) { return Nom(i_->NumeroPereNoeud(n)); }},
      {"IndexDansPere", [&](Cardinal n) { return std::to_string(i_->IndexDansPere(n)); }},
      {"NombreFils", [&](Cardinal n) { return std::to_string(i_->NombreFils(n)); }},
      {"Profondeur", [&](Cardinal n) { return std::to_string(i_->Profondeur(n)); }},
  };
  // Profondeur counts the root as 1, so C11 under C1 under C gives 4, and an unknown number falls
  // back to 1. IndexDansPere is zero-based, A3 being at 2, yet a top-level node gives -1 exactly
  // like an unknown one. The navigation calls answer 0 when there is nothing to return.
  const Cas cas[] = {
      {"PremierFils", "0", "A"},           {"PremierFils", "A", "A1"},       {"PremierFils", "B", "0"},
      {"PremierFils", "inconnu", "0"},     {"DernierFils", "0", "C"},        {"DernierFils", "A", "A3"},
      {"FrereSuivant", "A1", "A2"},        {"FrereSuivant", "A3", "0"},      {"FrereSuivant", "C", "0"},
      {"FrereSuivant", "0", "0"},          {"FrerePrecedent", "A2", "A1"},   {"FrerePrecedent", "A", "0"},
      {"FrerePrecedent", "B", "A"},        {"NumeroPereNoeud", "C11", "C1"}, {"NumeroPereNoeud", "A", "0"},
      {"NumeroPereNoeud", "inconnu", "0"}, {"IndexDansPere", "A3", "2"},     {"IndexDansPere", "A", "-1"},
      {"IndexDansPere", "inconnu", "-1"},  {"NombreFils", "0", "3"},         {"NombreFils", "A", "3"},
      {"NombreFils", "inconnu", "0"},      {"Profondeur", "0", "1"},         {"Profondeur", "A", "2"},
      {"Profondeur", "C11", "4"},          {"Profondeur", "inconnu", "1"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(operations.at(c.operation)(numero(c.noeud)), c.attendu) << c.operation << "(" << c.noeud << ")";

  EXPECT_EQ(Nom(i_->PremierNoeud()), "A");
  EXPECT_EQ(Nom(i_->DernierNoeud()), "C11");
  // Down the last children while they have some.
  const std::vector<Cardinal> derniers = t_->DerniersDescendants().Items();
  // C11 ends the chain and is left out, because it has no child of its own.
  EXPECT_EQ(Noms(TypeListeNumerosNoeuds(derniers.begin(), derniers.end())), "C C1");
  // The root is not counted among the eight.
  EXPECT_EQ(i_->NombreNoeuds(), 8);
  EXPECT_EQ(i_->NumerosNoeuds().size(), 8u);
  // Folded parents: only the top level shows; lines are 1-based.
  EXPECT_EQ(Lignes(), "A B C");
  EXPECT_EQ(i_->NumeroEnLigne(n_["B"]), 2);
  // A1 exists but sits under a folded parent, so its line number is 0.
  EXPECT_EQ(i_->NumeroEnLigne(n_["A1"]), 0);
  EXPECT_EQ(i_->LigneEnNumero(0), 0u);
  EXPECT_EQ(i_->LigneEnNumero(4), 0u);
  bool bas = false, haut = false;
  // The first flag tells whether a sibling follows and the second whether one precedes. A1, first
  // of three, can go down but not up; C11, an only child, can do neither.
  for (const auto& [nom, attenduBas, attenduHaut] : {std::tuple{"A1", true, false},
                                                     {"A2", true, true},
                                                     {"A3", false, true},
                                                     {"B", true, true},
                                                     {"C11", false, false}}) {
    i_->EtatFleches(n_[nom], bas, haut);
    EXPECT_EQ(std::pair(bas, haut), std::pair(attenduBas, attenduHaut)) << nom;
  }
}

TEST_F(ArbreTable, LectureDUnNoeudAbsentEtInterfaces) {
  TypeTreeNode lu;
  EXPECT_TRUE(i_->TryGetNoeud(n_["A2"], lu));
  EXPECT_EQ(lu.Caption, u"A2"_qs);
  // An unknown number makes TryGetNoeud return false, while LireArticle throws for the same
  // number.
  EXPECT_FALSE(i_->TryGetNoeud(999, lu));
  EXPECT_THROW(t_->LireArticle(999), EExceptionArticleInexistant);
  lu.Tag = 7;
  // lu is a local copy, so its new Tag reaches the table through this write.
  i_->EcrireNoeud(n_["A2"], lu);
  EXPECT_EQ(Lire("A2").Tag, 7);
  TypeTreeNode racine = i_->GetRacine();
  racine.IdString = u"racine"_qs;
  // The root is read, changed and written back as a record like the others. The check after it
  // makes sure that doing so keeps its list of top-level nodes.
  i_->SetRacine(racine);
  EXPECT_EQ(t_->GetRacine().IdString, u"racine"_qs);
  EXPECT_EQ(Noms(t_->GetRacine().NumerosFils), "A B C");
  // The list's interface through the tree's, which the list shows.
  EXPECT_EQ(ITreeTabAffList::IID, TGUID::Parse("{412E288C-9A2A-40D9-8A1A-AC17A8AEA31C}"));
  // The query works in both directions: from the tree interface to the list's, and back from the
  // list's to the tree's a few lines below.
  IPtr<IInterfaceurListe> liste = Interroger<IInterfaceurListe>(i_);
  ASSERT_TRUE(liste);
  EXPECT_TRUE(liste->GetEstArbre());
  EXPECT_EQ(liste->GetNumeroPere(n_["C1"]), n_["C"]);
  EXPECT_TRUE(Interroger<ITreeTabAffList>(liste));
  // The table itself answers with its tree interface and its list's interfacer.
  EXPECT_EQ(Interroger<ITreeTabAffList>(static_cast<IInterface*>(t_)).get(), i_.get());
  EXPECT_EQ(Interroger<IInterfaceurListe>(static_cast<IInterface*>(t_)).get(), t_->Interfaceur());
  // A new node's defaults.
  const TypeTreeNode d = TTableAffTreeList::DefaultTreeNode(u"n"_qs);
  EXPECT_TRUE(d.Enabled);
  EXPECT_EQ(d.NombreLignes, 1);
  // -1 stands for belonging to no group; the check rule cases further down use the same value as
  // their default.
  EXPECT_EQ(d.GroupIndex, -1);
  EXPECT_EQ(d.CustomSortIndex, -1);
  EXPECT_EQ(d.ActionDrop, TypeActionDrop{TypeActionDropElement::adMovePos});
  EXPECT_EQ(d.CheckType, TypeNodeCheck::ncNone);
  EXPECT_FALSE(d.Checked);
}

TEST_F(ArbreTable, InsertionAuxQuatrePositions) {
  struct Cas {
    TypePositionInsertion position;
    const char* attendu;
  };
  // X is placed relative to A2. The two child positions do not put it under A2: they mean the
  // first and last place among A2's siblings, hence "X A1 A2 A3" and "A1 A2 A3 X".
  for (const Cas& c : {Cas{piAvant, "A1 X A2 A3"}, Cas{piApres, "A1 A2 X A3"}, Cas{piPremierFils, "X A1 A2 A3"},
                       Cas{piDernierFils, "A1 A2 A3 X"}}) {
    const Cardinal x = i_->AjouterNoeudRelatif(n_["A2"], c.position, Noeud("X"));
    nom_[x] = "X";
    EXPECT_EQ(Fils("A"), c.attendu);
    // Top-level nodes have level 1, so a sibling of A2 has level 2.
    EXPECT_EQ(t_->LireArticle(x).Level, 2);
    EXPECT_EQ(i_->NumeroPereNoeud(x), n_["A"]);
    // Removes X so that the next position starts again from A1 A2 A3.
    i_->SupprimerNoeuds({x});
  }
  // An unknown neighbour is refused and answered with 0, the value that stands for no node.
  EXPECT_EQ(i_->AjouterNoeudRelatif(999, piApres, Noeud("X")), 0u);
  // Beside nothing: no node is added that no list would hold.
  EXPECT_EQ(i_->AjouterNoeud(n_["A"], piAvant, Noeud("X")), 0u);
  EXPECT_EQ(i_->AjouterNoeud(0, piApres, Noeud("X")), 0u);
  // The count is still eight, so the refused additions left no stray record behind.
  EXPECT_EQ(i_->NombreNoeuds(), 8);
  EXPECT_EQ(i_->AjouterNoeudRelatif(0, piApres, Noeud("X")), 0u);
  // Beside a top-level node: at the top level.
  const Cardinal y = i_->AjouterNoeudRelatif(n_["B"], piAvant, Noeud("Y"));
  nom_[y] = "Y";
  EXPECT_EQ(Fils(""), "A Y B C");
  EXPECT_EQ(t_->LireArticle(y).Level, 1);
}

TEST_F(ArbreTable, ActivationALAjoutSousUnParentCoche) {
  // ccDisableCascade on the parent: the child is enabled as the parent's
  // state allows; AjouterNoeudRelatif disables under an unchecked box; the
  // refresh that follows cascades again from a parent with a box.
  struct Cas {
    TypeNodeCheck coche;
    bool checked;
    bool parentActif;
    bool cascade;
    bool attendu;     // the child added under the parent
    bool frereActif;  // the node added beside it
  };
  // Two rows show how the rules differ. Under an unchecked box without the cascade flag,
  // AjouterNoeud leaves the child enabled but AjouterNoeudRelatif disables the sibling. Under a
  // disabled parent with the flag but no box, the child is disabled while the sibling is enabled,
  // as there is no box to consult.
  const Cas cas[] = {
      {TypeNodeCheck::ncNone, false, true, true, true, true},
      {TypeNodeCheck::ncNone, false, false, true, false, true},
      {TypeNodeCheck::ncCheck, true, true, true, true, true},
      {TypeNodeCheck::ncCheck, false, true, true, false, false},
      {TypeNodeCheck::ncCheck, false, true, false, true, false},
      {TypeNodeCheck::ncToggle, true, false, true, false, false},
      {TypeNodeCheck::ncToggle, true, true, false, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.coche) << c.checked << c.parentActif << c.cascade);
    TypeTreeNode p = Noeud("P", c.coche, c.checked);
    p.Enabled = c.parentActif;
    if (c.cascade) p.CheckCtrls.Inclure(TypeChildCheckCtrl::ccDisableCascade);
    const Cardinal pere = i_->AjouterNoeud(0, piDernierFils, p);
    const Cardinal fils = i_->AjouterNoeud(pere, piDernierFils, Noeud("F"));
    // Read before the sibling is added, because that second addition refreshes the tree and may
    // change this state.
    EXPECT_EQ(t_->LireArticle(fils).Enabled, c.attendu);
    EXPECT_EQ(t_->LireArticle(fils).Level, 2);
    const Cardinal frere = i_->AjouterNoeudRelatif(fils, piApres, Noeud("G"));
    EXPECT_EQ(t_->LireArticle(frere).Enabled, c.frereActif);
    // Deleting the parent takes both added children with it, so the next case finds the fixture
    // tree unchanged.
    i_->SupprimerNoeuds({pere});
  }
  EXPECT_EQ(i_->AjouterNoeud(999, piDernierFils, Noeud("X")), 0u);
}

TEST_F(ArbreTable, MiseAJourGroupeeEtRafraichissement) {
  const int avant = rafraichissements_;
  EXPECT_TRUE(i_->DebutMiseAJour());
  // A second start is refused and does not nest: the first FinMiseAJour below closes the batch,
  // and the next one finds nothing to close and returns false.
  EXPECT_FALSE(i_->DebutMiseAJour());
  EXPECT_TRUE(i_->EnMiseAJour());
  Ajouter("D", "");
  i_->DeplacerParmiFreres(n_["D"], -1);
  // An addition and a move have taken place, yet no refresh is reported while the batch is open.
  EXPECT_EQ(rafraichissements_, avant);
  EXPECT_TRUE(i_->FinMiseAJour());
  EXPECT_FALSE(i_->FinMiseAJour());
  // The two changes end in a single refresh.
  EXPECT_EQ(rafraichissements_, avant + 1);
  EXPECT_EQ(Lignes(), "A B D C");
}

TEST_F(ArbreTable, DeploiementEtVisibilite) {
  std::vector<std::string> demandes;
  // Accepts the unfolding of any node except C1, and logs who was asked.
  t_->FSurDeploiementNoeud = [&](Cardinal n, const TypeTreeNode&, bool& accepter) {
    demandes.push_back(Nom(n));
    accepter = Nom(n) != "C1";
  };
  // With true the unfolding goes on into the subtree. C is accepted and shows C1; C1 is refused,
  // so C11 stays hidden and the lines are A B C C1.
  i_->DeployerNoeud(n_["C"], true);
  EXPECT_EQ(Lignes(), "A B C C1");
  // A leaf is never unfolded, nor asked about.
  EXPECT_EQ(demandes, (std::vector<std::string>{"C", "C1"}));
  EXPECT_FALSE(i_->AutoriserDeploiement(n_["B"], Lire("B")));
  // From the parent upwards, stopping at the first that refuses.
  demandes.clear();
  i_->DeployerAscendants(n_["C11"]);
  // C1 refuses, so the climb ends there and C is not asked at all.
  EXPECT_EQ(demandes, (std::vector<std::string>{"C1"}));
  EXPECT_EQ(Lignes(), "A B C C1");
  // Children to load that the handler does not load: stays folded.
  TypeTreeNode paresseux = Noeud("D");
  // HasChildren announces children that are not in the table yet. Such a node can be unfolded like
  // a parent, which gives the handler a chance to add them.
  paresseux.HasChildren = true;
  Ajouter("D", "", paresseux);
  bool changer = false;
  std::vector<Cardinal> selection;
  // The handler accepts D but adds nothing, so the unfolding fails and D stays folded.
  EXPECT_FALSE(t_->Deployer(n_["D"], true, changer, selection));
  EXPECT_FALSE(Lire("D").EstDeploye);
  // A list holding the single number 0 stands for children announced but not loaded.
  EXPECT_EQ(t_->GetListeFils(n_["D"], true, false), (std::vector<Cardinal>{0}));
  i_->SupprimerNoeuds({n_["D"]});
  // With no handler set, unfolding is accepted by default, so the climb from C11 can now open C1.
  t_->FSurDeploiementNoeud = nullptr;
  i_->DeployerNoeud(n_["C"], false);
  i_->DeployerAscendants(n_["C11"]);
  EXPECT_EQ(Lignes(), "A B C C1 C11");
  // Folding asks the collapsing event.
  t_->FSurReploiementNoeud = [](Cardinal, const TypeTreeNode&, bool& accepter) { accepter = false; };
  // The same call asks about folding here, because C is currently unfolded: the node's state
  // decides which of the two events is raised.
  EXPECT_FALSE(i_->AutoriserDeploiement(n_["C"], Lire("C")));
}

TEST_F(ArbreTable, EnfantsChargesAuPremierDeploiement) {
  TypeTreeNode paresseux = Noeud("D");
  paresseux.HasChildren = true;
  Ajouter("D", "", paresseux);
  int chargements = 0;
  // Loads on demand. The first unfolding of D finds its list empty, so the handler adds D1 and D2
  // through the table, since the record it receives is const. The early return on a filled list
  // keeps later questions from adding them again.
  t_->FSurDeploiementNoeud = [&](Cardinal n, const TypeTreeNode& noeud, bool& accepter) {
    // The flag arrives as true, so a handler that does not touch it accepts.
    EXPECT_TRUE(accepter);
    if (!noeud.NumerosFils.empty()) return;
    ++chargements;
    Ajouter("D1", Nom(n));
    Ajouter("D2", Nom(n));
  };
  i_->DeployerNoeud(n_["D"], false);
  EXPECT_EQ(chargements, 1);
  EXPECT_TRUE(Lire("D").EstDeploye);
  EXPECT_EQ(Lignes(), "A B C D D1 D2");
  // Once loaded, the real children replace the lone 0.
  const std::vector<Cardinal> fils = t_->GetListeFils(n_["D"], true, false);
  EXPECT_EQ(Noms(TypeListeNumerosNoeuds(fils.begin(), fils.end())), "D1 D2");
  // Folded and unfolded again: the children are there, nothing is loaded twice.
  bool changer = false;
  std::vector<Cardinal> numeros;
  EXPECT_TRUE(t_->Deployer(n_["D"], false, changer, numeros));
  EXPECT_EQ(Lignes(), "A B C D");
  EXPECT_TRUE(t_->Deployer(n_["D"], true, changer, numeros));
  EXPECT_EQ(chargements, 1);
  EXPECT_EQ(Lignes(), "A B C D D1 D2");
}

// What the handlers change in the node is kept by the unfolding or folding
// that asked them.
TEST_F(ArbreTable, LesChangementsDesQuestionsAuNoeudRestent) {
  // The handler adds a child to the very node being unfolded. The unfolding must go on from the
  // record as it stands after the question: writing back a copy read earlier would drop C2 from
  // C's children.
  t_->FSurDeploiementNoeud = [&](Cardinal n, const TypeTreeNode&, bool&) { Ajouter(Nom(n) + "2", Nom(n)); };
  i_->DeployerNoeud(n_["C"], false);
  EXPECT_EQ(Lignes(), "A B C C1 C2");
  EXPECT_EQ(Noms(Lire("C").NumerosFils), "C1 C2");
  // The same for folding: C3 joins the list during the question. It shows in no line, as C ends up
  // folded, but it must be among C's children.
  t_->FSurReploiementNoeud = [&](Cardinal n, const TypeTreeNode&, bool&) { Ajouter(Nom(n) + "3", Nom(n)); };
  bool changer = false;
  std::vector<Cardinal> numeros;
  EXPECT_TRUE(t_->Deployer(n_["C"], false, changer, numeros));
  EXPECT_EQ(Lignes(), "A B C");
  EXPECT_EQ(Noms(Lire("C").NumerosFils), "C1 C2 C3");
}

TEST_F(ArbreTable, ToutDeployeSeulementQuandChaqueParentLEst) {
  EXPECT_FALSE(t_->ToutEstDeploye());
  i_->DeployerNoeud(n_["A"], false);
  i_->DeployerNoeud(n_["C"], false);
  EXPECT_FALSE(t_->ToutEstDeploye()) << "C1 is still folded";
  // Inside a batch the nodes are read, the lines not being up to date.
  EXPECT_TRUE(i_->DebutMiseAJour());
  // C1 was the last folded parent, so the answer becomes true even before the batch ends.
  i_->DeployerNoeud(n_["C1"], false);
  EXPECT_TRUE(t_->ToutEstDeploye());
  EXPECT_TRUE(i_->FinMiseAJour());
  EXPECT_TRUE(t_->ToutEstDeploye());
  // A node whose children are not loaded yet counts for nothing.
  TypeTreeNode plus = Noeud("D");
  plus.HasChildren = true;
  Ajouter("D", "", plus);
  EXPECT_TRUE(t_->ToutEstDeploye());
  // Unfolding a node that is already unfolded must leave the answer unchanged.
  i_->DeployerNoeud(n_["A"], false);
  EXPECT_TRUE(t_->ToutEstDeploye()) << "already unfolded";
  bool changer = false;
  std::vector<Cardinal> numeros;
  t_->Deployer(n_["C"], false, changer, numeros);
  EXPECT_FALSE(t_->ToutEstDeploye());
  // Only leaves: nothing to unfold.
  i_->SupprimerNoeuds({n_["A"], n_["C"]});
  EXPECT_FALSE(t_->ToutEstDeploye());
}

TEST_F(ArbreTable, ActiverEtTriPersonnalise) {
  TypeTreeNode a2 = Lire("A2");
  // Disabling keeps the lock, whereas enabling through ActiverNoeud also clears it, as the two
  // pairs of checks show.
  a2.LockEnableCheck = true;
  t_->EcrireArticle(n_["A2"], a2);
  i_->ActiverNoeud(n_["A2"], false);
  EXPECT_FALSE(Lire("A2").Enabled);
  EXPECT_TRUE(Lire("A2").LockEnableCheck);
  i_->ActiverNoeud(n_["A2"], true);
  EXPECT_TRUE(Lire("A2").Enabled);
  EXPECT_FALSE(Lire("A2").LockEnableCheck);
  int32_t indice = 3;
  // Gives A1, A2 and A3 the indices 3, 2 and 1, so an ascending sort has to reverse them.
  for (const char* nom : {"A1", "A2", "A3"}) {
    TypeTreeNode n = Lire(nom);
    n.CustomSortIndex = indice--;
    t_->EcrireArticle(n_[nom], n);
  }
  i_->CustomSortNode(n_["A"], true);
  EXPECT_EQ(Fils("A"), "A3 A2 A1");
}

TEST_F(ArbreTable, DeplacementsEtMonteeDescente) {
  struct Cas {
    const char* noeud;
    const char* cible;
    TypeDropKind genre;
    bool accepte;
    const char* racine;
    const char* filsA;
    const char* filsC;
  };
  // dkUp and dkBottom place the node before or after a target that has another parent, and
  // dkInside makes it a child of the target. Within one parent the target's index counts: A1
  // dropped on A3 leaves A2 A3, then goes in at index 2, giving A2 A3 A1 even for dkUp. A3 dropped
  // on A1 goes to index 0, giving A3 A1 A2 even for dkBottom.
  const Cas cas[] = {
      {"B", "A2", TypeDropKind::dkUp, true, "A C", "A1 B A2 A3", "C1"},
      {"B", "A3", TypeDropKind::dkBottom, true, "A C", "A1 A2 A3 B", "C1"},
      {"A1", "C", TypeDropKind::dkInside, true, "A B C", "A2 A3", "C1 A1"},
      {"C1", "A", TypeDropKind::dkUp, true, "C1 A B C", "A1 A2 A3", ""},
      // Within one parent the node takes the target's place, whichever side.
      {"A1", "A3", TypeDropKind::dkUp, true, "A B C", "A2 A3 A1", "C1"},
      {"A3", "A1", TypeDropKind::dkBottom, true, "A B C", "A3 A1 A2", "C1"},
      {"C", "A", TypeDropKind::dkBottom, true, "C A B", "A1 A2 A3", "C1"},
      // Into its own parent: last among its siblings.
      {"A1", "A", TypeDropKind::dkInside, true, "A B C", "A2 A3 A1", "C1"},
      // Into its own subtree, onto itself, or a missing node: refused.
      {"C", "C11", TypeDropKind::dkInside, false, "A B C", "A1 A2 A3", "C1"},
      {"A", "A", TypeDropKind::dkBottom, false, "A B C", "A1 A2 A3", "C1"},
      {"A", "inconnu", TypeDropKind::dkUp, false, "A B C", "A1 A2 A3", "C1"},
  };
  for (const Cas& c : cas) {
    // An accepted case changes the tree, so every case starts from a fresh one.
    SetUp0();
    const Cardinal cible = n_.count(c.cible) ? n_.at(c.cible) : 999u;
    EXPECT_EQ(i_->DeplacerNoeud(n_[c.noeud], cible, c.genre), c.accepte) << c.noeud << " " << c.cible;
    EXPECT_EQ(Fils(""), c.racine) << c.noeud << " " << c.cible;
    EXPECT_EQ(Fils("A"), c.filsA) << c.noeud << " " << c.cible;
    EXPECT_EQ(Fils("C"), c.filsC) << c.noeud << " " << c.cible;
    // Levels follow the new place.
    EXPECT_EQ(Lire(c.noeud).Level, i_->Profondeur(n_[c.noeud]) - 1);
  }
  // Into a node that inserts first; the target unfolds.
  SetUp0();
  TypeTreeNode a = Lire("A");
  // The receiving node decides where an inside drop lands: with this value C11 goes before A1
  // instead of after A3.
  a.IndexDropIn = TypeIndexDropIn::idiInsertFirst;
  t_->EcrireArticle(n_["A"], a);
  EXPECT_TRUE(i_->DeplacerNoeud(n_["C11"], n_["A"], TypeDropKind::dkInside));
  EXPECT_EQ(Fils("A"), "C11 A1 A2 A3");
  EXPECT_TRUE(Lire("A").EstDeploye);
  // C11 was on level 3 under C1.
  EXPECT_EQ(Lire("C11").Level, 2);
  EXPECT_EQ(Fils("C1"), "");

  // The last child moved out of an unfolded parent: the parent is asked
  // and folds; moved inside a folded node whose unfolding is refused.
  SetUp0();
  i_->DeployerNoeud(n_["C1"], false);
  std::vector<std::string> demandes;
  // Leaves the flag untouched, which accepts: C1 folds after losing C11.
  t_->FSurPerteDernierFils = [&](Cardinal n, const TypeTreeNode&, bool&) { demandes.push_back("perte " + Nom(n)); };
  t_->FSurDeploiementNoeud = [&](Cardinal n, const TypeTreeNode&, bool& accepter) {
    demandes.push_back("deploiement " + Nom(n));
    // Refuses to unfold B. The move itself still stands: C11 becomes B's child and stays hidden
    // under it.
    accepter = false;
  };
  EXPECT_TRUE(i_->DeplacerNoeud(n_["C11"], n_["B"], TypeDropKind::dkInside));
  // The order matters: the old parent is asked about its lost child before the new one is asked to
  // unfold.
  EXPECT_EQ(demandes, (std::vector<std::string>{"perte C1", "deploiement B"}));
  EXPECT_FALSE(Lire("C1").EstDeploye);
  EXPECT_FALSE(Lire("B").EstDeploye);
  EXPECT_EQ(Fils("B"), "C11");
  // SetUp0 keeps handlers, so these are taken off before the tree is rebuilt for the moves among
  // siblings.
  t_->FSurPerteDernierFils = nullptr;
  t_->FSurDeploiementNoeud = nullptr;

  SetUp0();
  EXPECT_TRUE(i_->DeplacerParmiFreres(n_["A2"], -1));
  EXPECT_EQ(Fils("A"), "A2 A1 A3");
  // A2 is already first, so moving it up once more returns false.
  EXPECT_FALSE(i_->DeplacerParmiFreres(n_["A2"], -1));
  EXPECT_TRUE(i_->DeplacerParmiFreres(n_["A1"], 1));
  EXPECT_EQ(Fils("A"), "A2 A3 A1");
  // Nothing moves, yet the order is refreshed.
  const int avant = rafraichissements_;
  EXPECT_FALSE(i_->DeplacerParmiFreres(n_["A1"], 1));
  EXPECT_FALSE(i_->DeplacerParmiFreres(n_["A1"], 2));
  // Both refused steps count: one past the end by one place, one by two.
  EXPECT_EQ(rafraichissements_, avant + 2);
  EXPECT_FALSE(i_->DeplacerParmiFreres(999, 1));
  // Top-level nodes are reordered the same way, although their list belongs to the root.
  EXPECT_TRUE(i_->DeplacerParmiFreres(n_["C"], -1));
  EXPECT_EQ(Fils(""), "A C B");
}

TEST_F(ArbreTable, SuppressionAvecDescendantsEtRepliementAuto) {
  i_->DeployerNoeud(n_["C"], true);
  std::vector<std::string> demandes;
  // Receives the full set about to go, with descendants added: a request for C1 arrives as C1 C11.
  t_->FSurSuppressionNoeuds = [&](const std::vector<Cardinal>& numeros, bool& accepter) {
    EXPECT_TRUE(accepter);
    std::string s;
    for (const Cardinal n : numeros) s += Nom(n) + " ";
    demandes.push_back(s);
    // The first request makes the log one entry long and is refused. The second makes it two
    // entries long and passes, as do the later ones.
    accepter = demandes.size() > 1;
  };
  bool replier = false;
  // Raised when a deletion takes a node's last child, to ask whether the emptied node should fold.
  t_->FSurPerteDernierFils = [&](Cardinal n, const TypeTreeNode&, bool& accepter) {
    demandes.push_back("replier " + Nom(n));
    accepter = replier;
  };
  i_->SupprimerNoeuds({n_["C1"]});
  EXPECT_EQ(i_->NombreNoeuds(), 8);
  i_->SupprimerNoeuds({n_["C1"]});
  // The folding question comes after the accepted deletion and not after the refused one.
  EXPECT_EQ(demandes, (std::vector<std::string>{"C1 C11 ", "C1 C11 ", "replier C"}));
  EXPECT_EQ(i_->NombreNoeuds(), 6);
  // C stays marked as unfolded although it has no children left.
  EXPECT_TRUE(Lire("C").EstDeploye);  // the auto-fold event refused
  EXPECT_EQ(Lignes(), "A B C");
  i_->DeployerNoeud(n_["A"], false);
  replier = true;
  // The three children go in one call, and this time the folding of A is accepted.
  i_->SupprimerNoeuds({n_["A1"], n_["A2"], n_["A3"]});
  EXPECT_FALSE(Lire("A").EstDeploye);
  EXPECT_EQ(Fils("A"), "");
  // An unknown number must not get as far as the deletion event, whose handler would throw when it
  // looks up the name.
  i_->SupprimerNoeuds({999});
  EXPECT_EQ(i_->NombreNoeuds(), 3);
}

// An object that tells when it is freed.
class TObjetCompte : public TObject {
 public:
  TObjetCompte(std::string nom, std::vector<std::string>& liberes) : FNom(std::move(nom)), FLiberes(liberes) {}
  ~TObjetCompte() override { FLiberes.push_back(FNom); }

 private:
  std::string FNom;
  // Held by reference and written to from the destructor, so the vector has to outlive the objects
  // the table owns.
  std::vector<std::string>& FLiberes;
};

TEST(ArbreTableObjets, DataLibereAvecSonNoeudDocumentAvecSaDerniereCopie) {
  std::vector<std::string> liberes;
  int documentsLiberes = 0;
  int marque = 0;
  // The document's class lies above the tables: a stand-in pointer with a counting deleter.
  const auto document = [&] {
    // Each call builds a separate shared_ptr owner over the same address, so every node's document
    // is counted once when its last copy goes. The pointer is compared but never dereferenced.
    return TypeDocumentNoeud(std::shared_ptr<THtmlDocument>(reinterpret_cast<THtmlDocument*>(&marque),
                                                            [&](THtmlDocument*) { ++documentsLiberes; }));
  };
  auto* t = Creer<TTableAffTreeList>();
  const auto ajouter = [&](Cardinal pere, const char* nom) {
    TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(QString::fromUtf8(nom), new TObjetCompte(nom, liberes));
    n.HtmlDocument = document();
    return t->AjouterNoeud(pere, piDernierFils, n);
  };
  const Cardinal a = ajouter(0, "A");
  const Cardinal a1 = ajouter(a, "A1");
  ajouter(a1, "A11");
  const Cardinal b = ajouter(0, "B");
  ajouter(0, "C");
  // This copy of A1's record shares ownership of A1's document, which matters for the counts
  // below.
  TypeTreeNode lu = t->LireArticle(a1);
  ASSERT_NE(lu.Data.Comme<TObjetCompte>(), nullptr);
  EXPECT_EQ(lu.HtmlDocument.get(), reinterpret_cast<THtmlDocument*>(&marque));

  // Refused: nothing freed.
  t->FSurSuppressionNoeuds = [](const std::vector<Cardinal>&, bool& accepter) { accepter = false; };
  t->SupprimerNoeuds({a1});
  EXPECT_TRUE(liberes.empty());
  t->FSurSuppressionNoeuds = nullptr;
  // The subtree's objects go with it; the document stays while a copy of the record holds it.
  t->SupprimerNoeuds({a1});
  // Parent first, then its child.
  EXPECT_EQ(liberes, (std::vector<std::string>{"A1", "A11"}));
  // Two documents left the table, but A1's is still held by lu; so far A11's alone has been freed.
  // Clearing lu brings the count to 2.
  EXPECT_EQ(documentsLiberes, 1);
  lu = {};
  EXPECT_EQ(documentsLiberes, 2);
  // Replacing a record's document frees the one it held.
  TypeTreeNode nb = t->LireArticle(b);
  nb.HtmlDocument = {};
  t->EcrireArticle(b, nb);
  nb = {};
  EXPECT_EQ(documentsLiberes, 3);
  t->Vider();
  EXPECT_EQ(liberes, (std::vector<std::string>{"A1", "A11", "A", "B", "C"}));
  // Emptying the table frees the documents of A and C, taking the count from 3 to 5. B's was
  // already freed when its record was replaced.
  EXPECT_EQ(documentsLiberes, 5);
  // The table's end frees what it still holds; one object under two nodes is freed once.
  auto* partage = new TObjetCompte("partage", liberes);
  t->AjouterNoeud(0, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"D"_qs, partage));
  t->AjouterNoeud(0, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"E"_qs, partage));
  t->Free();
  EXPECT_EQ(liberes.back(), "partage");
  EXPECT_EQ(liberes.size(), 6u);
}

TEST(ArbreTableObjets, PlusGrandNombreDImagesAGauche) {
  auto* t = Creer<TTableAffTreeList>();
  TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(u"A"_qs);
  const Cardinal a = t->AjouterNoeud(0, piDernierFils, n);
  // A has no images on the left, so the maximum is 0.
  EXPECT_EQ(t->NombreImagesGaucheMax(), 0);
  n.LeftImageIndex = {1, 2, 3};
  const Cardinal a1 = t->AjouterNoeud(a, piDernierFils, n);  // folded: counted all the same
  n.LeftImageIndex = {4};
  t->AjouterNoeud(0, piDernierFils, n);
  EXPECT_EQ(t->NombreImagesGaucheMax(), 3);
  EXPECT_EQ(t->NiveauMaximum(), 2);
  t->SupprimerNoeuds({a1});
  // The node with three images is gone, so the maximum must come down to the 1 of the remaining
  // node, and the deepest level from 2 to 1. Keeping a running maximum would not do.
  EXPECT_EQ(t->NombreImagesGaucheMax(), 1);
  EXPECT_EQ(t->NiveauMaximum(), 1);
  t->Free();
}

// Tells each addition and each change of a node: the node, its level and
// parent, and for a change its children before and after and whether the
// rest of the record stayed as it was.
class HookNoeuds : public THookXi {
 public:
  HookNoeuds(TCustomXi* xi, std::vector<std::string>& journal) : THookXi(xi), FJournal(journal) {}
  // Called before the node exists in the table, with the record to be added passed untyped.
  // Returning true lets the addition through.
  bool PeutAjouter(Cardinal numero, const void* contenu) override {
    const auto& n = *static_cast<const TypeTreeNode*>(contenu);
    FJournal.push_back("ajout " + std::to_string(numero) + " " + n.Caption.toStdString() + " niveau " +
                       std::to_string(n.Level) + " sous " + std::to_string(n.NumeroPere));
    return true;
  }
  void ApresAjout(Cardinal numero) override { FJournal.push_back("ajouté " + std::to_string(numero)); }
  bool PeutModifier(Cardinal numero, const void* ancien, const void* nouveau) override {
    const auto& a = *static_cast<const TypeTreeNode*>(ancien);
    const auto& n = *static_cast<const TypeTreeNode*>(nouveau);
    // The child list is left out of this comparison because it is the part expected to change. A
    // difference in any field listed here adds " autre" to the entry.
    const bool reste = a.Caption == n.Caption && a.Level == n.Level && a.NumeroPere == n.NumeroPere &&
                       a.ChampTri == n.ChampTri && a.Visible == n.Visible && a.Numeros == n.Numeros &&
                       a.LeftImageIndex == n.LeftImageIndex && a.FontColor == n.FontColor;
    FJournal.push_back("modification " + std::to_string(numero) + " " + Liste(a.NumerosFils) + " -> " +
                       Liste(n.NumerosFils) + (reste ? "" : " autre"));
    return true;
  }
  void ApresModification(Cardinal numero) override { FJournal.push_back("modifié " + std::to_string(numero)); }
  // The hook keeps no state per transaction, so it returns no object and has nothing to do on
  // commit or rollback.
  TObject* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObject*) override {}
  void ValidationTransaction(TObject*) override {}
  // A template because the table's child list and the model's vector are different types, and
  // public because the test formats its expected entries with it. Numbers 3 and 5 give "[3,5]".
  template <class Liste_>
  static std::string Liste(const Liste_& numeros) {
    std::string s;
    for (const Cardinal n : numeros) s += (s.empty() ? "" : ",") + std::to_string(n);
    return "[" + s + "]";
  }

 private:
  std::vector<std::string>& FJournal;
};

// Random trees built by additions at every position, inside a batch: each
// addition tells the hooks the new node (its level and parent), then its
// parent with the children list changed alone; the lists, levels and
// parents are those of a plain model of the tree.
TEST(ArbreTableAjouts, CommeUnModeleEtUnEvenementParEtape) {
  for (const uint32_t graine : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(graine);
    // The seed is fixed and values are reduced with a plain modulo. The output of mt19937 is
    // specified by the standard, unlike that of the library's distributions, so a failing seed
    // gives the same tree everywhere.
    std::mt19937 aleatoire(graine);
    auto* t = Creer<TTableAffTreeList>();
    std::vector<std::string> journal;
    std::vector<std::string> attendu;
    t->AjouterHook(Creer<HookNoeuds>(t, journal));
    // The root is present from the start as number 0 on level 0, so top-level nodes come out on
    // level 1 by the same formula as the rest.
    std::map<Cardinal, Numeros> fils{{0, {}}};
    std::map<Cardinal, Cardinal> peres;
    std::map<Cardinal, int32_t> niveaux{{0, 0}};
    std::vector<Cardinal> noeuds;
    // The whole construction runs inside one batch, so no refresh comes between two additions and
    // the journal holds the events of the additions themselves.
    ASSERT_TRUE(t->DebutMiseAJour());
    for (int32_t etape = 0; etape < 200; ++etape) {
      const std::string caption = "N" + std::to_string(etape);
      // Needs at least one node, or the modulo divides by zero. Its callers test for an empty list
      // first.
      const auto choisir = [&] { return noeuds[aleatoire() % noeuds.size()]; };
      const bool relatif = !noeuds.empty() && aleatoire() % 3 == 0;
      const Cardinal reference = noeuds.empty() || aleatoire() % 4 == 0 ? 0 : choisir();
      const Cardinal voisin = relatif ? choisir() : 0;
      // A relative addition may use any of the four positions. A plain one has no neighbour and
      // would be refused with piAvant or piApres, so 2 or 3 must be the first and last child
      // positions: this relies on the order of the enumerators.
      const auto mode = static_cast<TypePositionInsertion>(relatif ? aleatoire() % 4 : 2 + aleatoire() % 2);
      // For a relative addition the parent is the neighbour's, whichever of the four positions is
      // drawn.
      const Cardinal pere = relatif ? peres[voisin] : reference;
      // A reference into a std::map stays valid when other keys are inserted, which is why liste
      // can still be used after fils[n] is created below.
      Numeros& liste = fils[pere];
      // Works out the index the new node must get, before it is inserted. With a list of 4, 7, 9
      // and neighbour 7, piAvant gives 1, piApres 2, piPremierFils 0 and piDernierFils 3.
      const auto position = [&]() -> size_t {
        const auto ici = std::find(liste.begin(), liste.end(), voisin) - liste.begin();
        switch (mode) {
          case piAvant: return static_cast<size_t>(ici);
          case piApres: return static_cast<size_t>(ici) + 1;
          case piPremierFils: return 0;
          case piDernierFils: break;
        }
        return liste.size();
      }();
      // Copied before the insertion, as the expected entry shows the list both before and after.
      const Numeros avant = liste;
      const TypeTreeNode noeud = TTableAffTreeList::DefaultTreeNode(QString::fromStdString(caption));
      const Cardinal n =
          relatif ? t->AjouterNoeudRelatif(voisin, mode, noeud) : t->AjouterNoeud(reference, mode, noeud);
      ASSERT_NE(n, 0u);
      liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(position), n);
      fils[n] = {};
      peres[n] = pere;
      niveaux[n] = niveaux[pere] + 1;
      noeuds.push_back(n);
      attendu.push_back("ajout " + std::to_string(n) + " " + caption + " niveau " + std::to_string(niveaux[n]) +
                        " sous " + std::to_string(pere));
      attendu.push_back("ajouté " + std::to_string(n));
      // The root's list changes too when a top-level node is added, but no change event is
      // expected for it.
      if (pere != 0) {
        attendu.push_back("modification " + std::to_string(pere) + " " + HookNoeuds::Liste(avant) + " -> " +
                          HookNoeuds::Liste(liste));
        attendu.push_back("modifié " + std::to_string(pere));
      }
    }
    // Compared before the batch is closed, so that whatever the closing refresh does cannot enter
    // the journal.
    EXPECT_EQ(journal, attendu);
    EXPECT_TRUE(t->FinMiseAJour());
    EXPECT_EQ(Numeros(t->GetRacine().NumerosFils.begin(), t->GetRacine().NumerosFils.end()), fils[0]);
    for (const Cardinal n : noeuds) {
      const TypeTreeNode lu = t->LireArticle(n);
      EXPECT_EQ(Numeros(lu.NumerosFils.begin(), lu.NumerosFils.end()), fils[n]) << n;
      EXPECT_EQ(lu.NumeroPere, peres[n]) << n;
      EXPECT_EQ(lu.Level, niveaux[n]) << n;
    }
    t->Free();
  }
}

// Tells each change that shows or hides a node, and whether anything else
// of the record changed with it.
class HookVisibilite : public THookXi {
 public:
  explicit HookVisibilite(TCustomXi* xi) : THookXi(xi) {}
  bool PeutModifier(Cardinal /*numero*/, const void* ancien, const void* nouveau) override {
    const auto& a = *static_cast<const TypeTreeNode*>(ancien);
    const auto& n = *static_cast<const TypeTreeNode*>(nouveau);
    // Changes that leave the visibility alone are let through uncounted.
    if (a.Visible == n.Visible) return true;
    ++Changements;
    const bool reste = a.Caption == n.Caption && a.Level == n.Level && a.NumeroPere == n.NumeroPere &&
                       a.ChampTri == n.ChampTri && a.EstDeploye == n.EstDeploye && a.NumerosFils == n.NumerosFils &&
                       a.Enabled == n.Enabled && a.CustomSortIndex == n.CustomSortIndex;
    // Counts the changes of visibility that came together with another change of the record. The
    // test expects none.
    if (!reste) ++Autres;
    return true;
  }
  TObject* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObject*) override {}
  void ValidationTransaction(TObject*) override {}
  // Public and cumulative: the test reads it after each step and never resets it.
  int32_t Changements = 0;
  int32_t Autres = 0;
};

// Random trees folded and unfolded node by node, by subtrees and all at
// once, inside and outside batches: the lines are those of a plain model
// (depth first, a node shown when every ancestor is unfolded), each node's
// Visible says whether it has a line, and a node shown or hidden is told
// as a change of its visibility alone.
TEST(ArbreTableDeploiements, CommeUnModeleEtLaVisibiliteSeule) {
  for (const uint32_t graine : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(graine);
    std::mt19937 aleatoire(graine);
    auto* t = Creer<TTableAffTreeList>();
    auto* hook = Creer<HookVisibilite>(t);
    t->AjouterHook(hook);
    std::map<Cardinal, Numeros> fils{{0, {}}};
    std::map<Cardinal, bool> deployes;
    std::vector<Cardinal> noeuds;
    ASSERT_TRUE(t->DebutMiseAJour());
    for (int32_t i = 0; i < 150; ++i) {
      const Cardinal pere = noeuds.empty() || aleatoire() % 5 == 0 ? 0 : noeuds[aleatoire() % noeuds.size()];
      const bool premier = aleatoire() % 3 == 0;
      const Cardinal n = t->AjouterNoeud(pere, premier ? piPremierFils : piDernierFils,
                                         TTableAffTreeList::DefaultTreeNode(QString::number(i)));
      ASSERT_NE(n, 0u);
      Numeros& liste = fils[pere];
      liste.insert(premier ? liste.begin() : liste.end(), n);
      fils[n] = {};
      deployes[n] = false;
      noeuds.push_back(n);
    }
    ASSERT_TRUE(t->FinMiseAJour());
    // The model's rule for one node: a leaf never becomes unfolded, whatever is asked.
    const auto deployer = [&](Cardinal n, bool valeur) {
      if (!fils[n].empty()) deployes[n] = valeur;
    };
    // A std::function because the lambda calls itself. It unfolds the whole subtree, as
    // DeployerNoeud does with true.
    const std::function<void(Cardinal)> deployerSousArbre = [&](Cardinal n) {
      deployer(n, true);
      for (const Cardinal f : fils[n]) deployerSousArbre(f);
    };
    // Building the tree may already have told changes of visibility, so the expected count starts
    // from what the hook has seen up to now.
    int32_t changementsAttendus = hook->Changements;
    std::map<Cardinal, bool> visiblesAvant;
    for (const Cardinal n : noeuds) visiblesAvant[n] = t->LireArticle(n).Visible;
    for (int32_t etape = 0; etape < 60; ++etape) {
      // About one step in three groups three operations in a batch; the others do a single one.
      const bool lot = aleatoire() % 3 == 0;
      if (lot) ASSERT_TRUE(t->DebutMiseAJour());
      for (int32_t k = 0; k < (lot ? 3 : 1); ++k) {
        // The node and the value are drawn even when the chosen operation ignores them.
        const Cardinal n = noeuds[aleatoire() % noeuds.size()];
        const bool valeur = aleatoire() % 2 == 0;
        bool changer = false;
        std::vector<Cardinal> numeros;
        // Three draws out of six fall to the default, so folding or unfolding a single node comes
        // up most often.
        switch (aleatoire() % 6) {
          case 0:
            t->ToutDeployer(valeur, changer, numeros);
            for (const Cardinal m : noeuds) deployer(m, valeur);
            break;
          case 1:
            t->DeployerNoeud(n, true);
            deployerSousArbre(n);
            break;
          case 2:
            t->DeployerNoeud(n, false);
            deployer(n, true);
            break;
          default:
            t->Deployer(n, valeur, changer, numeros);
            deployer(n, valeur);
            break;
        }
      }
      if (lot) ASSERT_TRUE(t->FinMiseAJour());
      std::vector<Cardinal> lignes;
      std::map<Cardinal, bool> visibles;
      // Visits every node depth first and passes down whether its children are shown. With A
      // unfolded and A1 folded, A1 has a line but A1's children do not, even if those are unfolded
      // themselves.
      const std::function<void(Cardinal, bool)> parcourir = [&](Cardinal pere, bool montre) {
        for (const Cardinal f : fils[pere]) {
          visibles[f] = montre;
          if (montre) lignes.push_back(f);
          parcourir(f, montre && deployes[f]);
        }
      };
      parcourir(0, true);
      std::vector<Cardinal> lues;
      for (int32_t l = 1; l <= t->NombreLignes(); ++l) lues.push_back(t->LigneEnNumero(l));
      ASSERT_EQ(lues, lignes) << etape;
      for (const Cardinal n : noeuds) {
        const TypeTreeNode lu = t->LireArticle(n);
        ASSERT_EQ(lu.Visible, visibles[n]) << n;
        ASSERT_EQ(lu.EstDeploye, deployes[n]) << n;
        // Compares the states before and after the whole step. A node shown and hidden again
        // within one batch must therefore not be told as a change.
        if (visiblesAvant[n] != visibles[n]) ++changementsAttendus;
      }
      visiblesAvant = visibles;
      EXPECT_EQ(hook->Changements, changementsAttendus) << etape;
    }
    EXPECT_EQ(hook->Autres, 0);
    t->Free();
  }
}

// Check states and their rules: a small tree per case, the node checked
// by the user or by a rule, then the events in order and the states.
struct NoeudCoche {
  const char* nom;
  // Empty for a top-level node. A parent has to stand earlier in the list than its children, as
  // its number is looked up while adding.
  const char* pere;
  TypeNodeCheck type;
  bool checked;
  int32_t groupe = -1;
  TypeChildCheckCtrls ctrls = {};
  // Sets the lock and also starts the node disabled.
  bool verrou = false;
};

struct CasCoche {
  const char* titre;
  std::vector<NoeudCoche> noeuds;
  const char* noeud;
  bool checked;
  TypeCheckContext contexte;
  // "nom+u" checked, told with ccUserAction; "nom-c" unchecked, told with
  // ccConstraints (each change is told with the outer call's context).
  std::string evenements;
  // Names separated by spaces, in the order the case declares its nodes.
  std::string coches;    // the checked nodes afterwards
  std::string inactifs;  // the disabled nodes afterwards
};

TEST(ArbreTableCoches, ReglesEtCascades) {
  constexpr auto R = TypeNodeCheck::ncRadio;
  constexpr auto C = TypeNodeCheck::ncCheck;
  constexpr auto T = TypeNodeCheck::ncToggle;
  constexpr auto N = TypeNodeCheck::ncNone;
  constexpr auto U = TypeCheckContext::ccUserAction;
  constexpr auto K = TypeCheckContext::ccConstraints;
  const TypeChildCheckCtrls lien{TypeChildCheckCtrl::ccCheckedLink};
  const TypeChildCheckCtrls cascade{TypeChildCheckCtrl::ccDisableCascade};
  // The radios carry different group numbers on purpose: checking R2 still unchecks R1, so
  // GroupIndex does not divide radios. X is a check box and stays out of their rule.
  const std::vector<NoeudCoche> radios = {{"P", "", N, false},
                                          {"R1", "P", R, true, 0},
                                          {"R2", "P", R, false, 1},
                                          {"R3", "P", R, false, 2},
                                          {"X", "P", C, false}};
  // No radio is checked. A request to uncheck R2 is told as R2-u, although it was already
  // unchecked, and then the first radio, R1, is checked.
  const std::vector<NoeudCoche> radiosVides = {{"P", "", N, false}, {"R1", "P", R, false}, {"R2", "P", R, false}};
  // G1 and G2 share group 0 although one is a check box and the other a toggle. Unchecking G1
  // would leave the group empty, so its first member, G1 itself, is checked again. H has no group
  // and can be unchecked freely.
  const std::vector<NoeudCoche> groupe = {
      {"P", "", N, false}, {"G1", "P", C, true, 0}, {"G2", "P", T, false, 0}, {"H", "P", C, false}};
  // P links its check with its children's. When the user checks P, C1 is checked first, then GP,
  // then C2: the climb from C1 reaches GP before C2 has its turn. C3 is skipped because it is
  // locked, and D because its parent C1 has no link.
  const std::vector<NoeudCoche> lies = {
      {"GP", "", C, false},  {"P", "GP", C, false, -1, lien},     {"C1", "P", C, false},
      {"C2", "P", T, false}, {"C3", "P", C, false, -1, {}, true}, {"D", "C1", C, false}};
  // P disables its descendants when unchecked, so C1, D, C2 and C3 all go. C1 has no such flag, so
  // unchecking it leaves D enabled. C2 is disabled in both cases because it starts locked.
  const std::vector<NoeudCoche> cascades = {{"P", "", C, true, -1, cascade},
                                            {"C1", "P", C, true},
                                            {"D", "C1", N, false},
                                            {"C2", "P", C, false, -1, {}, true},
                                            {"C3", "P", N, false}};
  // The first two rows produce no event: P has no box to check, and C3 is locked. The context also
  // decides how far a change spreads: P checked by the user reaches its children, while P checked
  // as a constraint changes P alone.
  const CasCoche cas[] = {
      {"sans case", radios, "P", true, U, "", "R1", ""},
      {"verrouillé", lies, "C3", true, U, "", "", "C3"},
      {"radio: les autres décochés", radios, "R2", true, U, "R2+u R1-u", "R2", ""},
      {"radio: jamais décoché", radios, "R1", false, U, "R1-u R1+u", "R1", ""},
      {"radio: le premier quand aucun", radiosVides, "R2", false, U, "R2-u R1+u", "R1", ""},
      {"case hors groupe", radios, "X", true, U, "X+u", "R1 X", ""},
      {"groupe: garde un coché", groupe, "G1", false, U, "G1-u G1+u", "G1", ""},
      {"groupe: un autre coché", groupe, "G2", true, U, "G2+u", "G1 G2", ""},
      {"hors groupe: décoché", groupe, "H", false, U, "H-u", "G1", ""},
      {"lien: vers le bas par l'utilisateur", lies, "P", true, U, "P+u C1+u GP+u C2+u", "GP P C1 C2", "C3"},
      {"lien: pas vers le bas par une règle", lies, "P", true, K, "P+c", "P", "C3"},
      {"lien: vers le haut", lies, "C2", true, K, "C2+c P+c GP+c", "GP P C2", "C3"},
      {"lien: les enfants non liés restent", lies, "C1", true, U, "C1+u P+u GP+u", "GP P C1", "C3"},
      {"cascade: décoché désactive", cascades, "P", false, U, "P-u", "C1", "C1 D C2 C3"},
      {"cascade: seulement sous le noeud qui l'a", cascades, "C1", false, U, "C1-u", "P", "C2"},
  };
  for (const CasCoche& c : cas) {
    SCOPED_TRACE(c.titre);
    auto* t = Creer<TTableAffTreeList>();
    std::map<std::string, Cardinal> n;
    std::map<Cardinal, std::string> nom;
    for (const NoeudCoche& d : c.noeuds) {
      TypeTreeNode noeud = Noeud(d.nom, d.type, d.checked);
      noeud.GroupIndex = d.groupe;
      noeud.CheckCtrls = d.ctrls;
      noeud.LockEnableCheck = d.verrou;
      if (d.verrou) noeud.Enabled = false;
      const Cardinal numero = t->AjouterNoeud(*d.pere ? n.at(d.pere) : 0, piDernierFils, noeud);
      n[d.nom] = numero;
      nom[numero] = d.nom;
    }
    // The states as declared, whatever the refreshes made of them.
    for (const NoeudCoche& d : c.noeuds) {
      TypeTreeNode noeud = t->LireArticle(n.at(d.nom));
      noeud.Checked = d.checked;
      noeud.Enabled = !d.verrou;
      t->EcrireNoeud(n.at(d.nom), noeud);
    }
    std::string evenements;
    // Installed after the tree is prepared, so the events of building it stay out of the log.
    t->FSurCocheNoeud = [&](Cardinal numero, const TypeTreeNode& noeud, TypeCheckContext contexte) {
      // When the event is raised the table already holds the new state, so a handler may read it
      // back.
      EXPECT_EQ(t->LireArticle(numero).Checked, noeud.Checked);
      evenements += (evenements.empty() ? "" : " ") + nom.at(numero) + (noeud.Checked ? "+" : "-") +
                    (contexte == TypeCheckContext::ccUserAction ? "u" : "c");
    };
    t->CocherNoeud(n.at(c.noeud), c.checked, c.contexte);
    EXPECT_EQ(evenements, c.evenements);
    std::string coches, inactifs;
    for (const NoeudCoche& d : c.noeuds) {
      const TypeTreeNode lu = t->LireArticle(n.at(d.nom));
      if (lu.Checked) coches += (coches.empty() ? "" : " ") + std::string(d.nom);
      if (!lu.Enabled) inactifs += (inactifs.empty() ? "" : " ") + std::string(d.nom);
    }
    EXPECT_EQ(coches, c.coches);
    EXPECT_EQ(inactifs, c.inactifs);
    // An unknown number must be ignored: an event for it would throw in the handler's name lookup.
    t->CocherNoeud(999, true, U);
    t->Free();
  }
}

// A refresh of the whole tree applies the rules to every node, depth first,
// as rules: once at the end of a batch, at each addition outside one.
TEST(ArbreTableCoches, ReglesReappliqueesAuRafraichissement) {
  auto* t = Creer<TTableAffTreeList>();
  std::string evenements;
  t->FSurCocheNoeud = [&](Cardinal, const TypeTreeNode& noeud, TypeCheckContext contexte) {
    evenements += (evenements.empty() ? "" : " ") + noeud.Caption.toStdString() + (noeud.Checked ? "+" : "-") +
                  (contexte == TypeCheckContext::ccUserAction ? "u" : "c");
  };
  // Two checked radios: the first one met keeps its mark.
  EXPECT_TRUE(t->DebutMiseAJour());
  const Cardinal r1 = t->AjouterNoeud(0, piDernierFils, Noeud("R1", TypeNodeCheck::ncRadio, true));
  const Cardinal r2 = t->AjouterNoeud(0, piDernierFils, Noeud("R2", TypeNodeCheck::ncRadio, true));
  // The rules wait for the end of the batch, so both radios stay checked until then.
  EXPECT_EQ(evenements, "");
  EXPECT_TRUE(t->FinMiseAJour());
  // The refresh meets R1 first, tells it as checked and unchecks R2; it then meets R2 itself and
  // tells its unchecked state, which is why R2-c appears twice.
  EXPECT_EQ(evenements, "R1+c R2-c R2-c");
  EXPECT_TRUE(t->LireArticle(r1).Checked);
  EXPECT_FALSE(t->LireArticle(r2).Checked);
  // A group of check boxes with none checked: adding one checks the first.
  evenements.clear();
  TypeTreeNode g1 = Noeud("G1", TypeNodeCheck::ncCheck);
  g1.GroupIndex = 3;
  const Cardinal premier = t->AjouterNoeud(0, piDernierFils, g1);
  EXPECT_TRUE(t->LireArticle(premier).Checked);
  // This addition refreshes the whole tree. R1 and R2 are told once each, R2 being already
  // unchecked. G1 is met unchecked, which leaves group 3 with none, so it is checked.
  EXPECT_EQ(evenements, "R1+c R2-c G1-c G1+c");
  t->Free();
}

TEST(ArbreTableCoches, CascadeQuiRendLaMainAuxEnfants) {
  // Unchecked then checked again: the children come back, the locked one stays off.
  auto* t = Creer<TTableAffTreeList>();
  TypeTreeNode p = Noeud("P", TypeNodeCheck::ncToggle, true);
  p.CheckCtrls = {TypeChildCheckCtrl::ccDisableCascade};
  const Cardinal pere = t->AjouterNoeud(0, piDernierFils, p);
  const Cardinal fils = t->AjouterNoeud(pere, piDernierFils, Noeud("F", TypeNodeCheck::ncCheck, true));
  // A grandchild, to see that the cascade goes below the direct children both when disabling and
  // when enabling.
  const Cardinal petit = t->AjouterNoeud(fils, piDernierFils, Noeud("PF"));
  TypeTreeNode v = Noeud("V", TypeNodeCheck::ncCheck);
  // The lock keeps V out when the cascade enables the children again.
  v.LockEnableCheck = true;
  const Cardinal verrou = t->AjouterNoeud(pere, piDernierFils, v);
  t->CocherNoeud(pere, false, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(t->LireArticle(fils).Enabled);
  EXPECT_FALSE(t->LireArticle(petit).Enabled);
  t->CocherNoeud(pere, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(t->LireArticle(fils).Enabled);
  EXPECT_TRUE(t->LireArticle(petit).Enabled);
  EXPECT_FALSE(t->LireArticle(verrou).Enabled);
  t->Free();
}

}  // namespace
}  // namespace orvane
