// The two notifiers of a server's sessions: one announces what happens to
// sessions (INotifSession), the other carries the events that act on
// sessions (INotifImpactSessionsUtilisateur). Each owns one multicast of its
// subscriber interface: a caller subscribes to it, or calls the subscriber
// operation on its invoker, which makes the call on every subscriber in turn.
//
//   IPtr<INotifieurChangementSession> n(Creer<TNotifieurChangementSession>());
//   n->GetInvocateur()->Abonner(abonne, false);
//   InvocateurDe<INotifSession>(n->GetInvocateur())->NouvelleSession(session);
//
// A subscriber's exception stops the call and reaches the caller.
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "foundation/base/objet_interfacable.h"
#include "sessions/notifications_session_contrat.h"

namespace orvane {

class INotifieurChangementSession : public virtual IInterface {
 public:
  OV_INTERFACE(INotifieurChangementSession, IInterface, "{7F00CF3C-C63D-4367-BB73-D198B3503666}")
  // The multicast of INotifSession subscribers.
  virtual IPtr<IInvocateurMultiple> GetInvocateur() = 0;
};

class INotifieurEventImpactantSession : public virtual IInterface {
 public:
  OV_INTERFACE(INotifieurEventImpactantSession, IInterface, "{BD42DB71-76A4-49D6-A729-2EAE90E3CF8D}")
  // The multicast of INotifImpactSessionsUtilisateur subscribers.
  virtual IPtr<IInvocateurMultiple> GetInvocateur() = 0;
};

class TNotifieurChangementSession : public TObjetInterfacable, public INotifieurChangementSession {
 public:
  TNotifieurChangementSession();
  IPtr<IInvocateurMultiple> GetInvocateur() override { return FInvocateur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInvocateurMultiple> FInvocateur;
};

class TNotifieurEventImpactantSession : public TObjetInterfacable, public INotifieurEventImpactantSession {
 public:
  TNotifieurEventImpactantSession();
  IPtr<IInvocateurMultiple> GetInvocateur() override { return FInvocateur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInvocateurMultiple> FInvocateur;
};

}  // namespace orvane
