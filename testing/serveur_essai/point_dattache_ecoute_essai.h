// The test server's listening end point: a listener on a Unix socket
// (stream, or sequenced packets for a message transport) or on TCP at
// 127.0.0.1, under a communication service, each accepted connection being
// one channel. The listener is made on the main thread before the service
// starts (Ecouter), so that a failure is known at once and the port chosen
// for port 0 can be told; it lives until FermerEcoute or the end point's
// destruction, which removes the socket file.
//
//   IPtr<TPointDAttacheEcouteEssai> p(TPointDAttacheEcouteEssai::SurSocket(chemin, false));
//   if (const int32_t e = p->Ecouter()) ... errno
//   IPtr<IServiceCommunication> s = CreerServiceCommunication(p.get(), attente, false);
//
// A Unix socket file gets mode 0600 and serves only the accounts of a pipe
// listener (root, the data servers' account, the same user): another is
// closed before any byte is read. Used on the thread of the sequencer that
// holds it, made and listening on the main thread.
#pragma once

#include "communication/canaux/point_dattache_canaux_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "platform/systeme/handle_systeme.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace orvane::test {

class TPointDAttacheEcouteEssai : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
 public:
  // Free themselves at their last release (made through Creer).
  static TPointDAttacheEcouteEssai* SurSocket(const QByteArray& chemin, bool message);
  static TPointDAttacheEcouteEssai* SurTcp(uint16_t port);
  TPointDAttacheEcouteEssai(bool tcp, const QByteArray& chemin, bool message, uint16_t port);
  ~TPointDAttacheEcouteEssai() override;

  // Makes the listening socket: 0, or the system's code.
  int32_t Ecouter();
  // Closes the listener and removes its socket file.
  void FermerEcoute();
  bool EstTcp() const { return FTcp; }
  const QByteArray& Chemin() const { return FChemin; }
  // The port listened on (the one chosen for port 0).
  uint16_t Port() const { return FPort; }
  // Every connection is closed as soon as it is accepted.
  void SetFermerALAcceptation(bool fermer) { FFermerALAcceptation = fermer; }
  // How many connections were accepted (any thread).
  int32_t NbAcceptees() const { return FNbAcceptees.load(); }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  int32_t Initialiser(plateforme::TypeBoucleCompletion& port) override;
  int32_t Finaliser() override { return 0; }
  int32_t OuvrirCanal(plateforme::TypeBoucleCompletion& port, plateforme::TypeBlocOverlapped* overlapped,
                      QByteArray& tampon, TCanal& canal) override;
  // False (the connection is then closed unheard) for a refused account or
  // when every connection is to be closed at once.
  bool DescriptionCanal(TCanal canal, QString& texte) override;
  int32_t FermerCanal(TCanal canal) override;
  bool EstEnModeMessage() override { return FMessage; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FVerrouille = false;
  bool FTcp;
  QByteArray FChemin;
  bool FMessage;
  uint16_t FPort;
  plateforme::TypeHandleSysteme FEcoute;
  bool FEcouteAssociee = false;
  bool FFermerALAcceptation = false;
  std::atomic<int32_t> FNbAcceptees{0};
  std::vector<uint32_t> FComptesAutorises;
};

}  // namespace orvane::test
