// The named-pipe end points: TPointDAttacheServeurTubesNommes listens on a
// pipe name and hands out one channel per client that connects, keeping
// instances ready; TPointDAttacheClientTubeNomme opens one existing pipe
// per run. Pipes are Unix-domain sockets in the machine's pipe folder
// (platform/dossiers/tubes_nommes.h): stream sockets for byte pipes, sequenced
// packets for message pipes.
//
// A server instance is a standing socket that the next accepted connection
// replaces under the same number, so that an instance has its channel from
// its creation. The listening socket is made at the first opening of a
// run, or before the run by Ecouter (a live listener on the name fails it;
// a stale file is removed), and goes with Finaliser. The security descriptor of the pipe
// gives the socket file's mode and group; besides, a client is served only
// when its account is allowed (root, the data servers' account, the same
// user): another is closed before any byte is read. The client likewise
// talks only to a server of those accounts: another is closed before any
// byte is sent, and the opening fails with EACCES.
//
//   IPtr<IPointDAttacheCanauxCommunication> p(Creer<TPointDAttacheClientTubeNomme>(
//       u"\\\\.\\pipe\\Orvane\\ServiceMiseAJour\\v1.0"_qs, kAccesLectureEcritureTube, kLectureMessageTube));
//
// Used only on the thread of the sequencer that holds the end point;
// created on the main thread.
#pragma once

#include "communication/canaux/point_dattache_canaux_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/droits_windows.h"
#include "platform/systeme/handle_systeme.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// The open and pipe modes of the calls.
inline constexpr uint32_t kAccesLectureEcritureTube = 0xC0000000;
inline constexpr uint32_t kOuvertureDuplexTube = 0x00000003;
inline constexpr uint32_t kOuvertureOverlappedTube = 0x40000000;
inline constexpr uint32_t kPremiereInstanceTube = 0x00080000;
inline constexpr uint32_t kTypeMessageTube = 0x4;
inline constexpr uint32_t kLectureMessageTube = 0x2;

OV_TEXTE_RESSOURCE(SEcouteTubeImpossible, "Impossible d'écouter sur le tube %2:s (0x%0:.8x) : %1:s");

// Whether a pipe's listener serves a peer: its account is one of the
// accounts allowed, or one of its account's groups is one of the groups
// allowed.
bool PairAdmisTube(uint32_t utilisateur, const std::vector<uint32_t>& groupesDuPair,
                   const std::vector<uint32_t>& comptesAutorises, const std::vector<uint32_t>& groupesAutorises);

class TPointDAttacheServeurTubesNommes : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
 public:
  // Frees itself at its last release. A non-empty sddl gives the rights of
  // the socket file (an invalid one raises); without one the owner alone
  // may connect. The buffer sizes and the time-out are kept for the
  // callers; the sockets use the system's.
  TPointDAttacheServeurTubesNommes(const QString& nom, uint32_t modeOuverture, uint32_t modeDonnees,
                                   uint32_t nbInstancesMax, uint32_t tailleTamponSortie, uint32_t tailleTamponEntree,
                                   uint32_t timeoutParDefaut, const QString& sddl);
  ~TPointDAttacheServeurTubesNommes() override;

  // The accounts served (by default root, the data servers' account and the same user).
  void SetComptesAutorises(std::vector<uint32_t> comptes) { FComptesAutorises = std::move(comptes); }
  // The groups whose member accounts are served besides (none by default),
  // read from the peer's credentials.
  void SetGroupesAutorises(std::vector<uint32_t> groupes) { FGroupesAutorises = std::move(groupes); }
  const QByteArray& Chemin() const { return FChemin; }
  // Listens on the pipe now, on the thread that created the end point and
  // before a sequencer holds it, so that the caller knows that clients
  // reach it: raises SEcouteTubeImpossible with the system's text when it
  // cannot (a path that no socket address reaches: ENAMETOOLONG; a live
  // listener: EADDRINUSE). The first opening of the run takes that socket.
  void Ecouter();
  uint32_t NbInstancesMax() const { return FNbInstancesMax; }
  uint32_t TailleTamponSortie() const { return FTailleTamponSortie; }
  uint32_t TailleTamponEntree() const { return FTailleTamponEntree; }
  uint32_t TimeoutParDefaut() const { return FTimeoutParDefaut; }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  int32_t Initialiser(plateforme::TypeBoucleCompletion& port) override;
  int32_t Finaliser() override;
  int32_t OuvrirCanal(plateforme::TypeBoucleCompletion& port, plateforme::TypeBlocOverlapped* overlapped,
                      QByteArray& tampon, TCanal& canal) override;
  bool DescriptionCanal(TCanal canal, QString& texte) override;
  int32_t FermerCanal(TCanal canal) override;
  bool EstEnModeMessage() override { return (FModeDonnees & kTypeMessageTube) != 0; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The listening socket, made when missing: 0 or the system's code.
  int32_t OuvrirEcoute();
  void FermerEcoute();

  bool FVerrouille = false;
  QString FNom;
  uint32_t FModeOuverture;
  uint32_t FModeDonnees;
  uint32_t FNbInstancesMax;
  uint32_t FTailleTamponSortie;
  uint32_t FTailleTamponEntree;
  uint32_t FTimeoutParDefaut;
  IPtr<IDroitsWindows> FDroits;
  QByteArray FChemin;
  int32_t FErreurChemin = 0;
  plateforme::TypeHandleSysteme FEcoute;
  bool FEcouteAssociee = false;
  uint32_t FNbInstances = 0;
  std::vector<uint32_t> FComptesAutorises;
  std::vector<uint32_t> FGroupesAutorises;
};

class TPointDAttacheClientTubeNomme : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
 public:
  // Frees itself at its last release. mode kLectureMessageTube: a message pipe.
  TPointDAttacheClientTubeNomme(const QString& nom, uint32_t accesDesire, uint32_t mode);

  // Kept for the callers: a pipe socket is always read and written.
  uint32_t AccesDesire() const { return FAccesDesire; }
  // The accounts whose servers it talks to (by default root, the data
  // servers' account and the same user).
  void SetComptesAutorises(std::vector<uint32_t> comptes) { FComptesAutorises = std::move(comptes); }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  int32_t Initialiser(plateforme::TypeBoucleCompletion& port) override;
  int32_t Finaliser() override { return 0; }
  // Once per run; a pipe that nobody serves fails at once (no wait, no retry).
  int32_t OuvrirCanal(plateforme::TypeBoucleCompletion& port, plateforme::TypeBlocOverlapped* overlapped,
                      QByteArray& tampon, TCanal& canal) override;
  bool DescriptionCanal(TCanal canal, QString& texte) override;
  int32_t FermerCanal(TCanal canal) override;
  bool EstEnModeMessage() override { return (FMode & kLectureMessageTube) != 0; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FVerrouille = false;
  QString FNom;
  uint32_t FAccesDesire;
  uint32_t FMode;
  bool FCanalOuvert = false;
  QByteArray FChemin;
  int32_t FErreurChemin = 0;
  std::vector<uint32_t> FComptesAutorises;
};

}  // namespace orvane
