/*
 * Checks the vertical bar of page tabs from the inside out: the caption and extent calculation on
 * plain numbers, the cutting of the state pictures, the captions laid out in a real bar, then the
 * state and the painted pixels of single tabs. The pages are created and given their pictures and
 * captions first, and the bar makes one tab per page once it receives the collection. The DPI
 * override is shared by the whole process, so the code that sets it puts 0 back when it finishes,
 * and the expected pixel values hold only at the DPI set before them.
 */
#include "console/ecrans/controle_collection_affichage_as.h"

#include "console/ecrans/forme_principale_admin_serveur.h"
#include "console/serveurs/entite_administrable.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(GeometrieOngletAS, CaptionRectangleAndExtent) {
  struct Cas {
    QSize image;
    int32_t hauteurZero;
    int32_t largeur;
    QRect texte;
    int32_t etendue;
  };
  // The caption starts at 1.1 times the picture's width, truncated, and takes the rest of the tab;
  // it is three hauteurZero high. The extent is the greater of that height and 1.1 times the
  // picture's height. For 20 x 20, 16 and 200: left 22, width 200 - 22 = 178, height 48, extent
  // max(48, 22) = 48. A default QSize is -1 x -1 and must count as 0 x 0, and a width that would
  // be negative (8 - 11) becomes 0.
  const Cas cas[] = {
      {QSize(20, 20), 16, 200, QRect(22, 0, 178, 48), 48},
      {QSize(0, 0), 16, 200, QRect(0, 0, 200, 48), 48},  // no picture: the caption starts at 0
      {QSize(), 16, 200, QRect(0, 0, 200, 48), 48},
      {QSize(48, 60), 10, 100, QRect(52, 0, 48, 30), 66},  // the picture is higher than the caption
      {QSize(33, 7), 4, 50, QRect(36, 0, 14, 12), 12},     // Trunc(36.3), Trunc(7.7)
      {QSize(10, 10), 5, 8, QRect(11, 0, 0, 15), 15},      // a tab narrower than its picture
  };
  for (const Cas& c : cas) {
    const TGeometrieOngletAS g = GeometrieOngletAS(c.image, c.hauteurZero, c.largeur);
    EXPECT_EQ(g.RectangleTexte, c.texte) << c.image.width() << "x" << c.image.height();
    EXPECT_EQ(g.Etendue, c.etendue) << c.image.width() << "x" << c.image.height();
  }
}

TEST(ImagesOngletAS, ThreeStatesCutOncePerName) {
  const auto& images = ImagesOngletAS(u"ConsoleUtilisateurConnecte"_qs);
  TOvPngImage complet;
  ASSERT_TRUE(complet.LoadFromResourceNameNoDPI(u"ConsoleUtilisateurConnecte"_qs));
  // The resource holds the three states side by side, so each cut picture has a third of its width
  // and its full height.
  for (const TOvPngImage& image : images) {
    EXPECT_EQ(image.Largeur(), complet.Largeur() / 3);
    EXPECT_EQ(image.Hauteur(), complet.Hauteur());
  }
  // Comparing addresses shows that a second call with the same name returns the same array.
  // StatePictureAndFont relies on this to recognise a picture by its address.
  EXPECT_EQ(&ImagesOngletAS(u"ConsoleUtilisateurConnecte"_qs), &images);
  for (const TOvPngImage& image : ImagesOngletAS(QString())) EXPECT_TRUE(image.Vide());
}

