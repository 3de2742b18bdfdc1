/*
 * Tests RSA encryption with PKCS #1 v1.5 padding on raw integer keys, using OpenSSL as the
 * reference. One generated key is shared by the fixture's tests: Complet builds a cipher with both
 * exponents, Public one without the private exponent, and Bibliotheque runs the same key through
 * OpenSSL, padded or raw. Raw mode lets the tests encipher malformed blocks and look at the
 * padding itself. Further tests compare the two deciphering paths, check the modular
 * exponentiation directly, and try keys that are unusable or too small.
 */
#include "foundation/crypto/chiffreur_rsa.h"

#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/crypto/grands_entiers.h"
#include "testing/grands_entiers_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

using test::CleRsa;
using test::GenererCleRsa;
using test::MessageDe;

// Lets unique_ptr free the context on each way out of Bibliotheque, including the early return on
// failure.
struct LibererCtxCle {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using CtxCle = std::unique_ptr<EVP_PKEY_CTX, LibererCtxCle>;

// A 2048-bit key made by the library for the whole suite (never stored).
class ChiffreurRsa : public ::testing::Test {
 protected:
  // Key length in 32-bit words: 64 words make 2048 bits, and k is the same length in bytes, 64 * 4
  // = 256.
  static constexpr int32_t n = 64;
  static constexpr int k = 256;

  static void SetUpTestSuite() { cle_ = new CleRsa(GenererCleRsa(n)); }
  static void TearDownTestSuite() {
    // Wipes the private exponent's words while the vector still owns them; after the delete the
    // memory could no longer be reached.
    OPENSSL_cleanse(cle_->privee.data(), cle_->privee.size() * sizeof(uint32_t));
    delete cle_;
    cle_ = nullptr;
  }

  static IPtr<IChiffreur> Complet() {
    return CreerChiffreurRsa(cle_->publique.data(), cle_->privee.data(), cle_->module.data(), n);
  }
  static IPtr<IChiffreur> Public() { return CreerChiffreurRsa(cle_->publique.data(), nullptr, cle_->module.data(), n); }

  // The library's operation on the key: padding PKCS #1 v1.5 or none.
  static QByteArray Bibliotheque(bool chiffrer, const QByteArray& entree, int rembourrage) {
    CtxCle ctx(EVP_PKEY_CTX_new(cle_->cle.get(), nullptr));
    EXPECT_EQ(chiffrer ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get()), 1);
    EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), rembourrage), 1);
    size_t taille = k;
    QByteArray sortie(k, '\0');
    const auto* e = reinterpret_cast<const unsigned char*>(entree.constData());
    auto* s = reinterpret_cast<unsigned char*>(sortie.data());
    const int r = chiffrer ? EVP_PKEY_encrypt(ctx.get(), s, &taille, e, static_cast<size_t>(entree.size()))
                           : EVP_PKEY_decrypt(ctx.get(), s, &taille, e, static_cast<size_t>(entree.size()));
    // Failure gives an empty array, so tests that need a whole block check its size against k
    // before using it.
    if (r != 1) return QByteArray();
    sortie.truncate(static_cast<qsizetype>(taille));
    return sortie;
  }

  static CleRsa* cle_;
};

CleRsa* ChiffreurRsa::cle_ = nullptr;

// The padding takes at least 11 bytes: 0x00, the type 0x02, 8 random bytes and a 0x00 separator.
// With k = 256 that leaves 245 bytes of data, and 246 is the first length refused.
TEST_F(ChiffreurRsa, TailleLimiteDesDonnees) {
  IPtr<IChiffreur> rsa = Public();
  EXPECT_EQ(rsa->Chiffrer(QByteArray(245, 'a')).size(), k);
  EXPECT_EQ(rsa->Chiffrer(QByteArray()).size(), k);
  for (int longueur : {246, 256, 300}) {
    try {
      rsa->Chiffrer(QByteArray(longueur, 'a'));
      ADD_FAILURE() << longueur;
    } catch (const EExceptionChiffrement&) {
      // This handler comes first so that the specialised class fails the test instead of being
      // judged by its message alone in the next one.
      ADD_FAILURE() << "general exception class expected";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Donnée à chiffrer trop grande"_qs) << longueur;
    }
  }
}

