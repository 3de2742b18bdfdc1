// Two connected local sockets for tests: the local end goes to the code
// under test, the test plays the peer on the other one. The peer end is
// closed with the pair; the local end belongs to whoever it was given to.
//
//   test::PaireSockets p(SOCK_SEQPACKET);
//   boucle.Associer(p.local);
//   p.Ecrire("abc");
#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace orvane::test {

struct PaireSockets {
  int local = -1;
  int pair = -1;

  explicit PaireSockets(int type = SOCK_STREAM) {
    int s[2];
    EXPECT_EQ(::socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, s), 0);
    local = s[0];
    pair = s[1];
  }
  ~PaireSockets() { FermerPair(); }
  PaireSockets(const PaireSockets&) = delete;
  PaireSockets& operator=(const PaireSockets&) = delete;

  void FermerPair() {
    if (pair >= 0) ::close(pair);
    pair = -1;
  }
  // For a test that keeps the local end itself.
  void FermerLocal() {
    if (local >= 0) ::close(local);
    local = -1;
  }
  // Sends all the bytes from the peer's end, blocking.
  void Ecrire(const QByteArray& octets) const {
    ASSERT_EQ(::send(pair, octets.constData(), octets.size(), MSG_NOSIGNAL), octets.size());
  }
  // Reads exactly n bytes at the peer's end, blocking; fewer at its end of stream.
  QByteArray Lire(qsizetype n) const {
    QByteArray lus;
    char tampon[65536];
    while (lus.size() < n) {
      const ssize_t r = ::read(pair, tampon, std::min<qsizetype>(sizeof tampon, n - lus.size()));
      if (r <= 0) break;
      lus.append(tampon, r);
    }
    return lus;
  }
};

}  // namespace orvane::test
