/*
 * Tests the XML formatter by writing values and objects to a memory stream, comparing the bytes,
 * and reading them back with a second formatter on the same stream. Elements are what keep values
 * apart: neighbouring values written without one between them become a single text node, so some
 * tests check that separated values return intact and others that merged ones do not. Objects are
 * rebuilt from the class name in their NomMetaInfo element, which requires the class to be
 * declared in the catalogue first. The rest covers malformed documents, unexpected nodes, counts
 * larger than the document, and dumps.
 */
#include "serialisation/formatters/formateur_xml.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/values/date_time.h"
#include "serialisation/formatters/tests/types_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace orvane::test {
namespace {

// The first three bytes are the UTF-8 byte-order mark. Corps cuts this prefix off by its length,
// so it must match what the formatter writes byte for byte.
const QByteArray kDebut = QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString kBalises = u"Des balises XML ouvrantes et fermantes ne concordent pas."_qs;
const QString kNoeudInattendu = u"Type de noeud inattendu"_qs;
const QString kMalForme = u"XML mal formé"_qs;
constexpr TGUID kGuid = TGUID::Parse("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

// Raised by the constructor of TFiche and lowered by its destructor; the fixture expects 0 at the
// end of each test.
inline int g_fichesVivantes = 0;

// A record whose every value sits in an element of its own, as an object
// must be written to be read back from XML: a number, a title, the next one.
class TFiche : public TObjetSerialisable {
  // The name TFICHE is what stands in NomMetaInfo, and reading finds the class again through it.
  OV_CLASSE_SERIALISABLE(TFiche, TObjetSerialisable, "TFICHE")
  explicit TFiche(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_fichesVivantes; }
  ~TFiche() override { --g_fichesVivantes; }

  // Each value is closed in its element before the next begins; side by side, a number 7 and a
  // title "5" would read as 75. The next record goes through EcrireObjet, which comes back here
  // for it, until a null suivante is written as NIL and ends the chain.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    f->OuvrirElementEcriture(u"Numero"_qs);
    f->EcrireInteger(numero);
    f->FermerElementEcriture();
    f->OuvrirElementEcriture(u"Titre"_qs);
    f->EcrireChaine(titre);
    f->FermerElementEcriture();
    f->EcrireObjet(suivante.get(), format);
  }
  // Must follow Serialiser step by step, with the same names in the same order, since opening an
  // element fails on any other node. LireObjet returns null for NIL, which leaves suivante empty
  // on the last record.
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    f->OuvrirElementLecture(u"Numero"_qs);
    numero = f->LireInteger();
    f->FermerElementLecture();
    f->OuvrirElementLecture(u"Titre"_qs);
    titre = f->LireChaine();
    f->FermerElementLecture();
    suivante = f->LireObjet(format);
  }

  int32_t numero = 0;
  QString titre;
  IPtr<IInterface> suivante;
};

// An XML formatter over a memory stream that the test keeps.
struct Xml {
  // The stream is built from the given bytes before the formatter gets its address. With no
  // argument it starts empty and serves for writing; with a document, f reads it directly.
  explicit Xml(const QByteArray& donnees = {}) : flux(donnees) { f = Creer<TFormateurXml>(&flux, false); }
  QByteArray Ecrits() const { return flux.data(); }
  // The document after the header.
  QString Corps() const { return QString::fromUtf8(flux.data().mid(kDebut.size())); }
  // A new formatter reading what was written, from the start.
  IPtr<IFormatter> Relecteur() {
    // Writing has moved the position forward, so the stream is rewound. The writer in f shares
    // this stream, so the tests finish writing before they call this.
    flux.seek(0);
    return Creer<TFormateurXml>(&flux, false);
  }

  // Declared before f, hence destroyed after it: the formatter works on this stream through a
  // pointer.
  TFluxMemoireTexte flux;
  IPtr<IFormatter> f;
};

