// The scoring behind the smart-search field: a list of entries (texts with
// an optional object) searched for the words typed, ignoring case and
// accents. Exact matches come first, then entries holding the whole text,
// then entries holding every word (in order, or in any order with the
// deepest search); each result carries a mask of the characters matched,
// for highlighting.
//
//   TRechercheIntelligente moteur;
//   moteur.Ajouter(u"Le Mans"_qs);
//   moteur.Rechercher(u"mans le"_qs, {sdPosIndependant, 2, 8});
//   moteur.Lignes();   // the rows to show, best first
//
// Texts are compared in their normalised form N(s): upper case by the
// regional settings in force, then without diacritics. The normalised
// entries are kept in a cache, rebuilt when the number of entries or the
// regional settings change, or after Elements() gave the entries out for
// editing. Not thread-safe: one thread at a time.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace orvane {

enum TMatchType : uint8_t { mtPerfect, mtMediumPos, mtLow };

// How far a search goes past the whole text: not at all, every word in
// order, every word in any order; sdCustom shows every entry as given (the
// owner chooses them).
enum TypeSearchDepth : uint8_t { sdExactContains, sdPosDependant, sdPosIndependant, sdCustom };

struct TResultInfo {
  QVariant FObject;
  QString FString;
  int32_t FMatchLevel = 0;
  TMatchType FMatchType = mtLow;
  // One per character of the entry's normalised text: 1 where it matched.
  std::vector<uint8_t> FWordMask;
};
using TSearchResults = QList<TResultInfo>;

// Negative when the left result goes first: higher level first, then the
// texts in ordinal, case-sensitive order.
int32_t ComparerResultats(const TResultInfo& gauche, const TResultInfo& droite);

// N(s): upper case by the regional settings in force, without diacritics.
QString NormaliserRecherche(QStringView texte);
// The words of a normalised text: a run of blanks separates two words; text
// between double quotes stays one word (the quotes dropped; an unclosed
// quote runs to the end). Never an empty word.
QStringList MotsRecherche(QStringView texte);
// The text without the characters up to the blank at both ends.
QString RognerRecherche(QStringView texte);

// A run of characters to highlight in an entry's own text.
struct TPlageSurlignee {
  qsizetype Debut = 0;
  qsizetype Longueur = 0;
  bool operator==(const TPlageSurlignee&) const = default;
};
// The runs of 1 of a mask made on N(texte), placed on texte itself (a
// character whose normalised form is longer or shorter moves the others).
std::vector<TPlageSurlignee> PlagesDuMasque(QStringView texte, const std::vector<uint8_t>& masque);
// Every occurrence of every word of N(cherche) in N(texte), placed on texte.
std::vector<TPlageSurlignee> PlagesDesMots(QStringView texte, QStringView cherche);

struct TElementRecherche {
  QString Texte;
  QVariant Objet;
};

// A row to show: its text, its object and its result (-1: none).
struct TLigneRecherche {
  QString Texte;
  QVariant Objet;
  qsizetype Resultat = -1;
};

struct TParametresRecherche {
  TypeSearchDepth Profondeur = sdPosIndependant;
  int32_t MinSearchLength = 2;
  int32_t MaxResults = 8;
};

// What the list does after a search.
enum TypeIssueRecherche : uint8_t {
  irMasquer,            // text too short: hidden, rows kept
  irViderEtMasquer,     // text empty: rows cleared, hidden
  irAfficherOuMasquer,  // rows made: shown when there are any
};

class TRechercheIntelligente {
 public:
  void Vider();
  void Ajouter(const QString& texte, const QVariant& objet = {});
  // The entries for direct edits: the cache is rebuilt at the next search.
  QList<TElementRecherche>& Elements();
  const QList<TElementRecherche>& ElementsLus() const { return FElements; }

  // Runs a search of the typed text and makes the rows: the results sorted
  // (ComparerResultats), at most MaxResults of them, or with sdCustom every
  // entry in its order.
  TypeIssueRecherche Rechercher(const QString& texte, const TParametresRecherche& parametres);
  // The text last searched (trimmed, except with sdCustom).
  const QString& Texte() const { return FTexte; }
  const TSearchResults& Resultats() const { return FResultats; }
  const QList<TLigneRecherche>& Lignes() const { return FLignes; }
  // Forgets the results and the rows.
  void ViderResultats();
  // The highlighted runs of a row: from its result's mask, else from the
  // words of the text searched.
  std::vector<TPlageSurlignee> PlagesLigne(qsizetype ligne) const;
  // How many times the cache was built (for tests and benchmarks).
  uint64_t ConstructionsCache() const { return FConstructions; }

 private:
  void PreparerCache();
  // Stable: ComparerResultats, then the order found.
  void TrierResultats();
  bool PasseMots(QStringView normalise, const QStringList& mots, TypeSearchDepth profondeur,
                 TResultInfo& resultat) const;
  // The normalised text of entry i, in the cache.
  QStringView Normalise(qsizetype i) const;

  QList<TElementRecherche> FElements;
  // The normalised entries one after the other, entry i from
  // FDebutsNormalises[i] to FDebutsNormalises[i + 1].
  QString FNormalises;
  std::vector<qsizetype> FDebutsNormalises;
  // Per entry of the cache built FConstructionContient-th: 1 when it holds
  // FJointContient, the words last searched joined.
  std::vector<uint8_t> FContient;
  QString FJointContient;
  uint64_t FConstructionContient = 0;
  bool FCacheValide = false;
  uint64_t FGenerationLocale = 0;
  uint64_t FConstructions = 0;
  QString FTexte;
  TSearchResults FResultats;
  QList<TLigneRecherche> FLignes;
};

}  // namespace orvane
