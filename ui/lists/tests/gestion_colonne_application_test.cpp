/*
 * Checks the icon name given for each pair of product and application kind, first on a new object,
 * then after Initialiser has run twice. The answers are compared with a table written out here,
 * whose names must also exist as embedded SVG images.
 */
#include "ui/lists/elements/gestion_colonne_application.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace orvane {
namespace {

TEST(GestionColonneApplication, ImagesDesApplications) {
  const IPtr<IGestionColonneApplication> g = Creer<TGestionColonneApplicationKEL>();
  EXPECT_TRUE(g->NomImageApplication(POV_VELMO, GAI_Client).isEmpty()) << "before Initialiser";
  g->Initialiser();
  g->Initialiser();  // replaces, does not add
  // Seven pairs but six images, as both products share IconeBRLNet for GAI_ServeurHttp.
  const std::map<std::pair<TypeProduitOrvane, TypeGenreApplicationOrvane>, QString> attendu = {
      {{POV_VELMO, GAI_Client}, u"IconeClientVelmo"_qs},         {{POV_BRELCAM, GAI_Client}, u"IconeClientBRL"_qs},
      {{POV_VELMO, GAI_Relais}, u"IconeRelaisVelmo"_qs},         {{POV_BRELCAM, GAI_Relais}, u"IconeRelaisBRL"_qs},
      {{POV_VELMO, GAI_ServeurHttp}, u"IconeBRLNet"_qs},         {{POV_BRELCAM, GAI_ServeurHttp}, u"IconeBRLNet"_qs},
      {{POV_BRELCAMPRIM, GAI_Client}, u"IconeClientBRLPrim"_qs},
  };
  // Every pair: the seven of the table, nothing for the others.
  for (int p = POV_NONASSIGNE; p <= POV_CONSOLEHEBVELMO; ++p) {
    // The end values are included; an enumerator added after them is not visited until the bound
    // moves.
    for (int k = GAI_Monoposte; k <= GAI_ClientEchangeData; ++k) {
      const auto paire = std::make_pair(static_cast<TypeProduitOrvane>(p), static_cast<TypeGenreApplicationOrvane>(k));
      const auto it = attendu.find(paire);
      EXPECT_EQ(g->NomImageApplication(paire.first, paire.second), it == attendu.end() ? QString() : it->second)
          << "produit " << p << ", genre " << k;
    }
  }
  // IconeClientVelmo, for instance, is looked up as :/images/IconeClientVelmo.svg, so the test
  // binary must embed these resources.
  for (const auto& [paire, image] : attendu)
    EXPECT_TRUE(QFile::exists(u":/images/"_qs + image + u".svg"_qs)) << image.toStdString();
  EXPECT_TRUE(g->AvecColonneApplication());
  // The cast makes the query start from the base interface.
  EXPECT_TRUE(Interroger<IGestionColonneApplication>(static_cast<IInterface*>(g.get())));
}

}  // namespace
}  // namespace orvane
