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

#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// A comparison could not be built.
OV_DECLARER_EXCEPTION(EExceptionErreurCreationIndex, Exception);

OV_TEXTE_RESSOURCE(SIndexChampInexistant,
                   "Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ");
OV_TEXTE_RESSOURCE(SIndexSansComparateur, "Erreur lors de la création de l'index : pas de comparateur pour le champ \"%s\"");

// One entry of a comparison: a field, its offset, its comparer, and the direction.
struct TypeComparateur {
  const TInfoChamp* FField = nullptr;
  int32_t FOffset = 0;
  IPtr<IComparateurNonType> FComparateur;
  bool FInverse = false;

  // The comparer applied at the offset of both rows, negated when descending.
  int32_t AppliquerComparateur(const void* a, const void* b) const {
    const int32_t r = FComparateur->Comparer(static_cast<const uint8_t*>(a) + FOffset,
                                             static_cast<const uint8_t*>(b) + FOffset);
    return FInverse ? -r : r;
  }
  // The field's full name, after "!" when descending; "(nil)" without field.
  QString ToString() const;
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
    const int32_t n = niveau <= 0 || niveau > FNbChamps ? FNbChamps : niveau;
    for (int32_t i = 0; i < n; ++i) {
      if (const int32_t r = FComparateurs[static_cast<size_t>(i)].AppliquerComparateur(ligne1, ligne2)) return r;
    }
    return 0;
  }

  int32_t NbChamps() const { return FNbChamps; }
  // The entries' field descriptions in order.
  std::vector<const TInfoChamp*> GetChamps() const;
  // "[" + the entries' texts separated by ", " + "]": "[!Nom, Numero]"; "[]" for none.
  QString ToString() const;

 private:
  std::vector<TypeComparateur> FComparateurs;
  int32_t FNbChamps = 0;
};

}  // namespace orvane
