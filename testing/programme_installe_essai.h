// A program that a test runs under the service supervisor or as another
// account, installed for the run: a copy of it, and of the files it loads
// from beside itself, in a folder of the test's own under the temporary
// folder that the test process found at its start. The folder and the
// copies belong to the test's account, only it writes them and everyone
// reads them (0755), so that the supervisor trusts the program and another
// account runs it wherever the build tree lies. The folder goes with the
// object (in the process that made it).
//
//   test::TProgrammeInstalle console(QString::fromUtf8(OV_PROGRAMME_CONSOLE), {u"AdminServeur.lng"_qs});
//   QProcess p;
//   test::LancerSousCompteJetable(p, console.Chemin(), {u"-x"_qs});
//
// Not thread-safe: one thread at a time.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdint>

namespace orvane::test {

// The temporary folder as the process found it, read before main, before
// fixtures move it below folders that go with them.
inline const QString kTemporaireAuDepart = QDir::tempPath();

class TProgrammeInstalle {
 public:
  // voisins: names of files beside the program, copied beside the copy.
  explicit TProgrammeInstalle(const QString& programme, const QStringList& voisins = {}) : FProcessus(getpid()) {
    QTemporaryDir dossier(kTemporaireAuDepart + u"/programme-essai-XXXXXX"_qs);
    if (!dossier.isValid() || !QFile::setPermissions(dossier.path(), kDroits)) return;
    dossier.setAutoRemove(false);
    FDossier = dossier.path();
    const QFileInfo source(programme);
    bool copies = Copier(programme, FDossier + u'/' + source.fileName());
    for (const QString& voisin : voisins)
      copies = Copier(source.absolutePath() + u'/' + voisin, FDossier + u'/' + voisin) && copies;
    if (copies) FChemin = FDossier + u'/' + source.fileName();
  }
  ~TProgrammeInstalle() {
    // A child that forked from the test and ends leaves the folder to its parent.
    if (!FDossier.isEmpty() && getpid() == FProcessus) QDir(FDossier).removeRecursively();
  }
  TProgrammeInstalle(const TProgrammeInstalle&) = delete;
  TProgrammeInstalle& operator=(const TProgrammeInstalle&) = delete;

  // The copy of the program; empty when the copy failed.
  QString Chemin() const { return FChemin; }
  QString Dossier() const { return FDossier; }

 private:
  // 0755: only the owner writes, everyone reads and runs.
  static constexpr QFileDevice::Permissions kDroits =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
      QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::ExeOther;

  static bool Copier(const QString& source, const QString& copie) {
    return QFile::copy(source, copie) && QFile::setPermissions(copie, kDroits);
  }

  QString FDossier;
  QString FChemin;
  int64_t FProcessus = 0;
};

// The account that a test running as root drops to for what an ordinary
// account does ("nobody").
inline constexpr uint32_t kCompteJetable = 65534;

// Sets the process to run the program as the throwaway account, its group
// and no other groups (setpriv).
inline void LancerSousCompteJetable(QProcess& processus, const QString& programme, const QStringList& arguments) {
  const QString compte = QString::number(kCompteJetable);
  processus.setProgram(u"setpriv"_qs);
  processus.setArguments(
      QStringList{u"--reuid="_qs + compte, u"--regid="_qs + compte, u"--clear-groups"_qs, u"--"_qs, programme} +
      arguments);
}

// Sets the process to run the program as an ordinary account: the
// throwaway one when the test runs as root, the test's own otherwise.
inline void LancerCommeCompteOrdinaire(QProcess& processus, const QString& programme, const QStringList& arguments) {
  if (geteuid() == 0) {
    LancerSousCompteJetable(processus, programme, arguments);
    return;
  }
  processus.setProgram(programme);
  processus.setArguments(arguments);
}

// Opens the folder and everything below it to every account, so that the
// throwaway account reads and writes there.
inline void OuvrirATous(const QString& dossier) {
  constexpr auto kTous = QFileDevice::Permissions(0x7777);
  QFile::setPermissions(dossier, kTous);
  QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) QFile::setPermissions(it.next(), kTous);
}

}  // namespace orvane::test
