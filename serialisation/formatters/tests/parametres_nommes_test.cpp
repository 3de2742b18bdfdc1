/*
 * Exercises the ten named-parameter classes: how each one is written and rebuilt in binary, how
 * its class entry and its data type's entry point at each other in the catalogue, and how reading,
 * copying and tracing behave at the edges. Two tests walk one table whose rows carry a factory and
 * a comparison as closures, so a single loop handles classes with different value types. The
 * fixture empties the catalogue and redoes the declarations before each test, because class
 * lookups and links depend on them.
 */
#include "serialisation/typeinfo/parametres_nommes.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/formateur_texte.h"
#include "serialisation/formatters/formateur_xml.h"
#include "serialisation/metadata/liste_meta_info.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>
#include <vector>

namespace orvane {
namespace {

QString Hex(const QByteArray& octets) { return QString::fromLatin1(octets.toHex(' ').toUpper()); }

// A string on the wire: its UTF-8 length, then its bytes.
QString HexChaine(const char* texte) {
  const QByteArray utf8(texte);
  const auto n = static_cast<uint32_t>(utf8.size());
  QByteArray octets;
  // Lowest byte first: the 17 letters of TPARAMETREBOOLEEN give 11 00 00 00.
  for (int i = 0; i < 4; ++i) octets.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  return Hex(octets + utf8);
}

// A binary formatter over its own memory stream.
struct Binaire {
  Binaire() { f = Creer<TBinaryFormatter>(); }
  // Gives the whole buffer whatever the position, so it may be called before or after Relire. The
  // cast requires that a formatter created without a stream makes a QBuffer for itself.
  QByteArray Ecrits() const { return static_cast<QBuffer*>(f->GetFlux())->data(); }
  // Writing and reading share one position, which stands at the end after a write; without this
  // step a read would find no bytes.
  void Relire() { f->GetFlux()->seek(0); }
  void Ajouter(const QByteArray& octets) { f->GetFlux()->write(octets); }
  IPtr<IBinaryFormatter> f;
};

// The catalogue starts empty for each test and holds the declarations of start-up.
class ParametresNommes : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosParametres();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// A row hides the concrete class behind ICustomParametre and two closures; the typed interface
// appears only inside them.
struct CasParametre {
  const char* classe;      // the wire name
  const char* typeDonnee;  // the name of the data type's meta-information
  // Belongs to the data type, not to the parameter class; it is what tells the two INTEGER rows
  // apart.
  TGUID guidType;
  const TDescripteurClasse* descripteur;
  // A parameter named "p", its flag set, holding the row's value.
  std::function<IPtr<ICustomParametre>()> creer;
  // The value alone, without name or flag, so it serves both as the end of the full form and as
  // the whole output of SerialiserElements.
  const char* hexValeur;
  std::function<void(ICustomParametre*, ICustomParametre*)> memeValeur;
};

template <class P, class I>
CasParametre Cas(const char* classe, const char* type, TGUID guid, typename P::TypeValeur valeur, const char* hex) {
  return {classe,
          type,
          guid,
          &P::DescripteurClasse(),
          [valeur] {
            // Each call makes a new object, as the value is captured by copy. The flag is set to
            // true so that a read which skipped it would differ from a new parameter's false.
            IPtr<I> p = Creer<P>();
            p->SetNom(u"p"_qs);
            p->SetLibererValeur(true);
            p->SetValeur(valeur);
            return IPtr<ICustomParametre>(p);
          },
          hex,
          [](ICustomParametre* a, ICustomParametre* b) { EXPECT_EQ(As<I>(a)->GetValeur(), As<I>(b)->GetValeur()); }};
}

// Multi-byte numbers are little-endian: -5 is FB FF FF FF, and 2.5, whose bits are
// 4004000000000000 in hexadecimal, ends in 04 40. Bytes, arrays and strings start with a 32-bit
// count, which counts elements for the integer array (2) and UTF-8 bytes for the string, where the
// single letter é gives 2. The byte 200 takes four bytes like an integer.
std::vector<CasParametre> LesDixTypes() {
  return {
      Cas<TParametreBooleen, IParametreBooleen>("TPARAMETREBOOLEEN", "BOOLEAN",
                                                TGUID::Parse("{D5381AE6-CC50-4DE4-A078-91796D74706F}"), true, "01"),
      Cas<TParametreByte, IParametreByte>("TPARAMETREBYTE", "INTEGER",
                                          TGUID::Parse("{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}"), 200, "C8 00 00 00"),
      Cas<TParametreBytes, IParametreBytes>("TPARAMETREBYTES", "TBYTES",
                                            TGUID::Parse("{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}"),
                                            QByteArray("\x01\x02", 2), "02 00 00 00 01 02"),
      Cas<TParametreCardinal, IParametreCardinal>("TPARAMETRECARDINAL", "CARDINAL",
                                                  TGUID::Parse("{D4B4E294-DF27-413D-9616-D75D69765B60}"), 0xFFFFFFFEu,
                                                  "FE FF FF FF"),
      Cas<TParametreDateTime, IParametreDateTime>("TPARAMETREDATETIME", "TDateTime",
                                                  TGUID::Parse("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}"), 2.5,
                                                  "00 00 00 00 00 00 04 40"),
      Cas<TParametreDouble, IParametreDouble>("TPARAMETREDOUBLE", "DOUBLE",
                                              TGUID::Parse("{D7216D02-09B3-4B38-9C83-F7435A77B025}"), 1.0,
                                              "00 00 00 00 00 00 F0 3F"),
      Cas<TParametreInt64, IParametreInt64>("TPARAMETREINT64", "INT64",
                                            TGUID::Parse("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}"), -2,
                                            "FE FF FF FF FF FF FF FF"),
      Cas<TParametreInteger, IParametreInteger>(
          "TPARAMETREINTEGER", "INTEGER", TGUID::Parse("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}"), -5, "FB FF FF FF"),
      Cas<TParametreIntegerDynArray, IParametreIntegerDynArray>(
          "TPARAMETREINTEGERDYNARRAY", "TINTEGERDYNARRAY", TGUID::Parse("{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}"),
          QList<int32_t>{1, -1}, "02 00 00 00 01 00 00 00 FF FF FF FF"),
      Cas<TParametreString, IParametreString>("TPARAMETRESTRING", "STRING",
                                              TGUID::Parse("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}"), u"é"_qs,
                                              "02 00 00 00 C3 A9"),
  };
}

// Each type: written as its class name, its name, its flag and its value;
// rebuilt by its class's factory; its value alone through IFSElements.
TEST_F(ParametresNommes, EcritsLusEtReconstruits) {
  for (const CasParametre& c : LesDixTypes()) {
    SCOPED_TRACE(c.classe);
    const IPtr<ICustomParametre> p = c.creer();
    Binaire b;
    b.f->EcrireObjet(p.get(), TFSTout::Classe());
    // For the byte row: 0E 00 00 00 and the 14 letters of the class name, 01 00 00 00 70 for "p",
    // 01 for the flag, then C8 00 00 00.
    EXPECT_EQ(Hex(b.Ecrits()),
              HexChaine(c.classe) + u" "_qs + HexChaine("p") + u" 01 "_qs + QString::fromLatin1(c.hexValeur));

    b.Relire();
    const IPtr<IInterface> lu = b.f->LireObjet(TFSTout::Classe());
    const IPtr<ICustomParametre> relu = Interroger<ICustomParametre>(lu);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->GetNom(), u"p"_qs);
    EXPECT_TRUE(relu->GetLibererValeur());
    c.memeValeur(p.get(), relu.get());
    // Equal values do not prove the class; the descriptor's address does.
    EXPECT_EQ(As<IAvecMetaInfoClasse>(relu)->GetMetaInfoClasse()->GetClasse(), c.descripteur);

    Binaire elements;
    As<IFSElements>(p)->SerialiserElements(elements.f.get(), TFSTout::Classe());
    EXPECT_EQ(Hex(elements.Ecrits()), QString::fromLatin1(c.hexValeur));
    elements.Relire();
    // Nothing in those bytes says what to create, so the receiver is made first from the class's
    // meta-information.
    const IPtr<IInterface> autre =
        Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoClasse(c.descripteur))->InstancierInterface();
    As<IFSElements>(autre)->DeserialiserElements(elements.f.get(), TFSTout::Classe());
    c.memeValeur(p.get(), As<ICustomParametre>(autre).get());
    // The name is not part of the elements, so the new object's stays empty.
    EXPECT_EQ(As<ICustomParametre>(autre)->GetNom(), QString());
  }
}

