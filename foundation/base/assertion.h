// Assertions: OV_ASSERTION checks a condition and, when it is false, hands
// the message, the source place and the site's identifier to the installed
// assertion procedure. The standard procedure raises EAssertionFailed; a
// program replaces it (and keeps the previous one) to break into a debugger
// or to ask the developer.
//
//   OV_ASSERTION(index < taille, u"index hors limites"_qs);
//   const TypeProcedureAssertion ancienne = ChangerProcedureAssertion(&MaProcedure);
//
// The site identifier is the address of a static object that each use of
// the macro owns: distinct for every site of the program, the same for every
// pass through one site. Thread-safe: assertions fail on any thread.
#pragma once

#include "foundation/base/exceptions.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_DECLARER_EXCEPTION(EAssertionFailed, Exception);

// The message of an assertion given without one.
OV_TEXTE_RESSOURCE(SEchecAssertion, "Echec de l'assertion");
// The text of EAssertionFailed: message, source file and line.
OV_TEXTE_RESSOURCE(SAssertionEchouee, "%s (%s, ligne %d)");

// An assertion procedure: the message, the source file as the compiler
// names it, the line and the site identifier. Returning lets the program go
// on after the assertion.
using TypeProcedureAssertion = void (*)(const QString& message, const char* fichier, int ligne, uint64_t site);

// Raises EAssertionFailed (SEchecAssertion for a blank message).
void ProcedureAssertionStandard(const QString& message, const char* fichier, int ligne, uint64_t site);

// The installed procedure (ProcedureAssertionStandard until one is installed).
TypeProcedureAssertion ProcedureAssertion();
// Installs the procedure (nullptr: the standard one); returns the previous one.
TypeProcedureAssertion ChangerProcedureAssertion(TypeProcedureAssertion procedure);

// Calls the installed procedure; what it raises goes to the caller.
void EchecAssertion(const QString& message, const char* fichier, int ligne, uint64_t site);

}  // namespace orvane

#define OV_ASSERTION(condition, message)                                                                \
  do {                                                                                                  \
    if (!(condition)) [[unlikely]] {                                                                    \
      static char ov_site_assertion;                                                                    \
      ::orvane::EchecAssertion((message), __FILE__, __LINE__,                                           \
                               static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&ov_site_assertion))); \
    }                                                                                                   \
  } while (false)
