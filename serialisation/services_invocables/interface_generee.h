// Generated interfaces: the build-time proxies and dispatchers of the
// interfaces declared in contract files. For each interface, the contract
// generator (tools/contrats) writes
// - a proxy class: an object that answers the interface and turns every call
//   of method n into a call frame (trame_appel.h), laid out by a service
//   description, handed to its concentrator's InvoquerMethode(n, frame)
//   (concentrateur_interface.h); methods 0 to 2 go there too;
// - a dispatcher: it reads a frame laid out by the same description, calls
//   method n of a target implementation with C++ arguments and puts the
//   out-values back into the frame.
// Both are entered by GUID at start-up in every program that includes the
// generated header; code that knows an interface only by its description
// finds them with InterfaceGenereeDe.
//
// Values lie in a frame in their frame form; the proxy builds frame forms
// from the C++ arguments and frees them after the call, the dispatcher reads
// them into C++ locals and writes the out-values back. What a generated
// method does is therefore small:
//
//   double Somme(int32_t A, double B) override {
//     double Result{};
//     const TArgumentCpp arguments[] = {ArgumentCpp(Result), ArgumentCpp(A), ArgumentCpp(B)};
//     Appeler(4, arguments);
//     return Result;
//   }
//
// A record described with a check of the values read (verifierLu) is
// checked as its frame form becomes a C++ value, on both sides: the proxy's
// out-values and result, the dispatcher's in-values. A value it refuses
// fails the call with its EReadError.
//
// An object reference (a class described by OV_DECRIRE_CLASSE) lies in a
// frame as its TObject*: one given in is lent, one that comes back belongs
// to the receiver and must be of the declared class ("Transtypage de classe
// incorrect" otherwise, once every object that came back is freed).
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/typeinfo/infos_interface.h"
#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace orvane {

class IInfoServiceInvocable;
class TConcentrateurDInterface;

OV_TEXTE_RESSOURCE(SCodeDynamiqueLibere, "Tentative d'accès à du code dynamique libéré.");
OV_TEXTE_RESSOURCE(SDescriptionIncompatible,
                   "La description du service %s ne correspond pas à son interface générée (méthode %s).");

// One argument of a generated call, in the order of the method's parameter
// descriptions (the result first): the address of the C++ value and its type.
// An open array is given by its elements and count (the proxy's side) or by a
// std::vector that receives them (the dispatcher's side); its type is then
// the element type.
struct TArgumentCpp {
  void* valeur = nullptr;
  const TInfosType* type = nullptr;
  int64_t nombre = -1;                          // open array, proxy side: the element count
  const TOperationsTableau* vecteur = nullptr;  // open array, dispatcher side: the vector's operations

  bool EstTableauOuvert() const { return nombre >= 0 || vecteur; }
};

template <class T>
TArgumentCpp ArgumentCpp(T& valeur) {
  return {const_cast<std::remove_const_t<T>*>(&valeur), InfosTypeDe<std::remove_const_t<T>>()};
}
template <class T>
TArgumentCpp ArgumentTableauOuvert(std::span<T> elements) {
  return {const_cast<std::remove_const_t<T>*>(elements.data()), InfosTypeDe<std::remove_const_t<T>>(),
          static_cast<int64_t>(elements.size())};
}
template <class T>
TArgumentCpp ArgumentTableauOuvert(std::vector<T>& elements) {
  return {&elements, InfosTypeDe<T>(), -1, &detail::OperationsTableau<std::vector<T>>::Table};
}

// The base of the generated proxies. A proxy has no reference count of its
// own: its _AddRef and _Release are methods 1 and 2, which the concentrator
// counts on itself (and so on its owner). Detached from its concentrator
// (when the concentrator is destroyed), every call raises "Tentative d'accès
// à du code dynamique libéré.". Proxies are kept and recycled by the
// concentrators' injector (concentrateur_interface.h), never freed while a
// stale pointer may still be used.
class TMandataire {
 public:
  TMandataire() = default;
  TMandataire(const TMandataire&) = delete;
  TMandataire& operator=(const TMandataire&) = delete;
  virtual ~TMandataire();

