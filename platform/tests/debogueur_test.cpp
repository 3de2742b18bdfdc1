#include "platform/systeme/debogueur.h"

#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

namespace orvane::plateforme {
namespace {

// What a child sees of its tracer: untraced, no break happens; once it
// asks its parent to trace it, the debugger is seen and the break stops
// it with SIGTRAP until the parent lets it go on. In a process of its
// own, since the child is forked.
TEST(Debogueur, PresenceEtArretSelonLeTraceur) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto verifier = [] {
    const pid_t enfant = fork();
    if (enfant == 0) {
      int code = 0;
      if (DebogueurPresent() || ArreterDansDebogueur()) code |= 1;
      if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(40);
      if (!DebogueurPresent()) code |= 2;
      if (!ArreterDansDebogueur()) code |= 4;
      _exit(code);
    }
    int etat = 0;
    if (enfant < 0 || waitpid(enfant, &etat, 0) != enfant) std::exit(50);
    if (WIFEXITED(etat)) std::exit(WEXITSTATUS(etat));
    if (!WIFSTOPPED(etat) || WSTOPSIG(etat) != SIGTRAP) std::exit(60);
    ptrace(PTRACE_CONT, enfant, nullptr, nullptr);
    if (waitpid(enfant, &etat, 0) != enfant || !WIFEXITED(etat)) std::exit(70);
    std::exit(WEXITSTATUS(etat));
  };
  EXPECT_EXIT(verifier(), testing::ExitedWithCode(0), "");
}

TEST(Debogueur, ListerThreadsProcessus) {
  constexpr int kThreads = 3;
  std::latch prets(kThreads);
  std::latch fin(1);
  std::vector<pid_t> ids(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ids[i] = IdentifiantThreadCourant();
      prets.count_down();
      fin.wait();
    });
  }
  prets.wait();
  std::vector<pid_t> tous, autres;
  const bool lus = ListerThreadsProcessus(true, tous) && ListerThreadsProcessus(false, autres);
  fin.count_down();
  for (std::thread& t : threads) t.join();
  ASSERT_TRUE(lus);
  const pid_t moi = IdentifiantThreadCourant();
  EXPECT_TRUE(std::is_sorted(tous.begin(), tous.end()));
  EXPECT_NE(std::find(tous.begin(), tous.end(), moi), tous.end());
  EXPECT_EQ(std::find(autres.begin(), autres.end(), moi), autres.end());
  for (const pid_t id : ids) {
    EXPECT_NE(std::find(tous.begin(), tous.end(), id), tous.end());
    EXPECT_NE(std::find(autres.begin(), autres.end(), id), autres.end());
  }
}

}  // namespace
}  // namespace orvane::plateforme
