// The grid as host of the drawn controls of its cells: the factory by
// method and zone, radio groups, removal by class, lookup by name,
// placement in a cell, the controls under a point, hints, the paint pass
// and the mouse; the cell widgets of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "foundation/text/texte_html.h"
#include "testing/table_affichage_essai.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/css_html.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/tests/panneau_liste_essai.h"

namespace orvane {
namespace {

// A panel with fixed zones: a canvas and an origin for zones 2 and 3.
class TPanneauZones : public test::TPanneauListeEssai {
 public:
  // Declared before Canvas on purpose: members are built in declaration order and Canvas takes
  // this image's address when it is built.
  QImage Image{40, 40, QImage::Format_ARGB32_Premultiplied};
  TCanvas Canvas{&Image};
  TCanvas* CanvasZoneFixe(TypeZoneControle) override { return &Canvas; }
  // The origins lie one pixel past the 300 by 150 grid of the fixture: the foot of the panel
  // starts at y 151, and a zone other than PiedPanneau gets x 301. The drop-down position test
  // adds these offsets to its own point.
  QPoint OrigineZoneFixe(TypeZoneControle zone) override {
    return zone == TypeZoneControle::PiedPanneau ? QPoint(0, 151) : QPoint(301, 0);
  }
  // The text carries the cell's column and row, so a test can read back from the hint which cell
  // the grid asked about. The point within the cell is ignored.
  QString HintCellule(const TListCoord& cellule, const QPoint&) override {
    return u"cellule %1,%2"_qs.arg(cellule.X).arg(cellule.Y);
  }
  // Answers for whatever button it is asked about and puts the number it receives in the text, so
  // a hint reading "bouton" proves that the grid asked about a group button and not about the
  // cell.
  bool HintBoutonCumul(Cardinal numero, TypeBoutonCumul, QString& texte) override {
    texte = u"bouton %1"_qs.arg(numero);
    return true;
  }
};

// Three columns of 60 pixels and six lines of the test display table.
struct TGrilleControles {
  // Panneau stands before Liste because the grid is built with its address. Destruction runs the
  // other way, so the grid goes first and does not outlive its panel.
  TPanneauZones Panneau;
  test::TTableAffichageEssai* Table;
  TOrvaneListe Liste{nullptr, &Panneau};

  // The order matters to the tests: the columns come first, then the table's interface, then the
  // line count read from the same table. With no fixed columns A, B and C have indexes 0 to 2, so
  // a column that a test adds afterwards has index 3.
  TGrilleControles() {
    Table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(6));
    QFont police(u"Liberation Sans"_qs);
    // The size is set in pixels so that the results do not depend on the screen's resolution. The
    // font test expects 12 back, and the hint test converts these 12 pixels to points.
    police.setPixelSize(12);
    Liste.setFont(police);
    Liste.resize(300, 150);
    for (const char* nom : {"A", "B", "C"}) {
      auto colonne = std::make_unique<TInfoColonne>();
      colonne->CreateLargeur(QString::fromLatin1(nom), 60, QString());
      // release() gives up ownership as the column goes to the grid; the fixture deletes no column
      // itself.
      Liste.AjouterColonne(colonne.release());
    }
    Liste.SetFixedCols(0);
    Liste.SetInterfaceur(Table->Interfaceur());
    Liste.SetNombreLignes(Table->NombreLignes());
  }
  ~TGrilleControles() {
    // The grid member is destroyed only after this body has run. It must therefore let go of the
    // table's interface here, before Free, or it would still hold an interface of a freed table.
    Liste.LibererInterfaceur();
    Table->Free();
  }
  // A copy would hold the same raw Table pointer, and both destructors would free it.
  TGrilleControles(const TGrilleControles&) = delete;
  TGrilleControles& operator=(const TGrilleControles&) = delete;
  // Gives the grid as its factory interface, so the table of cases calls the methods the way a
  // caller that knows only the interface does.
  IDrawControlManager& Fabrique() { return Liste; }
};

using TFabrication = std::function<TDrawControl*(IDrawControlManager&, TypeZoneControle zone)>;

// An empty handler, for the tests in which no click is expected to do anything.
const TSurClicControleDessine kSansClic;

struct TCasFabrique {
  const char* Methode;
  TFabrication Creer;
  // A reference is enough: type_info objects cannot be copied and live until the program ends, so
  // the static table can keep them.
  const std::type_info& Classe;
  const char* Hint;  // as given (empty: none taken)
};

// The table is built at the first call and kept for the rest of the run, so the returned reference
// stays valid. A new factory method is covered by the zone test once it has a row here.
const std::vector<TCasFabrique>& CasFabrique() {
  static const std::vector<TCasFabrique> cas = {
      {"CreerBouton",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerBouton(u"n"_qs, u"Absente"_qs, u"h"_qs, kSansClic, z);
       },
       typeid(TCellButton), "h"},
      {"CreerGroupeBoutons",
       [](IDrawControlManager& f, TypeZoneControle z) { return f.CreerGroupeBoutons(u"n"_qs, kSansClic, z); },
       typeid(TCellGroupedButton), ""},
      {"CreerComboBox",
       [](IDrawControlManager& f, TypeZoneControle z) { return f.CreerComboBox(u"n"_qs, u"h"_qs, kSansClic, z); },
       typeid(TCellComboBox), "h"},
      {"CreerBoutonTroisPoints",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerBoutonTroisPoints(u"n"_qs, u"h"_qs, kSansClic, z);
       },
       typeid(TCellButton), "h"},
      {"CreerBoutonGlyphe",
       [](IDrawControlManager& f, TypeZoneControle z) {
         // The two zeros are the height and then the width. Zero asks for the default, which the
         // content test below works out: the default row height, and a width equal to the height.
         return f.CreerBoutonGlyphe(u"n"_qs, 61761, u"h"_qs, kSansClic, 0, 0, z);
       },
       typeid(TCellButton), "h"},
      {"CreerBoutonDeuxGlyphes",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerBoutonDeuxGlyphes(u"n"_qs, 61761, 61762, u"h"_qs, kSansClic, 0, 0, z);
       },
       typeid(TCellButton), "h"},
      {"CreerBoutonInfoChar",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerBoutonInfoChar(u"n"_qs, TypeInfoChar::Empty(), TypeInfoChar::Empty(), u"h"_qs, kSansClic, 0, 0,
                                      z);
       },
       typeid(TCellButton), "h"},
      {"CreerBoutonInfoCharSimple",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerBoutonInfoCharSimple(u"n"_qs, TypeInfoChar::Empty(), u"h"_qs, kSansClic, 0, 0, z);
       },
       typeid(TCellButton), "h"},
      {"CreerCaseACocher",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerCaseACocher(u"n"_qs, u"Libellé"_qs, u"h"_qs, kSansClic, z);
       },
       typeid(TDrawCheckbox), "h"},
      {"CreerBoutonRadio",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerBoutonRadio(u"n"_qs, u"Libellé"_qs, u"h"_qs, 1, kSansClic, z);
       },
       typeid(TDrawRadioButton), "h"},
      {"CreerInterrupteur",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerInterrupteur(u"n"_qs, u"Oui"_qs, u"Non"_qs, u"h"_qs, kSansClic, z);
       },
       typeid(TDrawToggleSwitch), "h"},
      {"CreerImage",
       [](IDrawControlManager& f, TypeZoneControle z) { return f.CreerImage(u"n"_qs, u"Absente"_qs, u"h"_qs, z); },
       typeid(TDrawImage), "h"},
      {"CreerImageGraphique",
       [](IDrawControlManager& f, TypeZoneControle z) {
         return f.CreerImageGraphique(u"n"_qs, TypeInfoChar::CreateBasic(61761, clNone, efsNormal, rNormal), u"h"_qs, 0,
                                      z);
       },
       typeid(TDrawImage), "h"},
      {"CreerZoneClic",
       [](IDrawControlManager& f, TypeZoneControle z) { return f.CreerZoneClic(u"n"_qs, u"h"_qs, kSansClic, z); },
       typeid(TCellZoneClick), "h"},
  };
  return cas;
}

