/*
 * Assembles a family server model from makers kept in function-local static tables. The Installer
 * functions fill these tables. Each model then runs the manager makers in AfterConstruction and
 * the page makers in CreerCollectionAffichage, so a maker installed later does not change a model
 * already built. The tables are shared by all models of the process. The put-into-service action
 * holds no state of its own: its two handlers ask the registered managers each time they run.
 */
#include "console/serveurs/gestion_serveur_administre_tremline.h"

#include "application/skin/gestion_cache_images.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/messages/monsieur_fiche.h"
#include "application/skin/objet_affichage.h"
#include "application/parametres/options_orvane.h"
#include "console/serveurs/creation_session_utilisateur.h"
#include "console/services/erreur_activation_desactivation_serveur.h"
#include "contrats/clients_http.h"
#include "foundation/systeme/attente.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/instanciateurs_admin_serveur.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

// The row order must follow TypePageServeurTremline, because rows are read by index:
// pstJournalAdmin is 7 and takes the eighth row. A missing row would still compile, leaving a null
// Libelle that CreerCollectionAffichage would dereference.
constexpr std::array<TypeDescriptionPageServeurTremline, kNombrePagesServeurTremline> kPages = {{
    {u"UTILISATEURSCONNECTES", &SPageUtilisateursConnectes, u"ConsoleUtilisateurConnecte", false},
    {u"SAUVEGARDEETARCHIVAGE", &SPageSauvegardesEtArchives, u"ConsoleSauvegardeArchive", false},
    {u"PARAMETRESCONNEXION", &SPageParametresPublication, u"ConsoleParametreConnexion", false},
    {u"DELEGUERAUTHENTIFICATION", &SPageDeleguerAuthentification, u"ConsoleDeleguerAuthentification", false},
    {u"PARAMETRESSECURITE", &SPageParametresSecurite, u"ConsoleParametreSecurite", false},
    {u"EMAILSSERVEUR", &SPageParametresEnvoiEmails, u"ConsoleJournal", false},
    {u"MISEAJOUR", &SPageMiseAJourAutomatique, u"ConsoleMiseAJour", false},
    {u"JOURNALADMIN", &SPageJournalOperations, u"ConsoleJournal", false},
    {u"ADMINISTRATIONDISTANCE", &SPageAdministrationADistance, u"ConsoleServeurDistant", true},
}};

// Built on the first call, so an installation routine run during static initialization still finds
// the array ready. Its places start as empty functions.
std::array<TCreationInstanciateurPage, kNombrePagesServeurTremline>& CreationsPages() {
  static std::array<TCreationInstanciateurPage, kNombrePagesServeurTremline> creations;
  return creations;
}

std::array<TCreationGestionnaire, kNombreGestionnairesServeurTremline>& CreationsGestionnaires() {
  static std::array<TCreationGestionnaire, kNombreGestionnairesServeurTremline> creations;
  return creations;
}

// What the family fixes of the concrete model's construction.
TGestionServeurAdministreSignale::TypeParametresSignale ParametresFamille(
    const TGestionServeurAdministreServeurTremline::TypeParametresServeurTremline& parametres) {
  // This copy keeps only the base part of the parameters. The HTTP pool, MonsieurFiche and
  // CacheImages are dropped here, and the constructor takes them from the full structure. The
  // assignments below override what the caller put in these fields.
  TGestionServeurAdministreSignale::TypeParametresSignale p = parametres;
  p.CreationSuperAdministrateur = true;
  p.NomIcone = u"IconeServeur"_qs;
  p.NomIcone64 = u"IconeServeur64"_qs;
  p.GenreAttendu = GAI_ServeurDonnees;
  p.IndexContexteExecution = 0;
  return p;
}

// The delegation page has this place to itself, with its own signature. CreerCollectionAffichage
// does not read the entry of pstDeleguerAuthentification in CreationsPages.
TCreationInstanciateurPageDelegation& CreationPageDelegation() {
  static TCreationInstanciateurPageDelegation creation;
  return creation;
}

}  // namespace

TCreationInstanciateurPageDelegation InstallerCreationInstanciateurPageDelegation(
    TCreationInstanciateurPageDelegation creation) {
  // The previous maker is handed back, so a caller can install another for a while and then
  // restore it.
  return std::exchange(CreationPageDelegation(), std::move(creation));
}

// The reference is to the place itself, so a later installation changes what it shows. Copy the
// function to keep the current one.
const TCreationInstanciateurPageDelegation& CreationInstanciateurPageDelegation() { return CreationPageDelegation(); }

