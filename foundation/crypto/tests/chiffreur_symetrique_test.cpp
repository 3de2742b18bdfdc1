/*
 * Runs the AES and triple DES ciphers in CBC mode against published vectors, against OpenSSL's own
 * CBC, and on input that must be refused. Ciphers come from the factory functions as IChiffreur; a
 * test that needs the methods for pieces, suites or in-place work casts to
 * TChiffreurSymetriqueCng. Several tests send many messages through one cipher on purpose, because
 * a chaining value or a failure carried over from one message to the next would then show.
 * Failures are read as text through MessageDe. The remaining tests cover the algorithm cache of a
 * thread, the AVX registers and the random bytes.
 */
#include "foundation/crypto/chiffreur_symetrique.h"

#include "foundation/crypto/exception_chiffrement.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#if defined(__x86_64__) && !defined(__AVX__)
#include <cpuid.h>
#endif

#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::MessageDe;

// QByteArray::fromHex skips characters that are not hexadecimal digits, so a typing mistake in a
// vector shows as a wrong size or value and not as an error here.
QByteArray Hexa(const char* texte) { return QByteArray::fromHex(texte); }

// One text is expected for a refused key, a refused vector, a bad length and a bad padding alike,
// so the message does not tell which of them it was.
const QString kEchec = u"Échec de l'opération de chiffrement"_qs;

// NIST SP 800-38A F.2.1, F.2.3, F.2.5 (CBC-AES) and the TDES-CBC example of
// the same series: four blocks, then the padding block that PKCS #7 adds.
struct CasVecteur {
  const char* nom;
  TypeAlgorithmeCrypto algorithme;
  // In hexadecimal. Its length selects the AES variant: 32 digits are 16 bytes, hence AES-128.
  const char* cle;
  // Its size is also taken as the block size when the test works out the expected length.
  const char* vecteur;
  // Must be a whole number of blocks, since the test expects the padding to add exactly one more.
  const char* clair;
  // Holds the published blocks without the padding block, in lower case because it is compared
  // with the output of toHex().
  const char* chiffre;
};

const char* const kClairAes =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// The three AES rows share one algorithm handle and differ in key length alone, so they also check
// that the factory picks the variant from the key.
const CasVecteur kVecteurs[] = {
    {"AES-128", BCRYPT_AES_CBC_ALG_HANDLE, "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
     kClairAes,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"AES-192", BCRYPT_AES_CBC_ALG_HANDLE, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "000102030405060708090a0b0c0d0e0f", kClairAes,
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"AES-256", BCRYPT_AES_CBC_ALG_HANDLE, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f", kClairAes,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"TDES", BCRYPT_3DES_CBC_ALG_HANDLE, "0123456789abcdef23456789abcdef01456789abcdef0123", "f69f2445df4f9b17",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "2079c3d53aa763e193b79e2569ab5262516570481f25b50f73c0bda85c8e0da7"},
};

TEST(ChiffreurSymetrique, VecteursPublies) {
  for (const auto& v : kVecteurs) {
    IPtr<IChiffreur> c = CreerChiffreurSymetrique(v.algorithme, Hexa(v.cle), Hexa(v.vecteur));
    const QByteArray clair = Hexa(v.clair);
    const QByteArray chiffre = c->Chiffrer(clair);
    const qsizetype bloc = Hexa(v.vecteur).size();
    // The clear text fills its blocks, so the padding takes a block of its own: 64 + 16 = 80 bytes
    // for AES, 32 + 8 = 40 for triple DES.
    ASSERT_EQ(chiffre.size(), clair.size() + bloc) << v.nom;
    // The last block is left out because the published data has no padding; the round trip below
    // covers it.
    EXPECT_EQ(chiffre.left(clair.size()).toHex(), QByteArray(v.chiffre)) << v.nom;
    EXPECT_EQ(c->Dechiffrer(chiffre), clair) << v.nom;
  }
}

// PKCS #7 adds between 1 byte and a whole block, so n bytes become (n / 16 + 1) * 16. For n = 1000
// that is 63 * 16 = 1008, and for n = 16 it is 32, not 16.
TEST(ChiffreurSymetrique, TaillesAvecRembourrage) {
  IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(32, 'k'));
  const struct {
    int clair;
    int chiffre;
  } cas[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {1000, 1008}};
  for (const auto& c : cas) {
    QByteArray clair(c.clair, '\0');
    // The values wrap modulo 256 (i = 37 gives 259, stored as 3), so neighbouring blocks differ
    // and a swapped or repeated block would be noticed.
    for (int i = 0; i < c.clair; ++i) clair[i] = static_cast<char>(i * 7);
    const QByteArray chiffre = aes->Chiffrer(clair);
    EXPECT_EQ(chiffre.size(), c.chiffre) << c.clair;
    EXPECT_EQ(aes->Dechiffrer(chiffre), clair) << c.clair;
  }
  // Triple DES has blocks of 8 bytes: 8 clear bytes need a second block for the padding, while 7
  // leave room for the one byte 0x01.
  IPtr<IChiffreur> tdes = CreerChiffreurSymetrique(BCRYPT_3DES_CBC_ALG_HANDLE, QByteArray(24, 'k'));
  EXPECT_EQ(tdes->Chiffrer(QByteArray(8, 'a')).size(), 16);
  EXPECT_EQ(tdes->Chiffrer(QByteArray(7, 'a')).size(), 8);
}

