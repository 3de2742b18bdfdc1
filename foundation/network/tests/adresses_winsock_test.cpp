/*
 * Checks the conversion between text and Winsock socket addresses, the port accessors, name
 * resolution and the one-time start of Winsock. The caller states the family when converting text,
 * and the accessors throw when the address belongs to the other family. Resolution is asked for
 * numeric hosts only, so the results do not depend on a name server. The last test works on
 * start-up state shared by the whole process, so it resets that state before measuring anything.
 */
#include "foundation/network/adresses_winsock.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/network/initialisation_winsock.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/reseau/resolution_noms.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cerrno>
#include <vector>

namespace orvane {
namespace {

// Each group loses its leading zeros, the port included, and an empty group becomes 0. The number
// of groups is not checked: 10..1 gives the three-part 10.0.1, so normalised text is not
// necessarily a valid address.
TEST(AdressesWinsock, NormalisationIPv4) {
  struct Cas {
    const char16_t* texte;
    const char16_t* normalise;
  };
  const std::vector<Cas> cas = {
      {u"192.168.001.010", u"192.168.1.10"},
      {u"0.0.0.0", u"0.0.0.0"},
      {u"000.00.0.1", u"0.0.0.1"},
      {u"10..1", u"10.0.1"},
      {u"1.2.3.", u"1.2.3.0"},
      {u"100.200.10.20", u"100.200.10.20"},
      {u"1.2.3.4:0080", u"1.2.3.4:80"},
      {u"", u"0"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(NormaliserAdresseIPv4(c.texte), QString::fromUtf16(c.normalise))
        << QString::fromUtf16(c.texte).toStdString();
  }
}

// One conversion row: the text, the family asked for, then the port and text expected back.
struct CasConversion {
  const char* nom;
  const char16_t* texte;
  uint16_t famille;
  uint16_t port;
  const char16_t* ecrit;  // nullptr: refused
};

// The family is imposed, not deduced, so ::1 is refused when IPv4 is asked for. On the way back a
// zero port is left out, while a non-zero port puts brackets around an IPv6 address. Leading zeros
// need care because common parsers read 010 as octal 8; here it must give 10.
TEST(AdressesWinsock, ConversionsTexteAdresse) {
  const std::vector<CasConversion> cas = {
      {"zéros en tête en décimal", u"010.001.000.001", kFamilleIPv4, 0, u"10.1.0.1"},
      {"IPv4 avec port", u"192.0.2.7:8080", kFamilleIPv4, 8080, u"192.0.2.7:8080"},
      {"IPv4 port nul", u"192.0.2.7:0", kFamilleIPv4, 0, u"192.0.2.7"},
      {"IPv6", u"2001:DB8::1", kFamilleIPv6, 0, u"2001:db8::1"},
      {"IPv6 crochets et port", u"[::1]:443", kFamilleIPv6, 443, u"[::1]:443"},
      {"IPv6 scope", u"fe80::1%4", kFamilleIPv6, 0, u"fe80::1%4"},
      {"IPv6 scope et port", u"[fe80::1%4]:80", kFamilleIPv6, 80, u"[fe80::1%4]:80"},
      // The IPv6 text is not normalised: its IPv4 tail keeps its leading zeros, which are refused.
      {"IPv6 non normalisée", u"::ffff:010.1.1.1", kFamilleIPv6, 0, nullptr},
      {"IPv6 pour IPv4", u"::1", kFamilleIPv4, 0, nullptr},
      {"IPv4 pour IPv6", u"1.2.3.4", kFamilleIPv6, 0, nullptr},
      {"port trop grand", u"1.2.3.4:65536", kFamilleIPv4, 0, nullptr},
      {"nom", u"localhost", kFamilleIPv4, 0, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeAdresseWinsock adresse;
    if (c.ecrit == nullptr) {
      // A refusal has to show in both forms: an exception carrying the EINVAL code and its system
      // text, and a plain false from the Essayer variant.
      try {
        ChaineEnAdresseWinsock(adresse, c.famille, c.texte);
        ADD_FAILURE() << "accepted";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Format(SAdresseInvalideConversion, {EINVAL, TexteSysteme(EINVAL), u""}));
      }
      EXPECT_FALSE(EssayerChaineEnAdresseWinsock(adresse, c.famille, c.texte));
      continue;
    }
    ChaineEnAdresseWinsock(adresse, c.famille, c.texte);
    EXPECT_EQ(adresse.Famille(), c.famille);
    // The getter is chosen by family because each one throws on an address of the other.
    EXPECT_EQ(c.famille == kFamilleIPv4 ? PortIPv4(adresse) : PortIPv6(adresse), c.port);
    EXPECT_EQ(AdresseWinsockEnChaine(adresse), QString::fromUtf16(c.ecrit));
  }
}

TEST(AdressesWinsock, FamilleEtPortControles) {
  TypeAdresseWinsock v4;
  ChaineEnAdresseWinsock(v4, kFamilleIPv4, u"192.0.2.1");
  TypeAdresseWinsock v6;
  ChaineEnAdresseWinsock(v6, kFamilleIPv6, u"::1");

  // The check returns the very object it was given, not a copy, so it can be used inline in an
  // expression.
  EXPECT_EQ(&ControlerAdresseIPv4(v4), &v4);
  EXPECT_EQ(&ControlerAdresseIPv6(v6), &v6);
  AffecterPortIPv4(v4, 25);
  AffecterPortIPv6(v6, 587);
  EXPECT_EQ(PortIPv4(v4), 25);
  EXPECT_EQ(PortIPv6(v6), 587);
  EXPECT_EQ(v4.octets[2], 0);  // network order
  EXPECT_EQ(v4.octets[3], 25);
  EXPECT_EQ(AdresseWinsockEnChaine(v6), u"[::1]:587"_qs);

  const QString attendu = SAdresseInvalidePourProtocole.Charger();
  // Runs one call that must throw, and compares the message with the loaded resource text; a call
  // that returns normally is recorded as a failure.
  auto verifier = [&attendu](auto&& appel) {
    try {
      appel();
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), attendu);
    }
  };
  verifier([&] { ControlerAdresseIPv6(v4); });
  verifier([&] { ControlerAdresseIPv4(v6); });
  verifier([&] { PortIPv6(v4); });
  verifier([&] { PortIPv4(v6); });
  verifier([&] { AffecterPortIPv6(v4, 1); });
  verifier([&] { AffecterPortIPv4(v6, 1); });
  // The refused writes of port 1 above must leave the earlier port in place.
  EXPECT_EQ(PortIPv4(v4), 25);

