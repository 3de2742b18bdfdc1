// A small forward proxy on 127.0.0.1 for the tests of the HTTP client:
// absolute-form requests relayed to their origin, CONNECT tunnels, and a
// scripted 407 challenge (Basic with the credentials it checks, Digest with
// the response it checks, or an NTLM offer it never accepts), answered in
// HTTP/1.1 or HTTP/1.0 with extra headers. It reaches origins on 127.0.0.1
// only, or the loopback port an authority is redirected to; it may relay
// plain requests or tunnels only (what it does not relay has its
// connection closed unanswered). It records the requests it received, and
// stops with the object.
//
//   test::TProxyHttpEssai proxy;
//   proxy.ExigerBasic("jean", "secret");
//   session.Reconfigurer({WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"127.0.0.1:%1"_qs.arg(proxy.Port()), {}}, false);
//
// Thread-safe.
#pragma once

#include "testing/serveur_http_essai.h"

#include <QCryptographicHash>

namespace orvane::test {

class TProxyHttpEssai {
 public:
  enum class Defi { Aucun, Basic, Digest, Ntlm };

  TProxyHttpEssai() : ecoute_([this](int s, const std::atomic<bool>& arret) { Servir(s, arret); }) {}

  uint16_t Port() const { return ecoute_.Port(); }
  QString Adresse() const { return u"127.0.0.1:"_qs + QString::number(Port()); }

  void ExigerBasic(const QByteArray& identifiant, const QByteArray& motDePasse) {
    Exiger(Defi::Basic, identifiant, motDePasse);
  }
  void ExigerDigest(const QByteArray& identifiant, const QByteArray& motDePasse) {
    Exiger(Defi::Digest, identifiant, motDePasse);
  }
  // A 407 offering NTLM alone, never accepted.
  void ExigerNtlm() { Exiger(Defi::Ntlm, {}, {}); }
  // The version and extra header lines of the 407.
  void Reponse407(const QByteArray& version, const QList<QByteArray>& entetes) {
    std::lock_guard<std::mutex> l(verrou_);
    version407_ = version;
    entetes407_ = entetes;
  }
  // What is relayed: plain requests, tunnels, and with redirigeesSeules
  // only the redirected authorities.
  void Restreindre(bool requetes, bool tunnels, bool redirigeesSeules = false) {
    std::lock_guard<std::mutex> l(verrou_);
    requetesRelayees_ = requetes;
    tunnelsRelayes_ = tunnels;
    redirigeesSeules_ = redirigeesSeules;
  }
  // Requests and tunnels to the authority ("localhost:81") reach that
  // loopback port instead.
  void Rediriger(const QByteArray& autorite, uint16_t port) {
    std::lock_guard<std::mutex> l(verrou_);
    redirections_[autorite.toLower()] = port;
  }
  QList<TypeRequeteHttpEssai> Requetes() const {
    std::lock_guard<std::mutex> l(verrou_);
    return requetes_;
  }

 private:
  void Exiger(Defi defi, const QByteArray& identifiant, const QByteArray& motDePasse) {
    std::lock_guard<std::mutex> l(verrou_);
    defi_ = defi;
    identifiant_ = identifiant;
    motDePasse_ = motDePasse;
  }

  static QByteArray Md5(const QByteArray& texte) {
    return QCryptographicHash::hash(texte, QCryptographicHash::Md5).toHex();
  }

