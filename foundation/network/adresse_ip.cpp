/*
 * Reads, prints, compares and steps through IP addresses held as 32-bit words, most significant
 * word first, and splits ranges into aligned blocks. Text passes through the Winsock address type
 * in both directions, and the byte order is changed at that boundary, so the arithmetic works on
 * plain numbers. Prefixe counts host bits, the complement of the "/n" in the text, and is
 * converted only when reading and printing. The range conversion rests on the helpers that number
 * bits from the least significant, and on Incre and Decre for the addresses just outside the
 * range.
 */
#include "foundation/network/adresse_ip.h"

#include "foundation/base/exceptions.h"
#include "foundation/crypto/grands_entiers.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/initialisation_winsock.h"
#include "foundation/values/texte_en_entier.h"

#include <QtEndian>

#include <algorithm>
#include <optional>
#include <string>

namespace orvane {

OV_TEXTE_RESSOURCE(SFamillesIntervalleDifferentes,
                   "Les bornes de l'intervalle d'adresses IP ne sont pas de la même famille.");

namespace {

constexpr int32_t kBitsIPv4 = 32;
constexpr int32_t kBitsIPv6 = 128;

// Cuts a final "/n" (n an integer) off the text and answers n; the text is
// unchanged when it has no such suffix.
std::optional<int32_t> ExtrairePrefixe(QString& texte) {
  // The number is parsed before the text is cut, so a suffix that is not an integer stays in place
  // and goes on to the address conversion with the rest.
  const qsizetype barre = texte.lastIndexOf(u'/');
  if (barre < 0) return std::nullopt;
  int32_t n = 0;
  if (!EssayerTexteEnEntier32(QStringView(texte).mid(barre + 1), n)) return std::nullopt;
  texte.truncate(barre);
  return n;
}

// The Prefixe of a block of `bits` address bits for the prefix length n,
// or nothing when n is out of range.
std::optional<int32_t> PrefixeDepuisLongueur(std::optional<int32_t> n, int32_t bits) {
  // No suffix means a single address, hence no host bits. Otherwise the length is turned round:
  // "/24" on 32 bits gives 8, "/32" gives 0 and "/0" gives 32.
  if (!n) return 0;
  if (*n < 0 || *n > bits) return std::nullopt;
  return bits - *n;
}

int32_t NombreBits(const TypeAdresseIP& a) { return static_cast<int32_t>(a.Addr.size()) * 32; }

// The bits of the address's family; 0 for an empty or invalid address.
int32_t BitsDuGenre(TypeAdresseIP::TypeGenreIP genre) {
  switch (genre) {
    case TypeAdresseIP::GenreIPv4: return kBitsIPv4;
    case TypeAdresseIP::GenreIPv6: return kBitsIPv6;
    default: return 0;
  }
}

// Bit k of the address, bit 0 being the least significant.
bool Bit(const TypeAdresseIP& a, int32_t k) {
  // Words are stored from the most significant, so the index counts back from the end: bit 40 of
  // an IPv6 address is bit 8 of word 2. k must lie below the address's bit count, since nothing
  // checks it here.
  const uint32_t mot = a.Addr[a.Addr.size() - 1 - static_cast<size_t>(k / 32)];
  return (mot >> (k % 32)) & 1u;
}

void DefinirBit(TypeAdresseIP& a, int32_t k, bool valeur) {
  uint32_t& mot = a.Addr[a.Addr.size() - 1 - static_cast<size_t>(k / 32)];
  const uint32_t masque = 1u << (k % 32);
  mot = valeur ? (mot | masque) : (mot & ~masque);
}

// The copy with its `nombre` lowest bits cleared or set.
TypeAdresseIP AvecBitsBas(const TypeAdresseIP& a, int32_t nombre, bool valeur) {
  TypeAdresseIP r = a.Copie();
  // Works from the last word towards the first, taking up to 32 bits from each. For 40 bits of an
  // IPv6 address, the last word is covered whole and the one before it by the mask 0xFF. A zero or
  // negative count never enters the loop.
  for (size_t i = r.Addr.size(); i > 0 && nombre > 0; --i) {
    const int32_t bits = std::min(nombre, int32_t{32});
    // Shifting a 32-bit value by 32 is undefined in C++, so the full word has its own mask.
    const uint32_t masque = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    r.Addr[i - 1] = valeur ? (r.Addr[i - 1] | masque) : (r.Addr[i - 1] & ~masque);
    nombre -= bits;
  }
  return r;
}

// The address given must already be the last of the block: only Prefixe is set, and no bit is
// changed.
TypeAdresseIP Bloc(const TypeAdresseIP& dernier, int32_t prefixe) {
  TypeAdresseIP r = dernier.Copie();
  r.Prefixe = prefixe;
  return r;
}

}  // namespace

TypeAdresseIP TypeAdresseIP::FromString(QStringView chaineIP) {
  QString texte = chaineIP.toString();
  texte.remove(u' ');
  const std::optional<int32_t> longueur = ExtrairePrefixe(texte);

  TypeAdresseIP resultat;
  TypeAdresseWinsock adresse;
  // IPv4 is tried first, and the limit for the prefix length depends on which family accepts the
  // text. A length out of range returns the still empty result at once, without trying the other
  // family.
  if (EssayerChaineEnAdresseWinsock(adresse, kFamilleIPv4, texte)) {
    const std::optional<int32_t> prefixe = PrefixeDepuisLongueur(longueur, kBitsIPv4);
    if (!prefixe) return resultat;
    resultat.Addr = {qFromBigEndian(adresse.AdresseIPv4Reseau())};
    resultat.Prefixe = *prefixe;
  } else if (EssayerChaineEnAdresseWinsock(adresse, kFamilleIPv6, texte)) {
    const std::optional<int32_t> prefixe = PrefixeDepuisLongueur(longueur, kBitsIPv6);
    if (!prefixe) return resultat;
    const uint8_t* octets = adresse.AdresseIPv6();
    resultat.Addr.resize(4);
    for (size_t i = 0; i < 4; ++i) {
      const uint8_t* o = octets + 4 * i;
      // The bytes are in network order. Assembling them by shifts gives the same number on any
      // host, and widening each byte first keeps the shift by 24 out of signed arithmetic.
      resultat.Addr[i] = (uint32_t{o[0]} << 24) | (uint32_t{o[1]} << 16) | (uint32_t{o[2]} << 8) | uint32_t{o[3]};
    }
    resultat.Prefixe = *prefixe;
  }
  return resultat;
}

void TypeAdresseIP::DepuisChaine(QStringView chaineIP) { *this = FromString(chaineIP); }

bool TypeAdresseIP::EstValide(QStringView chaineIP) {
  const TypeGenreIP genre = FromString(chaineIP).GenreIP();
  return genre == GenreIPv4 || genre == GenreIPv6;
}

void TypeAdresseIP::GetAdressePrefixe(QString& adresseParam, QString& prefixe) const {
  adresseParam.clear();
  prefixe.clear();
  // Checked before anything is converted: the code below indexes Addr by family and subtracts
  // Prefixe from the family's bits, so "/n" cannot be negative or too long.
  if (!EstCoherente()) return;
  TypeAdresseWinsock adresse;
  switch (GenreIP()) {
    case GenreIPv4:
      adresse.DefinirFamille(kFamilleIPv4);
      adresse.DefinirAdresseIPv4Reseau(qToBigEndian(Addr[0]));
      break;
    case GenreIPv6: {
      adresse.DefinirFamille(kFamilleIPv6);
      uint8_t octets[16];
      for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) octets[4 * i + j] = static_cast<uint8_t>(Addr[i] >> (24 - 8 * j));
      }
      adresse.DefinirAdresseIPv6(octets);
      break;
    }
    default: return;
  }
  const int32_t bits = BitsDuGenre(GenreIP());
  DemarrerWinsock();
  std::string texte;
  if (plateforme::AdresseSocketEnTexte(adresse, texte)) adresseParam = QString::fromStdString(texte);
  prefixe = u'/' + QString::number(bits - Prefixe);
}

