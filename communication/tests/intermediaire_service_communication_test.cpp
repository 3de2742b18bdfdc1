/*
 * Checks how a service intermediary turns messages into envelopes on one channel of a connector,
 * and envelopes back into messages, between a recording interlocutor and a test connector. Going
 * out, Envoyer hands over a message and the test reads the envelopes, broadcasts or closes the
 * connector noted. Coming in, Recevoir raises the connector's data event and the test reads what
 * the interlocutor recorded. Envelopes to receive are built by hand from the cipher helpers, so
 * reading is not checked against the intermediary's own writing. Creer must run before either
 * path, and tests that build a new intermediary per case run TearDown and replace the interlocutor
 * between cases.
 */
#include "communication/interlocuteurs/intermediaire_service_communication.h"

#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/canaux/trames_messages.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "testing/connecteur_service_essai.h"
#include "testing/enveloppe_essai.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TConnecteurServiceEssai;

constexpr TCanal kCanal = 7;
constexpr TGUID kSource = TGUID::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
constexpr TGUID kCible = TGUID::Parse("{F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F}");
const QByteArray kSecret = QByteArrayLiteral("secret de connexion");

// One call as the interlocutor saw it. The sender is a bare pointer kept for comparison, so it
// holds no reference and must not be followed once the intermediary is gone.
struct MessageRecu {
  IIntermediaire* emetteur;
  TGUID source, cible;
  int32_t numero, autorisations;
  QByteArray corps;
};

// An interlocutor that records what its intermediaries hand it, and may
// raise, or hand it on to its own handling.
class TInterlocuteurEnregistreur : public TInterlocuteur {
 public:
  TInterlocuteurEnregistreur() : TInterlocuteur(1024, nullptr, TDocumentDom(), false) {}

  std::vector<MessageRecu> recus;
  // When set, each message is still recorded and then refused with this text, so a test can tell a
  // message that arrived and failed from one that never arrived.
  std::optional<QString> lever;
  // While false, messages stop at the record and the base class never sees them, so a received
  // declaration creates no route. The route test turns it on.
  bool transmettre = false;

  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override {
    // Recorded before the exception below, which is why a raising interlocutor still shows one
    // message. Copying the body shares its storage, so the record adds no second body to the
    // memory measured in the large envelope test.
    recus.push_back({emetteur, source, cible, numero, autorisations, corps});
    if (lever) throw Exception(*lever);
    if (transmettre) TInterlocuteur::TransmettreMessage(emetteur, source, cible, numero, autorisations, corps);
  }
};

QByteArray Entete(uint32_t protocole, int32_t autorisations, int32_t numero, uint32_t longueur) {
  return test::EnteteEnveloppeEssai(protocole, autorisations, numero, longueur);
}

// Each call builds a new cipher from the same default link key, the one used for messages carrying
// bit 0x100.
IPtr<IChiffreur> CleFixe() { return CreerChiffreurAES(CleLienParDefautDuProtocole()); }
IPtr<IChiffreur> CleConnexion() { return CreerChiffreurAESDepuisSecret(kSecret); }

// The length in the header is that of the enciphered bytes, not of the clear ones: 32 clear bytes
// are announced as 48. The clear bytes are taken as given, so a test can pass some too short to
// hold two identifiers.
QByteArray Enveloppe14(IChiffreur* chiffreur, int32_t autorisations, int32_t numero, const QByteArray& clair) {
  const QByteArray chiffre = chiffreur->Chiffrer(clair);
  return Entete(14, autorisations, numero, static_cast<uint32_t>(chiffre.size())) + chiffre;
}

// Appends the source and then the target after the body, so a reader finds them by counting 32
// bytes back from the end of the clear bytes.
QByteArray Message14(IChiffreur* chiffreur, int32_t autorisations, int32_t numero, const QByteArray& corps,
                     const TGUID& source = kSource, const TGUID& cible = kCible) {
  return Enveloppe14(chiffreur, autorisations, numero, corps + source.ToBytes() + cible.ToBytes());
}

// A protocol 3 envelope puts 36 bytes before the enciphered part: the 16 of the header, one for
// the kind, three of filler and a 16-byte marker. The header length counts the enciphered part
// alone.
QByteArray Enveloppe3(int32_t autorisations, int32_t numero, uint8_t genre, const QByteArray& clair) {
  const QByteArray chiffre = CleFixe()->Chiffrer(clair);
  QByteArray e = Entete(3, autorisations, numero, static_cast<uint32_t>(chiffre.size()));
  // The filler is deliberately not zero, although envelopes sent by the intermediary have zeros
  // there: reception must not depend on these three bytes.
  e.append(static_cast<char>(genre)).append("\x01\x02\x03", 3).append(GuidMarqueurEnveloppe3.ToBytes());
  return e + chiffre;
}

