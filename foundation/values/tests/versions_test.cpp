/*
 * Checks TypeVersion, a list of unsigned 32-bit numbers, through its text form, its order, its two
 * byte encodings and its lookup inside program files. The encoding tests write a version and read
 * it back, so writer and reader must change together. The file tests take
 * plateforme::VersionIntegree as the reference and need the running test program to carry a
 * version block; they write their other inputs to a temporary folder.
 */
#include "foundation/base/exceptions.h"
#include "foundation/values/versions.h"
#include "platform/systeme/version_fichier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace orvane {
namespace {

using Numeros = std::vector<uint32_t>;

// Takes int because values such as 0x81 cannot be listed directly as char where char is signed.
QByteArray Octets(std::initializer_list<int> valeurs) {
  QByteArray octets;
  for (int v : valeurs) octets.append(static_cast<char>(v));
  return octets;
}

TEST(Version, EnChaine) {
  const TypeVersion v{10, 0, 3, 129};
  EXPECT_EQ(v.EnChaine(u"."_qs, 0), u"10.0.3.129"_qs);
  // The second argument is the index of the first number to print: 2 skips 10 and 0. An index at
  // the end gives an empty text, and a negative one counts as 0.
  EXPECT_EQ(v.EnChaine(u"."_qs, 2), u"3.129"_qs);
  EXPECT_EQ(v.EnChaine(u"."_qs, 4), QString());
  EXPECT_EQ(v.EnChaine(u" - "_qs, -3), u"10 - 0 - 3 - 129"_qs);
  EXPECT_EQ(TypeVersion{}.EnChaine(u"."_qs, 0), QString());
  EXPECT_EQ(TypeVersion{4294967295u}.EnChaine(u"."_qs), u"4294967295"_qs);
}

TEST(Version, Lecture) {
  struct Cas {
    const char* nom;
    QString texte;
    bool reussite;
    Numeros numeros;
  };
  // Each run of digits is a number and anything else only separates, so a text without digits
  // succeeds with an empty version. A run of ten digits or more fails, even when it is all zeros;
  // nine digits always fit in 32 bits, since 999999999 is below 4294967295.
  const std::vector<Cas> cas = {
      {"points", u"4.5.10"_qs, true, {4, 5, 10}},
      {"virgules", u"1,2,3"_qs, true, {1, 2, 3}},
      {"barres et blancs", u"1 / 2 / 3"_qs, true, {1, 2, 3}},
      {"zéros en tête", u"v007.01"_qs, true, {7, 1}},
      {"neuf chiffres", u"999999999.2"_qs, true, {999999999, 2}},
      {"dix chiffres", u"1234567890.2"_qs, false, {}},
      {"onze chiffres", u"12345678901.2"_qs, false, {}},
      {"dix chiffres en dernier", u"1.0000000000"_qs, false, {}},
      {"vide", QString(), true, {}},
      {"sans chiffre", u"version ?"_qs, true, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Filled beforehand to show that the old numbers are dropped, on failure as well as on
    // success.
    TypeVersion v{9, 9};
    EXPECT_EQ(TypeVersion::TryDepuisChaine(c.texte, v), c.reussite);
    EXPECT_EQ(v.Numeros, c.numeros);
  }
}

TEST(Version, Ordre) {
  struct Cas {
    const char* nom;
    TypeVersion gauche;
    TypeVersion droite;
    int32_t attendu;
  };
  // The first differing number decides, so {2} comes after {1, 99, 99}. When one version is the
  // beginning of the other, the shorter comes first: missing numbers do not count as zeros, and
  // {1, 2} differs from {1, 2, 0}.
  const std::vector<Cas> cas = {
      {"préfixe d'abord", {1, 2}, {1, 2, 0}, -1},
      {"préfixe plus long", {1, 2, 0}, {1, 2, 0, 0}, -1},
      {"nombres et non texte", {1, 10}, {1, 9}, 1},
      {"premier nombre décide", {2}, {1, 99, 99}, 1},
      {"vide d'abord", {}, {0}, -1},
      {"vides égaux", {}, {}, 0},
      {"non signés", {0x80000000u}, {1}, 1},
      {"égales", {10, 0, 3, 129}, {10, 0, 3, 129}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TypeVersion::Comparer(c.gauche, c.droite), c.attendu);
    // Swapping the sides must flip the sign, and the operators below must agree with Comparer.
    EXPECT_EQ(TypeVersion::Comparer(c.droite, c.gauche), -c.attendu);
    EXPECT_EQ(c.gauche == c.droite, c.attendu == 0);
    EXPECT_EQ(c.gauche != c.droite, c.attendu != 0);
    EXPECT_EQ(c.gauche < c.droite, c.attendu < 0);
    EXPECT_EQ(c.gauche > c.droite, c.attendu > 0);
  }
}

TEST(Version, CreationCoupeeOuEtendue) {
  const TypeVersion v{10, 0, 3, 129};
  // The second argument is the length wanted: longer versions are cut, shorter ones are padded
  // with zeros, and zero or less gives an empty version.
  EXPECT_EQ(TypeVersion(v, 2).Numeros, (Numeros{10, 0}));
  EXPECT_EQ(TypeVersion(TypeVersion{10, 0}, 4).Numeros, (Numeros{10, 0, 0, 0}));
  EXPECT_EQ(TypeVersion(v, 0).Numeros, Numeros{});
  EXPECT_EQ(TypeVersion(v, -1).Numeros, Numeros{});
  EXPECT_EQ(v.VersionMajeure(), 10u);
  EXPECT_EQ(TypeVersion{}.VersionMajeure(), 0u);
}

TEST(Version, VersionMarquee) {
  // Marked means exactly four numbers with the last at least 128; a fifth number or a missing one
  // rules it out.
  EXPECT_TRUE((TypeVersion{1, 0, 0, 128}).EstVersionMarquee());
  EXPECT_FALSE((TypeVersion{1, 0, 0, 127}).EstVersionMarquee());
  EXPECT_FALSE((TypeVersion{1, 0, 0, 200, 0}).EstVersionMarquee());
  EXPECT_FALSE((TypeVersion{1, 0, 128}).EstVersionMarquee());
}

TEST(Version, FormeOctets) {
  struct Cas {
    const char* nom;
    TypeVersion version;
    QByteArray octets;
  };
  // The short form uses one byte per number. A first byte of 255 announces the long form, with
  // four bytes per number, highest byte first. A version that starts with 255 must therefore use
  // the long form although its numbers fit in a byte, and {1, 256} needs it because 256 does not
  // fit.
  const std::vector<Cas> cas = {
      {"vide", {}, QByteArray()},
      {"courte", {10, 0, 3, 129}, Octets({0x0A, 0x00, 0x03, 0x81})},
      {"courte aux limites", {254, 255}, Octets({0xFE, 0xFF})},
      {"premier à 255", {255, 1}, Octets({0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 1})},
      {"premier à 255 et zéro", {255, 0}, Octets({0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0})},
      {"second au-delà de 255", {1, 256}, Octets({0xFF, 0, 0, 0, 1, 0, 0, 1, 0})},
      {"grand nombre", {0x01020304u}, Octets({0xFF, 1, 2, 3, 4})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.version.EnOctets(), c.octets);
    EXPECT_EQ(TypeVersion::DepuisOctets(c.octets), c.version);
  }
  // the single marker byte: the long form with no number
  EXPECT_EQ(TypeVersion::DepuisOctets(Octets({0xFF})), TypeVersion{});
  // After the marker the length must be a multiple of four; these two have three and five bytes.
  for (const QByteArray& malformee : {Octets({0xFF, 0, 0, 1}), Octets({0xFF, 0, 0, 0, 1, 2})}) {
    try {
      TypeVersion::DepuisOctets(malformee);
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      // Checks the exact class, since the handler would also catch a derived one.
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), u"Numéros de version invalides."_qs);
    }
  }
}

