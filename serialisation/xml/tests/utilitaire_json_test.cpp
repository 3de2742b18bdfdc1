/*
 * Checks the JSON helpers: parsing under limits, reading and writing members by dotted path, line
 * ends in strings, integer ranges, and variables made of a type _T and a value V. Parse either
 * gives an object or nothing, and the other helpers work on that object. The maximum size is a
 * setting shared by the whole process, so a test that lowers it puts the default back before it
 * ends. Output arguments are filled with a marker first, to show what a failed read leaves in
 * them.
 */
#include "serialisation/xml/utilitaire_json.h"

#include "platform/systeme/dom_xml.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using J = TJSONUtilitaire;

// Meant for literals that are valid objects. A refused text is recorded as a failure and comes
// back as null, without stopping the calling test.
std::unique_ptr<TJSONObject> Objet(const char* texte) {
  auto json = J::Parse(QString::fromUtf8(texte));
  EXPECT_TRUE(json) << texte;
  return json;
}

// Anything but an object at the top gives null, valid JSON or not: an array, a string and a number
// are refused like a broken text.
TEST(JsonUtilitaire, ParseOuRien) {
  struct Cas {
    const char* nom;
    QString texte;
    bool objet;
  };
  // Depth counts real nesting: 300 brackets are too many as arrays but harmless inside a string.
  // In the last case the x characters alone reach the maximum, and the 8 characters around them go
  // past it.
  const std::vector<Cas> cas = {
      {"objet", u"{\"a\":1}"_qs, true},
      {"objet vide entre blancs", u" \n{ } "_qs, true},
      {"tableau", u"[1,2]"_qs, false},
      {"chaine seule", u"\"x\""_qs, false},
      {"nombre seul", u"3"_qs, false},
      {"invalide", u"{\"a\":}"_qs, false},
      {"tronque", u"{\"a\":\"b"_qs, false},
      {"reste apres", u"{} x"_qs, false},
      {"vide", u""_qs, false},
      {"demi-paire de substitution", u"{\"a\":\"\\ud800\"}"_qs, false},
      {"trop profond", u"{\"a\":"_qs + QString(300, u'[') + QString(300, u']') + u"}"_qs, false},
      {"profondeur admise", u"{\"a\":"_qs + QString(200, u'[') + QString(200, u']') + u"}"_qs, true},
      {"crochets dans une chaine", u"{\"a\":\""_qs + QString(300, u'[') + u"\"}"_qs, true},
      {"trop long", u"{\"a\":\""_qs + QString(J::kTailleMaximale, u'x') + u"\"}"_qs, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(static_cast<bool>(J::Parse(c.texte)), c.objet) << c.nom;

  // The size is a setting; a text beyond it is refused before it is converted.
  J::SetTailleMaximale(1 << 20);
  // Built outside the measured lambda, so that the peak counts what Parse takes and not this text.
  const QString long2Mo = u"{\"a\":\""_qs + QString(2 << 20, u'x') + u"\"}"_qs;
  const int64_t pic = test::PicMemoire([&] { EXPECT_FALSE(J::Parse(long2Mo)); });
  // Where memory can't be measured, the refusal itself is still checked.
  if (test::MesureMemoireDisponible()) {
    // 64 KiB is far below the 2 MiB that a UTF-8 copy of this text would need, so a conversion
    // made before the size check would show.
    EXPECT_LT(pic, 64 << 10);
  }
  // 8 characters of wrapping and 2^20 - 8 of content make exactly 2^20: the limit itself is
  // accepted.
  EXPECT_TRUE(J::Parse(u"{\"a\":\""_qs + QString((1 << 20) - 8, u'x') + u"\"}"_qs));
  // Without this the tests that follow in the same process would run under 1 MiB.
  J::SetTailleMaximale(J::kTailleMaximale);
}

// An object whose member "a" is an array of n items of that text.
QString ObjetDeTableau(qsizetype n, const QString& item) {
  QString texte = u"{\"a\":["_qs;
  // Counts a comma for each item and 2 characters for the closing brackets, so that a million
  // items don't make the string grow again and again.
  texte.reserve(texte.size() + n * (item.size() + 1) + 2);
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0) texte += u',';
    texte += item;
  }
  return texte + u"]}"_qs;
}