TEST_F(ChiffreurRsa, RembourrageAleatoire) {
  IPtr<IChiffreur> rsa = Complet();
  const QByteArray clair = "clef AES de seize";
  const QByteArray a = rsa->Chiffrer(clair);
  const QByteArray b = rsa->Chiffrer(clair);
  // Fresh random padding makes two encryptions of one text differ, yet both must open to the same
  // text.
  EXPECT_NE(a, b);
  EXPECT_EQ(rsa->Dechiffrer(a), clair);
  EXPECT_EQ(rsa->Dechiffrer(b), clair);
  EXPECT_EQ(rsa->Dechiffrer(rsa->Chiffrer(QByteArray(245, 'z'))), QByteArray(245, 'z'));
  EXPECT_EQ(rsa->Dechiffrer(rsa->Chiffrer(QByteArray())), QByteArray());
}

TEST_F(ChiffreurRsa, AccordAvecLaBibliotheque) {
  IPtr<IChiffreur> rsa = Complet();
  for (int longueur : {0, 1, 48, 245}) {
    QByteArray clair(longueur, '\0');
    // The pattern puts a zero inside the longest text: i = 59 gives 59 * 13 + 1 = 768, which is 0
    // as a byte. Deciphering must therefore cut at the first zero after the padding, not at a
    // later one.
    for (int i = 0; i < longueur; ++i) clair[i] = static_cast<char>(i * 13 + 1);
    // Our block, opened by the library.
    const QByteArray notre = rsa->Chiffrer(clair);
    const QByteArray ouvert = Bibliotheque(false, notre, RSA_PKCS1_PADDING);
    EXPECT_EQ(ouvert, clair) << longueur;
    // The library's block, opened by ours.
    EXPECT_EQ(rsa->Dechiffrer(Bibliotheque(true, clair, RSA_PKCS1_PADDING)), clair) << longueur;
    // The raw public operation: the library without padding gives back our block.
    const QByteArray brut = Bibliotheque(false, notre, RSA_NO_PADDING);
    ASSERT_EQ(brut.size(), k);
    EXPECT_EQ(brut.left(2), QByteArray("\x00\x02", 2));
  }
}

TEST_F(ChiffreurRsa, BlocCourtAligneADroite) {
  IPtr<IChiffreur> rsa = Complet();
  const QByteArray clair = "court";
  // About one block in 256 begins with a zero byte; a sender may drop it.
  QByteArray bloc;
  // isEmpty is tested first because bloc[0] needs at least one byte. At one chance in 256 per try,
  // 5000 tries all miss about 3 times in a billion.
  for (int essai = 0; essai < 5000 && (bloc.isEmpty() || bloc[0] != 0); ++essai)
    bloc = Bibliotheque(true, clair, RSA_PKCS1_PADDING);
  ASSERT_EQ(bloc[0], 0);
  // Without its leading zero the block is 255 bytes but still the same number, so it has to be
  // aligned on the right before deciphering.
  EXPECT_EQ(rsa->Dechiffrer(bloc.mid(1)), clair);

  QByteArray resultat;
  // The extra zero in front leaves the number unchanged too, but a block longer than the modulus
  // is refused on its length.
  EXPECT_FALSE(rsa->TenterDechiffrer(QByteArray(1, '\0') + rsa->Chiffrer(clair), resultat)) << "k + 1 bytes";
}

