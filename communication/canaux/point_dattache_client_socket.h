// The TCP client end point: one outgoing connection per run to an address
// resolved beforehand (the end point never resolves names), started on the
// thread's completion loop and followed there until it is made. The
// system's own connect may take minutes to give up; the end point gives up
// after its connection delay (21 s unless told otherwise), which reaches
// the subscribers as the connection's error (ETIMEDOUT).
//
//   IPtr<IPointDAttacheCanauxCommunication> p(Creer<TPointDAttacheClientSocket>(adresse));
//
// Used only on the thread of the sequencer that holds the end point;
// created on the main thread (or the SMTP client's thread).
#pragma once

#include "communication/canaux/point_dattache_canaux_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "platform/reseau/sockets.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

// How long a connection may take before the end point gives up on it.
inline constexpr int64_t kDelaiConnexionTcpParDefaut = 21000;

// The description of a connected TCP channel at either end (role "client"
// or "server"): both addresses and the channel's number. False once the
// peer has gone.
bool DescriptionCanalTcp(const char16_t* role, TCanal canal, QString& texte);

class TPointDAttacheClientSocket : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
 public:
  // Frees itself at its last release; starts the socket library (raises
  // its failure). delaiConnexion: milliseconds, negative for the system's own.
  explicit TPointDAttacheClientSocket(const plateforme::AdresseSocket& adresse,
                                      int64_t delaiConnexion = kDelaiConnexionTcpParDefaut);

  void SetDelaiConnexion(int64_t millisecondes) { FDelaiConnexion = millisecondes; }
  int64_t DelaiConnexion() const { return FDelaiConnexion; }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  int32_t Initialiser(plateforme::TypeBoucleCompletion& port) override;
  int32_t Finaliser() override { return 0; }
  // Once per run: a socket of the address's family, bound to any local
  // address, connecting; the later openings of the run open nothing.
  int32_t OuvrirCanal(plateforme::TypeBoucleCompletion& port, plateforme::TypeBlocOverlapped* overlapped,
                      QByteArray& tampon, TCanal& canal) override;
  // Both addresses; false once the peer has gone.
  bool DescriptionCanal(TCanal canal, QString& texte) override;
  int32_t FermerCanal(TCanal canal) override;
  bool EstEnModeMessage() override { return false; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FVerrouille = false;
  plateforme::AdresseSocket FAdresse;
  plateforme::AdresseSocket FAdresseLocale;
  bool FCanalOuvert = false;
  int64_t FDelaiConnexion;
};

}  // namespace orvane
