/*
 * Checks a socket address kept in a fixed stored layout, and its conversions to and from text and
 * the system's own address structures. Text cases are parsed and written back, raw octets are
 * compared with the layout, and a loopback connection proves that a converted address works in
 * bind and connect. The last tests cover what is refused at the boundary with the system, and the
 * start and stop calls.
 */
#include "platform/reseau/sockets.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace orvane::plateforme {
namespace {

// One row of the text table. The expected text can differ from the input, because writing gives
// the short form: 2001:0db8:0:0:0:0:0:1 comes back as 2001:db8::1.
struct CasTexte {
  const char* nom;
  std::string texte;
  uint16_t famille;
  const char* ecrit;  // nullptr: refused
  uint16_t port;
  // Compared for IPv6 rows only.
  uint32_t scope;
};

TEST(Sockets, TexteEnAdresse) {
  const std::vector<CasTexte> cas = {
      {"IPv4", "192.0.2.1", kFamilleIPv4, "192.0.2.1", 0, 0},
      {"IPv4 et port", "192.0.2.1:65535", kFamilleIPv4, "192.0.2.1:65535", 65535, 0},
      {"IPv6 compressée", "2001:0db8:0:0:0:0:0:1", kFamilleIPv6, "2001:db8::1", 0, 0},
      {"IPv6 crochets seuls", "[::1]", kFamilleIPv6, "::1", 0, 0},
      {"IPv6 port", "[::1]:80", kFamilleIPv6, "[::1]:80", 80, 0},
      {"IPv6 scope", "fe80::1%7", kFamilleIPv6, "fe80::1%7", 0, 7},
      {"IPv6 scope et port", "[fe80::1%4294967295]:1", kFamilleIPv6, "[fe80::1%4294967295]:1", 1, 4294967295u},
      {"IPv4 zéro en tête", "010.1.1.1", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 forme courte", "10.1", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 port vide", "1.2.3.4:", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 port trop grand", "1.2.3.4:65536", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 port signé", "1.2.3.4:+1", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 deux ports", "1.2.3.4:1:2", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 blanc", " 1.2.3.4", kFamilleIPv4, nullptr, 0, 0},
      {"IPv4 nul intérieur", std::string("1.2.3.4\0zz", 10), kFamilleIPv4, nullptr, 0, 0},
      {"IPv6 crochet ouvert", "[::1", kFamilleIPv6, nullptr, 0, 0},
      {"IPv6 après crochet", "[::1]80", kFamilleIPv6, nullptr, 0, 0},
      {"IPv6 port sans crochets", "::1:80:", kFamilleIPv6, nullptr, 0, 0},
      {"IPv6 scope vide", "fe80::1%", kFamilleIPv6, nullptr, 0, 0},
      {"IPv6 scope nommé", "fe80::1%eth0", kFamilleIPv6, nullptr, 0, 0},
      {"IPv6 scope trop grand", "fe80::1%4294967296", kFamilleIPv6, nullptr, 0, 0},
      {"vide", "", kFamilleIPv6, nullptr, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    AdresseSocket adresse;
    // Dirties an octet far beyond the address fields. It must read 0 after the call even when the
    // text is refused, which is why that check stands before the branch.
    adresse.octets[100] = 0xAA;
    errno = 0;
    const bool lu = TexteEnAdresseSocket(c.texte, c.famille, adresse);
    EXPECT_EQ(adresse.octets[100], 0) << "storage cleared";
    if (c.ecrit == nullptr) {
      EXPECT_FALSE(lu);
      EXPECT_EQ(errno, EINVAL);
      // A refused text leaves no family behind, so a half-read address cannot pass for a usable
      // one.
      EXPECT_EQ(adresse.Famille(), 0);
      continue;
    }
    ASSERT_TRUE(lu);
    EXPECT_EQ(adresse.Famille(), c.famille);
    EXPECT_EQ(adresse.Port(), c.port);
    if (c.famille == kFamilleIPv6) {
      EXPECT_EQ(adresse.Scope(), c.scope);
    }
    std::string ecrit;
    ASSERT_TRUE(AdresseSocketEnTexte(adresse, ecrit));
    EXPECT_EQ(ecrit, c.ecrit);
  }

  AdresseSocket adresse;
  // The text is a valid IPv4 address, so the family number alone causes the refusal. The address
  // is then left without a family that can be written, hence EINVAL from the next call.
  EXPECT_FALSE(TexteEnAdresseSocket("1.2.3.4", 10, adresse));
  EXPECT_EQ(errno, EAFNOSUPPORT);
  std::string texte;
  EXPECT_FALSE(AdresseSocketEnTexte(adresse, texte));
  EXPECT_EQ(errno, EINVAL);
}

TEST(Sockets, Disposition) {
  AdresseSocket adresse;
  // 258 is 1 * 256 + 2, which gives the octets 1 and 2. The 16 octets of the address run from 8 to
  // 23, so 2001 opens at 8 with 0x20, 0x01 and the final ff lands at 23.
  ASSERT_TRUE(TexteEnAdresseSocket("[2001:db8::ff]:258", kFamilleIPv6, adresse));
  EXPECT_EQ(adresse.octets[0], 23);  // the stored family, whatever the system's
  EXPECT_EQ(adresse.octets[1], 0);
  EXPECT_EQ(adresse.octets[2], 1);  // port 258 in network order
  EXPECT_EQ(adresse.octets[3], 2);
  EXPECT_EQ(adresse.octets[8], 0x20);
  EXPECT_EQ(adresse.octets[9], 0x01);
  EXPECT_EQ(adresse.octets[23], 0xFF);

  // The same object is reused on purpose: the IPv4 form has to replace the IPv6 one, with its four
  // address octets at 4 to 7.
  ASSERT_TRUE(TexteEnAdresseSocket("192.0.2.1", kFamilleIPv4, adresse));
  EXPECT_EQ(adresse.octets[0], 2);
  EXPECT_EQ(adresse.octets[4], 192);
  EXPECT_EQ(adresse.octets[7], 1);

  uint32_t reseau = 0;
  ASSERT_TRUE(TexteEnAdresseIPv4("192.0.2.1", reseau));
  // Both parsers must yield the same 32-bit value in network order.
  EXPECT_EQ(reseau, adresse.AdresseIPv4Reseau());
  EXPECT_EQ(AdresseIPv4EnTexte(reseau), "192.0.2.1");
  EXPECT_FALSE(TexteEnAdresseIPv4("192.0.2.1:80", reseau));
}

// A socket closed at the end of the test.
struct Socket {
  int fd;
  explicit Socket(int f) : fd(f) {}
  ~Socket() {
    // A negative descriptor means that the opening or accepting call failed, and there is nothing
    // to close.
    if (fd >= 0) close(fd);
  }
};

// The stored form goes to the system and back: a listener bound on a
// loopback address from its text, then a client connected to the address
// that the listener reports.
void AllerRetourBoucleLocale(const char* texte, uint16_t famille) {
  // The text must carry no port: the port is then 0, the system picks one at bind, and the
  // expected text further down can append it.
  AdresseSocket adresse;
  ASSERT_TRUE(TexteEnAdresseSocket(texte, famille, adresse));
  AdresseSocket systeme;
  // The second object serves as raw storage for the system's form, hence the casts of its octets
  // below. The return value is the length that bind and connect need, or -1 on refusal.
  const int longueur = VersAdresseSysteme(adresse, systeme);
  ASSERT_GT(longueur, 0);
  const int familleSysteme = famille == kFamilleIPv4 ? AF_INET : AF_INET6;

  Socket ecoute(socket(familleSysteme, SOCK_STREAM, 0));
  ASSERT_GE(ecoute.fd, 0);
  ASSERT_EQ(bind(ecoute.fd, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur)), 0)
      << errno;
  ASSERT_EQ(listen(ecoute.fd, 1), 0);

  sockaddr_storage lue{};
  socklen_t longueurLue = sizeof lue;
  ASSERT_EQ(getsockname(ecoute.fd, reinterpret_cast<sockaddr*>(&lue), &longueurLue), 0);
  AdresseSocket liee;
  ASSERT_TRUE(DepuisAdresseSysteme(&lue, longueurLue, liee));
  EXPECT_EQ(liee.Famille(), famille);
  EXPECT_NE(liee.Port(), 0);
  std::string ecrit;
  ASSERT_TRUE(AdresseSocketEnTexte(liee, ecrit));
  const std::string port = std::to_string(liee.Port());
  EXPECT_EQ(ecrit, famille == kFamilleIPv4 ? std::string(texte) + ":" + port : "[" + std::string(texte) + "]:" + port);

  Socket client(socket(familleSysteme, SOCK_STREAM, 0));
  ASSERT_GE(client.fd, 0);
  // Converts again into the same storage, because the first form still held port 0. The connection
  // completes in the listener's queue, so one thread can connect first and accept afterwards.
  const int l = VersAdresseSysteme(liee, systeme);
  ASSERT_EQ(connect(client.fd, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(l)), 0)
      << errno;
  Socket accepte(accept(ecoute.fd, nullptr, nullptr));
  EXPECT_GE(accepte.fd, 0);
}

TEST(Sockets, AllerRetourAvecLeSystemeIPv4) { AllerRetourBoucleLocale("127.0.0.1", kFamilleIPv4); }

TEST(Sockets, AllerRetourAvecLeSystemeIPv6) {
  Socket essai(socket(AF_INET6, SOCK_STREAM, 0));
  // The skip has to happen here: inside the helper it would only return from the helper.
  if (essai.fd < 0) GTEST_SKIP() << "no IPv6 on this machine";
  AllerRetourBoucleLocale("::1", kFamilleIPv6);
}

TEST(Sockets, FrontiereRefuseLesAutresFamilles) {
  AdresseSocket autre;
  AdresseSocket systeme;
  autre.DefinirFamille(10);  // the system's IPv6 number is no stored family
  EXPECT_EQ(VersAdresseSysteme(autre, systeme), -1);
  EXPECT_EQ(errno, EAFNOSUPPORT);

  sockaddr_in6 court{};
  court.sin6_family = AF_INET6;
  // The family is right but the announced length is that of the shorter IPv4 structure, so the
  // length alone leads to EINVAL.
  EXPECT_FALSE(DepuisAdresseSysteme(&court, sizeof(sockaddr_in), autre));
  EXPECT_EQ(errno, EINVAL);
  sockaddr_storage unix{};
  // Here the length is ample and the family is the only reason to refuse.
  unix.ss_family = AF_UNIX;
  EXPECT_FALSE(DepuisAdresseSysteme(&unix, sizeof unix, autre));
  EXPECT_EQ(errno, EAFNOSUPPORT);
}

TEST(Sockets, DemarrageSansEffet) {
  EXPECT_EQ(DemarrerSockets(0xFFFF), 0);
  EXPECT_TRUE(ArreterSockets());
}

}  // namespace
}  // namespace orvane::plateforme
