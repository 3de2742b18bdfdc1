/*
 * Turns run-time descriptions of types, parameter flags and interfaces into serialisers, parameter
 * modes and method layouts, and checks the result against tables of expected values. The path goes
 * from small to large: SerialisateurDeType maps one type, InitialiserParametre adds the flags of
 * one parameter, and TInfoServiceInvocableAuto applies both ideas to a whole interface, ancestor
 * first. Types come either from the describing macros or from TInfosType constants filled in by
 * hand. The last tests cover refusals: missing method information, forbidden types, types that
 * contain themselves and parameters without a serialiser. The hand-made node description is
 * completed inside its test, before its first use there.
 */
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/tableaux_statiques.h"
#include "testing/contrats/essai_services_contrat.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvane::test::description {

// An interface written by hand, described without its methods.
class ISansMethodes : public virtual IInterface {
 public:
  OV_INTERFACE(ISansMethodes, IInterface, "{5B0E3C2A-1D4F-4A6B-8C9D-0E1F2A3B4C5D}")
  virtual void Faire() = 0;
};

// The 4-byte integer cannot follow the byte directly: it goes to offset 4, after three bytes of
// padding. The record therefore measures 8 bytes with alignment 4, the values the type table
// expects.
struct TDeuxChamps {
  uint8_t octet;
  int32_t entier;
};
// Two fields at offset 0: an overlay of variants.
struct TSuperpose {
  uint16_t mot;
  double reel;
};
// Described below as a static array of bytes, not as a record, so its alignment is that of one
// byte, 1, and its size 4.
struct TQuatreOctets {
  std::array<uint8_t, 4> octets;
};

}  // namespace orvane::test::description

using orvane::test::description::TDeuxChamps;
using orvane::test::description::TQuatreOctets;

// The macro registers a name and a unit but no method list. The type can then serve as a
// parameter, while a service description built from it is refused.
OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::test::description::ISansMethodes, "ISansMethodes", "EssaiUnite")
OV_DECRIRE_ENREGISTREMENT(TDeuxChamps, "TDeuxChamps", OV_CHAMP(TDeuxChamps, octet), OV_CHAMP(TDeuxChamps, entier))
OV_DECRIRE_TABLEAU_STATIQUE(TQuatreOctets, "TQuatreOctets", uint8_t, nullptr, 1)

