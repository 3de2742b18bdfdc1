/*
 * Checks the XML helpers on top of the DOM: reading values with defaults, XPath selection, writing
 * nodes and attributes, the rule for the declaration, formatting, saving and loading. Reading
 * tests share the LectureXml fixture, whose small document names each element after the case it
 * serves, while writing tests build their own. Reads fall back on a default when a value is
 * missing or unusable, whereas bad XPath, bad names and failed files raise exceptions. Saving must
 * leave either the whole new file or the old one.
 */
#include "serialisation/xml/utilitaires_xml.h"

#include "foundation/text/flux_texte.h"
#include "foundation/base/erreurs_systeme.h"
#include "testing/disque_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <vector>

namespace orvane {
namespace {

using test::MessageDe;

// Has no line end: some expected texts put CR LF after it and others go straight on with the root.
const QString kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs;

// A stream that takes no byte.
class FluxPlein : public QIODevice {
 public:
  // Opened here because QIODevice refuses a write on a closed device before it ever reaches
  // writeData.
  FluxPlein() { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Returns 0 and not -1: no error is reported, yet nothing was taken. A save that only looked for
  // a negative result would miss it.
  qint64 writeData(const char*, qint64) override { return 0; }
};

// The document is parsed again for each test, so one that adds an attribute does not disturb the
// others.
class LectureXml : public testing::Test {
 protected:
  void SetUp() override {
    // The element names serve as XPath in the tables below. Adding one whose name starts with b
    // changes the count expected in the XPath test.
    doc_ = TXMLUtils::DocumentDepuisChaine(
        u"<r>"
        u"<vide/><cdata><![CDATA[c]]></cdata><mixte>t1<e/>t2</mixte><attr a=\"va\" b=\"\"/>"
        u"<b1>TRUE</b1><b2>yes</b2><b3>1</b3><b4>true</b4><b5>0</b5>"
        u"<hexa>$10</hexa><hexa2>0x1F</hexa2><hexaneg>-$10</hexaneg><frac>1.5</frac><moins>-1</moins>"
        u"<trop>4294967296</trop><max>4294967295</max><i32max>2147483647</i32max><i32trop>2147483648</i32trop>"
        u"<i64min>-9223372036854775808</i64min><i64trop>9223372036854775808</i64trop>"
        u"<blanc> 5</blanc><fin>5 </fin><lettres>12a</lettres>"
        u"</r>"_qs);
    r_ = doc_.documentElement();
  }

