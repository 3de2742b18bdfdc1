// The program's assertion handler. Installed by the graphical application
// at its initialisation (InstallerGestionnaireAssertion) and removed at its
// finalisation, it takes the place of the assertion procedure of
// foundation/base/assertion.h and does what the library options say for the
// thread that fails (assertions.OptionAssertThreadPrincipal on the main
// thread, OptionAssertAutreThread on the others):
//   cAssertStd       the previous procedure (EAssertionFailed);
//   cAssertAsmInt3   a break when a debugger traces the process, else nothing;
//   cAssertDialogue  the break-point dialog (TypeCreationsDiagnostics::
//                    DemanderArretDebogueur): continue, break (as
//                    cAssertAsmInt3) or ignore the site until the program ends.
//
// The dialog always runs on the main thread: a worker thread hands it over
// (TThread::Synchronize) and alone waits for the answer; no other thread is
// stopped. An assertion that fails while a dialog is open, or when no
// dialog can be shown, takes the cAssertAsmInt3 road and its line goes to
// the standard error.
//
// The options are written on the main thread while no assertion fails;
// the handler reads them on the failing thread.
#pragma once

#include "foundation/base/assertion.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SAssertionNonValide, "Assertion non valide : %s");
OV_TEXTE_RESSOURCE(SPlaceAssertion, "%s (ligne %d)");
OV_TEXTE_RESSOURCE(SAucunMessageAssertion, "(Aucun message)");
OV_TEXTE_RESSOURCE(SConfirmationDesactiverAssertion,
                   "Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n%s\r\nLigne : %d");
// The line sent to the debugger's output.
OV_TEXTE_RESSOURCE(SLigneDebogueurAssertion, "Assertion non valide %s(%d) :%s");

// The answers of the break-point dialog.
inline constexpr int kReponseContinuer = 0;
inline constexpr int kReponseArreter = 1;
inline constexpr int kReponseToujoursIgnorer = 2;

// What the break-point dialog shows for an assertion.
struct TypeTextesAssertion {
  QString Titre;         // "Assertion non valide : " and the place (blank message) or the message
  QString Texte;         // the place, an empty line, the message
  QString Confirmation;  // the question of "Tjs ignorer", with the whole file name and the line
};
// The texts of an assertion; the place is the file name without folder and " (ligne N)".
TypeTextesAssertion TextesAssertion(const QString& message, const char* fichier, int ligne);

// Keeps the current assertion procedure and installs GestionnaireAssertion
// in its place, unless it is installed already; empties the disabled sites.
void InstallerGestionnaireAssertion();
// Puts the kept procedure back when GestionnaireAssertion is installed, and
// forgets it in any case (a procedure installed over the handler stays);
// empties the disabled sites.
void RetirerGestionnaireAssertion();
// The handler itself (a TypeProcedureAssertion).
void GestionnaireAssertion(const QString& message, const char* fichier, int ligne, uint64_t site);

// True while the site is disabled ("Tjs ignorer").
bool AssertionDesactivee(uint64_t site);
// The number of break-point dialogs open (0 or 1).
int ProfondeurDialoguesAssertion();

// The debugger as the handler and its dialog see it; the platform's by
// default. Tests give their own to play a traced process.
struct TypeAccesDebogueur {
  bool (*Present)() = nullptr;
  // Stops in the debugger; true when it stopped.
  bool (*Arreter)() = nullptr;
};
// Installs the access (null members: the platform's); returns the previous one.
TypeAccesDebogueur ChangerAccesDebogueur(TypeAccesDebogueur acces);
bool DebogueurPresentAssertion();

}  // namespace orvane
