/*
 * Checks the title bar at two levels. The layout functions are called directly with sizes and
 * visibilities, and their rectangles are compared to the pixel; separator visibility is worked out
 * first and feeds the layout. The panel itself is then exercised as a widget: docking controls,
 * heights by level and resolution, the help button, folding a pane, the hint of a cut title and
 * the skin colour. Rectangles read from a panel are those of its last layout, so several tests
 * force one before reading.
 */
#include "ui/forms/fiches/panel_titre.h"

#include "application/messages/monsieur_fiche.h"
#include "foundation/text/texte_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/fiches_essai.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/gestion_hints.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A separator shows only when something visible stands before it and something visible follows,
// and a run of separators with nothing visible between them keeps just its first.
TEST(PanelTitre, VisibiliteDesSeparateurs) {
  // (visible, separator) of each item; what shows.
  struct Cas {
    const char* nom;
    std::vector<std::pair<bool, bool>> elements;
    // One entry for each element, in the same order, controls included.
    std::vector<bool> montres;
  };
  // In the first case the hidden control leaves two separators side by side: the one at index 1
  // stays, the one at index 3 goes, and the last control keeps its place.
  const Cas cas[] = {
      {"milieu caché",
       {{true, false}, {true, true}, {false, false}, {true, true}, {true, false}},
       {true, true, false, false, true}},
      {"au début et à la fin", {{true, true}, {true, false}, {true, true}}, {false, true, false}},
      {"deux de suite", {{true, false}, {true, true}, {true, true}, {true, false}}, {true, true, false, true}},
      {"rien de visible", {{false, false}, {true, true}}, {false, false}},
  };
  for (const Cas& c : cas) EXPECT_EQ(VisibiliteSeparateurs(c.elements), c.montres) << c.nom;
}

TEST(PanelTitre, MiseEnPage) {
  // Indexed by button kind. Entries left at the default, invalid size take up no room.
  std::array<QSize, kNombreBoutonsTitre + 1> boutons{};
  boutons[btAide] = QSize(20, 20);
  boutons[btConfiguration] = QSize(20, 20);
  // The values are preferred width, left or right margin, height, then the visible, separator and
  // flat flags.
  TypeControleTitre ordinaire{100, 0, 20, true, false, false};
  TypeControleTitre flat{40, 0, 20, true, false, true};
  {
    // Room enough: buttons from the right (kind 8 first), the title, list 0
    // after it, list 1 before the buttons, list 2 sharing the rest.
    const TypeMiseEnPageTitre m =
        CalculerMiseEnPageTitre(600, 26, 5, TT_Principal, boutons, false, 80,
                                {std::vector{ordinaire}, std::vector{ordinaire},
                                 std::vector{TypeControleTitre{10, 5, 20, true, false, false}}});
    // 600 - 5 - 20 = 575 for the first button, and 575 - 5 - 20 = 550 for the next; 20 pixels
    // centred in 26 leave 3 above.
    EXPECT_EQ(m.boutons[btConfiguration], QRect(575, 3, 20, 20));
    EXPECT_EQ(m.boutons[btAide], QRect(550, 3, 20, 20));
    EXPECT_EQ(m.titre, QRect(5, 0, 80, 26));
    EXPECT_EQ(m.controles[0][0], QRect(85, 3, 100, 20));
    EXPECT_EQ(m.controles[1][0], QRect(450, 3, 100, 20));
    // List 0 ends at 185 and list 1 starts at 450. With its margin of 5 on both sides the control
    // runs from 190 to 445, so its preferred width of 10 is stretched to 255.
    EXPECT_EQ(m.controles[2][0], QRect(190, 3, 255, 20));
  }
  {
    // 100 pixels for 200 of preferred widths: ordinary controls at half
    // their width, flat buttons kept, no title.
    const TypeMiseEnPageTitre m =
        CalculerMiseEnPageTitre(100, 26, 5, TT_Principal, {}, false, 80,
                                {std::vector{TypeControleTitre{60, 0, 20, true, false, false}, flat},
                                 std::vector{TypeControleTitre{100, 0, 20, true, false, false}},
                                 {}});
    EXPECT_TRUE(m.titre.isNull());
    // The ratio is 100 / 200, so 60 becomes 30 and 100 becomes 50. The flat button counts in the
    // 200 but keeps its 40.
    EXPECT_EQ(m.controles[0][0].width(), 30);
    EXPECT_EQ(m.controles[0][1].width(), 40);
    EXPECT_EQ(m.controles[1][0].width(), 50);
  }
  {
    // Application commands keep their widths.
    const TypeMiseEnPageTitre m = CalculerMiseEnPageTitre(
        150, 26, 5, TT_CommandesApplication, {}, false, 0,
        {std::vector{TypeControleTitre{60, 0, 20, true, false, false}}, std::vector{ordinaire}, {}});
    // 60 + 100 exceeds the 150 available, yet neither is reduced at this level.
    EXPECT_EQ(m.controles[0][0].width(), 60);
    EXPECT_EQ(m.controles[1][0].width(), 100);
  }
}