// Each parameter class leads to its data type and back.
TEST_F(ParametresNommes, MetaInformationsLiees) {
  for (const CasParametre& c : LesDixTypes()) {
    SCOPED_TRACE(c.classe);
    const IPtr<IMetaInfo> classe = TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(c.classe));
    ASSERT_TRUE(classe);
    ASSERT_TRUE(Interroger<IInstanciateur>(classe));
    const IPtr<IAvecMetaInfoTypeDonnee> versType = Interroger<IAvecMetaInfoTypeDonnee>(classe);
    ASSERT_TRUE(versType);
    const IPtr<IMetaInfo> type = versType->GetMetaInfoTypeDonnee();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetNom(), QString::fromLatin1(c.typeDonnee));
    // The GUID decides and the other name is ignored. The name check above cannot settle this,
    // since the byte and the integer are both called INTEGER.
    EXPECT_EQ(type, TSingletonMetaInfo::GetMetaInfo(c.guidType, u"autre nom"_qs));
    const IPtr<IAvecClasseParametre> versClasse = Interroger<IAvecClasseParametre>(type);
    ASSERT_TRUE(versClasse);
    EXPECT_EQ(versClasse->GetMetaInfoClasseParametre(), TSingletonMetaInfo::GetMetaInfoClasse(c.descripteur));
    EXPECT_EQ(versClasse->GetMetaInfoClasseParametre()->GetNom(), QString::fromLatin1(c.classe));
  }
}