TEST(ChiffreurSymetrique, SansVecteurLeVecteurEstNul) {
  const QByteArray cle = Hexa("000102030405060708090a0b0c0d0e0f");
  // With the accent on two bytes in UTF-8 this makes 22 bytes, more than one block, so the
  // chaining from the first block to the second is compared too.
  const QByteArray clair = "Messages indépendants";
  EXPECT_EQ(CreerChiffreurAES(cle)->Chiffrer(clair), CreerChiffreurAES(cle, QByteArray(16, '\0'))->Chiffrer(clair));
  // FIPS-197: with a zero vector the first block is the block cipher alone.
  EXPECT_EQ(CreerChiffreurAES(cle)->Chiffrer(Hexa("00112233445566778899aabbccddeeff")).left(16).toHex(),
            QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

// The vector is used afresh for each message. Were the chain continued from the last block of the
// previous message, the second encryption of "premier message" would differ from the first, and
// deciphering b before a would fail.
TEST(ChiffreurSymetrique, ChaqueAppelEstUnMessageIndependant) {
  IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(16, 'c'), QByteArray(16, 'v'));
  const QByteArray a = aes->Chiffrer(QByteArray("premier message"));
  const QByteArray b = aes->Chiffrer(QByteArray("second message, plus long que le premier"));
  EXPECT_EQ(aes->Chiffrer(QByteArray("premier message")), a);
  EXPECT_EQ(aes->Dechiffrer(b), QByteArray("second message, plus long que le premier"));
  EXPECT_EQ(aes->Dechiffrer(a), QByteArray("premier message"));
}

#if defined(__x86_64__) && !defined(__AVX__)
// Whether the upper halves of the AVX registers are in use, as the processor
// tells (XGETBV 1), or nullopt when it cannot tell.
std::optional<bool> MoitiesHautesAvxSales() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Reading the state needs AVX itself and bit 2 of EAX in CPUID leaf 0x0D, sub-leaf 1, which
  // announces XGETBV with ECX = 1. Without that bit the instruction below would fault, hence the
  // early return.
  if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0x0d, 1, &a, &b, &c, &d) || !(a & 4)) return std::nullopt;
  unsigned bas = 0, haut = 0;
  // With ECX = 1 the instruction returns the state components in use, not merely those enabled;
  // bit 2 stands for the upper halves of the YMM registers.
  asm volatile("xgetbv" : "=a"(bas), "=d"(haut) : "c"(1));
  return (bas & 4) != 0;
}