  // The value of a parameter of a Digest header (quoted or not).
  static QByteArray ParametreDigest(const QByteArray& valeur, const QByteArray& nom) {
    for (QByteArray partie : valeur.mid(valeur.indexOf(' ') + 1).split(',')) {
      partie = partie.trimmed();
      if (!partie.startsWith(nom + '=')) continue;
      QByteArray v = partie.mid(nom.size() + 1);
      if (v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
      return v;
    }
    return QByteArray();
  }

  bool Autorise(const TypeRequeteHttpEssai& r) const {
    const QByteArray valeur = r.Entete("Proxy-Authorization");
    switch (defi_) {
      case Defi::Aucun: return true;
      case Defi::Ntlm: return false;
      case Defi::Basic: return valeur == "Basic " + (identifiant_ + ':' + motDePasse_).toBase64();
      case Defi::Digest: {
        if (!valeur.startsWith("Digest ") || ParametreDigest(valeur, "username") != identifiant_) return false;
        const QByteArray ha1 = Md5(identifiant_ + ":essai:" + motDePasse_);
        const QByteArray ha2 = Md5(r.Verbe() + ':' + ParametreDigest(valeur, "uri"));
        const QByteArray qop = ParametreDigest(valeur, "qop");
        const QByteArray attendu = qop.isEmpty() ? Md5(ha1 + ":n0nce:" + ha2)
                                                 : Md5(ha1 + ":n0nce:" + ParametreDigest(valeur, "nc") + ':' +
                                                       ParametreDigest(valeur, "cnonce") + ':' + qop + ':' + ha2);
        return ParametreDigest(valeur, "response") == attendu;
      }
    }
    return false;
  }

  QByteArray Refus() const {
    QByteArray r = version407_ + " 407 Proxy Authentication Required\r\n";
    switch (defi_) {
      case Defi::Basic: r += "Proxy-Authenticate: Basic realm=\"essai\"\r\n"; break;
      case Defi::Digest: r += "Proxy-Authenticate: Digest realm=\"essai\", nonce=\"n0nce\", qop=\"auth\"\r\n"; break;
      case Defi::Ntlm: r += "Proxy-Authenticate: NTLM\r\n"; break;
      case Defi::Aucun: break;
    }
    for (const QByteArray& e : entetes407_) r += e + "\r\n";
    const QByteArray corps = "authentification requise";
    return r + "Content-Length: " + QByteArray::number(corps.size()) + "\r\n\r\n" + corps;
  }

  // The port of a "127.0.0.1:port" or "localhost:port" authority; 0 otherwise.
  static uint16_t PortLocal(const QByteArray& autorite) {
    const qsizetype deuxPoints = autorite.lastIndexOf(':');
    const QByteArray hote = autorite.left(deuxPoints);
    if (deuxPoints < 0 || (hote != "127.0.0.1" && hote != "localhost")) return 0;
    return static_cast<uint16_t>(autorite.mid(deuxPoints + 1).toUShort());
  }

  // Copies bytes both ways until one side ends, nothing comes for the
  // longest wait, or the proxy stops.
  static void Relayer(int a, int b, const std::atomic<bool>& arret) {
    for (int inactif = 0; !arret && inactif < kDelaiMaxEssaiHttpMs;) {
      pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
      const int n = ::poll(p, 2, 50);
      if (n < 0) return;
      if (n == 0) {
        inactif += 50;
        continue;
      }
      inactif = 0;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char tampon[65536];
        const ssize_t lus = ::recv(p[i].fd, tampon, sizeof tampon, 0);
        if (lus <= 0) return;
        const int vers = i == 0 ? b : a;
        for (ssize_t envoyes = 0; envoyes < lus;) {
          const ssize_t e = ::send(vers, tampon + envoyes, size_t(lus - envoyes), MSG_NOSIGNAL);
          if (e <= 0) return;
          envoyes += e;
        }
      }
    }
  }

  void Servir(int socket, const std::atomic<bool>& arret) {
    TCanalEssai canal(socket, arret);
    QByteArray reste;
    TypeRequeteHttpEssai r;
    while (!arret && LireRequeteEssai(canal, reste, r)) {
      bool autorise;
      QByteArray refus;
      {
        std::lock_guard<std::mutex> l(verrou_);
        requetes_.append(r);
        autorise = Autorise(r);
        if (!autorise) refus = Refus();
      }
      if (!autorise) {
        if (!canal.Ecrire(refus)) return;
        continue;
      }
      const bool tunnel = r.Verbe() == "CONNECT";
      QByteArray cible = r.Cible();
      QByteArray chemin = "/";
      if (!tunnel) {
        if (!cible.startsWith("http://")) return;
        cible = cible.mid(7);
        const qsizetype barre = cible.indexOf('/');
        if (barre >= 0) {
          chemin = cible.mid(barre);
          cible = cible.left(barre);
        }
      }
      uint16_t port = 0;
      {
        std::lock_guard<std::mutex> l(verrou_);
        if (!(tunnel ? tunnelsRelayes_ : requetesRelayees_)) return;
        port = redirections_.value(cible.toLower(), 0);
        if (!port && redirigeesSeules_) return;
      }
      if (!port) port = PortLocal(cible);
      const int origine = port ? ConnecterBoucleLocaleEssai(port) : -1;
      if (origine < 0) {
        canal.Ecrire("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
      }
      if (tunnel) {
        canal.Ecrire("HTTP/1.1 200 Connection established\r\n\r\n");
      } else {
        QByteArray avant = r.Verbe() + ' ' + chemin + ' ' + r.ligne.split(' ').value(2) + "\r\n";
        for (const QByteArray& e : r.entetes) {
          const QByteArray nom = e.left(e.indexOf(':')).trimmed().toLower();
          if (nom != "proxy-authorization" && nom != "proxy-connection" && nom != "connection") avant += e + "\r\n";
        }
        avant += "Connection: close\r\n\r\n" + r.corps;
        ::send(origine, avant.constData(), size_t(avant.size()), MSG_NOSIGNAL);
      }
      if (!reste.isEmpty()) ::send(origine, reste.constData(), size_t(reste.size()), MSG_NOSIGNAL);
      Relayer(socket, origine, arret);
      ::close(origine);
      return;
    }
  }

  mutable std::mutex verrou_;
  Defi defi_ = Defi::Aucun;
  QByteArray identifiant_;
  QByteArray motDePasse_;
  QByteArray version407_ = "HTTP/1.1";
  QList<QByteArray> entetes407_;
  bool requetesRelayees_ = true;
  bool tunnelsRelayes_ = true;
  bool redirigeesSeules_ = false;
  QMap<QByteArray, uint16_t> redirections_;
  QList<TypeRequeteHttpEssai> requetes_;
  TEcouteEssai ecoute_;  // last: stops before the rest goes
};

}  // namespace orvane::test
