// The header lines of a mail with their non-ASCII words written as RFC 2047
// encoded words (UTF-8, Q encoding), chosen so that the line stays short.
//
//   TEncodageEnteteMime::EncoderEntete(u"Subject: Réunion à Paris"_qs, false);
//     // "Subject: =?utf-8?Q?R=C3=A9union=20=C3=A0?= Paris"
//   TEncodageEnteteMime::EncoderEntete(u"\"Équipe Accueil\" <a@b.fr>"_qs, true);
//     // "=?utf-8?Q?=22=C3=89quipe=20Accueil=22?= <a@b.fr>"
//
// The line's UTF-8 bytes are cut into pieces, runs of blanks and runs of
// other bytes alternating; the pieces holding a byte above 127 (or "=?",
// which would read as an encoded word) are encoded,
// and a stretch of plain pieces between two encoded ones is encoded with
// them when that is strictly shorter than closing and reopening an encoded
// word. Each stretch is decided on its own saving, in one pass (ties leave
// the stretch apart, so fewer merges win): merging one stretch changes no
// other's saving, which makes the pass as short as any search and linear in
// the line. When quotes must stay paired (a display name), encoding a piece
// that holds a quote encodes every piece holding a quote or a parenthesis;
// that may open new stretches, so the pass is repeated until nothing moves.
// A stretch of blanks alone is always encoded: readers drop the blanks
// between two encoded words.
// An encoded word longer than 75 characters is split between characters
// (never inside a UTF-8 sequence) into words separated by a blank. No state;
// callable from any thread.
#pragma once

#include "foundation/base/objet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// One piece of a header being encoded.
struct TypeMorceauEnteteMime {
  // The piece's UTF-8 bytes.
  QByteArray Valeur;
  // The same in Q encoding.
  QByteArray ValeurEncodee;
  bool ContientUnCaractereEtendu = false;
  // Looked for only when quotes must stay paired.
  bool ContientUnGuillemet = false;
  bool ContientUneParenthese = false;
  int32_t TailleValeur = 0;
  int32_t TailleValeurEncodee = 0;
};
using TypeMorceauxEnteteMime = std::vector<TypeMorceauEnteteMime>;

class TEncodageEnteteMime : public TClasseNonInstanciable {
 public:
  // The longest encoded word written.
  static constexpr qsizetype kLongueurMaxMotEncode = 75;

  // The header text unchanged when it holds no character above 127, else
  // with its encoded words.
  static QString EncoderEntete(const QString& entete, bool guillemetsAparies);

  // The pieces of the bytes: maximal runs of blanks (space, TAB) and of
  // other bytes, alternating.
  static TypeMorceauxEnteteMime Decouper(QByteArrayView octets, bool guillemetsAparies);
  // Every byte of "!*+-/", digits and ASCII letters as it is, any other as
  // "=" and two upper-case hexadecimal digits.
  static QByteArray EncoderQ(QByteArrayView octets);
  // Which pieces are written encoded.
  static std::vector<bool> Choisir(const TypeMorceauxEnteteMime& morceaux, bool guillemetsAparies);
  // The written length of a choice: an encoded piece its encoded length, a
  // plain one its length; 10 to open an encoded word, 2 to close it.
  static int64_t Cout(const TypeMorceauxEnteteMime& morceaux, const std::vector<bool>& encodes);
};

}  // namespace orvane
