/*
 * Checks the light controls that a host draws on its own surface instead of giving each a widget.
 * The host owns the controls, routes the mouse to them and keeps two canvases: a bitmap for the
 * normal look and an overlay for the hovered one. The tests thus ask not only what is painted but
 * where, by counting paint calls or pixels. Later tests cover the kinds built on that base:
 * buttons, check boxes, radio buttons, switches, drop-down lists and button groups. A click needs
 * a press first; only the button group acts on the press itself.
 */
#include "ui/drawing/controles_dessines.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/tests/hote_controles_essai.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Sets the resolution override for one scope and passes 0 on the way out. The destructor also runs
// when an ASSERT leaves the test early, so the next test does not inherit the value.
struct TResolution {
  explicit TResolution(int32_t dpi) { FixerDPISurcharge(dpi); }
  ~TResolution() { FixerDPISurcharge(0); }
};

// Counts its paintings and tells on which canvas the content went.
class TControleEspion : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  // Draws nothing and only counts. Comparing the current canvas with Second tells a hover painting
  // on the overlay from a normal one on the bitmap.
  void PaintContent() override {
    ++Contenus;
    if (GetCanvas() == Second) ++ContenusSecond;
  }
  void PaintBackground() override {
    ++Fonds;
    // The base still paints, since other tests read the background colour from the host's bitmap.
    TDrawControl::PaintBackground();
  }
  // Called after the preparation of a case, so that the counters cover only the action under test.
  void RAZ() { Fonds = Contenus = ContenusSecond = 0; }
  TCanvas* Second = nullptr;
  int32_t Fonds = 0;
  int32_t Contenus = 0;
  int32_t ContenusSecond = 0;
};

// Counts ink: transparent pixels, white ones and those in the panel background colour are left
// out. The bounds of QRect are inclusive, hence <=; an empty zone gives 0.
int32_t PixelsNonBlancs(const QImage& image, const QRect& zone) {
  int32_t n = 0;
  for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
    for (int32_t x = zone.left(); x <= zone.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 0 && c != QColor(Qt::white) && c != CouleurQt(CouleurFondPanneau())) ++n;
    }
  return n;
}

