/*
 * Builds tables of named character references and looks entities up in them by code point or by
 * name. Each table keeps two hashes over the same entity objects, filled through AjouterEntite
 * while the constructors run: the base adds its four entities first, then a derived table adds its
 * own. A lookup by name that starts with "#" is parsed as a number and then continues as a lookup
 * by code point, so both paths meet in ChercherEntiteParCaractere. Entities compute their texts at
 * creation, which leaves their getters with nothing to do but return them.
 */
#include "foundation/text/entites_sgml.h"

#include "foundation/base/exceptions.h"

#include <iterator>

namespace orvane {

OV_TEXTE_RESSOURCE(SEntiteInconnue, "L'entité '%s' est inconnue");
OV_TEXTE_RESSOURCE(SEntiteEnDouble, "Erreur interne : l'entité '%s' (%u) est déjà dans la table");

namespace {

// The name is plain ASCII without "&" and ";", which the entity's constructor adds; case matters,
// as "prime" and "Prime" are two entries.
struct EntiteNommee {
  const char* nom;
  uint32_t caractere;
};

// HTML 4.01 beyond the four SGML ones: Latin-1 (160 to 255 in order), then
// symbols and Greek letters, then the special characters.
constexpr EntiteNommee kEntitesHtml[] = {
    // Latin-1
    {"nbsp", 160},
    {"iexcl", 161},
    {"cent", 162},
    {"pound", 163},
    {"curren", 164},
    {"yen", 165},
    {"brvbar", 166},
    {"sect", 167},
    {"uml", 168},
    {"copy", 169},
    {"ordf", 170},
    {"laquo", 171},
    {"not", 172},
    {"shy", 173},
    {"reg", 174},
    {"macr", 175},
    {"deg", 176},
    {"plusmn", 177},
    {"sup2", 178},
    {"sup3", 179},
    {"acute", 180},
    {"micro", 181},
    {"para", 182},
    {"middot", 183},
    {"cedil", 184},
    {"sup1", 185},
    {"ordm", 186},
    {"raquo", 187},
    {"frac14", 188},
    {"frac12", 189},
    {"frac34", 190},
    {"iquest", 191},
    {"Agrave", 192},
    {"Aacute", 193},
    {"Acirc", 194},
    {"Atilde", 195},
    {"Auml", 196},
    {"Aring", 197},
    {"AElig", 198},
    {"Ccedil", 199},
    {"Egrave", 200},
    {"Eacute", 201},
    {"Ecirc", 202},
    {"Euml", 203},
    {"Igrave", 204},
    {"Iacute", 205},
    {"Icirc", 206},
    {"Iuml", 207},
    {"ETH", 208},
    {"Ntilde", 209},
    {"Ograve", 210},
    {"Oacute", 211},
    {"Ocirc", 212},
    {"Otilde", 213},
    {"Ouml", 214},
    {"times", 215},
    {"Oslash", 216},
    {"Ugrave", 217},
    {"Uacute", 218},
    {"Ucirc", 219},
    {"Uuml", 220},
    {"Yacute", 221},
    {"THORN", 222},
    {"szlig", 223},
    {"agrave", 224},
    {"aacute", 225},
    {"acirc", 226},
    {"atilde", 227},
    {"auml", 228},
    {"aring", 229},
    {"aelig", 230},
    {"ccedil", 231},
    {"egrave", 232},
    {"eacute", 233},
    {"ecirc", 234},
    {"euml", 235},
    {"igrave", 236},
    {"iacute", 237},
    {"icirc", 238},
    {"iuml", 239},
    {"eth", 240},
    {"ntilde", 241},
    {"ograve", 242},
    {"oacute", 243},
    {"ocirc", 244},
    {"otilde", 245},
    {"ouml", 246},
    {"divide", 247},
    {"oslash", 248},
    {"ugrave", 249},
    {"uacute", 250},
    {"ucirc", 251},
    {"uuml", 252},
    {"yacute", 253},
    {"thorn", 254},
    {"yuml", 255},
    // Symbols: Latin extended-B, Greek
    {"fnof", 402},
    {"Alpha", 913},
    {"Beta", 914},
    {"Gamma", 915},
    {"Delta", 916},
    {"Epsilon", 917},
    {"Zeta", 918},
    {"Eta", 919},
    {"Theta", 920},
    {"Iota", 921},
    {"Kappa", 922},
    {"Lambda", 923},
    {"Mu", 924},
    {"Nu", 925},
    {"Xi", 926},
    {"Omicron", 927},
    {"Pi", 928},
    {"Rho", 929},
    {"Sigma", 931},
    {"Tau", 932},
    {"Upsilon", 933},
    {"Phi", 934},
    {"Chi", 935},
    {"Psi", 936},
    {"Omega", 937},
    {"alpha", 945},
    {"beta", 946},
    {"gamma", 947},
    {"delta", 948},
    {"epsilon", 949},
    {"zeta", 950},
    {"eta", 951},
    {"theta", 952},
    {"iota", 953},
    {"kappa", 954},
    {"lambda", 955},
    {"mu", 956},
    {"nu", 957},
    {"xi", 958},
    {"omicron", 959},
    {"pi", 960},
    {"rho", 961},
    {"sigmaf", 962},
    {"sigma", 963},
    {"tau", 964},
    {"upsilon", 965},
    {"phi", 966},
    {"chi", 967},
    {"psi", 968},
    {"omega", 969},
    {"thetasym", 977},
    {"upsih", 978},
    {"piv", 982},
    // General punctuation
    {"bull", 8226},
    {"hellip", 8230},
    {"prime", 8242},
    {"Prime", 8243},
    {"oline", 8254},
    {"frasl", 8260},
    // Letter-like symbols
    {"weierp", 8472},
    {"image", 8465},
    {"real", 8476},
    {"trade", 8482},
    {"alefsym", 8501},
    // Arrows
    {"larr", 8592},
    {"uarr", 8593},
    {"rarr", 8594},
    {"darr", 8595},
    {"harr", 8596},
    {"crarr", 8629},
    {"lArr", 8656},
    {"uArr", 8657},
    {"rArr", 8658},
    {"dArr", 8659},
    {"hArr", 8660},
    // Mathematical operators
    {"forall", 8704},
    {"part", 8706},
    {"exist", 8707},
    {"empty", 8709},
    {"nabla", 8711},
    {"isin", 8712},
    {"notin", 8713},
    {"ni", 8715},
    {"prod", 8719},
    {"sum", 8721},
    {"minus", 8722},
    {"lowast", 8727},
    {"radic", 8730},
    {"prop", 8733},
    {"infin", 8734},
    {"ang", 8736},
    {"and", 8743},
    {"or", 8744},
    {"cap", 8745},
    {"cup", 8746},
    {"int", 8747},
    {"there4", 8756},
    {"sim", 8764},
    {"cong", 8773},
    {"asymp", 8776},
    {"ne", 8800},
    {"equiv", 8801},
    {"le", 8804},
    {"ge", 8805},
    {"sub", 8834},
    {"sup", 8835},
    {"nsub", 8836},
    {"sube", 8838},
    {"supe", 8839},
    {"oplus", 8853},
    {"otimes", 8855},
    {"perp", 8869},
    {"sdot", 8901},
    // Miscellaneous technical, geometric shapes, miscellaneous symbols
    {"lceil", 8968},
    {"rceil", 8969},
    {"lfloor", 8970},
    {"rfloor", 8971},
    {"lang", 9001},
    {"rang", 9002},
    {"loz", 9674},
    {"spades", 9824},
    {"clubs", 9827},
    {"hearts", 9829},
    {"diams", 9830},
    // Special: Latin extended, spacing modifiers, general punctuation, currency
    {"OElig", 338},
    {"oelig", 339},
    {"Scaron", 352},
    {"scaron", 353},
    {"Yuml", 376},
    {"circ", 710},
    {"tilde", 732},
    {"ensp", 8194},
    {"emsp", 8195},
    {"thinsp", 8201},
    {"zwnj", 8204},
    {"zwj", 8205},
    {"lrm", 8206},
    {"rlm", 8207},
    {"ndash", 8211},
    {"mdash", 8212},
    {"lsquo", 8216},
    {"rsquo", 8217},
    {"sbquo", 8218},
    {"ldquo", 8220},
    {"rdquo", 8221},
    {"bdquo", 8222},
    {"dagger", 8224},
    {"Dagger", 8225},
    {"permil", 8240},
    {"lsaquo", 8249},
    {"rsaquo", 8250},
    {"euro", 8364},
};
// 248 here and the four that the base constructor adds make the 252 of HTML 4.01; quot, amp, lt
// and gt must stay out of this list, since AjouterEntite refuses duplicates.
static_assert(std::size(kEntitesHtml) == 248);

// Surrogates and values beyond U+10FFFF are caught before the conversion, so the text is never
// empty or ill-formed. U+1F600 gives the two units D83D DE00, while 0xD800 gives U+FFFD.
QString TexteDuPointDeCode(uint32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return QString(QChar(QChar::ReplacementCharacter));
  const char32_t point = c;
  return QString::fromUcs4(&point, 1);
}

// Gives -1 for a character that is no digit of the base. Letters are valued first and judged last:
// "a" is 10, which passes for base 16 but fails 10 < 10 for base 10.
int ValeurChiffre(QChar c, int base) {
  const char16_t u = c.unicode();
  int v = -1;
  if (u >= '0' && u <= '9')
    v = u - '0';
  else if (u >= 'a' && u <= 'f')
    v = u - 'a' + 10;
  else if (u >= 'A' && u <= 'F')
    v = u - 'A' + 10;
  return v < base ? v : -1;
}

// The number after "#": decimal, or hexadecimal after x, X, $ or 0x; false
// for anything else or for a value of 2^32 or more.
bool LireNumero(QStringView texte, uint32_t& valeur) {
  // Spaces are skipped only here, ahead of the number and its prefix; one found later has no digit
  // value and makes the whole number fail.
  qsizetype i = 0;
  while (i < texte.size() && texte[i] == u' ') ++i;
  texte = texte.sliced(i);
  int base = 10;
  // A lone "0" or a number such as "012" matches no prefix and stays decimal, because the zero
  // must be followed by x or X.
  if (texte.startsWith(u'x') || texte.startsWith(u'X') || texte.startsWith(u'$')) {
    base = 16;
    texte = texte.sliced(1);
  } else if (texte.startsWith(u"0x") || texte.startsWith(u"0X")) {
    base = 16;
    texte = texte.sliced(2);
  }
  // Reached with nothing left for "#", "# " or "#x": a prefix without digits is not taken as zero.
  if (texte.isEmpty()) return false;
  uint64_t v = 0;
  for (QChar c : texte) {
    const int chiffre = ValeurChiffre(c, base);
    if (chiffre < 0) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(chiffre);
    // Testing after each digit keeps the 64-bit sum from overflowing however long the text is: v
    // is below 2^32 before each step, so it stays below 2^36 after it. "4294967296" fails on its
    // last digit, 429496729 * 10 + 6 being one above the limit.
    if (v > 0xFFFFFFFFu) return false;
  }
  // Written only on success, so a failed parse leaves the caller's variable as it was.
  valeur = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// The numeric reference keeps the code point as given even when the text falls back to U+FFFD:
// 55296 gives "&#55296;".
TEntiteSgml::TEntiteSgml(uint32_t caractere, const QString& nom)
    : TObjetInterfacable(true),
      caractere_(caractere),
      chaine_(TexteDuPointDeCode(caractere)),
      referenceNumerique_(u"&#"_qs + QString::number(caractere) + u';') {
  // Set in the body because referenceNommee_ is declared before referenceNumerique_: in the
  // initializer list it would be built first and read a string not yet constructed. 233 with
  // "eacute" gives "&eacute;", and with an empty name "&#233;".
  referenceNommee_ = nom.isEmpty() ? referenceNumerique_ : u'&' + nom + u';';
}

// Answers for IEntiteSgml itself and leaves other identifiers to the base class.
bool TEntiteSgml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEntiteSgml>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Runs before the constructor of any derived table, so these four are already present when it adds
// its own.
TEntitesSgml::TEntitesSgml() {
  AjouterEntite(34, u"quot"_qs);
  AjouterEntite(38, u"amp"_qs);
  AjouterEntite(60, u"lt"_qs);
  AjouterEntite(62, u"gt"_qs);
}

TEntitesSgml::~TEntitesSgml() = default;

void TEntitesSgml::AjouterEntite(uint32_t caractere, const QString& nom) {
  // Both keys are checked before either hash changes, so a refused entity leaves the table as it
  // was and the two hashes keep the same entities. Nombre relies on this, as it counts the names
  // alone.
  if (parCaractere_.contains(caractere) || parNom_.contains(nom))
    throw EListError(SEntiteEnDouble, {nom, static_cast<unsigned>(caractere)});
  // One object goes into both hashes, so a search by code point and one by name give the same
  // entity.
  IPtr<IEntiteSgml> entite(Creer<TEntiteSgml>(caractere, nom));
  parCaractere_.insert(caractere, entite);
  parNom_.insert(nom, entite);
}

IPtr<IEntiteSgml> TEntitesSgml::ChercherEntiteParCaractere(uint32_t caractere) const {
  const auto it = parCaractere_.constFind(caractere);
  if (it != parCaractere_.cend()) return it.value();
  // The new entity is not stored: the table stays unchanged, Nombre too, and two searches for the
  // same absent code point give two objects.
  return IPtr<IEntiteSgml>(Creer<TEntiteSgml>(caractere, QString()));
}

bool TEntitesSgml::TryChercherEntiteParNom(QStringView nom, IPtr<IEntiteSgml>& entite) const {
  // Cleared before any test, so a false result cannot leave an entity from an earlier search in
  // the caller's variable.
  entite = nullptr;
  if (nom.startsWith(u'#')) {
    uint32_t caractere = 0;
    if (!LireNumero(nom.sliced(1), caractere)) return false;
    // A number may still give a named entity: "#233" finds eacute in the HTML table, but a new
    // unnamed entity in the XML one.
    entite = ChercherEntiteParCaractere(caractere);
    return true;
  }
  // The hash is keyed by QString, hence the copy of the view. The match is exact, so "EACUTE" is
  // not found.
  const auto it = parNom_.constFind(nom.toString());
  if (it == parNom_.cend()) return false;
  entite = it.value();
  return true;
}

IPtr<IEntiteSgml> TEntitesSgml::ChercherEntiteParNom(QStringView nom) const {
  IPtr<IEntiteSgml> entite;
  // Also raised for a malformed number such as "#12z", with the name as the caller gave it, "#"
  // included.
  if (!TryChercherEntiteParNom(nom, entite)) throw Exception(SEntiteInconnue, {nom.toString()});
  return entite;
}

// Adds to the four entities of the base, for five in all.
TEntitesXml::TEntitesXml() { AjouterEntite(39, u"apos"_qs); }

// A code point or name repeated in the list, or shared with the base four, raises EListError from
// this constructor, so no partly filled table is ever handed out.
TEntitesHtml::TEntitesHtml() {
  for (const EntiteNommee& e : kEntitesHtml) AjouterEntite(e.caractere, QString::fromLatin1(e.nom));
}

}  // namespace orvane