  TDocumentDom doc_;
  TNoeudDom r_;
};

TEST_F(LectureXml, ValeurTexte) {
  struct Cas {
    const char* nom;
    QString xpath;
    QString attendu;
  };
  // The default x comes back where there is no text node, and a CDATA section does not count as
  // one. An attribute that exists but is empty gives its empty value, not the default. Of several
  // text nodes, the first is read.
  const std::vector<Cas> cas = {
      {"element vide", u"vide"_qs, u"x"_qs},    {"cdata seule", u"cdata"_qs, u"x"_qs},
      {"premier texte", u"mixte"_qs, u"t1"_qs}, {"attribut", u"attr/@a"_qs, u"va"_qs},
      {"attribut vide", u"attr/@b"_qs, u""_qs}, {"noeud texte", u"mixte/text()[2]"_qs, u"t2"_qs},
      {"absent", u"absent"_qs, u"x"_qs},        {"chemin vide: le noeud", u""_qs, u"x"_qs},  // r has no text child
  };
  for (const Cas& c : cas) EXPECT_EQ(TXMLUtils::ValeurTexte(r_, c.xpath, u"x"_qs), c.attendu) << c.nom;
  // A null node gives the default too, where SelectionnerNoeud would throw.
  EXPECT_EQ(TXMLUtils::ValeurTexte(TNoeudDom(), u"vide"_qs, u"d"_qs), u"d"_qs);
  // With an empty path the node itself is read.
  EXPECT_EQ(TXMLUtils::ValeurTexte(SelectionnerNoeud(r_, u"mixte"_qs), QString(), u"d"_qs), u"t1"_qs);
}

TEST_F(LectureXml, ValeursTypees) {
  struct Cas {
    const char* chemin;
    bool booleen;      // ValeurBool, default true
    int32_t entier;    // ValeurInt, default -7
    uint32_t card;     // ValeurCardinal, default 7
    int64_t entier64;  // ValeurInt64, default -7
  };
  // Unrecognised text is false for a boolean, not the default: yes gives false, so the true of
  // TRUE shows that case is ignored. Numbers do fall back on the default when out of range or
  // malformed. $10 and 0x1F are hexadecimal, and -$10 is -16 but no cardinal. A leading blank is
  // accepted, a trailing one is not.
  const std::vector<Cas> cas = {
      {"vide", true, -7, 7, -7},
      {"absent", true, -7, 7, -7},
      {"b1", true, -7, 7, -7},
      {"b2", false, -7, 7, -7},
      {"b3", true, 1, 1, 1},
      {"b4", true, -7, 7, -7},
      {"b5", false, 0, 0, 0},
      {"hexa", false, 16, 16, 16},
      {"hexa2", false, 31, 31, 31},
      {"hexaneg", false, -16, 7, -16},
      {"frac", false, -7, 7, -7},
      {"moins", false, -1, 7, -1},
      {"trop", false, -7, 7, 4294967296},
      {"max", false, -7, 4294967295u, 4294967295},
      {"i32max", false, 2147483647, 2147483647u, 2147483647},
      {"i32trop", false, -7, 2147483648u, 2147483648},
      {"i64min", false, -7, 7, INT64_MIN},
      {"i64trop", false, -7, 7, -7},
      {"blanc", false, 5, 5, 5},
      {"fin", false, -7, 7, -7},
      {"lettres", false, -7, 7, -7},
  };
  // The defaults are values that no element of the document holds, except true for booleans, so a
  // default can be told from a number read.
  for (const Cas& c : cas) {
    const QString chemin = QString::fromLatin1(c.chemin);
    EXPECT_EQ(TXMLUtils::ValeurBool(r_, chemin, true), c.booleen) << c.chemin;
    EXPECT_EQ(TXMLUtils::ValeurInt(r_, chemin, -7), c.entier) << c.chemin;
    EXPECT_EQ(TXMLUtils::ValeurCardinal(r_, chemin, 7), c.card) << c.chemin;
    EXPECT_EQ(TXMLUtils::ValeurInt64(r_, chemin, -7), c.entier64) << c.chemin;
  }
  EXPECT_EQ(TXMLUtils::ValeurTexteInt(SelectionnerNoeud(r_, u"hexa"_qs), 0), 16);
  // The text is -1, which is no cardinal, so the default 3 comes back.
  EXPECT_EQ(TXMLUtils::ValeurTexteCardinal(SelectionnerNoeud(r_, u"moins"_qs), 3), 3u);
}

TEST_F(LectureXml, Attributs) {
  const TNoeudDom attr = SelectionnerNoeud(r_, u"attr"_qs);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(attr, u"a"_qs), u"va"_qs);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(attr, u"absent"_qs), u""_qs);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(TNoeudDom(), u"a"_qs), u""_qs);
  // An empty attribute gives the default, but text that is no boolean, as on the next line, gives
  // false.
  EXPECT_TRUE(TXMLUtils::ValeurAttributBool(attr, u"b"_qs, true));
  EXPECT_FALSE(TXMLUtils::ValeurAttributBool(attr, u"a"_qs, true));
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(attr, u"a"_qs, 4), 4);
  // Values written are read by the same rules as parsed ones: $FF is 255.
  TXMLUtils::AffecterAttribut(attr, u"n"_qs, u"$FF"_qs);
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(attr, u"n"_qs, 4), 255);
}

