// The probe of a test server: it reaches the server as the console reaches
// a data server (a client end point on the socket path or on
// 127.0.0.1:PORT, a connector and an interlocutor over it), fetches the
// server's proxies, calls the echo once and tells what happened. Every wait
// is bounded by the delay; nothing is left open.
//
//   QString compteRendu;
//   const bool ok = SonderServeurEssai(u"127.0.0.1:4321"_qs, attente, compteRendu);
//
// Main thread only.
#pragma once

#include "foundation/systeme/attente.h"

#include <QString>

#include <cstdint>

namespace orvane::test {

// The text that the probe sends to the echo.
inline constexpr char16_t kTexteSonde[] = u"sonde du serveur d'essai";

// Declares what the server and the probe read and write between them:
// serialisable objects, formats, generic proxies, interlocutor messages and
// exceptions, results, and the objects and exception of the test services.
// Once before the first connection; repeating it does no harm.
void DeclarerMetaInfosServeurEssai();

// True when the echo came back unchanged; compteRendu says what happened
// (French, one line). delai: milliseconds, for the connection and for each call.
bool SonderServeurEssai(const QString& cible, IAttente* attente, QString& compteRendu, int32_t delai = 10000);

}  // namespace orvane::test
