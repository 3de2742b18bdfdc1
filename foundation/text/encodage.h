// Character encodings: how a text becomes bytes for a file, a peer or a
// library, and back. The standard encodings are shared, process-wide and
// never freed; an encoding made by name belongs to its creator.
//
//   QByteArray octets = TEncodage::UTF8()->GetBytes(texte);
//   std::unique_ptr<TEncodage> latin9(TEncodage::Creer(u"ISO-8859-15"_qs));
//
// A character that an encoding cannot hold becomes "?" in its bytes; bytes
// that do not decode become U+FFFD. Decoding never drops a byte-order mark
// found in the bytes: removing a mark is the text streams' business.
// Encodings are immutable: any thread may use them.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orvane {

// A character set that is unknown here.
OV_DECLARER_EXCEPTION(EEncodingError, Exception);

class TEncodage : public TObject {
 public:
  // The standard shared encodings.
  // US-ASCII: characters above U+007F become "?".
  static const TEncodage* ASCII();
  // The ANSI code page of files and peers that need one: windows-1252.
  static const TEncodage* ANSI();
  static const TEncodage* UTF8();
  // UTF-16 little-endian.
  static const TEncodage* Unicode();
  // UTF-16 big-endian.
  static const TEncodage* BigEndianUnicode();
  // The encoding used when nothing says otherwise: UTF-8.
  static const TEncodage* Default();

  // A new encoding of the character set of that name ("windows-1252",
  // "ISO-8859-15", "UTF-8"...), owned by the caller (delete, or LibererEncodage
  // of the text streams). Raises EEncodingError when the name is unknown.
  static TEncodage* Creer(const QString& nom);

  // True for the shared encodings above, which are never freed.
  static bool IsStandardEncoding(const TEncodage* encodage);

  ~TEncodage() override;

  // The bytes of the text, without preamble.
  QByteArray GetBytes(QStringView texte) const;
  // The text of the bytes; a byte-order mark in them is kept as U+FEFF.
  QString GetString(QByteArrayView octets) const;
  // The byte-order mark written before a text: EF BB BF for UTF-8, FF FE
  // and FE FF for the two UTF-16 forms, nothing for the others.
  QByteArray GetPreamble() const;
  // The character set's name.
  QString Nom() const { return nom_; }

 private:
  enum class Genre { Ascii, Utf8, Utf16LE, Utf16BE, Nomme };
  TEncodage(Genre genre, const QString& nom, bool standard);

  Genre genre_;
  QString nom_;
  QByteArray nomLatin1_;
  bool standard_;
};

}  // namespace orvane
