/*
 * Checks conversions between physical lengths, printer pixels and screen pixels, and where a
 * converter finds its printer resolution. That resolution comes from a set value, a given device,
 * the current printer or the screen, depending on the kind passed to the constructor. Fake page
 * images and a fake printer provider stand in for hardware. The provider and the current converter
 * are global state, so tests put them back to null before they end.
 */
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QImage>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A page image that reports that resolution.
QImage ImageA(int32_t ppp) {
  QImage image(4, 4, QImage::Format_RGB32);
  // QImage stores whole dots per metre, so the value is rounded: 600 / 0.0254 gives 23622, which
  // reads back as 599.9988 and rounds to 600 ppi.
  image.setDotsPerMeterX(qRound(ppp / 0.0254));
  image.setDotsPerMeterY(qRound(ppp / 0.0254));
  return image;
}

// A print-devices provider whose current printer may fail a number of times.
class TImprimantesEssai : public IFournisseurImprimantes {
 public:
  explicit TImprimantesEssai(QPaintDevice* imprimante, int echecs = 0) : FImprimante(imprimante), FEchecs(echecs) {
    // Installs itself for the life of the object and keeps the provider it replaced, which the
    // destructor puts back. Instances must therefore be destroyed in reverse order of creation, as
    // block scopes do.
    FPrecedent = InstallerImprimantes(this);
  }
  ~TImprimantesEssai() override { InstallerImprimantes(FPrecedent); }
  QPaintDevice* ImprimanteCourante() override {
    // Each failing call uses up one failure, so a provider built with 1 throws once and then
    // answers normally.
    if (FEchecs > 0) {
      --FEchecs;
      throw std::runtime_error("imprimante injoignable");
    }
    return FImprimante;
  }
  void ChoisirImprimanteParDefaut() override { ++ParDefaut; }
  int ParDefaut = 0;

 private:
  QPaintDevice* FImprimante;
  int FEchecs;
  IFournisseurImprimantes* FPrecedent;
};

struct CasConversion {
  std::string nom;
  int32_t ppp;
  std::function<double(const TConvertisseurUnitesImp&)> conversion;
  double attendu;
};

TEST(ConvertisseurUnitesImp, ConversionsVersLesPixelsDuPeripherique) {
  // Exact halves round to the even neighbour: 0.125 x 300 = 37.5 gives 38, but 0.375 x 300 = 112.5
  // gives 112. Points are 72 to the inch, so 8 at 600 ppi is 66.67, hence 67. PixelsEnMillimetresX
  // and PixelsEnMillimetresY return tenths of a millimetre: 600 pixels at 600 ppi are one inch,
  // 254.0.
  const std::vector<CasConversion> cas = {
      {"2,54 cm a 600", 600, [](auto& c) { return c.CentimetresEnPixelsX(2.54); }, 600},
      {"1 cm a 600", 600, [](auto& c) { return c.CentimetresEnPixelsY(1.0); }, 236},
      {"1 cm a 300", 300, [](auto& c) { return c.CentimetresEnPixelsX(1.0); }, 118},
      {"pouces 0,125 a 300: 37,5 pair au-dessus", 300, [](auto& c) { return c.InchesEnPixelsX(0.125); }, 38},
      {"pouces 0,375 a 300: 112,5 pair au-dessous", 300, [](auto& c) { return c.InchesEnPixelsY(0.375); }, 112},
      {"pouces -0,125 a 300", 300, [](auto& c) { return c.InchesEnPixelsX(-0.125); }, -38},
      {"pouces 0,1875 a 600: 112,5", 600, [](auto& c) { return c.InchesEnPixelsX(0.1875); }, 112},
      {"pouces 0,0625 a 600: 37,5", 600, [](auto& c) { return c.InchesEnPixelsY(0.0625); }, 38},
      {"A4 en dixiemes a 600", 600, [](auto& c) { return c.Convert10eMillimetresEnPixelsX(2100); }, 4961},
      {"A4 en dixiemes a 300", 300, [](auto& c) { return c.Convert10eMillimetresEnPixelsY(2970); }, 3508},
      {"8 points a 600", 600, [](auto& c) { return c.PicasEnPixelsY(8); }, 67},
      {"8 points a 300", 300, [](auto& c) { return c.PicasEnPixelsY(8); }, 33},
      {"600 pixels en dixiemes a 600", 600, [](auto& c) { return c.PixelsEnMillimetresX(600); }, 254.0},
      {"300 pixels en dixiemes a 300", 300, [](auto& c) { return c.PixelsEnMillimetresY(300); }, 254.0},
      {"moitie de pouce en dixiemes a 300", 300, [](auto& c) { return c.PixelsEnMillimetresX(150); }, 127.0},
  };
  for (const CasConversion& c : cas) {
    // The manual kind is required here, because the other kinds ignore SetPixelsPerInchPrinter.
    TConvertisseurUnitesImp convertisseur(ghcManuel);
    convertisseur.SetPixelsPerInchPrinter(QSize(c.ppp, c.ppp));
    EXPECT_DOUBLE_EQ(c.conversion(convertisseur), c.attendu) << c.nom;
  }
}

