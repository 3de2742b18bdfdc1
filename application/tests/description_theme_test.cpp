/*
 * Checks the reading of theme descriptions from JSON and the conversion of colours to and from
 * text. The two built-in themes are loaded from resources, while the other reading tests pass
 * small JSON texts straight to the reader with a source name that error messages must repeat.
 * Members that are absent keep default values, unknown ones are ignored, and known ones with a bad
 * type or range raise EChargementTheme. The colour test stands apart and covers byte order, names
 * and numeric forms.
 */
#include "application/skin/description_theme.h"
#include "serialisation/xml/utilitaire_json.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(DescriptionTheme, LesDeuxThemesIntegres) {
  const TDescriptionTheme clair = ChargerDescriptionTheme(QString::fromUtf16(kRessourceThemeClair));
  const TDescriptionTheme sombre = ChargerDescriptionTheme(QString::fromUtf16(kRessourceThemeSombre));
  EXPECT_FALSE(clair.Sombre);
  EXPECT_TRUE(sombre.Sombre);
  // The light theme is the usual Windows colours, as the built-in default.
  EXPECT_EQ(clair.CouleursSysteme, DescriptionThemeParDefaut().CouleursSysteme);
  // Theme colours are compared as red, green, blue, so 0x0078D7 has red 0x00 and blue 0xD7;
  // Couleur values hold these bytes the other way round.
  EXPECT_EQ(clair.CouleurSysteme(clHighlight), 0x0078D7u);
  EXPECT_EQ(clair.CouleurSysteme(clMenu), 0xF0F0F0u);
  EXPECT_EQ(sombre.CouleurSysteme(clWindowText), 0xFFFFFFu);
  EXPECT_EQ(clair.Metrique(SM_CXVSCROLL), 17);
  EXPECT_EQ(sombre.Metrique(SM_CXCURSOR), 32);
}

struct CasLecture {
  const char* Nom;
  const char* Texte;
  bool Accepte;
};

