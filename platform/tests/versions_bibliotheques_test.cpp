/*
 * Checks the comparison between the version of a library at build time and at run time, first on
 * fixed triples, then on the libraries this process really uses.
 */
#include "platform/systeme/versions_bibliotheques.h"

#include <gtest/gtest.h>

namespace orvane::plateforme {
namespace {

TEST(VersionsBibliotheques, SuffisanteQuandAuMoinsCelleDeLaConstruction) {
  struct Cas {
    uint32_t construction[3];
    uint32_t execution[3];
    bool suffisante;
  };
  // The first differing number decides, from the left: 6.5.0 suffices for 6.4.2 although 0 is
  // below 2, while 2.9.99 fails for 3.0.19 although 9 and 99 are larger.
  const Cas cas[] = {
      {{6, 4, 2}, {6, 4, 2}, true},    {{6, 4, 2}, {6, 4, 3}, true},  {{6, 4, 2}, {6, 5, 0}, true},
      {{6, 4, 2}, {7, 0, 0}, true},    {{6, 4, 2}, {6, 4, 1}, false}, {{6, 4, 2}, {6, 3, 9}, false},
      {{3, 0, 19}, {2, 9, 99}, false},
  };
  for (const Cas& c : cas) {
    TVersionBibliotheque b;
    std::copy(std::begin(c.construction), std::end(c.construction), b.Construction);
    std::copy(std::begin(c.execution), std::end(c.execution), b.Execution);
    EXPECT_EQ(b.Suffisante(), c.suffisante) << c.execution[0] << '.' << c.execution[1] << '.' << c.execution[2];
  }
}

TEST(VersionsBibliotheques, LesQuatreBibliothequesChargees) {
  const std::vector<TVersionBibliotheque> v = VersionsBibliotheques();
  ASSERT_EQ(v.size(), 4u);
  // Order matters: entry i must carry name i. The size assertion above keeps i within this array.
  const char* noms[] = {"Qt", "OpenSSL", "libxml2", "ICU"};
  for (size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(noms[i]);
    EXPECT_EQ(v[i].Nom, QString::fromLatin1(noms[i]));
    EXPECT_GT(v[i].Construction[0], 0u);
    EXPECT_FALSE(v[i].TexteExecution.isEmpty());
    EXPECT_TRUE(v[i].Suffisante()) << qPrintable(v[i].TexteConstruction) << " / " << qPrintable(v[i].TexteExecution);
  }
}

}  // namespace
}  // namespace orvane::plateforme
