// The serialisation context: named objects and interfaces offered to the code
// that writes and reads values (parameter serialisers, service calls), looked
// up by exact name here first, then in the outer context it is chained to.
//
//   IPtr<IContexteSerialisation> c = Creer<TContexteSerialisation>(contexteDonne);
//   c->SetInterfaceNommee(u"Interlocuteur"_qs, interlocuteur);
//   IPtr<IInterface> i = c->GetInterfaceNommee(u"Interlocuteur"_qs);
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"

#include <QHash>
#include <QString>

namespace orvane {

class IContexteSerialisation : public virtual IInterface {
 public:
  OV_INTERFACE(IContexteSerialisation, IInterface, "{665A926C-FCCC-4A68-93AB-744271BB08A1}")
  // Get: the Try forms, raising "Elément introuvable" when the name is found
  // nowhere. Set: adds or replaces; nil removes the name from this context only.
  virtual TObject* GetObjetNomme(const QString& nom) = 0;
  virtual void SetObjetNomme(const QString& nom, TObject* objet) = 0;
  virtual IPtr<IInterface> GetInterfaceNommee(const QString& nom) = 0;
  virtual void SetInterfaceNommee(const QString& nom, IInterface* interface) = 0;
  // This context first, then the outer one; false, and nil, when none has it.
  virtual bool TryGetObjetNomme(const QString& nom, TObject*& objet) = 0;
  virtual bool TryGetInterfaceNommee(const QString& nom, IPtr<IInterface>& interface) = 0;
};

// Names are matched exactly, case included. Named objects are not owned (the
// context never frees them); named interfaces and the outer context are
// counted references, dropped when the context goes. Self-freeing.
class TContexteSerialisation : public TObjetInterfacable, public IContexteSerialisation {
 public:
  explicit TContexteSerialisation(IContexteSerialisation* contexteExterieur = nullptr);
  ~TContexteSerialisation() override;

  TObject* GetObjetNomme(const QString& nom) override;
  void SetObjetNomme(const QString& nom, TObject* objet) override;
  IPtr<IInterface> GetInterfaceNommee(const QString& nom) override;
  void SetInterfaceNommee(const QString& nom, IInterface* interface) override;
  bool TryGetObjetNomme(const QString& nom, TObject*& objet) override;
  bool TryGetInterfaceNommee(const QString& nom, IPtr<IInterface>& interface) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QHash<QString, TObject*> objets_;
  QHash<QString, IPtr<IInterface>> interfaces_;
  IPtr<IContexteSerialisation> exterieur_;
};

}  // namespace orvane