// Comparing a register with itself for equality sets all its 256 bits, so the upper half is
// certainly not zero. The clobber names xmm1 because this block is built only when the compiler
// does not target AVX.
void SalirMoitiesHautesAvx() { asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1"); }

// Code built without AVX uses the older SSE instructions, which many processors run more slowly
// while the upper halves are dirty. Dirtying them first makes the test stricter: the calls have to
// clean the registers, not merely leave them alone.
TEST(ChiffreurSymetrique, MessagesLaissentLesMoitiesHautesAvxPropres) {
  SalirMoitiesHautesAvx();
  // Comparing an optional with true covers two cases at once: the processor cannot tell, or it
  // does not report the registers that were just dirtied. In both the checks below would prove
  // nothing.
  if (MoitiesHautesAvxSales() != true) GTEST_SKIP() << "le processeur ne dit pas l'état de ses registres AVX";
  IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(16, 'c'), QByteArray(16, 'v'));
  const QByteArray chiffre = aes->Chiffrer(QByteArray(1000, 'x'));
  EXPECT_EQ(MoitiesHautesAvxSales(), false);
  // Dirtied again so that deciphering is judged by itself and does not profit from the cleaning
  // done before.
  SalirMoitiesHautesAvx();
  EXPECT_EQ(aes->Dechiffrer(chiffre), QByteArray(1000, 'x'));
  EXPECT_EQ(MoitiesHautesAvxSales(), false);
}
#endif

// Checks the two forms of refusal together: TenterDechiffrer returns false and empties its output,
// Dechiffrer throws with kEchec. The same cipher goes through all the cases, so each one also runs
// after an earlier failure.
TEST(ChiffreurSymetrique, DechiffrementRefuse) {
  IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(16, 'c'));
  IPtr<IChiffreur> autre = CreerChiffreurAES(QByteArray(16, 'd'));
  const QByteArray chiffre = aes->Chiffrer(QByteArray(40, 'x'));
  // The 40 bytes encipher to 48. Cut to 32 they are still whole blocks, but the last clear byte is
  // then 'x', 120, which is beyond the block size and no valid padding. The keys are fixed, so the
  // other key's message gives the same result at each run.
  const struct {
    const char* nom;
    QByteArray donnees;
  } cas[] = {
      {"vide", QByteArray()},
      {"pas un multiple du bloc", chiffre.left(chiffre.size() - 1)},
      {"tronque d'un bloc", chiffre.left(32)},
      {"autre cle", autre->Chiffrer(QByteArray(40, 'x'))},
  };
  for (const auto& c : cas) {
    // Filled beforehand, so that an empty result proves that the method cleared it.
    QByteArray resultat = "reste";
    EXPECT_FALSE(aes->TenterDechiffrer(c.donnees, resultat)) << c.nom;
    EXPECT_TRUE(resultat.isEmpty()) << c.nom;
    EXPECT_EQ(MessageDe([&] { aes->Dechiffrer(c.donnees); }), kEchec) << c.nom;
  }
  // In place, from an offset beyond the bytes or before them.
  auto* symetrique = dynamic_cast<TChiffreurSymetriqueCng*>(aes.get());
  ASSERT_NE(symetrique, nullptr);
  // The ciphertext has 48 bytes, so the offsets are -1, 48 (nothing left to decipher) and 64 (past
  // the end). The array must come out empty in the three cases.
  for (const qsizetype debut : {qsizetype{-1}, chiffre.size(), chiffre.size() + 16}) {
    QByteArray octets = chiffre;
    EXPECT_FALSE(symetrique->TenterDechiffrerSurPlace(octets, debut)) << debut;
    EXPECT_TRUE(octets.isEmpty()) << debut;
  }
}