QString TypeAdresseIP::EnChaine() const {
  QString adresse;
  QString prefixe;
  GetAdressePrefixe(adresse, prefixe);
  return Prefixe != 0 ? adresse + prefixe : adresse;
}

TypeAdresseIP::TypeGenreIP TypeAdresseIP::GenreIP() const {
  switch (Addr.size()) {
    case 0: return Vide;
    case 1: return GenreIPv4;
    case 4: return GenreIPv6;
    default: return Invalide;
  }
}

bool TypeAdresseIP::EstCoherente() const {
  const TypeGenreIP genre = GenreIP();
  // An empty address has no bits, so the only prefix it can carry is 0.
  if (genre == Vide) return Prefixe == 0;
  return genre != Invalide && Prefixe >= 0 && Prefixe <= BitsDuGenre(genre);
}

TypeAdresseIP TypeAdresseIP::Incre(bool& rParam) const {
  TypeAdresseIP r = Copie();
  if (r.Addr.empty()) return r;
  // The carry starts set, which is what adds the one; each word is then added to 0 plus the carry.
  // The loop stops at the first word that absorbs it, so a carry still set at the end means that
  // the whole address wrapped.
  bool retenue = true;
  for (size_t i = r.Addr.size(); i > 0 && retenue; --i) {
    r.Addr[i - 1] = AdditionnerAvecRetenue(r.Addr[i - 1], 0, retenue);
  }
  rParam = retenue;
  return r;
}

