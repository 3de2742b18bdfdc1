/*
 * Drives TLS contexts through their byte interface: a context hands over what it wants to send and
 * takes what was received, so the tests can cut, join or hold back the traffic. A context has to
 * be started before it takes data, and an operation refused for its state leaves it failed. The
 * ContexteTLS tests pair client and server in memory, with certificates made for the test; the
 * ServeurOpenssl tests run the client over a loopback socket against the openssl command. Both
 * fixtures first add their root to the ROOT store, on which the checks of the server's certificate
 * rest.
 */
#include "foundation/crypto/contexte_securite_tls.h"

#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::Emettre;
using test::MessageDe;
using test::Options;
using test::TCertificatEssai;

QString MessageEtat(int etat) {
  // The number in parentheses is the state the context was in when the operation was refused, in
  // decimal.
  return u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas dans "
         u"l'état attendu ("_qs +
         QString::number(etat) + u")."_qs;
}

QString PrefixeEchec(uint32_t statut) {
  // Stops after the dash, so tests can compare the status code without depending on the
  // explanation that follows it.
  return u"Impossible de sécuriser l'échange avec TLS (0x"_qs + QString::number(statut, 16).toUpper() + u" - "_qs;
}

// The records of a byte stream: type and length of each.
std::vector<std::pair<int, int>> Enregistrements(const QByteArray& octets) {
  std::vector<std::pair<int, int>> liste;
  qsizetype p = 0;
  while (octets.size() - p >= 5) {
    // The five-byte header holds the type, two version bytes and the length, high byte first. The
    // casts prevent sign extension: 48 00 must give 18432. The length does not count the header
    // itself.
    const int longueur = (static_cast<uint8_t>(octets[p + 3]) << 8) | static_cast<uint8_t>(octets[p + 4]);
    liste.emplace_back(static_cast<uint8_t>(octets[p]), longueur);
    p += 5 + longueur;
  }
  // Fails if bytes are left over and also if the last record is cut, since p then runs past the
  // end.
  EXPECT_EQ(p, octets.size());
  return liste;
}

// Supplies clients and servers that trust each other by default: the root is in the store, the
// server's certificate is for localhost, and localhost is the name the client checks.
class ContexteTLS : public testing::Test {
 protected:
  void SetUp() override { OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString()); }

  // The server's certificate with its key, its intermediate as a companion.
  IPtr<ICertificat> CertificatServeur() { return pki_.serveur.AvecCle({&pki_.intermediaire}); }
  IPtr<IContexteSecuriteTLS> Client(const QString& hote = u"localhost"_qs, bool anciennes = false) {
    return CreerContexteSecuriteTLS(
        CreerIdentificationTLSClient(hote, anciennes, nullptr, kIndicateursRequeteClient).get());
  }
  // Builds the identification object directly because the tests need an exact protocol mask, where
  // CreerIdentificationTLSServeur takes only a flag for old versions. 0x1400 is the mask which
  // that function gives without them.
  IPtr<IContexteSecuriteTLS> Serveur(uint32_t protocoles = 0x1400, uint32_t indicateurs = kIndicateursRequeteServeur,
                                     ICertificat* certificat = nullptr) {
    IPtr<ICertificat> c = certificat ? IPtr<ICertificat>(certificat) : CertificatServeur();
    return CreerContexteSecuriteTLS(
        IPtr<IInfoIdentificationTLS>(Creer<TInfoIdentificationTLSServeur>(c.get(), indicateurs, protocoles)).get());
  }
  // Both sides are started before bytes move, because a context that has not been started refuses
  // received data.
  static void Etablir(IContexteSecuriteTLS* client, IContexteSecuriteTLS* serveur) {
    client->Demarrer();
    serveur->Demarrer();
    EchangerTLS(client, serveur);
  }
  // Gives access to the sizes, the peer's certificate and the identification through the concrete
  // class; null if the context were of another class.
  static TContexteSecuriteTLS* Objet(const IPtr<IContexteSecuriteTLS>& c) {
    return dynamic_cast<TContexteSecuriteTLS*>(c.get());
  }

  // Declared before pki_, hence built first and destroyed last.
  test::TRacinesTemporaires racines_;
  test::TPkiEssai pki_;
};

