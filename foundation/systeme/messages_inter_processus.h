// Messages between the instances of the maker's programs run by one user:
// a message is registered under a name made of an application's identifier
// and an operation, broadcast to every other instance, and received by the
// instances that listen for it (their main windows). The
// mode that closes sibling instances broadcasts the stop request; an
// instance that may run only once broadcasts its own name so that the
// running instance of the same session comes forward.
//
// The messages travel over the per-instance control sockets of
// platform/dossiers/socket_controle.h: only processes of the same user can send
// them, and a receiver hands on only the messages it was told to let
// through (AutoriserMessagesInterProcessus).
//
//   const uint32_t arret = MessageWindowsInterProcessus(u"Console"_qs, OIP_ArretDemande);
//   TRecepteurMessagesInterProcessus recepteur([](uint32_t m, uint64_t session, uint64_t) { ... });
//   AutoriserMessagesInterProcessus(&recepteur, {arret});
//   DiffuserMessageInterProcessus(arret, true);    // from another instance
//
// A receiver belongs to the main thread, whose event loop delivers its messages.
#pragma once

#include "platform/dossiers/socket_controle.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QSocketNotifier;

namespace orvane {

enum TypeOperationInterProcessus : uint8_t { OIP_ArretDemande };

// The operation's name ("OIP_ArretDemande").
QString NomOperationInterProcessus(TypeOperationInterProcessus operation);

// The number of the message named "%s#%s": the identifier in lower case
// (the user's regional settings) and the operation's name; 0 on failure.
uint32_t MessageWindowsInterProcessus(const QString& identifiant, TypeOperationInterProcessus operation);

// Sends the message to every other instance of the user, with the first
// parameter the caller's session when avecSession (else 0) and the second 0.
// Never raises: a message that cannot be sent is dropped.
void DiffuserMessageInterProcessus(uint32_t message, bool avecSession);

// A listener of the messages of other instances, as a main window has one:
// it hands the messages it lets through to its handler, on the main
// thread's event loop.
class TRecepteurMessagesInterProcessus {
 public:
  using TypeGestionnaire = std::function<void(uint32_t message, uint64_t param1, uint64_t param2)>;

  explicit TRecepteurMessagesInterProcessus(TypeGestionnaire gestionnaire);
  ~TRecepteurMessagesInterProcessus();
  TRecepteurMessagesInterProcessus(const TRecepteurMessagesInterProcessus&) = delete;
  TRecepteurMessagesInterProcessus& operator=(const TRecepteurMessagesInterProcessus&) = delete;

  // False when its control socket could not be opened (it then receives nothing).
  bool Ecoute() const { return static_cast<bool>(FSocket); }
  // Lets the message through.
  void Autoriser(uint32_t message);
  // Takes the messages waiting now (the event loop does it by itself); the
  // number handed to the handler.
  int32_t Recevoir();

 private:
  TypeGestionnaire FGestionnaire;
  plateforme::TypeSocketControle FSocket;
  // Declared after the socket, so that it goes first.
  std::unique_ptr<QSocketNotifier> FNotificateur;
  std::set<uint32_t> FAutorises;
};

// Lets each non-zero message through the receiver.
void AutoriserMessagesInterProcessus(TRecepteurMessagesInterProcessus* fenetre, const std::vector<uint32_t>& messages);

}  // namespace orvane