// Despite the name, translucent pixels count too: any alpha above 0 will do. It suits the overlay,
// which is transparent wherever nothing has been drawn.
int32_t PixelsOpaques(const QImage& image, const QRect& zone) {
  int32_t n = 0;
  for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
    for (int32_t x = zone.left(); x <= zone.right(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++n;
  return n;
}

// The text's width in the skin's default font on the canvas.
int32_t LargeurPoliceParDefaut(TCanvas canvas, const QString& texte, bool gras) {
  TGardePoliceCanvas garde(canvas);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  // The weight is set after the default font has been put into police and only in this local
  // object, so the plain and bold widths differ by nothing but the weight.
  police.Police.setBold(gras);
  canvas.SetFont(police.Police);
  return canvas.TextWidth(texte);
}

// The state machine of the base, one event on a control prepared so.
TEST(ControlesDessinesBase, MachineAEtats) {
  using TAction = std::function<void(TControleEspion&)>;
  // Becoming visible and getting bounds paint only once in total, as the second case checks with
  // one background and one content.
  const TAction place = [](TControleEspion& c) {
    c.SetVisible(true);
    c.SetBoundsXYWH(10, 10, 30, 20);
  };
  // Hovering needs a visible control, so the placement comes first. On an invisible one,
  // SetMouseOver has no effect.
  const TAction chaud = [place](TControleEspion& c) {
    place(c);
    c.SetMouseOver(true, c.CharSize());
  };
  // The point (15, 15) lies inside the bounds 10, 10, 30, 20 and is used for the presses
  // throughout the table.
  const TAction enfonce = [place](TControleEspion& c) {
    place(c);
    c.MouseDown(15, 15);
  };
  // avant brings the control into its starting state and may be null. The four flags are the state
  // expected after action, and the four numbers what action alone painted or clicked.
  struct Cas {
    const char* nom;
    TAction avant;
    TAction action;
    bool visible, chaud, enfonce, surligne;
    int32_t fonds, contenus, contenusSecond, clics;
  };
  // The counters read as background, content, content on the overlay, clicks. Hovering expects 0,
  // 1, 1, 0: the bitmap is untouched and only the content is drawn again on the overlay.
  // EndHighlight expects 0, 1, 0, 0: one content on the normal canvas, without the background.
  // MouseMove makes the control hot without painting, whereas a full Paint ends the hot state.
  const std::vector<Cas> cas = {
      {"nouveau: Paint ne dessine rien", nullptr, [](TControleEspion& c) { c.Paint(); }, false, false, false, false, 0,
       0, 0, 0},
      {"placé: peint dans le bitmap", nullptr, place, true, false, false, false, 1, 1, 0, 0},
      {"survolé: le contenu seul sur le second canvas", place,
       [](TControleEspion& c) { c.SetMouseOver(true, c.CharSize()); }, true, true, false, false, 0, 1, 1, 0},
      {"survolé invisible: rien", nullptr, [](TControleEspion& c) { c.SetMouseOver(true, c.CharSize()); }, false, false,
       false, false, 0, 0, 0, 0},
      {"Paint efface le survol", chaud, [](TControleEspion& c) { c.Paint(); }, true, false, false, false, 1, 1, 0, 0},
      {"SetVisible(false) sur un survolé: sans peindre", chaud, [](TControleEspion& c) { c.SetVisible(false); }, false,
       false, false, false, 0, 0, 0, 0},
      {"SetPosition d'un survolé: sans peindre", chaud,
       [](TControleEspion& c) {
         // Moving leaves the control hot and paints nothing; hot is ended by painting, not by a
         // change of position.
         c.SetPosition({50, 50});
       },
       true, true, false, false, 0, 0, 0, 0},
      {"même libellé: sans peindre", [place](TControleEspion& c) { place(c), c.SetCaption(u"A"_qs); },
       [](TControleEspion& c) { c.SetCaption(u"A"_qs); }, true, false, false, false, 0, 0, 0, 0},
      {"autre libellé: peint", place, [](TControleEspion& c) { c.SetCaption(u"B"_qs); }, true, false, false, false, 1,
       1, 0, 0},
      {"SetEnabled peint", place, [](TControleEspion& c) { c.SetEnabled(false); }, true, false, false, false, 1, 1, 0,
       0},
      {"MouseMove: chaud sans peindre", place, [](TControleEspion& c) { c.MouseMove(15, 15); }, true, true, false,
       false, 0, 0, 0, 0},
      {"MouseDown: enfoncé et peint", chaud, [](TControleEspion& c) { c.MouseDown(15, 15); }, true, false, true, false,
       1, 1, 0, 0},
      {"MouseDown désactivé: relâché", [place](TControleEspion& c) { place(c), c.SetEnabled(false); },
       [](TControleEspion& c) { c.MouseDown(15, 15); }, true, false, false, false, 1, 1, 0, 0},
      {"MouseUp sans appui: rien", place, [](TControleEspion& c) { EXPECT_FALSE(c.MouseUp(15, 15)); }, true, false,
       false, false, 0, 0, 0, 0},
      {"MouseUp après appui", enfonce, [](TControleEspion& c) { EXPECT_TRUE(c.MouseUp(15, 15)); }, true, false, false,
       false, 1, 1, 0, 0},
      {"Click sans appui: rien", place, [](TControleEspion& c) { c.Click(); }, true, false, false, false, 0, 0, 0, 0},
      {"Click après appui: un clic", enfonce, [](TControleEspion& c) { c.Click(); }, true, false, false, false, 1, 1, 0,
       1},
      {"Click désactivé entre-temps: aucun", [enfonce](TControleEspion& c) { enfonce(c), c.SetEnabled(false); },
       [](TControleEspion& c) { c.Click(); }, true, false, true, false, 0, 0, 0, 0},
      {"BeginHighlight", place, [](TControleEspion& c) { c.BeginHighlight(); }, true, true, false, true, 0, 1, 1, 0},
      {"EndHighlight", [place](TControleEspion& c) { place(c), c.BeginHighlight(); },
       [](TControleEspion& c) { c.EndHighlight(); }, true, false, false, false, 0, 1, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case gets its own host and control, so no state or painting passes from one row to the
    // next.
    THoteEssai hote;
    auto* controle = hote.Ajouter<TControleEspion>();
    controle->Second = hote.CanvasSurcouche();
    int32_t clics = 0;
    controle->OnClick = [&](TDrawControl* emetteur) {
      EXPECT_EQ(emetteur, controle);
      ++clics;
    };
    // Cases that start from a new control have no preparation, and calling an empty std::function
    // would throw.
    if (c.avant) c.avant(*controle);
    controle->RAZ();
    c.action(*controle);
    EXPECT_EQ(controle->GetVisible(), c.visible);
    EXPECT_EQ(controle->Hot(), c.chaud);
    EXPECT_EQ(controle->Pressed(), c.enfonce);
    EXPECT_EQ(controle->Highlighted(), c.surligne);
    EXPECT_EQ(controle->Fonds, c.fonds);
    EXPECT_EQ(controle->Contenus, c.contenus);
    EXPECT_EQ(controle->ContenusSecond, c.contenusSecond);
    EXPECT_EQ(clics, c.clics);
    // Outside the pressed state the press point must be back at (-1, -1). Two rows end pressed: a
    // plain MouseDown, and a Click on a control disabled after its press, which does nothing and
    // does not even release it.
    if (!c.enfonce) {
      EXPECT_EQ(controle->PressPoint(), QPoint(-1, -1));
    }
  }
}

TEST(ControlesDessinesBase, ContratDeLHote) {
  THoteEssai hote;
  auto* controle = hote.Ajouter<TControleEspion>();
  EXPECT_FALSE(controle->GetVisible());
  EXPECT_FALSE(controle->ContainsPoint({0, 0})) << "un nouveau contrôle ne contient aucun point";
  EXPECT_TRUE(controle->GetEnabled());
  EXPECT_EQ(controle->CharSize(), hote.TailleCaractere()) << "mesuré sur le canvas normal";
  EXPECT_TRUE(controle->UsesCanvas(hote.CanvasBitmap()));
  EXPECT_FALSE(controle->UsesCanvas(hote.CanvasSurcouche()));

  // Placement: the right and bottom edges are outside.
  controle->SetVisible(true);
  // Position 10, 5 and size 30 x 20 cover columns 10 to 39 and rows 5 to 24.
  controle->SetBounds(QRect(10, 5, 30, 20));
  EXPECT_TRUE(controle->ContainsPoint({10, 5}));
  EXPECT_TRUE(controle->ContainsPoint({39, 24}));
  EXPECT_FALSE(controle->ContainsPoint({40, 24}));
  EXPECT_FALSE(controle->ContainsPoint({39, 25}));

  // The drop-down point and the screen rectangle.
  controle->SetHostOrigin({100, 200});
  // The origin of the host is added to the position. The drop-down point is the bottom left
  // corner: 100 + 10 across and 200 + 5 + 20 = 225 down, while the screen rectangle starts at 205.
  EXPECT_EQ(controle->GetDropDownPoint(), QPoint(110, 225));
  EXPECT_EQ(controle->GetScreenRect(), QRect(110, 205, 30, 20));

  // Cursor and hint.
  EXPECT_EQ(controle->GetCursorAt(15, 15), kCurseurClic);
  EXPECT_EQ(controle->GetHintAt(15, 15), QString());
  controle->SetCaption(u"Libellé"_qs);
  EXPECT_EQ(controle->GetHintAt(15, 15), u"Libellé"_qs) << "sans bulle: le libellé";
  controle->SetHint(u"Bulle"_qs);
  EXPECT_EQ(controle->GetHintAt(15, 15), u"Bulle"_qs);
  controle->SetEnabled(false);
  // Disabling brings back the default cursor, so the click cursor shows only where a click would
  // act.
  EXPECT_EQ(controle->GetCursorAt(15, 15), crDefault);

  // The zoom.
  EXPECT_EQ(controle->ScaleSize(10), 10);
  controle->OnZoomFactor = [](TDrawControl*) { return 1.25; };
  // 10 x 1.25 is 12.5 and gives 12: the half is not rounded up.
  EXPECT_EQ(controle->ScaleSize(10), 12);

  // The background under the control becomes its client colour.
  auto* cellule = hote.Ajouter<TControleEspion>();
  cellule->SetVisible(true);
  // The brush must be set before the bounds, because the control takes its client colour from the
  // canvas when the placement paints it. The bytes 0, 128, 255 are 0x0080FF.
  hote.CanvasBitmap()->SetBrushColor(QColor(0, 128, 255));
  cellule->SetBoundsXYWH(60, 10, 20, 20);
  EXPECT_EQ(cellule->Colors().Client, CouleurRGB(0x0080FF));
  EXPECT_EQ(hote.Bitmap().pixelColor(70, 20), QColor(0, 128, 255));
  auto* clair = hote.Ajouter<TControleEspion>();
  clair->SetVisible(true);
  hote.CanvasBitmap()->SetBrushStyle(bsClear);
  clair->SetBoundsXYWH(100, 10, 20, 20);
  EXPECT_EQ(clair->Colors().Client, clNone) << "un pinceau transparent ne donne aucune couleur";
  EXPECT_EQ(hote.Bitmap().pixelColor(110, 20), CouleurQt(CouleurFondPanneau())) << "le fond des panneaux";
  // A colour given stays.
  auto* donne = hote.Ajouter<TControleEspion>();
  // The second argument is the client colour. The first is the text colour, as the call with
  // clGreen shows further down.
  donne->SetColors(TCtrlColors::CreateMulti(clNone, clRed, clNone));
  EXPECT_TRUE(donne->CustomBackground());
  donne->SetVisible(true);
  // The blue brush would be picked up by a control without colours of its own; this one must stay
  // red.
  hote.CanvasBitmap()->SetBrushColor(Qt::blue);
  donne->SetBoundsXYWH(140, 10, 20, 20);
  EXPECT_EQ(donne->Colors().Client, clRed);
  EXPECT_EQ(hote.Bitmap().pixelColor(150, 20), QColor(Qt::red));

  // Text colour: given, else the skin's for the state.
  EXPECT_EQ(controle->TextColor(false), CouleurTexte(false));
  controle->SetColors(TCtrlColors::CreateMulti(clGreen, clNone, clNone));
  EXPECT_EQ(controle->TextColor(false), clGreen);

  // PaintAt paints elsewhere and keeps the position.
  donne->RAZ();
  // The control is 20 x 20, so painted at (0, 60) it covers the pixel (5, 65). One background
  // painting is expected, and the stored position is unchanged.
  donne->PaintAt({0, 60}, false);
  EXPECT_EQ(donne->GetPosition(), QPoint(140, 10));
  EXPECT_EQ(hote.Bitmap().pixelColor(5, 65), QColor(Qt::red));
  EXPECT_EQ(donne->Fonds, 1);

  // The hooks: no painting when refused, no move when refused.
  bool peindre = false;
  // The hook is asked before anything is drawn: a refusal stops both the background and the
  // content.
  donne->OnCanPaint = [&](TDrawControl*) { return peindre; };
  donne->RAZ();
  donne->Paint();
  EXPECT_EQ(donne->Fonds + donne->Contenus, 0);
  donne->OnCanMove = [](TDrawControl*) { return false; };
  donne->SetPosition({0, 0});
  EXPECT_EQ(donne->GetPosition(), QPoint(140, 10));

  // IActionCmd: the same object, counted without freeing it.
  {
    IPtr<IActionCmd> cmd = Interroger<IActionCmd>(static_cast<TObjetInterfacable*>(donne));
    ASSERT_TRUE(cmd);
    cmd->SetEnabled(false);
    EXPECT_FALSE(donne->GetEnabled());
    int32_t clics = 0;
    int32_t detruits = 0;
    cmd->SetOnClick([&](IActionCmd* emetteur) {
      // The sender is the control's own IActionCmd base, so the interface is the control itself
      // and not a wrapper around it.
      EXPECT_EQ(emetteur, static_cast<IActionCmd*>(donne));
      ++clics;
    });
    cmd->SetOnDestroy([&](IActionCmd*) { ++detruits; });
    cmd->SetEnabled(true);
    // The hook still refuses painting, since peindre is false. It is removed so that the press and
    // the click run on a control that paints again.
    donne->OnCanPaint = nullptr;
    // Click has no effect without a press before it, and (145, 15) is inside the bounds that start
    // at (140, 10).
    donne->MouseDown(145, 15);
    donne->Click();
    EXPECT_EQ(clics, 1);
    cmd->SetHint(u"h"_qs);
    EXPECT_EQ(donne->GetHint(), u"h"_qs);
    // Dropping the last interface pointer must not destroy the control, which belongs to the
    // host's list. Only Supprimer ends it and raises the destroy event. It is called inside this
    // block because the handler writes to detruits; donne must not be used afterwards.
    cmd = nullptr;
    EXPECT_EQ(detruits, 0) << "la dernière référence ne libère pas le contrôle";
    hote.Supprimer(donne);
    EXPECT_EQ(detruits, 1) << "la liste de l'hôte le libère, avec son événement";
  }
}

TEST(ControlesDessinesBase, SourisParLHote) {
  ChargerCurseursNommes(
      [](const TypeCurseurNomme&) { return std::optional<QCursor>(QCursor(Qt::PointingHandCursor)); });
  THoteEssai hote;
  hote.show();
  auto* bouton = hote.Ajouter<TDrawButton>();
  bouton->SetColors(TCtrlColors::CreateMulti(clNone, clWhite, clNone));
  bouton->SetVisible(true);
  bouton->SetGlyph(C_icon_cog, 20, 20);
  bouton->SetBoundsXYWH(10, 10, 20, 20);
  auto* zone = hote.Ajouter<TTransparentZoneClick>();
  zone->SetZone(100, 10, 30, 30);
  int32_t clicsBouton = 0;
  int32_t clicsZone = 0;
  bouton->OnClick = [&](TDrawControl*) { ++clicsBouton; };
  zone->OnClick = [&](TDrawControl*) { ++clicsZone; };
  // A separate copy, because the host goes on painting into its bitmap and the comparison needs
  // the look before hovering.
  const QImage avant = hote.Bitmap().copy();
  const int32_t copies = hote.Copies;

  // Hovering: the hot look on the overlay, the bitmap unchanged, no copy.
  QTest::mouseMove(&hote, {15, 15});
  EXPECT_EQ(hote.Chaud(), bouton);
  EXPECT_TRUE(bouton->Hot());
  EXPECT_EQ(hote.Bitmap(), avant) << "le survol ne repeint pas l'hôte";
  // The hot look is drawn on the overlay, which was transparent here, so any pixel with some alpha
  // proves that it was painted.
  EXPECT_GT(PixelsOpaques(hote.Surcouche(), QRect(10, 10, 20, 20)), 0);
  EXPECT_EQ(hote.Copies, copies);
  EXPECT_EQ(hote.cursor().shape(), Qt::PointingHandCursor) << "le curseur de clic";
  QTest::mouseMove(&hote, {16, 16});
  EXPECT_EQ(hote.Copies, copies) << "rester dessus ne change rien";
  // Leaving: the bitmap copied again, the overlay gone.
  QTest::mouseMove(&hote, {60, 60});
  EXPECT_EQ(hote.Chaud(), nullptr);
  EXPECT_FALSE(bouton->Hot());
  // Leaving empties the overlay where the button was. Erasing needs no repainting of the button,
  // since the bitmap never changed.
  EXPECT_EQ(PixelsOpaques(hote.Surcouche(), QRect(10, 10, 20, 20)), 0);

  // A click: pressed, then the handler at the release on the control.
  QTest::mousePress(&hote, Qt::LeftButton, Qt::NoModifier, {15, 15});
  EXPECT_TRUE(bouton->Pressed());
  QTest::mouseRelease(&hote, Qt::LeftButton, Qt::NoModifier, {15, 15});
  EXPECT_EQ(clicsBouton, 1);
  EXPECT_FALSE(bouton->Pressed());
  // Pressed on one, released on another: no click, both released.
  QTest::mousePress(&hote, Qt::LeftButton, Qt::NoModifier, {15, 15});
  // The point (110, 20) belongs to the click zone, which covers columns 100 to 129. Neither
  // control gets a click: the button because the release is elsewhere, the zone because it was
  // never pressed.
  QTest::mouseRelease(&hote, Qt::LeftButton, Qt::NoModifier, {110, 20});
  EXPECT_EQ(clicsBouton, 1);
  EXPECT_EQ(clicsZone, 0);
  EXPECT_FALSE(bouton->Pressed());
  // The right button does not reach the controls.
  QTest::mousePress(&hote, Qt::RightButton, Qt::NoModifier, {110, 20});
  QTest::mouseRelease(&hote, Qt::RightButton, Qt::NoModifier, {110, 20});
  EXPECT_EQ(clicsZone, 0);
  QTest::mouseClick(&hote, Qt::LeftButton, Qt::NoModifier, {110, 20});
  EXPECT_EQ(clicsZone, 1) << "la zone invisible répond";
  EXPECT_EQ(PixelsNonBlancs(hote.Bitmap(), QRect(100, 10, 30, 30)), 0) << "sans rien peindre";

  // A disabled control is skipped by the mouse.
  bouton->SetEnabled(false);
  QTest::mouseMove(&hote, {15, 15});
  // With a disabled control under the mouse nothing is hot, so no hot look is drawn for it.
  EXPECT_EQ(hote.Chaud(), nullptr);

  // The host clears its list while a control is hot and pressed.
  bouton->SetEnabled(true);
  QTest::mouseMove(&hote, {15, 15});
  QTest::mousePress(&hote, Qt::LeftButton, Qt::NoModifier, {15, 15});
  ASSERT_TRUE(bouton->Pressed());
  // Frees the controls while the host may still remember one as hot and pressed. The release and
  // move that follow would reach a freed object unless the host forgets both; bouton and zone are
  // dangling from here on.
  hote.Vider();
  QTest::mouseRelease(&hote, Qt::LeftButton, Qt::NoModifier, {15, 15});
  QTest::mouseMove(&hote, {20, 20});
  EXPECT_EQ(clicsBouton, 1);
  // The cursors loaded above are shared beyond this test, so they are forgotten before the next
  // one runs.
  OublierCurseursEcran();
}

// --- Kinds

TEST(ControlesDessinesGenres, TailleDesBoutons) {
  TResolution resolution(96);
  // Glyph buttons need the icon font; without it their sizes and pixels would mean nothing, so the
  // test stops here.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  THoteEssai hote;
  struct Cas {
    const char* nom;
    std::function<void(TDrawButton&)> preparer;
    QSize taille;
  };
  // SetGlyph takes the height before the width: 18, 24 gives a button 24 wide and 18 high. An
  // image strip counts for a single state, 16 x 32, and a zoom of 1.5 makes that 24 x 48.
  const std::vector<Cas> cas = {
      {"bande de six états: un état", [](TDrawButton& b) { b.LoadFromResourceName(u"ConsoleJournal"_qs); }, {16, 32}},
      {"ressource absente: l'image de 16",
       [](TDrawButton& b) { b.LoadFromResourceName(u"PasDeTelleImage"_qs); },
       {16, 16}},
      {"glyphe: la taille donnée", [](TDrawButton& b) { b.SetGlyph(C_icon_cog, 18, 24); }, {24, 18}},
      {"glyphe carré", [](TDrawButton& b) { b.SetGlyph(C_icon_cog, 18); }, {18, 18}},
      {"zoom de l'hôte sur l'image",
       [](TDrawButton& b) {
         // The zoom must be in place before the image is loaded, since loading is what gives the
         // button its size.
         b.OnZoomFactor = [](TDrawControl*) { return 1.5; };
         b.LoadFromResourceName(u"ConsoleJournal"_qs);
       },
       {24, 48}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto* bouton = hote.Ajouter<TDrawButton>();
    c.preparer(*bouton);
    // No bounds are set: the size read here comes from loading the image or choosing the glyph.
    EXPECT_EQ(QSize(bouton->GetWidth(), bouton->GetHeight()), c.taille);
  }
  // The picture of an image control: its natural size; a missing one the placeholder strip.
  auto* image = hote.Ajouter<TDrawImage>();
  image->LoadFromResourceName(u"PasDeTelleImage"_qs);
  EXPECT_EQ(image->GetHeight(), 16);
  auto* glyphe = hote.Ajouter<TDrawImage>();
  EXPECT_EQ(glyphe->GetWidth(), 0);
  glyphe->SetGlyph(C_icon_cog, 20);
  EXPECT_EQ(glyphe->GetHeight(), 20);
  // The width of a glyph image is the advance of its character in the icon font, not the requested
  // height of 20.
  EXPECT_EQ(glyphe->GetWidth(), QFontMetrics(PoliceOrvaFont(20)).horizontalAdvance(QChar(C_icon_cog)));
}

TEST(ControlesDessinesGenres, EtatsEtCouleursDesBoutons) {
  THoteEssai hote;
  auto* b = hote.Ajouter<TDrawButton>();
  b->SetVisible(true);
  b->SetBoundsXYWH(10, 10, 40, 20);
  struct Cas {
    bool actif, enfonce, surligne, bas, chaud;
    EnumFBITypeImage etat;
  };
  // The table fixes the order of precedence. Disabled wins over everything, and down wins over
  // pressed. Pressed and highlighted look the same, as a click. Hot only chooses between the two
  // down looks or between normal and hot.
  const std::vector<Cas> cas = {
      {false, false, false, false, false, FBITI_Disabled}, {false, true, true, true, true, FBITI_Disabled},
      {true, true, false, false, false, FBITI_Click},      {true, false, true, false, false, FBITI_Click},
      {true, true, false, true, false, FBITI_Down},        {true, false, false, true, true, FBITI_DownMouseOn},
      {true, false, false, true, false, FBITI_Down},       {true, false, false, false, true, FBITI_MouseOn},
      {true, false, false, false, false, FBITI_Normal},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.actif << c.enfonce << c.surligne << c.bas << c.chaud);
    // One button serves for all rows, so what the previous row left is undone first: it is enabled
    // again, then released and unhighlighted if needed.
    b->SetEnabled(true);
    if (b->Pressed()) b->Release();
    if (b->Highlighted()) b->EndHighlight();
    b->SetDown(c.bas);
    if (c.enfonce) b->MouseDown(15, 15);
    if (c.surligne) b->BeginHighlight();
    if (c.chaud) b->SetMouseOver(true, b->CharSize());
    if (!c.actif) b->SetEnabled(false);
    // Disabling paints the control, and painting ends the hot state. The mouse is therefore moved
    // over it once more, which asks for hot without painting.
    if (c.chaud) b->MouseMove(15, 15);
    EXPECT_EQ(b->EtatVisuel(), c.etat);
  }

  // The frame comes with the first caption and stays.
  auto* cadre = hote.Ajouter<TDrawButton>();
  EXPECT_FALSE(cadre->WithFrame());
  cadre->SetCaption(u"OK"_qs);
  EXPECT_TRUE(cadre->WithFrame());
  cadre->SetCaption(QString());
  EXPECT_TRUE(cadre->WithFrame());
  auto* vide = hote.Ajouter<TDrawButton>();
  vide->SetCaption(QString());
  // An empty caption on a button that never had one does not bring the frame; only a first real
  // caption does.
  EXPECT_FALSE(vide->WithFrame());

  // The group buttons' colours.
  auto* groupe = hote.Ajouter<TDrawGroupButtons>();
  const std::vector<std::pair<TDrawGroupButtons::TGroupButtonColor, uint32_t>> couleurs = {
      {TDrawGroupButtons::clrRed, 0xEF494F},    {TDrawGroupButtons::clrLightRed, 0xFAABBB},
      {TDrawGroupButtons::clrOrange, 0xE6A446}, {TDrawGroupButtons::clrLightOrange, 0xF2D0A2},
      {TDrawGroupButtons::clrGreen, 0x208C47},  {TDrawGroupButtons::clrLightGreen, 0xC3DDCC},
      {TDrawGroupButtons::clrBlue, 0x6699FF},   {TDrawGroupButtons::clrLightBlue, 0xB7CEFD},
      {TDrawGroupButtons::clrGray, 0xBDBDBD}};
  for (size_t i = 0; i < couleurs.size(); ++i) {
    // Buttons are numbered in the order they are added, so button i carries colour i of the table.
    groupe->AddButton(QString::number(i), QString(), couleurs[i].first);
    EXPECT_EQ(groupe->ButtonColor(static_cast<int32_t>(i)), CouleurRGB(couleurs[i].second)) << i;
  }
  groupe->AddButton(u"x"_qs, QString(), static_cast<TDrawGroupButtons::TGroupButtonColor>(42));
  // Nine buttons came before, so this one is number 9. A colour value outside the enumeration
  // falls back to the neutral background.
  EXPECT_EQ(groupe->ButtonColor(9), CouleurFondNeutre());
}

TEST(ControlesDessinesGenres, LibelleEtImageDuBouton) {
  TResolution resolution(96);
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  THoteEssai hote(QSize(400, 100));
  struct Cas {
    const char* nom;
    int32_t largeur;
    bool tient;
  };
  for (const Cas& c : std::vector<Cas>{{"large: entier et centré", 200, true}, {"étroit: coupé", 60, false}}) {
    SCOPED_TRACE(c.nom);
    auto* b = hote.Ajouter<TDrawButton>();
    b->SetGlyph(C_icon_cog, 20, c.largeur);
    b->SetVisible(true);
    b->SetCaption(u"Paramètres avancés"_qs);
    b->SetBoundsXYWH(10, 10, c.largeur, 24);
    const QRect t = b->RectTexte();
    const QRect p = b->RectImage();
    // The option for text without an ellipsis is set exactly when the caption fits, so it tells
    // whether the caption will be cut.
    EXPECT_EQ((b->OptionsTexte() & odtSansEllipse) != 0, c.tient);
    EXPECT_LT(t.left(), p.left()) << "le libellé d'abord, l'image ensuite";
    EXPECT_LE(p.left() + p.width(), 10 + c.largeur);
    if (c.tient) {
      const int32_t m = b->MargeEffective();
      // gauche and droite are the spaces left on each side of the caption and image together, once
      // the margin m is taken off. The button spans 10 to 10 + largeur. A centred block makes them
      // equal, with 2 pixels allowed for integer division.
      const int32_t gauche = t.left() - m - 10;
      const int32_t droite = 10 + c.largeur - (p.left() - 1 + p.width() + 1 + m);
      EXPECT_LE(std::abs(gauche - droite), 2) << "le bloc centré: " << gauche << " " << droite;
      EXPECT_EQ(t.width(), hote.CanvasBitmap()->TextWidth(u"Paramètres avancés"_qs)) << "entier";
    }
  }
}

TEST(ControlesDessinesGenres, SecondGlypheEnfonce) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  // A button with two glyphs in a state, against one with either glyph alone.
  const auto rendu = [](TypeCodeChar premier, TypeCodeChar second, EnumFBITypeImage etat) {
    THoteEssai hote(QSize(40, 40));
    auto* b = hote.Ajouter<TDrawButton>();
    b->SetColors(TCtrlColors::CreateMulti(clNone, clWhite, clNone));
    // A second code of 0 gives an empty glyph description, which makes a button with one glyph
    // only.
    b->SetInfoChars(TypeInfoChar::CreateBasic(premier, clNone, efsNormal, rNormal),
                    second ? TypeInfoChar::CreateBasic(second, clNone, efsNormal, rNormal) : TypeInfoChar(), 30);
    b->SetVisible(true);
    // The down state is set before the bounds so that the first painting already shows it. The
    // press further down comes after them, because it needs a point inside the button.
    if (etat == FBITI_Down || etat == FBITI_DownMouseOn) b->SetDown(true);
    b->SetBoundsXYWH(5, 5, 30, 30);
    if (etat == FBITI_Click) b->MouseDown(10, 10);
    if (etat == FBITI_DownMouseOn) {
      b->SetMouseOver(true, b->CharSize());
      // The hot look is painted on the overlay, so that is the image to compare in this state. A
      // copy is taken because the host disappears on return.
      return hote.Surcouche().copy();
    }
    return hote.Bitmap().copy();
  };
  for (const EnumFBITypeImage etat : {FBITI_Click, FBITI_Down, FBITI_DownMouseOn}) {
    SCOPED_TRACE(static_cast<int>(etat));
    // Pressed or down, a button with two glyphs must look exactly like one that has only the
    // second. The following inequality makes sure the first glyph is really gone, and would also
    // expose a rendering that draws no glyph.
    EXPECT_EQ(rendu(C_icon_cog, C_icon_user, etat), rendu(C_icon_user, 0, etat));
    EXPECT_NE(rendu(C_icon_cog, C_icon_user, etat), rendu(C_icon_cog, 0, etat));
  }
  EXPECT_EQ(rendu(C_icon_cog, C_icon_user, FBITI_Normal), rendu(C_icon_cog, 0, FBITI_Normal));
}

TEST(ControlesDessinesGenres, CasesEtBoutonsRadio) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TResolution resolution(dpi);
    THoteEssai hote;
    auto* caseACocher = hote.Ajouter<TDrawCheckbox>();
    auto* radio = hote.Ajouter<TDrawRadioButton>();
    // Box sizes scale with the resolution from 11 for a check box and 13 for a radio button. The
    // expected value uses the same scaling function, so the loop checks that both kinds follow it
    // at 96 and at 144 dpi.
    const int32_t b = MettreAEchelleSelonPolice(11);
    EXPECT_EQ(caseACocher->GetHeight(), b);
    EXPECT_EQ(radio->GetHeight(), MettreAEchelleSelonPolice(13));
    EXPECT_EQ(caseACocher->GetWidth(), b) << "sans libellé: la case";
    caseACocher->SetCaption(u"Activer"_qs);
    // Width with a caption: the box b, a gap as wide as the box, then the text in the skin's
    // default font.
    EXPECT_EQ(caseACocher->GetWidth(), 2 * b + LargeurPoliceParDefaut(*hote.CanvasBitmap(), u"Activer"_qs, false));
    caseACocher->SetWidth(5);
    // A width set by hand replaces the measured one, even when the caption no longer fits.
    EXPECT_EQ(caseACocher->GetWidth(), 5);
  }
  // Hovering repaints the box only.
  THoteEssai hote;
  auto* c = hote.Ajouter<TDrawCheckbox>();
  c->SetVisible(true);
  c->SetCaption(u"Activer l'option"_qs);
  c->SetBoundsXYWH(10, 10, c->GetWidth(), c->GetHeight());
  const int32_t b = c->GetHeight();
  EXPECT_GT(PixelsNonBlancs(hote.Bitmap(), QRect(10 + b, 10, c->GetWidth() - b, b)), 0) << "le libellé";
  c->SetMouseOver(true, c->CharSize());
  EXPECT_GT(PixelsOpaques(hote.Surcouche(), QRect(10, 10, b, b)), 0) << "la case";
  // To the right of the box the overlay stays transparent, so the caption seen while hovering is
  // the one on the bitmap below.
  EXPECT_EQ(PixelsOpaques(hote.Surcouche(), QRect(10 + b, 0, 190 - b, 100)), 0) << "rien d'autre";
  // A press and release toggles; a release alone does not.
  c->Click();
  EXPECT_FALSE(c->Checked());
  c->MouseDown(12, 12);
  c->Click();
  EXPECT_TRUE(c->Checked());
  c->SetEnabled(false);
  c->MouseDown(12, 12);
  c->Click();
  // The box was checked when it was disabled and must stay so: a press on a disabled control is
  // not recorded, and the click finds none.
  EXPECT_TRUE(c->Checked()) << "désactivée";
}

