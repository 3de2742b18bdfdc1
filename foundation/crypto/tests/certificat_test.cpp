/*
 * Exercises single certificates, then folder and PFX stores, with certificates issued on the spot
 * by Emettre. The first tests compare extensions, names, dates, thumbprints and properties with
 * expected values, and check signatures both through the class and directly with OpenSSL. The
 * store tests share a fixture with temporary roots, so they can look at the files behind a store,
 * reopen it and compare. Expected failures are compared by the message MessageDe returns. Two
 * store tests fork a child, one to play other accounts and one to catch a blocking read, and
 * another listens on a socket in place of the system log.
 */
#include "foundation/crypto/certificat.h"

#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/crypto/aide_certificat.h"
#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "platform/systeme/journal_systeme.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/programme_installe_essai.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/utilisateur.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace orvane {
namespace {

using test::Emettre;
using test::MessageDe;
using test::Options;
using test::TCertificatEssai;

// ---------------------------------------------------------------------------
// One certificate

struct CasUsages {
  const char* nom;
  std::string eku;
  std::string ku;
  uint32_t roles;   // bits by ordinal
  uint32_t usages;  // bits by ordinal
};

// Each mask is the sum of 1 << ordinal. With server, client and code signing the result is 3, bits
// 0 and 1: the third role adds nothing. cRLSign sets two usages, and decipherOnly sets none of the
// expected bits.
TEST(Certificat, RolesEtUsagesDesExtensions) {
  const CasUsages cas[] = {
      {"sans extensions", "", "", 0, 0},
      {"serveur", "serverAuth", "", 1u << rcAuthentificationServeur, 0},
      {"client", "clientAuth", "", 1u << rcAuthentificationClient, 0},
      {"les deux et un autre", "serverAuth,clientAuth,codeSigning", "", 3, 0},
      {"autre rôle seulement", "emailProtection", "", 0, 0},
      {"signature", "", "digitalSignature", 0, 1u << uccSignatureNumerique},
      {"autorité", "", "keyCertSign,cRLSign", 0,
       (1u << uccSignatureCertificat) | (1u << uccSignatureCrl) | (1u << uccSignatureCrlHorsLigne)},
      {"chiffrement", "", "keyEncipherment,dataEncipherment", 0,
       (1u << uccChiffrementCle) | (1u << uccChiffrementDonnees)},
      {"accord seul", "", "keyAgreement,encipherOnly", 0, (1u << uccAccordCle) | (1u << uccChiffrementSeul)},
      {"non-répudiation", "", "nonRepudiation,decipherOnly", 0, 1u << uccNonRepudiation},
  };
  for (const CasUsages& c : cas) {
    // Names the table row in the message of a failed expectation.
    SCOPED_TRACE(c.nom);
    const TCertificatEssai e = Emettre(Options().Cn(u"x"_qs).Eku(c.eku).Ku(c.ku), nullptr);
    IPtr<ICertificat> certificat = e.SansCle();
    EXPECT_EQ(certificat->RolesEtendus().Bits(), c.roles);
    EXPECT_EQ(certificat->UsagesCle().Bits(), c.usages);
  }
}

TEST(Certificat, NomsDansLesTroisFormes) {
  const TCertificatEssai e = Emettre(Options().Cn(u"Serveur, principal"_qs).O(u"Société Exemple"_qs), nullptr);
  IPtr<ICertificat> c = e.SansCle();
  // The value that contains a comma is quoted in all three forms, otherwise it would read as two
  // values. The forms differ in what precedes each value: nothing, an identifier or a key.
  EXPECT_EQ(c->NomSujet(CERT_SIMPLE_NAME_STR), u"Société Exemple, \"Serveur, principal\""_qs);
  EXPECT_EQ(c->NomSujet(CERT_OID_NAME_STR), u"2.5.4.10=Société Exemple, 2.5.4.3=\"Serveur, principal\""_qs);
  EXPECT_EQ(c->NomSujet(CERT_X500_NAME_STR), u"O=Société Exemple, CN=\"Serveur, principal\""_qs);
  EXPECT_EQ(THlpCertificat::ObjetDeCertificat(c.get()), c->NomSujet(CERT_SIMPLE_NAME_STR));
  // A null certificate gives an empty text instead of raising.
  EXPECT_EQ(THlpCertificat::ObjetDeCertificat(nullptr), QString());

  // The text of the subject encodes back to the subject's own encoding.
  const QByteArray sujet = EncoderNomCertificat(CERT_X500_NAME_STR, c->NomSujet(CERT_X500_NAME_STR));
  // Encodes the text and decodes it again. The encoding obtained here also serves below as the
  // reference for the other spellings of the same name.
  EXPECT_EQ(NomCertificatEnTexte(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, sujet, CERT_X500_NAME_STR),
            c->NomSujet(CERT_X500_NAME_STR));
  // Keys ignore case; identifiers and keys give the same encoding; ";" separates too.
  EXPECT_EQ(EncoderNomCertificat(CERT_OID_NAME_STR, u"o=Société Exemple; 2.5.4.3=\"Serveur, principal\""_qs), sujet);
  // A multi-valued RDN.
  const QByteArray multi = EncoderNomCertificat(CERT_X500_NAME_STR, u"CN=a + OU=b, C=FR"_qs);
  EXPECT_EQ(NomCertificatEnTexte(X509_ASN_ENCODING, multi, CERT_X500_NAME_STR), u"CN=a + OU=b, C=FR"_qs);
}

TEST(Certificat, TextesDeNomsRefuses) {
  // 0x16 is 22, EINVAL.
  const QString attendu = u"Impossible d'obtenir le nom du certificat (CertStrToNameW, 0x00000016)"_qs;
  // In turn: a key without "=", an unknown key, nothing after the last comma, a quote left open,
  // and a country that is not two letters long.
  for (const QString& texte : {u"CN"_qs, u"XYZ=a"_qs, u"CN=a,"_qs, u"CN=\"a"_qs, u"C=France"_qs}) {
    SCOPED_TRACE(texte.toStdString());
    EXPECT_TRUE(MessageDe([&] { EncoderNomCertificat(CERT_X500_NAME_STR, texte); }).startsWith(attendu));
  }
  // The simple form has no keys, so its text cannot be turned back into a name, even when it looks
  // like one.
  EXPECT_TRUE(MessageDe([] { EncoderNomCertificat(CERT_SIMPLE_NAME_STR, u"CN=a"_qs); }).startsWith(attendu));
  EXPECT_TRUE(MessageDe([] {
                // The DER header announces a sequence of five bytes and none follow. The expected
                // text stops at "0x", leaving the error code open.
                NomCertificatEnTexte(X509_ASN_ENCODING, QByteArray("\x30\x05", 2), 3);
              }).startsWith(u"Impossible d'obtenir le nom du certificat (CertNameToStrW, 0x"_qs));
}

TEST(Certificat, ValiditeEmpreinteEtOctets) {
  const TCertificatEssai e = Emettre(Options().Cn(u"x"_qs).Debut(-86400).Fin(2 * 86400), nullptr);
  IPtr<ICertificat> c = CertificatDepuisOctets(e.Der());
  // Milliseconds from 1601 to 1970, the distance between the certificate's dates and Qt's epoch.
  constexpr int64_t k1601 = 11644473600LL * 1000;
  const int64_t maintenant = QDateTime::currentMSecsSinceEpoch() + k1601;
  // The five seconds of tolerance cover the time between issuing the certificate and reading the
  // clock.
  EXPECT_NEAR(static_cast<double>(c->DebutValidite()), static_cast<double>(maintenant - 86400000), 5000);
  EXPECT_NEAR(static_cast<double>(c->FinValidite()), static_cast<double>(maintenant + 2 * 86400000), 5000);
  // Certificate times have whole seconds, so nothing may remain below 1000 ms.
  EXPECT_EQ(c->DebutValidite() % 1000, 0);

  unsigned char sha1[20];
  unsigned int n = 0;
  const QByteArray der = e.Der();
  // The reference digest comes straight from OpenSSL over the DER bytes. The method, the property
  // and the hexadecimal text below must all agree with it.
  EVP_Digest(der.constData(), static_cast<size_t>(der.size()), sha1, &n, EVP_sha1(), nullptr);
  const TypeEmpreinteSha1 empreinte = c->EmpreinteSha1();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(empreinte.Valeur.data()), 20),
            QByteArray(reinterpret_cast<const char*>(sha1), 20));
  EXPECT_EQ(c->LirePropriete(CERT_HASH_PROP_ID), QByteArray(reinterpret_cast<const char*>(sha1), 20));
  EXPECT_EQ(THlpCertificat::EmpreinteSha1DeCertificat(c.get()),
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(sha1), 20).toHex().toUpper()));

  // Bytes that are no certificate, or trail one.
  for (const QByteArray& octets : {QByteArray("pas un certificat"), der + QByteArray("x"), QByteArray()}) {
    EXPECT_TRUE(
        MessageDe([&] { CertificatDepuisOctets(octets); }).startsWith(u"Impossible de charger le certificat [0x"_qs));
  }
}

