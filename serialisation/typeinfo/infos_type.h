// Type descriptions: the run-time type information that C++ lacks. A value
// handed over by its address and its TInfosType can be written, read, named
// and compared by code that does not know its type: the formatters write
// enumerations by name or ordinal and sets by bits, walk dynamic arrays
// element by element, and later layers reach record fields by name.
//
// A description is a constant made once per type, found by InfosTypeDe<T>().
// Each described type has one TDescriptionType<T> specialisation, written by
// hand with the macros below or emitted from contract files by the build-time
// generator (tools/contrats), which writes the same declarations:
//
//   enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
//   OV_DECRIRE_ENUMERATION(TCouleur, "TCouleur", "Rouge", "Vert", "Bleu")
//   OV_DECRIRE_ENSEMBLE("TCouleurs", Ensemble<TCouleur>)
//   OV_DECRIRE_TABLEAU_DYNAMIQUE("TCouleurDynArray", std::vector<TCouleur>)
//   struct TPoint { int32_t x; QString nom; };
//   OV_DECRIRE_ENREGISTREMENT(TPoint, "TPoint", OV_CHAMP(TPoint, x), OV_CHAMP(TPoint, nom))
//   OV_DECRIRE_CLASSE(TFiche, "TFiche")                  // a TFiche* (objects travel by reference)
//
//   const TInfosType* infos = InfosTypeDe<TCouleur>();   // infos->NomValeur(1) == "Vert"
//
// The macros are used at global or orvane namespace scope. A type without a
// description does not compile where its description is asked for.
#pragma once

#include "foundation/base/objet.h"

#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

namespace orvane {

struct TDescripteurClasse;
struct TInfosInterface;

// The kind of a type, which says what else its description holds.
enum class TypeGenre : uint8_t {
  Entier,            // an integer of at most 32 bits
  CaractereLarge,    // one UTF-16 code unit (QChar)
  Enumeration,       // named values, Boolean included
  Flottant,          // a floating-point number
  Chaine,            // a UTF-16 string (QString)
  Ensemble,          // a set of at most 256 members, as bits
  Classe,            // an object reference
  ReferenceClasse,   // a class reference (const TDescripteurClasse*)
  Enregistrement,    // a record with named fields
  Int64,             // a 64-bit integer, signed or not
  TableauDynamique,  // a growable array (std::vector, QList)
};

// The name of a kind as the type information names it ("tkInteger", "tkUString").
QString NomGenre(TypeGenre genre);

// The width and sign of an ordinal value in memory.
enum class TypeOrdinal : uint8_t { S8, U8, S16, U16, S32, U32 };

// The precision of a floating-point type. Only Single and Double are in use;
// the others are known so that they can be refused or skipped by name.
enum class TypeFlottant : uint8_t { Single, Double, Extended, Comp, Currency };

struct TInfosType;

// One field of a record: its name, its byte offset in the record, its type.
struct TInfosChamp {
  std::string_view nom{};
  int32_t offset = 0;
  const TInfosType* type = nullptr;
};

// How a dynamic array is measured, sized and walked. Elements lie one after
// the other, each the size of the element type's description.
struct TOperationsTableau {
  int64_t (*longueur)(const void* tableau);
  // Sizes the array; new elements are default-constructed.
  void (*redimensionner)(void* tableau, int64_t longueur);
  // The address of element 0 (meaningless for an empty array).
  void* (*elements)(void* tableau);
  const void* (*elementsConst)(const void* tableau);
  // Empties the array and gives its storage back.
  void (*vider)(void* tableau);
};

// How an object reference (C*) is handed to code that knows objects as
// TObject*: the object at the address, whether an object may be stored there
// (nil, or a C or derived from it), and its assignment.
struct TOperationsClasse {
  TObject* (*lire)(const void* reference);
  bool (*accepte)(const TObject* objet);
  // Stores an object that accepte admits.
  void (*ecrire)(void* reference, TObject* objet);
};

// The description of one type. Descriptions are constants that live for the
// whole process and are compared by address: one type, one description.
struct TInfosType {
  TypeGenre genre = TypeGenre::Entier;
  std::string_view nom{};
  // Bytes of one value in memory.
  int32_t taille = 0;

  // Ordinals (integers, characters, enumerations): the width in memory.
  TypeOrdinal ordinal = TypeOrdinal::S32;
  // Ordinals and 64-bit integers: the lowest and highest values. The lowest
  // value of a 64-bit integer gives its sign (0: unsigned); the highest of
  // the unsigned one is all bits set, read as unsigned.
  int64_t plusBasse = 0;
  int64_t plusHaute = 0;
  // Enumerations: the name of each value, from the lowest up.
  std::span<const std::string_view> noms{};

  TypeFlottant flottant = TypeFlottant::Double;

