/*
 * Tests how mail headers and MIME trees are written, against exact text and through an outside
 * parser. Table cases feed single header lines to the encoder of accented words; the other tests
 * build a TObjetMime, give its sections their bodies, and call EnChaine with the extra header
 * lines. Where the mail is read back, test::AnalyserCourrierAvecPython returns JSON with the
 * decoded headers, a defect count and the parts.
 */
#include "mail/composition/objet_mime.h"

#include "foundation/base/exceptions.h"
#include "mail/composition/encodage_entete_mime.h"
#include "testing/analyse_mime_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct CasEntete {
  // Becomes the end of the test's name, so GoogleTest takes just letters, digits and underscores
  // here, and no two rows may share it.
  const char* nom;
  QString entete;
  // When true, a quoted phrase is encoded whole, quotes included; when false, "Équipe Accueil" has
  // its accented word encoded and the rest, closing quote included, stays plain.
  bool guillemetsAparies;
  QString attendu;
};

QString Repeter(const QString& motif, int fois) {
  QString r;
  for (int i = 0; i < fois; ++i) r += motif;
  return r;
}

class EncodageEnteteMime : public testing::TestWithParam<CasEntete> {};

TEST_P(EncodageEnteteMime, Texte) {
  EXPECT_EQ(TEncodageEnteteMime::EncoderEntete(GetParam().entete, GetParam().guillemetsAparies), GetParam().attendu);
}

// Ten letters are the most that fit: 10 characters of prefix, 10 times 6 for the octets and 2 of
// suffix make 72, and an eleventh letter would make 78, past 75. Forty letters therefore give four
// such words.
const QString kMotE9x10 = u"=?utf-8?Q?"_qs + Repeter(u"=C3=A9"_qs, 10) + u"?="_qs;

// A gap left plain costs its length plus 12, to close one encoded word and open the next; encoded,
// each blank or equals sign costs 3. Four equals signs between blanks give 6 + 12 = 18 against 18,
// a tie, so they stay plain; three give 17 against 15, so the words merge.
INSTANTIATE_TEST_SUITE_P(
    Cas, EncodageEnteteMime,
    testing::Values(
        CasEntete{"AsciiInchange", u"Subject: \"a\" (b) =?x?= _"_qs, true, u"Subject: \"a\" (b) =?x?= _"_qs},
        CasEntete{"UnMotAccentue", u"Subject: Réunion du conseil"_qs, false,
                  u"Subject: =?utf-8?Q?R=C3=A9union?= du conseil"_qs},
        CasEntete{"DeuxMotsReunis", u"Subject: Réunion à Paris"_qs, false,
                  u"Subject: =?utf-8?Q?R=C3=A9union=20=C3=A0?= Paris"_qs},
        CasEntete{"NomEntreGuillemets", u"\"Équipe Accueil\" <accueil@lycee.fr>"_qs, true,
                  u"=?utf-8?Q?=22=C3=89quipe=20Accueil=22?= <accueil@lycee.fr>"_qs},
        CasEntete{"GuillemetsNonApparies", u"\"Équipe Accueil\" <a@b.fr>"_qs, false,
                  u"=?utf-8?Q?=22=C3=89quipe?= Accueil\" <a@b.fr>"_qs},
        // A gap whose encoding saves nothing stays apart; saving 2 merges it.
        CasEntete{"EgaliteLaisseApart", u"é ==== é"_qs, false, u"=?utf-8?Q?=C3=A9?= ==== =?utf-8?Q?=C3=A9?="_qs},
        CasEntete{"EconomieReunit", u"é === é"_qs, false, u"=?utf-8?Q?=C3=A9=20=3D=3D=3D=20=C3=A9?="_qs},
        // Readers drop blanks between encoded words: blanks alone always go in.
        CasEntete{"BlancsSeulsReunis", u"é      é"_qs, false, u"=?utf-8?Q?=C3=A9=20=20=20=20=20=20=C3=A9?="_qs},
        CasEntete{"MotEncodeTapeEncode", u"é =?x?="_qs, false, u"=?utf-8?Q?=C3=A9=20=3D=3Fx=3F=3D?="_qs},
        CasEntete{"BlancsEtTabulation", u"\tX:  é"_qs, false, u"\tX:  =?utf-8?Q?=C3=A9?="_qs},
        // 75 characters at most, cut between characters.
        CasEntete{"MotsLongsCoupes", Repeter(u"é"_qs, 40), false,
                  kMotE9x10 + u' ' + kMotE9x10 + u' ' + kMotE9x10 + u' ' + kMotE9x10},
        CasEntete{"HorsPlanMultilingue", u"X: 😀"_qs, false, u"X: =?utf-8?Q?=F0=9F=98=80?="_qs}),
    [](const testing::TestParamInfo<CasEntete>& info) { return info.param.nom; });

