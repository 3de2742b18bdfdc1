#include "platform/systeme/fichiers_systeme.h"

#include "testing/disque_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace orvane::plateforme {
namespace {

TEST(FichiersSysteme, CreationExclusiveEnUneFois) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/nouveau"_qs;
  ASSERT_TRUE(CreerFichierExclusif(chemin, 0600));
  TypeAttributsFichier a;
  ASSERT_TRUE(LireAttributs(chemin, true, a));
  EXPECT_EQ(a.type, TypeEntree::Fichier);
  EXPECT_EQ(a.mode, 0600u);
  errno = 0;
  EXPECT_FALSE(CreerFichierExclusif(chemin, 0600));
  EXPECT_EQ(errno, EEXIST);
  // A link in the way is not followed to create its target.
  const QString lien = dossier.path() + u"/lien"_qs;
  ASSERT_TRUE(QFile::link(dossier.path() + u"/cible"_qs, lien));
  EXPECT_FALSE(CreerFichierExclusif(lien, 0600));
  EXPECT_FALSE(QFile::exists(dossier.path() + u"/cible"_qs));
}

TEST(FichiersSysteme, DateDEcritureAuCentNanosecondes) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/f"_qs;
  ASSERT_TRUE(CreerFichierExclusif(chemin, 0600));
  const uint64_t fileTime = 133'500'000'001'234'567ull;
  ASSERT_TRUE(ModifierDateEcriture(chemin, fileTime));
  TypeAttributsFichier a;
  ASSERT_TRUE(LireAttributs(chemin, true, a));
  EXPECT_EQ(a.fileTimeEcriture, fileTime);
}

// Appenders of two threads: every line whole and present.
TEST(FichiersSysteme, AjoutsConcurrentsSansPerte) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/lignes.txt"_qs;
  constexpr int kLignes = 300;
  auto ecrire = [&](char lettre) {
    const QByteArray ligne = QByteArray(100, lettre) + "\r\n";
    for (int i = 0; i < kLignes; ++i) AjouterAuFichier(chemin, ligne);
  };
  std::thread a(ecrire, 'a'), b(ecrire, 'b');
  a.join();
  b.join();
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lignes = f.readAll().split('\n');
  int na = 0, nb = 0;
  for (const QByteArray& l : lignes) {
    if (l == QByteArray(100, 'a') + '\r') ++na;
    if (l == QByteArray(100, 'b') + '\r') ++nb;
  }
  EXPECT_EQ(na, kLignes);
  EXPECT_EQ(nb, kLignes);
}