  // Sets: the member type. Dynamic arrays: the element type, nil when the
  // elements are not described.
  const TInfosType* element = nullptr;
  // Dynamic arrays: how the array is sized and walked.
  const TOperationsTableau* tableau = nullptr;

  // Records: the fields in declaration order.
  std::span<const TInfosChamp> champs{};
  // Records whose fields admit values that the type does not: checks a value
  // once a call has read its fields from a peer, and raises EReadError for
  // one it refuses, first reset to a value it admits so that nothing keeps
  // what was refused. Nil when every value of the fields is admitted.
  void (*verifierLu)(void* valeur) = nullptr;

  // Interface references (IPtr<I>, described as a record without fields):
  // the description of the interface (infos_interface.h), nil for other types.
  const TInfosInterface* (*infosInterface)() = nullptr;

  // Object references (genre Classe): their operations; nil for a class
  // described without them, whose values cannot be handed over.
  const TOperationsClasse* classe = nullptr;

  // The name of an enumeration value; empty when the value is not one of the type's.
  QString NomValeur(int64_t valeur) const;
  // The value of a name, case ignored; false when the type has no such name.
  bool ValeurDeNom(const QString& nomValeur, int64_t& valeur) const;
  // Sign of a 64-bit integer type.
  constexpr bool EstSigne64() const { return plusBasse != 0; }
  // The description of a field by its exact name; nil when the record has none.
  const TInfosChamp* Champ(std::string_view nomChamp) const;
};

// The value of an ordinal at the address, read with its width in memory.
int64_t LireOrdinal(const void* valeur, TypeOrdinal ordinal);
// Stores the value with the width; higher bits are dropped.
void EcrireOrdinal(void* destination, TypeOrdinal ordinal, int64_t valeur);
// The width in bytes of an ordinal kind.
constexpr int32_t TailleOrdinal(TypeOrdinal ordinal) {
  switch (ordinal) {
    case TypeOrdinal::S8:
    case TypeOrdinal::U8: return 1;
    case TypeOrdinal::S16:
    case TypeOrdinal::U16: return 2;
    default: return 4;
  }
}

// The byte size of a set whose members run from plusBasse to plusHaute
// (0 .. 255): from the byte of the lowest member to the byte of the highest.
// With arrondir, a size of 7 or less is rounded to 1, 2, 4 or 8 (the size a
// set value takes in memory).
constexpr int32_t TailleOctetsEnsemble(int64_t plusBasse, int64_t plusHaute, bool arrondir) {
  const auto taille = static_cast<int32_t>(plusHaute / 8 - plusBasse / 8 + 1);
  if (!arrondir || taille > 7 || taille <= 2) return taille;
  return taille <= 4 ? 4 : 8;
}
// The same from the description of a set type.
int32_t TailleEnsemble(const TInfosType* ensemble, bool arrondir);

// One specialisation per described type, holding `static constexpr TInfosType Infos`.
template <class T>
struct TDescriptionType;

// The description of T.
template <class T>
constexpr const TInfosType* InfosTypeDe() {
  return &TDescriptionType<std::remove_cv_t<T>>::Infos;
}

// --- Building descriptions (what the declarations below and the generator call) ---

namespace detail {

template <class T>
constexpr TypeOrdinal OrdinalDe() {
  constexpr bool signe = std::is_signed_v<T>;
  if constexpr (sizeof(T) == 1) return signe ? TypeOrdinal::S8 : TypeOrdinal::U8;
  if constexpr (sizeof(T) == 2) return signe ? TypeOrdinal::S16 : TypeOrdinal::U16;
  return signe ? TypeOrdinal::S32 : TypeOrdinal::U32;
}

template <class A>
struct OperationsTableau {
  static int64_t Longueur(const void* t) { return static_cast<int64_t>(static_cast<const A*>(t)->size()); }
  static void Redimensionner(void* t, int64_t n) { static_cast<A*>(t)->resize(static_cast<typename A::size_type>(n)); }
  static void* Elements(void* t) { return static_cast<A*>(t)->data(); }
  static const void* ElementsConst(const void* t) { return static_cast<const A*>(t)->data(); }
  static void Vider(void* t) { *static_cast<A*>(t) = A(); }
  static constexpr TOperationsTableau Table{&Longueur, &Redimensionner, &Elements, &ElementsConst, &Vider};
};

template <class C>
struct OperationsClasse {
  static TObject* Lire(const void* reference) { return *static_cast<C* const*>(reference); }
  static bool Accepte(const TObject* objet) { return !objet || dynamic_cast<const C*>(objet); }
  static void Ecrire(void* reference, TObject* objet) { *static_cast<C**>(reference) = dynamic_cast<C*>(objet); }
  static constexpr TOperationsClasse Table{&Lire, &Accepte, &Ecrire};
};

}  // namespace detail

// An integer type of at most 32 bits, with its range (a subrange when narrower than the type).
template <class T>
constexpr TInfosType DecrireEntier(std::string_view nom, int64_t plusBasse = std::numeric_limits<T>::min(),
                                   int64_t plusHaute = std::numeric_limits<T>::max()) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
  return TInfosType{.genre = TypeGenre::Entier,
                    .nom = nom,
                    .taille = sizeof(T),
                    .ordinal = detail::OrdinalDe<T>(),
                    .plusBasse = plusBasse,
                    .plusHaute = plusHaute};
}

