// A small HTTP/1.1 origin on 127.0.0.1 for the tests of the HTTP client:
// scripted routes (status, headers, body, delay, connection closed after
// the reply or reset instead of it), keep-alive connections, and HTTPS through the server side of
// the TLS context with a certificate of the tests. It records the requests
// it received and counts its connections. Each connection runs on a thread
// of its own; every wait is bounded, and the server stops with the object.
//
//   test::TServeurHttpEssai origine;                                 // http
//   origine.Route("/a", {200, "OK", {"Content-Type: text/plain"}, "corps"});
//   const QString url = u"http://127.0.0.1:%1/a"_qs.arg(origine.Port());
//
//   test::TServeurHttpEssai tls([&] { return pki.serveur.AvecCle({&pki.intermediaire}); });
//
// Thread-safe.
#pragma once

#include "foundation/crypto/certificat.h"
#include "foundation/crypto/contexte_securite_tls.h"
#include "foundation/crypto/identification_tls.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace orvane::test {

// The longest any peer of the tests waits for a byte.
inline constexpr int kDelaiMaxEssaiHttpMs = 10000;

// A listening TCP socket on 127.0.0.1, a free port.
inline int EcouterBoucleLocaleEssai(uint16_t& port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(s, 16) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  port = ntohs(adresse.sin_port);
  return s;
}

// A connection to 127.0.0.1:port; -1 on failure.
inline int ConnecterBoucleLocaleEssai(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(port);
  if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0) return s;
  if (s >= 0) ::close(s);
  return -1;
}

// Accepts connections on a thread until stopped; each goes to the handler
// on a thread of its own, its socket closed afterwards.
class TEcouteEssai {
 public:
  explicit TEcouteEssai(std::function<void(int socket, const std::atomic<bool>& arret)> traiter)
      : traiter_(std::move(traiter)) {
    ecoute_ = EcouterBoucleLocaleEssai(port_);
    thread_ = std::thread([this] { Accepter(); });
  }
  ~TEcouteEssai() {
    arret_ = true;
    thread_.join();
    for (std::thread& t : connexions_) t.join();
    if (ecoute_ >= 0) ::close(ecoute_);
  }
  uint16_t Port() const { return port_; }
  int Connexions() const { return nombre_; }

 private:
  void Accepter() {
    while (!arret_ && ecoute_ >= 0) {
      pollfd p{ecoute_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int s = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
      if (s < 0) continue;
      ++nombre_;
      connexions_.emplace_back([this, s] {
        traiter_(s, arret_);
        ::close(s);
      });
    }
  }

  std::function<void(int, const std::atomic<bool>&)> traiter_;
  int ecoute_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> arret_{false};
  std::atomic<int> nombre_{0};
  std::list<std::thread> connexions_;
  std::thread thread_;
};

// A connection's clear bytes: the socket's, or those of a TLS server
// context over it.
class TCanalEssai {
 public:
  TCanalEssai(int socket, const std::atomic<bool>& arret) : socket_(socket), arret_(arret) {}

  // Runs the server's handshake; false when it fails. protocoles: the
  // server's protocol mask (SP_PROT_..._SERVER), 0 for the usual ones.
  bool Securiser(ICertificat* certificat, uint32_t protocoles = 0) {
    try {
      tls_ = CreerContexteSecuriteTLS(protocoles == 0
                                          ? CreerIdentificationTLSServeur(certificat, false, kIndicateursRequeteServeur)
                                          : IPtr<IInfoIdentificationTLS>(Creer<TInfoIdentificationTLSServeur>(
                                                certificat, kIndicateursRequeteServeur, protocoles)));
      tls_->Demarrer();
      while (tls_->Etat() == ectNegociation) {
        if (!Pousser()) return false;
        if (tls_->Etat() != ectNegociation) break;
        const QByteArray recu = Recevoir();
        if (recu.isEmpty()) return false;
        tls_->AjouterDonneesRecues(recu);
      }
      return Pousser() && tls_->Etat() == ectEtabli;
    } catch (...) {
      return false;
    }
  }

