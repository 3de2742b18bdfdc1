/*
 * Checks the machine's system folder, which holds the registry, certificates, service table and
 * HTTP store apart from the application's data tree. The first test lays out stores as the data
 * tree would hold them and lets one registry open carry them over. The next gives the folder wrong
 * rights, then puts a link in its place, and expects the stores to refuse it. The last checks
 * which paths count as touching it, so that no data folder is made there. Each test works under
 * temporary roots of its own, and refusals are told apart by errno.
 */
#include "platform/dossiers/dossier_systeme.h"

#include "platform/systeme/acl_posix.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/dossiers/registre_sqlite.h"
#include "platform/dossiers/store_http.h"
#include "platform/dossiers/table_services.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace orvane::plateforme {
namespace {

constexpr uint32_t kGroupeEssai = 5252;

// A missing file reads as empty, like an empty one, so a comparison with non-empty content also
// proves that the file exists.
QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The chmod comes last so that the mode is exact whatever the umask. A failed ASSERT leaves this
// helper only; the calling test goes on with its failure recorded.
void Ecrire(const QString& chemin, const QByteArray& octets, mode_t mode) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(octets), octets.size());
  f.close();
  ASSERT_EQ(chmod(QFile::encodeName(chemin).constData(), mode), 0);
}

// What a grant on the data tree left: the group's entry, access and default.
void OuvrirAuGroupe(const QString& chemin, bool dossier) {
  // The entries start from the file's present mode, so the mode must be set first. A POSIX ACL
  // with a named group needs a mask, and stat shows that mask as the group bits: a 0660 file reads
  // 0670 afterwards.
  std::vector<TypeEntreeAclPosix> acl;
  ASSERT_TRUE(AclDuMode(chemin, acl));
  acl.push_back({kAclGroupe, 7, kGroupeEssai});
  acl.push_back({kAclMasque, 7, kAclIdIndefini});
  ASSERT_TRUE(EcrireAclPosix(chemin, false, acl));
  if (dossier) {
    ASSERT_TRUE(EcrireAclPosix(chemin, true, acl));
  }
}

uint32_t Mode(const QString& chemin) {
  TypeAttributsFichier a;
  EXPECT_TRUE(LireAttributs(chemin, false, a)) << chemin.toStdString();
  return a.mode;
}

// ENODATA alone means that there is no ACL; a read that fails for another reason does not count.
// Only folders carry a default ACL, hence the second read for them.
bool SansAcl(const QString& chemin, bool dossier) {
  std::vector<TypeEntreeAclPosix> acl;
  const bool acces = !LireAclPosix(chemin, false, acl) && errno == ENODATA;
  return acces && (!dossier || (!LireAclPosix(chemin, true, acl) && errno == ENODATA));
}

