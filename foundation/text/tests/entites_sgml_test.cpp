/*
 * Checks the tables that map SGML, XML and HTML entity names to characters and back. The tests
 * query a table by name, numeric reference or character and compare the character, the text and
 * the two reference forms of the entity they get. The Try lookup reports success as a boolean and
 * fills an output pointer, while the plain lookup by name throws when nothing matches. Entities
 * are held through counted pointers, so they can be kept after their table is gone.
 */
#include "foundation/text/entites_sgml.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(EntitesSgml, Tables) {
  const TEntitesSgml sgml;
  const TEntitesXml xml;
  const TEntitesHtml html;
  EXPECT_EQ(sgml.Nombre(), 4);
  EXPECT_EQ(xml.Nombre(), 5);
  EXPECT_EQ(html.Nombre(), 252);

  IPtr<IEntiteSgml> e;
  EXPECT_TRUE(xml.TryChercherEntiteParNom(u"apos", e));
  EXPECT_EQ(e->GetCaractere(), 39u);
  // The pointer still holds the entity found in the XML table, so finding it empty afterwards
  // shows that a failed lookup clears its output.
  EXPECT_FALSE(html.TryChercherEntiteParNom(u"apos", e));
  EXPECT_FALSE(e);
  EXPECT_FALSE(sgml.TryChercherEntiteParNom(u"AMP", e));  // names are case-sensitive
  EXPECT_TRUE(sgml.TryChercherEntiteParNom(u"amp", e));
}

TEST(EntitesSgml, EntitesHtml) {
  const TEntitesHtml html;
  struct Cas {
    const char* nom;
    uint32_t caractere;
  };
  // The first and last of each HTML 4.01 set, and a few that are easily mistaken.
  const std::vector<Cas> cas = {
      {"nbsp", 160},  {"yuml", 255},   {"Yuml", 376},     {"fnof", 402},   {"Sigma", 931}, {"sigmaf", 962},
      {"piv", 982},   {"image", 8465}, {"diams", 9830},   {"quot", 34},    {"OElig", 338}, {"euro", 8364},
      {"lang", 9001}, {"rang", 9002},  {"thetasym", 977}, {"eacute", 233}, {"ETH", 208},   {"szlig", 223},
  };
  for (const Cas& c : cas) {
    const IPtr<IEntiteSgml> e = html.ChercherEntiteParNom(QString::fromLatin1(c.nom));
    EXPECT_EQ(e->GetCaractere(), c.caractere) << c.nom;
    EXPECT_EQ(e->GetReferenceNommee(), u'&' + QString::fromLatin1(c.nom) + u';') << c.nom;
    EXPECT_EQ(html.ChercherEntiteParCaractere(c.caractere)->GetReferenceNommee(), e->GetReferenceNommee()) << c.nom;
  }
  // Every Latin-1 character from 160 to 255 has its name.
  for (uint32_t c = 160; c <= 255; ++c) {
    // An entity without a name gives its numeric form for both references, so two different forms
    // prove that the table has a name for this character.
    const IPtr<IEntiteSgml> e = html.ChercherEntiteParCaractere(c);
    EXPECT_NE(e->GetReferenceNommee(), e->GetReferenceNumerique()) << c;
  }
}

