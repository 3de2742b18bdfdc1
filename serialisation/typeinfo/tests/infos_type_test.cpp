/*
 * Checks the runtime type descriptions: how sample enumerations, sets, dynamic arrays and a record
 * are described, and whether those descriptions are enough to read and write real values. The
 * sample types live in a named namespace, are described at global scope, and are then looked up
 * with InfosTypeDe inside the tests. Table-driven loops cover ordinals, set sizes and integer
 * widths, while the array and record tests go through untyped pointers and compare the outcome
 * with ordinary typed access.
 */
#include "serialisation/typeinfo/infos_type.h"

#include "serialisation/metadata/taille_ensemble.h"
#include "serialisation/typeinfo/ensemble_enumere.h"

#include <gtest/gtest.h>

#include <QList>

#include <cstring>
#include <vector>

namespace orvane::test::infos {

// One byte of storage and values 0 to 2, so a set of these needs three bits and fits in one byte.
enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
// Ten values: its sets take two bytes.
enum class TJour : uint16_t { J0, J1, J2, J3, J4, J5, J6, J7, J8, J9 };

// The fields differ in kind, size and alignment: a one-byte enumeration comes just before a
// double, so the offsets have to account for padding and cannot be a running sum of field sizes.
struct TArticle {
  int32_t numero;
  QString libelle;
  TCouleur couleur;
  double prix;
};

}  // namespace orvane::test::infos

using orvane::test::infos::TArticle;
using orvane::test::infos::TCouleur;
using orvane::test::infos::TJour;

// Names are listed in value order, because the tests expect NomValeur(2) to return the third one.
OV_DECRIRE_ENUMERATION(TCouleur, "TCouleur", "Rouge", "Vert", "Bleu")
OV_DECRIRE_ENUMERATION(TJour, "TJour", "J0", "J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8", "J9")
OV_DECRIRE_ENSEMBLE("TCouleurs", orvane::Ensemble<TCouleur>)
OV_DECRIRE_ENSEMBLE("TJours", orvane::Ensemble<TJour>)
OV_DECRIRE_ENSEMBLE("TOctets", orvane::Ensemble<uint8_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TCouleurDynArray", std::vector<TCouleur>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TStringDynArray", QList<QString>)
OV_DECRIRE_ENREGISTREMENT(TArticle, "TArticle", OV_CHAMP(TArticle, numero), OV_CHAMP(TArticle, libelle),
                          OV_CHAMP(TArticle, couleur), OV_CHAMP(TArticle, prix))

