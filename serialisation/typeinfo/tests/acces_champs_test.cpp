/*
 * Checks the field descriptions that CreerInfosChamps builds for the sample row TLigne. The first
 * test fixes the whole flattened list: each field, then its sub-fields or array elements, with
 * offsets counted from the start of the row. The later tests rely on those names and offsets to
 * find fields, read and write typed values, check enumeration bytes, produce text and obtain
 * comparers and serialisers. Each test builds its own set of descriptions, so a change made by one
 * cannot reach another.
 */
#include "serialisation/typeinfo/acces_champs.h"
#include "testing/champs_essai.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace orvane {
namespace {

using test::champs::TGenreCumul;
using test::champs::TLigne;

class AccesChamps : public testing::Test {
 protected:
  std::unique_ptr<TInfosChamps> champs_ = CreerInfosChamps(InfosTypeDe<TLigne>());

  // Throws with the name asked for, so a misspelt field fails the test clearly instead of
  // dereferencing nil.
  const TInfoChamp& Champ(const char* nom) {
    const TInfoChamp* c = champs_->GetInfoChamp(QString::fromUtf8(nom));
    if (!c) throw std::runtime_error(nom);
    return *c;
  }
};

TEST_F(AccesChamps, NomsEtPositionsDesChamps) {
  struct Cas {
    QString nom;
    size_t offset;
    int32_t taille;
    QString parent;
  };
  // Start of the array T, whose elements take 8 bytes each: b of element 1 lies at t + 8 + 4 = t +
  // 12. Its size is 2, so the last 2 bytes of each element belong to no field.
  const size_t t = offsetof(TLigne, T);
  const std::vector<Cas> attendus = {
      {u"Numero"_qs, offsetof(TLigne, Numero), 4, {}},
      {u"Pere"_qs, offsetof(TLigne, Pere), 4, {}},
      {u"Pere.NumeroPere"_qs, offsetof(TLigne, Pere), 4, u"Pere"_qs},
      {u"Cumuls"_qs, offsetof(TLigne, Cumuls), 8, {}},
      {u"Cumuls[gA]"_qs, offsetof(TLigne, Cumuls), 4, u"Cumuls"_qs},
      {u"Cumuls[gB]"_qs, offsetof(TLigne, Cumuls) + 4, 4, u"Cumuls"_qs},
      {u"Nom"_qs, offsetof(TLigne, Nom), sizeof(QString), {}},
      {u"Actif"_qs, offsetof(TLigne, Actif), 1, {}},
      {u"Genre"_qs, offsetof(TLigne, Genre), 1, {}},
      {u"Octets"_qs, offsetof(TLigne, Octets), sizeof(std::vector<uint8_t>), {}},
      {u"Entiers"_qs, offsetof(TLigne, Entiers), sizeof(std::vector<int32_t>), {}},
      {u"Domaine"_qs, offsetof(TLigne, Domaine), 8, {}},
      {u"Domaine.Valeur"_qs, offsetof(TLigne, Domaine), 8, u"Domaine"_qs},
      {u"Version"_qs, offsetof(TLigne, Version), sizeof(TypeVersion), {}},
      {u"Version.Numeros"_qs, offsetof(TLigne, Version), sizeof(std::vector<uint32_t>), u"Version"_qs},
      // indexed 1 to 3, the elements are numbered from 0; their sub-fields follow each
      {u"T"_qs, t, 24, {}},
      {u"T[0]"_qs, t, 8, u"T"_qs},
      {u"T[0].a"_qs, t, 4, u"T[0]"_qs},
      {u"T[0].b"_qs, t + 4, 2, u"T[0]"_qs},
      {u"T[1]"_qs, t + 8, 8, u"T"_qs},
      {u"T[1].a"_qs, t + 8, 4, u"T[1]"_qs},
      {u"T[1].b"_qs, t + 12, 2, u"T[1]"_qs},
      {u"T[2]"_qs, t + 16, 8, u"T"_qs},
      {u"T[2].a"_qs, t + 16, 4, u"T[2]"_qs},
      {u"T[2].b"_qs, t + 20, 2, u"T[2]"_qs},
      // two dimensions, or an index without type information: the field alone
      {u"Matrice"_qs, offsetof(TLigne, Matrice), 8, {}},
      {u"SansIndex"_qs, offsetof(TLigne, SansIndex), 4, {}},
  };
  // An assertion that stops the test, because the loop below indexes both lists with the same i.
  // The order of the fields is checked too, not only their presence.
  ASSERT_EQ(champs_->Champs().size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) {
    const TInfoChamp& c = *champs_->Champs()[i];
    SCOPED_TRACE(attendus[i].nom.toStdString());
    EXPECT_EQ(c.NomChamp(), attendus[i].nom);
    EXPECT_EQ(c.Offset(), static_cast<int32_t>(attendus[i].offset));
    EXPECT_EQ(c.Size(), attendus[i].taille);
    // A field without a parent is compared as an empty name, so the {} entries above state that
    // the field is at the top level.
    EXPECT_EQ(c.Parent() ? c.Parent()->NomChamp() : QString(), attendus[i].parent);
  }
  // The element names come from the index type: the enumeration's own names for Cumuls, but
  // numbers from 0 for T. Matrice, with two dimensions, has no names at all.
  EXPECT_EQ(Champ("Cumuls").ValeursEnum(), (QStringList{u"gA"_qs, u"gB"_qs}));
  EXPECT_EQ(Champ("T").ValeursEnum(), (QStringList{u"0"_qs, u"1"_qs, u"2"_qs}));
  EXPECT_TRUE(Champ("Matrice").ValeursEnum().isEmpty());
}

// Names are found whatever their case, including the part in brackets. An unknown name, or a nil
// set, gives nil; a type that is not a record, or nil type information, gives an empty set.
TEST_F(AccesChamps, RechercheParNom) {
  EXPECT_EQ(champs_->GetInfoChamp(u"NUMERO"), champs_->Champs()[0].get());
  EXPECT_EQ(champs_->GetInfoChamp(u"cumuls[GA]"), champs_->GetInfoChamp(u"Cumuls[gA]"));
  EXPECT_EQ(champs_->GetInfoChamp(u"Inconnu"), nullptr);
  EXPECT_EQ(TInfosChamps::GetInfoChamp(nullptr, u"Numero"), nullptr);
  EXPECT_TRUE(CreerInfosChamps(InfosTypeDe<uint32_t>())->Champs().empty());
  EXPECT_TRUE(CreerInfosChamps(nullptr)->Champs().empty());
  try {
    // "numero" differs from the existing "Numero" only by case, and that is enough to count as a
    // duplicate.
    champs_->AjouterChamp(std::make_unique<TInfoChamp>(nullptr, u"numero"_qs, 0, 4, InfosTypeDe<uint32_t>()));
    ADD_FAILURE() << "pas d'exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés"_qs);
  }
}

