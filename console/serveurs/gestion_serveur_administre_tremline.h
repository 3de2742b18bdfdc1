// The server model of the product family (TGestionServeurAdministreServeurTremline):
// its tab pages, its page managers, its session instantiators, the action
// that puts the base into or out of service, the captions of the system
// service's action and its dynamic-option wrappers.
//
// Pages, page managers and their frames live in the folders above the
// console; the model offers them places instead, which those folders fill
// through installation routines of their own before the console runs:
//
//   InstallerCreationInstanciateurPage(pstJournalAdmin, [](TGestionServeurAdministreServeurTremline* m) {
//     return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurJournal>(m, m->SessionsClientsHttp(), ...));
//   });
//   InstallerCreationGestionnaire(gstPublicationServeurTremline, [](TGestionServeurAdministreServeurTremline* m) {
//     Creer<TGestionPublication>(m);   // registers itself on the model
//   });
//
// An empty page place leaves the page showing its caption; an empty manager
// place adds no manager. What the model reads of its managers goes through
// IEtatBaseChargeeAS and IMiseEnServiceBaseAS, found among its registered
// objects. Main thread only.
#pragma once

#include "application/boucle/action.h"
#include "application/skin/gestion_cache_images.h"
#include "application/messages/monsieur_fiche.h"
#include "console/serveurs/affichage_as.h"
#include "console/services/fournisseur_infos_fichier.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "contrats/clients_http.h"
#include "contrats/sessions_contrat.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

class TGestionCreationSessionUtilisateur;

OV_TEXTE_RESSOURCE(SPageUtilisateursConnectes, "Utilisateurs connectés");
OV_TEXTE_RESSOURCE(SPageSauvegardesEtArchives, "Sauvegardes et archives");
OV_TEXTE_RESSOURCE(SPageParametresPublication, "Paramètres de publication");
OV_TEXTE_RESSOURCE(SPageDeleguerAuthentification, "Déléguer l'authentification");
OV_TEXTE_RESSOURCE(SPageParametresSecurite, "Paramètres de sécurité");
OV_TEXTE_RESSOURCE(SPageParametresEnvoiEmails, "Paramètres d'envoi des e-mails");
OV_TEXTE_RESSOURCE(SPageMiseAJourAutomatique, "Mise à jour automatique");
OV_TEXTE_RESSOURCE(SPageJournalOperations, "Journal des opérations");
OV_TEXTE_RESSOURCE(SPageAdministrationADistance, "Administration à distance");
OV_TEXTE_RESSOURCE(SMettreEnService, "Mettre en service");
OV_TEXTE_RESSOURCE(SArreterMiseEnService, "Arrêter la mise en service");
OV_TEXTE_RESSOURCE(SInstallerServiceSysteme, "Installer le service système du serveur");
OV_TEXTE_RESSOURCE(SDemarrerServiceSysteme, "Démarrer le service système du serveur");
OV_TEXTE_RESSOURCE(SArreterServiceSysteme, "Arrêter le service système du serveur");

// What the base-file manager tells of the server's base.
class IEtatBaseChargeeAS : public virtual IInterface {
 public:
  OV_INTERFACE(IEtatBaseChargeeAS, IInterface, "{71322741-1BDD-4323-BDE2-DE7CD08498B2}")
  // Whether the server has a base loaded.
  virtual bool BaseChargee() = 0;
};

// What the product family's publication manager tells and does.
class IMiseEnServiceBaseAS : public virtual IInterface {
 public:
  OV_INTERFACE(IMiseEnServiceBaseAS, IInterface, "{ECB91591-B095-473E-82D1-C18E9DC9C2AE}")
  // Whether the loaded base is in service.
  virtual bool EnService() = 0;
  // Puts the base into service, and takes it out.
  virtual void MettreEnService() = 0;
  virtual void ArreterMiseEnService() = 0;
};

// The pages of a product-family server, in the order of their tabs.
enum TypePageServeurTremline : uint8_t {
  pstUtilisateursConnectes,
  pstSauvegardeEtArchivage,
  pstParametresConnexion,
  pstDeleguerAuthentification,
  pstParametresSecurite,
  pstEmailsServeur,
  pstMiseAJour,
  pstJournalAdmin,
  // Local servers only.
  pstAdministrationDistance,
};
inline constexpr int32_t kNombrePagesServeurTremline = pstAdministrationDistance + 1;

