#include "ui/forms/menus/item_menu_action.h"

#include "application/boucle/gestion_traitement_differe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace orvane {
namespace {

// A menu bar: "MenuFichier" holding "ActionOuvrir", a separator, an unnamed
// action and the sub-menu "MenuRecents" with "ActionRecent1"; "MenuAide"
// holding "ActionAPropos". Each named action has a click handler that
// writes its name and its sender.
class ItemsMenuAction : public testing::Test {
 protected:
  ItemsMenuAction() {
    QMenu* fichier = barre_.addMenu(u"Fichier"_qs);
    fichier->menuAction()->setObjectName(u"MenuFichier"_qs);
    ouvrir_ = Action(fichier, u"ActionOuvrir"_qs);
    fichier->addSeparator();
    fichier->addAction(u"Sans nom"_qs);
    QMenu* recents = fichier->addMenu(u"Récents"_qs);
    recents->menuAction()->setObjectName(u"MenuRecents"_qs);
    Action(recents, u"ActionRecent1"_qs);
    QMenu* aide = barre_.addMenu(u"Aide"_qs);
    aide->menuAction()->setObjectName(u"MenuAide"_qs);
    Action(aide, u"ActionAPropos"_qs);
  }

  QAction* Action(QMenu* menu, const QString& nom) {
    QAction* action = menu->addAction(nom);
    action->setObjectName(nom);
    DefinirClicItemMenu(action, [this, nom](QObject* emetteur) {
      clics_.append(nom);
      emetteurs_.push_back(emetteur);
    });
    return action;
  }

  QMenuBar barre_;
  QAction* ouvrir_ = nullptr;
  QStringList clics_;
  std::vector<QObject*> emetteurs_;
  IPtr<TGestionTraitementDiffere> queue_ = Creer<TGestionTraitementDiffere>();
};

TEST_F(ItemsMenuAction, LaBarreEstEnregistreeParNomsDObjets) {
  queue_->EnregistrerMenu(IPtr<IItemMenu>(Creer<TItemMenuAction>(&barre_)).get());
  for (const QString& nom : {u"ActionOuvrir"_qs, u"ActionRecent1"_qs, u"ActionAPropos"_qs}) {
    EXPECT_TRUE(queue_->ExecuterItemMenu(nom, nullptr, true, true)) << nom.toStdString();
  }
  EXPECT_EQ(clics_, (QStringList{u"ActionOuvrir"_qs, u"ActionRecent1"_qs, u"ActionAPropos"_qs}));
  // A null sender is the action.
  EXPECT_EQ(emetteurs_[0], ouvrir_);
  // The sub-menus are registered, without click handler.
  IPtr<TItemMenuAction> fichier(Creer<TItemMenuAction>(barre_.actions().at(0)));
  EXPECT_EQ(fichier->GetNom(), u"MenuFichier"_qs);
  EXPECT_EQ(fichier->GetNombreItems(), 4);
  EXPECT_THROW(queue_->EnregistrerItemMenu(fichier.get()), EListError);
  EXPECT_FALSE(queue_->ExecuterItemMenu(u"MenuFichier"_qs, nullptr, true, true));
}

TEST_F(ItemsMenuAction, UnClicDeLUtilisateurPasseParLeMemeGestionnaire) {
  ouvrir_->trigger();
  EXPECT_EQ(clics_, (QStringList{u"ActionOuvrir"_qs}));
  EXPECT_EQ(emetteurs_.back(), ouvrir_);
  DefinirClicItemMenu(ouvrir_, nullptr);
  ouvrir_->trigger();
  EXPECT_EQ(clics_.size(), 1);
  EXPECT_FALSE(IPtr<IItemMenu>(Creer<TItemMenuAction>(ouvrir_))->AGestionnaireClic());
}

TEST_F(ItemsMenuAction, EtatActifEtActionDetruite) {
  queue_->EnregistrerMenu(IPtr<IItemMenu>(Creer<TItemMenuAction>(&barre_)).get());
  ouvrir_->setEnabled(false);
  EXPECT_FALSE(queue_->ExecuterItemMenu(u"ActionOuvrir"_qs, nullptr, false, true));
  ouvrir_->setEnabled(true);
  EXPECT_TRUE(queue_->ExecuterItemMenu(u"ActionOuvrir"_qs, nullptr, false, true));
  // The action goes before its job runs: the job gives up and calls nothing.
  delete ouvrir_;
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_TRUE(clics_.isEmpty());
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());
  EXPECT_FALSE(queue_->ExecuterItemMenu(u"ActionOuvrir"_qs, nullptr, true, true));
}

}  // namespace
}  // namespace orvane