TEST_F(AccesChamps, AccesTypes) {
  TLigne ligne;
  ligne.Numero = 7;
  ligne.Actif = true;
  EXPECT_EQ(Champ("Numero").GetCardinal(&ligne), 7u);
  EXPECT_TRUE(Champ("Actif").GetBoolean(&ligne));
  // 4000000000 is above the largest signed 32-bit value, 2147483647, so this shows that the value
  // is carried unsigned.
  Champ("Numero").SetCardinal(&ligne, 4000000000u);
  Champ("Actif").SetBoolean(&ligne, false);
  EXPECT_EQ(ligne.Numero, 4000000000u);
  EXPECT_FALSE(ligne.Actif);
  // a field of another type: reads give false or 0, writes do nothing
  ligne.Pere.NumeroPere = 9;
  EXPECT_EQ(Champ("Actif").GetCardinal(&ligne), 0u);
  EXPECT_FALSE(Champ("Numero").GetBoolean(&ligne));
  Champ("Genre").SetCardinal(&ligne, 1);
  Champ("Numero").SetBoolean(&ligne, true);
  EXPECT_EQ(ligne.Genre, TGenreCumul::gA);
  EXPECT_EQ(ligne.Numero, 4000000000u);
  // The address passed is that of the whole row, not of Pere, because the offset of a nested field
  // already includes its parent's.
  EXPECT_EQ(Champ("Pere.NumeroPere").GetCardinal(&ligne), 9u);
}

