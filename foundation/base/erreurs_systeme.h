// System error reporting: how every wrapper of the platform reports a failed
// system call. The message names the failing call, gives the error code in
// hexadecimal and adds the system's own text for that code; the exception
// built around it is raised by the caller at once.
//
//   if (!plateforme::OuvrirService(...)) throw ExceptionDerniereErreurSysteme(u"OpenService");
//
// A pattern takes three positional arguments: %0 the error code (an integer),
// %1 the system's text for the code, %2 the complement (as a rule the name of
// the failing call). Error codes are errno values here; a caller may pass any
// other 32-bit code explicitly. Stateless and thread-safe.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <variant>

namespace orvane {

// The standard pattern.
OV_TEXTE_RESSOURCE(SErreurInterneSysteme, "Erreur interne (%2:s, 0x%0:.8x) : %1:s");

// A pattern: a plain text, or a resource text loaded (and so translated) at
// the moment the message is built.
class MotifErreurSysteme {
 public:
  MotifErreurSysteme(const QString& texte) : motif_(texte) {}
  MotifErreurSysteme(const char16_t* texte) : motif_(QString::fromUtf16(texte)) {}
  MotifErreurSysteme(const TexteRessource& texte) : motif_(&texte) {}

  // The pattern in the current language.
  QString Charger() const;

 private:
  std::variant<QString, const TexteRessource*> motif_;
};

// The system's text for an error code, in French whatever the locale (the
// system's own message, its trailing control characters, blanks and full
// stops removed, for a code without a French text); empty when the system
// has no message for the code.
QString TexteSysteme(int32_t code);

// The pattern formatted with the code, the system's text and the complement.
QString TexteErreurSysteme(const MotifErreurSysteme& motif, int32_t code, QStringView complement);
// As above with the calling thread's last error code.
QString TexteDerniereErreurSysteme(const MotifErreurSysteme& motif, QStringView complement);

// A new Exception (the general class, not a subclass) whose message is the
// formatted text; the caller raises it.
Exception ExceptionErreurSysteme(const MotifErreurSysteme& motif, int32_t code, QStringView complement);
// As above with the calling thread's last error code. Call it right after the
// failing call, before anything else that could change the last error.
Exception ExceptionDerniereErreurSysteme(const MotifErreurSysteme& motif, QStringView complement);
// The standard pattern naming the failing call, with the last error code.
Exception ExceptionDerniereErreurSysteme(QStringView appel);

// The calling thread's last system error code (errno).
int32_t DerniereErreurSysteme();

// 0 when the call succeeded, else the thread's last system error code.
int32_t CodeErreurAppel(bool resultat);

}  // namespace orvane
