// The small protocol between the console and its auto-proxy helper
// (ov_evaluateur_pac), over one stream socket that the helper has as its
// standard input and output. A frame is a 32-bit little-endian length of
// what follows, a kind byte, then fields, each a 32-bit little-endian length
// and its bytes:
//
//   console -> helper  'E' script, address, host     evaluate FindProxyForURL
//   helper  -> console 'R' host                       resolve (empty: this machine)
//   console -> helper  'A' address                    (empty: not resolvable)
//   helper  -> console 'O' answer  |  'X' error text  the evaluation's end
//
// Lengths are checked against what is left before anything is kept; a
// frame longer than kTailleMaxTramePac is refused. Used by the console's
// client (evaluateur_pac.h) and by the helper, which links nothing else of
// the project.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::plateforme::pac {

// The longest frame: a script of up to 1 MiB with its address and host.
inline constexpr uint32_t kTailleMaxTramePac = 1024 * 1024 + 64 * 1024;

inline constexpr char kTrameEvaluer = 'E';
inline constexpr char kTrameResoudre = 'R';
inline constexpr char kTrameAdresse = 'A';
inline constexpr char kTrameReponse = 'O';
inline constexpr char kTrameErreur = 'X';

struct TypeTramePac {
  char genre = 0;
  std::vector<std::string> champs;
};

inline void AjouterLongueur(std::string& octets, uint32_t n) {
  for (int i = 0; i < 4; ++i) octets.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

inline uint32_t LireLongueur(const char* p) {
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(p[i]);
  return n;
}

// The frame's bytes, length first; empty when it would be too long.
inline std::string EncoderTramePac(const TypeTramePac& trame) {
  std::string corps(1, trame.genre);
  for (const std::string& champ : trame.champs) {
    if (champ.size() > kTailleMaxTramePac || corps.size() + 4 + champ.size() > kTailleMaxTramePac) return {};
    AjouterLongueur(corps, static_cast<uint32_t>(champ.size()));
    corps += champ;
  }
  std::string octets;
  AjouterLongueur(octets, static_cast<uint32_t>(corps.size()));
  return octets + corps;
}

// The frame from its body (what follows the length); false when a field's
// length passes the end or bytes are left over.
inline bool DecoderCorpsTramePac(const std::string& corps, TypeTramePac& trame) {
  if (corps.empty()) return false;
  trame.genre = corps[0];
  trame.champs.clear();
  size_t position = 1;
  while (position < corps.size()) {
    if (corps.size() - position < 4) return false;
    const uint32_t longueur = LireLongueur(corps.data() + position);
    position += 4;
    if (longueur > corps.size() - position) return false;
    trame.champs.emplace_back(corps, position, longueur);
    position += longueur;
  }
  return true;
}

// Reads exactly taille bytes before the deadline (a negative delay: none).
// False with errno: ETIMEDOUT, EPIPE at the end of the stream, or the
// read's own error.
inline bool LireExactement(int fd, char* tampon, size_t taille, std::chrono::steady_clock::time_point echeance,
                           bool sansEcheance) {
  while (taille > 0) {
    int attente = -1;
    if (!sansEcheance) {
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(echeance - std::chrono::steady_clock::now()).count();
      if (reste <= 0) {
        errno = ETIMEDOUT;
        return false;
      }
      attente = static_cast<int>(reste);
    }
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, attente);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) continue;
    const ssize_t lus = ::read(fd, tampon, taille);
    if (lus < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    if (lus == 0) {
      errno = EPIPE;
      return false;
    }
    tampon += lus;
    taille -= static_cast<size_t>(lus);
  }
  return true;
}

// One frame, within delaiMs (negative: no limit). False with errno; EPROTO
// for a frame too long or malformed.
inline bool LireTramePac(int fd, TypeTramePac& trame, int64_t delaiMs) {
  const bool sansEcheance = delaiMs < 0;
  const auto echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(sansEcheance ? 0 : delaiMs);
  char entete[4];
  if (!LireExactement(fd, entete, sizeof entete, echeance, sansEcheance)) return false;
  const uint32_t longueur = LireLongueur(entete);
  if (longueur == 0 || longueur > kTailleMaxTramePac) {
    errno = EPROTO;
    return false;
  }
  std::string corps(longueur, '\0');
  if (!LireExactement(fd, corps.data(), longueur, echeance, sansEcheance)) return false;
  if (!DecoderCorpsTramePac(corps, trame)) {
    errno = EPROTO;
    return false;
  }
  return true;
}

// Writes the whole frame; false with errno (EPIPE when the peer is gone,
// without a signal; EMSGSIZE for a frame too long).
inline bool EcrireTramePac(int fd, const TypeTramePac& trame) {
  const std::string octets = EncoderTramePac(trame);
  if (octets.empty()) {
    errno = EMSGSIZE;
    return false;
  }
  size_t ecrits = 0;
  while (ecrits < octets.size()) {
    const ssize_t n = ::send(fd, octets.data() + ecrits, octets.size() - ecrits, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    ecrits += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace orvane::plateforme::pac