// The version is chosen through the server's mask, and the description then shows what was really
// negotiated, with the cipher suite.
TEST_F(ContexteTLS, NegociationEtDescriptions) {
  struct Cas {
    const char* nom;
    uint32_t protocolesServeur;
    bool anciennes;
    const char16_t* description;
    bool obsolete;
    // The bytes before the data in a record: 5 of header for TLS 1.3, 5 + 8 with the explicit
    // nonce of GCM in TLS 1.2, 5 + 16 with the explicit vector of CBC in TLS 1.1.
    uint32_t entete;
    // The bytes after the data: a tag of 16 plus the hidden type byte make 17 in TLS 1.3, the tag
    // alone 16 in TLS 1.2, and a SHA-1 MAC of 20 plus up to 16 of padding make 36 in TLS 1.1.
    uint32_t remorque;
  };
  const Cas cas[] = {
      {"TLS 1.3", 0x1400, false, u"TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)", false, 5, 17},
      {"TLS 1.2", SP_PROT_TLS1_2_SERVER, false, u"TLS 1.2, TLS_ECDHE_ECDSA_WITH_AES_256_GCM_SHA384 (0xC02C)", false, 13,
       16},
      {"TLS 1.1 accepté", SP_PROT_TLS1_1_SERVER, true, u"TLS 1.1, TLS_ECDHE_ECDSA_WITH_AES_256_CBC_SHA (0xC00A)", true,
       21, 36},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<IContexteSecuriteTLS> client = Client(u"localhost"_qs, c.anciennes);
    IPtr<IContexteSecuriteTLS> serveur = Serveur(c.protocolesServeur);
    Etablir(client.get(), serveur.get());
    ASSERT_EQ(client->Etat(), ectEtabli);
    ASSERT_EQ(serveur->Etat(), ectEtabli);
    // Starts with the opposite of the expected value, so the check fails if the method does not
    // write it.
    bool obsolete = !c.obsolete;
    EXPECT_EQ(client->DescriptionConnexion(obsolete), QString::fromUtf16(c.description));
    EXPECT_EQ(obsolete, c.obsolete);
    EXPECT_EQ(serveur->DescriptionConnexion(obsolete), QString::fromUtf16(c.description));
    EXPECT_EQ(Objet(client)->TaillesFlux().MessageMax, 16384u);
    EXPECT_EQ(Objet(client)->TaillesFlux().Entete, c.entete);
    EXPECT_EQ(Objet(client)->TaillesFlux().Remorque, c.remorque);
    // The client saw the server's certificate.
    EXPECT_EQ(Objet(client)->CertificatDistant()->NomSujet(CERT_X500_NAME_STR), u"CN=localhost"_qs);
  }
  // Without old versions a client finds nothing in common with that server.
  IPtr<IContexteSecuriteTLS> client = Client();
  IPtr<IContexteSecuriteTLS> serveur = Serveur(SP_PROT_TLS1_1_SERVER);
  // The exception may come from either side, as Etablir drives both; the test then requires the
  // server to have ended in failure.
  EXPECT_TRUE(MessageDe([&] { Etablir(client.get(), serveur.get()); }).startsWith(PrefixeEchec(0x80090331)));
  EXPECT_EQ(serveur->Etat(), ectEchec);
  // An IP address as the target is checked against the certificate's addresses.
  IPtr<IContexteSecuriteTLS> parAdresse = Client(u"127.0.0.1"_qs);
  IPtr<IContexteSecuriteTLS> serveur2 = Serveur();
  Etablir(parAdresse.get(), serveur2.get());
  EXPECT_EQ(parAdresse->Etat(), ectEtabli);
}

TEST_F(ContexteTLS, EnregistrementsCoupesGroupesEtLimites) {
  IPtr<IContexteSecuriteTLS> client = Client();
  IPtr<IContexteSecuriteTLS> serveur = Serveur();
  Etablir(client.get(), serveur.get());

  // A record cut in two: False, nothing deciphered, then the rest.
  client->Envoyer("bonjour");
  const QByteArray enregistrement = client->ExtraireDonneesAEnvoyer();
  ASSERT_EQ(Enregistrements(enregistrement).size(), 1u);
  // Three bytes are less than a header, so even the record's length is still unknown. With the
  // next ten the length is known but the body is incomplete; both must wait without an error.
  EXPECT_FALSE(serveur->AjouterDonneesRecues(enregistrement.left(3)));
  EXPECT_FALSE(serveur->AjouterDonneesRecues(enregistrement.mid(3, 10)));
  EXPECT_TRUE(serveur->ExtraireDonneesRecues().isEmpty());
  EXPECT_TRUE(serveur->AjouterDonneesRecues(enregistrement.mid(13)));
  EXPECT_EQ(serveur->ExtraireDonneesRecues(), QByteArray("bonjour"));

  // Two records and the start of a third in one call.
  client->Envoyer("une ");
  client->Envoyer("deux");
  client->Envoyer("trois");
  const QByteArray trois = client->ExtraireDonneesAEnvoyer();
  // A record's overhead is its size less the 7 bytes of "bonjour". With TLS 1.3 that is 5 + 17 =
  // 22, so the first two records end at 2 * 22 + 4 + 4 = 52.
  const qsizetype finDeux = 2 * (enregistrement.size() - 7) + 4 + 4;
  // Two bytes into the third record: the answer is False because of that remainder, yet the two
  // complete records are already available.
  EXPECT_FALSE(serveur->AjouterDonneesRecues(trois.left(finDeux + 2)));
  EXPECT_EQ(serveur->ExtraireDonneesRecues(), QByteArray("une deux"));
  EXPECT_TRUE(serveur->AjouterDonneesRecues(trois.mid(finDeux + 2)));
  EXPECT_EQ(serveur->ExtraireDonneesRecues(), QByteArray("trois"));

  // 40,000 bytes: three records of at most 16,384 clear bytes; none for 0 bytes.
  QByteArray gros(40000, '\0');
  for (int i = 0; i < gros.size(); ++i) gros[i] = static_cast<char>(i * 7);
  client->Envoyer(gros);
  const QByteArray flux = client->ExtraireDonneesAEnvoyer();
  const auto liste = Enregistrements(flux);
  // 40,000 bytes do not fit in two records of 16,384; the third is needed for the remaining 7,232.
  ASSERT_EQ(liste.size(), 3u);
  for (const auto& [type, longueur] : liste) {
    // 23 is the type for application data, which TLS 1.3 also shows on the outside of its
    // encrypted records.
    EXPECT_EQ(type, 23);
    // TLS 1.3 allows an encrypted record 256 bytes more than the largest clear text.
    EXPECT_LE(longueur, 16384 + 256);
  }
  EXPECT_TRUE(serveur->AjouterDonneesRecues(flux));
  EXPECT_EQ(serveur->ExtraireDonneesRecues(), gros);
  client->Envoyer(QByteArray());
  EXPECT_TRUE(client->ExtraireDonneesAEnvoyer().isEmpty());

  // A record announcing the largest length waits for its bytes; one
  // announcing more is refused at once and the context abandoned.
  EXPECT_FALSE(serveur->AjouterDonneesRecues(QByteArray::fromHex("1703034800") + QByteArray(100, 'x')));
  // A new pair is needed, since the first server is now waiting for the rest of an 18,432-byte
  // record and would take whatever follows as part of it.
  IPtr<IContexteSecuriteTLS> autreClient = Client();
  IPtr<IContexteSecuriteTLS> autreServeur = Serveur();
  Etablir(autreClient.get(), autreServeur.get());
  // The header alone is enough: 0x4801 is 18,433, one above the limit, and the refusal must not
  // wait for a body.
  EXPECT_TRUE(MessageDe([&] {
                autreServeur->AjouterDonneesRecues(QByteArray::fromHex("1703034801"));
              }).startsWith(PrefixeEchec(0x80090326)));
  EXPECT_EQ(autreServeur->Etat(), ectEchec);
  EXPECT_TRUE(autreServeur->ExtraireDonneesAEnvoyer().isEmpty());
}

