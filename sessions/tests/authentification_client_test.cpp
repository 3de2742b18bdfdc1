#include "sessions/authentification_client.h"

#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "contrats/exceptions_authentification.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/utilisateur.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <future>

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
  const std::unique_ptr<EExceptionSerialisable> echec = DeserialiserExceptionReponse(
      SerialiserExceptionReponse(ESAEchecAuthentification(u"Refusé"_qs), nullptr), nullptr);
  ASSERT_TRUE(dynamic_cast<ESAEchecAuthentification*>(echec.get()));
  EXPECT_EQ(echec->Message(), u"Refusé"_qs);
  const std::unique_ptr<EExceptionSerialisable> refus =
      DeserialiserExceptionReponse(SerialiserExceptionReponse(ESANonAutorise(), nullptr), nullptr);
  ASSERT_TRUE(dynamic_cast<ESANonAutorise*>(refus.get()));
  EXPECT_EQ(refus->Message(), u"Vos droits sont insuffisants."_qs);
}

// What lies at the key's place.
enum class GenreCle { Absente, Fichier, Tube, Dossier, Lien, FichierDUnAutreCompte };

void Poser(const QString& chemin, GenreCle genre, const QByteArray& contenu, const QString& cible) {
  const QByteArray c = QFile::encodeName(chemin);
  ::unlink(c.constData());
  ::rmdir(c.constData());
  switch (genre) {
    case GenreCle::Absente: return;
    case GenreCle::Tube: ASSERT_EQ(::mkfifo(c.constData(), 0640), 0); return;
    case GenreCle::Dossier: ASSERT_EQ(::mkdir(c.constData(), 0750), 0); return;
    case GenreCle::Lien: ASSERT_TRUE(QFile::link(cible, chemin)); return;
    case GenreCle::Fichier:
    case GenreCle::FichierDUnAutreCompte: {
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(contenu), contenu.size());
      f.close();
      ASSERT_EQ(::chmod(c.constData(), 0640), 0);
      if (genre == GenreCle::FichierDUnAutreCompte) {
        ASSERT_EQ(::chown(c.constData(), test::kCompteJetable, static_cast<gid_t>(-1)), 0);
      }
      return;
    }
  }
}

