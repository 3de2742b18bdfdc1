// Reply lines cut from the bytes as they come, decoded by the conversation's
// encoding, and bounded.
#include "mail/lecteur_lignes_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LecteurLignesSmtp, LignesCoupeesADroitDesCrLf) {
  TLecteurLignesSmtp lecteur;
  // A line split across packets, a lone LF and CR inside, two lines in one packet.
  lecteur.Ajouter("250-smtp.lycee.fr\r");
  EXPECT_FALSE(lecteur.LigneSuivante());
  lecteur.Ajouter("\n250-a\nb\rc\r\n250 ");
  EXPECT_EQ(lecteur.LigneSuivante(), u"250-smtp.lycee.fr\r\n"_qs);
  EXPECT_EQ(lecteur.LigneSuivante(), u"250-a\nb\rc\r\n"_qs);
  EXPECT_FALSE(lecteur.LigneSuivante());
  EXPECT_EQ(lecteur.EnAttente(), 4);
  lecteur.Ajouter("OK\r\n");
  EXPECT_EQ(lecteur.LigneSuivante(), u"250 OK\r\n"_qs);

  // ASCII until SMTPUTF8, UTF-8 after.
  lecteur.Ajouter("550 \xC3\xA9l\xC3\xA8ve\r\n");
  EXPECT_EQ(lecteur.LigneSuivante(), u"550 ??l??ve\r\n"_qs);
  lecteur.SetUtf8(true);
  lecteur.Ajouter("550 \xC3\xA9l\xC3\xA8ve\r\n");
  EXPECT_EQ(lecteur.LigneSuivante(), u"550 élève\r\n"_qs);
}

TEST(LecteurLignesSmtp, LigneSansFinBornee) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    bool refus;
  };
  const Cas cas[] = {
      {"a la limite", QByteArray(kLongueurMaxLigneSmtp - 2, 'x') + "\r\n", false},
      {"au-dela, complete", QByteArray(kLongueurMaxLigneSmtp - 1, 'x') + "\r\n", true},
      {"au-dela, sans fin", QByteArray(kLongueurMaxLigneSmtp + 1, 'x'), true},
      {"en attente a la limite", QByteArray(kLongueurMaxLigneSmtp, 'x'), false},
  };
  for (const Cas& c : cas) {
    TLecteurLignesSmtp lecteur;
    lecteur.Ajouter(c.octets);
    try {
      lecteur.LigneSuivante();
      EXPECT_FALSE(c.refus) << c.nom;
    } catch (const Exception& e) {
      EXPECT_TRUE(c.refus) << c.nom;
      EXPECT_EQ(e.Message(), u"Le serveur SMTP a envoyé une ligne de plus de 4096 octets."_qs) << c.nom;
    }
  }
}

}  // namespace
}  // namespace orvane
