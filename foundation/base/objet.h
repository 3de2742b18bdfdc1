// The root of the system's classes and class references.
//
// TObject is the root object: a virtual destructor, the class reference of
// the object and its class name for messages. TClass is a class reference:
// an identity that can be compared, ordered, hashed and named. Class names
// from here serve messages only; what travels on the wire is the explicit
// name registered with the meta-information.
#pragma once

#include <QString>

#include <typeinfo>

namespace orvane {

// A class reference; nullptr stands for no class.
using TClass = const std::type_info*;

// The class reference of T.
template <class T>
constexpr TClass ClasseDe() {
  return &typeid(T);
}

// The unqualified name of a class, for messages ("TObjetInterfacable").
QString NomDeClasse(TClass classe);

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  TClass ClassType() const { return &typeid(*this); }
  QString ClassName() const { return NomDeClasse(ClassType()); }

  // Destroys the object (ordinary objects are freed by their owner).
  virtual void Free() { delete this; }
};

// Frees the object, if any, and clears the reference.
template <class T>
void FreeAndNil(T*& objet) {
  T* o = objet;
  objet = nullptr;
  if (o) o->Free();
}

// Base of classes used only through their static operations.
class TClasseNonInstanciable {
 public:
  TClasseNonInstanciable() = delete;
};

}  // namespace orvane
