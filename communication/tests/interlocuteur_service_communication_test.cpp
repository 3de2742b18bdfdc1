/*
 * Tests the interlocutor that speaks through a communication service, from its reaction to channel
 * events up to real exchanges over a pipe. The first tests play the service's events by hand on a
 * test connector and look at what is sent or closed in return. The fixture then joins a server and
 * a client in one process: each declares its routes to the other, messages go through the
 * intermediary of the first route that has one, and TInterlocuteurEssai records what arrives.
 * Since delivery is asynchronous, the tests wait on a condition before they check anything
 * received. Interlocutors are disconnected before they are let go.
 */
#include "communication/interlocuteurs/interlocuteur_service_communication.h"

#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "testing/service_communication_essai.h"
#include "foundation/base/exceptions.h"
#include "testing/connecteur_service_essai.h"
#include "testing/paire_sockets_essai.h"
#include "testing/point_dattache_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <optional>
#include <vector>

namespace orvane {
namespace {

using test::TConnecteurServiceEssai;

// The arguments of one TransmettreMessage call, without the emitter, in the order in which
// recus.push_back fills them.
struct MessageRecu {
  TGUID source, cible;
  int32_t numero, autorisations;
  QByteArray corps;
};

// Records the messages that its intermediaries hand it; routing messages go
// on to the interlocutor's own handling, the others stop here.
class TInterlocuteurEssai : public TInterlocuteurServiceCommunication {
 public:
  using TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication;

  std::vector<MessageRecu> recus;

  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override {
    // One of these flags is enough to make a message a routing one. Recording such messages
    // instead of passing them on would keep the routes from being learned, and the recorded counts
    // would no longer be those of the messages the tests send.
    constexpr int32_t routage = AutorisationDeclaration | AutorisationRetrait | AutorisationSonde;
    if (autorisations & routage) {
      TInterlocuteurServiceCommunication::TransmettreMessage(emetteur, source, cible, numero, autorisations, corps);
      return;
    }
    recus.push_back({source, cible, numero, autorisations, corps});
  }

