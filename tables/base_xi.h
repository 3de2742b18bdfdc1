// A base of tables: the article tables that belong together, one per table
// class, with the objects they share. A concrete base declares its tables
// and shared objects in five construction steps (DeclarerTables must be
// given), every client-server table gets the base's shared data and its
// position, and the base runs its processors after a table was read from a
// stream and purges the articles that nothing refers to any more.
//
//   class TMaBase : public TBaseXi {
//     void DeclarerTables() override { AjouterTable(Creer<TXiEleves>()); ... }
//   };
//   auto* base = CreerBaseXi<TMaBase>();          // builds, then runs the steps
//   base->TraiterApresLecture(ClasseDe<TXiEleves>(), false);
//   delete base;
//
// The base owns its tables, its shared data and its registered objects.
// Not thread-safe: a base belongs to the thread of its tables.
#pragma once

#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/containers/ensemble.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "tables/custom_xi.h"
#include "tables/net_donnee.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvane {

// What a base runs on one table class after a table of that class was read.
class ITraitementApresLecture : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementApresLecture, IInterface, "{2E6F0B83-D57A-4C19-9E34-B8A1C7F05D62}")
  virtual void PreparerApresLecture(bool option) = 0;
  virtual void TraiterApresLecture(bool option) = 0;
  // Only when the option is false, with the table's article count from
  // before the first operation.
  virtual void CompleterApresLecture(int32_t nombreArticlesAvant) = 0;
};

// The tables that received new articles while they were processed after
// reading (initial articles and commands): a shared object of a base.
class TGestionArticlesInitiauxEtCommandes : public TObject {
 public:
  TypeEnsemble<TClass> FTablesModifiees;
};

// An object of the base that receives the base's shared data.
class TObjetBaseXi : public TObject {
 public:
  virtual void DefinirContexteBase(TObject* contexte) = 0;
};

class TBaseXi : public TObject {
 public:
  TBaseXi();
  ~TBaseXi() override;

  // Runs the declaration steps, then gives every table the shared data and
  // its position, then every object of the base the shared data. CreerBaseXi
  // calls it once the base is built.
  void Construire();

  // The table of that class, nil when the base has none.
  TCustomXi* Table(TClass classe) const;
  template <class T>
  T* Table() const {
    return static_cast<T*>(Table(ClasseDe<T>()));
  }
  int32_t NombreTables() const { return static_cast<int32_t>(FTables.size()); }
  // Raises ERangeError "Erreur de vérification d'étendue" outside the list.
  TCustomXi* TableALaPosition(int32_t position) const;
  // The shared manager, nil when the base has none.
  TGestionArticlesInitiauxEtCommandes* GestionArticlesInitiaux() const;

  // The step after a table of that class (every table's class for nil) was
  // read: the processor registered for the class, when the base has a table
  // of it, is called (its third operation only when option is false); its
  // exceptions are swallowed, and the tables that grew meanwhile are
  // recorded in the shared manager.
  void TraiterApresLecture(TClass classe, bool option);

  // Deletes, controlled, the articles that nothing refers to in the
  // client-server tables of ClassesTablesAPurger; a refused deletion is
  // skipped.
  virtual void PurgerArticlesNonReferences();

  TDictionnaireExtensions& Extensions() { return *FExtensions; }
  TDictionnaireObjetParClasse& ObjetsPartages() { return *FObjetsPartages; }
  TObject* ContexteBase() const { return FContexteBase; }
  int32_t Valeur() const { return FValeur; }

  // --- Virtual operations ---
  virtual void DeclarerAvantTables() {}
  // Creates the tables (AjouterTable); every concrete base gives it.
  virtual void DeclarerTables() = 0;
  virtual void DeclarerApresTables() {}
  virtual void DeclarerObjetsPartages() {}
  virtual void DeclarerFin() {}
  // Hooks around the reading of the whole base, for the code that reads it
  // (the stream form of one table does not call them); empty here.
  virtual void AvantLecture() {}
  virtual void ApresLecture() {}
  virtual void DefinirValeur(int32_t valeur) { FValeur = valeur; }
  virtual QString NomAffichage() const { return {}; }
  // The cipher of the base's enciphered tables; none here.
  virtual IPtr<IChiffreurBase> ChiffreurBase() { return nullptr; }
  // Hook before the whole base is written; empty here.
  virtual void AvantEcriture() {}
  // Whether the base may be written; a read-only edition answers false.
  virtual bool EcritureAutorisee() { return true; }
  // The client-server table classes that the purge goes through; none here.
  virtual std::vector<TClass> ClassesTablesAPurger() const { return {}; }

 protected:
  // Adds a table (owned) under its class; a second table of one class
  // raises EListError.
  void AjouterTable(TCustomXi* table);
  // Adds an object of the base (owned) that receives the shared data.
  void AjouterObjetBase(TObjetBaseXi* objet);
  // Sets the base's shared data (owned).
  void DefinirContexteBase(TObject* contexte);
  void EnregistrerTraitementApresLecture(TClass classe, IPtr<ITraitementApresLecture> traitement);

 private:
  void TraiterClasse(TClass classe, bool option);

  std::unique_ptr<TDictionnaireExtensions> FExtensions;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjetsPartages;
  std::unordered_map<TClass, IPtr<ITraitementApresLecture>> FTraitements;
  std::unordered_map<TClass, TCustomXi*> FTablesParClasse;
  int32_t FValeur = 0;
  std::vector<TCustomXi*> FTables;
  std::vector<TObjetBaseXi*> FObjetsBase;
  TObject* FContexteBase = nullptr;
};

// Builds a base and runs its construction.
template <class B, class... Args>
B* CreerBaseXi(Args&&... arguments) {
  auto base = std::make_unique<B>(std::forward<Args>(arguments)...);
  base->Construire();
  return base.release();
}

}  // namespace orvane