TEST(EntitesSgml, ReferencesNumeriques) {
  const TEntitesHtml html;
  struct Cas {
    const char* nom;
    QString reference;
    bool trouve;
    uint32_t caractere;
  };
  // Blanks are accepted before the digits but not after them. E9 in hexadecimal is 14 * 16 + 9 =
  // 233. 4294967295 is the greatest 32-bit value, so the next number must be refused instead of
  // wrapping round to 0.
  const std::vector<Cas> cas = {
      {"decimal", u"#233"_qs, true, 233},
      {"hexa x", u"#xE9"_qs, true, 233},
      {"hexa minuscules", u"#xe9"_qs, true, 233},
      {"hexa X", u"#XE9"_qs, true, 233},
      {"hexa dollar", u"#$E9"_qs, true, 233},
      {"hexa 0x", u"#0xE9"_qs, true, 233},
      {"blancs devant", u"#  65"_qs, true, 65},
      {"plus grand caractere 32 bits", u"#4294967295"_qs, true, 4294967295u},
      {"2 puissance 32", u"#4294967296"_qs, false, 0},
      {"tres long", u"#99999999999999999999999"_qs, false, 0},
      {"lettres", u"#abc"_qs, false, 0},
      {"vide", u"#"_qs, false, 0},
      {"hexa vide", u"#x"_qs, false, 0},
      {"blanc apres", u"#65 "_qs, false, 0},
      {"signe", u"#-1"_qs, false, 0},
  };
  for (const Cas& c : cas) {
    IPtr<IEntiteSgml> e;
    EXPECT_EQ(html.TryChercherEntiteParNom(c.reference, e), c.trouve) << c.nom;
    // Testing the pointer as well keeps a lookup that wrongly fails from being dereferenced, so
    // the remaining cases still run.
    if (c.trouve && e) {
      EXPECT_EQ(e->GetCaractere(), c.caractere) << c.nom;
    }
  }
  const IPtr<IEntiteSgml> e = html.ChercherEntiteParNom(u"#233");
  EXPECT_EQ(e->GetChaine(), u"é"_qs);
  EXPECT_EQ(e->GetReferenceNommee(), u"&eacute;"_qs);  // the table's own entity
}

TEST(EntitesSgml, EntitesSansNom) {
  const TEntitesXml xml;
  const IPtr<IEntiteSgml> e = xml.ChercherEntiteParCaractere(233);
  EXPECT_EQ(e->GetChaine(), u"é"_qs);
  EXPECT_EQ(e->GetReferenceNommee(), u"&#233;"_qs);
  EXPECT_EQ(e->GetReferenceNumerique(), u"&#233;"_qs);

  // 0x1F600 lies beyond U+FFFF: its text takes a surrogate pair, two UTF-16 units, while its
  // reference carries the single code point 128512.
  const IPtr<IEntiteSgml> rire = xml.ChercherEntiteParCaractere(0x1F600);
  EXPECT_EQ(rire->GetChaine(), u"😀"_qs);
  EXPECT_EQ(rire->GetChaine().size(), 2);
  EXPECT_EQ(rire->GetReferenceNumerique(), u"&#128512;"_qs);

  // Code points that are no character read as U+FFFD but keep their number.
  for (uint32_t c : {0xD800u, 0x110000u, 0xFFFFFFFFu}) {
    // 0xD800 is a lone surrogate and 0x110000 is one past the last code point, 0x10FFFF.
    const IPtr<IEntiteSgml> x = xml.ChercherEntiteParCaractere(c);
    EXPECT_EQ(x->GetChaine(), u"\uFFFD"_qs) << c;
    EXPECT_EQ(x->GetCaractere(), c);
    EXPECT_EQ(x->GetReferenceNumerique(), u"&#"_qs + QString::number(c) + u';');
  }
}

TEST(EntitesSgml, NomInconnu) {
  const TEntitesHtml html;
  for (const QString& nom : {u"abc"_qs, u"AMP"_qs, u"#xyz"_qs, QString()}) {
    try {
      html.ChercherEntiteParNom(nom);
      ADD_FAILURE() << nom.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"L'entité '"_qs + nom + u"' est inconnue"_qs);
      // The handler would also take a derived class, so the class name is compared to require
      // exactly the base type.
      EXPECT_STREQ(e.ClassName(), "Exception");
    }
  }
}

TEST(EntitesSgml, InterfaceEtDureeDeVie) {
  IPtr<IEntiteSgml> gardee;
  {
    const TEntitesXml xml;
    gardee = xml.ChercherEntiteParNom(u"lt");
  }
  // The entity outlives its table: it is counted.
  EXPECT_EQ(gardee->GetChaine(), u"<"_qs);
  EXPECT_EQ(IEntiteSgml::IID, TGUID::Parse("{E1265D89-4288-477E-87DF-36A585748A28}"));
  // Going to the base interface and back must give the same pointer, not another object with equal
  // content.
  const IPtr<IInterface> i = Interroger<IInterface>(gardee);
  ASSERT_TRUE(i);
  EXPECT_EQ(Interroger<IEntiteSgml>(i), gardee);
}

}  // namespace
}  // namespace orvane