TEST(PanelTitre, ControlesDocksEtHauteurs) {
  TOvPanelTitre titre;
  auto* etiquette = new QLabel(u"a"_qs);
  // The answer is the control's position in its list; -1 means refused, here for a control already
  // docked, a null one or a list outside 0 to 2.
  EXPECT_EQ(titre.AjouterControle(etiquette, 0, 5), 0);
  EXPECT_EQ(titre.AjouterControle(etiquette, 1, 5), -1);
  EXPECT_EQ(titre.AjouterControle(nullptr, 0, 5), -1);
  QLabel autre;
  EXPECT_EQ(titre.AjouterControle(&autre, 3, 5), -1);
  // A refused control is left without a parent, which matters here as it lives on the stack.
  EXPECT_EQ(autre.parentWidget(), nullptr);
  EXPECT_TRUE(titre.ContientControle(etiquette));
  TTitleSep* separateur = titre.AjouterSeparateur(0);
  ASSERT_TRUE(separateur);
  EXPECT_EQ(separateur->objectName(), u"Sep1"_qs);
  // Every level keeps its height but the application commands.
  EXPECT_EQ(titre.height(), MettreAEchelle(26));
  titre.SetNiveauTitre(TT_Secondaire);
  EXPECT_EQ(titre.height(), MettreAEchelle(22));
  // The height asked for is overridden by that of the level.
  titre.resize(titre.width(), 40);
  EXPECT_EQ(titre.height(), MettreAEchelle(22));
  // Without skin data, the skin level is gold.
  titre.SetNiveauTitre(TT_SecondaireSkin);
  EXPECT_EQ(titre.palette().color(QPalette::Window), QColor(0xFF, 0xD7, 0x00));
  // A title equal to the panel's name is no title.
  titre.setObjectName(u"Titre"_qs);
  titre.SetCaption(u"Titre"_qs);
  titre.resize(400, titre.height());
  // The title rectangle is only as fresh as the last layout, so one is forced after the caption
  // and the width change.
  titre.ForcerMiseEnPage();
  EXPECT_TRUE(titre.RectangleTitre().isNull());
  // A title of its own is laid out and painted, after the docked label.
  titre.SetNiveauTitre(TT_Secondaire);
  titre.SetCaption(u"Serveurs"_qs);
  // Grabbing renders the panel although it was never shown; the rectangles below are read after
  // that.
  const QImage image = titre.grab().toImage();
  EXPECT_FALSE(image.isNull());
  EXPECT_FALSE(titre.RectangleTitre().isEmpty());
  EXPECT_LT(titre.RectangleTitre().right(), etiquette->geometry().left());
  // A lower bound only, as spacing may come on top of the two widths.
  EXPECT_GE(titre.LargeurMinimale(true), titre.RectangleTitre().width() + etiquette->width());
}

TEST(PanelTitre, LeBoutonAideOuvreLaFicheOuAppelleLEvenement) {
  const IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  // The dictionary is shared by the whole program, and this is where the panel finds the sheets
  // for its help button.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IMonsieurFiche::IID, fiches);
  struct Retrait {
    // Runs on every way out of the test, a failed ASSERT included, so the test's sheets do not
    // stay registered for later tests.
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID); }
  } retrait;
  // Declared after the guard, hence destroyed before it, while the extension is still registered.
  TOvPanelTitre titre;
  int32_t evenements = 0;
  titre.SurAideClick = [&evenements] { ++evenements; };
  titre.SetIdentifiantAide(u"AIDE_SERVEURS"_qs);
  ASSERT_TRUE(titre.BoutonAide());
  EXPECT_EQ(titre.BoutonAideControle()->toolTip(), u"Titre de AIDE_SERVEURS"_qs);
  titre.BoutonAideControle()->click();
  EXPECT_EQ(fiches->Montrees, QStringList{u"AIDE_SERVEURS"_qs});
  // The sheet takes precedence: the handler is set, but it is not called while there is an
  // identifier.
  EXPECT_EQ(evenements, 0);
  // Without an identifier: the event.
  titre.SetIdentifiantAide(QString());
  titre.BoutonAideControle()->click();
  EXPECT_EQ(evenements, 1);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Adds to the previous layout test the fold button, the icon, hidden controls, lack of room and
