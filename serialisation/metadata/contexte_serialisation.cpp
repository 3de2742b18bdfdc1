/*
 * Resolves a name against two local dictionaries, one of plain object pointers and one of counted
 * interfaces, then falls back on the outer context through its own Try methods, so a lookup can
 * climb a whole chain of contexts. The raising getters are built on the Try forms. Setters touch
 * the local dictionaries only, so a local entry hides an outer one of the same name and removing
 * it uncovers the outer one again.
 */
#include "serialisation/metadata/contexte_serialisation.h"

#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SElementIntrouvable, "Elément introuvable");

TContexteSerialisation::TContexteSerialisation(IContexteSerialisation* contexteExterieur)
    : TObjetInterfacable(true), exterieur_(contexteExterieur) {}

// Left to themselves, members are destroyed in reverse order of declaration, which would release
// exterieur_ before interfaces_; the explicit steps impose the opposite order.
TContexteSerialisation::~TContexteSerialisation() {
  // The named interfaces go first, the outer context last.
  QHash<QString, IPtr<IInterface>>().swap(interfaces_);
  exterieur_ = nullptr;
}

TObject* TContexteSerialisation::GetObjetNomme(const QString& nom) {
  TObject* objet = nullptr;
  if (!TryGetObjetNomme(nom, objet)) throw Exception(SElementIntrouvable);
  return objet;
}

void TContexteSerialisation::SetObjetNomme(const QString& nom, TObject* objet) {
  if (objet) {
    objets_.insert(nom, objet);
  } else {
    objets_.remove(nom);
  }
}

IPtr<IInterface> TContexteSerialisation::GetInterfaceNommee(const QString& nom) {
  IPtr<IInterface> interface;
  if (!TryGetInterfaceNommee(nom, interface)) throw Exception(SElementIntrouvable);
  return interface;
}

void TContexteSerialisation::SetInterfaceNommee(const QString& nom, IInterface* interface) {
  // The replaced reference is dropped once the dictionary is consistent again.
  IPtr<IInterface> remplacee = interfaces_.take(nom);
  // take has already removed the name, so a null interface needs nothing more.
  if (interface) interfaces_.insert(nom, IPtr<IInterface>(interface));
}

bool TContexteSerialisation::TryGetObjetNomme(const QString& nom, TObject*& objet) {
  if (const auto it = objets_.constFind(nom); it != objets_.constEnd()) {
    objet = it.value();
    return true;
  }
  objet = nullptr;
  // With no outer context the result is false and objet stays null.
  return exterieur_ && exterieur_->TryGetObjetNomme(nom, objet);
}

bool TContexteSerialisation::TryGetInterfaceNommee(const QString& nom, IPtr<IInterface>& interface) {
  interface = nullptr;
  if (const auto it = interfaces_.constFind(nom); it != interfaces_.constEnd()) {
    interface = it.value();
    return true;
  }
  return exterieur_ && exterieur_->TryGetInterfaceNommee(nom, interface);
}

bool TContexteSerialisation::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IContexteSerialisation>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
