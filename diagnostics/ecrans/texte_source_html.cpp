/*
 * Edits and colours HTML source by plain scans for delimiter characters, with no parser and no
 * state but the constant vocabulary. MotCourant bounds the word at the caret, CalculerSuggestions
 * looks it up, and AppliquerSuggestion replaces it using the same bounds, so both must be given
 * the same line. ColorerLigne stacks ranges pass by pass, while Reindenter first cuts a whole
 * source into tags and texts. The scans count positions from 1, but Qt's views and the colour
 * ranges count from 0, hence the many "- 1".
 */
#include "diagnostics/ecrans/texte_source_html.h"

#include "foundation/text/texte_html.h"
#include "ui/html/vocabulaire_html.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// The image formats of the engine's data addresses.
constexpr std::array<const char16_t*, 7> kFormatsImagesDonnees = {u"png", u"jpg",   u"gif",  u"tiff",
                                                                  u"bmp", u"x-wmf", u"x-emf"};

// The characters around a word.
bool EstDelimiteur(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u' ':
    case u'"':
    case u'#':
    case u'(':
    case u')':
    case u',':
    case u'/':
    case u':':
    case u';':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'{':
    case u'}': return true;
    default: return false;
  }
}

// The characters that end a tag name being typed (completion test).
bool TermineBaliseOuvrante(QChar c) {
  // Each of these is also a delimiter for EstDelimiteur, so a word from MotCourant holds none. "<"
  // is left out because AppliquerSuggestion looks for it itself.
  switch (c.unicode()) {
    case u' ':
    case u'"':
    case u'/':
    case u':':
    case u';':
    case u'>': return true;
    default: return false;
  }
}

// The characters that end a tag name (name check).
bool TermineNomBalise(QChar c) { return c == u' ' || c == u'/' || c == u'>'; }

template <size_t N>
void AjouterTable(QStringList& mots, const std::array<const char16_t*, N>& table) {
  for (const char16_t* mot : table) mots.append(QString::fromUtf16(mot));
}

// The text from 1-based position a to b.
QStringView Entre(QStringView ligne, int32_t a, int32_t b) { return ligne.mid(a - 1, b - a + 1); }

// A tag of a line, 1-based: its "<" and the ">" that closes it (or where
// the line or the next tag cuts it).
struct TypeMatch {
  int32_t Start = 0;
  int32_t Stop = 0;
};

std::vector<TypeMatch> Balises(QStringView ligne) {
  std::vector<TypeMatch> balises;
  const auto longueur = static_cast<int32_t>(ligne.size());
  bool ouverte = false;
  for (int32_t k = 1; k <= longueur; ++k) {
    const QChar c = ligne[k - 1];
    if (c == u'<') {
      if (ouverte) balises.back().Stop = k - 1;
      // Stop starts at the line's end, so an unclosed tag runs that far unless the next "<" cuts
      // it: "<a <b>" gives 1 to 3 and 4 to 6.
      balises.push_back({k, longueur});
      ouverte = true;
    } else if (c == u'>' && !balises.empty()) {
      balises.back().Stop = k;
      ouverte = false;
    }
  }
  return balises;
}

// Colours every pair (open ... close) of the line, within one tag when tags
// are given; true when one pair was coloured.
bool ColorerPaires(QStringView ligne, QChar ouvrant, QChar fermant, TypeGenreCouleur genre,
                   const std::vector<TypeMatch>* balises, std::vector<TypePlageCouleur>& plages) {
  const auto longueur = static_cast<int32_t>(ligne.size());
  // Skips the indentation, whose spaces would otherwise open a space-to-"=" pair.
  int32_t position = 1;
  while (position <= longueur && ligne[position - 1] == u' ') ++position;
  bool colore = false;
  while (position < longueur) {
    const qsizetype o = ligne.indexOf(ouvrant, position - 1);
    if (o < 0) break;
    // Searching after the opener lets both characters be the same, as for quotes.
    const qsizetype f = ligne.indexOf(fermant, o + 1);
    if (f < 0) break;
    const auto debut = static_cast<int32_t>(o) + 1;
    const auto fin = static_cast<int32_t>(f) + 1;
    const bool dedans = !balises || std::any_of(balises->begin(), balises->end(),
                                                [&](const TypeMatch& b) { return b.Start <= debut && fin <= b.Stop; });
    if (dedans) {
      plages.push_back({debut - 1, fin - debut + 1, genre});
      colore = true;
    }
    // Moves past the closing character whether or not the pair was coloured, so a closing quote is
    // not taken as the opener of the next value.
    position = fin + 1;
  }
  return colore;
}