TEST_F(LectureXml, XPath) {
  EXPECT_TRUE(NoeudExiste(r_, u"mixte/e"_qs));
  EXPECT_FALSE(NoeudExiste(r_, u"mixte/f"_qs));
  // The five elements b1 to b5, and blanc.
  EXPECT_EQ(SelectionnerNoeuds(r_, u"*[starts-with(name(), 'b')]"_qs).length(), 6);
  // No match is an empty list, not an error; only a bad expression or a null node throws.
  EXPECT_EQ(SelectionnerNoeuds(r_, u"rien"_qs).length(), 0);
  EXPECT_THROW(SelectionnerNoeud(r_, u"mixte["_qs), EDOMException);
  EXPECT_THROW(SelectionnerNoeud(TNoeudDom(), u"a"_qs), EDOMException);
  // Only the start is compared, which leaves the detail after the expression free.
  EXPECT_TRUE(MessageDe([&] { SelectionnerNoeud(r_, u"]"_qs); }).startsWith(u"Expression XPath incorrecte : ]"_qs));
}

// Stricter than ValeurBool: case and blanks matter, and there is no default, so anything but the
// four xsd forms throws.
TEST(XmlUtils, ChaineXsdEnBooleen) {
  struct Cas {
    QString texte;
    bool attendu;
  };
  for (const Cas& c : std::vector<Cas>{{u"true"_qs, true}, {u"1"_qs, true}, {u"false"_qs, false}, {u"0"_qs, false}}) {
    EXPECT_EQ(ChaineXsdEnBooleen(c.texte), c.attendu) << qPrintable(c.texte);
  }
  for (const QString& texte : {u"True"_qs, u"FALSE"_qs, u""_qs, u" 1"_qs, u"yes"_qs}) {
    EXPECT_THROW(ChaineXsdEnBooleen(texte), EConvertError) << qPrintable(texte);
  }
  EXPECT_EQ(MessageDe([] { ChaineXsdEnBooleen(u"True"_qs); }),
            u"True n'est pas une valeur correcte pour un type xsd:boolean."_qs);
}

// An empty value means none: it removes an attribute or a text instead of writing an empty one.
// The test then goes through typed nodes and removal, and compares the whole document.
TEST(XmlUtils, EcritureValeursVidesRetirees) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"r"_qs);
  const TNoeudDom r = doc.documentElement();
  TXMLUtils::AffecterAttribut(r, u"a"_qs, u"1"_qs);
  TXMLUtils::AffecterAttribut(r, u"a"_qs, u"2"_qs);
  EXPECT_EQ(r.getAttribute(u"a"_qs), u"2"_qs);
  TXMLUtils::AffecterAttribut(r, u"a"_qs, QString());
  EXPECT_FALSE(r.hasAttribute(u"a"_qs));
  TXMLUtils::AffecterAttribut(r, u"a"_qs, QString());  // none: nothing happens

  // Without a text child the element reads as absent text, so the default comes back on the second
  // check.
  const TNoeudDom vide = TXMLUtils::AjouterNoeudTexte(r, u"vide"_qs, QString());
  EXPECT_FALSE(vide.hasChildNodes());
  EXPECT_EQ(TXMLUtils::ValeurTexte(vide, QString(), u"d"_qs), u"d"_qs);

  // AffecterTexte works on the first text child only.
  const TNoeudDom m = TXMLUtils::AjouterNoeudFils(r, u"m"_qs);
  // Placed first so that the calls below have to pass over it: a CDATA section is neither changed
  // nor removed by AffecterTexte.
  m.appendChild(doc.createCDATASection(u"c"_qs));
  TXMLUtils::AffecterTexte(m, u"t1"_qs);
  m.appendChild(doc.createTextNode(u"t2"_qs));
  // Changes the existing t1 in place. The t2 that follows stays, so the text reads T1t2.
  TXMLUtils::AffecterTexte(m, u"T1"_qs);
  EXPECT_EQ(m.xml(), u"<m><![CDATA[c]]>T1t2</m>"_qs);
  // The empty text removes the first text node. t2 then becomes the first, and the next call
  // removes it in turn.
  TXMLUtils::AffecterTexte(m, QString());
  EXPECT_EQ(m.xml(), u"<m><![CDATA[c]]>t2</m>"_qs);
  TXMLUtils::AffecterTexte(m, QString());
  // No text node is left, and the call must do nothing.
  TXMLUtils::AffecterTexte(m, QString());
  EXPECT_EQ(m.xml(), u"<m><![CDATA[c]]></m>"_qs);

  TXMLUtils::AjouterNoeudCard(r, u"c"_qs, 4294967295u);
  TXMLUtils::AjouterNoeudInt(r, u"i"_qs, -5);
  TXMLUtils::AjouterNoeudInt64(r, u"l"_qs, INT64_MIN);
  TXMLUtils::AjouterNoeudBool(r, u"b"_qs, true);
  TXMLUtils::AjouterNoeudBool(r, u"f"_qs, false);
  TXMLUtils::SupprimerNoeud(vide);
  TXMLUtils::SupprimerNoeud(m);
  // m was already detached, so a second removal is an error. The variable still gives access to
  // the node and its name.
  EXPECT_EQ(MessageDe([&] { TXMLUtils::SupprimerNoeud(m); }), u"Le nœud \"m\" n'est pas un enfant de ce nœud"_qs);
  // The elements vide and m and the attribute a are all gone. Booleans are written as words here,
  // not as numbers.
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(doc, true),
            kDeclaration +
                u"\r\n<r>\r\n\t<c>4294967295</c>\r\n\t<i>-5</i>\r\n\t<l>-9223372036854775808</l>\r\n"
                u"\t<b>true</b>\r\n\t<f>false</f>\r\n</r>"_qs);
  // The name is checked before the node is added: a blank is not allowed in an XML name.
  EXPECT_THROW(TXMLUtils::AjouterNoeudFils(r, u"a b"_qs), EDOMException);
  EXPECT_EQ(MessageDe([&] { TXMLUtils::AjouterNoeudFils(r, u"a b"_qs); }), u"Nom XML incorrect : \"a b\""_qs);
}