// Messages deciphered as a suite give each what TenterDechiffrer gives it,
// whatever lies around them, and the cipher then deciphers alone as before.
TEST(ChiffreurSymetrique, SuiteDeMessagesCommeUnParUn) {
  for (const auto& [algorithme, cle] : {std::pair{BCRYPT_AES_CBC_ALG_HANDLE, QByteArray(32, 'k')},
                                        std::pair{BCRYPT_3DES_CBC_ALG_HANDLE, QByteArray(24, 'k')}}) {
    IPtr<IChiffreur> chiffreur = CreerChiffreurSymetrique(algorithme, cle, std::nullopt);
    auto* symetrique = dynamic_cast<TChiffreurSymetriqueCng*>(chiffreur.get());
    ASSERT_NE(symetrique, nullptr);
    // Same key length but other bytes, so its messages have a correct length and fail, if they do,
    // on the padding alone.
    IPtr<IChiffreur> autre = CreerChiffreurSymetrique(algorithme, QByteArray(cle.size(), 'z'), std::nullopt);
    std::vector<QByteArray> messages;
    // Lengths 0 to 40 go through each possible padding length, for blocks of 8 as for blocks of
    // 16. The damaged, cut and empty messages are mixed in between to check that a refusal does
    // not disturb its neighbours.
    for (int n = 0; n <= 40; ++n) {
      const QByteArray chiffre = chiffreur->Chiffrer(QByteArray(n, static_cast<char>('a' + n % 26)));
      messages.push_back(chiffre);
      if (n % 7 == 0) messages.push_back(chiffre.left(chiffre.size() - 1));
      if (n % 9 == 0) messages.push_back(QByteArray());
      if (n % 5 == 0) messages.push_back(autre->Chiffrer(QByteArray(n, 'q')));
      if (n % 6 == 0) {
        QByteArray abime = chiffre;
        // Changing a byte of the last ciphertext block garbles that whole block once deciphered,
        // so the padding is most probably wrong. Whether it is gets decided by TenterDechiffrer
        // below, not assumed here.
        abime[abime.size() - 1] = static_cast<char>(abime[abime.size() - 1] ^ 0x5a);
        messages.push_back(abime);
      }
    }
    // The messages are laid end to end with no separator; the list of lengths alone tells them
    // apart. An empty message adds a length of 0 and no bytes.
    QByteArray bout;
    std::vector<qsizetype> longueurs;
    for (const QByteArray& m : messages) {
      bout += m;
      longueurs.push_back(m.size());
    }
    QByteArray clairs = "reste";
    std::vector<qsizetype> longueursClaires;
    symetrique->TenterDechiffrerSuite(bout, longueurs, clairs, longueursClaires);
    ASSERT_EQ(longueursClaires.size(), messages.size());
    // The output is as long as the input because each clear text starts where its ciphertext
    // started; the bytes that the padding took remain as a gap before the next one.
    ASSERT_EQ(clairs.size(), bout.size());
    qsizetype position = 0;
    int refuses = 0;
    // The position moves on in the loop header, so the continue below cannot skip it. i++ yields
    // the old index, hence the size added is that of the message just checked.
    for (size_t i = 0; i < messages.size(); position += messages[i++].size()) {
      QByteArray attendu;
      if (!chiffreur->TenterDechiffrer(messages[i], attendu)) {
        ++refuses;
        // -1 marks a refusal, which keeps it apart from 0, the length of a valid message with an
        // empty clear text.
        EXPECT_EQ(longueursClaires[i], -1) << i;
        // A refused message of whole blocks must leave zeros in its place, not half-deciphered
        // bytes. For a cut message the test fixes the returned length alone.
        if (messages[i].size() % static_cast<qsizetype>(symetrique->TailleBloc()) == 0) {
          EXPECT_EQ(clairs.mid(position, messages[i].size()), QByteArray(messages[i].size(), '\0')) << i;
        }
        continue;
      }
      ASSERT_EQ(longueursClaires[i], attendu.size()) << i;
      EXPECT_EQ(clairs.mid(position, attendu.size()), attendu) << i;
    }
    // Guards against a loop that checks nothing: the 6 messages cut at multiples of 7 and the 5
    // empty ones at multiples of 9 already make 11 refusals, whatever the others give.
    EXPECT_GT(refuses, 10);
    EXPECT_EQ(chiffreur->Dechiffrer(chiffreur->Chiffrer(QByteArray("seul"))), QByteArray("seul"));
    // messages[1] is the cut copy of the first message, pushed at n = 0, so its length is one byte
    // short of a block.
    EXPECT_EQ(MessageDe([&] { chiffreur->Dechiffrer(messages[1]); }), kEchec);
  }
}