  // The intermediary of the first route that has one.
  IPtr<IIntermediaireCommunication> Intermediaire() {
    // An interlocutor's own route has no intermediary and is passed over. The result is null while
    // no channel has given a route, so callers first wait until the other side is seen.
    for (const TGUID& id : OrdreRoutes()) {
      if (const TypeInfoRoutageInterlocuteur* r = Route(id); r && r->Intermediaire)
        return Interroger<IIntermediaireCommunication>(r->Intermediaire.get());
    }
    return nullptr;
  }
};

TEST(InterlocuteurServiceCommunication, ChannelsGetAnIntermediaryAndServiceErrorsReachTheSubscribers) {
  IPtr<TConnecteurServiceEssai> connecteur(Creer<TConnecteurServiceEssai>(kProtocoleServeursDonnees));
  IPtr<TInterlocuteurEssai> interlocuteur(Creer<TInterlocuteurEssai>(1024, connecteur.get(), TDocumentDom(), false));
  EXPECT_EQ(interlocuteur->GetConnecteur().get(), static_cast<IConnecteurInterlocuteur*>(connecteur.get()));
  test::TNoms noms;
  QStringList journal;
  const IPtr<test::TAbonneInterlocuteurEssai> abonne = test::Abonner(interlocuteur.get(), u"i"_qs, &noms, &journal);

  // An opened channel: its intermediary declares the routes through it, under the fixed key.
  connecteur->Evenements()->TraiterOuvertureCanal(3, u"canal 3"_qs);
  // Opening the channel is enough to cause one send, on that same channel, with nothing asked by
  // the test.
  ASSERT_EQ(connecteur->envois.size(), 1u);
  EXPECT_EQ(connecteur->envois[0].canal, 3u);
  EXPECT_EQ(connecteur->envois[0].idEchange, 0);
  // The flags are read as a little-endian 32-bit integer at offset 4 of the envelope.
  EXPECT_EQ(qFromLittleEndian<int32_t>(connecteur->envois[0].octets.constData() + 4), AutorisationsDeclaration);
  // Two subscribers while one channel is open; the count must fall to 0 at the end, once the
  // interlocutor and the intermediary are both gone.
  EXPECT_EQ(connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 2);

  connecteur->Evenements()->TraiterTrace(u"trace du service"_qs);
  // An error tied to no channel reaches the interlocutor's subscribers, whereas the one on channel
  // 99 does not. The trace goes to a list of its own and so stays out of the journal.
  connecteur->Evenements()->TraiterErreur(CanalAucun, u"panne du service"_qs);
  connecteur->Evenements()->TraiterErreur(99, u"panne d'un canal"_qs);
  EXPECT_EQ(journal, QStringList{u"i: erreur panne du service"_qs});
  EXPECT_EQ(abonne->traces, QStringList{u"trace du service"_qs});

  // Disconnected and let go, it lives while the channel's intermediary holds
  // it; the channel's closing frees both, and later events find no one.
  interlocuteur->SetConnecte(false);
  interlocuteur = nullptr;
  connecteur->Evenements()->TraiterFermetureCanal(3);
  EXPECT_EQ(connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 0);
  connecteur->Evenements()->TraiterOuvertureCanal(4, u"canal 4"_qs);
  // Still the single declaration made for channel 3: opening channel 4 caused no send.
  EXPECT_EQ(connecteur->envois.size(), 1u);
}

TEST(InterlocuteurServiceCommunication, AnIntermediaryThatCannotDeclareClosesItsChannel) {
  // With protocol 5 the intermediary cannot write its declaration. Nothing is sent, and the
  // channel is closed with the internal error text as the reason.
  IPtr<TConnecteurServiceEssai> connecteur(Creer<TConnecteurServiceEssai>(5));
  IPtr<TInterlocuteurEssai> interlocuteur(Creer<TInterlocuteurEssai>(1024, connecteur.get(), TDocumentDom(), false));
  connecteur->Evenements()->TraiterOuvertureCanal(3, u"canal 3"_qs);
  EXPECT_TRUE(connecteur->envois.empty());
  ASSERT_EQ(connecteur->fermetures.size(), 1u);
  EXPECT_EQ(connecteur->fermetures[0].canal, 3u);
  EXPECT_EQ(connecteur->fermetures[0].raison, SErreurInterneIntermediaire.Charger());
  // The test plays the closing event itself, before it disconnects the interlocutor.
  connecteur->Evenements()->TraiterFermetureCanal(3);
  interlocuteur->SetConnecte(false);
}

// Checks which interlocutor an itinerary designates to receive a channel's secret, then what the
// plain and obligatory forms do when there is no channel.
TEST(InterlocuteurServiceCommunication, TheSecretGoesToTheChannelTheItineraryNames) {
  const TGUID propre = TGUID::Parse("{00000000-0000-0000-0000-0000000000AA}");
  const TGUID x = TGUID::Parse("{00000000-0000-0000-0000-000000000001}");
  const TGUID y = TGUID::Parse("{00000000-0000-0000-0000-000000000002}");
  // Builds an interlocutor step with its identifier; m below is an intermediary step, which has
  // none.
  const auto i = [](const TGUID& id) { return TypeInfoEtapeItineraire{u"i"_qs, true, id, nullptr}; };
  const TypeInfoEtapeItineraire m{u"m"_qs, false, {}, nullptr};
  struct Cas {
    // One itinerary and the relay expected from it: an interlocutor's identifier, propre for the
    // caller itself, or nullopt when no channel can be named.
    const char* nom;
    TypeInfoItineraire itineraire;
    std::optional<TGUID> relais;
  };
  const std::vector<Cas> cas = {
      {"vide", {}, std::nullopt},
      {"une etape", {i(x)}, std::nullopt},
      {"interlocuteur puis intermediaire", {i(x), m}, propre},
      {"intermediaire puis interlocuteur", {i(x), m, i(y)}, y},
      {"le dernier intermediaire decide", {i(x), m, i(y), m, i(x)}, x},
      {"les deux bouts d'un canal", {i(x), m, m}, propre},
      {"les deux bouts d'un canal puis l'interlocuteur", {i(x), m, m, i(y)}, y},
      {"trois intermediaires de suite", {i(x), m, m, m}, std::nullopt},
      {"deux bouts en tete seulement", {m, m, i(x)}, std::nullopt},
      {"que des interlocuteurs", {i(x), i(y), i(x)}, std::nullopt},
      {"intermediaire en tete seulement", {m, i(x)}, std::nullopt},
  };
  // The last run of intermediaries decides, provided an interlocutor comes before it. The
  // interlocutor that follows it is the relay, or propre if the itinerary ends there: x, m, y
  // gives y, and x, m gives propre. Two intermediaries in a row are the two ends of one channel
  // and count the same, but three give nothing.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(RelaisSecretCanal(c.itineraire, propre), c.relais);
  }

