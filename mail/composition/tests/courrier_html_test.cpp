/*
 * Builds HTML mails and checks the message text they produce, along with the helpers for typed
 * addresses and dates. Remplir gives several tests the same recipients and headers; a test then
 * adds its body or attachment and calls EntetesEtContenu with a sender account, which supplies
 * From and Reply-To. The simplest message is compared character by character. Those with several
 * parts or a changed transfer encoding are read back by a Python parser, so that the writer is not
 * checked against its own idea of the format.
 */
#include "mail/composition/courrier_html.h"

#include "foundation/base/exceptions.h"
#include "testing/analyse_mime_essai.h"
#include "testing/parametres_smtp_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace orvane {
namespace {

// A mail as the batch sender fills it: three direct recipients, one copy,
// one blind copy, a subject with an accent, a custom header.
void Remplir(TCourrierHtml& mail) {
  // The three direct recipients take the three written forms of a name: encoded because of its
  // accent, absent so that the address stands alone, and plain ASCII between quotes.
  mail.AjouterDestinatairesDeGenre(
      {CreerNomEtAdresseEMail(u"Élève Un"_qs, u"un@x.fr"_qs), CreerNomEtAdresseEMail(QString(), u"deux@x.fr"_qs),
       CreerNomEtAdresseEMail(u"Trois"_qs, u"trois@x.fr"_qs)},
      TypeGenreDestinataireEMail::gdeDirect);
  mail.AjouterDestinataireDeGenre(CreerNomEtAdresseEMail(u"Copie"_qs, u"cc@x.fr"_qs),
                                  TypeGenreDestinataireEMail::gdeEnCopie);
  mail.AjouterDestinataireDeGenre(CreerNomEtAdresseEMail(u"Cachée"_qs, u"bcc@x.fr"_qs),
                                  TypeGenreDestinataireEMail::gdeEnCopieCachee);
  mail.SetObjet(u"Réunion du conseil"_qs);
  mail.SetNomMailer(u"Console"_qs);
  mail.SetIdentifiant(u"1234@lycee.fr"_qs);
  mail.SetDeLaPartDe(u"secretariat@lycee.fr"_qs);
  mail.AjouterEntetePersonnalise(u"X-Suivi: 42"_qs);
  mail.SetContenuHtml(u"<html><body>Été</body></html>"_qs);
  // A fixed date keeps the expected text reproducible. Finaliser does not close the mail: tests
  // still replace the body or add parts after it.
  mail.Finaliser(u"Tue, 05 Mar 2024 08:09:10 +0100"_qs);
}

// Without attachment the mail is its single HTML part carrying every
// header in order, each recipient on its own line, no blind copy.
TEST(CourrierHtml, SansPieceJointeUneSeulePartie) {
  TCourrierHtml mail(u"----=_L1"_qs);
  Remplir(mail);
  // The boundary given above appears nowhere, as the single part takes the container's place. Only
  // the subject's word with an accent is encoded, "du conseil" staying readable. The body can be
  // us-ascii and 7bit because its accents are already entities.
  EXPECT_EQ(mail.EntetesEtContenu(test::CompteExpediteurComplet()),
            u"MIME-Version: 1.0\r\n"
            "Content-Type: text/html;\r\n"
            "\tcharset=\"us-ascii\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "From: \"Vie scolaire\" <vs@lycee.fr>\r\n"
            "Reply-To: reponse@lycee.fr\r\n"
            "Sender: secretariat@lycee.fr\r\n"
            "TO: =?utf-8?Q?=22=C3=89l=C3=A8ve=20Un=22?= <un@x.fr>,\r\n"
            "\tdeux@x.fr,\r\n"
            "\t\"Trois\" <trois@x.fr>\r\n"
            "CC: \"Copie\" <cc@x.fr>\r\n"
            "Subject: =?utf-8?Q?R=C3=A9union?= du conseil\r\n"
            "Date: Tue, 05 Mar 2024 08:09:10 +0100\r\n"
            "X-Mailer: Console\r\n"
            "Message-ID: <1234@lycee.fr>\r\n"
            "X-Suivi: 42\r\n"
            "\r\n"
            "<html><body>&Eacute;t&eacute;</body></html>\r\n"_qs);
}

// With an attachment: multipart/mixed, the HTML part then the attachment,
// read back whole by an independent parser.
TEST(CourrierHtml, AvecPieceJointeReluParUnAnalyseurIndependant) {
  TCourrierHtml mail(u"----=_L1"_qs);
  Remplir(mail);
  // As 7 and 256 have no common factor, any 256 bytes in a row take every byte value once, NUL, CR
  // and LF among them. An attachment handled as text would not come back equal.
  QByteArray octets(5000, '\0');
  for (qsizetype i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>(i * 7);
  mail.AjouterPieceJointe(octets, u"Relevé de notes.pdf"_qs);
  EXPECT_TRUE(mail.GetAvecAttachement());
  const QJsonObject lu = test::AnalyserCourrierAvecPython(mail.EntetesEtContenu(test::CompteExpediteurComplet()));
  // The default of -1 makes a missing "defauts" key fail instead of passing for zero defects.
  EXPECT_EQ(lu[u"defauts"_qs].toInt(-1), 0);
  EXPECT_EQ(lu[u"type"_qs].toString(), u"multipart/mixed"_qs);
  const QJsonObject entetes = lu[u"entetes"_qs].toObject();
  EXPECT_EQ(entetes[u"Subject"_qs].toString(), u"Réunion du conseil"_qs);
  EXPECT_EQ(entetes[u"From"_qs].toString(), u"Vie scolaire <vs@lycee.fr>"_qs);
  // The quotes of an encoded name are encoded with it: readers keep them in the name.
  EXPECT_EQ(entetes[u"To"_qs].toString(), u"\"\\\"Élève Un\\\"\" <un@x.fr>, deux@x.fr, Trois <trois@x.fr>"_qs);
  EXPECT_EQ(entetes[u"Cc"_qs].toString(), u"Copie <cc@x.fr>"_qs);
  // Remplir did add a blind copy; a Bcc line here would show that address to the other recipients.
  EXPECT_FALSE(entetes.contains(u"Bcc"_qs));
  EXPECT_EQ(entetes[u"X-Suivi"_qs].toString(), u"42"_qs);
  const QJsonArray parties = lu[u"parties"_qs].toArray();
  ASSERT_EQ(parties.size(), 2);
  EXPECT_EQ(parties[0][u"type"_qs].toString(), u"text/html"_qs);
  EXPECT_EQ(parties[1][u"type"_qs].toString(), u"application/pdf"_qs);
  // The "é" and the blank after it leave a single underscore, so the file name holds only ASCII.
  EXPECT_EQ(parties[1][u"nom"_qs].toString(), u"Relev_de_notes.pdf"_qs);
  EXPECT_EQ(QByteArray::fromBase64(parties[1][u"octets"_qs].toString().toLatin1()), octets);
}

// The extension is compared with its case: "a.pdf" is known but "A.PDF" is not. An unknown or
// absent extension falls back to application/octet-stream.
TEST(CourrierHtml, TypeMediaSelonExtension) {
  const struct {
    QString nom;
    QString type;
  } cas[] = {
      {u"a.pdf"_qs, u"application/pdf"_qs},          {u"photo.jpeg"_qs, u"image/jpeg"_qs},
      {u"x.xsl"_qs, u"application/xslt+xml"_qs},     {u"archive.tar.gz"_qs, u"application/octet-stream"_qs},
      {u"A.PDF"_qs, u"application/octet-stream"_qs}, {u"sansextension"_qs, u"application/octet-stream"_qs},
  };
  for (const auto& c : cas) {
    TCourrierHtml mail(u"L"_qs);
    // The mail owns the part; the pointer is good only while the mail keeps it. Content-Type comes
    // first because the part's constructor writes it before any other header.
    const TObjetMime* piece = mail.AjouterPieceJointe(QByteArray(), c.nom);
    EXPECT_EQ(piece->GetEntetes().first(), u"Content-Type: "_qs + c.type + u"; name=\""_qs + c.nom + u'"')
        << c.nom.toStdString();
    EXPECT_TRUE(piece->GetContenu().isEmpty());
  }
}

// The body stays ASCII through entities, named or numeric, and reads back;
// a line past 998 octets is broken at a blank.
TEST(CourrierHtml, CorpsHtmlEnEntites) {
  TCourrierHtml mail(u"L"_qs);
  // The emoji is two UTF-16 units but one code point, U+1F600, hence the single reference 128512.
  // An "&amp;" already present is not encoded a second time, yet it is decoded on reading:
  // GetContenuHtml answers "&", not the text that was set.
  const QString html = u"<p>café 😀 &amp; œ</p>"_qs;
  mail.SetContenuHtml(html);
  EXPECT_EQ(mail.GetSectionHtml()->GetContenu(), u"<p>caf&eacute; &#128512; &amp; &oelig;</p>"_qs);
  EXPECT_EQ(mail.GetContenuHtml(), u"<p>café 😀 & œ</p>"_qs);

  // 500 times 6 characters make 3000 as typed, but 6500 once each "é" is the 8 characters of
  // "&eacute;". The limit must therefore be applied after the entities are made.
  QString longue;
  for (int i = 0; i < 500; ++i) longue += u"mot é "_qs;
  mail.SetContenuHtml(longue);
  const QString stocke = mail.GetSectionHtml()->GetContenu();
  for (const QString& ligne : stocke.split(u"\r\n"_qs)) EXPECT_LE(ligne.size(), 998);
  // Turning each CRLF back into a blank restores the text, which shows that a break replaces a
  // blank and is not added beside it.
  EXPECT_EQ(QString(stocke).replace(u"\r\n"_qs, u" "_qs), QString(longue).replace(u"é"_qs, u"&eacute;"_qs));

  // Line feeds between short and long lines: only the long line with blanks
  // is broken; the one without a blank stays whole.
  const QString sansBlanc(1200, u'x');
  // 300 times "mot " is 1200 characters, so each of the two such lines needs one break: 2 CRLF in
  // all. The line feeds given stay as they are, and the only line left over 998 is the one without
  // a blank.
  QString avecBlancs;
  for (int i = 0; i < 300; ++i) avecBlancs += u"mot "_qs;
  const QString melange = u"court\n"_qs + avecBlancs + u"\n"_qs + sansBlanc + u"\nfin\n"_qs + avecBlancs;
  mail.SetContenuHtml(melange);
  const QString coupe = mail.GetSectionHtml()->GetContenu();
  qsizetype longues = 0;
  for (const QString& ligne : QString(coupe).replace(u"\r\n"_qs, u"\n"_qs).split(u'\n'))
    if (ligne.size() > 998) ++longues;
  EXPECT_EQ(longues, 1);
  EXPECT_EQ(coupe.count(u"\r\n"_qs), 2);
  EXPECT_EQ(QString(coupe).replace(u"\r\n"_qs, u" "_qs), melange);
}

// No line of the message passes 998 octets, CR LF excluded: a content
// written as it is with a longer line goes quoted-printable and reads back
// the same; one whose lines all fit keeps its encoding.
TEST(CourrierHtml, LignesDePlusDe998OctetsEnQuotedPrintable) {
  struct Cas {
    const char* nom;
    bool html;         // the mail's HTML body, or a text part of its own
    QString codage;    // the text part's transfer encoding, as given
    QString contenu;   // the HTML given, or the text part's content
    bool pieceJointe;  // the mail also carries an attachment
    QString ecrit;     // the transfer encoding written
    QString lu;        // what a reader decodes (LF line ends)
  };
  // The two sides of the limit: 998 octets still pass as they are, 999 do not.
  const QString x998(998, u'x');
  const QString x999(999, u'x');
  // Only 200 characters, but 1600 octets once written as entities, with no blank to break at.
  const QString e200 = QString(200, u'é');
  // The limit counts UTF-8 octets, not characters: 499 "é" make 998 octets and stay 8bit, 500 make
  // 1000 and change encoding. In the last case the line of 999 makes the whole content
  // quoted-printable, so the trailing blanks and the "=" of the short lines must survive it too.
  const Cas cas[] = {
      {"HTML, une ligne sans blanc de 3007 octets",
       true,
       {},
       u"<p>"_qs + QString(3000, u'x') + u"</p>"_qs,
       false,
       u"quoted-printable"_qs,
       u"<p>"_qs + QString(3000, u'x') + u"</p>"_qs},
      {"HTML, 998 octets", true, {}, x998, false, u"7bit"_qs, x998},
      {"HTML, 999 octets", true, {}, x999, false, u"quoted-printable"_qs, x999},
      {"HTML, 999 octets, avec pièce jointe",
       true,
       {},
       u"a\n"_qs + x999 + u"\nb"_qs,
       true,
       u"quoted-printable"_qs,
       u"a\n"_qs + x999 + u"\nb"_qs},
      {"HTML non-ASCII en entités",
       true,
       {},
       e200,
       false,
       u"quoted-printable"_qs,
       QString(e200).replace(u"é"_qs, u"&eacute;"_qs)},
      {"texte, 998 octets", false, u"7bit"_qs, x998, false, u"7bit"_qs, x998},
      {"texte, 999 octets", false, u"7bit"_qs, x999, false, u"quoted-printable"_qs, x999},
      {"texte non-ASCII, 998 octets", false, u"8bit"_qs, QString(499, u'é'), false, u"8bit"_qs, QString(499, u'é')},
      {"texte non-ASCII, 500 caractères et 1000 octets", false, u"8bit"_qs, QString(500, u'é'), false,
       u"quoted-printable"_qs, QString(500, u'é')},
      {"texte sans codage : blancs en fin de ligne, =, point en tête", false, QString(),
       u"début \t\r\n.a=b\r\n"_qs + x999 + u" \r\n=fin"_qs, false, u"quoted-printable"_qs,
       u"début \t\n.a=b\n"_qs + x999 + u" \n=fin"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TCourrierHtml mail(u"----=_L1"_qs);
    Remplir(mail);
    if (c.html) {
      mail.SetContenuHtml(c.contenu);
    } else {
      // Remplir has already given the mail its HTML body, so the text part is the second one, read
      // below at index 1.
      TObjetMime* texte = mail.AjouterSection(u"text/plain; charset=\"utf-8\""_qs, c.codage);
      texte->SetContenu(c.contenu);
    }
    if (c.pieceJointe) mail.AjouterPieceJointe("%PDF", u"a.pdf"_qs);
    const QString message = mail.EntetesEtContenu(test::CompteExpediteurComplet());
    // Measured in UTF-8, since an 8bit content leaves non-ASCII characters in the message.
    for (const QString& ligne : message.split(u"\r\n"_qs)) EXPECT_LE(ligne.toUtf8().size(), 998);
    EXPECT_TRUE(message.contains(u"Content-Transfer-Encoding: "_qs + c.ecrit + u"\r\n"_qs))
        << message.left(2000).toStdString();
    // One such header for each part: a changed encoding replaces the header given instead of
    // adding a second, and a part created without one gains it.
    EXPECT_EQ(message.count(u"Content-Transfer-Encoding: "_qs), c.html ? 1 + c.pieceJointe : 2);
    const QJsonObject lu = test::AnalyserCourrierAvecPython(message);
    EXPECT_EQ(lu[u"defauts"_qs].toInt(-1), 0);
    const QJsonArray parties = lu[u"parties"_qs].toArray();
    ASSERT_EQ(parties.size(), c.html ? 1 + c.pieceJointe : 2);
    const QJsonObject partie = parties[c.html ? 0 : 1].toObject();
    EXPECT_EQ(partie[u"type"_qs].toString(), c.html ? u"text/html"_qs : u"text/plain"_qs);
    // Line ends are brought to LF, then one final line break is dropped, as the writer ends a part
    // with CRLF. No content in the table ends with a line break, so this cannot hide a lost one.
    QByteArray octets = QByteArray::fromBase64(partie[u"octets"_qs].toString().toLatin1()).replace("\r\n", "\n");
    if (octets.endsWith('\n')) octets.chop(1);
    EXPECT_EQ(octets, c.lu.toUtf8());
  }
}

// ";", "," and "/" separate addresses, except inside quotes, where the text is skipped: the comma
// of "Dupont, Jean" splits nothing. Angle brackets must enclose exactly one address, with no
// unquoted name before them. One bad piece refuses the whole text, while an empty text succeeds
// with no address.
TEST(CourrierHtml, PartiesDepuisTexteSaisi) {
  const struct {
    QString email;
    bool reussit;
    QStringList adresses;
  } cas[] = {
      {QString(), true, {}},
      {u"a@b.fr; c.d@e.f.fr"_qs, true, {u"a@b.fr"_qs, u"c.d@e.f.fr"_qs}},
      {u"a@b.fr, c@d.fr / e@f.fr"_qs, true, {u"a@b.fr"_qs, u"c@d.fr"_qs, u"e@f.fr"_qs}},
      {u"\"Dupont, Jean\" a@b.fr"_qs, true, {u"a@b.fr"_qs}},
      {u"<a@b.fr>"_qs, true, {u"a@b.fr"_qs}},
      {u"a@b"_qs, false, {}},
      {u"a@b.fr;x"_qs, false, {}},
      {u"<a@b.fr"_qs, false, {}},
      {u"a@b.fr>"_qs, false, {}},
      {u"<a@b.fr;c@d.fr>"_qs, false, {}},
      {u"Jean <a@b.fr>"_qs, false, {}},
      {u"\"ouvert a@b.fr"_qs, false, {}},
  };
  for (const auto& c : cas) {
    TypeNomsEtAdressesEMail parties;
    ASSERT_EQ(TCourrierHtml::TryConstruireNomsEtAdressesEMail(u" Jean "_qs, u"Dupont\t"_qs, c.email, parties),
              c.reussit)
        << c.email.toStdString();
    // The raising variant must refuse the same texts. Its message quotes the whole text typed, not
    // just the piece at fault.
    if (!c.reussit) {
      try {
        TCourrierHtml::ConstruireNomsEtAdressesEMail(u"Jean"_qs, QString(), c.email);
        ADD_FAILURE() << c.email.toStdString();
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"L'adresse e-mail \""_qs + c.email + u"\" est mal formée."_qs);
      }
      continue;
    }
    ASSERT_EQ(parties.size(), static_cast<size_t>(c.adresses.size())) << c.email.toStdString();
    for (size_t i = 0; i < parties.size(); ++i) {
      // First name and surname are trimmed, then joined by one blank; each address of the list
      // gets this same name.
      EXPECT_EQ(parties[i].Nom, u"Jean Dupont"_qs);
      EXPECT_EQ(parties[i].Adresse, c.adresses[static_cast<qsizetype>(i)]);
    }
  }
}

// The time stays that of the given zone and the offset is written as hours and minutes: -12600
// seconds are 3 hours and 1800 seconds, so -0330. UTC is written +0000.
TEST(CourrierHtml, DateSelonLeFuseau) {
  const QDate jour(2024, 3, 5);
  const QTime heure(8, 9, 10);
  EXPECT_EQ(TCourrierHtml::DateRfc822(QDateTime(jour, heure, Qt::OffsetFromUTC, 7200)),
            u"Tue, 05 Mar 2024 08:09:10 +0200"_qs);
  EXPECT_EQ(TCourrierHtml::DateRfc822(QDateTime(jour, heure, Qt::OffsetFromUTC, -12600)),
            u"Tue, 05 Mar 2024 08:09:10 -0330"_qs);
  EXPECT_EQ(TCourrierHtml::DateRfc822(QDateTime(QDate(2023, 12, 31), heure, Qt::UTC)),
            u"Sun, 31 Dec 2023 08:09:10 +0000"_qs);
  // The current date cannot be compared, but its length is fixed because the day always takes two
  // digits: 26 characters up to the offset, and 5 for it.
  EXPECT_EQ(TCourrierHtml::GetDateRfc822().size(), 31);
}

// No header value takes a line break: a Bcc of one's own never slips in.
TEST(CourrierHtml, SautsDeLigneRefuses) {
  TCourrierHtml mail(u"L"_qs);
  const QString injecte = u"a\r\nBcc: espion@x.fr"_qs;
  EXPECT_THROW(mail.SetObjet(injecte), Exception);
  EXPECT_THROW(mail.AjouterEntetePersonnalise(injecte), Exception);
  EXPECT_THROW(mail.SetDeLaPartDe(injecte), Exception);
  EXPECT_THROW(mail.SetIdentifiant(injecte), Exception);
  TypeNomEtAdresseEMail partie;
  // A lone LF here and a lone CR in the name below are refused like the CR LF above.
  partie.Adresse = u"a@b.fr\nBcc: espion@x.fr"_qs;
  EXPECT_THROW(mail.AjouterDestinataireDeGenre(partie, TypeGenreDestinataireEMail::gdeDirect), Exception);
  // The address is made good again so that only the name can cause the next exception.
  partie.Adresse = u"a@b.fr"_qs;
  partie.Nom = u"Nom\rX: y"_qs;
  EXPECT_THROW(mail.AjouterDestinataireDeGenre(partie, TypeGenreDestinataireEMail::gdeEnCopie), Exception);
  // The reply address comes from the account, which the mail first sees when it is written; the
  // refusal can come no earlier than EntetesEtContenu.
  TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
  compte.AdresseReponse = injecte;
  EXPECT_THROW(mail.EntetesEtContenu(compte), Exception);
}

}  // namespace
}  // namespace orvane
