// The incorrect addresses read from a clear content: entries to the end,
// an empty content, and contents cut or lying about their lengths.
#include "mail/adresses_incorrectes.h"

#include "foundation/base/exceptions.h"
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

}  // namespace
}  // namespace orvane
