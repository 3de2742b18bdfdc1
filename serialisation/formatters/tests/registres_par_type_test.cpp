/*
 * Tests the registries that answer, from a type's description and size, which comparer, serialiser
 * or text form its values get. The local enumerations and records are described at global scope,
 * before the tests ask about them, and Comparer<T> looks up a comparer and runs it on two values.
 * The tests go from the choice made by kind, through attributes and the answer kept per type, to
 * values written and read back by a binary formatter over a memory buffer, where the reads must
 * follow the order of the writes.
 */
#include "serialisation/formatters/formateur_binaire.h"
#include "testing/champs_essai.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/ensemble_enumere.h"
#include "serialisation/typeinfo/registres_par_type.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane::test::registres {

// Enumerations of 3, 20, 40 and 80 values: sets of 1, 4 (3 rounded), 8 (5
// rounded) and 10 bytes.
enum class TPetite : uint8_t { a, b, c };
enum class TVingt : uint8_t { v0 = 0, v19 = 19 };
enum class TQuarante : uint8_t { v0 = 0, v39 = 39 };
enum class TQuatreVingts : uint8_t { v0 = 0, v79 = 79 };

struct TSansAttribut {
  int32_t x;
};

// A type whose attributes name two comparers: the first one counts.
struct TAttribue {
  int32_t x;
};
class TComparerInverse : public TComparerDecl {
 public:
  // Swaps the sign so that the answer tells which comparer was used: 1 against 2 gives 1 here and
  // -1 with TComparerDirect.
  static int32_t Comparer(const void* a, const void* b) { return -TBaseComparer::ComparerInteger(a, b); }
  IPtr<IComparateurNonType> GetComparateur() const override {
    return Creer<TComparateurNonTypeFoncComparaison>(&Comparer);
  }
};
class TComparerDirect : public TComparerDecl {
 public:
  IPtr<IComparateurNonType> GetComparateur() const override {
    return Creer<TComparateurNonTypeFoncComparaison>(&TBaseComparer::ComparerInteger);
  }
};

}  // namespace orvane::test::registres

using namespace orvane::test::registres;

OV_DECRIRE_ENUMERATION(TPetite, "TPetite", "a", "b", "c")
OV_DECRIRE_ENSEMBLE("TPetites", orvane::Ensemble<TPetite>)
OV_DECRIRE_ENUMERATION(TVingt, "TVingt", "v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11",
                       "v12", "v13", "v14", "v15", "v16", "v17", "v18", "v19")
OV_DECRIRE_ENSEMBLE("TVingts", orvane::Ensemble<TVingt>)
template <>
struct orvane::TDescriptionType<TQuarante> {
  // The bounds 0 and 39 stand in for forty names: 40 bits need 5 bytes, which the set rounds to 8.
  static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEntier<uint8_t>("TQuarante", 0, 39);
};
OV_DECRIRE_ENSEMBLE("TQuarantes", orvane::Ensemble<TQuarante>)
template <>
struct orvane::TDescriptionType<TQuatreVingts> {
  // 80 values need 10 bytes, past the 8 of the largest rounded size, so this set keeps its exact
  // size.
  static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEntier<uint8_t>("TQuatreVingts", 0, 79);
};
OV_DECRIRE_ENSEMBLE("TQuatreVingtss", orvane::Ensemble<TQuatreVingts>)
OV_DECRIRE_ENREGISTREMENT(TSansAttribut, "TSansAttribut", OV_CHAMP(TSansAttribut, x))
OV_DECRIRE_ENREGISTREMENT(TAttribue, "TAttribue", OV_CHAMP(TAttribue, x))
OV_ATTRIBUTS_TYPE(TAttribue, orvane::AttributDefaultComparer<TComparerInverse>(),
                  orvane::AttributDefaultComparer<TComparerDirect>())