TEST_F(ChiffreurRsa, StructureDuBlocVerifiee) {
  IPtr<IChiffreur> rsa = Complet();
  // Blocks built by hand, enciphered raw by the library.
  const auto bloc = [](char type, int aleatoires, bool separateur) {
    // The filler is non-zero, so the only zero after the type byte is the separator placed below,
    // at index 2 + aleatoires.
    QByteArray em(k, '\x5A');
    em[0] = 0;
    em[1] = type;
    if (separateur) em[2 + aleatoires] = 0;
    return em;
  };
  const struct {
    const char* nom;
    QByteArray em;
    bool accepte;
  } cas[] = {
      {"8 octets aleatoires", bloc(2, 8, true), true},
      {"7 octets aleatoires", bloc(2, 7, true), false},
      {"aucun", bloc(2, 0, true), false},
      {"type 1", bloc(1, 20, true), false},
      {"sans separateur", bloc(2, 0, false), false},
  };
  for (const auto& c : cas) {
    // The zero first byte keeps the number below the modulus, which the raw operation requires.
    const QByteArray chiffre = Bibliotheque(true, c.em, RSA_NO_PADDING);
    ASSERT_EQ(chiffre.size(), k) << c.nom;
    QByteArray resultat;
    EXPECT_EQ(rsa->TenterDechiffrer(chiffre, resultat), c.accepte) << c.nom;
    if (c.accepte) {
      // The text starts after 2 header bytes, 8 random bytes and the separator: 2 + 8 + 1 = 11.
      EXPECT_EQ(resultat, c.em.mid(11)) << c.nom;
    }
  }
}

// Deciphering through the key's factors and through the exponent alone
// (a public exponent that does not match leaves no factors to find) give
// the same answers, on good blocks, bad ones, short ones and blocks not
// below the modulus.
TEST_F(ChiffreurRsa, FacteursEtExposantDonnentLesMemesReponses) {
  IPtr<TChiffreurEntiersRsa> facteurs(
      Creer<TChiffreurEntiersRsa>(cle_->publique.data(), cle_->privee.data(), cle_->module.data(), n));
  std::vector<uint32_t> autrePublique = cle_->publique;
  // Adding 2 keeps the exponent odd but breaks its link with the private one. The private exponent
  // and the modulus stay as they were, so both objects should still decipher alike.
  autrePublique[0] += 2;
  IPtr<TChiffreurEntiersRsa> exposant(
      Creer<TChiffreurEntiersRsa>(autrePublique.data(), cle_->privee.data(), cle_->module.data(), n));
  EXPECT_TRUE(facteurs->AvecFacteurs());
  EXPECT_FALSE(exposant->AvecFacteurs());

  const auto bloc = [](char type, int aleatoires, bool separateur) {
    QByteArray em(k, '\x5A');
    em[0] = 0;
    em[1] = type;
    if (separateur) em[2 + aleatoires] = 0;
    return Bibliotheque(true, em, RSA_NO_PADDING);
  };
  // The words are stored lowest first, while a block has its highest byte first, hence the
  // reversal. The result is the smallest number that is not below the modulus.
  QByteArray moduleGrosBout(reinterpret_cast<const char*>(cle_->module.data()), k);
  std::reverse(moduleGrosBout.begin(), moduleGrosBout.end());
  QByteArray court;
  for (int essai = 0; essai < 5000 && (court.isEmpty() || court[0] != 0); ++essai)
    court = Bibliotheque(true, "court", RSA_PKCS1_PADDING);
  // With k - 3 random bytes the separator falls at index 2 + 253 = 255, the last byte, so the text
  // is empty.
  const struct {
    const char* nom;
    QByteArray chiffre;
  } cas[] = {
      {"vide", Bibliotheque(true, QByteArray(), RSA_PKCS1_PADDING)},
      {"48 octets", Bibliotheque(true, QByteArray(48, 'k'), RSA_PKCS1_PADDING)},
      {"245 octets", Bibliotheque(true, QByteArray(245, 'z'), RSA_PKCS1_PADDING)},
      {"separateur au dernier octet", bloc(2, k - 3, true)},
      {"7 octets aleatoires", bloc(2, 7, true)},
      {"type 1", bloc(1, 20, true)},
      {"sans separateur", bloc(2, 0, false)},
      {"bloc court", court.mid(1)},
      {"aucun octet", QByteArray()},
      {"pas sous le module", QByteArray(k, '\xFF')},
      {"le module", moduleGrosBout},
  };
  for (const auto& c : cas) {
    // The two outputs start out different, so they can only end up equal if the calls overwrite
    // them, on refusals as well.
    QByteArray parFacteurs = "x";
    QByteArray parExposant = "y";
    const bool a = facteurs->TenterDechiffrer(c.chiffre, parFacteurs);
    const bool b = exposant->TenterDechiffrer(c.chiffre, parExposant);
    EXPECT_EQ(a, b) << c.nom;
    EXPECT_EQ(parFacteurs, parExposant) << c.nom;
  }
}