TEST(Certificat, ProprietesAbsentesEtNomConvivial) {
  const TCertificatEssai e = Emettre(Options().Cn(u"x"_qs), nullptr);
  IPtr<ICertificat> c = e.SansCle();
  // An absent property reads as an empty array, whether its identifier is a known one or not.
  EXPECT_EQ(c->LirePropriete(CERT_FRIENDLY_NAME_PROP_ID), QByteArray());
  EXPECT_EQ(c->LirePropriete(CERT_KEY_PROV_INFO_PROP_ID), QByteArray());
  EXPECT_EQ(c->LirePropriete(0x7777), QByteArray());
  EXPECT_EQ(c->NomConvivial(), QString());

  const QString nom = u"Mon certificat é"_qs;
  // The property holds UTF-16 with its terminating null: 16 characters make 32 bytes, and the two
  // zeros appended next bring it to 34. NomConvivial must give the text back without them.
  QByteArray utf16(reinterpret_cast<const char*>(nom.utf16()), nom.size() * 2);
  utf16.append(2, '\0');
  c->EcrirePropriete(CERT_FRIENDLY_NAME_PROP_ID, &utf16, 0);
  EXPECT_EQ(c->NomConvivial(), nom);
  EXPECT_EQ(c->LirePropriete(CERT_FRIENDLY_NAME_PROP_ID), utf16);
  // A duplicate shares the context and its properties.
  const QByteArray autre("\x01\x02", 2);
  c->EcrirePropriete(0x7777, &autre, 0);
  // Each call makes a new duplicate, and the values were written through c, so finding them shows
  // that nothing was copied at an earlier moment.
  EXPECT_EQ(c->Dupliquer()->LirePropriete(0x7777), autre);
  EXPECT_EQ(c->Dupliquer()->NomConvivial(), nom);
  // A null pointer removes the property, after which it reads like one that was never set.
  c->EcrirePropriete(0x7777, nullptr, 0);
  EXPECT_EQ(c->LirePropriete(0x7777), QByteArray());
}

