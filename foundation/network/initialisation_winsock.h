// Start-up of the socket library, once for the whole process, and the error
// reports of socket calls. Every routine that calls the socket library calls
// DemarrerWinsock first; the first call starts the library and registers its
// end with the early finalisation phase.
//
//   DemarrerWinsock();
//   if (!...) throw ExceptionDerniereErreurWinsock(SAdresseInvalideConversion, u"");
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/base/erreurs_systeme.h"

#include <QString>
#include <QStringView>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurChargementWinsock,
                   "Erreur au chargement du module de communication (WSAStartup, %0:d) : %1:s");
OV_TEXTE_RESSOURCE(SErreurDechargementWinsock,
                   "Erreur au déchargement du module de communication (WSACleanup, %0:d) : %1:s");

// The process-wide "started" flag of the socket library. Thread-safe: the
// first caller starts the library, the others wait for it.
class TSingletonInitialisationWinsock : public TClasseFinalisable {
 public:
  // Starts the library when it is not started: a failure raises Exception
  // (SErreurChargementWinsock with the failure's code); on success registers
  // the class with the early finalisation phase. Later calls do nothing.
  static void Initialiser();
  // Clears the flag, then ends the library; a failure raises Exception
  // (SErreurDechargementWinsock with the last error).
  static void Finaliser();
  // Whether the library is started.
  static bool Demarre();
};

// TSingletonInitialisationWinsock::Initialiser.
void DemarrerWinsock();

// The pattern formatted with the last socket error: %0 the code in decimal,
// %1 its system text, %2 the complement.
QString TexteDerniereErreurWinsock(const MotifErreurSysteme& motif, QStringView complement);
// A new Exception (the general class) with that text; the caller raises it.
Exception ExceptionDerniereErreurWinsock(const MotifErreurSysteme& motif, QStringView complement);

}  // namespace orvane
