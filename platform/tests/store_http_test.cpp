/*
 * Exercises a file-backed store of URL reservations and certificate bindings: adding, reading,
 * listing and deleting entries, with errno giving the reason for each refusal. The fixture opens
 * the store for writing under temporary roots before each of its tests and closes it afterwards.
 * Conflicts are judged more broadly than lookups, so a prefix can be refused as a duplicate and
 * still not be found under that spelling. The last test does without the fixture, because it needs
 * a store whose file does not exist yet.
 */
#include "platform/dossiers/store_http.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {
namespace {

class StoreHttp : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OuvrirStoreHttp(true, store_)) << errno; }
  void TearDown() override { FermerStoreHttp(store_); }

  // Builds a binding that the store accepts as long as the address has a port. A host name
  // switches it from the by-address kind to the by-host kind, and the address is filled in either
  // way.
  TypeLiaisonStockee Liaison(const char* adresse, uint16_t famille, const QString& hote = QString()) {
    TypeLiaisonStockee l;
    l.genre = hote.isEmpty() ? kLiaisonAdresse : kLiaisonHote;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(TexteEnAdresseSocket(adresse, famille, l.adresse));
    l.hote = hote;
    l.empreinte = QByteArray(20, '\x11');
    l.appId = QByteArray(16, '\x22');
    return l;
  }

  // Built before SetUp and destroyed after TearDown, so the store is opened and closed while its
  // temporary roots exist.
  test::TRacinesTemporaires racines_;
  TypeStoreHttp* store_ = nullptr;
};

TEST_F(StoreHttp, ReservationsEnConflit) {
  ASSERT_TRUE(AjouterReservationUrl(store_, u"http://+:80/Orvane/"_qs, u"D:(A;;GX;;;BU)"_qs));
  struct Cas {
    const char* nom;
    QString prefixe;
    // The errno expected, or 0 when the reservation is to be accepted.
    int erreur;
  };
  // Rows run in order on one store that already holds the prefix above. Scheme, letter case and
  // the final slash do not tell two reservations apart, while port, host and path do. A missing
  // port counts as 80 for http.
  const std::vector<Cas> cas = {
      {"le même", u"http://+:80/Orvane/"_qs, EEXIST},
      {"sans la barre finale", u"http://+:80/Orvane"_qs, EEXIST},
      {"en https", u"https://+:80/orvane/"_qs, EEXIST},
      {"un autre port", u"http://+:8080/Orvane/"_qs, 0},
      {"un autre hôte", u"http://*:80/Orvane/"_qs, 0},
      {"un autre chemin", u"http://+:80/Autre/"_qs, 0},
      {"port par défaut", u"http://+/Orvane/"_qs, EEXIST},
      {"autre schéma", u"ftp://+:80/"_qs, EINVAL},
      {"sans hôte", u"http://:80/"_qs, EINVAL},
      {"port invalide", u"http://+:70000/"_qs, EINVAL},
      {"caractère de contrôle", u"http://+:81/a\n/"_qs, EINVAL},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Cleared so that a value left by the previous row cannot satisfy the check.
    errno = 0;
    const bool ok = AjouterReservationUrl(store_, c.prefixe, u"D:(A;;GX;;;BU)"_qs);
    EXPECT_EQ(ok, c.erreur == 0);
    if (!ok) {
      EXPECT_EQ(errno, c.erreur);
    }
  }
  errno = 0;
  // Port 82 is still free and the prefix is well formed, so the descriptor alone causes this
  // refusal.
  EXPECT_FALSE(AjouterReservationUrl(store_, u"http://+:82/"_qs, u"D:(Z;;;;;)"_qs));
  EXPECT_EQ(errno, EINVAL);

  std::vector<TypeReservationUrlStockee> liste;
  ASSERT_TRUE(ListerReservationsUrl(store_, liste));
  // The first reservation plus the three accepted rows. Entry 0 was added first and entry 3 last,
  // so the list follows the order of adding.
  ASSERT_EQ(liste.size(), 4u);
  EXPECT_EQ(liste[0].prefixe, u"http://+:80/Orvane/"_qs);
  EXPECT_EQ(liste[3].prefixe, u"http://+:80/Autre/"_qs);

  TypeReservationUrlStockee r;
  ASSERT_TRUE(LireReservationUrl(store_, u"HTTP://+:80/orvane/"_qs, r));
  EXPECT_EQ(r.sddl, u"D:(A;;GX;;;BU)"_qs);
  errno = 0;
  // Reading ignores letter case but not the final slash, unlike the conflict check, which refused
  // this very spelling with EEXIST.
  EXPECT_FALSE(LireReservationUrl(store_, u"http://+:80/Orvane"_qs, r));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(SupprimerReservationUrl(store_, u"http://+:80/Orvane/"_qs));
  errno = 0;
  EXPECT_FALSE(SupprimerReservationUrl(store_, u"http://+:80/Orvane/"_qs));
  EXPECT_EQ(errno, ENOENT);
  // Refused earlier against the http reservation, the https form is accepted now that the other
  // has gone.
  EXPECT_TRUE(AjouterReservationUrl(store_, u"https://+:80/Orvane/"_qs, u"D:(A;;GX;;;BU)"_qs));
}