// Checks the three limits, on size, element count and depth, at their last accepted value and just
// past it, along with the reason given.
TEST(JsonUtilitaire, LimitesCommeXml) {
  EXPECT_EQ(J::kTailleMaximale, TDocumentDom::TailleMaxParDefaut);
  EXPECT_EQ(J::kElementsMaximum, TDocumentDom::NoeudsMaxParDefaut);
  // The size set lower for the test, above what the counted texts take.
  constexpr qsizetype taille = qsizetype{2} << 20;
  // The top object and its array count with the items.
  const qsizetype items = J::kElementsMaximum - 2;
  struct Cas {
    const char* nom;
    QString texte;
    bool lu;
    QString raison;  // why a limit refused it
  };
  // A member's value counts as well as the object that holds it, so about half as many {"x":1}
  // objects are enough to pass the count. Depth includes the top object: 255 arrays make 256
  // levels and are read, 256 arrays are not. Size is measured in UTF-8: taille / 2 letters é take
  // two bytes each, which with the wrapping is 8 bytes too many. A syntax error leaves the reason
  // empty.
  const std::vector<Cas> cas = {
      {"éléments à la limite", ObjetDeTableau(items, u"0"_qs), true, QString()},
      {"un élément de trop", ObjetDeTableau(items + 1, u"0"_qs), false, u"texte JSON de trop d'éléments"_qs},
      {"objets vides comptés", ObjetDeTableau(items + 1, u"{}"_qs), false, u"texte JSON de trop d'éléments"_qs},
      {"valeurs dans des membres", ObjetDeTableau(items / 2 + 1, u"{\"x\":1}"_qs), false,
       u"texte JSON de trop d'éléments"_qs},
      {"profondeur à la limite", u"{\"a\":"_qs + QString(255, u'[') + QString(255, u']') + u"}"_qs, true, QString()},
      {"trop imbriqué", u"{\"a\":"_qs + QString(256, u'[') + QString(256, u']') + u"}"_qs, false,
       u"texte JSON trop imbriqué"_qs},
      {"taille à la limite", u"{\"a\":\""_qs + QString(taille - 8, u'x') + u"\"}"_qs, true, QString()},
      {"trop grand en UTF-8", u"{\"a\":\""_qs + QString(taille / 2, u'é') + u"\"}"_qs, false,
       u"texte JSON trop grand"_qs},
      {"invalide : sans raison", u"{\"a\":}"_qs, false, QString()},
  };
  J::SetTailleMaximale(taille);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Starts non-empty so that the cases expecting no reason prove that Parse clears it.
    QString raison = u"avant"_qs;
    const std::unique_ptr<TJSONObject> json = J::Parse(c.texte, &raison);
    EXPECT_EQ(raison, c.raison);
    EXPECT_EQ(static_cast<bool>(json), c.lu);
  }
  // Needed before the next step too: its text of about 3 million characters exceeds the 2 MiB set
  // above and would be refused for its size rather than its count.
  J::SetTailleMaximale(J::kTailleMaximale);

  // Small objects packed in a text well within the size: refused before
  // any is built, for what its UTF-8 copy takes (room for three bytes a
  // character) instead of tens of bytes an object.
  const QString objets = ObjetDeTableau(1'000'000, u"{}"_qs);
  const int64_t pic = test::PicMemoire([&] { EXPECT_FALSE(J::Parse(objets)); });
  if (test::MesureMemoireDisponible()) {
    // About 12 MB for 3 million characters. That leaves room for the 9 MB of the copy, but not for
    // a million built objects.
    EXPECT_LT(pic, 4 * objets.size());
  }
}

