// TAssociationCardinalCardinal: associates 32-bit unsigned keys with 32-bit
// unsigned values, one chosen value standing for "no value": storing it
// removes the key, and an absent key reads as it. Lookups are binary searches
// over indexes kept sorted (by key, and by value when the reverse index is
// kept); storage slots keep their place and freed slots are reused first.
// Owned by its creator (an interfaced object created without self-freeing).
//
//   auto* a = Creer<TAssociationCardinalCardinal>(0u, false);
//   a->SetValeur(5, 7);   a->GetValeur(5) == 7
//   a->SetValeur(5, 0);   a->Existe(5) == false
//   a->Free();
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <cstdint>
#include <vector>

namespace orvane {

class TAssociationCardinalCardinal_BASE : public TObjetInterfacable {
 public:
  // An empty association with unique keys, releasing nothing.
  TAssociationCardinalCardinal_BASE(uint32_t valeurAbsente, bool indexInverse);
  ~TAssociationCardinalCardinal_BASE() override;

  // A value other than the absent one adds or replaces; the absent value removes the key.
  void SetValeur(uint32_t cle, uint32_t valeur);
  // The key's value, or the absent value.
  uint32_t GetValeur(uint32_t cle) const;
  bool Existe(uint32_t cle) const;
  // Starts an iteration in ascending unsigned key order; false when empty.
  bool PremiereClef(uint32_t& cle);
  // The next key (each key once); false after the last.
  bool ClefSuivante(uint32_t& cle);
  // Empties the association (releasing the values when it releases them).
  void Vider();

  int32_t Count() const { return FCount; }
  // The number of storage slots (the storage's length).
  int32_t CapaciteStockage() const { return static_cast<int32_t>(FPaires.size()); }
  uint32_t ValeurAbsente() const { return FValeurAbsente; }

 protected:
  // For associations whose keys have several values or whose values must be released.
  TAssociationCardinalCardinal_BASE(uint32_t valeurAbsente, bool indexInverse, bool clesUniques, bool libererValeurs);
  // Called for a value that leaves the association, when values are released.
  virtual void LibererValeur(uint32_t valeur);
  // Empties the association while the subclass still answers LibererValeur.
  void BeforeDestruction() override;

 private:
  struct Paire {
    uint32_t cle;
    uint32_t valeur;
  };

  // Binary search of the key index by key; the first equal key when keys are not unique.
  bool ChercherCle(uint32_t cle, int32_t& position) const;
  template <class Comparaison>
  int32_t ChercherDansIndex(const std::vector<int32_t>& index, const Comparaison& comparer) const;
  // Insertion point (or equal entry) of (key, value) in the key index.
  int32_t PositionCleValeur(uint32_t cle, uint32_t valeur) const;
  // Position of (value, key) in the value index.
  int32_t PositionValeurCle(uint32_t valeur, uint32_t cle) const;
  void Ajouter(uint32_t cle, uint32_t valeur);
  void Remplacer(int32_t positionCle, uint32_t valeur);
  void Retirer(int32_t positionCle);
  static void InsererDansIndex(std::vector<int32_t>& index, int32_t count, int32_t position, int32_t slot);
  static void RetirerDeIndex(std::vector<int32_t>& index, int32_t count, int32_t position);
  int32_t PositionDansIndexValeur(int32_t slot) const;

  std::vector<Paire> FPaires;
  std::vector<int32_t> FSlotsLibres;
  std::vector<int32_t> FIndexCle;
  std::vector<int32_t> FIndexValeur;
  int32_t FSlotsUtilises = 0;
  int32_t FCount = 0;
  int32_t FPositionIterationCle = -1;
  int32_t FPositionIterationValeur = -1;
  bool FClesUniques;
  bool FLibererValeurs;
  bool FIndexInverse;
  uint32_t FValeurAbsente;
};

class TAssociationCardinalCardinal : public TAssociationCardinalCardinal_BASE {
 public:
  using TAssociationCardinalCardinal_BASE::TAssociationCardinalCardinal_BASE;
};

}  // namespace orvane