TEST_F(ContexteTLS, HelloOctetParOctet) {
  IPtr<IContexteSecuriteTLS> client = Client();
  IPtr<IContexteSecuriteTLS> serveur = Serveur();
  client->Demarrer();
  serveur->Demarrer();
  const QByteArray hello = client->ExtraireDonneesAEnvoyer();
  ASSERT_EQ(Enregistrements(hello).size(), 1u);
  // Stops one byte short, so that the last byte can be given separately and seen to trigger the
  // answer.
  for (qsizetype i = 0; i + 1 < hello.size(); ++i) {
    EXPECT_FALSE(serveur->AjouterDonneesRecues(hello.mid(i, 1)));
    // An answer here would mean that the server had acted on an incomplete message.
    ASSERT_TRUE(serveur->ExtraireDonneesAEnvoyer().isEmpty()) << i;
  }
  serveur->AjouterDonneesRecues(hello.right(1));
  const QByteArray reponse = serveur->ExtraireDonneesAEnvoyer();
  EXPECT_FALSE(reponse.isEmpty());
  client->AjouterDonneesRecues(reponse);
  EchangerTLS(client.get(), serveur.get());
  EXPECT_EQ(client->Etat(), ectEtabli);
  EXPECT_EQ(serveur->Etat(), ectEtabli);
}

TEST_F(ContexteTLS, DonneesArriveesAvecLaFinDeNegociation) {
  IPtr<IContexteSecuriteTLS> client = Client();
  IPtr<IContexteSecuriteTLS> serveur = Serveur();
  client->Demarrer();
  serveur->Demarrer();
  serveur->AjouterDonneesRecues(client->ExtraireDonneesAEnvoyer());
  // In TLS 1.3 the server's single reply completes the handshake for the client, while the
  // client's own last record still waits in its output. The server is therefore not established
  // yet.
  client->AjouterDonneesRecues(serveur->ExtraireDonneesAEnvoyer());
  ASSERT_EQ(client->Etat(), ectEtabli);
  // The client's last handshake record and its first data leave together.
  client->Envoyer("tout de suite");
  // One call must finish the handshake and go on to the data behind it; bytes left unread at the
  // change of state would make the client's first message disappear.
  EXPECT_TRUE(serveur->AjouterDonneesRecues(client->ExtraireDonneesAEnvoyer()));
  EXPECT_EQ(serveur->Etat(), ectEtabli);
  EXPECT_EQ(serveur->ExtraireDonneesRecues(), QByteArray("tout de suite"));
}

