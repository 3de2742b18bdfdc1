// The network mounts read from a mountinfo file: only network file systems,
// their source as a UNC text and their mount point with its escapes undone.
#include "platform/systeme/volumes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace orvane::plateforme {
namespace {

TEST(VolumesTest, NetworkMountsOfAMountinfoFile) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"mountinfo"_qs);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 0:40 / /mnt/partage rw shared:20 - cifs //serveur/partage rw,vers=3.0\n"
      "41 22 0:41 / /mnt/mes\\040docs rw - smb3 //nas/Mes\\040docs/ rw\n"
      "42 22 0:42 / /srv/export rw - nfs4 stockage:/export/donnees rw\n"
      "43 22 0:43 / /proc rw - proc proc rw\n"
      "ligne tronquée\n");
  f.close();
  std::vector<TypeMontageReseau> montages;
  ASSERT_TRUE(ListerMontagesReseau(montages, chemin));
  ASSERT_EQ(montages.size(), 3u);
  EXPECT_EQ(montages[0].unc, u"\\\\serveur\\partage"_qs);
  EXPECT_EQ(montages[0].pointMontage, u"/mnt/partage"_qs);
  EXPECT_EQ(montages[1].unc, u"\\\\nas\\Mes docs"_qs);
  EXPECT_EQ(montages[1].pointMontage, u"/mnt/mes docs"_qs);
  EXPECT_EQ(montages[2].unc, u"\\\\stockage\\export\\donnees"_qs);

  EXPECT_FALSE(ListerMontagesReseau(montages, dossier.filePath(u"absent"_qs)));
  // The process's own file reads.
  EXPECT_TRUE(ListerMontagesReseau(montages));
}

TEST(VolumesTest, NetworkFormOfAPath) {
  const std::vector<TypeMontageReseau> montages = AnalyserMontagesReseau(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 0:40 / /mnt/partage rw shared:20 - cifs //serveur/partage rw,vers=3.0\n"
      "41 22 0:41 / /mnt/mes\\040docs rw - smb3 //nas/Mes\\040docs/ rw\n"
      "42 22 0:42 / /srv/export rw - nfs4 stockage:/export/donnees rw\n"
      "44 40 0:44 / /mnt/partage/interne rw - nfs autre:/vol rw\n"
      "45 22 8:2 / /home rw - ext4 /dev/sda2 rw\n");
  ASSERT_EQ(montages.size(), 4u);
  const struct {
    const char16_t* chemin;
    const char16_t* attendu;
  } cas[] = {
      {u"/mnt/partage/bases/a.sauv", u"//serveur/partage/bases/a.sauv"},
      {u"/mnt/partage", u"//serveur/partage"},
      {u"/mnt/partage/", u"//serveur/partage/"},
      // The innermost mount holds the path.
      {u"/mnt/partage/interne/x", u"//autre/vol/x"},
      // A mount point is matched on whole names only.
      {u"/mnt/partagebis/x", u"/mnt/partagebis/x"},
      {u"/mnt/mes docs/rapport.pdf", u"//nas/Mes docs/rapport.pdf"},
      {u"/srv/export/un/deux", u"//stockage/export/donnees/un/deux"},
      // Local mounts and paths outside any mount are unchanged.
      {u"/home/moi/a.xml", u"/home/moi/a.xml"},
      {u"/tmp", u"/tmp"},
      {u"", u""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CheminReseau(QString::fromUtf16(c.chemin), montages), QString::fromUtf16(c.attendu))
        << QString::fromUtf16(c.chemin).toStdString();
  // A local path stays as it is over the process's own mounts.
  EXPECT_EQ(CheminReseau(u"/proc/self"_qs), u"/proc/self"_qs);
}

}  // namespace
}  // namespace orvane::plateforme
