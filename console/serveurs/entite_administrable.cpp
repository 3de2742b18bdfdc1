/*
 * Carries an entry of the administered servers from the making of its pages to an ordered
 * teardown, with a refresh that runs through queued jobs. Objects registered on the entity go into
 * a per-class dictionary and, when refreshable, into the entity's refresh service. A forced
 * refresh builds a job on the main-loop list, and that job calls back into the service and may
 * queue its successor. Jobs keep a plain pointer to the entity, so each subscribes to its
 * destruction notice and clears the pointer when it comes. Teardown runs once, whichever of the
 * two destruction hooks reaches it first.
 */
#include "console/serveurs/entite_administrable.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/skin/objet_affichage.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/affichage_as.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SListeDesServeurs, "Liste des serveurs");
OV_TEXTE_RESSOURCE(SAdministrationADistance, "Administration à distance");

// The page of the list of remote servers, and its icon strip.
inline constexpr char16_t kIdPageListeServeursADistance[] = u"LISTESERVEURSADISTANCE";
inline constexpr char16_t kImagesPageListeServeursADistance[] = u"ConsoleListeServeur";

TEntiteAdministrable::TEntiteAdministrable(IVerrouillageAdministrationAuthentification* verrouillage,
                                           IGestionTraitementDiffere* traitements, const QString& nomIcone,
                                           const QString& nomIcone64, TSourceCompteur source)
    : TObjetInterfacable(true),
      FGestionTraitementDiffere(traitements),
      FNomIcone(nomIcone),
      FNomIcone64(nomIcone64),
      FObjets(true),
      FVerrouillageAdmin(verrouillage),
      FSource(std::move(source)) {
  FAbonnesDemandeAction = TInvocateurMultiple::Creer<IAbonneDemandeActionSurEntiteAdministrable>(geiPoursuivre);
  FAbonnesAvantDestruction = TInvocateurMultiple::Creer<IAbonneAvantDestructionEntiteAdministrable>(geiPoursuivre);
  // Takes FSource, not source: the parameter has already been moved from in the initialiser list.
  FServiceActualisation = Creer<TServiceOrvaneActualisation>(kPeriodeActualisationEntite, FSource);
}

TEntiteAdministrable::~TEntiteAdministrable() { Demanteler(); }

// The pages are made here and not in the constructor because CreerCollectionAffichage is pure
// virtual: it can only be called once the derived object exists.
void TEntiteAdministrable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FCollectionAffichage.reset(CreerCollectionAffichage());
}

void TEntiteAdministrable::AfficherPage(const QString& idPage) {
  TCollectionAffichage* pages = FCollectionAffichage.get();
  // A page that is already current is left alone, so a call made after the user has reached a page
  // does not move him.
  if (!pages || pages->ObjetAffichageCourant() || !EstDisponible()) return;
  TObjetAffichage* page = pages->GetItemFromID(idPage);
  if (!page) return;
  if (!page->EstActifEtVisible()) {
    page = nullptr;
    // Looks for a substitute in tab order; the loop ends as soon as page is set again, so the
    // first selectable page wins.
    for (int32_t i = 0; i < pages->Nombre() && !page; ++i) {
      if (pages->GetItemFromIndex(i)->EstActifEtVisible()) page = pages->GetItemFromIndex(i);
    }
    if (!page) return;
  }
  if (FVerrouille) {
    SelectionnerObjetAffichage(page, false, false);
  } else if (FMoteurAffichage) {
    // Passes the identifier of the page found, not idPage, since page may be the substitute.
    // Without a tab bar an unlocked entity selects nothing.
    FMoteurAffichage->SelectionnerObjetParAdresse(page->Identifiant(), false);
  }
}

void TEntiteAdministrable::BeforeDestruction() {
  Demanteler();
  TObjetInterfacable::BeforeDestruction();
}