// the tab order.
TEST(PanelTitre, MiseEnPageEnTableau) {
  std::array<QSize, kNombreBoutonsTitre + 1> boutons{};
  boutons[btAide] = QSize(20, 20);
  const TypeControleTitre c100{100, 5, 20, true, false, false};
  // Its height of 0 is not used: in a bar of 26 it is drawn from 1 over 24 pixels. After a control
  // ending at 105, its margin of 8 puts it at 113, and the next control follows at 114 + 5 = 119.
  const TypeControleTitre sep{1, 8, 0, true, true, false};
  // A hidden control gets a null rectangle, takes no width and is left out of the tab order.
  const TypeControleTitre cache{100, 5, 20, false, false, false};
  struct Cas {
    const char* nom;
    int32_t largeur;
    QSize pliage;
    bool icone;
    int32_t titre;
    std::array<std::vector<TypeControleTitre>, 3> listes;
    QRect rectPliage, rectIcone, rectTitre;
    // List 1 is laid out from the right, so its first control is the rightmost. In the third case
    // the widths are 100 x 275 / 315 = 87, margins counted in the 315. The first sits at 275 - 5 -
    // 87 = 183; the second would fall at 91 but starts at 92, where list 0 ends.
    std::vector<QRect> liste0, liste1;
    // Pairs of list and index, with 3 standing for the buttons. The order follows the screen from
    // left to right, so list 1 comes out reversed, as {1, 1} then {1, 0}. Separators and controls
    // of zero width are skipped.
    std::vector<std::pair<int32_t, int32_t>> tabulation;
  };
  // The first case, from the left: fold button at 5, icon at 5 + 16 + 5 = 26 and as wide as the
  // bar is high, title at 26 + 26 + 5 = 57, list 0 at 57 + 50 + 5 = 112. From the right: help
  // button at 575, list 1 at 575 - 5 - 100 = 470.
  const Cas cas[] = {
      {"pliage, icône et titre",
       600,
       QSize(16, 16),
       true,
       50,
       {std::vector{c100}, std::vector{c100}, {}},
       QRect(5, 5, 16, 16),
       QRect(26, 0, 26, 26),
       QRect(57, 0, 50, 26),
       {QRect(112, 3, 100, 20)},
       {QRect(470, 3, 100, 20)},
       {{0, 0}, {1, 0}, {3, btAide}}},
      {"un séparateur autour d'un contrôle caché",
       600,
       QSize(),
       false,
       0,
       {std::vector{c100, sep, cache, sep, c100}, {}, {}},
       QRect(),
       QRect(),
       QRect(),
       {QRect(5, 3, 100, 20), QRect(113, 1, 1, 24), QRect(), QRect(), QRect(119, 3, 100, 20)},
       {},
       {{0, 0}, {0, 4}, {3, btAide}}},
      {"trop peu de place: au prorata, sans titre",
       300,
       QSize(),
       false,
       50,
       {std::vector{c100}, std::vector{c100, c100}, {}},
       QRect(),
       QRect(),
       QRect(),
       {QRect(5, 3, 87, 20)},
       {QRect(183, 3, 87, 20), QRect(92, 3, 87, 20)},
       {{0, 0}, {1, 1}, {1, 0}, {3, btAide}}},
      {"aucune place: largeur nulle",
       25,
       QSize(),
       true,
       50,
       {std::vector{c100}, std::vector{c100}, {}},
       QRect(),
       QRect(5, 0, 26, 26),
       QRect(),
       {QRect(31, 3, 0, 20)},
       {QRect(31, 3, 0, 20)},
       {{3, btAide}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The separators' visibility first, as the panel does.
    std::array<std::vector<TypeControleTitre>, 3> listes = c.listes;
    // The layout trusts the visible flag of separators as given. Without this pass the second
    // separator around the hidden control would still take its width and margin.
    for (auto& liste : listes) {
      std::vector<std::pair<bool, bool>> elements;
      for (const TypeControleTitre& t : liste) elements.emplace_back(t.visible, t.separateur);
      const std::vector<bool> montres = VisibiliteSeparateurs(elements);
      for (size_t i = 0; i < liste.size(); ++i) liste[i].visible = montres[i];
    }
    const TypeMiseEnPageTitre m =
        CalculerMiseEnPageTitre(c.largeur, 26, 5, TT_Principal, boutons, c.icone, c.titre, listes, c.pliage);
    EXPECT_EQ(m.pliage, c.rectPliage);
    EXPECT_EQ(m.icone, c.rectIcone);
    EXPECT_EQ(m.titre, c.rectTitre);
    EXPECT_EQ(m.controles[0], c.liste0);
    if (!c.liste1.empty()) {
      EXPECT_EQ(m.controles[1], c.liste1);
    }
    EXPECT_EQ(m.ordreTabulation, c.tabulation);
  }
}

TEST(PanelTitre, AncrageEtEspacement) {
  QWidget fiche;
  auto* titre = new TOvPanelTitre(&fiche);
  titre->resize(400, titre->height());
  QLabel etiquette(u"Libellé"_qs);
  // An alignment would compete with the panel for the control's place, so docking resets it, and
  // does so even when the list is then refused.
  SetAlign(&etiquette, alClient);
  // A bad list is refused once the alignment is cleared.
  EXPECT_EQ(titre->AjouterControle(&etiquette, 3, 5), -1);
  EXPECT_EQ(Align(&etiquette), alNone);
  auto* docke = new QLabel(u"Docké"_qs);
  ASSERT_EQ(titre->AjouterControle(docke, 0, 5), 0);
  EXPECT_TRUE(docke->autoFillBackground()) << "un libellé devient opaque";
  // The spacing follows the resolution.
  EXPECT_EQ(titre->Espacement(), MettreAEchelleDPI(5, DPICourant()));
  // The new resolution comes first, then the old one: from 96 to 192 the spacing goes from 5 to
  // 10, and the reverse call brings back 5.
  titre->ChangeScale(192, 96);
  EXPECT_EQ(titre->Espacement(), 10);
  // The height is the sum of two scaled parts, 22 and 4, not a single scaled 26.
  EXPECT_EQ(titre->height(), MettreAEchelleDPI(22, 192) + MettreAEchelleDPI(4, 192));
  titre->ChangeScale(96, 192);
  EXPECT_EQ(titre->Espacement(), 5);
}

TEST(PanelTitre, PliageDUnVolet) {
  QWidget fiche;
  auto* titre = new TOvPanelTitre(&fiche);
  auto* autre = new TOvPanelTitre(&fiche);
  auto* volet = new QWidget(&fiche);
  volet->setGeometry(0, 100, 200, 50);
  // Has no parent, while a pane must share the parent of the bar that folds it.
  QWidget ailleurs;
  titre->SetExpandControl(&ailleurs);
  EXPECT_EQ(titre->ExpandControl(), nullptr) << "un volet d'un autre parent est refusé";
  int32_t deploiements = 0, replis = 0;
  titre->OnExpand = [&deploiements] { ++deploiements; };
  titre->OnCollapse = [&replis] { ++replis; };
  // Taking a pane deploys it and moves it from y = 100 to just under the bar, without raising
  // OnExpand: the counter is still only 1 after the later SetExpanded(true).
  titre->SetExpandControl(volet);
  ASSERT_EQ(titre->ExpandControl(), volet);
  ASSERT_TRUE(titre->BoutonPliage());
  EXPECT_EQ(titre->BoutonPliage()->toolTip(), u"Cliquer ici pour déployer le volet"_qs);
  EXPECT_TRUE(titre->Expanded());
  // isHidden and not isVisible, because the parent is never shown and isVisible would be false in
  // either state.
  EXPECT_FALSE(volet->isHidden());
  // QRect::bottom() is the last row inside the rectangle, hence the + 1.
  EXPECT_EQ(volet->y(), titre->geometry().bottom() + 1) << "le volet est placé sous le bandeau";
  // Another bar of the parent cannot fold it too.
  autre->SetExpandControl(volet);
  EXPECT_EQ(autre->ExpandControl(), nullptr);
  titre->BoutonPliage()->click();
  EXPECT_FALSE(titre->Expanded());
  EXPECT_TRUE(volet->isHidden());
  EXPECT_EQ(replis, 1);
  titre->SetExpanded(true);
  EXPECT_FALSE(volet->isHidden());
  EXPECT_EQ(deploiements, 1);
  // Giving up the pane removes the fold button, and the bar no longer counts as expanded.
  titre->SetExpandControl(nullptr);
  EXPECT_EQ(titre->BoutonPliage(), nullptr);
  EXPECT_FALSE(titre->Expanded());
}

TEST(PanelTitre, UnTitreCoupeDonneSonHintEntier) {
  QWidget fiche;
  auto* titre = new TOvPanelTitre(&fiche);
  titre->SetCaption(u"Un titre <long> & bien trop large pour son bandeau"_qs);
  titre->resize(80, titre->height());
  fiche.show();
  titre->ForcerMiseEnPage();
  ASSERT_FALSE(titre->RectangleTitre().isEmpty());
  const QString hint = titre->HintTitreCoupe(titre->RectangleTitre().center());
  // The hint holds the whole title in bold, with its special characters escaped so that <long> is
  // read as text and not as a tag.
  EXPECT_EQ(hint, MarquerTexteHTML(u"<div style=\"font-weight: bold\">Un titre &lt;long&gt; &amp; bien trop large "
                                   u"pour son bandeau</div>"_qs,
                                   0));
  EXPECT_TRUE(titre->HintTitreCoupe(QPoint(-1, -1)).isEmpty());
  // Asked by the mouse, it shows in the program's hint window (once the
  // pointer has moved since an earlier test hid every hint).
  THintManager hints;
  QCursor::setPos(QCursor::pos() + QPoint(1, 1));
  QApplication::setActiveWindow(&fiche);
  const QPoint dedans = titre->RectangleTitre().center();
  QHelpEvent demande(QEvent::ToolTip, dedans, titre->mapToGlobal(dedans));
  // sendEvent delivers at once, so the hint window can be checked on the next line.
  QApplication::sendEvent(titre, &demande);
  EXPECT_TRUE(hints.FenetreHint()->isVisible());
  EXPECT_EQ(hints.FenetreHint()->TexteAffiche(), hint);
  hints.FenetreHint()->hide();
  // A title that fits shows no hint.
  titre->SetCaption(u"Court"_qs);
  titre->resize(400, titre->height());
  // Without a new layout the rectangle and the cut state would still be those of the narrow bar.
  titre->ForcerMiseEnPage();
  EXPECT_TRUE(titre->HintTitreCoupe(titre->RectangleTitre().center()).isEmpty());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(PanelTitre, LaCouleurDuSkinApresLInitialisationDuPorteur) {
  QWidget fiche;
  auto* titre = new TOvPanelTitre(&fiche);
  titre->SetNiveauTitre(TT_SecondaireSkin);
  EXPECT_EQ(titre->palette().color(QPalette::Window), QColor(0xFF, 0xD7, 0x00));
  TOvSkinData skin;
  // A copy is changed and handed back through the setter, so the skin takes both colours in one
  // step.
  TJeuxCouleurs jeu = skin.JeuCouleurs;
  jeu.CouleurClaire = static_cast<decltype(jeu.CouleurClaire)>(CouleurRGB(0x123456));
  jeu.CouleurFoncee = static_cast<decltype(jeu.CouleurFoncee)>(CouleurRGB(0x654321));
  skin.SetJeuCouleurs(jeu);
  titre->SetOvSkinData(&skin);
  // Dark mode takes the dark colour of the set and light mode the light one, so the expected value
  // depends on the mode the test runs in.
  EXPECT_EQ(titre->palette().color(QPalette::Window),
            CouleurQt(EstModeSombre() ? CouleurRGB(0x654321) : CouleurRGB(0x123456)));
  // The skin is destroyed before the form that owns the bar, so the bar has to let go of it first.
  titre->SetOvSkinData(nullptr);
}

}  // namespace
}  // namespace orvane