// One row of the page table.
struct TypeDescriptionPageServeurTremline {
  const char16_t* Identifiant;
  const TexteRessource* Libelle;
  // The strip of the tab's three pictures.
  const char16_t* Images;
  bool LocalSeulement;
};
const TypeDescriptionPageServeurTremline& DescriptionPageServeurTremline(TypePageServeurTremline page);

// The page managers of a product-family server, in the order of their creation.
enum TypeGestionnaireServeurTremline : uint8_t {
  gstFichierBase,
  gstPublicationServeurTremline,
  gstCacheParametresSecurite,
  gstArchivageEtSauvegarde,
  gstExploitationArchive,
  gstAdministrationADistance,
  gstDelegationsAuthentification,
};
inline constexpr int32_t kNombreGestionnairesServeurTremline = gstDelegationsAuthentification + 1;

// The values that the product gives the two page factories.
inline constexpr int32_t kOptionsPageSauvegardeVelmo = 25;
inline constexpr int32_t kOptionsPageSecuriteVelmo = 8;
// The state of the server's base (EtatBase).
enum TypeEtatBaseServeur : uint8_t {
  ebsAucuneBase = 0,
  ebsBaseChargee = 1,
  ebsBaseEnService = 2,
};

class TGestionServeurAdministreServeurTremline;

// The maker of a page's factory, given the model: none leaves the page
// showing its caption.
using TCreationInstanciateurPage =
    std::function<IPtr<IInstanciateurFrameAS>(TGestionServeurAdministreServeurTremline*)>;
// The maker of a page manager, given the model, on which the manager
// registers itself.
using TCreationGestionnaire = std::function<void(TGestionServeurAdministreServeurTremline*)>;

// What the delegation page's factory is made with.
struct TypeParametresPageDelegation {
  TGestionServeurAdministreServeurTremline* Modele = nullptr;
  IAttente* Attente = nullptr;
  IMonsieurFiche* MonsieurFiche = nullptr;
  IGestionCacheImages* CacheImages = nullptr;
  // The login modes whose delegation the page offers, in their order.
  std::vector<TypeModeDeLogin> ModesLogin;
  int32_t Options = 0;
  // The text at the top of the page.
  QString Explication;
};
// The maker of the delegation page's factory (the page's own place: the
// row pstDeleguerAuthentification takes its factory from
// InstanciateurPageDelegation).
using TCreationInstanciateurPageDelegation =
    std::function<IPtr<IInstanciateurFrameAS>(const TypeParametresPageDelegation&)>;

// Install the maker of a place (an empty one empties it); they return the
// previous one. Read at each model's construction.
TCreationInstanciateurPage InstallerCreationInstanciateurPage(TypePageServeurTremline page,
                                                              TCreationInstanciateurPage creation);
TCreationGestionnaire InstallerCreationGestionnaire(TypeGestionnaireServeurTremline gestionnaire,
                                                    TCreationGestionnaire creation);
TCreationInstanciateurPageDelegation InstallerCreationInstanciateurPageDelegation(
    TCreationInstanciateurPageDelegation creation);
// The installed maker of the delegation page's factory (empty: none).
const TCreationInstanciateurPageDelegation& CreationInstanciateurPageDelegation();

class TGestionServeurAdministreServeurTremline : public TGestionServeurAdministreSignale {
 public:
  struct TypeParametresServeurTremline : TypeParametresSignale {
    // The console's HTTP session pool, given to the pages that send mail or
    // reach the internet.
    IPtr<ISessionsClientsHttp> SessionsClientsHttp;
    IPtr<IMonsieurFiche> MonsieurFiche;
    IPtr<IGestionCacheImages> CacheImages;
  };

  // The construction of the concrete model with the first
  // super-administrator's creation, the glyphs "IconeServeur" and
  // "IconeServeur64", a data server as the expected kind and the server
  // context's kind 0; the wait service (Attente) is also the pages' one.
  explicit TGestionServeurAdministreServeurTremline(const TypeParametresServeurTremline& parametres);
  ~TGestionServeurAdministreServeurTremline() override;
  // The session-creation object, the page managers in their order, the
  // put-into-service action and the family's exception, then the concrete
  // model's steps (pages, session instantiators, first connection). They
  // come after the constructors so that a manager may ask the product.
  void AfterConstruction() override;

