/*
 * Expands patterns such as "%2:s" or "%-8.3d" with typed arguments, using the regional decimal and
 * thousands separators for real numbers. Format scans the pattern once, picks an argument for each
 * specifier and hands it to a small converter by type letter; a mismatch or a missing argument
 * ends in EConvertError through FormatIncorrect. TMotifEntiers is a shortcut for patterns holding
 * nothing but plain %d: it cuts the pattern once and then joins pieces and digits directly,
 * falling back on Format for the rest.
 */
#include "foundation/base/format.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SFormatIncorrect, "Le format '%s' est incorrect ou incompatible avec l'argument");

namespace {

// The common exit for a bad pattern, a wrong argument type or a missing argument. It does not
// return, so callers go on without a check.
[[noreturn]] void FormatIncorrect(const QString& motif) {
  // Built by hand: formatting the message through Format could recurse.
  QString texte = SFormatIncorrect.Charger();
  texte.replace(QStringLiteral("%s"), motif);
  throw EConvertError(texte);
}

// Guards d, u, x and the "*" of a width or precision. Characters, booleans and reals are refused
// there, not converted.
bool EstEntier(const ValeurFormat& v) {
  using G = ValeurFormat::Genre;
  switch (v.genre()) {
    case G::Entier32:
    case G::Cardinal32:
    case G::Entier64:
    case G::Cardinal64: return true;
    default: return false;
  }
}

// With nonSigne a negative value is shown as its two's complement at its own width: a 32-bit -1
// gives 4294967295, a 64-bit one 18446744073709551615.
QString Decimal(const ValeurFormat& v, bool nonSigne) {
  using G = ValeurFormat::Genre;
  const int64_t e = v.entier();
  switch (v.genre()) {
    case G::Entier32: return nonSigne ? QString::number(static_cast<uint32_t>(e)) : QString::number(e);
    case G::Entier64: return nonSigne ? QString::number(static_cast<uint64_t>(e)) : QString::number(e);
    case G::Cardinal64: return QString::number(static_cast<uint64_t>(e));
    default: return QString::number(e);
  }
}

QString Hexa(const ValeurFormat& v) {
  using G = ValeurFormat::Genre;
  const bool sur32 = v.genre() == G::Entier32 || v.genre() == G::Cardinal32;
  // Narrowing to 32 bits first keeps the sign extension out: a 32-bit -1 gives FFFFFFFF, not
  // sixteen F.
  const uint64_t u = sur32 ? static_cast<uint32_t>(v.entier()) : static_cast<uint64_t>(v.entier());
  return QString::number(u, 16).toUpper();
}

// Pads the digits of a number (after its sign) with zeros up to the precision.
QString ChiffresMinimum(QString nombre, int precision) {
  // The sign is set aside so that the zeros go after it and do not count it: -5 with precision 3
  // gives -005. A precision of -1, meaning none, adds nothing.
  const bool negatif = nombre.startsWith(u'-');
  QString chiffres = negatif ? nombre.mid(1) : nombre;
  if (chiffres.size() < precision) chiffres = QString(precision - chiffres.size(), u'0') + chiffres;
  return negatif ? u'-' + chiffres : chiffres;
}

QString NonFini(double d) {
  if (std::isnan(d)) return QStringLiteral("NAN");
  return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Fixed notation with the regional decimal separator, and thousands groups when asked.
QString Fixe(double d, int decimales, bool groupes) {
  // Infinities and NaN have no digits to group or pad, so they leave before the text is taken
  // apart.
  if (!std::isfinite(d)) return NonFini(d);
  const QLocale locale;
  QString brut = QString::number(d, 'f', decimales);
  const bool negatif = brut.startsWith(u'-');
  if (negatif) brut.remove(0, 1);
  const qsizetype point = brut.indexOf(u'.');
  QString entiere = point < 0 ? brut : brut.left(point);
  const QString fraction = point < 0 ? QString() : brut.mid(point + 1);
  if (groupes) {
    const QString separateur = locale.groupSeparator();
    // Goes from right to left, so an insertion does not shift the positions still to come: 1234567
    // is cut at 4, then at 1, giving 1, 234 and 567.
    for (qsizetype i = entiere.size() - 3; i > 0; i -= 3) entiere.insert(i, separateur);
  }
  // A value that rounds to zero keeps no minus sign.
  const bool toutZero = QString(brut).remove(u'0').remove(u'.').isEmpty();
  // The test looks at the rounded digits, not at the value: -0.004 with two decimals leaves "0.00"
  // and loses its sign, while -0.006 gives "0.01" and keeps it.
  QString resultat = (negatif && !toutZero) ? QStringLiteral("-") : QString();
  resultat += entiere;
  if (!fraction.isEmpty()) resultat += locale.decimalPoint() + fraction;
  return resultat;
}

// Scientific notation: d.ddddE+ddd with the given significant digits.
QString Scientifique(double d, int chiffres) {
  if (!std::isfinite(d)) return NonFini(d);
  if (chiffres < 1) chiffres = 1;
  // With at most 18 digits the text, its sign and its exponent fit well within the 64-character
  // buffer.
  if (chiffres > 18) chiffres = 18;
  char tampon[64];
  // The C precision counts the digits after the point, hence one less: 1500 with 3 digits gives
  // 1.50E+03, and the exponent is then widened to +003.
  std::snprintf(tampon, sizeof tampon, "%.*E", chiffres - 1, d);
  QString s = QString::fromLatin1(tampon);
  const qsizetype e = s.indexOf(u'E');
  QString mantisse = s.left(e);
  QString exposant = s.mid(e + 1);
  const QChar signe = exposant.at(0);
  QString valeur = exposant.mid(1);
  while (valeur.size() < 3) valeur.prepend(u'0');
  mantisse.replace(u'.', QLocale().decimalPoint());
  return mantisse + u'E' + signe + valeur;
}

// General notation: the shortest of fixed and scientific with that many significant digits.
QString General(double d, int chiffres) {
  if (!std::isfinite(d)) return NonFini(d);
  // A count out of range falls back to 15 here; it is not brought to the nearest bound as in
  // Scientifique.
  if (chiffres < 1 || chiffres > 18) chiffres = 15;
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.*G", chiffres, d);
  QString s = QString::fromLatin1(tampon);
  const qsizetype e = s.indexOf(u'E');
  if (e >= 0) {
    // C writes E+05; the system writes E5 and E-5.
    QString mantisse = s.left(e);
    // Drops the plus sign and the leading zeros but keeps at least one digit: 1E+20 becomes 1E20
    // and 1E-05 becomes 1E-5.
    QString exposant = s.mid(e + 1);
    const bool negatif = exposant.startsWith(u'-');
    exposant.remove(0, 1);
    while (exposant.size() > 1 && exposant.startsWith(u'0')) exposant.remove(0, 1);
    s = mantisse + u'E' + (negatif ? QStringLiteral("-") : QString()) + exposant;
  }
  s.replace(u'.', QLocale().decimalPoint());
  return s;
}

// Lets the real-number specifiers take integers too. Cardinals pass through uint64_t so that a
// large unsigned value does not turn negative; other kinds are refused with the whole pattern in
// the message.
double EnReel(const ValeurFormat& v, const QString& motif) {
  using G = ValeurFormat::Genre;
  switch (v.genre()) {
    case G::Reel: return v.reel();
    case G::Entier32:
    case G::Entier64: return static_cast<double>(v.entier());
    case G::Cardinal32:
    case G::Cardinal64: return static_cast<double>(static_cast<uint64_t>(v.entier()));
    default: FormatIncorrect(motif);
  }
}

// The %s conversion accepts each kind of argument, so it raises nothing: reals get 15 significant
// digits and pointers 16 hexadecimal digits.
QString EnTexte(const ValeurFormat& v) {
  using G = ValeurFormat::Genre;
  switch (v.genre()) {
    case G::Texte:
    case G::Caractere: return v.texte();
    case G::Reel: return General(v.reel(), 15);
    case G::Booleen: return v.entier() ? QStringLiteral("True") : QStringLiteral("False");
    case G::Pointeur: return Hexa(v).rightJustified(16, u'0');
    default: return Decimal(v, false);
  }
}

}  // namespace

// Two cursors drive the scan: i is the next unread character and suivant the next argument, and
// lireNombre moves both when it meets "*". Arguments that the pattern does not use are ignored.
QString Format(const QString& motif, std::span<const ValeurFormat> arguments) {
  const ValeurFormat* args = arguments.data();
  const int nbArgs = static_cast<int>(arguments.size());
  int suivant = 0;
  QString resultat;
  resultat.reserve(motif.size() + 16);

  const qsizetype n = motif.size();
  qsizetype i = 0;
  auto argument = [&](int index) -> const ValeurFormat& {
    // The one bounds check, for indexes written in the pattern as well as for those reached by
    // counting.
    if (index < 0 || index >= nbArgs) FormatIncorrect(motif);
    return args[index];
  };
  // A number of the pattern, or "*" for the next argument; -1 when absent.
  auto lireNombre = [&]() -> int {
    if (i < n && motif.at(i) == u'*') {
      ++i;
      const ValeurFormat& v = argument(suivant++);
      if (!EstEntier(v)) FormatIncorrect(motif);
      return static_cast<int>(v.entier());
    }
    if (i >= n || !motif.at(i).isDigit()) return -1;
    int valeur = 0;
    while (i < n && motif.at(i).isDigit()) {
      valeur = valeur * 10 + motif.at(i).digitValue();
      // Checked at each digit, so the next multiplication by ten cannot overflow an int.
      if (valeur > 1'000'000) FormatIncorrect(motif);
      ++i;
    }
    return valeur;
  };

  while (i < n) {
    const QChar c = motif.at(i++);
    if (c != u'%') {
      resultat += c;
      continue;
    }
    if (i >= n) FormatIncorrect(motif);
    if (motif.at(i) == u'%') {
      resultat += u'%';
      ++i;
      continue;
    }
    // This number is ambiguous until the next character is seen: before ":" it is an argument
    // index, otherwise it is the width.
    int nombre = lireNombre();
    if (i < n && motif.at(i) == u':') {
      ++i;
      if (nombre < 0) nombre = 0;
      // The index also resets the count: after "%1:s" a plain "%s" takes argument 2. Setting
      // nombre back to -1 lets a width follow, as in "%0:8d".
      suivant = nombre;
      nombre = -1;
    }
    bool aGauche = false;
    if (nombre < 0 && i < n && motif.at(i) == u'-') {
      aGauche = true;
      ++i;
    }
    int largeur = nombre >= 0 ? nombre : lireNombre();
    int precision = -1;
    if (i < n && motif.at(i) == u'.') {
      ++i;
      precision = lireNombre();
      // A point without a number means precision 0, so "%.s" yields an empty text.
      if (precision < 0) precision = 0;
    }
    if (i >= n) FormatIncorrect(motif);
    const QChar type = motif.at(i++).toLower();
    // Taken after width and precision, since a "*" in either uses up an argument before the value
    // itself.
    const ValeurFormat& v = argument(suivant++);

    QString texte;
    switch (type.unicode()) {
      case u'd':
        if (!EstEntier(v)) FormatIncorrect(motif);
        texte = ChiffresMinimum(Decimal(v, false), precision);
        break;
      case u'u':
        if (!EstEntier(v)) FormatIncorrect(motif);
        texte = ChiffresMinimum(Decimal(v, true), precision);
        break;
      case u'x':
        if (!EstEntier(v) && v.genre() != ValeurFormat::Genre::Pointeur) FormatIncorrect(motif);
        texte = ChiffresMinimum(Hexa(v), precision);
        break;
      case u'p':
        if (v.genre() != ValeurFormat::Genre::Pointeur) FormatIncorrect(motif);
        texte = Hexa(v).rightJustified(16, u'0');
        break;
      // Without a precision, f, n and m show two decimals.
      case u'f': texte = Fixe(EnReel(v, motif), precision < 0 ? 2 : precision, false); break;
      case u'n': texte = Fixe(EnReel(v, motif), precision < 0 ? 2 : precision, true); break;
      case u'm': texte = Fixe(EnReel(v, motif), precision < 0 ? 2 : precision, true) + QStringLiteral(" €"); break;
      case u'e': texte = Scientifique(EnReel(v, motif), precision < 0 ? 15 : precision); break;
      case u'g': texte = General(EnReel(v, motif), precision < 0 ? 15 : precision); break;
      case u's':
        texte = EnTexte(v);
        // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
        if (precision >= 0 && texte.size() > precision) texte.truncate(precision);
        break;
      default: FormatIncorrect(motif);
    }
    // The width is a minimum and cuts nothing: "%5d" with 42 gets three blanks in front, with
    // 1234567 none.
    if (largeur > texte.size()) {
      const QString blancs(largeur - texte.size(), u' ');
      texte = aGauche ? texte + blancs : blancs + texte;
    }
    resultat += texte;
  }
  return resultat;
}

QString Format(const TexteRessource& motif, ArgumentsFormat arguments) { return Format(motif.Charger(), arguments); }

// Cuts the pattern at each %d, so there is always one piece more than there are places: "a%db"
// gives "a" and "b", and "%d" gives two empty pieces. "%%" is folded into the piece as a single
// percent sign.
TMotifEntiers::TMotifEntiers(const QString& motif) : FMotif(motif) {
  QString morceau;
  const qsizetype n = motif.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = motif.at(i);
    if (c != u'%') {
      morceau += c;
      continue;
    }
    const QChar type = i + 1 < n ? motif.at(i + 1) : QChar();
    if (type == u'%') {
      morceau += u'%';
    } else if (type == u'd' || type == u'D') {
      FLongueurMorceaux += morceau.size();
      FMorceaux.push_back(std::exchange(morceau, QString()));
    } else {
      // Anything else is Format's to read (or refuse).
      FMorceaux.clear();
      // Leaves before FDirect is set to true. A lone "%" at the end also comes here, and Format
      // raises its error when the pattern is used.
      return;
    }
    ++i;
  }
  FLongueurMorceaux += morceau.size();
  FMorceaux.push_back(std::move(morceau));
  FDirect = true;
}

