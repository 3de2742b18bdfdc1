/*
 * Scores a list of entries against the typed text and turns the best of them into rows with
 * highlighted runs. Rechercher trims and normalises the text, has PreparerCache bring the
 * normalised entries up to date, then makes two passes: one for exact and whole-text matches, one
 * through PasseMots for entries holding the words apart. TrierResultats then orders the results,
 * and the rows refer to them by index. Masks count characters of the normalised text, so
 * PlagesDuMasque has to carry them back to the entry's own text before they can be shown.
 */
#include "foundation/text/recherche_intelligente.h"

#include "foundation/base/locale_courante.h"
#include "foundation/text/normalisation.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

namespace orvane {

namespace {

// Control characters such as tab and line feed count as blanks, and so do the Unicode spaces, the
// no-break space among them.
bool EstBlanc(QChar c) { return c.unicode() <= u' ' || c.isSpace(); }

constexpr int32_t kNiveauExactPropre = 100;
constexpr int32_t kNiveauExact = 99;
// A whole-text match at position p, from 0, scores 49 - p: 49 at the start, 1 at position 48. That
// stays below the two exact levels and above the word pass, whose levels are negative.
constexpr int32_t kBaseContient = 50;
// Taken off once per entry, however many of its words are out of order.
constexpr int32_t kPenaliteDesordre = 50;

// The first occurrence of mot in texte from depuis on (code units compared
// as they are); -1 when there is none.
qsizetype Trouver(QStringView texte, QStringView mot, qsizetype depuis = 0) {
  // PasseMots starts one character past the end of the last word, which may be one more than the
  // length; nothing is left to find then.
  if (depuis > texte.size()) return -1;
  const std::u16string_view t(texte.utf16(), static_cast<size_t>(texte.size()));
  const size_t p =
      t.find(std::u16string_view(mot.utf16(), static_cast<size_t>(mot.size())), static_cast<size_t>(depuis));
  return p == std::u16string_view::npos ? -1 : static_cast<qsizetype>(p);
}

// The first occurrence of the word none of whose characters is marked;
// -1 when there is none.
qsizetype OccurrenceLibre(QStringView texte, const QString& mot, const std::vector<uint8_t>& masque) {
  qsizetype p = Trouver(texte, mot);
  while (p >= 0) {
    const auto debut = masque.begin() + p;
    if (std::none_of(debut, debut + mot.size(), [](uint8_t m) { return m != 0; })) return p;
    // Moving on by one character, not by the word's length, also tries overlapping occurrences:
    // for AA in AAA with the first A marked, position 0 is refused and position 1 is taken if
    // free.
    p = Trouver(texte, mot, p + 1);
  }
  return -1;
}

void Marquer(std::vector<uint8_t>& masque, qsizetype debut, qsizetype longueur) {
  const qsizetype fin = std::min<qsizetype>(debut + longueur, static_cast<qsizetype>(masque.size()));
  for (qsizetype i = debut; i < fin; ++i) masque[static_cast<size_t>(i)] = 1;
}

// For each character of N(texte), the index of the character of texte it
// comes from; empty when N works on the text as a whole only.
std::vector<qsizetype> Correspondances(QStringView texte, qsizetype longueurNormalisee) {
  // Each character is normalised alone and its index noted once per unit produced. If ß gives SS,
  // the text aße gives ASSE and the origins 0, 1, 1, 2.
  std::vector<qsizetype> origines;
  origines.reserve(static_cast<size_t>(longueurNormalisee));
  for (qsizetype i = 0; i < texte.size();) {
    // A surrogate pair is normalised as one character, since neither half means anything alone.
    const qsizetype n = (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) ? 2 : 1;
    const qsizetype produits = NormaliserRecherche(texte.mid(i, n)).size();
    for (qsizetype k = 0; k < produits; ++k) origines.push_back(i);
    i += n;
  }
  // When the lengths differ, normalising the pieces did not give what normalising the whole gave,
  // so the indexes cannot be relied on.
  if (static_cast<qsizetype>(origines.size()) != longueurNormalisee) origines.clear();
  return origines;
}

// Runs on the normalised text (start, length) placed on texte.
std::vector<TPlageSurlignee> PlacerPlages(QStringView texte, qsizetype longueurNormalisee,
                                          const std::vector<TPlageSurlignee>& plages) {
  // Equal lengths are taken to mean that each position is unchanged, which spares normalising
  // character by character.
  if (plages.empty() || longueurNormalisee == texte.size()) return plages;
  const std::vector<qsizetype> origines = Correspondances(texte, longueurNormalisee);
  std::vector<TPlageSurlignee> placees;
  for (const TPlageSurlignee& p : plages) {
    qsizetype debut = p.Debut;
    qsizetype fin = p.Debut + p.Longueur;  // exclusive
    // Without origins the positions stay as they are and are only clipped to the text below. With
    // them, for aße as ASSE, the run SE (start 2, length 2) becomes start 1, end 3. A run must not
    // be empty, as its last character is looked up.
    if (!origines.empty()) {
      debut = origines[static_cast<size_t>(p.Debut)];
      const qsizetype dernier = origines[static_cast<size_t>(fin - 1)];
      // The end goes past a low surrogate and any combining marks, so that a highlight does not
      // split a letter from its accent.
      fin = dernier + 1;
      while (fin < texte.size() && (texte[fin].isLowSurrogate() || texte[fin].isMark())) ++fin;
    }
    debut = std::min(debut, texte.size());
    fin = std::min(fin, texte.size());
    if (fin > debut) placees.push_back({debut, fin - debut});
  }
  return placees;
}

}  // namespace

// TrierResultats applies this same order to its own keys without calling this function: a change
// to one must be made in the other.
int32_t ComparerResultats(const TResultInfo& gauche, const TResultInfo& droite) {
  if (droite.FMatchLevel != gauche.FMatchLevel) return droite.FMatchLevel > gauche.FMatchLevel ? 1 : -1;
  return QString::compare(gauche.FString, droite.FString, Qt::CaseSensitive);
}

namespace {

// N(texte) by the locale given; a Latin text loses its accents in place.
QString Normaliser(const QString& texte, const QLocale& locale) {
  // Capitals come first, so both accent removers receive upper-case text.
  QString majuscules = locale.toUpper(texte);
  QVarLengthArray<char16_t, 64> latin;
  if (!SupprimerAccentsLatins(majuscules, latin)) return SupprimerAccents(majuscules);
  // The copy does not resize majuscules, so latin must not hold more units than it.
  std::copy(latin.begin(), latin.end(), reinterpret_cast<char16_t*>(majuscules.data()));
  return majuscules;
}

bool EstAscii(const QString& texte) {
  return std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Appends the ASCII text upper-cased.
void AjouterMajusculesAscii(QString& vers, const QString& texte) {
  const qsizetype debut = vers.size();
  vers.resize(debut + texte.size());
  // Only a to z change; digits, blanks and punctuation are kept, so the length appended is that of
  // the text.
  std::transform(texte.begin(), texte.end(), vers.begin() + debut, [](QChar c) {
    return c >= u'a' && c <= u'z' ? QChar(static_cast<char16_t>(c.unicode() - (u'a' - u'A'))) : c;
  });
}

}  // namespace

// Uses the default locale at the time of the call, as PreparerCache does for the entries; typed
// text and entries would not compare if the two differed.
QString NormaliserRecherche(QStringView texte) { return Normaliser(texte.toString(), QLocale()); }

// Quotes only switch the splitting off and on, they do not end a word: A"B C"D gives the single
// word AB CD.
QStringList MotsRecherche(QStringView texte) {
  QStringList mots;
  QString mot;
  bool guillemets = false;
  for (QChar c : texte) {
    if (c == u'"') {
      guillemets = !guillemets;
    } else if (!guillemets && EstBlanc(c)) {
      // The exchange hands the word over and leaves mot empty, so the next blanks of a run add
      // nothing.
      if (!mot.isEmpty()) mots.append(std::exchange(mot, QString()));
    } else {
      mot.append(c);
    }
  }
  if (!mot.isEmpty()) mots.append(mot);
  return mots;
}

QString RognerRecherche(QStringView texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && EstBlanc(texte[debut])) ++debut;
  while (fin > debut && EstBlanc(texte[fin - 1])) --fin;
  return texte.mid(debut, fin - debut).toString();
}

// The size of the mask is taken as the length of N(texte), so the mask must cover the whole
// normalised text, zeros included.
std::vector<TPlageSurlignee> PlagesDuMasque(QStringView texte, const std::vector<uint8_t>& masque) {
  std::vector<TPlageSurlignee> plages;
  for (size_t i = 0; i < masque.size();) {
    if (masque[i] == 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < masque.size() && masque[j] != 0) ++j;
    plages.push_back({static_cast<qsizetype>(i), static_cast<qsizetype>(j - i)});
    i = j;
  }
  return PlacerPlages(texte, static_cast<qsizetype>(masque.size()), plages);
}

std::vector<TPlageSurlignee> PlagesDesMots(QStringView texte, QStringView cherche) {
  const QString normalise = NormaliserRecherche(texte);
  std::vector<uint8_t> masque(static_cast<size_t>(normalise.size()), 0);
  for (const QString& mot : MotsRecherche(NormaliserRecherche(cherche))) {
    // Overlapping occurrences are marked too: AA in AAA marks all three characters. The loop ends
    // because MotsRecherche gives no empty word.
    for (qsizetype p = normalise.indexOf(mot); p >= 0; p = normalise.indexOf(mot, p + 1))
      Marquer(masque, p, mot.size());
  }
  return PlagesDuMasque(texte, masque);
}

// Results and rows stay as they were until ViderResultats or a later search replaces them.
void TRechercheIntelligente::Vider() {
  FElements.clear();
  FCacheValide = false;
}

// The cache flag is left alone: PreparerCache notices the added entry by the count.
void TRechercheIntelligente::Ajouter(const QString& texte, const QVariant& objet) { FElements.append({texte, objet}); }

QList<TElementRecherche>& TRechercheIntelligente::Elements() {
  // The flag falls when the reference is handed out, not when it is used. To edit an entry after a
  // later search, call this again, or a text changed without changing the count goes unnoticed.
  FCacheValide = false;
  return FElements;
}

void TRechercheIntelligente::PreparerCache() {
  const uint64_t generation = GenerationLocaleCourante();
  if (FCacheValide && FDebutsNormalises.size() == static_cast<size_t>(FElements.size()) + 1 && !FElements.isEmpty() &&
      FGenerationLocale == generation) {
    return;
  }
  qsizetype taille = 0;
  for (const TElementRecherche& e : FElements) taille += e.Texte.size();
  FNormalises.clear();
  FNormalises.reserve(taille);
  FDebutsNormalises.clear();
  FDebutsNormalises.reserve(static_cast<size_t>(FElements.size()) + 1);
  const QLocale locale;
  // Where the locale upper-cases the ASCII letters as plain ASCII, an ASCII
  // entry needs neither the locale nor the accent table.
  const QString minuscules = u"abcdefghijklmnopqrstuvwxyz"_qs;
  const bool asciiSimple = locale.toUpper(minuscules) == minuscules.toUpper();
  for (const TElementRecherche& e : FElements) {
    FDebutsNormalises.push_back(FNormalises.size());
    if (asciiSimple && EstAscii(e.Texte)) {
      AjouterMajusculesAscii(FNormalises, e.Texte);
    } else {
      FNormalises += Normaliser(e.Texte, locale);
    }
  }
  // A closing bound, so that the last entry needs no special case: LE MANS followed by ETE gives
  // the bounds 0, 7, 10.
  FDebutsNormalises.push_back(FNormalises.size());
  FCacheValide = true;
  FGenerationLocale = generation;
  // This number also dates FContient: after a rebuild the marks of the previous search no longer
  // apply.
  ++FConstructions;
}

// A view into FNormalises, valid only until the cache is rebuilt.
QStringView TRechercheIntelligente::Normalise(qsizetype i) const {
  const qsizetype debut = FDebutsNormalises[static_cast<size_t>(i)];
  return QStringView(FNormalises).sliced(debut, FDebutsNormalises[static_cast<size_t>(i) + 1] - debut);
}

void TRechercheIntelligente::ViderResultats() {
  FResultats.clear();
  FLignes.clear();
}

// Needs at least one word, and writes to resultat only on success. In LE GRAND MANS, the words LE,
// MANS are found at 0 and 9 and score -(1 + 10) = -11; typed as MANS, LE they take the same places
// out of order and score -61.
bool TRechercheIntelligente::PasseMots(QStringView s, const QStringList& mots, TypeSearchDepth profondeur,
                                       TResultInfo& resultat) const {
  // Most entries lack the first word: they fail before the mask is made.
  const qsizetype premier = Trouver(s, mots.front());
  if (premier < 0) return false;
  std::vector<uint8_t> masque(static_cast<size_t>(s.size()), 0);
  int64_t somme = 0;
  bool desordre = false;
  qsizetype suivant = 0;
  for (qsizetype k = 0; k < mots.size(); ++k) {
    const QString& mot = mots[k];
    // Once one word is out of order, the later ones are no longer sought after the previous word
    // but anywhere still free.
    qsizetype p = k == 0 ? premier : desordre ? -1 : Trouver(s, mot, suivant);
    if (p < 0) {
      if (k == 0 || profondeur == sdPosDependant) return false;
      // Marked characters cannot serve twice: LE LE does not match LE MANS, which holds LE once.
      p = OccurrenceLibre(s, mot, masque);
      if (p < 0) return false;
      desordre = true;
    }
    Marquer(masque, p, mot.size());
    somme += p + 1;
    // The extra 1 asks for a character between two words in order. In LEMANS, MANS directly after
    // LE is therefore found only by the any-order search.
    suivant = p + mot.size() + 1;
  }
  resultat.FMatchType = mtLow;
  const int64_t niveau = -somme - (desordre ? kPenaliteDesordre : 0);
  resultat.FMatchLevel = static_cast<int32_t>(std::max<int64_t>(niveau, INT32_MIN));
  resultat.FWordMask = std::move(masque);
  return true;
}

TypeIssueRecherche TRechercheIntelligente::Rechercher(const QString& texte, const TParametresRecherche& parametres) {
  // Here the text is neither trimmed nor measured, MaxResults does not apply, and the -1 tells
  // PlagesLigne that no mask exists.
  if (parametres.Profondeur == sdCustom) {
    FTexte = texte;
    FResultats.clear();
    FLignes.clear();
    for (const TElementRecherche& e : FElements) FLignes.append({e.Texte, e.Objet, -1});
    return irAfficherOuMasquer;
  }
  const QString t = RognerRecherche(texte);
  if (t.isEmpty()) {
    FLignes.clear();
    return irViderEtMasquer;
  }
  // The length is that of the trimmed text, and leaving here keeps the previous text, results and
  // rows.
  if (t.size() < parametres.MinSearchLength) return irMasquer;

  FTexte = t;
  FResultats.clear();
  PreparerCache();
  const QString nt = NormaliserRecherche(t);
  const QStringList mots = MotsRecherche(nt);
  // joint differs from nt by its quotes and runs of blanks: LE followed by three blanks and MANS
  // becomes LE MANS. Equality is tested on nt, containment on joint.
  const QString joint = mots.join(u' ');
  // Per entry: 1 once a result, 2 when it lacks the one word typed (the
  // word pass cannot take it either).
  std::vector<uint8_t> marques(static_cast<size_t>(FElements.size()), 0);
  const bool unMot = mots.size() == 1;
  // An entry lacking the text joined last time lacks any text holding it
  // (typing on): only the others are searched for it.
  const bool restreint = !joint.isEmpty() && FConstructionContient == FConstructions &&
                         FContient.size() == static_cast<size_t>(FElements.size()) && !FJointContient.isEmpty() &&
                         joint.contains(FJointContient);
  // An entry skipped by the narrowed search keeps its 0, which is right: lacking the shorter text,
  // it lacks the longer one.
  std::vector<uint8_t> contient(joint.isEmpty() ? 0 : static_cast<size_t>(FElements.size()), 0);

  for (qsizetype i = 0; i < FElements.size(); ++i) {
    const QStringView s = Normalise(i);
    TMatchType type = mtPerfect;
    int32_t niveau = 0;
    qsizetype p = -1;
    if (!joint.isEmpty() && (!restreint || FContient[static_cast<size_t>(i)] != 0)) {
      p = Trouver(s, joint);
      contient[static_cast<size_t>(i)] = p >= 0;
    }
    if (s == nt) {
      // The top level goes to an entry already written in its normalised form: typing le mans
      // gives 100 to LE MANS and 99 to Le Mans.
      niveau = FElements[i].Texte == nt ? kNiveauExactPropre : kNiveauExact;
    } else if (!joint.isEmpty()) {
      if (p < 0) {
        if (unMot) marques[static_cast<size_t>(i)] = 2;
        continue;
      }
      type = mtMediumPos;
      niveau = kBaseContient - static_cast<int32_t>(std::min<qsizetype>(p + 1, kBaseContient));
    }
    // A match at position 49 or beyond scores 0 and stays unmarked, which leaves it to the word
    // pass: a single word found at 60 scores -61 there.
    if (niveau <= 0) continue;
    TResultInfo& r = FResultats.emplace_back();
    r.FMatchType = type;
    r.FMatchLevel = niveau;
    if (type == mtPerfect) {
      r.FWordMask.assign(static_cast<size_t>(s.size()), 1);
    } else {
      r.FWordMask.assign(static_cast<size_t>(s.size()), 0);
      Marquer(r.FWordMask, p, joint.size());
    }
    r.FObject = FElements[i].Objet;
    r.FString = FElements[i].Texte;
    marques[static_cast<size_t>(i)] = 1;
  }

  FContient = std::move(contient);
  FJointContient = joint;
  FConstructionContient = FConstructions;

  // Word levels are negative and those above positive, so once MaxResults is reached the word pass
  // could not change the rows.
  if (FResultats.size() < parametres.MaxResults && parametres.Profondeur != sdExactContains && !mots.isEmpty()) {
    for (qsizetype i = 0; i < FElements.size(); ++i) {
      if (marques[static_cast<size_t>(i)] != 0) continue;
      TResultInfo r;
      if (!PasseMots(Normalise(i), mots, parametres.Profondeur, r)) continue;
      r.FObject = FElements[i].Objet;
      r.FString = FElements[i].Texte;
      FResultats.append(std::move(r));
    }
  }

  // Must come before the rows are made, since each row keeps the index of its result in sorted
  // order.
  TrierResultats();

  FLignes.clear();
  bool exactVu = false;
  for (qsizetype i = 0; i < FResultats.size(); ++i) {
    const TResultInfo& r = FResultats[i];
    if (FLignes.size() < parametres.MaxResults) FLignes.append({r.FString, r.FObject, i});
    if (r.FString == t) exactVu = true;
    if (FLignes.size() >= parametres.MaxResults && exactVu) break;
  }
  return irAfficherOuMasquer;
}

void TRechercheIntelligente::TrierResultats() {
  // The places are sorted, then each result moved once. The first four
  // UTF-16 units of each text, packed high first and zero past its end,
  // order two texts as the full comparison does wherever they differ; only
  // equal prefixes compare the texts. Equal results keep the order found.
  struct TCle {
    int32_t Niveau;
    uint64_t Prefixe;
    qsizetype Place;
  };
  const TSearchResults& trouves = FResultats;
  std::vector<TCle> cles;
  cles.reserve(static_cast<size_t>(trouves.size()));
  for (qsizetype i = 0; i < trouves.size(); ++i) {
    const QString& t = trouves[i].FString;
    uint64_t prefixe = 0;
    // Ab packs as 0041 0062 0000 0000 and Abc as 0041 0062 0063 0000, so the shorter text goes
    // first.
    for (qsizetype k = 0; k < 4; ++k) prefixe = (prefixe << 16) | (k < t.size() ? t[k].unicode() : 0u);
    cles.push_back({trouves[i].FMatchLevel, prefixe, i});
  }
  const auto avant = [&trouves](const TCle& a, const TCle& b) {
    if (a.Niveau != b.Niveau) return a.Niveau > b.Niveau;
    if (a.Prefixe != b.Prefixe) return a.Prefixe < b.Prefixe;
    const int32_t c = QString::compare(trouves[a.Place].FString, trouves[b.Place].FString, Qt::CaseSensitive);
    // The place settles ties, which makes the order total and lets std::sort keep equal results in
    // the order found.
    return c != 0 ? c < 0 : a.Place < b.Place;
  };
  if (std::is_sorted(cles.begin(), cles.end(), avant)) return;
  std::sort(cles.begin(), cles.end(), avant);
  TSearchResults tries;
  tries.reserve(trouves.size());
  // Each place occurs once in cles, so no result is read after being moved from; the comparisons,
  // which read the texts, are over by now.
  for (const TCle& cle : cles) tries.append(std::move(FResultats[cle.Place]));
  FResultats = std::move(tries);
}

std::vector<TPlageSurlignee> TRechercheIntelligente::PlagesLigne(qsizetype ligne) const {
  if (ligne < 0 || ligne >= FLignes.size()) return {};
  const TLigneRecherche& l = FLignes[ligne];
  if (l.Resultat >= 0 && l.Resultat < FResultats.size())
    return PlagesDuMasque(l.Texte, FResultats[l.Resultat].FWordMask);
  // Rows without a result, as sdCustom makes them, are highlighted wherever a word of the text
  // searched occurs.
  return PlagesDesMots(l.Texte, FTexte);
}

}  // namespace orvane
