// The tree list over its own tree table: nodes, lines and folding by node
// number, the layout lock keeping the selection by node, in-place renaming
// and creation, checks by click and key, selection of nodes under folded
// parents, the title row, and the drag acceptance rules.
#include "ui/lists/panneau/treeview_liste.h"

#include "application/skin/gestion_skin.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/document_html.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// A default node with just its caption set; tests change other fields on the copy before handing
// it to the tree.
TypeTreeNode Noeud(const char16_t* caption) { return TTableAffTreeList::DefaultTreeNode(QString::fromUtf16(caption)); }

// Answers each in-place input as soon as it opens: with that key, after
// typing the text when one is given.
class TReponseSaisie {
 public:
  // The input runs its own event loop inside the call that opens it, so a test cannot answer it
  // after that call. The timer fires within that loop and answers from there; the object must
  // therefore exist before the input is opened.
  TReponseSaisie(Qt::Key touche, std::optional<QString> texte = std::nullopt) {
    FMinuterie.setInterval(1);
    QObject::connect(&FMinuterie, &QTimer::timeout, [touche, texte, this] {
      // Ticks with no input open do nothing, so one object can serve several inputs in a row.
      if (QLineEdit* champ = ChampSaisieEnCours()) {
        ++Saisies;
        // Without a text, the caption offered by the tree is validated or dropped as it stands.
        if (texte) champ->setText(*texte);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
        QCoreApplication::sendEvent(champ, &appui);
      }
    });
    FMinuterie.start();
  }
  // Inputs answered so far. A count that stays the same proves that a refused edit opened nothing.
  int32_t Saisies = 0;

 private:
  QTimer FMinuterie;
};

// "Serveurs" (two servers) and "Clients" (one client), folded.
class ArbreEssai : public ::testing::Test {
 protected:
  // Parents are added before their children because a child needs the number its parent was given.
  // Nothing is unfolded, so five nodes make two lines.
  void SetUp() override {
    arbre_.resize(300, 200);
    arbre_.show();
    serveurs_ = arbre_.AjouterNoeud(0, Noeud(u"Serveurs"));
    clients_ = arbre_.AjouterNoeud(0, Noeud(u"Clients"));
    un_ = arbre_.AjouterNoeud(serveurs_, Noeud(u"Serveur 1"));
    deux_ = arbre_.AjouterNoeud(serveurs_, Noeud(u"Serveur 2"));
    client_ = arbre_.AjouterFils(clients_, 2, Noeud(u"Client"));
  }
  // Keys and clicks are sent to the inner grid, not to the tree control around it.
  QWidget* Grille() { return arbre_.Liste(); }
  // The key is handled before this returns, including any in-place input it opens, so callers can
  // check the result on the next line.
  void Touche(int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
    QKeyEvent appui(QEvent::KeyPress, touche, modificateurs);
    QCoreApplication::sendEvent(Grille(), &appui);
  }
  // Lines count from 1 and follow what is displayed, so the same line can hold another node after
  // a folding or a move.
  QString Texte(int32_t ligne) { return arbre_.GetNoeud(arbre_.LigneEnNumero(ligne)).Caption; }
  // The middle of a node's line, at x (the middle of the line when negative).
  QPoint PointDe(Cardinal numero, int32_t x = -1) {
    const QRect r = arbre_.Liste()->CellRect(0, arbre_.Liste()->RowDeLigne(arbre_.NumeroEnLigne(numero)), true);
    return {x < 0 ? r.center().x() : x, r.center().y()};
  }
  // Where a node's box starts.
  int32_t XCase(Cardinal numero) {
    // The indentation is computed from the node's own display details, so the click position
    // follows its depth in the tree.
    TypeInfoCumul cumul;
    arbre_.Table()->GetInfosCumul(numero, cumul);
    return arbre_.Liste()->LargeurIndentationCumul(cumul);
  }

  TOvTreeviewListe arbre_;
  // 0 stands for the root when given as a parent and for no node when returned, so real nodes
  // never bear it.
  Cardinal serveurs_ = 0, clients_ = 0, un_ = 0, deux_ = 0, client_ = 0;
};

