/*
 * Checks the round trip between a TypeVersion and the TypeVersion element under a parent XML node.
 * Writing replaces the earlier element, reading takes the first one, and an invalid number or a
 * node without a document raises. Written trees are compared as whole text, so siblings and their
 * order are checked too.
 */
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/version_xml.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TNoeudDom Racine(TDocumentDom& doc) {
  doc = TDocumentDom::Creer();
  return doc.appendChild(doc.createElement(u"Paquet"_qs));
}

TEST(VersionXml, EcritureRemplaceLaPrecedente) {
  TDocumentDom doc;
  const TNoeudDom racine = Racine(doc);
  racine.appendChild(doc.createElement(u"Nom"_qs));
  // This first write is there to be replaced: had it stayed, the text compared below would hold a
  // second TypeVersion element with 1, 2 and 3.
  SerialiserVersionDansXml(TypeVersion{1, 2, 3}, racine);
  const TNoeudDom element = SerialiserVersionDansXml(TypeVersion{10, 4}, racine);
  EXPECT_EQ(element.nodeName(), u"TypeVersion"_qs);
  EXPECT_EQ(racine.xml(),
            u"<Paquet><Nom/><TypeVersion><Numero>10</Numero><Numero>4</Numero></TypeVersion></Paquet>"_qs);
  EXPECT_EQ(DeserialiserVersionDepuisXml(racine), (TypeVersion{10, 4}));
  // An empty version still leaves an element, without any Numero, and it reads back equal to a
  // missing one.
  SerialiserVersionDansXml(TypeVersion{}, racine);
  EXPECT_EQ(racine.xml(), u"<Paquet><Nom/><TypeVersion/></Paquet>"_qs);
  EXPECT_EQ(DeserialiserVersionDepuisXml(racine), TypeVersion{});
}

TEST(VersionXml, Lecture) {
  struct Cas {
    const char* nom;
    QString xml;
    TypeVersion attendue;
  };
  const std::vector<Cas> cas = {
      {"sans élément", u"<Paquet><Nom>x</Nom></Paquet>"_qs, TypeVersion{}},
      {"grands nombres",
       u"<Paquet><TypeVersion><Numero>4294967295</Numero><Numero>0</Numero></TypeVersion></Paquet>"_qs,
       TypeVersion{4294967295u, 0}},
      {"premier élément seulement",
       u"<Paquet><TypeVersion><Numero>1</Numero></TypeVersion><TypeVersion><Numero>2</Numero></TypeVersion></Paquet>"_qs,
       TypeVersion{1}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TDocumentDom doc;
    ASSERT_TRUE(TDocumentDom::ChargerTexte(c.xml, doc));
    EXPECT_EQ(DeserialiserVersionDepuisXml(doc.documentElement()), c.attendue);
  }
  // The refused number stands second, after a valid 1, so one bad part is enough to reject the
  // whole version. 4294967296 is just above the highest number accepted in the table.
  for (const QString& invalide : {u"1.5"_qs, u"-1"_qs, u"4294967296"_qs, u"x"_qs}) {
    TDocumentDom doc;
    ASSERT_TRUE(TDocumentDom::ChargerTexte(
        u"<P><TypeVersion><Numero>1</Numero><Numero>"_qs + invalide + u"</Numero></TypeVersion></P>"_qs, doc));
    // A try block rather than EXPECT_THROW, because the message must be compared too: it quotes
    // the refused text.
    try {
      DeserialiserVersionDepuisXml(doc.documentElement());
      ADD_FAILURE() << invalide.toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"'"_qs + invalide + u"' n'est pas une valeur entière correcte"_qs);
    }
  }
}

TEST(VersionXml, NoeudSansDocument) {
  EXPECT_THROW(SerialiserVersionDansXml(TypeVersion{1}, TNoeudDom()), EDOMException);
}

}  // namespace
}  // namespace orvane
