// Meta-information: serialised data names its types, never their memory
// layout. A meta-information object carries a name (and, for a class, its
// descriptor and its parent's meta-information); factories and other
// companions are attached to it as extensions, so that asking an IMetaInfo
// for IInstanciateur yields its factory. The catalogue (liste_meta_info.h)
// creates them and keeps them for the life of the process.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "serialisation/metadata/descripteur_classe.h"
#include "serialisation/registry/objet_interfacable_extensible.h"

#include <QString>

namespace orvane {

class IMetaInfo : public IInterfaceExtensible {
 public:
  OV_INTERFACE(IMetaInfo, IInterfaceExtensible, "{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}")
  // The name under which the meta-information travels.
  virtual QString GetNom() = 0;
};

class IMetaInfoClasse : public IMetaInfo {
 public:
  OV_INTERFACE(IMetaInfoClasse, IMetaInfo, "{1032C9E9-1AF3-4EB9-BB34-476839E930CA}")
  // The class reference: the class's descriptor.
  virtual const TDescripteurClasse* GetClasse() = 0;
  // The meta-information of the parent class; nil for the root class.
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasseParent() = 0;
};

// Answered by objects that can name their class's meta-information.
class IAvecMetaInfoClasse : public virtual IInterface {
 public:
  OV_INTERFACE(IAvecMetaInfoClasse, IInterface, "{754F21B9-99BF-4CA4-99E3-26A933E11CAA}")
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

// Meta-information declared by GUID and name (interfaces, data types).
// Self-freeing; made by the catalogue only.
class TMetaInfo : public TObjetInterfacableExtensible, public IMetaInfo, public IAvecMetaInfoClasse {
  OV_CLASSE_DECRITE(TMetaInfo, TObjetInterfacableExtensible, "TMETAINFO")
 public:
  // The name keeps the caller's text, case included.
  TMetaInfo(const TGUID& guid, const QString& nom);

  QString GetNom() override { return nom_; }
  bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override;
  // The class meta-information of this object's own class.
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;

  // All zero for class meta-information.
  const TGUID& Guid() const { return guid_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGUID guid_;
  QString nom_;
};

// The meta-information of one class, named by its wire name.
class TMetaInfoClasse : public TMetaInfo, public IMetaInfoClasse {
  OV_CLASSE_DECRITE(TMetaInfoClasse, TMetaInfo, "TMETAINFOCLASSE")
 public:
  TMetaInfoClasse(const QString& nom, const TDescripteurClasse* classe, IPtr<IMetaInfoClasse> parent);

  QString GetNom() override { return TMetaInfo::GetNom(); }
  bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override {
    return TMetaInfo::AjouterExtension(iid, extension);
  }
  const TDescripteurClasse* GetClasse() override { return classe_; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasseParent() override { return parent_; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  const TDescripteurClasse* classe_;
  IPtr<IMetaInfoClasse> parent_;
};

}  // namespace orvane