// The steps build on one another: o keeps its changes, and each expected text shows the order of
// members reached so far.
TEST(JsonUtilitaire, CheminsEtOrdreDesMembres) {
  EXPECT_EQ(J::ToStr(nullptr), QString());
  // Writing to a.b in an empty object creates the object a on the way.
  TJSONObject json = TJSONObject::object();
  J::SetString(&json, u"a.b"_qs, u"x"_qs);
  EXPECT_EQ(J::ToStr(&json), u"{\"a\":{\"b\":\"x\"}}"_qs);

  auto o = Objet("{\"a\":1,\"b\":2,\"c\":{\"d\":3}}");
  // A replaced member moves last.
  EXPECT_EQ(J::AddPair(o.get(), u"a"_qs, 10), o.get());
  EXPECT_EQ(J::ToStr(o.get()), u"{\"b\":2,\"c\":{\"d\":3},\"a\":10}"_qs);
  // A number on the way becomes an object.
  TJSONObject* cible = J::AddPair(o.get(), u" b.e \t"_qs, true);
  // Stops the test here, since the next line dereferences the pointer.
  ASSERT_NE(cible, nullptr);
  // For a nested path the result is the object that received the pair, not the one passed in.
  // Blanks around the path were ignored.
  EXPECT_EQ(*cible, TJSONValue::parse("{\"e\":true}"));
  EXPECT_EQ(J::ToStr(o.get()), u"{\"c\":{\"d\":3},\"a\":10,\"b\":{\"e\":true}}"_qs);
  // Refused: nothing added.
  EXPECT_EQ(J::AddPair(o.get(), u"  \t"_qs, 1), nullptr);
  EXPECT_EQ(J::AddPair(nullptr, u"a"_qs, 1), nullptr);
  TJSONValue tableau = TJSONValue::array();
  EXPECT_EQ(J::AddPair(&tableau, u"a"_qs, 1), nullptr);
  // With no array given the object is still returned, unlike the refusals above, which return
  // null.
  EXPECT_EQ(J::AjouterTableau(o.get(), u"t"_qs, std::nullopt), o.get());
  J::AjouterTableau(o.get(), u"t"_qs, TJSONValue::array({1, 2}));
  EXPECT_EQ(J::ToStr(o.get()), u"{\"c\":{\"d\":3},\"a\":10,\"b\":{\"e\":true},\"t\":[1,2]}"_qs);
  // Empty segments are segments.
  J::SetCardinal(o.get(), u"x..y"_qs, 1);
  uint32_t n = 0;
  EXPECT_TRUE(J::GetCardinal(o.get(), u"x..y"_qs, n));
  EXPECT_EQ(J::DernierSegment(u"x..y"_qs), u"y"_qs);
  EXPECT_EQ(J::DernierSegment(u""_qs), u""_qs);
  // A path that breaks off halfway gives null, not an error.
  EXPECT_EQ(J::PaireParChemin(o.get(), u"c.absent.d"_qs), nullptr);
  // b.e holds true, which does not count as a number.
  EXPECT_EQ(J::MembreNombre(o.get(), u"b.e"_qs), nullptr);
  EXPECT_NE(J::MembreNombre(o.get(), u"c.d"_qs), nullptr);
}

// A negative number or an empty text leaves its member out, while 0 is a real value and is
// written.
TEST(JsonUtilitaire, CreerObjet) {
  const TJSONObject vide = J::CreerObjet(-1, QString(), -1);
  EXPECT_EQ(J::ToStr(&vide), u"{}"_qs);
  const TJSONObject complet = J::CreerObjet(2, u"x"_qs, 0);
  EXPECT_EQ(J::ToStr(&complet), u"{\"G\":2,\"L\":\"x\",\"P\":0}"_qs);
}