// Follows one tree from its folded start through unfolding by key, by selection and by a refused
// call. The steps share state: each one starts from the folding the previous one left.
TEST_F(ArbreEssai, NoeudsLignesEtDeploiement) {
  EXPECT_EQ(arbre_.NombreNoeuds(), 5);
  EXPECT_EQ(arbre_.NombreLignes(), 2);
  EXPECT_EQ(arbre_.FixedRows(), 0);
  EXPECT_EQ(arbre_.DefaultRowHeight(), 16);
  EXPECT_EQ(arbre_.ScrollBars(), ssVertical);
  EXPECT_TRUE(arbre_.AvecBoutonDeploiement());
  EXPECT_FALSE(arbre_.LibelleExtraction().Visible());
  EXPECT_EQ(arbre_.Liste()->NombreLignes(), 2);
  EXPECT_EQ(Texte(2), u"Clients"_qs);
  EXPECT_EQ(arbre_.GetListeFils(serveurs_), (std::vector<Cardinal>{un_, deux_}));
  EXPECT_EQ(arbre_.GetPere(deux_), serveurs_);
  // An unknown parent is answered with 0 and raises nothing, unlike GetNoeud with an unknown
  // number.
  EXPECT_EQ(arbre_.AjouterNoeud(999, Noeud(u"x")), 0u);
  EXPECT_TRUE(arbre_.EstDescendantDe(deux_, serveurs_));
  EXPECT_FALSE(arbre_.EstDescendantDe(serveurs_, deux_));
  // A node does not count as its own descendant.
  EXPECT_FALSE(arbre_.EstDescendantDe(serveurs_, serveurs_));

  // Right unfolds the selected group; Left folds it again.
  std::vector<std::pair<Cardinal, bool>> deploiements;
  // Both handlers write to the same list, so the order of the two events is checked as well as
  // their number.
  arbre_.OnNodeExpanded = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&) {
    deploiements.push_back({n, true});
  };
  arbre_.OnNodeCollapsed = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&) {
    deploiements.push_back({n, false});
  };
  // The arrow keys act on the selected node, so the group has to be selected first.
  arbre_.SelectionnerNoeud(serveurs_);
  Touche(Qt::Key_Right);
  EXPECT_EQ(arbre_.NombreLignes(), 4);
  EXPECT_EQ(Texte(3), u"Serveur 2"_qs);
  EXPECT_EQ(arbre_.NoeudSelectionne(), serveurs_);
  Touche(Qt::Key_Left);
  EXPECT_EQ(arbre_.NombreLignes(), 2);
  EXPECT_EQ(deploiements, (std::vector<std::pair<Cardinal, bool>>{{serveurs_, true}, {serveurs_, false}}));

  // Showing a hidden node unfolds its parent and selects it.
  std::vector<Cardinal> changes;
  arbre_.OnNodeChange = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&) { changes.push_back(n); };
  arbre_.SelectionnerNoeud(client_);
  EXPECT_EQ(arbre_.NoeudSelectionne(), client_);
  // One change is told, for the node asked for; unfolding its parent on the way adds none.
  EXPECT_EQ(changes, std::vector<Cardinal>{client_});
  TypeTreeNode noeud;
  // Taken after the selection: while its parent was folded this node had no line, hence no point
  // to click.
  const QPoint centre = PointDe(client_);
  EXPECT_EQ(arbre_.NoeudAuPoint(centre.x(), centre.y(), noeud), client_);
  EXPECT_EQ(noeud.Caption, u"Client"_qs);
  // Three lines of 16 pixels are shown here, so a height of 150 falls in the blank area below
  // them.
  EXPECT_EQ(arbre_.NoeudAuPoint(5, 150, noeud), 0u);

  // A refused unfolding leaves the group folded.
  arbre_.OnNodeExpanding = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, bool& accepter) {
    accepter = n != serveurs_;
  };
  arbre_.DeployerNoeud(serveurs_, false);
  EXPECT_FALSE(arbre_.GetNoeud(serveurs_).EstDeploye);
}

// Covers what ModifierNoeud may change, then the layout lock, then deletion. The node added under
// the lock stays in the tree and counts in the totals that follow.
TEST_F(ArbreEssai, ModificationSuppressionEtGelDeLAffichage) {
  TypeTreeNode nouveau = Noeud(u"Tous les serveurs");
  nouveau.Tag = 4;
  nouveau.NumeroPere = 999;  // the tree's own fields are kept
  nouveau.GroupIndex = 3;
  // The node passed has no children listed and a foreign parent, yet the stored one keeps its two
  // children, its place under the root and its group of -1.
  arbre_.ModifierNoeud(serveurs_, nouveau);
  const TypeTreeNode lu = arbre_.GetNoeud(serveurs_);
  EXPECT_EQ(lu.Caption, u"Tous les serveurs"_qs);
  EXPECT_EQ(lu.Tag, 4);
  EXPECT_EQ(lu.NumeroPere, 0u);
  EXPECT_EQ(lu.GroupIndex, -1);
  EXPECT_EQ(lu.NumerosFils.size(), 2u);
  // Reading an unknown number throws, while modifying one is silently ignored.
  EXPECT_THROW(arbre_.GetNoeud(999), EExceptionArticleInexistant);
  // The root and unknown numbers are left alone.
  arbre_.ModifierNoeud(0, nouveau);
  arbre_.ModifierNoeud(999, nouveau);
  EXPECT_EQ(arbre_.NombreNoeuds(), 5);

  // Locked: the selection is kept by node across the changes.
  arbre_.SelectionnerNoeud(clients_);
  // True is answered by the call that takes the lock, false when it is already held. The lock is
  // not counted: the single release further down ends it in spite of the two calls here.
  EXPECT_TRUE(arbre_.BloquerDisposition());
  EXPECT_FALSE(arbre_.BloquerDisposition());
  // Goes straight to the table, which changes at once; the grid keeps its old two lines until the
  // release.
  arbre_.Table()->AjouterNoeud(0, piPremierFils, Noeud(u"Premier"));
  EXPECT_EQ(arbre_.Liste()->NombreLignes(), 2) << "the grid waits for the end of the lock";
  arbre_.DebloquerDisposition();
  EXPECT_EQ(arbre_.NombreLignes(), 3);
  EXPECT_EQ(arbre_.Liste()->NombreLignes(), 3);
  EXPECT_EQ(arbre_.NoeudSelectionne(), clients_);
  EXPECT_EQ(arbre_.NumeroEnLigne(clients_), 3);

  arbre_.SupprimerNoeuds({serveurs_});
  // Six nodes with the one added under the lock, less the group and its two servers.
  EXPECT_EQ(arbre_.NombreNoeuds(), 3);
  EXPECT_EQ(arbre_.NoeudSelectionne(), clients_);
  arbre_.Vider();
  EXPECT_EQ(arbre_.NombreLignes(), 0);
  EXPECT_EQ(arbre_.NoeudSelectionne(), 0u);
}

