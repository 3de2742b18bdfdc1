/*
 * Folds, strips and converts texts for searches and for file names. PlierChaine does the folding
 * that ligature expansion and accent removal build on; SupprimerAccents first tries a table of
 * Latin letters, itself filled by the general method, and falls back to that method for the whole
 * text if one character is outside it. NormaliserPourRecherche chains the Turkish, accent and case
 * steps in a fixed order, and the file names go through ligatures, ASCII and then removal. The
 * only shared state is the Latin table, constant once built.
 */
#include "foundation/text/normalisation.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/erreurs_systeme.h"

#include <array>
#include <cerrno>

namespace orvane {

OV_TEXTE_RESSOURCE(SNomFichierIncorrect, "Le texte '%s' ne donne pas de nom de fichier correct");

namespace {

struct Ligature {
  char16_t caractere;
  const char16_t* developpement;
};

// Ligatures and digraph letters with their letters.
constexpr Ligature kLigatures[] = {
    {u'\u00C6', u"AE"}, {u'\u00E6', u"ae"}, {u'\u00DF', u"ss"},      {u'\u0132', u"IJ"},      {u'\u0133', u"ij"},
    {u'\u0152', u"OE"}, {u'\u0153', u"oe"}, {u'\u01C4', u"D\u017D"}, {u'\u01C5', u"D\u017E"}, {u'\u01C6', u"d\u017E"},
    {u'\u01C7', u"LJ"}, {u'\u01C8', u"Lj"}, {u'\u01C9', u"lj"},      {u'\u01CA', u"NJ"},      {u'\u01CB', u"Nj"},
    {u'\u01CC', u"nj"}, {u'\u01F1', u"DZ"}, {u'\u01F2', u"Dz"},      {u'\u01F3', u"dz"},      {u'\u1E9E', u"SS"},
    {u'\uFB00', u"ff"}, {u'\uFB01', u"fi"}, {u'\uFB02', u"fl"},      {u'\uFB03', u"ffi"},     {u'\uFB04', u"ffl"},
    {u'\uFB05', u"st"}, {u'\uFB06', u"st"},
};

// nullptr means that the character is not a ligature; the texts returned are literals, so they
// need no release.
const char16_t* DeveloppementLigature(char16_t c) {
  for (const Ligature& l : kLigatures) {
    if (l.caractere == c) return l.developpement;
  }
  return nullptr;
}

// Accepts at least one known flag without contradictions: 0x30 (zone and composed) passes, 0x60
// (composed and decomposed) and 0x2020 (ligatures and composed) do not.
bool OptionsPliageValides(uint32_t options) {
  constexpr uint32_t connues = MAP_FOLDCZONE | MAP_PRECOMPOSED | MAP_COMPOSITE | MAP_FOLDDIGITS | MAP_EXPAND_LIGATURES;
  if (options == 0 || (options & ~connues) != 0) return false;
  if ((options & MAP_PRECOMPOSED) && (options & MAP_COMPOSITE)) return false;
  if ((options & MAP_EXPAND_LIGATURES) && (options & (MAP_PRECOMPOSED | MAP_COMPOSITE))) return false;
  return true;
}

bool EstDansZoneCompatibilite(char16_t c) { return c >= 0xF900 && c <= 0xFFEF; }

// Lower case by the simple mapping of each code point, the same everywhere.
// Qt leaves the capital I with dot unchanged (its full mapping takes two
// characters); its simple mapping is "i".
QString MinusculesInvariantes(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    // A pair is lowered as one code point, since its halves have no case of their own: U+10400
    // becomes U+10428. An unpaired surrogate falls to the last branch and is kept.
    if (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
      const char32_t point = QChar::toLower(QChar::surrogateToUcs4(texte[i], texte[i + 1]));
      resultat += QChar(QChar::highSurrogate(point));
      resultat += QChar(QChar::lowSurrogate(point));
      ++i;
    } else if (texte[i] == u'\u0130') {
      resultat += u'i';
    } else {
      resultat += texte[i].toLower();
    }
  }
  return resultat;
}

QString NomFichier(QStringView texte, bool sansEspaces) {
  // Ligatures must go first: in ASCII "œ" would become "?" and then be removed, whereas expanded
  // it survives as "oe".
  QString nom = ConvertirParEncodage(DeveloperLigatures(texte), *TEncodage::ASCII());
  if (sansEspaces) nom.replace(u' ', u'_');
  // The "?" left by the conversion is among the characters removed, so a letter without an ASCII
  // form disappears from the name.
  nom.removeIf([](QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || QStringView(u"?*,\"~/\\<>:|").contains(c);
  });
  if (nom.isEmpty() || nom == u"." || nom == u"..") throw EArgumentException(SNomFichierIncorrect, {texte.toString()});
  return nom;
}

}  // namespace