TEST_F(ContexteTLS, OperationsHorsDeLEtatAttendu) {
  struct Cas {
    const char* nom;
    // Brings the client into the state under test, using the server where the peer has to take
    // part.
    std::function<void(ContexteTLS&, IContexteSecuriteTLS*, IContexteSecuriteTLS*)> preparer;
    std::function<void(IContexteSecuriteTLS*)> operation;
    // The state before the operation, not after it: 0 not started, 1 negotiating, 2 established, 3
    // closing, 4 closed, 5 failed.
    int etatDuMessage;
  };
  auto rien = [](ContexteTLS&, IContexteSecuriteTLS*, IContexteSecuriteTLS*) {};
  auto demarrer = [](ContexteTLS&, IContexteSecuriteTLS* c, IContexteSecuriteTLS*) { c->Demarrer(); };
  auto etablir = [](ContexteTLS&, IContexteSecuriteTLS* c, IContexteSecuriteTLS* s) { Etablir(c, s); };
  // The server is not given the close, so the client stays in state 3, waiting for the answer.
  auto fermer = [](ContexteTLS&, IContexteSecuriteTLS* c, IContexteSecuriteTLS* s) {
    Etablir(c, s);
    c->Fermer();
  };
  // Here the peer closes and the client reads it, which takes the client straight to state 4.
  auto fermeParLePair = [](ContexteTLS&, IContexteSecuriteTLS* c, IContexteSecuriteTLS* s) {
    Etablir(c, s);
    s->Fermer();
    c->AjouterDonneesRecues(s->ExtraireDonneesAEnvoyer());
  };
  auto abandonner = [](ContexteTLS&, IContexteSecuriteTLS* c, IContexteSecuriteTLS*) { c->Abandonner(); };
  const Cas cas[] = {
      {"Envoyer avant Demarrer", rien, [](IContexteSecuriteTLS* c) { c->Envoyer("x"); }, 0},
      {"Recevoir avant Demarrer", rien, [](IContexteSecuriteTLS* c) { c->AjouterDonneesRecues("x"); }, 0},
      {"Envoyer pendant la négociation", demarrer, [](IContexteSecuriteTLS* c) { c->Envoyer("x"); }, 1},
      {"Fermer pendant la négociation", demarrer, [](IContexteSecuriteTLS* c) { c->Fermer(); }, 1},
      {"Demarrer une fois établi", etablir, [](IContexteSecuriteTLS* c) { c->Demarrer(); }, 2},
      {"Envoyer pendant la fermeture", fermer, [](IContexteSecuriteTLS* c) { c->Envoyer("x"); }, 3},
      {"Envoyer une fois fermé", fermeParLePair, [](IContexteSecuriteTLS* c) { c->Envoyer("x"); }, 4},
      {"Demarrer après un abandon", abandonner, [](IContexteSecuriteTLS* c) { c->Demarrer(); }, 5},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    IPtr<IContexteSecuriteTLS> client = Client();
    IPtr<IContexteSecuriteTLS> serveur = Serveur();
    k.preparer(*this, client.get(), serveur.get());
    EXPECT_EQ(MessageDe([&] { k.operation(client.get()); }), MessageEtat(k.etatDuMessage));
    // A refused operation is final even for a connection that was working: the context fails.
    EXPECT_EQ(client->Etat(), ectEchec);
    // Whatever was waiting to be sent is dropped as well, such as the first handshake message that
    // Demarrer prepared.
    EXPECT_TRUE(client->ExtraireDonneesAEnvoyer().isEmpty());
  }

  IPtr<IContexteSecuriteTLS> client = Client();
  client->Fermer();  // state 0: nothing
  EXPECT_EQ(client->Etat(), ectInitial);
  bool obsolete = false;
  EXPECT_EQ(MessageDe([&] { client->DescriptionConnexion(obsolete); }),
            u"Impossible de sécuriser l'échange avec TLS (0x80090301 - Le contexte de sécurité n'est pas valide)"_qs);
}

TEST_F(ContexteTLS, Fermetures) {
  // The client closes: the server sees it and is closed; the client waits for an answer.
  IPtr<IContexteSecuriteTLS> client = Client();
  IPtr<IContexteSecuriteTLS> serveur = Serveur();
  Etablir(client.get(), serveur.get());
  client->Fermer();
  EXPECT_EQ(client->Etat(), ectFermeture);
  // The close is a single record, which is how the peer can tell an orderly end from a cut
  // connection.
  const QByteArray fermeture = client->ExtraireDonneesAEnvoyer();
  ASSERT_EQ(Enregistrements(fermeture).size(), 1u);
  EXPECT_TRUE(serveur->AjouterDonneesRecues(fermeture));
  EXPECT_EQ(serveur->Etat(), ectFerme);
  serveur->Fermer();  // state 4: nothing
  EXPECT_EQ(serveur->Etat(), ectFerme);
  EXPECT_TRUE(serveur->ExtraireDonneesAEnvoyer().isEmpty());

  // Both close at once: each reads the other's close and ends closed.
  IPtr<IContexteSecuriteTLS> a = Client();
  IPtr<IContexteSecuriteTLS> b = Serveur();
  Etablir(a.get(), b.get());
  // Sent before both sides close. The client is already closing when it reads this, and the data
  // must still reach the caller.
  b->Envoyer("dernier mot");
  a->Fermer();
  b->Fermer();
  EchangerTLS(a.get(), b.get());
  EXPECT_EQ(a->Etat(), ectFerme);
  EXPECT_EQ(b->Etat(), ectFerme);
  EXPECT_EQ(a->ExtraireDonneesRecues(), QByteArray("dernier mot"));

  // A closed context starts again.
  IPtr<IContexteSecuriteTLS> serveur2 = Serveur();
  // Etablir calls Demarrer on the closed client, which must accept it and negotiate from the
  // beginning with another server.
  Etablir(a.get(), serveur2.get());
  EXPECT_EQ(a->Etat(), ectEtabli);
}

