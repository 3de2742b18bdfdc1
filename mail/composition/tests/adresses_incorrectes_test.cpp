// The incorrect addresses read from a clear content: entries to the end,
// an empty content, and contents cut or lying about their lengths.
#include "mail/composition/adresses_incorrectes.h"

#include "foundation/base/exceptions.h"
#include "testing/flux_securise_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::Chaine;
using test::Entier;

QByteArray Entree(int32_t n, const QString& adresse, const QString& message) {
  return Entier(n) + Chaine(adresse) + Chaine(message);
}

TEST(AdressesIncorrectes, EntreesJusquALaFin) {
  EXPECT_TRUE(LireAdressesIncorrectes({}).empty());
  QByteArray contenu;
  for (int32_t i = 0; i < 33; ++i)
    contenu += Entree(i, u"élève%1@lycée.fr"_qs.arg(i), u"550 Boîte inconnue (%1)"_qs.arg(i));
  const std::vector<TypeAdresseIncorrecte> adresses = LireAdressesIncorrectes(contenu);
  ASSERT_EQ(adresses.size(), 33u);
  EXPECT_EQ(adresses[0].AdresseEMail, u"élève0@lycée.fr"_qs);
  EXPECT_EQ(adresses[32].AdresseEMail, u"élève32@lycée.fr"_qs);
  EXPECT_EQ(adresses[32].Message, u"550 Boîte inconnue (32)"_qs);
}

// A content cut inside an entry, or whose length runs past the end (even a
// huge one), raises the read error without allocating what it claims.
TEST(AdressesIncorrectes, ContenusTronquesOuMensongers) {
  const QByteArray entier = Entree(1, u"a@x.fr"_qs, u"refus"_qs);
  const std::vector<QByteArray> faux = {
      entier.left(entier.size() - 1),
      entier + Entier(2),
      Entier(3) + Entier(0x7FFFFFF0) + QByteArray("abc"),
      Entier(3) + Entier(-5),
  };
  for (const QByteArray& f : faux) {
    SCOPED_TRACE(test::Hex(f).toStdString());
    EXPECT_THROW(LireAdressesIncorrectes(f), Exception);
  }
}

// The server's bytes deciphered with the program's key, then read; bytes
// that do not decipher, or whose clear content is cut, raise to the caller.
TEST(AdressesIncorrectes, ContenuSecurise) {
  test::ProgrammeFluxSecuriseEssai programme;
  const QByteArray contenu = Entree(0, u"élève@lycée.fr"_qs, u"550 inconnu"_qs) + Entree(1, u"b@x.fr"_qs, u"refus"_qs);
  const std::vector<TypeAdresseIncorrecte> adresses = ChargerAdressesIncorrectes(programme.Securiser(contenu));
  ASSERT_EQ(adresses.size(), 2u);
  EXPECT_EQ(adresses[0].AdresseEMail, u"élève@lycée.fr"_qs);
  EXPECT_EQ(adresses[0].Message, u"550 inconnu"_qs);
  EXPECT_EQ(adresses[1].Message, u"refus"_qs);
  EXPECT_TRUE(ChargerAdressesIncorrectes(programme.Securiser({})).empty());

  QByteArray altere = programme.Securiser(contenu);
  altere[altere.size() - 80] = static_cast<char>(altere[altere.size() - 80] ^ 0x55);
  for (const QByteArray& f : {altere, programme.Securiser(contenu.left(contenu.size() - 2)), QByteArray()}) {
    SCOPED_TRACE(f.size());
    EXPECT_THROW(ChargerAdressesIncorrectes(f), Exception);
  }
}

}  // namespace
}  // namespace orvane