TEST_F(AccesChamps, ControleDesEnumerations) {
  TLigne ligne;
  struct Cas {
    const char* champ;
    uint8_t octet;
    bool valide;
  };
  // Genre has two values, 0 and 1, so byte 2 is refused; a boolean is held to the same two bytes.
  // Numero accepts 200 because the check does not restrict plain integers.
  const std::vector<Cas> cas = {
      {"Genre", 1, true}, {"Genre", 2, false}, {"Actif", 1, true}, {"Actif", 2, false}, {"Numero", 200, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.champ << " " << int{c.octet});
    TLigne l;
    // Writes the raw byte through the field's offset, since a setter would not be a way to plant
    // an invalid value.
    reinterpret_cast<uint8_t*>(&l)[Champ(c.champ).Offset()] = c.octet;
    EXPECT_EQ(Champ(c.champ).CheckValue(&l), c.valide);
  }
}

TEST_F(AccesChamps, TextesEtFiltres) {
  TLigne ligne;
  ligne.Numero = 12;
  ligne.Pere.NumeroPere = 3;
  ligne.Cumuls.parGenre = {1, 2};
  ligne.Nom = u"Élan"_qs;
  ligne.Actif = true;
  ligne.Genre = TGenreCumul::gB;
  ligne.Octets = {1, 255};
  // Cycles 1, 2, 3 and 5 are added one by one; the expected text joins the consecutive ones into a
  // range, "[1..3,5]".
  for (const int c : {1, 2, 3, 5}) ligne.Domaine.AjouterCycle(static_cast<TypeNumeroCycle>(c));
  ligne.Version = TypeVersion{10, 4};
  ligne.T.elements[1] = {-5, 6};

  struct Cas {
    const char* champ;
    QString texte;
  };
  // Records are shown in parentheses and arrays in brackets, nested as the types are: Version
  // holds one array, hence "([10,4])". Domaine has a string form of its own, so it appears without
  // the parentheses of a record.
  const std::vector<Cas> cas = {
      {"Numero", u"12"_qs},
      {"Pere.NumeroPere", u"3"_qs},
      {"Pere", u"(3)"_qs},
      {"Cumuls", u"[1,2]"_qs},
      {"Cumuls[gB]", u"2"_qs},
      {"Nom", u"Élan"_qs},
      {"Actif", u"True"_qs},
      {"Genre", u"gB"_qs},
      {"Octets", u"[1,255]"_qs},
      {"Entiers", u"[]"_qs},
      {"Domaine", u"[1..3,5]"_qs},
      {"Version", u"([10,4])"_qs},
      {"T", u"[(0,0),(-5,6),(0,0)]"_qs},
      {"T[1].a", u"-5"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.champ);
    EXPECT_EQ(Champ(c.champ).StrContenuChamp(&ligne), c.texte);
  }
  // a value that cannot be read as text
  const TInfoChamp sansType(nullptr, u"X"_qs, 0, -1, nullptr);
  // With no type information the text is a fixed marker and no exception reaches the caller. The
  // kind is absent as well, though ToString still prints tkUnknown.
  EXPECT_EQ(sansType.StrContenuChamp(&ligne), u"<Invalide, exception dans TInfoChamp.StrContenuChamp>"_qs);
  EXPECT_EQ(sansType.ToString(), u"X @0 : tkUnknown"_qs);
  EXPECT_FALSE(sansType.TypeKind().has_value());

  EXPECT_EQ(Champ("Numero").ToString(), u"Numero @0 : tkInteger"_qs);
  EXPECT_EQ(Champ("Nom").ToString(), u"Nom @"_qs + QString::number(offsetof(TLigne, Nom)) + u" : tkUString"_qs);
  EXPECT_EQ(Champ("Pere").ToString(), u"Pere @4 : tkRecord"_qs);
  EXPECT_EQ(Champ("Cumuls").ToString(), u"Cumuls @8 : tkArray"_qs);

  // Keeps only what precedes the first space of each entry, so that the checks below compare bare
  // field names.
  auto noms = [&](TypeModeFiltreChamps filtre) {
    QStringList n;
    for (const QString& t : champs_->NomsChamps(filtre)) n.append(t.section(u' ', 0, 0));
    return n;
  };
  const QStringList bruts = noms(mfRaw);
  EXPECT_EQ(bruts.size(), static_cast<qsizetype>(champs_->Champs().size()));
  EXPECT_TRUE(bruts.contains(u"Pere"_qs));
  EXPECT_TRUE(bruts.contains(u"Domaine.Valeur"_qs));
  // mfStd: a record as its sub-fields, or as one value when it has a string form
  const QStringList standard = noms(mfStd);
  EXPECT_FALSE(standard.contains(u"Pere"_qs));
  EXPECT_TRUE(standard.contains(u"Pere.NumeroPere"_qs));
  EXPECT_TRUE(standard.contains(u"Domaine"_qs));
  EXPECT_FALSE(standard.contains(u"Domaine.Valeur"_qs));
  EXPECT_TRUE(standard.contains(u"Cumuls"_qs));
  EXPECT_TRUE(standard.contains(u"Cumuls[gA]"_qs));
  // The texts, like the placeholders of ContenuInexistant, must match the names of the same filter
  // one for one, so that a name and its value can be paired by position.
  EXPECT_EQ(champs_->StrContenuSimple(&ligne, mfStd).size(), standard.size());
  EXPECT_EQ(champs_->StrContenuSimple(&ligne, mfStd).first(), u"12"_qs);
  EXPECT_EQ(champs_->ContenuInexistant(mfStd), QStringList(standard.size(), u"<>"_qs));
  EXPECT_TRUE(champs_->ToString().startsWith(u"Numero @0 : tkInteger; Pere @4 : tkRecord; "_qs));
  // The separator follows the last field too.
  EXPECT_TRUE(champs_->ToString().endsWith(u"; "_qs));
}