// An enumeration whose values run from plusBasse (0 unless given), named in order.
template <class E>
constexpr TInfosType DecrireEnumeration(std::string_view nom, std::span<const std::string_view> noms,
                                        int64_t plusBasse = 0) {
  static_assert((std::is_enum_v<E> || std::is_same_v<E, bool>)&&sizeof(E) <= 4);
  return TInfosType{.genre = TypeGenre::Enumeration,
                    .nom = nom,
                    .taille = sizeof(E),
                    .ordinal = sizeof(E) == 1   ? TypeOrdinal::U8
                               : sizeof(E) == 2 ? TypeOrdinal::U16
                                                : TypeOrdinal::U32,
                    .plusBasse = plusBasse,
                    .plusHaute = plusBasse + static_cast<int64_t>(noms.size()) - 1,
                    .noms = noms};
}

// A set type S whose members are of type E (an enumeration or an integer
// subrange within 0 .. 255); S lays out its bits as Ensemble<E> does.
template <class S, class E>
constexpr TInfosType DecrireEnsemble(std::string_view nom) {
  constexpr const TInfosType* element = InfosTypeDe<E>();
  static_assert(element->genre == TypeGenre::Enumeration || element->genre == TypeGenre::Entier);
  static_assert(element->plusBasse >= 0 && element->plusHaute <= 255 && element->plusBasse <= element->plusHaute);
  static_assert(sizeof(S) == TailleOctetsEnsemble(element->plusBasse, element->plusHaute, true));
  return TInfosType{.genre = TypeGenre::Ensemble, .nom = nom, .taille = sizeof(S), .element = element};
}

// A dynamic array A (std::vector, QList) of described elements.
template <class A>
constexpr TInfosType DecrireTableauDynamique(std::string_view nom) {
  using Element = typename A::value_type;
  static_assert(InfosTypeDe<Element>()->taille == sizeof(Element));
  return TInfosType{.genre = TypeGenre::TableauDynamique,
                    .nom = nom,
                    .taille = sizeof(A),
                    .element = InfosTypeDe<Element>(),
                    .tableau = &detail::OperationsTableau<A>::Table};
}

// A reference to an object of class C (derived from TObject).
template <class C>
constexpr TInfosType DecrireClasse(std::string_view nom) {
  static_assert(std::is_base_of_v<TObject, C>);
  return TInfosType{
      .genre = TypeGenre::Classe, .nom = nom, .taille = sizeof(C*), .classe = &detail::OperationsClasse<C>::Table};
}

// A record R and its fields (OV_CHAMP), with the check of the values read
// from a peer when the fields admit more than R does.
template <class R>
constexpr TInfosType DecrireEnregistrement(std::string_view nom, std::span<const TInfosChamp> champs,
                                           void (*verifierLu)(void*) = nullptr) {
  return TInfosType{
      .genre = TypeGenre::Enregistrement, .nom = nom, .taille = sizeof(R), .champs = champs, .verifierLu = verifierLu};
}

// --- The types of the language and of the run-time library ---

#define OV_DESCRIPTION_DE_BASE(Type, expression)    \
  template <>                                       \
  struct TDescriptionType<Type> {                   \
    static constexpr TInfosType Infos = expression; \
  };

OV_DESCRIPTION_DE_BASE(int8_t, DecrireEntier<int8_t>("ShortInt"))
OV_DESCRIPTION_DE_BASE(uint8_t, DecrireEntier<uint8_t>("Byte"))
OV_DESCRIPTION_DE_BASE(int16_t, DecrireEntier<int16_t>("SmallInt"))
OV_DESCRIPTION_DE_BASE(uint16_t, DecrireEntier<uint16_t>("Word"))
OV_DESCRIPTION_DE_BASE(int32_t, DecrireEntier<int32_t>("Integer"))
OV_DESCRIPTION_DE_BASE(uint32_t, DecrireEntier<uint32_t>("Cardinal"))
OV_DESCRIPTION_DE_BASE(int64_t, (TInfosType{.genre = TypeGenre::Int64,
                                            .nom = "Int64",
                                            .taille = 8,
                                            .plusBasse = std::numeric_limits<int64_t>::min(),
                                            .plusHaute = std::numeric_limits<int64_t>::max()}))
