/*
 * Checks the diagnostic helpers against live Qt widgets: the state predicates, the lookup from a
 * class to its source file, and the overlay frame that draws a control's bounds. The widget tests
 * share one pattern: children are added to a small window, the window is shown, and only then are
 * states or pixels read, because visibility flags and screen positions depend on that order. The
 * lookup test builds temporary directories instead, registers class names with paths, then queries
 * them. The overlay test reuses a single frame object, so each draw replaces the geometry and
 * picture of the one before.
 */
#include "diagnostics/ecrans/etat_controles.h"

#include "diagnostics/ecrans/cadre_controle.h"
#include "ui/drawing/skin/couleurs_skin.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// A shown window 200 x 150 with a child panel at (10, 10) 100 x 80.
struct TFenetre {
  // Held by value and used as the parent of the panel, so destroying it also deletes the panel and
  // the children created below it.
  QWidget fenetre;
  QWidget* panneau;
  TFenetre() {
    fenetre.setObjectName(u"Fenetre"_qs);
    fenetre.setGeometry(50, 50, 200, 150);
    panneau = new QWidget(&fenetre);
    panneau->setObjectName(u"Panneau"_qs);
    panneau->setGeometry(10, 10, 100, 80);
  }
  // Does not call show(). A child added before Montrer() appears with the window, but one added to
  // a visible parent stays hidden until it is shown explicitly.
  QWidget* Enfant(const QRect& geometrie, QWidget* parent = nullptr) {
    auto* enfant = new QWidget(parent ? parent : panneau);
    enfant->setGeometry(geometrie);
    return enfant;
  }
  void Montrer() {
    fenetre.show();
    // Delivers the pending show events before the caller reads states or positions.
    QCoreApplication::processEvents();
  }
};

// A scroll area over the panel, its vertical bar shown with a range of 200
// and a page of 80.
QAbstractScrollArea* ZoneDefilante(TFenetre& t) {
  auto* zone = new QAbstractScrollArea(t.panneau);
  zone->setGeometry(0, 0, 100, 80);
  // The bar has to be shown even when Qt would not need it, since the cases below count on its
  // range to extend the area.
  zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  zone->verticalScrollBar()->setRange(0, 200);
  zone->verticalScrollBar()->setPageStep(80);
  return zone;
}

TEST(InspectionControles, CheminDeClasses) {
  QPushButton bouton;
  QWidget simple;
  // The path runs from the most derived class upwards and stops before the named base, which is
  // left out.
  EXPECT_EQ(CheminDeClasses(&bouton, "QWidget"), u"QPushButton > QAbstractButton"_qs);
  // The starting class is listed even when it is itself the stop class, so the path is not empty.
  EXPECT_EQ(CheminDeClasses(&simple, "QWidget"), u"QWidget"_qs);
  EXPECT_EQ(CheminDeClasses(&bouton, "QAbstractButton"), u"QPushButton"_qs);
}