// Gaps are decided one by one: a subject alternating hundreds of accented
// and plain words is encoded at once, and reads back whole.
TEST(EncodageEnteteMimeLineaire, SujetAlterneRelu) {
  QString sujet = u"Subject:"_qs;
  QString attendu;
  // Starts with an accented word and ends with a plain one. Encoding " plain " costs 11 characters
  // against 7 + 12 = 19 left plain, so the run merges and has to be cut into many encoded words.
  for (int i = 0; i < 400; ++i) attendu += (i % 2 ? u" plain"_qs : u" éte"_qs);
  sujet += attendu;
  const QString ligne = TEncodageEnteteMime::EncoderEntete(sujet, false);
  for (const QString& mot : ligne.split(u' '))
    EXPECT_LE(mot.size(), TEncodageEnteteMime::kLongueurMaxMotEncode) << mot.toStdString();
  TObjetMime mail(u"text/plain"_qs, QString());
  mail.SetContenu(u"x"_qs);
  const QJsonObject lu = test::AnalyserCourrierAvecPython(mail.EnChaine({sujet}, true));
  EXPECT_EQ(lu[u"entetes"_qs][u"Subject"_qs].toString(), attendu.mid(1));
  // The default of -1 makes a missing count fail instead of passing for zero defects.
  EXPECT_EQ(lu[u"defauts"_qs].toInt(-1), 0);
}

// A small tree: the container's headers first, the content type folded
// at "; ", the sub-parts between boundaries, bodies without their
// surrounding blanks.
TEST(ObjetMime, ArbreEcritOctetPourOctet) {
  TObjetMime mail(u"multipart/mixed; boundary=\"L1\""_qs, QString());
  mail.SetSeparateur(u"L1"_qs);
  TObjetMime* html = mail.AjouterSection(u"text/html; charset=\"us-ascii\""_qs, u"7bit"_qs);
  html->SetContenu(u"  <p>Bonjour</p>\r\n\r\n "_qs);
  TObjetMime* piece = mail.AjouterSection(u"application/pdf; name=\"a.pdf\""_qs, u"base64"_qs);
  piece->SetContenu(TObjetMime::EncoderEnBase64("%PDF"));
  // In X-A, the semicolon before b has no blank after it and stays on its line; the one before c
  // does, and that blank turns into a line break and a tab.
  EXPECT_EQ(mail.EnChaine({u"Subject: Réunion du conseil"_qs, u"X-A: a ;b; c"_qs}, true),
            u"MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed;\r\n"
            "\tboundary=\"L1\"\r\n"
            "Subject: =?utf-8?Q?R=C3=A9union?= du conseil\r\n"
            "X-A: a ;b;\r\n"
            "\tc\r\n"
            "\r\n"
            "This is a multi-part message in MIME format.\r\n"
            "\r\n--L1\r\n"
            "Content-Type: text/html;\r\n"
            "\tcharset=\"us-ascii\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n<p>Bonjour</p>\r\n"
            "\r\n--L1\r\n"
            "Content-Type: application/pdf;\r\n"
            "\tname=\"a.pdf\"\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "\r\nJVBERg==\r\n"
            "\r\n--L1--\r\n"_qs);

  // A single sub-part stands for its container, with the container's extras.
  mail.Vider();
  EXPECT_EQ(mail.GetNombreSections(), 0);
  TObjetMime* seule = mail.AjouterSection(u"text/plain"_qs, QString());
  seule->SetContenu(u"x"_qs);
  // With one section left, the multipart type, the preamble and the boundaries all go; the empty
  // transfer encoding writes no header line.
  mail.SetReduireSiUneSeuleSection(true);
  EXPECT_EQ(mail.EnChaine({u"Subject: s"_qs}, true),
            u"MIME-Version: 1.0\r\nContent-Type: text/plain\r\nSubject: s\r\n\r\nx\r\n"_qs);
  // Sections count from 0, so index 1 is already out of range when there is one.
  EXPECT_THROW(mail.GetSection(1), ERangeError);
}