// The product server's pages in the main window's bar, as wide as its panel
// less the bar's margin, at 100 % and 150 %: every caption is laid out
// whole in its caption rectangle (broken between words, no ellipsis), in
// the tab's own font and flags.
TEST(OngletsASDuServeur, LesLegendesTiennentEntieres) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Set before the pages and the bar, because the sizes passed through MettreAEchelle below
    // depend on it.
    FixerDPISurcharge(dpi);
    TCollectionAffichage pages(nullptr);
    for (int32_t p = 0; p < kNombrePagesServeurTremline; ++p) {
      const TypeDescriptionPageServeurTremline& d =
          DescriptionPageServeurTremline(static_cast<TypePageServeurTremline>(p));
      TOngletAS* page = CreerObjetAffichage<TOngletAS>(pages, QString::fromUtf16(d.Identifiant), nullptr);
      page->ChargerImages(QString::fromUtf16(d.Images));
      page->SetLibelle(d.Libelle->Charger());
    }
    // Declared after the pages, so it is destroyed before the collection it points to.
    TOvControleCollectionAffichageAS barre;
    barre.resize(MettreAEchelle(kLargeurPanneauNavigation - kMargeGaucheNavigation), MettreAEchelle(800));
    barre.SetCollection(&pages);
    ASSERT_EQ(barre.Onglets().size(), static_cast<size_t>(kNombrePagesServeurTremline));
    for (TGraphicTab* onglet : barre.Onglets()) {
      const QString texte = onglet->Texte();
      // One pixel is enough: the painter only receives the tab's font, which is then used to
      // measure, and nothing is drawn.
      QImage image(1, 1, QImage::Format_RGB32);
      QPainter peintre(&image);
      onglet->AppliquerPolice(peintre);
      const QRect r = onglet->RectangleTexte();
      const auto mise =
          MettreEnPageTexte(peintre.font(), texte, r.size(), DrapeauxDessinTexte(kAlignementGauche, 0, texte.size()));
      QStringList lignes;
      for (const auto& ligne : mise->Lignes) lignes << ligne.Texte;
      // Joining the lines with a space gives the caption back only if each break replaced a space.
      // A word cut in two would gain a space, and an ellipsis would change the text.
      EXPECT_EQ(lignes.join(u' '), texte);
      EXPECT_LE(mise->Largeur, r.width()) << qPrintable(texte);
      EXPECT_LE(mise->Hauteur, r.height()) << qPrintable(texte);
      EXPECT_LE(r.bottom(), onglet->Hauteur()) << qPrintable(texte);
    }
  }
  FixerDPISurcharge(0);
}

// A bar of three pages, P (current, no picture and no caption), Q and R
// (pictures of the connected users), on a colour set of the test's.
class OngletsAS : public testing::Test {
 protected:
  // The members already exist when this body runs, so the DPI is fixed after the bar is built but
  // before it is sized and given its pages.
  OngletsAS() {
    FixerDPISurcharge(96);
    for (const QString& id : {u"P"_qs, u"Q"_qs, u"R"_qs}) {
      TOngletAS* page = CreerObjetAffichage<TOngletAS>(pages, id, nullptr);
      if (id != u"P"_qs) {
        page->ChargerImages(u"ConsoleUtilisateurConnecte"_qs);
        page->SetLibelle(u"Page "_qs + id);
      }
    }
    pages.SetObjetAffichageCourant(pages.GetItemFromIndex(0));
    // A copy of the bar's own set is changed and given back, so the other colours stay as they
    // were. The pixel test looks for this dark shade.
    TJeuxCouleurs jeu = barre.JeuCouleurs();
    jeu.CouleurFoncee = CouleurRGB(0x204080);
    jeu.CouleurClaire = CouleurRGB(0xA0C0E0);
    barre.SetJeuCouleurs(jeu);
    barre.resize(200, 300);
    barre.SetCollection(&pages);
  }
  ~OngletsAS() override { FixerDPISurcharge(0); }

  // The cast is unchecked; TheBarIsVerticalWithPageTabs verifies the type with dynamic_cast.
  TGraphicOngletAS* Onglet(int32_t i) const {
    return static_cast<TGraphicOngletAS*>(barre.Onglets()[static_cast<size_t>(i)]);
  }

  // Must stay declared before the bar: members are destroyed in reverse order, and the bar holds a
  // pointer to this collection.
  TCollectionAffichage pages{nullptr};
  TOvControleCollectionAffichageAS barre;
};

TEST_F(OngletsAS, TheBarIsVerticalWithPageTabs) {
  EXPECT_EQ(barre.Orientation(), OGT_Vertical);
  ASSERT_EQ(barre.Onglets().size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NE(dynamic_cast<TGraphicOngletAS*>(barre.Onglets()[static_cast<size_t>(i)]), nullptr);
    EXPECT_GE(Onglet(i)->Hauteur(), kTailleMinimaleOnglet);
    EXPECT_EQ(Onglet(i)->Largeur(), barre.width());
  }
  EXPECT_TRUE(Onglet(0)->Reselectionnable());
  // An empty picture counts 0 x 0: P's caption starts at the left edge, Q's after its picture.
  EXPECT_EQ(Onglet(0)->RectangleTexte().left(), 0);
  EXPECT_EQ(Onglet(1)->RectangleTexte().left(),
            static_cast<int32_t>(1.1 * ImagesOngletAS(u"ConsoleUtilisateurConnecte"_qs)[0].Largeur()));
}

