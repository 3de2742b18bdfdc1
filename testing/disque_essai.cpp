/*
 * Makes a test's writes fail for real, by filling a tmpfs mounted on a temporary folder or by
 * lowering the process's RLIMIT_FSIZE. TEcritureEnEchec mounts at construction when its case needs
 * a full disk, but fills or caps only in Provoquer, so that the test can first put its old file in
 * place. The destructors undo the mount, the limit and the signal handling.
 */
#include "testing/disque_essai.h"

#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <vector>

namespace orvane::test {

TDisquePlein::TDisquePlein(int64_t octets) {
  if (octets <= 0 || !dossier_.isValid() || geteuid() != 0) return;
  const QByteArray options = "size=" + QByteArray::number(static_cast<qlonglong>(octets)) + ",mode=0700";
  monte_ = mount("ovessai", QFile::encodeName(dossier_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                 options.constData()) == 0;
}

TDisquePlein::~TDisquePlein() {
  // Runs before dossier_ is destroyed, so the folder is no longer a mount point when it is
  // removed; MNT_DETACH succeeds even with files still open there.
  if (monte_) umount2(QFile::encodeName(dossier_.path()).constData(), MNT_DETACH);
}

bool TDisquePlein::Remplir() const {
  const int fd = open(QFile::encodeName(dossier_.path() + u"/remplissage"_qs).constData(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> bloc(4096, 'r');
  bool plein = false;
  // At most 2^20 blocks of 4096 bytes, 4 GiB, are tried.
  for (int i = 0; i < 1 << 20 && !plein; ++i) {
    if (write(fd, bloc.data(), bloc.size()) < 0) plein = errno == ENOSPC;
  }
  // The last bytes that a block leaves.
  while (plein && write(fd, bloc.data(), 1) == 1) {
  }
  close(fd);
  return plein;
}

TEcrituresLimitees::TEcrituresLimitees(uint64_t octets) {
  // By default SIGXFSZ kills the process; ignored, it lets the write return EFBIG.
  ancienGestionnaire_ = signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &ancienne_);
  rlimit limite = ancienne_;
  // Only the soft limit moves, so the destructor can raise it again without privilege.
  limite.rlim_cur = octets;
  setrlimit(RLIMIT_FSIZE, &limite);
}

TEcrituresLimitees::~TEcrituresLimitees() {
  setrlimit(RLIMIT_FSIZE, &ancienne_);
  signal(SIGXFSZ, ancienGestionnaire_);
}

const std::vector<TEchecEcriture>& EchecsEcriture() {
  static const std::vector<TEchecEcriture> echecs = {
      {"ecriture refusee au-dela d'une taille", EFBIG, false},
      {"disque plein", ENOSPC, true},
  };
  return echecs;
}

TEcritureEnEchec::TEcritureEnEchec(const TEchecEcriture& echec)
    : echec_(echec), disque_(echec.disquePlein ? 64 << 10 : 0) {}

bool TEcritureEnEchec::Disponible() const {
  if (!echec_.disquePlein || disque_.Monte()) return true;
  std::cerr << "[  SKIPPED ] " << echec_.nom << ": no memory file system (root only)\n";
  return false;
}

bool TEcritureEnEchec::Provoquer() {
  if (echec_.disquePlein) return disque_.Remplir();
  limite_.emplace(64);
  return true;
}

}  // namespace orvane::test