// Runs renaming through its three ways in: the direct call, F2 and a second click. The handler
// adds a suffix to the text offered, so each validated input leaves a visible trace in the
// caption.
TEST_F(ArbreEssai, RenommageEnPlaceParF2EtSecondClic) {
  // Not editable: nothing starts.
  arbre_.SelectionnerNoeud(clients_);
  EXPECT_FALSE(arbre_.EditerNoeudSelectionne());
  arbre_.SetActiverEdition(true);
  EXPECT_TRUE(arbre_.AvecBoutonCrayon());
  QStringList edites;
  arbre_.OnNodeEdited = [&](TOvTreeviewListe*, Cardinal, const TypeTreeNode& n) { edites << n.Caption; };
  // The text comes by reference, so the handler can change what the input offers as well as refuse
  // the edit.
  arbre_.OnNodeEditing = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, QString& texte, bool& accepter) {
    accepter = n != serveurs_;
    texte += u" (modifié)"_qs;
  };
  // Created before the first edit and kept to the end, as it must answer the F2 input and the one
  // opened by the click.
  TReponseSaisie retour(Qt::Key_Return);
  // F2 renames the selected node: Return validates the text offered.
  Touche(Qt::Key_F2);
  EXPECT_EQ(arbre_.GetNoeud(clients_).Caption, u"Clients (modifié)"_qs);
  EXPECT_EQ(edites, QStringList{u"Clients (modifié)"_qs});
  // Refused by OnNodeEditing: no input.
  arbre_.SelectionnerNoeud(serveurs_);
  // The refusal shows in the result, and the input count stays at the one from F2.
  EXPECT_FALSE(arbre_.EditerNoeudSelectionne());
  EXPECT_EQ(retour.Saisies, 1);

  // A second click on the selected node's caption renames it; a first one only selects.
  QTest::mouseClick(Grille(), Qt::LeftButton, Qt::NoModifier, PointDe(clients_));
  EXPECT_EQ(arbre_.NoeudSelectionne(), clients_);
  // The selection was on the other group, so this click moved it and opened nothing.
  EXPECT_EQ(retour.Saisies, 1);
  QTest::mouseClick(Grille(), Qt::LeftButton, Qt::NoModifier, PointDe(clients_));
  EXPECT_EQ(retour.Saisies, 2);
  // The input starts from the current caption, so the suffix is added a second time.
  EXPECT_EQ(arbre_.GetNoeud(clients_).Caption, u"Clients (modifié) (modifié)"_qs);
}

// Each of the two states must block renaming by itself. A text other than the caption is supplied,
// so an input opened by mistake would also show in the node.
TEST_F(ArbreEssai, NoeudDesactiveOuVerrouilleNonRenomme) {
  arbre_.SetActiverEdition(true);
  TReponseSaisie retour(Qt::Key_Return, u"Autre"_qs);
  for (const bool verrou : {false, true}) {
    TypeTreeNode n = arbre_.GetNoeud(clients_);
    // The one flag drives both fields so that a single obstacle is tested each time: false gives a
    // disabled, unlocked node, true an enabled, locked one.
    n.Enabled = verrou;
    n.LockEnableCheck = verrou;
    arbre_.ModifierNoeud(clients_, n);
    arbre_.SelectionnerNoeud(clients_);
    EXPECT_FALSE(arbre_.EditerNoeudSelectionne()) << verrou;
  }
  EXPECT_EQ(retour.Saisies, 0);
  EXPECT_EQ(arbre_.GetNoeud(clients_).Caption, u"Clients"_qs);
}