TEST(ControlesDessinesGenres, BoutonsRadioParGroupe) {
  THoteEssai hote;
  std::vector<TDrawRadioButton*> radios;
  for (const int32_t groupe : {1, 1, 1, 2, 2}) {
    auto* r = hote.Ajouter<TDrawRadioButton>();
    // The group handling is attached before the number and the state are set, since a button
    // relies on it to have the others in its group unchecked.
    hote.GererGroupe(r);
    r->SetGroupe(groupe);
    r->SetVisible(true);
    // Buttons start 20 pixels apart, at 10, 30, 50, 70 and 90, so x = 12 hits the first and x = 32
    // the second.
    r->SetBoundsXYWH(10 + 20 * static_cast<int32_t>(radios.size()), 10, 15, 15);
    radios.push_back(r);
  }
  const auto etats = [&radios] {
    std::vector<bool> e;
    for (TDrawRadioButton* r : radios) e.push_back(r->Checked());
    return e;
  };
  radios[3]->SetChecked(true);
  radios[0]->MouseDown(12, 12);
  radios[0]->Click();
  EXPECT_EQ(etats(), (std::vector<bool>{true, false, false, true, false}));
  radios[1]->MouseDown(32, 12);
  radios[1]->Click();
  EXPECT_EQ(etats(), (std::vector<bool>{false, true, false, true, false})) << "seul son groupe change";
  // Checking from code follows the same rule as a click: button 3, the other one in group 2, is
  // unchecked.
  radios[4]->SetChecked(true);
  EXPECT_EQ(etats(), (std::vector<bool>{false, true, false, false, true}));
  // A group given to a checked button applies the rule at once.
  radios[2]->OnGroupe = nullptr;
  radios[2]->SetChecked(true);
  hote.GererGroupe(radios[2]);
  radios[2]->SetGroupe(1);
  EXPECT_EQ(etats(), (std::vector<bool>{false, false, true, false, true}));
}