TEST(Certificat, NumeroDeSerieEtEmetteur) {
  const TCertificatEssai racine = Emettre(Options().Cn(u"Racine"_qs).O(u"Essais"_qs).Ca(true), nullptr);
  // 0x80: the DER integer is 00 80, least significant first 80 00.
  const TCertificatEssai e = Emettre(Options().Cn(u"x"_qs).Serie(QByteArray::fromHex("80")), &racine);
  IPtr<ICertificat> c = e.SansCle();
  EXPECT_EQ(NumeroSerieCertificat(e.X()), QByteArray::fromHex("8000"));
  struct Cas {
    const char* nom;
    QString emetteur;
    QByteArray serie;
    bool attendu;
  };
  // A shorter number is completed with zeros before comparing, so 80 matches the stored 80 00; 80
  // 00 00 is longer than the stored one and does not. The issuer may be written with keys or
  // identifiers, but the order of its parts counts.
  const Cas cas[] = {
      {"exact", u"O=Essais, CN=Racine"_qs, QByteArray::fromHex("8000"), true},
      {"étendu par des zéros", u"O=Essais, CN=Racine"_qs, QByteArray::fromHex("80"), true},
      {"forme des identifiants", u"2.5.4.10=Essais, 2.5.4.3=Racine"_qs, QByteArray::fromHex("80"), true},
      {"plus long", u"O=Essais, CN=Racine"_qs, QByteArray::fromHex("800000"), false},
      {"autre numéro", u"O=Essais, CN=Racine"_qs, QByteArray::fromHex("81"), false},
      {"autre émetteur", u"O=Essais, CN=Autre"_qs, QByteArray::fromHex("80"), false},
      {"ordre différent", u"CN=Racine, O=Essais"_qs, QByteArray::fromHex("80"), false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    EXPECT_EQ(c->CorrespondEmetteurNumeroSerie(k.emetteur, k.serie), k.attendu);
  }
}

// The signature of the certificate's key verifies with the library alone.
bool SignatureValide(EVP_PKEY* cle, const QByteArray& donnees, const QByteArray& signature, const EVP_MD* md) {
  // EVP_DigestVerifyInit fills pctx with a context that belongs to ctx, so freeing ctx releases
  // both.
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_PKEY_CTX* pctx = nullptr;
  bool ok = EVP_DigestVerifyInit(ctx, &pctx, md, nullptr, cle) == 1 &&
            EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                             static_cast<size_t>(signature.size()),
                             reinterpret_cast<const unsigned char*>(donnees.constData()),
                             static_cast<size_t>(donnees.size())) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

// The access mode outlives the objects of a test. TearDown also runs after a failed assertion, so
// the tests that follow start from macPrefererCng.
class ModeAccesRestaure : public testing::Test {
 protected:
  void TearDown() override { DefinirModeAccesClePrivee(macPrefererCng); }
};

TEST_F(ModeAccesRestaure, SignerEtVerifier) {
  const TCertificatEssai e = Emettre(Options().Cn(u"signataire"_qs).Rsa(true), nullptr);
  IPtr<ICertificat> c = e.AvecCle();
  const QByteArray donnees("données à signer");
  const QByteArray signature = c->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE);
  // An RSA signature is as long as the modulus: 256 bytes for 2048 bits.
  EXPECT_EQ(signature.size(), 256);
  EXPECT_TRUE(SignatureValide(e.Cle(), donnees, signature, EVP_sha256()));
  // VerifierSignature reports a mismatch by raising, so returning is the success.
  c->VerifierSignature(donnees, signature, BCRYPT_SHA256_ALG_HANDLE);
  EXPECT_TRUE(SignatureValide(e.Cle(), donnees, c->Signer(donnees, BCRYPT_SHA384_ALG_HANDLE), EVP_sha384()));

  QByteArray alteree = signature;
  // One bit changes and the length stays right, so the refusal comes from the signature's value
  // and not from its size.
  alteree[10] = static_cast<char>(alteree[10] ^ 1);
  EXPECT_EQ(
      MessageDe([&] { c->VerifierSignature(donnees, alteree, BCRYPT_SHA256_ALG_HANDLE); }),
      u"La vérification de la signature a échoué (EVP_PKEY_verify, 0xC000A000) : La signature numérique n'est pas valide"_qs);

  // A key acquired under the older interface: SHA-1 and SHA-256 only, the same bytes.
  DefinirModeAccesClePrivee(macCryptoApiSeule);
  // Acquired after the change of mode. The object c, whose key was acquired before, still signs
  // with SHA-384 further down.
  IPtr<ICertificat> ancienne = e.AvecCle();
  // PKCS #1 v1.5 signatures contain no random part, which is why two interfaces can be compared
  // byte for byte.
  EXPECT_EQ(ancienne->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE), signature);
  EXPECT_EQ(MessageDe([&] { ancienne->Signer(donnees, BCRYPT_SHA384_ALG_HANDLE); }),
            u"L'algorithme de hachage 0x00000051 n'est pas géré par l'ancienne API cryptographque."_qs);
  // The key of an object stays what it was when acquired.
  EXPECT_EQ(c->Signer(donnees, BCRYPT_SHA384_ALG_HANDLE).size(), 256);

  // Without the private key.
  EXPECT_EQ(MessageDe([&] { e.SansCle()->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE); }),
            u"Impossible d'accéder à la clé privée du certificat."_qs);
  EXPECT_FALSE(e.SansCle()->AClePrivee());
}