// Each part has its own block so that its answering object is destroyed before the next one
// starts; two alive together would compete for the same input.
TEST_F(ArbreEssai, CreationSansSelectionPuisEchapOuRetour) {
  arbre_.SetActiverEdition(true);
  arbre_.SetActiverCreation(true);
  EXPECT_TRUE(arbre_.AvecBoutonPlus());
  {
    // Left with Escape: the new node goes again.
    TReponseSaisie echap(Qt::Key_Escape, u"Abandonné"_qs);
    // Returns once the input is closed, so the node made for it is already gone in the checks
    // below.
    arbre_.CreerNoeud();
    EXPECT_EQ(echap.Saisies, 1);
    EXPECT_EQ(arbre_.NombreNoeuds(), 5);
    EXPECT_EQ(arbre_.NombreLignes(), 2);
    EXPECT_EQ(Texte(1), u"Serveurs"_qs);
  }
  {
    // Validated: first at the top level, its line selected.
    TReponseSaisie retour(Qt::Key_Return, u"Nouveau"_qs);
    // The keypad modifier is sent with the key, as for a press on the numeric pad.
    Touche(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(retour.Saisies, 1);
    EXPECT_EQ(arbre_.NombreNoeuds(), 6);
    EXPECT_EQ(Texte(1), u"Nouveau"_qs);
    EXPECT_EQ(arbre_.Liste()->GetLigneSelectionnee(1), 1);
  }
  {
    // Under the selected node: its first child, the parent unfolded.
    arbre_.SelectionnerNoeud(clients_);
    TReponseSaisie retour(Qt::Key_Return, u"Client 0"_qs);
    arbre_.CreerNoeud();
    // The children come in display order, so the first entry is the new node, placed before the
    // existing "Client".
    const std::vector<Cardinal> fils = arbre_.GetListeFils(clients_);
    // A fatal check, since the lines below index into the list.
    ASSERT_EQ(fils.size(), 2u);
    EXPECT_EQ(arbre_.GetNoeud(fils[0]).Caption, u"Client 0"_qs);
    // The selection moves from the parent to the new child.
    EXPECT_EQ(arbre_.NoeudSelectionne(), fils[0]);
  }
}

// The boxes are prepared through the table first, then worked through the control. The events
// gathered on the way are compared once at the end, so each step must keep its place in the order.
TEST_F(ArbreEssai, CochesAuClicALaToucheEspaceEtParModification) {
  // Under "Serveurs": two radios; "Client" a check box.
  arbre_.DeployerNoeud(serveurs_, false);
  // Both groups are unfolded because a click needs a displayed line.
  arbre_.DeployerNoeud(clients_, false);
  for (const Cardinal n : {un_, deux_}) {
    TypeTreeNode r = arbre_.GetNoeud(n);
    r.CheckType = TypeNodeCheck::ncRadio;
    arbre_.Table()->EcrireNoeud(n, r);
  }
  // Done before the handler is installed, so this first check does not appear in the gathered
  // events.
  arbre_.Table()->CocherNoeud(un_, true, TypeCheckContext::ccConstraints);
  TypeTreeNode c = arbre_.GetNoeud(client_);
  c.CheckType = TypeNodeCheck::ncCheck;
  c.Checked = true;
  arbre_.Table()->EcrireNoeud(client_, c);

  QStringList evenements;
  // The caption is read from the tree, the new state from the node passed to the handler.
  arbre_.OnNodeChecked = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode& noeud, TypeCheckContext contexte) {
    evenements << u"%1 %2 %3"_qs.arg(arbre_.GetNoeud(n).Caption)
                      .arg(noeud.Checked ? u"true"_qs : u"false"_qs)
                      .arg(contexte == TypeCheckContext::ccUserAction ? u"user"_qs : u"contrainte"_qs);
  };
  // Eight pixels past the start of the box puts the click inside it; the middle of the line would
  // hit the caption instead.
  const auto cliquerCase = [&](Cardinal n) {
    QTest::mouseClick(Grille(), Qt::LeftButton, Qt::NoModifier, PointDe(n, XCase(n) + 8));
  };
  // A checked box without group: unchecked by the user.
  cliquerCase(client_);
  EXPECT_FALSE(arbre_.GetNoeud(client_).Checked);
  // A checked radio stays checked; another radio takes the check from its sibling.
  cliquerCase(un_);
  EXPECT_TRUE(arbre_.GetNoeud(un_).Checked);
  cliquerCase(deux_);
  EXPECT_TRUE(arbre_.GetNoeud(deux_).Checked);
  // One click gives two events, the new radio checked and then its sibling unchecked, both marked
  // as the user's.
  EXPECT_FALSE(arbre_.GetNoeud(un_).Checked);
  // Refused by OnNodeChecking: nothing changes.
  arbre_.OnNodeChecking = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, bool& accepter) {
    accepter = n != client_;
  };
  cliquerCase(client_);
  EXPECT_FALSE(arbre_.GetNoeud(client_).Checked);
  // Space toggles the selected node; a caption click does not.
  arbre_.SelectionnerNoeud(client_);
  Touche(Qt::Key_Space);
  EXPECT_TRUE(arbre_.GetNoeud(client_).Checked);
  // A new Checked through ModifierNoeud: the rules' context.
  TypeTreeNode m = arbre_.GetNoeud(client_);
  // Works on a copy: the tree sees the change when the node is written back, and then tells it
  // without the user's context.
  m.Checked = false;
  arbre_.ModifierNoeud(client_, m);
  EXPECT_FALSE(arbre_.GetNoeud(client_).Checked);

  // The checked radio clicked is unchecked, then checked again by the rules;
  // every change is told with the context of the click that caused it.
  EXPECT_EQ(evenements, (QStringList{u"Client false user"_qs, u"Serveur 1 false user"_qs, u"Serveur 1 true user"_qs,
                                     u"Serveur 2 true user"_qs, u"Serveur 1 false user"_qs, u"Client true user"_qs,
                                     u"Client false contrainte"_qs}));
}

// Needs a third level, so that selecting the deepest node has to unfold two parents, one inside
// the other.
TEST_F(ArbreEssai, SelectionDeNoeudsSousDesParentsReplies) {
  const Cardinal sous = arbre_.AjouterNoeud(un_, Noeud(u"Sous-serveur"));
  arbre_.SetActiverMultiSelection(true);
  arbre_.SelectionnerNoeud(clients_);
  arbre_.SelectionnerNoeuds({sous, client_, deux_});
  EXPECT_TRUE(arbre_.GetNoeud(serveurs_).EstDeploye);
  EXPECT_TRUE(arbre_.GetNoeud(un_).EstDeploye);
  EXPECT_TRUE(arbre_.GetNoeud(clients_).EstDeploye);
  // The answer follows the order of the lines, not that of the list given: the two servers' nodes
  // come before "Client".
  EXPECT_EQ(arbre_.GetNoeudsSelectionnes(), (std::vector<Cardinal>{sous, deux_, client_}));
  // The new selection replaces the old one: the group selected before is not a fourth line.
  EXPECT_EQ(arbre_.Liste()->NombreLignesSelectionnees(), 3);
  // With several nodes selected, the single one answered here is that of the last line, although
  // another came last in the list given.
  EXPECT_EQ(arbre_.NoeudSelectionne(), client_);

  // OnNodeChanging refusing a node keeps its line out of the selection.
  arbre_.OnNodeChanging = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, bool& accepter) {
    accepter = n != deux_;
  };
  arbre_.SelectionnerNoeuds({un_, deux_});
  // The earlier selection is gone too: the call starts afresh and then drops the refused node.
  EXPECT_EQ(arbre_.GetNoeudsSelectionnes(), std::vector<Cardinal>{un_});
}

