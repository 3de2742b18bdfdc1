// The e-mail settings of the console: the store (registered under
// IStockageParametresInternet) with the background refresh of its OAuth
// tokens, the legacy editor of the settings set on it, and the makers that
// give the console the store and the sending manager it hands to the store
// while it runs (CreerGestionnaireMethodeEnvoiEMail).
//
//   InstallerCreationsEMail(creations);   // the program entry, before the console runs
//   store->MettreAJourJetonsOAuth(true);  // waits for a refresh under way
//
// Main thread only.
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/creations_services_console.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"
#include "mail/autorisation/service_orvane_actualisation_jetons_oauth_smtp.h"
#include "mail/composition/convertisseur_email.h"
#include "mail/envoi/gestionnaire_methode_envoi_email.h"
#include "mail/parametres/strategies_parametres_smtp.h"

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SJetonsOAuthAActualiser,
                   "Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.");

// The connected user whose identity the settings dialog may offer as the
// sender.
class ISourceIdentiteConnectee : public virtual IInterface {
 public:
  OV_INTERFACE(ISourceIdentiteConnectee, IInterface, "{56B08B3E-FCD6-4C20-9357-02A9F9088364}")
  virtual QString NomAffiche() = 0;
  // The user's addresses separated by ";"; empty when none.
  virtual QString Adresses() = 0;
};

// The mail services of the data server that the settings dialog uses; each
// may be nil.
class IFournisseurServicesEMails : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurServicesEMails, IInterface, "{B34FB714-FFB1-4434-98DF-2C043113D9A8}")
  virtual IPtr<IServiceProfilsMessagerie> GetServiceProfilsMessagerie() = 0;
  virtual IPtr<IServiceEnvoiMailServeur> GetServiceEnvoiMailServeur() = 0;
};

class TAncienEditeurParametresEmails;

// Shows the settings dialog for the editor; true when the user validated,
// the parameters then edited.
using TEditionParametresEMails =
    std::function<bool(TAncienEditeurParametresEmails& editeur, TypeParametresSmtp& parametres,
                       IGestionnaireMethodeEnvoiEMail* gestionnaire, uint8_t options, TCustomTraceur* traceur)>;
// Set by the e-mail screens (InstallerEcransEMail); empty removes it.
void DefinirEditionParametresEMails(TEditionParametresEMails edition);

// The legacy editor of the e-mail settings: the workstation's settings
// dialog, always available.
class TAncienEditeurParametresEmails : public TObjetInterfacable, public IEditeurParametresEMails {
 public:
  // identiteConnectee and fournisseur may be null: the dialog then offers
  // neither the connected identity nor the server's sending.
  TAncienEditeurParametresEmails(ISessionsClientsHttp* http, IInformationApplication* identite, IAttente* attente,
                                 int32_t mode, bool anciennesVersionsTLS = true,
                                 ISourceIdentiteConnectee* identiteConnectee = nullptr,
                                 IFournisseurServicesEMails* fournisseur = nullptr);
  ~TAncienEditeurParametresEmails() override;
  int32_t Mode() const { return FMode; }

  // Shows the dialog set by the e-mail screens; without one nothing is
  // edited: false, the parameters left as given.
  bool Editer(TypeParametresSmtp& parametres, IGestionnaireMethodeEnvoiEMail* gestionnaire, uint8_t options,
              TCustomTraceur* traceur, IInterface* contexte) override;
  bool EstDisponible() override { return true; }

  ISessionsClientsHttp* Http() const { return FHttp.get(); }
  IInformationApplication* InformationApplication() const { return FIdentite.get(); }
  IAttente* Attente() const { return FAttente.get(); }
  bool AnciennesVersionsTLS() const { return FAnciennesVersionsTLS; }
  ISourceIdentiteConnectee* IdentiteConnectee() const { return FIdentiteConnectee.get(); }
  IFournisseurServicesEMails* Fournisseur() const { return FFournisseur.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IInformationApplication> FIdentite;
  IPtr<IAttente> FAttente;
  int32_t FMode;
  bool FAnciennesVersionsTLS;
  IPtr<ISourceIdentiteConnectee> FIdentiteConnectee;
  IPtr<IFournisseurServicesEMails> FFournisseur;
};

// The kinds of storage and the options of the store.
inline constexpr int32_t kGenreStockageFichier = 0;
inline constexpr int32_t kGenreStockageRegistre = 1;
// Handed to the editor: hides the choice of the connected user's identity.
inline constexpr uint8_t kOptionStockageMasquerIdentite = 2;
// Every read of the accounts has EnvoyerSurLeServeur false.
inline constexpr uint8_t kOptionStockageSansEnvoiServeur = 4;

// The store: the two strategies of its kind (settings file or registry; any
// other kind has none until set), the version of the SMTP settings (raised
// on every read or write that finds them changed, Confirmes aside), the
// sending components of the stored parameters, and the service that
// refreshes the OAuth tokens in the background (made with the store, on its
// tick source). Destroyed while a refresh runs, it stops the service and
// waits for the request's end.
class TStockageParametresInternet : public TObjetInterfacable, public IStockageParametresInternet {
 public:
  TStockageParametresInternet(int32_t genre, TypeNiveauDossierSpecial niveau, IDossierSpecial* dossiers,
                              ISessionsClientsHttp* http, IAttente* attente,
                              IListePersistanceParametresApplicatif* persistances, uint8_t options = 0,
                              IInfosPorteeStockageParametresMessagerie* portee = nullptr,
                              TSourceCompteur source = SourceCompteurSysteme());
  ~TStockageParametresInternet() override;

