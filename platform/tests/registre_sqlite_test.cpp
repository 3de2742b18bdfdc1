/*
 * Exercises a registry of keys and typed values kept in SQLite files, one store for the user and
 * one for the machine. A key is created or opened into a pointer, used to read, write or remove
 * values or to list subkeys, then closed. Lookups ignore case, and failures are told through
 * errno, which the tests clear first where they check it. The fixture's temporary roots hold the
 * stores, so each test starts without any. The last test has two threads write to the same key at
 * once.
 */
#include "platform/dossiers/registre_sqlite.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <thread>

namespace orvane::plateforme {
namespace {

// Gives the stored form of a string: its UTF-16 bytes followed by a two-byte zero. For "été" that
// is 3 * 2 + 2 = 8 bytes.
QByteArray Texte(const QString& t) {
  QByteArray b(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
  b.append(2, '\0');
  return b;
}

class RegistreSqlite : public testing::Test {
 protected:
  test::TRacinesTemporaires racines_;
};

TEST_F(RegistreSqlite, ClesEtNomsSansEgardALaCasse) {
  TypeCleRegistre* cle = nullptr;
  ASSERT_TRUE(CreerCleRegistre(TypeRuche::Utilisateur, u"Software\\Orvane\\Test"_qs, cle));
  ASSERT_TRUE(EcrireValeurRegistre(cle, u"Nom"_qs, kRegSz, Texte(u"été"_qs)));
  ASSERT_TRUE(FermerCleRegistre(cle));

  // The parents were created, and the same key answers in another case.
  ASSERT_TRUE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"SOFTWARE\\orvane"_qs, cle));
  ASSERT_TRUE(FermerCleRegistre(cle));
  ASSERT_TRUE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"software\\ORVANE\\test"_qs, cle));
  uint32_t type = 0;
  QByteArray donnees;
  ASSERT_TRUE(LireValeurRegistre(cle, u"NOM"_qs, type, donnees, 1000));
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(donnees, Texte(u"été"_qs));
  errno = 0;
  EXPECT_FALSE(LireValeurRegistre(cle, u"Autre"_qs, type, donnees, 1000));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  // The value takes 8 bytes with its terminator, so a limit of 7 is one short and gives EOVERFLOW
  // rather than cut data.
  EXPECT_FALSE(LireValeurRegistre(cle, u"Nom"_qs, type, donnees, 7));
  EXPECT_EQ(errno, EOVERFLOW);
  ASSERT_TRUE(FermerCleRegistre(cle));
}

// Subkeys: direct ones only, as created, in the order of their folded names;
// a value removed once is gone, and removing it again says so.
TEST_F(RegistreSqlite, SousClesEtSuppressionDeValeurs) {
  // Zeta is never created by itself, only as the parent of Fond, and must still be listed.
  // ProfilsVoisins begins with the same letters as Profils without being under it, so a plain
  // prefix match would let it in.
  for (const QString& chemin :
       {u"Profils\\b"_qs, u"Profils\\Zeta\\Fond"_qs, u"Profils\\Alpha"_qs, u"ProfilsVoisins\\X"_qs}) {
    TypeCleRegistre* cle = nullptr;
    ASSERT_TRUE(CreerCleRegistre(TypeRuche::Utilisateur, chemin, cle));
    FermerCleRegistre(cle);
  }
  TypeCleRegistre* cle = nullptr;
  ASSERT_TRUE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"PROFILS"_qs, cle));
  QStringList noms;
  ASSERT_TRUE(SousClesRegistre(cle, noms));
  // Folded, the order is alpha, b, zeta; comparing the names as spelled would put "Zeta" before
  // "b". Fond is one level too deep to appear.
  EXPECT_EQ(noms, (QStringList{u"Alpha"_qs, u"b"_qs, u"Zeta"_qs}));

  // The length is given because these are raw bytes, not text ending in a zero.
  ASSERT_TRUE(EcrireValeurRegistre(cle, u"Jeton"_qs, kRegBinary, QByteArray("\x01\x02", 2)));
  EXPECT_TRUE(SupprimerValeurRegistre(cle, u"JETON"_qs));
  uint32_t type = 0;
  QByteArray donnees;
  EXPECT_FALSE(LireValeurRegistre(cle, u"Jeton"_qs, type, donnees, 100));
  errno = 0;
  EXPECT_FALSE(SupprimerValeurRegistre(cle, u"Jeton"_qs));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(FermerCleRegistre(cle));

  ASSERT_TRUE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"Profils\\Alpha"_qs, cle));
  ASSERT_TRUE(SousClesRegistre(cle, noms));
  // noms still held the three names of the previous listing, so the call must replace the list and
  // not add to it.
  EXPECT_TRUE(noms.isEmpty());
  ASSERT_TRUE(FermerCleRegistre(cle));
}