namespace {

// The decimal digits of an integer, and its sign.
qsizetype LongueurDecimale(int32_t v) {
  // Negating in unsigned arithmetic avoids the overflow of the lowest value: -2147483648 gives
  // 2147483648.
  uint32_t reste = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  // Counts the first digit, and the minus sign if there is one: -120 starts at 2 and ends at 4.
  qsizetype longueur = v < 0 ? 2 : 1;
  while (reste >= 10) {
    reste /= 10;
    ++longueur;
  }
  return longueur;
}

}  // namespace

qsizetype TMotifEntiers::Longueur(std::span<const int32_t> entiers) const {
  const size_t places = FDirect ? FMorceaux.size() - 1 : 0;
  // With too few integers the call goes through Formater to Format, which raises EConvertError.
  // Surplus integers are ignored.
  if (!FDirect || places > entiers.size()) return Formater(entiers).size();
  qsizetype longueur = FLongueurMorceaux;
  for (size_t p = 0; p < places; ++p) longueur += LongueurDecimale(entiers[p]);
  return longueur;
}

void TMotifEntiers::Ajouter(QString& texte, std::span<const int32_t> entiers) const {
  const size_t places = FDirect ? FMorceaux.size() - 1 : 0;
  // This branch must not call Longueur, which itself comes back here through Formater for the same
  // patterns.
  if (!FDirect || places > entiers.size()) {
    std::vector<ValeurFormat> valeurs(entiers.begin(), entiers.end());
    texte += Format(FMotif, valeurs);
    return;
  }
  // Room for the whole result is reserved at once, and only when the present capacity is too
  // small, so a caller can reuse one string for many calls.
  if (const qsizetype longueur = texte.size() + Longueur(entiers); longueur > texte.capacity()) texte.reserve(longueur);
  for (size_t p = 0; p < places; ++p) {
    texte += FMorceaux[p];
    const int32_t v = entiers[p];
    // Eleven characters hold the longest case, -2147483648. The digits are written from the end,
    // as the remainders come out lowest first.
    char16_t chiffres[11];
    char16_t* fin = chiffres + std::size(chiffres);
    char16_t* debut = fin;
    // In unsigned arithmetic, the lowest value too.
    uint32_t reste = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    // The body runs at least once, so that 0 yields one digit.
    do {
      *--debut = static_cast<char16_t>(u'0' + reste % 10);
      reste /= 10;
    } while (reste != 0);
    if (v < 0) *--debut = u'-';
    texte.append(reinterpret_cast<const QChar*>(debut), fin - debut);
  }
  texte += FMorceaux.back();
}

QString TMotifEntiers::Formater(std::span<const int32_t> entiers) const {
  QString texte;
  Ajouter(texte, entiers);
  return texte;
}

}  // namespace orvane
