// Reply lines cut from the bytes as they come, decoded by the conversation's
// encoding, and bounded.
#include "mail/smtp/lecteur_lignes_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <optional>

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

// Each piece comes as a temporary, as the TLS context hands out its clear
// bytes: the reader may hold their only reference. Replies cut at every
// byte boundary, a byte a piece, and a line a piece (a line ending each
// TLS record); freed memory is filled in the test programs, so a line
// decoded from dropped bytes would not read back.
TEST(LecteurLignesSmtp, MorceauxTemporairesCoupesPartout) {
  struct Cas {
    const char* nom;
    bool utf8;
    QList<QByteArray> lignes;
    QStringList attendues;
  };
  const Cas cas[] = {
      {"EHLO, AUTH en dernier",
       false,
       {"250-essai.local\r\n", "250-PIPELINING\r\n", "250 AUTH LOGIN PLAIN\r\n"},
       {u"250-essai.local\r\n"_qs, u"250-PIPELINING\r\n"_qs, u"250 AUTH LOGIN PLAIN\r\n"_qs}},
      {"réponses courtes", false, {"250 OK\r\n", "354 Envoyez\r\n"}, {u"250 OK\r\n"_qs, u"354 Envoyez\r\n"_qs}},
      {"SMTPUTF8", true, {"550 \xC3\xA9l\xC3\xA8ve\r\n"}, {u"550 élève\r\n"_qs}},
  };
  const auto lire = [](bool utf8, const QList<QByteArray>& morceaux) {
    TLecteurLignesSmtp lecteur;
    lecteur.SetUtf8(utf8);
    QStringList lues;
    for (const QByteArray& m : morceaux) {
      lecteur.Ajouter(QByteArray(m.constData(), m.size()));
      while (std::optional<QString> ligne = lecteur.LigneSuivante()) lues << *ligne;
    }
    EXPECT_FALSE(lecteur.ReponseEnCours());
    return lues;
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QByteArray tout = c.lignes.join();
    EXPECT_EQ(lire(c.utf8, c.lignes), c.attendues) << "une ligne par morceau";
    QList<QByteArray> octets;
    for (const char o : tout) octets << QByteArray(1, o);
    EXPECT_EQ(lire(c.utf8, octets), c.attendues) << "un octet par morceau";
    for (qsizetype coupe = 1; coupe < tout.size(); ++coupe)
      EXPECT_EQ(lire(c.utf8, {tout.left(coupe), tout.mid(coupe)}), c.attendues) << "coupé à " << coupe;
  }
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

// A reply's lines and bytes are bounded, counted from its first
// continuation line to its final line; a final line starts the count again.
TEST(LecteurLignesSmtp, ReponseBornee) {
  const auto lignes = [](int n, const QByteArray& ligne) {
    QByteArray octets;
    for (int i = 0; i < n; ++i) octets += ligne;
    return octets;
  };
  const QByteArray suite = "250-" + QByteArray(60, 'x') + "\r\n";
  const QByteArray longue = "250-" + QByteArray(4000, 'x') + "\r\n";
  struct Cas {
    const char* nom;
    QByteArray octets;
    int lignesLues;  // before the refusal, or all
    bool refus;
  };
  const Cas cas[] = {
      {"500 lignes", lignes(kLignesMaxReponseSmtp - 1, suite) + "250 OK\r\n", kLignesMaxReponseSmtp, false},
      {"501 lignes", lignes(kLignesMaxReponseSmtp, suite) + "250 OK\r\n", kLignesMaxReponseSmtp - 1, true},
      {"deux réponses de 400 lignes", lignes(399, suite) + "250 OK\r\n" + lignes(399, suite) + "250 OK\r\n", 800,
       false},
      {"plus de 64 Kio", lignes(16, longue) + "250 " + QByteArray(1500, 'x') + "\r\n", 16, true},
      {"64 Kio", lignes(16, longue) + "250 " + QByteArray(65536 - 16 * 4006 - 6, 'x') + "\r\n", 17, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TLecteurLignesSmtp lecteur;
    // In packets of 1000 bytes, as a server's writes come.
    int lues = 0;
    bool refus = false;
    try {
      for (qsizetype debut = 0; debut < c.octets.size(); debut += 1000) {
        lecteur.Ajouter(c.octets.mid(debut, 1000));
        while (lecteur.LigneSuivante()) ++lues;
      }
    } catch (const Exception& e) {
      refus = true;
      EXPECT_EQ(e.Message(),
                u"Le serveur SMTP a envoyé une réponse de plus de 500 lignes ou de plus de 65536 octets."_qs);
    }
    EXPECT_EQ(refus, c.refus);
    EXPECT_EQ(lues, c.lignesLues);
    EXPECT_EQ(lecteur.ReponseEnCours(), c.refus);
  }
}

}  // namespace
}  // namespace orvane
