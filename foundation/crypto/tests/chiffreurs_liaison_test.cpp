/*
 * Checks the link ciphers against AES-CBC and SHA-384 computed directly with OpenSSL, so that the
 * bytes are fixed independently of the class under test. The default cipher takes its key from the
 * settings with a zero vector; the others derive key and vector from a secret or from a text.
 * Comparisons are made on ciphertext, which depends on both key and vector.
 */
#include "foundation/crypto/chiffreurs_liaison.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace orvane {
namespace {

// AES-CBC with PKCS #7 padding by the library alone.
QByteArray AesCbc(const QByteArray& cle, const QByteArray& vecteur, const QByteArray& clair) {
  // 16 bytes choose AES-128 and other lengths AES-256, so callers must pass 16 or 32.
  const EVP_CIPHER* algorithme = cle.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The padding adds at most one block. For the 50 bytes of kMessage the update writes 48, the
  // final call 16, and 64 remain.
  QByteArray sortie(clair.size() + 16, '\0');
  int n = 0;
  int fin = 0;
  EVP_EncryptInit_ex(ctx, algorithme, nullptr, reinterpret_cast<const unsigned char*>(cle.constData()),
                     reinterpret_cast<const unsigned char*>(vecteur.constData()));
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(sortie.data()), &n,
                    reinterpret_cast<const unsigned char*>(clair.constData()), static_cast<int>(clair.size()));
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(sortie.data()) + n, &fin);
  EVP_CIPHER_CTX_free(ctx);
  sortie.truncate(n + fin);
  return sortie;
}

QByteArray Sha384(const QByteArray& octets) {
  unsigned char d[48];
  unsigned int n = 0;
  // The length returned in n is not needed, since SHA-384 yields 48 bytes.
  EVP_Digest(octets.constData(), static_cast<size_t>(octets.size()), d, &n, EVP_sha384(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(d), 48);
}

// 50 bytes in UTF-8, hence four blocks with the padding: a wrong vector shows in the first, a
// wrong chaining in the following ones.
const QByteArray kMessage("Demande de service : 12 paramètres, 3 résultats.");

TEST(ChiffreursLiaison, ChiffreurParDefautAes128SansVecteur) {
  const QByteArray cle = CleLienParDefautDuProtocole();
  ASSERT_EQ(cle.size(), 16);
  EXPECT_EQ(ReglagesLiaison().CleParDefaut, cle);  // the setting's default is the wire's key
  IPtr<IChiffreur> c = ChiffreurLienParDefaut();
  const QByteArray chiffre = c->Chiffrer(kMessage);
  EXPECT_EQ(chiffre, AesCbc(cle, QByteArray(16, '\0'), kMessage));
  EXPECT_EQ(c->Dechiffrer(chiffre), kMessage);

  // Another key in the settings makes another default cipher.
  const QByteArray autre = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
  // The settings are shared by the whole process, so the old key is put back below. The check in
  // between is an EXPECT, which lets the test go on to that line even when it fails.
  ReglagesLiaison().CleParDefaut = autre;
  EXPECT_EQ(ChiffreurLienParDefaut()->Chiffrer(kMessage), AesCbc(autre, QByteArray(16, '\0'), kMessage));
  ReglagesLiaison().CleParDefaut = cle;
}

TEST(ChiffreursLiaison, DeriveDuSecretParSha384) {
  // An empty secret gives a null cipher and not one with a key that anybody could compute.
  EXPECT_FALSE(ChiffreurLienDepuisSecret(QByteArray()));

  struct Cas {
    const char* nom;
    // The secret made of one zero byte must not be taken for an empty one, so its length has to
    // count and not its text.
    QByteArray secret;
  };
  const Cas cas[] = {
      {"abc", QByteArray("abc")},
      {"un octet nul", QByteArray(1, '\0')},
      {"long", QByteArray(1000, 'z')},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    const QByteArray d = Sha384(k.secret);
    // The 48 bytes of the hash split into 32 for the AES-256 key and 16 for the vector.
    const QByteArray attendu = AesCbc(d.left(32), d.mid(32, 16), kMessage);
    IPtr<IChiffreur> c = ChiffreurLienDepuisSecret(k.secret);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Chiffrer(kMessage), attendu);
    EXPECT_EQ(ChiffreurLienDepuisSecret(k.secret)->Chiffrer(kMessage), attendu);
    EXPECT_EQ(CreerChiffreurAESDepuisSecret(k.secret)->Dechiffrer(attendu), kMessage);
  }
  // SHA-384("abc"): the key and the vector are its two parts, in that order.
  const QByteArray abc = QByteArray::fromHex(
      "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
      "8086072ba1e7cc2358baeca134c825a7");
  EXPECT_EQ(ChiffreurLienDepuisSecret("abc")->Chiffrer(kMessage), AesCbc(abc.left(32), abc.right(16), kMessage));
}

// The text is hashed as UTF-8. The euro sign does not exist in Latin-1, so a conversion through
// that encoding would change the secret and the result.
TEST(ChiffreursLiaison, DepuisTexteUtf8) {
  const QString texte = u"Phrase secrète é€"_qs;
  EXPECT_EQ(CreerChiffreurAESDepuisTexte(texte)->Chiffrer(kMessage),
            CreerChiffreurAESDepuisSecret(texte.toUtf8())->Chiffrer(kMessage));
  EXPECT_NE(CreerChiffreurAESDepuisTexte(u"a"_qs)->Chiffrer(kMessage),
            CreerChiffreurAESDepuisTexte(u"b"_qs)->Chiffrer(kMessage));
}

}  // namespace
}  // namespace orvane