TEST_F(ParametresNommes, NomsDeclares) {
  for (const char* nom : {"IAvecMetaInfoTypeDonnee",
                          "IAvecClasseParametre",
                          "IInstanciateurArray",
                          "IAvecMetaInfoTypeElements",
                          "IAvecClasseArray",
                          "IParametreBooleen",
                          "IParametreByte",
                          "IParametreBytes",
                          "IParametreCardinal",
                          "IParametreDateTime",
                          "IParametreDouble",
                          "IParametreInt64",
                          "IParametreInteger",
                          "IParametreIntegerDynArray",
                          "IParametreString",
                          "TBYTEDYNARRAY",
                          "LONGWORD",
                          "LONGCARD",
                          "UINT32",
                          "REAL"}) {
    SCOPED_TRACE(nom);
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom)));
  }
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"IParametreString"_qs),
            TSingletonMetaInfo::GetMetaInfo(IParametreString::IID, QString()));
  // The byte and the 32-bit integer share their names: no single answer by
  // name, one by each GUID.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"INTEGER"_qs));
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"LONGINT"_qs));
  const IPtr<IMetaInfo> octet = TMethodesByte::DeclarerMetaInfo();
  const IPtr<IMetaInfo> entier = TMethodesInteger::DeclarerMetaInfo();
  // Two entries under one name, which is why the searches above find nothing rather than pick one.
  EXPECT_NE(octet, entier);
  EXPECT_EQ(octet->GetNom(), entier->GetNom());
}

TEST_F(ParametresNommes, LiensPosesUneSeuleFois) {
  const IPtr<IMetaInfoClasse> classe = TSingletonMetaInfo::GetMetaInfoClasse<TParametreBooleen>();
  const IPtr<IAvecMetaInfoTypeDonnee> avant = Interroger<IAvecMetaInfoTypeDonnee>(classe);
  const IPtr<IAvecClasseParametre> lienAvant = Interroger<IAvecClasseParametre>(avant->GetMetaInfoTypeDonnee());

  // Four ways to ask for the link again: the start-up declarations, the class's own, a direct
  // call, and an instance asked for its meta-information.
  DeclarerMetaInfosParametres();
  TParametreBooleen::DeclarerMetaInfoClasse();
  TCustomParametre::LierTypeDonnee(classe.get(), TMethodesBooleen::DeclarerMetaInfo().get());
  IPtr<IParametreBooleen> p = Creer<TParametreBooleen>();
  As<IAvecMetaInfoClasse>(p)->GetMetaInfoClasse();

  EXPECT_EQ(Interroger<IAvecMetaInfoTypeDonnee>(classe), avant);
  EXPECT_EQ(Interroger<IAvecClasseParametre>(avant->GetMetaInfoTypeDonnee()), lienAvant);
}

