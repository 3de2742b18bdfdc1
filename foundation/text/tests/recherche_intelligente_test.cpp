/*
 * Checks a search engine that ranks entries against a typed text. Entries and typed text are
 * normalised, the entries into a cache; a search then looks for the whole text and, depending on
 * the depth, for its separate words. It yields sorted results with a level and a mask of matched
 * characters, and display rows that point back to them and supply the ranges to highlight. Several
 * tests compare the engine with a simpler reference, such as a stable sort or a new engine, to
 * show that its shortcuts do not change what is found.
 */
#include "foundation/text/recherche_intelligente.h"

#include "foundation/base/locale_courante.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace orvane {
namespace {

// Writes the mask as one digit per character, so a failed comparison can be read against the
// normalised entry.
QString Masque(const std::vector<uint8_t>& masque) {
  QString texte;
  for (uint8_t m : masque) texte.append(m != 0 ? u'1' : u'0');
  return texte;
}

struct Attendu {
  QString texte;
  TMatchType type;
  int32_t niveau;
  QString masque;
};

// Entries shown normalised in the comments.
const QStringList kEntrees = {
    u"Élève"_qs,           // ELEVE
    u"ELEVE"_qs,           // ELEVE
    u"Le Mans"_qs,         // LE MANS
    u"Stade Le Mans"_qs,   // STADE LE MANS
    u"Le Grand Mans"_qs,   // LE GRAND MANS
    u"Mans le"_qs,         // MANS LE
    u"an"_qs,              // AN
    u"Anan"_qs,            // ANAN
    u"élevé au grain"_qs,  // ELEVE AU GRAIN
};

// Each entry carries its own index as its object, which lets a test trace a result back to its
// entry.
TRechercheIntelligente MoteurEssai() {
  TRechercheIntelligente moteur;
  for (qsizetype i = 0; i < kEntrees.size(); ++i) moteur.Ajouter(kEntrees[i], QVariant::fromValue(i));
  return moteur;
}

TEST(RechercheIntelligente, ResultatsOrdonnes) {
  struct Cas {
    const char* nom;
    QString tape;
    TypeSearchDepth profondeur;
    std::vector<Attendu> attendus;
  };
  // An entry holding the whole text at index p scores 49 - p: LE MANS starts at 6 in STADE LE
  // MANS, hence 43. The word matches in order fit -2 minus the sum of the word positions: 0 and 9
  // in LE GRAND MANS give -11. Those in another order fit -52 minus that sum: 5 and 0 in MANS LE
  // give -57. An equal text scores 99, or 100 when the entry is already in normalised form.
  const std::vector<Cas> cas = {
      {"accents et casse: l'entree deja normalisee d'abord",
       u"eleve"_qs,
       sdPosIndependant,
       {{u"ELEVE"_qs, mtPerfect, 100, u"11111"_qs},
        {u"Élève"_qs, mtPerfect, 99, u"11111"_qs},
        {u"élevé au grain"_qs, mtMediumPos, 49, u"11111000000000"_qs}}},
      {"texte tape en capitales accentuees",
       u"  ÉLÈVE "_qs,
       sdExactContains,
       {{u"ELEVE"_qs, mtPerfect, 100, u"11111"_qs},
        {u"Élève"_qs, mtPerfect, 99, u"11111"_qs},
        {u"élevé au grain"_qs, mtMediumPos, 49, u"11111000000000"_qs}}},
      {"mots dans l'ordre ou non",
       u"le mans"_qs,
       sdPosIndependant,
       {{u"Le Mans"_qs, mtPerfect, 99, u"1111111"_qs},
        {u"Stade Le Mans"_qs, mtMediumPos, 43, u"0000001111111"_qs},
        {u"Le Grand Mans"_qs, mtLow, -11, u"1100000001111"_qs},
        {u"Mans le"_qs, mtLow, -57, u"1111011"_qs}}},
      {"dans l'ordre seulement",
       u"le mans"_qs,
       sdPosDependant,
       {{u"Le Mans"_qs, mtPerfect, 99, u"1111111"_qs},
        {u"Stade Le Mans"_qs, mtMediumPos, 43, u"0000001111111"_qs},
        {u"Le Grand Mans"_qs, mtLow, -11, u"1100000001111"_qs}}},
      {"texte entier seulement",
       u"le mans"_qs,
       sdExactContains,
       {{u"Le Mans"_qs, mtPerfect, 99, u"1111111"_qs}, {u"Stade Le Mans"_qs, mtMediumPos, 43, u"0000001111111"_qs}}},
      {"ordre inverse: dans l'ordre, rien que l'egalite",
       u"mans le"_qs,
       sdPosDependant,
       {{u"Mans le"_qs, mtPerfect, 99, u"1111111"_qs}}},
      {"ordre inverse: dans le desordre, sous les niveaux dans l'ordre",
       u"mans le"_qs,
       sdPosIndependant,
       {{u"Mans le"_qs, mtPerfect, 99, u"1111111"_qs},
        {u"Le Mans"_qs, mtLow, -55, u"1101111"_qs},
        {u"Le Grand Mans"_qs, mtLow, -61, u"1100000001111"_qs},
        {u"Stade Le Mans"_qs, mtLow, -67, u"0000001101111"_qs}}},
      {"un mot tape deux fois ne reprend aucun caractere",
       u"an an"_qs,
       sdPosIndependant,
       {{u"Le Grand Mans"_qs, mtLow, -17, u"0000011000110"_qs}, {u"Anan"_qs, mtLow, -54, u"1111"_qs}}},
      {"mots entre guillemets: un seul mot",
       u"\"le mans\""_qs,
       sdPosIndependant,
       {{u"Le Mans"_qs, mtMediumPos, 49, u"1111111"_qs}, {u"Stade Le Mans"_qs, mtMediumPos, 43, u"0000001111111"_qs}}},
      {"deux blancs entre les mots: plus une egalite",
       u"le  mans"_qs,
       sdExactContains,
       {{u"Le Mans"_qs, mtMediumPos, 49, u"1111111"_qs}, {u"Stade Le Mans"_qs, mtMediumPos, 43, u"0000001111111"_qs}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRechercheIntelligente moteur = MoteurEssai();
    // The limits are a minimum of 2 typed characters and a maximum of 8 rows. No case expects more
    // than four results, so none is cut and there must be as many rows as results.
    EXPECT_EQ(moteur.Rechercher(c.tape, {c.profondeur, 2, 8}), irAfficherOuMasquer);
    const TSearchResults& r = moteur.Resultats();
    // The counts are asserted first because the loop below indexes the results and the rows by the
    // expected position.
    ASSERT_EQ(r.size(), static_cast<qsizetype>(c.attendus.size()));
    ASSERT_EQ(moteur.Lignes().size(), r.size());
    for (size_t i = 0; i < c.attendus.size(); ++i) {
      const TResultInfo& res = r[static_cast<qsizetype>(i)];
      EXPECT_EQ(res.FString, c.attendus[i].texte) << i;
      EXPECT_EQ(res.FMatchType, c.attendus[i].type) << i;
      EXPECT_EQ(res.FMatchLevel, c.attendus[i].niveau) << i;
      EXPECT_EQ(Masque(res.FWordMask), c.attendus[i].masque) << i;
      EXPECT_EQ(kEntrees.at(res.FObject.value<qsizetype>()), res.FString) << "objet de l'entree";
      EXPECT_EQ(moteur.Lignes()[static_cast<qsizetype>(i)].Texte, res.FString);
      // A row stores the index of its result; the two lists run in parallel here.
      EXPECT_EQ(moteur.Lignes()[static_cast<qsizetype>(i)].Resultat, static_cast<qsizetype>(i));
    }
  }
}

TEST(RechercheIntelligente, NiveauxEgauxParOrdreOrdinal) {
  TRechercheIntelligente moteur;
  // All four hold the text at index 0 and so reach the same level, which leaves the order to the
  // texts. The comparison is by code unit: R comes before r, and the two equal entries both stay.
  for (const QString& e : {u"rue b"_qs, u"rue a"_qs, u"Rue a"_qs, u"rue a"_qs}) moteur.Ajouter(e);
  moteur.Rechercher(u"ru"_qs, {sdPosIndependant, 2, 8});
  QStringList ordre;
  for (const TResultInfo& r : moteur.Resultats()) {
    EXPECT_EQ(r.FMatchLevel, 49);
    ordre.append(r.FString);
  }
  EXPECT_EQ(ordre, (QStringList{u"Rue a"_qs, u"rue a"_qs, u"rue a"_qs, u"rue b"_qs}));
}

// Equal results keep the order of their entries, in the whole-text pass
// and in the words pass.
TEST(RechercheIntelligente, NiveauxEtTextesEgauxDansLOrdreDesEntrees) {
  TRechercheIntelligente moteur;
  const QStringList entrees = {u"rue b"_qs, u"rue a"_qs, u"b rue"_qs, u"rue a"_qs, u"b rue"_qs, u"rue a"_qs};
  for (qsizetype i = 0; i < entrees.size(); ++i) moteur.Ajouter(entrees[i], static_cast<int>(i));
  struct Cas {
    QString texte;
    std::vector<int> objets;
  };
  // For "ru", the entries beginning with it score 49 and come by text, so 1, 3 and 5 stand before
  // 0; "b rue" holds it at index 2 and follows. For "b ru", entries 2 and 4 hold the whole text,
  // while 0 has only the two words in another order.
  const std::vector<Cas> table = {
      {u"ru"_qs, {1, 3, 5, 0, 2, 4}},
      {u"b ru"_qs, {2, 4, 0}},
  };
  for (const Cas& c : table) {
    moteur.Rechercher(c.texte, {sdPosIndependant, 2, 8});
    std::vector<int> objets;
    for (const TResultInfo& r : moteur.Resultats()) objets.push_back(r.FObject.toInt());
    EXPECT_EQ(objets, c.objets) << c.texte.toStdString();
  }
}

// Texts sharing their first characters, ending early, past U+7FFF, with
// surrogates or a NUL: the results in the order of a stable sort by
// ComparerResultats of the results in the order found.
TEST(RechercheIntelligente, OrdreDesResultatsCommeLaComparaison) {
  const QStringList entrees = {
      u"Qabce"_qs,  u"Qabc"_qs, u"qB"_qs,           u"Qabcd"_qs, u"Q\uFFFFz"_qs, u"Qab"_qs,     u"Q\u00E9t\u00E9"_qs,
      u"Qabc\0"_qs, u"Qa"_qs,   u"Q\U0001F600x"_qs, u"Qb"_qs,    u"Qabcd"_qs,    u"Q\u8000"_qs, u"Q"_qs,
      u"Qabce"_qs,  u"q"_qs,    u"Q\u7FFF"_qs,      u"qb"_qs,    u"Qabc"_qs,     u"x Q"_qs,     u"Qa"_qs};
  TRechercheIntelligente moteur;
  for (qsizetype i = 0; i < entrees.size(); ++i) moteur.Ajouter(entrees[i], static_cast<int>(i));
  for (const QString& texte : {u"q"_qs, u"qa"_qs, u"x q"_qs}) {
    // The minimum is 1 because "q" is a single character, and 100 rows are more than the 21
    // entries, so no limit affects the results.
    moteur.Rechercher(texte, {sdPosIndependant, 1, 100});
    TSearchResults attendus = moteur.Resultats();
    // Sorting by the index stored as object restores the order of the entries, so the stable sort
    // that follows leaves ties in that order.
    std::sort(attendus.begin(), attendus.end(),
              [](const TResultInfo& a, const TResultInfo& b) { return a.FObject.toInt() < b.FObject.toInt(); });
    std::stable_sort(attendus.begin(), attendus.end(),
                     [](const TResultInfo& a, const TResultInfo& b) { return ComparerResultats(a, b) < 0; });
    std::vector<int> objets;
    std::vector<int> objetsAttendus;
    for (const TResultInfo& r : moteur.Resultats()) objets.push_back(r.FObject.toInt());
    for (const TResultInfo& r : attendus) objetsAttendus.push_back(r.FObject.toInt());
    EXPECT_EQ(objets, objetsAttendus) << texte.toStdString();
    // With fewer than two results the comparison of orders would prove nothing. "x q" just reaches
    // two: one entry holds it whole and another holds both its words.
    EXPECT_GE(objets.size(), 2u) << texte.toStdString();
  }
}

// Texts typed on, back and anew, with blanks and quotes, over entries that
// change in between: one engine kept across the searches finds what a new
// engine finds for each text alone.
TEST(RechercheIntelligente, RecherchesSuccessivesCommeSeules) {
  std::mt19937 alea(11);
  // The alphabet is tiny so that random texts often match, and it includes a blank, a quote and an
  // accented letter to reach the splitting into words and the normalisation.
  const QString lettres = u"abAB \u00e9\"e"_qs;
  // Draws a text of 0 to maximum - 1 characters. The maximum must be above 0, since it is used as
  // a divisor.
  const auto tirer = [&](int32_t maximum) {
    QString t;
    for (uint32_t k = alea() % static_cast<uint32_t>(maximum); k > 0; --k)
      t.append(lettres[static_cast<qsizetype>(alea() % static_cast<uint32_t>(lettres.size()))]);
    return t;
  };
  QStringList entrees;
  for (int i = 0; i < 300; ++i) entrees.append(tirer(9));
  // Fixed entries make sure that a double blank, capitals and a quoted pair of words occur,
  // whatever the random draws give.
  entrees.append({u"ab"_qs, u"a  b"_qs, u"A B"_qs, u"\"a b\""_qs});
  TRechercheIntelligente suivi;
  for (qsizetype i = 0; i < entrees.size(); ++i) suivi.Ajouter(entrees[i], static_cast<int>(i));
  QString texte;
  for (int saisie = 0; saisie < 400; ++saisie) {
    // Of ten gestures on average, six type a character, two delete the last one, one starts a new
    // text and one changes the entries.
    const uint32_t geste = alea() % 10;
    if (geste < 6) {
      texte.append(lettres[static_cast<qsizetype>(alea() % static_cast<uint32_t>(lettres.size()))]);
    } else if (geste < 8) {
      texte.chop(1);
    } else if (geste == 8) {
      texte = tirer(5);
    } else {
      // The entries change: one added, or one edited in place to hold the
      // text typed so far.
      if (alea() % 2 == 0) {
        entrees.append(tirer(9));
        // The list and the engine must change together: the list is what the comparison engine is
        // filled from, and the object must stay equal to the index.
        suivi.Ajouter(entrees.back(), static_cast<int>(entrees.size() - 1));
      } else {
        const auto k = static_cast<qsizetype>(alea() % static_cast<uint32_t>(entrees.size()));
        entrees[k] = tirer(3) + texte + u"b"_qs;
        // The edit keeps the number of entries unchanged, so an engine that watched only the count
        // would go on searching the old text.
        suivi.Elements()[k].Texte = entrees[k];
      }
    }
    // Filled anew at each step, this engine has no earlier search to reuse, so its answer depends
    // only on the current entries and text.
    TRechercheIntelligente seul;
    for (qsizetype i = 0; i < entrees.size(); ++i) seul.Ajouter(entrees[i], static_cast<int>(i));
    // The depth may change from one search to the next, so results kept from a search by whole
    // text must not be taken for those of a search by words.
    const TParametresRecherche parametres{alea() % 2 == 0 ? sdPosIndependant : sdExactContains, 1, 50};
    const TypeIssueRecherche issue = suivi.Rechercher(texte, parametres);
    // With a minimum of 1, a trimmed text is either empty or long enough. After an empty one there
    // is nothing to compare, since the new engine has no earlier results to keep.
    ASSERT_EQ(issue, seul.Rechercher(texte, parametres)) << texte.toStdString();
    // An empty text keeps the former results.
    if (issue != irAfficherOuMasquer) continue;
    ASSERT_EQ(suivi.Resultats().size(), seul.Resultats().size()) << texte.toStdString();
    for (qsizetype r = 0; r < seul.Resultats().size(); ++r) {
      const TResultInfo& a = suivi.Resultats()[r];
      const TResultInfo& b = seul.Resultats()[r];
      ASSERT_EQ(a.FObject, b.FObject) << texte.toStdString() << " " << r;
      ASSERT_EQ(a.FMatchLevel, b.FMatchLevel) << texte.toStdString() << " " << r;
      ASSERT_EQ(a.FMatchType, b.FMatchType) << texte.toStdString() << " " << r;
      ASSERT_EQ(a.FWordMask, b.FWordMask) << texte.toStdString() << " " << r;
    }
  }
}

TEST(RechercheIntelligente, TexteCourtVideEtMaxResults) {
  TRechercheIntelligente moteur = MoteurEssai();
  // "an": six entries hold it whole; only MaxResults rows, no word pass.
  EXPECT_EQ(moteur.Rechercher(u"an"_qs, {sdPosIndependant, 2, 3}), irAfficherOuMasquer);
  // All matches are kept as results; the limit of 3 only shortens the rows.
  EXPECT_EQ(moteur.Resultats().size(), 6);
  QStringList lignes;
  for (const TLigneRecherche& l : moteur.Lignes()) lignes.append(l.Texte);
  EXPECT_EQ(lignes, (QStringList{u"an"_qs, u"Anan"_qs, u"Mans le"_qs}));
  EXPECT_EQ(moteur.Resultats()[3].FString, u"Le Mans"_qs);
  // AN starts at index 4 in LE MANS, hence 49 - 4 = 45.
  EXPECT_EQ(moteur.Resultats()[3].FMatchLevel, 45);

  // Shorter than the minimum after trimming: hidden, rows and text kept.
  EXPECT_EQ(moteur.Rechercher(u" e  "_qs, {sdPosIndependant, 2, 3}), irMasquer);
  EXPECT_EQ(moteur.Lignes().size(), 3);
  // The stored text remains that of the last search carried out, so it still agrees with the rows
  // that were kept.
  EXPECT_EQ(moteur.Texte(), u"an"_qs);
  // Empty: the rows go.
  EXPECT_EQ(moteur.Rechercher(u" \t"_qs, {sdPosIndependant, 2, 3}), irViderEtMasquer);
  EXPECT_TRUE(moteur.Lignes().isEmpty());
  // Only quotes: no word, so nothing but an equal text matches.
  EXPECT_EQ(moteur.Rechercher(u"\"\""_qs, {sdPosIndependant, 2, 8}), irAfficherOuMasquer);
  EXPECT_TRUE(moteur.Resultats().isEmpty());
}

TEST(RechercheIntelligente, ProfondeurPersonnalisee) {
  TRechercheIntelligente moteur = MoteurEssai();
  moteur.Rechercher(u" le "_qs, {sdCustom, 2, 3});
  // At this depth the text keeps its outer blanks, unlike at the other depths, where it is
  // trimmed.
  EXPECT_EQ(moteur.Texte(), u" le "_qs);
  EXPECT_TRUE(moteur.Resultats().isEmpty());
  // The engine lists all the entries in their own order and makes no choice, so the limit of 3
  // rows does not apply.
  ASSERT_EQ(moteur.Lignes().size(), kEntrees.size());
  EXPECT_EQ(moteur.Lignes()[2].Texte, u"Le Mans"_qs);
  // -1 marks a row without a result, which therefore has no mask to take its highlighted ranges
  // from.
  EXPECT_EQ(moteur.Lignes()[2].Resultat, -1);
  // Rows without a result highlight every occurrence of the words.
  EXPECT_EQ(moteur.PlagesLigne(5), (std::vector<TPlageSurlignee>{{5, 2}}));
  // LE lies at index 1 of ELEVE, so the range starts at 1 and covers 2 characters of Élève.
  EXPECT_EQ(moteur.PlagesLigne(0), (std::vector<TPlageSurlignee>{{1, 2}}));
}

TEST(RechercheIntelligente, Mots) {
  struct Cas {
    QString texte;
    QStringList mots;
  };
  // Quotes keep blanks inside a word and are themselves removed. In the middle of a word they do
  // not split it, an unclosed one runs to the end of the text, and an empty pair gives no word.
  const std::vector<Cas> cas = {
      {u"LE  MANS"_qs, {u"LE"_qs, u"MANS"_qs}},
      {u" \"LE MANS\" 72"_qs, {u"LE MANS"_qs, u"72"_qs}},
      {u"SAINT\"-\"DENIS"_qs, {u"SAINT-DENIS"_qs}},
      {u"\"NON FERME"_qs, {u"NON FERME"_qs}},
      {u"\"\" \t "_qs, {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(MotsRecherche(c.texte), c.mots) << c.texte.toStdString();
}

TEST(RechercheIntelligente, PlagesSurLeTexteDeLEntree) {
  struct Cas {
    const char* nom;
    QString entree;
    QString tape;
    std::vector<TPlageSurlignee> plages;
  };
  // Ranges are a start and a length in the original entry, while matching is done on the
  // normalised text. Straße becomes STRASSE, where ASSE covers four characters, but these come
  // from the three characters a, ß and e, hence {3, 3}. The combining accent belongs to the e
  // before it, so "etu" covers four units and "tude" starts at 2.
  const std::vector<Cas> cas = {
      {"meme longueur", u"Le Mans"_qs, u"mans"_qs, {{3, 4}}},
      {"eszett plus long une fois normalise", u"Straße"_qs, u"asse"_qs, {{3, 3}}},
      {"accent decompose", u"e\u0301tude"_qs, u"etu"_qs, {{0, 4}}},
      {"accent decompose au milieu", u"e\u0301tude"_qs, u"tude"_qs, {{2, 4}}},
  };
  for (const Cas& c : cas) {
    TRechercheIntelligente moteur;
    moteur.Ajouter(c.entree);
    moteur.Rechercher(c.tape, {sdPosIndependant, 2, 8});
    ASSERT_EQ(moteur.Lignes().size(), 1) << c.nom;
    EXPECT_EQ(moteur.PlagesLigne(0), c.plages) << c.nom;
  }
}

// Every entry, ASCII or not, finds itself as an exact match whatever the
// locale: the cache normalises it as the typed text is.
TEST(RechercheIntelligente, EntreesNormaliseesCommeLeTexteTape) {
  const QStringList entrees = {u"istanbul"_qs, u"Izmir iki"_qs, u"Élève ıi"_qs, u"abc-12 z"_qs, u"Straße"_qs};
  for (const QLocale& locale :
       {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::French, QLocale::France)}) {
    // The locale is set before the engine is filled, so the entries and the typed text are
    // normalised under the same one.
    DefinirLocaleCourante(locale);
    TRechercheIntelligente moteur;
    // The text itself serves as the object, so the check below can tell which entry was found.
    for (const QString& e : entrees) moteur.Ajouter(e, e);
    for (const QString& e : entrees) {
      // The typed text is the entry in capitals, so it matches only if normalisation brings both
      // to the same form, including ß, which Qt turns into SS, and the Turkish ı.
      moteur.Rechercher(e.toUpper(), {sdExactContains, 1, 8});
      ASSERT_FALSE(moteur.Resultats().isEmpty()) << e.toStdString();
      EXPECT_EQ(moteur.Resultats().front().FMatchType, mtPerfect) << e.toStdString();
      EXPECT_EQ(moteur.Resultats().front().FObject.toString(), e) << e.toStdString();
      // The mask follows the normalised text and not the entry: for Straße it has 7 elements,
      // although the entry has 6 characters.
      EXPECT_EQ(moteur.Resultats().front().FWordMask.size(), static_cast<size_t>(NormaliserRecherche(e).size()));
    }
  }
}

TEST(RechercheIntelligente, CacheReconstruitQuandIlLeFaut) {
  TRechercheIntelligente moteur = MoteurEssai();
  moteur.Rechercher(u"mans"_qs, {});
  moteur.Rechercher(u"le mans"_qs, {});
  // Two searches over unchanged entries share one construction of the cache.
  EXPECT_EQ(moteur.ConstructionsCache(), 1u);
  moteur.Ajouter(u"Mansle"_qs);
  moteur.Rechercher(u"mans"_qs, {});
  EXPECT_EQ(moteur.ConstructionsCache(), 2u);
  // Four of the original entries contain MANS, and the one just added makes five.
  EXPECT_EQ(moteur.Resultats().size(), 5);
  // An entry edited in place, same count: reached through Elements, never stale.
  moteur.Elements()[0].Texte = u"Mansart"_qs;
  moteur.Rechercher(u"mans"_qs, {});
  EXPECT_EQ(moteur.ConstructionsCache(), 3u);
  // The first entry did not match before the edit and does now, which makes six; results from an
  // outdated cache would still be five.
  EXPECT_EQ(moteur.Resultats().size(), 6);
  moteur.Vider();
  // Emptying the engine must also discard what the cache held, otherwise this search would still
  // find the former entries.
  moteur.Rechercher(u"mans"_qs, {});
  EXPECT_TRUE(moteur.Resultats().isEmpty());
}

}  // namespace
}  // namespace orvane
