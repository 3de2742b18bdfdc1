/*
 * Checks the XML form of a property tree in both directions. Ecrire turns a TProprietes into text
 * under a fresh root, and Lire parses a text and folds a reading error into a string, so tables
 * can compare outcomes by value. The literal tests fix element names, order and number format, a
 * trip through a real file compares the tree read back with the one written, and the last table
 * covers the conversion of doubles to text alone.
 */
#include "serialisation/xml/sauvegardeur_xml.h"

#include "serialisation/xml/utilitaires_xml.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace orvane {
namespace {

using TypeValeurProp = TProprietes::TypeValeurProp;

// Ends with CR LF because the writer puts the root on its own line; expected texts start right
// after it.
const QString kDeclarationSauvegardeurXml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"_qs;

// The root o is only a carrier: EcrireXML adds the properties as its children. The true passed to
// DocumentEnChaine leaves out the final CR LF, which is why the expected texts stop at the closing
// tag.
QString Ecrire(const TProprietes& props) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"o"_qs);
  TSauvegardeurXML::EcrireXML(props, doc.documentElement());
  return TXMLUtils::DocumentEnChaine(doc, true);
}

// Reads the children of the root of the text into props; the error's class
// and message, or empty.
QString Lire(const QString& texte, TProprietes& props) {
  // Parsed outside the try, so malformed XML escapes as an exception instead of passing for an
  // error of LireXML.
  const TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(texte);
  try {
    EXPECT_EQ(TSauvegardeurXML::LireXML(props, doc.documentElement()), 0);
  } catch (const Exception& e) {
    // The class name goes in front so that a case can tell a refused value (EConvertError) from an
    // unknown tag (EExceptionSauvegardeurXML), not just compare wording.
    return QString::fromLatin1(e.ClassName()) + u": "_qs + e.Message();
  }
  return QString();
}

// A dot in a path becomes nesting: b.c is written as a Proprietes element b holding a Boolean c.
// True is written as -1, and an indent is one tab per level.
TEST(SauvegardeurXml, FormeEcrite) {
  TProprietes props;
  props.Ajouter(u"a"_qs, 12);
  props.Ajouter(u"b.c"_qs, true);
  EXPECT_EQ(Ecrire(props), kDeclarationSauvegardeurXml +
                               u"<o>\r\n"
                               u"\t<Integer nom=\"a\" val=\"12\"/>\r\n"
                               u"\t<Proprietes nom=\"b\">\r\n"
                               u"\t\t<Boolean nom=\"c\" val=\"-1\"/>\r\n"
                               u"\t</Proprietes>\r\n"
                               u"</o>"_qs);
}

// The expected elements follow the order of the names, not of the insertions: blob is added after
// set and yet comes first.
TEST(SauvegardeurXml, ToutesLesSortes) {
  TProprietes props;
  props.Ajouter(u"card"_qs, 4294967295u);
  // The sum is 0.30000000000000004 as a double; fifteen significant digits bring it to 0.3.
  props.Ajouter(u"dbl"_qs, 0.1 + 0.2);
  props.Ajouter(u"dt"_qs, TypeValeurProp::DeDateTime(45000.75));
  props.Ajouter(u"faux"_qs, false);
  props.Ajouter(u"i64"_qs, std::numeric_limits<int64_t>::min());
  props.Ajouter(u"int"_qs, -5);
  props.Ajouter(u"nul"_qs, 1e20);
  // One byte is given but a set is written at its full 32 bytes: 02 and then 62 zeros make 64
  // hexadecimal digits.
  const uint8_t un[1] = {0x02};
  props.AjouterSet(u"set"_qs, un, 1);
  const uint8_t octets[2] = {0xAB, 0x01};
  props.SetValeur(u"blob"_qs, TProprietes::TValeurProp::CreateBlob(octets, 2), false);
  props.SetValeur(u"blobvide"_qs, TProprietes::TValeurProp::CreateBlobVide(), false);
  // The CR has to leave as a character reference, since an XML parser turns a raw CR LF into a
  // single LF. The LF can stay as it is.
  props.Ajouter(u"str"_qs, u"l1\r\nl2 <&>"_qs);
  props.Ajouter(u"strvide"_qs, QString());
  // An empty subtree still gets its element, so it is not lost on writing.
  props.Ajouter(u"x"_qs, new TProprietes());
  EXPECT_EQ(Ecrire(props), kDeclarationSauvegardeurXml +
                               u"<o>\r\n"
                               u"\t<Blob nom=\"blob\">AB01</Blob>\r\n"
                               u"\t<Blob nom=\"blobvide\"/>\r\n"
                               u"\t<Cardinal nom=\"card\" val=\"4294967295\"/>\r\n"
                               u"\t<Double nom=\"dbl\" val=\"0.3\"/>\r\n"
                               u"\t<TDateTime nom=\"dt\" val=\"45000.75\"/>\r\n"
                               u"\t<Boolean nom=\"faux\" val=\"0\"/>\r\n"
                               u"\t<Int64 nom=\"i64\" val=\"-9223372036854775808\"/>\r\n"
                               u"\t<Integer nom=\"int\" val=\"-5\"/>\r\n"
                               u"\t<Double nom=\"nul\" val=\"1E20\"/>\r\n"
                               u"\t<Set nom=\"set\">02"_qs +
                               QString(62, u'0') +
                               u"</Set>\r\n"
                               u"\t<String nom=\"str\">l1&#13;\nl2 &lt;&amp;&gt;</String>\r\n"
                               u"\t<String nom=\"strvide\"/>\r\n"
                               u"\t<Proprietes nom=\"x\"/>\r\n"
                               u"</o>"_qs);
}