TEST_F(OngletsAS, StatePictureAndFont) {
  const auto& images = ImagesOngletAS(u"ConsoleUtilisateurConnecte"_qs);
  struct Cas {
    const char* nom;
    bool barreActive;
    bool pageActive;
    bool courante;
    bool survol;
    int32_t image;
  };
  // The last column is the index of the expected picture: 0 at rest, 1 when the page or the bar is
  // inactive, 2 when current or hovered. The "page inactive" row is hovered too, and shows that
  // inactivity wins.
  const Cas cas[] = {
      {"enabled", true, true, false, false, 0},       {"current", true, true, true, false, 2},
      {"hovered", true, true, false, true, 2},        {"page inactive", true, false, false, true, 1},
      {"bar disabled", false, true, false, false, 1},
  };
  for (const Cas& c : cas) {
    TObjetAffichage* q = pages.GetItemFromID(u"Q"_qs);
    q->SetActif(c.pageActive);
    barre.setEnabled(c.barreActive);
    // The cases share one bar, so each sets every state again; when Q is not to be current, P
    // takes its place.
    pages.SetObjetAffichageCourant(c.courante ? q : pages.GetItemFromIndex(0));
    barre.Actualiser(false);
    TGraphicOngletAS* onglet = Onglet(1);
    // Clears the hover that an earlier case may have left.
    onglet->SortieSouris();
    if (c.survol) onglet->EntreeSouris();
    EXPECT_EQ(&onglet->ImageEtat(), &images[static_cast<size_t>(c.image)]) << c.nom;

    QImage image(10, 10, QImage::Format_RGB32);
    QPainter peintre(&image);
    onglet->AppliquerPolice(peintre);
    // Only the current tab gets white text: a hovered one shares its picture but keeps the
    // ordinary colour.
    EXPECT_EQ(peintre.pen().color(), c.courante ? QColor(Qt::white) : CouleurTexteOnglet()) << c.nom;
    // 10 x 96 / 72 = 13.3, hence 13 pixels.
    EXPECT_EQ(peintre.font().pixelSize(), 13) << c.nom;  // 10 points at 96 DPI
    EXPECT_EQ(peintre.font().family(), QString::fromUtf16(kFamilleTahoma)) << c.nom;
    EXPECT_FALSE(peintre.font().bold() || peintre.font().italic()) << c.nom;
  }
}

// The current tab, 12 x 8: '.' the panel colour, '#' the dark shade, '?'
// any shade (the rounded corners' smoothed edge).
TEST_F(OngletsAS, ACurrentTabIsDrawnOnTheDarkShadeWithItsLeftCornersRounded) {
  const std::vector<std::string> attendu = {
      ".???########",  //
      "??##########",  //
      "?###########",  //
      "?###########",  //
      "?###########",  //
      "?###########",  //
      "??##########",  //
      ".???########",
  };

  // P has neither picture nor caption, so only the background shape is painted.
  TGraphicOngletAS* onglet = Onglet(0);
  QImage image(12, 8, QImage::Format_RGB32);
  onglet->SetRectangle(QRect(0, 0, 12, 8));
  // Magenta belongs to neither expected shade, so a pixel left unpainted comes out as '~' and
  // fails wherever '.' or '#' is expected.
  image.fill(Qt::magenta);
  {
    // The block ends the painter before the pixels are read.
    QPainter peintre(&image);
    onglet->Paint(peintre);
  }
  const QRgb panneau = CouleurQt(CouleurFondPanneau()).rgb();
  const QRgb fonce = CouleurQt(CouleurRGB(0x204080)).rgb();
  std::vector<std::string> obtenu;
  for (int y = 0; y < image.height(); ++y) {
    std::string ligne;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      ligne += p == panneau ? '.' : p == fonce ? '#' : '~';
    }
    obtenu.push_back(ligne);
  }
  std::string dessin;
  for (const std::string& ligne : obtenu) dessin += ligne + "\n";
  bool conforme = true;
  for (size_t y = 0; y < attendu.size(); ++y) {
    for (size_t x = 0; x < attendu[y].size(); ++x) {
      // The loops follow the expected drawing, so its size must stay that of the image, 12 x 8.
      if (attendu[y][x] != '?' && obtenu[y][x] != attendu[y][x]) conforme = false;
    }
  }
  EXPECT_TRUE(conforme) << dessin;
}

}  // namespace
}  // namespace orvane
