// A stable sort of elements by an unsigned 64-bit key, one byte of the key
// per pass, least significant first; the bytes equal in every key are
// skipped. Linear in the elements for each byte that varies: meant for many
// elements whose keys are numbers (ranks, article numbers).
//
//   TrierParCles(std::span<Paire>(paires), [](const Paire& p) { return p.cle; });
//
// Elements are small values, copied freely; a scratch array of the same
// size serves the passes, allocated by the sort or kept by the caller.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

namespace detail {

// The sort, its scratch array of n elements given by tampon(n) once a pass is needed.
template <class T, class Cle, class Tampon>
void TrierParClesAvec(std::span<T> elements, Cle& cle, Tampon&& tampon) {
  const size_t n = elements.size();
  if (n < 2) return;
  // One reading for the counts of every byte and the bits where some key
  // differs from the first.
  const uint64_t premiere = cle(elements[0]);
  uint64_t differents = 0;
  std::array<std::array<size_t, 256>, 8> comptes{};
  for (const T& e : elements) {
    const uint64_t k = cle(e);
    differents |= k ^ premiere;
    for (size_t octet = 0; octet < 8; ++octet) ++comptes[octet][(k >> (8 * octet)) & 0xFF];
  }
  if (differents == 0) return;
  std::span<T> source = elements;
  std::span<T> cible(tampon(n), n);
  for (size_t octet = 0; octet < 8; ++octet) {
    const size_t decalage = 8 * octet;
    if (((differents >> decalage) & 0xFF) == 0) continue;
    std::array<size_t, 256> debuts;
    size_t cumul = 0;
    for (size_t v = 0; v < 256; ++v) {
      debuts[v] = cumul;
      cumul += comptes[octet][v];
    }
    for (const T& e : source) cible[debuts[(cle(e) >> decalage) & 0xFF]++] = e;
    std::swap(source, cible);
  }
  if (source.data() != elements.data()) std::copy(source.begin(), source.end(), elements.begin());
}

}  // namespace detail

template <class T, class Cle>
void TrierParCles(std::span<T> elements, Cle&& cle) {
  std::unique_ptr<T[]> tampon;
  detail::TrierParClesAvec(elements, cle, [&](size_t n) {
    tampon = std::make_unique_for_overwrite<T[]>(n);
    return tampon.get();
  });
}

// The same with the caller's scratch array, grown to the elements' count
// when shorter and kept: a caller that sorts often keeps it from one sort
// to the next, so that no sort touches fresh memory.
template <class T, class Cle>
void TrierParCles(std::span<T> elements, Cle&& cle, std::vector<T>& tampon) {
  detail::TrierParClesAvec(elements, cle, [&](size_t n) {
    if (tampon.size() < n) tampon.resize(n);
    return tampon.data();
  });
}

}  // namespace orvane