namespace orvane {
namespace {

using test::AttendreErreur;
using M = TypeModeParametre;

// Names the concrete class behind a serialiser interface by a cross-cast to TObject, so a table
// can compare classes as text. A null pointer becomes "nil", which lets rows without a serialiser
// sit in the same table as the others.
QString Classe(ISerialisateurParametre* s) { return s ? dynamic_cast<TObject*>(s)->ClassName() : u"nil"_qs; }

// Types that no C++ type describes: made by hand.
constexpr TInfosType InfosExtended{
    .genre = TypeGenre::Flottant, .nom = "Extended", .taille = 10, .flottant = TypeFlottant::Extended};
// Just the kind, name and size are given: the object serialiser is chosen from the kind Classe
// without a list of fields.
constexpr TInfosType InfosObjet{.genre = TypeGenre::Classe, .nom = "TObject", .taille = 8};
// Both offsets are 0, so the word covers the first two bytes of the double. Fields that overlap
// cannot be written one after the other, and the expected serialiser is a raw block of 8 bytes
// instead of a record.
constexpr TInfosChamp ChampsSuperposes[] = {{"mot", 0, InfosTypeDe<uint16_t>()}, {"reel", 0, InfosTypeDe<double>()}};
constexpr TInfosType InfosSuperpose{
    .genre = TypeGenre::Enregistrement, .nom = "TSuperpose", .taille = 8, .champs = ChampsSuperposes};
// It has a size of 4 but an empty field list. The size alone does not earn it a raw serialiser:
// the expected answer is null.
constexpr TInfosType InfosSansChamp{.genre = TypeGenre::Enregistrement, .nom = "TVide", .taille = 4};
// The element pointer is left null, so nothing tells how to serialise the items and the whole
// array gets no serialiser.
constexpr TInfosType InfosTableauNonDecrit{.genre = TypeGenre::TableauDynamique, .nom = "TOpaque", .taille = 8};

class DescriptionDepuisInfosType : public test::EssaiServices {};

// Walks one row per kind of type and compares the class, size and alignment of the serialiser
// obtained. Sizes are those of the call frame, which can differ from the size stated by the
// description or by C++.
TEST_F(DescriptionDepuisInfosType, SerialisateurSelonLeType) {
  struct Cas {
    const char* nom;
    const TInfosType* type;
    QString classe;
    int32_t taille;
    int32_t alignement;
  };
  // Some rows are not a plain copy of the described size. Extended is described with 10 bytes but
  // expected as a raw block of 8. TGUID has 16 bytes yet alignment 4, and the static array of four
  // bytes has alignment 1, taken from its element. In the "nil" rows the two zeros are
  // placeholders that are not compared.
  const std::vector<Cas> cas = {
      {"Boolean", InfosTypeDe<bool>(), u"TSerialisateurParametreRaw"_qs, 1, 1},
      {"ShortInt", InfosTypeDe<int8_t>(), u"TSerialisateurParametreRaw"_qs, 1, 1},
      {"Word", InfosTypeDe<uint16_t>(), u"TSerialisateurParametreRaw"_qs, 2, 2},
      {"Char", InfosTypeDe<QChar>(), u"TSerialisateurParametreRaw"_qs, 2, 2},
      {"Cardinal", InfosTypeDe<uint32_t>(), u"TSerialisateurParametreRaw"_qs, 4, 4},
      {"enumeration", InfosTypeDe<TCouleur>(), u"TSerialisateurParametreRaw"_qs, 1, 1},
      {"Int64", InfosTypeDe<int64_t>(), u"TSerialisateurParametreRaw"_qs, 8, 8},
      {"Single", InfosTypeDe<float>(), u"TSerialisateurParametreFlottant"_qs, 4, 4},
      {"Double", InfosTypeDe<double>(), u"TSerialisateurParametreFlottant"_qs, 8, 8},
      {"Extended", &InfosExtended, u"TSerialisateurParametreRaw"_qs, 8, 8},
      {"ensemble de 3 valeurs", InfosTypeDe<TCouleurs>(), u"TSerialisateurParametreRaw"_qs, 1, 1},
      {"TGUID", InfosTypeDe<TGUID>(), u"TSerialisateurParametreRaw"_qs, 16, 4},
      {"string", InfosTypeDe<QString>(), u"TSerialisateurParametreString"_qs, 8, 8},
      {"objet", &InfosObjet, u"TSerialisateurParametreObject"_qs, 8, 8},
      {"interface", InfosTypeDe<IPtr<IEssaiAncetre>>(), u"TSerialisateurParametreInterface"_qs, 8, 8},
      {"tableau dynamique", InfosTypeDe<TEntiers>(), u"TSerialisateurParametreTableauDynamique"_qs, 8, 8},
      {"tableau statique", InfosTypeDe<TQuatreOctets>(), u"TSerialisateurParametreTableauTailleFixe"_qs, 4, 1},
      {"enregistrement", InfosTypeDe<TDeuxChamps>(), u"TSerialisateurParametreRecord"_qs, 8, 4},
      // One dynamic array: 8 bytes in frames, whatever its C++ size.
      {"enregistrement d'un tableau dynamique", InfosTypeDe<TypeVersion>(), u"TSerialisateurParametreRecord"_qs, 8, 8},
      {"variantes superposées", &InfosSuperpose, u"TSerialisateurParametreRaw"_qs, 8, 8},
      {"référence de classe", InfosTypeDe<const TDescripteurClasse*>(), u"nil"_qs, 0, 0},
      {"enregistrement sans champ", &InfosSansChamp, u"nil"_qs, 0, 0},
      {"tableau d'éléments non décrits", &InfosTableauNonDecrit, u"nil"_qs, 0, 0},
      {"type absent", nullptr, u"nil"_qs, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The second argument lists forbidden types; empty, it forbids nothing.
    IPtr<ISerialisateurParametre> s = SerialisateurDeType(c.type, {});
    EXPECT_EQ(Classe(s.get()), c.classe);
    // A null serialiser has no size to ask for, so the row ends here. An unexpected null has
    // already been reported by the class comparison above.
    if (!s) continue;
    EXPECT_EQ(s->Taille(), c.taille);
    EXPECT_EQ(s->Alignement(), c.alignement);
  }
}

// Follows a record down to its fields, then an array down to its elements, to show that nested
// types go through the same choice of serialiser as top-level ones.
TEST_F(DescriptionDepuisInfosType, EnregistrementChampParChamp) {
  IPtr<ISerialisateurParametre> s = SerialisateurDeType(InfosTypeDe<TPoint>(), {});
  auto* record = dynamic_cast<TSerialisateurParametreRecord*>(s.get());
  // A failed cast gives null, and the checks below dereference the pointer, so the test must stop
  // here.
  ASSERT_TRUE(record);
  // Laid out in frame sizes (a string takes 8 bytes there), as a peer reads it.
  EXPECT_EQ(record->Taille(), 16);
  // Two 4-byte numbers at 0 and 4 and an 8-byte string at 8 fill the 16 bytes without a hole, yet
  // the record is not flagged as packed. The string it holds makes it a managed type.
  EXPECT_FALSE(record->Compacte());
  EXPECT_TRUE(record->EstGere());
  // An assertion that stops the test, since the loop below indexes exactly three fields.
  ASSERT_EQ(record->InfoChamps().Nombre(), 3);
  const std::vector<std::pair<QString, int32_t>> attendus = {{u"X"_qs, 0}, {u"Y"_qs, 4}, {u"Nom"_qs, 8}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(record->GetChamp(i)->Nom(), attendus[static_cast<size_t>(i)].first);
    EXPECT_EQ(record->GetChamp(i)->Offset(), attendus[static_cast<size_t>(i)].second);
  }
  EXPECT_EQ(Classe(record->GetChamp(2)->Serialisateur()), u"TSerialisateurParametreString"_qs);

  // A dynamic array of records: its element serialiser is the record's.
  IPtr<ISerialisateurParametre> t = SerialisateurDeType(InfosTypeDe<TPoints>(), {});
  auto* tableau = dynamic_cast<TSerialisateurParametreTableauDynamique*>(t.get());
  ASSERT_TRUE(tableau);
  // The array does not expose its element serialiser directly: it is reached through the
  // sub-parameter that stands for the elements.
  EXPECT_EQ(Classe(tableau->SousParametreElements()->Serialisateur()), u"TSerialisateurParametreRecord"_qs);
}

// Checks how declaration flags combine with the type to give the declared modes. The rows show
// that the same flag can give different modes: dpConst adds mpParReference for a record but not
// for a double.
TEST_F(DescriptionDepuisInfosType, TableDesDrapeaux) {
  using Modes = TypeModesParametre;
  struct Cas {
    const char* nom;
    uint8_t drapeaux;
    const TInfosType* type;
    Modes modes;
  };
  // With no flag a value is input only. dpVar gives input, output and by reference, and dpAdresse
  // beside it changes nothing, whereas dpAdresse alone gives input and output without by
  // reference. dpTableauOuvert or dpReference alone yields an empty set: they count only beside
  // another flag such as dpConst. A set type adds mpRegles32En64 to whatever its flags give.
  const std::vector<Cas> cas = {
      {"aucun", 0, InfosTypeDe<int32_t>(), {M::mpEntrant}},
      {"adresse seule", dpAdresse, InfosTypeDe<TPoint>(), {M::mpEntrant, M::mpSortant}},
      {"var", dpVar, InfosTypeDe<int32_t>(), {M::mpEntrant, M::mpSortant, M::mpParReference}},
      {"var et adresse", dpVar | dpAdresse, InfosTypeDe<int32_t>(), {M::mpEntrant, M::mpSortant, M::mpParReference}},
      {"const tableau ouvert", dpConst | dpTableauOuvert, InfosTypeDe<int32_t>(), {M::mpEntrant}},
      {"const flottant", dpConst, InfosTypeDe<double>(), {M::mpEntrant}},
      {"const enregistrement", dpConst, InfosTypeDe<TPoint>(), {M::mpEntrant, M::mpParReference}},
      {"const référence", dpConst | dpReference, InfosTypeDe<QString>(), {M::mpEntrant, M::mpParReference}},
      {"out", dpOut, InfosTypeDe<QString>(), {M::mpSortant, M::mpParReference}},
      {"tableau ouvert seul", dpTableauOuvert, InfosTypeDe<int32_t>(), {}},
      {"référence seule", dpReference, InfosTypeDe<int32_t>(), {}},
      {"ensemble", 0, InfosTypeDe<TCouleurs>(), {M::mpEntrant, M::mpRegles32En64}},
      {"const ensemble", dpConst, InfosTypeDe<TCouleurs>(), {M::mpEntrant, M::mpParReference, M::mpRegles32En64}},
  };
  TypeListeInfoParametresServiceInvocable liste;
  // The list creates its parameters up front, one per row, and the loop fills them in place. Row i
  // and parameter i must stay aligned, because the check after the loop picks the open array by
  // its index, 4.
  liste.CreerInfoParametres(static_cast<int32_t>(cas.size()));
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].nom);
    TInfoParametreServiceInvocable* p = liste[static_cast<int32_t>(i)];
    InitialiserParametre(p, u"P"_qs, cas[i].drapeaux, cas[i].type);
    EXPECT_EQ(p->Nom(), u"P"_qs);
    // Sets of modes are compared as one byte each, which prints as a number when they differ.
    EXPECT_EQ(OctetDeModes(p->ModesAPriori()), OctetDeModes(cas[i].modes));
  }
  // An open array gets the open-array serialiser of its element type.
  EXPECT_EQ(Classe(liste[4]->Serialisateur()), u"TSerialisateurParametreTableauOuvert"_qs);
}