TEST(DossierSysteme, StoresDeLArborescenceDeplacesUneFoisSansRienPerdre) {
  // An installation whose stores lie in the data tree, opened to the
  // console's group by a grant: the first store that the owner of the
  // system folder opens moves them there, narrows their rights, and leaves
  // alone what is not a store of its own.
  test::TRacinesTemporaires racines;
  const QString ancien = DossierDonneesMachine() + u"/Orvane"_qs;
  const QString systeme = DossierSystemeMachine();
  ASSERT_TRUE(QDir().mkpath(ancien + u"/Certificats/MY"_qs));
  // A real registry store, made under other roots.
  {
    // These inner roots are in force for this block only. The path in ancien was computed before
    // them, so the copy goes from the inner roots to the outer ones.
    test::TRacinesTemporaires ailleurs;
    TypeCleRegistre* cle = nullptr;
    ASSERT_TRUE(CreerCleRegistre(TypeRuche::Machine, u"SOFTWARE\\Orvane"_qs, cle));
    // The length is in bytes: the accented letter takes two in UTF-8, so six letters make 7.
    ASSERT_TRUE(EcrireValeurRegistre(cle, u"Valeur"_qs, 1, QByteArray("gardée", 7)));
    ASSERT_TRUE(FermerCleRegistre(cle));
    ASSERT_TRUE(QFile::copy(FichierRuche(TypeRuche::Machine), ancien + u"/registre.sqlite"_qs));
  }
  ASSERT_EQ(chmod(QFile::encodeName(ancien + u"/registre.sqlite"_qs).constData(), 0660), 0);
  Ecrire(ancien + u"/Certificats/MY/ABC.pem"_qs, "certificat", 0664);
  Ecrire(ancien + u"/Certificats/MY/ABC.key"_qs, "cle", 0660);
  Ecrire(ancien + u"/services.sqlite"_qs, "ancienne table", 0664);
  for (const QString& d : {ancien + u"/Certificats"_qs, ancien + u"/Certificats/MY"_qs})
    ASSERT_EQ(chmod(QFile::encodeName(d).constData(), 02770), 0);
  // Grants come after the chmods, since a chmod on a file with an ACL would rewrite its mask.
  for (const char16_t* f : {u"/registre.sqlite", u"/Certificats/MY/ABC.pem", u"/Certificats/MY/ABC.key"})
    OuvrirAuGroupe(ancien + QString::fromUtf16(f), false);
  for (const char16_t* d : {u"/Certificats", u"/Certificats/MY"}) OuvrirAuGroupe(ancien + QString::fromUtf16(d), true);
  // A link at a store's name, and a store that the system folder already holds.
  const QString victime = racines.SousDossier(u"ailleurs"_qs) + u"/victime"_qs;
  Ecrire(victime, "intacte", 0644);
  ASSERT_TRUE(QFile::link(victime, ancien + u"/http.sqlite"_qs));
  ASSERT_EQ(mkdir(QFile::encodeName(systeme).constData(), 0755), 0);
  // The same name now exists on both sides with different contents, which shows whether a move
  // overwrites.
  Ecrire(systeme + u"/services.sqlite"_qs, "table actuelle", 0644);

  TypeCleRegistre* cle = nullptr;
  // This single open must move the certificates too, though only the registry is asked for. The
  // value was written under other roots, so reading it here proves that the moved file is the one
  // opened.
  ASSERT_TRUE(OuvrirCleRegistre(TypeRuche::Machine, u"SOFTWARE\\Orvane"_qs, cle)) << errno;
  uint32_t type = 0;
  QByteArray donnees;
  ASSERT_TRUE(LireValeurRegistre(cle, u"Valeur"_qs, type, donnees, 100));
  EXPECT_EQ(donnees, QByteArray("gardée", 7));
  ASSERT_TRUE(FermerCleRegistre(cle));

  EXPECT_FALSE(QFileInfo::exists(ancien + u"/registre.sqlite"_qs));
  EXPECT_FALSE(QFileInfo::exists(ancien + u"/Certificats"_qs));
  EXPECT_EQ(Lire(systeme + u"/Certificats/MY/ABC.pem"_qs), QByteArray("certificat"));
  EXPECT_EQ(Lire(systeme + u"/Certificats/MY/ABC.key"_qs), QByteArray("cle"));
  struct Attendu {
    const char16_t* chemin;
    uint32_t mode;
    bool dossier;
  };
  // Rights are narrowed by kind: the registry goes from 0660 to 0640, folders from 02770 to 0750,
  // losing setgid, the certificate from 0664 to 0644, and the key from 0660 to 0600, with nothing
  // left for the group.
  for (const Attendu& a : std::vector<Attendu>{{u"/registre.sqlite", 0640, false},
                                               {u"/Certificats", 0750, true},
                                               {u"/Certificats/MY", 0750, true},
                                               {u"/Certificats/MY/ABC.pem", 0644, false},
                                               {u"/Certificats/MY/ABC.key", 0600, false}}) {
    const QString chemin = systeme + QString::fromUtf16(a.chemin);
    SCOPED_TRACE(chemin.toStdString());
    EXPECT_EQ(Mode(chemin), a.mode);
    EXPECT_TRUE(SansAcl(chemin, a.dossier));
    TypeAttributsFichier attributs;
    ASSERT_TRUE(LireAttributs(chemin, false, attributs));
    EXPECT_EQ(attributs.proprietaire, geteuid());
  }
  // Neither followed nor replaced.
  EXPECT_TRUE(QFileInfo(ancien + u"/http.sqlite"_qs).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(systeme + u"/http.sqlite"_qs));
  EXPECT_EQ(Lire(victime), QByteArray("intacte"));
  // With the name already taken in the system folder, both tables stay as they were.
  EXPECT_EQ(Lire(ancien + u"/services.sqlite"_qs), QByteArray("ancienne table"));
  EXPECT_EQ(Lire(systeme + u"/services.sqlite"_qs), QByteArray("table actuelle"));
}