TEST(ControlesDessinesGenres, Interrupteur) {
  TResolution resolution(96);
  THoteEssai hote(QSize(400, 60));
  auto* s = hote.Ajouter<TDrawToggleSwitch>();
  s->SetCaptions(u"Non"_qs, u"Oui"_qs);
  const int32_t h = s->GetHeight();
  EXPECT_EQ(h, 14);
  TCanvas& canvas = *hote.CanvasBitmap();
  // The switch is twice as wide as it is high, and each caption brings a gap of half the height.
  // With h = 14 that is 28 + 7 + 7 = 42 plus the two text widths. Measuring both in bold keeps the
  // width constant when bold moves from one side to the other.
  const int32_t largeur = 2 * h + LargeurPoliceParDefaut(canvas, u"Non"_qs, true) + h / 2 +
                          LargeurPoliceParDefaut(canvas, u"Oui"_qs, true) + h / 2;
  EXPECT_EQ(s->GetWidth(), largeur) << "les deux libellés mesurés en gras";
  s->SetVisible(true);
  s->SetBoundsXYWH(10, 10, s->GetWidth(), h);
  EXPECT_FALSE(s->RectInterrupteur().isEmpty());
  const QRect gauche = s->ZoneGauche();
  const QRect droite = s->ZoneDroite();
  EXPECT_EQ(s->GetHintAt(gauche.center().x(), gauche.center().y()), u"Non"_qs);
  EXPECT_EQ(s->GetHintAt(droite.center().x(), droite.center().y()), u"Oui"_qs);
  // Over the switch itself there is no caption to show, so the hint is empty until one is set for
  // the whole control.
  EXPECT_EQ(s->GetHintAt(s->RectInterrupteur().center().x(), 15), QString());
  // Bold on the side of the state: more ink.
  const int32_t gaucheEteint = PixelsNonBlancs(hote.Bitmap(), gauche);
  const int32_t droiteEteint = PixelsNonBlancs(hote.Bitmap(), droite);
  // A press on a caption counts as a press on the control and toggles the switch.
  s->MouseDown(gauche.center().x(), 15);
  s->Click();
  ASSERT_TRUE(s->Checked());
  const int32_t gaucheAllume = PixelsNonBlancs(hote.Bitmap(), gauche);
  const int32_t droiteAllume = PixelsNonBlancs(hote.Bitmap(), droite);
  EXPECT_GT(gaucheEteint, gaucheAllume) << "le premier en gras éteint";
  EXPECT_GT(droiteAllume, droiteEteint) << "le second en gras allumé";
  s->SetHint(u"Bulle"_qs);
  EXPECT_EQ(s->GetHintAt(gauche.center().x(), gauche.center().y()), u"Bulle"_qs);
  // Too narrow: the captions, no switch.
  auto* etroit = hote.Ajouter<TDrawToggleSwitch>();
  etroit->SetCaptions(u"Non"_qs, u"Oui"_qs);
  etroit->SetVisible(true);
  // Room for the first caption plus 14 pixels, less than the 28 the switch needs. The control sits
  // at y = 35 to stay clear of the first one, which ends at row 23.
  etroit->SetBoundsXYWH(10, 35, LargeurPoliceParDefaut(canvas, u"Non"_qs, true) + h, h);
  EXPECT_TRUE(etroit->RectInterrupteur().isEmpty());
  EXPECT_GT(PixelsNonBlancs(hote.Bitmap(), QRect(10, 35, etroit->GetWidth(), h)), 0);
  // Hot: the switch alone.
  s->SetMouseOver(true, s->CharSize());
  // While hovered, the overlay holds the switch but no caption, so the left zone must stay
  // transparent.
  EXPECT_EQ(PixelsOpaques(hote.Surcouche(), gauche), 0);
  EXPECT_GT(PixelsOpaques(hote.Surcouche(), s->RectInterrupteur()), 0);
}