// Showing, out of step and masked, over one window and its children; a
// window never shown answers without being created.
TEST(InspectionControles, EtatsDesControles) {
  TFenetre jamaisMontree;
  QWidget* enfantNonCree = jamaisMontree.Enfant({0, 0, 10, 10});
  EXPECT_FALSE(EstControleAffiche(enfantNonCree));
  EXPECT_FALSE(EstDesynchroniseEnabledVisible(enfantNonCree));
  EXPECT_FALSE(EstMasque(enfantNonCree));
  // internalWinId() reads the native handle without creating one, whereas winId() would create it.
  // Zero shows that the three queries above did not force the window into existence.
  EXPECT_EQ(enfantNonCree->internalWinId(), 0u);

  TFenetre f;
  struct Cas {
    const char* nom;
    // Builds the control in the shared window. It runs before the window is shown, so the flags it
    // sets are in place when the show reaches the children.
    std::function<QWidget*(TFenetre&)> faire;
    bool affiche;
    bool desynchronise;
    bool masque;
  };
  const std::vector<Cas> cas = {
      {"dedans",
       [](TFenetre& t) {
         return t.Enfant({0, 0, 100, 80});
       },
       true, false, false},
      {"un pixel à gauche",
       [](TFenetre& t) {
         return t.Enfant({-1, 0, 50, 50});
       },
       true, false, true},
      {"un pixel en haut",
       [](TFenetre& t) {
         return t.Enfant({0, -1, 50, 50});
       },
       true, false, true},
      {"un pixel à droite",
       [](TFenetre& t) {
         // The right edge falls at 51 + 50 = 101, one pixel past the panel's width of 100.
         return t.Enfant({51, 0, 50, 50});
       },
       true, false, true},
      {"un pixel en bas",
       [](TFenetre& t) {
         // The bottom edge falls at 31 + 50 = 81, one pixel past the panel's height of 80.
         return t.Enfant({0, 31, 50, 50});
       },
       true, false, true},
      // A scroll area's zone reaches the end of its shown scroll bar's range
      // (280 pixels high here).
      {"dans la plage d'une zone défilante",
       [](TFenetre& t) {
         // Ends at 200 + 10 = 210. That is beyond the 80 pixels on view but within the 280 that
         // scrolling can reach, so it does not count as masked.
         return t.Enfant({0, 200, 10, 10}, ZoneDefilante(t));
       },
       true, false, false},
      {"au-delà de la plage d'une zone défilante",
       [](TFenetre& t) {
         // Ends at 275 + 10 = 285, five pixels past the 280 that scrolling can reach.
         return t.Enfant({0, 275, 10, 10}, ZoneDefilante(t));
       },
       true, false, true},
      {"caché",
       [](TFenetre& t) {
         // Sticks out on the left by 5 pixels, yet is expected not to be masked, because it is
         // hidden.
         QWidget* w = t.Enfant({-5, 0, 10, 10});
         w->hide();
         return w;
       },
       false, false, false},
      {"désactivé lui-même",
       [](TFenetre& t) {
         QWidget* w = t.Enfant({0, 0, 10, 10});
         w->setEnabled(false);
         return w;
       },
       true, false, false},
      {"dans un parent désactivé",
       [](TFenetre& t) {
         auto* parent = t.Enfant({0, 0, 20, 20});
         // The child is not disabled itself, but Qt reports it as disabled through its parent.
         // That gap is the mismatch expected here.
         parent->setEnabled(false);
         return t.Enfant({0, 0, 10, 10}, parent);
       },
       true, true, false},
      {"dans un parent caché avant d'être créé",
       [](TFenetre& t) {
         auto* parent = t.Enfant({0, 0, 20, 20});
         QWidget* w = t.Enfant({0, 0, 10, 10}, parent);
         // The parent is hidden before the window is shown, so the child is never shown and its
         // own flag agrees with what is on screen. The later case with parentCache shows the child
         // first and gets the opposite answer.
         parent->hide();
         return w;
       },
       false, false, false},
  };
  std::vector<QWidget*> controles;
  // Every control is built in the same window before the single show, and controles keeps the
  // order of cas so that the index pairs them.
  for (const Cas& c : cas) controles.push_back(c.faire(f));
  f.Montrer();
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].nom);
    EXPECT_EQ(EstControleAffiche(controles[i]), cas[i].affiche);
    EXPECT_EQ(EstDesynchroniseEnabledVisible(controles[i]), cas[i].desynchronise);
    EXPECT_EQ(EstMasque(controles[i]), cas[i].masque);
  }
  // Shown, then its parent hidden: its own flag still says visible.
  QWidget* parentCache = f.Enfant({0, 0, 20, 20});
  QWidget* dansParentCache = f.Enfant({0, 0, 10, 10}, parentCache);
  // The window is already on screen, so both widgets need an explicit show().
  parentCache->show();
  dansParentCache->show();
  QCoreApplication::processEvents();
  parentCache->hide();
  EXPECT_FALSE(EstControleAffiche(dansParentCache));
  EXPECT_TRUE(EstDesynchroniseEnabledVisible(dansParentCache));
  // A window disabled by its own flag is no anomaly.
  f.fenetre.setEnabled(false);
  EXPECT_FALSE(EstDesynchroniseEnabledVisible(&f.fenetre));
  QRect zone;
  // The panel lies wholly inside the window, so nothing is clipped: the full 100 x 80 comes back,
  // in screen coordinates.
  EXPECT_TRUE(RectangleClientVisible(f.panneau, zone));
  EXPECT_EQ(zone.size(), QSize(100, 80));
  EXPECT_EQ(zone.topLeft(), f.panneau->mapToGlobal(QPoint(0, 0)));
}