  // Clear bytes, empty at the end of the stream, on failure or stop.
  QByteArray Lire() {
    if (!tls_) return Recevoir();
    for (;;) {
      const QByteArray clair = tls_->ExtraireDonneesRecues();
      if (!clair.isEmpty()) return clair;
      if (tls_->Etat() != ectEtabli) return QByteArray();
      const QByteArray recu = Recevoir();
      if (recu.isEmpty()) return QByteArray();
      try {
        tls_->AjouterDonneesRecues(recu);
      } catch (...) {
        return QByteArray();
      }
      Pousser();
    }
  }

  bool Ecrire(const QByteArray& clair) {
    if (!tls_) return Emettre(clair);
    try {
      tls_->Envoyer(clair);
    } catch (...) {
      return false;
    }
    return Pousser();
  }

 private:
  QByteArray Recevoir() {
    for (int attendu = 0; attendu < kDelaiMaxEssaiHttpMs && !arret_; attendu += 50) {
      pollfd p{socket_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char tampon[65536];
      const ssize_t n = ::recv(socket_, tampon, sizeof tampon, 0);
      return n > 0 ? QByteArray(tampon, n) : QByteArray();
    }
    return QByteArray();
  }
  bool Emettre(const QByteArray& octets) {
    qsizetype envoyes = 0;
    while (envoyes < octets.size()) {
      const ssize_t n = ::send(socket_, octets.constData() + envoyes, size_t(octets.size() - envoyes), MSG_NOSIGNAL);
      if (n <= 0) return false;
      envoyes += n;
    }
    return true;
  }
  bool Pousser() { return Emettre(tls_->ExtraireDonneesAEnvoyer()); }

  int socket_;
  const std::atomic<bool>& arret_;
  IPtr<IContexteSecuriteTLS> tls_;
};

// A request as a peer of the tests read it.
struct TypeRequeteHttpEssai {
  QByteArray ligne;  // "GET /a HTTP/1.1"
  QList<QByteArray> entetes;
  QByteArray corps;