  // The pages of the table in their order (the remote-administration page
  // for a local server only), each with its factory from its place; the
  // first one made current.
  TCollectionAffichage* CreerCollectionAffichage() override;
  TGestionOptionsDynamiques* CreerGestionOptionsDynamiques() override;
  // The administrative identity and filler, then those of the first connection.
  void EnregistrerInstanciateursSession() override;
  void MettreAJourActionServeur(TAction*) override {}
  void ExecuterActionServeur(TAction*) override {}
  // 3 when the base is in service, else 2.
  uint8_t EtatServeurConnecte() override;
  // 0 install, 1 start, 2 stop; empty for another value.
  QString TexteActionServiceWindows(uint8_t genre) override;

  // The product's delegation provider of a protocol (1 CAS, 2 WS-Federation,
  // 4 SAML 2; none for another value), as the interface that the delegation
  // folder knows.
  virtual IPtr<IInterface> FournisseurDelegation(uint8_t genre) = 0;
  // The options given to the backup page and to the security page.
  virtual int32_t OptionsPageSauvegarde() = 0;
  virtual int32_t OptionsPageSecurite() = 0;
  // The server's option wrappers: the family's five; the product appends its own.
  virtual TypeWrappersOptionsDynamiques OptionsDynamiquesServeur();
  // The delegation page's factory; none leaves the page showing its caption.
  virtual IPtr<IInstanciateurFrameAS> InstanciateurPageDelegation() = 0;
  // The product's facts about its base files, given to the base-file manager.
  virtual IPtr<IFournisseurInfosFichier> FournisseurInfosFichier() = 0;

  // ebsAucuneBase without a base-file manager or without a loaded base;
  // then ebsBaseEnService when the publication manager says so, else ebsBaseChargee.
  uint8_t EtatBase();
  // The caption and state of the put-into-service action from EtatBase.
  void MettreAJourMiseEnService(TAction* action);
  // After Deverrouiller, takes the base out of service when it is in
  // service, else puts it in; nothing without a publication manager.
  void ExecuterMiseEnService(TAction* action);

  // What the installation tells of itself to a support request: the
  // customer number and the version-kind text (empty while unknown), and
  // whether the maker hosts it (the server unlocks through a special
  // hosting mode).
  const QString& NumeroClient() const { return FNumeroClient; }
  void SetNumeroClient(const QString& numero) { FNumeroClient = numero; }
  const QString& TexteTypeDeVersion() const { return FTexteTypeDeVersion; }
  void SetTexteTypeDeVersion(const QString& texte) { FTexteTypeDeVersion = texte; }
  bool EstHebergee() const {
    return ModeDeverrouillageSpecialHebergement() != TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  }
  // The product of the server: the expected identity's (POV_NONASSIGNE without one).
  TypeProduitOrvane ProduitServeur() const;

  TAction* ActionMiseEnService() const { return FActionMiseEnService.get(); }
  // The session made by a login on the server (owned).
  TGestionCreationSessionUtilisateur* GestionCreationSession() const { return FGestionCreationSession; }
  ISessionsClientsHttp* SessionsClientsHttp() const { return FSessionsClientsHttp.get(); }
  IAttente* AttentePages() const { return FAttentePages.get(); }
  IMonsieurFiche* MonsieurFiche() const { return FMonsieurFiche.get(); }
  IGestionCacheImages* CacheImages() const { return FCacheImages.get(); }

 protected:
  // Frees the put-into-service action and the session-creation object,
  // then the concrete model's steps.
  void BeforeDestruction() override;

  IPtr<ISessionsClientsHttp> FSessionsClientsHttp;
  IPtr<IAttente> FAttentePages;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IGestionCacheImages> FCacheImages;
  TGestionCreationSessionUtilisateur* FGestionCreationSession = nullptr;
  std::unique_ptr<TAction> FActionMiseEnService;

 private:
  bool FMiseEnServiceLiberee = false;
  QString FNumeroClient;
  QString FTexteTypeDeVersion;
};

}  // namespace orvane