  // Raises EAbort SParametresEnvoiEmailsIncomplets when incomplete, and
  // SJetonsOAuthAActualiser when the OAuth tokens must be refreshed first;
  // without a manager, no component.
  TypeParametresEmail GetParametresEmail() override;
  TypeParametresSmtp GetParametresSmtp() override;
  void SetParametresSmtp(const TypeParametresSmtp& parametres) override;
  TypeInfoExpediteurSmtp GetInfoExpediteur() override;
  TypeComptesExpediteur GetComptesExpediteur() override;
  void SetComptesExpediteur(const TypeComptesExpediteur& comptes) override;
  TypeConfigSmtp GetConfigSmtp() override;
  void SetConfigSmtp(const TypeConfigSmtp& config) override;
  int32_t GetNumeroVersionConfigSmtp() override { return FNumeroVersionConfigSmtp; }
  uint8_t GetEtatMajJetonsOAuth() override { return FEtatMajJetonsOAuth; }
  void SetStrategieComptesExpediteur(IStrategieComptesExpediteur* strategie) override;
  void SetStrategieConfigSmtp(IStrategieConfigSmtp* strategie) override;
  uint8_t GetOptionsStockage() override { return FOptions; }
  void SetObservateurComptesExpediteur(IObservateurComptesExpediteur* observateur) override {
    FObservateurComptesExpediteur = observateur;
  }
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoi() override { return FGestionnaireMethodeEnvoi; }
  void SetGestionnaireMethodeEnvoi(IGestionnaireMethodeEnvoiEMail* gestionnaire) override {
    FGestionnaireMethodeEnvoi = gestionnaire;
  }
  IPtr<IEditeurParametresEMails> GetEditeurParametres() override { return FEditeurParametres; }
  void SetEditeurParametres(IEditeurParametresEMails* editeur) override { FEditeurParametres = editeur; }
  IPtr<IInterface> GetContexteEdition() override { return FContexteEdition; }
  void SetContexteEdition(IInterface* contexte) override { FContexteEdition = contexte; }
  // The refresh service's check; with attendre, a refresh under way is
  // waited for through the wait service (a stopping application stops the
  // service once) and the tokens checked again.
  uint8_t MettreAJourJetonsOAuth(bool attendre) override;

  int32_t Genre() const { return FGenre; }
  TypeNiveauDossierSpecial Niveau() const { return FNiveau; }
  TServiceOrvaneActualisationJetonsOAuthSmtp* ServiceActualisationJetons() const {
    return FServiceActualisationJetons.get();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FGenre;
  TypeNiveauDossierSpecial FNiveau;
  IPtr<IDossierSpecial> FDossiers;
  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IAttente> FAttente;
  IPtr<IListePersistanceParametresApplicatif> FPersistances;
  uint8_t FOptions;
  IPtr<IInfosPorteeStockageParametresMessagerie> FPortee;
  TSourceCompteur FSource;
  IPtr<IStrategieComptesExpediteur> FStrategieComptesExpediteur;
  IPtr<IStrategieConfigSmtp> FStrategieConfigSmtp;
  IPtr<TServiceOrvaneActualisationJetonsOAuthSmtp> FServiceActualisationJetons;
  int32_t FNumeroVersionConfigSmtp = 0;
  TypeConfigSmtp FDerniereConfigSmtp;
  uint8_t FEtatMajJetonsOAuth = emjEnvoiParLeServeur;
  IPtr<IObservateurComptesExpediteur> FObservateurComptesExpediteur;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoi;
  IPtr<IEditeurParametresEMails> FEditeurParametres;
  IPtr<IInterface> FContexteEdition;

  void NoterConfigSmtp(const TypeConfigSmtp& config);
};

// Sets the console's makers of the store (its editor set) and of the
// sending manager (the SMTP builder added), and the console's declarations
// of the results of mails sent by a server.
void InstallerCreationsEMail(TypeCreationsServicesConsole& creations);

}  // namespace orvane
