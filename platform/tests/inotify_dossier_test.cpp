/*
 * Watches a real temporary folder through inotify and checks when its handle becomes signalled. A
 * handle is opened on the folder, waited on with AttendreUnParmi, then its pending events are
 * taken with ReprendreNotificationsDossier, which also tells whether the folder is gone. A folder
 * that does not exist gives -1 and ENOENT.
 */
#include "platform/systeme/inotify_dossier.h"

#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/handle_systeme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace orvane::plateforme {
namespace {

constexpr int64_t kDelaiMs = 5000;

TEST(InotifyDossier, SignaleEcritureEtDisparition) {
  QTemporaryDir racine;
  const QString dossier = racine.path() + u"/surveille"_qs;
  ASSERT_TRUE(QDir().mkpath(dossier));
  const int handle = OuvrirNotificationsDossier(dossier, kNotificationDerniereEcriture);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(AttendreUnParmi(&handle, 1, 0), kAttenteExpiree);

  QFile f(dossier + u"/a.txt"_qs);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  EXPECT_EQ(AttendreUnParmi(&handle, 1, kDelaiMs), 0);
  // Starts as true so that the false expected below has to come from the call.
  bool disparu = true;
  ASSERT_TRUE(ReprendreNotificationsDossier(handle, disparu));
  EXPECT_FALSE(disparu);
  // Taken: not signalled until the next change.
  EXPECT_EQ(AttendreUnParmi(&handle, 1, 0), kAttenteExpiree);

  ASSERT_TRUE(QDir(dossier).removeRecursively());
  EXPECT_EQ(AttendreUnParmi(&handle, 1, kDelaiMs), 0);
  // The events may come in several reads.
  for (int i = 0; i < 10 && !disparu; ++i) {
    // disparu is still false from the write above, so at least one read takes place, and ten at
    // most.
    ASSERT_TRUE(ReprendreNotificationsDossier(handle, disparu));
    if (!disparu) AttendreUnParmi(&handle, 1, kDelaiMs);
  }
  EXPECT_TRUE(disparu);
  FermerHandle(handle);
}

TEST(InotifyDossier, DossierAbsent) {
  QTemporaryDir racine;
  errno = 0;
  EXPECT_EQ(OuvrirNotificationsDossier(racine.path() + u"/absent"_qs, kNotificationDerniereEcriture), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace orvane::plateforme