// A drop-down list that records what it is asked.
class TListeFactice : public TAbstractAutoCloseListBox {
 public:
  std::function<void()> GetOnCloseAccept() const override { return FAccepter; }
  void SetOnCloseAccept(std::function<void()> e) override { FAccepter = std::move(e); }
  std::function<void()> GetOnHide() const override { return FCacher; }
  void SetOnHide(std::function<void()> e) override { FCacher = std::move(e); }
  TDrawItemEvent GetOnDrawItem() const override { return FDessiner; }
  void SetOnDrawItem(TDrawItemEvent e) override { FDessiner = std::move(e); }
  int32_t GetItemIndex() const override { return Index; }
  void SetItemIndex(int32_t index) override { Index = index; }
  QFont GetFont() const override { return QFont(); }
  TCanvas* GetCanvas() override { return nullptr; }
  int32_t GetDropDownCount() const override { return 8; }
  void SetDropDownCount(int32_t) override {}
  QRect GetBoundsRect() const override { return QRect(); }
  void SetBoundsRect(const QRect&) override {}
  void SetComboRect(const QRect& r) override { Combo = r; }
  void Hide() override {
    ++Caches;
    // The flag is cleared before the handler runs, so a handler that calls Hide again does not set
    // off a second notification. Hiding a closed list notifies nobody.
    if (Ouverte && FCacher) {
      Ouverte = false;
      FCacher();
    }
    Ouverte = false;
  }
  void DropDown(const QPoint& position, const QStringList& elements, int32_t largeur, int32_t hauteur,
                int32_t index) override {
    // Only records what the combo box passes, so position, size and items can be checked without a
    // real window.
    ++Ouvertures;
    Ouverte = true;
    Position = position;
    Elements = elements;
    Taille = QSize(largeur, hauteur);
    Index = index;
  }
  void Accepter(int32_t index) {
    // Plays the user's choice. The index is stored before the handler runs, so that the handler
    // can read it through GetItemIndex; the hide handler is not involved.
    Index = index;
    Ouverte = false;
    if (FAccepter) FAccepter();
  }
  std::function<void()> FAccepter, FCacher;
  TDrawItemEvent FDessiner;
  int32_t Index = -1, Ouvertures = 0, Caches = 0;
  bool Ouverte = false;
  QPoint Position;
  QStringList Elements;
  QSize Taille;
  QRect Combo;
};

