#include "platform/dossiers_xdg.h"

#include "platform/environnement.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>

namespace orvane::plateforme {
namespace {

TEST(DossiersXdg, RacinesDeplaceesParLEnvironnement) {
  test::TRacinesTemporaires racines;
  const QString r = racines.Racine();
  EXPECT_EQ(DossierConfigurationUtilisateur(), r + u"/config"_qs);
  EXPECT_EQ(DossierDonneesUtilisateur(), r + u"/donnees"_qs);
  EXPECT_EQ(DossierExecutionUtilisateur(), r + u"/execution"_qs);
  EXPECT_EQ(DossierDocumentsUtilisateur(), r + u"/documents"_qs);
  EXPECT_EQ(DossierDonneesMachine(), r + u"/machine"_qs);
  EXPECT_EQ(DossierTemporaire(), r + u"/tmp/"_qs);
}

TEST(DossiersXdg, ValeursParDefaut) {
  test::TRacinesTemporaires racines;
  const QByteArray home = qgetenv("HOME");
  setenv("HOME", racines.Racine().toLocal8Bit().constData(), 1);
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "OV_DONNEES_MACHINE", "TMPDIR"})
    unsetenv(v);
  // A relative value is ignored, as XDG asks.
  setenv("XDG_DATA_HOME", "relatif", 1);
  EXPECT_EQ(DossierConfigurationUtilisateur(), racines.Racine() + u"/.config"_qs);
  EXPECT_EQ(DossierDonneesUtilisateur(), racines.Racine() + u"/.local/share"_qs);
  EXPECT_EQ(DossierDonneesMachine(), u"/var/lib"_qs);
  EXPECT_EQ(DossierTemporaire(), u"/tmp/"_qs);
  EXPECT_EQ(DossierDocumentsUtilisateur(), racines.Racine() + u"/Documents"_qs);
  // The documents folder of the user's user-dirs.dirs.
  racines.SousDossier(u".config"_qs);
  QFile userDirs(racines.Racine() + u"/.config/user-dirs.dirs"_qs);
  ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
  userDirs.write("# xdg\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  userDirs.close();
  EXPECT_EQ(DossierDocumentsUtilisateur(), racines.Racine() + u"/Mes documents"_qs);
  setenv("HOME", home.constData(), 1);
}

TEST(Environnement, DeveloppementDesReferences) {
  setenv("OV_TEST_A", "/opt/a", 1);
  unsetenv("OV_TEST_ABSENTE");
  const std::vector<std::pair<QString, QString>> cas = {
      {u"%OV_TEST_A%/x"_qs, u"/opt/a/x"_qs},
      {u"%OV_TEST_ABSENTE%/x"_qs, u"%OV_TEST_ABSENTE%/x"_qs},
      {u"a%%b"_qs, u"a%%b"_qs},
      {u"100%"_qs, u"100%"_qs},
      {u"%OV_TEST_A%%OV_TEST_A%"_qs, u"/opt/a/opt/a"_qs},
      {u"sans"_qs, u"sans"_qs},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(DevelopperVariablesEnvironnement(texte), attendu) << texte.toStdString();
  unsetenv("OV_TEST_A");
}

}  // namespace
}  // namespace orvane::plateforme