// Builds a full service description from an interface that has an ancestor, then checks the order
// of methods and the layout of two of them. Order matters because a method is reached by its
// index, so inherited methods must precede the interface's own.
TEST_F(DescriptionDepuisInfosType, MethodesDeLAncetrePuisLesSiennes) {
  IPtr<IInfoServiceInvocable> d = Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiService>());
  EXPECT_EQ(d->GetGuidService(), IEssaiService::IID);
  EXPECT_EQ(d->GetNomService(), u"IEssaiService"_qs);
  // Three root methods, one from the ancestor and thirteen of its own make 17, hence index 16 for
  // the last one below.
  ASSERT_EQ(d->GetNombreMethodes(), 3 + 1 + 13);
  const QStringList premiers = {u"QueryInterface"_qs, u"_AddRef"_qs, u"_Release"_qs,
                                u"Version"_qs,        u"Vider"_qs,   u"Somme"_qs};
  for (int32_t i = 0; i < premiers.size(); ++i) EXPECT_EQ(d->GetMethode(i)->Nom(), premiers[i]);
  // The root methods only hold their places in the numbering. QueryInterface has arguments and a
  // result in reality, but it is described here with neither.
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d->GetMethode(i)->NbParametres(), 0);
    EXPECT_FALSE(d->GetMethode(i)->AvecValeurRetour());
  }
  // The lookup ignores case: a lower-case name finds the last method.
  EXPECT_EQ(d->GetMethodeParNom(u"retourner"_qs), d->GetMethode(16));

  // function Saluer(const Nom: string): string: the managed result takes the
  // first slot after the interface pointer, by reference.
  TInfoMethodeServiceInvocable* saluer = d->GetMethodeParNom(u"Saluer"_qs);
  // The result counts as a parameter and comes first, so a function with one argument has two
  // entries and its argument is at index 1.
  ASSERT_EQ(saluer->NbParametres(), 2);
  EXPECT_TRUE(saluer->AvecValeurRetour());
  TInfoParametreServiceInvocable* resultat = saluer->GetParametre(0);
  EXPECT_EQ(resultat->Nom(), u"Result"_qs);
  EXPECT_EQ(OctetDeModes(resultat->Modes()), OctetDeModes({M::mpSortant, M::mpParReference}));
  // The interface pointer sits at 24 and slots are 8 bytes wide. The hidden address of the result
  // takes 32 and pushes Nom to 40.
  EXPECT_EQ(resultat->Offset(), 32);
  EXPECT_EQ(Classe(resultat->Serialisateur()), u"TSerialisateurParametreString"_qs);
  EXPECT_EQ(saluer->GetParametre(1)->Offset(), 40);

  // function Somme(A: Integer; B: Double): Double: the result in register,
  // the double in the second slot after the interface pointer.
  TInfoMethodeServiceInvocable* somme = d->GetMethodeParNom(u"Somme"_qs);
  EXPECT_TRUE(somme->ResultatDansRegistre());
  // A result returned in a register occupies no slot, so its offset is 0 and A takes the slot at
  // 32 that Saluer gave to its result.
  EXPECT_EQ(somme->GetParametre(0)->Offset(), 0);
  EXPECT_EQ(somme->GetParametre(2)->Offset(), 40);
  // One bit per position, with the interface pointer as position 0: A is position 1 and the double
  // B is position 2, so the mask is 1 << 2 = 4.
  EXPECT_EQ(somme->MasqueSse(), 4);
}