TEST(ControlesDessinesGenres, ListeDeroulante) {
  TResolution resolution(96);
  THoteEssai hote;
  TListeFactice liste;
  auto* combo = hote.Ajouter<TDrawCombobox>();
  combo->SetDropDownList(&liste);
  const QSize car = hote.TailleCaractere();
  // The default size comes from the character size of the host: eight characters wide, and one
  // character plus 4 pixels high.
  EXPECT_EQ(combo->GetWidth(), 8 * car.width());
  EXPECT_EQ(combo->GetHeight(), 4 + car.height());
  combo->Items() << u"Lundi"_qs << u"Mardi"_qs << u"Mercredi"_qs;
  combo->SetVisible(true);
  combo->SetBoundsXYWH(10, 10, 100, 20);
  // No index has been set yet, so the first item is already the current one, and its text serves
  // as the hint.
  EXPECT_EQ(combo->GetHintAt(0, 0), u"Lundi"_qs);
  // An item number outside the items: nothing shown, an empty hint.
  combo->SetItemIndex(5);
  combo->Paint();
  EXPECT_EQ(combo->GetItemText(), QString());
  EXPECT_EQ(combo->GetHintAt(0, 0), QString());
  combo->SetHint(u"Jour"_qs);
  EXPECT_EQ(combo->GetHintAt(0, 0), u"Jour"_qs);

  // A press and release drop the list down under the combo box.
  int32_t changements = 0;
  int32_t choisi = -1;
  combo->OnChange = [&](TDrawCombobox*, int32_t index) {
    ++changements;
    choisi = index;
  };
  bool clic = false;
  combo->OnClick = [&](TDrawControl*) { clic = true; };
  // The handler receives the position by reference and may change it before the list opens: (10,
  // 10) becomes (1010, 10), while the combo rectangle given to the list stays where it was.
  combo->OnDropDownPosition = [](TDrawCombobox*, QPoint& p) { p += QPoint(1000, 0); };
  combo->SetItemIndex(0);
  combo->MouseDown(20, 15);
  combo->Click();
  EXPECT_TRUE(combo->Dropped());
  EXPECT_EQ(liste.Ouvertures, 1);
  EXPECT_EQ(liste.Position, QPoint(1010, 10));
  // The bounds asked for a height of 20, but the combo box keeps its own, and the list receives
  // that value.
  EXPECT_EQ(liste.Taille, QSize(100, combo->GetHeight())) << "la hauteur est celle du genre";
  EXPECT_EQ(liste.Elements.size(), 3);
  EXPECT_EQ(liste.Combo, QRect(10, 10, 100, combo->GetHeight()));
  EXPECT_FALSE(clic) << "le gestionnaire de clic n'est jamais appelé";
  liste.Accepter(2);
  EXPECT_FALSE(combo->Dropped());
  EXPECT_EQ(changements, 1);
  // The handler receives the index, here 2, and the text follows it to the third item.
  EXPECT_EQ(choisi, 2);
  EXPECT_EQ(combo->GetItemText(), u"Mercredi"_qs);

  // A press on an open combo box closes its list instead of opening it again.
  combo->MouseDown(20, 15);
  combo->Click();
  ASSERT_TRUE(combo->Dropped());
  // The press closes the list and leaves the combo box unpressed. The Click after it then finds no
  // press and does nothing, which is why the list has still been opened only twice.
  combo->MouseDown(20, 15);
  EXPECT_FALSE(combo->Dropped());
  EXPECT_FALSE(combo->Pressed());
  combo->Click();
  EXPECT_EQ(liste.Ouvertures, 2);
  EXPECT_FALSE(liste.Ouverte);

  // Freed while open: its list hides, its handlers reach nothing.
  combo->MouseDown(20, 15);
  combo->Click();
  ASSERT_TRUE(liste.Ouverte);
  // The list outlives the combo box and may still hold its handlers. Accepting or hiding after
  // this point must not touch the freed control, so the number of changes stays at 1.
  hote.Supprimer(combo);
  EXPECT_FALSE(liste.Ouverte);
  liste.Accepter(1);
  if (liste.FCacher) liste.FCacher();
  EXPECT_EQ(changements, 1);

  // Without a list nothing drops down.
  auto* seul = hote.Ajouter<TDrawCombobox>();
  seul->SetVisible(true);
  seul->SetBoundsXYWH(10, 40, 80, 20);
  seul->MouseDown(15, 45);
  seul->Click();
  // Press and click run as usual, but the combo box must not believe that it is open when it has
  // no list.
  EXPECT_FALSE(seul->Dropped());
}