// Control characters and white space: what a trimmed line neither begins
// nor ends with.
bool EstBlanc(QChar c) { return c.unicode() <= u' ' || c.isSpace(); }

QStringView SansBlancs(QStringView ligne) {
  qsizetype debut = 0;
  qsizetype fin = ligne.size();
  while (debut < fin && EstBlanc(ligne[debut])) ++debut;
  while (fin > debut && EstBlanc(ligne[fin - 1])) --fin;
  return ligne.mid(debut, fin - debut);
}

QString EchapperCpp(const QString& ligne) {
  QString resultat;
  resultat.reserve(ligne.size() + 2);
  for (const QChar c : ligne) {
    if (c == u'\\' || c == u'"') resultat += u'\\';
    resultat += c;
  }
  return resultat;
}

}  // namespace

TMotsHtml::TMotsHtml() {
  AjouterTable(FMots, kBalisesBlock);
  AjouterTable(FMots, kBalisesInLine);
  AjouterTable(FMots, kProprietesCSS);
  AjouterTable(FMots, kAttributsHtml);
  for (const char16_t* format : kFormatsImagesDonnees)
    FMots.append(u"data:image/"_qs + QString::fromUtf16(format) + u";base64,"_qs);
  AjouterTable(FMots, kMotsClesTextDecoration);
  AjouterTable(FMots, kMotsClesFontStyle);
  for (const TypeMotCleTaillePolice& mot : kMotsClesTaillePolice) FMots.append(QString::fromUtf16(mot.Nom));
  AjouterTable(FMots, kMotsClesFontWeight);
  AjouterTable(FMots, kMotsClesOl);
  AjouterTable(FMots, kMotsClesUl);
  AjouterTable(FMots, kMotsClesInput);
  AjouterTable(FMots, kMotsClesTextAlign);
  AjouterTable(FMots, kMotsClesVerticalAlign);
  AjouterTable(FMots, kMotsClesOverflow);
  AjouterTable(FMots, kMotsClesTextOverflow);
  AjouterTable(FMots, kMotsClesWhiteSpace);
  // Contient searches this lower-case copy; FMots keeps the original case for the prefix search
  // and the inserted text.
  for (const QString& mot : FMots) FMinuscules.insert(mot.toLower());
}

const TMotsHtml& TMotsHtml::Vocabulaire() {
  static const TMotsHtml vocabulaire;
  return vocabulaire;
}

bool TMotsHtml::Contient(QStringView nom) const { return FMinuscules.contains(nom.toString().toLower()); }

QStringList TMotsHtml::CommencantPar(QStringView prefixe) const {
  QStringList resultat;
  for (const QString& mot : FMots)
    if (mot.startsWith(prefixe)) resultat.append(mot);
  return resultat;
}

TypeMotCourant MotCourant(QStringView ligne, int32_t colonne) {
  const auto longueur = static_cast<int32_t>(ligne.size());
  if (longueur == 0 || longueur < colonne || colonne < 0) return {};
  TypeMotCourant mot;
  // Starts with the character before the caret. If that is a delimiter, Debut becomes colonne + 1
  // and Fin colonne - 1, an empty word. For "<di" at column 3 it stops on "<": Debut 2, Fin 3,
  // word "di".
  for (int32_t k = colonne; k >= 1; --k)
    if (EstDelimiteur(ligne[k - 1])) {
      mot.Debut = k + 1;
      break;
    }
  mot.Fin = longueur;
  for (int32_t k = std::max(colonne, 1); k <= longueur; ++k)
    if (EstDelimiteur(ligne[k - 1])) {
      mot.Fin = k - 1;
      break;
    }
  if (mot.Fin >= std::max(mot.Debut, 1)) mot.Mot = Entre(ligne, std::max(mot.Debut, 1), mot.Fin).toString();
  return mot;
}

