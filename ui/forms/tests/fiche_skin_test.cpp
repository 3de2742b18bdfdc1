/*
 * Checks how forms, panels and frames find their skin data, along with the height of tabs and the
 * title panel. A skin manager is registered in the extension dictionary under its interface
 * identifier, and each form takes the data of its slot number from it; controls inside follow the
 * form that holds them. The dictionary is shared by the whole program, so a test that registers a
 * manager removes it before ending.
 */
#include "ui/forms/fiches/fiche_skin.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FicheSkin, LaFichePrendLesDonneesDeSonEmplacement) {
  const IPtr<IGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionSkin::IID, skin);
  {
    // The inner block destroys the forms while the manager is still registered.
    TOvSkinForm fiche0(nullptr, 0);
    TOvSkinForm fiche1(nullptr, 1);
    EXPECT_EQ(fiche0.GetOvSkinData(), skin->GetSkinData(0));
    EXPECT_EQ(fiche1.GetOvSkinData()->JeuCouleurs.Nom, u"NEUTRE"_qs);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  // Built once no manager is registered: the form still works, with null data.
  TOvSkinForm sansSkin;
  EXPECT_EQ(sansSkin.GetOvSkinData(), nullptr);
}

TEST(FicheSkin, LesConteneursPrennentLesDonneesDeLaFiche) {
  const IPtr<IGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionSkin::IID, skin);
  {
    TOvSkinForm fiche(nullptr, 1);
    auto* plat = new QWidget(&fiche);
    auto* panneau = new TOvSkinPanel(plat);
    // The panel's direct parent is a plain widget without skin data, so the search has to go on up
    // to the form.
    EXPECT_EQ(panneau->GetOvSkinData(), skin->GetSkinData(1));
    // A frame made apart, given its parent later.
    auto* cadre = TOvSkinFrame::Construire<TOvSkinFrame>(nullptr);
    EXPECT_EQ(cadre->GetOvSkinData(), nullptr);
    // The data is not fixed at construction: gaining a parent is enough to get that form's slot.
    cadre->setParent(panneau);
    EXPECT_EQ(cadre->GetOvSkinData(), skin->GetSkinData(1));
    // The manager gives the form another slot, and the tree follows.
    skin->AppliquerSkin(&fiche, 0);
    EXPECT_EQ(cadre->GetOvSkinData(), skin->GetSkinData(0));
    QWidget simple;
    // A plain widget lacks the interface the manager needs to hand over a slot, which raises an
    // exception and is not passed over in silence.
    EXPECT_THROW(skin->AppliquerSkin(&simple, 0), EIntfCastError);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
}

TEST(FicheSkin, HauteurDesOnglets) {
  TOvPageControl pages;
  EXPECT_EQ(pages.TabHeight(), 20);
  pages.addTab(new QWidget, u"Général"_qs);
  pages.addTab(new QWidget, u"Réseau"_qs);
  EXPECT_EQ(pages.tabBar()->tabRect(0).height(), 20);
  // Always from 20, never from the previous height.
  pages.ChangeScale(144, 96);
  // 20 * 144 / 96 = 30. Going back to 96 gives 20 again, whereas scaling the previous 30 by 96 /
  // 96 would have kept 30.
  EXPECT_EQ(pages.TabHeight(), 30);
  EXPECT_EQ(pages.tabBar()->tabRect(1).height(), 30);
  pages.ChangeScale(96, 96);
  EXPECT_EQ(pages.TabHeight(), 20);
  int32_t active = -1;
  pages.SurChangement = [&active](int32_t index) { active = index; };
  pages.setCurrentIndex(1);
  EXPECT_EQ(active, 1);
}

TEST(FicheSkin, PanneauTitreEtCouleurs) {
  TOvPanelTitre titre;
  titre.SetCaption(u"Serveurs"_qs);
  EXPECT_EQ(titre.Caption(), u"Serveurs"_qs);
  EXPECT_FALSE(titre.BoutonAide());
  titre.SetBoutonAide(true);
  EXPECT_TRUE(titre.BoutonAide());
  int32_t aides = 0;
  titre.SurAideClick = [&aides] { ++aides; };
  titre.BoutonAideControle()->click();
  EXPECT_EQ(aides, 1);
  auto* a = new QLabel(u"a"_qs);
  auto* b = new QLabel(u"b"_qs);
  titre.AjouterControleGauche(a);
  titre.AjouterControleGauche(b);
  // The controls keep the order in which they were added, and the panel becomes their parent, so
  // it also deletes them.
  EXPECT_EQ(titre.ControlesGauche(), (std::vector<QWidget*>{a, b}));
  EXPECT_EQ(a->parentWidget(), &titre);
  EXPECT_NE(CouleurTexteOnglet(false), CouleurTexteOnglet(true));
  titre.SetNiveauTitre(TT_Secondaire);
  // The secondary level takes the ordinary panel background as its window colour.
  EXPECT_EQ(titre.palette().color(QPalette::Window), CouleurQt(CouleurFondPanneau()));
}

}  // namespace
}  // namespace orvane