// Checks that each switch reaches what it governs: the buttons, the option bits, the display
// details of a node and the row heights.
TEST_F(ArbreEssai, ProprietesEtHauteursVariables) {
  arbre_.SetActiverSuppression(true);
  arbre_.SetActiverDragDrop(true);
  arbre_.SetActiverMultiSelection(true);
  EXPECT_TRUE(arbre_.AvecBoutonPoubelle());
  // The mask keeps the three bits under test, so other options may be set without failing the
  // check.
  EXPECT_EQ(arbre_.VelmoOptions() & (AvecSuppression | AvecDragDrop | AvecMultiSelec),
            AvecSuppression | AvecDragDrop | AvecMultiSelec);
  EXPECT_TRUE(arbre_.ShowLines());
  arbre_.SetLockButtons(true);
  TypeInfoCumul cumul;
  TypeInfosCell cellule;
  // Asks the column for the display details of a group that has children, so a missing unfold
  // option comes from the locked buttons and not from an empty group.
  arbre_.Liste()->GetColonneAffichee(0)->CompleterInfosCumul(serveurs_, cumul, cellule);
  EXPECT_FALSE(cumul.OptionsCumul & ocDeployable);
  EXPECT_TRUE(cumul.OptionsCumul & ocDraggable);

  // Each line as high as its node's NombreLignes; back to the default when switched off.
  TypeTreeNode haut = arbre_.GetNoeud(clients_);
  haut.NombreLignes = 3;
  // Stored while all rows still have the same height; the value takes effect when variable heights
  // are switched on.
  arbre_.ModifierNoeud(clients_, haut);
  arbre_.SetVariableRowHeight(true);
  const int32_t row = arbre_.Liste()->RowDeLigne(arbre_.NumeroEnLigne(clients_));
  // Three lines of 16 pixels; the group above it has one line and keeps 16.
  EXPECT_EQ(arbre_.Liste()->GetRowHeights(row), 48);
  EXPECT_EQ(arbre_.Liste()->GetRowHeights(row - 1), 16);
  arbre_.SetVariableRowHeight(false);
  EXPECT_EQ(arbre_.Liste()->GetRowHeights(row), 16);

  // A tree never shades its lines, after any colour set.
  arbre_.AppliquerJeuxCouleurs(JeuCouleursPredefini(u"NEUTRE"_qs));
  // The expected colour follows the current mode, so the test holds under a light or a dark theme.
  for (const TColor fond : arbre_.Liste()->CouleursEtats()) EXPECT_EQ(fond, EstModeSombre() ? clBlack : clWhite);
}

