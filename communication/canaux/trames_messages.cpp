/*
 * Frames messages for a byte stream and cuts them back out. A header holds a magic number, then
 * the payload length times a constant, both 64-bit little-endian. Copies are made with room in
 * reserve so that the header can later be added without moving the payload, and extraction undoes
 * the framing one message at a time from the accumulated bytes.
 */
#include "communication/canaux/trames_messages.h"

#include <QtEndian>

#include <cstring>

namespace orvane {

namespace {

// A zero byte followed by the seven letters, read little-endian.
constexpr uint64_t kMagieSansGenre = [] {
  const char lettres[] = "Orvanex";
  uint64_t valeur = 0;
  for (int i = 0; i < 7; ++i) valeur |= uint64_t{static_cast<uint8_t>(lettres[i])} << (8 * (i + 1));
  return valeur;
}();

}  // namespace

// The shifts above start at 8, so the low byte is free for the kind, which comes first in the
// frame.
uint64_t MagieMessage(uint8_t genre) { return kMagieSansGenre | genre; }

void EncapsulerMessage(QByteArray& message) {
  const int32_t n = static_cast<int32_t>(message.size());
  // The room before the bytes takes the header, written there: they stay
  // where they are.
  if (char* entete = n > 0 ? PlaceDevant(message, kTailleEnteteMessage) : nullptr) {
    qToLittleEndian<quint64>(MagieMessage(kGenreTrameMessage), entete);
    qToLittleEndian<qint64>(int64_t{n} * kMultiplicateurLongueurMessage, entete + 8);
    return;
  }
  // The resize may reallocate, so the pointer is taken after it; source and destination overlap,
  // hence memmove.
  message.resize(qsizetype{n} + kTailleEnteteMessage);
  char* octets = message.data();
  std::memmove(octets + kTailleEnteteMessage, octets, static_cast<size_t>(n));
  qToLittleEndian<quint64>(MagieMessage(kGenreTrameMessage), octets);
  qToLittleEndian<qint64>(int64_t{n} * kMultiplicateurLongueurMessage, octets + 8);
}

// Room at the end also counts: the payload then shifts within its own block.
bool EncapsulableSurPlace(const QByteArray& message) {
  if (!message.isDetached()) return false;
  // data_ptr() is not const; nothing is changed through it.
  const QByteArray::DataPointer& d = const_cast<QByteArray&>(message).data_ptr();
  return d.freeSpaceAtBegin() >= kTailleEnteteMessage || d.freeSpaceAtEnd() >= kTailleEnteteMessage;
}

QByteArray CopiePourTrame(QByteArrayView octets) {
  if (octets.isEmpty()) {
    QByteArray vide;
    vide.reserve(kTailleEnteteMessage);
    return vide;
  }
  QByteArray copie(octets.size() + kTailleEnteteMessage, Qt::Uninitialized);
  std::memcpy(copie.data() + kTailleEnteteMessage, octets.data(), static_cast<size_t>(octets.size()));
  // Taking the first bytes off leaves their room before the others.
  copie.remove(0, kTailleEnteteMessage);
  return copie;
}

// False with enteteIncorrecte unset means more bytes are needed; recus is then untouched.
bool ExtraireMessage(QByteArray& recus, uint32_t& tailleProchaineLecture, QByteArray& message, bool& enteteIncorrecte,
                     uint32_t tailleMax) {
  message.clear();
  enteteIncorrecte = false;
  if (recus.size() < kTailleEnteteMessage) return false;
  const auto* octets = reinterpret_cast<const uchar*>(recus.constData());
  if (qFromLittleEndian<quint64>(octets) != MagieMessage(kGenreTrameMessage)) {
    enteteIncorrecte = true;
    return false;
  }
  const uint64_t codee = qFromLittleEndian<quint64>(octets + 8);
  const auto quotient = static_cast<int32_t>(static_cast<uint32_t>(codee / kMultiplicateurLongueurMessage));
  // Multiplying back rejects lengths that are not exact multiples and quotients cut to 32 bits.
  if (quotient < 0 || static_cast<uint64_t>(int64_t{quotient} * kMultiplicateurLongueurMessage) != codee ||
      static_cast<uint32_t>(quotient) > tailleMax) {
    enteteIncorrecte = true;
    return false;
  }
  const int64_t longueurTrame = int64_t{quotient} + kTailleEnteteMessage;
  const int64_t manquants = longueurTrame - recus.size();
  if (manquants > 0) {
    // Rounds up to a multiple of 16384: 1 missing byte gives 16384, 16385 give 32768.
    tailleProchaineLecture = static_cast<uint32_t>((manquants + 0x3FFF) & ~int64_t{0x3FFF});
    return false;
  }
  if (manquants == 0) {
    // The frame is the whole buffer: the payload keeps its storage.
    message = std::move(recus);
    recus = QByteArray();
    message.remove(0, kTailleEnteteMessage);
  } else {
    message = recus.mid(kTailleEnteteMessage, quotient);
    // Bytes of the following frame stay for the next call.
    recus.remove(0, longueurTrame);
  }
  tailleProchaineLecture = kTailleLectureMessage;
  return true;
}

}  // namespace orvane
