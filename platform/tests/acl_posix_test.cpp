/*
 * Checks the translation of security descriptors into owner and group rights, then the effect of
 * such rights on a real file. The first test is a pure table from SDDL text to two octal digits.
 * The others each get a fresh temporary file and steer the console's group through its environment
 * variable, so they need no particular group on the machine.
 */
#include "platform/systeme/acl_posix.h"

#include "platform/systeme/descripteur_securite.h"
#include "platform/systeme/utilisateur.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace orvane::plateforme {
namespace {

TypeDroitsPosix DroitsDe(const QString& sddl) {
  TypeDroitsPosix droits;
  void* d = nullptr;
  uint32_t taille = 0;
  // EXPECT lets the function go on to its return after a failure, where ASSERT could not be used
  // because it returns a value. The null check then skips the conversion.
  EXPECT_TRUE(SddlEnDescripteur(sddl, 1, d, taille)) << sddl.toStdString();
  if (d) {
    EXPECT_TRUE(DescripteurEnDroitsPosix(d, droits));
  }
  LibererDescripteur(d);
  return droits;
}

TEST(AclPosix, DroitsDesDescripteurs) {
  struct Cas {
    const char* nom;
    QString sddl;
    uint16_t proprietaire;
    uint16_t groupe;
  };
  // Entry order matters: a refusal of GW before GA for everyone leaves the group 7 - 2 = 5, while
  // the same refusal after it changes nothing. An inherit-only entry grants nothing on the object
  // itself, and the owner gets at least 6 in each row.
  const std::vector<Cas> cas = {
      {"tout le monde sauf le reseau", u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs, 7, 7},
      {"liste nulle", u"D:NO_ACCESS_CONTROL"_qs, 7, 7},
      {"ecoute des utilisateurs", u"D:(A;;GX;;;BU)"_qs, 7, 1},
      {"lecture de fichier", u"D:(A;;FR;;;AU)"_qs, 6, 4},
      {"administrateurs seuls", u"D:(A;;GA;;;BA)(A;;GA;;;SY)"_qs, 6, 0},
      {"refus avant autorisation", u"D:(D;;GW;;;WD)(A;;GA;;;WD)"_qs, 7, 5},
      {"autorisation avant refus", u"D:(A;;GA;;;WD)(D;;GW;;;WD)"_qs, 7, 7},
      {"proprietaire seul", u"D:(A;;GA;;;OW)"_qs, 7, 0},
      {"heritage seulement", u"D:(A;OICIIO;GA;;;WD)"_qs, 6, 0},
      {"liste vide", u"D:"_qs, 6, 0},
  };
  for (const Cas& c : cas) {
    const TypeDroitsPosix d = DroitsDe(c.sddl);
    EXPECT_EQ(d.proprietaire, c.proprietaire) << c.nom;
    EXPECT_EQ(d.groupeConsole, c.groupe) << c.nom;
  }
}

class AclPosixFichier : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without its file.
    ASSERT_TRUE(dossier_.isValid());
    chemin_ = dossier_.path() + u"/objet"_qs;
    QFile f(chemin_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The environment belongs to the whole process, so a value left behind would reach later tests.
  void TearDown() override { unsetenv(kVariableGroupeConsole); }

  QTemporaryDir dossier_;
  QString chemin_;
};

TEST_F(AclPosixFichier, JamaisOuvertAuxAutres) {
  // The process's own group stands for the console's.
  setenv(kVariableGroupeConsole, QByteArray::number(getegid()).constData(), 1);
  ASSERT_TRUE(AppliquerDroitsPosix(chemin_, {7, 7}));
  struct stat s {};
  ASSERT_EQ(stat(QFile::encodeName(chemin_).constData(), &s), 0);
  // Rights {7, 7} fill the owner and group digits; the last digit must stay 0.
  EXPECT_EQ(s.st_mode & 0777, 0770u);
  EXPECT_EQ(s.st_gid, getegid());
}

TEST_F(AclPosixFichier, GroupeDonneParUneEntreeQuandIlNePeutEtreProprietaire) {
  // A group the process may not hand its files to (unless it is root, who may).
  const uint32_t autreGroupe = getegid() + 4242;
  // Passed as a number, the group is accepted even if no such group exists.
  setenv(kVariableGroupeConsole, QByteArray::number(autreGroupe).constData(), 1);
  ASSERT_TRUE(AppliquerDroitsPosix(chemin_, {6, 4}));
  struct stat s {};
  ASSERT_EQ(stat(QFile::encodeName(chemin_).constData(), &s), 0);
  // Only the digit for others is checked: with an extended list, the group digit of the mode shows
  // the mask instead.
  EXPECT_EQ(s.st_mode & 07, 0u);
  if (s.st_gid == autreGroupe) return;  // root: the owning group changed
  std::vector<TypeEntreeAclPosix> acl;
  ASSERT_TRUE(LireAclPosix(chemin_, false, acl));
  EXPECT_NE(std::find(acl.begin(), acl.end(), TypeEntreeAclPosix{kAclGroupe, 4, autreGroupe}), acl.end());
}

TEST_F(AclPosixFichier, ListeEcriteEtRelue) {
  std::vector<TypeEntreeAclPosix> lue;
  // Cleared so that the ENODATA below can only come from this read; a new file has no extended
  // list.
  errno = 0;
  EXPECT_FALSE(LireAclPosix(chemin_, false, lue));
  EXPECT_EQ(errno, ENODATA);
  // Deliberately out of order, so that the comparison below also proves the sorting.
  const std::vector<TypeEntreeAclPosix> ecrite = {
      {kAclAutres, 0, kAclIdIndefini},
      {kAclGroupe, 7, 4321},
      {kAclUtilisateurProprietaire, 6, kAclIdIndefini},
      {kAclMasque, 7, kAclIdIndefini},
      {kAclGroupeProprietaire, 4, kAclIdIndefini},
  };
  ASSERT_TRUE(EcrireAclPosix(chemin_, false, ecrite)) << errno;
  ASSERT_TRUE(LireAclPosix(chemin_, false, lue));
  // Sorted by tag as the kernel wants it.
  const std::vector<TypeEntreeAclPosix> attendue = {ecrite[2], ecrite[4], ecrite[1], ecrite[3], ecrite[0]};
  EXPECT_EQ(lue, attendue);
}

}  // namespace
}  // namespace orvane::plateforme