TEST_F(StoreHttp, LiaisonsParAdresseEtParHote) {
  ASSERT_TRUE(AjouterLiaisonCertificat(store_, Liaison("0.0.0.0:443", kFamilleIPv4)));
  ASSERT_TRUE(AjouterLiaisonCertificat(store_, Liaison("[::]:443", kFamilleIPv6)));
  // Same address and port as the first binding, yet no conflict: a host name makes it a separate
  // key, compared without regard to case.
  ASSERT_TRUE(AjouterLiaisonCertificat(store_, Liaison("0.0.0.0:443", kFamilleIPv4, u"www.exemple.fr"_qs)));
  errno = 0;
  EXPECT_FALSE(AjouterLiaisonCertificat(store_, Liaison("0.0.0.0:443", kFamilleIPv4)));
  EXPECT_EQ(errno, EEXIST);
  errno = 0;
  EXPECT_FALSE(AjouterLiaisonCertificat(store_, Liaison("0.0.0.0:443", kFamilleIPv4, u"WWW.exemple.FR"_qs)));
  EXPECT_EQ(errno, EEXIST);
  // Each of these breaks one rule: the first has port 0, the second a thumbprint of 19 bytes
  // instead of 20.
  TypeLiaisonStockee sansPort = Liaison("0.0.0.0", kFamilleIPv4);
  TypeLiaisonStockee empreinteCourte = Liaison("1.2.3.4:443", kFamilleIPv4);
  empreinteCourte.empreinte.chop(1);
  for (const TypeLiaisonStockee& l : {sansPort, empreinteCourte}) {
    errno = 0;
    EXPECT_FALSE(AjouterLiaisonCertificat(store_, l));
    EXPECT_EQ(errno, EINVAL);
  }

  std::vector<TypeLiaisonStockee> adresses;
  ASSERT_TRUE(ListerLiaisonsCertificats(store_, kLiaisonAdresse, adresses));
  ASSERT_EQ(adresses.size(), 2u);
  EXPECT_EQ(adresses[0].adresse.Famille(), kFamilleIPv4);
  EXPECT_EQ(adresses[0].adresse.Port(), 443);
  EXPECT_EQ(adresses[1].adresse.Famille(), kFamilleIPv6);
  EXPECT_EQ(adresses[0].empreinte, QByteArray(20, '\x11'));
  std::vector<TypeLiaisonStockee> hotes;
  ASSERT_TRUE(ListerLiaisonsCertificats(store_, kLiaisonHote, hotes));
  ASSERT_EQ(hotes.size(), 1u);
  EXPECT_EQ(hotes[0].hote, u"www.exemple.fr"_qs);

  ASSERT_TRUE(SupprimerLiaisonCertificat(store_, Liaison("0.0.0.0:443", kFamilleIPv4)));
  errno = 0;
  EXPECT_FALSE(SupprimerLiaisonCertificat(store_, Liaison("0.0.0.0:443", kFamilleIPv4)));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(ListerLiaisonsCertificats(store_, kLiaisonHote, hotes));
  EXPECT_EQ(hotes.size(), 1u);
}

TEST_F(StoreHttp, EcritureReserveeAuProprietaire) {
  struct stat s;
  ASSERT_EQ(stat(QFile::encodeName(FichierStoreHttp()).constData(), &s), 0);
  // Others may read the store but only its owner may write. The mask 07777 also keeps the set-id
  // and sticky bits, so a stray one would show.
  EXPECT_EQ(s.st_mode & 07777, 0644u);
  TypeStoreHttp* lecture = nullptr;
  // A read-only handle opens while the fixture's writable one is still open. Both additions
  // through it use valid entries, so EACCES comes from the handle's mode.
  ASSERT_TRUE(OuvrirStoreHttp(false, lecture));
  EXPECT_FALSE(StoreHttpEnEcriture(lecture));
  errno = 0;
  EXPECT_FALSE(AjouterReservationUrl(lecture, u"http://+:80/"_qs, u"D:(A;;GX;;;BU)"_qs));
  EXPECT_EQ(errno, EACCES);
  errno = 0;
  EXPECT_FALSE(AjouterLiaisonCertificat(lecture, Liaison("0.0.0.0:443", kFamilleIPv4)));
  EXPECT_EQ(errno, EACCES);
  FermerStoreHttp(lecture);
  if (geteuid() != 0) GTEST_SKIP() << "giving the store to another user needs root";
  // Permission bits do not stop root, so the refusal below has to come from a check of the file's
  // owner.
  ASSERT_EQ(chown(QFile::encodeName(FichierStoreHttp()).constData(), 65534, 65534), 0);
  TypeStoreHttp* ecriture = nullptr;
  errno = 0;
  EXPECT_FALSE(OuvrirStoreHttp(true, ecriture));
  EXPECT_EQ(errno, EACCES);
}

TEST(StoreHttpAbsent, LectureVide) {
  // With the fixture, SetUp would already have opened the store for writing.
  test::TRacinesTemporaires racines;
  TypeStoreHttp* store = nullptr;
  ASSERT_TRUE(OuvrirStoreHttp(false, store));
  std::vector<TypeReservationUrlStockee> reservations;
  EXPECT_TRUE(ListerReservationsUrl(store, reservations));
  EXPECT_TRUE(reservations.empty());
  std::vector<TypeLiaisonStockee> liaisons;
  EXPECT_TRUE(ListerLiaisonsCertificats(store, kLiaisonAdresse, liaisons));
  EXPECT_TRUE(liaisons.empty());
  FermerStoreHttp(store);
  // Checked after closing, so neither the open, the two lists nor the close may have created the
  // file.
  EXPECT_FALSE(QFile::exists(FichierStoreHttp()));
}

}  // namespace
}  // namespace orvane::plateforme