// The library's own CBC with PKCS #7 padding, a new context per message.
struct TypeCbcLibrairie {
  // Points to an object that belongs to the library and is not freed here.
  const EVP_CIPHER* algorithme;
  QByteArray cle;
  QByteArray vecteur;

  // Works in both directions; chiffrement chooses which. On failure it returns false with sortie
  // emptied, the same contract as TenterDechiffrer, so the two can be compared directly.
  bool Traiter(bool chiffrement, const QByteArray& entree, QByteArray& sortie) const {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> contexte(EVP_CIPHER_CTX_new(),
                                                                                   &EVP_CIPHER_CTX_free);
    // The vector is as long as a block, so this leaves two spare blocks, enough for what the
    // update and the final call may write beyond the input length.
    sortie = QByteArray(entree.size() + 2 * vecteur.size(), '\0');
    auto* o = reinterpret_cast<unsigned char*>(sortie.data());
    int n = 0;
    int fin = 0;
    // The && stops at the first call that fails. When deciphering, the padding is checked by the
    // final call, which also refuses an empty or cut input.
    const bool reussi =
        EVP_CipherInit_ex2(contexte.get(), algorithme, reinterpret_cast<const unsigned char*>(cle.constData()),
                           reinterpret_cast<const unsigned char*>(vecteur.constData()), chiffrement ? 1 : 0,
                           nullptr) == 1 &&
        EVP_CipherUpdate(contexte.get(), o, &n, reinterpret_cast<const unsigned char*>(entree.constData()),
                         static_cast<int>(entree.size())) == 1 &&
        EVP_CipherFinal_ex(contexte.get(), o + n, &fin) == 1;
    sortie.resize(reussi ? n + fin : 0);
    return reussi;
  }
};

