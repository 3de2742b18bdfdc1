// The current session of a server: the session on whose behalf work is done
// at this moment. The server model makes one accessor, gives it to its
// session manager (which changes it) and lets other components read it
// (the rights of droits_administration.h are looked up through it).
//
//   IPtr<IAccesseurLectureEcritureSessionCourante> courante = CreerGestionSessionCourante();
//   courante->GetSessionCourante();   // nil until the manager sets one
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "sessions/session_utilisateur.h"

namespace orvane {

class IAccesseurLectureSessionCourante : public virtual IInterface {
 public:
  OV_INTERFACE(IAccesseurLectureSessionCourante, IInterface, "{7709DBD2-3D9A-46E2-AEDB-C080106D0DA7}")
  // Nil when there is none.
  virtual IPtr<ISessionUtilisateur> GetSessionCourante() = 0;
};

class IAccesseurLectureEcritureSessionCourante : public virtual IInterface {
 public:
  OV_INTERFACE(IAccesseurLectureEcritureSessionCourante, IInterface, "{212ED293-A281-4E8F-B336-3F102D3BCBAE}")
  virtual IPtr<ISessionUtilisateur> GetSessionCourante() = 0;
  virtual void SetSessionCourante(ISessionUtilisateur* session) = 0;
};

// The accessor: a plain field, nil at creation.
class TGestionSessionCourante : public TObjetInterfacable,
                                public IAccesseurLectureEcritureSessionCourante,
                                public IAccesseurLectureSessionCourante {
 public:
  TGestionSessionCourante() : TObjetInterfacable(true) {}
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return FSessionCourante; }
  void SetSessionCourante(ISessionUtilisateur* session) override { FSessionCourante = session; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<ISessionUtilisateur> FSessionCourante;
};

// A new accessor without current session.
IPtr<IAccesseurLectureEcritureSessionCourante> CreerGestionSessionCourante();

}  // namespace orvane
