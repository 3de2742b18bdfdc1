// TDictionnaireObjetParClasse: one object per class, found by the exact class
// (no search through parents). The dictionary may own the object: owned
// objects are freed by Vider and by the dictionary's destruction, last
// registered first; the others are only forgotten.
//
//   TDictionnaireObjetParClasse d(false);
//   d.EnregistrerObjet(ClasseDe<TModele>(), modele, true);
//   auto* m = static_cast<TModele*>(d.Get_(ClasseDe<TModele>()));
#pragma once

#include "foundation/base/objet.h"

#include <unordered_map>
#include <vector>

namespace orvane {

class TDictionnaireObjetParClasse : public TObject {
 public:
  explicit TDictionnaireObjetParClasse(bool getPermissif);
  ~TDictionnaireObjetParClasse() override;

  // Adds the pair; a class already present raises EListError "Doublons non
  // autorisés" and records nothing. With tenirObjet the dictionary frees the object.
  void EnregistrerObjet(TClass classe, TObject* objet, bool tenirObjet);
  // The object of exactly that class. When absent: nullptr if the dictionary or
  // the call is permissive, else Exception "Classe non recensée %s".
  TObject* Get_(TClass classe, bool getPermissif = false) const;
  template <class T>
  T* Get(bool getPermissif = false) const {
    return static_cast<T*>(Get_(ClasseDe<T>(), getPermissif));
  }
  // Frees the owned objects, last registered first, then forgets the others.
  void Vider();

 private:
  std::unordered_map<TClass, TObject*> FDictionnaire;
  std::vector<TClass> FLiberationListeClass;
  bool FGetPermissif;
};

// The type under which display objects pass the dictionary around.
class TDictionnaireObjetParClasseEx : public TDictionnaireObjetParClasse {
 public:
  using TDictionnaireObjetParClasse::TDictionnaireObjetParClasse;
};

}  // namespace orvane
