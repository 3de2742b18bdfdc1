/*
 * Checks encryption to a certificate with RSA-OAEP over SHA-1: which certificates the factory
 * takes, how the padding is described, and whether blocks pass both ways between the code under
 * test and OpenSSL. Certificates come from Emettre; the round trip hands the same one over without
 * its key to encipher and with it to decipher. That test runs once per private-key access mode, a
 * setting held outside the cipher objects, so the fixture sets it before the body and returns it
 * to macPrefererCng afterwards.
 */
#include "foundation/crypto/chiffreur_certificat.h"

#include "testing/certificats_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace orvane {
namespace {

using test::Emettre;
using test::MessageDe;
using test::Options;
using test::TCertificatEssai;

// RSA-OAEP over SHA-1 with the library alone, in either direction.
QByteArray OaepBibliotheque(EVP_PKEY* cle, const QByteArray& entree, bool chiffrer) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(cle, nullptr);
  // taille goes in as the buffer's capacity and comes back as the length written, which the
  // truncate below relies on.
  size_t taille = 512;
  QByteArray sortie(static_cast<qsizetype>(taille), '\0');
  const auto* e = reinterpret_cast<const unsigned char*>(entree.constData());
  auto* s = reinterpret_cast<unsigned char*>(sortie.data());
  const bool ok = (chiffrer ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1 &&
                  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
                  EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) == 1 &&
                  EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) == 1 &&
                  (chiffrer ? EVP_PKEY_encrypt(ctx, s, &taille, e, static_cast<size_t>(entree.size()))
                            : EVP_PKEY_decrypt(ctx, s, &taille, e, static_cast<size_t>(entree.size()))) == 1;
  EVP_PKEY_CTX_free(ctx);
  // A failure returns a text that no test expects, so it shows up as a mismatch instead of passing
  // for empty data.
  if (!ok) return QByteArray("échec");
  sortie.truncate(static_cast<qsizetype>(taille));
  return sortie;
}

TEST(ChiffreurCertificat, SeulsLesCertificatsDeChiffrement) {
  struct Cas {
    const char* nom;
    std::string ku;
    long fin;
    bool accepte;
  };
  // One encipherment usage is enough, even beside digitalSignature, while an empty usage list is
  // refused. The expired row is accepted: an end date already past does not block creation.
  const Cas cas[] = {
      {"signature seule", "digitalSignature", 86400, false},
      {"sans usages", "", 86400, false},
      {"chiffrement de clé", "digitalSignature,keyEncipherment", 86400, true},
      {"chiffrement de données", "dataEncipherment", 86400, true},
      {"chiffrement seul", "keyAgreement,encipherOnly", 86400, true},
      {"expiré, chiffrement de clé", "keyEncipherment", -60, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TCertificatEssai e = Emettre(Options().Cn(u"x"_qs).Ku(c.ku).Debut(-86400).Fin(c.fin).Rsa(true), nullptr);
    const QString message = MessageDe([&] { CreerChiffreurCertificatOaep(e.SansCle().get()); });
    EXPECT_EQ(message,
              c.accepte ? u"(aucune exception)"_qs : u"Ce certificat n'est pas un certificat de chiffrement."_qs);
  }
}

TEST(ChiffreurCertificat, DescriptionDuBourrageOaep) {
  IPtr<IGestionBourrageChiffrementCertificat> b(Creer<TGestionBourrageOaep>(u"SHA1"_qs));
  EXPECT_EQ(b->IndicateursChiffrement(), 4u);
  EXPECT_EQ(b->IndicateursDechiffrement(), 4u);
  EXPECT_EQ(b->IndicateursCapi(), 0x40u);
  EXPECT_EQ(b->InfoBourrageChiffrement(), b->InfoBourrageDechiffrement());
  const auto* info = static_cast<const BCRYPT_OAEP_PADDING_INFO*>(b->InfoBourrageChiffrement());
  EXPECT_EQ(QString::fromUtf16(info->pszAlgId), u"SHA1"_qs);
  // No label here agrees with OaepBibliotheque, which sets none; a label on one side only would
  // make decoding fail.
  EXPECT_EQ(info->pbLabel, nullptr);
  EXPECT_EQ(info->cbLabel, 0u);
}

class ChiffrementOaep : public testing::TestWithParam<TypeModeAccesClePrivee> {
 protected:
  void SetUp() override { DefinirModeAccesClePrivee(GetParam()); }
  void TearDown() override { DefinirModeAccesClePrivee(macPrefererCng); }
};

TEST_P(ChiffrementOaep, AllerRetourAvecLaBibliotheque) {
  const TCertificatEssai e = Emettre(Options().Cn(u"x"_qs).Ku("keyEncipherment").Rsa(true), nullptr);
  const QByteArray clair("clé AES de 32 octets, exactement");

  IPtr<IChiffreur> publique = CreerChiffreurCertificatOaep(e.SansCle().get());
  EXPECT_FALSE(publique->PeutDechiffrer());
  const QByteArray bloc = publique->Chiffrer(clair);
  EXPECT_EQ(bloc.size(), 256);
  EXPECT_EQ(OaepBibliotheque(e.Cle(), bloc, false), clair);
  EXPECT_EQ(MessageDe([&] { publique->Dechiffrer(bloc); }), u"Impossible d'accéder à la clé privée du certificat."_qs);

  IPtr<IChiffreur> privee = CreerChiffreurCertificatOaep(e.AvecCle().get());
  EXPECT_TRUE(privee->PeutDechiffrer());
  EXPECT_EQ(privee->Dechiffrer(OaepBibliotheque(e.Cle(), clair, true)), clair);
  // No result is read here: the call passes by not throwing.
  privee->Verifier(clair, bloc);

  QByteArray altere = bloc;
  // Flipping one bit is enough: OAEP checks a hash and fixed bytes after decryption, so the damage
  // is detected rather than returned as garbled text.
  altere[100] = static_cast<char>(altere[100] ^ 0x40);
  // Starts non-empty so that the check below proves a failed attempt clears the output.
  QByteArray resultat("reste");
  EXPECT_FALSE(privee->TenterDechiffrer(altere, resultat));
  EXPECT_TRUE(resultat.isEmpty());
  EXPECT_EQ(MessageDe([&] { privee->Dechiffrer(altere); }), u"Échec de l'opération de chiffrement"_qs);
  EXPECT_FALSE(privee->TenterDechiffrer(QByteArray(), resultat));
}

INSTANTIATE_TEST_SUITE_P(DeuxModes, ChiffrementOaep, testing::Values(macPrefererCng, macCryptoApiSeule));

}  // namespace
}  // namespace orvane