TEST(DescriptionTheme, LectureStricte) {
  // Unknown names are skipped whatever their value, as "SM_X": "a" shows, but a known name must
  // hold a valid one. Colours need "#" and six hexadecimal digits; metrics must be whole numbers,
  // with 256 accepted while 257 and -1 are refused.
  const CasLecture cas[] = {
      {"objet vide", "{}", true},
      {"membres inconnus ignorés", R"({"x": 1, "couleurs": {"clInconnue": 5}, "metriques": {"SM_X": "a"}})", true},
      {"pas un objet", "[1, 2]", false},
      {"JSON invalide", "{\"nom\": ", false},
      {"nom non texte", R"({"nom": 3})", false},
      {"sombre non booléen", R"({"sombre": "oui"})", false},
      {"couleurs non objet", R"({"couleurs": []})", false},
      {"couleur sans dièse", R"({"couleurs": {"clWindow": "FFFFFF"}})", false},
      {"couleur courte", R"({"couleurs": {"clWindow": "#FFF"}})", false},
      {"couleur non hexadécimale", R"({"couleurs": {"clWindow": "#GG0000"}})", false},
      {"couleur nombre", R"({"couleurs": {"clWindow": 16777215}})", false},
      {"métrique négative", R"({"metriques": {"SM_CXVSCROLL": -1}})", false},
      {"métrique trop grande", R"({"metriques": {"SM_CXVSCROLL": 257}})", false},
      {"métrique réelle", R"({"metriques": {"SM_CXVSCROLL": 1.5}})", false},
      {"métrique limite", R"({"metriques": {"SM_CXVSCROLL": 256}})", true},
  };
  for (const CasLecture& c : cas) {
    SCOPED_TRACE(c.Nom);
    if (c.Accepte) {
      EXPECT_NO_THROW(LireDescriptionTheme(QByteArray(c.Texte), u"essai"_qs));
      continue;
    }
    try {
      LireDescriptionTheme(QByteArray(c.Texte), u"essai"_qs);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const EChargementTheme& e) {
      EXPECT_TRUE(e.Message().contains(u"« essai »"_qs)) << e.Message().toStdString();
    }
  }
}

// A text past the limits of JSON texts is refused, saying which.
TEST(DescriptionTheme, LimitesDuTexteJson) {
  // The array opens with one 0 and the loop adds kElementsMaximum more, which puts it one element
  // past the limit.
  QByteArray elements = R"({"x":[0)";
  for (int64_t i = 0; i < TJSONUtilitaire::kElementsMaximum; ++i) elements += ",0";
  // The first text nests 256 arrays inside an object, 257 levels in all. Its brackets are
  // balanced, so depth is the reason for refusal and not bad syntax.
  const struct {
    const char* nom;
    QByteArray texte;
    QString raison;
  } cas[] = {
      {"trop imbriqué", R"({"x":)" + QByteArray(256, '[') + QByteArray(256, ']') + "}", u"texte JSON trop imbriqué"_qs},
      {"trop d'éléments", elements + "]}", u"texte JSON de trop d'éléments"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      LireDescriptionTheme(c.texte, u"essai"_qs);
      ADD_FAILURE() << "accepted";
    } catch (const EChargementTheme& e) {
      EXPECT_EQ(e.Message(), u"Impossible de charger le thème « essai » : "_qs + c.raison);
    }
  }
}

TEST(DescriptionTheme, ValeursLuesEtManquantes) {
  // The digits mix upper and lower case on purpose. clWindow and SM_CXDOUBLECLK are left out of
  // the text, so the values checked for them below are defaults.
  const TDescriptionTheme t = LireDescriptionTheme(
      R"({"nom": "bleu", "sombre": true, "couleurs": {"clBtnFace": "#0a0B0c"}, "metriques": {"SM_CYMENUCHECK": 20}})",
      u"fichier"_qs);
  EXPECT_EQ(t.Nom, u"bleu"_qs);
  EXPECT_TRUE(t.Sombre);
  EXPECT_EQ(t.CouleurSysteme(clBtnFace), 0x0A0B0Cu);
  EXPECT_EQ(t.CouleurSysteme(clWindow), 0xFFFFFFu);
  EXPECT_EQ(t.Metrique(SM_CYMENUCHECK), 20);
  EXPECT_EQ(t.Metrique(SM_CXDOUBLECLK), 4);
  // A resource that does not exist and a null name end in the same exception type as a malformed
  // text, so callers have one type to catch.
  EXPECT_THROW(ChargerDescriptionTheme(u":/THEME_ABSENT"_qs), EChargementTheme);
  EXPECT_THROW(ChargerDescriptionTheme(QString()), EChargementTheme);
}

TEST(Couleur, TexteDesCouleurs) {
  // Red and blue change places: 0x123456 has red 0x12, which becomes the low byte of 0x563412.
  // RGBDeCouleur is the exact reverse.
  EXPECT_EQ(CouleurRGB(0x123456), 0x563412);
  EXPECT_EQ(RGBDeCouleur(0x563412), 0x123456u);
  EXPECT_EQ(ColorToString(clWhite), u"clWhite"_qs);
  EXPECT_EQ(ColorToString(clHighlight), u"clHighlight"_qs);
  // Red and blue are both 0xC0 here, so the swap leaves the value as it is.
  EXPECT_EQ(ColorToString(CouleurRGB(0xC0DCC0)), u"clMoneyGreen"_qs);
  EXPECT_EQ(ColorToString(CouleurRGB(0x123456)), u"$00563412"_qs);
  // 25 is 0x19. No name is found for this system colour, so the text falls back to "$" and eight
  // hexadecimal digits, with the system marker kept in the high byte.
  EXPECT_EQ(ColorToString(kSystemeCouleur | 25), u"$FF000019"_qs);
  EXPECT_EQ(StringToColor(u"clhighlight"_qs), clHighlight);
  EXPECT_EQ(StringToColor(u"$00563412"_qs), 0x563412);
  EXPECT_EQ(StringToColor(u"255"_qs), 255);
  // Text that is neither a known name nor a number gives an empty optional, not an exception; a
  // "$" without digits counts as such.
  EXPECT_FALSE(StringToColor(u"rouge"_qs).has_value());
  EXPECT_FALSE(StringToColor(u"$"_qs).has_value());
}

}  // namespace
}  // namespace orvane