// The order matters: the tab bar forgets the collection before it is freed, subscribers hear the
// notice while the service and the registered objects still exist, and the service goes before the
// objects it refreshes. The flag is set before any of this, so a call that comes back in during
// the notice, or later from the destructor, returns at once.
void TEntiteAdministrable::Demanteler() {
  if (FDemantelee) return;
  FDemantelee = true;
  if (FCollectionAffichage) {
    if (FMoteurAffichage) FMoteurAffichage->OublierCollection(FCollectionAffichage.get());
    FCollectionAffichage.reset();
  }
  if (FAbonnesAvantDestruction) {
    InvocateurDe<IAbonneAvantDestructionEntiteAdministrable>(FAbonnesAvantDestruction)->AvantDestruction();
  }
  if (FServiceActualisation) {
    // The member is emptied before the service is released, so that an object which unsubscribes
    // or forces a refresh from then on meets a null service and not one being let go.
    IPtr<TServiceOrvaneActualisation> service = std::exchange(FServiceActualisation, nullptr);
    service->PeriodiquesPermis = nullptr;
    service->Liberer();
  }
  // Cleared before the objects are freed: ObjetInterface walks this list of plain pointers and
  // must not find a dead one.
  FOrdreObjets.clear();
  FObjets.Vider();
}

bool TEntiteAdministrable::EstConnecte() { return false; }

QString TEntiteAdministrable::TexteInfoBulle() {
  if (FDescriptif.isEmpty()) return FNom;
  return FNom + u"\r\n\r\n"_qs + FDescriptif;
}

QString TEntiteAdministrable::Libelle() {
  return FInformationApplication ? FInformationApplication->TexteVersion(4, OTV_Titre) : QString();
}

// With both zeros the job has no deadline, so it is ready when first asked, and it does not queue
// itself again.
void TEntiteAdministrable::ForcerActualisation() { ForcerActualisation(true, 0, 0); }

bool TEntiteAdministrable::EstVerrouillable() { return EstDisponible(); }

// The dictionary comes first: if it raises on a class already registered, neither the ordered list
// nor the refresh service has been touched. An object that asks for refresh but does not answer
// IActualisable stays registered, without being refreshed and without an error.
void TEntiteAdministrable::EnregistrerObjet_(TClass classe, TObject* objet, bool actualisable, bool prioritaire,
                                             bool tenirObjet) {
  FObjets.EnregistrerObjet(classe, objet, tenirObjet);
  FOrdreObjets.push_back(objet);
  if (!actualisable) return;
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet)) {
    IPtr<IActualisable> actualisable_ = Interroger<IActualisable>(static_cast<IInterface*>(interfacable));
    if (actualisable_) AbonnerActualisation(actualisable_.get(), prioritaire);
  }
}

void TEntiteAdministrable::ActiverActualisation(bool actif) {
  if (FServiceActualisation) FServiceActualisation->SetActif(actif);
}

void TEntiteAdministrable::AbonnerActualisation(IActualisable* objet, bool prioritaire) {
  if (FServiceActualisation) FServiceActualisation->AjouterActualisable(objet, prioritaire);
}

void TEntiteAdministrable::DesabonnerActualisation(IActualisable* objet, bool prioritaire) {
  if (FServiceActualisation) FServiceActualisation->EnleverActualisable(objet, prioritaire);
}

void TEntiteAdministrable::ForcerActualisation(bool tous, TypeInstantCompteur jusqua, int32_t delai) {
  // Without a job list the request is dropped silently.
  if (!FGestionTraitementDiffere) return;
  IPtr<ITraitementDiffere> traitement(Creer<TTraitementDiffereForcerActualisation>(this, tous, jusqua, delai));
  FGestionTraitementDiffere->AjouterTraitement(traitement.get(), true);
}

IGestionTraitementDiffere* TEntiteAdministrable::GestionTraitementDiffere() const {
  return FGestionTraitementDiffere.get();
}

IVerrouillageAdministrationAuthentification* TEntiteAdministrable::VerrouillageAdmin() const {
  return FVerrouillageAdmin.get();
}