TEST(ConvertisseurUnitesImp, ConversionsDeLEcran) {
  // The screen's resolution is read whatever the kind; the page image's is the device's.
  QImage page = ImageA(600);
  const TConvertisseurUnitesImp convertisseur(ghcSpecifique, &page);
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  ASSERT_EQ(convertisseur.PixelsPerInchScreenActuel(), ecran);
  EXPECT_EQ(convertisseur.PixelsPerInchPrinter(), QSize(600, 600));
  struct Cas {
    int32_t ppp;
    int32_t mm210;      // MillimetresEnPixelsEcranX(210)
    int32_t pixels600;  // PixelsEnPixelsEcranX(600)
    double mmDe96;      // PixelsEcranXEnMillimetres(96)
  };
  // At 96 ppi, 210 mm is 793.7 pixels, hence 794, and 600 page pixels at 600 ppi are one inch,
  // hence 96. Unlike the printer conversion, PixelsEcranXEnMillimetres gives whole millimetres: 96
  // pixels at 144 ppi are two thirds of an inch, about 16.93.
  const std::vector<Cas> cas = {{96, 794, 96, 25.4}, {144, 1191, 144, 96 * 10 / 0.3937007874015748 / 144}};
  bool vu = false;
  for (const Cas& c : cas) {
    // Only the row for the running screen's resolution is checked. A screen at neither 96 nor 144
    // ppi leaves vu false, and the test fails rather than passing without a check.
    if (c.ppp != ecran.width()) continue;
    vu = true;
    EXPECT_EQ(convertisseur.MillimetresEnPixelsEcranX(210), c.mm210);
    EXPECT_EQ(convertisseur.PixelsEnPixelsEcranX(600), c.pixels600);
    EXPECT_NEAR(convertisseur.PixelsEcranXEnMillimetres(96), c.mmDe96, 1e-9);
  }
  EXPECT_TRUE(vu) << "screen at " << ecran.width() << " ppi";
  // The screen kind without a device measures the screen.
  EXPECT_EQ(TConvertisseurUnitesImp(ghcEcran).PixelsPerInchPrinter(), ecran);
  EXPECT_EQ(TConvertisseurUnitesImp(ghcEcran, &page).PixelsPerInchPrinter(), QSize(600, 600));
}

TEST(ConvertisseurUnitesImp, ResolutionSelonLeGenre) {
  QImage a300 = ImageA(300);
  EXPECT_EQ(TConvertisseurUnitesImp(ghcManuel).PixelsPerInchPrinter(), QSize(600, 600));
  EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante, &a300).PixelsPerInchPrinter(), QSize(300, 300));
  {
    // No provider: the fallback resolution.
    ASSERT_EQ(Imprimantes(), nullptr);
    EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante).PixelsPerInchPrinter(), QSize(600, 600));
  }
  {
    TImprimantesEssai imprimantes(&a300);
    EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante).PixelsPerInchPrinter(), QSize(300, 300));
    EXPECT_EQ(imprimantes.ParDefaut, 0);
  }
  {
    // A provider without a printer.
    TImprimantesEssai imprimantes(nullptr);
    EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante).PixelsPerInchPrinter(), QSize(600, 600));
  }
  {
    // A first failure chooses the default printer and asks again.
    TImprimantesEssai imprimantes(&a300, 1);
    EXPECT_EQ(TConvertisseurUnitesImp::GetPrinterHandle(), &a300);
    EXPECT_EQ(imprimantes.ParDefaut, 1);
  }
  {
    // Both the first request and the retry throw, so the handle is null. The next converter makes
    // a third request, which succeeds.
    TImprimantesEssai imprimantes(&a300, 2);
    EXPECT_EQ(TConvertisseurUnitesImp::GetPrinterHandle(), nullptr);
    EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante).PixelsPerInchPrinter(), QSize(300, 300))
        << "the failures are spent";
  }
  // Shows that each scoped provider above restored its predecessor.
  EXPECT_EQ(Imprimantes(), nullptr);
  // Only a manual converter takes a resolution.
  TConvertisseurUnitesImp specifique(ghcSpecifique, &a300);
  specifique.SetPixelsPerInchPrinter(QSize(72, 72));
  EXPECT_EQ(specifique.PixelsPerInchPrinter(), QSize(300, 300));
  TConvertisseurUnitesImp manuel(ghcManuel);
  // Different values per axis reveal any mix-up of X and Y.
  manuel.SetPixelsPerInchPrinter(QSize(300, 150));
  EXPECT_EQ(manuel.CentimetresEnPixelsX(2.54), 300);
  EXPECT_EQ(manuel.CentimetresEnPixelsY(2.54), 150);
}

TEST(ConvertisseurUnitesImp, SansResolutionLesConversionsRestentBornees) {
  const TConvertisseurUnitesImp sans(ghcSpecifique);
  EXPECT_EQ(sans.PixelsPerInchPrinter(), QSize(0, 0));
  EXPECT_EQ(sans.CentimetresEnPixelsX(3), 0);
  // Ten pixels at 0 ppi have no finite length, so the result is held at INT32_MAX, while zero
  // pixels stay 0.
  EXPECT_EQ(sans.PixelsEnPixelsEcranX(10), INT32_MAX);
  EXPECT_EQ(sans.PixelsEnPixelsEcranY(0), 0);
}

TEST(ConvertisseurUnitesImp, ConvertisseurCourant) {
  ASSERT_EQ(ConvertisseurCourant(), nullptr);
  TConvertisseurUnitesImp convertisseur(ghcManuel);
  EXPECT_EQ(SetConvertisseurCourant(&convertisseur), nullptr);
  EXPECT_EQ(ConvertisseurCourant(), &convertisseur);
  // The setter returns the converter it replaces. Resetting to null here also keeps the global
  // pointer from outliving the local object.
  EXPECT_EQ(SetConvertisseurCourant(nullptr), &convertisseur);
}

}  // namespace
}  // namespace orvane
