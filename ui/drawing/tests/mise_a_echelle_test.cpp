/*
 * Checks how sizes given in 96-DPI pixels are scaled to the current resolution, and how the system
 * metrics, the Qt style, the standard control sizes and the screens' work areas follow from that.
 * Most tests force a resolution through a scoped override, then compare with values worked out by
 * hand. Theme mode and window restrictions are process-wide settings, which the tests that change
 * them save and restore. The last two tests use the real screen, so their expectations depend on
 * its pixel ratio.
 */
#include "ui/drawing/skin/mise_a_echelle.h"

#include "application/parametres/options_orvane.h"
#include "foundation/systeme/informations_systeme.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/style_orvane.h"
#include "ui/drawing/skin/style_standard.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

// Sets a resolution override for a test and removes it.
class Resolution {
 public:
  // Takes effect for the whole process, so a scope decides which reads see it; 0 means no
  // override.
  explicit Resolution(int32_t dpi) { FixerDPISurcharge(dpi); }
  // Goes back to no override, not to the previous value: two of these must not be nested.
  ~Resolution() { FixerDPISurcharge(0); }
};

TEST(MiseAEchelle, TroncatureVersZero) {
  struct Cas {
    int32_t Taille;
    int32_t Dpi;
    int32_t Attendu;
  };
  // Size times DPI over 96, with the fraction dropped: 22 at 120 is 27.5 and gives 27. Negative
  // sizes also go toward zero, so -5 at 120 is -6.25 and gives -6, where rounding down would give
  // -7. Below 96 a size can vanish: 1 at 95 gives 0.
  const Cas cas[] = {
      {20, 96, 20},  {20, 120, 25}, {22, 120, 27},   {69, 120, 86}, {250, 120, 312}, {20, 144, 30},
      {-5, 120, -6}, {-1, 144, -1}, {-20, 144, -30}, {0, 144, 0},   {1, 95, 0},      {7, 192, 14},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MettreAEchelleDPI(c.Taille, c.Dpi), c.Attendu) << c.Taille << " à " << c.Dpi;
    // The form without a DPI argument must agree with the explicit one once the override supplies
    // the same resolution.
    const Resolution r(c.Dpi);
    EXPECT_EQ(MettreAEchelle(c.Taille), c.Attendu);
  }
}

TEST(MiseAEchelle, ResolutionCouranteEtPolice) {
  {
    const Resolution r(96);
    EXPECT_FALSE(EstHautDPI());
    EXPECT_EQ(HauteurSaisieStandard(), 20);
    // At 96 DPI the font-based scaling must change nothing, from the smallest size up.
    for (const int32_t n : {1, 13, 200}) EXPECT_EQ(MettreAEchelleSelonPolice(n), n);
  }
  {
    const Resolution r(144);
    EXPECT_TRUE(EstHautDPI());
    EXPECT_EQ(DPICourant(), 144);
    EXPECT_EQ(HauteurSaisieStandard(), 30);
    // The default font's height at 144 DPI is more than at 96: the size grows.
    EXPECT_GT(MettreAEchelleSelonPolice(100), 100);
    QWidget w;
    EXPECT_EQ(CurrentPPI(&w), 144);
  }
  // Without override nor main window: the primary screen's logical DPI.
  FixerFenetrePrincipale(nullptr);
  // Compared with the function's own answer rather than a fixed number, since the screen varies
  // from one machine to another.
  EXPECT_EQ(DPICourant(), CurrentPPI(nullptr));
  EXPECT_GT(DPICourant(), 0);
}