TEST_F(ContexteTLS, VerificationDuServeurParLeClient) {
  // Issued by the trusted intermediate and valid in time, so the name is the only reason for a
  // refusal.
  const TCertificatEssai autreHote =
      Emettre(Options().Cn(u"autre.exemple"_qs).Dns({u"autre.exemple"_qs}).Eku("serverAuth"), &pki_.intermediaire);
  // The validity begins and ends in the past, while name and issuer are right.
  const TCertificatEssai expire =
      Emettre(Options().Cn(u"localhost"_qs).Dns({u"localhost"_qs}).Eku("serverAuth").Debut(-7200).Fin(-3600),
              &pki_.intermediaire);
  const TCertificatEssai inconnu =
      Emettre(Options().Cn(u"localhost"_qs).Dns({u"localhost"_qs}).Eku("serverAuth"), nullptr);
  struct Cas {
    const char* nom;
    const TCertificatEssai* certificat;
    QString hote;
    uint32_t statut;
  };
  // Each row has a single defect, so the status shows which check refused it: 0x80090322 for the
  // name or the address, 0x80090328 for the dates, 0x80090325 for the untrusted root.
  const Cas cas[] = {
      {"autre hôte", &autreHote, u"localhost"_qs, 0x80090322},
      {"autre adresse", &pki_.serveur, u"127.0.0.2"_qs, 0x80090322},
      {"expiré", &expire, u"localhost"_qs, 0x80090328},
      {"racine inconnue", &inconnu, u"localhost"_qs, 0x80090325},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    IPtr<IContexteSecuriteTLS> client = Client(k.hote);
    // The temporary pointer from AvecCle lasts until the end of this statement, so the raw pointer
    // is valid while Serveur uses it.
    IPtr<IContexteSecuriteTLS> serveur =
        Serveur(0x1400, kIndicateursRequeteServeur, k.certificat->AvecCle({&pki_.intermediaire}).get());
    const QString message = MessageDe([&] { Etablir(client.get(), serveur.get()); });
    EXPECT_TRUE(message.startsWith(PrefixeEchec(k.statut))) << message.toStdString();
    EXPECT_EQ(client->Etat(), ectEchec);
  }
  // Without a target name the server's identity cannot be checked.
  IPtr<IContexteSecuriteTLS> sansNom = Client(QString());
  // The refusal comes from Demarrer, before a byte has gone to the server.
  EXPECT_TRUE(MessageDe([&] { sansNom->Demarrer(); }).startsWith(PrefixeEchec(0x80090322)));
  EXPECT_EQ(sansNom->Etat(), ectEchec);
  // A server certificate without its key.
  EXPECT_EQ(MessageDe([&] {
              // Refused when the identification is made, so a server without a key does not get as
              // far as a context.
              CreerIdentificationTLSServeur(pki_.serveur.SansCle().get(), false, kIndicateursRequeteServeur);
            }),
            u"Impossible de sécuriser l'échange avec TLS (0x8009030E - Aucune information d'identification n'est "
            u"disponible)"_qs);
}

TEST_F(ContexteTLS, CertificatClientDuMagasinDeLUtilisateur) {
  const TCertificatEssai client =
      Emettre(Options().Cn(u"Client Essai"_qs).Eku("clientAuth").Ku("digitalSignature"), &pki_.intermediaire);
  // The client's certificate was issued by the intermediate, so that one is put in the CA store,
  // where the chain up to the root can be completed.
  OuvrirMagasinCertificats(u"CA"_qs, false)->Ajouter(pki_.intermediaire.SansCle().get(), QString());
  OuvrirMagasinCertificats(u"MY"_qs, false)->Ajouter(client.AvecCle().get(), QString());

  IPtr<IContexteSecuriteTLS> c = Client();
  // The mutual authentication flag makes the server ask for a certificate. The client was made
  // without one and has to find it in the MY store when asked.
  IPtr<IContexteSecuriteTLS> s = Serveur(0x1400, kIndicateursRequeteServeur | ASC_REQ_MUTUAL_AUTH);
  Etablir(c.get(), s.get());
  ASSERT_EQ(c->Etat(), ectEtabli);
  ASSERT_EQ(s->Etat(), ectEtabli);
  ASSERT_TRUE(Objet(s)->CertificatDistant());
  EXPECT_EQ(Objet(s)->CertificatDistant()->NomSujet(CERT_X500_NAME_STR), u"CN=Client Essai"_qs);
  // The certificate found during the handshake is now part of the client's identification.
  ASSERT_TRUE(Objet(c)->Identification()->Certificat());
  c->Envoyer("avec certificat");
  EchangerTLS(c.get(), s.get());
  EXPECT_EQ(s->ExtraireDonneesRecues(), QByteArray("avec certificat"));
}