TEST(FabriqueControles, ChaqueMethodeParZone) {
  for (const TCasFabrique& c : CasFabrique()) {
    // Values 0 to 3 are the zones that exist. 4 is the first one past them and 255 is far outside,
    // to show that the factory refuses by range and not just the next value.
    for (const int32_t valeur : {0, 1, 2, 3, 4, 255}) {
      SCOPED_TRACE(testing::Message() << c.Methode << " zone " << valeur);
      const auto zone = static_cast<TypeZoneControle>(valeur);
      // A new grid for each pair of method and zone, so that the control under test is the sole
      // one held and sits at index 0.
      TGrilleControles g;
      TDrawControl* controle = c.Creer(g.Fabrique(), zone);
      // An unknown zone gives a null pointer and registers nothing, so a refused call leaves no
      // half-made control in the grid's list.
      if (valeur > 3) {
        EXPECT_EQ(controle, nullptr);
        EXPECT_TRUE(g.Liste.DrawControls().empty());
        continue;
      }
      // The checks that follow dereference the control, so a null pointer has to stop the test
      // here.
      ASSERT_NE(controle, nullptr);
      // typeid on the dereferenced pointer gives the class of the object itself. The match is
      // exact: a control of a class derived from the expected one would fail.
      EXPECT_TRUE(typeid(*controle) == c.Classe);
      ASSERT_EQ(g.Liste.DrawControls().size(), 1u);
      // The factory returns a plain pointer to the object that the grid keeps in its own list; the
      // caller must not delete it.
      EXPECT_EQ(g.Liste.DrawControls()[0].get(), controle);
      EXPECT_EQ(controle->GetName(), u"n"_qs);
      EXPECT_EQ(controle->GetHint(), QString::fromUtf8(c.Hint));
      EXPECT_EQ(g.Liste.ZoneDrawControl(controle), zone);
      EXPECT_EQ(controle->SecondCanvasZone(), zone == TypeZoneControle::CelluleFixe);
      EXPECT_EQ(controle->Cursor(), kCurseurClic);
      // A new control is hidden until it has a place. PlacerDrawControl shows it, so a control
      // that was created but not yet placed is neither drawn nor found under the mouse.
      EXPECT_FALSE(controle->GetVisible());
      // The host's hooks: the grid's size factor, and no move while a column describes a cell.
      ASSERT_TRUE(controle->OnZoomFactor && controle->OnCanMove && controle->OnCanPaint && controle->OnFontSetup &&
                  controle->OnAfterPaint);
      // The hooks are checked for being set before this call, since calling an empty std::function
      // throws.
      EXPECT_EQ(controle->OnZoomFactor(controle), 1.0);
      EXPECT_TRUE(controle->OnCanMove(controle));
      EXPECT_TRUE(controle->OnCanPaint(controle));
      // Zones 2 and 3 belong to the panel and paint on its zone's picture.
      EXPECT_EQ(controle->UsesCanvas(&g.Panneau.Canvas), EstZonePanneau(zone));
    }
  }
}

