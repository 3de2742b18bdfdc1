/*
 * Implements meta-information objects: what they are built from, which interfaces they answer to,
 * and how they find the meta-information of their own class. An interface query tries the object's
 * own interfaces first and then passes to its base class, while the class's own meta-information
 * is asked of the catalogue by descriptor.
 */
#include "serialisation/metadata/meta_info.h"

#include "serialisation/metadata/liste_meta_info.h"

#include <utility>

namespace orvane {

TMetaInfo::TMetaInfo(const TGUID& guid, const QString& nom)
    : TObjetInterfacableExtensible(true), guid_(guid), nom_(nom) {}

bool TMetaInfo::AjouterExtension(const TGUID& iid, IAvecConteneur* extension) {
  return TObjetInterfacableExtensible::AjouterExtension(iid, extension);
}

IPtr<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() {
  return TSingletonMetaInfo::GetMetaInfoClasse(DescripteurDe<TMetaInfo>());
}

bool TMetaInfo::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMetaInfo>(static_cast<IMetaInfo*>(this), iid, objet) ||
         RepondreInterfaces<IAvecMetaInfoClasse>(this, iid, objet) ||
         TObjetInterfacableExtensible::GetInterface(iid, objet);
}

// The descriptor is kept as a bare pointer and must outlive this object, while the parent is held
// by a counted reference.
TMetaInfoClasse::TMetaInfoClasse(const QString& nom, const TDescripteurClasse* classe, IPtr<IMetaInfoClasse> parent)
    : TMetaInfo(TGUID{}, nom), classe_(classe), parent_(std::move(parent)) {}

IPtr<IMetaInfoClasse> TMetaInfoClasse::GetMetaInfoClasse() {
  return TSingletonMetaInfo::GetMetaInfoClasse(DescripteurDe<TMetaInfoClasse>());
}

bool TMetaInfoClasse::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMetaInfoClasse>(static_cast<IMetaInfoClasse*>(this), iid, objet) ||
         TMetaInfo::GetInterface(iid, objet);
}

}  // namespace orvane
