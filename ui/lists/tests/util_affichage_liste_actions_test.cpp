#include "ui/lists/util_affichage_liste_actions.h"

#include "ui/lists/gestion_colonne_application.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

QAction* Action(QObject* proprietaire, const QString& texte, const QString& categorie = {}) {
  auto* a = new QAction(texte, proprietaire);
  if (!categorie.isEmpty()) a->setProperty(kProprieteCategorieAction, categorie);
  return a;
}

TEST(UtilAffichageListeActions, ConstruireMenu) {
  QObject proprietaire;
  QMenu menu;
  menu.addAction(u"Existant"_qs);
  QAction* copier = Action(&proprietaire, u"Copier"_qs);
  QAction* csv = Action(&proprietaire, u"CSV"_qs, u"Racine/Exporter<4>/Fichiers"_qs);
  QAction* html = Action(&proprietaire, u"HTML"_qs, u"Racine/Exporter<4>/Fichiers"_qs);
  QAction* cache = Action(&proprietaire, u"Caché"_qs, u"Racine/Vide"_qs);
  TListeActions liste{{copier, csv, html, cache}, [](QAction* a) {
                        a->setEnabled(a->text() != u"HTML"_qs);
                        a->setVisible(a->text() != u"Caché"_qs);
                      },
                      {}};
  liste.Images = {QIcon(), QIcon(), QIcon(), QIcon(), QIcon(u":/images/IconeServeur.svg"_qs)};

  // A separator, "Copier", the new path "Exporter", the new path "Vide".
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(liste, &menu, true), 4);
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2], copier);
  ASSERT_TRUE(items[3]->menu());
  EXPECT_EQ(items[3]->text(), u"Exporter"_qs);
  EXPECT_FALSE(items[3]->icon().isNull());
  QMenu* fichiers = items[3]->menu()->actions().front()->menu();
  ASSERT_TRUE(fichiers);
  EXPECT_EQ(fichiers->actions(), (QList<QAction*>{csv, html}));
  EXPECT_FALSE(html->isEnabled());
  // Every item of "Vide" is hidden: so is the sub-menu.
  EXPECT_FALSE(items[4]->isVisible());

  // No separator after a separator; nothing for an empty list.
  QMenu autre;
  autre.addSeparator();
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(TListeActions{{copier}, {}, {}}, &autre, true), 1);
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(TListeActions{}, &autre, true), 0);
}

TEST(UtilAffichageListeActions, DecouperCategorie) {
  QString racine;
  std::vector<TUtilAffichageListeActions::TypeInfoCategorie> niveaux;
  EXPECT_FALSE(TUtilAffichageListeActions::DecouperCategorie(u"Seul"_qs, racine, niveaux));
  ASSERT_TRUE(TUtilAffichageListeActions::DecouperCategorie(u"A/B<4>/C<x>"_qs, racine, niveaux));
  EXPECT_EQ(racine, u"A"_qs);
  ASSERT_EQ(niveaux.size(), 2u);
  EXPECT_EQ(niveaux[0].FTitre, u"B"_qs);
  EXPECT_EQ(niveaux[0].FIndiceImage, 4);
  EXPECT_EQ(niveaux[1].FTitre, u"C"_qs);
  EXPECT_EQ(niveaux[1].FIndiceImage, -1);
}

TEST(GestionColonneApplication, ImagesDesApplications) {
  const IPtr<IGestionColonneApplication> g = Creer<TGestionColonneApplicationKEL>();
  EXPECT_TRUE(g->NomImageApplication(POV_VELMO, GAI_Client).isEmpty()) << "before Initialiser";
  g->Initialiser();
  struct Cas {
    TypeProduitOrvane produit;
    TypeGenreApplicationOrvane genre;
    QString image;
  };
  const std::vector<Cas> cas = {
      {POV_VELMO, GAI_Client, u"IconeClientVelmo"_qs},     {POV_BRELCAM, GAI_Client, u"IconeClientBRL"_qs},
      {POV_VELMO, GAI_Relais, u"IconeRelaisVelmo"_qs},     {POV_BRELCAM, GAI_Relais, u"IconeRelaisBRL"_qs},
      {POV_VELMO, GAI_ServeurHttp, u"IconeBRLNet"_qs},     {POV_BRELCAM, GAI_ServeurHttp, u"IconeBRLNet"_qs},
      {POV_BRELCAMPRIM, GAI_Client, u"IconeClientBRLPrim"_qs}, {POV_BRELCAMPRIM, GAI_Relais, {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(g->NomImageApplication(c.produit, c.genre), c.image) << c.image.toStdString();
    if (!c.image.isEmpty()) {
      EXPECT_TRUE(QFile::exists(u":/images/"_qs + c.image + u".svg"_qs)) << c.image.toStdString();
    }
  }
  EXPECT_TRUE(g->AvecColonneApplication());
}

}  // namespace
}  // namespace orvane