// A mail that an independent parser reads back whole: structure, decoded
// subject, attachment bytes; header lines under 998 octets.
TEST(ObjetMime, ReluParUnAnalyseurIndependant) {
  QByteArray octets(100'000, '\0');
  // 131 is odd, so any 256 positions in a row take all 256 byte values (7, 138, 13 and so on),
  // NUL, CR and LF included.
  for (qsizetype i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>((i * 131 + 7) % 256);
  TObjetMime mail(u"multipart/mixed; boundary=\"----=_L\""_qs, QString());
  mail.SetSeparateur(u"----=_L"_qs);
  mail.AjouterSection(u"text/plain; charset=\"utf-8\""_qs, u"base64"_qs)
      ->SetContenu(TObjetMime::EncoderEnBase64(u"Été"_qs.toUtf8()));
  mail.AjouterSection(u"application/octet-stream"_qs, u"base64"_qs)->SetContenu(TObjetMime::EncoderEnBase64(octets));
  const QString sujet = u"Subject: "_qs + Repeter(u"mot "_qs, 700) + u"fin"_qs;
  const QString texte = mail.EnChaine({sujet}, true);
  // Body lines are checked too: the attachment gives over 133,000 base64 characters, which must
  // already be broken into lines.
  for (const QString& ligne : texte.split(u"\r\n"_qs))
    EXPECT_LE(ligne.toUtf8().size(), TObjetMime::kLongueurMaxLigneEntete);

  const QJsonObject lu = test::AnalyserCourrierAvecPython(texte);
  EXPECT_EQ(lu[u"entetes"_qs][u"Subject"_qs].toString(), sujet.mid(9));
  EXPECT_EQ(lu[u"defauts"_qs].toInt(-1), 0);
  const QJsonArray parties = lu[u"parties"_qs].toArray();
  ASSERT_EQ(parties.size(), 2);
  EXPECT_EQ(parties[0][u"type"_qs].toString(), u"text/plain"_qs);
  EXPECT_EQ(QByteArray::fromBase64(parties[0][u"octets"_qs].toString().toLatin1()), u"Été"_qs.toUtf8());
  EXPECT_EQ(parties[1][u"type"_qs].toString(), u"application/octet-stream"_qs);
  EXPECT_EQ(QByteArray::fromBase64(parties[1][u"octets"_qs].toString().toLatin1()), octets);
}

// No physical header line passes 998 octets: folded at a blank within the
// limit, else cut at the limit with a blank of its own, a character (and a
// pair of surrogates) never split.
TEST(ObjetMime, LignesDEnteteRepliees) {
  struct Cas {
    const char* nom;
    QString ligne;
    int lignes;
    // Blanks the folding had to insert; a fold at an existing blank reuses it to start the next
    // line and adds none.
    int blancsAjoutes;
  };
  // For 2500 x, the first fold uses the blank after the colon, then 2500 = 997 + 997 + 506 behind
  // one blank each: 4 lines, 2 blanks inserted. For 600 é of 2 octets, a line holds a blank and
  // 498 letters, 997 octets, since one more would make 999.
  const Cas cas[] = {
      {"courte", u"Subject: court"_qs, 1, 0},
      {"à ses blancs", u"Subject: "_qs + Repeter(u"mot "_qs, 700) + u"fin"_qs, 3, 0},
      {"sans blanc", u"Subject: "_qs + QString(2500, u'x'), 4, 2},
      {"sans blanc, accents", u"X-Nom: "_qs + QString(600, u'é'), 3, 1},
      {"sans blanc, paires", u"X: "_qs + Repeter(u"\U0001F600"_qs, 400), 3, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString replie = TObjetMime::ReplierLongueur(c.ligne);
    const QStringList lignes = replie.split(u"\r\n"_qs);
    EXPECT_EQ(lignes.size(), c.lignes);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
      EXPECT_LE(lignes[i].toUtf8().size(), TObjetMime::kLongueurMaxLigneEntete);
      // Half a surrogate pair does not survive the trip through UTF-8, so equality shows that the
      // cut fell between characters.
      EXPECT_EQ(QString::fromUtf8(lignes[i].toUtf8()), lignes[i]);
      if (i > 0) {
        EXPECT_EQ(lignes[i][0], u' ');
      }
    }
    const QString deplie = lignes.join(QString());
    // The length pins how many blanks were inserted; the next check, with blanks removed, shows
    // that nothing else changed.
    EXPECT_EQ(deplie.size(), c.ligne.size() + c.blancsAjoutes);
    EXPECT_EQ(QString(deplie).remove(u' '), QString(c.ligne).remove(u' '));
  }
}

// No header line takes a line break: neither the part's own nor the extras.
TEST(ObjetMime, SautsDeLigneRefusesDansLesEntetes) {
  for (const QString& entete : {u"Subject: a\r\nBcc: x@y.fr"_qs, u"Subject: a\nb"_qs, u"Subject: a\rb"_qs}) {
    TObjetMime mail(u"text/plain"_qs, QString());
    EXPECT_THROW(mail.AjouterEntete(entete), Exception);
    EXPECT_THROW(mail.EnChaine({entete}, true), Exception);
    // The content type is a header value too, so the constructor itself refuses a line break.
    EXPECT_THROW(TObjetMime(u"text/plain\r\nX: y"_qs, QString()), Exception);
  }
}

}  // namespace
}  // namespace orvane