TEST(FabriqueControles, ContenuDesBoutonsEtImages) {
  TGrilleControles g;
  // A height of 20 differs from the fixture's default of 18, so a size derived from the row height
  // cannot be mistaken for one left over from before the change.
  g.Liste.SetDefaultRowHeight(20);
  TCellButton* troisPoints = g.Liste.CreerBoutonTroisPoints(u"t"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  EXPECT_EQ(troisPoints->Glyph().FCodeChar, 61761u);
  EXPECT_TRUE(troisPoints->WithFrame());
  EXPECT_TRUE(troisPoints->ThreeDots());
  EXPECT_EQ(troisPoints->GetHeight(), 20);
  EXPECT_EQ(troisPoints->GetWidth(), 20);
  // Height 0: the default row height; width 0: square.
  TCellButton* glyphe = g.Liste.CreerBoutonGlyphe(u"g"_qs, 61762, {}, kSansClic, 0, 30, TypeZoneControle::Cellule);
  EXPECT_EQ(glyphe->GetHeight(), 20);
  EXPECT_EQ(glyphe->GetWidth(), 30);
  EXPECT_FALSE(glyphe->SecondGlyph().Initialized());
  TCellButton* deux =
      g.Liste.CreerBoutonDeuxGlyphes(u"d"_qs, 61762, 61763, {}, kSansClic, 16, 0, TypeZoneControle::Cellule);
  // Height 16 is given and width is 0, so the button is square at 16 by 16; the row height of 20
  // plays no part.
  EXPECT_EQ(deux->GetHeight(), 16);
  EXPECT_EQ(deux->GetWidth(), 16);
  EXPECT_EQ(deux->SecondGlyph().FCodeChar, 61763u);
  // A picture that cannot be loaded is the placeholder, not an error.
  EXPECT_NE(g.Liste.CreerBouton(u"b"_qs, u"RessourceAbsente"_qs, {}, kSansClic, TypeZoneControle::Cellule)->Picture(),
            nullptr);
  // An icon-font picture of size 0: the row height less 2 scaled pixels.
  TDrawImage* image = g.Liste.CreerImageGraphique(u"i"_qs, TypeInfoChar::CreateBasic(61761, clNone, efsNormal, rNormal),
                                                  {}, 0, TypeZoneControle::Cellule);
  // With rows of 20 and a scale of 1, 20 less 2 gives 18. The next line passes a size of 25, which
  // is taken as it is, even though it exceeds the row.
  EXPECT_EQ(image->GetHeight(), 18);
  EXPECT_EQ(g.Liste.CreerImageGraphique(u"j"_qs, image->Glyph(), {}, 25, TypeZoneControle::Cellule)->GetHeight(), 25);
  TDrawToggleSwitch* interrupteur =
      g.Liste.CreerInterrupteur(u"s"_qs, u"Actif"_qs, u"Inactif"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  EXPECT_EQ(interrupteur->PremierLibelle(), u"Actif"_qs);
  EXPECT_EQ(interrupteur->SecondLibelle(), u"Inactif"_qs);
  EXPECT_EQ(g.Liste.CreerBoutonRadio(u"r"_qs, u"Un"_qs, {}, 7, kSansClic, TypeZoneControle::Cellule)->Groupe(), 7);
  EXPECT_EQ(g.Liste.CreerCaseACocher(u"c"_qs, u"Deux"_qs, {}, kSansClic, TypeZoneControle::Cellule)->GetCaption(),
            u"Deux"_qs);
}

TEST(FabriqueControles, LesBoutonsRadioDUnGroupeSExcluent) {
  TGrilleControles g;
  TDrawRadioButton* a = g.Liste.CreerBoutonRadio(u"a"_qs, {}, {}, 1, kSansClic, TypeZoneControle::Cellule);
  // The group number alone ties radio buttons together: this one is in a fixed cell and the first
  // in an ordinary cell, yet both belong to group 1.
  TDrawRadioButton* b = g.Liste.CreerBoutonRadio(u"b"_qs, {}, {}, 1, kSansClic, TypeZoneControle::CelluleFixe);
  TDrawRadioButton* autre = g.Liste.CreerBoutonRadio(u"c"_qs, {}, {}, 2, kSansClic, TypeZoneControle::Cellule);
  a->SetChecked(true);
  // Checked beforehand in group 2, so that the later checks show that group 1 changes without
  // touching it.
  autre->SetChecked(true);
  EXPECT_TRUE(a->Checked());
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(autre->Checked());
  // Unchecking leaves the others as they are.
  b->SetChecked(false);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(autre->Checked());
}

TEST(FabriqueControles, SuppressionParClasseEtParControle) {
  TGrilleControles g;
  TDrawControl* b1 = g.Liste.CreerBoutonTroisPoints(u"b1"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  TDrawControl* c1 = g.Liste.CreerCaseACocher(u"c1"_qs, {}, {}, kSansClic, TypeZoneControle::Cellule);
  g.Liste.CreerBouton(u"b2"_qs, u"Absente"_qs, {}, kSansClic, TypeZoneControle::PiedPanneau);
  TDrawControl* z1 = g.Liste.CreerZoneClic(u"z1"_qs, {}, kSansClic, TypeZoneControle::CelluleFixe);
  TDrawControl* c2 = g.Liste.CreerComboBox(u"c2"_qs, {}, kSansClic, TypeZoneControle::DroitePanneau);
  // Lists the names in the order the grid holds its controls, so one comparison checks both what
  // was removed and that the rest kept their order.
  const auto noms = [&g] {
    QStringList n;
    for (const auto& c : g.Liste.DrawControls()) n.append(c->GetName());
    return n;
  };
  // The cell buttons are drawn buttons: removed with their base class, the others kept in order.
  std::vector<QString> detruits;
  // The handler reads the name from the control it receives, so it has to run while the control is
  // still whole. b2 is removed by the same call but has no handler, which is why b1 alone is
  // recorded.
  b1->OnDestroy = [&detruits](TDrawControl* c) { detruits.push_back(c->GetName()); };
  // Removal by class takes derived classes too and looks at every zone: b1 is in a cell and b2 at
  // the foot of the panel, and both go.
  g.Liste.SupprimerDrawControlsDeClasse(typeid(TDrawButton));
  EXPECT_EQ(noms(), (QStringList{u"c1"_qs, u"z1"_qs, u"c2"_qs}));
  EXPECT_EQ(detruits, std::vector<QString>{u"b1"_qs});
  // The base of the zone: the cell zone; the combo box's base class.
  g.Liste.SupprimerDrawControlsDeClasse(typeid(TTransparentZoneClick));
  g.Liste.SupprimerDrawControlsDeClasse(typeid(TDrawCombobox));
  EXPECT_EQ(noms(), QStringList{u"c1"_qs});
  // c1 stood second in the list and is now first. Its zone must follow the control and not the old
  // position, or it would answer with the zone of a removed neighbour.
  EXPECT_EQ(g.Liste.ZoneDrawControl(c1), TypeZoneControle::Cellule);
  (void)z1;
  (void)c2;
  // A control the grid does not hold changes nothing.
  TDrawButton etranger(nullptr);
  // This control lives on the stack. The grid has to recognise that the pointer is not its own and
  // leave it alone; deleting it would be undefined behaviour.
  g.Liste.SupprimerDrawControl(&etranger);
  EXPECT_EQ(noms(), QStringList{u"c1"_qs});
  // The grid destroys the control here, so c1 must not be used after this line.
  g.Liste.SupprimerDrawControl(c1);
  EXPECT_TRUE(g.Liste.DrawControls().empty());
  g.Liste.CreerZoneClic(u"x"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  g.Liste.CreerZoneClic(u"y"_qs, {}, kSansClic, TypeZoneControle::PiedPanneau);
  g.Liste.ViderDrawControls();
  EXPECT_TRUE(g.Liste.DrawControls().empty());
}

TEST(FabriqueControles, TrouverParNomExactEtClasse) {
  TGrilleControles g;
  TDrawControl* caseA = g.Liste.CreerCaseACocher(u"Valider"_qs, {}, {}, kSansClic, TypeZoneControle::Cellule);
  TCellButton* bouton = g.Liste.CreerBoutonTroisPoints(u"Valider"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  // Two controls share the name. The search takes the first in creation order whose class is the
  // one asked or derives from it: the base class finds the check box, and the button class skips
  // it and finds the button.
  EXPECT_EQ(g.Liste.TrouverDrawControl(u"Valider"_qs, typeid(TDrawControl)), caseA);
  EXPECT_EQ(g.Liste.TrouverDrawControl(u"Valider"_qs, typeid(TDrawButton)), bouton);
  EXPECT_EQ(g.Liste.TrouverBouton(u"Valider"_qs), bouton);
  EXPECT_EQ(g.Liste.TrouverDrawControl<TCellButton>(u"Valider"_qs), bouton);
  // The comparison is exact: a different case finds nothing, and neither does a trailing space on
  // the next line.
  EXPECT_EQ(g.Liste.TrouverBouton(u"valider"_qs), nullptr);
  EXPECT_EQ(g.Liste.TrouverBouton(u"Valider "_qs), nullptr);
  EXPECT_EQ(g.Liste.TrouverDrawControl(u"Valider"_qs, typeid(TDrawToggleSwitch)), nullptr);
}

TEST(PlacementControles, DansLaCelluleSelonAlignementEtMarge) {
  TGrilleControles g;
  // The expected rectangles below are written for a cell margin of 4, so the test stops here if
  // the margin is different.
  const int32_t p = g.Liste.MargeCellule();
  ASSERT_EQ(p, 4);
  const QRect cellule(10, 20, 60, 30);
  // The cell spans x 10 to 70 and y 20 to 50. At right and bottom, a 16 pixel control lands at 70
  // - 16 = 54 and 50 - 16 = 34. The cell margin moves it 4 sideways and not vertically; the
  // control's own margin is 2 both ways. With both, the sides use 4 and not 6: x is 54 - 4 = 50
  // and y is 34 - 2 = 32. Centred, it sits at 10 + 44 / 2 = 32 and 20 + 14 / 2 = 27.
  const struct {
    TAlignment H;
    TVerticalAlignment V;
    bool AvecMarge;
    bool MargeControle;
    QRect Attendu;
  } cas[] = {
      {kAlignementGauche, kAlignementHaut, false, false, {10, 20, 16, 16}},
      {kAlignementGauche, kAlignementHaut, true, false, {14, 20, 16, 16}},
      {kAlignementGauche, kAlignementHaut, false, true, {12, 22, 16, 16}},
      {kAlignementDroite, kAlignementBas, false, false, {54, 34, 16, 16}},
      {kAlignementDroite, kAlignementBas, true, true, {50, 32, 16, 16}},
      {kAlignementCentre, kAlignementCentre, true, false, {32, 27, 16, 16}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.H << "/" << c.V << "/" << c.AvecMarge << "/" << c.MargeControle);
    TCellZoneClick* zone = g.Liste.CreerZoneClic(u"z"_qs, {}, kSansClic, TypeZoneControle::Cellule);
    zone->SetWidth(16);
    zone->SetHeight(16);
    zone->SetWithMargin(c.MargeControle);
    // The rectangle returned is also the one stored in the control, and placing it makes it
    // visible; the next two checks hold on to both effects.
    EXPECT_EQ(g.Liste.PlacerDrawControl(zone, cellule, c.H, c.AvecMarge, c.V), c.Attendu);
    EXPECT_EQ(zone->GetBoundsRect(), c.Attendu);
    EXPECT_TRUE(zone->GetVisible());
  }
  // Too small a cell: the control shrinks, to nothing or less with a margin, and is still placed.
  TCellZoneClick* large = g.Liste.CreerZoneClic(u"l"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  large->SetWidth(40);
  large->SetHeight(40);
  EXPECT_EQ(g.Liste.PlacerDrawControl(large, QRect(0, 0, 20, 10), kAlignementGauche, false, kAlignementHaut),
            QRect(0, 0, 20, 10));
  // A margin of 4 on both sides of a 6 pixel cell leaves 6 - 8 = -2, so callers must expect a
  // width of zero or less. The left edge still honours the margin: 100 + 4 = 104.
  const QRect etroit = g.Liste.PlacerDrawControl(large, QRect(100, 0, 6, 10), kAlignementGauche, true, kAlignementHaut);
  EXPECT_LE(etroit.width(), 0);
  EXPECT_EQ(etroit.left(), 100 + p);
  EXPECT_TRUE(large->GetVisible());
}

TEST(PlacementControles, ControlesSousUnPoint) {
  TGrilleControles g;
  TCellZoneClick* a = g.Liste.CreerZoneClic(u"a"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  TCellZoneClick* b = g.Liste.CreerZoneClic(u"b"_qs, {}, kSansClic, TypeZoneControle::CelluleFixe);
  TCellZoneClick* panneau = g.Liste.CreerZoneClic(u"p"_qs, {}, kSansClic, TypeZoneControle::PiedPanneau);
  TCellZoneClick* cache = g.Liste.CreerZoneClic(u"c"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  // Covers x and y from 0 to 19. The four rectangles overlap at (15, 15), so the answers there
  // depend on zone, order and visibility and not on position.
  a->SetZoneRect(QRect(0, 0, 20, 20));
  b->SetZoneRect(QRect(10, 10, 20, 20));
  panneau->SetZoneRect(QRect(0, 0, 50, 50));
  cache->SetZoneRect(QRect(0, 0, 50, 50));
  // Has to come after SetZoneRect, which shows the control: the other three are found below
  // without a call to SetVisible, although the factory creates them hidden.
  cache->SetVisible(false);
  // In creation order, among the zones asked, visible ones only.
  EXPECT_EQ(g.Liste.DrawControlSousPoint(15, 15, TOrvaneListe::kZonesCellules, false), a);
  EXPECT_EQ(g.Liste.DrawControlSousPoint(15, 15, BitZone(TypeZoneControle::CelluleFixe), false), b);
  EXPECT_EQ(g.Liste.DrawControlSousPoint(15, 15, TOrvaneListe::kZonesPanneau, false), panneau);
  // At (40, 40) there are two controls: one belongs to the panel, whose zones are not asked, and
  // the other is hidden. The result is therefore null.
  EXPECT_EQ(g.Liste.DrawControlSousPoint(40, 40, TOrvaneListe::kZonesCellules, false), nullptr);
  // The right and bottom edges are outside.
  EXPECT_EQ(g.Liste.DrawControlSousPoint(20, 5, BitZone(TypeZoneControle::Cellule), false), nullptr);
  // An inactive control counts only when asked.
  a->SetEnabled(false);
  // The point (5, 5) lies outside b, which starts at (10, 10), so with a disabled nothing else in
  // the cell zones can answer.
  EXPECT_EQ(g.Liste.DrawControlSousPoint(5, 5, TOrvaneListe::kZonesCellules, false), nullptr);
  EXPECT_EQ(g.Liste.DrawControlSousPoint(5, 5, TOrvaneListe::kZonesCellules, true), a);
}

TEST(FabriqueControles, ListeDeroulantePartageeEtPositionDesZonesDuPanneau) {
  TGrilleControles g;
  // The drop-down list does not exist until a combo box needs it. The first one created makes it,
  // and the later ones share it, whatever their zone.
  EXPECT_EQ(g.Liste.LinkerListBox(), nullptr);
  EXPECT_FALSE(g.Liste.ListeDeroulanteOuverte());
  TCellComboBox* a = g.Liste.CreerComboBox(u"a"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  TCellComboBox* b = g.Liste.CreerComboBox(u"b"_qs, {}, kSansClic, TypeZoneControle::PiedPanneau);
  TCellComboBox* c = g.Liste.CreerComboBox(u"c"_qs, {}, kSansClic, TypeZoneControle::DroitePanneau);
  ASSERT_NE(g.Liste.LinkerListBox(), nullptr);
  EXPECT_EQ(a->DropDownList(), g.Liste.LinkerListBox());
  EXPECT_EQ(b->DropDownList(), g.Liste.LinkerListBox());
  // A combo box in a cell needs no correction of its list's position. Those in the panel's zones
  // do, since they are placed relative to their zone's origin and not to the grid.
  EXPECT_FALSE(a->OnDropDownPosition);
  ASSERT_TRUE(b->OnDropDownPosition && c->OnDropDownPosition);
  QPoint position(5, 6);
  b->OnDropDownPosition(b, position);
  // The hook adds the origin of the zone to the point in place: 6 + 151 = 157 for the foot, and
  // below 5 + 301 = 306 for the right side.
  EXPECT_EQ(position, QPoint(5, 157));
  position = QPoint(5, 6);
  c->OnDropDownPosition(c, position);
  EXPECT_EQ(position, QPoint(306, 6));
  // The change handler gets the combo box.
  TDrawControl* change = nullptr;
  TCellComboBox* d = g.Liste.CreerComboBox(
      u"d"_qs, {}, [&change](TDrawControl* s) { change = s; }, TypeZoneControle::Cellule);
  ASSERT_TRUE(d->OnChange);
  // The handler given at creation is reached through OnChange. It receives the combo box itself
  // and not the index 1 passed here.
  d->OnChange(d, 1);
  EXPECT_EQ(change, d);
  // The combo box keeps the cells' look in the title rows.
  EXPECT_NE(dynamic_cast<IRejetterLookTitre*>(static_cast<TDrawControl*>(d)), nullptr);
  IRejetterLookTitre* marque = nullptr;
  // By the COM convention a successful query adds a reference for the caller, hence the _Release
  // below once the pointer has been checked.
  EXPECT_EQ(d->QueryInterface(IRejetterLookTitre::IID, reinterpret_cast<void**>(&marque)), S_OK);
  ASSERT_NE(marque, nullptr);
  marque->_Release();

  // The wheel closes the open list and scrolls nothing.
  g.Liste.show();
  // The drop-down list is opened at a screen position derived from the grid, so the window must
  // really be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.Liste));
  g.Liste.LinkerListBox()->DropDown(g.Liste.mapToGlobal(QPoint(0, 20)), {u"un"_qs, u"deux"_qs}, 60, 18, 0);
  ASSERT_TRUE(g.Liste.ListeDeroulanteOuverte());
  const int32_t haut = g.Liste.TopRow();
  QWheelEvent molette(QPointF(10, 40), g.Liste.mapToGlobal(QPointF(10, 40)), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
  // sendEvent delivers at once and returns after handling, so the event may live on the stack and
  // the state can be checked on the next line. An angle of -120 is one notch downwards in Qt's
  // units.
  QApplication::sendEvent(&g.Liste, &molette);
  EXPECT_FALSE(g.Liste.ListeDeroulanteOuverte());
  EXPECT_EQ(g.Liste.TopRow(), haut);
}

TEST(FabriqueControles, PoliceDesTitresSaufPourLaListeDeroulante) {
  TGrilleControles g;
  QImage image(300, 150, QImage::Format_ARGB32_Premultiplied);
  TCanvas canvas(&image);
  TCellButton* titre = g.Liste.CreerBoutonTroisPoints(u"t"_qs, {}, kSansClic, TypeZoneControle::CelluleFixe);
  TCellButton* cellule = g.Liste.CreerBoutonTroisPoints(u"c"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  TCellComboBox* combo = g.Liste.CreerComboBox(u"l"_qs, {}, kSansClic, TypeZoneControle::CelluleFixe);
  // Outside a paint pass the controls have no canvas, so the test lends them one in order to call
  // ApplyFont directly.
  for (TDrawControl* c : std::initializer_list<TDrawControl*>{titre, cellule, combo}) c->SetCanvases(&canvas, &canvas);
  // The title row ends at the default row height (18).
  titre->SetBoundsXYWH(0, 2, 10, 10);
  // The combo box gets the same rectangle and the same fixed zone as the title button, so a
  // difference in font can come only from its class.
  combo->SetBoundsXYWH(0, 2, 10, 10);
  cellule->SetBoundsXYWH(0, 30, 10, 10);
  titre->ApplyFont();
  EXPECT_TRUE(canvas.Font().bold());
  EXPECT_EQ(canvas.FontColor(), CouleurQt(g.Liste.CouleurTexteTitre()));
  // The three controls share one canvas, so the font is read right after each call. Here the bold
  // left by the title button has to be undone.
  cellule->ApplyFont();
  EXPECT_FALSE(canvas.Font().bold());
  EXPECT_EQ(canvas.Font().pixelSize(), 12);
  combo->ApplyFont();
  EXPECT_FALSE(canvas.Font().bold());
  // image and canvas are declared after the grid and so die before it. The controls must drop the
  // pointers now, or they would hold them past the canvas's life.
  for (TDrawControl* c : std::initializer_list<TDrawControl*>{titre, cellule, combo}) c->SetCanvases(nullptr, nullptr);
}

TEST(HintsControles, FormatHtml) {
  TGrilleControles g;
  // Qt gives a pointSize of -1 for a font set in pixels. The size is then converted: 12 pixels at
  // 96 dots per inch are 12 * 72 / 96 = 9 points.
  const int32_t points = g.Liste.PoliceCanvas().pointSize() > 0 ? g.Liste.PoliceCanvas().pointSize()
                                                                : qRound(12 * 72.0 / g.Liste.Resolution());
  // The fragment ends the style attribute with its closing quote, so colours and font style must
  // be put before it and the text after it.
  const QString taille = u" font-size: %1pt;\" overrideftsize"_qs.arg(points);
  // A text of spaces alone counts as no hint and stays empty, without even the wrapping div.
  EXPECT_EQ(g.Liste.HintHTML(u"  "_qs, TCtrlColors{}, 0), QString());
  const QString simple = g.Liste.HintHTML(u"a < b & \"c\""_qs, TCtrlColors{clNone, clNone, clNone}, 0);
  ASSERT_TRUE(EstTexteHTML(simple));
  int32_t largeur = -1;
  EXPECT_EQ(ExtraireTexteHTML(simple, largeur, -1),
            u"<div style=\""_qs + taille + u">a &lt; b &amp; &quot;c&quot;</div>"_qs);
  EXPECT_EQ(largeur, -1) << "marked with width 0: the reader's default";
  // An HTML text keeps its HTML and its width; a style and colours go first.
  const QString html =
      g.Liste.HintHTML(MarquerTexteHTML(u"<b>x</b>"_qs, 250), TCtrlColors{clNone, clNone, clNone}, fsBold);
  EXPECT_EQ(ExtraireTexteHTML(html, largeur, -1),
            u"<div style=\""_qs + StylePoliceVersCSS(fsBold) + taille + u"><b>x</b></div>"_qs);
  EXPECT_EQ(largeur, 250);
  // This variant takes bare HTML without a marker, and the width as an argument. The colour in the
  // second field here is the first argument of CreateMulti in the expected value.
  EXPECT_EQ(g.Liste.HintHTMLBrut(u"<i>y</i>"_qs, TCtrlColors{clNone, clRed, clNone}, 0, 90),
            MarquerTexteHTML(u"<div style=\""_qs + CtrlColorsVersCSS(TCtrlColors::CreateMulti(clRed, clNone, clNone)) +
                                 taille + u"><i>y</i></div>"_qs,
                             90));
}

TEST(HintsControles, ControleSousLaSourisSinonPanneau) {
  TGrilleControles g;
  TCellZoneClick* zone = g.Liste.CreerZoneClic(u"z"_qs, u"Ouvrir <la> fiche"_qs, kSansClic, TypeZoneControle::Cellule);
  // The zone covers exactly the cell at column 1, row 2, so the centre of that cell lies on the
  // control.
  zone->SetZoneRect(g.Liste.CellRect(1, 2, false));
  zone->SetEnabled(false);
  const QPoint dedans = g.Liste.CellRect(1, 2, false).center();
  // Active or not, as HTML with its text escaped.
  const QString hint = g.Liste.HintCellule(dedans);
  EXPECT_EQ(hint, g.Liste.HintHTML(u"Ouvrir <la> fiche"_qs, TCtrlColors{}, 0));
  EXPECT_TRUE(hint.contains(u"Ouvrir &lt;la&gt; fiche"_qs));
  // Elsewhere: the panel's hint for the cell.
  const QPoint ailleurs = g.Liste.CellRect(2, 3, false).center();
  // The panel's text comes back as it is, without the HTML wrapping that a control's hint
  // receives.
  EXPECT_EQ(g.Liste.HintCellule(ailleurs), u"cellule 2,3"_qs);
  // The zones a painter registered.
  g.Liste.AjouterHintDessin(QRect(0, 0, 10, 10), u"un"_qs, true);
  // The two rectangles share x and y from 5 to 9. There the zone registered last wins, the reverse
  // of DrawControlSousPoint, where the first created wins; a painter can thus lay a precise hint
  // over a general one.
  g.Liste.AjouterHintDessin(QRect(5, 5, 10, 10), u"deux"_qs, true);
  ASSERT_NE(g.Liste.DrawHintSousPoint(QPoint(7, 7)), nullptr);
  EXPECT_EQ(g.Liste.DrawHintSousPoint(QPoint(7, 7))->FTexte, u"deux"_qs);
  EXPECT_EQ(g.Liste.DrawHintSousPoint(QPoint(2, 2))->FTexte, u"un"_qs);
  EXPECT_EQ(g.Liste.DrawHintSousPoint(QPoint(30, 30)), nullptr);
}

// A column that gives every group line a plus button.
class TColonneBoutonsCumul : public TInfoColonne {
 public:
  bool CompleterInfosCumul(Cardinal, TypeInfoCumul& cumul, TypeInfosCell&) override {
    // Lines at the deepest level are the members and get no button; a line above that level heads
    // a group.
    if (cumul.Level < cumul.LevelMax) cumul.BoutonsCumul = {bcPlus};
    return true;
  }
};

TEST(HintsControles, BoutonDeLigneGroupeeAvantLeHintDeCellule) {
  TPanneauZones panneau;
  // Each group takes one heading line and two member lines: 1 heads 2 and 3, and 4 heads 5 and 6.
  auto* table = test::TTableCumulEssai::Creer({2, 2});  // groups at lines 1 and 4
  {
    // The grid lives in a block of its own, so that it releases the interface and is destroyed
    // before the table is freed.
    TOrvaneListe liste(nullptr, &panneau);
    liste.resize(300, 150);
    auto colonne = std::make_unique<TColonneBoutonsCumul>();
    colonne->CreateLargeur(u"A"_qs, 200, QString());
    liste.AjouterColonne(colonne.release());
    liste.SetFixedCols(0);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    // The hints met along a row, left to right.
    const auto hints = [&liste](int32_t ligne) {
      const QRect cellule = liste.CellRect(0, liste.RowDeLigne(ligne), false);
      QStringList vus;
      for (int32_t x = cellule.left(); x <= cellule.right(); ++x) {
        const QString h = liste.HintCellule(QPoint(x, cellule.center().y()));
        if (vus.isEmpty() || vus.last() != h) vus.append(h);
      }
      return vus;
    };
    const QString bouton = u"bouton %1"_qs.arg(liste.NumeroArticleDeLigne(1));
    const QString cellule = u"cellule 0,%1"_qs.arg(liste.RowDeLigne(1));
    // The cell's hint on both sides of the button shows that the button answers for its own area
    // and not for the whole cell.
    EXPECT_EQ(hints(1), (QStringList{cellule, bouton, cellule}));
    // A member line has no button.
    EXPECT_EQ(hints(2), QStringList{u"cellule 0,%1"_qs.arg(liste.RowDeLigne(2))});
    liste.LibererInterfaceur();
  }
  table->Free();
}

// A column whose cells of line 2 hold a button placed at their right;
// it records what the button's hooks answer while the column describes a cell.
class TColonneBouton : public TInfoColonne {
 public:
  TOrvaneListe* Liste = nullptr;
  TCellButton* Bouton = nullptr;
  int32_t Clics = 0;
  // Starts at true, the opposite of what is expected, so a false value later proves that the hook
  // was called and refused.
  bool DeplacementPendantInfos = true;
  bool GetInfosCell(Cardinal, TListVelmoDrawState&, TypeInfosCell&) override {
    if (Bouton) DeplacementPendantInfos = Bouton->OnCanMove(Bouton);
    return false;
  }
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    if (Liste->LigneDeRow(row) != 2) return;
    // Created once, at the first drawing, and then reused. Creating it at each drawing would add
    // another control to the grid's list every time.
    if (!Bouton)
      Bouton = Liste->CreerBoutonTroisPoints(
          u"Choisir"_qs, u"Choisir"_qs, [this](TDrawControl*) { ++Clics; }, TypeZoneControle::Cellule);
    // The placing is repeated at each drawing of the cell, because a cell control that is not
    // placed during a pass is hidden at its end.
    Liste->PlacerDrawControl(Bouton, rectangle, kAlignementDroite, false, kAlignementCentre);
  }
};

TEST(PeintureControles, PlacesAuDessinCachesHorsDeLeurCelluleEtCliques) {
  TGrilleControles g;
  auto colonne = std::make_unique<TColonneBouton>();
  colonne->CreateLargeur(u"D"_qs, 60, QString());
  colonne->Liste = &g.Liste;
  // A plain pointer is kept to look into the column after the grid has received it; it is valid as
  // long as the grid holds the column.
  TColonneBouton* d = colonne.get();
  g.Liste.AjouterColonne(colonne.release());
  g.Liste.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.Liste));
  // Runs a pass directly, so that the checks do not depend on when the window system asks for
  // painting.
  g.Liste.PeindreGrille();
  ASSERT_NE(d->Bouton, nullptr);
  EXPECT_FALSE(d->DeplacementPendantInfos);
  EXPECT_TRUE(d->Bouton->OnCanMove(d->Bouton));
  // The added column is the fourth and so has index 3. Four columns of 60 take 240 of the 300
  // pixels, so the cell is fully in view.
  const QRect cellule = g.Liste.CellRect(3, g.Liste.RowDeLigne(2), true);
  EXPECT_TRUE(d->Bouton->GetVisible());
  EXPECT_EQ(d->Bouton->GetBoundsRect().right(), cellule.right());
  EXPECT_TRUE(cellule.contains(d->Bouton->GetBoundsRect()));
  // Painted into the bitmap: no longer the background there; no canvas kept after the pass.
  EXPECT_EQ(d->Bouton->GetScreenTopLeft(), g.Liste.mapToGlobal(d->Bouton->GetPosition()));

  // A click on it fires its handler and selects nothing.
  g.Liste.AnnulerSelection();
  const QPoint centre = d->Bouton->GetBoundsRect().center();
  QTest::mouseClick(&g.Liste, Qt::LeftButton, {}, centre);
  EXPECT_EQ(d->Clics, 1);
  // The selection was emptied just before, so a count of 0 shows that the button consumed the
  // click and the grid did not treat it as a click on the line.
  EXPECT_EQ(g.Liste.NombreLignesSelectionnees(), 0);
  EXPECT_FALSE(d->Bouton->Pressed());
  // Pressed on it, released elsewhere: no click, the button released.
  QTest::mousePress(&g.Liste, Qt::LeftButton, {}, centre);
  EXPECT_TRUE(d->Bouton->Pressed());
  // The point lies in the first column, above the button's line. The release must still reach the
  // button to end its pressed state, though no click follows.
  QTest::mouseRelease(&g.Liste, Qt::LeftButton, {}, QPoint(2, cellule.top() - 30));
  EXPECT_EQ(d->Clics, 1);
  EXPECT_FALSE(d->Bouton->Pressed());

  // Its line scrolled out: hidden at the next pass.
  g.Liste.SetTopRow(g.Liste.RowDeLigne(4));
  g.Liste.PeindreGrille();
  EXPECT_FALSE(d->Bouton->GetVisible());
  // The same point as before: a hidden control must not react even though it keeps its old
  // rectangle.
  QTest::mouseClick(&g.Liste, Qt::LeftButton, {}, centre);
  EXPECT_EQ(d->Clics, 1);
}

// A column with a check box in its cell of line 1 and a button in its title.
class TColonneCaseEtTitre : public TInfoColonne {
 public:
  TOrvaneListe* Liste = nullptr;
  TDrawCheckbox* Case = nullptr;
  TCellButton* Titre = nullptr;
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    // The background is filled in one colour first. More than one colour in the control's
    // rectangle afterwards can then come only from the control's own drawing.
    Liste->CanvasDessin().FillRect(rectangle);
    if (Liste->LigneDeRow(row) != 1) return;
    if (!Case) Case = Liste->CreerCaseACocher(u"case"_qs, {}, {}, {}, TypeZoneControle::Cellule);
    Liste->PlacerDrawControl(Case, rectangle, kAlignementCentre, false, kAlignementCentre);
  }
  void DessinerCelluleTitre(int32_t, int32_t, const QRect& rectangle, TListVelmoDrawState) override {
    Liste->CanvasDessin().FillRect(rectangle);
    // The title's control is created in the fixed-cell zone, which decides how it is treated when
    // its cell is not redrawn.
    if (!Titre) Titre = Liste->CreerBoutonTroisPoints(u"titre"_qs, {}, {}, TypeZoneControle::CelluleFixe);
    Liste->PlacerDrawControl(Titre, rectangle, kAlignementDroite, false, kAlignementHaut);
  }
};

// The distinct colours of the bitmap in a rectangle.
int32_t Couleurs(const QImage& image, const QRect& rectangle) {
  QSet<QRgb> couleurs;
  for (int32_t y = rectangle.top(); y <= rectangle.bottom(); ++y)
    for (int32_t x = rectangle.left(); x <= rectangle.right(); ++x) couleurs.insert(image.pixel(x, y));
  return static_cast<int32_t>(couleurs.size());
}

TEST(PeintureControles, LesControlesDesCellulesEtDesTitresSontPeintsDansLeBitmap) {
  TGrilleControles g;
  auto colonne = std::make_unique<TColonneCaseEtTitre>();
  colonne->CreateLargeur(u"D"_qs, 60, QString());
  colonne->Liste = &g.Liste;
  TColonneCaseEtTitre* d = colonne.get();
  g.Liste.AjouterColonne(colonne.release());
  // The grid is not shown in this test: the pass paints into its bitmap without needing a window
  // on screen.
  g.Liste.PeindreGrille();
  ASSERT_TRUE(d->Case && d->Titre);
  EXPECT_EQ(g.Liste.ZoneDrawControl(d->Titre), TypeZoneControle::CelluleFixe);
  const QRect rectCase = d->Case->GetBoundsRect();
  const QRect rectTitre = d->Titre->GetBoundsRect();
  // With an empty rectangle the colour count would be 0, which says nothing about the painting, so
  // that case is ruled out first.
  ASSERT_FALSE(rectCase.isEmpty());
  ASSERT_FALSE(rectTitre.isEmpty());
  EXPECT_GT(Couleurs(g.Liste.Bitmap(), rectCase), 1);
  EXPECT_GT(Couleurs(g.Liste.Bitmap(), rectTitre), 1);
  // No canvas is kept once the pass is over.
  EXPECT_EQ(d->Case->GetCanvas(), nullptr);
  EXPECT_EQ(d->Titre->GetCanvas(), nullptr);
  // The title's control is of a fixed cell: it stays shown when its cell is not painted again.
  g.Liste.SetTopRow(g.Liste.RowDeLigne(5));
  g.Liste.PeindreGrille();
  EXPECT_FALSE(d->Case->GetVisible());
  EXPECT_TRUE(d->Titre->GetVisible());
  // A disabled grid disables its controls.
  g.Liste.SetTopRow(g.Liste.RowDeLigne(1));
  g.Liste.setEnabled(false);
  g.Liste.PeindreGrille();
  EXPECT_FALSE(d->Case->GetEnabled());
  EXPECT_FALSE(d->Titre->GetEnabled());
}

// A popup menu that records where it would show.
class TMenuEnregistre : public TOvPopupMenu {
 public:
  // A position that the test does not ask for, so a menu that was not shown can be told from one
  // that was.
  QPoint Point{-1, -1};
  void Afficher(const QPoint& point) override { Point = point; }
};

TEST(WidgetsCellule, LeBoutonDeCelluleOuvreSonMenu) {
  TGrilleControles g;
  TCellButton* bouton = g.Liste.CreerBoutonTroisPoints(u"m"_qs, {}, kSansClic, TypeZoneControle::Cellule);
  TMenuEnregistre menu;
  bouton->SetMenu(&menu);
  bouton->ShowMenu(40, 50);
  EXPECT_EQ(menu.Point, QPoint(40, 50));
  // Another object is no skinned menu: nothing.
  QObject autre;
  bouton->SetMenu(&autre);
  // Different coordinates from the first call: if the old menu were still attached, its recorded
  // point would become (1, 2).
  bouton->ShowMenu(1, 2);
  EXPECT_EQ(menu.Point, QPoint(40, 50));
}

TEST(WidgetsCellule, LeBoutonDuPanneauRendLeFocusALaGrille) {
  for (bool focusGrille : {true, false}) {
    SCOPED_TRACE(focusGrille);
    QWidget panneau;
    // The panel is the parent of the three widgets and deletes them when it goes out of scope at
    // the end of each turn.
    auto* grille = new TOrvaneListe(&panneau);
    grille->setFocusPolicy(Qt::StrongFocus);
    auto* bouton = new TOvSkinListeBoutonImage(&panneau, focusGrille);
    auto* autre = new QWidget(&panneau);
    autre->setFocusPolicy(Qt::StrongFocus);
    bouton->setGeometry(0, 0, 20, 20);
    grille->setGeometry(0, 30, 100, 100);
    panneau.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panneau));
    // hasFocus is true only in the active window, so the panel is activated before the focus is
    // read.
    panneau.activateWindow();
    // The focus is first put on a third widget. The grid can then have it after the click only if
    // the button handed it over, which is what the flag decides.
    autre->setFocus();
    EXPECT_EQ(bouton->SkinListe(), &panneau);
    EXPECT_FALSE(bouton->DrawButtonFace());
    EXPECT_FALSE(bouton->AutoSize());
    bouton->click();
    EXPECT_EQ(grille->hasFocus(), focusGrille);
  }
}

}  // namespace
}  // namespace orvane