TypeSuggestions CalculerSuggestions(QStringView ligne, int32_t colonne, const TMotsHtml& mots) {
  TypeSuggestions s;
  s.Mot = MotCourant(ligne, colonne);
  if (s.Mot.Mot.isEmpty()) return s;
  // Only inside an opening tag: a "<" before the caret with no ">" after it.
  const qsizetype ouvrant = ligne.left(colonne).lastIndexOf(u'<');
  // The word is not empty here, so MotCourant has already checked that colonne lies within the
  // line. Without a ">" its index is -1, below that of the "<" found.
  if (ouvrant < 0 || ligne.left(colonne).lastIndexOf(u'>') > ouvrant) {
    s.Action = TypeActionSuggestions::Garder;
    return s;
  }
  s.Mots = mots.CommencantPar(s.Mot.Mot);
  s.Action = s.Mots.isEmpty() ? TypeActionSuggestions::Masquer : TypeActionSuggestions::Proposer;
  return s;
}

std::optional<TypeLigneEditee> AppliquerSuggestion(QStringView ligne, const TypeMotCourant& mot,
                                                   const QString& suggestion) {
  if (mot.Debut < 0 || mot.Fin < mot.Debut) return std::nullopt;
  const auto longueur = static_cast<int32_t>(ligne.size());
  // s and e count the characters before the word and up to its end: for "<di" with bounds 2 and 3
  // they are 1 and 3. The clamps keep both within the line.
  const int32_t s = std::min(std::max(0, mot.Debut - 1), longueur);
  const int32_t e = std::clamp(mot.Fin, s, longueur);
  bool completer = false;
  bool fermeApres = false;
  // One ending character anywhere from the word's last character to the line's end is enough to
  // prevent the completion.
  for (int32_t k = std::max(e, 1); k <= longueur && !fermeApres; ++k) fermeApres = TermineBaliseOuvrante(ligne[k - 1]);
  if (!fermeApres)
    for (int32_t k = s; k >= 1; --k) {
      const QChar c = ligne[k - 1];
      // In "</di" the "/" is met before the "<", so a closing tag is not completed.
      if (TermineBaliseOuvrante(c)) break;
      if (c == u'<') {
        completer = true;
        break;
      }
    }
  TypeLigneEditee resultat;
  resultat.Ligne = ligne.left(s) % suggestion;
  if (completer) resultat.Ligne += u"></"_qs % suggestion % u'>';
  resultat.Ligne += ligne.mid(e);
  resultat.Colonne = s + static_cast<int32_t>(suggestion.size());
  return resultat;
}

int32_t EspacesEnTete(QStringView ligne) {
  int32_t n = 0;
  while (n < ligne.size() && ligne[n] == u' ') ++n;
  return n;
}

std::optional<int32_t> ColonneDebutIntelligent(QStringView ligne, int32_t colonne) {
  if (colonne <= 0) return std::nullopt;
  const int32_t espaces = EspacesEnTete(ligne);
  if (espaces == 0 || espaces == colonne) return std::nullopt;
  return espaces;
}

std::optional<TypeLigneEditee> RetourArriereIntelligent(QStringView ligne, const QString* ligneAuDessus,
                                                        int32_t colonne) {
  if (colonne <= 0 || colonne > ligne.size()) return std::nullopt;
  int32_t n = 0;
  while (n < colonne && ligne[colonne - 1 - n] == u' ') ++n;
  if (n <= 1) return std::nullopt;
  int32_t retires = n - 1;
  // Only spaces stand before the caret. With 6 of them and 4 on the line above, 2 go; with 6 or
  // more above, all 6 go.
  if (n == colonne) {
    retires = n;
    if (ligneAuDessus) {
      const int32_t p = EspacesEnTete(*ligneAuDessus);
      if (p < n) retires = n - p;
    }
  }
  TypeLigneEditee resultat;
  resultat.Ligne = ligne.left(colonne - retires) % ligne.mid(colonne);
  resultat.Colonne = colonne - retires;
  return resultat;
}

