/*
 * A listener on the test events notes the running test and its start in a shared state, and a
 * detached thread looks at that state about once a second. Past the delay, the thread prints the
 * name, has gdb write the stacks and aborts the process. The listener must be in place before the
 * tests run, as a test already started would go unwatched.
 */
#include "testing/surveillance_duree_essai.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace orvane::test {
namespace {

using Horloge = std::chrono::steady_clock;

// The test, its start and the running flag are read and written under verrou, so the watching
// thread cannot pair one test's name with another's start.
struct TEtatSurveillance {
  std::mutex verrou;
  std::condition_variable reveil;
  std::string test;
  Horloge::time_point debut;
  bool enCours = false;
};

// Every thread's stack through gdb, when the machine has it; gdb gets a
// minute before it is stopped.
void EcrireLesPiles() {
  // Where the kernel restricts tracing to ancestors, gdb, a child of this process, could not
  // attach without this permission.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  const std::string pid = std::to_string(getpid());
  const char* argv[] = {"gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "thread apply all bt", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The stacks go to the error output, after the test's name, and an empty input keeps gdb from
  // waiting on a terminal.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
  pid_t gdb = -1;
  const int code = posix_spawnp(&gdb, "gdb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) {
    std::fputs("(gdb absent : piles non écrites)\n", stderr);
    return;
  }
  // 600 turns of 100 ms make the minute; WNOHANG keeps the wait from blocking on a gdb that hangs.
  for (int i = 0; i < 600; ++i) {
    if (waitpid(gdb, nullptr, WNOHANG) == gdb) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(gdb, SIGKILL);
  waitpid(gdb, nullptr, 0);
}

void Surveiller(TEtatSurveillance& etat, std::chrono::seconds delai) {
  std::unique_lock verrou(etat.verrou);
  for (;;) {
    etat.reveil.wait_for(verrou, std::chrono::seconds(1));
    // An early wake does no harm, since the elapsed time is measured again: with a delay of 300 s,
    // a test at 299 s goes on and one at 300 s is stopped.
    if (!etat.enCours || Horloge::now() - etat.debut < delai) continue;
    std::fprintf(stderr, "\nTest bloqué depuis %lld s : %s\n", static_cast<long long>(delai.count()),
                 etat.test.c_str());
    std::fflush(stderr);
    // verrou is still held, so a test ending at this moment waits in OnTestEnd until the abort.
    EcrireLesPiles();
    std::abort();
  }
}

}  // namespace

void SurveillerDureeDesTests() {
  long secondes = 300;
  // Text with no leading number reads as 0 and so turns the watch off, as a negative value does;
  // "90s" reads as 90.
  if (const char* valeur = std::getenv("OV_DELAI_TEST_S")) secondes = std::strtol(valeur, nullptr, 10);
  if (secondes <= 0) return;

  // Never destroyed: the watching thread outlives main's return.
  auto* etat = new TEtatSurveillance;
  class TSuivi : public testing::EmptyTestEventListener {
   public:
    explicit TSuivi(TEtatSurveillance& etat) : etat_(etat) {}
    void OnTestStart(const testing::TestInfo& info) override {
      std::lock_guard verrou(etat_.verrou);
      etat_.test = std::string(info.test_suite_name()) + "." + info.name();
      etat_.debut = Horloge::now();
      etat_.enCours = true;
    }
    void OnTestEnd(const testing::TestInfo&) override {
      std::lock_guard verrou(etat_.verrou);
      etat_.enCours = false;
    }

   private:
    TEtatSurveillance& etat_;
  };
  // The list of listeners takes ownership of the TSuivi, which only refers to the state.
  testing::UnitTest::GetInstance()->listeners().Append(new TSuivi(*etat));
  std::thread(Surveiller, std::ref(*etat), std::chrono::seconds(secondes)).detach();
}

}  // namespace orvane::test
