/*
 * Checks the reading and writing of IP addresses, then the functions that describe the host: its
 * names, its IPv4 addresses and whether an address is its own. The host's real values are unknown
 * to the tests, so they compare the functions with one another rather than with fixed texts. Fixed
 * addresses are used where the answer does not depend on the machine.
 */
#include "foundation/network/poste_reseau.h"

#include "foundation/network/ip_address.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace orvane {
namespace {

TEST(IPAddress, Lecture) {
  struct Cas {
    const char* nom;
    const char16_t* texte;
    int32_t famille;  // 0: refused
    // Holds 128 minus the prefix length, for both families: /24 gives 104, /64 gives 64 and /128
    // gives 0.
    int32_t scope;
    const char16_t* ecrit;
  };
  // Family is 2 for IPv4 and 23 for IPv6. A port after a bracketed IPv6 address is read over and
  // dropped, while one after an IPv4 address makes the text invalid. A full IPv6 length is not
  // written back, so ::1/128 returns as ::1.
  const std::vector<Cas> cas = {
      {"IPv4", u"10.0.0.1", 2, 0, u"10.0.0.1"},
      {"IPv4 à blancs", u" 10 . 0 . 0 . 1 ", 2, 0, u"10.0.0.1"},
      {"IPv4 avec longueur, jamais écrite", u"10.0.0.1/24", 2, 104, u"10.0.0.1"},
      {"IPv4 zéros en tête en décimal", u"010.000.000.001", 2, 0, u"10.0.0.1"},
      {"tous les bits", u"255.255.255.255", 2, 0, u"255.255.255.255"},
      {"IPv6 avec longueur", u"fe80::1/64", 23, 64, u"fe80::1/64"},
      {"IPv6 longueur 128", u"::1/128", 23, 0, u"::1"},
      {"IPv6 crochets", u"[2001:db8::5]:443", 23, 0, u"2001:db8::5"},
      {"longueur IPv4 hors limites", u"10.0.0.1/33", 0, 0, nullptr},
      {"longueur IPv6 hors limites", u"::1/129", 0, 0, nullptr},
      {"IPv4 avec port", u"10.0.0.1:80", 0, 0, nullptr},
      {"nom", u"poste", 0, 0, nullptr},
      {"vide", u"", 0, 0, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto adresse = TIPAddress::Parse(c.texte);
    if (c.famille == 0) {
      EXPECT_EQ(adresse, nullptr);
      // There is no address to look at after a refusal.
      continue;
    }
    ASSERT_NE(adresse, nullptr);
    EXPECT_EQ(adresse->AddressFamily(), c.famille);
    EXPECT_EQ(adresse->Scope(), c.scope);
    EXPECT_EQ(adresse->ToString(), QString::fromUtf16(c.ecrit));
  }
}

TEST(IPAddress, OrdreReseauEtBoucleLocale) {
  const auto a = TIPAddress::Parse(u"127.1.2.3");
  ASSERT_NE(a, nullptr);
  const uint32_t ipv4 = a->AddressIPv4();
  // Looks at the bytes in memory: the number is in network order, with 127 first whatever the
  // processor's byte order.
  const auto* octets = reinterpret_cast<const uint8_t*>(&ipv4);
  EXPECT_EQ(octets[0], 127);
  EXPECT_EQ(octets[3], 3);
  EXPECT_TRUE(a->IsLoopback());
  // Ends in 127, so a test that looked at the wrong end of the number would accept it.
  EXPECT_FALSE(TIPAddress::Parse(u"128.0.0.127")->IsLoopback());
  EXPECT_FALSE(TIPAddress::Parse(u"::1")->IsLoopback());

  TypeOctetsIPv6 octets6 = {};
  octets6[15] = 1;
  EXPECT_EQ(TIPAddress(octets6, 0).ToString(), u"::1"_qs);
  // 128 - 120 = 8, written back as the prefix length.
  EXPECT_EQ(TIPAddress(octets6, 120).ToString(), u"::1/8"_qs);
}

TEST(PosteReseau, NomsDuPoste) {
  QString hote;
  QString domaine;
  ParametresReseauPoste(hote, domaine);
  EXPECT_FALSE(hote.isEmpty());
  EXPECT_FALSE(hote.contains(u'.'));
  // The full name has no trailing dot when the host has no domain.
  EXPECT_EQ(NomDnsCompletPoste(), domaine.isEmpty() ? hote : hote + u'.' + domaine);
}

TEST(PosteReseau, AdressesDuPoste) {
  QStringList textes;
  std::vector<uint32_t> nombres;
  // With false the texts are left out, but the numbers are still filled.
  AdressesIPv4Poste(false, textes, nombres);
  EXPECT_TRUE(textes.isEmpty());
  const QStringList liste = ListeAdressesIPv4Poste();
  ASSERT_EQ(static_cast<size_t>(liste.size()), nombres.size());
  EXPECT_EQ(AdressesIPv4PosteEnChaine(), liste.join(u", "_qs));
  for (qsizetype i = 0; i < liste.size(); ++i) {
    const auto adresse = TIPAddress::Parse(liste[i]);
    ASSERT_NE(adresse, nullptr);
    // The two lists go in step: entry i of one is the same address as entry i of the other.
    EXPECT_EQ(adresse->AddressIPv4(), nombres[static_cast<size_t>(i)]);
    EXPECT_FALSE(adresse->IsLoopback());  // loopback interfaces are left out
    EXPECT_TRUE(EstAdresseIPLocale(liste[i], false)) << liste[i].toStdString();
    EXPECT_TRUE(EstAdresseIPLocale(liste[i], true));
  }
}

TEST(PosteReseau, AdresseLocale) {
  // The second argument says whether 127.x addresses count as local. IPv6 loopback and unreadable
  // text give false even then.
  EXPECT_TRUE(EstAdresseIPLocale(u"127.0.0.1", true));
  EXPECT_TRUE(EstAdresseIPLocale(u"127.0.1.1", true));
  EXPECT_FALSE(EstAdresseIPLocale(u"127.0.0.1", false));
  EXPECT_FALSE(EstAdresseIPLocale(u"::1", true));
  EXPECT_FALSE(EstAdresseIPLocale(u"pas une adresse", true));

  // An address that none of the interfaces bears.
  const QStringList locales = ListeAdressesIPv4Poste();
  QString etrangere = u"198.51.100.1"_qs;
  // Tries further addresses of a block reserved for documentation until the host bears none of
  // them.
  for (int i = 2; locales.contains(etrangere); ++i) etrangere = u"198.51.100."_qs + QString::number(i);
  EXPECT_FALSE(EstAdresseIPLocale(etrangere, true));
}

}  // namespace
}  // namespace orvane