TEST(Version, FormeSerialiseeBinaire) {
  QByteArray octets;
  // Both calls append to the same buffer. Each version is a 32-bit count followed by its numbers,
  // all lowest byte first, the reverse of the long form of EnOctets.
  TypeVersion{10, 4}.SerialiserBinaire(octets);
  TypeVersion{}.SerialiserBinaire(octets);
  EXPECT_EQ(octets, Octets({2, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
  qsizetype position = 0;
  EXPECT_EQ(TypeVersion::DeserialiserBinaire(octets, position), (TypeVersion{10, 4}));
  // The position moves past what was read, 4 bytes of count plus 2 times 4, so the next call
  // starts on the second version.
  EXPECT_EQ(position, 12);
  EXPECT_EQ(TypeVersion::DeserialiserBinaire(octets, position), TypeVersion{});
  EXPECT_EQ(position, octets.size());
  // truncated, and a count larger than what is left: no allocation, a read error
  position = 0;
  // The count of 2 promises eight bytes and only six are left after it.
  EXPECT_THROW(TypeVersion::DeserialiserBinaire(octets.first(10), position), EReadError);
  position = 0;
  EXPECT_THROW(TypeVersion::DeserialiserBinaire(Octets({0xFF, 0xFF, 0xFF, 0x7F}), position), EReadError);
  position = 0;
  // This count is above the largest signed 32-bit value and is refused as out of range, while the
  // one before it is in range but has no data behind it.
  EXPECT_THROW(TypeVersion::DeserialiserBinaire(Octets({0xFF, 0xFF, 0xFF, 0xFF}), position), ERangeError);
}

TEST(Version, VersionDeFichierIntegreeALaConstruction) {
  uint32_t integree[4];
  plateforme::VersionIntegree(integree);
  const TypeVersion attendue{integree[0], integree[1], integree[2], integree[3]};
  EXPECT_EQ(TypeVersion::VersionProgramme(), attendue);
  EXPECT_EQ(TypeVersion::VersionDeFichier(QCoreApplication::applicationFilePath()), attendue);
  // The address of a function in this program stands for the module to look up.
  EXPECT_EQ(TypeVersion::VersionDeModule(reinterpret_cast<const void*>(&TypeVersion::VersionProgramme)), attendue);
}

TEST(Version, FichierSansVersion) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString sansBloc = dossier.filePath(u"donnees.bin"_qs);
  {
    QFile f(sansBloc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 3 MiB of filler makes the search cross several pieces before it gives up. The enclosing
    // braces close the file, so its content is written out before it is read.
    f.write(QByteArray(3 << 20, 'x'));
  }
  const QString absent = dossier.filePath(u"absent"_qs);
  struct Cas {
    const char* nom;
    QString chemin;
    QString attendu;
  };
  // The second line of each message is the system's text and number for the error: on Linux 61 is
  // ENODATA, for a readable file without a block, and 2 is ENOENT.
  const std::vector<Cas> cas = {
      {"sans bloc", sansBloc,
       u"Impossible de lire les informations de version du fichier "_qs + sansBloc +
           u"\r\nAucune donnée disponible (61)"_qs},
      {"absent", absent,
       u"Impossible de lire les informations de version du fichier "_qs + absent +
           u"\r\nAucun fichier ou dossier de ce nom (2)"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      TypeVersion::VersionDeFichier(c.chemin);
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.attendu);
    }
  }
}

TEST(Version, BlocAChevalSurDeuxMorceaux) {
  // a block that straddles the 1 MiB pieces of the reading is found whole
  uint32_t integree[4];
  plateforme::VersionIntegree(integree);
  QFile programme(QCoreApplication::applicationFilePath());
  ASSERT_TRUE(programme.open(QIODevice::ReadOnly));
  const QByteArray contenu = programme.readAll();
  // the mark, built here from its bytes plus one so that this program holds it only in its block
  const volatile unsigned char decalee[] = {0x80, 'P', 'W', 'W', 'F', 'S', 'T', 'J',
                                            'P',  'O', 'G', 'J', 'D', 'I', 2,   1};
  QByteArray marque;
  // The array is volatile, so the subtraction happens at run time. Otherwise the compiler could
  // store the finished mark as a constant, and indexOf might find that copy instead of the real
  // block.
  for (const unsigned char o : decalee) marque.append(static_cast<char>(o - 1));
  const qsizetype position = contenu.indexOf(marque);
  ASSERT_GE(position, 0);
  // The mark takes 16 bytes, and the 16 that follow have the size of four 32-bit numbers.
  const QByteArray bloc = contenu.mid(position, 32);
  QTemporaryDir dossier;
  // Three ways to cross the boundary at 1048576 bytes: 20 bytes before it, the mark and 4 more
  // bytes fit in the first piece; 5 before, the mark itself is split 5 and 11; 16 before, the mark
  // ends exactly on the boundary.
  for (const qsizetype avant : {(qsizetype{1} << 20) - 20, (qsizetype{1} << 20) - 5, (qsizetype{1} << 20) - 16}) {
    const QString chemin = dossier.filePath(QString::number(avant));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(avant, '\0') + bloc + QByteArray(100, '\0'));
    // Closing writes out the buffered bytes; VersionDeFichier opens the path on its own and would
    // otherwise see an incomplete file.
    f.close();
    EXPECT_EQ(TypeVersion::VersionDeFichier(chemin), (TypeVersion{integree[0], integree[1], integree[2], integree[3]}))
        << avant;
  }
}

}  // namespace
}  // namespace orvane
