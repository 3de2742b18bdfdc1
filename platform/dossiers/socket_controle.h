// Messages between the running instances of the programs of one user, in
// place of Windows registered window messages broadcast to
// every top-level window: each receiver of a process listens on a control
// socket of its own in the user's runtime folder, and a broadcast reaches
// every other instance's socket. A receiver accepts a message only from a
// process of the same user (the peer's credentials, SO_PEERCRED), whatever
// the rights of the socket file.
//
// A message is a registered name ("console#oip_arretdemande") and two
// parameters. Names are registered per process: EnregistrerMessage answers
// the same number (0xC000 to 0xFFFF) for the same name whatever its case,
// and the name, not the number, travels between processes.
//
//   const uint32_t arret = EnregistrerMessage(u"console#OIP_ArretDemande"_qs);
//   DiffuserMessageControle(arret, session, 0);
//   // receiver:
//   const int s = OuvrirSocketControle();       // watch it for reading
//   TypeMessageControle m;
//   while (RecevoirMessageControle(s, m)) ...  // errno EAGAIN once none waits
//
// Like every call of the platform layer these report failure as a system
// call does: false, 0 or -1, with the code left in errno. Thread-safe.
#pragma once

#include "platform/systeme/handle_possede.h"

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

// The first number of registered messages.
inline constexpr uint32_t kPremierMessageEnregistre = 0xC000;
// The longest name of a message, in UTF-8 bytes.
inline constexpr int kLongueurMaxNomMessage = 1024;

struct TypeMessageControle {
  uint32_t message = 0;
  uint64_t param1 = 0;
  uint64_t param2 = 0;
  // The sender.
  int32_t pid = 0;
};

// The number of the message name (case ignored); 0 with EINVAL for an empty
// or too long name, ENOSPC once every number is given.
uint32_t EnregistrerMessage(const QString& nom);
// The name under which a number was registered; ENOENT when none.
bool NomMessageEnregistre(uint32_t message, QString& nom);

// The folder of the control sockets.
QString DossierSocketsControle();

// A new control socket of this process, listening and non-blocking (watch
// it for reading); its file (mode 0600) goes with FermerSocketControle.
// EACCES when the folder of the sockets is another user's or open to others
// (PreparerDossierExecutionPrive): broadcasting refuses it too.
int OuvrirSocketControle();
bool FermerSocketControle(int socket);

struct RegleSocketControle {
  using Valeur = int;
  static constexpr int kAucun = -1;
  static bool Liberer(int socket) { return FermerSocketControle(socket); }
};
// A control socket that its holder closes (its file goes with it).
using TypeSocketControle = TypeHandlePossede<RegleSocketControle>;

// Takes one waiting message. EAGAIN when none waits; EPERM for a message of
// another user and EPROTO for a malformed one (both dropped: call again);
// the message's number is this process's number of its name.
bool RecevoirMessageControle(int socket, TypeMessageControle& message);

// Sends the message to the control sockets of every other process of the
// user (a socket left by an instance that has ended is removed). nombre,
// when given, receives how many sockets were reached. ENOENT for a number
// that was never registered.
bool DiffuserMessageControle(uint32_t message, uint64_t param1, uint64_t param2, int* nombre = nullptr);

}  // namespace orvane::plateforme
