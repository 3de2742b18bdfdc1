// The editing rules of the HTML source memo, on plain text: the vocabulary
// it proposes, the word under the caret and the suggestions for it, the
// completion of an opening tag, the smart Home and Backspace, the colour
// ranges of one line, the re-indentation of a whole source and its
// conversion to a C++ string expression. The memo widget only applies what
// these answer; tests, the fuzz target and the benchmark drive them alone.
//
//   const TMotsHtml& mots = TMotsHtml::Vocabulaire();
//   const TypeSuggestions s = CalculerSuggestions(u"<di", 3, mots);   // div, disabled, disc
//   const auto ligne = AppliquerSuggestion(u"<di", s.Mot, u"div"_qs); // "<div></div>", column 4
//
// Positions inside a line are UTF-16 units; a column is the count of
// characters before the caret. Pure functions; any thread.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

// The names of the HTML engine's tables, in the memo's order: block tags,
// inline tags, CSS properties, attributes, image data prefixes, then the
// value tables. Every entry is kept, duplicates and the empty bullet too,
// so the empty name of a closing tag is a known name.
class TMotsHtml {
 public:
  // The engine's vocabulary, built once.
  static const TMotsHtml& Vocabulaire();

  const QStringList& Mots() const { return FMots; }
  // Whether the name is in the list, whatever its case.
  bool Contient(QStringView nom) const;
  // The words that begin with the prefix (with case), in list order.
  QStringList CommencantPar(QStringView prefixe) const;

 private:
  TMotsHtml();
  QStringList FMots;
  QSet<QString> FMinuscules;
};

// The word around the caret: 1-based positions in the line of its first
// and last character. Debut is 0 when no delimiter precedes the word; the
// word is empty when Fin is before Debut.
struct TypeMotCourant {
  int32_t Debut = 0;
  int32_t Fin = -1;
  QString Mot;
};
// The word around the caret at that column; an empty word, Fin before
// Debut, when the line is empty or shorter than the column.
TypeMotCourant MotCourant(QStringView ligne, int32_t colonne);

// What the suggestion list does after a change of the caret's line.
enum class TypeActionSuggestions : uint8_t {
  Masquer,   // no word, or no word of the vocabulary begins with it
  Garder,    // the caret is not inside an opening tag: the list stays as it is
  Proposer,  // shows Mots, first one selected
};
struct TypeSuggestions {
  TypeActionSuggestions Action = TypeActionSuggestions::Masquer;
  TypeMotCourant Mot;
  QStringList Mots;
};
TypeSuggestions CalculerSuggestions(QStringView ligne, int32_t colonne, const TMotsHtml& mots);

// A line rewritten by an editing rule, and the caret's new column.
struct TypeLigneEditee {
  QString Ligne;
  int32_t Colonne = 0;
};
// The line with the word replaced by the suggestion; an opening tag being
// typed (a "<" before the word with no tag-ending character between, none
// after it) is completed with its closing tag. The caret goes right after
// the suggestion. Nothing when the word's bounds are empty.
std::optional<TypeLigneEditee> AppliquerSuggestion(QStringView ligne, const TypeMotCourant& mot,
                                                   const QString& suggestion);

// The count of spaces that begin the line.
int32_t EspacesEnTete(QStringView ligne);
// Home on an indented line: the column after the indentation, when the
// caret is past column 0 and elsewhere than there; nothing otherwise.
std::optional<int32_t> ColonneDebutIntelligent(QStringView ligne, int32_t colonne);
// Backspace after two spaces or more: inside the indentation, back to the
// indentation of the line above (all of it on the first line or when the
// line above is indented as much or more); after text, all the spaces but
// one. Nothing when the caret follows at most one space.
std::optional<TypeLigneEditee> RetourArriereIntelligent(QStringView ligne, const QString* ligneAuDessus,
                                                        int32_t colonne);

// The colours of the memo.
enum class TypeGenreCouleur : uint8_t {
  Balise,          // "<" to ">", and a tag's "<name " part: blue, bold
  NomAttribut,     // a space to "=" inside a tag: red, bold
  Valeur,          // a quoted value inside a tag: purple, bold
  BaliseInconnue,  // a tag name the engine does not know: red, bold, wavy-underlined
};
// One coloured range of a line, 0-based; later ranges override earlier ones.
struct TypePlageCouleur {
  int32_t Debut = 0;
  int32_t Longueur = 0;
  TypeGenreCouleur Genre = TypeGenreCouleur::Balise;
  friend bool operator==(const TypePlageCouleur&, const TypePlageCouleur&) = default;
};
// The colour ranges of one line, in the order they apply; the rest of the
// line is black and plain.
std::vector<TypePlageCouleur> ColorerLigne(QStringView ligne, const TMotsHtml& mots);

// The source one tag or text per line, without tabs or blank lines, runs of
// spaces collapsed, indented by two spaces per open tag. Lines are joined
// with "\n".
QString Reindenter(QStringView texte);

// The lines as a C++ string expression: the first one indented by two
// spaces, each next one on its own line after "+ ", a ";" at the end;
// quotes and backslashes escaped.
QString EnExpressionChaineCpp(const QStringList& lignes);

}  // namespace orvane
