// What a logged-in user may do on an administered server: right objects that
// the session fillers put into a session's permanent extensions and that
// callers look up in the current session's extensions by interface GUID.
// The server administration right is a set of five bits; a programming-
// interface session holds a set of texts; the business administration
// rights are an interface that nothing in the console registers.
//
//   ExigerDroitAdministrationServeur(accesseur, DAS_ArretServeur);   // or "Droits insuffisants"
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/containers/ensemble.h"
#include "sessions/session_courante.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IDroitAdministrationServeur : public virtual IInterface {
 public:
  OV_INTERFACE(IDroitAdministrationServeur, IInterface, "{25E3ADB4-351E-461F-A611-ECC3B2520674}")
  // One bit of the rights each, bit 0 to bit 4.
  virtual bool PossedeDroit1() = 0;
  virtual bool PossedeDroit2() = 0;
  virtual bool PossedeDroit3() = 0;
  virtual bool PossedeDroit4() = 0;
  virtual bool PossedeDroit5() = 0;
};

class IDroitsApi : public virtual IInterface {
 public:
  OV_INTERFACE(IDroitsApi, IInterface, "{5DEE2F79-03CD-4B51-BFAC-3381C44B4A5C}")
  // A copy of the session's rights.
  virtual TypeEnsemble<QString> GetDroits() = 0;
};

// Declared for the about-the-base dialog; no component of the console
// registers it in a session.
class IDroitsAdministrationMetier : public virtual IInterface {
 public:
  OV_INTERFACE(IDroitsAdministrationMetier, IInterface, "{C90C7ADC-436D-4B0C-B726-9BF0AE5FF4D4}")
  virtual bool PossedeDroitsMetier(uint32_t masque) = 0;
};

// The rights values that the fillers give.
inline constexpr int32_t kDroitsSuperAdministrateur = 15;     // bits 0 to 3
inline constexpr int32_t kDroitsAdminPremiereConnexion = 24;  // bits 3 and 4

class TDroitAdministrationServeur : public TObjetInterfacable, public IDroitAdministrationServeur {
 public:
  explicit TDroitAdministrationServeur(int32_t droits) : TObjetInterfacable(true), FDroits(droits) {}

  bool PossedeDroit1() override { return Bit(0); }
  bool PossedeDroit2() override { return Bit(1); }
  bool PossedeDroit3() override { return Bit(2); }
  bool PossedeDroit4() override { return Bit(3); }
  bool PossedeDroit5() override { return Bit(4); }
  int32_t Droits() const { return FDroits; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool Bit(int numero) const { return (FDroits & (1 << numero)) != 0; }
  int32_t FDroits;
};

// The rights of an ordinary administrator: 15.
class TDroitAdministrationServeurSuperAdministrateur : public TDroitAdministrationServeur {
 public:
  TDroitAdministrationServeurSuperAdministrateur() : TDroitAdministrationServeur(kDroitsSuperAdministrateur) {}
};

// The base of rights objects.
class TDroit : public TObjetInterfacable {
 public:
  TDroit() : TObjetInterfacable(true) {}
};

// The rights of a programming-interface session: a copy of the set given.
class TDroitsApi : public TDroit, public IDroitsApi {
 public:
  explicit TDroitsApi(const TypeEnsemble<QString>& droits) : FDroits(droits) {}
  TypeEnsemble<QString> GetDroits() override { return FDroits; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeEnsemble<QString> FDroits;
};

IPtr<IDroitsApi> CreerDroitsApi(const TypeEnsemble<QString>& droits);

// The five server administration rights, in the order of their operations.
enum TypeDroitAdministrationServeur : uint8_t {
  DAS_Droit1 = 0,  // the mail configuration page's extra mode
  DAS_Droit2 = 1,
  DAS_Droit3 = 2,
  DAS_ArretServeur = 3,  // stopping the server
  DAS_Droit5 = 4,
};

// Whether the current session holds that administration right. No current
// session, or no right registered in it, counts as not granted.
bool PossedeDroitAdministrationServeur(IAccesseurLectureSessionCourante* accesseur,
                                       TypeDroitAdministrationServeur droit);
// The same, raising Exception "Droits insuffisants" when not granted.
void ExigerDroitAdministrationServeur(IAccesseurLectureSessionCourante* accesseur,
                                      TypeDroitAdministrationServeur droit);

}  // namespace orvane
