// A scripted SMTP server on 127.0.0.1 for what a real server will not do:
// a greeting preceded by other lines, capabilities chosen line by line
// (PIPELINING, STARTTLS, AUTH in any spelling), a reply refused at a given
// command, silence after a given command, an endless reply line, implicit
// TLS or STARTTLS through the server side of the TLS context, a reply
// that never ends (fast, or trickled a byte at a time). It records
// every command line it read, each read of clear bytes (to count the
// client's writes), and the content of each DATA; every wait is bounded
// and the server stops with the object.
//
//   test::TServeurSmtpScripteEssai serveur;
//   serveur.script.capacites = {"PIPELINING", "AUTH PLAIN LOGIN"};
//   serveur.script.refus["RCPT TO:<inconnu@"] = "550 Inconnu";
//   ... config.PortTcpServeur = serveur.Port(); ...
//   serveur.Commandes();   // {"EHLO poste", "MAIL FROM:<a@x.fr>", ...}
//
// Set the script before the first connection; the records are thread-safe.
#pragma once

#include "testing/serveur_http_essai.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace orvane::test {

struct TScriptSmtpEssai {
  // The lines sent on connection, the greeting last.
  QList<QByteArray> annonce = {"220 essai.local ESMTP pret"};
  // The EHLO reply's lines after the first.
  QList<QByteArray> capacites = {"PIPELINING"};
  // The greeting is an endless line (no CR LF, ever).
  bool ligneSansFin = false;
  // TLS from the first byte; STARTTLS is honoured when "STARTTLS" is among
  // the capabilities. The certificate is made on the connection's thread.
  bool tlsImplicite = false;
  std::function<IPtr<ICertificat>()> certificat;
  // The TLS protocols offered (SP_PROT_..._SERVER), 0 for the usual ones.
  uint32_t protocolesTls = 0;
  // The reply to a command that begins with the key (compared in upper
  // case, the key written so), in place of the usual one; the key
  // "CONTENU" stands for the end of a DATA content.
  QMap<QByteArray, QByteArray> refus;
  // After a command that begins with this, no reply and no further read
  // (the connection stays open until the client or the stop closes it);
  // "" with silenceDesLeDebut: not even a greeting.
  QByteArray silenceApres;
  bool silenceDesLeDebut = false;
  // After a command that begins with this, a reply that never ends:
  // "250-" lines written until the client closes (64 MiB at most), a pause
  // of pauseSansFinMs after each write, a byte a write when octetParOctet.
  QByteArray reponseSansFinApres;
  int pauseSansFinMs = 0;
  bool octetParOctet = false;
  // Commands and contents are recorded (off for long runs).
  bool enregistrer = true;
};

class TServeurSmtpScripteEssai {
 public:
  TServeurSmtpScripteEssai() : ecoute_([this](int s, const std::atomic<bool>& arret) { Servir(s, arret); }) {}

  TScriptSmtpEssai script;

  uint16_t Port() const { return ecoute_.Port(); }
  int Connexions() const { return ecoute_.Connexions(); }
  // The command lines read, without CR LF; the content of a DATA is not among them.
  QList<QByteArray> Commandes() const {
    std::lock_guard<std::mutex> l(verrou_);
    return commandes_;
  }
  // The contents received after DATA, dot-stuffing and terminator included.
  QList<QByteArray> Contenus() const {
    std::lock_guard<std::mutex> l(verrou_);
    return contenus_;
  }
  // How many reads of clear bytes brought commands (a read per client write
  // when the client waits for each reply).
  int Lectures() const {
    std::lock_guard<std::mutex> l(verrou_);
    return lectures_;
  }
  // Whether the connection ended with the client's close.
  bool FermeParLeClient() const { return fermeParLeClient_; }

 private:
  void Noter(const QByteArray& commande) {
    if (!script.enregistrer) return;
    std::lock_guard<std::mutex> l(verrou_);
    commandes_.append(commande);
  }

  // The next line from the channel, reading as needed; false at the end.
  bool LireLigne(TCanalEssai& canal, QByteArray& reste, QByteArray& ligne) {
    qsizetype fin;
    while ((fin = reste.indexOf("\r\n")) < 0) {
      if (reste.size() > (1 << 20)) return false;
      const QByteArray recu = canal.Lire();
      if (recu.isEmpty()) {
        fermeParLeClient_ = true;
        return false;
      }
      {
        std::lock_guard<std::mutex> l(verrou_);
        ++lectures_;
      }
      reste += recu;
    }
    ligne = reste.left(fin);
    reste.remove(0, fin + 2);
    return true;
  }

  bool LireContenu(TCanalEssai& canal, QByteArray& reste) {
    qsizetype fin;
    // Each read is searched from the end of the previous one: a long content is read once.
    qsizetype depuis = 0;
    while ((fin = reste.startsWith(".\r\n") ? 0 : reste.indexOf("\r\n.\r\n", depuis)) < 0) {
      if (reste.size() > (qsizetype{64} << 20)) return false;
      const QByteArray recu = canal.Lire();
      if (recu.isEmpty()) return false;
      depuis = std::max<qsizetype>(0, reste.size() - 4);
      reste += recu;
    }
    const qsizetype longueur = fin == 0 ? 3 : fin + 5;
    if (script.enregistrer) {
      std::lock_guard<std::mutex> l(verrou_);
      contenus_.append(reste.left(longueur));
    }
    reste.remove(0, longueur);
    return true;
  }

