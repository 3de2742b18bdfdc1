// The system log (syslog) in place of the Windows event log: a
// source named after the program writes entries with a type (error,
// warning, information, audit success or failure), a category and an event
// identifier. Each entry is one RFC 5424 message sent to the local syslog
// socket, the identifier, type, category and source name travelling as the
// structured data [orvane@32473 eventId="..." eventType="..." category="..."
// source="..."], the text as the message.
//
// The socket is /dev/log, or the one named by the environment variable
// OV_SOCKET_JOURNAL (tests read their entries there).
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. A source handle is
// used by one thread at a time.
#pragma once

#include "platform/systeme/handle_possede.h"

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

inline constexpr char kVariableSocketJournal[] = "OV_SOCKET_JOURNAL";

// Event types.
inline constexpr uint16_t kEvenementErreur = 1;
inline constexpr uint16_t kEvenementAvertissement = 2;
inline constexpr uint16_t kEvenementInformation = 4;
inline constexpr uint16_t kEvenementSuccesAudit = 8;
inline constexpr uint16_t kEvenementEchecAudit = 16;

// A source of entries: a handle, or -1 (errno set).
int OuvrirSourceJournal(const QString& nomSource);
// Sends one entry; false when the log does not take it.
bool EcrireEntreeJournal(int source, uint16_t type, uint16_t categorie, uint32_t identifiant, const QString& message);
// Closes the source.
bool FermerSourceJournal(int source);

struct RegleSourceJournal {
  using Valeur = int;
  static constexpr int kAucun = -1;
  static bool Liberer(int source) { return FermerSourceJournal(source); }
};
// A source that its holder closes.
using TypeSourceJournal = TypeHandlePossede<RegleSourceJournal>;

}  // namespace orvane::plateforme