  // An interlocutor reached through no channel: the obligatory forms raise.
  IPtr<IInterlocuteur> seul(Creer<TInterlocuteur>(1024, nullptr, TDocumentDom(), false));
  // The plain form reports the missing channel by answering false; the obligatory forms turn the
  // same case into an exception.
  EXPECT_FALSE(DefinirSecretCanal(seul.get(), "secret"));
  const QString attendu = SCanalAChiffrerNonIdentifie.Charger();
  try {
    DefinirSecretCanalObligatoire(seul.get(), "secret");
    // Reached only if no exception was raised, which would otherwise let the test pass unnoticed.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), attendu);
  }
  EXPECT_THROW(EffacerSecretCanalObligatoire(seul.get()), Exception);
  seul->SetConnecte(false);
}

// Server and client must use the same name to meet, and the tests reuse it one after another, so
// each pair has to be taken down before the next one starts.
const QString kNomTube = u"\\\\.\\pipe\\Orvane\\Essai\\Interlocuteurs"_qs;

// A server and a client interlocutor over one pipe, in one process.
class InterlocuteursSurTubeTest : public test::ServiceEssai {
 protected:
  // Makes one side over the given attachment point, not yet active. The value of fonctions also
  // names the subscriber in the journal, so lines from the server start with 1024 and those from
  // the client with 2048.
  IPtr<TInterlocuteurEssai> Cote(IPointDAttacheCanauxCommunication* point, uint32_t protocole, int32_t fonctions) {
    const IPtr<IConnecteurServiceCommunication> c =
        CreerConnecteurServiceCommunication(point, attente.get(), nullptr, protocole);
    IPtr<TInterlocuteurEssai> i(Creer<TInterlocuteurEssai>(fonctions, c.get(), TDocumentDom(), false));
    abonnes.push_back(test::Abonner(i.get(), QString::number(fonctions), &noms, &journal));
    return i;
  }
  // Starts the server first, so that the client has a pipe to connect to. The message argument
  // sets both the server's pipe type and the client's read mode, which have to agree.
  void Demarrer(bool message, uint32_t protocole) {
    serveur = Cote(Creer<TPointDAttacheServeurTubesNommes>(
                       kNomTube, kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube,
                       message ? kTypeMessageTube : 0, 4, 65536, 65536, 50, u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs),
                   protocole, 1024);
    serveur->SetConnecteurActif(true);
    client = Cote(
        Creer<TPointDAttacheClientTubeNomme>(kNomTube, kAccesLectureEcritureTube, message ? kLectureMessageTube : 0),
        protocole, 2048);
    client->SetConnecteurActif(true);
  }
  // Resetting the pointers makes a second run harmless: one test calls this itself between its
  // cases, and the framework calls it again at the end.
  void TearDown() override {
    for (IPtr<TInterlocuteurEssai>* i : {&client, &serveur}) {
      if (*i) (*i)->SetConnecte(false);
      *i = nullptr;
    }
  }
  // True once at least one other interlocutor is known, which means that the other side's
  // declaration has been handled.
  static bool VoitAutre(TInterlocuteurEssai* i) { return !i->GetInterlocuteursConnectes().empty(); }