// Moves a group with the arrow button, then deletes by call and by key. The refusals come first,
// so each count can be compared with an unchanged tree.
TEST_F(ArbreEssai, FlechesEtSuppression) {
  arbre_.SetAvecBoutonsFleches(true);
  arbre_.SelectionnerNoeud(serveurs_);
  // Both start at the opposite of the answer expected, so a call that wrote nothing would be
  // noticed.
  bool bas = false, haut = true;
  ASSERT_TRUE(arbre_.DemanderEtatBoutonsFleches(bas, haut));
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
  // Refused by OnNodeUpDown, then moved down: the selection follows the node.
  bool accepter = false;
  // The same expectations serve both clicks, because the refused one leaves the group in first
  // place. The index counts from 0 among the siblings: 1 is the second place.
  arbre_.OnNodeUpDown = [&](TOvTreeviewListe*, const TypeNodeInfo& o, const TypeNodeInfo& d, bool& a) {
    EXPECT_EQ(o.Numero, serveurs_);
    EXPECT_EQ(d.Numero, clients_);
    EXPECT_EQ(d.Index, 1);
    a = accepter;
  };
  // A positive step moves the node down one place.
  arbre_.BoutonFlecheClick(1);
  EXPECT_EQ(arbre_.NumeroEnLigne(serveurs_), 1);
  accepter = true;
  arbre_.BoutonFlecheClick(1);
  EXPECT_EQ(arbre_.NumeroEnLigne(serveurs_), 2);
  EXPECT_EQ(arbre_.NoeudSelectionne(), serveurs_);

  // Deletion of the selection asks OnNodeDeleting with the subtree.
  std::vector<Cardinal> demandes;
  arbre_.OnNodeDeleting = [&](TOvTreeviewListe*, const std::vector<Cardinal>& numeros, bool& a) {
    demandes = numeros;
    a = false;
  };
  arbre_.SupprimerSelection();
  // The group and its two servers: the handler sees every node that would go, not just the
  // selected one.
  EXPECT_EQ(demandes.size(), 3u);
  EXPECT_EQ(arbre_.NombreNoeuds(), 5);
  // With no handler there is nobody to refuse, and the deletion goes through.
  arbre_.OnNodeDeleting = nullptr;
  arbre_.SupprimerSelection();
  // Five less the three of the subtree: "Clients" and its child remain. The direct call did not
  // need ActiverSuppression, which governs the key below.
  EXPECT_EQ(arbre_.NombreNoeuds(), 2);
  // The Delete key deletes the selected node only with ActiverSuppression.
  arbre_.SelectionnerNoeud(clients_);
  Touche(Qt::Key_Delete);
  EXPECT_EQ(arbre_.NombreNoeuds(), 2);
  arbre_.SetActiverSuppression(true);
  Touche(Qt::Key_Delete);
  // The last group takes its child with it.
  EXPECT_EQ(arbre_.NombreNoeuds(), 0);
  // The keypad plus creates nothing without ActiverCreation.
  Touche(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(arbre_.NombreNoeuds(), 0);
}

// The line hints are called directly, without hovering, to check how a line number is turned into
// the node given to the handler.
TEST_F(ArbreEssai, HintsDesLignesParLeursNoeuds) {
  EXPECT_FALSE(arbre_.SurAccederHint);
  // Setting a node handler installs the line handler that wraps it; passing null, as at the end,
  // takes it away again.
  arbre_.SetOnNodeAccederHint([](TOvTreeviewListe*, Cardinal, const TypeTreeNode& n, QString& texte) {
    texte = u"<"_qs + n.Caption + u">"_qs;
  });
  arbre_.SetOnNodeForcerHint(
      [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, bool& accepter) { accepter = n == clients_; });
  ASSERT_TRUE(arbre_.SurAccederHint);
  ASSERT_TRUE(arbre_.SurForcerHint);
  int32_t largeur = 0;
  EXPECT_EQ(arbre_.SurAccederHint(&arbre_, 1, 2, u"0"_qs, largeur), u"<Clients>"_qs);
  // An unknown line gives an empty text instead of an error.
  EXPECT_EQ(arbre_.SurAccederHint(&arbre_, 1, 9, u"0"_qs, largeur), QString()) << "no node on that line";
  EXPECT_TRUE(arbre_.SurForcerHint(&arbre_, 2, u"0"_qs));
  EXPECT_FALSE(arbre_.SurForcerHint(&arbre_, 1, u"0"_qs));
  arbre_.SetOnNodeAccederHint(nullptr);
  EXPECT_FALSE(arbre_.SurAccederHint);
}

TEST(Arbre, TitreDuCheminSurArbreVide) {
  TOvTreeviewListe arbre;
  arbre.SetShowNodePath(true);
  EXPECT_EQ(arbre.FixedRows(), 1);
  EXPECT_GE(arbre.RowCount(), 1);
  EXPECT_EQ(arbre.Liste()->GetRowHeights(0), arbre.DefaultRowHeight());
  const Cardinal n = arbre.AjouterNoeud(0, Noeud(u"Seul"));
  EXPECT_EQ(arbre.Liste()->RowDeLigne(arbre.NumeroEnLigne(n)), 1);
  TypeTreeNode noeud;
  // Two pixels from the top is inside the title row.
  EXPECT_EQ(arbre.NoeudAuPoint(5, 2, noeud), 0u) << "the title row holds no node";
  arbre.SetShowNodePath(false);
  EXPECT_EQ(arbre.FixedRows(), 0);
  EXPECT_EQ(arbre.Liste()->RowDeLigne(arbre.NumeroEnLigne(n)), 0);
}

// The node is first filled with values far from the defaults, so that any field left uncleared
// shows in the checks.
TEST(Arbre, NoeudInitialiseEnHtml) {
  TypeTreeNode noeud = Noeud(u"Ancien");
  noeud.Checked = true;
  noeud.GroupIndex = 4;
  noeud.CustomSortIndex = 2;
  noeud.NombreLignes = 3;
  noeud.NumerosFils = {7};
  noeud.LeftImageIndex = {1};
  auto* objet = new TObject();
  const QString source = u"<b>Bilan</b> de l&#39;année"_qs;
  InitialiserHtml(noeud, source, objet);
  // Cleared as Initialiser clears it, its caption in the document.
  EXPECT_TRUE(noeud.Caption.isEmpty());
  EXPECT_FALSE(noeud.Checked);
  EXPECT_TRUE(noeud.Enabled);
  EXPECT_EQ(noeud.NombreLignes, 1);
  EXPECT_EQ(noeud.GroupIndex, -1);
  EXPECT_EQ(noeud.CustomSortIndex, -1);
  EXPECT_TRUE(noeud.NumerosFils.empty());
  EXPECT_TRUE(noeud.LeftImageIndex.empty());
  // A cleared node accepts drops beside it but not inside it; the drag tests set other actions on
  // purpose.
  EXPECT_TRUE(noeud.ActionDrop.Contient(TypeActionDropElement::adMovePos));
  EXPECT_FALSE(noeud.ActionDrop.Contient(TypeActionDropElement::adDropIn));
  EXPECT_EQ(static_cast<TObject*>(noeud.Data), objet);
  ASSERT_TRUE(noeud.HtmlDocument);
  // The document gives its source back as written, tags and entities included.
  EXPECT_EQ(noeud.HtmlDocument->HTMLString(), source);
  // Each node its own document.
  TypeTreeNode autre;
  InitialiserHtml(autre, u"Autre"_qs);
  ASSERT_TRUE(autre.HtmlDocument);
  EXPECT_NE(autre.HtmlDocument.get(), noeud.HtmlDocument.get());
  // The object argument can be left out, and the node then carries none.
  EXPECT_EQ(static_cast<TObject*>(autre.Data), nullptr);

  // The tree shows the document's text.
  TOvTreeviewListe arbre;
  arbre.resize(300, 200);
  const Cardinal n = arbre.AjouterNoeud(0, noeud);
  auto* colonne = static_cast<TInfoColonneTreeList*>(arbre.Liste()->GetColonneAffichee(0));
  // The displayed text is decoded: the bold tags are gone and the entity &#39; has become an
  // apostrophe.
  EXPECT_EQ(colonne->CheminNoeud(n, false), u"Bilan de l'année"_qs);
}

// Drag over a tree: a parent P with children A, B; below them Q holding C.
class GlisserArbre : public ::testing::Test {
 public:
  // Everything is unfolded at the end, so the rows are P 0, A 1, B 2, Q 3, C 4. The cases rely on
  // this order to drag upwards or downwards.
  void SetUp() override {
    arbre_.resize(300, 200);
    arbre_.show();
    p_ = arbre_.AjouterNoeud(0, Noeud(u"P"));
    a_ = arbre_.AjouterNoeud(p_, Noeud(u"A"));
    b_ = arbre_.AjouterNoeud(p_, Noeud(u"B"));
    q_ = arbre_.AjouterNoeud(0, Noeud(u"Q"));
    c_ = arbre_.AjouterNoeud(q_, Noeud(u"C"));
    arbre_.DeployerNoeud(p_, true);
    arbre_.DeployerNoeud(q_, true);
  }
  // Looked up on each call, since every move shifts the rows.
  int32_t Row(Cardinal n) { return arbre_.Liste()->RowDeLigne(arbre_.NumeroEnLigne(n)); }
  // The actions belong to the node dropped onto: they say whether it takes others inside, beside
  // it, or neither.
  void Actions(Cardinal n, TypeActionDrop actions) {
    TypeTreeNode noeud = arbre_.GetNoeud(n);
    noeud.ActionDrop = actions;
    arbre_.ModifierNoeud(n, noeud);
  }
  TOvTreeviewListe arbre_;
  Cardinal p_ = 0, a_ = 0, b_ = 0, q_ = 0, c_ = 0;
};

// Each row of the table is one hover over a target. When a target allows both actions, the half
// under the pointer decides: the far half in the direction of travel means beside, the near half
// inside. Dragging A down to Q gives inside on its upper half and after it on the lower one;
// dragging C up to B gives the reverse.
TEST_F(GlisserArbre, AcceptationParSourceCibleMoitieEtActionDrop) {
  const TypeActionDrop dedans{TypeActionDropElement::adDropIn};
  const TypeActionDrop aCote{TypeActionDropElement::adMovePos};
  const TypeActionDrop deux{TypeActionDropElement::adDropIn, TypeActionDropElement::adMovePos};
  enum Moitie { haut, bas };
  struct Ligne {
    const char* nom;
    // Pointers to members, because the table names fixture nodes whose numbers differ from one
    // target to the next; each is resolved against the running test.
    Cardinal GlisserArbre::*source;
    Cardinal GlisserArbre::*cible;
    TypeActionDrop actions;
    Moitie moitie;
    bool accepte;
    TDragAction action;
    // Where the mark is drawn. Beside a target it is the bottom edge when dragging down and the
    // top edge when dragging up, since the node lands on the far side.
    TDragControlOrvane::TDropLinePosition ligne;
    bool impossible;
  };
  const Ligne lignes[] = {
      {"sur soi-même", &GlisserArbre::a_, &GlisserArbre::a_, aCote, haut, false, dlaChangerPosition,
       TDragControlOrvane::dlpTop, false},
      {"sur un descendant", &GlisserArbre::p_, &GlisserArbre::b_, deux, haut, false, dlaChangerPosition,
       TDragControlOrvane::dlpNone, true},
      {"dedans depuis son fils", &GlisserArbre::a_, &GlisserArbre::p_, dedans, haut, false, dlaChangerPosition,
       TDragControlOrvane::dlpNone, true},
      {"dedans ailleurs", &GlisserArbre::a_, &GlisserArbre::q_, dedans, bas, true, dlaInsererDedans,
       TDragControlOrvane::dlpInside, false},
      {"à côté vers le bas", &GlisserArbre::a_, &GlisserArbre::c_, aCote, haut, true, dlaChangerPosition,
       TDragControlOrvane::dlpBottom, false},
      {"à côté vers le haut", &GlisserArbre::c_, &GlisserArbre::a_, aCote, bas, true, dlaChangerPosition,
       TDragControlOrvane::dlpTop, false},
      {"les deux, moitié haute en descendant", &GlisserArbre::a_, &GlisserArbre::q_, deux, haut, true, dlaInsererDedans,
       TDragControlOrvane::dlpInside, false},
      {"les deux, moitié basse en descendant", &GlisserArbre::a_, &GlisserArbre::q_, deux, bas, true,
       dlaChangerPosition, TDragControlOrvane::dlpBottom, false},
      {"les deux, moitié haute en montant", &GlisserArbre::c_, &GlisserArbre::b_, deux, haut, true, dlaChangerPosition,
       TDragControlOrvane::dlpTop, false},
      {"les deux, moitié basse en montant", &GlisserArbre::c_, &GlisserArbre::b_, deux, bas, true, dlaInsererDedans,
       TDragControlOrvane::dlpInside, false},
      {"aucune action", &GlisserArbre::a_, &GlisserArbre::c_, TypeActionDrop{}, haut, false, dlaChangerPosition,
       TDragControlOrvane::dlpNone, true},
  };
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.nom);
    Actions(this->*l.cible, l.actions);
    // A fresh drag for each case, so no hint or mark is carried over. In the refused cases the
    // action expected is the one it starts with.
    TDragControlOrvane drag(arbre_.Liste(), dlaChangerPosition);
    const TListCoord origine{0, Row(this->*l.source)};
    const TListCoord destination{0, Row(this->*l.cible)};
    const QRect cellule = arbre_.Liste()->CellRect(0, destination.Y, true);
    // Two pixels inside the edge, well within the half wanted on a row of 16.
    const int32_t y = l.moitie == haut ? cellule.top() + 2 : cellule.bottom() - 2;
    // Declared inside the loop, so a value proves that the handler was called for this very case.
    std::optional<std::pair<Cardinal, Cardinal>> infos;
    arbre_.OnTVDragInfos = [&](TOvTreeviewListe*, TDragControlOrvane*, TDragState, const TypeNodeInfo& o,
                               const TypeNodeInfo& d) {
      infos = {o.Numero, d.Numero};
    };
    arbre_.EvaluerGlisser(&drag, dsDragMove, origine, destination, y);
    EXPECT_EQ(drag.AcceptDrag(), l.accepte);
    EXPECT_EQ(drag.LookDragAction(), l.action);
    // A refused case that expects no mark leaves the mark unchecked.
    if (l.accepte || l.ligne != TDragControlOrvane::dlpNone) {
      EXPECT_EQ(drag.OverlayLine, l.ligne);
    }
    // Compared in both directions: dropping a node on itself is refused too, but without this
    // message.
    EXPECT_EQ(drag.Hint == u"Cette action n'est pas possible"_qs, l.impossible);
    ASSERT_TRUE(infos.has_value()) << "told whatever the outcome";
    EXPECT_EQ(infos->first, this->*l.source);
    EXPECT_EQ(infos->second, this->*l.cible);
  }
}