// Fixes the exact bytes of a description derived from an interface. Offsets and frame sizes are
// absent from them; the declared modes are what is written.
TEST_F(DescriptionDepuisInfosType, DescriptionEnOctetsTFSTout) {
  IPtr<IInfoServiceInvocable> d = Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiCompact>());
  test::Binaire b;
  SerialiserAvecFormat(TFSTout::Classe(), dynamic_cast<TObject*>(d.get()), b.f.get());

  using namespace test;
  // After the name come the absence of a result, then three zeros: the authorisation option, the
  // number of parameters and the number of couplings.
  const auto racine = [](const QString& nom) {
    return Chaine(nom) + Booleen(false) + Entier(0) + Entier(0) + Entier(0);
  };
  const auto parametre = [](const QString& nom, uint8_t modes, const QByteArray& serialisateur) {
    return Chaine(nom) + Octet(modes) + serialisateur + Booleen(false) + Booleen(false);
  };
  // Class names are written in upper case. A string serialiser has nothing to add, while the
  // floating-point one is followed by its size and its alignment.
  const QByteArray chaine = Chaine(u"TSERIALISATEURPARAMETRESTRING"_qs);
  const QByteArray flottant = Chaine(u"TSERIALISATEURPARAMETREFLOTTANT"_qs) + Entier(8) + Entier(8);
  // In the mode bytes, bit 0 is mpEntrant, bit 1 mpSortant and bit 2 mpParReference. The result is
  // thus 2 + 4 = 0x06 and the const string 1 + 4 = 0x05. The const Double stays at 0x01 because
  // const does not pass a floating-point value by reference.
  const QByteArray attendu =
      Guid(TGUID::Parse("{3C9E2A71-6B4D-4E8F-A1B2-C3D4E5F60718}")) + Chaine(u"IEssaiCompact"_qs) + Entier(0) +
      Entier(4) + racine(u"QueryInterface"_qs) + racine(u"_AddRef"_qs) + racine(u"_Release"_qs) + Chaine(u"Saluer"_qs) +
      Booleen(true) + Entier(0) + Entier(3) + parametre(u"Result"_qs, 0x06, chaine) +  // [mpSortant, mpParReference]
      parametre(u"Nom"_qs, 0x05, chaine) +      // const string: [mpEntrant, mpParReference]
      parametre(u"Poids"_qs, 0x01, flottant) +  // const Double: [mpEntrant]
      Entier(0);
  EXPECT_EQ(Hex(b.Ecrits()), Hex(attendu));
}