TEST(XmlUtils, AttributsAvecEspaceDeNoms) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"r"_qs);
  const TNoeudDom el = TXMLUtils::AjouterNoeudFilsNS(doc.documentElement(), u"urn:x"_qs, u"x:el"_qs);
  TXMLUtils::AffecterAttributNS(el, u"urn:x"_qs, u"use"_qs, u"u"_qs);
  // An attribute without a prefix belongs to no namespace in XML, so the URI passed for use is
  // dropped.
  EXPECT_EQ(el.getAttributeNode(u"use"_qs).namespaceURI(), QString());
  TXMLUtils::AffecterAttributNS(el, u"urn:x"_qs, u"use"_qs, QString());
  EXPECT_FALSE(el.hasAttribute(u"use"_qs));
  // On the declaration: a pseudo-attribute with its qualified name.
  const TNoeudDom decl = doc.firstChild();
  // The declaration has no real attributes, so the pair is written into its text and read back
  // from there.
  TXMLUtils::AffecterAttributNS(decl, u"urn:x"_qs, u"x:info"_qs, u"v"_qs);
  EXPECT_EQ(decl.nodeValue(), u"version=\"1.0\" encoding=\"UTF-8\" x:info=\"v\""_qs);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(decl, u"x:info"_qs), u"v"_qs);
  TXMLUtils::AffecterAttribut(decl, u"encoding"_qs, QString());
  TXMLUtils::AffecterAttribut(decl, u"x:info"_qs, QString());
  // Removing a pseudo-attribute also takes away the blank in front of it, and the version is left
  // alone.
  EXPECT_EQ(decl.nodeValue(), u"version=\"1.0\""_qs);
  // The text still declares UTF-8.
  EXPECT_TRUE(TXMLUtils::DocumentEnChaine(doc, false).startsWith(kDeclaration));
}