TEST(JsonUtilitaire, Textes) {
  TJSONObject json = TJSONObject::object();
  // CR LF, a lone CR and a lone LF are all stored as a single LF.
  J::SetString(&json, u"crlf"_qs, u"a\r\nb\rc\nd é"_qs);
  EXPECT_EQ(J::ToStr(&json), u"{\"crlf\":\"a\\nb\\nc\\nd é\"}"_qs);
  J::SetString(&json, u"long"_qs, QString(12000, u'x'));
  J::SetString(&json, u"lignes"_qs, u"ab\r\ncd\r\nef"_qs);
  J::SetString(&json, u"emoji"_qs, u"ab😀"_qs);
  J::SetCardinal(&json, u"nombre"_qs, 5);
  struct Cas {
    const char* nom;
    QString chemin;
    int32_t tailleMax;
    bool trouve;
    QString attendu;
  };
  // A limit of -1 means the default of 10000 characters and 0 means none. It counts the stored
  // text, before LF becomes CR LF: 5 keeps ab, LF, cd, which is returned as 6 characters. The
  // emoji takes two UTF-16 units, so a limit of 3 falls back to 2 rather than keep half of it.
  const std::vector<Cas> cas = {
      {"limite par defaut", u"long"_qs, -1, true, QString(10000, u'x')},
      {"sans limite", u"long"_qs, 0, true, QString(12000, u'x')},
      {"CR LF en retour", u"crlf"_qs, 0, true, u"a\r\nb\r\nc\r\nd é"_qs},
      {"une fin de ligne compte pour un", u"lignes"_qs, 5, true, u"ab\r\ncd"_qs},
      {"jamais une demi-paire", u"emoji"_qs, 3, true, u"ab"_qs},
      {"nombre", u"nombre"_qs, 0, false, QString()},
      {"absent", u"absent"_qs, 0, false, QString()},
  };
  for (const Cas& c : cas) {
    // The marker shows that a failed read empties the text instead of leaving the old one.
    QString texte = u"ancien"_qs;
    EXPECT_EQ(J::GetString(&json, c.chemin, texte, c.tailleMax), c.trouve) << c.nom;
    EXPECT_EQ(texte, c.attendu) << c.nom;
  }
  // The native reading returns the text as stored, with LF alone.
  QString natif;
  EXPECT_TRUE(J::GetStringNative(&json, u"crlf"_qs, natif));
  EXPECT_EQ(natif, u"a\nb\nc\nd é"_qs);
  EXPECT_FALSE(J::GetStringNative(&json, u"nombre"_qs, natif));
}

TEST(JsonUtilitaire, Nombres) {
  auto o = Objet(
      "{\"i\":-5,\"f\":1.5,\"e\":2.0,\"g\":3000000000,\"m\":-1,\"h\":4294967296,\"max\":4294967295,"
      "\"s\":\"7\",\"enorme\":18446744073709551615,\"min\":-2147483648}");
  struct Cas {
    const char* chemin;
    bool entier;
    int32_t valeurEntier;
    bool cardinal;
    uint32_t valeurCardinal;
  };
  // A number must be an integer in the JSON itself: 2.0 is refused although it is whole, and so is
  // "7" in quotes. Out of range is a refusal, not a wrap: -1 is no cardinal, and 3000000000 fits a
  // cardinal but not a signed integer.
  const std::vector<Cas> cas = {
      {"i", true, -5, false, 0},
      {"f", false, 0, false, 0},
      {"e", false, 0, false, 0},
      {"g", false, 0, true, 3000000000u},
      {"m", true, -1, false, 0},
      {"h", false, 0, false, 0},
      {"max", false, 0, true, 4294967295u},
      {"s", false, 0, false, 0},
      {"enorme", false, 0, false, 0},
      {"min", true, INT32_MIN, false, 0},
      {"absent", false, 0, false, 0},
  };
  for (const Cas& c : cas) {
    // 99 is no expected result, so the zeros in the table prove that a failed read writes 0.
    int32_t entier = 99;
    uint32_t cardinal = 99;
    const QString chemin = QString::fromLatin1(c.chemin);
    EXPECT_EQ(J::GetInteger(o.get(), chemin, entier), c.entier) << c.chemin;
    EXPECT_EQ(entier, c.valeurEntier) << c.chemin;
    EXPECT_EQ(J::GetCardinal(o.get(), chemin, cardinal), c.cardinal) << c.chemin;
    EXPECT_EQ(cardinal, c.valeurCardinal) << c.chemin;
  }
}

