#include "sessions/authentification_client.h"

#include "communication/messages_interlocuteur.h"
#include "contrats/exceptions_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane {
namespace {

// Known answers computed once with the openssl command line: the cipher of a
// key text is AES-256-CBC under the SHA-384 of its UTF-8 (key: bytes 0-31,
// vector: bytes 32-47), e.g.
//   d=$(printf '%s' "$texte" | openssl dgst -sha384 -r | cut -c1-96)
//   printf '%s' "$donnees" | openssl enc -aes-256-cbc -K ${d:0:64} -iv ${d:64:32} | xxd -p
// and the fingerprint: printf 'sel-1234mot de passe' | openssl dgst -sha256.
const QString kLogin = u"Élodie Dupont"_qs;
const QString kAlea = u"sel-1234"_qs;
const QString kMotDePasse = u"Mot de Passé"_qs;
const QString kEmpreinteRepliee = u"605EB2EB0AA6D177164B18B1AB9CEDA9A89E3DCB6477FB1C7F3919B282EA18F2"_qs;
const QString kEmpreinteExacte = u"6E1226B087CD172B7238248739B2E067E06FB2C0195D07AA10DB7B097E64015F"_qs;
const QByteArray kReponseIdentification = QByteArray::fromHex("f62a593bf9298604f447ed6544c54f58");
const QByteArray kReponseAuthentification =
    QByteArray::fromHex("35b7c7e2a72dcf00d8fcac0fb6c78b742cc5ab72c86ac741c4743ff6295992b8");
// 04 03 02 01 | 01 | "ABC" enciphered under the authentication key text.
const QByteArray kReponseServeur = QByteArray::fromHex("41a4ae6590b6070f7eb6cd7f7a171b53");

TEST(AuthentificationClient, TextesClesEtEmpreintes) {
  EXPECT_EQ(TexteCleIdentification(kLogin), u"\u00A7elodie dupont\u00A7"_qs);
  // Case and accents folded: the same key text, so the same response.
  EXPECT_EQ(TexteCleIdentification(u"ELODIE DUPONT"_qs), TexteCleIdentification(kLogin));
  EXPECT_EQ(EmpreinteMotDePasse(kAlea, kMotDePasse, coIgnoreCase), kEmpreinteRepliee);
  EXPECT_EQ(EmpreinteMotDePasse(kAlea, kMotDePasse, {}), kEmpreinteExacte);
  EXPECT_NE(EmpreinteMotDePasse(u"sel-1235"_qs, kMotDePasse, {}), kEmpreinteExacte);
  // An empty password: the digest of the salt alone (openssl dgst -sha256 of "sel-1234").
  EXPECT_EQ(EmpreinteMotDePasse(kAlea, u""_qs, coIgnoreCase),
            u"2A0C93D955F608688BED164D7076C66AD7746485CFB9D4E4FAA1EFF0DBF11D1C"_qs);
  EXPECT_EQ(TexteCleAuthentification(kLogin, coIgnoreCase, kEmpreinteRepliee),
            u"\u00A7élodie dupont\u00A4"_qs + kEmpreinteRepliee + u"\u00A7"_qs);
}

// A whole exchange with a fixed salt, login and password: the responses the
// client sends and the answer it reads.
TEST(AuthentificationClient, EchangeComplet) {
  TypeReponseIdentificationUtilisateur identification;
  identification.ModeComparaisonLogin = coIgnoreCase;
  identification.ModeComparaisonMotDePasse = coIgnoreCase | coIgnoreNonSpace;
  identification.AleaPourEmpreinteMotDePasse = TypeMotDePasseChiffre::Create(kAlea).EnChaine();

  EXPECT_EQ(ChiffrerAvecTexteCle(TexteCleIdentification(kLogin), "donnees opaques"), kReponseIdentification);
  const QString empreinte = EmpreinteMotDePasse(AleaClair(identification), kMotDePasse,
                                                OptionsComparaison(identification.ModeComparaisonMotDePasse));
  ASSERT_EQ(empreinte, kEmpreinteRepliee);
  const QString cle =
      TexteCleAuthentification(kLogin, OptionsComparaison(identification.ModeComparaisonLogin), empreinte);
  EXPECT_EQ(ChiffrerAvecTexteCle(cle, "donnees opaques 2"), kReponseAuthentification);

  const TypeReponseAuthentificationASUtilisateur reponse = LireReponseAuthentification(cle, kReponseServeur);
  EXPECT_EQ(reponse.IdentUtilisateur, 0x01020304u);
  EXPECT_TRUE(reponse.NecessiteCreationSuperAdministrateur);
  EXPECT_EQ(reponse.SecretChiffrement, (TypeOctetsAuthentification{'A', 'B', 'C'}));
  EXPECT_EQ(OctetsReponseAuthentification(reponse), QByteArray::fromHex("0403020101414243"));
}

// Answers that do not read: too short, wrong key, not a cipher text.
TEST(AuthentificationClient, ReponsesNonAuthentiques) {
  const QString cle = u"\u00A7cle\u00A7"_qs;
  TypeReponseAuthentificationASUtilisateur lue;
  EXPECT_TRUE(TenterLireOctetsReponseAuthentification(QByteArray::fromHex("0700000000"), lue));
  EXPECT_EQ(lue.IdentUtilisateur, 7u);
  EXPECT_TRUE(lue.SecretChiffrement.empty());

  const QByteArray cas[] = {ChiffrerAvecTexteCle(cle, QByteArray::fromHex("07000000")),
                            ChiffrerAvecTexteCle(u"\u00A7autre\u00A7"_qs, QByteArray::fromHex("0700000000")),
                            QByteArray("court"), QByteArray()};
  for (const QByteArray& chiffre : cas) {
    try {
      LireReponseAuthentification(cle, chiffre);
      ADD_FAILURE() << chiffre.toHex().constData();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Ce serveur n'est pas authentique, veuillez contacter votre administrateur."_qs);
    }
  }
}

// Raised by a server, received by the console with their class and message.
TEST(AuthentificationClient, Exceptions) {
  EXPECT_EQ(ESAEchecAuthentification().Message(), u"Identifiant ou mot de passe incorrect"_qs);
  EXPECT_EQ(ESAEchecAuthentification(u"Compte bloqué"_qs).Message(), u"Compte bloqué"_qs);
  EXPECT_EQ(ESANonAutorise().Message(), u"Vos droits sont insuffisants."_qs);

  DeclarerMetaInfosObjetsSerialisables();
  DeclarerMetaInfosExceptionsSerialisables();
  contrats::DeclarerMetaInfosContrat_Authentification();
  const std::unique_ptr<EExceptionSerialisable> echec =
      DeserialiserExceptionReponse(SerialiserExceptionReponse(ESAEchecAuthentification(u"Refusé"_qs), nullptr), nullptr);
  ASSERT_TRUE(dynamic_cast<ESAEchecAuthentification*>(echec.get()));
  EXPECT_EQ(echec->Message(), u"Refusé"_qs);
  const std::unique_ptr<EExceptionSerialisable> refus =
      DeserialiserExceptionReponse(SerialiserExceptionReponse(ESANonAutorise(), nullptr), nullptr);
  ASSERT_TRUE(dynamic_cast<ESANonAutorise*>(refus.get()));
  EXPECT_EQ(refus->Message(), u"Vos droits sont insuffisants."_qs);
}

// The silent login's key is read from the machine's data tree: exactly 16
// bytes give the AES cipher over them, anything else none, with a reason
// that never holds the key.
TEST(AuthentificationClient, CleLoginSilencieuxLueDuFichier) {
  test::TRacinesTemporaires racines;
  const QString chemin = CheminCleLoginSilencieux();
  ASSERT_TRUE(chemin.startsWith(plateforme::DossierDonneesMachine() + u"/Orvane/"_qs));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).path()));
  const QByteArray cle16 = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  struct Cas {
    const char* nom;
    bool ecrire;
    QByteArray contenu;
    bool attendu;
  };
  const Cas cas[] = {
      {"absente", false, {}, false},
      {"vide", true, {}, false},
      {"15 octets", true, cle16.left(15), false},
      {"17 octets", true, cle16 + 'x', false},
      {"16 octets", true, cle16, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QFile::remove(chemin);
    if (c.ecrire) {
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.contenu);
    }
    QString raison;
    IPtr<IChiffreur> chiffreur = ChiffreurLoginSilencieux(&raison);
    EXPECT_EQ(chiffreur != nullptr, c.attendu);
    EXPECT_EQ(raison.isEmpty(), c.attendu);
    if (!c.attendu) {
      EXPECT_TRUE(raison.startsWith(chemin));
      continue;
    }
    // The same cipher as AES over the key without vector: what a server
    // enciphers with it, the console reads.
    const QByteArray clair("reponse du serveur");
    EXPECT_EQ(chiffreur->Dechiffrer(CreerChiffreurAES(cle16)->Chiffrer(clair)), clair);
    EXPECT_NE(chiffreur->Chiffrer(clair), CreerChiffreurAES(QByteArray(16, '\0'))->Chiffrer(clair));
  }
}

}  // namespace
}  // namespace orvane