// The data type keeps its first class, and forgets it when that class's
// meta-information goes (the link does not count it).
TEST_F(ParametresNommes, LienVersLaClasseEfface) {
  // Built directly instead of taken from the catalogue, so that releasing the pointers below can
  // end the life of a class's meta-information.
  const IPtr<IMetaInfo> type(static_cast<IMetaInfo*>(
      Creer<TMetaInfo>(TGUID::Parse("{0F8D3C51-6E2A-4B7D-9C1E-2A3B4C5D6E7F}"), u"TYPEESSAI"_qs)));
  IPtr<IMetaInfoClasse> premiere(static_cast<IMetaInfoClasse*>(
      Creer<TMetaInfoClasse>(u"PREMIERE"_qs, &TParametreBooleen::DescripteurClasse(), nullptr)));
  IPtr<IMetaInfoClasse> seconde(static_cast<IMetaInfoClasse*>(
      Creer<TMetaInfoClasse>(u"SECONDE"_qs, &TParametreString::DescripteurClasse(), nullptr)));

  TCustomParametre::LierTypeDonnee(premiere.get(), type.get());
  // The second class gets its own link to the type, but the type's link back stays on the first:
  // the two directions are not symmetric.
  TCustomParametre::LierTypeDonnee(seconde.get(), type.get());
  const IPtr<IAvecClasseParametre> lien = Interroger<IAvecClasseParametre>(type);
  ASSERT_TRUE(lien);
  EXPECT_EQ(lien->GetMetaInfoClasseParametre(), premiere);
  EXPECT_EQ(Interroger<IAvecMetaInfoTypeDonnee>(seconde)->GetMetaInfoTypeDonnee(), type);

  seconde = nullptr;  // not the class linked: the link stays
  EXPECT_EQ(lien->GetMetaInfoClasseParametre(), premiere);
  // Drops the last reference. The link must then answer null, as it holds no count that would keep
  // the object alive and would otherwise point at freed memory.
  premiere = nullptr;
  EXPECT_EQ(lien->GetMetaInfoClasseParametre(), nullptr);
}

// A byte travels as a 32-bit integer and keeps its low 8 bits when read.
TEST_F(ParametresNommes, ByteLuDe300) {
  Binaire b;
  // Built by hand, since a byte parameter cannot hold 300 and so could not write it. 2C 01 00 00
  // is 0x12C, and 300 - 256 = 44, the low byte 2C.
  b.Ajouter(
      QByteArray::fromHex("0E000000"
                          "54504152414D4554524542595445"  // "TPARAMETREBYTE"
                          "01000000"
                          "6F"           // "o"
                          "00"           // false
                          "2C010000"));  // 300
  b.Relire();
  const IPtr<IParametreByte> p = Interroger<IParametreByte>(b.f->LireObjet(TFSTout::Classe()));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetValeur(), 44);
  EXPECT_EQ(p->GetNom(), u"o"_qs);
  EXPECT_FALSE(p->GetLibererValeur());
}

// What was read before a failure stays read.
TEST_F(ParametresNommes, LectureInterrompue) {
  IPtr<IParametreInteger> p = Creer<TParametreInteger>();
  // A value other than zero, so that the last check can tell an untouched value from one reset by
  // the failed read.
  p->SetValeur(9);
  Binaire b;
  b.f->EcrireChaine(u"n"_qs);
  b.f->EcrireBooleen(true);
  b.Relire();
  // Called on the object itself, so the stream starts with the name and has no class name. It ends
  // after the flag, and the read of the value throws.
  EXPECT_THROW(As<IFSTout>(p)->Deserialiser(b.f.get(), TFSTout::Classe()), EReadError);
  EXPECT_EQ(p->GetNom(), u"n"_qs);
  EXPECT_TRUE(p->GetLibererValeur());
  EXPECT_EQ(p->GetValeur(), 9);
}

