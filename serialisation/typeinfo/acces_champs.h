// Field access by type information: the article tables and display tables
// hold rows of record types they do not know in advance, and reach the
// fields of a row through descriptions built once from the row type's type
// information. A TInfoChamp is one field (full name, offset from the start
// of the row, size, type) with the comparer, serialiser and string form the
// per-type registries give its type; TInfosChamps holds all fields of a
// record type, nested records and static-array elements flattened into
// dotted and indexed names, found by name regardless of case.
//
//   std::unique_ptr<TInfosChamps> champs = CreerInfosChamps(InfosTypeDe<TLigne>());
//   // Numero, Pere, Pere.NumeroPere, Cumuls, Cumuls[gA], Cumuls[gB]
//   TInfoChamp* numero = champs->GetInfoChamp(u"NUMERO");   // resolved once
//   numero->GetCardinal(&ligne);
//
// A TInfosChamps owns its descriptions; they live as long as it does. Built
// and used by one thread (the table's owner); nothing changes after building.
#pragma once

#include "foundation/base/objet.h"
#include "serialisation/typeinfo/attributs_type.h"
#include "serialisation/typeinfo/comparateur_non_type.h"
#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/serialiseurs_base.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The filter of the listing operations: every field (mfRaw), or each value
// once (mfStd: a nested record either as one value when its type has a
// string form, or as its sub-fields).
enum TypeModeFiltreChamps : uint8_t { mfRaw, mfStd };

class TInfosChamps;

class TInfoChamp : public TObject {
 public:
  // Stores the values and asks the registries for the comparer, serialiser
  // and string form of (typeInfo, taille).
  TInfoChamp(TInfoChamp* parent, const QString& nom, int32_t offset, int32_t taille, const TInfosType* typeInfo);

  // The enclosing record or array field, nil at the top level (not owned).
  TInfoChamp* Parent() const { return FParent; }
  const QString& NomChamp() const { return FNomChamp; }
  // The byte offset of the value from the start of the row.
  int32_t Offset() const { return FOffset; }
  // The byte size of the value, -1 without type information.
  int32_t Size() const { return FSize; }
  const TInfosType* GetTypeInfo() const { return FTypeInfo; }
  // The kind of the type; none without type information.
  std::optional<TypeGenre> TypeKind() const { return FTypeKind; }
  const IPtr<IComparateurNonType>& Comparateur() const { return FComparateur; }
  void SetComparateur(IPtr<IComparateurNonType> comparateur) { FComparateur = std::move(comparateur); }
  TSerialiseur_ Serialiseur() const { return FSerialiseur; }
  void SetSerialiseur(TSerialiseur_ serialiseur) { FSerialiseur = serialiseur; }
  TClassStringReprDecl StringRepr() const { return FStringRepr; }
  // For a static-array field, the labels of its elements; empty otherwise.
  const QStringList& ValeursEnum() const { return FValeursEnum; }

  // The Boolean at the field's offset when its type is exactly Boolean, else false.
  bool GetBoolean(const void* ligne) const;
  // Writes only when the type is exactly Boolean.
  void SetBoolean(void* ligne, bool valeur) const;
  // The Cardinal at the field's offset when its type is exactly Cardinal, else 0.
  uint32_t GetCardinal(const void* ligne) const;
  void SetCardinal(void* ligne, uint32_t valeur) const;

  // For an enumeration field, whether the stored ordinal lies within the
  // type's values (a Boolean holding 2 does not); true for other kinds.
  bool CheckValue(const void* ligne) const;
  // The text of the field's value in the row: its string form, else its
  // default text ("[a,b]" for arrays); "<Invalide, exception dans
  // TInfoChamp.StrContenuChamp>" when it cannot be produced.
  QString StrContenuChamp(const void* ligne) const;
  // Whether the parent or an ancestor further up has a string form.
  bool Parent_Has_Repr() const;
  // The name, " @", the offset, " : " and the kind ("Numero @0 : tkInteger").
  QString ToString() const;
  // Whether the listing operations show the field under the filter.
  bool EstRetenu(TypeModeFiltreChamps filtre) const;

 private:
  friend void AjouterChampsType(TInfosChamps* infosChamps, TInfoChamp* parent, const TInfosType* typeInfo,
                                const QString& prefixe, int32_t offsetBase);

  QString FNomChamp;
  TInfoChamp* FParent;
  int32_t FOffset;
  int32_t FSize;
  const TInfosType* FTypeInfo;
  std::optional<TypeGenre> FTypeKind;
  IPtr<IComparateurNonType> FComparateur;
  TSerialiseur_ FSerialiseur;
  TClassStringReprDecl FStringRepr;
  QStringList FValeursEnum;
};

class TInfosChamps : public TObject {
 public:
  TInfosChamps() = default;

  // Adds the field under its lower-cased name, then at the end of the list;
  // takes ownership. A name already present raises EListError "Doublons non
  // autorisés" (the field is then freed).
  void AjouterChamp(std::unique_ptr<TInfoChamp> champ);
  // The field of that full name, case ignored; nil when absent.
  TInfoChamp* GetInfoChamp(QStringView nomChamp) const;
  // The same on a set that may be nil.
  static TInfoChamp* GetInfoChamp(const TInfosChamps* infosChamps, QStringView nomChamp);

  // The fields in creation order.
  const std::vector<std::unique_ptr<TInfoChamp>>& Champs() const { return FChamps; }

  // For each field the filter keeps, in order: its ToString text.
  QStringList NomsChamps(TypeModeFiltreChamps filtre) const;
  // Its value's text in the row.
  QStringList StrContenuSimple(const void* ligne, TypeModeFiltreChamps filtre) const;
  // "<>" (the text of a row that does not exist).
  QStringList ContenuInexistant(TypeModeFiltreChamps filtre) const;
  // Every field's ToString text, each followed by "; ".
  QString ToString() const;

 private:
  QHash<QString, TInfoChamp*> FChampsParNom;
  std::vector<std::unique_ptr<TInfoChamp>> FChamps;
};

// Adds to infosChamps the fields of a record type, in declaration order,
// their names after the prefix and their offsets after offsetBase: the
// sub-fields of a record field follow it; a static array of one dimension
// indexed by an ordinal type is followed by its elements ("Cumuls[gA]", or
// "T[0]" .. from 0 whatever the bounds) and their sub-fields; a dynamic array
// of bytes gets the blob comparer. Nothing for nil or a type that is not a record.
void AjouterChampsType(TInfosChamps* infosChamps, TInfoChamp* parent, const TInfosType* typeInfo,
                       const QString& prefixe, int32_t offsetBase);

// A new set of the fields of a record type, owned by the caller; empty for
// a type that is not a record.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TInfosType* typeInfo);

}  // namespace orvane
