/*
 * Turns UTF-16 text into the bytes of a character set and back. The kind of an encoding picks the
 * route in GetBytes and GetString: local code for US-ASCII, Qt's built-in converters for UTF-8 and
 * UTF-16, or a converter looked up by name for the rest. The shared instances are built on first
 * use; Creer maps a name to the same kinds and refuses one that Qt cannot convert.
 */
#include "foundation/text/encodage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>

namespace orvane {

OV_TEXTE_RESSOURCE(SJeuDeCaracteresInconnu, "Le jeu de caractères '%s' n'est pas pris en charge");

namespace {

// Stateless converters carry nothing from one call to the next, which lets EncoderParConvertisseur
// reuse one pair for separate code points.
constexpr auto kSansEtat = QStringConverter::Flag::Stateless;
// A mark inside the bytes is a character of the text, not to be dropped.
constexpr auto kDecodage = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// The length (1 or 2 units) of the code point at position i; a lone
// surrogate counts as one.
qsizetype LongueurPointDeCode(QStringView texte, qsizetype i) {
  if (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) return 2;
  return 1;
}

QByteArray EncoderAscii(QStringView texte) {
  QByteArray octets;
  octets.reserve(texte.size());
  // Stepping by code point gives one "?" for a surrogate pair, not two; its first unit is above
  // 0x7F, so looking at that unit is enough.
  for (qsizetype i = 0; i < texte.size(); i += LongueurPointDeCode(texte, i)) {
    const char16_t c = texte[i].unicode();
    octets.append(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return octets;
}

QString DecoderAscii(QByteArrayView octets) {
  QString texte(octets.size(), Qt::Uninitialized);
  QChar* sortie = texte.data();
  for (const char o : octets) {
    // Where char is signed, the byte E9 is negative and would pass the test below as ASCII without
    // this cast.
    const auto u = static_cast<unsigned char>(o);
    *sortie++ = u < 0x80 ? QChar(u) : QChar(QChar::ReplacementCharacter);
  }
  return texte;
}

// Encodes with a converter of Qt (ICU for the named character sets). Where
// the converter reports characters it cannot hold, the text is taken code
// point by code point and each one that does not come back unchanged is
// written "?", whatever substitute the converter chose.
QByteArray EncoderParConvertisseur(QStringView texte, const char* nom) {
  QStringEncoder encodeur(nom, kSansEtat);
  QByteArray octets = encodeur.encode(texte);
  if (!encodeur.hasError()) return octets;
  octets.clear();
  QStringEncoder unitaire(nom, kSansEtat);
  QStringDecoder retour(nom, kDecodage);
  for (qsizetype i = 0; i < texte.size();) {
    const qsizetype n = LongueurPointDeCode(texte, i);
    const QStringView point = texte.sliced(i, n);
    const QByteArray b = unitaire.encode(point);
    const QString relu = retour.decode(b);
    // The round trip decides: a substitute written by the converter reads back as another
    // character and so is replaced by "?".
    if (!b.isEmpty() && relu == point) {
      octets.append(b);
    } else {
      octets.append('?');
    }
    i += n;
  }
  return octets;
}

}  // namespace

TEncodage::TEncodage(Genre genre, const QString& nom, bool standard)
    : genre_(genre), nom_(nom), nomLatin1_(nom.toLatin1()), standard_(standard) {}

TEncodage::~TEncodage() = default;

const TEncodage* TEncodage::ASCII() {
  // Created once, even when threads race for the first call, and never deleted, so the pointer
  // stays valid until the process ends. The other shared encodings work the same way.
  static const TEncodage* const e = new TEncodage(Genre::Ascii, u"US-ASCII"_qs, true);
  return e;
}

const TEncodage* TEncodage::ANSI() {
  static const TEncodage* const e = new TEncodage(Genre::Nomme, u"windows-1252"_qs, true);
  return e;
}

const TEncodage* TEncodage::UTF8() {
  static const TEncodage* const e = new TEncodage(Genre::Utf8, u"UTF-8"_qs, true);
  return e;
}

const TEncodage* TEncodage::Unicode() {
  static const TEncodage* const e = new TEncodage(Genre::Utf16LE, u"UTF-16LE"_qs, true);
  return e;
}

const TEncodage* TEncodage::BigEndianUnicode() {
  static const TEncodage* const e = new TEncodage(Genre::Utf16BE, u"UTF-16BE"_qs, true);
  return e;
}

const TEncodage* TEncodage::Default() { return UTF8(); }

// False for null, and for an encoding from Creer even when it is UTF-8: the flag tells who owns
// the object, not which character set it is.
bool TEncodage::IsStandardEncoding(const TEncodage* encodage) { return encodage && encodage->standard_; }

TEncodage* TEncodage::Creer(const QString& nom) {
  const QByteArray latin1 = nom.toLatin1();
  if (const auto interne = QStringConverter::encodingForName(latin1.constData())) {
    switch (*interne) {
      case QStringConverter::Utf8: return new TEncodage(Genre::Utf8, nom, false);
      case QStringConverter::Utf16LE: return new TEncodage(Genre::Utf16LE, nom, false);
      case QStringConverter::Utf16BE: return new TEncodage(Genre::Utf16BE, nom, false);
      case QStringConverter::Utf16:
        // Plain "UTF-16" takes the byte order of the machine, while Nom() still returns the name
        // as it was given.
        return new TEncodage(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? Genre::Utf16LE : Genre::Utf16BE, nom,
                             false);
      default: break;
    }
  }
  if (nom.compare(u"US-ASCII", Qt::CaseInsensitive) == 0 || nom.compare(u"ASCII", Qt::CaseInsensitive) == 0)
    return new TEncodage(Genre::Ascii, nom, false);
  // The Latin-1 and UTF-8 forms of a name agree only when it is pure ASCII. Without that test a
  // character outside Latin-1 would turn into "?" and another name would be looked up.
  if (nom.isEmpty() || latin1 != nom.toUtf8() || !QStringEncoder(latin1.constData()).isValid())
    throw EEncodingError(SJeuDeCaracteresInconnu, {nom});
  return new TEncodage(Genre::Nomme, nom, false);
}

QByteArray TEncodage::GetBytes(QStringView texte) const {
  switch (genre_) {
    case Genre::Ascii: return EncoderAscii(texte);
    case Genre::Utf8: return QStringEncoder(QStringConverter::Utf8, kSansEtat).encode(texte);
    case Genre::Utf16LE: return QStringEncoder(QStringConverter::Utf16LE, kSansEtat).encode(texte);
    case Genre::Utf16BE: return QStringEncoder(QStringConverter::Utf16BE, kSansEtat).encode(texte);
    case Genre::Nomme: return EncoderParConvertisseur(texte, nomLatin1_.constData());
  }
  return {};
}

QString TEncodage::GetString(QByteArrayView octets) const {
  switch (genre_) {
    case Genre::Ascii: return DecoderAscii(octets);
    case Genre::Utf8: return QStringDecoder(QStringConverter::Utf8, kDecodage).decode(octets);
    case Genre::Utf16LE: return QStringDecoder(QStringConverter::Utf16LE, kDecodage).decode(octets);
    case Genre::Utf16BE: return QStringDecoder(QStringConverter::Utf16BE, kDecodage).decode(octets);
    case Genre::Nomme: return QStringDecoder(nomLatin1_.constData(), kDecodage).decode(octets);
  }
  return {};
}

// GetBytes does not write this mark, so a caller that wants it puts these bytes first. US-ASCII
// and named character sets give an empty array.
QByteArray TEncodage::GetPreamble() const {
  switch (genre_) {
    case Genre::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case Genre::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case Genre::Utf16BE: return QByteArray("\xFE\xFF", 2);
    default: return {};
  }
}

}  // namespace orvane
