// Decorations of delegation parameter sets: small objects attached to a set
// under an interface GUID (IParametresDelegationAuthentification::
// AjouterDecoration), which add one more item of information to the set without
// a class of its own and take part in its XML form after the set's content.
// The console's one decoration is the entity identifier that the
// WS-Federation reader attaches when its record names one.
//
//   p->AjouterDecoration(IDecorationParametresAvecEntityId::IID,
//                        Creer<TDecorationParametresAvecEntityId>(u"urn:ent"_qs));
//   IPtr<IDecorationParametresAvecEntityId> e = Interroger<IDecorationParametresAvecEntityId>(p);
//
// A decoration is created self-freeing; once attached, it lives exactly as
// long as its set. Main thread only.
#pragma once

#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

namespace orvane {

// The entity identifier of a parameter set.
class IDecorationParametresAvecEntityId : public virtual IDecorationParametresDelegationAuthentification {
 public:
  OV_INTERFACE(IDecorationParametresAvecEntityId, IDecorationParametresDelegationAuthentification,
               "{B212889D-DB2A-4EDD-AD07-3D98FDBDD859}")
  virtual QString GetEntityId() = 0;
  virtual void SetEntityId(const QString& entityId) = 0;
};

// The base of decorations: both XML operations and a third, reserved one
// are left to each decoration.
class TDecorateurParametresDelegationAuthentification : public TObjetInterfacable,
                                                        public virtual IDecorationParametresDelegationAuthentification {
 public:
  TDecorateurParametresDelegationAuthentification() : TObjetInterfacable(true) {}

  void SerialiserDansXml(const TNoeudDom& noeud) override = 0;
  void DeserialiserDepuisXml(const TNoeudDom& noeud) override = 0;
  // The third operation of decorations, outside the interface; the console
  // gives it no meaning.
  virtual bool OperationReservee() = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The entity identifier. It writes and reads nothing: the identifier is
// stored in the WS-Federation record itself.
class TDecorationParametresAvecEntityId : public TDecorateurParametresDelegationAuthentification,
                                          public IDecorationParametresAvecEntityId {
 public:
  explicit TDecorationParametresAvecEntityId(const QString& entityId) : EntityId(entityId) {}

  void SerialiserDansXml(const TNoeudDom& /*noeud*/) override {}
  void DeserialiserDepuisXml(const TNoeudDom& /*noeud*/) override {}
  bool OperationReservee() override { return false; }
  QString GetEntityId() override { return EntityId; }
  void SetEntityId(const QString& entityId) override { EntityId = entityId; }

  QString EntityId;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
