/*
 * Checks name resolution, service ports and the machine's own network settings. ResoudreAdresses
 * returns 0 and fills a vector of addresses, or returns a code that TexteErreurResolution turns
 * into a French message. Service lookups report failure through errno instead. The interface test
 * compares the results with what the system itself gives.
 */
#include "platform/reseau/resolution_noms.h"

#include "platform/reseau/interfaces_reseau.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace orvane::plateforme {
namespace {

// Only numeric hosts: nothing asks a name server.
TEST(ResolutionNoms, HotesNumeriques) {
  std::vector<AdresseSocket> adresses;
  // The family is left at 0 here, so IPv4 is deduced from the address text.
  ASSERT_EQ(ResoudreAdresses("127.0.0.1", "8080", {kResolutionHoteNumerique, 0, 1, 6}, adresses), 0);
  ASSERT_EQ(adresses.size(), 1u);
  EXPECT_EQ(adresses[0].Famille(), kFamilleIPv4);
  EXPECT_EQ(adresses[0].Port(), 8080);

  ASSERT_EQ(ResoudreAdresses("::1", nullptr, {kResolutionHoteNumerique, kFamilleIPv6, 1, 6}, adresses), 0);
  ASSERT_EQ(adresses.size(), 1u);
  EXPECT_EQ(adresses[0].Famille(), kFamilleIPv6);  // the stored number, not the system's
  std::string texte;
  // No service was given, so the text carries no port; the wildcard address below, resolved with a
  // service, ends in ":443".
  ASSERT_TRUE(AdresseSocketEnTexte(adresses[0], texte));
  EXPECT_EQ(texte, "::1");

  // The wildcard address of a passive resolution without host.
  ASSERT_EQ(ResoudreAdresses(nullptr, "443", {kResolutionPassive, kFamilleIPv4, 1, 6}, adresses), 0);
  ASSERT_EQ(adresses.size(), 1u);
  ASSERT_TRUE(AdresseSocketEnTexte(adresses[0], texte));
  EXPECT_EQ(texte, "0.0.0.0:443");
}

TEST(ResolutionNoms, Echecs) {
  // Starts with three entries so that the first failure must empty the vector, not just leave it
  // as it was.
  std::vector<AdresseSocket> adresses(3);
  struct Cas {
    const char* nom;
    const char* hote;
    IndicationsResolution indications;
  };
  const std::vector<Cas> cas = {
      {"nom en numérique seul", "serveur.invalide", {kResolutionHoteNumerique, 0, 1, 6}},
      {"famille contraire", "127.0.0.1", {kResolutionHoteNumerique, kFamilleIPv6, 1, 6}},
      {"famille inconnue", "127.0.0.1", {kResolutionHoteNumerique, 10, 1, 6}},
      {"drapeau inconnu", "127.0.0.1", {kResolutionHoteNumerique | 0x4000, 0, 1, 6}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const int code = ResoudreAdresses(c.hote, nullptr, c.indications, adresses);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(adresses.empty());
    EXPECT_FALSE(TexteErreurResolution(code).empty());
  }
  // The resolver's texts are French whatever the locale.
  EXPECT_EQ(TexteErreurResolution(
                ResoudreAdresses("serveur.invalide", nullptr, {kResolutionHoteNumerique, 0, 1, 6}, adresses)),
            "Nom ou service inconnu");
  // Sweeps a range wider than the known codes: a code with a text of its own must not give back
  // the system's wording. Empty texts and "Unknown error" stand for codes without one.
  for (int code = -200; code < 0; ++code) {
    const std::string texte = TexteErreurResolution(code);
    if (!texte.empty() && texte.rfind("Unknown error", 0) != 0) {
      EXPECT_NE(texte, gai_strerror(code)) << code;
    }
  }
}

TEST(ResolutionNoms, Services) {
  uint16_t port = 0;
  errno = 0;
  EXPECT_FALSE(PortDeService("service-orvane-inexistant", "tcp", port));
  EXPECT_EQ(errno, ENOENT);
  // The services database comes with the netbase package the build installs.
  ASSERT_EQ(access("/etc/services", R_OK), 0) << "no /etc/services";
  // The port comes back in host byte order, ready to compare with 25.
  ASSERT_TRUE(PortDeService("smtp", "tcp", port));
  EXPECT_EQ(port, 25);
}

TEST(InterfacesReseau, PosteEtAdresses) {
  std::string hote;
  std::string domaine;
  ASSERT_EQ(ParametresReseau(hote, domaine), 0);
  EXPECT_FALSE(hote.empty());
  EXPECT_EQ(hote.find('.'), std::string::npos);
  char nom[256] = {};
  ASSERT_EQ(gethostname(nom, sizeof nom - 1), 0);
  // Keeps what precedes the first dot: "poste.exemple" gives "poste". Without a dot, find returns
  // npos and substr keeps the whole name.
  EXPECT_EQ(hote, std::string(nom).substr(0, std::string(nom).find('.')));

  std::vector<uint32_t> adresses;
  ASSERT_TRUE(AdressesIPv4Interfaces(adresses));
  // A machine with no other interface gives an empty list, which passes.
  for (uint32_t a : adresses) {
    // Addresses are in network byte order, so the first byte in memory is the first number of the
    // dotted form whatever the processor.
    EXPECT_NE(reinterpret_cast<const uint8_t*>(&a)[0], 127);  // no loopback
  }
}

}  // namespace
}  // namespace orvane::plateforme
