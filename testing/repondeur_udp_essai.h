// A server's discovery responder on loopback, for the tests of the UDP
// search: it listens on 127.0.0.1 (a free port), and answers each presence
// request with the description of a test server, or on request with a wrong
// checksum, a datagram longer than the search reads (as long as UDP allows),
// a description without "NomPlanning", or nothing. It runs on the main
// loop of the test (a QSocketNotifier) and stops with the object.
//
//   TRepondeurUDPEssai repondeur(TRepondeurUDPEssai::Mode::SommeFausse);
//   repondeur.Demarrer();
//   parametres.PortUDP = repondeur.Port();
//
// Main thread only.
#pragma once

#include "communication/canaux/envoi_host.h"
#include "platform/reseau/socket_udp.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace orvane {

class TRepondeurUDPEssai {
 public:
  enum class Mode { Description, SommeFausse, Surdimensionne, SansNomPlanning, Muet };

  explicit TRepondeurUDPEssai(Mode mode = Mode::Description);
  ~TRepondeurUDPEssai();

  // Binds to 127.0.0.1 on a free port; false (errno set) on failure.
  bool Demarrer();
  uint16_t Port() const { return FPort; }
  // The description answered (its fields may be changed before requests come).
  TEnvoiHostServeur& Hote() { return FHote; }
  void DefinirMode(Mode mode) { FMode = mode; }

  int32_t DemandesRecues() const { return FDemandes; }
  // The text of the last request, after the magic.
  QString DerniereDemande() const { return FDerniereDemande; }

  // The answer datagram of a payload: magic, checksum, payload.
  static QByteArray Reponse(const QByteArray& charge, bool sommeFausse = false);

 private:
  void Lire();

  Mode FMode;
  TEnvoiHostServeur FHote;
  plateforme::SocketUDP FSocket;
  std::unique_ptr<QSocketNotifier> FNotification;
  uint16_t FPort = 0;
  int32_t FDemandes = 0;
  QString FDerniereDemande;
};

}  // namespace orvane
