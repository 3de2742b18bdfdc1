// The sender account and the SMTP settings under the user's registry key
// "Software\Orvane\Parametres SMTP" (the per-user store of the registry
// stand-in, readable by its owner only). When that key holds nothing
// usable, reading proposes what the mail programs of another system keep
// in the same store: the Internet account manager's default account, the
// messaging profiles, then the account file of the mail store's folder.
// What comes from them is never confirmed: the user confirms it.
//
//   value                 type    field
//   "NomServeur"          text    NomServeur
//   "PortIpServeur"       dword   PortTcpServeur (required)
//   "IdentifiantChiffre"  binary  Identifiant, the scrambled bytes
//   ...
//
// Identifiers, passwords, client secrets and tokens are kept as their
// scrambled bytes (brouillage.h), which anyone who reads them undoes. The
// legacy clear identifier "Identifiant" and the legacy password
// "MotDePasseCrypte" are read when the scrambled values
// are missing (the settings are then unconfirmed) and are never written.
// Reading never raises: a source that fails (a required value missing or of
// another type, a bad expiry text, an unreadable file) yields nothing, its
// reason traced, and the next one is tried down to the defaults. Writing
// raises ERegistryException for a value that cannot be set.
#pragma once

#include "mail/parametres/strategies_parametres_smtp.h"

namespace orvane {

// The key of the console's own values, under the user's hive.
inline constexpr char16_t kCleParametresSmtp[] = u"Software\\Orvane\\Parametres SMTP";

class TStrategieComptesExpediteurRegistre : public TObjetInterfacable, public IStrategieComptesExpediteur {
 public:
  TStrategieComptesExpediteurRegistre();

  TypeComptesExpediteur Lire() override;
  void Ecrire(const TypeComptesExpediteur& comptes) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TStrategieConfigSmtpRegistre : public TObjetInterfacable, public IStrategieConfigSmtp {
 public:
  TStrategieConfigSmtpRegistre();

  TypeConfigSmtp Lire() override;
  // Without tokens, the expiry and both tokens are deleted; "TLSImplicite"
  // is 1 only without "IgnorerStartTls".
  void Ecrire(const TypeConfigSmtp& config) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