TEST_F(ChiffreurRsa, SansExposantPriveSeulementChiffrer) {
  IPtr<IChiffreur> rsa = Public();
  EXPECT_FALSE(rsa->PeutDechiffrer());
  EXPECT_TRUE(Complet()->PeutDechiffrer());
  const QByteArray chiffre = rsa->Chiffrer(QByteArray("texte"));
  QByteArray resultat;
  EXPECT_FALSE(rsa->TenterDechiffrer(chiffre, resultat));
  EXPECT_EQ(MessageDe([&] { rsa->Dechiffrer(chiffre); }), u"Échec de l'opération de chiffrement"_qs);
  // The full key opens the same block, so the refusals above come from the missing exponent and
  // not from the data.
  EXPECT_EQ(Complet()->Dechiffrer(chiffre), QByteArray("texte"));
}

TEST_F(ChiffreurRsa, ExponentiationPubliqueEgaleALaBibliotheque) {
  // The public operation runs on our own limbs: compare it with the library
  // on a raw block.
  QByteArray em(k, '\x33');
  em[0] = 0;
  const QByteArray attendu = Bibliotheque(true, em, RSA_NO_PADDING);
  std::vector<uint32_t> m(n), r(n);
  std::copy_n(em.constData(), k, reinterpret_cast<char*>(m.data()));
  // Reversing the bytes turns the block, highest byte first, into words with the lowest first, as
  // the arithmetic expects; the result is turned back the same way.
  InverserOctetsEntier(m.data(), n);
  PuissanceModulaire(m.data(), cle_->publique.data(), cle_->module.data(), r.data(), n);
  InverserOctetsEntier(r.data(), n);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.data()), k), attendu);
  // And the private exponent through our own arithmetic gives the block back.
  std::vector<uint32_t> c(n), d(n);
  std::copy_n(attendu.constData(), k, reinterpret_cast<char*>(c.data()));
  InverserOctetsEntier(c.data(), n);
  PuissanceModulaire(c.data(), cle_->privee.data(), cle_->module.data(), d.data(), n);
  InverserOctetsEntier(d.data(), n);
  // Comparing all k bytes also covers the leading zero, which has to survive the round trip.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(d.data()), k), em);
}

TEST(ChiffreurRsaPetit, CleRefusee) {
  const uint32_t zero[2] = {0, 0};
  const uint32_t e[2] = {3, 0};
  EXPECT_EQ(MessageDe([&] { CreerChiffreurRsa(e, nullptr, zero, 2); }), u"Échec de l'opération de chiffrement"_qs);
  // A length of zero words is refused even though the pointers are valid.
  EXPECT_EQ(MessageDe([&] { CreerChiffreurRsa(e, nullptr, e, 0); }), u"Échec de l'opération de chiffrement"_qs);
  // A block of 8 bytes leaves no room for the padding.
  const uint32_t m[2] = {0xFFFFFFFB, 0xFFFFFFFF};
  // The 11 bytes of padding already exceed the 8-byte block, so even an empty text is too large.
  EXPECT_EQ(MessageDe([&] { CreerChiffreurRsa(e, nullptr, m, 2)->Chiffrer(QByteArray()); }),
            u"Donnée à chiffrer trop grande"_qs);
}

}  // namespace
}  // namespace orvane