// ---------------------------------------------------------------------------
// Stores

class MagasinsCertificats : public testing::Test {
 protected:
  // Declared first, so the temporary roots exist before the other members are built and outlive
  // them.
  test::TRacinesTemporaires racines_;
  TCertificatEssai racine_ = Emettre(Options().Cn(u"Racine"_qs).O(u"Essais"_qs).Ca(true), nullptr);
  // Serial 01 80 reads 80 01 with the least significant byte first, the order the lookups below
  // use. The RSA key is there for the tests that sign.
  TCertificatEssai feuille_ =
      Emettre(Options().Cn(u"Feuille Un"_qs).Eku("clientAuth").Serie(QByteArray::fromHex("0180")).Rsa(true), &racine_);

  QString Dossier(const char* nom, bool machine) { return DossierStockageSysteme(QString::fromLatin1(nom), machine); }
  static mode_t ModePosix(const QString& chemin) {
    struct stat s {};
    // A file that cannot be examined gives mode 0, which fails the comparisons with 0600 or 0700.
    return stat(chemin.toLocal8Bit().constData(), &s) == 0 ? s.st_mode & 07777 : 0;
  }
};

TEST_F(MagasinsCertificats, AjouterChercherSupprimer) {
  // Opened in lower case here and as "MY" further down: both names lead to one folder.
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"my"_qs, false);
  EXPECT_TRUE(my->Certificats().empty());
  IPtr<ICertificat> source = feuille_.AvecCle();
  const QString empreinte = EmpreinteSha1EnHexa(source->EmpreinteSha1());
  // 11 characters of two bytes, this time without a terminating null; the name must still come
  // back whole.
  QByteArray nom(reinterpret_cast<const char*>(u"Pour essais"), 22);
  source->EcrirePropriete(CERT_FRIENDLY_NAME_PROP_ID, &nom, 0);

  IPtr<ICertificat> stocke = my->Ajouter(source.get(), QString());
  my->Ajouter(racine_.SansCle().get(), QString());
  const QString dossier = Dossier("MY", false);
  EXPECT_EQ(ModePosix(dossier), 0700u);
  const mode_t modeCertificat = ModePosix(dossier + u'/' + empreinte + u".pem"_qs);
  // The mask looks at the owner's read and write bits and at the write bits of the group and
  // others: 0644 & 0622 is 0600. Whether the group and others may read is left open.
  EXPECT_EQ(modeCertificat & 0622u, 0600u);  // readable, written by its owner only
  EXPECT_EQ(ModePosix(dossier + u'/' + empreinte + u".key"_qs), 0600u);
  EXPECT_TRUE(QFile::exists(dossier + u'/' + empreinte + u".nom"_qs));

  // A new store object reads everything back, key and friendly name included.
  IPtr<IMagasinCertificats> relu = OuvrirMagasinCertificats(u"MY"_qs, false);
  EXPECT_EQ(relu->Certificats().size(), 2u);
  IPtr<ICertificat> trouve = relu->CertificatParEmpreinteSha1(source->EmpreinteSha1());
  ASSERT_TRUE(trouve);
  EXPECT_EQ(trouve->NomConvivial(), u"Pour essais"_qs);
  ASSERT_TRUE(trouve->AClePrivee());
  const QByteArray signature = trouve->Signer("x", BCRYPT_SHA256_ALG_HANDLE);
  // The signature was made with the key read from the folder and is verified with the original
  // certificate, which shows that the two keys match.
  source->VerifierSignature("x", signature, BCRYPT_SHA256_ALG_HANDLE);

  EXPECT_FALSE(relu->CertificatParEmpreinteSha1(TypeEmpreinteSha1{}));
  EXPECT_EQ(EmpreinteSha1EnHexa(relu->CertificatParSujet(u"feuille"_qs)->EmpreinteSha1()), empreinte);
  EXPECT_FALSE(relu->CertificatParSujet(u"absent"_qs));
  // The serial is asked in full here, 80 01. One more zero byte makes it longer than the stored
  // number, and the next lookup finds nothing.
  EXPECT_EQ(
      EmpreinteSha1EnHexa(relu->CertificatParEmetteurNumeroSerie(u"O=Essais, CN=Racine"_qs, QByteArray::fromHex("8001"))
                              ->EmpreinteSha1()),
      empreinte);
  EXPECT_FALSE(relu->CertificatParEmetteurNumeroSerie(u"O=Essais, CN=Racine"_qs, QByteArray::fromHex("800100")));

  // Adding again replaces; removing takes the key and the name too.
  relu->Ajouter(trouve.get(), QString());
  // trouve came from this same folder, so its key and name had to be read before its files were
  // replaced. The count stays at two because the thumbprint is the same.
  EXPECT_EQ(relu->Certificats().size(), 2u);
  relu->Supprimer(trouve.get());
  EXPECT_EQ(relu->Certificats().size(), 1u);
  EXPECT_FALSE(QFile::exists(dossier + u'/' + empreinte + u".key"_qs));
  EXPECT_FALSE(QFile::exists(dossier + u'/' + empreinte + u".nom"_qs));
  // The files are gone, so a second removal ends with ENOENT, 2.
  EXPECT_TRUE(MessageDe([&] {
                relu->Supprimer(trouve.get());
              }).startsWith(u"Échec de la suppression d'un certificat d'un magasin de certificats [0x00000002] : "_qs));
  // The machine's store is another folder.
  EXPECT_TRUE(OuvrirMagasinCertificats(u"MY"_qs, true)->Certificats().empty());
}