QString PlierChaine(QStringView texte, uint32_t options) {
  if (texte.isEmpty()) return QString();
  if (!OptionsPliageValides(options)) throw ExceptionErreurSysteme(SErreurInterneSysteme, EINVAL, u"FoldString");
  QString resultat;
  resultat.reserve(texte.size());
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    // Each character takes the first folding that applies and skips the others: U+FB01 is expanded
    // from the table even when MAP_FOLDCZONE is also set.
    if (options & MAP_EXPAND_LIGATURES) {
      if (const char16_t* d = DeveloppementLigature(u)) {
        resultat += QStringView(d);
        continue;
      }
    }
    if ((options & MAP_FOLDCZONE) && EstDansZoneCompatibilite(u)) {
      resultat += QString(c).normalized(QString::NormalizationForm_KC);
      continue;
    }
    // U+0663, the Arabic-Indic three, becomes "3". The loop sees one UTF-16 unit at a time, so
    // digits above U+FFFF are left as they are.
    if ((options & MAP_FOLDDIGITS) && c.digitValue() >= 0) {
      resultat += QChar(static_cast<char16_t>(u'0' + c.digitValue()));
      continue;
    }
    resultat += c;
  }
  // Composition needs the whole text, as a letter and its mark are separate units that the loop
  // sees one by one.
  if (options & MAP_PRECOMPOSED) resultat = resultat.normalized(QString::NormalizationForm_C);
  if (options & MAP_COMPOSITE) resultat = resultat.normalized(QString::NormalizationForm_D);
  return resultat;
}

QString DeveloperLigatures(QStringView texte) { return PlierChaine(texte, MAP_EXPAND_LIGATURES); }

namespace {

// "é" is split into "e" and U+0301, the mark is dropped and "e" remains. Composing again restores
// characters whose parts were not removed, such as Hangul syllables.
QString SupprimerAccentsParNormalisation(QStringView texte) {
  QString decompose = PlierChaine(texte, MAP_COMPOSITE);
  decompose.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
  return PlierChaine(decompose, MAP_PRECOMPOSED);
}

// The Latin letters (below U+0250) without their accents, one for one, as the
// normalisation gives them: their decompositions hold only marks that the
// removal drops, so a text of such letters loses its accents letter by letter.
constexpr char16_t kFinTableLatine = 0x0250;
const std::array<char16_t, kFinTableLatine>& TableLatine() {
  // Built on the first call; C++ makes other threads wait for a local static to be initialised,
  // and it is only read afterwards.
  static const std::array<char16_t, kFinTableLatine> table = [] {
    std::array<char16_t, kFinTableLatine> t{};
    for (char16_t c = 0; c < kFinTableLatine; ++c) {
      const QString sans = SupprimerAccentsParNormalisation(QStringView(&c, 1));
      // A letter that would not give one letter leaves the table (0): its texts take the general way.
      t[c] = sans.size() == 1 ? sans[0].unicode() : char16_t{0};
    }
    t[0] = 0;
    return t;
  }();
  return table;
}

}  // namespace

bool SupprimerAccentsLatins(QStringView texte, QVarLengthArray<char16_t, 64>& resultat) {
  const std::array<char16_t, kFinTableLatine>& table = TableLatine();
  // The output has one unit for each unit of input, so up to 64 units fit in the array's own
  // storage. On false it may be partly filled.
  resultat.resize(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c >= kFinTableLatine) return false;
    const char16_t sans = table[c];
    // 0 marks a letter without an entry, except at index 0, where a null character in the text
    // stands for itself.
    if (sans == 0 && c != 0) return false;
    resultat[i] = sans;
  }
  return true;
}

// The null character also gives 0, so this result alone does not tell it from a letter without an
// entry.
char16_t LettreLatineSansAccent(char16_t c) { return c < kFinTableLatine ? TableLatine()[c] : char16_t{0}; }

QString SupprimerAccents(QStringView texte) {
  QVarLengthArray<char16_t, 64> latin;
  // QChar holds a single char16_t, which allows the cast; the QString copies the units before the
  // local array goes away.
  if (SupprimerAccentsLatins(texte, latin)) return QString(reinterpret_cast<const QChar*>(latin.data()), latin.size());
  return SupprimerAccentsParNormalisation(texte);
}

// Replaces one unit by one unit, so positions in the result match those in the source.
QString NormaliserITurc(QStringView texte) {
  QString resultat = texte.toString();
  for (QChar& c : resultat) {
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  }
  return resultat;
}

QString NormaliserPourRecherche(QStringView texte, TCompareOptions options, bool turc) {
  // The Turkish step precedes lower-casing so that dotless i and "I" both end as "i"; lower-casing
  // alone would keep U+0131 distinct. Without options the text is returned unchanged, even when
  // turc is set.
  QString resultat = turc && options.toInt() != 0 ? NormaliserITurc(texte) : texte.toString();
  if (options & coIgnoreNonSpace) resultat = SupprimerAccents(resultat);
  if (options & coIgnoreCase) resultat = MinusculesInvariantes(resultat);
  return resultat;
}

QString ConvertirParEncodage(QStringView texte, const TEncodage& encodage) {
  return encodage.GetString(encodage.GetBytes(texte));
}

QString NomFichierAscii(QStringView texte) { return NomFichier(texte, false); }

QString NomFichierAsciiSansEspaces(QStringView texte) { return NomFichier(texte, true); }

}  // namespace orvane