// Enciphering in pieces and deciphering, one message after another on the
// same cipher, give the library's bytes at every length up to 4 KiB and at
// 64 KiB; deciphering refuses what the library refuses (cut, wrong padding,
// other key) and leaves nothing behind, and the next message is unaffected.
TEST(ChiffreurSymetrique, CommeLaLibrairieAChaqueLongueur) {
  const QByteArray vecteur = Hexa("000102030405060708090a0b0c0d0e0f");
  const struct {
    TypeAlgorithmeCrypto algorithme;
    TypeCbcLibrairie librairie;
    // nullopt has to go with a zero vector on the library's side, as in the first row; the other
    // rows give the same vector to both.
    std::optional<QByteArray> vecteur;
    qsizetype jusqua;  // every length up to this one (triple DES is slow)
  } cas[] = {
      {BCRYPT_AES_CBC_ALG_HANDLE, {EVP_aes_128_cbc(), QByteArray(16, 'k'), QByteArray(16, '\0')}, std::nullopt, 4096},
      {BCRYPT_AES_CBC_ALG_HANDLE, {EVP_aes_256_cbc(), QByteArray(32, 'k'), vecteur}, vecteur, 4096},
      {BCRYPT_3DES_CBC_ALG_HANDLE, {EVP_des_ede3_cbc(), QByteArray(24, 'k'), vecteur.left(8)}, vecteur.left(8), 600},
  };
  for (const auto& c : cas) {
    IPtr<IChiffreur> chiffreur = CreerChiffreurSymetrique(c.algorithme, c.librairie.cle, c.vecteur);
    auto* symetrique = dynamic_cast<TChiffreurSymetriqueCng*>(chiffreur.get());
    ASSERT_NE(symetrique, nullptr);
    const auto bloc = static_cast<qsizetype>(symetrique->TailleBloc());
    // The copy has its own key once fill() writes to it, so the case keeps the right one.
    TypeCbcLibrairie autreCle = c.librairie;
    autreCle.cle.fill('z');
    // Whole blocks whose last one ends in a wrong padding: 0, beyond the block, or not repeated.
    const auto rembourrageFaux = [&](qsizetype n, int genre) {
      // Rounds up and adds a block when n is already a multiple, as PKCS #7 does. With blocks of
      // 16, n = 16 gives 1 + 1 = 2 blocks, n = 17 gives 2 + 0 and n = 0 gives one.
      QByteArray clair(((n + bloc - 1) / bloc + (n % bloc == 0 ? 1 : 0)) * bloc, 'p');
      const qsizetype k = clair.size();
      if (genre == 0) clair[k - 1] = 0;
      if (genre == 1) clair[k - 1] = static_cast<char>(bloc + 1);
      // The last byte announces three bytes of padding, but the third from the end is 2. A check
      // of the last byte alone would let this through.
      if (genre == 2) clair.replace(k - 3, 3, QByteArray("\x02\x03\x03", 3));
      const TypeCbcLibrairie& sans = c.librairie;
      const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> contexte(EVP_CIPHER_CTX_new(),
                                                                                     &EVP_CIPHER_CTX_free);
      QByteArray chiffre(k, '\0');
      int ecrits = 0;
      EVP_CipherInit_ex2(contexte.get(), sans.algorithme, reinterpret_cast<const unsigned char*>(sans.cle.constData()),
                         reinterpret_cast<const unsigned char*>(sans.vecteur.constData()), 1, nullptr);
      // Without this the library would hold its own padding ready for a final call; with it the
      // wrong ending is enciphered as it stands. The input is whole blocks, so the update writes
      // everything and no final call is needed.
      EVP_CIPHER_CTX_set_padding(contexte.get(), 0);
      EVP_CipherUpdate(contexte.get(), reinterpret_cast<unsigned char*>(chiffre.data()), &ecrits,
                       reinterpret_cast<const unsigned char*>(clair.constData()), static_cast<int>(k));
      return chiffre;
    };
    std::vector<qsizetype> longueurs;
    for (qsizetype n = 0; n <= c.jusqua; ++n) longueurs.push_back(n);
    longueurs.push_back(4096 + 3);
    longueurs.push_back(65536);
    longueurs.push_back(65536 + 5);
    for (const qsizetype n : longueurs) {
      QByteArray clair(n, '\0');
      // Adding n makes the contents differ from one length to the next, so bytes left from the
      // previous message cannot pass for the right ones.
      for (qsizetype i = 0; i < n; ++i) clair[i] = static_cast<char>(i * 31 + n);
      QByteArray attendu;
      ASSERT_TRUE(c.librairie.Traiter(true, clair, attendu));
      // In three pieces, as an envelope is written: an empty piece now and then.
      const qsizetype a = n % 37 == 0 ? 0 : std::min<qsizetype>(n, n % 300);
      const qsizetype b = std::min<qsizetype>(n - a, n % 3 == 0 ? 0 : 16);
      // Sized exactly by TailleChiffree, so the comparison with the library's output checks that
      // length as well.
      QByteArray chiffre(static_cast<qsizetype>(symetrique->TailleChiffree(static_cast<quint64>(n))), '\0');
      symetrique->ChiffrerDans(
          {QByteArrayView(clair).first(a), QByteArrayView(clair).sliced(a, b), QByteArrayView(clair).sliced(a + b)},
          chiffre.data());
      ASSERT_EQ(chiffre, attendu) << n;
      ASSERT_EQ(chiffreur->Chiffrer(clair), attendu) << n;
      QByteArray refuse;
      // Checks the helper itself: if the library accepted this padding, the corresponding case
      // below would test nothing.
      ASSERT_FALSE(c.librairie.Traiter(false, rembourrageFaux(n, static_cast<int>(n % 3)), refuse)) << n;
      QByteArray autre;
      ASSERT_TRUE(autreCle.Traiter(true, clair, autre));
      // The good message comes last again, to show that the refusals before it left no trace in
      // the cipher.
      const QByteArray entrees[] = {attendu,
                                    attendu.left(attendu.size() - 1),
                                    attendu.left(attendu.size() - bloc),
                                    rembourrageFaux(n, static_cast<int>(n % 3)),
                                    autre,
                                    attendu};
      for (const QByteArray& entree : entrees) {
        QByteArray selonLibrairie;
        // The library's verdict is used and not a fixed false, since a wrong key produces a
        // valid-looking padding about once in 256 messages, which is bound to matter over some
        // 4,000 lengths.
        const bool admis = c.librairie.Traiter(false, entree, selonLibrairie);
        QByteArray resultat = "reste";
        ASSERT_EQ(chiffreur->TenterDechiffrer(entree, resultat), admis) << n << " " << entree.size();
        ASSERT_EQ(resultat, selonLibrairie) << n << " " << entree.size();
        // Into a kept buffer too, which keeps its storage when large enough.
        QByteArray garde(entree.size() + 64, 'g');
        // Shrinks the size while the allocation keeps room for the whole message, the situation of
        // a buffer that is used again.
        garde.resize(1);
        const char* stockage = garde.constData();
        ASSERT_EQ(symetrique->TenterDechiffrerDans(entree.constData(), static_cast<uint32_t>(entree.size()), garde),
                  admis);
        ASSERT_EQ(garde, selonLibrairie) << n;
        if (admis) {
          EXPECT_EQ(garde.constData(), stockage) << n;
        }
        // Where the bytes lie, after a header: the clear bytes stay in the
        // same storage; a storage also held elsewhere is left as it was.
        QByteArray surPlace = QByteArray("entete de 16 o.") + '\0' + entree;
        const char* debut = surPlace.constData() + 16;
        // On multiples of 7 a second array shares the storage. Working in place must then detach
        // first, or this copy would change with it.
        const QByteArray partage = n % 7 == 0 ? surPlace : QByteArray();
        ASSERT_EQ(symetrique->TenterDechiffrerSurPlace(surPlace, 16), admis) << n;
        ASSERT_EQ(surPlace, selonLibrairie) << n;
        // The address is checked only when the storage had a single owner and clear bytes remain,
        // as an empty result need not point anywhere in particular.
        if (admis && partage.isNull() && n > 0) {
          EXPECT_EQ(surPlace.constData(), debut) << n;
        }
        if (!partage.isNull()) {
          ASSERT_EQ(partage, QByteArray("entete de 16 o.") + '\0' + entree) << n;
        }
      }
    }
  }
}

