#include "platform/systeme/version_fichier.h"

#include "platform/systeme/handle_systeme.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#ifndef OV_VERSION_FICHIER
#define OV_VERSION_FICHIER 0, 0, 0, 0
#endif

namespace orvane::plateforme {

namespace {

constexpr size_t kTailleMarque = 16;
// The mark of the block, each byte stored plus one and read through a
// volatile access, so that the mark itself appears in a program's file only
// in its version block.
const volatile unsigned char kMarqueDecalee[kTailleMarque] = {0x80, 'P', 'W', 'W', 'F', 'S', 'T',  'J',
                                                              'P',  'O', 'G', 'J', 'D', 'I', 0x02, 0x01};

std::array<unsigned char, kTailleMarque> Marque() {
  std::array<unsigned char, kTailleMarque> marque{};
  for (size_t i = 0; i < kTailleMarque; ++i) marque[i] = static_cast<unsigned char>(kMarqueDecalee[i] - 1);
  return marque;
}

constexpr uint32_t kNumeros[4] = {OV_VERSION_FICHIER};

// The block: the mark, then the four numbers in little-endian order.
struct BlocVersion {
  unsigned char marque[kTailleMarque];
  unsigned char numeros[16];
};

constexpr BlocVersion BlocDeCetteVersion() {
  constexpr unsigned char marqueDecalee[kTailleMarque] = {0x80, 'P', 'W', 'W', 'F', 'S', 'T',  'J',
                                                          'P',  'O', 'G', 'J', 'D', 'I', 0x02, 0x01};
  BlocVersion bloc{};
  for (size_t i = 0; i < kTailleMarque; ++i) bloc.marque[i] = static_cast<unsigned char>(marqueDecalee[i] - 1);
  for (size_t n = 0; n < 4; ++n) {
    for (size_t o = 0; o < 4; ++o) bloc.numeros[n * 4 + o] = static_cast<unsigned char>(kNumeros[n] >> (8 * o));
  }
  return bloc;
}

// Kept by the linker in every program that links this file.
[[gnu::used]] constinit const volatile BlocVersion kBlocVersion = BlocDeCetteVersion();

uint32_t LirePetitBoutiste(const unsigned char* o) {
  return uint32_t{o[0]} | uint32_t{o[1]} << 8 | uint32_t{o[2]} << 16 | uint32_t{o[3]} << 24;
}

}  // namespace

bool LireVersionFichier(const char* chemin, uint32_t numeros[4]) {
  const TypeHandleSysteme fd(::open(chemin, O_RDONLY | O_CLOEXEC));
  if (!fd) return false;
  const auto marque = Marque();
  constexpr size_t kTailleBloc = sizeof(BlocVersion);
  // Read by pieces; what may begin a block at the end of a piece is kept in
  // front of the next one.
  std::vector<unsigned char> tampon(size_t{1} << 20);
  size_t garde = 0;
  for (;;) {
    const ssize_t lus = ::read(fd.Get(), tampon.data() + garde, tampon.size() - garde);
    if (lus < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    const auto debut = tampon.begin();
    const auto fin = debut + static_cast<std::ptrdiff_t>(garde + static_cast<size_t>(lus));
    const auto trouve = std::search(debut, fin, marque.begin(), marque.end());
    if (trouve != fin && static_cast<size_t>(fin - trouve) >= kTailleBloc) {
      const unsigned char* n = &*trouve + kTailleMarque;
      for (size_t i = 0; i < 4; ++i) numeros[i] = LirePetitBoutiste(n + 4 * i);
      return true;
    }
    if (lus == 0) {
      errno = ENODATA;
      return false;
    }
    // A mark whose numbers are not read yet, or the bytes that may begin one.
    const auto garder = trouve != fin ? trouve : fin - std::min<std::ptrdiff_t>(fin - debut, kTailleMarque - 1);
    garde = static_cast<size_t>(fin - garder);
    std::copy(garder, fin, debut);
  }
}

void VersionIntegree(uint32_t numeros[4]) {
  for (size_t i = 0; i < 4; ++i) numeros[i] = kNumeros[i];
}

}  // namespace orvane::plateforme