  test::TRacinesTemporaires racines;
  // Subscribers keep plain pointers to the names and the journal, so both are declared before the
  // subscribers and interlocutors and outlive them during destruction.
  test::TNoms noms;
  QStringList journal;
  std::vector<IPtr<test::TAbonneInterlocuteurEssai>> abonnes;
  IPtr<TInterlocuteurEssai> serveur;
  IPtr<TInterlocuteurEssai> client;
};

TEST_F(InterlocuteursSurTubeTest, Protocol14OverAStreamPipe) {
  Demarrer(false, kProtocoleServeursDonnees);
  // Both sides must be waited for: one may learn of the other before being known to it.
  ASSERT_TRUE(AttendreQue([&] { return VoitAutre(serveur.get()) && VoitAutre(client.get()); }));
  const TGUID idServeur = serveur->GetIdentifiant();
  const TGUID idClient = client->GetIdentifiant();
  ASSERT_NE(client->Route(idServeur), nullptr);
  ASSERT_NE(serveur->Route(idClient), nullptr);
  const IPtr<IIntermediaireCommunication> versServeur = client->Intermediaire();
  const IPtr<IIntermediaireCommunication> versClient = serveur->Intermediaire();
  ASSERT_TRUE(versServeur && versClient);

  // Under the fixed key; then both ends take the secret and speak under it.
  versServeur->TransmettreMessage(client.get(), idClient, idServeur, 5, 0x104, "appel");
  // Waiting here also ensures that this message has been read under the fixed key before the
  // secret replaces it below.
  ASSERT_TRUE(AttendreQue([&] { return serveur->recus.size() == 1; }));
  // A looped-back message never leaves: it comes back through the client's own thread, ends exchanged.
  versServeur->TransmettreMessage(client.get(), idClient, idServeur, 9, 0x144, "boucle");
  ASSERT_TRUE(AttendreQue([&] { return client->recus.size() == 1; }));
  EXPECT_EQ(client->recus[0].source, idServeur);
  EXPECT_EQ(client->recus[0].cible, idClient);
  EXPECT_EQ(client->recus[0].numero, 9);
  // The loop-back flag is removed on the way: 0x144 without 0x040 leaves 0x104.
  EXPECT_EQ(client->recus[0].autorisations, 0x104);
  EXPECT_EQ(serveur->recus.size(), 1u);
  // Both ends take the secret while nothing is in flight. A message sent between the two calls
  // would be written under one key and read under the other.
  versServeur->DefinirCleChiffrement("secret partagé");
  versClient->DefinirCleChiffrement("secret partagé");
  versServeur->TransmettreMessage(client.get(), idClient, idServeur, 6, 0x004, "appel chiffré");
  versClient->TransmettreMessage(serveur.get(), idServeur, idClient, 0, 0x010, "notification");
  // The two messages travel in opposite directions and may arrive in either order, so the wait
  // asks for both counts.
  ASSERT_TRUE(AttendreQue([&] { return serveur->recus.size() == 2 && client->recus.size() == 2; }));
  EXPECT_EQ(serveur->recus[0].autorisations, 0x104);
  EXPECT_EQ(serveur->recus[0].corps, QByteArray("appel"));
  EXPECT_EQ(serveur->recus[1].source, idClient);
  EXPECT_EQ(serveur->recus[1].cible, idServeur);
  EXPECT_EQ(serveur->recus[1].numero, 6);
  EXPECT_EQ(serveur->recus[1].corps, QByteArray("appel chiffré"));
  EXPECT_EQ(client->recus[1].autorisations, 0x010);
  EXPECT_EQ(client->recus[1].corps, QByteArray("notification"));

  // The client's negotiated close: written, then its channel closes and the
  // routes through it go on both sides.
  versServeur->TransmettreMessage(client.get(), idClient, idServeur, 7, 0x400102, "au revoir");
  ASSERT_TRUE(AttendreQue([&] { return !VoitAutre(client.get()) && !VoitAutre(serveur.get()); }));
  EXPECT_TRUE(static_cast<TIntermediaireServiceCommunication*>(versServeur.get())->EstDetache());
  // An agreed close must not be reported as a refused connection, the error expected in the last
  // test of this fixture.
  EXPECT_FALSE(journal.join(u"|"_qs).contains(SConnexionRejetee.Charger()));
}

// Bytes that are no envelope of the server's protocol close the channel at the server.
TEST_F(InterlocuteursSurTubeTest, AFaultyEnvelopeFromThePeerClosesTheChannel) {
  struct Cas {
    const char* nom;
    uint32_t protocole;
    // Number of bytes taken off the true length, so that 0 leaves the length field right.
    int32_t retrait;
  };
  // Each case spoils one field only. The first keeps the pipe's protocol, 14, and announces 48 - 1
  // = 47 bytes; the second announces the right 48 under protocol 3.
  for (const Cas& c : std::vector<Cas>{{"un octet de moins", 14, 1}, {"autre protocole", 3, 0}}) {
    SCOPED_TRACE(c.nom);
    Demarrer(false, kProtocoleServeursDonnees);
    ASSERT_TRUE(AttendreQue([&] { return VoitAutre(serveur.get()) && VoitAutre(client.get()); }));
    const IPtr<IIntermediaireCommunication> versServeur = client->Intermediaire();
    const TCanal canal = static_cast<TIntermediaireServiceCommunication*>(versServeur.get())->Canal();
    // The length field at offset 12 ends at 16, which leaves 64 - 16 = 48 bytes after it.
    QByteArray octets(64, 'x');
    qToLittleEndian<uint32_t>(c.protocole, octets.data());
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(48 - c.retrait), octets.data() + 12);
    // Goes straight to the connector, because the intermediary would write a well-formed envelope
    // of its own.
    Interroger<IConnecteurServiceCommunication>(client->GetConnecteur())->DemanderEnvoiDonnees(canal, octets, 0);
    ASSERT_TRUE(AttendreQue([&] { return !VoitAutre(client.get()) && !VoitAutre(serveur.get()); }));
    EXPECT_TRUE(serveur->recus.empty());
    EXPECT_FALSE(journal.join(u"|"_qs).contains(SConnexionRejetee.Charger()));
    // Ends this pair so that the next case can open the same pipe name again.
    TearDown();
  }
}