TEST(JsonUtilitaire, Variables) {
  auto o = Objet(
      "{\"texte\":{\"_T\":3,\"V\":\"bonjour\"},\"nombre\":{\"_T\":3,\"V\":5},\"brute\":{\"_T\":23,\"V\":\"<b>\"},"
      "\"inconnu\":{\"_T\":28,\"V\":1},\"sansT\":{\"V\":1},\"sansV\":{\"_T\":3},\"objet\":{\"_T\":3,\"V\":{}},"
      "\"pasObjet\":4}");
  TypeHttpVariable type = TypeHttpVariable::TypeHttpHtml;
  const TJSONObject* inconnu = nullptr;
  ASSERT_TRUE(J::GetObjet(o.get(), u"inconnu"_qs, inconnu));
  EXPECT_FALSE(J::GetTypeVariable(inconnu, type));
  // The call returns false for an unknown type, yet the number found is handed over.
  EXPECT_EQ(static_cast<int>(type), 28);
  const TJSONObject* sansT = nullptr;
  ASSERT_TRUE(J::GetObjet(o.get(), u"sansT"_qs, sansT));
  // Set again so that the change to TypeHttpCategorie, given when _T is absent, can be seen.
  type = TypeHttpVariable::TypeHttpHtml;
  EXPECT_FALSE(J::GetTypeVariable(sansT, type));
  EXPECT_EQ(type, TypeHttpVariable::TypeHttpCategorie);
  EXPECT_FALSE(J::GetTypeVariable(nullptr, type));
  // Compares addresses: the result points into the object, without a copy, and V is found even
  // when _T is missing.
  EXPECT_EQ(J::GetValueVariable(sansT), &(*sansT)["V"]);

  struct Cas {
    const char* chemin;
    TypeHttpVariable type;
    bool trouve;
    QString texte;
  };
  // The type asked for must be the one stored. A number in V is turned into text here, which
  // GetString does not do, but an object in V is refused.
  const std::vector<Cas> cas = {
      {"texte", TypeHttpVariable::TypeHttpString, true, u"bonjour"_qs},
      {"texte", TypeHttpVariable::TypeHttpHtml, false, QString()},
      {"nombre", TypeHttpVariable::TypeHttpString, true, u"5"_qs},
      {"objet", TypeHttpVariable::TypeHttpString, false, QString()},
      {"sansV", TypeHttpVariable::TypeHttpString, false, QString()},
      {"pasObjet", TypeHttpVariable::TypeHttpString, false, QString()},
      {"absent", TypeHttpVariable::TypeHttpString, false, QString()},
  };
  for (const Cas& c : cas) {
    QString texte = u"ancien"_qs;
    EXPECT_EQ(J::GetVariable(o.get(), QString::fromLatin1(c.chemin), c.type, texte), c.trouve) << c.chemin;
    EXPECT_EQ(texte, c.texte) << c.chemin;
  }
  const TJSONValue* valeur = nullptr;
  // The overload that returns the value itself accepts the object that the text overload refused
  // just above.
  EXPECT_TRUE(J::GetVariable(o.get(), u"objet"_qs, TypeHttpVariable::TypeHttpString, valeur));
  EXPECT_TRUE(valeur->is_object());
  // An empty path: the object itself.
  const TJSONObject* texte = nullptr;
  J::GetObjet(o.get(), u"texte"_qs, texte);
  EXPECT_TRUE(J::GetVariable(texte, QString(), TypeHttpVariable::TypeHttpString, valeur));

  QString brute = u"ancien"_qs;
  EXPECT_TRUE(J::GetStringBrute(o.get(), u"brute"_qs, brute));
  EXPECT_EQ(brute, u"<b>"_qs);
  EXPECT_TRUE(J::GetStringBrute(o.get(), u"texte"_qs, brute));
  // For a variable of another type the call returns true with an emptied text, so true does not
  // mean that a raw text was found.
  EXPECT_EQ(brute, QString());
  EXPECT_FALSE(J::GetStringBrute(o.get(), u"pasObjet"_qs, brute));
}

}  // namespace
}  // namespace orvane
