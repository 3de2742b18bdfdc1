/*
 * Checks a non-blocking UDP socket over the IPv4 loopback, both for whole datagrams with their
 * sender and for failures reported through the return value and errno. Paire binds a sender and a
 * receiver to ports the system picks, and the first test sends from one to the other and reads
 * back through its bounded loop. The second test takes a single socket through its unopened, open
 * and closed states.
 */
#include "platform/reseau/socket_udp.h"

#include <cerrno>
#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::plateforme {
namespace {

// Port 0 lets the system choose a free port at bind time, so Paire has to read the real one back
// with AdresseLocale before anything can be sent to it.
AdresseSocket Boucle(uint16_t port) {
  AdresseSocket a;
  EXPECT_TRUE(TexteEnAdresseSocket("127.0.0.1", kFamilleIPv4, a));
  a.DefinirPort(port);
  return a;
}

struct Paire {
  SocketUDP emetteur, recepteur;
  AdresseSocket adresseRecepteur;
  Paire() {
    EXPECT_TRUE(emetteur.Ouvrir() && emetteur.LierQuelconque() && emetteur.ActiverDiffusion());
    EXPECT_TRUE(recepteur.Ouvrir() && recepteur.Lier(Boucle(0)));
    EXPECT_TRUE(recepteur.AdresseLocale(adresseRecepteur));
  }
  // Reads until a datagram or an error other than EAGAIN (bounded).
  ssize_t Lire(std::vector<char>& tampon, AdresseSocket& expediteur) {
    // 2000 tries with a pause of 1 ms bound the wait to a little over two seconds, so a lost
    // datagram fails the test instead of hanging it.
    for (int i = 0; i < 2000; ++i) {
      const ssize_t n = recepteur.RecevoirDe(tampon.data(), tampon.size(), expediteur);
      if (n >= 0 || errno != EAGAIN) return n;
      usleep(1000);
    }
    return -1;
  }
};

TEST(SocketUDP, DatagrammesEntiersAvecExpediteur) {
  Paire p;
  AdresseSocket locale;
  ASSERT_TRUE(p.emetteur.AdresseLocale(locale));
  EXPECT_NE(locale.Port(), 0);

  // 16 bytes leave room for the 7 of the short text and are one too few for the 17 sent later.
  std::vector<char> tampon(16);
  AdresseSocket expediteur;
  // Nothing has been sent yet, so this read has to come back at once.
  errno = 0;
  EXPECT_EQ(p.recepteur.RecevoirDe(tampon.data(), tampon.size(), expediteur), -1);
  EXPECT_EQ(errno, EAGAIN) << "non bloquante";

  const std::string court = "bonjour";
  ASSERT_EQ(p.emetteur.EnvoyerVers(court.data(), court.size(), p.adresseRecepteur), 7);
  ASSERT_EQ(p.Lire(tampon, expediteur), 7);
  EXPECT_EQ(std::string(tampon.data(), 7), court);
  EXPECT_EQ(expediteur.Port(), locale.Port());
  std::string texte;
  ASSERT_TRUE(AdresseSocketEnTexte(expediteur, texte));
  EXPECT_EQ(texte.rfind("127.0.0.1:", 0), 0u);

  // A datagram one byte longer than the buffer is refused, not cut, and gone.
  const std::string long_(17, 'x');
  ASSERT_EQ(p.emetteur.EnvoyerVers(long_.data(), long_.size(), p.adresseRecepteur), 17);
  EXPECT_EQ(p.Lire(tampon, expediteur), -1);
  EXPECT_EQ(errno, EMSGSIZE);
  // Had the refused datagram stayed queued, this read would meet it again and give -1 instead of
  // 3.
  ASSERT_EQ(p.emetteur.EnvoyerVers(court.data(), 3, p.adresseRecepteur), 3);
  EXPECT_EQ(p.Lire(tampon, expediteur), 3) << "le suivant arrive entier";
}

TEST(SocketUDP, ErreursCommeAppelsSysteme) {
  SocketUDP s;
  AdresseSocket a = Boucle(9);
  errno = 0;
  EXPECT_EQ(s.EnvoyerVers("x", 1, a), -1);
  EXPECT_EQ(errno, EBADF);
  ASSERT_TRUE(s.Ouvrir());
  EXPECT_FALSE(s.Ouvrir());
  AdresseSocket v6;
  v6.DefinirFamille(kFamilleIPv6);
  EXPECT_FALSE(s.Lier(v6));
  EXPECT_TRUE(s.Fermer());
  EXPECT_FALSE(s.EstOuvert());
}

}  // namespace
}  // namespace orvane::plateforme