// The catalogue starts empty for each test; only TPoint declares itself.
class FormateurXml : public testing::Test {
 protected:
  void SetUp() override {
    // The order matters: finalising empties the catalogue, so TPoint must be declared after it,
    // and the counters are reset once nothing old can change them.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_pointsVivants = 0;
    g_fichesVivantes = 0;
    TPoint::DeclarerMetaInfoClasse();
  }
  void TearDown() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    EXPECT_EQ(g_pointsVivants, 0);
    EXPECT_EQ(g_fichesVivantes, 0);
  }
};

// The byte-order mark and the declaration, then the tags on the same line.
TEST_F(FormateurXml, EnteteEtObjetNil) {
  Xml x;
  // A nil object is still an element, with NIL as class name, so reading can tell it from a
  // missing one.
  x.f->EcrireObjet(nullptr, TFormatEssai::Classe());
  EXPECT_EQ(x.Ecrits(), kDebut + "<Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>");

  IPtr<IFormatter> r = x.Relecteur();
  EXPECT_EQ(r->LireObjet(TFormatEssai::Classe()), nullptr);
  // Every node was consumed.
  AttendreErreur<Exception>([&] { r->OuvrirElementLecture(u"Objet"_qs); }, kNoeudInattendu);
}

TEST_F(FormateurXml, TexteEchappe) {
  Xml x;
  x.f->OuvrirElementEcriture(u"R"_qs);
  x.f->OuvrirElementEcriture(u"T"_qs);
  // An XML parser turns CR LF into LF, so the CR has to be written as a numeric character
  // reference to survive; the LF can stay as it is.
  x.f->EcrireChaine(u"a<b&c>\r\n"_qs);
  x.f->FermerElementEcriture();
  x.f->OuvrirElementEcriture(u"C"_qs);
  x.f->EcrireCaractere(u'&');
  x.f->FermerElementEcriture();
  x.f->FermerElementEcriture();
  EXPECT_EQ(x.Corps(), u"<R><T>a&lt;b&amp;c&gt;&#13;\n</T><C>&amp;</C></R>"_qs);

  IPtr<IFormatter> r = x.Relecteur();
  r->OuvrirElementLecture(u"R"_qs);
  r->OuvrirElementLecture(u"T"_qs);
  EXPECT_EQ(r->LireChaine(), u"a<b&c>\r\n"_qs);
  r->FermerElementLecture();
  r->OuvrirElementLecture(u"C"_qs);
  // Reading stops here with C and R still open, which the formatter accepts.
  EXPECT_EQ(r->LireCaractere(), u'&');
}

// ---- Round trip: each row writes inside an element and reads it back.

struct CasAllerRetourFormateurXml {
  const char* nom;
  std::function<void(IFormatter*)> ecrire;
  std::function<void(IFormatter*)> lireEtVerifier;
};