// A size is stored with the resolution it was set at and scaled when read. Width and height each
// keep their own resolution, so one can be set on another screen without disturbing the other.
TEST(MiseAEchelle, TailleSelonDPI) {
  QWidget controle;
  TypeTailleSelonDPI t;
  {
    const Resolution r(96);
    t.Initialiser(&controle);
    EXPECT_EQ(t.ResolutionLargeur, 96);
    EXPECT_EQ(t.Largeur(), 0);
    t.SetLargeur(100);
    t.SetHauteur(-10);
  }
  {
    const Resolution r(144);
    // Set at 96 and read at 144: 100 * 144 / 96 = 150, and -10 becomes -15.
    EXPECT_EQ(t.Largeur(), 150);
    EXPECT_EQ(t.Hauteur(), -15);
    // Given on the screen where it is read: unchanged.
    t.SetLargeur(100);
    EXPECT_EQ(t.Largeur(), 100);
    // With this property set, the setter stores resolution 0, which means the value is read back
    // as given: 40 stays 40 at 144 DPI.
    controle.setProperty("EnConception", true);
    t.SetHauteur(40);
    EXPECT_EQ(t.ResolutionHauteur, 0);
    EXPECT_EQ(t.Hauteur(), 40);
    EXPECT_EQ(t.Largeur(), 100);
  }
}

TEST(MiseAEchelle, MetriquesSystemeDansLesDeuxThemesEtDeuxResolutions) {
  OublierThemeActif();
  auto& options = OptionsLibrairies().GestionThemesVCL;
  // Held by reference, so the assignments below change the shared options; the old mode is
  // restored after the loop.
  const bool ancien = options.ModeSombre;
  for (const bool sombre : {false, true}) {
    options.ModeSombre = sombre;
    SCOPED_TRACE(sombre ? "sombre" : "clair");
    EXPECT_EQ(MetriqueSysteme(SM_CXVSCROLL, 96), 17);
    // Truncated like other sizes: 17 * 1.5 = 25.5 gives 25, and 17 * 1.25 = 21.25 gives 21 at 120
    // DPI. The results must be the same in both modes.
    EXPECT_EQ(MetriqueSysteme(SM_CXVSCROLL, 144), 25);
    EXPECT_EQ(MetriqueSysteme(SM_CYHSCROLL, 120), 21);
    EXPECT_EQ(MetriqueSysteme(SM_CXDOUBLECLK, 144), 6);
    EXPECT_EQ(MetriqueSysteme(SM_CXCURSOR, 120), 40);
    const Resolution r(120);
    EXPECT_EQ(HauteurCocheMenu(), 18);
    // The style answers its metrics from the same values.
    TStyleOrvane style;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent), 21);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorHeight), 18);
  }
  options.ModeSombre = ancien;
}

TEST(MiseAEchelle, PaletteDuTheme) {
  const TDescriptionTheme& clair = DescriptionThemeParDefaut();
  const QPalette p = PaletteTheme(clair);
  EXPECT_EQ(p.color(QPalette::Highlight), QColor(0x00, 0x78, 0xD7));
  EXPECT_EQ(p.color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(0x6D, 0x6D, 0x6D));
  AppliquerThemeQt(clair);
  // The cast fails if another style, or a proxy around this one, was installed. The style and
  // palette belong to the application and remain in place after this test.
  EXPECT_NE(dynamic_cast<TStyleOrvane*>(QApplication::style()), nullptr);
  EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x00, 0x78, 0xD7));
}

TEST(StyleStandard, ElementsEtTailles) {
  // Both functions must accept a null widget and do nothing that needs one.
  AppliquerStyleStandard(nullptr, kStyleElementsSaisie);
  AppliquerStyleBouton(nullptr);
  QWidget w;
  EXPECT_EQ(StyleElements(&w), kStyleElementsComplet);
  // The 300 by 300 size is there to be replaced; the position has to survive.
  w.setGeometry(7, 9, 300, 300);
  AppliquerStyleStandardEtTaille(&w, kStyleElementsCoche);
  EXPECT_EQ(w.geometry(), QRect(7, 9, 60, 20));
  EXPECT_EQ(StyleElements(&w), seClient);
  EXPECT_TRUE(w.autoFillBackground());
  QPushButton b;
  b.move(3, 4);
  AppliquerStyleBouton(&b);
  // No override is set here, so the expected sizes are the unscaled ones; at 120 DPI, 69 by 22
  // would scale to 86 by 27.
  EXPECT_EQ(b.geometry(), QRect(3, 4, 69, 22));
  EXPECT_EQ(StyleElements(&b), seClient | seBorder);
}