// The finder answers a file under the source tree only, in a debug build;
// each failure has its message.
TEST(InspectionControles, TrouverSourceUnite) {
  QTemporaryDir racine;
  ASSERT_TRUE(QDir(racine.path()).mkpath(u"ui/lists"_qs));
  QFile source(racine.filePath(u"ui/lists/unite_essai.cpp"_qs));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  source.close();
  QTemporaryDir ailleurs;
  const QString dehors = ailleurs.filePath(u"dehors.cpp"_qs);
  QFile fichierDehors(dehors);
  ASSERT_TRUE(fichierDehors.open(QIODevice::WriteOnly));
  fichierDehors.close();
  // The link sits inside the tree but its target is outside, so checking the registered path alone
  // would not be enough to refuse it.
  ASSERT_TRUE(QFile::link(dehors, racine.filePath(u"ui/lists/lien_essai.cpp"_qs)));
  // The registered path begins with "../", while the expected answer is the root followed by
  // /ui/lists/unite_essai.cpp.
  InscrireUniteSource(u"TClasseEssai", "../ui/lists/unite_essai.cpp");
  InscrireUniteSource(u"TClasseLien", "../ui/lists/lien_essai.cpp");
  const QByteArray cheminDehors = dehors.toLocal8Bit();
  InscrireUniteSource(u"TClasseDehors", cheminDehors.constData());
  // The unit name is the file name without its directory or extension.
  EXPECT_EQ(UniteDeClasse(u"TClasseEssai"_qs), u"unite_essai"_qs);
  EXPECT_TRUE(UniteDeClasse(u"TClasseInconnue"_qs).isEmpty());

  struct Cas {
    const char* nom;
    QString unite;
    QString racine;
    bool debug;
    bool trouve;
    // The output string carries the path on success and the message on failure, so one prefix
    // check serves both.
    QString debutMessage;
  };
  const QString r = racine.path();
  const std::vector<Cas> cas = {
      {"trouvée", u"unite_essai"_qs, r, true, true, r + u"/ui/lists/unite_essai.cpp"_qs},
      {"casse indifférente", u"UNITE_ESSAI"_qs, r, true, true, r + u"/ui/lists/unite_essai.cpp"_qs},
      {"construction de production", u"unite_essai"_qs, r, false, false, u"Les sources de ce programme"_qs},
      {"racine absente", u"unite_essai"_qs, r + u"/absente"_qs, true, false, u"Les sources de ce programme"_qs},
      {"non référencée", u"autre"_qs, r, true, false, u"L'unité autre n'est référencée"_qs},
      {"lien vers l'extérieur", u"lien_essai"_qs, r, true, false, u"Le fichier de l'unité lien_essai"_qs},
      {"fichier hors de l'arborescence", u"dehors"_qs, r, true, false, u"Le fichier de l'unité dehors"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString resultat;
    EXPECT_EQ(TrouverSourceUnite(c.unite, c.racine, c.debug, resultat), c.trouve);
    EXPECT_TRUE(resultat.startsWith(c.debutMessage)) << resultat.toStdString();
  }
  // The spy's own unit, under the tree this program was built from.
  QString chemin;
  // This class is not registered by the test, so the entry must come from the program itself, and
  // the source tree must be present where the test runs.
  ASSERT_TRUE(TrouverSourceUnite(UniteDeClasse(u"TFicheEspionStructureF11"_qs), RacineSources(), true, chemin))
      << chemin.toStdString();
  EXPECT_TRUE(chemin.endsWith(u"/diagnostics/ecrans/espion_structure.cpp"_qs));
}

// The overlay's tree, from a table of node -> (widget, parent).
class TArbreEssai : public IArbreControles {
 public:
  struct Noeud {
    QWidget* controle;
    Cardinal pere;
  };
  // Keys start at 1, with the root at 1, because 0 stands for no node, both in the search result
  // and as the root's parent.
  QHash<Cardinal, Noeud> noeuds;
  Cardinal NoeudDeControle(const QWidget* controle) const override {
    for (auto i = noeuds.constBegin(); i != noeuds.constEnd(); ++i)
      if (i->controle == controle) return i.key();
    return 0;
  }
  Cardinal PremierNoeud() const override { return noeuds.isEmpty() ? 0 : 1; }
  // An unknown node gives a default entry, so its parent is 0 and its control is null.
  Cardinal PereDe(Cardinal noeud) const override { return noeuds.value(noeud).pere; }
  QWidget* ControleDe(Cardinal noeud) const override { return noeuds.value(noeud).controle; }
  std::vector<Cardinal> FilsDe(Cardinal noeud) const override {
    std::vector<Cardinal> fils;
    for (auto i = noeuds.constBegin(); i != noeuds.constEnd(); ++i)
      if (i->pere == noeud) fils.push_back(i.key());
    // QHash iterates in no fixed order, so sorting makes the list of children repeatable.
    std::sort(fils.begin(), fils.end());
    return fils;
  }
};

// Counts exact colour matches. QRect's bottom and right are inclusive: QRect(5, 5, 1, 20) scans
// column 5 from row 5 to row 24. Points outside the image are skipped.
int CompterPixels(const QImage& image, const QRect& zone, const QColor& couleur) {
  int n = 0;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x)
      if (image.rect().contains(x, y) && image.pixelColor(x, y) == couleur) ++n;
  return n;
}

