// Strategies of the e-mail settings store kept in memory, counting their
// writes, for the tests of the store and of what uses it.
//
//   stockage->SetStrategieConfigSmtp(Creer<test::TConfigEnMemoire>());
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/objet_interfacable.h"
#include "mail/parametres/strategies_parametres_smtp.h"

namespace orvane::test {

// Holds the sender accounts and the SMTP configuration in public fields that start at the
// defaults, so a test can prepare what will be read and look at what was written. A write replaces
// the whole value and adds one to Ecritures, even when the new value equals the old one: two equal
// writes count 2. Reads leave the counter alone, as does a test that sets the field directly.
class TComptesEnMemoire : public TObjetInterfacable, public IStrategieComptesExpediteur {
 public:
  TComptesEnMemoire() : TObjetInterfacable(true), Comptes(ComptesExpediteurParDefaut()) {}
  TypeComptesExpediteur Lire() override { return Comptes; }
  void Ecrire(const TypeComptesExpediteur& comptes) override {
    Comptes = comptes;
    ++Ecritures;
  }
  TypeComptesExpediteur Comptes;
  int Ecritures = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IStrategieComptesExpediteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TConfigEnMemoire : public TObjetInterfacable, public IStrategieConfigSmtp {
 public:
  TConfigEnMemoire() : TObjetInterfacable(true), Config(ConfigSmtpParDefaut()) {}
  // Duplicated on the way out, as Ecrire does on the way in, so that the configuration held here
  // is not the very one the caller goes on using.
  TypeConfigSmtp Lire() override { return Dupliquer(Config); }
  void Ecrire(const TypeConfigSmtp& config) override {
    Config = Dupliquer(config);
    ++Ecritures;
  }
  TypeConfigSmtp Config;
  int Ecritures = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IStrategieConfigSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
