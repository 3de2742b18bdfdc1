// The low-level client of the local update service: it opens the service's
// pipe (a sequenced-packet socket of the pipe folder, protocol 3 of the
// communication layer), checks that the service runs as root or as the
// account it was told, identifies the program, keeps the link alive from the
// main loop when it idles (at most one attempt every 30 s), forwards every
// update request once the service has said it is ready, answers the
// service's calls (may the program stop, stop) and relays its notices to
// the program-wide subscribers, with the warning before a scheduled silent
// update.
//
//   IPtr<TClientBasNiveauSvcMaj> c(Creer<TClientBasNiveauSvcMajNonGraphique>(
//       identite, attente, parametres, http, ParamClientSvcMajConsole(), true));
//   if (c->EstPretAServir()) c->ChercherDerniereVersionEx(false);
//
// Main thread only: the pipe's input and output run on the communication
// thread, which hands calls, answers and notices to the main thread.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "contrats/interface_client_bas_niveau_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"
#include "update/notificateur_maj_programmee.h"
#include "update/parametres_client_svc_maj.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SConnexionServiceMajNonEtablie, "La connexion avec le service de mise à jour n'est pas établie.");
OV_TEXTE_RESSOURCE(SServiceMajObsolete,
                   "Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.");
OV_TEXTE_RESSOURCE(SServiceMajEcritureImpossible,
                   "Le service de mise à jour ne parvient pas à écrire dans le dossier %s.");

// The service's pipe.
inline constexpr char16_t kNomTubeServiceMaj[] = u"\\\\.\\pipe\\Orvane\\ServiceMiseAJour\\v1.0";
// The delays of the readiness wait and of the reconnection, in milliseconds.
inline constexpr int64_t kDelaiAttenteServiceMaj = 3000;
inline constexpr int64_t kDelaiReconnexionServiceMaj = 30000;

// The setting that names the account the update service may run as
// besides root: an account number (a service of another account is no
// service).
inline constexpr char16_t kVariableCompteServiceMaj[] = u"OV_COMPTE_SERVICE_MAJ";
// Root, and the account of the setting when it holds an account number.
std::vector<uint32_t> ComptesServiceMajParDefaut();

// What the client takes from its surroundings; the defaults are the
// program's own, tests give theirs.
struct TypeEnvironnementClientSvcMaj {
  QString NomTube = QString::fromUtf16(kNomTubeServiceMaj);
  // The accounts the service may run as: root, or the one a setting names.
  std::vector<uint32_t> ComptesService = ComptesServiceMajParDefaut();
  TSourceCompteur Source = SourceCompteurSysteme();
  THorlogeMajProgrammee HorlogeNotificateur;
  // The launch and the process; read from the program when not given.
  std::optional<TLancementADistance> Lancement;
  std::optional<TypeProcessusSvcMaj> Processus;
  // Asks the program to end (a queued quit of the application by default).
  std::function<void()> Terminer;
  // Whether the update mode's switch is on (the command line by default).
  std::optional<bool> ModeMaj;
  // The common option SimulerMajDisponible (the program's options by default).
  std::function<bool()> SimulerMajDisponible;
};

class TClientBasNiveauSvcMaj;
struct TLienClientSvcMaj;

// The reconnection: from the main loop when it idles, once the next
// attempt's instant is reached, the client's connection is asked for and
// the next attempt set 30 s later.
class TServiceReconnexionServeurSvcMaj : public TServiceOrvaneNonReentrant {
 public:
  TServiceReconnexionServeurSvcMaj(std::function<void()> connecter, TSourceCompteur source);
  // Always true.
  bool Traiter() override;
  TypeInstantCompteur ProchaineTentative() const { return FProchaineTentative; }
  // The client goes.
  void Oublier() { FConnecter = nullptr; }

 private:
  std::function<void()> FConnecter;
  TSourceCompteur FSource;
  TypeInstantCompteur FProchaineTentative;
};

