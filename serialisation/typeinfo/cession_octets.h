// The hand-over of a byte array's storage without copying its bytes. A
// QByteArray's storage is one malloc block, Qt's 16-byte header then the
// bytes and room for a terminator; a call frame's dynamic array has a
// header of the same size before its elements (serialisateurs_tableaux.h).
// Only the header is rewritten when a block changes hands.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace orvane {

// The array's block (its header's address) and its length, the array left
// empty; nil, the array untouched, when its storage cannot go (shared, raw,
// empty). Bytes past a front removal are first moved back to the block's start.
void* CederOctets(QByteArray& octets, int64_t& longueur);

// Makes a malloc block of 16 header bytes, longueur bytes and at least two
// bytes more the array's storage, whatever its header held; the array's
// former storage is released.
void AdopterOctets(QByteArray& octets, void* bloc, int64_t longueur);

}  // namespace orvane
