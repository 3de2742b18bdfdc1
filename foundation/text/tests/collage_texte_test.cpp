/*
 * Checks how a text is cut to a length limit and which part of a clipboard text fits into a field.
 * Lengths are counted in UTF-16 units, and a cut must not separate the two halves of a surrogate
 * pair. The plain cut keeps line breaks as written and counts CR LF as one, while the paste first
 * turns them into LF and then counts.
 */
#include "foundation/text/collage_texte.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

const QString kEmoji = u"\U0001F600"_qs;

TEST(CollageTexte, TexteLimiteCompteUnSautDeLigneEtNeScindePasUnePaire) {
  struct Cas {
    QString texte;
    int32_t limite;
    QString attendu;
  };
  // A limit of 0 means no limit. With a limit of 2, "a" followed by the emoji gives "a" alone,
  // because the pair needs two units and only one is left.
  const std::vector<Cas> cas = {
      {u"abc\ndef"_qs, 5, u"abc\nd"_qs},        {u"ab\r\ncd"_qs, 4, u"ab\r\nc"_qs},
      {u"ab\r\ncd"_qs, 3, u"ab\r\n"_qs},        {u"a\rb\r\ncd"_qs, 4, u"a\rb\r\n"_qs},
      {u"abcdef"_qs, 0, u"abcdef"_qs},          {u"abc"_qs, 3, u"abc"_qs},
      {u"a"_qs + kEmoji + u"b"_qs, 2, u"a"_qs}, {u"a"_qs + kEmoji + u"b"_qs, 3, u"a"_qs + kEmoji},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteLimiteA(c.texte, c.limite), c.attendu) << c.texte.toStdString();
}

TEST(CollageTexte, PartDUnCollageSelonLaPlaceRestante) {
  struct Cas {
    QString pressePapiers;
    int32_t maxLength;
    qsizetype longueur;
    // The paste replaces the selection, so its length is free again: 5 - (5 - 2) leaves room for 2
    // characters.
    qsizetype selection;
    QString attendu;
    // True when the text had to be shortened, including down to nothing.
    bool limite;
  };
  // In the first row 20 - 12 leaves 8 characters of the 15. In the last one the field is already
  // too long, 3 - (6 - 1) = -2, and nothing is pasted. A lone surrogate becomes U+FFFD.
  const std::vector<Cas> cas = {
      {u"abcdefghijklmno"_qs, 20, 12, 0, u"abcdefgh"_qs, true},
      {u"abcdefgh"_qs, 5, 0, 0, u"abcde"_qs, true},
      {u"abcdefgh"_qs, 5, 5, 0, QString(), true},
      {u"abcdefgh"_qs, 5, 5, 2, u"ab"_qs, true},
      {u"abc"_qs, 5, 2, 0, u"abc"_qs, false},
      {u"a\r\nb\rc"_qs, 0, 100, 0, u"a\nb\nc"_qs, false},
      {u"a\r\nbcd"_qs, 4, 0, 0, u"a\nbc"_qs, true},
      {u"a"_qs + kEmoji, 2, 0, 0, u"a"_qs, true},
      {u"a"_qs + kEmoji, 3, 0, 0, u"a"_qs + kEmoji, false},
      {u"x"_qs + QChar(0xD800) + u"y"_qs, 0, 0, 0, u"x\uFFFDy"_qs, false},
      {u"abc"_qs, 3, 6, 1, QString(), true},
  };
  for (const Cas& c : cas) {
    const TPartCollage part = PartACollerTexte(c.pressePapiers, c.maxLength, c.longueur, c.selection);
    EXPECT_EQ(part.Texte, c.attendu) << c.pressePapiers.toStdString() << " " << c.maxLength;
    EXPECT_EQ(part.Limite, c.limite) << c.pressePapiers.toStdString() << " " << c.maxLength;
  }
}

}  // namespace
}  // namespace orvane
