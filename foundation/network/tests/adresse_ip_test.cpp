/*
 * Checks how IP addresses are read from text, written back, compared, stepped and split into
 * blocks. An address is a list of 32-bit words, most significant first (none when empty, one for
 * IPv4, four for IPv6), and Prefixe counts host bits, so an IPv4 /24 carries 8. The tables feed
 * text through FromString and check the outcome as raw words, as a field or as EnChaine text.
 * Equality ignores Prefixe, so wherever it matters the tests compare it separately. The range
 * tests end by recomputing the coverage of the returned blocks in 64-bit arithmetic.
 */
#include "foundation/network/adresse_ip.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orvane {
namespace {

TypeAdresseIP IP(const char16_t* texte) { return TypeAdresseIP::FromString(texte); }

// Fills the fields directly instead of parsing, so a test can hold values that FromString refuses,
// such as a Prefixe of -1. The second argument is a host-bit count, not a prefix length: a /24 is
// passed as 8.
TypeAdresseIP IPv4(uint32_t mot, int32_t prefixe = 0) {
  TypeAdresseIP a;
  a.Addr = {mot};
  a.Prefixe = prefixe;
  return a;
}

// ---- Text ----

struct CasLecture {
  const char* nom;
  const char16_t* texte;
  // Most significant word first; an empty list means the text must be refused.
  std::vector<uint32_t> mots;
  int32_t prefixe;
  const char16_t* ecrit;
};

TEST(AdresseIP, LectureEtEcriture) {
  const std::vector<CasLecture> cas = {
      {"bloc IPv4", u"192.168.1.0/24", {0xC0A80100}, 8, u"192.168.1.0/24"},
      {"blancs partout", u" 192 . 168 . 1 . 0 / 24 ", {0xC0A80100}, 8, u"192.168.1.0/24"},
      {"adresse seule", u"192.168.1.7", {0xC0A80107}, 0, u"192.168.1.7"},
      {"longueur 32 = adresse seule", u"1.2.3.4/32", {0x01020304}, 0, u"1.2.3.4"},
      {"bits d'hôte gardés", u"1.2.3.4/24", {0x01020304}, 8, u"1.2.3.4/24"},
      {"longueur 0", u"0.0.0.0/0", {0}, 32, u"0.0.0.0/0"},
      {"signe plus", u"10.0.0.0/+8", {0x0A000000}, 24, u"10.0.0.0/8"},
      {"zéros en tête lus en décimal", u"010.001.000.001", {0x0A010001}, 0, u"10.1.0.1"},
      {"port ignoré", u"1.2.3.4:80", {0x01020304}, 0, u"1.2.3.4"},
      {"IPv6 avec longueur", u"::1/64", {0, 0, 0, 1}, 64, u"::1/64"},
      {"IPv6 sans longueur", u"2001:DB8::A", {0x20010DB8, 0, 0, 0xA}, 0, u"2001:db8::a"},
      {"IPv6 longueur 128", u"fe80::1/128", {0xFE800000, 0, 0, 1}, 0, u"fe80::1"},
      {"IPv6 longueur 0", u"::/0", {0, 0, 0, 0}, 128, u"::/0"},
      {"IPv6 crochets, port et scope", u"[fe80::1%3]:443", {0xFE800000, 0, 0, 1}, 0, u"fe80::1"},
      {"IPv6 queue IPv4", u"::ffff:1.2.3.4", {0, 0, 0xFFFF, 0x01020304}, 0, u"::ffff:1.2.3.4"},
      {"IPv6 forme complète", u"1:2:3:4:5:6:7:8", {0x10002, 0x30004, 0x50006, 0x70008}, 0, u"1:2:3:4:5:6:7:8"},
      {"longueur non entière", u"192.168.1.0/a", {}, 0, u""},
      {"barre sans longueur", u"1.2.3.4/", {}, 0, u""},
      {"deux barres", u"1.2.3.4/24/8", {}, 0, u""},
      {"longueur IPv4 trop grande", u"1.2.3.4/33", {}, 0, u""},
      {"longueur négative", u"1.2.3.4/-1", {}, 0, u""},
      {"longueur IPv6 trop grande", u"::1/129", {}, 0, u""},
      {"longueur au plus bas d'un entier", u"1.2.3.4/-2147483648", {}, 0, u""},
      {"longueur au plus haut d'un entier", u"::1/2147483647", {}, 0, u""},
      {"longueur au-delà d'un entier", u"1.2.3.4/4294967329", {}, 0, u""},
      {"partie trop grande", u"256.1.1.1", {}, 0, u""},
      {"forme courte refusée", u"10.1", {}, 0, u""},
      {"hexadécimal refusé", u"0x0A.1.1.1", {}, 0, u""},
      {"texte vide", u"", {}, 0, u""},
      {"nom d'hôte", u"localhost", {}, 0, u""},
      {"IPv6 à deux ::", u"1::2::3", {}, 0, u""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeAdresseIP a = IP(c.texte);
    EXPECT_EQ(a.Addr, c.mots);
    EXPECT_EQ(a.Prefixe, c.prefixe);
    EXPECT_EQ(a.EnChaine(), QString::fromUtf16(c.ecrit));
    // Validity has to agree with the parser: it is true exactly for the rows that yield words.
    EXPECT_EQ(TypeAdresseIP::EstValide(c.texte), !c.mots.empty());
    // Starts from a non-empty address with a non-zero Prefixe, so DepuisChaine has to overwrite
    // both fields. On refused text that means clearing them, not keeping 99 and 3.
    TypeAdresseIP b = IPv4(99, 3);
    b.DepuisChaine(c.texte);
    EXPECT_EQ(b.Addr, a.Addr);
    EXPECT_EQ(b.Prefixe, a.Prefixe);
  }
}

TEST(AdresseIP, AdresseEtPrefixeSepares) {
  // Dummy contents show that the call replaces what the caller's strings held.
  QString adresse = u"x"_qs;
  QString prefixe = u"y"_qs;
  IP(u"10.1.2.3").GetAdressePrefixe(adresse, prefixe);
  EXPECT_EQ(adresse, u"10.1.2.3"_qs);
  EXPECT_EQ(prefixe, u"/32"_qs);  // given even for a single address

  IP(u"2001:db8::/48").GetAdressePrefixe(adresse, prefixe);
  EXPECT_EQ(adresse, u"2001:db8::"_qs);
  EXPECT_EQ(prefixe, u"/48"_qs);

  TypeAdresseIP invalide;
  // Two words match neither IPv4 (one) nor IPv6 (four), so the kind is Invalide.
  invalide.Addr = {1, 2};
  EXPECT_EQ(invalide.GenreIP(), TypeAdresseIP::Invalide);
  // Both strings still hold the /48 result from the call above, so finding them empty proves that
  // an invalid address clears its outputs.
  invalide.GetAdressePrefixe(adresse, prefixe);
  EXPECT_TRUE(adresse.isEmpty());
  EXPECT_TRUE(prefixe.isEmpty());
  EXPECT_TRUE(TypeAdresseIP().EnChaine().isEmpty());
  EXPECT_TRUE(TypeAdresseIP().EstVide());
}

// Values as a peer sends them, words and host-bit count as they come: an
// address is coherent when FromString could give it, and only then drawn.
struct CasValeurRecue {
  const char* nom;
  std::vector<uint32_t> mots;
  int32_t prefixe;
  const char16_t* ecrit;  // empty: not coherent, or the empty address
  // Also true for the empty address, provided its Prefixe is 0; that row is coherent although it
  // has no text.
  bool coherente;
};

// The accepted Prefixe range depends on the word count: exactly 0 with no words, 0 to 32 with one,
// 0 to 128 with four. Other word counts are refused whatever the Prefixe.
TEST(AdresseIP, CoherenceDesValeursRecues) {
  // At this extreme a plain 32 - Prefixe would overflow int32_t, so the range has to be checked
  // before a length is derived from the count.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<CasValeurRecue> cas = {
      {"vide", {}, 0, u"", true},
      {"vide avec des bits d'hôte", {}, 8, u"", false},
      {"IPv4 seule", {0x0A000001}, 0, u"10.0.0.1", true},
      {"IPv4 /24", {0x0A000000}, 8, u"10.0.0.0/24", true},
      {"IPv4 /0", {0}, 32, u"0.0.0.0/0", true},
      {"IPv4 33 bits d'hôte", {0x0A000000}, 33, u"", false},
      {"IPv4 bits d'hôte négatifs", {0x0A000000}, -1, u"", false},
      {"IPv4 plus bas entier", {0x0A000000}, kMin, u"", false},
      {"IPv4 plus haut entier", {0x0A000000}, kMax, u"", false},
      {"IPv6 /0", {0, 0, 0, 0}, 128, u"::/0", true},
      {"IPv6 129 bits d'hôte", {0, 0, 0, 1}, 129, u"", false},
      {"IPv6 plus bas entier", {0, 0, 0, 1}, kMin, u"", false},
      {"deux mots", {1, 2}, 0, u"", false},
      {"cinq mots", {1, 2, 3, 4, 5}, 0, u"", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeAdresseIP a;
    a.Addr = c.mots;
    a.Prefixe = c.prefixe;
    EXPECT_EQ(a.EstCoherente(), c.coherente);
    EXPECT_EQ(a.EnChaine(), QString::fromUtf16(c.ecrit));
    QString adresse = u"x"_qs;
    QString prefixe = u"y"_qs;
    a.GetAdressePrefixe(adresse, prefixe);
    EXPECT_EQ(prefixe.isEmpty(), !c.coherente || a.EstVide());
    // Only a coherent, non-empty address has text that can be read back; the other rows stop here.
    if (!c.coherente || a.EstVide()) continue;
    // Round trip: the written text must restore both the words and the host-bit count, host bits
    // included.
    const TypeAdresseIP relue = IP(c.ecrit);
    EXPECT_EQ(relue.Addr, a.Addr);
    EXPECT_EQ(relue.Prefixe, a.Prefixe);
  }
}

// ---- Comparison ----

TEST(AdresseIP, EgaliteSansLePrefixe) {
  // The left side has 24 host bits and the right side none, yet they are equal because == looks at
  // the words alone.
  EXPECT_EQ(IP(u"10.0.0.0/8"), IP(u"10.0.0.0"));
  EXPECT_FALSE(IP(u"10.0.0.0/8") != IP(u"10.0.0.0"));
  EXPECT_NE(IP(u"10.0.0.0"), IP(u"10.0.0.1"));
  EXPECT_NE(IP(u"::"), IP(u"0.0.0.0"));  // not the same number of words
  EXPECT_EQ(TypeAdresseIP(), TypeAdresseIP());
}

TEST(AdresseIP, OrdreAvecLePrefixe) {
  // Each row strictly before the next.
  const std::vector<TypeAdresseIP> ordonnees = {
      TypeAdresseIP(),        IP(u"0.0.0.0"), IP(u"10.0.0.0"),
      IP(u"10.0.0.0/8"),  // equal to the one above, yet after it
      IP(u"10.0.0.1"),
      IP(u"128.0.0.0"),  // the words compare unsigned
      IP(u"255.255.255.255"), IP(u"::"),      IP(u"::1"),
      IP(u"::1:0:0"),         IP(u"8000::"),  IP(u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"),
  };
  for (size_t i = 0; i < ordonnees.size(); ++i) {
    for (size_t j = 0; j < ordonnees.size(); ++j) {
      SCOPED_TRACE(std::to_string(i) + " / " + std::to_string(j));
      // 42 is none of the three possible results, so a call that leaves the output unwritten is
      // caught.
      int resultat = 42;
      const bool different = TypeAdresseIP::ComparaisonAdresseIP(ordonnees[i], ordonnees[j], resultat);
      EXPECT_EQ(different, i != j);
      EXPECT_EQ(resultat, i < j ? -1 : (i > j ? 1 : 0));
      EXPECT_EQ(ordonnees[i] < ordonnees[j], i < j);
    }
  }
  // Fully reversed input makes the sort depend on operator< for every position.
  std::vector<TypeAdresseIP> melangees(ordonnees.rbegin(), ordonnees.rend());
  std::sort(melangees.begin(), melangees.end());
  for (size_t i = 0; i < ordonnees.size(); ++i) {
    EXPECT_EQ(melangees[i].Addr, ordonnees[i].Addr);
    EXPECT_EQ(melangees[i].Prefixe, ordonnees[i].Prefixe);
  }
}

// Compared as unsigned, -1 would become the largest value and sort after 0; the signed comparison
// puts it first.
TEST(AdresseIP, PrefixeCompareSigne) {
  int resultat = 0;
  EXPECT_TRUE(TypeAdresseIP::ComparaisonAdresseIP(IPv4(5, -1), IPv4(5, 0), resultat));
  EXPECT_EQ(resultat, -1);
}

// ---- Arithmetic ----

struct CasPas {
  const char* nom;
  const char16_t* depart;
  bool incrementer;
  const char16_t* arrivee;
  // Expected wrap flag: true when the step runs past the last address or below the first one.
  bool tour;
};

// Carries and borrows must cross words, not just octets. In ::ffff:ffff the last word is
// 0xFFFFFFFF; adding one turns it into 0 and carries 1 into the word before, giving ::1:0:0.
TEST(AdresseIP, IncrementEtDecrement) {
  const std::vector<CasPas> cas = {
      {"simple", u"10.0.0.1", true, u"10.0.0.2", false},
      {"retenue d'octet", u"10.0.0.255", true, u"10.0.1.0", false},
      {"tour IPv4", u"255.255.255.255", true, u"0.0.0.0", true},
      {"emprunt d'octet", u"10.0.1.0", false, u"10.0.0.255", false},
      {"tour inverse IPv4", u"0.0.0.0", false, u"255.255.255.255", true},
      {"retenue entre mots", u"::ffff:ffff", true, u"::1:0:0", false},
      {"retenue jusqu'au premier mot", u"0:0:ffff:ffff:ffff:ffff:ffff:ffff", true, u"0:1::", false},
      {"tour IPv6", u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", true, u"::", true},
      {"emprunt entre mots", u"::1:0:0", false, u"::ffff:ffff", false},
      {"tour inverse IPv6", u"::", false, u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeAdresseIP depart = IP(c.depart);
    const TypeAdresseIP avant = depart;
    // Starts as the opposite of the expected flag, so the call has to write it in both directions.
    bool tour = !c.tour;
    const TypeAdresseIP r = c.incrementer ? depart.Incre(tour) : depart.Decre(tour);
    EXPECT_EQ(r, IP(c.arrivee));
    EXPECT_EQ(tour, c.tour);
    EXPECT_EQ(depart.Addr, avant.Addr);  // the operand is not changed
  }
}

TEST(AdresseIP, IncrementGardeLePrefixe) {
  bool tour = true;
  const TypeAdresseIP r = IP(u"10.0.0.0/24").Incre(tour);
  EXPECT_EQ(r.EnChaine(), u"10.0.0.1/24"_qs);
  EXPECT_FALSE(tour);
}

TEST(AdresseIP, AdresseVideNiIncrementeeNiDrapeau) {
  // Both starting values are needed to tell an untouched flag from one that is written with a
  // constant. Callers must therefore initialise the flag themselves if the address may be empty.
  for (bool initial : {false, true}) {
    bool tour = initial;
    EXPECT_TRUE(TypeAdresseIP().Incre(tour).EstVide());
    EXPECT_EQ(tour, initial);
    EXPECT_TRUE(TypeAdresseIP().Decre(tour).EstVide());
    EXPECT_EQ(tour, initial);
  }
}

struct CasBloc {
  const char* nom;
  const char16_t* adresse;
  // Number of low bits to clear or set. -1 stands for the address's own Prefixe, other negative
  // values act like 0, and a count above the width covers the whole address.
  int32_t masque;
  const char16_t* premier;
  const char16_t* dernier;
};

// With 33 bits on 2001:db8:1:2:3:4:5:6, the last word is covered entirely and one bit spills into
// the word 0x00030004, so the block ends at 3:5:ffff:ffff. The 32-bit rows matter because shifting
// a uint32_t by 32 is undefined in C++.
TEST(AdresseIP, PremierEtDernier) {
  const std::vector<CasBloc> cas = {
      {"8 bits", u"10.1.2.3", 8, u"10.1.2.0", u"10.1.2.255"},
      {"prefixe propre", u"10.1.2.3/16", -1, u"10.1.0.0", u"10.1.255.255"},
      {"prefixe propre nul", u"10.1.2.3", -1, u"10.1.2.3", u"10.1.2.3"},
      {"masque nul", u"10.1.2.3", 0, u"10.1.2.3", u"10.1.2.3"},
      {"autre négatif", u"10.1.2.3/16", -2, u"10.1.2.3", u"10.1.2.3"},
      {"mot entier", u"10.1.2.3", 32, u"0.0.0.0", u"255.255.255.255"},
      {"au-delà de l'adresse", u"10.1.2.3", 40, u"0.0.0.0", u"255.255.255.255"},
      {"bit isolé", u"10.1.2.3", 1, u"10.1.2.2", u"10.1.2.3"},
      {"IPv6 un mot", u"2001:db8:1:2:3:4:5:6", 32, u"2001:db8:1:2:3:4::", u"2001:db8:1:2:3:4:ffff:ffff"},
      {"IPv6 entre mots", u"2001:db8:1:2:3:4:5:6", 33, u"2001:db8:1:2:3:4::", u"2001:db8:1:2:3:5:ffff:ffff"},
      {"IPv6 /64", u"2001:db8:1:2:3:4:5:6/64", -1, u"2001:db8:1:2::", u"2001:db8:1:2:ffff:ffff:ffff:ffff"},
      {"IPv6 tout", u"2001:db8::1", 128, u"::", u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeAdresseIP a = IP(c.adresse);
    const TypeAdresseIP avant = a;
    EXPECT_EQ(a.Premier(c.masque), IP(c.premier));
    EXPECT_EQ(a.Dernier(c.masque), IP(c.dernier));
    // The result keeps the address's own Prefixe even when another mask was passed in.
    EXPECT_EQ(a.Premier(c.masque).Prefixe, a.Prefixe);
    EXPECT_EQ(a.Addr, avant.Addr);
  }
}

// The sets run in the opposite order to Addr: bit 0 is the lowest bit of the last word. The words
// here are 0x80000000, 1, 0 and 0x00020003, so bit 127 is the top bit of the first word and bit 64
// the low bit of the second.
TEST(AdresseIP, EnsemblesDeBits) {
  const TypeAdresseIP a = IP(u"8000:0:0:1::2:3");
  const TBitSetDynArray ensembles = a.EnEnsemblesDeBits();
  ASSERT_EQ(ensembles.size(), 4u);
  EXPECT_EQ(ensembles[0], 0x00020003u);  // least significant word first
  EXPECT_EQ(ensembles[3], 0x80000000u);
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(127, ensembles));
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(64, ensembles));
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(0, ensembles));
  EXPECT_FALSE(TMethodesBitSet::BitIsIncluded(65, ensembles));

  TypeAdresseIP b;
  // Loading from bit sets replaces the words only; this value must survive the call.
  b.Prefixe = 7;
  b.DepuisEnsemblesDeBits(ensembles);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b.Prefixe, 7);

  TypeAdresseIP c;
  // A single set gives back a one-word address, so the family follows from the number of sets.
  c.DepuisEnsemblesDeBits(IP(u"192.0.2.1").EnEnsemblesDeBits());
  EXPECT_EQ(c.EnChaine(), u"192.0.2.1"_qs);
}

// ---- Ranges ----

struct CasIntervalle {
  const char* nom;
  const char16_t* debut;
  const char16_t* fin;
  std::vector<QString> blocs;  // EnChaine of each element, in order
};

// Goes through text so that a comparison covers the block size too, which == on addresses would
// ignore.
std::vector<QString> Textes(const TypeTableauAdressesIP& blocs) {
  std::vector<QString> textes;
  for (const auto& b : blocs) textes.push_back(b.EnChaine());
  return textes;
}

TEST(ConvertirInterval, Blocs) {
  const std::vector<CasIntervalle> cas = {
      // 10.0.0.5, 10.0.0.6-7, 10.0.0.12, 10.0.0.8-11
      {"exemple", u"10.0.0.5", u"10.0.0.12", {u"10.0.0.5"_qs, u"10.0.0.7/31"_qs, u"10.0.0.12"_qs, u"10.0.0.11/30"_qs}},
      {"ordre inverse",
       u"10.0.0.12",
       u"10.0.0.5",
       {u"10.0.0.5"_qs, u"10.0.0.7/31"_qs, u"10.0.0.12"_qs, u"10.0.0.11/30"_qs}},
      {"tout IPv4", u"0.0.0.0", u"255.255.255.255", {u"255.255.255.255/0"_qs}},
      {"bornes égales", u"10.0.0.7", u"10.0.0.7", {u"10.0.0.7"_qs}},
      {"bornes égales, prefixe gardé", u"10.0.0.7/24", u"10.0.0.7", {u"10.0.0.7/24"_qs}},
      {"paire alignée", u"10.0.0.6", u"10.0.0.7", {u"10.0.0.7/31"_qs}},
      {"paire à cheval", u"10.0.0.7", u"10.0.0.8", {u"10.0.0.7"_qs, u"10.0.0.8"_qs}},
      {"bloc /24", u"192.168.1.0", u"192.168.1.255", {u"192.168.1.255/24"_qs}},
      {"moitié basse entière", u"10.0.0.0", u"10.0.0.9", {u"10.0.0.7/29"_qs, u"10.0.0.9/31"_qs}},
      {"moitié haute entière", u"10.0.0.3", u"10.0.0.15", {u"10.0.0.3"_qs, u"10.0.0.7/30"_qs, u"10.0.0.15/29"_qs}},
      {"depuis zéro", u"0.0.0.0", u"0.0.0.2", {u"0.0.0.1/31"_qs, u"0.0.0.2"_qs}},
      {"jusqu'au maximum", u"255.255.255.253", u"255.255.255.255", {u"255.255.255.253"_qs, u"255.255.255.255/31"_qs}},
      {"IPv6 entre mots", u"1::fffe", u"1::1:1", {u"1::ffff/127"_qs, u"1::1:1/127"_qs}},
      {"IPv6 tout",
       u"::",
       u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
       {u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/0"_qs}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Textes(TypeAdresseIP::ConvertirInterval(IP(c.debut), IP(c.fin))), c.blocs);
  }
}

TEST(ConvertirInterval, FamillesDifferentesRefusees) {
  EXPECT_THROW(TypeAdresseIP::ConvertirInterval(IP(u"10.0.0.1"), IP(u"::1")), EArgumentException);
  // The empty address has no words, so it differs in family from an IPv4 bound and is refused the
  // same way.
  EXPECT_THROW(TypeAdresseIP::ConvertirInterval(TypeAdresseIP(), IP(u"10.0.0.1")), EArgumentException);
}

// Checks that the blocks are aligned, disjoint and together make up exactly
// the range from debut to fin (IPv4, as numbers).
void VerifierCouverture(uint32_t debut, uint32_t fin) {
  // The bounds are passed on in the order received, possibly reversed; bas and haut below put them
  // in order for the checks.
  const auto blocs = TypeAdresseIP::ConvertirInterval(IPv4(debut), IPv4(fin));
  const uint32_t bas = std::min(debut, fin);
  const uint32_t haut = std::max(debut, fin);
  std::vector<std::pair<uint64_t, uint64_t>> intervalles;
  for (const auto& b : blocs) {
    ASSERT_EQ(b.GenreIP(), TypeAdresseIP::GenreIPv4);
    ASSERT_GE(b.Prefixe, 0);
    ASSERT_LE(b.Prefixe, 32);
    // A Prefixe of 32 means 2^32 addresses, which needs 64 bits. The two assertions above also
    // keep the shift count in range.
    const uint64_t taille = uint64_t{1} << b.Prefixe;
    const uint64_t dernier = b.Addr[0];
    const uint64_t premier = b.Premier(-1).Addr[0];
    ASSERT_EQ(b.Dernier(-1), b) << "the element is the last address of its block";
    ASSERT_EQ(premier % taille, 0u) << "aligned";
    ASSERT_EQ(dernier - premier + 1, taille);
    intervalles.emplace_back(premier, dernier);
  }
  // Adjacent blocks can only be compared once sorted, because ConvertirInterval does not return
  // them in ascending order.
  std::sort(intervalles.begin(), intervalles.end());
  ASSERT_FALSE(intervalles.empty());
  EXPECT_EQ(intervalles.front().first, bas);
  EXPECT_EQ(intervalles.back().second, haut);
  for (size_t i = 1; i < intervalles.size(); ++i) {
    EXPECT_EQ(intervalles[i].first, intervalles[i - 1].second + 1) << "disjoint and without gap";
  }
}

// All pairs of offsets are tried, so reversed and equal bounds are included. The base 0x0A0000F0
// makes ranges cross an octet boundary, and 0xFFFFFFC0 + 63 lands exactly on 0xFFFFFFFF without
// wrapping.
TEST(ConvertirInterval, CouvertureExacteDePetitsIntervalles) {
  const std::vector<uint32_t> bases = {0u, 0x0A000000u, 0x0A0000F0u, 0xFFFFFFC0u};
  for (const uint32_t base : bases) {
    for (uint32_t i = 0; i < 64; ++i) {
      for (uint32_t j = 0; j < 64; ++j) {
        SCOPED_TRACE(std::to_string(base + i) + " .. " + std::to_string(base + j));
        VerifierCouverture(base + i, base + j);
        // A failed ASSERT leaves only the helper, not this test; without this exit, thousands of
        // further ranges would still run.
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The range from 1 to 0xFFFFFFFE cannot be covered by fewer than 62 aligned blocks, 31 on each
// side of the middle. The pair 0x7FFFFFFF and 0x80000000 is adjacent but differs in the top bit,
// so it must stay as two single addresses.
TEST(ConvertirInterval, CouvertureDeGrandsIntervalles) {
  const std::vector<std::pair<uint32_t, uint32_t>> bornes = {
      {1, 0xFFFFFFFEu}, {0x7FFFFFFFu, 0x80000000u}, {0x0A000001u, 0x0AFFFFFEu}, {3, 0xC0A80107u}};
  for (const auto& [debut, fin] : bornes) {
    SCOPED_TRACE(std::to_string(debut) + " .. " + std::to_string(fin));
    VerifierCouverture(debut, fin);
  }
}

}  // namespace
}  // namespace orvane