// The drops are applied in turn to the same tree, so each expected state includes the moves before
// it.
TEST_F(GlisserArbre, DepotDeplaceLeNoeudEtLeSelectionne) {
  TDragControlOrvane drag(arbre_.Liste(), dlaChangerPosition);
  // Onto a descendant: nothing moves.
  drag.SetLookDragAction(dlaInsererDedans);
  // Moving P inside its own child would cut the branch off from the root.
  arbre_.DoDropInfos(&drag, dtiExchangePos, {0, Row(p_)}, {0, Row(b_)});
  EXPECT_EQ(arbre_.GetPere(b_), p_);
  EXPECT_EQ(arbre_.GetPere(p_), 0u);
  // Inside Q, then after C.
  arbre_.DoDropInfos(&drag, dtiExchangePos, {0, Row(a_)}, {0, Row(q_)});
  EXPECT_EQ(arbre_.GetPere(a_), q_);
  // A was not selected before; the drop selects the node it moved.
  EXPECT_EQ(arbre_.NoeudSelectionne(), a_);
  drag.SetLookDragAction(dlaChangerPosition);
  arbre_.DoDropInfos(&drag, dtiExchangePos, {0, Row(b_)}, {0, Row(c_)});
  // A went in after C, giving C, A. B, coming from above, was then placed right after C and so
  // before A.
  EXPECT_EQ(arbre_.GetListeFils(q_), (std::vector<Cardinal>{c_, b_, a_}));
  // Refused by OnDropInfos: nothing moves.
  arbre_.OnTVDropInfos = [](TOvTreeviewListe*, TDragControlOrvane*, TDropTargetInfo, const TypeNodeInfo&, TypeNodeInfo&,
                            TypeDropKind&, bool& accepter) { accepter = false; };
  arbre_.DoDropInfos(&drag, dtiExchangePos, {0, Row(b_)}, {0, Row(p_)});
  EXPECT_EQ(arbre_.GetPere(b_), q_);
  // A drop from another control: told with empty infos and answers, nothing moves.
  std::vector<QString> recus;
  arbre_.OnTVDropInfos = [&](TOvTreeviewListe*, TDragControlOrvane*, TDropTargetInfo cible, const TypeNodeInfo& o,
                             TypeNodeInfo& d, TypeDropKind& genre, bool& accepter) {
    // Written down before the answer is given, so the last figure is the value the handler
    // receives: 0, not accepted.
    recus.push_back(u"%1 %2 %3 %4 %5"_qs.arg(int(cible)).arg(o.Numero).arg(d.Numero).arg(int(genre)).arg(accepter));
    accepter = true;
  };
  arbre_.DoDropInfos(&drag, dtiReceiveDrop, {0, Row(b_)}, {0, Row(p_)});
  arbre_.DoDropInfos(&drag, dtiOuterDrop, {0, Row(b_)}, {0, Row(p_)});
  // One entry for two calls: the drop received is told, the outer one is not.
  EXPECT_EQ(recus, std::vector<QString>{u"1 0 0 0 0"_qs});
  EXPECT_EQ(arbre_.GetPere(b_), q_);
}

// Another control that receives the drag can find the origin node through the extension attached
// here, without knowing the tree.
TEST_F(GlisserArbre, LeDragPorteLeNoeudDOrigine) {
  TDragControlOrvane drag(arbre_.Liste(), dlaChangerPosition);
  ASSERT_TRUE(arbre_.DoDragCreate({0, Row(b_)}, &drag));
  EXPECT_EQ(drag.Title, u"B"_qs);
  IPtr<ITreeviewDragInfo> info;
  // The type of the pointer selects the extension looked up; the check is fatal because the
  // pointer is used next.
  ASSERT_TRUE(drag.DicoExtensions().TryGetExtension(info));
  const TypeNodeInfo origine = info->GetOriginNodeInfo();
  EXPECT_EQ(origine.Numero, b_);
  // Counted from 0 among the siblings: B is the second child of P.
  EXPECT_EQ(origine.Index, 1);
  EXPECT_EQ(origine.AbsoluteIndex, arbre_.NumeroEnLigne(b_) - 1);
  EXPECT_FALSE(arbre_.DoDragCreate({0, 40}, &drag)) << "no node on that row";
}

}  // namespace
}  // namespace orvane
