/*
 * Checks conversions between text and its escaped forms: XML escaping, decoding of character
 * references, replacement of characters an encoding cannot hold, hexadecimal and Base64. Most
 * tests run a table of named cases, and the name is printed when one fails. Where both directions
 * exist, the result is converted back and compared with the start. Invalid input is checked
 * through the exact message of the exception, or through the return value and the state of the
 * buffer for the form that does not throw.
 */
#include "foundation/text/echappements.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
namespace {

TEST(Echappements, Xml) {
  struct Cas {
    const char* nom;
    QString texte;
    // Passed to both directions: a double quote is escaped, and &quot; is read back, only when it
    // is set.
    bool guillemets;
    QString echappe;
  };
  // An ampersand is escaped even when it already begins a reference, which is what lets "&lt;"
  // survive the round trip as literal text.
  const std::vector<Cas> cas = {
      {"avec guillemets", u"a<b & \"c\""_qs, true, u"a&lt;b &amp; &quot;c&quot;"_qs},
      {"sans guillemets", u"a<b & \"c\""_qs, false, u"a&lt;b &amp; \"c\""_qs},
      {"reference deja ecrite", u"&lt;"_qs, false, u"&amp;lt;"_qs},
      {"apostrophe gardee", u"l'a>"_qs, true, u"l'a&gt;"_qs},
      {"vide", QString(), true, QString()},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(EchapperXml(c.texte, c.guillemets), c.echappe) << c.nom;
    EXPECT_EQ(DesechapperXml(c.echappe, c.guillemets), c.texte) << c.nom;
  }
  // Decoding makes a single pass: the ampersand it produces does not start a new reference, so the
  // result is "&gt;" and not ">".
  EXPECT_EQ(DesechapperXml(u"&amp;gt;", false), u"&gt;"_qs);
  EXPECT_EQ(DesechapperXml(u"&quot;", false), u"&quot;"_qs);
}

TEST(Echappements, DecoderEntites) {
  const TEntitesHtml html;
  const TEntitesXml xml;
  struct Cas {
    const char* nom;
    // The table decides which names exist: &apos; is known to the XML one and is an error with the
    // HTML one.
    const TEntitesSgml* table;
    QString texte;
    // When set, references to ASCII characters stay as written, so &amp; and &#65; are kept while
    // &eacute; is decoded.
    bool nonAscii;
    QString attendu;
  };
  // Text produced by a reference is not decoded again, whether the ampersand came by name or by
  // number: "&#38;lt;" ends as "&lt;".
  const std::vector<Cas> cas = {
      {"nomme et esperluette", &html, u"&eacute;t&eacute; &amp;lt;"_qs, false, u"été &lt;"_qs},
      {"non ascii seulement", &html, u"&eacute;t&eacute; &amp;lt;"_qs, true, u"été &amp;lt;"_qs},
      {"numeriques", &html, u"&#233;&#xE9;&#x1F600;"_qs, false, u"éé😀"_qs},
      {"numerique ascii ignore", &html, u"&#65;&#233;"_qs, true, u"&#65;é"_qs},
      {"esperluette numerique ne commence rien", &html, u"&#38;lt; &#x26;amp;"_qs, false, u"&lt; &amp;"_qs},
      {"esperluette double", &html, u"&amp;amp;"_qs, false, u"&amp;"_qs},
      {"table xml", &xml, u"&apos;&quot;"_qs, false, u"'\""_qs},
      {"sans reference", &html, u"texte ; simple"_qs, false, u"texte ; simple"_qs},
      {"vide", &html, QString(), false, QString()},
      {"point-virgule final seul", &html, u"a;"_qs, false, u"a;"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecoderEntites(c.texte, *c.table, c.nonAscii), c.attendu) << c.nom;
}

TEST(Echappements, DecoderEntitesErreurs) {
  const TEntitesHtml html;
  struct Cas {
    const char* nom;
    QString texte;
    QString message;
  };
  // A name runs from the ampersand to the next semicolon, however far, so "a & b;" looks up " b"
  // with its space. Without a semicolon the message quotes the whole text, otherwise only the
  // name. 4294967296 is 2 to the power 32, one more than an unsigned 32-bit number can hold.
  const std::vector<Cas> cas = {
      {"non terminee", u"a &eacute; b &abc"_qs,
       u"Une entité n'est pas terminée dans la chaîne \"a &eacute; b &abc\"."_qs},
      {"esperluette seule", u"a & b"_qs, u"Une entité n'est pas terminée dans la chaîne \"a & b\"."_qs},
      {"inconnue", u"&inconnue;"_qs, u"L'entité 'inconnue' est inconnue"_qs},
      {"esperluette puis point-virgule lointain", u"a & b;"_qs, u"L'entité ' b' est inconnue"_qs},
      {"apos hors html", u"&apos;"_qs, u"L'entité 'apos' est inconnue"_qs},
      {"numero trop grand", u"&#4294967296;"_qs, u"L'entité '#4294967296' est inconnue"_qs},
  };
  for (const Cas& c : cas) {
    try {
      DecoderEntites(c.texte, html, false);
      ADD_FAILURE() << c.nom;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.nom;
      // The catch would also accept a derived class; this requires the base class itself.
      EXPECT_STREQ(e.ClassName(), "Exception") << c.nom;
    }
  }
}

TEST(Echappements, RemplacerCaracteresNonEncodables) {
  const TEntitesHtml html;
  const TEntitesXml xml;
  struct Cas {
    const char* nom;
    QString texte;
    const TEncodage* encodage;
    const TEntitesSgml* table;
    QString attendu;
  };
  // The table's name is preferred and the decimal code is the fallback: é gives &eacute; with HTML
  // but &#233; with XML. A surrogate pair gives one reference for the whole character, 0x1F600
  // being 128512. Characters the encoding holds, such as € in ANSI, are left alone.
  const std::vector<Cas> cas = {
      {"nomme", u"café"_qs, TEncodage::ASCII(), &html, u"caf&eacute;"_qs},
      {"numerique", u"café"_qs, TEncodage::ASCII(), &xml, u"caf&#233;"_qs},
      {"toutes les occurrences", u"été à l'œil"_qs, TEncodage::ASCII(), &html,
       u"&eacute;t&eacute; &agrave; l'&oelig;il"_qs},
      {"hors du plan de base", u"a😀b😀"_qs, TEncodage::ASCII(), &html, u"a&#128512;b&#128512;"_qs},
      {"ansi garde ce qu'il tient", u"café € ŀ"_qs, TEncodage::ANSI(), &html, u"café € &#320;"_qs},
      {"rien a remplacer", u"abc"_qs, TEncodage::ASCII(), &html, u"abc"_qs},
      {"utf8 tient tout", u"é😀"_qs, TEncodage::UTF8(), &html, u"é😀"_qs},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(RemplacerCaracteresNonEncodables(c.texte, *c.encodage, *c.table), c.attendu) << c.nom;
  }

  // A lone surrogate is replaced alone: the pair next to it stays whole.
  const QString seul = QString(QChar(0xD83D)) + u"😀"_qs;
  EXPECT_EQ(RemplacerCaracteresNonEncodables(seul, *TEncodage::ASCII(), html), u"&#55357;&#128512;"_qs);
}

TEST(Echappements, Hexadecimal) {
  const unsigned char octets[] = {0x0F, 0xA0, 0x00, 0xFF};
  // The length counts bytes, and each gives two capital digits, leading zero included.
  EXPECT_EQ(OctetsEnHexa(octets, 2), u"0FA0"_qs);
  EXPECT_EQ(OctetsEnHexa(octets, 4), u"0FA000FF"_qs);
  EXPECT_EQ(OctetsEnHexa(octets, 0), QString());

  struct Cas {
    const char* nom;
    QString texte;
    // Length in bytes; the text must hold exactly twice as many digits.
    qsizetype longueur;
    bool reussi;
    QByteArray attendu;  // the buffer after the call (initially 0x55 each)
  };
  // A wrong length is refused before anything is written, but a bad digit is found on the way:
  // "0FA0zz" fails with its first two bytes already stored. Small letters and the full-width zero
  // U+FF10 are not accepted as digits.
  const std::vector<Cas> cas = {
      {"correct", u"0FA0"_qs, 2, true, QByteArray("\x0F\xA0\x55\x55", 4)},
      {"minuscules refusees", u"0fa0"_qs, 2, false, QByteArray("\x55\x55\x55\x55", 4)},
      {"arret au premier mauvais", u"0FA0zz"_qs, 3, false, QByteArray("\x0F\xA0\x55\x55", 4)},
      {"longueur differente", u"0FA0"_qs, 1, false, QByteArray("\x55\x55\x55\x55", 4)},
      {"impair", u"0FA"_qs, 2, false, QByteArray("\x55\x55\x55\x55", 4)},
      {"vide", QString(), 0, true, QByteArray("\x55\x55\x55\x55", 4)},
      {"non ascii", u"0\uFF10"_qs, 1, false, QByteArray("\x55\x55\x55\x55", 4)},
  };
  for (const Cas& c : cas) {
    // The filler shows which bytes were left alone, those past the requested length included.
    QByteArray tampon(4, '\x55');
    EXPECT_EQ(TryHexaEnOctets(c.texte, tampon.data(), c.longueur), c.reussi) << c.nom;
    EXPECT_EQ(tampon, c.attendu) << c.nom;
  }

  uint8_t v = 0;
  EXPECT_TRUE(ChiffreHexa(u'F', v));
  EXPECT_EQ(v, 15);
  EXPECT_FALSE(ChiffreHexa(u'f', v));
  EXPECT_FALSE(ChiffreHexa(u'G', v));

  unsigned char tampon[2];
  HexaEnOctets(u"ABCD", tampon, 2);
  EXPECT_EQ(tampon[0], 0xAB);
  try {
    // The same rule on capitals applies here, but a failure is raised as an exception instead of
    // being returned.
    HexaEnOctets(u"abcd", tampon, 2);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Valeur héxadécimale incorrecte"_qs);
  }
}

TEST(Echappements, Base64) {
  struct Cas {
    const char* nom;
    QString texte;
    QString attendu;
  };
  // The text is first turned into bytes of the ANSI code page, so é and € take one byte each. In
  // the last row 99 of the 100 letters make 33 groups "eHh4", and the remaining one gives "eA==",
  // with no line break in the 136 characters.
  const std::vector<Cas> cas = {
      {"abc", u"abc"_qs, u"YWJj"_qs},
      {"un remplissage", u"ab"_qs, u"YWI="_qs},
      {"deux remplissages", u"a"_qs, u"YQ=="_qs},
      {"vide", QString(), QString()},
      {"page de code ansi", u"é€"_qs, u"6YA="_qs},  // E9 80
      {"sans saut de ligne", QString(u'x').repeated(100), QString(u"eHh4"_qs).repeated(33) + u"eA=="_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(ChaineEnBase64(c.texte), c.attendu) << c.nom;
}

// Every remainder of three and every place of a line's end: the lines of
// the standard Base64 text, CR LF between them, none after the last.
TEST(Echappements, Base64EnLignes) {
  // 76 and 4 end lines between groups of four, 5 cuts inside a group, and 0 asks for a single
  // line.
  for (const qsizetype longueurLigne : {qsizetype{76}, qsizetype{4}, qsizetype{5}, qsizetype{0}}) {
    // 160 bytes give 216 characters, enough for two breaks at a line length of 76.
    for (qsizetype taille = 0; taille <= 160; ++taille) {
      QByteArray octets(taille, Qt::Uninitialized);
      // Varies with position and size, so values above 127 occur as well.
      for (qsizetype i = 0; i < taille; ++i) octets[i] = static_cast<char>(i * 37 + taille);
      const QString base64 = QString::fromLatin1(octets.toBase64());
      QStringList lignes;
      // With a line length of 0 the step is the whole text, which gives one line. An empty text
      // never enters the loop, and the expected result is then empty.
      for (qsizetype debut = 0; debut<base64.size(); debut += longueurLigne> 0 ? longueurLigne : base64.size())
        lignes.append(base64.mid(debut, longueurLigne > 0 ? longueurLigne : -1));
      const QString texte = OctetsEnBase64EnLignes(octets, longueurLigne);
      ASSERT_EQ(texte, lignes.join(u"\r\n"_qs)) << taille << " " << longueurLigne;
      // The decoder has to skip the line breaks, even those that fall inside a group of four.
      ASSERT_EQ(Base64EnOctets(texte), octets);
    }
  }
}

}  // namespace
}  // namespace orvane
