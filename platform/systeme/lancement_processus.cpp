/*
 * Starts programs with posix_spawn and follows them through pidfds, which stay tied to one process
 * even if its id is reused. LancerProgramme checks the request, lets Preparation build the spawn
 * settings and yields a pidfd. Its holder waits with AttendreProcessus, reads the code with
 * LireCodeSortieProcessus, then reaps with RecolterProcessus and closes the handle, or leaves the
 * reaping and closing to AbandonnerProcessus. Opening a document runs this sequence on the
 * desktop's opener. Elsewhere a process is identified by its id and start instant, both taken from
 * /proc.
 */
#include "platform/systeme/lancement_processus.h"

#include "platform/systeme/handle_systeme.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

extern char** environ;

namespace orvane::plateforme {

namespace {

// The process-handle calls, through the system call itself (the C
// library's declarations are not usable from C++ in every version).
int OuvrirPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0u)); }
int EnvoyerSignalPidfd(int pidfd, int signal) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u));
}

// The opener's verdict is awaited this long before it is left to run.
constexpr int64_t kAttenteOuvreurMs = 3000;

// Exit codes of xdg-open: the target does not exist; no tool (application,
// browser) was found to open it.
constexpr uint32_t kOuvreurFichierAbsent = 2;
constexpr uint32_t kOuvreurOutilAbsent = 3;

// The name of an "NOM=valeur" entry, "=" included.
std::string NomVariable(const std::string& entree) {
  const size_t egal = entree.find('=');
  // An entry without "=" gets one, so that it still matches an addition of the same name.
  return egal == std::string::npos ? entree + '=' : entree.substr(0, egal + 1);
}

// The caller's environment with the entries added or replaced; the entries
// alone for a clean one.
std::vector<std::string> Environnement(const std::vector<std::string>& ajouts, bool propre) {
  std::vector<std::string> resultat;
  // A clean environment starts from a null pointer, and the loop does not run.
  for (char** e = propre ? nullptr : environ; e && *e; ++e) {
    const std::string entree(*e);
    bool remplacee = false;
    for (const std::string& a : ajouts) remplacee = remplacee || NomVariable(a) == NomVariable(entree);
    if (!remplacee) resultat.push_back(entree);
  }
  // The additions are appended as given: two of the same name both stay.
  resultat.insert(resultat.end(), ajouts.begin(), ajouts.end());
  return resultat;
}

// The array points into the strings themselves: textes must neither change nor go while it is in
// use. The null at the end is the terminator that exec expects.
std::vector<char*> Pointeurs(std::vector<std::string>& textes) {
  std::vector<char*> p;
  p.reserve(textes.size() + 1);
  for (std::string& t : textes) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Owns the spawn attributes and file actions for the length of one start.
class Preparation {
 public:
  Preparation() {
    // Each success is remembered apart, so that the destructor destroys only what was initialised.
    attributsOk_ = posix_spawnattr_init(&attributs_) == 0;
    actionsOk_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~Preparation() {
    if (attributsOk_) posix_spawnattr_destroy(&attributs_);
    if (actionsOk_) posix_spawn_file_actions_destroy(&actions_);
  }
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;

  // 0 or an error code.
  int Preparer(const TypeLancement& l) {
    // The constructor reports nothing; a failed initialisation comes out here, before the settings
    // are touched.
    if (!attributsOk_ || !actionsOk_) return ENOMEM;
    // The child starts with every signal at its default action and none
    // blocked, whatever the caller ignores or blocks.
    sigset_t defauts;
    sigemptyset(&defauts);
    // The action of SIGKILL and SIGSTOP cannot be changed, so they stay out of the set.
    for (int s = 1; s < 32; ++s)
      if (s != SIGKILL && s != SIGSTOP) sigaddset(&defauts, s);
    sigset_t aucun;
    sigemptyset(&aucun);
    // Without these two flags the spawn would ignore both signal sets.
    short drapeaux = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (l.nouvelleSession) drapeaux |= POSIX_SPAWN_SETSID;
    // The posix_spawn functions return their error code instead of setting errno, hence the codes
    // passed up as they are.
    if (int e = posix_spawnattr_setsigdefault(&attributs_, &defauts)) return e;
    if (int e = posix_spawnattr_setsigmask(&attributs_, &aucun)) return e;
    if (int e = posix_spawnattr_setflags(&attributs_, drapeaux)) return e;
    if (l.sansEntreesSorties) {
      if (int e = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0)) return e;
      if (int e = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0)) return e;
      if (int e = posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0)) return e;
    }
    if (l.canal >= 0) {
      // File actions run in the child in the order they are added. The channel must be copied onto
      // 0 and 1 before the closing from 3 up, which takes the original away. Coming after the
      // /dev/null opens, it also wins over sansEntreesSorties for these two streams.
      if (int e = posix_spawn_file_actions_adddup2(&actions_, l.canal, 0)) return e;
      if (int e = posix_spawn_file_actions_adddup2(&actions_, l.canal, 1)) return e;
      if (int e = posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0)) return e;
    }
    // Nothing of the caller's beyond the standard streams reaches the child
    // (locks held through inherited descriptors would outlive the caller).
    if (int e = posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return e;
    if (!l.dossier.empty())
      if (int e = posix_spawn_file_actions_addchdir_np(&actions_, l.dossier.c_str())) return e;
    return 0;
  }

  const posix_spawnattr_t* Attributs() const { return &attributs_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributs_;
  posix_spawn_file_actions_t actions_;
  bool attributsOk_ = false;
  bool actionsOk_ = false;
};

