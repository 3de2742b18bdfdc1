// A call frame's dynamic array (serialisateurs_tableaux.h) as the malloc
// block that holds it, for a holder of the same layout that takes the block
// over or hands it back (a byte array's storage, cession_octets.h). Blocks
// that AllouerTableau gives have two zero bytes after their elements.
#pragma once

#include <cstdint>

namespace orvane {

// The block (its header's address) of the array held at adresse when that
// array has one reference, the slot then left nil; nil otherwise.
void* PrendreBlocTableau(void* adresse);

// Stores at adresse, as an array of nombre elements with one reference, a
// malloc block of 16 header bytes and the elements handed over by its
// former holder.
void PoserBlocTableau(void* adresse, void* bloc, int64_t nombre);

}  // namespace orvane