TEST_F(MagasinsCertificats, FichiersDeposesEtNomsDeMagasins) {
  // A certificate dropped in DER under any name is read, and replaced in place.
  const QString dossier = Dossier("ROOT", true);
  // The folder is made by hand because no addition has created it yet.
  QDir().mkpath(dossier);
  QFile fichier(dossier + u"/ma-racine.cer"_qs);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(racine_.Der());
  fichier.close();
  // This file passes the filter on extensions but holds no certificate: listing must skip it and
  // still return the other one.
  QFile bruit(dossier + u"/illisible.pem"_qs);
  ASSERT_TRUE(bruit.open(QIODevice::WriteOnly));
  bruit.write("pas un certificat");
  bruit.close();
  IPtr<IMagasinCertificats> root = OuvrirMagasinCertificats(u"ROOT"_qs, true);
  ASSERT_EQ(root->Certificats().size(), 1u);
  root->Ajouter(racine_.SansCle().get(), QString());
  // The two files are ma-racine.cer, rewritten under its own name, and illisible.pem. A new file
  // named by thumbprint would make three, and neither a key nor a friendly name was given to
  // write.
  EXPECT_EQ(QDir(dossier).entryList(QDir::Files).size(), 2);

  // Refused as EINVAL, 0x16, because of the slash in the name, before a path is built from it.
  EXPECT_EQ(MessageDe([] { OuvrirMagasinCertificats(u"../x"_qs, true); }),
            u"Impossible d'ouvrir le magasin de certificats \"../x\" [0x00000016] : Argument invalide"_qs);
  // A valid name outside the usual list needs an existing folder, hence ENOENT, 2. MY in the other
  // tests opens without one.
  EXPECT_TRUE(MessageDe([] {
                OuvrirMagasinCertificats(u"INCONNU"_qs, false);
              }).startsWith(u"Impossible d'ouvrir le magasin de certificats \"INCONNU\" [0x00000002]"_qs));
}