std::mutex& VerrouOuvreur() {
  static std::mutex verrou;
  return verrou;
}

// To be used only with VerrouOuvreur held, as a reference to the shared string is returned.
std::string& OuvreurFixe() {
  static std::string ouvreur;
  return ouvreur;
}

// The opener: the one the process set, else the test variable (not for a
// process running as root), else the desktop's.
std::string Ouvreur() {
  {
    std::lock_guard verrou(VerrouOuvreur());
    // The return value is copied while the lock is still held.
    if (!OuvreurFixe().empty()) return OuvreurFixe();
  }
  const char* remplacant = geteuid() == 0 ? nullptr : std::getenv(kVariableOuvreur);
  return remplacant && *remplacant ? remplacant : "xdg-open";
}

// The file begins as a program image does.
bool EstImageProgramme(const std::string& chemin) {
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
  const TypeHandleSysteme fd(open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return false;
  char debut[4] = {};
  // A file shorter than four bytes fails the length test. A script does not pass either, even with
  // its execute permission.
  return read(fd.Get(), debut, sizeof debut) == sizeof debut && std::memcmp(debut,
                                                                            "\x7f"
                                                                            "ELF",
                                                                            4) == 0;
}

// An address has a scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
bool EstAdresse(const std::string& cible) {
  // "mailto:x" is an address and "dossier/a:b" is not, since "/" comes before the colon. A file
  // called "note:1" counts as an address.
  if (cible.empty() || !std::isalpha(static_cast<unsigned char>(cible[0]))) return false;
  for (const char c : cible) {
    if (c == ':') return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

void FixerOuvreur(const std::string& programme) {
  std::lock_guard verrou(VerrouOuvreur());
  OuvreurFixe() = programme;
}

bool EstProgramme(const std::string& chemin) {
  if (chemin.empty()) return EchecErrno(ENOENT);
  auto executable = [](const std::string& c) {
    struct stat s;
    // stat follows symbolic links, so a link to a program is accepted. A folder can have execute
    // permission too, hence the test for a regular file.
    if (stat(c.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || access(c.c_str(), X_OK) != 0) return false;
    return EstImageProgramme(c);
  };
  // As for the start itself, a name containing "/" is a path and is not searched for in PATH.
  if (chemin.find('/') != std::string::npos) return executable(chemin);
  const char* path = std::getenv("PATH");
  std::string dossiers = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t debut = 0;
  // With "/usr/bin::/bin" the pieces are "/usr/bin", an empty one that is skipped, and "/bin". The
  // last piece sets debut to size + 1, which ends the loop.
  while (debut <= dossiers.size()) {
    size_t fin = dossiers.find(':', debut);
    if (fin == std::string::npos) fin = dossiers.size();
    const std::string dossier = dossiers.substr(debut, fin - debut);
    if (!dossier.empty() && executable(dossier + '/' + chemin)) return true;
    debut = fin + 1;
  }
  return false;
}

bool ArgumentInterdit(const std::string& argument) {
  for (const char c : argument) {
    // As a signed char, a byte of 0x80 or above would be negative and fall under 0x20; the
    // conversion lets accented UTF-8 text through.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '"') return true;
  }
  return false;
}

bool LancerProgramme(const TypeLancement& lancement, int* handleProcessus, int* pid) {
  // The first argument is the program's own name (argv[0]), so the list cannot be empty.
  if (lancement.programme.empty() || lancement.arguments.empty()) return EchecErrno(EINVAL);
  if (ArgumentInterdit(lancement.programme)) return EchecErrno(EINVAL);
  for (const std::string& a : lancement.arguments)
    if (ArgumentInterdit(a)) return EchecErrno(EINVAL);
  for (const std::string& e : lancement.environnement)
    if (ArgumentInterdit(e) || e.find('=') == std::string::npos) return EchecErrno(EINVAL);

  Preparation preparation;
  if (int e = preparation.Preparer(lancement)) return EchecErrno(e);
  // argv and envp need writable strings, so copies are made; they have to live until the spawn has
  // returned.
  std::vector<std::string> arguments = lancement.arguments;
  std::vector<std::string> environnement = Environnement(lancement.environnement, lancement.environnementPropre);
  std::vector<char*> argv = Pointeurs(arguments);
  std::vector<char*> envp = Pointeurs(environnement);

  pid_t enfant = 0;
  // A bare name is searched for in the PATH of this process, not in the one prepared for the
  // child.
  const bool chercher = lancement.programme.find('/') == std::string::npos;
  const int code = chercher ? posix_spawnp(&enfant, lancement.programme.c_str(), preparation.Actions(),
                                           preparation.Attributs(), argv.data(), envp.data())
                            : posix_spawn(&enfant, lancement.programme.c_str(), preparation.Actions(),
                                          preparation.Attributs(), argv.data(), envp.data());
  if (code != 0) return EchecErrno(code);

  // The child is not reaped before this call, so its id cannot be reused yet.
  const int handle = OuvrirPidfd(enfant);
  // A child without a handle could not be followed: it is killed and reaped. The error is saved
  // first because both calls may overwrite errno.
  if (handle < 0) {
    const int erreur = errno;
    kill(enfant, SIGKILL);
    waitpid(enfant, nullptr, 0);
    return EchecErrno(erreur);
  }
  fcntl(handle, F_SETFD, FD_CLOEXEC);
  if (pid) *pid = enfant;
  // When the caller wants no handle, the child still has to be reaped or it would remain a zombie
  // after its end.
  if (handleProcessus)
    *handleProcessus = handle;
  else
    AbandonnerProcessus(handle);
  return true;
}

bool OuvrirAvecApplicationParDefaut(const std::string& cible, std::string* ouvreurEnEchec) {
  if (cible.empty() || ArgumentInterdit(cible)) return EchecErrno(EINVAL);
  std::string argument = cible;
  // The opener is given an absolute path: in folder /srv, "notes/a.pdf" becomes
  // "/srv/notes/a.pdf", and a name starting with "-" can no longer look like an option.
  if (!EstAdresse(cible) && cible.front() != '/') {
    std::unique_ptr<char, void (*)(void*)> courant(getcwd(nullptr, 0), &free);
    if (!courant) return false;
    argument = std::string(courant.get()) + '/' + cible;
  }
  TypeLancement l;
  l.programme = Ouvreur();
  l.arguments = {l.programme, argument};
  l.nouvelleSession = true;
  l.sansEntreesSorties = true;
  TypeHandleSysteme processus;
  if (!LancerProgramme(l, &processus.Recevoir())) {
    // Copying the name may change errno. The name is given only when the opener could not be
    // started, not when it ran and reported a failure.
    const int erreur = errno;
    if (ouvreurEnEchec) *ouvreurEnEchec = l.programme;
    return EchecErrno(erreur);
  }
  const int fin = AttendreProcessus(processus.Get(), kAttenteOuvreurMs);
  bool termine = false;
  uint32_t code = 0;
  // An opener still running after the wait counts as a success, since it may last as long as the
  // application it started. From then on the background thread holds the handle.
  if (fin != 1 || !LireCodeSortieProcessus(processus.Get(), termine, code) || !termine) {
    AbandonnerProcessus(processus.Abandonner());
    return true;
  }
  // Reading the code left the process waitable; this removes it.
  RecolterProcessus(processus.Get());
  processus.Fermer();
  if (code == 0) return true;
  // Exit code 2 gives ENOENT and 3 kErreurAucuneApplication; others, such as 1 or 139 for a crash
  // by signal 11, give EIO.
  return EchecErrno(code == kOuvreurFichierAbsent ? ENOENT
                    : code == kOuvreurOutilAbsent ? kErreurAucuneApplication
                                                  : EIO);
}

int AttendreProcessus(int handleProcessus, int64_t delaiMillisecondes) {
  using Horloge = std::chrono::steady_clock;
  // The deadline is fixed once, on a clock that never goes back, so that interrupted waits do not
  // lengthen the total. A negative delay means no limit.
  const auto echeance = Horloge::now() + std::chrono::milliseconds(delaiMillisecondes < 0 ? 0 : delaiMillisecondes);
  for (;;) {
    int attente = -1;
    if (delaiMillisecondes >= 0) {
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(echeance - Horloge::now()).count();
      // The cap keeps the value within an int. A delay of 2,500,000 ms takes three polls: twice
      // 1,000,000, then about 500,000.
      attente = reste <= 0 ? 0 : static_cast<int>(std::min<int64_t>(reste, 1'000'000));
    }
    pollfd p{handleProcessus, POLLIN, 0};
    const int n = poll(&p, 1, attente);
    if (n > 0) {
      // poll reports a closed descriptor as an event, not as a failure; without this test it would
      // pass for a finished process.
      if (p.revents & POLLNVAL) {
        errno = EBADF;
        return -1;
      }
      return 1;
    }
    if (n < 0 && errno != EINTR) return -1;
    // Less than one millisecond left rounds down to 0 and poll returns at once; the loop goes on
    // until the deadline has really passed.
    if (n == 0 && delaiMillisecondes >= 0 && Horloge::now() >= echeance) return 0;
  }
}

bool LireCodeSortieProcessus(int handleProcessus, bool& termine, uint32_t& code) {
  siginfo_t info;
  // With WNOHANG, waitid also succeeds when the process is still running; si_pid then stays 0,
  // which tells the two cases apart.
  std::memset(&info, 0, sizeof info);
  // WNOWAIT leaves the process waitable: the code can be read again, and RecolterProcessus still
  // has to follow. The call fails for a process that is not a child of this one.
  if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(handleProcessus), &info, WEXITED | WNOHANG | WNOWAIT) !=
      0)
    return false;
  termine = info.si_pid != 0;
  code = 0;
  if (termine)
    code = info.si_code == CLD_EXITED ? static_cast<uint32_t>(info.si_status)
                                      : 128u + static_cast<uint32_t>(info.si_status);
  return true;
}

bool TerminerProcessus(int handleProcessus) { return SignalerProcessus(handleProcessus, SIGKILL); }

bool SignalerProcessus(int handleProcessus, int signal) { return EnvoyerSignalPidfd(handleProcessus, signal) == 0; }

// Blocks until the process ends. Its exit code must be read before, as it is lost here.
bool RecolterProcessus(int handleProcessus) {
  siginfo_t info;
  int resultat;
  do {
    resultat = waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(handleProcessus), &info, WEXITED);
  } while (resultat != 0 && errno == EINTR);
  return resultat == 0;
}

// On true the thread owns the handle and the caller must not use or close it again; on false it
// still belongs to the caller.
bool AbandonnerProcessus(int handleProcessus) {
  if (fcntl(handleProcessus, F_GETFD) < 0) return false;
  try {
    std::thread([handleProcessus] {
      RecolterProcessus(handleProcessus);
      FermerHandle(handleProcessus);
    }).detach();
  } catch (...) {
    // The thread's constructor throws when no thread can be created; callers get a plain failure
    // instead.
    return EchecErrno(EAGAIN);
  }
  return true;
}

bool DebutProcessus(int pid, uint64_t& debut) {
  if (pid <= 0) return EchecErrno(ESRCH);
  char chemin[64];
  std::snprintf(chemin, sizeof chemin, "/proc/%d/stat", pid);
  TypeHandleSysteme fd(open(chemin, O_RDONLY | O_CLOEXEC));
  if (!fd) return EchecErrno(ESRCH);
  char tampon[1024];
  const ssize_t lu = read(fd.Get(), tampon, sizeof tampon - 1);
  fd.Fermer();
  if (lu <= 0) return EchecErrno(ESRCH);
  tampon[lu] = '\0';
  // The command name may hold blanks and parentheses: the fields start after the last ")".
  const char* p = std::strrchr(tampon, ')');
  if (!p) return EchecErrno(EIO);
  p += 1;
  // Field 3 is the state, field 22 the start instant.
  int champ = 2;
  char etat = '?';
  // Each round skips blanks, counts the field reached and passes over it. At field 22 the loop
  // stops with p on its first digit, for strtoull below. After ") S 1" the first round counts
  // field 3, 'S'.
  while (*p && champ < 22) {
    while (*p == ' ') ++p;
    ++champ;
    if (champ == 3) etat = *p;
    if (champ == 22) break;
    while (*p && *p != ' ') ++p;
  }
  if (champ != 22) return EchecErrno(EIO);
  // A zombie keeps its entry and start instant in /proc but counts as gone.
  if (etat == 'Z' || etat == 'X') return EchecErrno(ESRCH);
  // The instant is in clock ticks since boot, so it can be compared only within the same run of
  // the machine.
  debut = std::strtoull(p, nullptr, 10);
  return true;
}

bool ProcessusEnVie(int pid, uint64_t debut) {
  uint64_t lu = 0;
  return DebutProcessus(pid, lu) && lu == debut;
}

bool OuvrirProcessus(int pid, uint64_t debut, int& handleProcessus) {
  if (pid <= 0) return EchecErrno(ESRCH);
  // Held by an owner, so that the refusals below close it and keep their errno.
  TypeHandleSysteme handle(OuvrirPidfd(pid));
  if (!handle) return false;
  // Checked once the handle holds the process: an id given to a later
  // process shows another start instant.
  if (!ProcessusEnVie(pid, debut)) return EchecErrno(ESRCH);
  fcntl(handle.Get(), F_SETFD, FD_CLOEXEC);
  handleProcessus = handle.Abandonner();
  return true;
}

namespace {

// The real user of the process ("Uid:" of its status); false when gone.
bool UtilisateurReel(int pid, uid_t& uid) {
  char chemin[64];
  std::snprintf(chemin, sizeof chemin, "/proc/%d/status", pid);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(chemin, "re"), &std::fclose);
  if (!f) return false;
  char ligne[256];
  while (std::fgets(ligne, sizeof ligne, f.get())) {
    unsigned long valeur = 0;
    // The blank in the format matches the tab of the file; the first of the line's numbers is the
    // real user.
    if (std::sscanf(ligne, "Uid: %lu", &valeur) == 1) {
      uid = static_cast<uid_t>(valeur);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ListerProcessusUtilisateur(std::vector<TypeProcessusUtilisateur>& processus) {
  processus.clear();
  std::unique_ptr<DIR, int (*)(DIR*)> dossier(opendir("/proc"), &closedir);
  if (!dossier) return false;
  const uid_t moi = getuid();
  while (const dirent* entree = readdir(dossier.get())) {
    char* fin = nullptr;
    const long pid = std::strtol(entree->d_name, &fin, 10);
    // Only names made entirely of a positive number are processes; "self" is passed over.
    if (pid <= 0 || !fin || *fin != '\0') continue;
    uid_t uid = 0;
    // A process may end between the listing and these reads: it is then left out, and the list
    // goes on.
    if (!UtilisateurReel(static_cast<int>(pid), uid) || uid != moi) continue;
    TypeProcessusUtilisateur p;
    p.pid = static_cast<int>(pid);
    if (!DebutProcessus(p.pid, p.debut)) continue;
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/%ld/exe", pid);
    std::string programme(4096, '\0');
    const ssize_t n = readlink(lien, programme.data(), programme.size());
    // readlink cuts a long path without saying so; a full buffer may be a truncated one and is
    // dropped. Processes whose link cannot be read are left out too.
    if (n <= 0 || static_cast<size_t>(n) >= programme.size()) continue;
    programme.resize(static_cast<size_t>(n));
    p.programme = std::move(programme);
    processus.push_back(std::move(p));
  }
  return true;
}

}  // namespace orvane::plateforme
