#include "platform/dossiers/dossiers_xdg.h"

#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/environnement.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/dossiers/registre_sqlite.h"
#include "platform/dossiers/socket_controle.h"
#include "platform/dossiers/store_http.h"
#include "platform/dossiers/table_services.h"
#include "platform/systeme/utilisateur.h"
#include "platform/dossiers/verrous_instances.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
  FixerRacineDonneesMachine(QString());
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

TEST(DossiersXdg, RacineMachineDesEssais) {
  // The root that the process sets for itself wins; the test variable is
  // honoured by a process that does not run as root only.
  test::TRacinesTemporaires racines;
  const QString fixee = racines.SousDossier(u"fixee"_qs);
  FixerRacineDonneesMachine(fixee + u'/');
  EXPECT_EQ(DossierDonneesMachine(), fixee);
  FixerRacineDonneesMachine(QString());
  setenv(kVariableDonneesMachine, "/srv/essai", 1);
  EXPECT_EQ(DossierDonneesMachine(), geteuid() == 0 ? u"/var/lib"_qs : u"/srv/essai"_qs);
}

// The mode and group of a folder, links not followed.
std::pair<uint32_t, uint32_t> ModeEtGroupe(const QString& chemin) {
  TypeAttributsFichier a;
  EXPECT_TRUE(LireAttributs(chemin, false, a)) << chemin.toStdString();
  return {a.mode, a.groupe};
}

TEST(DossiersXdg, DossiersDExecutionDAutrui) {
  // Without XDG_RUNTIME_DIR the runtime folder is shared: a level that
  // another user made first, or opened to others, or a link, refuses the
  // control sockets, their broadcasts and the user's locks.
  struct Cas {
    const char* nom;
    std::function<void(const QString& execution)> preparer;
    std::vector<int> erreurs;
  };
  const std::vector<Cas> cas = {
      {"dossier du fabricant ouvert a tous",
       [](const QString& e) {
         ASSERT_TRUE(QDir().mkpath(e + u"/Orvane"_qs));
         ASSERT_EQ(chmod(QFile::encodeName(e + u"/Orvane"_qs).constData(), 0777), 0);
       },
       {EACCES}},
      {"dossier des instances ouvert a tous",
       [](const QString& e) {
         ASSERT_TRUE(QDir().mkpath(e + u"/Orvane/instances"_qs));
         ASSERT_TRUE(QDir().mkpath(e + u"/Orvane/verrous"_qs));
         ASSERT_EQ(chmod(QFile::encodeName(e + u"/Orvane"_qs).constData(), 0700), 0);
         for (const char16_t* n : {u"/Orvane/instances", u"/Orvane/verrous"})
           ASSERT_EQ(chmod(QFile::encodeName(e + QString::fromUtf16(n)).constData(), 0777), 0);
       },
       {EACCES}},
      {"lien vers un dossier de l'utilisateur",
       [](const QString& e) {
         ASSERT_TRUE(QDir().mkpath(e + u"/ailleurs"_qs));
         ASSERT_EQ(chmod(QFile::encodeName(e + u"/ailleurs"_qs).constData(), 0700), 0);
         ASSERT_TRUE(QFile::link(e + u"/ailleurs"_qs, e + u"/Orvane"_qs));
       },
       {ELOOP, ENOTDIR}},
      {"dossier d'un autre proprietaire",
       [](const QString& e) {
         ASSERT_TRUE(QDir().mkpath(e + u"/Orvane"_qs));
         ASSERT_EQ(chmod(QFile::encodeName(e + u"/Orvane"_qs).constData(), 0700), 0);
         if (geteuid() == 0) {
           ASSERT_EQ(chown(QFile::encodeName(e + u"/Orvane"_qs).constData(), 65534, 65534), 0);
         }
       },
       {geteuid() == 0 ? EACCES : 0}},
  };
  const uint32_t message = EnregistrerMessage(u"essai#autrui"_qs);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.erreurs.front() == 0) continue;  // another owner needs root
    test::TRacinesTemporaires racines;
    c.preparer(DossierExecutionUtilisateur());
    const auto refuse = [&](bool echec) {
      EXPECT_TRUE(echec);
      EXPECT_NE(std::find(c.erreurs.begin(), c.erreurs.end(), errno), c.erreurs.end()) << errno;
    };
    errno = 0;
    const int socket = OuvrirSocketControle();
    refuse(socket < 0);
    if (socket >= 0) FermerSocketControle(socket);
    errno = 0;
    refuse(!DiffuserMessageControle(message, 1, 2));
    errno = 0;
    const int verrou = PrendreVerrouNomme(u"Local\\Essai"_qs);
    refuse(verrou < 0);
    if (verrou >= 0) LibererVerrouNomme(verrou);
  }
  // Made by the user: each level 0700, whatever the umask.
  test::TRacinesTemporaires racines;
  const mode_t masque = umask(0);
  const int socket = OuvrirSocketControle();
  umask(masque);
  ASSERT_GE(socket, 0);
  FermerSocketControle(socket);
  EXPECT_EQ(ModeEtGroupe(DossierExecutionUtilisateur() + u"/Orvane"_qs).first, 0700u);
  EXPECT_EQ(ModeEtGroupe(DossierSocketsControle()).first, 0700u);
}