TEST_F(InterlocuteursSurTubeTest, Protocol3OverASequencedPacketPipe) {
  Demarrer(true, kProtocoleServiceMiseAJour);
  // Each side answers its own declaration with a peer of its own making.
  ASSERT_TRUE(AttendreQue([&] { return VoitAutre(serveur.get()) && VoitAutre(client.get()); }));
  const IPtr<IIntermediaireCommunication> versServeur = client->Intermediaire();
  const IPtr<IIntermediaireCommunication> versClient = serveur->Intermediaire();
  ASSERT_TRUE(versServeur && versClient);
  // Each side knows the other under an identifier it made itself. The client therefore addresses
  // pairDuClient, not the server's real identifier.
  const TGUID pairDuClient = static_cast<TIntermediaireServiceCommunication*>(versServeur.get())->IdPair();
  const TGUID pairDuServeur = static_cast<TIntermediaireServiceCommunication*>(versClient.get())->IdPair();

  versServeur->TransmettreMessage(client.get(), client->GetIdentifiant(), pairDuClient, 8, 0x104, "appel");
  ASSERT_TRUE(AttendreQue([&] { return serveur->recus.size() == 1; }));
  // The identifiers are translated on arrival: the source becomes the peer the server made, and
  // the target the server's own identifier.
  EXPECT_EQ(serveur->recus[0].source, pairDuServeur);
  EXPECT_EQ(serveur->recus[0].cible, serveur->GetIdentifiant());
  EXPECT_EQ(serveur->recus[0].autorisations, 0x104);
  EXPECT_EQ(serveur->recus[0].corps, QByteArray("appel"));

  const QByteArray reponse = EcrireCorpsReponse(0, "résultat");
  versClient->TransmettreMessage(serveur.get(), serveur->GetIdentifiant(), pairDuServeur, 8, 0x108, reponse);
  ASSERT_TRUE(AttendreQue([&] { return client->recus.size() == 1; }));
  EXPECT_EQ(client->recus[0].source, pairDuClient);
  EXPECT_EQ(client->recus[0].cible, client->GetIdentifiant());
  // The number comes back unchanged, which is what links the reply to call 8.
  EXPECT_EQ(client->recus[0].numero, 8);
  EXPECT_EQ(client->recus[0].autorisations, 0x108);
  EXPECT_EQ(client->recus[0].corps, reponse);
}

TEST_F(InterlocuteursSurTubeTest, APeerThatClosesAtOnceRefusedTheConnection) {
  test::PaireSockets paire;
  // The far end is closed before the client starts, so the connection ends before any declaration
  // can come from it.
  paire.FermerPair();
  client = Cote(Creer<test::TPointDAttacheEssai>(std::vector<int>{paire.local}), kProtocoleServeursDonnees, 1024);
  // The descriptor has been handed to the attachment point, so the pair must no longer hold it.
  paire.local = -1;
  client->SetConnecteurActif(true);
  // The prefix is the 1024 given to Cote above, although this side is stored as the client.
  const QString refus = u"1024: erreur "_qs + SConnexionRejetee.Charger();
  ASSERT_TRUE(AttendreQue([&] { return journal.contains(refus); }));
  EXPECT_FALSE(VoitAutre(client.get()));
}

}  // namespace
}  // namespace orvane