// A text must end up declaring UTF-8 with as little change as possible. A missing declaration is
// added on its own line; an existing one is completed or corrected, without a line end being
// added.
TEST(XmlUtils, RegleDeDeclaration) {
  struct Cas {
    const char* nom;
    QString texte;
    QString attendu;
  };
  // The encoding goes after what is already there, and the quotes of the other values are kept.
  // ISO-8859-1 is replaced, but utf-8 in lowercase is already right and stays. An encoding
  // attribute on the root is not mistaken for that of the declaration. When the declaration or a
  // quote is not closed, the text is left as it is.
  const std::vector<Cas> cas = {
      {"sans declaration", u"<r/>"_qs, kDeclaration + u"\r\n<r/>"_qs},
      {"texte vide", u""_qs, kDeclaration + u"\r\n"_qs},
      {"commentaire en tete", u"<!--c--><r/>"_qs, kDeclaration + u"\r\n<!--c--><r/>"_qs},
      {"version seule", u"<?xml version=\"1.0\"?><r/>"_qs, kDeclaration + u"<r/>"_qs},
      {"version entre apostrophes", u"<?xml version='1.0'?><r/>"_qs,
       u"<?xml version='1.0' encoding=\"UTF-8\"?><r/>"_qs},
      {"autre encodage", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"_qs, kDeclaration + u"<r/>"_qs},
      {"utf-8 en minuscules", u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"_qs,
       u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"_qs},
      {"ni version ni encodage", u"<?xml standalone=\"yes\"?><r/>"_qs,
       u"<?xml standalone=\"yes\" encoding=\"UTF-8\"?><r/>"_qs},
      {"encodage hors declaration", u"<?xml version=\"1.0\"?><r encoding=\"x\"/>"_qs,
       kDeclaration + u"<r encoding=\"x\"/>"_qs},
      {"declaration sans fin", u"<?xml version=\"1.0\""_qs, u"<?xml version=\"1.0\""_qs},
      {"guillemet laisse ouvert", u"<?pi encoding=\"x?><r a=\"1\"/>"_qs, u"<?pi encoding=\"x?><r a=\"1\"/>"_qs},
  };
  for (const Cas& c : cas) {
    // ForcerDeclarationUTF8 edits its argument in place, so it gets a copy of the constant case.
    QString texte = c.texte;
    ForcerDeclarationUTF8(texte);
    EXPECT_EQ(texte, c.attendu) << c.nom;
  }
}

TEST(XmlUtils, DocumentEnChaine) {
  const TDocumentDom nouveau = TXMLUtils::NouveauDocumentAvecRacine(u"Racine"_qs);
  // The second argument set to true drops the final CR LF that the next check expects.
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(nouveau, true), kDeclaration + u"\r\n<Racine/>"_qs);
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(nouveau, false), kDeclaration + u"\r\n<Racine/>\r\n"_qs);

  TDocumentDom sans = TXMLUtils::NouveauDocument();
  sans.appendChild(sans.createElement(u"r"_qs));
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(sans, false), kDeclaration + u"\r\n<r/>\r\n"_qs);

  // The byte E9 is é in ISO-8859-1. The parser decodes it by the declared encoding, and the text
  // produced declares UTF-8 instead.
  const TDocumentDom latin =
      TXMLUtils::DocumentDepuisOctets(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"));
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(latin, true), kDeclaration + u"\r\n<r>é</r>"_qs);
  const TDocumentDom minuscules = TXMLUtils::DocumentDepuisChaine(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>"_qs);
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(minuscules, true), u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r/>"_qs);
}