class IntermediaireTest : public testing::Test {
 protected:
  // Replaces the connector and the intermediary but keeps the current interlocutor, whose address
  // the new intermediary receives. A loop must therefore put a fresh interlocutor in place before
  // calling it again.
  void Creer(uint32_t protocole) {
    // Qualified with the namespace because this method hides the free function of the same name.
    connecteur = orvane::Creer<TConnecteurServiceEssai>(protocole);
    intermediaire = orvane::Creer<TIntermediaireServiceCommunication>(interlocuteur.get(), connecteur.get(), kCanal,
                                                                      u"canal d'essai"_qs);
    abonne = test::Abonner(interlocuteur.get(), u"i"_qs, &noms, &journal);
  }
  // Closes the channel before dropping the reference: an intermediary that has received nothing
  // holds itself, and the close is what lets it go. Loops call this by hand and the framework
  // calls it once more at the end, so it has to work on a channel already closed and an
  // intermediary already null.
  void TearDown() override {
    if (connecteur) connecteur->Evenements()->TraiterFermetureCanal(kCanal);
    intermediaire = nullptr;
    interlocuteur->SetConnecte(false);
  }
  // An attached intermediary takes the bytes over; a detached one hears nothing.
  void Recevoir(QByteArray octets, bool attache = true) {
    // The bytes arrive here by value, so a caller can send the same envelope again, while the
    // handler empties this copy to show it took them. Callers must pass at least one byte, since
    // an empty array would look taken in either case.
    connecteur->Evenements()->TraiterReceptionDonnees(kCanal, octets);
    EXPECT_EQ(octets.isEmpty(), attache);
  }
  IIntermediaireCommunication* I() { return intermediaire.get(); }
  // Gives the tests the state queries of the concrete class. The cast holds because Creer builds
  // no other class.
  TIntermediaireServiceCommunication* T() { return static_cast<TIntermediaireServiceCommunication*>(I()); }
  // Returns the text of the exception raised, or an empty string when the call went through, so
  // one comparison covers both outcomes. The sender is null, as for a message that came through no
  // other intermediary.
  QString Envoyer(int32_t autorisations, int32_t numero = 3, const QByteArray& corps = "corps") {
    try {
      I()->TransmettreMessage(nullptr, kSource, kCible, numero, autorisations, corps);
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  // Built with the fixture, ahead of Creer, so a test can set it up before any intermediary
  // exists.
  IPtr<TInterlocuteurEnregistreur> interlocuteur{orvane::Creer<TInterlocuteurEnregistreur>()};
  IPtr<TConnecteurServiceEssai> connecteur;
  IPtr<IIntermediaireCommunication> intermediaire;
  // The subscriber is given the addresses of the names and the journal. Declared after them, it is
  // destroyed before them.
  test::TNoms noms;
  QStringList journal;
  IPtr<test::TAbonneInterlocuteurEssai> abonne;
};

TEST_F(IntermediaireTest, AProtocol14EnvelopeCarriesTheBodyThenBothIdentifiersEncipheredFromTheVector) {
  Creer(14);
  // An empty body: 32 bytes of identifiers, 48 enciphered, 64 in all.
  ASSERT_EQ(Envoyer(0x104, 9, {}), QString());
  ASSERT_EQ(connecteur->envois.size(), 1u);
  // Handed over alone, with room for a frame header before it.
  EXPECT_TRUE(connecteur->envois[0].octets.isDetached());
  EXPECT_GE(connecteur->envois[0].octets.data_ptr().freeSpaceAtBegin(), kTailleEnteteMessage);
  // Copied only after the two checks above: the copy shares the storage, and the array would no
  // longer count as detached.
  const QByteArray e = connecteur->envois[0].octets;
  ASSERT_EQ(e.size(), 64);
  // The 32 clear bytes already fill two cipher blocks, so the padding adds a whole third one,
  // hence 48.
  EXPECT_EQ(e.left(16), Entete(14, 0x104, 9, 48));
  EXPECT_EQ(connecteur->envois[0].idEchange, 9);
  const QByteArray clair = CleFixe()->Dechiffrer(e.mid(16));
  // A GUID's first three fields little-endian, its last eight as they stand.
  EXPECT_EQ(clair.left(16).toHex(), QByteArray("33221100554477668899aabbccddeeff"));
  // With an empty body the clear bytes are the identifiers alone: source in the first 16, target
  // in the next 16.
  EXPECT_EQ(clair.mid(16), kCible.ToBytes());

  // No chaining: the same message gives the same envelope.
  ASSERT_EQ(Envoyer(0x104, 9, {}), QString());
  EXPECT_EQ(connecteur->envois[1].octets, e);

  // The fixed key still serves bit 0x100 once a secret is set; the secret serves the rest.
  I()->DefinirCleChiffrement(kSecret);
  // Both messages go out with the secret set and differ in bit 0x100 alone, so the flag, not the
  // presence of a secret, picks the cipher.
  ASSERT_EQ(Envoyer(0x104, 1, "abc"), QString());
  ASSERT_EQ(Envoyer(0x004, 2, "abc"), QString());
  EXPECT_EQ(CleFixe()->Dechiffrer(connecteur->envois[2].octets.mid(16)).left(3), "abc");
  EXPECT_EQ(CleConnexion()->Dechiffrer(connecteur->envois[3].octets.mid(16)).left(3), "abc");
  QByteArray rien;
  // A wrong key can by chance leave padding that looks right, so deciphering may succeed. The
  // check therefore refuses only a success that also gives back the text.
  EXPECT_FALSE(CleFixe()->TenterDechiffrer(connecteur->envois[3].octets.mid(16), rien) && rien.startsWith("abc"));
}

// A body held alone with room before and after it becomes its envelope in
// its own storage; any other goes into a new one. The bytes are the same,
// and a body also held elsewhere is left as it was.
TEST_F(IntermediaireTest, ABodyWithRoomIsEncipheredWhereItLies) {
  Creer(14);
  // The sizes surround a block boundary once the 32 identifier bytes are added: 15 gives 47 clear
  // bytes and 48 enciphered, 16 gives 48 and, with its full block of padding, 64.
  for (const qsizetype n : {1, 15, 16, 17, 100, 1000, 5000}) {
    // 31 and 32 stand on either side of the front room needed to encipher in place: with 31 a new
    // storage is expected, with 32 the old one.
    for (const qsizetype devant : {qsizetype{0}, qsizetype{31}, qsizetype{32}, qsizetype{64}}) {
      for (const bool partage : {false, true}) {
        SCOPED_TRACE(testing::Message() << n << " octets, " << devant << " devant, partage " << partage);
        // The 64 bytes kept behind the body cover the 32 of the identifiers and at most 16 of
        // padding.
        QByteArray corps(devant + n + 64, Qt::Uninitialized);
        for (qsizetype i = 0; i < corps.size(); ++i) corps[i] = static_cast<char>(i * 13 + n);
        // Removing from the front moves the start of the array and leaves the removed bytes as
        // free room before it. Truncating then leaves the tail as room behind, so the body lies
        // alone between the two.
        corps.remove(0, devant);
        corps.truncate(n);
        // A true copy made from the pointer and the length. Copying the array itself would share
        // its storage and turn every case into a shared one.
        const QByteArray attendu(corps.constData(), corps.size());
        // In the shared case this second holder is what forbids enciphering in place, since its
        // bytes would change too.
        const QByteArray copie = partage ? corps : QByteArray();
        const char* stockage = corps.constData();
        const size_t avant = connecteur->envois.size();
        I()->TransmettreMessage(nullptr, kSource, kCible, 5, 0x104, std::move(corps));
        ASSERT_EQ(connecteur->envois.size(), avant + 1);
        // Taken by reference, because a copy would share the storage and make the detached check
        // below fail.
        QByteArray& e = connecteur->envois.back().octets;
        EXPECT_TRUE(e.isDetached());
        EXPECT_GE(e.data_ptr().freeSpaceAtBegin(), kTailleEnteteMessage);
        const auto longueur = static_cast<uint32_t>(e.size() - 16);
        EXPECT_EQ(e.left(16), Entete(14, 0x104, 5, longueur));
        EXPECT_EQ(CleFixe()->Dechiffrer(e.mid(16)), attendu + kSource.ToBytes() + kCible.ToBytes());
        // The enciphered bytes start exactly where the body started, and the 16 header bytes go
        // into the room in front. The old address serves for comparison only and is never read.
        if (devant >= 32 && !partage)
          EXPECT_EQ(e.constData() + 16, stockage) << "enciphered where it lay";
        else
          EXPECT_NE(e.constData() + 16, stockage);
        if (partage) {
          EXPECT_EQ(copie, attendu);
        }
      }
    }
  }
}

// One channel carries messages between several pairs: each envelope holds
// its own identifiers, whichever pair came before (the null GUID included).
TEST_F(IntermediaireTest, SuccessiveEnvelopesCarryTheirOwnIdentifiers) {
  Creer(14);
  constexpr TGUID kAutre = TGUID::Parse("{89ABCDEF-0123-4567-89AB-CDEF01234567}");
  // The second pair repeats the first, then each step changes one identifier and keeps the other,
  // so an identifier left over from the previous envelope would show. The last pair comes back to
  // the first after the null ones.
  const std::vector<std::pair<TGUID, TGUID>> paires{{kSource, kCible},  {kSource, kCible},  {kAutre, kCible},
                                                    {kAutre, kSource},  {TGUID{}, kSource}, {TGUID{}, TGUID{}},
                                                    {kSource, TGUID{}}, {kSource, kCible}};
  for (size_t i = 0; i < paires.size(); ++i) {
    const auto& [source, cible] = paires[i];
    I()->TransmettreMessage(nullptr, source, cible, static_cast<int32_t>(i + 1), 0x104, "corps");
    ASSERT_EQ(connecteur->envois.size(), i + 1);
    EXPECT_EQ(CleFixe()->Dechiffrer(connecteur->envois[i].octets.mid(16)),
              QByteArray("corps") + source.ToBytes() + cible.ToBytes())
        << "envelope " << i;
  }
}

// What a message becomes by its flags, the connection cipher and whether
// the channel is still attached.
TEST_F(IntermediaireTest, SendingByFlagsCipherStateAndAttachment) {
  // Written as an envelope, dropped without any error, handed to the connector's broadcast, or
  // refused with an exception. The first three all return an empty text, so the counts of
  // envelopes and broadcasts tell them apart.
  enum class Effet { Ecrit, Ecarte, Boucle, Exception };
  // Withdrawn means set and then replaced by an empty secret, which must leave the same state as
  // never having had one.
  enum class Cle { Aucune, Definie, Retiree };
  struct Cas {
    const char* nom;
    int32_t autorisations;
    Cle cle;
    bool attache;
    Effet effet;
    // The text is empty except for exceptions. The exchange number is compared for written
    // envelopes only, and its default is the message number Envoyer uses.
    QString texte = {};
    int32_t idEchange = 3;
  };
  const QString ferme = SCanalCommunicationFermeInterlocuteur.Charger();
  const QString sansCle = SCleChiffrementNonDefinie.Charger();
  // Without a secret, bit 0x10 alone does not excuse a message: it is dropped only together with
  // 0x200000 or 0x800000, and 0x200000 alone raises. Bit 0x40 needs no cipher because nothing is
  // enciphered. Detachment is decided before the loop-back: 0x42 on a closed channel is dropped
  // through bit 0x2, not broadcast.
  const std::vector<Cas> cas = {
      {"cle fixe sans secret", 0x104, Cle::Aucune, true, Effet::Ecrit},
      {"connexion sans secret", 0x004, Cle::Aucune, true, Effet::Exception, sansCle},
      {"connexion avec secret", 0x004, Cle::Definie, true, Effet::Ecrit},
      {"connexion apres retrait", 0x004, Cle::Retiree, true, Effet::Exception, sansCle},
      {"donnees d'intermediaire notifiees avant le secret", 0x200010, Cle::Aucune, true, Effet::Ecarte},
      {"secret notifie avant le secret", 0x800010, Cle::Aucune, true, Effet::Ecarte},
      {"donnees d'intermediaire notifiees apres le secret", 0x200010, Cle::Definie, true, Effet::Ecrit},
      {"donnees d'intermediaire non notifiees", 0x200000, Cle::Aucune, true, Effet::Exception, sansCle},
      {"notification simple sans secret", 0x000010, Cle::Aucune, true, Effet::Exception, sansCle},
      {"retour sans secret", 0x000044, Cle::Aucune, true, Effet::Boucle},
      {"fermeture negociee", 0x400100, Cle::Aucune, true, Effet::Ecrit, {}, -1},
      {"detache, perte admise", 0x000102, Cle::Aucune, false, Effet::Ecarte},
      {"detache, perte admise et retour", 0x000042, Cle::Definie, false, Effet::Ecarte},
      {"detache", 0x000104, Cle::Definie, false, Effet::Exception, ferme},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Creer(14);
    if (c.cle != Cle::Aucune) I()->DefinirCleChiffrement(kSecret);
    if (c.cle == Cle::Retiree) I()->DefinirCleChiffrement({});
    EXPECT_EQ(T()->AChiffreurConnexion(), c.cle == Cle::Definie);
    // Closed through the connector's event, as a real loss of the channel would be, so the
    // intermediary detaches by its own handler.
    if (!c.attache) connecteur->Evenements()->TraiterFermetureCanal(kCanal);
    EXPECT_EQ(T()->EstDetache(), !c.attache);

    EXPECT_EQ(Envoyer(c.autorisations), c.texte);
    EXPECT_EQ(connecteur->envois.size(), c.effet == Effet::Ecrit ? 1u : 0u);
    EXPECT_EQ(connecteur->diffusions.size(), c.effet == Effet::Boucle ? 1u : 0u);
    if (c.effet == Effet::Ecrit) {
      EXPECT_EQ(connecteur->envois[0].canal, kCanal);
      EXPECT_EQ(connecteur->envois[0].idEchange, c.idEchange);
      // The message number sits at offset 8 of the header. It stays 3 even for the negotiated
      // close, whose exchange number is -1: that mark is for the connector and does not travel.
      EXPECT_EQ(qFromLittleEndian<int32_t>(connecteur->envois[0].octets.constData() + 8), 3);
    }
    TearDown();
    // TearDown has disconnected the old interlocutor, so the next case needs one that has seen
    // neither this channel nor its close.
    interlocuteur = orvane::Creer<TInterlocuteurEnregistreur>();
  }
}

TEST_F(IntermediaireTest, AReceivedEnvelopeReachesTheInterlocutorFromThisHop) {
  Creer(14);
  Recevoir(Message14(CleFixe().get(), 0x104, 5, "requête"));
  ASSERT_EQ(interlocuteur->recus.size(), 1u);
  const MessageRecu& m = interlocuteur->recus[0];
  EXPECT_EQ(m.emetteur, static_cast<IIntermediaire*>(I()));
  EXPECT_EQ(m.source, kSource);
  EXPECT_EQ(m.cible, kCible);
  EXPECT_EQ(m.numero, 5);
  EXPECT_EQ(m.autorisations, 0x104);
  EXPECT_EQ(m.corps, QByteArray("requête"));
  // From the first data on, a close no longer counts as a refused connection.
  EXPECT_FALSE(T()->EnAttentePremieresDonnees());

  // Under the secret once it is set; with bit 0x10 and no secret, nothing happens.
  I()->DefinirCleChiffrement({});
  // Recevoir still expects the bytes to be taken: the message is consumed and dropped, and the
  // channel stays open. The same lack of a secret with flags 0x004 closes the channel, as the
  // faulty envelope test shows.
  Recevoir(Message14(CleConnexion().get(), 0x010, 6, "note"));
  EXPECT_EQ(interlocuteur->recus.size(), 1u);
  EXPECT_FALSE(T()->EstDetache());
  I()->DefinirCleChiffrement(kSecret);
  Recevoir(Message14(CleConnexion().get(), 0x010, 6, "note"));
  ASSERT_EQ(interlocuteur->recus.size(), 2u);
  EXPECT_EQ(interlocuteur->recus[1].corps, QByteArray("note"));
  EXPECT_TRUE(connecteur->fermetures.empty());
}

// Each faulty envelope closes the channel with its reason, detaches, and
// reaches no one; the next ones are not even looked at.
TEST_F(IntermediaireTest, AFaultyEnvelopeClosesTheChannelWithItsReason) {
  const QString format = SDonneesRecuesFormatIncorrect.Charger();
  const QByteArray bon = Message14(CleFixe().get(), 0x104, 1, "x");
  QByteArray court = bon;
  // The header still announces the full length, so it no longer matches the bytes present. One
  // byte too many is refused in the same way.
  court.chop(1);
  QByteArray long_ = bon + "!";
  QByteArray autreProtocole = bon;
  qToLittleEndian<uint32_t>(3, autreProtocole.data());
  QByteArray chiffreAltere = bon;
  // Changes the last enciphered byte and keeps the length, so the envelope passes the format
  // checks and fails in the deciphering. Key and text are fixed, so the result is the same at each
  // run.
  chiffreAltere[chiffreAltere.size() - 1] = static_cast<char>(chiffreAltere.back() ^ 0x55);
  struct Cas {
    const char* nom;
    QByteArray octets;
    QString raison;
    std::optional<QString> interlocuteurLeve = {};
  };
  // The cuts fall one byte under each limit: 15 bytes for a 16-byte header, 31 clear bytes for two
  // identifiers of 16. A length of zero agrees with the bytes present, so it passes the format
  // checks and is reported as a cipher failure. An exception from the interlocutor gives its own
  // text as the reason.
  const std::vector<Cas> cas = {
      {"trois octets", QByteArray("\x0E\x00\x00", 3), format},
      {"autre protocole", autreProtocole, format},
      {"entete incomplet", bon.left(15), format},
      {"un octet de moins", court, format},
      {"un octet de plus", long_, format},
      {"clair trop court", Enveloppe14(CleFixe().get(), 0x104, 1, QByteArray(31, 'c')), format},
      {"longueur nulle", Entete(14, 0x104, 1, 0), SEchecOperationChiffrement.Charger()},
      {"chiffre altere", chiffreAltere, SEchecOperationChiffrement.Charger()},
      {"sans secret", Message14(CleConnexion().get(), 0x004, 1, "x"), SCleChiffrementNonDefinie.Charger()},
      {"l'interlocuteur leve", bon, u"refusé"_qs, u"refusé"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Creer(14);
    interlocuteur->lever = c.interlocuteurLeve;
    Recevoir(c.octets);
    // A good envelope after the faulty one must stay with the caller, untouched, because the
    // intermediary is no longer subscribed to the connector.
    Recevoir(bon, false);
    ASSERT_EQ(connecteur->fermetures.size(), 1u);
    EXPECT_EQ(connecteur->fermetures[0].canal, kCanal);
    EXPECT_EQ(connecteur->fermetures[0].raison, c.raison);
    EXPECT_TRUE(T()->EstDetache());
    EXPECT_EQ(interlocuteur->recus.size(), c.interlocuteurLeve ? 1u : 0u);
    EXPECT_EQ(connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 0);
    // Data came: a close is no refused connection.
    EXPECT_FALSE(journal.join(u"|"_qs).contains(SConnexionRejetee.Charger()));
    TearDown();
    interlocuteur = orvane::Creer<TInterlocuteurEnregistreur>();
    // The journal belongs to the fixture and outlives each case, so lines of one case would
    // otherwise be read in the next.
    journal.clear();
  }
}

TEST_F(IntermediaireTest, ALoopedBackMessageReturnsThroughTheServiceWithItsEndsExchanged) {
  Creer(14);
  // Bit 0x40 sends the message back instead of out. It is taken off on the way, so 0x44 comes back
  // as 0x4 and cannot loop again.
  ASSERT_EQ(Envoyer(0x44, 12, "retour"), QString());
  EXPECT_TRUE(connecteur->envois.empty());
  ASSERT_EQ(connecteur->diffusions.size(), 1u);
  // Nothing reaches the interlocutor inside the sending call. The message waits in the connector
  // until the broadcast is delivered.
  EXPECT_TRUE(interlocuteur->recus.empty());
  // Another channel's loop-back is not this intermediary's.
  connecteur->Evenements()->TraiterDiffusionParametre(kCanal + 1, connecteur->diffusions[0].second.get());
  EXPECT_TRUE(interlocuteur->recus.empty());
  connecteur->LivrerDiffusions();
  ASSERT_EQ(interlocuteur->recus.size(), 1u);
  const MessageRecu& m = interlocuteur->recus[0];
  EXPECT_EQ(m.source, kCible);
  EXPECT_EQ(m.cible, kSource);
  EXPECT_EQ(m.numero, 12);
  EXPECT_EQ(m.autorisations, 0x4);
  EXPECT_EQ(m.corps, QByteArray("retour"));
}

TEST_F(IntermediaireTest, TheNegotiatedCloseClosesTheChannelOnceItsEnvelopeIsWritten) {
  Creer(14);
  ASSERT_EQ(Envoyer(0x400100, 4), QString());
  ASSERT_EQ(connecteur->envois.size(), 1u);
  EXPECT_EQ(connecteur->envois[0].idEchange, -1);
  // The message is numbered 4, but its envelope was handed over under -1. The close needs both
  // this channel and -1, so neither of these two events may trigger it.
  connecteur->Evenements()->TraiterEnvoiDonnees(kCanal, 4);
  connecteur->Evenements()->TraiterEnvoiDonnees(kCanal + 1, -1);
  EXPECT_TRUE(connecteur->fermetures.empty());
  connecteur->Evenements()->TraiterEnvoiDonnees(kCanal, -1);
  ASSERT_EQ(connecteur->fermetures.size(), 1u);
  EXPECT_EQ(connecteur->fermetures[0].raison, SFermetureNegociee.Charger());
  EXPECT_TRUE(T()->EstDetache());
}

TEST_F(IntermediaireTest, AChannelClosedBeforeAnyDataIsARefusedConnectionAndTheIntermediaryFreesItself) {
  Creer(14);
  intermediaire = nullptr;  // it holds itself until data come
  // The test has dropped its own reference, and the subscription shows that the intermediary is
  // still alive.
  EXPECT_EQ(connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 1);
  connecteur->Evenements()->TraiterErreur(kCanal + 1, u"ailleurs"_qs);
  connecteur->Evenements()->TraiterErreur(kCanal, u"coupure"_qs);
  connecteur->Evenements()->TraiterFermetureCanal(kCanal);
  // The error of the other channel is absent, and the refused connection comes after the error
  // that preceded it.
  EXPECT_EQ(journal, (QStringList{u"i: erreur coupure"_qs, u"i: erreur "_qs + SConnexionRejetee.Charger()}));
  EXPECT_EQ(connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 0);
  // Freed: the leak check of the sanitizer build sees it otherwise.
}

TEST_F(IntermediaireTest, DetachingWithdrawsTheRoutesThroughIt) {
  Creer(14);
  interlocuteur->transmettre = true;
  // The peer declares itself through the channel.
  TypeInfoInterlocuteurConnectePortable pair;
  // The same identifier stands in all three places because the peer speaks for itself, with no hop
  // behind it.
  pair.Identifiant = pair.IdCible = pair.IdInterlocuteurOrig = kSource;
  TypeInfoEtapeItineraire etape;
  etape.Nom = u"pair"_qs;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = kSource;
  pair.InfoItineraire = {etape};
  TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
  declaration.IdInterlocuteurDeclarant = kSource;
  declaration.Interlocuteurs = {pair};
  // The target is the routing address rather than an interlocutor, and the base class must receive
  // the message to learn the route from it.
  Recevoir(Message14(CleFixe().get(), AutorisationsDeclaration, 0, EcrireInfoRoutage(declaration), kSource,
                     GuidAdresseRoutage));
  ASSERT_NE(interlocuteur->Route(kSource), nullptr);
  EXPECT_EQ(interlocuteur->Route(kSource)->Intermediaire.get(), static_cast<IIntermediaire*>(I()));
  intermediaire = nullptr;  // the route holds it now

  // The route held the last outside reference to the intermediary, so the close withdraws the very
  // object that is handling the event. It has to stay alive until its handler ends.
  connecteur->Evenements()->TraiterFermetureCanal(kCanal);
  EXPECT_EQ(interlocuteur->Route(kSource), nullptr);
  EXPECT_EQ(connecteur->GetInvocateurAbonnes()->NombreAbonnes(), 0);
  EXPECT_FALSE(journal.join(u"|"_qs).contains(SConnexionRejetee.Charger()));
}

TEST_F(IntermediaireTest, AnAnswerIsTakenOnlyUnderTheCipherOfItsRequest) {
  Creer(14);
  I()->DefinirCleChiffrement(kSecret);
  // Request 21 goes under the secret and request 22 under the fixed key. The answers below are
  // matched by number, then by cipher.
  ASSERT_EQ(Envoyer(0x004, 21), QString());
  ASSERT_EQ(Envoyer(0x104, 22), QString());
  // Answers go from the request's target back to its source.
  Recevoir(Message14(CleFixe().get(), 0x108, 21, EcrireCorpsReponse(0, "faux"), kCible, kSource));
  Recevoir(Message14(CleFixe().get(), 0x108, 22, EcrireCorpsReponse(0, "vrai"), kCible, kSource));
  Recevoir(Message14(CleConnexion().get(), 0x008, 21, EcrireCorpsReponse(0, "tard"), kCible, kSource));
  // Three messages: a failure put in place of the answer to 21, the true answer to 22, then the
  // late answer to 21.
  ASSERT_EQ(interlocuteur->recus.size(), 3u);
  // The forged answer fails the call under its request's cipher; nothing of it remains.
  EXPECT_EQ(interlocuteur->recus[0].autorisations, 0x008);
  const TypeCorpsReponse echec = LireCorpsReponse(interlocuteur->recus[0].corps);
  EXPECT_NE(echec.Erreur, 0);
  EXPECT_FALSE(echec.Donnees.contains("faux"));
  EXPECT_EQ(interlocuteur->recus[1].corps, EcrireCorpsReponse(0, "vrai"));
  // The request is answered once: a later answer is not checked against it.
  EXPECT_EQ(interlocuteur->recus[2].corps, EcrireCorpsReponse(0, "tard"));
  // One trace for the refused answer. It names the request number but repeats none of the content
  // received.
  ASSERT_EQ(abonne->traces.size(), 1);
  EXPECT_TRUE(abonne->traces[0].contains(u"21"_qs));
  EXPECT_FALSE(abonne->traces[0].contains(u"faux"_qs));
  EXPECT_TRUE(connecteur->fermetures.empty());
}

TEST_F(IntermediaireTest, OnlyProtocols14And3AreSpoken) {
  // Creating the intermediary with an unknown protocol succeeds, and the refusal comes with the
  // first message sent.
  Creer(5);
  EXPECT_EQ(Envoyer(0x104), SErreurInterneIntermediaire.Charger());
  EXPECT_TRUE(connecteur->envois.empty());
}

TEST_F(IntermediaireTest, Protocol3AnswersDeclarationsLocallyAndCarriesNoIdentifiers) {
  Creer(3);
  const TGUID pair = T()->IdPair();
  EXPECT_FALSE(pair.IsNull());

  // A declaration is answered at once with the peer, nothing written.
  ASSERT_EQ(Envoyer(AutorisationsDeclaration, 0, "ignoré"), QString());
  EXPECT_TRUE(connecteur->envois.empty());
  ASSERT_EQ(interlocuteur->recus.size(), 1u);
  // The answer seems to come from the peer and goes to the target of the declaration, not to its
  // source. The body sent is not looked at.
  EXPECT_EQ(interlocuteur->recus[0].source, pair);
  EXPECT_EQ(interlocuteur->recus[0].cible, kCible);
  EXPECT_EQ(interlocuteur->recus[0].autorisations, AutorisationsDeclaration);
  const TypeInfoInterlocuteursConnectesPortableEtDeclarant d = LireInfoRoutage(interlocuteur->recus[0].corps);
  EXPECT_EQ(d.IdInterlocuteurDeclarant, pair);
  ASSERT_EQ(d.Interlocuteurs.size(), 1u);
  EXPECT_EQ(d.Interlocuteurs[0].Identifiant, pair);
  EXPECT_EQ(d.Interlocuteurs[0].IdCible, pair);
  EXPECT_EQ(d.Interlocuteurs[0].IdInterlocuteurOrig, pair);
  EXPECT_TRUE(d.Interlocuteurs[0].InfoItineraire.empty());

  // A request: kind 0, the marker, then the request marker and the body.
  ASSERT_EQ(Envoyer(0x104, 8, "appel"), QString());
  ASSERT_EQ(connecteur->envois.size(), 1u);
  QByteArray e = connecteur->envois[0].octets;
  // 36 bytes precede the enciphered part: 16 of header, 4 for kind and filler, 16 of marker.
  EXPECT_EQ(e.left(16), Entete(3, 0x104, 8, static_cast<uint32_t>(e.size() - 36)));
  EXPECT_EQ(e.mid(16, 4), QByteArray(4, '\0'));
  EXPECT_EQ(e.mid(20, 16), GuidMarqueurEnveloppe3.ToBytes());
  EXPECT_EQ(CleFixe()->Dechiffrer(e.mid(36)), GuidMarqueurRequete3.ToBytes() + "appel");

  // A response of n bytes travels as n + 3: length, indicator, filler, rest.
  const QByteArray reponse = EcrireCorpsReponse(0, "résultat");
  ASSERT_EQ(Envoyer(0x108, 8, reponse), QString());
  e = connecteur->envois[1].octets;
  EXPECT_EQ(e.at(16), '\x01');
  const QByteArray clair = CleFixe()->Dechiffrer(e.mid(36));
  ASSERT_EQ(clair.size(), reponse.size() + 3);
  // In the message body the indicator is byte 0 and the length bytes 1 to 4. On the wire the
  // length comes first, then the indicator and three zeros, then the rest from byte 5: 4 + 1 + 3 +
  // (n - 5) = n + 3.
  EXPECT_EQ(clair, reponse.mid(1, 4) + reponse.left(1) + QByteArray(3, '\0') + reponse.mid(5));

  // Received: the answer put back byte for byte, from the peer to the requester.
  Recevoir(Enveloppe3(0x000, 8, 1, clair));
  ASSERT_EQ(interlocuteur->recus.size(), 2u);
  EXPECT_EQ(interlocuteur->recus[1].source, pair);
  // The envelope names no one, so the target comes from request 8 sent above, remembered under its
  // number.
  EXPECT_EQ(interlocuteur->recus[1].cible, kSource);
  // The header carried 0x000: the flags of a response under the fixed key are put back from the
  // kind. In the same way a request received with 0x010 becomes 0x114.
  EXPECT_EQ(interlocuteur->recus[1].autorisations, 0x108);
  EXPECT_EQ(interlocuteur->recus[1].corps, reponse);
  // A request: the marker dropped unchecked, to the local interlocutor.
  Recevoir(Enveloppe3(0x010, 9, 0, QByteArray(16, 'm') + "rappel"));
  ASSERT_EQ(interlocuteur->recus.size(), 3u);
  EXPECT_EQ(interlocuteur->recus[2].cible, interlocuteur->GetIdentifiant());
  EXPECT_EQ(interlocuteur->recus[2].autorisations, 0x114);
  EXPECT_EQ(interlocuteur->recus[2].corps, QByteArray("rappel"));

  // What protocol 3 cannot carry.
  EXPECT_EQ(Envoyer(0x102), QString());
  // Neither a request (0x4) nor a response (0x8), so there is no kind to write. With 0x102 the
  // same lack is forgiven, since bit 0x2 admits the loss. A response of 4 bytes cannot hold its
  // indicator and length, which take 5.
  EXPECT_EQ(Envoyer(0x100), SErreurInterneIntermediaire.Charger());
  EXPECT_EQ(Envoyer(0x108, 1, "1234"), SErreurInterneIntermediaire.Charger());
  EXPECT_EQ(connecteur->envois.size(), 2u);
  EXPECT_TRUE(connecteur->fermetures.empty());
}

TEST_F(IntermediaireTest, Protocol3EnvelopesTooShortAreFormatErrors) {
  const QString format = SDonneesRecuesFormatIncorrect.Charger();
  struct Cas {
    const char* nom;
    QByteArray octets;
  };
  QByteArray court = Enveloppe3(0, 1, 1, QByteArray(8, 'r'));
  court.chop(1);
  // Each length is one under its limit: 35 of the 36 leading bytes, 7 of the 8 that open a
  // response, 15 of the 16 of the request marker. The protocol 14 envelope is 80 bytes long, so
  // its protocol number is what refuses it, not its size.
  const std::vector<Cas> cas = {
      {"entete incomplet", Enveloppe3(0, 1, 1, QByteArray(8, 'r')).left(35)},
      {"un octet de moins", court},
      {"protocole 14", Message14(CleFixe().get(), 0x104, 1, QByteArray(16, 'x'))},
      {"reponse de 7 octets", Enveloppe3(0, 1, 1, QByteArray(7, 'r'))},
      {"requete de 15 octets", Enveloppe3(0, 1, 0, QByteArray(15, 'q'))},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Creer(3);
    Recevoir(c.octets);
    ASSERT_EQ(connecteur->fermetures.size(), 1u);
    EXPECT_EQ(connecteur->fermetures[0].raison, format);
    EXPECT_TRUE(interlocuteur->recus.empty());
    TearDown();
    interlocuteur = orvane::Creer<TInterlocuteurEnregistreur>();
  }
}

// A large envelope is read holding its body about twice at most: the bytes
// received, then the clear bytes, never both with a copy of either.
TEST_F(IntermediaireTest, ALargeEnvelopeIsReadHoldingItsBodyAboutTwiceAtMost) {
  Creer(14);
  constexpr qsizetype kCorps = qsizetype{200} << 20;
  QByteArray enveloppe;
  {
    // The clear body lives in this inner block alone, so it is freed before the measurement
    // starts.
    QByteArray corps(kCorps, 'g');
    // Marks at both ends show that the body was cut at the right places, without comparing 200
    // MiB.
    corps[0] = 'a';
    corps[kCorps - 1] = 'z';
    const IPtr<TChiffreurSymetriqueCng> cle = ChiffreurLienParDefaut();
    const QByteArray identifiants = kSource.ToBytes() + kCible.ToBytes();
    const auto longueur = static_cast<qsizetype>(cle->TailleChiffree(kCorps + 32));
    enveloppe = Entete(14, 0x104, 5, static_cast<uint32_t>(longueur));
    enveloppe.resize(kTailleEnteteEnveloppe14 + longueur);
    // Enciphers the body and the identifiers as one run of bytes straight after the header, with
    // no joined copy of the two.
    cle->ChiffrerDans({QByteArrayView(corps), QByteArrayView(identifiants)}, enveloppe.data() + 16);
  }
  // Moved all the way in, so the handler is the only holder and can free the enciphered bytes
  // itself.
  const int64_t pic = test::PicMemoire([&] { Recevoir(std::move(enveloppe)); });
  ASSERT_EQ(interlocuteur->recus.size(), 1u);
  const QByteArray& recu = interlocuteur->recus[0].corps;
  ASSERT_EQ(recu.size(), kCorps);
  EXPECT_EQ(recu.front(), 'a');
  EXPECT_EQ(recu.back(), 'z');
  EXPECT_EQ(interlocuteur->recus[0].source, kSource);
  // Beyond the envelope already held: the clear bytes, and little else.
  if (test::MesureMemoireDisponible()) {
    // The limit is 209,715,200 bytes plus a tenth, or 230,686,720. One more copy of the body or of
    // the envelope would bring the peak to about twice the body and fail.
    EXPECT_LT(pic, kCorps + kCorps / 10);
  }
}

}  // namespace
}  // namespace orvane
