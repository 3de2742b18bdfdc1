/*
 * Frames messages, parses them back and compares both directions with headers assembled by hand. A
 * frame is a 16-byte header, a magic then an encoded length, both 64-bit little-endian, followed
 * by the payload. Analyser drives the parser until it yields no more messages and gathers what the
 * tests compare: payloads, leftover bytes, size of the next read and the error flag. The tests go
 * from exact bytes to framing in place, then to a table of single buffers and to streams cut in
 * two.
 */
#include "communication/canaux/trames_messages.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstdint>
#include <string>

namespace orvane {
namespace {

// A header with the magic of the kind and a raw encoded length.
QByteArray Entete(uint64_t longueurCodee, uint8_t genre = kGenreTrameMessage) {
  // Leaving the bytes uninitialised is fine because the two 8-byte writes below cover all 16.
  QByteArray entete(kTailleEnteteMessage, Qt::Uninitialized);
  qToLittleEndian<quint64>(MagieMessage(genre), entete.data());
  qToLittleEndian<quint64>(longueurCodee, entete.data() + 8);
  return entete;
}
// Multiplying leaves redundancy in the header: a length that is not an exact multiple is refused,
// as Codee(3) + 1 is in the parser table.
uint64_t Codee(uint64_t longueur) { return longueur * kMultiplicateurLongueurMessage; }

// Taken by value because EncapsulerMessage turns its argument into the frame.
QByteArray Trame(QByteArray charge) {
  EncapsulerMessage(charge);
  return charge;
}

// What the parser's loop makes of the bytes.
struct Analyse {
  QList<QByteArray> charges;
  QByteArray restant;
  uint32_t prochaineLecture = 0;
  bool incorrecte = false;
};

// The first two parameters are working copies that ExtraireMessage updates: complete frames leave
// recus, and prochaineLecture changes when a valid header asks for it.
Analyse Analyser(QByteArray recus, uint32_t prochaineLecture, uint32_t tailleMax = kTailleMaxMessageParDefaut) {
  Analyse a;
  QByteArray charge;
  while (ExtraireMessage(recus, prochaineLecture, charge, a.incorrecte, tailleMax)) a.charges.append(charge);
  // What remains is an incomplete frame, a refused one, or nothing.
  a.restant = recus;
  a.prochaineLecture = prochaineLecture;
  return a;
}

TEST(TramesMessages, WriterLaysOutTheHeaderThenThePayload) {
  QByteArray message("abc");
  EncapsulerMessage(message);
  // After the eight bytes of magic comes the encoded length, low byte first: 0x017D819DCE is
  // 6400613838, which is 3 times 2133537946.
  const QByteArray attendu = QByteArray::fromHex("A04F7276616E6578CE9D817D01000000") + "abc";
  EXPECT_EQ(message.toHex(), attendu.toHex());

  QByteArray vide;
  EncapsulerMessage(vide);
  EXPECT_EQ(vide, Entete(0));
}

// A copy made for framing keeps room before its bytes: framed, they stay
// where they lie and the frame is the one built the plain way, at every
// size from nothing to past a mebibyte. Shared or raw bytes have no room
// to frame in place.
TEST(TramesMessages, RoomKeptBeforeTheBytesTakesTheHeaderWithoutMovingThem) {
  for (const qsizetype n : {0, 1, 15, 16, 17, 4095, 16384, 65536, 65537, (1 << 20) + 3}) {
    QByteArray charge(n, Qt::Uninitialized);
    // Adding i / 251 keeps the pattern from repeating every 256 bytes, so a block shifted by that
    // distance would be noticed.
    for (qsizetype i = 0; i < n; ++i) charge[i] = static_cast<char>(i * 7 + i / 251);
    QByteArray copie = CopiePourTrame(charge);
    EXPECT_TRUE(copie == charge) << n;
    EXPECT_TRUE(EncapsulableSurPlace(copie)) << n;
    // constData never detaches, so this is the address of the copy's own bytes, to be compared
    // after framing.
    const char* octets = copie.constData();
    EncapsulerMessage(copie);
    if (n > 0) {
      EXPECT_EQ(copie.constData() + kTailleEnteteMessage, octets) << n;
    }
    EXPECT_TRUE(copie == Entete(Codee(static_cast<uint64_t>(n))) + charge) << n;
    const Analyse a = Analyser(copie, kTailleLectureMessage);
    ASSERT_EQ(a.charges.size(), 1) << n;
    EXPECT_TRUE(a.charges.front() == charge && a.restant.isEmpty()) << n;

    if (n == 0) continue;
    // Two arrays now share one buffer, and writing a header into it would touch memory the other
    // one also refers to.
    const QByteArray partage = copie;
    EXPECT_FALSE(EncapsulableSurPlace(partage)) << n;
    EXPECT_FALSE(EncapsulableSurPlace(QByteArray::fromRawData(charge.constData(), n))) << n;
  }
}

// A frame made in the room before its bytes is an ordinary array: it grows
// at either end, and a copy of it stays as it was.
TEST(TramesMessages, FrameMadeInPlaceGrowsAndCopiesLikeAnyArray) {
  for (const qsizetype n : {1, 16, 300, 70000}) {
    const QByteArray charge(n, 'x');
    QByteArray trame = CopiePourTrame(charge);
    // Framing must use up exactly the header's 16 bytes of this room, no more.
    const qsizetype place = trame.data_ptr().freeSpaceAtBegin();
    EncapsulerMessage(trame);
    EXPECT_EQ(trame.data_ptr().freeSpaceAtBegin(), place - kTailleEnteteMessage) << n;
    EXPECT_EQ(trame.size(), n + kTailleEnteteMessage) << n;
    EXPECT_EQ(*trame.constEnd(), '\0') << n;
    // Shares the buffer of trame until the append below makes trame detach, which must leave this
    // copy unchanged.
    const QByteArray copie = trame;
    trame.append("fin");
    trame.prepend("début");
    EXPECT_TRUE(copie == Entete(Codee(static_cast<uint64_t>(n))) + charge) << n;
    EXPECT_TRUE(trame == QByteArray("début") + copie + "fin") << n;
  }
}

// A buffer for Analyser and the expected outcome. The read size starts at 777, which is no
// multiple of 16384, so finding 777 afterwards shows that the parser left it alone.
struct CasAnalyse {
  const char* nom;
  QByteArray recus;
  uint32_t tailleMax;
  QList<QByteArray> charges;
  QByteArray restant;
  uint32_t prochaineLecture;  // from 777
  bool incorrecte;
};

TEST(TramesMessages, ParserTable) {
  const QByteArray troisieme = Trame(QByteArray(50, 'c'));
  const QByteArray debutTroisieme = troisieme.left(10);
  // The frame is 100016 bytes long and 20 are here, so 99996 are missing; rounded up to a multiple
  // of 16384, that gives the 114688 expected below.
  const QByteArray annonce100000 = Entete(Codee(100000)) + "wxyz";
  const QByteArray incorrecte = Entete(Codee(3) + 1) + "abc";
  const uint32_t m = kTailleMaxMessageParDefaut;
  // The quotient of 2^32 + 5 would pass for 5 if it were cut to 32 bits before being checked,
  // hence its own case.
  const CasAnalyse cas[] = {
      {"fewer than a header", Entete(Codee(3)).left(15), m, {}, Entete(Codee(3)).left(15), 777, false},
      {"bare header of an empty payload", Entete(0), m, {QByteArray()}, {}, 16384, false},
      {"bare header of a payload", Entete(Codee(3)), m, {}, Entete(Codee(3)), 16384, false},
      {"two frames and the start of a third",
       Trame("abc") + Trame("hello") + debutTroisieme,
       m,
       {"abc", "hello"},
       debutTroisieme,
       16384,
       false},
      {"20 bytes announcing 100000", annonce100000, m, {}, annonce100000, 114688, false},
      {"empty payload between two", Trame("a") + Trame("") + Trame("b"), m, {"a", "", "b"}, {}, 16384, false},
      {"length not a whole multiple", incorrecte, m, {}, incorrecte, 777, true},
      {"quotient beyond 2147483647", Entete(Codee(2147483648u)), m, {}, Entete(Codee(2147483648u)), 777, true},
      {"quotient beyond 32 bits",
       Entete(Codee((uint64_t{1} << 32) + 5)),
       m,
       {},
       Entete(Codee((uint64_t{1} << 32) + 5)),
       777,
       true},
      {"discovery kind",
       Entete(Codee(3), kGenreDatagrammeDecouverte) + "abc",
       m,
       {},
       Entete(Codee(3), kGenreDatagrammeDecouverte) + "abc",
       777,
       true},
      {"frames before a bad header are delivered", Trame("ok") + incorrecte, m, {"ok"}, incorrecte, 16384, true},
      {"payload at the cap", Entete(Codee(m)), m, {}, Entete(Codee(m)), m, false},
      {"payload beyond the cap", Entete(Codee(uint64_t{m} + 1)), m, {}, Entete(Codee(uint64_t{m} + 1)), 777, true},
      {"longest payload of the format",
       Entete(Codee(2147483647)),
       kTailleMaxFormatMessage,
       {},
       Entete(Codee(2147483647)),
       2147483648u,
       false},
  };
  for (const CasAnalyse& c : cas) {
    SCOPED_TRACE(c.nom);
    const Analyse a = Analyser(c.recus, 777, c.tailleMax);
    EXPECT_EQ(a.charges, c.charges);
    EXPECT_EQ(a.restant.toHex(), c.restant.toHex());
    EXPECT_EQ(a.prochaineLecture, c.prochaineLecture);
    EXPECT_EQ(a.incorrecte, c.incorrecte);
  }
}

TEST(TramesMessages, StreamsCutAnywhereOrCoalescedGiveTheSamePayloads) {
  QList<QByteArray> charges;
  // Puts empty payloads at the start and in the middle, and sizes on both sides of the 16384-byte
  // read.
  for (int taille : {0, 1, 3, 16384, 40000, 0, 70000, 15}) {
    QByteArray charge(taille, Qt::Uninitialized);
    for (int i = 0; i < taille; ++i) charge[i] = static_cast<char>((i * 7 + taille) & 0xFF);
    charges.append(charge);
  }
  QByteArray flux;
  for (const QByteArray& c : charges) flux += Trame(c);

  const Analyse entier = Analyser(flux, 16384);
  EXPECT_EQ(entier.charges, charges);
  EXPECT_TRUE(entier.restant.isEmpty());
  EXPECT_FALSE(entier.incorrecte);

  // Fed in two slices cut at every offset: the same payloads, and while a
  // frame is incomplete the next read never asks for less than is missing.
  for (qsizetype coupure = 0; coupure <= flux.size(); coupure += (coupure < 200 ? 1 : 997)) {
    SCOPED_TRACE(coupure);
    Analyse premier = Analyser(flux.left(coupure), 16384);
    // With less than a header there is no announced length to check.
    if (!premier.restant.isEmpty() && premier.restant.size() >= kTailleEnteteMessage) {
      const int64_t annonce =
          qFromLittleEndian<qint64>(premier.restant.constData() + 8) / kMultiplicateurLongueurMessage;
      // Cut at 100, the fourth frame has 48 of its 16400 bytes: 16352 are missing, and the next
      // read is 16384.
      EXPECT_GE(premier.prochaineLecture, annonce + kTailleEnteteMessage - premier.restant.size());
      EXPECT_EQ(premier.prochaineLecture % kTailleLectureMessage, 0u);
    }
    // Carries over the leftover bytes and the read size, as a receiver does between two reads.
    const Analyse second = Analyser(premier.restant + flux.mid(coupure), premier.prochaineLecture);
    EXPECT_EQ(premier.charges + second.charges, charges);
    EXPECT_TRUE(second.restant.isEmpty());
  }
}

}  // namespace
}  // namespace orvane