TEST_F(ContexteTLS, AucunCertificatClientConvenable) {
  // The user's only client certificate comes from another root.
  const TCertificatEssai autreRacine = Emettre(Options().Cn(u"Autre Racine"_qs).Ca(true), nullptr);
  // Suitable in its usage, so its issuer is what makes it unsuitable for this server.
  const TCertificatEssai client = Emettre(Options().Cn(u"Client Etranger"_qs).Eku("clientAuth"), &autreRacine);
  OuvrirMagasinCertificats(u"MY"_qs, false)->Ajouter(client.AvecCle().get(), QString());

  // The first request goes on without a certificate...
  IPtr<IContexteSecuriteTLS> c = Client();
  IPtr<IContexteSecuriteTLS> s = Serveur(0x1400, kIndicateursRequeteServeur | ASC_REQ_MUTUAL_AUTH);
  Etablir(c.get(), s.get());
  ASSERT_EQ(c->Etat(), ectEtabli);
  EXPECT_FALSE(Objet(s)->CertificatDistant());
  auto* identification = dynamic_cast<TInfoIdentificationTLS*>(Objet(c)->Identification().get());
  ASSERT_TRUE(identification);
  // The added flag records that the search has been made without result. It stays with the
  // client's identification and changes what happens at the next request.
  EXPECT_EQ(identification->IndicateursRequete(), kIndicateursRequeteClient | ISC_REQ_USE_SUPPLIED_CREDS);
  EXPECT_FALSE(identification->Certificat());

  // ... a second one raises, naming the authority of the server's certificate.
  s->Fermer();
  EchangerTLS(c.get(), s.get());
  ASSERT_EQ(c->Etat(), ectFerme);
  // The same client context is used again, so it brings along the flag set by the first handshake
  // and now throws instead of going on without a certificate.
  IPtr<IContexteSecuriteTLS> s2 = Serveur(0x1400, kIndicateursRequeteServeur | ASC_REQ_MUTUAL_AUTH);
  EXPECT_EQ(MessageDe([&] { Etablir(c.get(), s2.get()); }),
            u"Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de certification : "
            u"O=Orvane Essais, CN=Intermediaire Essai"_qs);
  EXPECT_EQ(c->Etat(), ectEchec);
}

TEST_F(ContexteTLS, LeServeurNeChoisitPasDeCertificatClient) {
  IPtr<IInfoIdentificationTLS> serveur =
      CreerIdentificationTLSServeur(CertificatServeur().get(), false, kIndicateursRequeteServeur);
  EXPECT_FALSE(serveur->EstClient());
  EXPECT_EQ(MessageDe([&] { serveur->IdentificationPourCertificatDemande(nullptr); }),
            u"On ne gère pas encore côté serveur la présence d'un certificat client."_qs);
  EXPECT_TRUE(CreerIdentificationTLSClient(u"h"_qs, false, nullptr, kIndicateursRequeteClient)->EstClient());
  // Reads the mask through the concrete class, because the tests hold the interface.
  auto protocoles = [](const IPtr<IInfoIdentificationTLS>& i) {
    return dynamic_cast<TInfoIdentificationTLS*>(i.get())->ProtocolesActifs();
  };
  // Client and server use neighbouring bits, so a client's mask is twice the server's: 0x2800 and
  // 0x1400. Old versions add 0x280 for the client and 0x140 for the server.
  EXPECT_EQ(protocoles(CreerIdentificationTLSClient(u"h"_qs, false, nullptr, 0)), 0x2800u);
  EXPECT_EQ(protocoles(CreerIdentificationTLSClient(u"h"_qs, true, nullptr, 0)), 0x2A80u);
  EXPECT_EQ(protocoles(serveur), 0x1400u);
  EXPECT_EQ(protocoles(CreerIdentificationTLSServeur(CertificatServeur().get(), true, 0)), 0x1540u);
}

