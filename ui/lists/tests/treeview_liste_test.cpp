#include "ui/lists/treeview_liste.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeTreeNode Noeud(const char16_t* caption) { return TTableAffTreeList::DefaultTreeNode(QString::fromUtf16(caption)); }

// "Serveurs" (two servers) and "Clients" (one client), folded.
class ArbreEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    arbre_.resize(300, 200);
    arbre_.show();
    serveurs_ = arbre_.AjouterNoeud(0, Noeud(u"Serveurs"));
    clients_ = arbre_.AjouterNoeud(0, Noeud(u"Clients"));
    un_ = arbre_.AjouterNoeud(serveurs_, Noeud(u"Serveur 1"));
    deux_ = arbre_.AjouterNoeud(serveurs_, Noeud(u"Serveur 2"));
    client_ = arbre_.AjouterFils(clients_, 2, Noeud(u"Client"));
  }
  void Touche(int touche) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QCoreApplication::sendEvent(&arbre_, &appui);
  }
  QString Texte(int32_t ligne) { return arbre_.model()->data(arbre_.model()->index(ligne, 0)).toString(); }

  TOvTreeviewListe arbre_;
  Cardinal serveurs_ = 0, clients_ = 0, un_ = 0, deux_ = 0, client_ = 0;
};

TEST_F(ArbreEssai, NoeudsLignesEtDeploiement) {
  EXPECT_EQ(arbre_.NombreNoeuds(), 5);
  EXPECT_EQ(arbre_.NombreLignes(), 2);
  EXPECT_EQ(arbre_.FixedRows(), 0);
  EXPECT_EQ(arbre_.DefaultRowHeight(), 16);
  EXPECT_EQ(Texte(1), u"Clients"_qs);
  EXPECT_EQ(arbre_.GetListeFils(serveurs_), (std::vector<Cardinal>{un_, deux_}));
  EXPECT_EQ(arbre_.GetPere(deux_), serveurs_);
  EXPECT_EQ(arbre_.AjouterNoeud(999, Noeud(u"x")), 0u);

  // Right unfolds the selected group; Left folds it again.
  arbre_.SelectionnerNoeud(serveurs_);
  arbre_.setCurrentIndex(arbre_.model()->index(0, 0));
  Touche(Qt::Key_Right);
  EXPECT_EQ(arbre_.NombreLignes(), 4);
  EXPECT_EQ(Texte(2), u"Serveur 2"_qs);
  EXPECT_EQ(arbre_.NoeudSelectionne(), serveurs_);
  Touche(Qt::Key_Left);
  EXPECT_EQ(arbre_.NombreLignes(), 2);

  // Showing a hidden node unfolds its parent and selects it.
  std::vector<Cardinal> changes;
  arbre_.OnNodeChange = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&) { changes.push_back(n); };
  arbre_.SelectionnerNoeud(client_);
  EXPECT_EQ(arbre_.NoeudSelectionne(), client_);
  EXPECT_EQ(changes.back(), client_);
  TypeTreeNode noeud;
  const QRect rect = arbre_.visualRect(arbre_.model()->index(arbre_.NumeroEnLigne(client_), 0));
  EXPECT_EQ(arbre_.NoeudAuPoint(rect.center().x(), rect.center().y(), noeud), client_);
  EXPECT_EQ(noeud.Caption, u"Client"_qs);
  EXPECT_EQ(arbre_.NoeudAuPoint(5, 190, noeud), 0u);

  // A refused unfolding leaves the group folded.
  arbre_.OnNodeExpanding = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, bool& accepter) {
    accepter = n != serveurs_;
  };
  arbre_.DeployerNoeud(serveurs_, false);
  EXPECT_FALSE(arbre_.GetNoeud(serveurs_).EstDeploye);
}

TEST_F(ArbreEssai, ModificationSuppressionEtGelDeLAffichage) {
  TypeTreeNode nouveau = Noeud(u"Tous les serveurs");
  nouveau.Tag = 4;
  nouveau.NumeroPere = 999;  // the tree's own fields are kept
  arbre_.ModifierNoeud(serveurs_, nouveau);
  const TypeTreeNode lu = arbre_.GetNoeud(serveurs_);
  EXPECT_EQ(lu.Caption, u"Tous les serveurs"_qs);
  EXPECT_EQ(lu.Tag, 4);
  EXPECT_EQ(lu.NumeroPere, 0u);
  EXPECT_EQ(lu.NumerosFils.size(), 2u);
  EXPECT_THROW(arbre_.GetNoeud(999), EExceptionArticleInexistant);

  // Frozen: the selection is kept by node across the changes.
  arbre_.SelectionnerNoeud(clients_);
  EXPECT_TRUE(arbre_.BloquerDisposition());
  EXPECT_FALSE(arbre_.BloquerDisposition());
  arbre_.Table()->AjouterNoeud(0, piPremierFils, Noeud(u"Premier"));
  EXPECT_TRUE(arbre_.DebloquerDisposition());
  EXPECT_EQ(arbre_.NombreLignes(), 3);
  EXPECT_EQ(arbre_.NoeudSelectionne(), clients_);
  EXPECT_EQ(arbre_.NumeroEnLigne(clients_), 2);

  arbre_.SupprimerNoeuds({serveurs_});
  EXPECT_EQ(arbre_.NombreNoeuds(), 3);
  EXPECT_EQ(arbre_.NoeudSelectionne(), clients_);
  arbre_.Vider();
  EXPECT_EQ(arbre_.NombreLignes(), 0);
  EXPECT_EQ(arbre_.NoeudSelectionne(), 0u);
}

TEST_F(ArbreEssai, EditionDuLibelleEnPlace) {
  // Not editable: nothing starts.
  EXPECT_FALSE(arbre_.EditerNoeud(1));
  arbre_.SetActiverEdition(true);
  QStringList edites;
  arbre_.OnNodeEdited = [&](TOvTreeviewListe*, Cardinal, const TypeTreeNode& n) { edites << n.Caption; };
  arbre_.OnNodeEditing = [&](TOvTreeviewListe*, Cardinal n, const TypeTreeNode&, QString& texte, bool& accepter) {
    accepter = n != serveurs_;
    texte += u" (modifié)"_qs;
  };
  EXPECT_FALSE(arbre_.EditerNoeud(0));
  // The input runs over the line's cell: Return validates the text offered.
  QTimer minuterie;
  minuterie.setInterval(1);
  QObject::connect(&minuterie, &QTimer::timeout, [] {
    if (QLineEdit* champ = ChampSaisieEnCours()) {
      QKeyEvent retour(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(champ, &retour);
    }
  });
  minuterie.start();
  EXPECT_TRUE(arbre_.EditerNoeud(1));
  EXPECT_EQ(arbre_.GetNoeud(clients_).Caption, u"Clients (modifié)"_qs);
  EXPECT_EQ(edites, QStringList{u"Clients (modifié)"_qs});
}

}  // namespace
}  // namespace orvane
