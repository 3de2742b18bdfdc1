/*
 * Checks the digest functions against known hash values, then their treatment of text, streams,
 * output sizes and hexadecimal forms. The table test goes through a helper that sizes its own
 * buffer, while the refusal tests pass wrong sizes or bad text and compare the resulting exception
 * message. Stream tests share a fixture that writes a 40000-byte file, and a spying file class
 * shows how that file is read.
 */
#include "foundation/crypto/empreintes.h"

#include "foundation/text/echappements.h"
#include "testing/exceptions_essai.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::MessageDe;

// Takes the buffer size from LongueurEmpreinte, because the calculation refuses an output of any
// other size.
QString Empreinte(TypeAlgorithmeCrypto algorithme, const QByteArray& donnees) {
  QByteArray sortie(LongueurEmpreinte(algorithme), '\0');
  CalculerEmpreinteOctets(algorithme, donnees, sortie.data(), static_cast<int32_t>(sortie.size()));
  return OctetsEnHexa(sortie);
}

// FIPS 180 and RFC 1321 examples.
TEST(Empreintes, VecteursPublies) {
  // These 56 bytes leave no room in a 64-byte block for the 0x80 marker and the 8-byte length (56
  // + 1 + 8 = 65), so SHA-1 and SHA-256 must pad into a second block.
  const QByteArray long448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const struct {
    const char* nom;
    TypeAlgorithmeCrypto algorithme;
    int32_t longueur;
    QByteArray donnees;
    const char* attendu;
  } cas[] = {
      {"MD5 vide", BCRYPT_MD5_ALG_HANDLE, 16, "", "D41D8CD98F00B204E9800998ECF8427E"},
      {"MD5 abc", BCRYPT_MD5_ALG_HANDLE, 16, "abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"MD5 alphabet", BCRYPT_MD5_ALG_HANDLE, 16, "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"SHA-1 vide", BCRYPT_SHA1_ALG_HANDLE, 20, "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"SHA-1 abc", BCRYPT_SHA1_ALG_HANDLE, 20, "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"SHA-1 448 bits", BCRYPT_SHA1_ALG_HANDLE, 20, long448, "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {"SHA-256 vide", BCRYPT_SHA256_ALG_HANDLE, 32, "",
       "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {"SHA-256 abc", BCRYPT_SHA256_ALG_HANDLE, 32, "abc",
       "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {"SHA-256 448 bits", BCRYPT_SHA256_ALG_HANDLE, 32, long448,
       "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {"SHA-384 vide", BCRYPT_SHA384_ALG_HANDLE, 48, "",
       "38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B"},
      {"SHA-384 abc", BCRYPT_SHA384_ALG_HANDLE, 48, "abc",
       "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7"},
  };
  for (const auto& c : cas) {
    // Compared with a literal because the helper itself relies on this length.
    EXPECT_EQ(LongueurEmpreinte(c.algorithme), c.longueur) << c.nom;
    EXPECT_EQ(Empreinte(c.algorithme, c.donnees), QString::fromLatin1(c.attendu)) << c.nom;
  }
  EXPECT_EQ(EmpreinteMd5EnHexa(EmpreinteMd5("abc", 3)), u"900150983CD24FB0D6963F7D28E17F72"_qs);
  EXPECT_EQ(EmpreinteSha256EnHexa(EmpreinteSha256DeOctets("abc")),
            u"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"_qs);
}

TEST(Empreintes, UnTexteEstHacheEnUtf8SansMarque) {
  // Accented letters take two bytes in UTF-8, so hashing UTF-16 or Latin-1 bytes would give
  // another digest.
  const QString texte = u"Élève à l'école"_qs;
  EXPECT_EQ(EmpreinteSha256DeChaine(texte), EmpreinteSha256DeOctets(texte.toUtf8()));
  EXPECT_EQ(EmpreinteMd5DeChaine(u"abc"_qs), EmpreinteMd5("abc", 3));
  // Empty text must match the digest of zero bytes; a byte order mark would add EF BB BF to the
  // input.
  EXPECT_EQ(EmpreinteSha256EnHexa(EmpreinteSha256DeChaine(u""_qs)),
            u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"_qs);
}

// The size must match exactly: 20 is too short for SHA-256, and 32 is refused for MD5 and SHA-1
// even though the 64-byte array has room for it.
TEST(Empreintes, TailleDeSortieIncorrecte) {
  const QString attendu = u"La valeur de hachage n'a pas la taille attendue"_qs;
  uint8_t sortie[64] = {};
  EXPECT_EQ(MessageDe([&] { CalculerEmpreinte(BCRYPT_SHA256_ALG_HANDLE, "abc", 3, sortie, 20); }), attendu);
  // The SHA-256 digest of "abc" starts with BA, so a zero here shows that the array was left
  // alone.
  EXPECT_EQ(sortie[0], 0) << "nothing hashed";
  EXPECT_EQ(MessageDe([&] { CalculerEmpreinte(BCRYPT_MD5_ALG_HANDLE, "abc", 3, sortie, 32); }), attendu);
  QBuffer memoire;
  memoire.open(QIODevice::ReadOnly);
  EXPECT_EQ(MessageDe([&] { CalculerEmpreinteFlux(BCRYPT_SHA1_ALG_HANDLE, memoire, sortie, 32); }), attendu);
  // The message gives the rejected handle in hexadecimal, without a prefix.
  EXPECT_EQ(MessageDe([&] { CalculerEmpreinte(BCRYPT_AES_CBC_ALG_HANDLE, "abc", 3, sortie, 16); }),
            u"Le pseudo-handle cryptographique 1a1 n'est pas géré sur ce système"_qs);
}

// A file that records the size of every read and may fail one of them.
class FichierEspion : public QFile {
 public:
  using QFile::QFile;
  // Holds the sizes requested, not the byte counts returned.
  std::vector<qint64> lectures;
  // Zero-based index of the read to fail; -1 matches no read.
  int echecALaLecture = -1;

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    // A failed read is not recorded, so the count stays put and further reads fail too.
    if (static_cast<int>(lectures.size()) == echecALaLecture) return -1;
    lectures.push_back(taille);
    return QFile::readData(donnees, taille);
  }
};