const TypeDescriptionPageServeurTremline& DescriptionPageServeurTremline(TypePageServeurTremline page) {
  return kPages.at(page);
}

TCreationInstanciateurPage InstallerCreationInstanciateurPage(TypePageServeurTremline page,
                                                              TCreationInstanciateurPage creation) {
  // The bounds check comes before the exchange: a page value of 9 or more throws std::out_of_range
  // and leaves the table as it was.
  return std::exchange(CreationsPages().at(page), std::move(creation));
}

TCreationGestionnaire InstallerCreationGestionnaire(TypeGestionnaireServeurTremline gestionnaire,
                                                    TCreationGestionnaire creation) {
  return std::exchange(CreationsGestionnaires().at(gestionnaire), std::move(creation));
}

// The services are stored during construction, so the manager and page makers that run from
// AfterConstruction can read them through the accessors.
TGestionServeurAdministreServeurTremline::TGestionServeurAdministreServeurTremline(
    const TypeParametresServeurTremline& parametres)
    : TGestionServeurAdministreSignale(ParametresFamille(parametres)),
      FSessionsClientsHttp(parametres.SessionsClientsHttp),
      FAttentePages(parametres.Attente),
      FMonsieurFiche(parametres.MonsieurFiche),
      FCacheImages(parametres.CacheImages) {}

TGestionServeurAdministreServeurTremline::~TGestionServeurAdministreServeurTremline() = default;

void TGestionServeurAdministreServeurTremline::AfterConstruction() {
  // The model's session creation.
  FGestionCreationSession =
      Creer<TGestionCreationSessionUtilisateur>(this, FGestionSessions.get(), GestionTraitementDiffere());
  // Each manager registers itself on the model.
  for (int32_t i = 0; i < kNombreGestionnairesServeurTremline; ++i) {
    // Places are visited in enum order, so gstFichierBase (0) comes before
    // gstPublicationServeurTremline (1), and a maker can look up managers registered before it.
    // The put-into-service action does not exist yet: ActionMiseEnService() returns null to a
    // maker that calls it.
    if (const TCreationGestionnaire& creation = CreationsGestionnaires()[i]) creation(this);
  }
  // The action that puts the base into and out of service.
  FActionMiseEnService = std::make_unique<TAction>(0);
  // Both handlers capture the bare model pointer. This holds because the model owns the action and
  // frees it in BeforeDestruction.
  FActionMiseEnService->SurExecution = [this](TAction* a) { ExecuterMiseEnService(a); };
  FActionMiseEnService->SurMiseAJour = [this](TAction* a) { MettreAJourMiseEnService(a); };
  // The family's exception of the put-into-service refusal.
  EErreurArretMiseEnServiceClientsConnectesKel::DeclarerMetaInfoClasse();
  // Comes last because the base steps create the pages, whose makers may need the managers and the
  // action made above.
  TGestionServeurAdministreSignale::AfterConstruction();
}

void TGestionServeurAdministreServeurTremline::BeforeDestruction() {
  // The flag makes the release happen once even if BeforeDestruction is entered again. The base
  // call below is outside the guard.
  if (!FMiseEnServiceLiberee) {
    FMiseEnServiceLiberee = true;
    FActionMiseEnService.reset();
    // The session-creation object was given the inherited FGestionSessions, so it goes before the
    // base steps. The field is null afterwards.
    FreeAndNil(FGestionCreationSession);
  }
  TGestionServeurAdministreSignale::BeforeDestruction();
}

TCollectionAffichage* TGestionServeurAdministreServeurTremline::CreerCollectionAffichage() {
  // The collection stays in a unique_ptr while it is filled, so an exception from a maker frees
  // it. The final release passes ownership to the caller.
  auto pages = std::make_unique<TCollectionAffichage>(nullptr);
  TOngletAS* premiere = nullptr;
  for (int32_t i = 0; i < kNombrePagesServeurTremline; ++i) {
    const auto page = static_cast<TypePageServeurTremline>(i);
    const TypeDescriptionPageServeurTremline& description = kPages[i];
    // A server that is not local skips the last row only, so it gets at most eight tabs instead of
    // nine.
    if (description.LocalSeulement && !FLocal) continue;
    TOngletAS* onglet = CreerObjetAffichage<TOngletAS>(*pages, QString::fromUtf16(description.Identifiant), this);
    if (!onglet) continue;
    onglet->SetLibelle(description.Libelle->Charger());
    onglet->ChargerImages(QString::fromUtf16(description.Images));
    IPtr<IInstanciateurFrameAS> instanciateur;
    // This virtual call reaches the product's override because pages are built after the
    // constructors have finished.
    if (page == pstDeleguerAuthentification) {
      instanciateur = InstanciateurPageDelegation();
    } else if (const TCreationInstanciateurPage& creation = CreationsPages()[i]) {
      instanciateur = creation(this);
    }
    // Also called with null when no maker is installed or the maker returns nothing.
    onglet->SetInstanciateur(instanciateur.get());
    if (!premiere) {
      premiere = onglet;
      // The first tab actually created becomes current, once its factory is set. If row 0 gave no
      // tab, a later row takes its place.
      SelectionnerObjetAffichage(premiere, false, false);
    }
  }
  return pages.release();
}