// The job's subscriber to the entity's destruction.
class TTraitementDiffereAbonneEntiteAdministrable::TAbonne : public TObjetInterfacable,
                                                             public IAbonneAvantDestructionEntiteAdministrable {
 public:
  explicit TAbonne(TTraitementDiffereAbonneEntiteAdministrable* traitement)
      : TObjetInterfacable(true), FTraitement(traitement) {}

  void AvantDestruction() override {
    if (FTraitement) FTraitement->Oublier();
  }
  // The subscriber is counted and may outlive its job; once the back pointer is cut, a late notice
  // does nothing.
  void Detacher() { FTraitement = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneAvantDestructionEntiteAdministrable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TTraitementDiffereAbonneEntiteAdministrable* FTraitement;
};

// A null entity is accepted: nothing is subscribed, and Executer then answers false.
TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* entite,
                                                                                         const QString& identifiant)
    : TTraitementDiffere(identifiant), FEntite(entite) {
  if (!FEntite) return;
  auto* abonne = Creer<TAbonne>(this);
  FAbonne = static_cast<IAbonneAvantDestructionEntiteAdministrable*>(abonne);
  FEntite->AbonnesAvantDestruction()->Abonner(FAbonne.get(), false);
}

TTraitementDiffereAbonneEntiteAdministrable::~TTraitementDiffereAbonneEntiteAdministrable() {
  Oublier();
  // With a null entity FAbonne was never set, and the cast simply gives null.
  if (auto* abonne = dynamic_cast<TAbonne*>(FAbonne.get())) abonne->Detacher();
}

// Runs either from the job's destructor or from the entity's own notice. FEntite is cleared before
// unsubscribing, so whichever comes second finds null and stops.
void TTraitementDiffereAbonneEntiteAdministrable::Oublier() {
  if (!FEntite) return;
  TEntiteAdministrable* entite = std::exchange(FEntite, nullptr);
  if (IInvocateurMultiple* abonnes = entite->AbonnesAvantDestruction()) abonnes->Desabonner(FAbonne.get());
}

TTraitementDiffereForcerActualisation::TTraitementDiffereForcerActualisation(TEntiteAdministrable* entite, bool tous,
                                                                             TypeInstantCompteur jusqua, int32_t delai)
    : TTraitementDiffereAbonneEntiteAdministrable(entite),
      FTous(tous),
      FEcheance(delai != 0 && entite ? entite->Maintenant() + delai : 0),
      FJusqua(jusqua),
      FDelai(delai) {}

// Abandonment is tested before the deadline, so stopping the refresh service also drops a job that
// is still waiting, and a repeating refresh ends there; activating the service again does not
// bring it back.
TypeEtatTraitementDiffere TTraitementDiffereForcerActualisation::GetEtatExecution(bool applicationTerminee) {
  TEntiteAdministrable* entite = Entite();
  if (applicationTerminee || !entite || !entite->ServiceActualisation() ||
      !entite->ServiceActualisation()->GetActif()) {
    return etdAbandon;
  }
  if (FEcheance != 0 && entite->Maintenant() < FEcheance) return etdEnAttente;
  return etdPret;
}

bool TTraitementDiffereForcerActualisation::Executer() {
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  TEntiteAdministrable* entite = Entite();
  // Holds the entity while its objects refresh: one of them may drop it.
  IPtr<IInterface> garde(static_cast<IAvecConteneur*>(entite));
  if (TServiceOrvaneActualisation* service = entite->ServiceActualisation()) service->Actualiser(FTous);
  // Entite() is read again because the refresh may have started the entity's teardown, which
  // clears it. The tick is also read after the refresh, so its duration adds to the period. With
  // jusqua 13000 and delai 500, a run ending at 12900 queues another, due at 13400, which is then
  // the last.
  if (Entite() && FJusqua != 0 && entite->Maintenant() < FJusqua) entite->ForcerActualisation(FTous, FJusqua, FDelai);
  return true;
}

// Keeps a plain pointer to the entity, so it must not outlive it; registering it as owned ensures
// that, since teardown frees the registered objects.
TGestionActualisationMoteurAffichage::TGestionActualisationMoteurAffichage(TEntiteAdministrable* entite)
    : TObjetInterfacable(false), FEntite(entite) {}