TEST(DossiersXdg, SecoursSansDossierDExecutionAuNomDeLUtilisateur) {
  // Without XDG_RUNTIME_DIR, what another account made first in the shared
  // temporary folder under the maker's name locks nobody out: the fallback
  // is named after the user id, and checked as the levels below it.
  test::TRacinesTemporaires racines;
  unsetenv("XDG_RUNTIME_DIR");
  const QString temporaire = DossierTemporaire();
  const QString secours = temporaire + u"Orvane-"_qs + QString::number(geteuid());
  EXPECT_EQ(DossierExecutionUtilisateur(), secours);
  // Another account's folder (as root), or anything at the common name.
  QFile occupe(temporaire + u"Orvane"_qs);
  ASSERT_TRUE(occupe.open(QIODevice::WriteOnly));
  occupe.close();
  const int socket = OuvrirSocketControle();
  ASSERT_GE(socket, 0) << errno;
  FermerSocketControle(socket);
  const int verrou = PrendreVerrouNomme(u"Local\\Essai"_qs);
  ASSERT_GE(verrou, 0) << errno;
  LibererVerrouNomme(verrou);
  EXPECT_EQ(ModeEtGroupe(secours).first, 0700u);
  EXPECT_EQ(ModeEtGroupe(secours + u"/Orvane"_qs).first, 0700u);
  // A level below the fallback opened to others, or a link: refused (what
  // holds the fallback's own name is dossier_execution_secours_test.cpp's).
  ASSERT_EQ(chmod(QFile::encodeName(secours + u"/Orvane"_qs).constData(), 0755), 0);
  errno = 0;
  EXPECT_LT(OuvrirSocketControle(), 0);
  EXPECT_EQ(errno, EACCES);
  ASSERT_TRUE(QDir(secours + u"/Orvane"_qs).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(temporaire + u"ailleurs"_qs));
  ASSERT_EQ(chmod(QFile::encodeName(temporaire + u"ailleurs"_qs).constData(), 0700), 0);
  ASSERT_TRUE(QFile::link(temporaire + u"ailleurs"_qs, secours + u"/Orvane"_qs));
  errno = 0;
  EXPECT_LT(PrendreVerrouNomme(u"Local\\Essai"_qs), 0);
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
}

TEST(DossiersXdg, DossiersMachineQuelQueSoitLOrdre) {
  // Whichever store makes the machine's system folder first, and whatever
  // the umask, it gets the console's group and mode 0755; the shared lock
  // folder 03770 (sticky).
  const uint32_t groupe = geteuid() == 0 ? 4242 : static_cast<uint32_t>(getegid());
  setenv(kVariableGroupeConsole, QByteArray::number(groupe).constData(), 1);
  const std::vector<std::pair<const char*, std::function<bool()>>> createurs = {
      {"registre",
       [] {
         TypeCleRegistre* cle = nullptr;
         return CreerCleRegistre(TypeRuche::Machine, u"SOFTWARE\\Orvane"_qs, cle) && FermerCleRegistre(cle);
       }},
      {"table des services",
       [] {
         TypeTableServices* table = nullptr;
         return OuvrirTableServices(true, table) && FermerTableServices(table);
       }},
      {"configuration HTTP",
       [] {
         TypeStoreHttp* store = nullptr;
         return OuvrirStoreHttp(true, store) && FermerStoreHttp(store);
       }},
      {"verrou global",
       [] {
         const int verrou = PrendreVerrouNomme(u"Global\\Essai"_qs);
         return verrou >= 0 && LibererVerrouNomme(verrou);
       }},
  };
  for (const mode_t masque : {mode_t{0077}, mode_t{0}}) {
    for (size_t premier = 0; premier < createurs.size(); ++premier) {
      SCOPED_TRACE(std::string(createurs[premier].first) + " first, umask " + std::to_string(masque));
      test::TRacinesTemporaires racines;
      const mode_t ancien = umask(masque);
      EXPECT_TRUE(createurs[premier].second());
      for (size_t i = 0; i < createurs.size(); ++i) EXPECT_TRUE(createurs[i].second()) << createurs[i].first;
      umask(ancien);
      EXPECT_EQ(ModeEtGroupe(DossierSystemeMachine()), std::make_pair(0755u, groupe));
      EXPECT_EQ(ModeEtGroupe(DossierVerrous(true)), std::make_pair(03770u, groupe));
      // Nothing of them in the application's data tree.
      EXPECT_FALSE(QFileInfo::exists(DossierDonneesMachine() + u"/Orvane"_qs));
    }
  }
  unsetenv(kVariableGroupeConsole);
}

TEST(DossiersXdg, DossierDuFabricantCollant) {
  // The maker's data folder is sticky: no member of the group removes or
  // renames another account's entries there. The folders below it are not,
  // since every account replaces the settings files they hold.
  const uint32_t groupe = geteuid() == 0 ? 4242 : static_cast<uint32_t>(getegid());
  setenv(kVariableGroupeConsole, QByteArray::number(groupe).constData(), 1);
  test::TRacinesTemporaires racines;
  const QString fabricant = DossierDonneesMachine() + u"/Orvane"_qs;
  ASSERT_TRUE(CreerDossierDonnees(fabricant + u'/'));
  ASSERT_TRUE(CreerDossierDonnees(fabricant + u"/VELMO/ADMINSERVEUR"_qs));
  EXPECT_EQ(ModeEtGroupe(fabricant), std::make_pair(03770u, groupe));
  EXPECT_EQ(ModeEtGroupe(fabricant + u"/VELMO/ADMINSERVEUR"_qs), std::make_pair(02770u, groupe));
  unsetenv(kVariableGroupeConsole);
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
  for (const auto& [texte, attendu] : cas)
    EXPECT_EQ(DevelopperVariablesEnvironnement(texte), attendu) << texte.toStdString();
  unsetenv("OV_TEST_A");
}

}  // namespace
}  // namespace orvane::plateforme