// A TLS server of the system's own command-line tool on the loopback, for
// one connection, with certificates that the tool makes: a root, and
// leaves for localhost signed by it (a sound one, one with a 1024-bit RSA
// key, one signed with SHA-1). The tool's security level is lowered so that
// it serves what it is told.
class ServeurOpenssl : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also keeps the test body from running, which could do nothing without
    // the command.
    if (QStandardPaths::findExecutable(u"openssl"_qs).isEmpty()) GTEST_SKIP() << "no openssl command";
    ASSERT_TRUE(Outil({u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-sha256"_qs, u"-nodes"_qs,
                       u"-keyout"_qs, Fichier("racine.key"), u"-out"_qs, Fichier("racine.pem"), u"-days"_qs, u"2"_qs,
                       u"-subj"_qs, u"/CN=Racine openssl"_qs, u"-addext"_qs, u"basicConstraints=critical,CA:TRUE"_qs,
                       u"-addext"_qs, u"keyUsage=critical,keyCertSign,cRLSign"_qs}));
    // Shared by the three leaves. It has to be closed before the first of them is made, or the
    // tool might read a file whose content is still in the buffer.
    QFile extensions(Fichier("feuille.ext"));
    ASSERT_TRUE(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    ASSERT_TRUE(Feuille("saine", u"rsa:2048"_qs, u"-sha256"_qs));
    ASSERT_TRUE(Feuille("rsa1024", u"rsa:1024"_qs, u"-sha256"_qs));
    ASSERT_TRUE(Feuille("sha1", u"rsa:2048"_qs, u"-sha1"_qs));
    ASSERT_TRUE(Outil(
        {u"x509"_qs, u"-in"_qs, Fichier("racine.pem"), u"-outform"_qs, u"DER"_qs, u"-out"_qs, Fichier("racine.der")}));
    QFile racine(Fichier("racine.der"));
    ASSERT_TRUE(racine.open(QIODevice::ReadOnly));
    // With the root trusted, a refusal of a leaf comes from its key, its signature or the
    // protocol, not from an unknown issuer.
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(CertificatDepuisOctets(racine.readAll()).get(), QString());
  }
  void TearDown() override {
    // A failed assertion may leave the test while the server is still running; it is stopped here,
    // before the members are destroyed.
    if (serveur_.state() != QProcess::NotRunning) {
      serveur_.kill();
      serveur_.waitForFinished(5000);
    }
  }

  QString Fichier(const char* nom) const { return dossier_.filePath(QString::fromLatin1(nom)); }

  static bool Outil(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"openssl"_qs, arguments);
    // True only for a tool that started, ended within a minute and returned 0. A tool that cannot
    // be started makes waitForFinished return false.
    return p.waitForFinished(60'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // Two steps: a new key with its request, then the certificate signed by the root with the digest
  // in empreinte. For "sha1" the weakness is therefore in the signature, for "rsa1024" in the key.
  bool Feuille(const char* nom, const QString& cle, const QString& empreinte) {
    const QString base = QString::fromLatin1(nom);
    return Outil({u"req"_qs, u"-new"_qs, u"-newkey"_qs, cle, u"-nodes"_qs, u"-keyout"_qs,
                  dossier_.filePath(base + u".key"_qs), u"-out"_qs, dossier_.filePath(base + u".csr"_qs), u"-subj"_qs,
                  u"/CN=localhost"_qs}) &&
           Outil({u"x509"_qs, u"-req"_qs, u"-in"_qs, dossier_.filePath(base + u".csr"_qs), u"-CA"_qs,
                  Fichier("racine.pem"), u"-CAkey"_qs, Fichier("racine.key"), u"-set_serial"_qs, u"7"_qs, empreinte,
                  u"-days"_qs, u"2"_qs, u"-extfile"_qs, Fichier("feuille.ext"), u"-out"_qs,
                  dossier_.filePath(base + u".pem"_qs)});
  }

  // Starts the server on a free port with the leaf and the tool's options;
  // the port, 0 when it did not start.
  uint16_t Demarrer(const char* feuille, const QStringList& options) {
    const QString base = QString::fromLatin1(feuille);
    serveur_.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose a free one, which avoids clashes between tests run side by
    // side; the tool prints the port it got. With -naccept 1 it ends after one connection.
    serveur_.start(u"openssl"_qs,
                   QStringList{u"s_server"_qs, u"-accept"_qs, u"127.0.0.1:0"_qs, u"-naccept"_qs, u"1"_qs, u"-cert"_qs,
                               dossier_.filePath(base + u".pem"_qs), u"-key"_qs, dossier_.filePath(base + u".key"_qs)} +
                       options);
    QByteArray sortie;
    QElapsedTimer chrono;
    chrono.start();
    // A loaded machine may keep the tool silent for a while: only its end or the delay stops the wait.
    while (chrono.elapsed() < 30'000 && serveur_.state() != QProcess::NotRunning) {
      if (!serveur_.waitForReadyRead(500)) continue;
      sortie += serveur_.readAll();
      const qsizetype i = sortie.indexOf("ACCEPT 127.0.0.1:");
      // Waits for the end of the line, since output arrives in pieces and a port read too early
      // could lack its last digits.
      const qsizetype fin = i < 0 ? -1 : sortie.indexOf('\n', i);
      if (fin > i) return static_cast<uint16_t>(sortie.mid(i + 17, fin - i - 17).trimmed().toUInt());
    }
    ADD_FAILURE() << "s_server: " << sortie.toStdString();
    return 0;
  }

  // Runs the client's handshake over a connection to the port; the failure's
  // text, empty on success.
  static QString Negocier(IContexteSecuriteTLS* client, uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
      close(s);
      return u"(connexion impossible)"_qs;
    }
    // Exceptions of the client are caught as text inside MessageDe, so the socket is closed below
    // in the case of a refusal too.
    const QString message = MessageDe([&] {
      client->Demarrer();
      // The number of passes is limited and each wait has a delay, so a server that stops
      // answering makes the test fail and not hang.
      for (int passe = 0; passe < 100 && client->Etat() == ectNegociation; ++passe) {
        const QByteArray sortie = client->ExtraireDonneesAEnvoyer();
        // The server may have closed after refusing; MSG_NOSIGNAL then makes send return an error
        // where the process would otherwise get SIGPIPE.
        if (!sortie.isEmpty() && send(s, sortie.constData(), static_cast<size_t>(sortie.size()), MSG_NOSIGNAL) < 0)
          break;
        pollfd attente{s, POLLIN, 0};
        if (poll(&attente, 1, 5000) <= 0) break;
        char tampon[65536];
        const ssize_t lus = recv(s, tampon, sizeof tampon, 0);
        if (lus <= 0) break;
        client->AjouterDonneesRecues(QByteArray(tampon, static_cast<qsizetype>(lus)));
      }
    });
    close(s);
    // This text is what MessageDe gives when nothing was thrown. The loop can also end without an
    // exception and without a connection, which the next line reports separately.
    if (message != u"(aucune exception)"_qs) return message;
    return client->Etat() == ectEtabli ? QString() : u"(négociation inachevée)"_qs;
  }

  test::TRacinesTemporaires racines_;
  QTemporaryDir dossier_;
  // Declared after dossier_, so the process object is destroyed before the directory that holds
  // its key files.
  QProcess serveur_;
};

