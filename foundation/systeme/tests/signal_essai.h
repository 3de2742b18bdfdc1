// A one-shot signal between a test and the threads it starts, with a bounded
// wait so that a fault fails the test instead of hanging it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvane::test {

class TSignal {
 public:
  void Signaler() {
    std::lock_guard verrou(verrou_);
    signale_ = true;
    cv_.notify_all();
  }
  // True once signalled; false after ten seconds without.
  bool Attendre() {
    std::unique_lock verrou(verrou_);
    return cv_.wait_for(verrou, std::chrono::seconds(10), [&] { return signale_; });
  }
  bool EstSignale() {
    std::lock_guard verrou(verrou_);
    return signale_;
  }

 private:
  std::mutex verrou_;
  std::condition_variable cv_;
  bool signale_ = false;
};

}  // namespace orvane::test