TEST(ControlesDessinesGenres, GroupeDeBoutons) {
  struct CasDisposition {
    int32_t dpi, nombre, largeur;
    std::vector<std::pair<int32_t, int32_t>> boutons;  // left, right edge (exclusive)
  };
  // At 96 dpi the gaps are 4 pixels: three buttons share 100 - 4 x 4 = 84, so 28 each. At 144 dpi
  // the gaps are 6 and 76 pixels remain. The first two buttons take 25 and the last takes 26,
  // ending at 94, so the remainder of the division is not lost.
  const std::vector<CasDisposition> cas = {
      {96, 3, 100, {{4, 32}, {36, 64}, {68, 96}}},
      {144, 3, 100, {{6, 31}, {37, 62}, {68, 94}}},
      {96, 1, 50, {{4, 46}}},
      {96, 0, 50, {}},
  };
  for (const CasDisposition& c : cas) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.nombre << " boutons");
    TResolution resolution(c.dpi);
    THoteEssai hote;
    auto* g = hote.Ajouter<TDrawGroupButtons>();
    for (int32_t i = 0; i < c.nombre; ++i) g->AddButton(QString::number(i), QString(), TDrawGroupButtons::clrBlue);
    g->SetVisible(true);
    g->SetBoundsXYWH(0, 10, c.largeur, 24);
    ASSERT_EQ(g->Buttons().size(), c.boutons.size());
    for (size_t i = 0; i < c.boutons.size(); ++i) {
      const QRect r = g->Buttons()[i].FRect;
      EXPECT_EQ(r.left(), c.boutons[i].first) << i;
      // The edge is computed as left + width because QRect::right() is one less than the exclusive
      // edge in the table.
      EXPECT_EQ(r.left() + r.width(), c.boutons[i].second) << i;
    }
    if (c.nombre == 0) {
      // Without buttons, every lookup must give -1, and the mouse events after it must cope with
      // that.
      EXPECT_EQ(g->ButtonAt(10, 20), -1);
      g->MouseDown(10, 20);
      g->MouseMove(10, 20);
      EXPECT_EQ(PixelsNonBlancs(hote.Bitmap(), QRect(0, 10, c.largeur, 24)), 0) << "rien à peindre";
    }
  }
}

