/*
 * Checks that paper numbers and page sizes convert both ways, and that a provider object is what
 * Imprimantes() returns for as long as it lives and no longer. The second test compares against
 * whatever printer is current, so it also runs on a machine without one.
 */
#include "printing/imprimantes/imprimantes_qt.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

TEST(ImprimantesQt, NumerosDePapierWindows) {
  struct Cas {
    std::string nom;
    int16_t numero;
    QPageSize::PageSizeId taille;
  };
  const std::vector<Cas> cas = {
      {"A4", 9, QPageSize::A4},         {"A3", 8, QPageSize::A3},       {"A5", 11, QPageSize::A5},
      {"Letter", 1, QPageSize::Letter}, {"Legal", 5, QPageSize::Legal}, {"DL", 27, QPageSize::EnvelopeDL},
  };
  for (const Cas& c : cas) {
    // One row drives both directions, so a number read as one size but written back as another
    // fails here.
    EXPECT_EQ(PageSizeDeFormatWindows(c.numero).id(), c.taille) << c.nom;
    EXPECT_EQ(FormatWindowsDePageSize(QPageSize(c.taille)), c.numero) << c.nom;
  }
  EXPECT_FALSE(PageSizeDeFormatWindows(0).isValid());
  EXPECT_FALSE(PageSizeDeFormatWindows(9999).isValid());
  // A paper absent from the table is kept by its name.
  const QPageSize photo(QSizeF(100, 150), QPageSize::Millimeter, u"Photo 10x15"_qs);
  const auto formats = FormatsPapierDisponibles({QPageSize(QPageSize::A4), photo});
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0].Numero, 9);
  // Number 0 marks a paper known by its name alone, in line with 0 giving no valid page size
  // above.
  EXPECT_EQ(formats[1], (TypeFormatPapierDisponible{u"Photo 10x15"_qs, 0}));
}

TEST(ImprimantesQt, InstalleTantQuIlVit) {
  // Null at the start is what lets the last check prove that leaving the block withdrew the
  // provider.
  ASSERT_EQ(Imprimantes(), nullptr);
  {
    TImprimantesQt imprimantes;
    EXPECT_EQ(Imprimantes(), &imprimantes);
    // Whatever the machine's printers: a printer reports its own resolution, none gives the fallback.
    const TConvertisseurUnitesImp convertisseur(ghcImprimante);
    QPaintDevice* courante = imprimantes.ImprimanteCourante();
    EXPECT_EQ(convertisseur.PixelsPerInchPrinter(),
              courante ? TConvertisseurUnitesImp::GetResolution(*courante) : kResolutionParDefautImp);
    if (!courante) {
      EXPECT_TRUE(imprimantes.FormatsPapier().empty());
      EXPECT_EQ(imprimantes.DecalagePhysique(), QPoint());
    }
  }
  EXPECT_EQ(Imprimantes(), nullptr);
}

}  // namespace
}  // namespace orvane::impression
