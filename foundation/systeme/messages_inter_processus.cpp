/*
 * Numbers messages by name, broadcasts them to the other instances and receives theirs through a
 * control socket. On the receiving side the socket notifier calls Recevoir from the event loop,
 * which empties the socket and hands on only the numbers registered through Autoriser.
 */
#include "foundation/systeme/messages_inter_processus.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/informations_systeme.h"
#include "platform/dossiers/socket_controle.h"

#include <QLocale>
#include <QSocketNotifier>

#include <cerrno>

namespace orvane {

QString NomOperationInterProcessus(TypeOperationInterProcessus operation) {
  switch (operation) {
    case OIP_ArretDemande: return u"OIP_ArretDemande"_qs;
  }
  return QString();
}

// "Console" and "CONSOLE" both give "console#OIP_ArretDemande", hence one number. Lowering follows
// the default locale, so sender and receiver must agree on it for identifiers whose lower case
// varies by language.
uint32_t MessageWindowsInterProcessus(const QString& identifiant, TypeOperationInterProcessus operation) {
  return plateforme::EnregistrerMessage(
      Format(u"%s#%s", {QLocale().toLower(identifiant), NomOperationInterProcessus(operation)}));
}

void DiffuserMessageInterProcessus(uint32_t message, bool avecSession) {
  uint64_t session = 0;
  if (avecSession) {
    // An unreadable session must not stop the broadcast: the message then leaves with 0, as when
    // no session is asked for.
    try {
      session = SessionDuProcessus();
    } catch (const Exception&) {
      session = 0;
    }
  }
  plateforme::DiffuserMessageControle(message, session, 0);
}

TRecepteurMessagesInterProcessus::TRecepteurMessagesInterProcessus(TypeGestionnaire gestionnaire)
    : FGestionnaire(std::move(gestionnaire)), FSocket(plateforme::OuvrirSocketControle()) {
  // Without a socket there is nothing to watch; the object remains usable and Recevoir answers 0.
  if (!FSocket) return;
  FNotificateur = std::make_unique<QSocketNotifier>(FSocket.Get(), QSocketNotifier::Read);
  QObject::connect(FNotificateur.get(), &QSocketNotifier::activated, [this] { Recevoir(); });
}

// The notifier goes before the socket it watches (the members' order).
TRecepteurMessagesInterProcessus::~TRecepteurMessagesInterProcessus() = default;

void TRecepteurMessagesInterProcessus::Autoriser(uint32_t message) { FAutorises.insert(message); }

int32_t TRecepteurMessagesInterProcessus::Recevoir() {
  if (!FSocket) return 0;
  int32_t nombre = 0;
  for (;;) {
    plateforme::TypeMessageControle message;
    // The loop ends only on an error outside the three below, such as an empty queue.
    if (!plateforme::RecevoirMessageControle(FSocket.Get(), message)) {
      // Another user's message or a malformed one is dropped; the next may be good.
      if (errno == EPERM || errno == EPROTO || errno == EINTR) continue;
      return nombre;
    }
    // A message not let through is consumed from the socket and left out of the count.
    if (!FAutorises.count(message.message)) continue;
    ++nombre;
    if (FGestionnaire) FGestionnaire(message.message, message.param1, message.param2);
  }
}

void AutoriserMessagesInterProcessus(TRecepteurMessagesInterProcessus* fenetre, const std::vector<uint32_t>& messages) {
  if (!fenetre) return;
  for (const uint32_t m : messages)
    if (m != 0) fenetre->Autoriser(m);
}

}  // namespace orvane
