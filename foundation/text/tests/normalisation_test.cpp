/*
 * Checks the text transformations used for searching and for file names: folding by options,
 * removal of accents, case and Turkish i handling, conversion through an encoding, and reduction
 * to ASCII names. Most tests run a table of inputs and expected texts. The removal of accents is
 * also compared with a plain statement of its rule, on random texts and on each low code unit.
 * Wrong options and texts that leave no usable name must throw, and the messages are compared in
 * full.
 */
#include "foundation/text/normalisation.h"

#include "foundation/base/erreurs_systeme.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <vector>

namespace orvane {
namespace {

struct CasTexte {
  const char* nom;
  QString texte;
  QString attendu;
};

TEST(Normalisation, PlierChaine) {
  struct Cas {
    const char* nom;
    QString texte;
    uint32_t options;
    QString attendu;
  };
  // U+00B2 has a compatibility form but lies outside the compatibility zone, so MAP_FOLDCZONE
  // leaves it alone. The ligature option splits ǆ into d and ž and keeps the caron, since it
  // removes no accents.
  const std::vector<Cas> cas = {
      {"ligatures", u"Œuvre æ ß ﬁn ĳ ǆ"_qs, MAP_EXPAND_LIGATURES, u"OEuvre ae ss fin ij dž"_qs},
      {"ligatures sans accent touche", u"é"_qs, MAP_EXPAND_LIGATURES, u"é"_qs},
      {"decompose", u"é"_qs, MAP_COMPOSITE, u"e\u0301"_qs},
      {"compose", u"e\u0301"_qs, MAP_PRECOMPOSED, u"é"_qs},
      {"chiffres", u"\u0663\u0967"_qs, MAP_FOLDDIGITS, u"31"_qs},
      {"zone de compatibilite", u"\uFF21\uFF8A"_qs, MAP_FOLDCZONE, u"A\u30CF"_qs},
      {"hors zone de compatibilite", u"\u00B2"_qs, MAP_FOLDCZONE, u"\u00B2"_qs},
      {"options cumulees", u"\uFF21\u0663"_qs, MAP_FOLDCZONE | MAP_FOLDDIGITS, u"A3"_qs},
      {"vide", QString(), MAP_COMPOSITE, QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(PlierChaine(c.texte, c.options), c.attendu) << c.nom;
}

TEST(Normalisation, PlierChaineOptionsIncorrectes) {
  // Refused are no option at all, composing together with decomposing, ligatures together with
  // either of them, and an unknown bit.
  for (uint32_t options : {0u, MAP_PRECOMPOSED | MAP_COMPOSITE, MAP_EXPAND_LIGATURES | MAP_COMPOSITE,
                           MAP_EXPAND_LIGATURES | MAP_PRECOMPOSED, 0x1u}) {
    try {
      PlierChaine(u"abc", options);
      ADD_FAILURE() << options;
    } catch (const Exception& e) {
      // 0x16 is 22, the value of EINVAL on Linux, and the system's text for that error ends the
      // message.
      EXPECT_EQ(e.Message(), u"Erreur interne (FoldString, 0x00000016) : "_qs + TexteSysteme(EINVAL));
      EXPECT_STREQ(e.ClassName(), "Exception");
    }
  }
  // An empty text is returned before the options are judged, so even 0 does not throw here.
  EXPECT_EQ(PlierChaine(QString(), 0), QString());
}

TEST(Normalisation, SupprimerAccents) {
  // Only marks from U+0300 to U+036F are dropped, so U+3099 and U+0483 stay. ø, ł and đ have no
  // decomposition and keep their stroke. Each ᾂ decomposes into four units, so three of them grow
  // to twelve before nine marks fall away.
  const std::vector<CasTexte> cas = {
      {"eleve", u"Élève"_qs, u"Eleve"_qs},
      {"cedille et circonflexes", u"Ça côûte"_qs, u"Ca coute"_qs},
      {"lettres sans decomposition", u"øłđ"_qs, u"øłđ"_qs},
      {"deux accents", u"\u1EC7"_qs, u"e"_qs},
      {"deja decompose", u"e\u0301\u0327"_qs, u"e"_qs},
      {"hors des diacritiques de base", u"\u3099\u0483"_qs, u"\u3099\u0483"_qs},
      {"grec polytonique sans limite de longueur", u"ᾂᾂᾂ"_qs, u"ααα"_qs},
      {"vide", QString(), QString()},
  };
  for (const CasTexte& c : cas) EXPECT_EQ(SupprimerAccents(c.texte), c.attendu) << c.nom;
}

// Latin texts lose their accents letter by letter: the same as the rule
// itself (decompose, drop U+0300 to U+036F, compose), written here with Qt
// alone, on random texts of letters below U+0250 and a few beyond.
TEST(Normalisation, SupprimerAccentsCommeLaRegle) {
  const auto regle = [](const QString& t) {
    QString d = t.normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
    return d.normalized(QString::NormalizationForm_C);
  };
  // The seed is fixed, so each run tests the same texts and a failure can be reproduced.
  std::mt19937 alea(11);
  for (int i = 0; i < 20000; ++i) {
    QString t;
    const auto n = alea() % 8;
    for (uint32_t j = 0; j < n; ++j) {
      // One draw serves twice: its remainder by 10 picks the group and its upper bits pick the
      // character. The groups end at U+036F, U+204F and U+024F, all below the surrogates, so the
      // text is always valid UTF-16.
      const uint32_t u = alea();
      // Mostly Latin letters; now and then a combining mark or a letter beyond.
      const char16_t c = u % 10 == 0   ? static_cast<char16_t>(0x0300 + (u >> 8) % 0x70)
                         : u % 10 == 1 ? static_cast<char16_t>(0x0250 + (u >> 8) % 0x1E00)
                                       : static_cast<char16_t>((u >> 8) % 0x0250);
      t += QChar(c);
    }
    ASSERT_EQ(SupprimerAccents(t), regle(t)) << t.toStdString();
  }
  // Random texts may miss a character, so each code unit below U+0250 is also tried alone.
  for (char16_t c = 0; c < 0x0250; ++c)
    ASSERT_EQ(SupprimerAccents(QStringView(&c, 1)), regle(QString(QChar(c)))) << static_cast<int>(c);
}

TEST(Normalisation, PourRecherche) {
  // Only the dot changes, not the case: ı becomes i and İ becomes I.
  EXPECT_EQ(NormaliserITurc(u"ıİiI"), u"iIiI"_qs);
  struct Cas {
    const char* nom;
    QString texte;
    TCompareOptions options;
    bool turc;
    QString attendu;
  };
  const TCompareOptions deux = coIgnoreCase | coIgnoreNonSpace;
  // The Turkish flag acts only along with the options: without them İ stays as it is. Ignoring
  // case maps one character to one, so İ gives a single i and not i followed by a combining dot.
  const std::vector<Cas> cas = {
      {"appel habituel", u"İstanbul ÉLÈVE"_qs, deux, true, u"istanbul eleve"_qs},
      {"i sans point", u"KIRMIZı"_qs, deux, true, u"kirmizi"_qs},
      {"i sans point hors turc", u"ı"_qs, deux, false, u"ı"_qs},
      {"sans option rien ne change", u"İÉ"_qs, {}, true, u"İÉ"_qs},
      {"accents seulement", u"Élève"_qs, coIgnoreNonSpace, false, u"Eleve"_qs},
      {"casse seulement", u"Élève"_qs, coIgnoreCase, false, u"élève"_qs},
      {"casse hors du plan de base", u"\U00010400"_qs, coIgnoreCase, false, u"\U00010428"_qs},
      {"casse simple, un caractere pour un", u"İ"_qs, coIgnoreCase, false, u"i"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(NormaliserPourRecherche(c.texte, c.options, c.turc), c.attendu) << c.nom;
}

TEST(Normalisation, ConvertirParEncodage) {
  // The emoji is two UTF-16 units but gives a single question mark, so é, € and the emoji make
  // three.
  EXPECT_EQ(ConvertirParEncodage(u"café€😀", *TEncodage::ASCII()), u"caf???"_qs);
  EXPECT_EQ(ConvertirParEncodage(u"café€ŀ", *TEncodage::ANSI()), u"café€?"_qs);
  EXPECT_EQ(ConvertirParEncodage(u"café€ŀ😀", *TEncodage::UTF8()), u"café€ŀ😀"_qs);
}

TEST(Normalisation, NomsDeFichiersAscii) {
  // Ligatures are expanded first, but an accented letter is dropped whole: Relevé gives Relev, not
  // Releve. Three dots are a valid name, unlike one or two.
  const std::vector<CasTexte> cas = {
      {"ligatures et interdits", u"Cœur: \"fichier\"?*.pdf"_qs, u"Coeur fichier.pdf"_qs},
      {"tous les interdits", u"a?*,\"~/\\<>:|b"_qs, u"ab"_qs},
      {"accents perdus", u"Relevé"_qs, u"Relev"_qs},
      {"caracteres de controle", u"a\tb\u0001c\u007F"_qs, u"abc"_qs},
      {"points multiples", u"..."_qs, u"..."_qs},
  };
  for (const CasTexte& c : cas) EXPECT_EQ(NomFichierAscii(c.texte), c.attendu) << c.nom;
  EXPECT_EQ(NomFichierAsciiSansEspaces(u"Relevé: 1er trimestre"), u"Relev_1er_trimestre"_qs);
  EXPECT_EQ(NomFichierAsciiSansEspaces(u"a b:c"), u"a_bc"_qs);
}

TEST(Normalisation, NomsDeFichiersRefuses) {
  // The result is judged, not the input: ".\t." loses its tab and becomes "..", which is refused.
  // The message still quotes the text as it was given.
  for (const QString& texte : {QString(), u"."_qs, u".."_qs, u"?:"_qs, u"é"_qs, u".\t."_qs}) {
    try {
      NomFichierAscii(texte);
      ADD_FAILURE() << texte.toStdString();
    } catch (const EArgumentException& e) {
      EXPECT_EQ(e.Message(), u"Le texte '"_qs + texte + u"' ne donne pas de nom de fichier correct"_qs);
    }
  }
  // A no-break space is dropped like other characters outside ASCII. If it became an underscore,
  // the name would be valid and nothing would be thrown.
  EXPECT_THROW(NomFichierAsciiSansEspaces(u"\u00A0"), EArgumentException);
}

}  // namespace
}  // namespace orvane
