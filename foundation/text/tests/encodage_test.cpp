/*
 * Checks the conversion of text to bytes and back for the built-in encodings and for those created
 * by name. It also covers their byte order marks and what happens to characters or bytes that have
 * no counterpart. The built-in encodings are shared objects reached through static functions,
 * whereas Creer hands over a new object that the caller must delete. Losses are visible on
 * purpose: "?" when writing to a narrower encoding, U+FFFD when reading bad bytes.
 */
#include "foundation/text/encodage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Takes int so that values above 127 can be listed without a cast, and appends one byte at a time
// so that zero bytes are kept.
QByteArray Octets(std::initializer_list<int> valeurs) {
  QByteArray b;
  for (int v : valeurs) b.append(static_cast<char>(v));
  return b;
}

TEST(Encodage, StandardsAllerRetour) {
  struct Cas {
    const char* nom;
    const TEncodage* encodage;
    QString texte;
    QByteArray octets;
    // Differs from the original where the encoding had to write "?".
    QString relu;  // the text after the round trip
  };
  const QString t = u"aé€😀"_qs;
  const std::vector<Cas> cas = {
      {"ascii", TEncodage::ASCII(), t, "a???", u"a???"_qs},
      {"ansi", TEncodage::ANSI(), t, Octets({'a', 0xE9, 0x80, '?'}), u"aé€?"_qs},
      {"utf8", TEncodage::UTF8(), t, Octets({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), t},
      {"utf16le", TEncodage::Unicode(), t, Octets({'a', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}), t},
      {"utf16be", TEncodage::BigEndianUnicode(), t, Octets({0, 'a', 0, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}), t},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.encodage->GetBytes(c.texte), c.octets) << c.nom;
    EXPECT_EQ(c.encodage->GetString(c.octets), c.relu) << c.nom;
    EXPECT_TRUE(TEncodage::IsStandardEncoding(c.encodage)) << c.nom;
  }
  // Compares pointers: the default is the very same object as UTF-8, not just an equal one.
  EXPECT_EQ(TEncodage::Default(), TEncodage::UTF8());
  EXPECT_FALSE(TEncodage::IsStandardEncoding(nullptr));
}

TEST(Encodage, Preambules) {
  EXPECT_EQ(TEncodage::UTF8()->GetPreamble(), Octets({0xEF, 0xBB, 0xBF}));
  EXPECT_EQ(TEncodage::Unicode()->GetPreamble(), Octets({0xFF, 0xFE}));
  EXPECT_EQ(TEncodage::BigEndianUnicode()->GetPreamble(), Octets({0xFE, 0xFF}));
  EXPECT_TRUE(TEncodage::ANSI()->GetPreamble().isEmpty());
  EXPECT_TRUE(TEncodage::ASCII()->GetPreamble().isEmpty());
}

TEST(Encodage, Windows1252) {
  // The 27 characters of 0x80-0x9F, and the five bytes without one kept as C1 controls.
  EXPECT_EQ(TEncodage::ANSI()->GetString(Octets({0x80, 0x8C, 0x9C, 0x85, 0x81, 0x9D})), u"€Œœ…\u0081\u009D"_qs);
  EXPECT_EQ(TEncodage::ANSI()->GetBytes(u"Œuvre…"), Octets({0x8C, 'u', 'v', 'r', 'e', 0x85}));
}

TEST(Encodage, DecodageSansPerte) {
  // A mark inside the bytes stays a character; bad bytes become U+FFFD.
  EXPECT_EQ(TEncodage::UTF8()->GetString(Octets({0xEF, 0xBB, 0xBF, 'a'})), u"\uFEFFa"_qs);
  EXPECT_EQ(TEncodage::Unicode()->GetString(Octets({0xFF, 0xFE, 'a', 0})), u"\uFEFFa"_qs);
  EXPECT_EQ(TEncodage::UTF8()->GetString(Octets({'a', 0xFF, 'b'})), u"a\uFFFDb"_qs);
  EXPECT_EQ(TEncodage::ASCII()->GetString(Octets({'a', 0xE9})), u"a\uFFFD"_qs);
  // A lone surrogate is not dropped silently.
  const QString seul = QString(QChar(0xD800)) + u'x';
  EXPECT_EQ(TEncodage::ASCII()->GetBytes(seul), QByteArray("?x"));
  EXPECT_EQ(TEncodage::ANSI()->GetBytes(seul), QByteArray("?x"));
  // Three bytes stand for the lone surrogate and one for x. Only the size is checked, not which
  // three bytes they are.
  EXPECT_EQ(TEncodage::UTF8()->GetBytes(seul).size(), 4) << TEncodage::UTF8()->GetBytes(seul).toHex().constData();
}

TEST(Encodage, ParNom) {
  std::unique_ptr<TEncodage> latin9(TEncodage::Creer(u"ISO-8859-15"_qs));
  // An encoding made by name is a separate object and does not count as standard.
  EXPECT_FALSE(TEncodage::IsStandardEncoding(latin9.get()));
  // ISO-8859-15 uses byte 0xA4 for €, where ISO-8859-1 had ¤, so ¤ can no longer be written and
  // becomes "?".
  EXPECT_EQ(latin9->GetBytes(u"€œ¤"), Octets({0xA4, 0xBD, '?'}));
  EXPECT_EQ(latin9->GetString(Octets({0xA4})), u"€"_qs);

  std::unique_ptr<TEncodage> utf8(TEncodage::Creer(u"utf-8"_qs));
  // The UTF-8 created by name must announce itself with the same mark as the shared one.
  EXPECT_EQ(utf8->GetPreamble(), TEncodage::UTF8()->GetPreamble());
  std::unique_ptr<TEncodage> ascii(TEncodage::Creer(u"US-ASCII"_qs));
  EXPECT_EQ(ascii->GetBytes(u"é"), QByteArray("?"));

  // An unknown name, an empty one and one with non-ASCII letters all raise the same error, whose
  // message quotes the name as given.
  for (const QString& nom : {u"jeu-inconnu"_qs, QString(), u"ünï"_qs}) {
    try {
      std::unique_ptr<TEncodage> e(TEncodage::Creer(nom));
      ADD_FAILURE() << nom.toStdString();
    } catch (const EEncodingError& e) {
      EXPECT_EQ(e.Message(), u"Le jeu de caractères '"_qs + nom + u"' n'est pas pris en charge"_qs);
    }
  }
}

}  // namespace
}  // namespace orvane