  QByteArray Verbe() const { return ligne.split(' ').value(0); }
  QByteArray Cible() const { return ligne.split(' ').value(1); }
  // The value of the first header of the name; empty without one.
  QByteArray Entete(QByteArrayView nom) const {
    for (const QByteArray& e : entetes) {
      const qsizetype deuxPoints = e.indexOf(':');
      if (deuxPoints > 0 && e.left(deuxPoints).trimmed().compare(nom, Qt::CaseInsensitive) == 0)
        return e.mid(deuxPoints + 1).trimmed();
    }
    return QByteArray();
  }
  bool AEntete(QByteArrayView nom) const {
    for (const QByteArray& e : entetes)
      if (e.left(e.indexOf(':')).trimmed().compare(nom, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
};

// Reads one request (head and Content-Length body) from the channel,
// keeping what came after it in reste; false at the end of the stream.
inline bool LireRequeteEssai(TCanalEssai& canal, QByteArray& reste, TypeRequeteHttpEssai& requete) {
  qsizetype fin;
  while ((fin = reste.indexOf("\r\n\r\n")) < 0) {
    if (reste.size() > (1 << 20)) return false;
    const QByteArray recu = canal.Lire();
    if (recu.isEmpty()) return false;
    reste += recu;
  }
  const QList<QByteArray> lignes = reste.left(fin).split('\n');
  reste.remove(0, fin + 4);
  requete = TypeRequeteHttpEssai();
  requete.ligne = lignes.value(0).trimmed();
  for (qsizetype i = 1; i < lignes.size(); ++i) requete.entetes.append(lignes[i].trimmed());
  const qsizetype longueur = requete.Entete("Content-Length").toLongLong();
  if (longueur < 0 || longueur > (qsizetype{256} << 20)) return false;
  while (reste.size() < longueur) {
    const QByteArray recu = canal.Lire();
    if (recu.isEmpty()) return false;
    reste += recu;
  }
  requete.corps = reste.left(longueur);
  reste.remove(0, longueur);
  return true;
}

// A scripted reply.
struct TypeRouteHttpEssai {
  int statut = 200;
  QByteArray texte = "OK";
  QList<QByteArray> entetes;
  QByteArray corps;
  int delaiMs = 0;      // before the reply (bounded by the server's stop)
  bool fermer = false;  // the connection closes after the reply
  QByteArray version = "HTTP/1.1";
  bool reinitialiser = false;  // no reply: the connection is reset after the delay
};

class TServeurHttpEssai {
 public:
  // certificat: the HTTPS server's certificate with its key, made on the
  // connection's thread; none: plain HTTP.
  explicit TServeurHttpEssai(std::function<IPtr<ICertificat>()> certificat = nullptr)
      : certificat_(std::move(certificat)),
        ecoute_([this](int s, const std::atomic<bool>& arret) { Servir(s, arret); }) {}

  uint16_t Port() const { return ecoute_.Port(); }
  int Connexions() const { return ecoute_.Connexions(); }

  // The reply of a path (the target without its query); 404 otherwise.
  void Route(const QByteArray& chemin, const TypeRouteHttpEssai& route) {
    std::lock_guard<std::mutex> l(verrou_);
    routes_[chemin] = route;
  }
  // A reply computed from each request (the requests before it included),
  // ahead of the routes; none falls back on them.
  void Repondeur(std::function<std::optional<TypeRouteHttpEssai>(const TypeRequeteHttpEssai&)> repondeur) {
    std::lock_guard<std::mutex> l(verrou_);
    repondeur_ = std::move(repondeur);
  }
  QList<TypeRequeteHttpEssai> Requetes() const {
    std::lock_guard<std::mutex> l(verrou_);
    return requetes_;
  }

 private:
  void Servir(int socket, const std::atomic<bool>& arret) {
    TCanalEssai canal(socket, arret);
    if (certificat_) {
      IPtr<ICertificat> c = certificat_();
      if (!canal.Securiser(c.get())) return;
    }
    QByteArray reste;
    TypeRequeteHttpEssai requete;
    while (!arret && LireRequeteEssai(canal, reste, requete)) {
      TypeRouteHttpEssai route{404, "Not Found", {}, "introuvable"};
      {
        std::lock_guard<std::mutex> l(verrou_);
        requetes_.append(requete);
        const QByteArray cible = requete.Cible();
        const qsizetype q = cible.indexOf('?');
        route = routes_.value(q < 0 ? cible : cible.left(q), route);
        if (repondeur_)
          if (std::optional<TypeRouteHttpEssai> r = repondeur_(requete)) route = std::move(*r);
      }
      for (int attendu = 0; attendu < route.delaiMs && !arret; attendu += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (route.reinitialiser) {
        const linger immediat{1, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &immediat, sizeof immediat);
        return;
      }
      QByteArray reponse = route.version + ' ' + QByteArray::number(route.statut) + ' ' + route.texte + "\r\n";
      for (const QByteArray& e : route.entetes) reponse += e + "\r\n";
      const bool sansCorps = route.statut == 204 || route.statut == 304 || requete.Verbe() == "HEAD";
      if (!sansCorps) reponse += "Content-Length: " + QByteArray::number(route.corps.size()) + "\r\n";
      if (route.fermer) reponse += "Connection: close\r\n";
      reponse += "\r\n";
      if (!sansCorps) reponse += route.corps;
      if (!canal.Ecrire(reponse) || route.fermer || requete.Entete("Connection").toLower() == "close") return;
    }
  }

  std::function<IPtr<ICertificat>()> certificat_;
  mutable std::mutex verrou_;
  QMap<QByteArray, TypeRouteHttpEssai> routes_;
  std::function<std::optional<TypeRouteHttpEssai>(const TypeRequeteHttpEssai&)> repondeur_;
  QList<TypeRequeteHttpEssai> requetes_;
  TEcouteEssai ecoute_;  // last: stops before the rest goes
};

}  // namespace orvane::test