TEST_F(ParametresNommes, Assigner) {
  IPtr<IParametreInteger> source = Creer<TParametreInteger>();
  source->SetNom(u"source"_qs);
  source->SetLibererValeur(true);
  source->SetValeur(42);
  IPtr<IParametreInteger> cible = Creer<TParametreInteger>();
  cible->Assigner(source.get());
  EXPECT_EQ(cible->GetNom(), u"source"_qs);
  EXPECT_TRUE(cible->GetLibererValeur());
  EXPECT_EQ(cible->GetValeur(), 42);

  // Another data type: the name and the flag are copied before the cast fails.
  IPtr<IParametreString> texte = Creer<TParametreString>();
  texte->SetValeur(u"garde"_qs);
  try {
    // The copy is not all or nothing: a caller that catches the error holds a parameter with the
    // source's name and flag and its own old value.
    texte->Assigner(source.get());
    ADD_FAILURE() << "no exception";
  } catch (const EIntfCastError& e) {
    EXPECT_EQ(e.Message(), u"Interface non supportée"_qs);
  }
  EXPECT_EQ(texte->GetNom(), u"source"_qs);
  EXPECT_TRUE(texte->GetLibererValeur());
  EXPECT_EQ(texte->GetValeur(), u"garde"_qs);
}

TEST_F(ParametresNommes, SetValeurRemplaceLeTableau) {
  IPtr<IParametreIntegerDynArray> p = Creer<TParametreIntegerDynArray>();
  p->SetValeur({1, 2, 3});
  p->SetValeur({4});
  EXPECT_EQ(p->GetValeur(), QList<int32_t>{4});
  // Handing the parameter its own array must leave it intact, so a setter may not clear the old
  // elements before it has taken the argument.
  p->SetValeur(p->GetValeur());
  EXPECT_EQ(p->GetValeur(), QList<int32_t>{4});
}

// The trace form: the elements Nom, LibererValeur and Valeur, in that order.
TEST_F(ParametresNommes, FormeDeTrace) {
  IPtr<IParametreString> p = Creer<TParametreString>();
  p->SetNom(u"Titre"_qs);
  p->SetValeur(u"a<b"_qs);
  // Each level indents by two spaces and lines end in CR LF. LibererValeur was not set here, so
  // false is its initial state. The text form leaves the value as it is, whereas the XML form
  // below escapes it.
  EXPECT_EQ(ObjetEnTexte(p.get()),
            u"Objet\r\n"
            u"  NomMetaInfo\r\n"
            u"    TPARAMETRESTRING\r\n"
            u"  Nom\r\n"
            u"    Titre\r\n"
            u"  LibererValeur\r\n"
            u"    false\r\n"
            u"  Valeur\r\n"
            u"    a<b\r\n"_qs);
  EXPECT_EQ(ObjetEnXml(p.get()),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TPARAMETRESTRING</NomMetaInfo>"
            u"<Nom>Titre</Nom><LibererValeur>false</LibererValeur><Valeur>a&lt;b</Valeur></Objet>"_qs);

  // Its elements read back through the XML formatter.
  TFluxMemoireTexte flux;
  {
    IPtr<IFormatter> f = Creer<TFormateurXml>(&flux, false);
    f->EcrireObjet(p.get(), TFSPourTrace::Classe());
  }
  flux.seek(0);
  IPtr<IFormatter> r = Creer<TFormateurXml>(&flux, false);
  // Read by hand, element by element, because LireObjet under the trace format calls no reading
  // method. The elements are opened in the order written, and no closing call is made between
  // siblings.
  r->OuvrirElementLecture(u"Objet"_qs);
  r->OuvrirElementLecture(u"NomMetaInfo"_qs);
  EXPECT_EQ(r->LireChaine(), u"TPARAMETRESTRING"_qs);
  r->OuvrirElementLecture(u"Nom"_qs);
  EXPECT_EQ(r->LireChaine(), u"Titre"_qs);
  r->OuvrirElementLecture(u"LibererValeur"_qs);
  EXPECT_FALSE(r->LireBooleen());
  r->OuvrirElementLecture(u"Valeur"_qs);
  EXPECT_EQ(r->LireChaine(), u"a<b"_qs);
}

}  // namespace
}  // namespace orvane
