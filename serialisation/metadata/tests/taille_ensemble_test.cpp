/*
 * Compares set sizes with a table of ordinal ranges, then checks a cache that builds its value
 * once per type. The size depends on the bytes touched, not on the number of members: 7 to 8 takes
 * two bytes, 8 to 15 only one.
 */
#include "serialisation/metadata/infos_globales.h"
#include "serialisation/metadata/taille_ensemble.h"

#include <gtest/gtest.h>

#include <QString>

namespace orvane {
namespace {

TEST(TailleEnsemble, SelonLIntervalleDesElements) {
  struct Cas {
    const char* nom;
    int32_t plusBasse, plusHaute;
    bool arrondir;
    int32_t attendu;
  };
  const std::vector<Cas> cas = {
      {"enumeration de 10 valeurs", 0, 9, false, 2},
      {"enumeration de 10 valeurs, arrondie", 0, 9, true, 2},
      {"0 a 40", 0, 40, false, 6},
      {"0 a 40, arrondi", 0, 40, true, 8},
      {"0 a 23, arrondi", 0, 23, true, 4},
      {"0 a 2", 0, 2, true, 1},
      {"8 a 15", 8, 15, true, 1},
      {"7 a 8", 7, 8, false, 2},
      {"0 a 63, arrondi", 0, 63, true, 8},
      {"0 a 255", 0, 255, false, 32},
      {"0 a 255, arrondi", 0, 255, true, 32},
      {"0 a 71, arrondi: jamais au-dela de 7 octets", 0, 71, true, 9},
  };
  for (const Cas& c : cas) EXPECT_EQ(TailleEnsemble(c.plusBasse, c.plusHaute, c.arrondir), c.attendu) << c.nom;
}

int g_creations = 0;
// Passes itself to the template, which lets GetInfo call this CreerInfo when the type is not
// cached yet.
struct TCacheEssai : TSingletonInfosGlobales<TCacheEssai, QString, int> {
  static QString CreerInfo(int infos, int32_t taille) {
    ++g_creations;
    return QString::number(infos) + u'/' + QString::number(taille);
  }
};

TEST(TSingletonInfosGlobales, ConstruitUneFoisParType) {
  EXPECT_EQ(TCacheEssai::GetInfo(3, 4), u"3/4"_qs);
  EXPECT_EQ(TCacheEssai::GetInfo(3, 8), u"3/4"_qs);  // cached under the type alone
  EXPECT_EQ(TCacheEssai::GetInfo(5, 8), u"5/8"_qs);
  // Three calls used two types, 3 and 5, hence two constructions.
  EXPECT_EQ(g_creations, 2);
}

}  // namespace
}  // namespace orvane