namespace orvane {
namespace {

// The bounds are int64_t so that one table can hold both -2147483648 and the 4294967295 of
// uint32_t.
struct CasOrdinal {
  const char* nom;
  const TInfosType* infos;
  TypeGenre genre;
  TypeOrdinal ordinal;
  int32_t taille;
  int64_t plusBasse;
  int64_t plusHaute;
};

TEST(InfosType, TypesDeBase) {
  const std::vector<CasOrdinal> cas = {
      {"ShortInt", InfosTypeDe<int8_t>(), TypeGenre::Entier, TypeOrdinal::S8, 1, -128, 127},
      {"Byte", InfosTypeDe<uint8_t>(), TypeGenre::Entier, TypeOrdinal::U8, 1, 0, 255},
      {"SmallInt", InfosTypeDe<int16_t>(), TypeGenre::Entier, TypeOrdinal::S16, 2, -32768, 32767},
      {"Word", InfosTypeDe<uint16_t>(), TypeGenre::Entier, TypeOrdinal::U16, 2, 0, 65535},
      {"Integer", InfosTypeDe<int32_t>(), TypeGenre::Entier, TypeOrdinal::S32, 4, INT32_MIN, INT32_MAX},
      {"Cardinal", InfosTypeDe<uint32_t>(), TypeGenre::Entier, TypeOrdinal::U32, 4, 0, UINT32_MAX},
      {"Boolean", InfosTypeDe<bool>(), TypeGenre::Enumeration, TypeOrdinal::U8, 1, 0, 1},
      {"TCouleur", InfosTypeDe<TCouleur>(), TypeGenre::Enumeration, TypeOrdinal::U8, 1, 0, 2},
      {"TJour", InfosTypeDe<TJour>(), TypeGenre::Enumeration, TypeOrdinal::U16, 2, 0, 9},
      {"Char", InfosTypeDe<QChar>(), TypeGenre::CaractereLarge, TypeOrdinal::U16, 2, 0, 65535},
  };
  // The expectations are shared by all rows, so the trace is what tells which type failed.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.infos->nom, c.nom);
    EXPECT_EQ(c.infos->genre, c.genre);
    EXPECT_EQ(c.infos->ordinal, c.ordinal);
    EXPECT_EQ(c.infos->taille, c.taille);
    EXPECT_EQ(c.infos->plusBasse, c.plusBasse);
    EXPECT_EQ(c.infos->plusHaute, c.plusHaute);
  }
  // The sign of 64-bit kinds is the lowest value's.
  EXPECT_EQ(InfosTypeDe<int64_t>()->genre, TypeGenre::Int64);
  // These kinds stay out of the table above: the highest uint64_t value does not fit its int64_t
  // bounds.
  EXPECT_TRUE(InfosTypeDe<int64_t>()->EstSigne64());
  EXPECT_FALSE(InfosTypeDe<uint64_t>()->EstSigne64());
  EXPECT_EQ(InfosTypeDe<float>()->flottant, TypeFlottant::Single);
  EXPECT_EQ(InfosTypeDe<double>()->flottant, TypeFlottant::Double);
  EXPECT_EQ(InfosTypeDateHeure.flottant, TypeFlottant::Double);
  EXPECT_EQ(InfosTypeDe<QString>()->genre, TypeGenre::Chaine);
  // One type, one description.
  EXPECT_EQ(InfosTypeDe<const TCouleur>(), InfosTypeDe<TCouleur>());
}

TEST(InfosType, NomsDesValeursDEnumeration) {
  const TInfosType* couleur = InfosTypeDe<TCouleur>();
  EXPECT_EQ(couleur->NomValeur(0), u"Rouge"_qs);
  EXPECT_EQ(couleur->NomValeur(2), u"Bleu"_qs);
  // A value just past either end of the range yields an empty name, not an error.
  EXPECT_TRUE(couleur->NomValeur(3).isEmpty());
  EXPECT_TRUE(couleur->NomValeur(-1).isEmpty());
  // Starts at a value no TCouleur has, so reading 1 afterwards shows that the lookup stored its
  // result.
  int64_t v = -1;
  EXPECT_TRUE(couleur->ValeurDeNom(u"vERT"_qs, v));  // case ignored
  EXPECT_EQ(v, 1);
  // Only case is forgiven: the trailing blank makes this an unknown name.
  EXPECT_FALSE(couleur->ValeurDeNom(u"Vert "_qs, v));
  EXPECT_TRUE(InfosTypeDe<bool>()->ValeurDeNom(u"true"_qs, v));
  EXPECT_EQ(v, 1);
}

TEST(InfosType, NomsDesGenres) {
  EXPECT_EQ(NomGenre(TypeGenre::Entier), u"tkInteger"_qs);
  EXPECT_EQ(NomGenre(TypeGenre::Chaine), u"tkUString"_qs);
  EXPECT_EQ(NomGenre(TypeGenre::Enregistrement), u"tkRecord"_qs);
  EXPECT_EQ(NomGenre(TypeGenre::TableauDynamique), u"tkDynArray"_qs);
}

TEST(InfosType, EnsemblesEtLeurDisposition) {
  struct Cas {
    const char* nom;
    const TInfosType* infos;
    int32_t exacte;
    int32_t arrondie;
  };
  const std::vector<Cas> cas = {
      {"3 membres", InfosTypeDe<Ensemble<TCouleur>>(), 1, 1},
      {"10 membres", InfosTypeDe<Ensemble<TJour>>(), 2, 2},
      {"0 .. 255", InfosTypeDe<Ensemble<uint8_t>>(), 32, 32},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.infos->genre, TypeGenre::Ensemble);
    EXPECT_EQ(TailleEnsemble(c.infos, false), c.exacte);
    EXPECT_EQ(TailleEnsemble(c.infos, true), c.arrondie);
    EXPECT_EQ(c.infos->taille, c.arrondie);
    // The overload taking a description must agree with the one taking the bounds of its element
    // type, here 0 to 2, 0 to 9 and 0 to 255.
    EXPECT_EQ(TailleEnsemble(c.infos, true), TailleEnsemble(static_cast<int32_t>(c.infos->element->plusBasse),
                                                            static_cast<int32_t>(c.infos->element->plusHaute), true));
  }
  // Rounding as the stored size: 3 bytes take 4, 5 to 7 take 8.
  EXPECT_EQ(TailleOctetsEnsemble(0, 23, true), 4);
  // Members 0 to 40 need 41 bits, hence 6 bytes exactly and 8 once rounded.
  EXPECT_EQ(TailleOctetsEnsemble(0, 40, false), 6);
  EXPECT_EQ(TailleOctetsEnsemble(0, 40, true), 8);
  EXPECT_EQ(TailleOctetsEnsemble(10, 20, false), 2);  // bytes of 8 .. 15 and 16 .. 23