// Shows the two sides of an interface described without methods: it cannot become a service, but a
// pointer to it can still be given a serialiser.
TEST_F(DescriptionDepuisInfosType, InterfaceSansRTTI) {
  AttendreErreur<Exception>(
      [] { Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<test::description::ISansMethodes>()); },
      u"L'interface EssaiUnite.ISansMethodes n'a pas de RTTI."_qs);
  // Described without methods, it still travels as a parameter.
  IPtr<ISerialisateurParametre> s = SerialisateurDeType(InfosTypeDe<IPtr<test::description::ISansMethodes>>(), {});
  EXPECT_EQ(Classe(s.get()), u"TSerialisateurParametreInterface"_qs);
}

TEST_F(DescriptionDepuisInfosType, TypeInterdit) {
  // Forbidden at any depth: a string field of a record, an element of an array.
  for (const TInfosType* type : {InfosTypeDe<QString>(), InfosTypeDe<TPoint>(), InfosTypeDe<TPoints>()}) {
    // Each type reaches the string by a longer path: itself, then TPoint's Nom field, then the
    // TPoint elements of TPoints.
    SCOPED_TRACE(std::string(type->nom));
    AttendreErreur<Exception>([&] { SerialisateurDeType(type, {InfosTypeDe<QString>()}); },
                              u"Type interdit dans une structure de ce genre"_qs);
  }
  // A non-empty list does no harm to a type that contains none of its members: TPoint has no
  // double, so it still gets a serialiser.
  EXPECT_TRUE(SerialisateurDeType(InfosTypeDe<TPoint>(), {InfosTypeDe<double>()}));
}