TypeAdresseIP TypeAdresseIP::Decre(bool& rParam) const {
  TypeAdresseIP r = Copie();
  if (r.Addr.empty()) return r;
  // Mirrors Incre: the initial borrow subtracts the one and moves up only through words that were
  // zero.
  bool retenue = true;
  for (size_t i = r.Addr.size(); i > 0 && retenue; --i) {
    r.Addr[i - 1] = SoustraireAvecRetenue(r.Addr[i - 1], 0, retenue);
  }
  rParam = retenue;
  return r;
}

TypeAdresseIP TypeAdresseIP::Premier(int32_t mask) const {
  return AvecBitsBas(*this, mask == -1 ? Prefixe : mask, false);
}

TypeAdresseIP TypeAdresseIP::Dernier(int32_t mask) const {
  return AvecBitsBas(*this, mask == -1 ? Prefixe : mask, true);
}

TBitSetDynArray TypeAdresseIP::EnEnsemblesDeBits() const {
  TBitSetDynArray ensembles(Addr.size());
  for (size_t i = 0; i < Addr.size(); ++i) {
    // The word order is reversed: the sets start at the least significant word, Addr at the most
    // significant.
    ensembles[i] = TMethodesBitSet::CardinalEnBitSet(Addr[Addr.size() - 1 - i]);
  }
  return ensembles;
}

void TypeAdresseIP::DepuisEnsemblesDeBits(const TBitSetDynArray& ensembles) {
  Addr.resize(ensembles.size());
  for (size_t i = 0; i < ensembles.size(); ++i) {
    Addr[ensembles.size() - 1 - i] = TMethodesBitSet::BitSetEnCardinal(ensembles[i]);
  }
}

