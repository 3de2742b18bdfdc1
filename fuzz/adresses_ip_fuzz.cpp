// Address texts arrive from settings files, servers and the user's filter
// entries: any text either reads as an address whose written form reads back
// the same, or is refused. Two addresses of one family make a range whose
// blocks each end their own aligned block. The same bytes are also an
// address as a server sends it (a 32-bit host-bit count, then up to five
// words): a coherent one is written as a text that reads back the same,
// any other is written as nothing.
#include "foundation/network/adresse_ip.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/ip_address.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void VerifierAdresseIP(const QString& texte) {
  const orvane::TypeAdresseIP a = orvane::TypeAdresseIP::FromString(texte);
  if (a.EstVide()) return;
  const orvane::TypeAdresseIP relue = orvane::TypeAdresseIP::FromString(a.EnChaine());
  if (relue.Addr != a.Addr || relue.Prefixe != a.Prefixe) __builtin_trap();
}

void VerifierAdresseWinsock(const QString& texte, uint16_t famille) {
  orvane::TypeAdresseWinsock adresse;
  if (!orvane::EssayerChaineEnAdresseWinsock(adresse, famille, texte)) return;
  orvane::TypeAdresseWinsock relue;
  if (!orvane::EssayerChaineEnAdresseWinsock(relue, famille, orvane::AdresseWinsockEnChaine(adresse))) __builtin_trap();
  if (std::memcmp(adresse.octets, relue.octets, sizeof adresse.octets) != 0) __builtin_trap();
}

void VerifierIntervalle(const QString& debut, const QString& fin) {
  const orvane::TypeAdresseIP d = orvane::TypeAdresseIP::FromString(debut);
  const orvane::TypeAdresseIP f = orvane::TypeAdresseIP::FromString(fin);
  if (d.EstVide() || d.GenreIP() != f.GenreIP()) return;
  const auto blocs = orvane::TypeAdresseIP::ConvertirInterval(d, f);
  const size_t bits = d.Addr.size() * 32;
  if (blocs.empty() || blocs.size() > 2 * bits) __builtin_trap();
  if (d == f) return;
  for (const auto& b : blocs) {
    if (b.Prefixe < 0 || static_cast<size_t>(b.Prefixe) > bits || b.Dernier(-1) != b) __builtin_trap();
  }
}

void VerifierValeurRecue(const uint8_t* data, size_t size) {
  if (size < 4) return;
  orvane::TypeAdresseIP a;
  a.Prefixe = qFromLittleEndian<int32_t>(data);
  for (size_t i = 4; i + 4 <= size && a.Addr.size() < 5; i += 4)
    a.Addr.push_back(qFromLittleEndian<uint32_t>(data + i));
  const QString texte = a.EnChaine();
  if (!a.EstCoherente()) {
    if (!texte.isEmpty()) __builtin_trap();
    return;
  }
  if (a.EstVide()) return;
  const orvane::TypeAdresseIP relue = orvane::TypeAdresseIP::FromString(texte);
  if (relue.Addr != a.Addr || relue.Prefixe != a.Prefixe) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VerifierValeurRecue(data, size);
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  VerifierAdresseIP(texte);
  VerifierAdresseWinsock(texte, orvane::kFamilleIPv4);
  VerifierAdresseWinsock(texte, orvane::kFamilleIPv6);
  if (const auto adresse = orvane::TIPAddress::Parse(texte)) {
    if (adresse->ToString().isEmpty()) __builtin_trap();
  }
  const qsizetype tiret = texte.indexOf(u'-');
  if (tiret >= 0) VerifierIntervalle(texte.left(tiret), texte.mid(tiret + 1));
  return 0;
}
