// Starting other programs and waiting for them. A program is always started
// from an argument vector (posix_spawn), never through a shell, so that no
// argument is ever read as shell syntax; documents, folders and addresses
// are handed to the desktop's opener (xdg-open). A started process is held
// by a process handle (a pidfd): it can be waited for with poll, asked for
// its exit code and ended without any risk of hitting a recycled process id.
//
//   TypeLancement l;
//   l.programme = "/usr/bin/outil";
//   l.arguments = {"outil", "-x", "fichier avec blancs"};
//   int processus = -1;
//   if (!LancerProgramme(l, &processus)) ... errno
//   AttendreProcessus(processus, kDelaiInfiniProcessus);   // 1: ended
//   bool termine; uint32_t code;
//   LireCodeSortieProcessus(processus, termine, code);
//   RecolterProcessus(processus);                           // reaps it
//   FermerHandle(processus);
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::plateforme {

// A wait without time limit.
inline constexpr int64_t kDelaiInfiniProcessus = -1;

// The environment variable that replaces the desktop's opener (xdg-open),
// so that tests see what would have been opened. A process running as root
// ignores it; a test process sets the opener for itself instead
// (FixerOuvreur), which every process honours.
inline constexpr char kVariableOuvreur[] = "OV_XDG_OPEN";

// The error of an opening for which the opener finds no application (no
// program set for that kind of file, no browser): the code Windows gives
// that case (ERROR_NO_ASSOCIATION), a value no errno takes.
inline constexpr int kErreurAucuneApplication = 1155;

// The opener that the process sets for itself (tests), in place of the
// desktop's; empty: none (the default).
void FixerOuvreur(const std::string& programme);

struct TypeLancement {
  // The program file. Without a "/" it is looked up in the PATH.
  std::string programme;
  // The arguments as the program receives them, its own name first.
  std::vector<std::string> arguments;
  // The working folder; empty: the caller's.
  std::string dossier;
  // "NOM=valeur" entries added to the caller's environment (replacing a
  // variable of the same name).
  std::vector<std::string> environnement;
  // The program gets those entries alone, nothing of the caller's environment.
  bool environnementPropre = false;
  // The program starts a session of its own, detached from the caller's
  // terminal and process group (servers that outlive their starter).
  bool nouvelleSession = false;
  // Standard input, output and error go to /dev/null instead of the caller's.
  bool sansEntreesSorties = false;
  // A socket that the program gets as its standard input and output, its
  // error output going to /dev/null; -1: none.
  int canal = -1;
};

// True when the path names a program this process may run: a regular file
// with the execute right holding a program image (ELF), looked up in the
// PATH when it holds no "/". A document is no program, whatever its rights
// (a script included: the desktop's opener decides what to do with it).
bool EstProgramme(const std::string& chemin);

// True when the text holds a character that no argument may hold: a
// control character (below 0x20, or 0x7F) or a double quote.
bool ArgumentInterdit(const std::string& argument);

// Starts the program. EINVAL when there is no argument or an argument is
// refused (ArgumentInterdit); otherwise what the start reports (ENOENT,
// EACCES, ...). With handleProcessus the caller receives the process handle
// and must wait for the process (RecolterProcessus); without it the process
// is reaped in the background once it ends. pid, when given, receives the
// process id.
bool LancerProgramme(const TypeLancement& lancement, int* handleProcessus, int* pid = nullptr);

// Hands the target (a document, a folder or an address) to the desktop's
// opener and waits a little for its verdict: false, errno ENOENT when it
// says that the target does not exist, kErreurAucuneApplication when it
// finds no application to open it, EIO for another refusal, and what
// the start reports when the opener cannot be started (ouvreurEnEchec, when
// given, then receives the opener's name; it is left alone otherwise). An
// opener still busy after that short wait is taken as a success and left to
// run. A target that is not an address goes as an absolute path (a name
// starting with "-" never reads as an option).
bool OuvrirAvecApplicationParDefaut(const std::string& cible, std::string* ouvreurEnEchec = nullptr);

// Waits at most delaiMillisecondes (negative: no limit) for the end of the
// process: 1 once it has ended, 0 when the time ran out, -1 on failure.
int AttendreProcessus(int handleProcessus, int64_t delaiMillisecondes);

// Whether the process has ended and, if so, its exit code (a process ended by
// a signal answers 128 + the signal's number). The process is not reaped.
bool LireCodeSortieProcessus(int handleProcessus, bool& termine, uint32_t& code);

// Ends the process at once (SIGKILL).
bool TerminerProcessus(int handleProcessus);
// Sends a signal to the process.
bool SignalerProcessus(int handleProcessus, int signal);

// Waits for the end of the process and reaps it; the handle stays open (its
// holder closes it). Only for processes started by this process.
bool RecolterProcessus(int handleProcessus);
// Leaves the process to the background reaper, which waits for its end and
// closes the handle.
bool AbandonnerProcessus(int handleProcessus);

// The process's start instant in clock ticks since the machine started,
// which tells a process from a later one that got the same id. ESRCH when
// no such process lives (a process that has ended but is not yet reaped no
// longer lives).
bool DebutProcessus(int pid, uint64_t& debut);
// True when the process with that id lives and started at that instant.
bool ProcessusEnVie(int pid, uint64_t debut);
// A handle on a living process given by its id and start instant; ESRCH
// when it is gone or the id now belongs to another process.
bool OuvrirProcessus(int pid, uint64_t debut, int& handleProcessus);

// A running process of the user, as the listing finds it.
struct TypeProcessusUtilisateur {
  int pid = 0;
  // Its start instant (DebutProcessus), to open it without hitting a recycled id.
  uint64_t debut = 0;
  // The real path of its program (/proc/<pid>/exe).
  std::string programme;
};
// The living processes whose real user is this process's, with the real
// path of their program; a process whose program cannot be read (gone
// meanwhile, or a kernel thread) is left out. False only when /proc cannot
// be read.
bool ListerProcessusUtilisateur(std::vector<TypeProcessusUtilisateur>& processus);

}  // namespace orvane::plateforme