TEST_F(FormateurXml, AllerRetour) {
  const double hiver = EncodeDate(2024, 1, 15) + EncodeTime(10, 30, 0, 250);
  QByteArray soixante(60, Qt::Uninitialized);
  // 60 bytes give 80 base64 characters, more than the 76 of one line, so the text node holds a
  // line break that decoding must skip.
  for (int i = 0; i < 60; ++i) soixante[i] = static_cast<char>(i * 5);
  const std::vector<CasAllerRetourFormateurXml> cas = {
      {"Booleen", [](auto* f) { f->EcrireBooleen(false); }, [](auto* f) { EXPECT_FALSE(f->LireBooleen()); }},
      {"Integer", [](auto* f) { f->EcrireInteger(-5); }, [](auto* f) { EXPECT_EQ(f->LireInteger(), -5); }},
      {"Int64", [](auto* f) { f->EcrireInt64(INT64_MIN); }, [](auto* f) { EXPECT_EQ(f->LireInt64(), INT64_MIN); }},
      {"Byte", [](auto* f) { f->EcrireByte(200); }, [](auto* f) { EXPECT_EQ(f->LireByte(), 200); }},
      {"UInt64", [](auto* f) { f->EcrireUInt64(UINT64_MAX); }, [](auto* f) { EXPECT_EQ(f->LireUInt64(), UINT64_MAX); }},
      {"Single", [](auto* f) { f->EcrireSingle(-0.3f); }, [](auto* f) { EXPECT_EQ(f->LireSingle(), -0.3f); }},
      {"Double", [](auto* f) { f->EcrireDouble(6.02214076e23); },
       [](auto* f) { EXPECT_EQ(f->LireDouble(), 6.02214076e23); }},
      {"DateHeure", [=](auto* f) { f->EcrireDateHeure(hiver); },
       [=](auto* f) { EXPECT_NEAR(f->LireDateHeure(), hiver, 1e-9); }},
      {"DateHeure nulle", [](auto* f) { f->EcrireDateHeure(0); }, [](auto* f) { EXPECT_EQ(f->LireDateHeure(), 0); }},
      {"Caractere <", [](auto* f) { f->EcrireCaractere(u'<'); }, [](auto* f) { EXPECT_EQ(f->LireCaractere(), u'<'); }},
      {"Caractere retour chariot", [](auto* f) { f->EcrireCaractere(u'\r'); },
       [](auto* f) { EXPECT_EQ(f->LireCaractere(), u'\r'); }},
      {"Chaine a<b&c", [](auto* f) { f->EcrireChaine(u"a<b&c"_qs); },
       [](auto* f) { EXPECT_EQ(f->LireChaine(), u"a<b&c"_qs); }},
      {"Chaine de blancs", [](auto* f) { f->EcrireChaine(u"  \t "_qs); },
       [](auto* f) { EXPECT_EQ(f->LireChaine(), u"  \t "_qs); }},
      {"Chaine de lignes", [](auto* f) { f->EcrireChaine(u"l1\r\nl2\rl3\n"_qs); },
       [](auto* f) { EXPECT_EQ(f->LireChaine(), u"l1\r\nl2\rl3\n"_qs); }},
      {"Chaine hors ASCII", [](auto* f) { f->EcrireChaine(u"é€😀 ]]> \"'"_qs); },
       [](auto* f) { EXPECT_EQ(f->LireChaine(), u"é€😀 ]]> \"'"_qs); }},
      {"Chaine vide", [](auto* f) { f->EcrireChaine(QString()); },
       [](auto* f) { EXPECT_EQ(f->LireChaine(), QString()); }},
      {"GUID", [](auto* f) { f->EcrireGUID(kGuid); }, [](auto* f) { EXPECT_EQ(f->LireGUID(), kGuid); }},
      {"Octets sur deux lignes", [=](auto* f) { f->EcrireOctets(soixante); },
       [=](auto* f) { EXPECT_EQ(f->LireOctets(), soixante); }},
      {"Brut", [](auto* f) { f->EcrireBrut("\xFF\x00", 2); },
       [](auto* f) {
         // Filled with ones so that the zero byte expected below can only come from LireBrut. The
         // lengths are given explicitly because the data contains that zero.
         char tampon[2] = {1, 1};
         f->LireBrut(tampon, 2);
         EXPECT_EQ(QByteArray(tampon, 2), QByteArray("\xFF\x00", 2));
       }},
      {"Classe", [](auto* f) { f->EcrireClasse(&TPoint::DescripteurClasse()); },
       [](auto* f) { EXPECT_EQ(f->LireClasse(), &TPoint::DescripteurClasse()); }},
      {"Valeurs separees par des elements",
       [](auto* f) {
         // The count goes in an element of its own, and so does each value, so no two numbers
         // touch. The reader uses the count to know how many V elements to open.
         const QList<int32_t> valeurs{3, -4};
         f->OuvrirElementEcriture(u"N"_qs);
         f->EcrireEntier(static_cast<int32_t>(valeurs.size()));
         f->FermerElementEcriture();
         for (const int32_t v : valeurs) {
           f->OuvrirElementEcriture(u"V"_qs);
           f->EcrireEntier(v);
           f->FermerElementEcriture();
         }
       },
       [](auto* f) {
         f->OuvrirElementLecture(u"N"_qs);
         const int32_t n = f->LireEntier();
         // A failed assertion inside a lambda leaves only the lambda, so the remaining rows still
         // run.
         ASSERT_EQ(n, 2);
         QList<int32_t> lus;
         for (int32_t i = 0; i < n; ++i) {
           // Neither N nor the previous V has been closed: opening the next element passes over
           // their closing tags.
           f->OuvrirElementLecture(u"V"_qs);
           lus << f->LireEntier();
         }
         EXPECT_EQ(lus, (QList<int32_t>{3, -4}));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // One document element, as every object written has.
    Xml x;
    // Valeur receives the value under test, and Suite with its 7 stands behind it as a witness: a
    // read that took too few or too many nodes would make the opening of Suite or the 7 fail.
    x.f->OuvrirElementEcriture(u"Racine"_qs);
    x.f->OuvrirElementEcriture(u"Valeur"_qs);
    c.ecrire(x.f.get());
    x.f->FermerElementEcriture();
    x.f->OuvrirElementEcriture(u"Suite"_qs);
    x.f->EcrireInteger(7);
    x.f->FermerElementEcriture();
    x.f->FermerElementEcriture();

    IPtr<IFormatter> r = x.Relecteur();
    r->OuvrirElementLecture(u"Racine"_qs);
    r->OuvrirElementLecture(u"Valeur"_qs);
    c.lireEtVerifier(r.get());
    // For the empty string Valeur has no text node, and closing it must still lead to Suite.
    r->FermerElementLecture();
    // The value consumed exactly its own nodes.
    r->OuvrirElementLecture(u"Suite"_qs);
    EXPECT_EQ(r->LireInteger(), 7);
  }
}

// A whole object with a nested one, rebuilt through the catalogue.
TEST_F(FormateurXml, ObjetsImbriques) {
  // The fixture declares TPoint only; without this line the name TFICHE would not be in the
  // catalogue when the document is read.
  TFiche::DeclarerMetaInfoClasse();
  Xml x;
  {
    auto* premiere = Creer<TFiche>(true);
    // fiches holds the first record, whose suivante holds the second, so both are released at the
    // end of this block and the objects read later are new ones.
    IPtr<IInterface> fiches(static_cast<IFSTout*>(premiere));
    premiere->numero = 7;
    premiere->titre = u"<a>"_qs;
    auto* seconde = Creer<TFiche>(true);
    seconde->numero = -8;
    premiere->suivante = static_cast<IFSTout*>(seconde);
    x.f->EcrireObjet(fiches.get(), TFormatEssai::Classe());
  }
  EXPECT_EQ(x.Corps(),
            u"<Objet><NomMetaInfo>TFICHE</NomMetaInfo><Numero>7</Numero><Titre>&lt;a&gt;</Titre>"
            u"<Objet><NomMetaInfo>TFICHE</NomMetaInfo><Numero>-8</Numero><Titre></Titre>"
            u"<Objet><NomMetaInfo>NIL</NomMetaInfo></Objet></Objet></Objet>"_qs);

  IPtr<IFormatter> r = x.Relecteur();
  IPtr<IInterface> lu = r->LireObjet(TFormatEssai::Classe());
  // Interroger returns a temporary that is gone after this line; the raw pointer stays valid
  // because lu holds the object. The cast to TFiche is needed to reach the fields.
  auto* premiere = dynamic_cast<TFiche*>(Interroger<IFSTout>(lu).get());
  ASSERT_NE(premiere, nullptr);
  EXPECT_EQ(premiere->numero, 7);
  EXPECT_EQ(premiere->titre, u"<a>"_qs);
  // Here it is the suivante of the first record that keeps the second one alive.
  auto* seconde = dynamic_cast<TFiche*>(Interroger<IFSTout>(premiere->suivante).get());
  ASSERT_NE(seconde, nullptr);
  EXPECT_EQ(seconde->numero, -8);
  // An empty Titre element reads as an empty string, and the NIL that follows it as a null
  // pointer.
  EXPECT_EQ(seconde->titre, QString());
  EXPECT_EQ(seconde->suivante, nullptr);
}

// Values of an object that are not separated by elements merge: such an
// object is dumped, not read back.
TEST_F(FormateurXml, ObjetAuxValeursContigues) {
  Xml x;
  {
    auto* point = Creer<TPoint>(true);
    IPtr<IInterface> garde(static_cast<IFSTout*>(point));
    // The text is made of x, which is 7, an empty name that adds nothing, the count 2 and the
    // names Rouge and Bleu, hence 72RougeBleu. Reading x gets the whole node and cannot convert
    // it.
    point->x = 7;
    point->couleurs = {TCouleur::Rouge, TCouleur::Bleu};
    x.f->EcrireObjet(garde.get(), TFormatEssai::Classe());
  }
  EXPECT_EQ(x.Corps(),
            u"<Objet><NomMetaInfo>TPOINT</NomMetaInfo>72RougeBleu"
            u"<Objet><NomMetaInfo>NIL</NomMetaInfo></Objet></Objet>"_qs);
  IPtr<IFormatter> r = x.Relecteur();
  AttendreErreur<EConvertError>([&] { r->LireObjet(TFormatEssai::Classe()); },
                                u"'72RougeBleu' n'est pas une valeur entière correcte"_qs);
}

// Values written one after the other, with no element between them, are one text node.
TEST_F(FormateurXml, ValeursContiguesFusionnees) {
  Xml x;
  x.f->OuvrirElementEcriture(u"E"_qs);
  x.f->EcrireInteger(1);
  // The boundary is lost: 1 and 2 read as 12, and the second read finds no text left, so it has
  // only an empty string to convert.
  x.f->EcrireInteger(2);
  x.f->FermerElementEcriture();

  IPtr<IFormatter> r = x.Relecteur();
  r->OuvrirElementLecture(u"E"_qs);
  EXPECT_EQ(r->LireInteger(), 12);
  AttendreErreur<EConvertError>([&] { r->LireInteger(); }, u"'' n'est pas une valeur entière correcte"_qs);
}

// An empty value has no node: it reads as "" and leaves the next element.
TEST_F(FormateurXml, ChaineVideDevantUnElement) {
  Xml x;
  // An empty value before the first element writes nothing, not even the header.
  x.f->EcrireChaine(QString());
  EXPECT_TRUE(x.Ecrits().isEmpty());
  x.f->OuvrirElementEcriture(u"A"_qs);
  x.f->EcrireChaine(QString());
  x.f->OuvrirElementEcriture(u"B"_qs);
  x.f->EcrireChaine(u"x"_qs);
  x.f->FermerElementEcriture();
  x.f->FermerElementEcriture();
  EXPECT_EQ(x.Corps(), u"<A><B>x</B></A>"_qs);

  IPtr<IFormatter> r = x.Relecteur();
  r->OuvrirElementLecture(u"A"_qs);
  // The next node is B and not a text, so the result is empty and B remains for the call that
  // follows.
  EXPECT_EQ(r->LireChaine(), QString());
  r->OuvrirElementLecture(u"B"_qs);
  EXPECT_EQ(r->LireChaine(), u"x"_qs);
  // Past the last node: no text, no element.
  EXPECT_EQ(r->LireChaine(), QString());
}

// A count read cannot ask for more values than there are nodes left.
TEST_F(FormateurXml, NombreLuBorneParLesNoeuds) {
  // The count is the only node of R, so 2000000000 is refused with a read error.
  Xml x(QByteArray("<R>2000000000</R>"));
  x.f->OuvrirElementLecture(u"R"_qs);
  AttendreErreur<EReadError>([&] { x.f->LireTableauEntiers(); }, u"Erreur de lecture du flux"_qs);

  // Sections of character data are nodes of their own: each one a value.
  Xml y(QByteArray("<R>2<![CDATA[5]]>-1</R>"));
  y.f->OuvrirElementLecture(u"R"_qs);
  // The 2 is the count; the 5 in its section and the -1 after it are separate nodes, enough for
  // two values with no element between them.
  EXPECT_EQ(y.f->LireTableauEntiers(), (QList<int32_t>{5, -1}));
}

// ---- Errors

TEST_F(FormateurXml, BalisesQuiNeConcordentPas) {
  Xml x;
  // Closing with nothing open is refused before a first element as well as after a balanced pair.
  // The failed call leaves the formatter usable, since A is opened right after it.
  AttendreErreur<Exception>([&] { x.f->FermerElementEcriture(); }, kBalises);
  x.f->OuvrirElementEcriture(u"A"_qs);
  x.f->FermerElementEcriture();
  AttendreErreur<Exception>([&] { x.f->FermerElementEcriture(); }, kBalises);
}

TEST_F(FormateurXml, NoeudsInattendus) {
  struct Cas {
    const char* nom;
    QByteArray document;
    std::function<void(IFormatter*)> lire;
  };
  // These documents are well formed; what fails is what the read expects. Names are compared with
  // their case, a text is not skipped to reach an element, and LireObjet does not accept an
  // element named Chose.
  const std::vector<Cas> cas = {
      {"un autre nom", "<Objet/>", [](auto* f) { f->OuvrirElementLecture(u"NomMetaInfo"_qs); }},
      {"la casse compte", "<Objet/>", [](auto* f) { f->OuvrirElementLecture(u"objet"_qs); }},
      {"un texte", "<A>t</A>",
       [](auto* f) {
         f->OuvrirElementLecture(u"A"_qs);
         f->OuvrirElementLecture(u"B"_qs);
       }},
      {"plus aucun noeud", "<A/>",
       [](auto* f) {
         f->OuvrirElementLecture(u"A"_qs);
         f->OuvrirElementLecture(u"A"_qs);
       }},
      {"un objet d'un autre element", "<Chose/>", [](auto* f) { f->LireObjet(TFormatEssai::Classe()); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Xml x(c.document);
    AttendreErreur<Exception>([&] { c.lire(x.f.get()); }, kNoeudInattendu);
  }
}

TEST_F(FormateurXml, XmlMalForme) {
  // An empty document counts as malformed, and so does text outside an element. Entities are
  // refused even when the document declares them itself.
  const std::vector<std::pair<const char*, QByteArray>> cas = {
      {"vide", QByteArray()},
      {"balise non fermee", "<A>"},
      {"deux racines", "<A/><B/>"},
      {"texte seul", "NIL"},
      {"entite declaree", "<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>"},
      {"entite inconnue", "<A>&e;</A>"},
  };
  for (const auto& [nom, document] : cas) {
    SCOPED_TRACE(nom);
    Xml x(document);
    // One string read is enough to report a fault that lies further on, such as the second root
    // after A.
    AttendreErreur<Exception>([&] { x.f->LireChaine(); }, kMalForme);
  }
}

// ---- Dumps

TEST_F(FormateurXml, Vidages) {
  // Dumps begin with the declaration, without the byte-order mark that the stream gets.
  EXPECT_EQ(ObjetEnXml(nullptr),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>"_qs);
  auto* point = Creer<TPoint>(true);
  IPtr<IInterface> garde(static_cast<IFSTout*>(point));
  // With x at -1, the name & and no colour, the values run together as one text: -1, the escaped
  // name, then the count 0.
  point->x = -1;
  point->nom = u"&"_qs;
  EXPECT_EQ(InstanceEnXml(point),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TPOINT</NomMetaInfo>-1&amp;0"
            u"<Objet><NomMetaInfo>NIL</NomMetaInfo></Objet></Objet>"_qs);
  EXPECT_EQ(ObjetEnXml(garde.get()), InstanceEnXml(point));
  TObject simple;
  // The message is returned as it stands, with no XML around it.
  EXPECT_EQ(InstanceEnXml(&simple), u"La classe TObject n'implémente pas IInterface"_qs);
}

// A set read by names whose count exceeds what the document holds is refused
// at once, also with the tolerant option (which would otherwise read on).
TEST_F(FormateurXml, EnsembleAuNombreHorsDuDocument) {
  // The document starts with the byte-order mark and the declaration, as written ones do. Racine
  // holds only the count, so no node is left for a name.
  Xml hostile(kDebut + QByteArray("<Racine>2000000000</Racine>"));
  hostile.f->OuvrirElementLecture(u"Racine"_qs);
  // OptionTolerante must not turn this into an empty or partial set: the read error still comes
  // out.
  EXPECT_THROW(LireTypee<Ensemble<TCouleur>>(hostile.f->GetMethodesParametrees(), OptionTolerante), EReadError);
}

}  // namespace
}  // namespace orvane::test