  void EcrireSansFin(TCanalEssai& canal, const std::atomic<bool>& arret) {
    QByteArray bloc;
    while (bloc.size() < (script.octetParOctet ? 1 : 64 * 1024)) bloc += "250-" + QByteArray(72, 'x') + "\r\n";
    for (qsizetype ecrits = 0; ecrits < (qsizetype{64} << 20) && !arret;) {
      const QByteArray morceau = script.octetParOctet ? bloc.mid(ecrits % bloc.size(), 1) : bloc;
      if (!canal.Ecrire(morceau)) return;
      ecrits += morceau.size();
      if (script.pauseSansFinMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(script.pauseSansFinMs));
    }
  }

  static void Attendre(const std::atomic<bool>& arret) {
    for (int i = 0; i < kDelaiMaxEssaiHttpMs / 10 && !arret; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // The usual reply to a command.
  QByteArray Repondre(const QByteArray& commande, bool& data, bool& startTls, bool& quitter, int& etapeLogin) {
    const QByteArray verbe = commande.split(' ').value(0).toUpper();
    if (etapeLogin == 1) {
      etapeLogin = 2;
      return "334 UGFzc3dvcmQ6";
    }
    if (etapeLogin == 2) {
      etapeLogin = 0;
      return "235 2.7.0 OK";
    }
    if (verbe == "EHLO") {
      QByteArray r = "250";
      if (script.capacites.isEmpty()) return r + " essai.local";
      r += "-essai.local";
      for (qsizetype i = 0; i < script.capacites.size(); ++i)
        r += "\r\n250" + QByteArray(i + 1 == script.capacites.size() ? " " : "-") + script.capacites[i];
      return r;
    }
    if (verbe == "HELO") return "250 essai.local";
    if (verbe == "STARTTLS") {
      startTls = true;
      return "220 2.0.0 Pret pour TLS";
    }
    if (verbe == "AUTH") {
      if (commande.toUpper().startsWith("AUTH LOGIN")) {
        etapeLogin = 1;
        return "334 VXNlcm5hbWU6";
      }
      return "235 2.7.0 OK";
    }
    if (verbe == "DATA") {
      data = true;
      return "354 Envoyez";
    }
    if (verbe == "QUIT") {
      quitter = true;
      return "221 Au revoir";
    }
    if (verbe == "MAIL" || verbe == "RCPT" || verbe == "RSET" || verbe == "NOOP") return "250 OK";
    return "500 Commande inconnue";
  }

  void Servir(int socket, const std::atomic<bool>& arret) {
    TCanalEssai canal(socket, arret);
    if (script.tlsImplicite && !canal.Securiser(script.certificat().get(), script.protocolesTls)) return;
    if (script.silenceDesLeDebut) return Attendre(arret);
    if (script.ligneSansFin) {
      QByteArray sansFin = "220 ";
      for (int i = 0; i < 64 && !arret && canal.Ecrire(sansFin.leftJustified(1024, 'x')); ++i) sansFin = "x";
      return Attendre(arret);
    }
    QByteArray annonce;
    for (const QByteArray& l : script.annonce) annonce += l + "\r\n";
    if (!canal.Ecrire(annonce)) return;
    QByteArray reste;
    QByteArray ligne;
    QByteArray enAttente;
    int etapeLogin = 0;
    while (!arret && LireLigne(canal, reste, ligne)) {
      Noter(ligne);
      const QByteArray majuscules = ligne.toUpper();
      if (!script.silenceApres.isEmpty() && majuscules.startsWith(script.silenceApres)) return Attendre(arret);
      if (!script.reponseSansFinApres.isEmpty() && majuscules.startsWith(script.reponseSansFinApres)) {
        EcrireSansFin(canal, arret);
        return Attendre(arret);
      }
      bool data = false;
      bool startTls = false;
      bool quitter = false;
      QByteArray reponse = Repondre(ligne, data, startTls, quitter, etapeLogin);
      for (auto it = script.refus.cbegin(); it != script.refus.cend(); ++it)
        if (majuscules.startsWith(it.key())) {
          reponse = it.value();
          data = startTls = false;
          etapeLogin = 0;
        }
      // The replies to pipelined commands leave together, as a server's do:
      // one write once no further command waits in the bytes read.
      enAttente += reponse + "\r\n";
      if (reste.contains("\r\n") && !quitter && !startTls && !data) continue;
      if (!canal.Ecrire(std::exchange(enAttente, QByteArray()))) return;
      if (quitter) return;
      if (startTls) {
        // Bytes after STARTTLS in the same read would be an injection: dropped.
        reste.clear();
        if (!canal.Securiser(script.certificat().get(), script.protocolesTls)) return;
      }
      if (data) {
        if (!LireContenu(canal, reste)) return;
        QByteArray fin = "250 2.0.0 Pris";
        for (auto it = script.refus.cbegin(); it != script.refus.cend(); ++it)
          if (it.key() == "CONTENU") fin = it.value();
        if (!canal.Ecrire(fin + "\r\n")) return;
      }
    }
  }

  mutable std::mutex verrou_;
  QList<QByteArray> commandes_;
  QList<QByteArray> contenus_;
  int lectures_ = 0;
  std::atomic<bool> fermeParLeClient_{false};
  TEcouteEssai ecoute_;  // last: stops before the rest goes
};

}  // namespace orvane::test