void TGestionActualisationMoteurAffichage::Actualiser() {
  IMoteurAffichage* moteur = FEntite->MoteurAffichage();
  TCollectionAffichage* pages = FEntite->CollectionAffichage();
  // There is no tab bar while the entity is not shown, and no pages once teardown has begun; in
  // both cases the pages are not recomputed.
  if (!moteur || !pages) return;
  if (pages->Update(FEntite) != 0) moteur->Actualiser(false);
}

bool TGestionActualisationMoteurAffichage::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

namespace {

TCreationInstanciateurPageListeServeursADistance& CreationPageListeServeursADistance() {
  // Local to the function so that it is built on first use, even if a maker is installed during
  // static initialisation.
  static TCreationInstanciateurPageListeServeursADistance creation;
  return creation;
}

}  // namespace

// Must run before the entity is created: the maker is read once, while the pages are made, and a
// later installation leaves existing entities unchanged.
TCreationInstanciateurPageListeServeursADistance InstallerCreationInstanciateurPageListeServeursADistance(
    TCreationInstanciateurPageListeServeursADistance creation) {
  return std::exchange(CreationPageListeServeursADistance(), std::move(creation));
}

TEntiteAdministrableListeServeursADistance::TEntiteAdministrableListeServeursADistance(
    IVerrouillageAdministrationAuthentification* verrouillage, IGestionTraitementDiffere* traitements,
    const QString& nom, const QString& titrePage, const QString& imageAjout, const QString& imageServeur,
    IListeServeursAdministresADistance* liste, uint16_t portParDefaut, const QString& titreListe,
    const QString& libelleNouvelleLigne)
    : TEntiteAdministrable(verrouillage, traitements, imageAjout, imageServeur),
      FListe(liste),
      FTitrePage(titrePage),
      FPortParDefaut(portParDefaut),
      FTitreListe(titreListe),
      FLibelleNouvelleLigne(libelleNouvelleLigne) {
  FNom = nom;
  FLocal = true;
  // The result is not tested, because the base Libelle accepts a missing identity and answers an
  // empty text.
  TSingletonDictionnaireExtensions::TryGetExtension(FInformationApplication);
}

TEntiteAdministrableListeServeursADistance::~TEntiteAdministrableListeServeursADistance() = default;

TCollectionAffichage* TEntiteAdministrableListeServeursADistance::CreerCollectionAffichage() {
  // Owned here until release, so an exception while the page is being set up frees the collection;
  // AfterConstruction then takes ownership.
  auto pages = std::make_unique<TCollectionAffichage>(nullptr);
  if (TOngletAS* page =
          CreerObjetAffichage<TOngletAS>(*pages, QString::fromUtf16(kIdPageListeServeursADistance), this)) {
    page->SetLibelle(FTitrePage.isEmpty() ? SListeDesServeurs.Charger() : FTitrePage);
    page->ChargerImages(QString::fromUtf16(kImagesPageListeServeursADistance));
    // The test skips an empty function, whose call would throw.
    if (const TCreationInstanciateurPageListeServeursADistance& creation = CreationPageListeServeursADistance())
      page->SetInstanciateur(creation(this).get());
  }
  return pages.release();
}

IListeServeursAdministresADistance* TEntiteAdministrableListeServeursADistance::Liste() const { return FListe.get(); }

QString TEntiteAdministrableListeServeursADistance::Libelle() {
  // Without an identity the first part is empty and the text starts with " - ".
  return Format(u"%s - %s"_qs, {TEntiteAdministrable::Libelle(), SAdministrationADistance.Charger()});
}

// Acts on the shared console lock only; the entity's own FVerrouille changes through Verrouiller.
bool TEntiteAdministrableListeServeursADistance::Deverrouiller() {
  try {
    if (IVerrouillageAdministrationAuthentification* verrou = VerrouillageAdmin()) verrou->SetVerrouille(false);
  } catch (const Exception&) {
    // The entry opens whatever the lock answers.
  }
  return true;
}

}  // namespace orvane