std::vector<TypePlageCouleur> ColorerLigne(QStringView ligne, const TMotsHtml& mots) {
  std::vector<TypePlageCouleur> plages;
  if (!ColorerPaires(ligne, u'<', u'>', TypeGenreCouleur::Balise, nullptr, plages)) return plages;
  const std::vector<TypeMatch> balises = Balises(ligne);
  // Each pass runs only if the one before coloured something, and their order decides the
  // overlaps. '<a href="x">' gets {0,12}, {2,6}, {8,3}, then {0,3}, which gives the space after
  // the name back to the tag's colour.
  if (ColorerPaires(ligne, u' ', u'=', TypeGenreCouleur::NomAttribut, &balises, plages) &&
      ColorerPaires(ligne, u'"', u'"', TypeGenreCouleur::Valeur, &balises, plages))
    ColorerPaires(ligne, u'<', u' ', TypeGenreCouleur::Balise, &balises, plages);
  for (const TypeMatch& b : balises) {
    int32_t k = b.Start + 1;
    while (k <= b.Stop && !TermineNomBalise(ligne[k - 1])) ++k;
    // No ending character follows the name inside the tag, as while it is being typed, so it is
    // not judged.
    if (k > b.Stop) continue;
    const int32_t longueurNom = k - b.Start - 1;
    // b.Start, the 1-based place of the "<", is also the 0-based index of the name's first letter:
    // an unknown "<foo>" is marked {1,3}.
    if (!mots.Contient(ligne.mid(b.Start, longueurNom)))
      plages.push_back({b.Start, longueurNom, TypeGenreCouleur::BaliseInconnue});
  }
  return plages;
}

QString Reindenter(QStringView texte) {
  QString source = texte.toString();
  source.remove(u'\t');
  // These replacements put each tag on its own line. "</" receives two breaks, since the "<" rule
  // meets it again; the empty lines are dropped below.
  source.replace(u">"_qs, u">\n"_qs);
  source.replace(u"</"_qs, u"\n</"_qs);
  source.replace(u"<"_qs, u"\n<"_qs);
  QStringList lignes;
  int32_t niveau = 0;
  qsizetype debut = 0;
  while (debut <= source.size()) {
    qsizetype fin = debut;
    while (fin < source.size() && source[fin] != u'\n' && source[fin] != u'\r') ++fin;
    const QStringView brute = SansBlancs(QStringView(source).mid(debut, fin - debut));
    debut = fin + 1;
    if (brute.isEmpty()) continue;
    QString ligne = brute.toString();
    SupprimerCaracteres(ligne, {}, false);
    int32_t retrait = niveau;
    if (ligne.size() >= 2 && ligne[0] == u'<') {
      // A closing tag lowers the level before it is placed, so it lines up with its opening tag,
      // which raises the level only for what follows. "<ul><li>a</li></ul>" gets 0, 2, 4, 2 and 0
      // spaces.
      if (ligne[1] == u'/')
        retrait = --niveau;
      else if (ligne[ligne.size() - 2] != u'/')
        ++niveau;
    }
    // Surplus closing tags can take niveau below zero; only the padding is held at zero.
    lignes.append(QString(2 * std::max(retrait, 0), u' ') + ligne);
  }
  return lignes.join(u'\n');
}

QString EnExpressionChaineCpp(const QStringList& lignes) {
  QString resultat;
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    // The QString type matters: with QStringBuilder, % gives an expression that refers to its
    // operands, and EchapperCpp's temporary ends with this statement.
    const QString morceau = u'"' % EchapperCpp(lignes[i]) % u'"';
    resultat += i == 0 ? u"  "_qs % morceau : u"\n+ "_qs % morceau;
  }
  return resultat + u';';
}

}  // namespace orvane