TGestionOptionsDynamiques* TGestionServeurAdministreServeurTremline::CreerGestionOptionsDynamiques() {
  // The wrapper list comes from a virtual call, so wrappers appended by a product are included.
  return new TGestionOptionsDynamiques(this, OptionsDynamiquesServeur());
}

TypeWrappersOptionsDynamiques TGestionServeurAdministreServeurTremline::OptionsDynamiquesServeur() {
  TypeWrappersOptionsDynamiques wrappers;
  wrappers.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsFichiersInternetAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperTremlineAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperServeurTremlineAS>());
  return wrappers;
}

void TGestionServeurAdministreServeurTremline::EnregistrerInstanciateursSession() {
  // The temporary IPtr keeps the new object alive for the duration of the call and drops its
  // reference at the end of the statement.
  FGestionSessions->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifAS>()).get());
  FGestionSessions->AjouterRemplisseur(
      IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifAS>()).get());
  FGestionSessions->AjouterInstanciateurQui(
      IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdminServeurPremiereConnexion>()).get());
  FGestionSessions->AjouterRemplisseur(
      IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdminServeurPremiereConnexion>()).get());
}

uint8_t TGestionServeurAdministreServeurTremline::EtatServeurConnecte() {
  // A base that is loaded but not in service counts as stopped, just like no base at all.
  return EtatBase() == ebsBaseEnService ? esaEnService : esaArrete;
}

QString TGestionServeurAdministreServeurTremline::TexteActionServiceWindows(uint8_t genre) {
  switch (genre) {
    case kActionServiceInstaller: return SInstallerServiceSysteme.Charger();
    case kActionServiceDemarrer: return SDemarrerServiceSysteme.Charger();
    case kActionServiceArreter: return SArreterServiceSysteme.Charger();
    default: return QString();
  }
}

TypeProduitOrvane TGestionServeurAdministreServeurTremline::ProduitServeur() const {
  IInformationApplication* identite = InformationApplicationAttendue();
  return identite ? identite->Produit() : POV_NONASSIGNE;
}

uint8_t TGestionServeurAdministreServeurTremline::EtatBase() {
  const IPtr<IEtatBaseChargeeAS> fichier = ObjetInterface<IEtatBaseChargeeAS>();
  // The loaded base is tested first: a publication manager reporting EnService() without a loaded
  // base still gives ebsAucuneBase. Nothing is cached, so each call reflects the managers' current
  // state.
  if (!fichier || !fichier->BaseChargee()) return ebsAucuneBase;
  const IPtr<IMiseEnServiceBaseAS> publication = ObjetInterface<IMiseEnServiceBaseAS>();
  return publication && publication->EnService() ? ebsBaseEnService : ebsBaseChargee;
}

void TGestionServeurAdministreServeurTremline::MettreAJourMiseEnService(TAction* action) {
  const uint8_t etat = EtatBase();
  // With a loaded base out of service the caption is SMettreEnService and the action is active.
  // Without a base the caption is the same but the action is inactive.
  action->SetCaption(etat == ebsBaseEnService ? SArreterMiseEnService.Charger() : SMettreEnService.Charger());
  action->SetActive(etat != ebsAucuneBase);
}

void TGestionServeurAdministreServeurTremline::ExecuterMiseEnService(TAction* /*action*/) {
  const IPtr<IMiseEnServiceBaseAS> publication = ObjetInterface<IMiseEnServiceBaseAS>();
  // The manager is tested before Deverrouiller, so no unlocking is requested when there is nothing
  // to switch. EnService() is read only after unlocking, so the direction follows the state at
  // that moment.
  if (!publication || !Deverrouiller()) return;
  if (publication->EnService()) {
    publication->ArreterMiseEnService();
  } else {
    publication->MettreEnService();
  }
}

}  // namespace orvane