namespace orvane {
namespace {

template <class T>
int32_t Comparer(const T& a, const T& b) {
  // The size is passed beside the description because the registry takes both; a wrong one could
  // have the comparer read past the value.
  IPtr<IComparateurNonType> c = GetComparateurType(InfosTypeDe<T>(), sizeof(T));
  if (!c) {
    // ADD_FAILURE rather than an ASSERT, which can't be used in a function that returns a value.
    // 99 is no comparison result, so the caller's expectation fails too.
    ADD_FAILURE() << "pas de comparateur";
    return 99;
  }
  return c->Comparer(&a, &b);
}

TEST(RegistresParType, ComparateursParDefaut) {
  // Read as signed, 4294967295 would be -1 and the answer would turn to -1.
  EXPECT_EQ(Comparer<uint32_t>(4294967295u, 1), 1);
  EXPECT_EQ(Comparer<int32_t>(-1, 1), -1);
  EXPECT_EQ(Comparer<uint16_t>(65535, 1), 1);
  EXPECT_EQ(Comparer<bool>(false, true), -1);
  EXPECT_EQ(Comparer<QChar>(QChar(0xFFFF), QChar(u'a')), 1);
  EXPECT_EQ(Comparer<int64_t>(-5, 3), -1);
  // kind rules: integers of 1 byte unsigned, whatever the sign
  EXPECT_EQ(Comparer<int8_t>(-1, 1), 1);
  // Words follow the same rule: -1 is stored as 0xFFFF, read as 65535, hence greater than 1.
  EXPECT_EQ(Comparer<int16_t>(-1, 1), 1);
  EXPECT_EQ(Comparer<TPetite>(TPetite::c, TPetite::a), 1);
}

TEST(RegistresParType, ReelsEtDates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infini = std::numeric_limits<double>::infinity();
  IPtr<IComparateurNonType> date = GetComparateurType(&InfosTypeDateHeure, 8);
  ASSERT_TRUE(date);
  // The date comparer finds NaN equal to infinity, while the plain double comparer below puts NaN
  // after it: the two kinds don't share one function.
  EXPECT_EQ(date->Comparer(&nan, &infini), 0);
  const double un = 1, deux = 2;
  EXPECT_EQ(date->Comparer(&un, &deux), -1);
  EXPECT_EQ(Comparer<double>(nan, infini), 1);
  // The two zeros differ in their sign bit, so a comparison of the raw bytes would fail here.
  EXPECT_EQ(Comparer<double>(-0.0, 0.0), 0);
  EXPECT_EQ(Comparer<double>(-infini, -1e308), -1);
  // a 4-byte float would be read past its end as a double: no comparer
  EXPECT_FALSE(GetComparateurType(InfosTypeDe<float>(), 4));
}

TEST(RegistresParType, Textes) {
  // Case is ignored but accents count, and a null string comes before a text that has characters.
  EXPECT_EQ(Comparer<QString>(u"abc"_qs, u"ABC"_qs), 0);
  EXPECT_NE(Comparer<QString>(u"é"_qs, u"e"_qs), 0);
  EXPECT_EQ(Comparer<QString>(QString(), u"a"_qs), -1);
  EXPECT_EQ(Comparer<QString>(u"b"_qs, u"A"_qs), 1);
}

TEST(RegistresParType, OctetsGuidEtEnsembles) {
  using Blob = std::vector<uint8_t>;
  struct Cas {
    const char* nom;
    Blob a;
    Blob b;
    int32_t attendu;
  };
  const std::vector<Cas> cas = {
      {"vides", {}, {}, 0},
      {"vide d'abord", {}, {0}, -1},
      {"plus court d'abord", {9}, {0, 0}, -1},
      {"octets non signés", {0x80}, {0x7F}, 1},
      {"égaux", {1, 2}, {1, 2}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The length decides before the content: {9} comes before {0, 0} although 9 is greater than 0.
    // At equal length the bytes are compared as unsigned, so 0x80 is 128 and not -128.
    EXPECT_EQ(TBaseComparer::ComparerBlob(&c.a, &c.b), c.attendu);
    // The swapped call must give the opposite sign, as a sort needs; for equal blobs, -0 is still
    // 0.
    EXPECT_EQ(TBaseComparer::ComparerBlob(&c.b, &c.a), -c.attendu);
  }

  const TGUID un = TGUID::Parse("{00000001-0000-0000-0000-000000000000}");
  const TGUID cent = TGUID::Parse("{00000100-0000-0000-0000-000000000000}");
  // The bytes are compared in memory order. On a little-endian machine the first field is 01 00 00
  // 00 against 00 01 00 00, so 1 comes after 0x100, the reverse of the numeric order.
  EXPECT_EQ(Comparer<TGUID>(un, cent), 1);

  // Takes the size from the description itself, so each set is asked about with its rounded size.
  auto comparateur = [](const TInfosType* infos) { return GetComparateurType(infos, infos->taille); };
  // one byte: the byte function; 3 bytes (rounded to 4): the four-byte function
  auto* fonction =
      dynamic_cast<TComparateurNonTypeFoncComparaison*>(comparateur(InfosTypeDe<Ensemble<TPetite>>()).get());
  ASSERT_TRUE(fonction);
  EXPECT_EQ(fonction->Fonction(), &TBaseComparer::ComparerByte);
  fonction = dynamic_cast<TComparateurNonTypeFoncComparaison*>(comparateur(InfosTypeDe<Ensemble<TVingt>>()).get());
  ASSERT_TRUE(fonction);
  EXPECT_EQ(fonction->Fonction(), &TBaseComparer::ComparerEnsembleQuatreOctets);
  fonction = dynamic_cast<TComparateurNonTypeFoncComparaison*>(comparateur(InfosTypeDe<Ensemble<TQuarante>>()).get());
  ASSERT_TRUE(fonction);
  EXPECT_EQ(fonction->Fonction(), &TBaseComparer::ComparerEnsembleHuitOctets);
  // No fixed-width function covers 10 bytes, so the answer is a comparer object that carries the
  // size.
  auto* ensemble = dynamic_cast<TComparateurEnsemble*>(comparateur(InfosTypeDe<Ensemble<TQuatreVingts>>()).get());
  ASSERT_TRUE(ensemble);
  EXPECT_EQ(ensemble->Taille(), 10);
  // a three-byte size asked directly gets a set comparer of that size
  auto trois = TInfosGlobalesComparateurs::CreerInfo(InfosTypeDe<Ensemble<TVingt>>(), 3);
  ASSERT_TRUE(dynamic_cast<TComparateurEnsemble*>(trois.get()));
  EXPECT_EQ(dynamic_cast<TComparateurEnsemble*>(trois.get())->Taille(), 3);

  // Member 79 is bit 7 of byte 9 (79 = 9 * 8 + 7) and member 0 is bit 0 of byte 0.
  Ensemble<TQuatreVingts> a{TQuatreVingts::v79};
  Ensemble<TQuatreVingts> b{TQuatreVingts::v0};
  EXPECT_EQ(Comparer(a, b), -1);  // the first byte decides: 00 before 01
}

TEST(RegistresParType, AttributsEtGenresSansComparateur) {
  // The parts compare as numbers, 10 after 9, where a text comparison would say the reverse.
  // Below, a version that is a prefix of another comes first, so a trailing 0 counts.
  EXPECT_EQ(Comparer<TypeVersion>(TypeVersion{1, 10}, TypeVersion{1, 9}), 1);
  EXPECT_EQ(Comparer<TypeVersion>(TypeVersion{1, 2}, TypeVersion{1, 2, 0}), -1);
  TypeDomaine d1, d62;
  d1.AjouterCycle(1);
  d62.AjouterCycle(62);
  // Cycle 62 sits in the last of the eight bytes, as the expected bytes of
  // SerialisationParFormateur show. A comparison that starts at the first byte, like that of the
  // large sets, would answer -1.
  EXPECT_EQ(Comparer<TypeDomaine>(d62, d1), 1);
  // the first DefaultComparer of the declaration order counts
  EXPECT_EQ(Comparer<TAttribue>(TAttribue{1}, TAttribue{2}), 1);

  // A record without a comparer attribute and a dynamic array get a null answer, not an exception,
  // so callers must test it. A null description is answered the same way by the three registries.
  EXPECT_FALSE(GetComparateurType(InfosTypeDe<TSansAttribut>(), sizeof(TSansAttribut)));
  EXPECT_FALSE(GetComparateurType(InfosTypeDe<std::vector<int32_t>>(), sizeof(std::vector<int32_t>)));
  EXPECT_FALSE(GetComparateurType(nullptr, 4));
  EXPECT_FALSE(GetSerialiseurType(nullptr, 4));
  EXPECT_FALSE(GetStringReprType(nullptr, 4));
}

TEST(RegistresParType, CacheParType) {
  // Holding the first answer keeps its address from being reused, so equal pointers do mean the
  // same object.
  auto premier = GetComparateurType(InfosTypeDe<TypeVersion>(), sizeof(TypeVersion));
  EXPECT_EQ(premier.get(), GetComparateurType(InfosTypeDe<TypeVersion>(), sizeof(TypeVersion)).get());
  // the size is not part of the key: the first answer stays
  auto mot = GetComparateurType(InfosTypeDe<int16_t>(), 2);
  EXPECT_EQ(mot.get(), GetComparateurType(InfosTypeDe<int16_t>(), 4).get());
  // Asked twice on purpose: the absence of a comparer must be answered the same way the second
  // time.
  EXPECT_FALSE(GetComparateurType(InfosTypeDe<TSansAttribut>(), 4));
  EXPECT_FALSE(GetComparateurType(InfosTypeDe<TSansAttribut>(), 4));
}

TEST(RegistresParType, SerialiseursEtFormesTexte) {
  EXPECT_EQ(GetSerialiseurType(InfosTypeDe<uint32_t>(), 4), &TBaseSerialiseur::SerialiserCardinal);
  EXPECT_EQ(GetSerialiseurType(&InfosTypeDateHeure, 8), &TBaseSerialiseur::SerialiserTDateTime);
  EXPECT_EQ(GetSerialiseurType(InfosTypeDe<QString>(), sizeof(QString)), &TBaseSerialiseur::SerialiserString);
  EXPECT_EQ(GetSerialiseurType(InfosTypeDe<int64_t>(), 8), nullptr);
  EXPECT_EQ(GetSerialiseurType(InfosTypeDe<uint8_t>(), 1), nullptr);
  EXPECT_EQ(GetSerialiseurType(InfosTypeDe<TypeDomaine>(), 8), &TSerializerDomaine::SerialiserDomaine);
  // A version has a comparer but no registered serialiser; SerialiserVersion and
  // DeserialiserVersion are called directly instead.
  EXPECT_EQ(GetSerialiseurType(InfosTypeDe<TypeVersion>(), sizeof(TypeVersion)), nullptr);

  TClassStringReprDecl repr = GetStringReprType(InfosTypeDe<TypeDomaine>(), 8);
  ASSERT_TRUE(repr);
  TypeDomaine d;
  // 1, 2 and 3 follow one another and are written as the range 1..3, while 5 stands alone.
  for (const int c : {1, 2, 3, 5}) d.AjouterCycle(static_cast<TypeNumeroCycle>(c));
  EXPECT_EQ(repr->ToStringRepr(&d), u"[1..3,5]"_qs);
  // The text form goes one way: reading a text back is refused with false.
  EXPECT_FALSE(repr->FromStrinRepr(&d, u"[1]"_qs));
  EXPECT_EQ(GetStringReprType(InfosTypeDe<uint32_t>(), 4), nullptr);
}

TEST(RegistresParType, SerialisationParFormateur) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
  uint32_t cardinal = 0xFFFFFFFEu;
  QString texte = u"é"_qs;
  bool vrai = true;
  TypeDomaine domaine;
  domaine.AjouterCycle(62);
  GetSerialiseurType(InfosTypeDe<uint32_t>(), 4)(mSerialise, &cardinal, f.get());
  GetSerialiseurType(InfosTypeDe<QString>(), sizeof(QString))(mSerialise, &texte, f.get());
  GetSerialiseurType(InfosTypeDe<bool>(), 1)(mSerialise, &vrai, f.get());
  GetSerialiseurType(InfosTypeDe<TypeDomaine>(), 8)(mSerialise, &domaine, f.get());
  SerialiserVersion(TypeVersion{10, 4}, f.get());
  // In order: the cardinal, low byte first; the text as a count of 2 bytes, not characters, then
  // its UTF-8; the boolean on one byte; the domain on eight bytes with bit 62 set (byte 7, 0x40);
  // the version as a count of 2 followed by 10 and 4 on 32 bits.
  const QByteArray attendu = QByteArray::fromHex(
      "FEFFFFFF"
      "02000000C3A9"
      "01"
      "0000000000000040"
      "02000000"
      "0A000000"
      "04000000");
  EXPECT_EQ(tampon.data(), attendu);
  // the foundation's own bytes of a version are those of the binary formatter
  QByteArray octetsVersion;
  TypeVersion{10, 4}.SerialiserBinaire(octetsVersion);
  EXPECT_TRUE(tampon.data().endsWith(octetsVersion));

  // Writing and reading share the buffer's position, so it goes back to the start. Nothing in the
  // bytes names the values: the reads below must repeat the types and order of the writes.
  tampon.seek(0);
  uint32_t c = 0;
  QString t;
  bool b = false;
  TypeDomaine d;
  GetSerialiseurType(InfosTypeDe<uint32_t>(), 4)(mDeserialise, &c, f.get());
  GetSerialiseurType(InfosTypeDe<QString>(), sizeof(QString))(mDeserialise, &t, f.get());
  GetSerialiseurType(InfosTypeDe<bool>(), 1)(mDeserialise, &b, f.get());
  // If this unknown mode consumed even one byte, the domain read next would be wrong.
  TSerializerDomaine::SerialiserDomaine(static_cast<TypeModeSerialisation>(7), &d, f.get());  // does nothing
  GetSerialiseurType(InfosTypeDe<TypeDomaine>(), 8)(mDeserialise, &d, f.get());
  EXPECT_EQ(c, cardinal);
  EXPECT_EQ(t, texte);
  EXPECT_TRUE(b);
  EXPECT_EQ(d, domaine);
  EXPECT_EQ(DeserialiserVersion(f.get()), (TypeVersion{10, 4}));
  // a version whose count runs past the data
  QBuffer tronque;
  // Announces 5 parts but holds one, the value 1: the read of the second part runs out of data.
  tronque.setData(QByteArray::fromHex("0500000001000000"));
  tronque.open(QIODevice::ReadOnly);
  IPtr<IBinaryFormatter> lecteur = Creer<TBinaryFormatter>(&tronque);
  EXPECT_THROW(DeserialiserVersion(lecteur.get()), EReadError);
  QBuffer negatif;
  // The count is signed, so these bytes are -1: a range error, not an end of data.
  negatif.setData(QByteArray::fromHex("FFFFFFFF"));
  negatif.open(QIODevice::ReadOnly);
  IPtr<IBinaryFormatter> lecteurNegatif = Creer<TBinaryFormatter>(&negatif);
  EXPECT_THROW(DeserialiserVersion(lecteurNegatif.get()), ERangeError);
}

}  // namespace
}  // namespace orvane
