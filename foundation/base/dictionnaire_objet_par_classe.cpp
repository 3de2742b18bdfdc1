/*
 * Keeps a map from class to object beside a list of the classes whose object is owned.
 * EnregistrerObjet fills both, Get_ reads the map alone, and Vider, which the destructor also
 * runs, walks the list backwards to free the objects before it clears the map.
 */
#include "foundation/base/dictionnaire_objet_par_classe.h"

#include "foundation/base/exceptions.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SClasseNonRecensee, "Classe non recensée %s");

TDictionnaireObjetParClasse::TDictionnaireObjetParClasse(bool getPermissif) : FGetPermissif(getPermissif) {}

TDictionnaireObjetParClasse::~TDictionnaireObjetParClasse() {
  try {
    Vider();
  } catch (...) {
    // An owned object that refuses to be freed (still referenced) keeps its
    // memory; a destructor cannot raise.
  }
}

void TDictionnaireObjetParClasse::EnregistrerObjet(TClass classe, TObject* objet, bool tenirObjet) {
  // The insertion comes first, so a refused duplicate is not noted as owned and its object stays
  // the caller's.
  if (!FDictionnaire.emplace(classe, objet).second) throw EListError(SDoublonsNonAutorises);
  if (tenirObjet) FLiberationListeClass.push_back(classe);
}

TObject* TDictionnaireObjetParClasse::Get_(TClass classe, bool getPermissif) const {
  const auto it = FDictionnaire.find(classe);
  if (it != FDictionnaire.end()) return it->second;
  // Either flag is enough; a call cannot make a permissive dictionary strict.
  if (FGetPermissif || getPermissif) return nullptr;
  throw Exception(SClasseNonRecensee, {NomDeClasse(classe)});
}

void TDictionnaireObjetParClasse::Vider() {
  while (!FLiberationListeClass.empty()) {
    const TClass classe = FLiberationListeClass.back();
    const auto it = FDictionnaire.find(classe);
    TObject* objet = it != FDictionnaire.end() ? it->second : nullptr;
    // The entry leaves the map and the list before Free, so if Free raises, a later Vider does not
    // meet the same object again.
    if (it != FDictionnaire.end()) FDictionnaire.erase(it);
    FLiberationListeClass.pop_back();
    if (objet) objet->Free();
  }
  // Only objects registered without tenirObjet are left here; they are forgotten, not freed.
  FDictionnaire.clear();
}

}  // namespace orvane