TEST(ChiffreurSymetrique, Verification) {
  IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(24, 'c'));
  const QByteArray clair = "abcdef";
  EXPECT_TRUE(aes->TenterVerifier(clair, aes->Chiffrer(clair)));
  EXPECT_FALSE(aes->TenterVerifier(clair, aes->Chiffrer(QByteArray("abcde")))) << "a prefix is not the text";
  EXPECT_FALSE(aes->TenterVerifier(clair, QByteArray(16, 'z')));
  EXPECT_NO_THROW(aes->Verifier(clair, aes->Chiffrer(clair)));
  // Same length and a difference in the last byte alone, so a comparison that stopped early would
  // miss it.
  EXPECT_EQ(MessageDe([&] { aes->Verifier(clair, aes->Chiffrer(QByteArray("abcdeg"))); }), kEchec);
  EXPECT_TRUE(aes->PeutDechiffrer());
}

TEST(ChiffreurSymetrique, ClesEtVecteursRefuses) {
  // AES takes keys of 16, 24 or 32 bytes and triple DES 24 here; a vector must be exactly one
  // block. The 16-byte vector for triple DES must be refused, not cut down to 8.
  const struct {
    const char* nom;
    TypeAlgorithmeCrypto algorithme;
    int cle;
    int vecteur;  // -1: none
  } cas[] = {
      {"TDES cle de 16", BCRYPT_3DES_CBC_ALG_HANDLE, 16, -1},
      {"AES cle de 20", BCRYPT_AES_CBC_ALG_HANDLE, 20, -1},
      {"AES cle vide", BCRYPT_AES_CBC_ALG_HANDLE, 0, -1},
      {"AES vecteur de 12", BCRYPT_AES_CBC_ALG_HANDLE, 16, 12},
      {"TDES vecteur de 16", BCRYPT_3DES_CBC_ALG_HANDLE, 24, 16},
  };
  for (const auto& c : cas) {
    const std::optional<QByteArray> vecteur =
        c.vecteur < 0 ? std::nullopt : std::optional<QByteArray>(QByteArray(c.vecteur, 'v'));
    // The exception comes from the factory, before a message is given, so a cipher with an
    // unusable key does not come into being.
    EXPECT_EQ(MessageDe([&] { CreerChiffreurSymetrique(c.algorithme, QByteArray(c.cle, 'k'), vecteur); }), kEchec)
        << c.nom;
  }
}