TEST_F(MagasinsCertificats, DroitsDeLaClePrivee) {
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, false);
  IPtr<ICertificat> stocke = my->Ajouter(feuille_.AvecCle().get(), u"D:(A;;GA;;;OW)(A;;GR;;;BU)"_qs);
  const QString cle = Dossier("MY", false) + u'/' + EmpreinteSha1EnHexa(stocke->EmpreinteSha1()) + u".key"_qs;
  const mode_t mode = ModePosix(cle);
  EXPECT_EQ(mode & 0600u, 0600u);
  // The descriptor also grants reading to BU, the built-in users; that grant must not reach the
  // bits of other users. The group's bits are not checked here.
  EXPECT_EQ(mode & 0007u, 0u);  // never to other users
  // A key held only in memory has no file: nothing to change.
  feuille_.AvecCle()->ModifierDroitsClePrivee(u"D:(A;;GA;;;OW)"_qs);
  // A certificate without a key raises, unlike the one above whose key simply has no file.
  EXPECT_EQ(MessageDe([&] { racine_.SansCle()->ModifierDroitsClePrivee(u"D:(A;;GA;;;OW)"_qs); }),
            u"Impossible d'accéder à la clé privée du certificat."_qs);
}

// A key of the machine's store: the console's group reads it at most,
// others never; an account of the group reads it, another account does not.
TEST_F(MagasinsCertificats, CleMachineLisibleParLeGroupeSeulement) {
  constexpr gid_t kGroupe = 4242;
  // The group is taken from the environment. It is unset on both ways out of the test, the skip
  // included, so that later tests do not inherit it.
  setenv(plateforme::kVariableGroupeConsole, QByteArray::number(kGroupe).constData(), 1);
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, true);
  IPtr<ICertificat> stocke = my->Ajouter(feuille_.AvecCle().get(), QString());
  const QString cle = Dossier("MY", true) + u'/' + EmpreinteSha1EnHexa(stocke->EmpreinteSha1()) + u".key"_qs;
  EXPECT_EQ(ModePosix(cle), 0600u);
  struct Cas {
    const char16_t* sddl;
    mode_t mode;
  };
  // SY and BA alone leave the key to its owner. A grant to BU or WD opens the group's read bit and
  // nothing more, even when it asks for GA, all rights: 0640, with no write for the group and
  // nothing for others.
  const Cas cas[] = {
      {u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)", 0600},
      {u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;BU)", 0640},
      {u"D:(A;;GA;;;WD)", 0640},
      {u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;BU)", 0640},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.sddl).toStdString());
    stocke->ModifierDroitsClePrivee(QString::fromUtf16(c.sddl));
    EXPECT_EQ(ModePosix(cle), c.mode);
  }
  // The modes above can be checked under any account. The file's group and the change of identity
  // below need root.
  if (geteuid() != 0) {
    unsetenv(plateforme::kVariableGroupeConsole);
    GTEST_SKIP() << "playing other accounts needs root";
  }
  struct stat s {};
  ASSERT_EQ(stat(QFile::encodeName(cle).constData(), &s), 0);
  // Mode 0640 is of use to the console's accounts only if the file belongs to their group.
  EXPECT_EQ(s.st_gid, kGroupe);
  // The way down to the store, opened to every account to pass through.
  ASSERT_EQ(chmod(QFile::encodeName(racines_.Racine()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(plateforme::DossierDonneesMachine()).constData(), 0755), 0);
  // The throwaway account with the group, then without it: whether it reads the key.
  const QByteArray chemin = QFile::encodeName(cle);
  // Opens the key in a child, because giving up root cannot be undone in the test's own process.
  // The exit code tells the outcomes apart: 0 opened, 1 refused with EACCES, 2 identity not
  // changed, 3 another error; -1 stands for a child that could not be started or did not exit
  // normally.
  const auto lit = [&](bool membre) {
    const pid_t enfant = fork();
    if (enfant == 0) {
      const gid_t groupe = kGroupe;
      // Groups first and the user last: once setuid has given up root, the other two calls would
      // be refused.
      if (setgroups(membre ? 1 : 0, &groupe) != 0 || setgid(test::kCompteJetable) != 0 ||
          setuid(test::kCompteJetable) != 0)
        _exit(2);
      const int f = open(chemin.constData(), O_RDONLY | O_CLOEXEC);
      // _exit skips destructors, so the child does not tear down the temporary folders its parent
      // still uses.
      _exit(f >= 0 ? 0 : errno == EACCES ? 1 : 3);
    }
    int etat = 0;
    return enfant > 0 && waitpid(enfant, &etat, 0) == enfant && WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  };
  EXPECT_EQ(lit(true), 0);
  EXPECT_EQ(lit(false), 1);
  unsetenv(plateforme::kVariableGroupeConsole);
}