// The tree hangs from a child of the root here, which shows that writing and reading work from
// whatever node they are given.
TEST(SauvegardeurXml, AllerRetourParUnFichier) {
  TProprietes props;
  props.Ajouter(u"Impression.Marges.Haut"_qs, 0.5);
  props.Ajouter(u"Impression.Titre"_qs, u"Emploi du temps\r\nsemaine é"_qs);
  props.Ajouter(u"Impression.Vide"_qs, QString());
  props.Ajouter(u"Compte"_qs, 3000000000u);
  // Fourteen significant digits, within the fifteen that are written, so the exact comparison at
  // the end of the test can hold.
  props.Ajouter(u"Date"_qs, TypeValeurProp::DeDateTime(45123.123456789));
  props.Ajouter(u"Grand"_qs, int64_t{1} << 40);
  // A third cut to fifteen digits parses to a slightly different double, so the == used in the
  // loop has to accept a gap of that size.
  props.Ajouter(u"Tiers"_qs, 1.0 / 3.0);
  // Only the first and last bytes are set. A loss of trailing bytes, or a stop at the first zero,
  // would show in both the set and the blob built from it.
  const uint8_t jours[32] = {0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
  props.AjouterSet(u"Jours"_qs, jours, 32);
  props.SetValeur(u"Logo"_qs, TProprietes::TValeurProp::CreateBlob(jours, 32), false);
  props.SetValeur(u"LogoVide"_qs, TProprietes::TValeurProp::CreateBlobVide(), false);

  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"options.xml"_qs);
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"Options"_qs);
  // EcrireXML fills the Arbre node; the XPath /Options/Arbre must match these two names when the
  // file is read.
  TSauvegardeurXML::EcrireXML(props, TXMLUtils::AjouterNoeudFils(doc.documentElement(), u"Arbre"_qs));
  TXMLUtils::SauverDocument(doc, chemin);

  TProprietes relu;
  relu.Ajouter(u"ancienne"_qs, 1);  // removed by the reading
  TSauvegardeurXML::LireXML(relu, SelectionnerNoeud(TXMLUtils::ChargerDocument(chemin), u"/Options/Arbre"_qs));
  std::vector<QString> chemins;
  // The enumerator starts before the first item, so MoveNext comes ahead of GetCurrent.
  for (auto e = props.GetEnumerator(); e->MoveNext();) {
    const TProprietes::TypeCoupleEnumere c = e->GetCurrent();
    chemins.push_back(c.PathProp);
    const TypeValeurProp v = relu.GetAvecException(c.PathProp);
    EXPECT_TRUE(v == c.ValeurProp) << qPrintable(c.PathProp);
  }
  // The loop above walks the written paths only. Comparing the two lists also catches a path that
  // should not be there, such as ancienne, and a change of order.
  std::vector<QString> cheminsRelus;
  for (auto e = relu.GetEnumerator(); e->MoveNext();) cheminsRelus.push_back(e->GetCurrent().PathProp);
  EXPECT_EQ(cheminsRelus, chemins);
  // Compared as plain doubles, which is stricter than the == between property values.
  EXPECT_EQ(relu.GetAvecException(u"Date"_qs).AsDateTime(), 45123.123456789);
  EXPECT_EQ(relu.GetAvecException(u"Impression.Marges.Haut"_qs).AsDouble(), 0.5);
}

