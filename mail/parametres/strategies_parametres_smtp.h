// Where the console keeps its sender account and its SMTP server settings:
// a storage strategy reads and writes one of the two records, and the store
// of the e-mail settings holds one strategy of each. Two pairs exist: the
// machine's shared settings file (strategies_parametres_smtp_xcfg.h) and
// the user's registry key (strategies_parametres_smtp_registre.h).
//
//   IPtr<IStrategieConfigSmtp> s = Creer<TStrategieConfigSMTPXCFG>(nullptr, dossiers, persistances);
//   TypeConfigSmtp config = s->Lire();   // never raises: what could be read
//   s->Ecrire(config);                   // raises when the settings cannot be kept
//
// A strategy holds no settings between calls: every Lire reads the storage
// anew. Main thread only.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <exception>

namespace orvane {

// Who the mail settings belong to.
class IInfosPorteeStockageParametresMessagerie : public virtual IInterface {
 public:
  OV_INTERFACE(IInfosPorteeStockageParametresMessagerie, IInterface, "{17542EC6-634C-4473-94AD-AC7833F566F8}")
  // True when they belong to the application (its own settings file)
  // rather than to the machine.
  virtual bool EstParApplication() = 0;
};

class IStrategieComptesExpediteur : public virtual IInterface {
 public:
  OV_INTERFACE(IStrategieComptesExpediteur, IInterface, "{58A04431-5689-40B4-87DE-2B15E64D44DF}")
  // The stored account as the only one, and in use; the default account
  // when nothing is stored. Never raises.
  virtual TypeComptesExpediteur Lire() = 0;
  // Keeps the first account (the default one when there is none).
  virtual void Ecrire(const TypeComptesExpediteur& comptes) = 0;
};

class IStrategieConfigSmtp : public virtual IInterface {
 public:
  OV_INTERFACE(IStrategieConfigSmtp, IInterface, "{A70A5B47-3009-4BC8-A3D6-1D5D966A911E}")
  // The stored settings, their enciphered values never empty; the default
  // settings when nothing is stored. Never raises.
  virtual TypeConfigSmtp Lire() = 0;
  virtual void Ecrire(const TypeConfigSmtp& config) = 0;
};

// The accounts of a storage that keeps a single one: that account, in use,
// its EnvoyerSurLeServeur for the accounts'.
TypeComptesExpediteur ComptesDUnCompte(TypeInfoExpediteurSmtp info);

// Traces why a storage could not be read whole, as a warning of the
// program's messages (never a value read).
void TracerLectureParametresSmtp(const QString& quoi, const QString& raison);

// Runs a reading; an error stops it, traced, and what was read stays.
// False after an error.
template <class F>
bool LireSansErreur(const QString& quoi, F&& lire) {
  try {
    lire();
    return true;
  } catch (const Exception& e) {
    TracerLectureParametresSmtp(quoi, e.Message());
  } catch (const std::exception& e) {
    TracerLectureParametresSmtp(quoi, QString::fromLocal8Bit(e.what()));
  }
  return false;
}

}  // namespace orvane
