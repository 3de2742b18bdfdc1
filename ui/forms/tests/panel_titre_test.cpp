#include "ui/forms/panel_titre.h"

#include "application/monsieur_fiche.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/mise_a_echelle.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PanelTitre, VisibiliteDesSeparateurs) {
  // (visible, separator) of each item; what shows.
  struct Cas {
    const char* nom;
    std::vector<std::pair<bool, bool>> elements;
    std::vector<bool> montres;
  };
  const Cas cas[] = {
      {"milieu caché", {{true, false}, {true, true}, {false, false}, {true, true}, {true, false}},
       {true, true, false, false, true}},
      {"au début et à la fin", {{true, true}, {true, false}, {true, true}}, {false, true, false}},
      {"deux de suite", {{true, false}, {true, true}, {true, true}, {true, false}}, {true, true, false, true}},
      {"rien de visible", {{false, false}, {true, true}}, {false, false}},
  };
  for (const Cas& c : cas) EXPECT_EQ(VisibiliteSeparateurs(c.elements), c.montres) << c.nom;
}

TEST(PanelTitre, MiseEnPage) {
  std::array<QSize, kNombreBoutonsTitre + 1> boutons{};
  boutons[btAide] = QSize(20, 20);
  boutons[btConfiguration] = QSize(20, 20);
  TypeControleTitre ordinaire{100, 0, 20, true, false, false};
  TypeControleTitre flat{40, 0, 20, true, false, true};
  {
    // Room enough: buttons from the right (kind 8 first), the title, list 0
    // after it, list 1 before the buttons, list 2 sharing the rest.
    const TypeMiseEnPageTitre m = CalculerMiseEnPageTitre(
        600, 26, 5, TT_Principal, boutons, false, 80,
        {std::vector{ordinaire}, std::vector{ordinaire}, std::vector{TypeControleTitre{10, 5, 20, true, false, false}}});
    EXPECT_EQ(m.boutons[btConfiguration], QRect(575, 3, 20, 20));
    EXPECT_EQ(m.boutons[btAide], QRect(550, 3, 20, 20));
    EXPECT_EQ(m.titre, QRect(5, 0, 80, 26));
    EXPECT_EQ(m.controles[0][0], QRect(85, 3, 100, 20));
    EXPECT_EQ(m.controles[1][0], QRect(450, 3, 100, 20));
    EXPECT_EQ(m.controles[2][0], QRect(190, 3, 255, 20));
  }
  {
    // 100 pixels for 200 of preferred widths: ordinary controls at half
    // their width, flat buttons kept, no title.
    const TypeMiseEnPageTitre m = CalculerMiseEnPageTitre(
        100, 26, 5, TT_Principal, {}, false, 80,
        {std::vector{TypeControleTitre{60, 0, 20, true, false, false}, flat},
         std::vector{TypeControleTitre{100, 0, 20, true, false, false}}, {}});
    EXPECT_TRUE(m.titre.isNull());
    EXPECT_EQ(m.controles[0][0].width(), 30);
    EXPECT_EQ(m.controles[0][1].width(), 40);
    EXPECT_EQ(m.controles[1][0].width(), 50);
  }
  {
    // Application commands keep their widths.
    const TypeMiseEnPageTitre m = CalculerMiseEnPageTitre(
        150, 26, 5, TT_CommandesApplication, {}, false, 0,
        {std::vector{TypeControleTitre{60, 0, 20, true, false, false}}, std::vector{ordinaire}, {}});
    EXPECT_EQ(m.controles[0][0].width(), 60);
    EXPECT_EQ(m.controles[1][0].width(), 100);
  }
}

TEST(PanelTitre, ControlesDocksEtHauteurs) {
  TOvPanelTitre titre;
  auto* etiquette = new QLabel(u"a"_qs);
  EXPECT_EQ(titre.AjouterControle(etiquette, 0, 5), 0);
  EXPECT_EQ(titre.AjouterControle(etiquette, 1, 5), -1);
  EXPECT_EQ(titre.AjouterControle(nullptr, 0, 5), -1);
  QLabel autre;
  EXPECT_EQ(titre.AjouterControle(&autre, 3, 5), -1);
  EXPECT_EQ(autre.parentWidget(), nullptr);
  EXPECT_TRUE(titre.ContientControle(etiquette));
  TTitleSep* separateur = titre.AjouterSeparateur(0);
  ASSERT_TRUE(separateur);
  EXPECT_EQ(separateur->objectName(), u"Sep1"_qs);
  // Every level keeps its height but the application commands.
  EXPECT_EQ(titre.height(), MettreAEchelle(26));
  titre.SetNiveauTitre(TT_Secondaire);
  EXPECT_EQ(titre.height(), MettreAEchelle(22));
  titre.resize(titre.width(), 40);
  EXPECT_EQ(titre.height(), MettreAEchelle(22));
  // Without skin data, the skin level is gold.
  titre.SetNiveauTitre(TT_SecondaireSkin);
  EXPECT_EQ(titre.palette().color(QPalette::Window), QColor(0xFF, 0xD7, 0x00));
  // A title equal to the panel's name is no title.
  titre.setObjectName(u"Titre"_qs);
  titre.SetCaption(u"Titre"_qs);
  titre.resize(400, titre.height());
  titre.ForcerMiseEnPage();
  EXPECT_TRUE(titre.RectangleTitre().isNull());
  // A title of its own is laid out and painted, after the docked label.
  titre.SetNiveauTitre(TT_Secondaire);
  titre.SetCaption(u"Serveurs"_qs);
  const QImage image = titre.grab().toImage();
  EXPECT_FALSE(image.isNull());
  EXPECT_FALSE(titre.RectangleTitre().isEmpty());
  EXPECT_LT(titre.RectangleTitre().right(), etiquette->geometry().left());
  EXPECT_GE(titre.LargeurMinimale(true), titre.RectangleTitre().width() + etiquette->width());
}

// A sheet service that records what it showed.
class TFichesEssai : public TObjetInterfacable, public IMonsieurFiche {
 public:
  TFichesEssai() : TObjetInterfacable(true) {}
  int32_t AfficherFiche(const QString& nom) override { return AfficherAide(nom); }
  QString TitreFiche(const QString& nom) override { return TitreAide(nom); }
  int32_t AfficherAide(const QString& identifiant) override {
    Montrees.append(identifiant);
    return 1;
  }
  QString TitreAide(const QString& identifiant) override { return u"Titre de "_qs + identifiant; }
  QStringList Montrees;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IMonsieurFiche>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(PanelTitre, LeBoutonAideOuvreLaFicheOuAppelleLEvenement) {
  const IPtr<TFichesEssai> fiches = Creer<TFichesEssai>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IMonsieurFiche::IID, fiches);
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID); }
  } retrait;
  TOvPanelTitre titre;
  int32_t evenements = 0;
  titre.SurAideClick = [&evenements] { ++evenements; };
  titre.SetIdentifiantAide(u"AIDE_SERVEURS"_qs);
  ASSERT_TRUE(titre.BoutonAide());
  EXPECT_EQ(titre.BoutonAideControle()->toolTip(), u"Titre de AIDE_SERVEURS"_qs);
  titre.BoutonAideControle()->click();
  EXPECT_EQ(fiches->Montrees, QStringList{u"AIDE_SERVEURS"_qs});
  EXPECT_EQ(evenements, 0);
  // Without an identifier: the event.
  titre.SetIdentifiantAide(QString());
  titre.BoutonAideControle()->click();
  EXPECT_EQ(evenements, 1);
}

}  // namespace
}  // namespace orvane