OV_DESCRIPTION_DE_BASE(uint64_t,
                       (TInfosType{
                           .genre = TypeGenre::Int64, .nom = "UInt64", .taille = 8, .plusBasse = 0, .plusHaute = -1}))
OV_DESCRIPTION_DE_BASE(
    float, (TInfosType{.genre = TypeGenre::Flottant, .nom = "Single", .taille = 4, .flottant = TypeFlottant::Single}))
OV_DESCRIPTION_DE_BASE(
    double, (TInfosType{.genre = TypeGenre::Flottant, .nom = "Double", .taille = 8, .flottant = TypeFlottant::Double}))
OV_DESCRIPTION_DE_BASE(QChar, (TInfosType{.genre = TypeGenre::CaractereLarge,
                                          .nom = "Char",
                                          .taille = 2,
                                          .ordinal = TypeOrdinal::U16,
                                          .plusBasse = 0,
                                          .plusHaute = 0xFFFF}))
OV_DESCRIPTION_DE_BASE(QString, (TInfosType{.genre = TypeGenre::Chaine, .nom = "string", .taille = sizeof(QString)}))
OV_DESCRIPTION_DE_BASE(const TDescripteurClasse*,
                       (TInfosType{.genre = TypeGenre::ReferenceClasse, .nom = "TClass", .taille = sizeof(void*)}))

template <>
struct TDescriptionType<bool> {
  static constexpr std::string_view Noms[] = {"False", "True"};
  static constexpr TInfosType Infos = DecrireEnumeration<bool>("Boolean", Noms);
};

#undef OV_DESCRIPTION_DE_BASE

// A date-time (TDateTime, a double): written as a Double by type information.
inline constexpr TInfosType InfosTypeDateHeure{
    .genre = TypeGenre::Flottant, .nom = "TDateTime", .taille = 8, .flottant = TypeFlottant::Double};

}  // namespace orvane

// --- Declarations ---

// An enumeration whose values run from 0, with the name of each in order.
#define OV_DECRIRE_ENUMERATION(Type, nom, ...)                                                   \
  template <>                                                                                    \
  struct orvane::TDescriptionType<Type> {                                                        \
    static constexpr std::string_view Noms[] = {__VA_ARGS__};                                    \
    static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEnumeration<Type>(nom, Noms); \
  };

// An enumeration whose values run from plusBasse, with the name of each in order.
#define OV_DECRIRE_ENUMERATION_DEPUIS(Type, nom, plusBasse, ...)                                            \
  template <>                                                                                               \
  struct orvane::TDescriptionType<Type> {                                                                   \
    static constexpr std::string_view Noms[] = {__VA_ARGS__};                                               \
    static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEnumeration<Type>(nom, Noms, plusBasse); \
  };

// A class: the type of its object references (Classe*), with the class's name.
#define OV_DECRIRE_CLASSE(Classe, nom)                                                  \
  template <>                                                                           \
  struct orvane::TDescriptionType<Classe*> {                                            \
    static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireClasse<Classe>(nom); \
  };

// A set type (Ensemble<E> or a type with its layout and a TypeElement).
#define OV_DECRIRE_ENSEMBLE(nom, ...)                                                   \
  template <>                                                                           \
  struct orvane::TDescriptionType<__VA_ARGS__> {                                        \
    static constexpr ::orvane::TInfosType Infos =                                       \
        ::orvane::DecrireEnsemble<__VA_ARGS__, typename __VA_ARGS__::TypeElement>(nom); \
  };

// A dynamic array type of described elements.
#define OV_DECRIRE_TABLEAU_DYNAMIQUE(nom, ...)                                                         \
  template <>                                                                                          \
  struct orvane::TDescriptionType<__VA_ARGS__> {                                                       \
    static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireTableauDynamique<__VA_ARGS__>(nom); \
  };

// A record type and its fields, each given by OV_CHAMP, with the check of
// the values read from a peer (TInfosType::verifierLu; nullptr for none).
#define OV_DECRIRE_ENREGISTREMENT_VERIFIE(Type, nom, verifierLu, ...)                                             \
  template <>                                                                                                     \
  struct orvane::TDescriptionType<Type> {                                                                         \
    static constexpr ::orvane::TInfosChamp Champs[] = {__VA_ARGS__};                                              \
    static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEnregistrement<Type>(nom, Champs, verifierLu); \
  };

// A record type whose fields' values are all admitted.
#define OV_DECRIRE_ENREGISTREMENT(Type, nom, ...) OV_DECRIRE_ENREGISTREMENT_VERIFIE(Type, nom, nullptr, __VA_ARGS__)

// One field of a record, by its member name.
#define OV_CHAMP(Type, champ)                                                                               \
  ::orvane::TInfosChamp {                                                                                   \
#champ, static_cast < int32_t>(offsetof(Type, champ)), ::orvane::InfosTypeDe < decltype(Type::champ)>() \
  }