// Each case puts its children under a root o and reads them into a tree that already holds a
// property. The expected error is empty when the reading must succeed.
TEST(SauvegardeurXml, Lecture) {
  struct Cas {
    const char* nom;
    QString enfants;
    std::function<void(const TProprietes&)> verifier;  // when no error
    QString erreur;
  };
  // A set is a fixed array of 32 bytes while a blob is a pointer with a length, hence the two
  // branches. QByteArray copies the bytes, so the result outlives the local v.
  const auto octets = [](const TProprietes& p, const QString& chemin) {
    const TypeValeurProp v = p.GetAvecException(chemin);
    if (v.TypeProp == TProprietes::tvSet) return QByteArray(reinterpret_cast<const char*>(v.VSet.data()), 32);
    return QByteArray(reinterpret_cast<const char*>(v.VBuffer), v.VTaille);
  };
  // Integers are checked on both sides of their range: 4294967295 is the last Cardinal, and
  // 2147483648 is one too many for an Integer. A missing val reads as empty text and fails the
  // conversion. A comment among the children is refused with an empty tag name. Tags are
  // case-sensitive, but property names are not: a followed by A is a duplicate.
  const std::vector<Cas> cas = {
      {"etendu",
       u"<Extended nom=\"a\" val=\"2.5\"/>"_qs,
       [](const TProprietes& p) { EXPECT_EQ(p.GetAvecException(u"a"_qs).AsDouble(), 2.5); },
       {}},
      {"etiquette en minuscules", u"<Integer nom=\"a\" val=\"1\"/><integer nom=\"b\" val=\"1\"/>"_qs,
       [](const TProprietes& p) { EXPECT_TRUE(p.ProprieteExiste(u"a"_qs)); },
       u"EExceptionSauvegardeurXML: Tag de type inconnu : integer"_qs},
      {"commentaire", u"<!--c-->"_qs, nullptr, u"EExceptionSauvegardeurXML: Tag de type inconnu : "_qs},
      {"cardinal maximal",
       u"<Cardinal nom=\"a\" val=\"4294967295\"/>"_qs,
       [](const TProprietes& p) { EXPECT_EQ(p.GetAvecException(u"a"_qs).AsCardinal(), 4294967295u); },
       {}},
      {"cardinal trop grand", u"<Cardinal nom=\"a\" val=\"4294967296\"/>"_qs, nullptr,
       u"EConvertError: '4294967296' n'est pas une valeur cardinale correcte (0 à 4294967295)"_qs},
      {"cardinal negatif", u"<Cardinal nom=\"a\" val=\"-1\"/>"_qs, nullptr,
       u"EConvertError: '-1' n'est pas une valeur cardinale correcte (0 à 4294967295)"_qs},
      {"entier sans val", u"<Integer nom=\"a\"/>"_qs, nullptr,
       u"EConvertError: '' n'est pas une valeur entière correcte"_qs},
      {"entier trop grand", u"<Integer nom=\"a\" val=\"2147483648\"/>"_qs, nullptr,
       u"EConvertError: '2147483648' n'est pas une valeur entière correcte"_qs},
      {"entier hexadecimal",
       u"<Integer nom=\"a\" val=\"$10\"/>"_qs,
       [](const TProprietes& p) { EXPECT_EQ(p.GetAvecException(u"a"_qs).AsInteger(), 16); },
       {}},
      {"virgule", u"<Double nom=\"a\" val=\"1,5\"/>"_qs, nullptr,
       u"EConvertError: '1,5' n'est pas une valeur en virgule flottante correcte"_qs},
      {"booleens",
       u"<Boolean nom=\"a\" val=\"True\"/><Boolean nom=\"b\" val=\"0\"/><Boolean nom=\"c\" val=\"2\"/>"_qs,
       [](const TProprietes& p) {
         // Both words and numbers are read, and a number other than 0 counts as true, as the 2
         // shows.
         EXPECT_TRUE(p.GetAvecException(u"a"_qs).AsBoolean());
         EXPECT_FALSE(p.GetAvecException(u"b"_qs).AsBoolean());
         EXPECT_TRUE(p.GetAvecException(u"c"_qs).AsBoolean());
       },
       {}},
      {"booleen incorrect", u"<Boolean nom=\"a\" val=\"oui\"/>"_qs, nullptr,
       u"EConvertError: 'oui' n'est pas une valeur booléenne correcte"_qs},
      {"ensemble court",
       u"<Set nom=\"s\">02f1</Set><Set nom=\"t\">02zz03</Set>"_qs,
       [&](const TProprietes& p) {
         // Decoding stops at the first pair that is not hexadecimal: 02zz03 gives 02, and the 03
         // after it is not reached. What is missing is filled with zeros up to 32 bytes.
         EXPECT_EQ(octets(p, u"s"_qs), QByteArray("\x02\xF1") + QByteArray(30, '\0'));
         EXPECT_EQ(octets(p, u"t"_qs), QByteArray("\x02") + QByteArray(31, '\0'));
       },
       {}},
      {"blobs",
       u"<Blob nom=\"a\">ABCDE</Blob><Blob nom=\"b\"/><Blob nom=\"c\">A</Blob>"_qs,
       [&](const TProprietes& p) {
         // An odd last digit is dropped: ABCDE gives AB CD, and a lone A gives an empty blob.
         EXPECT_EQ(octets(p, u"a"_qs), QByteArray("\xAB\xCD"));
         EXPECT_EQ(p.GetAvecException(u"b"_qs).VTaille, 0);
         EXPECT_EQ(p.GetAvecException(u"c"_qs).VTaille, 0);
       },
       {}},
      {"fins de ligne",
       u"<String nom=\"lf\">a&#10;b</String><String nom=\"cr\">a&#13;b</String><String nom=\"v\"/>"_qs,
       [](const TProprietes& p) {
         // A lone LF and a lone CR both come back as CR LF.
         EXPECT_EQ(p.GetAvecException(u"lf"_qs).AsString(), u"a\r\nb"_qs);
         EXPECT_EQ(p.GetAvecException(u"cr"_qs).AsString(), u"a\r\nb"_qs);
         EXPECT_EQ(p.GetAvecException(u"v"_qs).AsString(), u""_qs);
       },
       {}},
      {"nom avec chemin",
       u"<Integer nom=\"x.y\" val=\"1\"/>"_qs,
       [](const TProprietes& p) { EXPECT_EQ(p.GetAvecException(u"x.y"_qs).AsInteger(), 1); },
       {}},
      {"espace de noms",
       u"<p:Int64 xmlns:p=\"urn:p\" nom=\"a\" val=\"-3\"/>"_qs,
       [](const TProprietes& p) { EXPECT_EQ(p.GetAvecException(u"a"_qs).AsInt64(), -3); },
       {}},
      {"nom en double", u"<Integer nom=\"a\" val=\"1\"/><String nom=\"A\">x</String>"_qs, nullptr,
       u"EListError: Doublons non autorisés"_qs},
  };
  for (const Cas& c : cas) {
    TProprietes props;
    // Present before the reading and gone after it, even in the cases that fail: the target is
    // emptied before the children are converted.
    props.Ajouter(u"avant"_qs, 1);
    EXPECT_EQ(Lire(u"<o>"_qs + c.enfants + u"</o>"_qs, props), c.erreur) << c.nom;
    EXPECT_FALSE(props.ProprieteExiste(u"avant"_qs)) << c.nom;
    // Runs whenever a check is given. The lowercase tag case has both a check and an error: a,
    // read before the refused tag, must still be in the tree.
    if (c.verifier) c.verifier(props);
  }
}