// The message shows the handle in lower-case hexadecimal without prefix. The second case is a
// handle with a name of its own, but for a hash, so it must be refused as a cipher too.
TEST(ChiffreurSymetrique, IdentifiantNonGere) {
  EXPECT_EQ(MessageDe([] { CreerChiffreurSymetrique(0x1B1, QByteArray(16, 'k')); }),
            u"Le pseudo-handle cryptographique 1b1 n'est pas géré sur ce système"_qs);
  EXPECT_EQ(MessageDe([] { CreerChiffreurSymetrique(BCRYPT_SHA256_ALG_HANDLE, QByteArray(16, 'k')); }),
            u"Le pseudo-handle cryptographique 41 n'est pas géré sur ce système"_qs);
  EXPECT_TRUE(EstPseudoHandle(BCRYPT_AES_CBC_ALG_HANDLE));
  EXPECT_FALSE(EstPseudoHandle(0x1A0));
}

TEST(ChiffreurSymetrique, LesChiffreursDUnThreadPartagentUnAlgorithme) {
  // A fresh thread: its cache starts empty and is finalised with the thread.
  std::thread t([] {
    EXPECT_FALSE(TSingletonCacheHandlesBCrypt::Existe());
    IPtr<IChiffreur> a = CreerChiffreurAES(QByteArray(16, 'a'));
    // This reference is valid until FinaliserTout below, which destroys the cache; after that the
    // test goes through Existe() only.
    const TCacheHandlesBCrypt& cache = TSingletonCacheHandlesBCrypt::Cache();
    EXPECT_EQ(cache.NombreOuverts(), 1);
    // The pointer identifies the algorithm: finding the same one after a second cipher shows that
    // it was reused and not opened again.
    const EVP_CIPHER* premier = ResoudreAlgorithmeChiffrement(BCRYPT_AES_CBC_ALG_HANDLE, 16);
    IPtr<IChiffreur> b = CreerChiffreurAES(QByteArray(16, 'b'), QByteArray(16, 'v'));
    EXPECT_EQ(ResoudreAlgorithmeChiffrement(BCRYPT_AES_CBC_ALG_HANDLE, 16), premier);
    EXPECT_EQ(cache.NombreOuverts(), 1);
    // The cipher dies at once, yet the count rises to 2: the cache holds the algorithm itself,
    // with one entry for each key length.
    CreerChiffreurAES(QByteArray(32, 'c'));
    EXPECT_EQ(cache.NombreOuverts(), 2);
    EXPECT_EQ(TClasseFinalisable::NombreRecensees(cfFinalisationThread), 1u);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
    EXPECT_FALSE(TSingletonCacheHandlesBCrypt::Existe());
    // The ciphers keep their own reference to the algorithm.
    EXPECT_EQ(a->Dechiffrer(a->Chiffrer(QByteArray("apres"))), QByteArray("apres"));
  });
  t.join();
  // A thread that never finalises still frees its cache when it ends.
  std::thread([] { CreerChiffreurAES(QByteArray(16, 'a')); }).join();
}

TEST(ChiffreurSymetrique, AutoTestAES) { EXPECT_TRUE(TesterChiffrementAES()); }

// Two draws of 64 bytes coincide, or come out all zero, with a probability of one in 2^512, so a
// failure means that the buffer was not filled. A null pointer with length 0 must be accepted.
TEST(ChiffreurSymetrique, OctetsAleatoires) {
  QByteArray a(64, '\0'), b(64, '\0');
  GenererOctetsAleatoires(a.data(), 64);
  GenererOctetsAleatoires(b.data(), 64);
  EXPECT_NE(a, b);
  EXPECT_NE(a, QByteArray(64, '\0'));
  GenererOctetsAleatoires(nullptr, 0);
}

}  // namespace
}  // namespace orvane
