/*
 * Flattens the description of a record type into a list of named fields, then uses their offsets
 * to read, check and print values in raw rows of that type. CreerInfosChamps starts a recursive
 * walk that adds each field before the fields inside it, with offsets counted from the start of
 * the outermost record. Each field looks up its comparator, serialiser and text representation
 * when it is built; printing prefers that representation and falls back on TexteValeur.
 * TInfosChamps owns the fields, while parent links, the name index and type descriptions are plain
 * pointers, so the list and the descriptions must outlive their users.
 */
#include "serialisation/typeinfo/acces_champs.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "serialisation/typeinfo/registres_par_type.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QChar>

#include <cstring>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SContenuChampInvalide, "<Invalide, exception dans TInfoChamp.StrContenuChamp>");

// A value that has no default text here.
class ETexteValeurImpossible : public std::exception {};

const uint8_t* Octets(const void* p) { return static_cast<const uint8_t*>(p); }

QString NomGenreChamp(const TInfosType* infos) {
  if (!infos) return QStringLiteral("tkUnknown");
  // Static arrays are asked for before the genre, because the description of one can also carry
  // the genre of a record.
  if (InfosTableauStatique(infos)) return QStringLiteral("tkArray");
  return NomGenre(infos->genre);
}

// Copies the bytes instead of dereferencing, since a field in a row need not be aligned for T.
template <class T>
T Lire(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

QString Texte(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

// The default text of a value of the type.
QString TexteValeur(const void* valeur, const TInfosType* infos);

// Elements follow each other at a distance of element->taille. One element without a default text
// makes the whole array fail, as the exception is not caught here.
QString TexteElements(const void* premier, int64_t nombre, const TInfosType* element) {
  if (!element) throw ETexteValeurImpossible();
  QStringList textes;
  for (int64_t i = 0; i < nombre; ++i) textes.append(TexteValeur(Octets(premier) + i * element->taille, element));
  return u'[' + textes.join(u',') + u']';
}

// Calls itself for nested arrays and records. A type without a default text throws, and
// StrContenuChamp turns that into its invalid-content text for the whole field.
QString TexteValeur(const void* valeur, const TInfosType* infos) {
  if (!infos) throw ETexteValeurImpossible();
  if (const TInfosTableauStatique* tableau = InfosTableauStatique(infos)) {
    // The element size divides the total size below, so zero must be refused first. A 12-byte
    // array of 4-byte elements gives 3; several dimensions come out as one flat list.
    if (!tableau->element || tableau->element->taille <= 0) throw ETexteValeurImpossible();
    return TexteElements(valeur, infos->taille / tableau->element->taille, tableau->element);
  }
  switch (infos->genre) {
    case TypeGenre::Entier: return QString::number(LireOrdinal(valeur, infos->ordinal));
    case TypeGenre::CaractereLarge: return QString(Lire<QChar>(valeur));
    case TypeGenre::Enumeration: {
      const int64_t ordinal = LireOrdinal(valeur, infos->ordinal);
      const QString nom = infos->NomValeur(ordinal);
      // An ordinal without a name is printed as a number, so a value outside the enumeration still
      // shows.
      return nom.isEmpty() ? QString::number(ordinal) : nom;
    }
    case TypeGenre::Flottant:
      if (infos->flottant == TypeFlottant::Double) return Format(u"%g", {Lire<double>(valeur)});
      if (infos->flottant == TypeFlottant::Single) return Format(u"%g", {Lire<float>(valeur)});
      throw ETexteValeurImpossible();
    case TypeGenre::Chaine: return *static_cast<const QString*>(valeur);
    case TypeGenre::Int64:
      return infos->EstSigne64() ? QString::number(Lire<int64_t>(valeur)) : QString::number(Lire<uint64_t>(valeur));
    case TypeGenre::Ensemble: {
      const TInfosType* membre = infos->element;
      if (!membre) throw ETexteValeurImpossible();
      // The stored bits start at a multiple of 8, not at the lowest member. With a lowest value of
      // 10, debut is 8: value 10 is bit 2 of byte 0, and value 17 is bit 9, that is bit 1 of byte
      // 1.
      const int64_t debut = membre->plusBasse / 8 * 8;
      QStringList membres;
      for (int64_t v = membre->plusBasse; v <= membre->plusHaute; ++v) {
        const int64_t bit = v - debut;
        if ((Octets(valeur)[bit / 8] >> (bit % 8) & 1) == 0) continue;
        const QString nom = membre->NomValeur(v);
        membres.append(nom.isEmpty() ? QString::number(v) : nom);
      }
      return u'[' + membres.join(u',') + u']';
    }
    case TypeGenre::TableauDynamique: {
      if (!infos->tableau) throw ETexteValeurImpossible();
      const int64_t n = infos->tableau->longueur(valeur);
      // Returning here lets an empty array print even when its element type is unknown, which
      // TexteElements would refuse.
      if (n == 0) return QStringLiteral("[]");
      return TexteElements(infos->tableau->elementsConst(valeur), n, infos->element);
    }
    case TypeGenre::Enregistrement: {
      QStringList champs;
      for (const TInfosChamp& c : infos->champs) champs.append(TexteValeur(Octets(valeur) + c.offset, c.type));
      return u'(' + champs.join(u',') + u')';
    }
    case TypeGenre::Classe: {
      // Only the address is printed; the object itself is not examined.
      const void* objet = Lire<const void*>(valeur);
      return objet ? Format(u"%p", {objet}) : QStringLiteral("nil");
    }
    case TypeGenre::ReferenceClasse: break;
  }
  throw ETexteValeurImpossible();
}

// The blob rule over any dynamic array of one-byte elements: the shorter
// first, then the bytes.
class TComparateurTableauOctets : public TObjetInterfacable, public IComparateurNonType {
 public:
  explicit TComparateurTableauOctets(const TOperationsTableau* operations)
      : TObjetInterfacable(true), operations_(operations) {}

  // Length decides before content: {9} comes before {1, 2}. At equal lengths memcmp compares
  // unsigned bytes, so {200} comes after {3}.
  int32_t Comparer(const void* a, const void* b) override {
    const int64_t na = operations_->longueur(a);
    const int64_t nb = operations_->longueur(b);
    if (na != nb) return na < nb ? -1 : 1;
    // Two empty arrays are equal, and their element pointers, which may be null, never reach
    // memcmp.
    if (na == 0) return 0;
    const int r = std::memcmp(operations_->elementsConst(a), operations_->elementsConst(b), static_cast<size_t>(na));
    // memcmp promises only a sign, so its result is reduced to -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IComparateurNonType>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  const TOperationsTableau* operations_;
};

bool EstOrdinal(const TInfosType* t) {
  return t->genre == TypeGenre::Entier || t->genre == TypeGenre::Enumeration || t->genre == TypeGenre::CaractereLarge;
}

}  // namespace

// --- TInfoChamp

TInfoChamp::TInfoChamp(TInfoChamp* parent, const QString& nom, int32_t offset, int32_t taille,
                       const TInfosType* typeInfo)
    : FNomChamp(nom),
      FParent(parent),
      FOffset(offset),
      FSize(taille),
      FTypeInfo(typeInfo),
      FTypeKind(typeInfo ? std::optional<TypeGenre>(typeInfo->genre) : std::nullopt),
      FComparateur(GetComparateurType(typeInfo, taille)),
      FSerialiseur(GetSerialiseurType(typeInfo, taille)),
      FStringRepr(GetStringReprType(typeInfo, taille)) {}

// The type must be exactly bool, compared by the address of its description. Any other type also
// answers false, so the result alone does not tell a false value from a wrong type.
bool TInfoChamp::GetBoolean(const void* ligne) const {
  if (FTypeInfo != InfosTypeDe<bool>()) return false;
  return Octets(ligne)[FOffset] != 0;
}

void TInfoChamp::SetBoolean(void* ligne, bool valeur) const {
  // A field of another type is left untouched, with no error to the caller.
  if (FTypeInfo != InfosTypeDe<bool>()) return;
  static_cast<uint8_t*>(ligne)[FOffset] = valeur ? 1 : 0;
}

// Follows the same exact-type rule as GetBoolean: 0 may be the value or a type other than
// uint32_t.
uint32_t TInfoChamp::GetCardinal(const void* ligne) const {
  if (FTypeInfo != InfosTypeDe<uint32_t>()) return 0;
  return Lire<uint32_t>(Octets(ligne) + FOffset);
}

void TInfoChamp::SetCardinal(void* ligne, uint32_t valeur) const {
  if (FTypeInfo != InfosTypeDe<uint32_t>()) return;
  std::memcpy(static_cast<uint8_t*>(ligne) + FOffset, &valeur, sizeof valeur);
}

// Only enumerations can fail. With a range of 0 to 2, a stored 3 gives false; fields of any other
// type, or of none, are accepted unread.
bool TInfoChamp::CheckValue(const void* ligne) const {
  if (!FTypeInfo || FTypeInfo->genre != TypeGenre::Enumeration) return true;
  const int64_t ordinal = LireOrdinal(Octets(ligne) + FOffset, FTypeInfo->ordinal);
  return ordinal >= FTypeInfo->plusBasse && ordinal <= FTypeInfo->plusHaute;
}

QString TInfoChamp::StrContenuChamp(const void* ligne) const {
  // Catches everything, from the registered representation as well as from TexteValeur, so one
  // unreadable field does not stop the listing of a row.
  try {
    const void* valeur = Octets(ligne) + FOffset;
    if (FStringRepr) return FStringRepr->ToStringRepr(valeur);
    return TexteValeur(valeur, FTypeInfo);
  } catch (...) {
    return SContenuChampInvalide.Charger();
  }
}

// Looks at the ancestors only; the field's own representation does not count.
bool TInfoChamp::Parent_Has_Repr() const {
  for (const TInfoChamp* p = FParent; p; p = p->FParent) {
    if (p->FStringRepr) return true;
  }
  return false;
}

QString TInfoChamp::ToString() const {
  return FNomChamp + u" @"_qs + QString::number(FOffset) + u" : "_qs + NomGenreChamp(FTypeInfo);
}

// Outside mfRaw, content is meant to appear once. If a record P with fields X and Y has a
// representation, P is kept and P.X and P.Y are dropped; without one, P is dropped and its two
// fields are kept. A static array is kept alongside its elements.
bool TInfoChamp::EstRetenu(TypeModeFiltreChamps filtre) const {
  if (filtre == mfRaw) return true;
  if (Parent_Has_Repr()) return false;
  if (FStringRepr) return true;
  return !(FTypeKind == TypeGenre::Enregistrement && !InfosTableauStatique(FTypeInfo));
}

// --- TInfosChamps

void TInfosChamps::AjouterChamp(std::unique_ptr<TInfoChamp> champ) {
  // Names are unique without regard to case. The check precedes both insertions, so a duplicate
  // throws with the list and the index unchanged.
  const QString cle = champ->NomChamp().toLower();
  if (FChampsParNom.contains(cle)) throw EListError(SDoublonsNonAutorises);
  // The plain pointer must be taken before the move on the next line empties champ. It stays valid
  // when the vector grows, because only the owning pointers move.
  FChampsParNom.insert(cle, champ.get());
  FChamps.push_back(std::move(champ));
}

TInfoChamp* TInfosChamps::GetInfoChamp(QStringView nomChamp) const {
  return FChampsParNom.value(nomChamp.toString().toLower(), nullptr);
}

TInfoChamp* TInfosChamps::GetInfoChamp(const TInfosChamps* infosChamps, QStringView nomChamp) {
  return infosChamps ? infosChamps->GetInfoChamp(nomChamp) : nullptr;
}

// This list, StrContenuSimple and ContenuInexistant use the same filter in the same order, so for
// one filter their entries match by position.
QStringList TInfosChamps::NomsChamps(TypeModeFiltreChamps filtre) const {
  QStringList noms;
  for (const auto& c : FChamps) {
    if (c->EstRetenu(filtre)) noms.append(c->ToString());
  }
  return noms;
}

QStringList TInfosChamps::StrContenuSimple(const void* ligne, TypeModeFiltreChamps filtre) const {
  QStringList textes;
  for (const auto& c : FChamps) {
    if (c->EstRetenu(filtre)) textes.append(c->StrContenuChamp(ligne));
  }
  return textes;
}

QStringList TInfosChamps::ContenuInexistant(TypeModeFiltreChamps filtre) const {
  QStringList textes;
  for (const auto& c : FChamps) {
    if (c->EstRetenu(filtre)) textes.append(QStringLiteral("<>"));
  }
  return textes;
}

// Takes every field without a filter, and leaves a separator after the last one.
QString TInfosChamps::ToString() const {
  QString texte;
  for (const auto& c : FChamps) texte += c->ToString() + u"; "_qs;
  return texte;
}

// --- Walking a record type

void AjouterChampsType(TInfosChamps* infosChamps, TInfoChamp* parent, const TInfosType* typeInfo,
                       const QString& prefixe, int32_t offsetBase) {
  // Ends the recursion: anything but a true record adds nothing, so callers may pass any type,
  // even null.
  if (!typeInfo || typeInfo->genre != TypeGenre::Enregistrement || InfosTableauStatique(typeInfo)) return;
  for (const TInfosChamp& f : typeInfo->champs) {
    const TInfosType* t = f.type;
    auto nouveau =
        std::make_unique<TInfoChamp>(parent, prefixe + Texte(f.nom), offsetBase + f.offset, t ? t->taille : -1, t);
    TInfoChamp* c = nouveau.get();
    infosChamps->AjouterChamp(std::move(nouveau));
    // A field of unknown type is still listed, with a size of -1, but there is nothing inside it
    // to walk.
    if (!t) continue;
    const TInfosTableauStatique* tableau = InfosTableauStatique(t);
    if (t->genre == TypeGenre::Enregistrement && !tableau) {
      // Offsets add up on the way down: if P lies at 8 and its field Y at 4 within it, the new
      // field is P.Y at 12.
      AjouterChampsType(infosChamps, c, t, c->NomChamp() + u'.', c->Offset());
    } else if (t->genre == TypeGenre::TableauDynamique) {
      // Supplies the byte comparator only where the lookup by type found none, so a registered
      // comparator keeps priority.
      if (!c->FComparateur && t->element && t->tableau && t->element->genre == TypeGenre::Entier &&
          t->element->taille == 1) {
        c->FComparateur = Creer<TComparateurTableauOctets>(t->tableau);
      }
    } else if (tableau && tableau->dimensions == 1 && tableau->index && tableau->element) {
      const TInfosType* index = tableau->index;
      QStringList etiquettes;
      if (index->genre == TypeGenre::Enumeration) {
        for (int64_t v = index->plusBasse; v <= index->plusHaute; ++v) etiquettes.append(index->NomValeur(v));
      } else if (EstOrdinal(index)) {
        // Labels count from 0, not from the lowest index: a range of 5 to 7 gives 0, 1 and 2.
        // Enumerated indexes use their value names instead.
        for (int64_t i = 0; i <= index->plusHaute - index->plusBasse; ++i) etiquettes.append(QString::number(i));
      } else {
        // With any other kind of index the array stays a single field without element fields.
        continue;
      }
      c->FValeursEnum = etiquettes;
      const TInfosType* e = tableau->element;
      // The position in the label list is also the position in memory: with an array at offset 16
      // and 4-byte elements, the third one lies at 16 + 2 * 4 = 24.
      for (qsizetype i = 0; i < etiquettes.size(); ++i) {
        auto element = std::make_unique<TInfoChamp>(c, c->NomChamp() + u'[' + etiquettes[i] + u']',
                                                    c->Offset() + static_cast<int32_t>(i) * e->taille, e->taille, e);
        TInfoChamp* ci = element.get();
        infosChamps->AjouterChamp(std::move(element));
        // Record elements are opened in turn, giving names such as T[0].X; for other elements the
        // call returns at once.
        AjouterChampsType(infosChamps, ci, e, ci->NomChamp() + u'.', ci->Offset());
      }
    }
  }
}

// A type that is null or not a record gives an empty list, not a null pointer. Two fields whose
// names differ only in case make the construction throw.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TInfosType* typeInfo) {
  auto infosChamps = std::make_unique<TInfosChamps>();
  AjouterChampsType(infosChamps.get(), nullptr, typeInfo, QString(), 0);
  return infosChamps;
}

}  // namespace orvane
