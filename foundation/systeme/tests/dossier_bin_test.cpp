/*
 * Checks how the program's bin folder is found, how volumes are queried and how process memory is
 * measured. The split of an executable's path is pure text and is tested in both path forms from a
 * table. The other tests ask the running system, so they compare two answers or a growth instead
 * of fixed values.
 */
#include "foundation/systeme/dossier_bin.h"

#include "foundation/systeme/memoire.h"
#include "foundation/systeme/partition.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <vector>

namespace orvane {
namespace {

TEST(DossierBin, NiveauxDePlateformeDansLesDeuxFormes) {
  struct Cas {
    const char* nom;
    TypeFormeChemin forme;
    QString fichier;
    TypeNomEtPlateformeDossierBin attendu;
  };
  // The two levels above the file are taken off when they lie under bin:
  // C:\Prog\bin\Release\win64\Admin.exe gives C:\Prog\bin\, win64 and Release. Without bin, or
  // with win64 in the POSIX form, the file's own folder is returned and the other two fields stay
  // empty.
  const std::vector<Cas> cas = {
      {"W niveau",
       TypeFormeChemin::Windows,
       u"C:\\Prog\\bin\\Release\\win64\\Admin.exe"_qs,
       {u"C:\\Prog\\bin\\"_qs, u"win64"_qs, u"Release"_qs}},
      {"W bin direct", TypeFormeChemin::Windows, u"C:\\Prog\\bin\\Admin.exe"_qs, {u"C:\\Prog\\bin\\"_qs, {}, {}}},
      {"W niveau sans bin",
       TypeFormeChemin::Windows,
       u"C:\\Prog\\Release\\win64\\Admin.exe"_qs,
       {u"C:\\Prog\\Release\\win64\\"_qs, {}, {}}},
      {"P niveau",
       TypeFormeChemin::Posix,
       u"/opt/orvane/bin/Debug/linux64/admin"_qs,
       {u"/opt/orvane/bin/"_qs, u"linux64"_qs, u"Debug"_qs}},
      {"P bin direct", TypeFormeChemin::Posix, u"/opt/orvane/bin/admin"_qs, {u"/opt/orvane/bin/"_qs, {}, {}}},
      {"P niveau windows ignore",
       TypeFormeChemin::Posix,
       u"/opt/bin/Release/win64/admin"_qs,
       {u"/opt/bin/Release/win64/"_qs, {}, {}}},
  };
  for (const Cas& c : cas) {
    const TypeNomEtPlateformeDossierBin r = DecomposerDossierBin(c.fichier, c.forme);
    EXPECT_EQ(r.Nom, c.attendu.Nom) << c.nom;
    EXPECT_EQ(r.Plateforme, c.attendu.Plateforme) << c.nom;
    EXPECT_EQ(r.Configuration, c.attendu.Configuration) << c.nom;
  }
}

TEST(DossierBin, ProgrammeCourant) {
  // Qt returns this path without a closing separator, and needs a live application object to know
  // it.
  const QString dossier = QCoreApplication::applicationDirPath() + u'/';
  EXPECT_EQ(DossierExecutable(true), dossier);
  // Linked statically: the code's module is the program.
  EXPECT_EQ(DossierExecutable(false), dossier);
  EXPECT_EQ(DossierBinPlateforme(u"Collations"_qs, true), dossier + u"Collations/"_qs);
}

TEST(Volumes, DisqueLocalEtAbsent) {
  QTemporaryDir dossier;
  EXPECT_FALSE(TOvPartition::EstDisqueDistant(QString()));
  EXPECT_EQ(TOvPartition::GetVolumeInformation(QString()), 0u);
  // A path that does not exist counts as remote, whereas the empty path above does not.
  EXPECT_TRUE(TOvPartition::EstDisqueDistant(u"/chemin/qui/n/existe/pas"_qs));
  EXPECT_EQ(TOvPartition::GetVolumeInformation(u"Z:\\"_qs), 0u);
  // The same volume gives the same serial number, whatever the path on it.
  if (!TOvPartition::EstDisqueDistant(dossier.path())) {
    // The added "/." spells the same folder differently, so the two serial numbers must agree.
    EXPECT_EQ(TOvPartition::GetVolumeInformation(dossier.path()),
              TOvPartition::GetVolumeInformation(dossier.path() + u"/."_qs));
  }
}

TEST(Memoire, OctetsPrivesCroissent) {
  const uint64_t avant = TMemory::ProcessMemory();
  EXPECT_GT(avant, 0u);
  // Filling the block with ones writes to its pages, so they become memory of the process and not
  // just reserved addresses. The test asks for 32 MiB of growth out of 64, which leaves room for
  // memory released or reused meanwhile.
  std::vector<char> bloc(64 << 20, 1);
  EXPECT_GT(TMemory::ProcessMemory(), avant + (32u << 20));
  // Reading the block after the measurement keeps its contents needed until then.
  EXPECT_EQ(bloc[12345], 1);
}

}  // namespace
}  // namespace orvane