TEST_F(AccesChamps, ComparateursDesChamps) {
  EXPECT_TRUE(Champ("Numero").Comparateur());
  EXPECT_TRUE(Champ("Nom").Comparateur());
  EXPECT_TRUE(Champ("Version").Comparateur());
  // A record without DefaultComparer, a static array and a dynamic array of integers have no
  // comparer; an index on one of these fields cannot be built.
  EXPECT_FALSE(Champ("Pere").Comparateur());
  EXPECT_FALSE(Champ("Cumuls").Comparateur());
  EXPECT_FALSE(Champ("Entiers").Comparateur());
  // a dynamic array of bytes compares as a blob: shorter arrays first
  ASSERT_TRUE(Champ("Octets").Comparateur());
  TLigne a, b;
  a.Octets = {9};
  b.Octets = {0, 0};
  const auto& c = Champ("Octets");
  // {9} has one byte and {0, 0} has two, so the length decides and gives -1 although 9 is greater
  // than 0. The comparer takes the address of the field's value, hence the offset added to each
  // row.
  EXPECT_EQ(c.Comparateur()->Comparer(reinterpret_cast<const uint8_t*>(&a) + c.Offset(),
                                      reinterpret_cast<const uint8_t*>(&b) + c.Offset()),
            -1);
  EXPECT_EQ(Champ("Numero").Serialiseur(), &TBaseSerialiseur::SerialiserCardinal);
  EXPECT_EQ(Champ("Domaine").Serialiseur(), &TSerializerDomaine::SerialiserDomaine);
  EXPECT_TRUE(Champ("Domaine").StringRepr());
  // Asks about the direct parent: Domaine has a string form, Pere has none.
  EXPECT_TRUE(Champ("Domaine.Valeur").Parent_Has_Repr());
  EXPECT_FALSE(Champ("Pere.NumeroPere").Parent_Has_Repr());
}

}  // namespace
}  // namespace orvane
