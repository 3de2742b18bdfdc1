// The property tree: named, typed values addressed by dotted paths ("a.b.c"
// is the value c of the sub-tree b of the sub-tree a). Options objects bind
// their fields to a tree, print settings are read and written through one,
// and a saver (TSauvegardeur) stores a whole tree and reads it back.
//
//   TProprietes props;
//   props.Ajouter(u"Impression.Marges.Haut"_qs, 15);            // creates the sub-trees
//   props.Affecter(u"impression.marges.haut"_qs, 20);           // names ignore case
//   int32_t haut = 0;
//   props.Lier(u"Impression.Marges.Haut"_qs, haut, TProprietes::sLire);   // 20
//
// Names of a level are kept sorted and compared without regard to case by
// the locale-aware comparison; two names differing only in case are the same
// property. Reads check the kind and raise on a mismatch.
//
// Ownership, which every caller must follow: a temporary value (SeraFinalise
// false) that holds a sub-tree or a buffer owns it until a holder
// (TValeurProp) takes it over; a value copied out of a tree (SeraFinalise
// true) shares the holder's sub-tree or buffer and must not be finalised by
// the caller. Storing a copied value again copies it (the buffer, or the
// whole sub-tree). Comparing two values finalises the temporaries among
// them. Not thread-safe: one thread at a time.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/values/date_time.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

OV_DECLARER_EXCEPTION(EExceptionPropriete, Exception);
// A value read as a kind other than its own.
OV_DECLARER_EXCEPTION(EExceptionProprieteTypeMismatch, EExceptionPropriete);
// A missing property, or an index beyond the count.
OV_DECLARER_EXCEPTION(EExceptionProprieteInexistante, EExceptionPropriete);
// A path with a misplaced separator, or through a value that is no sub-tree.
OV_DECLARER_EXCEPTION(EExceptionProprietePathInvalide, EExceptionPropriete);
// The base of the savers' errors.
OV_DECLARER_EXCEPTION(EExceptionSauvegardeur, EExceptionPropriete);

class TProprietes : public TObject {
 public:
  // The kinds of values; the ordinals appear in messages and index the
  // savers' tags.
  enum TypeTypeProp : uint8_t {
    tvInteger = 0,
    tvCardinal = 1,
    tvInt64 = 2,
    tvDouble = 3,
    tvString = 4,
    tvBoolean = 5,
    tvProprietes = 6,
    tvSet = 7,
    tvBlob = 8,
    tvTDateTime = 9,
  };

  // A set of the values 0 to 255: value v is bit v mod 8 of byte v div 8.
  using TypeByteSet = std::array<uint8_t, 32>;

  // The direction of a binding: read the tree into the variable, or add the
  // variable to the tree.
  enum TypeSensLiaison : uint8_t { sLire = 0, sEcrire = 1 };

  // A value tagged with its kind. The variant part is zeroed on creation, so
  // its bytes beyond the active member are always 0.
  struct TypeValeurProp {
    QByteArray VString;  // UTF-8, for tvString
    bool SeraFinalise = false;
    TypeTypeProp TypeProp = tvInteger;
    union {
      TypeByteSet VSet{};
      int32_t VInteger;
      uint32_t VCardinal;
      int64_t VInt64;
      double VDouble;
      TDateTime VTDateTime;
      bool VBoolean;
      TProprietes* VProprietes;
      uint8_t* VBuffer;  // tvBlob: a block of VTaille bytes (AllouerBloc)
    };
    int32_t VTaille = 0;

    // An integer 0, temporary.
    TypeValeurProp() = default;
    TypeValeurProp(int32_t v);
    TypeValeurProp(uint32_t v);
    TypeValeurProp(int64_t v);
    TypeValeurProp(double v);
    TypeValeurProp(const QString& v);
    TypeValeurProp(bool v);
    // The sub-tree itself (taken over by the holder that stores the value).
    TypeValeurProp(TProprietes* v);
    TypeValeurProp(const char*) = delete;
    static TypeValeurProp DeDateTime(TDateTime v);

    // The plain values; each raises EExceptionProprieteTypeMismatch when the
    // kind is another.
    int32_t AsInteger() const;
    uint32_t AsCardinal() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    TDateTime AsDateTime() const;
    QString AsString() const;
    bool AsBoolean() const;
    TProprietes* AsProprietes() const;
    TypeByteSet AsByteSet() const;

    // The first bytes (at most 32) of the variant part, whatever the kind.
    void CopierVariante(void* destination, int32_t taille) const;

    // Frees a sub-tree (tvProprietes) or a buffer (tvBlob) and clears the
    // reference; nothing for the other kinds.
    void Finaliser();

    // Equality: false for different kinds. Integers and cardinals by value,
    // sub-trees by identity, doubles within 1E-12 (relative to the smaller
    // magnitude, at least 1E-12), date-times exactly, texts with case by the
    // locale-aware comparison, sets and blobs byte by byte. The temporaries
    // among two values of the same kind are then finalised.
    friend bool operator==(TypeValeurProp a, TypeValeurProp b);
  };

  // A block of n zeroed bytes for VBuffer; nullptr for 0.
  static uint8_t* AllouerBloc(int32_t n);

  // The holder of one stored value; its value is always marked SeraFinalise
  // and is finalised with it.
  class TValeurProp : public TObject {
   public:
    // A temporary value is taken over (sub-tree or buffer included); a value
    // copied out of a tree is copied (its buffer, or its whole sub-tree).
    explicit TValeurProp(const TypeValeurProp& val);
    ~TValeurProp() override;