TEST_F(MagasinsCertificats, ClePriveeProtegeeRefuseeSansAttendre) {
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, false);
  IPtr<ICertificat> stocke = my->Ajouter(feuille_.AvecCle().get(), QString());
  const QString cle = Dossier("MY", false) + u'/' + EmpreinteSha1EnHexa(stocke->EmpreinteSha1()) + u".key"_qs;
  {
    // The same key, protected by a passphrase.
    BIO* bio = BIO_new(BIO_s_mem());
    // With no cipher key and no callback, OpenSSL takes the last argument as the passphrase, a
    // null-terminated string.
    ASSERT_EQ(PEM_write_bio_PrivateKey(bio, feuille_.Cle(), EVP_aes_128_cbc(), nullptr, 0, nullptr,
                                       const_cast<char*>("secret")),
              1);
    char* donnees = nullptr;
    const long n = BIO_get_mem_data(bio, &donnees);
    QFile f(cle);
    // Written over the stored key, so the store finds the protected key under the name it expects.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(donnees, n);
    BIO_free(bio);
  }
  // In a child without terminal whose standard input stays open and empty:
  // a read that asked for the passphrase would wait there for ever.
  int tube[2];
  // The writing end stays open in both processes. Closed, it would give a reader the end of the
  // file at once, and a prompt would fail instead of waiting.
  ASSERT_EQ(pipe(tube), 0);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // A new session has no controlling terminal, so a prompt cannot turn to /dev/tty and would
    // have to read the pipe placed on standard input.
    setsid();
    dup2(tube[0], 0);
    IPtr<ICertificat> relu =
        OuvrirMagasinCertificats(u"MY"_qs, false)->CertificatParEmpreinteSha1(stocke->EmpreinteSha1());
    const QString message = MessageDe([&] { relu->Signer("x", BCRYPT_SHA256_ALG_HANDLE); });
    // The verdict travels in the exit code: 0 when signing raised exactly the message of an
    // inaccessible key.
    _exit(relu && message == u"Impossible d'accéder à la clé privée du certificat."_qs ? 0 : 1);
  }
  int statut = 0;
  pid_t fini = 0;
  // Polls for 200 times 50 ms, about ten seconds, so a blocked child makes the test fail instead
  // of hanging it.
  for (int i = 0; i < 200 && fini == 0; ++i) {
    fini = waitpid(enfant, &statut, WNOHANG);
    if (fini == 0) usleep(50'000);
  }
  if (fini == 0) {
    // The blocked child is killed and then reaped, so it does not outlive the test. fini stays 0
    // and the assertion after the cleanup reports it.
    kill(enfant, SIGKILL);
    waitpid(enfant, &statut, 0);
  }
  close(tube[0]);
  close(tube[1]);
  ASSERT_NE(fini, 0) << "the key's reading waited for a passphrase";
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

TEST_F(MagasinsCertificats, FichierPfx) {
  // The password and its accent are given here as bytes and to OuvrirMagasinPfx as a QString, so
  // its encoding is tested too. The root goes in as a companion certificate.
  const QByteArray pfx = feuille_.Pfx("secret é", {&racine_}, "Nom PFX");
  IPtr<IMagasinCertificats> magasin =
      OuvrirMagasinPfx(pfx, TypeMotDePasseChiffre::Create(u"secret é"_qs), oscUtilisateur, false);
  const TypeTableauCertificats certificats = magasin->Certificats();
  ASSERT_EQ(certificats.size(), 2u);
  // The certificate with the key comes first, the companion after it.
  IPtr<ICertificat> avecCle = certificats[0];
  EXPECT_TRUE(avecCle->AClePrivee());
  EXPECT_EQ(avecCle->NomConvivial(), u"Nom PFX"_qs);
  EXPECT_FALSE(certificats[1]->AClePrivee());

  // Persisted with the certificate in the store it is added to.
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, false);
  my->Ajouter(avecCle.get(), QString());
  // Looks the certificate up in a newly opened store, so the key can only come from the folder's
  // files.
  EXPECT_TRUE(
      OuvrirMagasinCertificats(u"MY"_qs, false)->CertificatParEmpreinteSha1(avecCle->EmpreinteSha1())->AClePrivee());

  // A key for this process only: the stored object has it, the store does not.
  IPtr<IMagasinCertificats> ephemere =
      OuvrirMagasinPfx(pfx, TypeMotDePasseChiffre::Create(u"secret é"_qs), oscProcessus, false);
  // CA and not MY: the step before left this certificate's key file in MY, where a lookup would
  // find a key whatever the option.
  IPtr<IMagasinCertificats> ca = OuvrirMagasinCertificats(u"CA"_qs, false);
  IPtr<ICertificat> stocke = ca->Ajouter(ephemere->Certificats()[0].get(), QString());
  EXPECT_TRUE(stocke->AClePrivee());
  // The lookup lists the folder again and finds no key file there, while stocke still carries the
  // key it was given.
  EXPECT_FALSE(ca->CertificatParEmpreinteSha1(stocke->EmpreinteSha1())->AClePrivee());

  // A wrong password and bytes that are no PFX share this beginning; the code and text after it
  // are left open.
  const QString prefixe = u"Impossible d'ouvrir le magasin de certificats [0x"_qs;
  EXPECT_TRUE(MessageDe([&] {
                OuvrirMagasinPfx(pfx, TypeMotDePasseChiffre::Create(u"faux"_qs), oscProcessus, false);
              }).startsWith(prefixe));
  EXPECT_TRUE(MessageDe([] {
                OuvrirMagasinPfx("pas un pfx", TypeMotDePasseChiffre::Create(u""_qs), oscProcessus, false);
              }).startsWith(prefixe));
}

