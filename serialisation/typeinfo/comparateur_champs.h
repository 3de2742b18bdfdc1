// Comparison of rows on a list of fields: article tables build their
// comparison indexes on it, from field names such as "Numero" (ascending),
// "!Nom" (descending) and "Nom^" (case and accents ignored). The names are
// resolved once, when the comparison is built; comparing two rows then only
// applies each field's comparer at its offset.
//
//   TComparateurChamps index({u"Numero"_qs, u"!Nom^"_qs}, champs.get());
//   index.ComparerArticles(&a, &b, 0);   // both fields
//   index.ComparerArticles(&a, &b, 1);   // Numero only
//   index.ToString();                    // "[Numero, !Nom]"
//
// A comparison refers to the field descriptions of a TInfosChamps and must
// not outlive it. Used by one thread at a time.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "serialisation/typeinfo/acces_champs.h"
#include "serialisation/typeinfo/comparateur_non_type.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace orvane {

// A comparison could not be built.
OV_DECLARER_EXCEPTION(EExceptionErreurCreationIndex, Exception);

OV_TEXTE_RESSOURCE(
    SIndexChampInexistant,
    "Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ");
OV_TEXTE_RESSOURCE(SIndexSansComparateur,
                   "Erreur lors de la création de l'index : pas de comparateur pour le champ \"%s\"");

// One entry of a comparison: a field, its offset, its comparer, and the direction.
struct TypeComparateur {
  const TInfoChamp* FField = nullptr;
  int32_t FOffset = 0;
  IPtr<IComparateurNonType> FComparateur;
  bool FInverse = false;

  // The comparer applied at the offset of both rows, negated when descending.
  int32_t AppliquerComparateur(const void* a, const void* b) const {
    const int32_t r =
        FComparateur->Comparer(static_cast<const uint8_t*>(a) + FOffset, static_cast<const uint8_t*>(b) + FOffset);
    return FInverse ? -r : r;
  }
  // The field's full name, after "!" when descending; "(nil)" without field.
  QString ToString() const;
};

// The comparison of one field by a default comparer of plain numbers,
// written out so that a sort inlines it: the same result as the comparer.
struct TComparaisonDirecte {
  enum class TGenre : uint8_t { Octet, Mot, Integer, Cardinal, Int64, Date, Double };

  int32_t offset = 0;
  TGenre genre = TGenre::Integer;
  bool inverse = false;

  // The genre of a comparer when it is one of those, else false.
  static bool GenreDe(const IComparateurNonType* comparateur, TGenre& genre);

  int32_t Appliquer(const void* ligne1, const void* ligne2) const {
    const auto* x = static_cast<const uint8_t*>(ligne1) + offset;
    const auto* y = static_cast<const uint8_t*>(ligne2) + offset;
    const int32_t r = Comparer(x, y);
    return inverse ? -r : r;
  }

 private:
  template <class T>
  static T Valeur(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // Without branches: a sort's comparisons are not predictable.
  template <class T>
  static int32_t Trois(T a, T b) {
    return static_cast<int32_t>(a > b) - static_cast<int32_t>(a < b);
  }
  int32_t Comparer(const uint8_t* x, const uint8_t* y) const {
    // The usual keys tested first: a well-predicted branch, no jump table.
    if (genre == TGenre::Cardinal) [[likely]]
      return Trois(Valeur<uint32_t>(x), Valeur<uint32_t>(y));
    if (genre == TGenre::Integer) [[likely]]
      return Trois(Valeur<int32_t>(x), Valeur<int32_t>(y));
    switch (genre) {
      case TGenre::Octet: return Trois(Valeur<uint8_t>(x), Valeur<uint8_t>(y));
      case TGenre::Mot: return Trois(Valeur<uint16_t>(x), Valeur<uint16_t>(y));
      case TGenre::Integer: return Trois(Valeur<int32_t>(x), Valeur<int32_t>(y));
      case TGenre::Cardinal: return Trois(Valeur<uint32_t>(x), Valeur<uint32_t>(y));
      case TGenre::Int64: return Trois(Valeur<int64_t>(x), Valeur<int64_t>(y));
      case TGenre::Date:
      case TGenre::Double: {
        // Without NaN both are the numeric order, -0 equal to +0. A date
        // beside a NaN is equal; a double takes its place in the total order.
        const auto a = Valeur<double>(x);
        const auto b = Valeur<double>(y);
        if (a == a && b == b) [[likely]]
          return Trois(a, b);
        return genre == TGenre::Date ? 0 : ComparerDoublesAvecNaN(a, b);
      }
    }
    return 0;
  }
  static int32_t ComparerDoublesAvecNaN(double a, double b);
};

class TComparateurChamps : public TObject {
 public:
  // From field names, each "[!]Nom[^]": a leading "!" makes the field
  // descending; a trailing "^" compares a string field ignoring case and
  // accents (no effect on other kinds). Raises EExceptionErreurCreationIndex
  // "Erreur lors de la création de l'index : Champ "%s" inexistant ou infos
  // RTTI non renseignées ! : " for an unknown field (or a nil set), and
  // "... : pas de comparateur pour le champ "%s"" for a field without comparer.
  TComparateurChamps(const QStringList& champs, const TInfosChamps* infosChamps);
  // One ascending entry per description, with its comparer and offset. A
  // nil description or one without comparer raises the no-comparer error.
  explicit TComparateurChamps(std::span<const TInfoChamp* const> champs);