    // A tvSet holding the first taille bytes (0 to 32) of set.
    static TValeurProp* CreateSet(int32_t taille, const void* set);
    // A tvBlob holding a copy of taille bytes.
    static TValeurProp* CreateBlob(const void* buffer, int32_t taille);
    static TValeurProp* CreateBlobVide();

    const TypeValeurProp& Valeur() const { return FValeur; }

   private:
    TValeurProp() = default;
    TypeValeurProp FValeur;
    friend class TProprietes;
  };

  struct TypeCoupleEnumere {
    QString PathProp;
    TypeValeurProp ValeurProp;
  };

  // Walks the leaves depth-first, each level in its sorted order; sub-trees
  // themselves (and empty ones) are never given. The tree must not change
  // during the walk.
  class TEnumerateurProprietes : public TObject {
   public:
    TEnumerateurProprietes(const TProprietes* props, const QString& prefixe);
    bool MoveNext();
    // The full dotted path and a copy of the value of the current leaf.
    TypeCoupleEnumere GetCurrent() const;

   private:
    const TProprietes* Props;
    int32_t Indice = -1;
    QString Prefixe;
    std::unique_ptr<TEnumerateurProprietes> Fils;
  };

  TProprietes() = default;
  ~TProprietes() override;

  // Frees every holder of this level (so the sub-trees), empties the level.
  void Vider();
  // Stores the holder at the path; the tree owns valeur from the call on,
  // also when it raises. Missing sub-trees on the way are created (and stay
  // when the call then fails). An existing final name is replaced when
  // modifiable, refused otherwise (EListError "Doublons non autorisés").
  void SetValeur(const QString& pathProp, TValeurProp* valeur, bool modifiable);
  // A new name (an existing one is refused).
  void Ajouter(const QString& pathProp, const TypeValeurProp& val);
  void AjouterSet(const QString& pathProp, const void* set, int32_t taille);
  // A new or replaced value; a replaced name keeps its first spelling.
  void Affecter(const QString& pathProp, const TypeValeurProp& val);
  // A copy of the value; EExceptionProprieteInexistante when missing.
  TypeValeurProp GetAvecException(const QString& pathProp) const;
  // True and a copy of the value when the path exists; False (valeur
  // unchanged) otherwise. A step through a value that is no sub-tree raises.
  bool Chercher(const QString& pathProp, TypeValeurProp& valeur) const;
  // True when the path exists; false also for a step through a value that
  // is no sub-tree.
  bool ProprieteExiste(const QString& pathProp) const;
  // When the path exists: the first taille bytes (0 to 32) of the value's
  // variant part, whatever its kind.
  bool GetSet(const QString& pathProp, void* set, int32_t taille) const;
  // The number of names of this level.
  int32_t NbProprietes() const { return static_cast<int32_t>(FProps.size()); }
  // The name and a copy of the value at that index of the sorted level.
  void GetPropNumero(int32_t numero, QString& nomParam, TypeValeurProp& valeur) const;
  std::unique_ptr<TEnumerateurProprietes> GetEnumerator() const;
  // A copy of the whole tree.
  TProprietes* Copier() const;

  // Bindings. sLire: a value found at the path goes to the variable (its
  // kind must match); a missing path leaves the variable as it is. sEcrire:
  // Ajouter of the variable's value (an existing path is refused).
  void Lier(const QString& pathProp, int32_t& variable, TypeSensLiaison mode);
  void Lier(const QString& pathProp, uint32_t& variable, TypeSensLiaison mode);
  void Lier(const QString& pathProp, int64_t& variable, TypeSensLiaison mode);
  void Lier(const QString& pathProp, double& variable, TypeSensLiaison mode);
  void Lier(const QString& pathProp, QString& variable, TypeSensLiaison mode);
  void Lier(const QString& pathProp, bool& variable, TypeSensLiaison mode);
  // A date-time (a double, like the floating values) stored as tvTDateTime.
  void LierDateTime(const QString& pathProp, TDateTime& variable, TypeSensLiaison mode);
  // A one-byte enumeration stored as tvInteger; read back from the low byte
  // of the stored value, whatever its kind.
  template <class E>
  void LierEnum(const QString& pathProp, E& variable, TypeSensLiaison mode) {
    static_assert(std::is_enum_v<E> && sizeof(E) == 1, "one-byte enumerations only");
    uint8_t octet = static_cast<uint8_t>(variable);
    LierOctet(pathProp, octet, mode);
    variable = static_cast<E>(octet);
  }
  // A set of taille bytes (0 to 32) stored as tvSet; read back with GetSet.
  void LierSet(const QString& pathProp, void* set, int32_t taille, TypeSensLiaison mode);

  // Splits the path at its first separator: the head before it, the rest
  // after it (empty without separator). A leading separator raises.
  static void SeparerPath(const QString& path, QString& tete, QString& reste);

 private:
  // The index of the name, or where it would go.
  int32_t Rechercher(const QString& nom, bool& trouve) const;
  // The value under the path's first name (nil when this level has no such
  // name), and the rest of the path.
  const TypeValeurProp* ValeurDeTete(const QString& pathProp, QString& reste) const;
  bool ContientDetenteur(const TValeurProp* valeur) const;
  void LierOctet(const QString& pathProp, uint8_t& octet, TypeSensLiaison mode);

  std::vector<std::pair<QString, TValeurProp*>> FProps;
};

}  // namespace orvane