TEST_F(MagasinsCertificats, EmpreinteDUnReglage) {
  // An empty setting means no certificate and gives nil, where malformed digits raise.
  EXPECT_FALSE(THlpCertificat::CertificatParEmpreinteSha1(QString()));
  IPtr<ICertificat> stocke = OuvrirMagasinCertificats(u"MY"_qs, true)->Ajouter(feuille_.AvecCle().get(), QString());
  const QString empreinte = EmpreinteSha1EnHexa(stocke->EmpreinteSha1());
  ASSERT_TRUE(THlpCertificat::CertificatParEmpreinteSha1(empreinte));
  // The digits A to F are expected in upper case, as EmpreinteSha1EnHexa writes them.
  EXPECT_EQ(MessageDe([&] { THlpCertificat::CertificatParEmpreinteSha1(empreinte.toLower()); }),
            u"Valeur héxadécimale incorrecte"_qs);
  // 40 digits are the 20 bytes of a SHA-1, so the text is well formed; a thumbprint that is not in
  // the store gives nil.
  EXPECT_FALSE(THlpCertificat::CertificatParEmpreinteSha1(QString(40, u'0')));
}

// Every change of a machine store is written to the system log.
TEST_F(MagasinsCertificats, ChangementsDesMagasinsMachineJournalises) {
  const QByteArray chemin = (racines_.SousDossier(u"journal"_qs) + u"/log"_qs).toLocal8Bit();
  // A datagram socket keeps entries apart: one recv returns one entry.
  const int serveur = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // Strictly less, so that the zeroed address keeps a null after the path.
  ASSERT_LT(static_cast<size_t>(chemin.size()), sizeof adresse.sun_path);
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  ASSERT_EQ(bind(serveur, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // Five seconds at most for an entry that is expected, so a missing one fails the test instead of
  // blocking it.
  timeval delai{5, 0};
  setsockopt(serveur, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  setenv(plateforme::kVariableSocketJournal, chemin.constData(), 1);
  auto lire = [&] {
    char tampon[2048] = {};
    const ssize_t lus = recv(serveur, tampon, sizeof tampon - 1, 0);
    // A timeout gives an empty text, which contains none of the expected words and is itself the
    // result awaited at the end.
    return lus > 0 ? QString::fromUtf8(tampon, lus) : QString();
  };

  IPtr<ICertificat> racine = racine_.SansCle();
  const QString empreinte = EmpreinteSha1EnHexa(racine->EmpreinteSha1());
  IPtr<IMagasinCertificats> ca = OuvrirMagasinCertificats(u"CA"_qs, true);
  ca->Ajouter(racine.get(), QString());
  QString entree = lire();
  // The subject is logged in the form with keys, followed by the thumbprint and the store's name.
  EXPECT_TRUE(entree.contains(u"Certificat \"O=Essais, CN=Racine\" ("_qs + empreinte +
                              u") ajouté au magasin \"CA\" de l'ordinateur"_qs))
      << entree.toStdString();
  ca->Supprimer(racine.get());
  entree = lire();
  EXPECT_TRUE(entree.contains(u"retiré du magasin \"CA\" de l'ordinateur"_qs)) << entree.toStdString();
  // The user's stores are not logged.
  OuvrirMagasinCertificats(u"CA"_qs, false)->Ajouter(racine.get(), QString());
  // Silence is expected now, and waiting for it takes the whole delay, so the delay is cut to 200
  // ms.
  timeval court{0, 200000};
  setsockopt(serveur, SOL_SOCKET, SO_RCVTIMEO, &court, sizeof court);
  // Both earlier entries have been read, so anything received here would come from the addition to
  // the user's store.
  EXPECT_EQ(lire(), QString());

  unsetenv(plateforme::kVariableSocketJournal);
  close(serveur);
}

}  // namespace
}  // namespace orvane
