/*
 * Checks the Windows security descriptors built from text, and the granting of rights to the
 * console's group through POSIX ACLs on a real folder tree. The descriptor tests read back sizes,
 * flags and the DACL, or the error for a refused text. The grant tests share a fixture that builds
 * a small tree and names a test group through an environment variable, which must be set before a
 * grant runs. They then read the ACLs back to see what the walk changed and what it left alone.
 */
#include "foundation/systeme/droits_windows.h"

#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/acl_posix.h"
#include "platform/systeme/descripteur_securite.h"
#include "platform/systeme/utilisateur.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace orvane {
namespace {

using plateforme::TypeEntreeAclPosix;

TEST(DroitsWindows, ListeNulleDeQuaranteOctets) {
  IPtr<IDroitsWindows> d = CreerDroitsWindows(u"D:NO_ACCESS_CONTROL"_qs, true);
  EXPECT_EQ(d->GetTailleDescripteur(), 40u);
  TypeAttributsSecurite* a = d->GetAttributsSecurite();
  EXPECT_EQ(a->nLength, 24u);
  // Inheritance asked for is stored as -1, not 1; the next test shows 0 when it is not asked for.
  EXPECT_EQ(a->bInheritHandle, -1);
  EXPECT_EQ(a->lpSecurityDescriptor, d->GetDescripteurSecurite());
  bool presente = false;
  // Starts as a non-null address, so the null found below proves that the call wrote it.
  const void* dacl = &presente;
  ASSERT_TRUE(plateforme::LireDaclDescripteur(d->GetDescripteurSecurite(), presente, dacl));
  // Present but null is a state of its own: on Windows such a DACL grants everyone full access,
  // while an empty one grants nothing.
  EXPECT_TRUE(presente);
  EXPECT_EQ(dacl, nullptr);
  // Everybody's rights go to the console's group, never to other users.
  plateforme::TypeDroitsPosix droits;
  ASSERT_TRUE(plateforme::DescripteurEnDroitsPosix(d->GetDescripteurSecurite(), droits));
  EXPECT_EQ(droits.groupeConsole, 7);
}

TEST(DroitsWindows, TexteConvertiOuRefuse) {
  IPtr<IDroitsWindows> d = CreerDroitsWindows(u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs, false);
  EXPECT_EQ(d->GetAttributsSecurite()->bInheritHandle, 0);
  // A 20-byte descriptor header, an 8-byte ACL header, then two entries of 8 bytes plus a 12-byte
  // SID each: 68 bytes in total.
  EXPECT_EQ(d->GetTailleDescripteur(), 20u + 8u + 2 * (8u + 12u));
  // 0x16 is 22, the value of EINVAL on Linux, so the code and the system text name the same error.
  const QString attendu = u"Le descripteur de sécurité n'a pas pu être créé [0x00000016] : "_qs + TexteSysteme(EINVAL);
  // A keyword in lower case, an entry cut short and plain prose are refused with the same message.
  for (const QString& sddl : {u"d:no_access_control"_qs, u"D:(A;;GA;;;"_qs, u"n'importe quoi"_qs}) {
    try {
      CreerDroitsWindows(sddl, false);
      ADD_FAILURE() << sddl.toStdString();
    } catch (const Exception& e) {
      // The catch would also take a derived class; the name check requires the base class itself.
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), attendu);
    }
  }
}

class DonnerDroits : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier_.isValid());
    // A group of its own, so that the entries are the test's.
    groupe_ = getegid() + 5151;
    // The variable belongs to the whole process, so TearDown removes it again; otherwise later
    // tests would still grant to this group.
    setenv(plateforme::kVariableGroupeConsole, QByteArray::number(groupe_).constData(), 1);
    racine_ = dossier_.path() + u"/partage"_qs;
    ASSERT_TRUE(QDir().mkpath(racine_ + u"/sous"_qs));
    QFile f(racine_ + u"/sous/f.dat"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  void TearDown() override { unsetenv(plateforme::kVariableGroupeConsole); }

  // Counts the entries instead of answering yes or no, so that a duplicate shows. An ACL that
  // can't be read also gives 0, and permissions keeps its earlier value when nothing matches. With
  // parDefaut the default ACL is read, the one that new children of a folder inherit.
  int EntreesDuGroupe(const QString& chemin, bool parDefaut, uint16_t* permissions = nullptr) {
    std::vector<TypeEntreeAclPosix> acl;
    if (!plateforme::LireAclPosix(chemin, parDefaut, acl)) return 0;
    int n = 0;
    for (const TypeEntreeAclPosix& e : acl)
      if (e.etiquette == plateforme::kAclGroupe && e.id == groupe_) {
        ++n;
        if (permissions) *permissions = e.permissions;
      }
    return n;
  }
  // The status change time moves when an ACL or a mode is written, which the modification time
  // does not show.
  timespec Changement(const QString& chemin) {
    struct stat s {};
    stat(QFile::encodeName(chemin).constData(), &s);
    return s.st_ctim;
  }

  QTemporaryDir dossier_;
  QString racine_;
  uint32_t groupe_ = 0;
};

TEST_F(DonnerDroits, ControleTotalHeriteEtAppliqueAuContenu) {
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, false), 0);
  uint16_t p = 0;
  EXPECT_EQ(EntreesDuGroupe(racine_, false, &p), 1);
  EXPECT_EQ(p, 7);
  // The default entry on the folders is what passes the rights on to files created later.
  EXPECT_EQ(EntreesDuGroupe(racine_, true), 1);
  EXPECT_EQ(EntreesDuGroupe(racine_ + u"/sous"_qs, true), 1);
  EXPECT_EQ(EntreesDuGroupe(racine_ + u"/sous/f.dat"_qs, false, &p), 1);
  // The file gets read and write without execute, 6 where the folder has 7.
  EXPECT_EQ(p, 6);
  // Nothing is opened to other users.
  struct stat s {};
  stat(QFile::encodeName(racine_).constData(), &s);
  // 02 is the write bit for other users.
  EXPECT_EQ(s.st_mode & 02, 0u);
}