// Lays a text out again with CR LF and one tab per level, working on the characters, since it also
// accepts a text with no tag at all.
TEST(XmlUtils, FormaterXML) {
  struct Cas {
    const char* nom;
    QString texte;
    QString attendu;
  };
  // Blanks around text are trimmed, but those inside a CDATA section are content and stay. Text or
  // CDATA that follows an element remains on its line: suite comes right after the section.
  const std::vector<Cas> cas = {
      {"texte et element vide", u"<r><a> x </a><b/></r>"_qs, u"<r>\r\n\t<a>x</a>\r\n\t<b/>\r\n</r>"_qs},
      {"document complet",
       kDeclaration + u"\r\n<r><!--c--><a><b>t</b><![CDATA[ <x> ]]> suite </a><c x=\"1\"/></r>\r\n"_qs,
       kDeclaration +
           u"\r\n<r>\r\n\t<!--c-->\r\n\t<a>\r\n\t\t<b>t</b><![CDATA[ <x> ]]> suite\r\n\t</a>\r\n\t<c x=\"1\"/>\r\n</r>"_qs},
      {"blancs entre balises", u"  <r>\n  <a>\n\t1\n</a>  </r>\n"_qs, u"<r>\r\n\t<a>1</a>\r\n</r>"_qs},
      {"sans balise", u"  texte  "_qs, u"texte"_qs},
      {"vide", u""_qs, u""_qs},
  };
  for (const Cas& c : cas) {
    const QString une = TXMLUtils::FormaterXML(c.texte);
    EXPECT_EQ(une, c.attendu) << c.nom;
    // Formatting a formatted text must change nothing, otherwise repeated saves would drift.
    EXPECT_EQ(TXMLUtils::FormaterXML(une), une) << c.nom;
  }
  struct Erreur {
    QString texte;
    QString message;
  };
  // An unfinished CDATA section is reported as an unclosed tag, while a comment has its own
  // message.
  const std::vector<Erreur> erreurs = {
      {u"</r>"_qs, u"Trop de balises fermantes"_qs},
      {u"<r></r></r>"_qs, u"Trop de balises fermantes"_qs},
      {u"<r><a"_qs, u"Balise non fermée"_qs},
      {u"<r><![CDATA[x</r>"_qs, u"Balise non fermée"_qs},
      {u"<r><!-- x </r"_qs, u"Commentaire non fermé"_qs},
  };
  for (const Erreur& e : erreurs) {
    EXPECT_EQ(MessageDe([&] { TXMLUtils::FormaterXML(e.texte); }), e.message) << qPrintable(e.texte);
  }
}

TEST(XmlUtils, SauverDocument) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"r"_qs);
  TXMLUtils::AjouterNoeudTexte(doc.documentElement(), u"a"_qs, u"é"_qs);
  const QString texte = TXMLUtils::DocumentEnChaine(doc, true);
  const QString chemin = dossier.filePath(u"options.xml"_qs);
  {
    // Longer than the new text on purpose: writing over it without truncating would leave its tail
    // behind. The block closes the file before the save.
    QFile ancien(chemin);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("un ancien contenu plus long que le nouveau, qui doit disparaitre entierement .......");
  }
  TXMLUtils::SauverDocument(doc, chemin);
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // Saving to a path puts the UTF-8 byte order mark in front and leaves out the final CR LF.
  EXPECT_EQ(fichier.readAll(), QByteArray("\xEF\xBB\xBF") + texte.toUtf8());
  // Hidden files are listed too, so a temporary file left by the save would show.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"options.xml"_qs});
  // Loading has to skip the byte order mark that saving wrote.
  EXPECT_EQ(TXMLUtils::ValeurTexte(TXMLUtils::ChargerDocument(chemin), u"/r/a"_qs, QString()), u"é"_qs);

  QBuffer flux;
  ASSERT_TRUE(flux.open(QIODevice::WriteOnly));
  // Saving to a stream goes on from the current position, keeps what is already there and adds no
  // byte order mark.
  flux.write("avant:");
  TXMLUtils::SauverDocument(doc, flux, false);
  EXPECT_EQ(flux.data(), QByteArray("avant:") + TXMLUtils::DocumentEnChaine(doc, false).toUtf8());

  // A missing folder is not created, and the error is that of a file that can't be created.
  EXPECT_THROW(TXMLUtils::SauverDocument(doc, dossier.filePath(u"absent/options.xml"_qs)), EFCreateError);
  FluxPlein plein;
  EXPECT_THROW(TXMLUtils::SauverDocument(doc, plein, true), EWriteError);
}