bool TypeAdresseIP::ComparaisonAdresseIP(const TypeAdresseIP& aParam, const TypeAdresseIP& bParam, int& resultat) {
  // Generic because it compares word counts, address words and the signed Prefixe alike. It writes
  // resultat only when the values differ, so the first difference decides.
  auto difference = [&resultat](auto a, auto b) {
    if (a == b) return false;
    resultat = a < b ? -1 : 1;
    return true;
  };
  if (difference(aParam.Addr.size(), bParam.Addr.size())) return true;
  for (size_t i = 0; i < aParam.Addr.size(); ++i) {
    if (difference(aParam.Addr[i], bParam.Addr[i])) return true;
  }
  if (difference(aParam.Prefixe, bParam.Prefixe)) return true;
  resultat = 0;
  return false;
}

// Splits the range at b, the highest bit where the bounds differ: the lower bound has it clear and
// the upper one set. Each side is then covered on its own with blocks of growing size. For final
// bytes 5 to 10, b is 3; the lower side gives 5 and 6-7, the upper side 10 and then 8-9. The
// result is therefore not sorted by address. The bounds' own Prefixe plays no part unless the
// addresses are equal.
TypeTableauAdressesIP TypeAdresseIP::ConvertirInterval(const TypeAdresseIP& debut, const TypeAdresseIP& fin) {
  if (debut.Addr.size() != fin.Addr.size()) throw EArgumentException(SFamillesIntervalleDifferentes);

  // The highest bit where the bounds differ.
  int32_t b = NombreBits(debut) - 1;
  while (b >= 0 && Bit(debut, b) == Bit(fin, b)) --b;
  if (b < 0) return {debut.Copie()};
  // The bound with bit b set is the larger, so the bounds are swapped; the second call finds the
  // bit clear and does not recurse again.
  if (Bit(debut, b)) return ConvertirInterval(fin, debut);

  TypeTableauAdressesIP resultat;

  // Lower part: from the first bound to the end of its half-block.
  bool emprunt = false;
  TypeAdresseIP w = debut.Decre(emprunt);
  // Subtracting one borrows through bit b, or wraps the whole address, exactly when all bits of
  // debut below b are zero. The lower half is then one whole block.
  if (emprunt || Bit(w, b)) {
    resultat.push_back(Bloc(debut.Dernier(b), b));
  } else {
    // Every clear bit k of debut - 1 starts a block of 2^k addresses. Bits below k are all set by
    // then, so w is the last address of that block. From 5, w is 4 (100): bit 0 gives 5, bit 1
    // gives 7 with Prefixe 1, and bit 2 is already set.
    for (int32_t k = 0; k < b; ++k) {
      if (!Bit(w, k)) {
        DefinirBit(w, k, true);
        resultat.push_back(Bloc(w, k));
      }
    }
  }

  // Upper part: from the start of the last bound's half-block to it.
  bool retenue = false;
  TypeAdresseIP v = fin.Incre(retenue);
  // Bit b survives the increment unless all bits of fin below it are ones; in that case the upper
  // half is whole and the branches below handle it.
  if (!retenue && Bit(v, b)) {
    // Every set bit k of fin + 1 stands for a block of 2^k addresses that starts where v lands
    // once the bit is cleared. For 10, v is 11 (1011): bit 0 leaves 10, the block 10; bit 1 leaves
    // 8, the block 8-9.
    for (int32_t k = 0; k < b; ++k) {
      if (Bit(v, k)) {
        DefinirBit(v, k, false);
        resultat.push_back(Bloc(v.Dernier(k), k));
      }
    }
  } else if (resultat.size() == 1 && resultat.front().Prefixe == b) {
    // The two halves are whole: one block of 2^(b+1) addresses.
    resultat.front() = Bloc(fin, b + 1);
  } else {
    resultat.push_back(Bloc(fin, b));
  }
  return resultat;
}

bool operator==(const TypeAdresseIP& a, const TypeAdresseIP& b) { return a.Addr == b.Addr; }

bool operator<(const TypeAdresseIP& a, const TypeAdresseIP& b) {
  int resultat = 0;
  return TypeAdresseIP::ComparaisonAdresseIP(a, b, resultat) && resultat < 0;
}

}  // namespace orvane