  // Bit j of byte i is the member 8·i + j.
  Ensemble<TJour> jours{TJour::J0, TJour::J9};
  uint8_t octets[2];
  // Guards the two-byte memcpy below, which would read past the set or miss part of it if the size
  // changed.
  static_assert(sizeof jours == 2);
  std::memcpy(octets, &jours, 2);
  EXPECT_EQ(octets[0], 0x01);
  // J9 is 8·1 + 1, so it is bit 1 of byte 1, which gives 0x02.
  EXPECT_EQ(octets[1], 0x02);
  EXPECT_TRUE(jours.Contient(TJour::J9));
  EXPECT_FALSE(jours.Contient(TJour::J1));
  jours.Exclure(TJour::J0);
  EXPECT_EQ(jours.Nombre(), 1);
  EXPECT_EQ(jours, Ensemble<TJour>{TJour::J9});
  Ensemble<uint8_t> nombres{255, 8};
  // Only the second byte is copied: member 8 is its bit 0, while 255 sits in the last of the 32
  // bytes and does not show here.
  std::memcpy(&octets[0], reinterpret_cast<const uint8_t*>(&nombres) + 1, 1);
  EXPECT_EQ(octets[0], 0x01);
  EXPECT_TRUE(nombres.Contient(255));
}

TEST(InfosType, TableauxDynamiques) {
  const TInfosType* infos = InfosTypeDe<std::vector<TCouleur>>();
  EXPECT_EQ(infos->genre, TypeGenre::TableauDynamique);
  EXPECT_EQ(infos->element, InfosTypeDe<TCouleur>());
  std::vector<TCouleur> v{TCouleur::Bleu};
  EXPECT_EQ(infos->tableau->longueur(&v), 1);
  infos->tableau->redimensionner(&v, 3);
  // An assertion, not an expectation, since the next line writes to index 2.
  ASSERT_EQ(v.size(), 3u);
  // The element pointer is fetched after the resize, because growing a vector may move its
  // storage.
  static_cast<TCouleur*>(infos->tableau->elements(&v))[2] = TCouleur::Vert;
  EXPECT_EQ(v[2], TCouleur::Vert);

  const TInfosType* textes = InfosTypeDe<QList<QString>>();
  QList<QString> l{u"a"_qs, u"b"_qs};
  EXPECT_EQ(textes->element, InfosTypeDe<QString>());
  EXPECT_EQ(static_cast<const QString*>(textes->tableau->elementsConst(&l))[1], u"b"_qs);
}

TEST(InfosType, ChampsDEnregistrement) {
  const TInfosType* infos = InfosTypeDe<TArticle>();
  EXPECT_EQ(infos->genre, TypeGenre::Enregistrement);
  EXPECT_EQ(infos->taille, static_cast<int32_t>(sizeof(TArticle)));
  // Stops the test before champs[3] is read from a shorter list.
  ASSERT_EQ(infos->champs.size(), 4u);
  EXPECT_EQ(infos->champs[0].nom, "numero");
  EXPECT_EQ(infos->champs[3].nom, "prix");
  const TInfosChamp* couleur = infos->Champ("couleur");
  ASSERT_TRUE(couleur);
  EXPECT_EQ(couleur->type, InfosTypeDe<TCouleur>());
  EXPECT_EQ(couleur->offset, static_cast<int32_t>(offsetof(TArticle, couleur)));
  // Field lookup respects case, unlike the lookup of enumeration value names.
  EXPECT_EQ(infos->Champ("Couleur"), nullptr);

  // The offset reaches the field of a value.
  TArticle a{7, u"vis"_qs, TCouleur::Bleu, 1.5};
  // Offsets count bytes, so the arithmetic needs a char pointer.
  const auto* base = reinterpret_cast<const char*>(&a);
  EXPECT_EQ(*reinterpret_cast<const QString*>(base + infos->Champ("libelle")->offset), u"vis"_qs);
  EXPECT_EQ(LireOrdinal(base + couleur->offset, couleur->type->ordinal), 2);
}

TEST(InfosType, OrdinauxParLargeur) {
  struct Cas {
    const char* nom;
    TypeOrdinal ordinal;
    int64_t ecrit;
    int64_t lu;
  };
  // Signed kinds must extend the sign on reading; unsigned ones keep the low bits, so -1 through
  // U8 reads 255 and 65541 through U16 reads 5.
  const std::vector<Cas> cas = {
      {"S8", TypeOrdinal::S8, -1, -1},
      {"U8", TypeOrdinal::U8, -1, 255},
      {"S16", TypeOrdinal::S16, -2, -2},
      {"U16", TypeOrdinal::U16, 65536 + 5, 5},
      {"S32", TypeOrdinal::S32, INT32_MIN, INT32_MIN},
      {"U32", TypeOrdinal::U32, -1, UINT32_MAX},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    uint8_t zone[8];
    // The fill pattern makes a stray write visible. The widest ordinal here takes 4 bytes, so the
    // byte checked after it is still within the 8-byte zone.
    std::memset(zone, 0xAA, sizeof zone);
    EcrireOrdinal(zone, c.ordinal, c.ecrit);
    EXPECT_EQ(LireOrdinal(zone, c.ordinal), c.lu);
    EXPECT_EQ(zone[TailleOrdinal(c.ordinal)], 0xAA);  // nothing beyond the width
  }
}

}  // namespace
}  // namespace orvane