TEST_F(RegistreSqlite, CleAbsente) {
  TypeCleRegistre* cle = nullptr;
  // No store yet, then a store without that key.
  errno = 0;
  EXPECT_FALSE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"Software\\Absente"_qs, cle));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(CreerCleRegistre(TypeRuche::Utilisateur, u"Software\\Presente"_qs, cle));
  FermerCleRegistre(cle);
  errno = 0;
  EXPECT_FALSE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"Software\\Absente"_qs, cle));
  EXPECT_EQ(errno, ENOENT);
  // The machine's store is another store.
  errno = 0;
  EXPECT_FALSE(OuvrirCleRegistre(TypeRuche::Machine, u"Software\\Presente"_qs, cle));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(RegistreSqlite, MagasinsSousLesRacinesEtFermesAuxAutres) {
  for (TypeRuche ruche : {TypeRuche::Utilisateur, TypeRuche::Machine}) {
    TypeCleRegistre* cle = nullptr;
    // Creating a key is what brings the store's file into being, so that its mode can be read
    // below.
    ASSERT_TRUE(CreerCleRegistre(ruche, u"Software"_qs, cle));
    FermerCleRegistre(cle);
    const QString fichier = FichierRuche(ruche);
    EXPECT_TRUE(fichier.startsWith(racines_.Racine())) << fichier.toStdString();
    struct stat s {};
    ASSERT_EQ(stat(QFile::encodeName(fichier).constData(), &s), 0);
    // Both stores must give no right at all to other users; the user's store is held to the
    // stricter 0600, while the group bits of the machine's are left unchecked.
    EXPECT_EQ(s.st_mode & 07, 0u) << fichier.toStdString();
    if (ruche == TypeRuche::Utilisateur) {
      EXPECT_EQ(s.st_mode & 0777, 0600u);
    }
  }
}

// Two writers with their own connections write at the same time: every value lands.
TEST_F(RegistreSqlite, DeuxEcrivainsSimultanesNePerdentRien) {
  // Being constexpr, it can be read inside the lambda without a capture.
  constexpr int kValeurs = 60;
  // Reports through ok instead of test assertions. The calls stand to the left of &&, so they
  // still run after a failure, and one failure keeps ok false to the end. The key is opened and
  // closed again at each pass, which makes the two writers meet on opening and closing as well as
  // on writing.
  auto ecrire = [](int ecrivain, bool* ok) {
    *ok = true;
    for (int i = 0; i < kValeurs; ++i) {
      TypeCleRegistre* cle = nullptr;
      if (!CreerCleRegistre(TypeRuche::Utilisateur, u"Software\\Orvane\\Partage"_qs, cle)) {
        *ok = false;
        return;
      }
      // Names run from 1-0 to 1-59 and 2-0 to 2-59, so the writers never overwrite each other and
      // a missing value means a lost write.
      const QString nom = QString::number(ecrivain) + u'-' + QString::number(i);
      *ok = EcrireValeurRegistre(cle, nom, kRegSz, Texte(nom)) && *ok;
      *ok = FermerCleRegistre(cle) && *ok;
    }
  };
  bool ok1 = false, ok2 = false;
  std::thread t1(ecrire, 1, &ok1), t2(ecrire, 2, &ok2);
  t1.join();
  t2.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
  TypeCleRegistre* cle = nullptr;
  ASSERT_TRUE(OuvrirCleRegistre(TypeRuche::Utilisateur, u"Software\\Orvane\\Partage"_qs, cle));
  int trouvees = 0;
  for (int ecrivain : {1, 2})
    for (int i = 0; i < kValeurs; ++i) {
      const QString nom = QString::number(ecrivain) + u'-' + QString::number(i);
      uint32_t type = 0;
      QByteArray donnees;
      // Each value holds its own name, so one stored under the wrong name is not counted either.
      if (LireValeurRegistre(cle, nom, type, donnees, 1000) && donnees == Texte(nom)) ++trouvees;
    }
  FermerCleRegistre(cle);
  EXPECT_EQ(trouvees, 2 * kValeurs);
}

}  // namespace
}  // namespace orvane::plateforme
