// An HTTP origin on 127.0.0.1 whose replies stream their body: flooding
// (blocks of 64 KiB as fast as the client takes them) or trickling (one
// byte per interval), with its length announced (Content-Length) or not
// (the connection's end closes it). It counts the body bytes it got out to
// the socket and stops a stream at its length, at the first failed write
// or with the object.
//
//   test::TOrigineFlotEssai origine({300 << 20, true, 0});   // 300 MB, announced
//   ... a request to http://127.0.0.1:<origine.Port()>/ ...
//   test::AttendreQue([&] { return origine.Arretes() == 1; });
//   EXPECT_LT(origine.Envoyes(), 32 << 20);
//
// Thread-safe.
#pragma once

#include "testing/serveur_http_essai.h"

#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace orvane::test {

struct TypeFlotEssai {
  int64_t octets = 0;    // the body's length
  bool annonce = true;   // Content-Length; otherwise "Connection: close"
  int intervalleMs = 0;  // 0: flooding; otherwise one byte per interval
};

class TOrigineFlotEssai {
 public:
  explicit TOrigineFlotEssai(const TypeFlotEssai& flot)
      : flot_(flot), ecoute_([this](int s, const std::atomic<bool>& arret) { Servir(s, arret); }) {}

  uint16_t Port() const { return ecoute_.Port(); }
  int Connexions() const { return ecoute_.Connexions(); }
  // Body bytes written to the sockets, every connection together.
  int64_t Envoyes() const { return envoyes_; }
  // Streams ended, whatever ended them.
  int Arretes() const { return arretes_; }

 private:
  void Servir(int socket, const std::atomic<bool>& arret) {
    // A client that stops reading without closing holds a write this long at most.
    const timeval delai{kDelaiMaxEssaiHttpMs / 1000, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &delai, sizeof delai);
    TCanalEssai canal(socket, arret);
    QByteArray reste;
    TypeRequeteHttpEssai requete;
    if (LireRequeteEssai(canal, reste, requete)) {
      QByteArray tete = "HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\n";
      tete += flot_.annonce ? "Content-Length: " + QByteArray::number(flot_.octets) + "\r\n"
                            : QByteArray("Connection: close\r\n");
      if (canal.Ecrire(tete + "\r\n")) Couler(canal, arret);
    }
    ++arretes_;
  }

  void Couler(TCanalEssai& canal, const std::atomic<bool>& arret) {
    const QByteArray bloc(flot_.intervalleMs > 0 ? 1 : 64 * 1024, '/');
    for (int64_t ecrits = 0; ecrits < flot_.octets && !arret;) {
      const QByteArray morceau = bloc.left(qsizetype(std::min<int64_t>(bloc.size(), flot_.octets - ecrits)));
      if (!canal.Ecrire(morceau)) return;
      ecrits += morceau.size();
      envoyes_ += morceau.size();
      for (int attendu = 0; attendu < flot_.intervalleMs && !arret; attendu += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  const TypeFlotEssai flot_;
  std::atomic<int64_t> envoyes_{0};
  std::atomic<int> arretes_{0};
  TEcouteEssai ecoute_;  // last: stops before the rest goes
};

}  // namespace orvane::test
