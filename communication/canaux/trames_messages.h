// Message frames: how messages keep their boundaries on a byte stream. A
// frame is a 16-byte header (the magic: kind byte 0xA0 then "Orvanex"; the
// payload length times 2133537946, signed 64-bit little-endian) followed by
// the payload. The writer frames a message in place; the parser takes
// frames off the front of the bytes received so far on one channel and says
// how large the next read should be while a frame is incomplete.
//
//   EncapsulerMessage(message);                       // before writing
//   ...
//   uint32_t prochaineLecture = tampon.size();        // after each read
//   QByteArray charge;
//   bool incorrecte = false;
//   while (ExtraireMessage(recus, prochaineLecture, charge, incorrecte)) Livrer(charge);
//   if (incorrecte) ... close the channel
//
// Stateless and thread-safe.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace orvane {

// The header's size, and the step in which reads grow while a frame is incomplete.
inline constexpr int32_t kTailleEnteteMessage = 16;
inline constexpr uint32_t kTailleLectureMessage = 16384;
// The multiplier of the encoded length.
inline constexpr int64_t kMultiplicateurLongueurMessage = 2133537946;
// The kind bytes used with the magic: message frames and discovery datagrams.
inline constexpr uint8_t kGenreTrameMessage = 0xA0;
inline constexpr uint8_t kGenreDatagrammeDecouverte = 0x50;
// The longest payload the format can carry.
inline constexpr uint32_t kTailleMaxFormatMessage = 2147483647;
// The longest payload the parser accepts unless told otherwise: beyond it
// the header counts as bad, so that a peer's 16 bytes never size a larger
// buffer.
inline constexpr uint32_t kTailleMaxMessageParDefaut = uint32_t{256} << 20;

// The 8 magic bytes with the kind byte, read as one little-endian 64-bit value.
uint64_t MagieMessage(uint8_t genre);

// Turns the bytes into a whole frame, in place: with 16 bytes of room kept
// before them (CopiePourTrame) the header goes there and no byte moves;
// otherwise one growth (none when the array has 16 bytes of spare capacity)
// and one move. The payload must not exceed kTailleMaxFormatMessage bytes.
void EncapsulerMessage(QByteArray& message);
// Whether EncapsulerMessage frames these bytes without another allocation:
// held alone, with 16 bytes of room before or after them.
bool EncapsulableSurPlace(const QByteArray& message);
// A copy of the bytes with room for the header kept before them.
QByteArray CopiePourTrame(QByteArrayView octets);
// When the bytes are held alone with n bytes of room before them, takes that
// room into them and gives their new first n bytes, to be written (nothing
// moves); otherwise nil, the bytes as they were.
inline char* PlaceDevant(QByteArray& octets, qsizetype n) {
  if (!octets.isDetached() || octets.data_ptr().freeSpaceAtBegin() < n) return nullptr;
  QByteArray::DataPointer& d = octets.data_ptr();
  char* debut = d.data() - n;
  d.setBegin(debut);
  d.size += n;
  return debut;
}

// Takes one frame off the front of recus. True when a whole frame was there:
// its payload is in message, recus keeps what followed it and
// tailleProchaineLecture becomes kTailleLectureMessage. False otherwise,
// message empty: when the header is bad (another magic, a length that is not
// a whole multiple, or one beyond tailleMax) enteteIncorrecte is set and
// recus left as it was; when the frame is incomplete tailleProchaineLecture
// becomes the missing count rounded up to kTailleLectureMessage (left as it
// was while the header itself is incomplete). A header announcing an empty
// payload is a whole frame by itself.
bool ExtraireMessage(QByteArray& recus, uint32_t& tailleProchaineLecture, QByteArray& message, bool& enteteIncorrecte,
                     uint32_t tailleMax = kTailleMaxMessageParDefaut);

}  // namespace orvane
