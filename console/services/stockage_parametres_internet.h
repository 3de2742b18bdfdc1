// The e-mail settings as the whole console sees them: the store of the
// settings (registered under IStockageParametresInternet), through which
// every component reads and writes the sender accounts and the SMTP
// settings and gets the components that send a batch; the editor of the
// settings that the store opens; the sending manager that the console hands
// to the store while its windows exist. Store, editor and manager are made
// by the e-mail folder, above the console: the console finds the store in
// the interface registry and gets the manager from the maker that the
// program entry installs (creations_services_console.h).
//
//   store->SetGestionnaireMethodeEnvoi(gestionnaire);   // at start
//   TypeParametresEmail composants = store->GetParametresEmail();
//   store->SetGestionnaireMethodeEnvoi(nullptr);        // at stop
//
// Main thread only.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "foundation/base/interface.h"

#include <cstdint>

namespace orvane {

class TCustomTraceur;

// Declared by the e-mail folder (mail/), which alone calls these operations.
class IMethodeEnvoiEMail;
class IConvertisseurEMail;
class IProtectionEnvoi;
class IConstructeurMethodeEnvoiEMail;
class IStrategieComptesExpediteur;
class IStrategieConfigSmtp;

// The sending components of one batch. The e-mail folder, which makes
// them, defines the two checks.
struct TypeParametresEmail {
  IPtr<IMethodeEnvoiEMail> MethodeEnvoiEMail;
  IPtr<IConvertisseurEMail> ConvertisseurEMail;
  // May be absent: the batch is then sent without a check.
  IPtr<IProtectionEnvoi> ProtectionEnvoi;

  // True without a method, or when it is not operational.
  bool ParametresIncomplets() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when incomplete.
  void Verifier() const;
};

// Makes the components of a sending for a set of SMTP parameters: the
// sending method of the first builder that accepts them, the converter of
// the mails into SMTP envelopes and the send guard.
class IGestionnaireMethodeEnvoiEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireMethodeEnvoiEMail, IInterface, "{958CE568-CB88-40A3-9083-663F9615BDC1}")
  // Empty when no builder accepts the parameters.
  virtual IPtr<IMethodeEnvoiEMail> GetMethodeEnvoi(const TypeParametresSmtp& parametres) = 0;
  virtual IPtr<IConvertisseurEMail> GetConvertisseur(const TypeParametresSmtp& parametres) = 0;
  // Empty without a guard factory, or when the parameters need no guard.
  virtual IPtr<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp& parametres) = 0;
  // Appends a builder, asked after those already there.
  virtual void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* constructeur) = 0;
};

// The options of the editor's Editer, as bits.
// Hides the choice of the connected user's identity.
inline constexpr uint8_t kOptionEditeurMasquerIdentite = 1;
// Hides the keep-a-copy setting (check box and copies address).
inline constexpr uint8_t kOptionEditeurMasquerCopie = 2;

// The editor of the e-mail settings that the store opens (the
// workstation's settings dialog).
class IEditeurParametresEMails : public virtual IInterface {
 public:
  OV_INTERFACE(IEditeurParametresEMails, IInterface, "{1D281A50-0A62-4E7B-B547-272A0356397A}")
  // True when the user validated; parametres then holds the edited
  // values, else it is left as given. options: kOptionEditeur... bits;
  // traceur may be null; contexte is the store's edition context.
  virtual bool Editer(TypeParametresSmtp& parametres, IGestionnaireMethodeEnvoiEMail* gestionnaire, uint8_t options,
                      TCustomTraceur* traceur, IInterface* contexte) = 0;
  // Whether the editor can be used.
  virtual bool EstDisponible() = 0;
};

// Told each time the store writes the sender accounts alone.
class IObservateurComptesExpediteur : public virtual IInterface {
 public:
  OV_INTERFACE(IObservateurComptesExpediteur, IInterface, "{29342B5A-3DD1-439D-BFDA-6E1E3C61A6FD}")
  virtual void ComptesExpediteurModifies() = 0;
};

// The statuses of a token check (MettreAJourJetonsOAuth).
enum TypeEtatMajJetonsOAuth : uint8_t {
  // The data server sends the mails: no token needed.
  emjEnvoiParLeServeur = 0,
  // The SMTP settings are incomplete.
  emjParametresIncomplets = 1,
  // The account does not authenticate with OAuth.
  emjSansOAuth = 2,
  // The access token is still valid (a refresh may run in the background).
  emjJetonValide = 3,
  // The access token has expired and a refresh runs.
  emjActualisationEnCours = 4,
  // The access token has expired and no refresh can start: the refresh
  // service stops, or the same request failed and may not be sent yet.
  emjActualisationImpossible = 5,
};

class IStockageParametresInternet : public virtual IInterface {
 public:
  OV_INTERFACE(IStockageParametresInternet, IInterface, "{F0168CF5-DFEF-4C33-87A9-A38BA01EAB32}")
  // The components for the stored parameters; raises EAbort "Les
  // paramètres d'envoi des e-mails sont incomplets." when they are
  // incomplete, and a plain exception when the OAuth tokens must be
  // refreshed first.
  virtual TypeParametresEmail GetParametresEmail() = 0;
  // The accounts, then the SMTP settings.
  virtual TypeParametresSmtp GetParametresSmtp() = 0;
  // Writes the accounts (no observer told), then the SMTP settings.
  virtual void SetParametresSmtp(const TypeParametresSmtp& parametres) = 0;
  // The account in use.
  virtual TypeInfoExpediteurSmtp GetInfoExpediteur() = 0;
  virtual TypeComptesExpediteur GetComptesExpediteur() = 0;
  // Writes the accounts, then tells the observer.
  virtual void SetComptesExpediteur(const TypeComptesExpediteur& comptes) = 0;
  // Read and write the SMTP settings, each raising the version when the
  // settings differ from the last seen (Confirmes aside).
  virtual TypeConfigSmtp GetConfigSmtp() = 0;
  virtual void SetConfigSmtp(const TypeConfigSmtp& config) = 0;
  // Grows each time other SMTP settings are seen; 0 before the first.
  virtual int32_t GetNumeroVersionConfigSmtp() = 0;
  // The status of the last MettreAJourJetonsOAuth.
  virtual uint8_t GetEtatMajJetonsOAuth() = 0;
  // An absent strategy is replaced by the default one of the store's kind.
  virtual void SetStrategieComptesExpediteur(IStrategieComptesExpediteur* strategie) = 0;
  virtual void SetStrategieConfigSmtp(IStrategieConfigSmtp* strategie) = 0;
  virtual uint8_t GetOptionsStockage() = 0;
  virtual void SetObservateurComptesExpediteur(IObservateurComptesExpediteur* observateur) = 0;
  // The sending manager (none: detached).
  virtual IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoi() = 0;
  virtual void SetGestionnaireMethodeEnvoi(IGestionnaireMethodeEnvoiEMail* gestionnaire) = 0;
  virtual IPtr<IEditeurParametresEMails> GetEditeurParametres() = 0;
  virtual void SetEditeurParametres(IEditeurParametresEMails* editeur) = 0;
  // What the store hands to its editor, untouched.
  virtual IPtr<IInterface> GetContexteEdition() = 0;
  virtual void SetContexteEdition(IInterface* contexte) = 0;
  // Checks the OAuth tokens and has them refreshed in the background when
  // due (TypeEtatMajJetonsOAuth); with attendre, waits for a refresh under
  // way and checks again.
  virtual uint8_t MettreAJourJetonsOAuth(bool attendre) = 0;
};

}  // namespace orvane