  // The generated interface, as its own type's pointer (what QueryInterface
  // hands out for its GUID) and as IInterface.
  virtual void* InterfaceTypee() = 0;
  virtual IInterface* Interface() = 0;

  TConcentrateurDInterface* Concentrateur() const { return concentrateur_; }
  // Attaches the proxy to a concentrator; nil detaches it.
  void Attacher(TConcentrateurDInterface* concentrateur) { concentrateur_ = concentrateur; }

 protected:
  // Methods 0 to 2: QueryInterface (iid, objet), _AddRef, _Release.
  int32_t AppelerRacine(int32_t numero, const TGUID* iid, void** objet);
  // Method numero (3 and more) with its arguments, result first.
  void Appeler(int32_t numero, std::span<const TArgumentCpp> arguments);

 private:
  TConcentrateurDInterface* ConcentrateurVivant() const;

  TConcentrateurDInterface* concentrateur_ = nullptr;
};

// Calls methods 0 to 2 held by a frame on the target: QueryInterface with the
// frame's second and third arguments, _AddRef, _Release; the result in the
// result slot.
void DistribuerRacine(IInterface* cible, int32_t numero, uint8_t* trame);

// One dispatched call of method numero on a frame laid out by the description:
// the constructor reads the in-values into the C++ arguments, Terminer writes
// the out-values (by-reference parameters and a result returned in register)
// back into the frame.
// A var dynamic array is handed over rather than copied: the frame's
// elements are freed once the C++ argument holds them, and given back to the
// frame by Terminer, or by the destructor when the call failed.
class TAppelDistribue {
 public:
  TAppelDistribue(IInfoServiceInvocable* description, int32_t numero, uint8_t* trame,
                  std::span<const TArgumentCpp> arguments);
  ~TAppelDistribue();
  TAppelDistribue(const TAppelDistribue&) = delete;
  TAppelDistribue& operator=(const TAppelDistribue&) = delete;
  void Terminer();

 private:
  // Gives the frame back the var arrays handed over, as the C++ arguments hold them.
  void Rendre();

  IInfoServiceInvocable* description_;
  int32_t numero_;
  uint8_t* trame_;
  std::span<const TArgumentCpp> arguments_;
  bool remis_ = false;
  bool termine_ = false;
};

// What the generator enters for each interface.
struct TInterfaceGeneree {
  TGUID guid;
  const TInfosInterface* (*infos)() = nullptr;
  // A new proxy, not attached.
  TMandataire* (*creerMandataire)() = nullptr;
  // Calls method numero held by the frame on the target (which must answer
  // the interface); the frame is laid out by the description.
  void (*distribuer)(IInfoServiceInvocable* description, IInterface* cible, int32_t numero, uint8_t* trame) = nullptr;
};

// Enters a generated interface (at start-up); answers true.
bool EnregistrerInterfaceGeneree(const TInterfaceGeneree& interface);
// The generated interface of a GUID; nil when no contract declares it.
const TInterfaceGeneree* InterfaceGenereeDe(const TGUID& guid);

// Calls method numero of the described service held by the frame on the
// target, through the generated dispatcher. Raises "Interface non supportée"
// when the service has no generated interface or the target does not answer it.
void DistribuerAppel(IInfoServiceInvocable* description, IInterface* cible, int32_t numero, uint8_t* trame);

// Declares the meta-information of a class or exception that a contract
// names, when it has any (a serialisable one); nothing for other classes.
template <class C>
void DeclarerMetaInfoSiSerialisable() {
  if constexpr (requires { C::DeclarerMetaInfoClasse(); }) C::DeclarerMetaInfoClasse();
}

// Raises "La description du service %s ne correspond pas à son interface
// générée (méthode %s)." unless the description has the generated
// interface's methods, each with as many parameters, the same result kept
// in the same place, and for every parameter (and, recursively, every record
// field and array element) the same modes, as declared and as laid out, and
// a serialiser compatible with the one that the interface's type information
// calls for: of its class, or of a class derived from it (a callback
// serialiser for an interface, a tick count for a raw 8-byte value).
void VerifierDescriptionGeneree(IInfoServiceInvocable* description, const TInterfaceGeneree& interface);

}  // namespace orvane
