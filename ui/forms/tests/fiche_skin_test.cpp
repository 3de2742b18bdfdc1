#include "ui/forms/fiche_skin.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/information_application_essai.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/a_propos.h"
#include "ui/forms/panel_titre.h"

#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FicheSkin, LaFichePrendLesDonneesDeSonEmplacement) {
  const IPtr<IGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionSkin::IID, skin);
  {
    TOvSkinForm fiche0(nullptr, 0);
    TOvSkinForm fiche1(nullptr, 1);
    EXPECT_EQ(fiche0.GetOvSkinData(), skin->GetSkinData(0));
    EXPECT_EQ(fiche1.GetOvSkinData()->JeuCouleurs.Nom, u"NEUTRE"_qs);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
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
    EXPECT_EQ(panneau->GetOvSkinData(), skin->GetSkinData(1));
    // A frame made apart, given its parent later.
    auto* cadre = TOvSkinFrame::Construire<TOvSkinFrame>(nullptr);
    EXPECT_EQ(cadre->GetOvSkinData(), nullptr);
    cadre->setParent(panneau);
    EXPECT_EQ(cadre->GetOvSkinData(), skin->GetSkinData(1));
    // The manager gives the form another slot, and the tree follows.
    skin->AppliquerSkin(&fiche, 0);
    EXPECT_EQ(cadre->GetOvSkinData(), skin->GetSkinData(0));
    QWidget simple;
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
  EXPECT_EQ(titre.ControlesGauche(), (std::vector<QWidget*>{a, b}));
  EXPECT_EQ(a->parentWidget(), &titre);
  EXPECT_NE(CouleurTexteOnglet(false), CouleurTexteOnglet(true));
  titre.SetNiveauTitre(TT_Secondaire);
  EXPECT_EQ(titre.palette().color(QPalette::Window), CouleurQt(CouleurFondPanneau()));
}

TEST(FicheSkin, BoiteAPropos) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3});
  TFicheAProposDeTremline boite;
  EXPECT_EQ(boite.SlotSkin(), 1);
  EXPECT_EQ(boite.windowTitle(), u"A propos"_qs);
  boite.Preparer(identite.get(), 0, 0, 3);
  EXPECT_TRUE(boite.NomApplication().startsWith(identite->TitreComplet()));
  EXPECT_EQ(boite.NomBanniere(), u"AProposBaseVelmo"_qs);
  // No contact details known: no contact block.
  EXPECT_TRUE(boite.BlocContact()->isHidden());
}

// A box whose maker's contact details are known.
class TAProposEssai : public TFicheAProposDeTremline {
 protected:
  TypeInfosContactAPropos InfosContact(IInformationApplication*) override {
    return {u"Orvane"_qs, u"  "_qs, u"1 rue des Écoles"_qs, u"01 02 03 04 05"_qs, QString(), u"contact@exemple.fr"_qs,
            u"HTTP://WWW.exemple.fr"_qs};
  }
};

TEST(FicheSkin, BoiteAProposContactEtCopyright) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3});
  TAProposEssai boite;
  boite.Preparer(identite.get(), 0, 0, 3);
  EXPECT_EQ(boite.Copyright()->text(), u"\u00A9 Orvane"_qs);
  EXPECT_FALSE(boite.BlocContact()->isHidden());
  // A French distribution shows no flag.
  EXPECT_TRUE(boite.Drapeau()->isHidden());
  EXPECT_EQ(boite.ValeurContact(u"Tél :"_qs), u"01 02 03 04 05"_qs);
  // No fax: its row is hidden; the web address reads "www.".
  EXPECT_EQ(boite.ValeurContact(u"Fax :"_qs), QString());
  EXPECT_EQ(boite.ValeurContact(u"Site web :"_qs), u"www.exemple.fr"_qs);
  EXPECT_EQ(boite.ValeurContact(u"E-mail :"_qs), u"contact@exemple.fr"_qs);
  EXPECT_EQ(AdresseWebAPropos(u"http://www.a.fr/http://www.b"_qs), u"www.a.fr/www.b"_qs);
  // Any other country shows its flag.
  const IPtr<IInformationApplication> italienne =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}, ITALIE);
  TAProposEssai etrangere;
  etrangere.Preparer(italienne.get(), 0, 0, 3);
  EXPECT_FALSE(etrangere.Drapeau()->isHidden());
  EXPECT_FALSE(etrangere.Drapeau()->pixmap().isNull());
}

}  // namespace
}  // namespace orvane