// Where an append lands: only in a regular file of the writer that no
// other name reaches, its missing folders made; a link is followed only
// from a folder no other account may write. What a trap points to stays
// as it was.
TEST(FichiersSysteme, AjoutSansSuivreUnPiege) {
  struct Cas {
    const char* nom;
    // Prepares the trap in the folder (ouvert: mode 0777, as a group's tree) and names the file to append to.
    std::function<QString(const QString& ouvert, const QString& cible)> piege;
    int erreur;  // 0: written
  };
  const bool root = geteuid() == 0;
  const std::vector<Cas> cas = {
      {"dossiers manquants", [](const QString& o, const QString&) { return o + u"/a/b/trace.log"_qs; }, 0},
      {"lien final",
       [](const QString& o, const QString& c) {
         EXPECT_TRUE(QFile::link(c, o + u"/trace.log"_qs));
         return o + u"/trace.log"_qs;
       },
       ELOOP},
      {"lien vers un dossier d'un arbre partagé",
       [](const QString& o, const QString& c) {
         EXPECT_TRUE(QFile::link(QFileInfo(c).path(), o + u"/Journaux"_qs));
         return o + u"/Journaux/nouveau.log"_qs;
       },
       ELOOP},
      {"lien dans le dossier d'un membre du groupe",
       [](const QString& o, const QString& c) {
         EXPECT_TRUE(QDir(o).mkdir(u"J"_qs));
         EXPECT_EQ(chmod(QFile::encodeName(o + u"/J"_qs).constData(), 02770), 0);
         EXPECT_TRUE(QFile::link(QFileInfo(c).path(), o + u"/J/T"_qs));
         return o + u"/J/T/nouveau.log"_qs;
       },
       ELOOP},
      {"second nom",
       [](const QString& o, const QString& c) {
         EXPECT_EQ(link(QFile::encodeName(c).constData(), QFile::encodeName(o + u"/dur.log"_qs).constData()), 0);
         return o + u"/dur.log"_qs;
       },
       EACCES},
      {"tube",
       [](const QString& o, const QString&) {
         EXPECT_EQ(mkfifo(QFile::encodeName(o + u"/tube"_qs).constData(), 0600), 0);
         return o + u"/tube"_qs;
       },
       ENXIO},
      {"fichier d'un autre compte",
       [root](const QString& o, const QString&) {
         QFile f(o + u"/autre.log"_qs);
         EXPECT_TRUE(f.open(QIODevice::WriteOnly));
         f.close();
         // A process that is not root cannot give a file away: the owner is then checked by a copy of root's.
         if (root) {
           EXPECT_EQ(chown(QFile::encodeName(f.fileName()).constData(), 65534, 65534), 0);
         }
         return root ? f.fileName() : u"/etc/passwd"_qs;
       },
       EACCES},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QTemporaryDir dossier;
    const QString ouvert = dossier.path() + u"/partage"_qs;
    const QString prive = dossier.path() + u"/prive"_qs;
    ASSERT_TRUE(QDir().mkpath(ouvert) && QDir().mkpath(prive));
    ASSERT_EQ(chmod(QFile::encodeName(ouvert).constData(), 0777), 0);
    const QString cible = prive + u"/precieux"_qs;
    {
      QFile f(cible);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("avant");
    }
    const QString chemin = c.piege(ouvert, cible);
    errno = 0;
    EXPECT_EQ(AjouterAuFichier(chemin, "ligne\r\n"), c.erreur == 0);
    if (c.erreur != 0) {
      EXPECT_TRUE(errno == c.erreur || (c.erreur == ELOOP && errno == ENOTDIR)) << errno;
    }
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "avant");
    EXPECT_EQ(QDir(prive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"precieux"_qs});
    if (c.erreur != 0) continue;
    QFile ecrit(chemin);
    ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly));
    EXPECT_EQ(ecrit.readAll(), "ligne\r\n");
    EXPECT_EQ(QFileInfo(chemin).permissions() & 0x0077, QFileDevice::Permissions());
  }
  // From a folder no one else writes (the writer's own), a link leads on.
  QTemporaryDir dossier;
  ASSERT_TRUE(QDir(dossier.path()).mkdir(u"vrai"_qs));
  ASSERT_TRUE(QFile::link(dossier.path() + u"/vrai"_qs, dossier.path() + u"/raccourci"_qs));
  EXPECT_TRUE(AjouterAuFichier(dossier.path() + u"/raccourci/t.log"_qs, "x"));
  EXPECT_TRUE(QFile::exists(dossier.path() + u"/vrai/t.log"_qs));
}