class EmpreintesFlux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.isValid());
    contenu.resize(40000);
    // The shifted term changes every 128 bytes, so the data does not simply repeat every 256. Byte
    // 0 is 0 and byte 16384 is 0x80, which makes the first two chunks differ.
    for (int i = 0; i < contenu.size(); ++i) contenu[i] = static_cast<char>((i * 31) ^ (i >> 7));
    // Being local, the file is flushed and closed when SetUp returns, before a test reopens it.
    QFile f(chemin());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(contenu), contenu.size());
  }
  QString chemin() const { return dossier.filePath(u"donnees.bin"_qs); }

  // Each test gets its own fixture, hence its own directory, removed on destruction.
  QTemporaryDir dossier;
  QByteArray contenu;
};

TEST_F(EmpreintesFlux, FichierHacheDepuisLeDebutParMorceaux) {
  FichierEspion f(chemin());
  // Without Unbuffered, QIODevice could request its own buffer sizes and the recorded reads would
  // not reflect the hashing code.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  ASSERT_TRUE(f.seek(123));
  const TypeEmpreinteSha256 e = EmpreinteSha256DeFlux(f);
  // 16384 + 16384 + 7232 = 40000: the last request is cut to what remains, and no extra read
  // probes for the end.
  EXPECT_EQ(f.lectures, (std::vector<qint64>{16384, 16384, 7232}));
  EXPECT_EQ(f.pos(), 123);
  EXPECT_EQ(e, EmpreinteSha256DeOctets(contenu));

  QBuffer memoire(&contenu);
  ASSERT_TRUE(memoire.open(QIODevice::ReadOnly));
  ASSERT_TRUE(memoire.seek(500));
  EXPECT_EQ(EmpreinteSha256DeFlux(memoire), e);
  EXPECT_EQ(memoire.pos(), 500);
  // The file is still at 123 after the first pass, so this also proves that a second pass rewinds.
  EXPECT_EQ(EmpreinteMd5DeFlux(f), EmpreinteMd5(contenu.constData(), contenu.size()));
}

TEST_F(EmpreintesFlux, EchecDeLectureRemetLaPosition) {
  FichierEspion f(chemin());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  ASSERT_TRUE(f.seek(77));
  // The first chunk succeeds and the second fails, so the position has already moved when the
  // error is raised.
  f.echecALaLecture = 1;
  EXPECT_EQ(MessageDe([&] { EmpreinteSha256DeFlux(f); }), u"Erreur de lecture du flux"_qs);
  EXPECT_EQ(f.pos(), 77);
}

TEST(Empreintes, FormesHexadecimales) {
  const TypeEmpreinteSha256 e = EmpreinteSha256DeChaine(u"abc"_qs);
  const QString hexa = EmpreinteSha256EnHexa(e);
  EXPECT_EQ(hexa.size(), 64);
  EXPECT_EQ(EmpreinteSha256DepuisHexa(hexa), e);
  EXPECT_TRUE(EmpreintesSha256Egales(e, EmpreinteSha256DepuisHexa(hexa)));
  EXPECT_FALSE(EmpreintesSha256Differentes(e, EmpreinteSha256DepuisHexa(hexa)));
  EXPECT_TRUE(EmpreintesSha256Differentes(e, EmpreinteSha256DeChaine(u"abd"_qs)));

  TypeEmpreinteSha1 s;
  CalculerEmpreinteTexte(BCRYPT_SHA1_ALG_HANDLE, u"abc"_qs, s.Valeur.data(), 20);
  EXPECT_EQ(EmpreinteSha1EnHexa(s), u"A9993E364706816ABA3E25717850C26C9CD0D89D"_qs);
  EXPECT_TRUE(EmpreinteSha1DepuisHexa(EmpreinteSha1EnHexa(s)) == s);
  TypeEmpreinteSha1 autre = s;
  // Flips one bit of the last byte, which a comparison stopping early would miss.
  autre.Valeur[19] ^= 1;
  EXPECT_FALSE(autre == s);

  const QString incorrecte = u"Valeur héxadécimale incorrecte"_qs;
  // Each entry has one defect. The 62-character text is still a whole number of bytes, and the one
  // ending in G keeps the right length, so only its character can be refused.
  const struct {
    const char* nom;
    QString texte;
  } refus[] = {
      {"minuscules", hexa.toLower()},
      {"trop court", hexa.left(62)},
      {"trop long", hexa + u"00"_qs},
      {"caractere", hexa.left(63) + u"G"_qs},
  };
  for (const auto& r : refus) {
    EXPECT_EQ(MessageDe([&] { EmpreinteSha256DepuisHexa(r.texte); }), incorrecte) << r.nom;
    // The message alone does not prove the type, so the call is repeated. Only EConvertError
    // reaches continue; another exception, or none, falls through to the failure below.
    try {
      EmpreinteSha256DepuisHexa(r.texte);
    } catch (const EConvertError&) {
      continue;
    } catch (...) {
    }
    ADD_FAILURE() << r.nom << ": not EConvertError";
  }
  // Forty characters is the right length for SHA-1, leaving lower case as the only reason to
  // refuse.
  EXPECT_EQ(MessageDe([&] { EmpreinteSha1DepuisHexa(hexa.left(40).toLower()); }), incorrecte);
}

}  // namespace
}  // namespace orvane