TEST(ControlesDessinesGenres, ModesDuGroupeDeBoutons) {
  struct Cas {
    uint8_t mode;
    std::vector<int32_t> clics;
    std::vector<bool> attendu;
  };
  // In mode 0 at most one button is checked, and a second click unchecks it. In mode 1 a click on
  // the checked button leaves it checked. In mode 2 each button toggles by itself: clicks 0, 2, 0
  // leave only button 2 checked.
  const std::vector<Cas> cas = {
      {0, {0}, {true, false, false}},       {0, {0, 0}, {false, false, false}}, {0, {0, 2}, {false, false, true}},
      {1, {1, 1}, {false, true, false}},    {1, {1, 2}, {false, false, true}},  {2, {0, 2}, {true, false, true}},
      {2, {0, 2, 0}, {false, false, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", " << c.clics.size() << " clics");
    TResolution resolution(96);
    THoteEssai hote;
    auto* g = hote.Ajouter<TDrawGroupButtons>();
    g->SetSelectionMode(c.mode);
    for (int32_t i = 0; i < 3; ++i) g->AddButton(QString::number(i), u"bulle %1"_qs.arg(i), TDrawGroupButtons::clrRed);
    g->SetVisible(true);
    g->SetBoundsXYWH(0, 10, 100, 24);
    std::vector<int32_t> recus;
    g->OnButtonClick = [&](TDrawGroupButtons*, int32_t bouton) { recus.push_back(bouton); };
    for (const int32_t clic : c.clics) {
      const QPoint centre = g->Buttons()[static_cast<size_t>(clic)].FRect.center();
      // The group acts on the press; no release or Click follows.
      g->MouseDown(centre.x(), centre.y());
    }
    std::vector<bool> etats;
    for (int32_t i = 0; i < 3; ++i) etats.push_back(g->GetChecked(i));
    EXPECT_EQ(etats, c.attendu);
    // A press is reported even when it changes nothing, as with the second click of mode 1, so the
    // list received equals the list of clicks.
    EXPECT_EQ(recus, c.clics);
  }
  // Out of range, a disabled button, a disabled group.
  TResolution resolution(96);
  THoteEssai hote;
  auto* g = hote.Ajouter<TDrawGroupButtons>();
  g->AddButton(u"A"_qs, u"bulle A"_qs, TDrawGroupButtons::clrGreen);
  // The last argument disables this button alone. It then gives no hint and no click cursor and
  // ignores presses, while the group stays enabled.
  g->AddButton(u"B"_qs, u"bulle B"_qs, TDrawGroupButtons::clrGreen, false);
  g->SetVisible(true);
  g->SetBoundsXYWH(0, 10, 100, 24);
  EXPECT_FALSE(g->GetChecked(7));
  // A number outside the group reads as unchecked, and setting it is ignored rather than adding or
  // reaching a button.
  g->SetChecked(7, true);
  const QPoint a = g->Buttons()[0].FRect.center();
  const QPoint b = g->Buttons()[1].FRect.center();
  EXPECT_EQ(g->GetHintAt(a.x(), a.y()), u"bulle A"_qs);
  EXPECT_EQ(g->GetHintAt(b.x(), b.y()), QString());
  EXPECT_EQ(g->GetCursorAt(a.x(), a.y()), kCurseurClic);
  EXPECT_EQ(g->GetCursorAt(b.x(), b.y()), crDefault);
  // The row y = 0 is above the group, which starts at 10, so no button is found there.
  EXPECT_EQ(g->GetCursorAt(a.x(), 0), crDefault) << "entre les boutons";
  g->MouseDown(b.x(), b.y());
  EXPECT_FALSE(g->GetChecked(1));
  g->SetEnabled(false);
  g->MouseDown(a.x(), a.y());
  EXPECT_FALSE(g->GetChecked(0));
  // Disabling the group silences its enabled buttons as well: no check on a press and no hint.
  EXPECT_EQ(g->GetHintAt(a.x(), a.y()), QString());
  // Hovering a button repaints with its frame.
  g->SetEnabled(true);
  g->MouseMove(a.x(), a.y());
  EXPECT_EQ(g->HotButton(), 0);
  // Unlike the base control, the group paints as soon as the mouse moves over a button, because
  // its look depends on which one is hot. The frame shows on the overlay at the button's top left
  // pixel.
  EXPECT_EQ(hote.Surcouche().pixelColor(g->Buttons()[0].FRect.topLeft()), CouleurQt(clHighlight));
}

}  // namespace
}  // namespace orvane
