// TypeAdresseIP: an IPv4 or IPv6 address, or an address block (an address
// followed by "/" and a prefix length), as the IP filtering lists, the
// remote-administration settings and the table of connected workstations
// hold, sort, print and read it. ConvertirInterval turns a range from a first
// to a last address into the aligned blocks that cover it exactly.
//
//   const TypeAdresseIP bloc = TypeAdresseIP::FromString(u"192.168.1.0/24");   // Addr {C0A80100}, Prefixe 8
//   bloc.EnChaine();                                                           // "192.168.1.0/24"
//   bloc.Dernier(-1).EnChaine();                                               // "192.168.1.255"
//   TypeAdresseIP::ConvertirInterval(debut, fin);      // blocks, each as its LAST address with its Prefixe
//
// A plain value: every operation that gives a modified address returns a new
// one and leaves the operand unchanged. Thread-safe as any value.
#pragma once

#include "foundation/containers/bit_set.h"
#include "foundation/network/parametre_securite.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace orvane {

struct TypeAdresseIP;
using TypeTableauAdressesIP = std::vector<TypeAdresseIP>;

struct TypeAdresseIP {
  // The family, from the number of words.
  enum TypeGenreIP { Vide, GenreIPv4, GenreIPv6, Invalide };

  // No word (not set), 1 word (IPv4) or 4 words (IPv6), the most significant
  // first, each holding its 32 bits as a number: comparing words compares
  // the address.
  std::vector<uint32_t> Addr;
  // The number of host bits of the block: 0 for a single address; 32 - n
  // (IPv4) or 128 - n (IPv6) for a text ending with "/n".
  int32_t Prefixe = 0;

  // ---- Text ----

  // The address of a text: blanks are removed; a final "/n" (n an integer)
  // gives the prefix; then the address is read as IPv4 (four decimal parts,
  // leading zeros read as decimal, an optional ":port" ignored) or as IPv6
  // (brackets, ":port" and "%scope" ignored). The empty address when the text
  // is neither, or when n is outside 0..32 (IPv4) or 0..128 (IPv6).
  static TypeAdresseIP FromString(QStringView chaineIP);
  // Sets this address from FromString.
  void DepuisChaine(QStringView chaineIP);
  // Whether FromString gives an IPv4 or IPv6 address.
  static bool EstValide(QStringView chaineIP);
  // The address text (dotted decimal; the compressed lower-case IPv6 form)
  // and the prefix text ("/n"); both empty for an address that is not
  // coherent (EstCoherente): of neither family, or whose Prefixe is outside
  // its family's bits.
  void GetAdressePrefixe(QString& adresseParam, QString& prefixe) const;
  // The address text, followed by the prefix text when Prefixe is not 0;
  // empty for an address that is not coherent. The host bits are printed as
  // they are: 1.2.3.4/24 stays 1.2.3.4/24.
  QString EnChaine() const;

  // ---- Inspection and arithmetic ----

  TypeGenreIP GenreIP() const;
  bool EstVide() const { return GenreIP() == Vide; }
  // What FromString can give: the empty address, or an IPv4 or IPv6 address
  // whose Prefixe lies within 0..32 or 0..128. An address read from a peer
  // is refused unless it is coherent.
  bool EstCoherente() const;
  TypeAdresseIP Copie() const { return *this; }
  // The next address, R set when it wrapped from all ones to zero. An empty
  // address is returned unchanged and R is left as it was.
  TypeAdresseIP Incre(bool& rParam) const;
  // The previous address, R set when it wrapped from zero to all ones.
  TypeAdresseIP Decre(bool& rParam) const;
  // The address with its mask lowest bits cleared: the first address of the
  // block. mask -1 takes the address's own Prefixe; 0 or another negative
  // value gives an unchanged copy.
  TypeAdresseIP Premier(int32_t mask) const;
  // The same with the lowest bits set: the last address of the block.
  TypeAdresseIP Dernier(int32_t mask) const;
  // The address as bit sets, least significant word first: bit k of the
  // address is bit k mod 32 of set k div 32.
  TBitSetDynArray EnEnsemblesDeBits() const;
  // The inverse of EnEnsemblesDeBits (Prefixe is kept).
  void DepuisEnsemblesDeBits(const TBitSetDynArray& ensembles);

  // ---- Comparison ----

  // Compares the word counts (empty, IPv4, IPv6), the words from the first,
  // then Prefixe. At the first difference resultat is -1 or 1 and the
  // result is true; resultat 0 and false when nothing differs.
  static bool ComparaisonAdresseIP(const TypeAdresseIP& aParam, const TypeAdresseIP& bParam, int& resultat);

  // ---- Ranges ----

  // The blocks that together cover exactly the addresses from debut to fin
  // (in either order), each given as the LAST address of the block with
  // Prefixe its number of host bits: Premier(-1) and Dernier(-1) of an element
  // are its bounds, and EnChaine prints it with its prefix length. Equal
  // bounds give one element, a copy of debut. Bounds of different families
  // raise EArgumentException.
  static TypeTableauAdressesIP ConvertirInterval(const TypeAdresseIP& debut, const TypeAdresseIP& fin);
};

// Equality compares the addresses only: 10.0.0.0/8 equals 10.0.0.0.
bool operator==(const TypeAdresseIP& a, const TypeAdresseIP& b);
inline bool operator!=(const TypeAdresseIP& a, const TypeAdresseIP& b) { return !(a == b); }
// Ordering counts Prefixe too: 10.0.0.0 comes before 10.0.0.0/8.
bool operator<(const TypeAdresseIP& a, const TypeAdresseIP& b);

// An entry of the IP filtering lists: the kind of the entry and its range.
struct TypeIPBlackListage {
  TypeParametreSecuriteClientServeur Genre = ParametreSecurite_Erreur;
  TypeAdresseIP IPDebut;
  TypeAdresseIP IPFin;
};

}  // namespace orvane
