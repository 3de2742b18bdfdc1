/*
 * Exercises a colour picker and the component that runs it modally. The picker keeps one current
 * colour, and the palette, the hue and saturation map, the luminance strip, the number fields and
 * the custom slots all have to follow it, whichever of them made the change. The tests first call
 * the handlers directly, then repeat some of the work with real mouse and wheel events, and
 * finally go through Execute, where a timer acts on the dialog from inside its modal loop. Custom
 * colours travel as text lines, which are read into sixteen slots and written back on OK.
 */
#include "ui/forms/choix/dialogue_couleur.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "testing/racines_temporaires_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_numerique.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/forms/fiches/panneau_skin.h"

namespace orvane {
namespace {

// Takes red in the high byte, whereas a TColor holds it in the low one: clRed is 0x0000FF and
// 0x0099DA is stored as 0xDA9900. Expected values written as TColor and as RRGGBB must not be
// mixed.
TColor Rgb(uint32_t rrggbb) { return CouleurRGB(rrggbb); }

std::array<int32_t, 3> ChampsRGB(const TOvPickColorDialog& d) {
  return {static_cast<int32_t>(d.EdR()->GetValue()), static_cast<int32_t>(d.EdG()->GetValue()),
          static_cast<int32_t>(d.EdB()->GetValue())};
}
// The red shift has no mask, so it relies on GetRGB leaving nothing above bit 23. 0xF2ED82 gives
// 242, 237, 130.
std::array<int32_t, 3> Composantes(TColor couleur) {
  const uint32_t rgb = TUtilitairesCouleur::GetRGB(couleur);
  return {static_cast<int32_t>(rgb >> 16), static_cast<int32_t>((rgb >> 8) & 0xFF), static_cast<int32_t>(rgb & 0xFF)};
}
std::array<int32_t, 3> ChampsHSL(const TOvPickColorDialog& d) {
  return {static_cast<int32_t>(d.EdH()->GetValue()), static_cast<int32_t>(d.EdS()->GetValue()),
          static_cast<int32_t>(d.EdL()->GetValue())};
}

// The centre of a palette cell, in the image's coordinates (one image pixel
// per widget pixel at 96 DPI).
QPoint CentreCellule(const TOvPickColorDialog& d, size_t indice) {
  const auto& p = d.Polygons().at(indice).FPoints;
  // The first point lies on the left edge and the second on the top. The first cell has (52, 7)
  // and (64, 0), which gives (64, 13), inside its span of 52 to 77 across and 0 to 27 down.
  return {p[0].x() + 12, p[1].y() + 13};
}

// A colour that is not in the table gives the table's size, one past the last valid index. The
// index also serves for Polygons(), which keeps the table's order.
size_t IndicePalette(uint32_t rrggbb) {
  const auto& table = TOvPickColorDialog::kCouleursPalette;
  return static_cast<size_t>(std::find(table.begin(), table.end(), rrggbb) - table.begin());
}

TEST(DialogueCouleur, LignesPersonnaliseesLues) {
  const TColor blanc = clWhite;
  // A line fills the next free slot only if it has a non-empty key, an equals sign and a plain
  // hexadecimal value of at most 32 bits that is neither white nor already taken. The key itself
  // does not choose the slot. The value starts after the first equals sign, so "Color=B=2" is read
  // as "B=2" and dropped. The limit is on the value and not on the digits: 0000000FF passes,
  // 1FFFFFFFF does not.
  struct Cas {
    const char* nom;
    QStringList lignes;
    std::vector<TColor> debut;  // the first slots; the others white
  } cas[] = {
      {"vide", {}, {}},
      {"blanc saute", {u"ColorA=00FFFFFF"_qs, u"ColorB=00FF0000"_qs}, {clBlue}},
      {"sans egal", {u"ColorA00FF0000"_qs, u"ColorB=000000FF"_qs}, {clRed}},
      {"egal en tete", {u"=00FF0000"_qs, u"X=0000FF00"_qs}, {clLime}},
      {"pas hexadecimal", {u"ColorA=zz"_qs, u"ColorB=$12"_qs, u"ColorC= 12"_qs, u"ColorD=000000FF"_qs}, {clRed}},
      {"zeros en tete", {u"ColorA=0000000FF"_qs, u"ColorB=abcdef"_qs}, {clRed, static_cast<TColor>(0xABCDEF)}},
      {"au-dela de 32 bits", {u"ColorA=1FFFFFFFF"_qs, u"ColorB=-1"_qs}, {}},
      {"valeur vide", {u"ColorA="_qs, u"ColorB=1"_qs}, {1}},
      {"doublons",
       {u"ColorA=123456"_qs, u"ColorB=00123456"_qs, u"ColorC=654321"_qs},
       {static_cast<TColor>(0x123456), static_cast<TColor>(0x654321)}},
      {"cle ignoree, deuxieme egal dans la valeur", {u"Z=00000001"_qs, u"Color=B=2"_qs}, {1}},
      {"bit haut garde", {u"ColorA=FF000005"_qs}, {static_cast<TColor>(0xFF000005u)}},
  };
  for (const Cas& c : cas) {
    const TCouleursPersonnalisees cases = LireCouleursPersonnalisees(c.lignes);
    // Slots past the expected list are compared with white, so a value stored too far along fails
    // as well.
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(cases[i], i < c.debut.size() ? c.debut[i] : blanc) << c.nom << " case " << i + 1;
  }

  // Only the first sixteen lines count, whatever they hold.
  QStringList dixSept;
  // These white lines fill no slot but still use up the limit, so the red seventeenth line must
  // not appear.
  for (int32_t i = 0; i < 16; ++i) dixSept << u"ColorA=00FFFFFF"_qs;
  dixSept << u"ColorQ=000000FF"_qs;
  for (TColor couleur : LireCouleursPersonnalisees(dixSept)) EXPECT_EQ(couleur, blanc);
  QStringList vingt;
  // Pads to eight hexadecimal digits: 10 gives C=0000000a. The values 1 to 16 fill the slots and
  // 17 to 20 are left out.
  for (int32_t i = 1; i <= 20; ++i) vingt << QStringLiteral("C=%1").arg(i, 8, 16, QChar(u'0'));
  const TCouleursPersonnalisees pleines = LireCouleursPersonnalisees(vingt);
  for (size_t i = 0; i < pleines.size(); ++i) EXPECT_EQ(pleines[i], static_cast<TColor>(i + 1));
}

TEST(DialogueCouleur, LignesPersonnaliseesEcrites) {
  TCouleursPersonnalisees cases;
  cases.fill(clWhite);
  cases[0] = static_cast<TColor>(0xABCDEF);
  cases[15] = static_cast<TColor>(0xFF000005u);
  const QStringList lignes = EcrireCouleursPersonnalisees(cases);
  ASSERT_EQ(lignes.size(), 16);
  EXPECT_EQ(lignes[0], u"ColorA=00ABCDEF"_qs);
  EXPECT_EQ(lignes[1], u"ColorB=00FFFFFF"_qs);
  EXPECT_EQ(lignes[15], u"ColorP=FF000005"_qs);
  // The letter follows the slot number, from A for the first to P for the sixteenth.
  for (qsizetype i = 0; i < lignes.size(); ++i)
    EXPECT_TRUE(lignes[i].startsWith(QStringLiteral("Color") + QChar(static_cast<char16_t>(u'A' + i)) + u'='))
        << lignes[i].toStdString();
  EXPECT_EQ(LireCouleursPersonnalisees(lignes)[0], static_cast<TColor>(0xABCDEF));
  // Reading back does not keep positions. The fourteen white lines in between are skipped, so the
  // value written from the sixteenth slot returns in the second.
  EXPECT_EQ(LireCouleursPersonnalisees(lignes)[1], static_cast<TColor>(0xFF000005u));
}

TEST(DialogueCouleur, OuvertureEnRouge) {
  TOvPickColorDialog d;
  EXPECT_EQ(d.windowTitle(), u"Choix de couleur"_qs);
  EXPECT_EQ(d.GetCouleur(), clRed);
  EXPECT_EQ(d.LblOldClr()->Color(), clRed);
  EXPECT_EQ(d.LblOldClr()->Caption(), u"Ancienne"_qs);
  EXPECT_EQ(d.LblNewClr()->Caption(), u"Nouvelle"_qs);
  EXPECT_EQ(ChampsRGB(d), (std::array<int32_t, 3>{255, 0, 0}));
  // Hue, saturation and luminance run on a scale of 240: pure red has hue 0, full saturation and
  // half luminance.
  EXPECT_EQ(ChampsHSL(d), (std::array<int32_t, 3>{0, 240, 120}));
  EXPECT_EQ(d.CelluleMarquee(), -1) << "no cell is pure red";
  // Collapsed at the right edge of the custom slots; widened once.
  EXPECT_EQ(d.width(), 245);
  EXPECT_EQ(d.height(), 343);
  EXPECT_TRUE(d.BtnOpenPerso()->isEnabled());
  d.BtnOpenPerso()->click();
  EXPECT_EQ(d.width(), 525);
  EXPECT_FALSE(d.BtnOpenPerso()->isEnabled());
  // isHidden() is used because the dialog has not been shown, and isVisible() would be false for
  // its children in either case.
  EXPECT_TRUE(d.BtnHelp()->isHidden());
  const char16_t* textes[] = {
      u"Teinte", u"Saturation", u"Luminance", u"Rouge", u"Vert", u"Bleu", u"Couleurs personnalisées"};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(d.Label(i)->Caption(), QString::fromUtf16(textes[i]));
  EXPECT_EQ(d.BtnOpenPerso()->Caption(), u"Définir les couleurs personnalisées >>"_qs);
  EXPECT_EQ(d.BtnAddPerso()->Caption(), u"Ajouter aux couleurs personnalisées"_qs);
  EXPECT_EQ(d.BtnOK()->Caption(), u"OK"_qs);
  EXPECT_EQ(d.BtnCancel()->Caption(), u"Annuler"_qs);
  EXPECT_EQ(d.BtnHelp()->Caption(), u"Aide"_qs);
  // Right-aligned labels end at their stated edge.
  EXPECT_EQ(d.Label(0)->geometry().right() + 1, 358);
  for (int32_t i = 1; i <= 16; ++i) EXPECT_EQ(d.PnlClr(i)->parentWidget(), d.PanelPerso());
  EXPECT_EQ(d.PnlClr(9)->geometry(), QRect(0, 20, 29, 20));
  // Two rows of eight slots, each 29 wide and 20 high: the sixteenth is the eighth of its row, at
  // 7 * 29 = 203.
  EXPECT_EQ(d.PnlClr(16)->geometry(), QRect(203, 20, 29, 20));
}

TEST(DialogueCouleur, PaletteEnNidDAbeilles) {
  TOvPickColorDialog d;
  ASSERT_EQ(d.Polygons().size(), 61u);
  // Nine cells of 26 pixels make the width of 234. Rows are 21 apart, so the ninth starts at 168,
  // and a cell height of 28 brings the total to 196.
  EXPECT_EQ(d.Palette().size(), QSize(234, 196));
  EXPECT_EQ(d.Polygons().front().FPoints,
            (std::vector<QPoint>{{52, 7}, {64, 0}, {65, 0}, {77, 7}, {77, 20}, {65, 27}, {64, 27}, {52, 20}}));
  // The middle row starts at 0 with nine cells, the last row at 52, 168 down.
  EXPECT_EQ(d.Polygons().at(26).FPoints.front(), QPoint(0, 84 + 7));
  // The fifth cell of the last row starts at 52 + 4 * 26 = 156.
  EXPECT_EQ(d.Polygons().back().FPoints.front(), QPoint(156, 168 + 7));
  for (size_t i = 0; i < 61; ++i) {
    EXPECT_EQ(d.Polygons()[i].FColor, Rgb(TOvPickColorDialog::kCouleursPalette[i])) << i;
    const QPoint c = CentreCellule(d, i);
    EXPECT_EQ(TUtilitairesCouleur::SetRGB(d.Palette().pixel(c)), d.Polygons()[i].FColor) << i;
  }
  // Between the cells, the face colour.
  EXPECT_EQ(d.Palette().pixel(0, 0), CouleurQt(clBtnFace).rgb());

  // A click in a cell picks its exact colour and outlines it.
  const struct {
    uint32_t couleur;
    // The outline is not chosen by lightness alone: the pale 0xF2ED82 still gets a white one,
    // while the white cell needs black to be seen.
    QRgb contour;
  } cas[] = {{0xF2ED82, qRgb(255, 255, 255)}, {0xFFFFFF, qRgb(0, 0, 0)}, {0x212853, qRgb(255, 255, 255)}};
  for (const auto& c : cas) {
    const size_t i = IndicePalette(c.couleur);
    const QPoint centre = CentreCellule(d, i);
    d.ChoisirDansImage(d.ImgPolygon(), centre.x(), centre.y());
    EXPECT_EQ(d.GetCouleur(), Rgb(c.couleur));
    EXPECT_EQ(ChampsRGB(d), Composantes(Rgb(c.couleur)));
    EXPECT_EQ(d.CelluleMarquee(), static_cast<int32_t>(i));
    // The outline on the cell's left edge, in the picture shown.
    const QPoint bord = d.Polygons()[i].FPoints.front() + QPoint(0, 6);
    EXPECT_EQ(d.ImgPolygon()->Picture().pixel(bord), c.contour) << std::hex << c.couleur;
    // QImage::pixel() returns the alpha in the top byte, so an opaque colour needs 0xFF there to
    // compare equal.
    EXPECT_EQ(d.ImgPolygon()->Picture().pixel(centre), 0xFF000000u | c.couleur) << "only the outline";
  }
  // Outside every cell nothing changes.
  const TColor avant = d.GetCouleur();
  // The first point is in the empty corner of the picture and the second outside the picture
  // altogether, so both must be handled without a cell.
  d.ChoisirDansImage(d.ImgPolygon(), 1, 1);
  d.ChoisirDansImage(d.ImgPolygon(), -50, 500);
  EXPECT_EQ(d.GetCouleur(), avant);

  // SetCouleur with a palette colour shows its exact components; another
  // colour goes through HLS and may round.
  d.SetCouleur(Rgb(0xF2ED82));
  EXPECT_EQ(ChampsRGB(d), (std::array<int32_t, 3>{242, 237, 130}));
  EXPECT_EQ(d.LblOldClr()->Color(), Rgb(0xF2ED82));
  EXPECT_EQ(d.CelluleMarquee(), static_cast<int32_t>(IndicePalette(0xF2ED82)));
  d.SetCouleur(clRed);
  // Red is not in the palette, so the mark left on the previous cell has to be cleared.
  EXPECT_EQ(d.CelluleMarquee(), -1);
  // A system colour is taken as the theme paints it.
  d.SetCouleur(clBtnFace);
  EXPECT_EQ(d.LblOldClr()->Color(), TUtilitairesCouleur::SetRGB(CouleurQt(clBtnFace).rgb()));
}

TEST(DialogueCouleur, CarteEtLuminanceAuxBords) {
  TOvPickColorDialog d;
  d.BtnOpenPerso()->click();
  d.EdL()->SetValue(60);  // EdHSLChange
  EXPECT_EQ(d.HLS().Luminance, 60);
  // Hue is x and saturation is 240 - y, both held between 0 and 240, so (500, 10) gives 240 and
  // 230. The map has only 240 columns and rows, so the pixel read stops at 239 even where the hue
  // reaches 240.
  struct Cas {
    int32_t x, y;
    int32_t teinte, saturation;
    QPoint pixel;  // of the map, the new colour
  } cas[] = {
      {120, 120, 120, 120, {120, 120}}, {500, 10, 240, 230, {239, 10}}, {-5, 10, 0, 230, {0, 10}},
      {10, 500, 10, 0, {10, 239}},      {10, -3, 10, 240, {10, 0}},     {239, 239, 239, 1, {239, 239}},
  };
  for (const Cas& c : cas) {
    d.ChoisirDansImage(d.ImgMireHSL(), c.x, c.y);
    EXPECT_EQ(d.HLS().Teinte, c.teinte) << c.x << "," << c.y;
    EXPECT_EQ(d.HLS().Saturation, c.saturation) << c.x << "," << c.y;
    EXPECT_EQ(d.HLS().Luminance, 60) << "the luminance keeps its value";
    EXPECT_EQ(static_cast<int32_t>(d.EdL()->GetValue()), 60);
    // The colour is compared with the map's own pixel, but the RGB fields with the conversion of
    // the stored values at luminance 60. These are two separate sources, so one must not be
    // replaced by the other here.
    EXPECT_EQ(d.GetCouleur(), TUtilitairesCouleur::SetRGB(d.MireHSL().pixel(c.pixel)));
    EXPECT_EQ(ChampsRGB(d), Composantes(HLStoRGB(d.HLS())));
  }
  // The map at luminance 120: hue across, saturation down.
  EXPECT_EQ(TUtilitairesCouleur::SetRGB(d.MireHSL().pixel(0, 0)), HLStoRGB({0, 120, 240}));
  // The conversion takes hue, luminance, saturation in that order. Row 239 has saturation 240 -
  // 239 = 1.
  EXPECT_EQ(TUtilitairesCouleur::SetRGB(d.MireHSL().pixel(160, 239)), HLStoRGB({160, 120, 1}));

  // The arrow panel: the top gives 240, the lowest allowed point 0.
  struct Lum {
    int32_t y, luminance, fleche;
  } lums[] = {{-10, 240, 0}, {0, 240, 0}, {120, 120, 120}, {240, 0, 239}, {1000, 0, 239}};
  for (const Lum& l : lums) {
    d.ChoisirLuminance(l.y);
    EXPECT_EQ(d.HLS().Luminance, l.luminance) << l.y;
    EXPECT_EQ(static_cast<int32_t>(d.EdL()->GetValue()), l.luminance) << l.y;
    EXPECT_EQ(d.PositionFleche(), l.fleche) << l.y;
    EXPECT_EQ(d.GetCouleur(), HLStoRGB(d.HLS()));
  }
  // The strip: white at the top, the current hue and saturation below.
  d.ChoisirLuminance(120);
  EXPECT_EQ(d.DegradeL().size(), QSize(13, 240));
  // Row 1 stands for luminance 240 - 1 = 239, read at column 6 to stay clear of the frame.
  EXPECT_EQ(TUtilitairesCouleur::SetRGB(d.DegradeL().pixel(6, 1)), HLStoRGB({d.HLS().Teinte, 239, d.HLS().Saturation}));
  EXPECT_EQ(TUtilitairesCouleur::SetRGB(d.DegradeL().pixel(0, 100)), CouleursNeutres[5]) << "the frame";
}

TEST(DialogueCouleur, ChampsEnAccord) {
  TOvPickColorDialog d;
  // Only green is set; red 255 and blue 0 come from the opening colour, so the three fields must
  // be read together.
  d.EdG()->SetValue(128);  // red 255, green 128
  EXPECT_EQ(d.GetCouleur(), TUtilitairesCouleur::SetRGB(255, 128, 0));
  EXPECT_EQ(d.HLS(), RGBtoHLS(TUtilitairesCouleur::SetRGB(255, 128, 0)));
  EXPECT_EQ(ChampsHSL(d), (std::array<int32_t, 3>{d.HLS().Teinte, d.HLS().Saturation, d.HLS().Luminance}));
  d.EdH()->SetValue(160);
  // The hue stays as entered and is not worked out again from the rounded RGB result, which could
  // shift it.
  EXPECT_EQ(d.HLS().Teinte, 160);
  EXPECT_EQ(d.GetCouleur(), HLStoRGB(d.HLS()));
  EXPECT_EQ(ChampsRGB(d), Composantes(d.GetCouleur()));
  EXPECT_EQ(d.LblNewClr()->CouleurPolice(), CouleurTexteContrastee(d.GetCouleur()));
}

TEST(DialogueCouleur, MoletteSurLeDegradeSeulement) {
  TOvPickColorDialog d;
  d.BtnOpenPerso()->click();
  d.show();
  d.EdL()->SetValue(100);
  // By the handler, then by events.
  EXPECT_TRUE(d.FormMouseWheel(d.PanelDegradeL()->geometry().center(), 120));
  EXPECT_EQ(d.HLS().Luminance, 101);
  EXPECT_TRUE(d.FormMouseWheel(d.PanelArrow()->geometry().center(), -360));
  EXPECT_EQ(d.HLS().Luminance, 100) << "one step whatever the delta";
  EXPECT_FALSE(d.FormMouseWheel(d.ImgPolygon()->geometry().center(), 120));
  EXPECT_EQ(d.HLS().Luminance, 100);

  // A wheel event over a child, as the form receives it once the child let it through.
  const auto molette = [&](QWidget* cible, int32_t delta) {
    const QPointF local = QRectF(cible->geometry()).center();
    QWheelEvent evenement(local, d.mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
    // Sent to the form itself, so the handler has to find the area from the position. An event
    // starts out accepted, which means a false result comes from the form refusing it.
    QApplication::sendEvent(&d, &evenement);
    return evenement.isAccepted();
  };
  EXPECT_TRUE(molette(d.PanelDegradeL(), -120));
  EXPECT_EQ(d.HLS().Luminance, 99);
  EXPECT_TRUE(molette(d.PanelArrow(), 120));
  EXPECT_EQ(d.HLS().Luminance, 100);
  EXPECT_FALSE(molette(d.ImgPolygon(), 120));
  EXPECT_EQ(d.HLS().Luminance, 100);
  // At the top of the range the field holds it.
  d.EdL()->SetValue(240);
  // At the limit the wheel still counts as handled, although the value no longer moves.
  EXPECT_TRUE(d.FormMouseWheel(d.PanelDegradeL()->geometry().center(), 120));
  EXPECT_EQ(d.HLS().Luminance, 240);
}

TEST(DialogueCouleur, CasesPersonnalisees) {
  TOvPickColorDialog d;
  // Red and green are set silently so that no half-made colour is taken. The explicit EdRGBChange
  // then reads the three fields together, even if blue keeps its old value. A failed ASSERT_EQ
  // leaves only this lambda, and the test goes on.
  const auto choisir = [&](TColor c) {
    d.EdR()->SetValueSansEvenement(TUtilitairesCouleur::GetRGB(c) >> 16);
    d.EdG()->SetValueSansEvenement((TUtilitairesCouleur::GetRGB(c) >> 8) & 0xFF);
    d.EdB()->SetValue(TUtilitairesCouleur::GetRGB(c) & 0xFF);
    d.EdRGBChange();
    ASSERT_EQ(d.GetCouleur(), c);
  };
  // Partly used: the first white slot.
  choisir(Rgb(0x102030));
  d.BtnAddPerso()->click();
  choisir(Rgb(0x405060));
  d.BtnAddPerso()->click();
  EXPECT_EQ(d.PnlClr(1)->Color(), Rgb(0x102030));
  EXPECT_EQ(d.PnlClr(2)->Color(), Rgb(0x405060));
  EXPECT_EQ(d.PnlClr(3)->Color(), clWhite);
  // A colour already in a slot changes nothing.
  choisir(Rgb(0x102030));
  d.BtnAddPerso()->click();
  EXPECT_EQ(d.PnlClr(3)->Color(), clWhite);
  EXPECT_TRUE(d.PnlClr(1)->Marquee()) << "the slot of the new colour is marked";
  EXPECT_FALSE(d.PnlClr(2)->Marquee());
  // Full: the last slot is overwritten, the others stay.
  for (int32_t i = 3; i <= 16; ++i) {
    // The colours must differ from each other and from the first two, since one already present
    // would take no slot. They run from 0x000300 to 0x001000.
    choisir(Rgb(0x000100 * static_cast<uint32_t>(i)));
    d.BtnAddPerso()->click();
  }
  choisir(Rgb(0xABCDEF));
  d.BtnAddPerso()->click();
  // Replaces the 0x001000 that the loop put there; slot 15 keeps 15 * 0x100 = 0x000F00.
  EXPECT_EQ(d.PnlClr(16)->Color(), Rgb(0xABCDEF));
  EXPECT_EQ(d.PnlClr(15)->Color(), Rgb(0x000F00));
  EXPECT_EQ(d.PnlClr(1)->Color(), Rgb(0x102030));
  EXPECT_FALSE(d.PnlClr(16)->Marquee()) << "the marking follows the next change only";

  // A click picks a filled slot; a white one does nothing.
  d.PnlClrClick(2);
  EXPECT_EQ(d.GetCouleur(), Rgb(0x405060));
  EXPECT_TRUE(d.PnlClr(2)->Marquee());
  EXPECT_EQ(d.HLS(), RGBtoHLS(Rgb(0x405060)));
  TOvPickColorDialog vide;
  // A new dialog has only white slots, so the colour stays at the opening red.
  vide.PnlClrClick(5);
  EXPECT_EQ(vide.GetCouleur(), clRed);

  // A double click on a slot closes with OK.
  d.show();
  d.PnlClr1DblClick();
  // The result is set even though the dialog was only shown, not run modally.
  EXPECT_EQ(d.ModalResult(), kResultatOk);
}

// The real mouse: a press, a drag and a release on the pictures and the
// arrow panel, a double click on a slot.
TEST(DialogueCouleur, SourisReelle) {
  TOvPickColorDialog d;
  d.BtnOpenPerso()->click();
  d.show();
  const size_t i = IndicePalette(0xF2ED82);
  QTest::mouseClick(d.ImgPolygon(), Qt::LeftButton, Qt::NoModifier, CentreCellule(d, i));
  EXPECT_EQ(d.GetCouleur(), Rgb(0xF2ED82));
  QTest::mousePress(d.ImgMireHSL(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(d.ImgMireHSL(), QPoint(30, 40));
  QTest::mouseRelease(d.ImgMireHSL(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  // The last point of the drag decides: x = 30 is the hue and 240 - 40 = 200 the saturation.
  EXPECT_EQ(d.HLS().Teinte, 30);
  EXPECT_EQ(d.HLS().Saturation, 200);
  QTest::mousePress(d.PanelArrow(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 100));
  QTest::mouseRelease(d.PanelArrow(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 60));
  // The release alone moves the value, with no move event before it: 240 - 60 = 180.
  EXPECT_EQ(d.HLS().Luminance, 180);
  d.BtnAddPerso()->click();
  EXPECT_EQ(d.PnlClr(1)->Color(), d.GetCouleur());
  // Going back to red first makes the click on the slot a real change.
  d.SetCouleur(clRed);
  QTest::mouseClick(d.PnlClr(1), Qt::LeftButton);
  EXPECT_EQ(d.GetCouleur(), d.PnlClr(1)->Color());
  QTest::mouseDClick(d.PnlClr(1), Qt::LeftButton);
  EXPECT_EQ(d.ModalResult(), kResultatOk);
}

// Runs the action on the picker once Execute shows it.
void QuandAffiche(std::function<void(TOvPickColorDialog&)> action) {
  // Has to be called before Execute, which blocks until the dialog closes; the timer then fires
  // inside its modal loop. The action must therefore end by closing the dialog, or Execute does
  // not return.
  auto* minuterie = new QTimer;
  minuterie->setInterval(10);
  // Shared because the connected lambda outlives this function and cannot change a counter
  // captured by value.
  auto essais = std::make_shared<int32_t>(0);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, essais, action] {
    auto* fiche = dynamic_cast<TOvPickColorDialog*>(QApplication::activeModalWidget());
    // Tries every 10 ms while no picker is the active modal window, and gives up at the 500th try,
    // after about five seconds, without running the action.
    if (!fiche && ++*essais < 500) return;
    // Stopped before the action, which may process events and would otherwise be started a second
    // time. deleteLater() is needed because the timer is still emitting its signal.
    minuterie->stop();
    minuterie->deleteLater();
    if (fiche) action(*fiche);
  });
  minuterie->start();
}

TEST(DialogueCouleur, ExecuteAllerEtRetour) {
  // Declared first so that it outlives the dialogs of the test.
  test::TRacinesTemporaires racines;
  TOvColorDialog dialogue;
  EXPECT_EQ(dialogue.Color(), clRed);
  EXPECT_TRUE(dialogue.CustomColors().isEmpty());

  // Cancel: nothing changes.
  dialogue.SetCustomColors({u"ColorA=00FFFFFF"_qs, u"ColorB=00FF0000"_qs});
  QuandAffiche([](TOvPickColorDialog& d) {
    d.ChoisirDansImage(d.ImgPolygon(), CentreCellule(d, 0).x(), CentreCellule(d, 0).y());
    d.BtnCancel()->click();
  });
  EXPECT_FALSE(dialogue.Execute());
  EXPECT_EQ(dialogue.Color(), clRed);
  // Still the two lines as given: a cancelled dialog does not rewrite them as sixteen.
  EXPECT_EQ(dialogue.CustomColors().size(), 2);

  // OK, widened, with help.
  dialogue.SetOptions(cdFullOpen | cdShowHelp);
  // Proves that the action ran; without it, a dialog that was never found would skip the checks
  // inside unnoticed.
  bool vu = false;
  QuandAffiche([&](TOvPickColorDialog& d) {
    vu = true;
    // The white first line was skipped, so blue from the second line sits in the first slot, and
    // the colour added below goes to the second.
    EXPECT_EQ(d.PnlClr(1)->Color(), clBlue);
    EXPECT_FALSE(d.PnlClr(1)->Marquee());
    EXPECT_EQ(d.PnlClr(2)->Color(), clWhite);
    EXPECT_EQ(d.width(), 525);
    EXPECT_FALSE(d.BtnHelp()->isHidden());
    EXPECT_EQ(d.LblOldClr()->Color(), clRed);
    const size_t i = IndicePalette(0x0099DA);
    d.ChoisirDansImage(d.ImgPolygon(), CentreCellule(d, i).x(), CentreCellule(d, i).y());
    d.BtnAddPerso()->click();
    d.BtnOK()->click();
  });
  EXPECT_TRUE(dialogue.Execute());
  EXPECT_TRUE(vu);
  EXPECT_EQ(dialogue.Color(), Rgb(0x0099DA));
  ASSERT_EQ(dialogue.CustomColors().size(), 16);
  EXPECT_EQ(dialogue.CustomColors()[0], u"ColorA=00FF0000"_qs);
  EXPECT_EQ(dialogue.CustomColors()[1], u"ColorB=00DA9900"_qs);
  EXPECT_EQ(dialogue.CustomColors()[15], u"ColorP=00FFFFFF"_qs);

  // Kept between uses: a new component starts from them.
  TOvColorDialog suivant;
  EXPECT_EQ(suivant.CustomColors(), dialogue.CustomColors());
  // The custom lines carry over to a new component, but the chosen colour does not.
  EXPECT_EQ(suivant.Color(), clRed);

  // Never widened; the slot of the colour given is marked; a corrupted
  // line reads as an empty slot instead of blocking the dialog.
  suivant.SetOptions(cdFullOpen | cdPreventFullOpen);
  suivant.SetColor(Rgb(0x0099DA));
  suivant.SetCustomColors({u"ColorA=xyz"_qs, u"ColorB=00DA9900"_qs});
  QuandAffiche([&](TOvPickColorDialog& d) {
    // With both options set, cdPreventFullOpen wins over cdFullOpen.
    EXPECT_FALSE(d.BtnOpenPerso()->isEnabled());
    EXPECT_TRUE(d.BtnHelp()->isHidden());
    EXPECT_EQ(d.PnlClr(1)->Color(), Rgb(0x0099DA));
    EXPECT_TRUE(d.PnlClr(1)->Marquee());
    EXPECT_EQ(d.PnlClr(2)->Color(), clWhite);
    d.BtnOK()->click();
  });
  EXPECT_TRUE(suivant.Execute());
  // OK writes the slots and not the lines received: the unreadable line is gone and the colour
  // moves up from ColorB to ColorA.
  EXPECT_EQ(suivant.CustomColors()[0], u"ColorA=00DA9900"_qs);
  EXPECT_EQ(suivant.CustomColors()[1], u"ColorB=00FFFFFF"_qs);
  EXPECT_EQ(CouleursPersonnaliseesMemorisees(), suivant.CustomColors());
}

// An untouched OK gives sixteen white lines.
TEST(DialogueCouleur, OKSansCasesDonneSeizeBlancs) {
  // A new component starts from the remembered colours, so the all-white result below also depends
  // on none being left from another test.
  test::TRacinesTemporaires racines;
  TOvColorDialog dialogue;
  QuandAffiche([](TOvPickColorDialog& d) { d.BtnOK()->click(); });
  EXPECT_TRUE(dialogue.Execute());
  EXPECT_EQ(dialogue.Color(), clRed);
  ASSERT_EQ(dialogue.CustomColors().size(), 16);
  for (qsizetype i = 0; i < 16; ++i)
    EXPECT_EQ(dialogue.CustomColors()[i],
              QStringLiteral("Color") + QChar(static_cast<char16_t>(u'A' + i)) + u"=00FFFFFF"_qs);
}

}  // namespace
}  // namespace orvane