// The key read as the console reads it, the time bounded: a reader that
// waits on a FIFO fails the test and is let go by a writer opening it.
IPtr<IChiffreur> LireCleBorne(QString& raison) {
  std::promise<void> lue;
  std::future<bool> garde =
      std::async(std::launch::async, [fin = lue.get_future(), chemin = QFile::encodeName(CheminCleLoginSilencieux())] {
        if (fin.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return false;
        const int fd = ::open(chemin.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return true;
      });
  IPtr<IChiffreur> chiffreur = ChiffreurLoginSilencieux(&raison);
  lue.set_value();
  EXPECT_FALSE(garde.get()) << "la lecture de la clé a attendu";
  return chiffreur;
}

// The silent login's key is read from the machine's system folder, without
// following a link nor waiting: only a regular file of root (of the test's
// account when it is not root) of exactly 16 bytes gives the AES cipher
// over them; anything else none, with a reason that names the file and
// never holds the key.
TEST(AuthentificationClient, CleLoginSilencieuxLueDuFichier) {
  test::TRacinesTemporaires racines;
  const QString chemin = CheminCleLoginSilencieux();
  ASSERT_EQ(chemin, plateforme::DossierSystemeMachine() + u"/cle_login_silencieux"_qs);
  ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
  const QByteArray cle16 = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  // A file of 16 bytes of the reader's own account elsewhere: what a link points to.
  const QString cible = racines.Racine() + u"/seize_octets"_qs;
  Poser(cible, GenreCle::Fichier, cle16, {});
  const QString taille = u"taille incorrecte"_qs;
  const QString pasUnFichier = u"pas un fichier ordinaire"_qs;
  struct Cas {
    const char* nom;
    GenreCle genre;
    QByteArray contenu;
    QString raison;
  };
  const Cas cas[] = {
      {"absente", GenreCle::Absente, {}, TexteSysteme(ENOENT)},
      {"vide", GenreCle::Fichier, {}, taille},
      {"15 octets", GenreCle::Fichier, cle16.left(15), taille},
      {"17 octets", GenreCle::Fichier, cle16 + 'x', taille},
      {"tube", GenreCle::Tube, {}, pasUnFichier},
      {"dossier", GenreCle::Dossier, {}, pasUnFichier},
      {"lien vers 16 octets", GenreCle::Lien, {}, u"lien symbolique refusé"_qs},
      {"16 octets d'un autre compte", GenreCle::FichierDUnAutreCompte, cle16, u"n'appartient pas à root"_qs},
      {"16 octets", GenreCle::Fichier, cle16, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Only root gives a file to another account.
    if (c.genre == GenreCle::FichierDUnAutreCompte && ::geteuid() != 0) continue;
    Poser(chemin, c.genre, c.contenu, cible);
    QString raison;
    IPtr<IChiffreur> chiffreur = LireCleBorne(raison);
    if (!c.raison.isEmpty()) {
      EXPECT_FALSE(chiffreur);
      EXPECT_EQ(raison.toStdString(), (chemin + u" : "_qs + c.raison).toStdString());
      continue;
    }
    ASSERT_TRUE(chiffreur);
    EXPECT_TRUE(raison.isEmpty());
    // The same cipher as AES over the key without vector: what a server
    // enciphers with it, the console reads.
    const QByteArray clair("reponse du serveur");
    EXPECT_EQ(chiffreur->Dechiffrer(CreerChiffreurAES(cle16)->Chiffrer(clair)), clair);
    EXPECT_NE(chiffreur->Chiffrer(clair), CreerChiffreurAES(QByteArray(16, '\0'))->Chiffrer(clair));
  }
}

// A member of the console's group, an ordinary account, plays the attacker:
// it reads the key and writes in the machine's data folder, yet can
// neither remove, move nor replace the key (the system folder is root's
// alone), nor remove or replace root's entries in the data folder, which is
// sticky. The key root then reads is the one it put there.
TEST(AuthentificationClient, CleLoginSilencieuxHorsDePorteeDuGroupe) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing another account of the group needs root";
  test::TRacinesTemporaires racines;
  constexpr gid_t kGroupe = 4242;
  setenv(plateforme::kVariableGroupeConsole, QByteArray::number(kGroupe).constData(), 1);
  ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
  const QString donnees = plateforme::DossierDonneesMachine() + u"/Orvane"_qs;
  ASSERT_TRUE(plateforme::CreerDossierDonnees(donnees));
  const QByteArray cle16 = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
  const QByteArray cle = QFile::encodeName(CheminCleLoginSilencieux());
  const QByteArray racine = QFile::encodeName(donnees);
  const QByteArray ancienne = racine + "/cle_login_silencieux";
  for (const QByteArray& f : {cle, ancienne}) {
    Poser(QFile::decodeName(f), GenreCle::Fichier, cle16, {});
    ASSERT_EQ(::chown(f.constData(), 0, kGroupe), 0);
  }
  // The way down to the machine's folders, opened to every account.
  for (const QString& d : {racines.Racine(), plateforme::DossierDonneesMachine()})
    ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);

  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    const gid_t groupe = kGroupe;
    if (::setgroups(1, &groupe) != 0 || ::setgid(test::kCompteJetable) != 0 || ::setuid(test::kCompteJetable) != 0)
      ::_exit(2);
    // A member of the group: it reads the key and creates its own file.
    const QByteArray sienne = racine + "/attaquant";
    const int lu = ::open(cle.constData(), O_RDONLY | O_CLOEXEC);
    const int cree = ::open(sienne.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    if (lu < 0 || cree < 0) ::_exit(3);
    ::close(lu);
    ::close(cree);
    // The key: not removed, moved, replaced nor put beside.
    if (::unlink(cle.constData()) == 0 || ::rename(cle.constData(), (racine + "/prise").constData()) == 0 ||
        ::rename(sienne.constData(), cle.constData()) == 0 || ::mkfifo((cle + ".tube").constData(), 0640) == 0)
      ::_exit(4);
    // Root's entry of the data folder: not removed, moved nor replaced.
    if (::unlink(ancienne.constData()) == 0 || ::rename(ancienne.constData(), (racine + "/prise").constData()) == 0 ||
        ::rename(sienne.constData(), ancienne.constData()) == 0)
      ::_exit(5);
    ::_exit(0);
  }
  int etat = 0;
  ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
  EXPECT_TRUE(WIFEXITED(etat)) << etat;
  EXPECT_EQ(WEXITSTATUS(etat), 0);
  QString raison;
  const IPtr<IChiffreur> chiffreur = LireCleBorne(raison);
  ASSERT_TRUE(chiffreur) << raison.toStdString();
  const QByteArray clair("reponse du serveur");
  EXPECT_EQ(chiffreur->Dechiffrer(CreerChiffreurAES(cle16)->Chiffrer(clair)), clair);
  unsetenv(plateforme::kVariableGroupeConsole);
}

}  // namespace
}  // namespace orvane