TEST_F(DonnerDroits, DejaAccordeLaisseIntactSaufForce) {
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, false), 0);
  const timespec avant = Changement(racine_);
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, false), 0);
  const timespec apres = Changement(racine_);
  // An unchanged time means that the second call wrote nothing to the folder, not merely that it
  // wrote the same entries.
  EXPECT_TRUE(avant.tv_sec == apres.tv_sec && avant.tv_nsec == apres.tv_nsec);
  // Forced: written again, the entry still single.
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, true), 0);
  EXPECT_EQ(EntreesDuGroupe(racine_, false), 1);
  EXPECT_EQ(EntreesDuGroupe(racine_, true), 1);
}

TEST_F(DonnerDroits, EntreePartielleFusionnee) {
  // An entry for the group that grants less: merged into full control.
  std::vector<TypeEntreeAclPosix> acl;
  // Starts from the entries that the mode bits stand for, since a valid ACL must hold the owner,
  // group and other entries.
  ASSERT_TRUE(plateforme::AclDuMode(racine_, acl));
  // 5 is read and execute. After the grant there must be one entry with 7, not a second one beside
  // it.
  acl.push_back({plateforme::kAclGroupe, 5, groupe_});
  // POSIX requires a mask as soon as an ACL names a group; without it the ACL would be rejected.
  acl.push_back({plateforme::kAclMasque, 7, plateforme::kAclIdIndefini});
  ASSERT_TRUE(plateforme::EcrireAclPosix(racine_, false, acl));
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, false), 0);
  uint16_t p = 0;
  EXPECT_EQ(EntreesDuGroupe(racine_, false, &p), 1);
  EXPECT_EQ(p, 7);
}

TEST_F(DonnerDroits, LiensNonSuivisEtAbsent) {
  const QString dehors = dossier_.path() + u"/dehors"_qs;
  ASSERT_TRUE(QDir().mkpath(dehors));
  // The link lies inside the granted tree and its target outside, so following it would give
  // dehors an entry.
  ASSERT_TRUE(QFile::link(dehors, racine_ + u"/lien"_qs));
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, false), 0);
  EXPECT_EQ(EntreesDuGroupe(dehors, false), 0);
  // A missing root is reported as an errno value in the result, not by an exception.
  EXPECT_EQ(DonnerDroitsUtilisateursSurObjet(dossier_.path() + u"/absent"_qs, false), ENOENT);
}

TEST_F(DonnerDroits, LienSubstitueEnCoursDeRouteSansEffetAuDehors) {
  // While the grant runs, a folder it is walking is moved away and a link
  // to another tree takes its name: the walk goes on in the folder it
  // opened, and nothing outside gets an entry for the group.
  const QString dehors = dossier_.path() + u"/dehors"_qs;
  ASSERT_TRUE(QDir().mkpath(dehors + u"/profond"_qs));
  // The same names are created in both trees, so a walk that went back to full paths after the
  // swap would find files outside to change.
  const QStringList noms = {u"a.dat"_qs, u"b.dat"_qs, u"c.dat"_qs, u"d.dat"_qs};
  for (const QString& nom : noms) {
    for (const QString& d : {racine_ + u"/sous"_qs, dehors}) {
      QFile f(d + u'/' + nom);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  const QString sous = racine_ + u"/sous"_qs;
  bool substitue = false;
  const int32_t code = DonnerDroitsUtilisateursSurObjet(racine_, false, [&](const QString& chemin) {
    // Swaps once, at the first path reported below sous, when the walk is already inside that
    // folder.
    if (substitue || !chemin.startsWith(sous + u'/')) return;
    substitue = true;
    // The rename must come first, because the link takes the name that it frees.
    ASSERT_TRUE(QDir().rename(sous, racine_ + u"/deplace"_qs));
    ASSERT_TRUE(QFile::link(dehors, sous));
  });
  ASSERT_EQ(code, 0);
  // An ASSERT inside the callback leaves the callback alone, and the swap might not have been
  // reached; without this check the test could pass with no swap.
  ASSERT_TRUE(substitue);
  for (const QString& chemin : QDir(dehors).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    EXPECT_EQ(EntreesDuGroupe(dehors + u'/' + chemin, false), 0) << chemin.toStdString();
  }
  EXPECT_EQ(EntreesDuGroupe(dehors, false), 0);
  EXPECT_EQ(EntreesDuGroupe(dehors, true), 0);
  // The folder moved away was walked whole.
  for (const QString& nom : noms) {
    EXPECT_EQ(EntreesDuGroupe(racine_ + u"/deplace/"_qs + nom, false), 1) << nom.toStdString();
  }
}

TEST_F(DonnerDroits, SeulsFichiersEtDossiers) {
  // A FIFO in the tree is left as it is (and never opened).
  const QString fifo = racine_ + u"/tube"_qs;
  // Opening a FIFO normally blocks until another process opens its other end, so a walk that
  // opened it could hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_EQ(DonnerDroitsUtilisateursSurObjet(racine_, false), 0);
  EXPECT_EQ(EntreesDuGroupe(fifo, false), 0);
  // Shows that the walk still handled the ordinary file with the FIFO present.
  EXPECT_EQ(EntreesDuGroupe(racine_ + u"/sous/f.dat"_qs, false), 1);
}

}  // namespace
}  // namespace orvane
