// The name of the calling thread as the system shows it (ps, top, debuggers).
// The kernel keeps at most 15 bytes of UTF-8: a longer name is cut at a
// character boundary; the full name stays the program's own business
// (traces keep it). Thread-safe.
#pragma once

#include <QString>

namespace orvane::plateforme {

// The longest name, in bytes, that the kernel keeps for a thread.
inline constexpr int kLongueurMaxNomThread = 15;

// The UTF-8 bytes of the name cut to kLongueurMaxNomThread at a character boundary.
QByteArray NomThreadSysteme(const QString& nom);
// Names the calling thread; false with errno on failure.
bool NommerThreadCourant(const QString& nom);
// The calling thread's system name; false with errno on failure.
bool NomThreadCourant(QString& nom);

}  // namespace orvane::plateforme