// Bounds and pictures by the drawing type.
TEST(CadreControle, GeometrieEtCouleurs) {
  const QColor bleuClair(0xA6, 0xCA, 0xF0);
  const QColor orange(0xFF, 0x8C, 0x00);
  const QColor vert(0x00, 0x80, 0x00);
  const QColor rouge = CouleurQt(CouleurRouge(false));
  TFenetre f;
  QWidget* vide = f.Enfant({5, 5, 0, 0});
  QWidget* cache = f.Enfant({20, 20, 30, 30});
  QWidget* parent = f.Enfant({40, 10, 50, 50});
  f.Enfant({5, 5, 20, 20}, parent);
  // Leaves the 100 x 80 panel by 10 pixels on the left and, ending at 60 + 40 = 100, by 20 at the
  // bottom.
  QWidget* debordant = f.Enfant({-10, 60, 40, 40});
  auto* bouton = new QPushButton(parent);
  bouton->setGeometry(25, 25, 20, 20);
  f.Montrer();
  cache->hide();
  TWCtrlFrameRect cadre;

  cadre.DrawControl(vide, TWCtrlFrameRect::dtControl);
  // A control with no area still gets a one-pixel frame.
  EXPECT_EQ(cadre.geometry().size(), QSize(1, 1));

  cadre.DrawControl(cache, TWCtrlFrameRect::dtControl);
  EXPECT_EQ(cadre.Couleur(), orange);
  EXPECT_EQ(cadre.Bitmap().pixelColor(10, 10), orange);

  cadre.DrawControl(parent, TWCtrlFrameRect::dtControls);
  EXPECT_EQ(cadre.Couleur(), bleuClair);
  EXPECT_EQ(cadre.geometry(), QRect(parent->mapToGlobal(QPoint(0, 0)), QSize(50, 50)));
  EXPECT_EQ(cadre.Bitmap().pixelColor(0, 0), QColor(Qt::black));
  // The child's green frame, solid then dotted white.
  EXPECT_GT(CompterPixels(cadre.Bitmap(), QRect(5, 5, 1, 20), vert), 0);
  EXPECT_GT(CompterPixels(cadre.Bitmap(), QRect(5, 5, 1, 20), QColor(Qt::white)), 0);
  // A point inside the child's frame but off its border keeps the background colour.
  EXPECT_EQ(cadre.Bitmap().pixelColor(8, 20), bleuClair);
  // The child's tab order in white on maroon at its top right.
  EXPECT_GT(CompterPixels(cadre.Bitmap(), QRect(10, 5, 15, 10), QColor(0x80, 0x00, 0x00)), 0);

  // Out of its parent on the left and below: two arrows and the parent's red frame.
  cadre.DrawControl(debordant, TWCtrlFrameRect::dtControl);
  const QImage& image = cadre.Bitmap();
  EXPECT_EQ(image.size(), QSize(40, 40));
  // In this picture the panel's left edge is at x = 10 and its bottom edge at y = 20. The two
  // strips, columns 0 to 5 and rows 30 to 39, lie outside the panel, so red there comes from the
  // arrows and not from the parent's frame.
  EXPECT_GT(CompterPixels(image, QRect(0, 0, 6, 40), rouge), 4) << "flèche gauche";
  EXPECT_GT(CompterPixels(image, QRect(0, 30, 40, 10), rouge), 4) << "flèche bas";

  // Same-class controls of the form: only the form's direct children count.
  TArbreEssai arbre;
  // Node 1 is the form, 2 the panel under it, 3 the button under the panel. The button is
  // therefore a grandchild of the form, not a direct child.
  arbre.noeuds = {{1, {&f.fenetre, 0}}, {2, {f.panneau, 1}}, {3, {bouton, 2}}};
  cadre.SetArbre(&arbre);
  cadre.DrawControl(bouton, TWCtrlFrameRect::dtFindFormControls);
  EXPECT_EQ(cadre.Couleur(), bleuClair);
  EXPECT_EQ(cadre.geometry(), QRect(f.fenetre.mapToGlobal(QPoint(0, 0)), f.fenetre.size()));
  EXPECT_EQ(cadre.Bitmap().pixelColor(cadre.Bitmap().width() - 1, cadre.Bitmap().height() - 1), QColor(Qt::black));
  // The panel is one of the form's children of the panel's class: framed.
  cadre.DrawControl(f.panneau, TWCtrlFrameRect::dtFindTVControls);
  // Turns the panel's screen position into picture coordinates. Row 79 is the last of its 80 rows
  // and holds the black outer line, with the white one just inside at row 78.
  const QPoint coin = f.panneau->mapToGlobal(QPoint(0, 0)) - cadre.geometry().topLeft();
  EXPECT_EQ(cadre.Bitmap().pixelColor(coin + QPoint(50, 79)), QColor(Qt::black));
  EXPECT_EQ(cadre.Bitmap().pixelColor(coin + QPoint(50, 78)), QColor(Qt::white));

  // Without a tree the search types draw nothing.
  const QRect avant = cadre.geometry();
  cadre.SetArbre(nullptr);
  cadre.DrawControl(bouton, TWCtrlFrameRect::dtFindFormControls);
  // The geometry of the previous draw stays in place, which shows that the call returned without
  // moving the frame.
  EXPECT_EQ(cadre.geometry(), avant);
}

}  // namespace
}  // namespace orvane