TEST(StyleStandard, ApparenceFiche) {
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  const bool ancien = restrictions.SansThemeZoneNCFenetres;
  QWidget fiche;
  restrictions.SansThemeZoneNCFenetres = false;
  // The result tells whether the window has to be recreated, which the ordinary themed case
  // doesn't ask for even though the elements change.
  EXPECT_FALSE(AppliquerApparenceFiche(&fiche));
  EXPECT_EQ(StyleElements(&fiche), seBorder);
  EXPECT_EQ(fiche.font().pixelSize(), 11);
  EXPECT_EQ(fiche.property("PixelsPerInch").toInt(), 96);
  // Frames that cannot be themed: no elements, recreated only when they changed.
  restrictions.SansThemeZoneNCFenetres = true;
  // The first call removes the elements and asks for a new window; the repeated call finds nothing
  // to change and returns false.
  EXPECT_TRUE(AppliquerApparenceFiche(&fiche));
  EXPECT_EQ(StyleElements(&fiche), kStyleElementsAucun);
  EXPECT_FALSE(AppliquerApparenceFiche(&fiche));
  restrictions.SansThemeZoneNCFenetres = ancien;
}

TEST(MiseAEchelle, TaillesLogiquesEtPixelsDuPeripherique) {
  // Whatever QT_SCALE_FACTOR is, sizes are 96-DPI pixels; the device has
  // devicePixelRatio times as many.
  const Resolution r(0);
  QWidget w;
  w.resize(MettreAEchelleDPI(100, 96), HauteurSaisieStandard());
  w.show();
  EXPECT_EQ(w.width(), 100);
  EXPECT_EQ(w.height(), HauteurSaisieStandard());
  const qreal rapport = w.devicePixelRatioF();
  const QString facteur = qEnvironmentVariable("QT_SCALE_FACTOR");
  if (!facteur.isEmpty()) {
    EXPECT_DOUBLE_EQ(rapport, facteur.toDouble());
  }
  const QImage image = w.grab().toImage();
  // The grabbed picture is in device pixels: at a ratio of 1.5, a width of 100 gives 150.
  EXPECT_EQ(image.width(), qRound(100 * rapport));
  EXPECT_EQ(DPICourant(), 96);
}

// The screens' work areas end on whole device pixels, so that a window laid
// against their edge stays on its screen: at 150 % the offscreen screen's
// 800 pixels are 533.33 logical pixels, which Qt gives as 533.
TEST(MiseAEchelle, ZonesDeTravailEnPixelsEntiers) {
  const QList<QScreen*> ecrans = QGuiApplication::screens();
  ASSERT_FALSE(ecrans.isEmpty());
  const std::vector<QRect> zones = Ecrans().ZonesTravail();
  ASSERT_EQ(zones.size(), static_cast<size_t>(ecrans.size()));
  const QScreen* principal = QGuiApplication::primaryScreen();
  // Relies on the first work area being the primary screen's.
  const QRect zone = zones.front();
  const qreal rapport = principal->devicePixelRatio();
  // Uses x + width because QRect::right() is one less than the true edge. At 1.5, an edge at 533
  // falls on 799.5 and fails, while 532 falls on 798.
  for (const int bord : {zone.x() + zone.width(), zone.y() + zone.height()}) {
    const double pixels = bord * rapport;
    EXPECT_EQ(pixels, std::floor(pixels)) << bord << " logical pixels at " << rapport;
  }
  // Never more than a logical pixel short of Qt's own.
  const QRect qt = principal->availableGeometry();
  EXPECT_TRUE(qt.contains(zone));
  EXPECT_GE(zone.width(), qt.width() - 1);
  EXPECT_GE(zone.height(), qt.height() - 1);
}

}  // namespace
}  // namespace orvane
