// The message-pattern formatter used by every message of the system.
//
// A pattern is text with placeholders "%[index:][-][width][.precision]type":
//   %s text            %d signed integer      %u unsigned integer
//   %x hexadecimal (upper-case; a 32-bit value is taken unsigned)
//   %f fixed           %e scientific          %g general
//   %n fixed with thousands separators        %m money      %p pointer
//   %% a percent sign.
// "%0:s" takes argument 0; a placeholder without index takes the argument
// after the previous one. Width pads with blanks (on the left, or on the
// right with "-"); the precision is the minimum number of digits for d, u
// and x, the number of decimals for f, n and m, the significant digits for
// e and g, and the maximum length for s. "*" takes width, precision or index
// from the next argument. Decimal and thousands separators are those of the
// current regional settings (QLocale()).
//
//   Format(u"Erreur interne (%2:s, 0x%0:.8x) : %1:s", {5, texte, nom})
//
// A malformed pattern, a missing argument or one of the wrong kind raises
// EConvertError.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace orvane {

struct TexteRessource;

// One argument of a pattern. Integers keep their width (32 or 64 bits) so
// that %x of a negative 32-bit value prints eight digits.
class ValeurFormat {
 public:
  enum class Genre { Entier32, Cardinal32, Entier64, Cardinal64, Reel, Texte, Caractere, Pointeur, Booleen };

  ValeurFormat(int v) : genre_(Genre::Entier32), entier_(v) {}
  ValeurFormat(unsigned v) : genre_(Genre::Cardinal32), entier_(static_cast<int64_t>(v)) {}
  ValeurFormat(long v) : genre_(Genre::Entier64), entier_(v) {}
  ValeurFormat(unsigned long v) : genre_(Genre::Cardinal64), entier_(static_cast<int64_t>(v)) {}
  ValeurFormat(long long v) : genre_(Genre::Entier64), entier_(v) {}
  ValeurFormat(unsigned long long v) : genre_(Genre::Cardinal64), entier_(static_cast<int64_t>(v)) {}
  ValeurFormat(short v) : ValeurFormat(static_cast<int>(v)) {}
  ValeurFormat(unsigned short v) : ValeurFormat(static_cast<unsigned>(v)) {}
  ValeurFormat(signed char v) : ValeurFormat(static_cast<int>(v)) {}
  ValeurFormat(unsigned char v) : ValeurFormat(static_cast<unsigned>(v)) {}
  ValeurFormat(bool v) : genre_(Genre::Booleen), entier_(v ? 1 : 0) {}
  ValeurFormat(double v) : genre_(Genre::Reel), reel_(v) {}
  ValeurFormat(float v) : genre_(Genre::Reel), reel_(v) {}
  ValeurFormat(const QString& v) : genre_(Genre::Texte), texte_(v) {}
  ValeurFormat(const char16_t* v) : genre_(Genre::Texte), texte_(QString::fromUtf16(v)) {}
  ValeurFormat(const char* utf8) : genre_(Genre::Texte), texte_(QString::fromUtf8(utf8)) {}
  ValeurFormat(QChar v) : genre_(Genre::Caractere), texte_(v) {}
  ValeurFormat(const void* p)
      : genre_(Genre::Pointeur), entier_(static_cast<int64_t>(reinterpret_cast<uintptr_t>(p))) {}

  Genre genre() const { return genre_; }
  int64_t entier() const { return entier_; }
  double reel() const { return reel_; }
  const QString& texte() const { return texte_; }

 private:
  Genre genre_;
  int64_t entier_ = 0;
  double reel_ = 0;
  QString texte_;
};

using ArgumentsFormat = std::initializer_list<ValeurFormat>;

// The pattern formatted with the arguments.
QString Format(const QString& motif, std::span<const ValeurFormat> arguments);
inline QString Format(const QString& motif, ArgumentsFormat arguments) {
  return Format(motif, std::span<const ValeurFormat>(arguments.begin(), arguments.size()));
}
inline QString Format(const char16_t* motif, ArgumentsFormat arguments) {
  return Format(QString::fromUtf16(motif), arguments);
}
// The resource text loaded in the current language, then formatted.
QString Format(const TexteRessource& motif, ArgumentsFormat arguments);

// A pattern read once and filled in many times with integers, for a text
// built per row of a long list: its plain "%d" placeholders (no index, width,
// precision or star) take the integers in turn and "%%" is a percent sign,
// the integers written straight into the text. A pattern with any other
// placeholder, or with more placeholders than integers, goes through Format:
// the same text, or the same exception.
//
//   const TMotifEntiers motif(SEspionStatistiques.Charger());   // " [ %d - %d/%d ]"
//   motif.Ajouter(caption, {12, 3, 7});                           // caption += " [ 12 - 3/7 ]"
class TMotifEntiers {
 public:
  explicit TMotifEntiers(const QString& motif);
  // Appends the pattern filled with the integers.
  void Ajouter(QString& texte, std::span<const int32_t> entiers) const;
  void Ajouter(QString& texte, std::initializer_list<int32_t> entiers) const {
    Ajouter(texte, std::span<const int32_t>(entiers.begin(), entiers.size()));
  }
  // The same as a text of its own.
  QString Formater(std::span<const int32_t> entiers) const;
  // The length of the filled pattern, so that a text may take its exact room.
  qsizetype Longueur(std::span<const int32_t> entiers) const;
  qsizetype Longueur(std::initializer_list<int32_t> entiers) const {
    return Longueur(std::span<const int32_t>(entiers.begin(), entiers.size()));
  }
  // Whether the pattern is filled without Format.
  bool Direct() const { return FDirect; }

 private:
  QString FMotif;
  // The text around the placeholders: one piece more than placeholders.
  std::vector<QString> FMorceaux;
  qsizetype FLongueurMorceaux = 0;
  bool FDirect = false;
};

}  // namespace orvane