  // The first non-zero result of the entries in order, 0 when all are equal;
  // with niveau above 0 only the first niveau entries (at most NbChamps).
  int32_t ComparerArticles(const void* ligne1, const void* ligne2, int32_t niveau) const {
    if (FToutesDirectes) {
      // Every entry by a default comparer of plain numbers: no call at all.
      // The first entry decides most pairs of a sort: it is held in the
      // object itself and comes before the level and the loop.
      if (const int32_t r = FPremiereDirecte.Appliquer(ligne1, ligne2)) [[likely]]
        return r;
      const int32_t n = niveau <= 0 || niveau > FNbChamps ? FNbChamps : niveau;
      const TComparaisonDirecte* directes = FDirectes.data();
      for (int32_t i = 1; i < n; ++i) {
        if (const int32_t r = directes[i].Appliquer(ligne1, ligne2)) return r;
      }
      return 0;
    }
    return ComparerParComparateurs(ligne1, ligne2, niveau <= 0 || niveau > FNbChamps ? FNbChamps : niveau);
  }

  // Sorts the rows stably in the order of the comparison (all entries):
  // the order std::stable_sort gives with ComparerArticles(a, b, 0) < 0.
  // For a sort of many rows: each entry whose comparer has a key (numbers
  // by their default comparers, strings ignoring case, with or without
  // accents) has it computed once per row, and rows compare by their keys;
  // the other entries compare pairs of rows through their comparers.
  template <class Ligne>
  void TrierLignes(std::span<Ligne*> lignes) const {
    const std::vector<const void*> adresses(lignes.begin(), lignes.end());
    const std::vector<uint32_t> ordre = OrdreDesLignes(adresses);
    for (size_t i = 0; i < ordre.size(); ++i) lignes[i] = static_cast<Ligne*>(const_cast<void*>(adresses[ordre[i]]));
  }
  // The positions of the rows in the order of TrierLignes.
  std::vector<uint32_t> OrdreDesLignes(const std::vector<const void*>& lignes) const;

  int32_t NbChamps() const { return FNbChamps; }
  // The entries' field descriptions in order.
  std::vector<const TInfoChamp*> GetChamps() const;
  // "[" + the entries' texts separated by ", " + "]": "[!Nom, Numero]"; "[]" for none.
  QString ToString() const;

 private:
  // The first n entries through their comparers.
  int32_t ComparerParComparateurs(const void* ligne1, const void* ligne2, int32_t n) const;
  // The entries written out, when every one can be; else empty.
  void PreparerDirectes();

  std::vector<TypeComparateur> FComparateurs;
  int32_t FNbChamps = 0;
  std::vector<TComparaisonDirecte> FDirectes;
  // FDirectes is not empty; its first entry.
  bool FToutesDirectes = false;
  TComparaisonDirecte FPremiereDirecte;
};

}  // namespace orvane