// Allowing old versions must widen the choice of versions and nothing more: weak keys, SHA-1
// signatures and static RSA key exchange stay refused, and a CBC suite with SHA-1 passes with TLS
// 1.0 but not with TLS 1.2.
TEST_F(ServeurOpenssl, VersionsAnciennesNAbaissentRienDAutre) {
  struct Cas {
    const char* nom;
    const char* feuille;
    QStringList options;
    bool anciennes;
    const char16_t* description;  // nullptr: refused
  };
  // Lowers the level on the server's side, so that the server offers the weak variant and the
  // refusal has to come from the client.
  const QStringList niveau0 = {u"-cipher"_qs, u"DEFAULT:@SECLEVEL=0"_qs};
  // The first row and the TLS 1.0 row with a sound certificate are the controls: they connect,
  // which shows that the refusals in the other rows are due to the one thing changed.
  const std::vector<Cas> cas = {
      {"TLS 1.2, certificat sain", "saine", QStringList{u"-tls1_2"_qs} + niveau0, true,
       u"TLS 1.2, TLS_ECDHE_RSA_WITH_AES_256_GCM_SHA384 (0xC030)"},
      {"TLS 1.2, clé RSA de 1024 bits", "rsa1024", QStringList{u"-tls1_2"_qs} + niveau0, true, nullptr},
      {"TLS 1.2, certificat signé en SHA-1", "sha1", QStringList{u"-tls1_2"_qs} + niveau0, true, nullptr},
      {"TLS 1.3, clé RSA de 1024 bits", "rsa1024", QStringList{u"-tls1_3"_qs} + niveau0, true, nullptr},
      {"TLS 1.2, échange de clé RSA statique",
       "saine",
       {u"-tls1_2"_qs, u"-cipher"_qs, u"AES128-GCM-SHA256:AES256-SHA:@SECLEVEL=0"_qs},
       true,
       nullptr},
      {"TLS 1.2, suite CBC avec SHA-1",
       "saine",
       {u"-tls1_2"_qs, u"-cipher"_qs, u"ECDHE-RSA-AES128-SHA:@SECLEVEL=0"_qs},
       true,
       nullptr},
      {"TLS 1.2, suite CBC avec SHA-1, versions récentes",
       "saine",
       {u"-tls1_2"_qs, u"-cipher"_qs, u"ECDHE-RSA-AES128-SHA:@SECLEVEL=0"_qs},
       false,
       nullptr},
      {"TLS 1.0, suite CBC avec SHA-1", "saine", QStringList{u"-tls1"_qs} + niveau0, true,
       u"TLS 1.0, TLS_ECDHE_RSA_WITH_AES_256_CBC_SHA (0xC014)"},
      {"TLS 1.0, clé RSA de 1024 bits", "rsa1024", QStringList{u"-tls1"_qs} + niveau0, true, nullptr},
      {"TLS 1.0, échange de clé RSA statique",
       "saine",
       {u"-tls1"_qs, u"-cipher"_qs, u"AES128-SHA:@SECLEVEL=0"_qs},
       true,
       nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint16_t port = Demarrer(c.feuille, c.options);
    ASSERT_NE(port, 0);
    IPtr<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(
        CreerIdentificationTLSClient(u"localhost"_qs, c.anciennes, nullptr, kIndicateursRequeteClient).get());
    const QString echec = Negocier(client.get(), port);
    if (c.description) {
      EXPECT_TRUE(echec.isEmpty()) << echec.toStdString();
      bool obsolete = false;
      if (echec.isEmpty()) {
        EXPECT_EQ(client->DescriptionConnexion(obsolete), QString::fromUtf16(c.description));
        // TLS 1.0 is the one old version that connects in this table, so the start of the
        // description gives the expected flag.
        EXPECT_EQ(obsolete, QString::fromUtf16(c.description).startsWith(u"TLS 1.0"_qs));
      }
    } else {
      // Only the start of the text is compared, as the status differs with the reason for the
      // refusal.
      EXPECT_TRUE(echec.startsWith(u"Impossible de sécuriser l'échange avec TLS (0x"_qs)) << echec.toStdString();
      EXPECT_EQ(client->Etat(), ectEchec);
    }
    // The next case starts the same QProcess again, which requires the previous server to have
    // ended; after a refusal it may still be running.
    serveur_.kill();
    serveur_.waitForFinished(5000);
  }
}

}  // namespace
}  // namespace orvane