TEST(FichiersSysteme, EcritureExclusiveRefuseUnSecondOuvreur) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/trace.log"_qs;
  int premier = -1, second = -1;
  ASSERT_TRUE(OuvrirFichierEcritureExclusive(chemin, true, premier));
  errno = 0;
  EXPECT_FALSE(OuvrirFichierEcritureExclusive(chemin, true, second));
  EXPECT_EQ(errno, EWOULDBLOCK);
  QFile f;
  ASSERT_TRUE(f.open(premier, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle));
  f.close();
  EXPECT_TRUE(OuvrirFichierEcritureExclusive(chemin, false, second));
  QFile g;
  g.open(second, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

TEST(FichiersSysteme, ViderDossierSansJamaisSuivreUnLien) {
  QTemporaryDir racine;
  const auto chemin = [&](const char* relatif) { return racine.path() + u'/' + QString::fromUtf8(relatif); };
  const auto fichier = [&](const char* relatif) {
    QFile f(chemin(relatif));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  };
  QDir(racine.path()).mkpath(u"vider/sous/profond"_qs);
  QDir(racine.path()).mkpath(u"cible"_qs);
  fichier("vider/a.txt");
  fichier("vider/sous/profond/f");
  fichier("cible/precieux");
  // The folder given is a link: refused, its target untouched.
  ASSERT_TRUE(QFile::link(chemin("cible"), chemin("lien")));
  errno = 0;
  EXPECT_FALSE(ViderDossier(chemin("lien"), [](const QString&) { return true; }));
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
  EXPECT_FALSE(ViderDossier(chemin("lien") + u'/', [](const QString&) { return true; }));
  EXPECT_TRUE(QFile::exists(chemin("cible/precieux")));

  // A sub-folder swapped for a link to the target once seen as a folder,
  // while the filter is asked about it: the link goes, the target stays.
  std::vector<QString> demandes;
  const bool ok = ViderDossier(chemin("vider") + u'/', [&](const QString& nom) {
    demandes.push_back(nom);
    if (nom == u"sous"_qs) {
      EXPECT_TRUE(QDir(racine.path()).rename(u"vider/sous"_qs, u"ailleurs"_qs));
      EXPECT_TRUE(QFile::link(chemin("cible"), chemin("vider/sous")));
    }
    return true;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(demandes.size(), 2u) << "the top entries only";
  EXPECT_TRUE(QDir(chemin("vider")).isEmpty());
  EXPECT_TRUE(QFile::exists(chemin("cible/precieux")));
  EXPECT_TRUE(QFile::exists(chemin("ailleurs/profond/f")));

  // A read-only folder gives its entries up; the filter keeps what it refuses.
  fichier("vider/garde");
  QDir(racine.path()).mkpath(u"vider/lecture/seule"_qs);
  fichier("vider/lecture/seule/x");
  QFile::setPermissions(chemin("vider/lecture/seule"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(chemin("vider/lecture"), QFileDevice::ExeOwner);
  EXPECT_TRUE(ViderDossier(chemin("vider"), [](const QString& nom) { return nom != u"garde"_qs; }));
  EXPECT_EQ(QDir(chemin("vider")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"garde"_qs});
}

// What a folder holds, names and contents.
std::map<QString, QByteArray> Contenu(const QString& dossier) {
  std::map<QString, QByteArray> contenu;
  for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    QFile f(dossier + u'/' + nom);
    contenu[nom] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
  }
  return contenu;
}

TEST(FichiersSysteme, RemplacementEntierOuRien) {
  const QByteArray ancien = "<r>ancien contenu</r>";
  const QByteArray nouveau(3000, 'n');
  // A save whose bytes do not all reach the disk: false with the system's
  // reason, the old file whole, no temporary file left.
  for (const test::TEchecEcriture& e : test::EchecsEcriture()) {
    SCOPED_TRACE(e.nom);
    test::TEcritureEnEchec echec(e);
    if (!echec.Disponible()) continue;
    const QString chemin = echec.Dossier() + u"/options.xml"_qs;
    ASSERT_TRUE(RemplacerFichier(chemin, ancien, 0644));
    ASSERT_TRUE(echec.Provoquer());
    const std::map<QString, QByteArray> avant = Contenu(echec.Dossier());
    errno = 0;
    EXPECT_FALSE(RemplacerFichier(chemin, nouveau, 0644));
    EXPECT_EQ(errno, e.erreur);
    EXPECT_EQ(Contenu(echec.Dossier()), avant);
  }

  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/cle.pem"_qs;
  // A save killed midway left its temporary file; one still being written
  // holds its lock. The next save removes the first only.
  const QString abandonne = chemin + u".tmp0123456789abcdef"_qs;
  const QString enCours = chemin + u".tmpfedcba9876543210"_qs;
  const QString autre = dossier.path() + u"/autre.pem.tmp0123456789abcdef"_qs;
  for (const QString& f : {abandonne, enCours, autre}) ASSERT_TRUE(CreerFichierExclusif(f, 0600));
  const int verrou = open(QFile::encodeName(enCours).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(verrou, 0);
  ASSERT_EQ(flock(verrou, LOCK_EX), 0);
  // The mode is the one asked for, whatever the umask.
  const mode_t masque = umask(0077);
  EXPECT_TRUE(RemplacerFichier(chemin, nouveau, 0640));
  umask(masque);
  close(verrou);
  EXPECT_FALSE(QFile::exists(abandonne));
  EXPECT_TRUE(QFile::exists(enCours));
  EXPECT_TRUE(QFile::exists(autre));
  TypeAttributsFichier a;
  ASSERT_TRUE(LireAttributs(chemin, false, a));
  EXPECT_EQ(a.mode, 0640u);
  EXPECT_EQ(Contenu(dossier.path())[u"cle.pem"_qs], nouveau);
  // A link in place of the file is replaced, its target left alone.
  const QString cible = dossier.path() + u"/cible"_qs;
  ASSERT_TRUE(CreerFichierExclusif(cible, 0600));
  const QString lien = dossier.path() + u"/lien.pem"_qs;
  ASSERT_TRUE(QFile::link(cible, lien));
  EXPECT_TRUE(RemplacerFichier(lien, "x", 0600));
  EXPECT_FALSE(QFileInfo(lien).isSymLink());
  EXPECT_EQ(QFileInfo(cible).size(), 0);
}

TEST(FichiersSysteme, LectureBorneeDUnFichierRegulier) {
  // What the program reads from a shared place: a regular file, no final
  // link unless the caller named one, the size checked before reading. A
  // FIFO never blocks, a device is never read, a sparse giant never loaded.
  QTemporaryDir dossier;
  const QString d = dossier.path();
  const auto ecrire = [](const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(octets), octets.size());
  };
  ecrire(d + u"/petit"_qs, "0123456789");
  ecrire(d + u"/limite"_qs, QByteArray(64, 'x'));
  ASSERT_TRUE(QFile::link(d + u"/petit"_qs, d + u"/lien-petit"_qs));
  ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, d + u"/lien-zero"_qs));
  ASSERT_EQ(mkfifo(QFile::encodeName(d + u"/tube"_qs).constData(), 0600), 0);
  {
    QFile creux(d + u"/creux"_qs);
    ASSERT_TRUE(creux.open(QIODevice::WriteOnly));
    ASSERT_TRUE(creux.resize(qint64{1} << 30));
  }
  QDir().mkpath(d + u"/dossier"_qs);
  struct Cas {
    const char* nom;
    const char16_t* fichier;
    bool suivreLien;
    int erreur;  // 0: read
  };
  const std::vector<Cas> cas = {
      {"fichier", u"/petit", false, 0},
      {"taille exacte", u"/limite", false, 0},
      {"lien non nomme", u"/lien-petit", false, ELOOP},
      {"lien nomme", u"/lien-petit", true, 0},
      {"lien vers /dev/zero", u"/lien-zero", false, ELOOP},
      {"lien nomme vers /dev/zero", u"/lien-zero", true, EINVAL},
      {"/dev/zero", u"", true, EINVAL},
      {"FIFO", u"/tube", true, EINVAL},
      {"creux de 1 Gio", u"/creux", true, EFBIG},
      {"dossier", u"/dossier", true, EISDIR},
      {"absent", u"/absent", false, ENOENT},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString chemin = *c.fichier ? d + QString::fromUtf16(c.fichier) : u"/dev/zero"_qs;
    QByteArray octets = "reste";
    errno = 0;
    const bool lu = LireFichierRegulier(chemin, 64, c.suivreLien, octets);
    EXPECT_EQ(lu, c.erreur == 0);
    if (c.erreur != 0) {
      EXPECT_EQ(errno, c.erreur);
      EXPECT_TRUE(octets.isEmpty());
    }
  }
  QByteArray octets;
  ASSERT_TRUE(LireFichierRegulier(d + u"/limite"_qs, 64, false, octets));
  EXPECT_EQ(octets, QByteArray(64, 'x'));
  errno = 0;
  EXPECT_FALSE(LireFichierRegulier(d + u"/limite"_qs, 63, false, octets));
  EXPECT_EQ(errno, EFBIG);
  // A file that grows past the cap after its size was checked: read no further.
  int brut = -1;
  ASSERT_TRUE(OuvrirFichierRegulier(d + u"/petit"_qs, false, brut));
  ecrire(d + u"/petit"_qs, QByteArray(100, 'y'));
  errno = 0;
  EXPECT_FALSE(LireDescripteurBorne(brut, 64, octets));
  EXPECT_EQ(errno, EFBIG);
  close(brut);
  // The settings' shared reading refuses them too.
  for (const char16_t* nom : {u"/lien-petit", u"/tube", u"/lien-zero"}) {
    errno = 0;
    EXPECT_FALSE(OuvrirFichierLectureSansEcriture(d + QString::fromUtf16(nom), brut));
    EXPECT_TRUE(errno == ELOOP || errno == EINVAL) << errno;
  }
}

TEST(FichiersSysteme, ListeSansPointsEtLiensCommeEntrees) {
  QTemporaryDir dossier;
  ASSERT_TRUE(CreerDossier(dossier.path() + u"/sous"_qs, 0700));
  ASSERT_TRUE(CreerFichierExclusif(dossier.path() + u"/f"_qs, 0600));
  ASSERT_TRUE(QFile::link(dossier.path() + u"/sous"_qs, dossier.path() + u"/lien"_qs));
  std::vector<TypeEntreeDossier> entrees;
  ASSERT_TRUE(ListerDossier(dossier.path(), entrees));
  ASSERT_EQ(entrees.size(), 3u);
  for (const TypeEntreeDossier& e : entrees) {
    if (e.nom == u"sous") {
      EXPECT_EQ(e.type, TypeEntree::Dossier);
    }
    if (e.nom == u"f") {
      EXPECT_EQ(e.type, TypeEntree::Fichier);
    }
    if (e.nom == u"lien") {
      EXPECT_EQ(e.type, TypeEntree::Lien);
    }
  }
}

}  // namespace
}  // namespace orvane::plateforme