// At most fifteen significant digits, no trailing zeros, a point whatever the locale, and an
// exponent without plus sign or padding.
TEST(SauvegardeurXml, ReelEnTexte) {
  struct Cas {
    double valeur;
    QString texte;
  };
  // The switch to an exponent is bracketed on both sides: 123456789012345 stays plain and 1e15
  // does not, 0.0001 stays plain and 0.00001 does not. Rounding goes to the nearest digit, so two
  // thirds end in 7, and the largest double gives a text slightly above its own value.
  const std::vector<Cas> cas = {
      {0, u"0"_qs},
      {0.5, u"0.5"_qs},
      {-2.5, u"-2.5"_qs},
      {45000.75, u"45000.75"_qs},
      {0.1 + 0.2, u"0.3"_qs},
      {1.0 / 3.0, u"0.333333333333333"_qs},
      {2.0 / 3.0, u"0.666666666666667"_qs},
      {100, u"100"_qs},
      {123456789012345.0, u"123456789012345"_qs},
      {1e15, u"1E15"_qs},
      {1e20, u"1E20"_qs},
      {-1.5e300, u"-1.5E300"_qs},
      {0.0001, u"0.0001"_qs},
      {0.00001, u"1E-5"_qs},
      {1.5e-5, u"1.5E-5"_qs},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"_qs},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"_qs},
      {-std::numeric_limits<double>::infinity(), u"-INF"_qs},
  };
  // Comparing texts also works for NaN, which would not be equal to itself as a number.
  for (const Cas& c : cas) EXPECT_EQ(TSauvegardeurXML::ReelEnTexte(c.valeur), c.texte) << c.valeur;
}

}  // namespace
}  // namespace orvane