  // An address that was never filled has no text form, and writing it throws instead of giving an
  // empty string.
  TypeAdresseWinsock vide;
  EXPECT_THROW(AdresseWinsockEnChaine(vide), Exception);
}

TEST(AdressesWinsock, ResolutionNumerique) {
  const int drapeaux = plateforme::kResolutionHoteNumerique;
  const auto v4 = ResoudreAdressesDns(u"127.0.0.1"_qs, u"8080"_qs, drapeaux, 0, 1, 6);
  // The size is asserted first because the next line indexes the result.
  ASSERT_EQ(v4.size(), 1u);
  EXPECT_EQ(AdresseWinsockEnChaine(v4[0]), u"127.0.0.1:8080"_qs);

  // An empty service leaves the port at 0, which is why the text comes back without brackets or
  // port.
  const auto v6 = ResoudreAdressesDns(u"::1"_qs, u""_qs, drapeaux, kFamilleIPv6, 1, 6);
  ASSERT_EQ(v6.size(), 1u);
  EXPECT_EQ(v6[0].Famille(), kFamilleIPv6);
  EXPECT_EQ(AdresseWinsockEnChaine(v6[0]), u"::1"_qs);
}

TEST(AdressesWinsock, EchecDeResolutionSurDeuxLignes) {
  // A numeric-only resolution of a name fails without asking any name server.
  try {
    ResoudreAdressesDns(u"serveur.invalide"_qs, u"80"_qs, plateforme::kResolutionHoteNumerique, 0, 1, 6);
    FAIL() << "resolved";
  } catch (const Exception& e) {
    // The message is two lines joined by CR LF; the count is asserted before the second line is
    // read.
    const QStringList lignes = e.Message().split(u"\r\n"_qs);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith(u"Échec de la résolution DNS du nom \"serveur.invalide\" (GetAddrInfoW, "_qs))
        << lignes[0].toStdString();
    // The first line must end with exactly one period, so it is checked both for having one and
    // for not having two. The part after GetAddrInfoW is left uncompared.
    EXPECT_TRUE(lignes[0].endsWith(u"."_qs));
    EXPECT_FALSE(lignes[0].endsWith(u".."_qs));
    EXPECT_EQ(lignes[1], u"Veuillez vérifier que l'adresse saisie \"serveur.invalide\" est correcte."_qs);
  }
}

TEST(AdressesWinsock, PremiereAdresseIPv4) {
  TypeAdresseWinsock a6;
  ChaineEnAdresseWinsock(a6, kFamilleIPv6, u"::1");
  TypeAdresseWinsock b6;
  ChaineEnAdresseWinsock(b6, kFamilleIPv6, u"::2");
  TypeAdresseWinsock a4;
  ChaineEnAdresseWinsock(a4, kFamilleIPv4, u"10.0.0.1");
  TypeAdresseWinsock b4;
  ChaineEnAdresseWinsock(b4, kFamilleIPv4, u"10.0.0.2");

  const TypeTableauAdressesWinsock mixte = {a6, a4, b4};
  // Comparing addresses shows that the result refers to an element of the array, so it is valid
  // only as long as the array is. Here it is index 1, the first IPv4 entry behind an IPv6 one.
  EXPECT_EQ(&PremiereAdresseIPv4(mixte), &mixte[1]);
  const TypeTableauAdressesWinsock sansIPv4 = {b6, a6};
  // Without any IPv4 entry the first element is returned whatever its family, so callers cannot
  // assume the result is IPv4. Only an empty array throws.
  EXPECT_EQ(&PremiereAdresseIPv4(sansIPv4), &sansIPv4[0]);
  EXPECT_THROW(PremiereAdresseIPv4({}), ERangeError);
}

TEST(InitialisationWinsock, DemarrageUniqueEtFinalisation) {
  // Winsock may already have been started earlier in the same process, so the test forces the
  // stopped state first.
  TSingletonInitialisationWinsock::Finaliser();
  EXPECT_FALSE(TSingletonInitialisationWinsock::Demarre());
  // The count is taken as a baseline, since other classes may be registered in the same phase;
  // only the difference is checked.
  const size_t avant = TClasseFinalisable::NombreRecensees(cfFinalisationPrecoce);
  DemarrerWinsock();
  EXPECT_TRUE(TSingletonInitialisationWinsock::Demarre());
  DemarrerWinsock();
  EXPECT_EQ(TClasseFinalisable::NombreRecensees(cfFinalisationPrecoce), avant + 1);  // registered once
  TSingletonInitialisationWinsock::Finaliser();
  EXPECT_FALSE(TSingletonInitialisationWinsock::Demarre());
  TSingletonInitialisationWinsock::Finaliser();  // a second end does nothing
}

}  // namespace
}  // namespace orvane
