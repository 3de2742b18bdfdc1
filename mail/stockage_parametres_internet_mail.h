// The e-mail settings of the console: the store (registered under
// IStockageParametresInternet), the legacy editor of the settings attached
// to it, and the sending manager that the console hands to the store while
// it runs (gestionnaire_methode_envoi_email.h), with the standard
// converter factory, the case-by-case send-guard factory over the product's
// domains and the asynchronous SMTP method builder.
//
//   InstallerCreationsEMail(creations);   // the program entry, before the console runs
//
// Main thread only.
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/creations_services_console.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/attente.h"
#include "mail/convertisseur_email.h"
#include "mail/gestionnaire_methode_envoi_email.h"
#include "mail/strategies_parametres_smtp.h"

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SJetonsOAuthAActualiser,
                   "Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.");

// The legacy editor of the e-mail settings.
class TAncienEditeurParametresEmails : public TObjetInterfacable {
 public:
  TAncienEditeurParametresEmails(ISessionsClientsHttp* http, IInformationApplication* identite, IAttente* attente,
                                 int32_t mode);
  ~TAncienEditeurParametresEmails() override;
  int32_t Mode() const { return FMode; }

 private:
  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IInformationApplication> FIdentite;
  IPtr<IAttente> FAttente;
  int32_t FMode;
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
// on every read or write that finds them changed, Confirmes aside) and the
// sending components of the stored parameters.
class TStockageParametresInternet : public TObjetInterfacable, public IStockageParametresInternet {
 public:
  TStockageParametresInternet(int32_t genre, TypeNiveauDossierSpecial niveau, IDossierSpecial* dossiers,
                              ISessionsClientsHttp* http, IAttente* attente,
                              IListePersistanceParametresApplicatif* persistances, uint8_t options = 0,
                              IInfosPorteeStockageParametresMessagerie* portee = nullptr);
  ~TStockageParametresInternet() override;

  // The components for the stored parameters; raises EAbort
  // SParametresEnvoiEmailsIncomplets when incomplete, and
  // SJetonsOAuthAActualiser when the OAuth tokens must be refreshed first.
  TypeParametresEmail GetParametresEmail();
  TypeParametresSmtp GetParametresSmtp();
  void SetParametresSmtp(const TypeParametresSmtp& AParametres);
  TypeInfoExpediteurSmtp GetInfoExpediteur();
  TypeComptesExpediteur GetComptesExpediteur();
  void SetComptesExpediteur(const TypeComptesExpediteur& AComptes);
  TypeConfigSmtp GetConfigSmtp();
  void SetConfigSmtp(const TypeConfigSmtp& AConfig);
  int32_t GetNumeroVersionConfigSmtp() const { return FNumeroVersionConfigSmtp; }
  // An absent strategy is replaced by the default one of the kind.
  void SetStrategieComptesExpediteur(IStrategieComptesExpediteur* AStrategie);
  void SetStrategieConfigSmtp(IStrategieConfigSmtp* AStrategie);
  uint8_t GetOptionsStockage() const { return FOptions; }

  void AttacherEditeur(TAncienEditeurParametresEmails* editeur) { FEditeur = editeur; }
  TAncienEditeurParametresEmails* Editeur() const { return FEditeur.get(); }
  int32_t Genre() const { return FGenre; }
  TypeNiveauDossierSpecial Niveau() const { return FNiveau; }
  void SetGestionnaireEnvoi(IGestionnaireMethodeEnvoiEMail* gestionnaire) override { FGestionnaire = gestionnaire; }
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireEnvoi() override { return FGestionnaire; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FGenre;
  TypeNiveauDossierSpecial FNiveau;
  IPtr<IDossierSpecial> FDossiers;
  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IAttente> FAttente;
  IPtr<IListePersistanceParametresApplicatif> FPersistances;
  IPtr<TAncienEditeurParametresEmails> FEditeur;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
  uint8_t FOptions;
  IPtr<IInfosPorteeStockageParametresMessagerie> FPortee;
  IPtr<IStrategieComptesExpediteur> FStrategieComptesExpediteur;
  IPtr<IStrategieConfigSmtp> FStrategieConfigSmtp;
  int32_t FNumeroVersionConfigSmtp = 0;
  TypeConfigSmtp FDerniereConfigSmtp;

  void NoterConfigSmtp(const TypeConfigSmtp& AConfig);
};

// The factory of the standard converters of mails into SMTP envelopes.
class TInstanciateurConvertisseurStandard : public TObjetInterfacable, public IInstanciateurConvertisseurEMail {
 public:
  TInstanciateurConvertisseurStandard() : TObjetInterfacable(true) {}
  // A TConvertisseurEMail for the parameters.
  IPtr<IConvertisseurEMail> Instancier(const TypeParametresSmtp& AParametres) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Sets the console's makers of the store (its editor attached) and of the
// sending manager (the SMTP builder added).
void InstallerCreationsEMail(TypeCreationsServicesConsole& creations);

}  // namespace orvane