// A record holding a dynamic array of itself, made by hand: the contract
// generator refuses to declare one.
struct TNoeud {
  std::vector<TNoeud> enfants;
};
// Left non-const because its fields cannot be named yet: they refer to the array, which refers
// back to this object. The test closes the loop by assigning them.
TInfosType InfosNoeud{.genre = TypeGenre::Enregistrement, .nom = "TNoeud", .taille = sizeof(TNoeud)};
const TInfosType InfosNoeuds{.genre = TypeGenre::TableauDynamique,
                             .nom = "TNoeuds",
                             .taille = sizeof(std::vector<TNoeud>),
                             .element = &InfosNoeud,
                             .tableau = &detail::OperationsTableau<std::vector<TNoeud>>::Table};
const TInfosChamp ChampsNoeud[] = {{"enfants", 0, &InfosNoeuds}};

TEST_F(DescriptionDepuisInfosType, TypeQuiSeContientRefuse) {
  // Must come before both calls. Without its field the node would be a record with no fields,
  // which gives a null serialiser and raises nothing.
  InfosNoeud.champs = ChampsNoeud;
  // The message names the type that is met a second time. Starting from the node, the walk goes
  // TNoeud, TNoeuds, TNoeud; starting from the array, it goes TNoeuds, TNoeud, TNoeuds.
  AttendreErreur<Exception>([] { SerialisateurDeType(&InfosNoeud, {}); }, u"Le type TNoeud se contient lui-même."_qs);
  AttendreErreur<Exception>([] { SerialisateurDeType(&InfosNoeuds, {}); }, u"Le type TNoeuds se contient lui-même."_qs);
  // The same type twice side by side is no cycle.
  EXPECT_TRUE(SerialisateurDeType(InfosTypeDe<TDessin>(), {}));
}

// An interface one of whose parameters has a type without serialiser.
constexpr TInfosParametreMethode ParametresRefuses[] = {{"Classe", 0, InfosTypeDe<const TDescripteurClasse*>()}};
constexpr TInfosMethode MethodesRefusees[] = {{"Creer", nullptr, ParametresRefuses}};
// Flagged as having method information, so that the description passes the check which stops
// ISansMethodes and goes on to fail on the parameter.
const TInfosInterface InfosRefusee{.nom = "IRefusee",
                                   .unite = "EssaiUnite",
                                   .guid = TGUID::Parse("{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}"),
                                   .parent = &TDescriptionInterface<IInterface>::Infos,
                                   .avecInfosMethodes = true,
                                   .methodes = MethodesRefusees};

TEST_F(DescriptionDepuisInfosType, MethodeAParametreSansSerialisateurRefusee) {
  // A null serialiser is turned into an error while the description is being built, and the
  // message gives unit, interface, method and parameter so the faulty declaration can be found.
  AttendreErreur<Exception>(
      [] { Creer<TInfoServiceInvocableAuto>(&InfosRefusee); },
      u"La méthode EssaiUnite.IRefusee.Creer ne peut pas être décrite : le type du paramètre Classe n'a pas de "
      u"sérialisateur."_qs);
}

}  // namespace
}  // namespace orvane
