#include "platform/reseau/sockets_tcp.h"

#include "platform/systeme/handle_systeme.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cerrno>

namespace orvane::plateforme {
namespace {

AdresseSocket Bouclage(uint16_t port) {
  AdresseSocket adresse;
  EXPECT_TRUE(TexteEnAdresseSocket("127.0.0.1", kFamilleIPv4, adresse));
  adresse.DefinirPort(port);
  return adresse;
}

bool Egales(const AdresseSocket& a, const AdresseSocket& b) {
  return a.Famille() == b.Famille() && a.AdresseIPv4Reseau() == b.AdresseIPv4Reseau() && a.Port() == b.Port();
}

// A listener on port 0 gets a free port, accepts without blocking, and both
// ends of a connection read the same pair of addresses.
TEST(SocketsTcp, UnEcouteurSurLePortZeroAccepteSansBloquer) {
  TypeHandleSysteme ecoute(EcouterTcp(Bouclage(0), 4));
  ASSERT_TRUE(ecoute) << errno;
  AdresseSocket liee;
  ASSERT_TRUE(AdresseLocaleSocketTcp(ecoute.Get(), liee));
  EXPECT_NE(liee.Port(), 0);
  EXPECT_EQ(::accept(ecoute.Get(), nullptr, nullptr), -1);
  EXPECT_EQ(errno, EAGAIN);

  TypeHandleSysteme client(CreerSocketTcp(kFamilleIPv4));
  ASSERT_TRUE(ConnecterTcp(client.Get(), liee)) << errno;
  TypeHandleSysteme accepte(::accept(ecoute.Get(), nullptr, nullptr));
  ASSERT_TRUE(accepte) << errno;
  AdresseSocket locale, distante, localeClient, distanteClient;
  ASSERT_TRUE(AdressesSocketTcp(accepte.Get(), locale, distante));
  ASSERT_TRUE(AdressesSocketTcp(client.Get(), localeClient, distanteClient));
  EXPECT_TRUE(Egales(locale, liee));
  EXPECT_TRUE(Egales(distanteClient, liee));
  EXPECT_TRUE(Egales(distante, localeClient));
}

// A port that a live listener holds is refused; once it has gone, the port
// is listened on again at once, though a connection it closed first waits
// out its end on that port.
TEST(SocketsTcp, UnPortEstRepris) {
  uint16_t port = 0;
  {
    TypeHandleSysteme ecoute(EcouterTcp(Bouclage(0), 4));
    ASSERT_TRUE(ecoute) << errno;
    AdresseSocket liee;
    ASSERT_TRUE(AdresseLocaleSocketTcp(ecoute.Get(), liee));
    port = liee.Port();
    EXPECT_EQ(EcouterTcp(Bouclage(port), 4), -1);
    EXPECT_EQ(errno, EADDRINUSE);
    TypeHandleSysteme client(CreerSocketTcp(kFamilleIPv4));
    ASSERT_TRUE(ConnecterTcp(client.Get(), liee)) << errno;
    TypeHandleSysteme accepte(::accept(ecoute.Get(), nullptr, nullptr));
    ASSERT_TRUE(accepte) << errno;
    accepte.Reinitialiser();
  }
  TypeHandleSysteme encore(EcouterTcp(Bouclage(port), 4));
  EXPECT_TRUE(encore) << errno;
}

TEST(SocketsTcp, UneAutreFamilleEstRefusee) {
  AdresseSocket autre;
  autre.DefinirFamille(10);
  EXPECT_EQ(EcouterTcp(autre, 4), -1);
  EXPECT_EQ(errno, EAFNOSUPPORT);
}

}  // namespace
}  // namespace orvane::plateforme