class TClientBasNiveauSvcMaj : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
 public:
  // politiqueAttente: the waiting policy of remote calls (an
  // IGestionAttenteMaxInterlocuteur). With demarrer, connects and waits
  // for the service (about 3 s at most).
  TClientBasNiveauSvcMaj(IInformationApplication* identite, IAttente* attente,
                         IPersistanceParametresApplicatif* persistance, ISessionsClientsHttp* http,
                         const TypeParamClientSvcMaj& paramDefaut, IInterface* politiqueAttente, bool demarrer,
                         TypeEnvironnementClientSvcMaj environnement = {});
  ~TClientBasNiveauSvcMaj() override;

  IPtr<IInformationApplication> GetInformationApplication() override { return FIdentite; }
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& param) override;
  bool EstPretAServir() override { return FPretAServir; }
  bool EstModeMaj() override { return FModeMaj; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& version) override;
  bool GetNotificationMajProgrammee() override { return FNotificationMajProgrammee; }
  void SetNotificationMajProgrammee(bool valeur) override;
  bool EstArretePourMaj() override { return FArretePourMaj; }
  TypeVersion ChercherDerniereVersionEx(bool forcerInterrogation) override;
  bool VersionDisponible(const TypeVersion& version) override;
  void TelechargerVersion(const TypeVersion& version) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& version) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& cheminUnc) override;
  QString GetJournal(const QString& categories, int32_t indiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion& version, int32_t intervalle) override;
  QString LaVersionEstInstallee(const TypeVersion& version) override;
  QString InstallerVersionMajeure(const TypeVersion& version) override;
  bool ArretPossiblePourDemandeMaj(QString& raisonRefus) override;
  void Demarrer() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp, TypeVersion& version,
                     int32_t& nbSecondesAvantMaj, TypeNatureDelaiAvantMaj& natureDelai) override;
  void Abonner(IAbonneClientSvcMaj* abonne) override;
  void Desabonner(IAbonneClientSvcMaj* abonne) override;

  // What the service calls (IServiceClientSvcMaj).
  TypeInfoMajSvcMaj GetInfoMaj();
  bool ArretPossiblePourMaj(QString& raisonRefus);
  void ArretPourMaj(bool& relancer);
  // The service's notices (INotifClientSvcMaj).
  void PretAServir();
  void NouvelleVersionDisponible(const TypeOctetsVersionSvcMaj& version);
  void ProgressionTelechargement(int32_t telecharge, int32_t tailleTotale);
  // The HTTP configuration changed: the service is told to take it, when ready.
  void SurChangementConfigHttp();
  // The interlocutor's events.
  void SurConnexion(IInterlocuteur* interlocuteur);
  void SurDeconnexion();
  void SurErreur(const QString& message);

  const TypeIdentiteSvcMaj& Identite() const { return FIdentiteSvcMaj; }
  bool VersionPlusRecenteConnue() const { return FVersionPlusRecenteConnue; }
  bool ServiceMajeurOffert() const { return static_cast<bool>(FServiceMajeur); }
  TNotificateurMajProgrammee* Notificateur() const { return FNotificateur.get(); }
  TServiceReconnexionServeurSvcMaj* ServiceReconnexion() const { return FServiceReconnexion.get(); }
  IConnecteurServiceCommunication* Connecteur() const { return FConnecteur.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  // The service's announcement of a version.
  virtual void SurNouvelleVersionDisponible(const TypeVersion& version);
  // Download progress; nothing here.
  virtual void SurProgressionTelechargement(int32_t telecharge, int32_t tailleTotale);
  // May the program stop now: yes, with no reason.
  virtual bool ArretPossible(bool demandeDuService, QString& raisonRefus);

 private:
  // The service's proxy; raises EAbort while the service is not ready.
  IServiceSvcMaj* ServicePret();
  IServiceSvcMajMajeure* ServiceMajeurPret();
  void RearmerNotificateur();
  // Starts the communication service when it does not run, or runs without
  // a link to the service (a failed or closed channel).
  void Connecter();
  // The pipe's client end point, which talks only to the accounts allowed.
  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() const;

  IPtr<IInformationApplication> FIdentite;
  IPtr<IAttente> FAttente;
  IPtr<IPersistanceParametresApplicatif> FPersistance;
  IPtr<ISessionsClientsHttp> FHttp;
  TypeEnvironnementClientSvcMaj FEnvironnement;
  TypeParamClientSvcMaj FParam;
  bool FModeMaj = false;
  TypeIdentiteSvcMaj FIdentiteSvcMaj;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonneSvcMaj;
  std::shared_ptr<TLienClientSvcMaj> FLien;
  IPtr<IServiceSvcMaj> FService;
  IPtr<IServiceSvcMajMajeure> FServiceMajeur;
  bool FPretAServir = false;
  // A peer is connected on the pipe.
  bool FLienEtabli = false;
  bool FTentativeFaite = false;
  bool FArretePourMaj = false;
  TypeVersion FMeilleureVersion;
  bool FVersionPlusRecenteConnue = false;
  IPtr<TServiceReconnexionServeurSvcMaj> FServiceReconnexion;
  IPtr<IInvocateurMultiple> FAbonnes;
  std::unique_ptr<TNotificateurMajProgrammee> FNotificateur;
  bool FNotificationMajProgrammee = false;
};

// The command-line update mode's client: waits without a window.
class TClientBasNiveauSvcMajNonGraphique : public TClientBasNiveauSvcMaj {
 public:
  TClientBasNiveauSvcMajNonGraphique(IInformationApplication* identite, IAttente* attente,
                                     IPersistanceParametresApplicatif* persistance, ISessionsClientsHttp* http,
                                     const TypeParamClientSvcMaj& paramDefaut, bool demarrer,
                                     TypeEnvironnementClientSvcMaj environnement = {});
};

}  // namespace orvane
