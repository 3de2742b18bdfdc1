/*
 * Checks that an AES cipher object keeps its key and vector through serialisation, and that
 * malformed parameters are refused. The tests build the expected bytes by hand with Forme, read
 * them through Lire, and compare the resulting cipher with one made directly from the unmasked key
 * and vector.
 */
#include "serialisation/metadata/chiffreur_aes_serialisable.h"

#include "foundation/crypto/chiffreur_symetrique.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/formatters/tests/octets_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::Entier;
using test::FormateurSur;
using test::MessageDe;
using test::NouveauFormateur;
using test::Octets;

// The wire form of the object: its name, then the two masked arrays.
QByteArray Forme(const QByteArray& cleMasquee, const QByteArray& vecteurMasque) {
  // Each array follows its own length, so an empty vector still writes a length of 0.
  return test::Chaine(u"TCHIFFREURAESSERIALISABLE"_qs) + Entier(static_cast<int32_t>(cleMasquee.size())) + cleMasquee +
         Entier(static_cast<int32_t>(vecteurMasque.size())) + vecteurMasque;
}

class ChiffreurAESSerialisable : public testing::Test {
 protected:
  // Reading finds the class by the name in the data, so it must be declared before each test;
  // TearDown finalises it again.
  void SetUp() override { TChiffreurAESSerialisable::DeclarerMetaInfoClasse(); }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  static IPtr<IChiffreur> Lire(const QByteArray& octets) {
    return Interroger<IChiffreur>(FormateurSur(octets)->LireObjet(TFSTout::Classe()));
  }

  // 32 bytes, an AES-256 key; its first 16 serve as an AES-128 key below.
  const QByteArray cle_ = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const QByteArray vecteur_ = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
  const QByteArray message_ = QByteArray("Paramètres transmis par le serveur");
};

TEST_F(ChiffreurAESSerialisable, LuPuisReecritALIdentique) {
  const QByteArray forme =
      Forme(TChiffreurAESSerialisable::Masquer(cle_), TChiffreurAESSerialisable::Masquer(vecteur_));
  IPtr<IChiffreur> lu = Lire(forme);
  ASSERT_TRUE(lu);
  EXPECT_TRUE(lu->PeutDechiffrer());
  // The cipher of the unmasked key and vector.
  const QByteArray attendu = CreerChiffreurAES(cle_, vecteur_)->Chiffrer(message_);
  EXPECT_EQ(lu->Chiffrer(message_), attendu);
  EXPECT_EQ(lu->Dechiffrer(attendu), message_);

  // Written after the cipher has been used, so this also shows that encrypting and decrypting
  // leave the stored parameters unchanged.
  IPtr<IFormatter> f = NouveauFormateur();
  f->EcrireObjet(lu.get(), TFSTout::Classe());
  EXPECT_EQ(Octets(f.get()), forme);
}

TEST_F(ChiffreurAESSerialisable, MasqueEtVecteurVide) {
  // Masking twice gives the bytes back; every byte is changed by the mask.
  EXPECT_EQ(TChiffreurAESSerialisable::Masquer(TChiffreurAESSerialisable::Masquer(cle_)), cle_);
  // A zero byte must come out as the mask constant itself, which pins the value used on the wire;
  // the double masking above would hold for other masks too.
  EXPECT_EQ(TChiffreurAESSerialisable::Masquer(QByteArray(1, '\0')),
            QByteArray(1, static_cast<char>(kMasqueParametresAES)));

  // Built with a key and no vector: the wire carries an empty vector, read as a zero vector.
  IPtr<IChiffreur> cree(Creer<TChiffreurAESSerialisable>(true, cle_.left(16), std::nullopt));
  IPtr<IFormatter> f = NouveauFormateur();
  f->EcrireObjet(cree.get(), TFSTout::Classe());
  EXPECT_EQ(Octets(f.get()), Forme(TChiffreurAESSerialisable::Masquer(cle_.left(16)), QByteArray()));
  IPtr<IChiffreur> lu = Lire(Octets(f.get()));
  EXPECT_EQ(lu->Chiffrer(message_), CreerChiffreurAES(cle_.left(16), QByteArray(16, '\0'))->Chiffrer(message_));
  // The object built without a vector must encrypt like its copy read back, or the two ends could
  // not understand each other.
  EXPECT_EQ(cree->Chiffrer(message_), lu->Chiffrer(message_));
}

TEST_F(ChiffreurAESSerialisable, ParametresMalFormes) {
  const QString echec = u"Échec de l'opération de chiffrement"_qs;
  // The lengths alone make these invalid, whatever the mask does to the bytes: AES keys have 16,
  // 24 or 32 bytes, not 15, and a vector fills a 16-byte block, not 8.
  EXPECT_EQ(MessageDe([&] { Lire(Forme(QByteArray(15, 'k'), TChiffreurAESSerialisable::Masquer(vecteur_))); }), echec);
  EXPECT_EQ(MessageDe([&] { Lire(Forme(TChiffreurAESSerialisable::Masquer(cle_), QByteArray(8, 'v'))); }), echec);
  // 40 bytes cannot hold the 25-character name and the 32-byte key, so the data ends too early and
  // the stream error comes before any cipher is made.
  EXPECT_EQ(MessageDe([&] { Lire(Forme(TChiffreurAESSerialisable::Masquer(cle_), QByteArray()).left(40)); }),
            u"Erreur de lecture du flux"_qs);
  // Not read yet: no cipher, every operation refused.
  IPtr<IChiffreur> vide(Creer<TChiffreurAESSerialisable>(true));
  EXPECT_FALSE(vide->PeutDechiffrer());
  EXPECT_EQ(MessageDe([&] { vide->Chiffrer(message_); }), echec);
  QByteArray resultat;
  // In this state even TenterDechiffrer raises instead of reporting failure through its result.
  EXPECT_EQ(MessageDe([&] { vide->TenterDechiffrer(message_, resultat); }), echec);
}

}  // namespace
}  // namespace orvane