// Goes through the ways of making a write fail that the test helper offers. After each, the old
// file must be intact byte for byte, with nothing else beside it.
TEST(XmlUtils, SauvegardeQuiNePeutSEcrireLaisseLAncienFichier) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"r"_qs);
  TXMLUtils::AjouterNoeudTexte(doc.documentElement(), u"a"_qs, QString(2000, u'x'));
  const QByteArray ancien = "\xEF\xBB\xBF<r>ancien</r>";
  for (const test::TEchecEcriture& e : test::EchecsEcriture()) {
    SCOPED_TRACE(e.nom);
    test::TEcritureEnEchec echec(e);
    // Some failures can't be produced in every environment; these are skipped, not counted as
    // errors.
    if (!echec.Disponible()) continue;
    const QString chemin = echec.Dossier() + u"/options.xml"_qs;
    {
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(ancien);
    }
    // Provoked only once the old file is written and closed, since preparing it would otherwise
    // fail as well.
    ASSERT_TRUE(echec.Provoquer());
    // Stays empty if the save does not throw, and the comparison below then fails.
    QString message;
    try {
      TXMLUtils::SauverDocument(doc, chemin);
    } catch (const EWriteError& erreur) {
      message = erreur.Message();
    }
    EXPECT_EQ(message, u"Impossible de créer le fichier \""_qs + chemin + u"\". "_qs + TexteSysteme(e.erreur));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ancien);
    QStringList fichiers = QDir(echec.Dossier()).entryList(QDir::Files | QDir::Hidden);
    // Takes the helper's own file out of the list; nothing happens if there is none.
    fichiers.removeAll(u"remplissage"_qs);
    EXPECT_EQ(fichiers, QStringList{u"options.xml"_qs});
  }
}

TEST(XmlUtils, ChargementRefuse) {
  EXPECT_THROW(TXMLUtils::DocumentDepuisChaine(u"<a>"_qs), EDOMParseError);
  EXPECT_TRUE(MessageDe([] {
                TXMLUtils::DocumentDepuisChaine(u"<a>\n<b></a>"_qs);
              }).startsWith(u"Document XML incorrect (ligne 2, colonne "_qs));
  // Refused at the declaration, whatever its use: entities can make a small document expand
  // without limit.
  EXPECT_EQ(MessageDe([] { TXMLUtils::DocumentDepuisChaine(u"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"_qs); }),
            u"Les déclarations d'entités ne sont pas acceptées dans un document XML"_qs);
  // A file that can't be opened gives the same exception type as a document problem.
  EXPECT_THROW(TXMLUtils::ChargerDocument(u"/chemin/absent.xml"_qs), EDOMException);
  TDocumentDom::SetTailleMax(16);
  EXPECT_EQ(MessageDe([] { TXMLUtils::DocumentDepuisOctets("<a>0123456789ab</a>"); }),
            u"Document XML incorrect (ligne 0, colonne 0) : document trop grand"_qs);
  // The limit is shared by all documents, so leaving it at 16 would make later loads fail.
  TDocumentDom::SetTailleMax(TDocumentDom::TailleMaxParDefaut);
}

TEST(XmlUtils, SelectionNamespaces) {
  const TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(u"<a:r xmlns:a=\"urn:a\"><a:v>1</a:v></a:r>"_qs);
  // An undeclared prefix is an error in the expression, so it throws rather than give the default
  // 0.
  EXPECT_THROW(TXMLUtils::ValeurInt(doc, u"/p:r/p:v"_qs, 0), EDOMException);
  // The query says p where the document says a: they match because the URI is the same.
  TExtensionsMsxml::SetSelectionNamespaces(doc, u"xmlns:p='urn:a'"_qs);
  EXPECT_EQ(TXMLUtils::ValeurInt(doc, u"/p:r/p:v"_qs, 0), 1);
  // The list must be written as xmlns declarations; a bare prefix is refused, and so is a null
  // document.
  EXPECT_THROW(TExtensionsMsxml::SetSelectionNamespaces(doc, u"p='urn:a'"_qs), EDOMException);
  EXPECT_THROW(TExtensionsMsxml::SetSelectionNamespaces(TDocumentDom(), u"xmlns:p='urn:a'"_qs), EDOMException);
}

}  // namespace
}  // namespace orvane
