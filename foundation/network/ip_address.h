// TIPAddress: a small IPv4 or IPv6 address object, read from a text that
// may end with "/n", used to tell whether an address typed by the user is one
// of this computer's own (see poste_reseau.h).
//
//   std::unique_ptr<TIPAddress> adresse = TIPAddress::Parse(u"10.0.0.1");
//   if (adresse && adresse->IsLoopback()) ...
//
// A plain object: one thread at a time.
#pragma once

#include "foundation/base/objet.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>

namespace orvane {

using TypeOctetsIPv6 = std::array<uint8_t, 16>;

class TIPAddress : public TObject {
 public:
  // An IPv4 address (network order, as the four bytes read as one word).
  TIPAddress(uint32_t adresse, int32_t scope);
  // An IPv6 address.
  TIPAddress(const TypeOctetsIPv6& adresse, int32_t scope);

  // ParserIPv4, else ParserIPv6; nullptr when both fail.
  static std::unique_ptr<TIPAddress> Parse(QStringView chaine);
  // Blanks removed and a final "/n" cut off (the scope is then 128 - n);
  // then four decimal parts, leading zeros read as decimal. nullptr when the
  // text is no such address, or n is outside 0..32.
  static std::unique_ptr<TIPAddress> ParserIPv4(QStringView chaine);
  // The same for the IPv6 text (brackets, ":port" and "%scope" ignored);
  // n must lie in 0..128.
  static std::unique_ptr<TIPAddress> ParserIPv6(QStringView chaine);

  // 2 or 23.
  int32_t AddressFamily() const { return FAddressFamily; }
  // The IPv4 address in network order; 0 for an IPv6 address.
  uint32_t AddressIPv4() const { return FAddressIPv4; }
  const TypeOctetsIPv6& AddressIPv6() const { return FAddressIPv6; }
  int32_t Scope() const { return FScope; }

  // Whether the first byte of the IPv4 address is 127 (never for IPv6).
  bool IsLoopback() const;
  // IPv4: dotted decimal, without the scope. IPv6: the compressed form,
  // followed by "/" and 128 - scope when the scope is above 0.
  QString ToString() const;

 private:
  int32_t FAddressFamily;
  uint32_t FAddressIPv4 = 0;
  TypeOctetsIPv6 FAddressIPv6 = {};
  int32_t FScope;
};

}  // namespace orvane