TEST(DossierSysteme, RefuseSIlNEstPasARootSeul) {
  // A system folder that group or others may write, or a link in its
  // place: no store opens there.
  test::TRacinesTemporaires racines;
  const QString systeme = DossierSystemeMachine();
  // Starts from an accepted folder, so that the mode changed below is the only cause of refusal.
  ASSERT_TRUE(PreparerDossierSysteme(true));
  EXPECT_EQ(Mode(systeme), 0755u);
  // Tries three stores against the same folder. errno is cleared before each call, so a value left
  // by the previous one cannot pass for the expected error.
  const auto refuse = [](std::vector<int> erreurs) {
    TypeTableServices* table = nullptr;
    errno = 0;
    EXPECT_FALSE(OuvrirTableServices(false, table));
    EXPECT_NE(std::find(erreurs.begin(), erreurs.end(), errno), erreurs.end()) << errno;
    TypeStoreHttp* store = nullptr;
    errno = 0;
    EXPECT_FALSE(OuvrirStoreHttp(true, store));
    EXPECT_NE(std::find(erreurs.begin(), erreurs.end(), errno), erreurs.end()) << errno;
    TypeCleRegistre* cle = nullptr;
    errno = 0;
    EXPECT_FALSE(CreerCleRegistre(TypeRuche::Machine, u"SOFTWARE\\Orvane"_qs, cle));
    EXPECT_NE(std::find(erreurs.begin(), erreurs.end(), errno), erreurs.end()) << errno;
  };
  // Each mode adds one write bit to 0755: 0775 for the group, 0757 for others.
  for (const mode_t mode : {mode_t{0775}, mode_t{0757}}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(QFile::encodeName(systeme).constData(), mode), 0);
    refuse({EACCES});
  }
  ASSERT_TRUE(QDir(systeme).removeRecursively());
  const QString ailleurs = racines.SousDossier(u"ailleurs"_qs);
  // The target has the accepted mode, so the refusal comes from the link itself.
  ASSERT_EQ(chmod(QFile::encodeName(ailleurs).constData(), 0755), 0);
  ASSERT_TRUE(QFile::link(ailleurs, systeme));
  // On Linux, opening a link with O_NOFOLLOW gives ELOOP, or ENOTDIR when O_DIRECTORY is asked as
  // well.
  refuse({ELOOP, ENOTDIR});
}

TEST(DossierSysteme, JamaisUnDossierDeDonnees) {
  test::TRacinesTemporaires racines;
  const QString systeme = DossierSystemeMachine();
  const QString racine = DossierDonneesMachine();
  struct Cas {
    QString chemin;
    bool touche;
  };
  // A path touches the folder when it is the folder, lies below it or contains it, as the root
  // does. Dot-dot parts are resolved first. The same name deeper in the data tree does not count,
  // nor does a sibling that merely shares the prefix, such as the one ending in 2.
  for (const Cas& c : std::vector<Cas>{{systeme, true},
                                       {systeme + u'/', true},
                                       {systeme + u"/Certificats/MY"_qs, true},
                                       {systeme + u"/../Orvane-systeme/x"_qs, true},
                                       {racine, true},
                                       {u"/"_qs, true},
                                       {racine + u"/Orvane"_qs, false},
                                       {racine + u"/Orvane/Orvane-systeme"_qs, false},
                                       {systeme + u"2"_qs, false}}) {
    SCOPED_TRACE(c.chemin.toStdString());
    EXPECT_EQ(ToucheDossierSysteme(c.chemin), c.touche);
  }
  errno = 0;
  EXPECT_FALSE(CreerDossierDonnees(systeme + u"/donnees"_qs));
  EXPECT_EQ(errno, EACCES);
  // The refusal comes before anything is made, parent folders included.
  EXPECT_FALSE(QFileInfo::exists(systeme));
  EXPECT_TRUE(CreerDossierDonnees(racine + u"/Orvane/donnees"_qs));
}

}  // namespace
}  // namespace orvane::plateforme
