// Writes that fail, for the tests of saves: a small memory file system
// mounted and filled up (a full disk; only root may mount, and a sandbox
// may refuse it: Monte() then says false and the test skips), and a cap on
// the size of the files that the process writes (a write beyond it fails
// with EFBIG, whoever runs the test).
//
//   for (const test::TEchecEcriture& e : test::EchecsEcriture()) {
//     test::TEcritureEnEchec echec(e);
//     if (!echec.Disponible()) continue;
//     ... the old file in echec.Dossier() ...
//     echec.Provoquer();
//     ... the save fails with e.erreur ...
//   }
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane::test {

class TDisquePlein {
 public:
  // Mounts a memory file system of that many bytes (none for 0) on a temporary folder.
  explicit TDisquePlein(int64_t octets);
  ~TDisquePlein();
  TDisquePlein(const TDisquePlein&) = delete;
  TDisquePlein& operator=(const TDisquePlein&) = delete;

  bool Monte() const { return monte_; }
  QString Chemin() const { return dossier_.path(); }
  // Fills what is left with a file of its own; true once nothing is left.
  bool Remplir() const;

 private:
  QTemporaryDir dossier_;
  bool monte_ = false;
};

// While it lives, files of the process cannot grow beyond that many bytes
// (the signal that the system sends then is ignored).
class TEcrituresLimitees {
 public:
  explicit TEcrituresLimitees(uint64_t octets);
  ~TEcrituresLimitees();
  TEcrituresLimitees(const TEcrituresLimitees&) = delete;
  TEcrituresLimitees& operator=(const TEcrituresLimitees&) = delete;

 private:
  rlimit ancienne_{};
  void (*ancienGestionnaire_)(int) = nullptr;
};

// The two ways in which the tests make a save's writes fail.
struct TEchecEcriture {
  const char* nom;
  int erreur;  // what the system answers the write
  bool disquePlein;
};
const std::vector<TEchecEcriture>& EchecsEcriture();

// One of them set up: a folder to save into, and Provoquer() to make the
// writes fail from then on (the disk filled, or the size capped), until the
// object goes.
class TEcritureEnEchec {
 public:
  explicit TEcritureEnEchec(const TEchecEcriture& echec);
  // False, said on the error output as a skipped case, when the failure
  // cannot be set up here (no memory file system).
  bool Disponible() const;
  QString Dossier() const { return echec_.disquePlein ? disque_.Chemin() : dossier_.path(); }
  bool Provoquer();

 private:
  TEchecEcriture echec_;
  TDisquePlein disque_;
  QTemporaryDir dossier_;
  std::optional<TEcrituresLimitees> limite_;
};

}  // namespace orvane::test
