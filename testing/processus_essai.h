// What the tests that start processes share: the auxiliary program
// (testing/programme_auxiliaire.cpp) installed once per test process in a
// folder of its own (programme_installe_essai.h), an environment variable and
// the desktop's opener set for the life of an object, and bounded waits
// for a process and for a condition, so that a fault fails a test instead
// of hanging it.
#pragma once

#include "platform/systeme/lancement_processus.h"
#include "testing/programme_installe_essai.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace orvane::test {

// The path of the auxiliary program's copy, which the supervisor trusts and
// every account may run.
inline QString ProgrammeAuxiliaire() {
  static const TProgrammeInstalle installe(QString::fromUtf8(OV_PROGRAMME_AUXILIAIRE));
  return installe.Chemin();
}

class TVariableEnvironnement {
 public:
  TVariableEnvironnement(const char* nom, const QByteArray& valeur) : nom_(nom) {
    const char* ancienne = std::getenv(nom);
    avait_ = ancienne != nullptr;
    if (avait_) ancienne_ = ancienne;
    setenv(nom, valeur.constData(), 1);
  }
  ~TVariableEnvironnement() {
    if (avait_)
      setenv(nom_, ancienne_.constData(), 1);
    else
      unsetenv(nom_);
  }
  TVariableEnvironnement(const TVariableEnvironnement&) = delete;
  TVariableEnvironnement& operator=(const TVariableEnvironnement&) = delete;

 private:
  const char* nom_;
  bool avait_ = false;
  QByteArray ancienne_;
};

// The desktop's opener replaced for the life of an object.
class TOuvreurRemplace {
 public:
  explicit TOuvreurRemplace(const QString& programme) { plateforme::FixerOuvreur(programme.toStdString()); }
  ~TOuvreurRemplace() { plateforme::FixerOuvreur(std::string()); }
  TOuvreurRemplace(const TOuvreurRemplace&) = delete;
  TOuvreurRemplace& operator=(const TOuvreurRemplace&) = delete;
};

// Waits up to delaiMs for the end of the process, and ends one still
// running then (stuck, or stopped by a signal), so that reaping it never
// waits on; true when it ended by itself.
inline bool AttendreFinSinonTerminer(int handle, int64_t delaiMs) {
  if (plateforme::AttendreProcessus(handle, delaiMs) == 1) return true;
  plateforme::TerminerProcessus(handle);
  return false;
}

// True once the condition holds; false after delaiMs without. The main
// thread's events are handled meanwhile.
inline bool AttendreQue(const std::function<bool()>& condition, int delaiMs = 10'000) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= fin) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace orvane::test
