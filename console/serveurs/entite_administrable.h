// An entry of the bar of administered servers (TEntiteAdministrable), the
// entry that stands for the list of remote servers
// (TEntiteAdministrableListeServeursADistance), the deferred jobs bound to
// an entity, and the maker of a local server's model that a product gives
// the console (the banner factories are the screens':
// console/ecrans/utilitaires_affichage_admin_serveur.h).
//
// An entity keeps at most one auxiliary object per class (page managers,
// message managers, refresh objects), refreshes the refreshable ones through
// its own refresh service (every 10 s while active, inactive at creation),
// and tells its subscribers before it goes:
//
//   entite->EnregistrerObjet(gestionnaire, true, true, true);   // refreshed first, owned
//   entite->GetObjet<TGestionPublication>()->...;
//   entite->ForcerActualisation(true, maintenant + 3000, 500);   // every 500 ms for 3 s
//
// Its pages (CreerCollectionAffichage, made once right after construction
// and kept for its life) are shown by the tab bar that the main window gives
// it (SetMoteurAffichage); AfficherPage brings one forward.
//
// A job that acts on an entity derives from
// TTraitementDiffereAbonneEntiteAdministrable: it forgets the entity when the
// entity goes, and then does nothing. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "application/boucle/traitement_differe.h"
#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/source_compteur.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

class IGestionTraitementDiffere;
class IInstanciateurPointDAttache;
class IInvocateurMultiple;
class IMoteurAffichage;
class TCollectionAffichage;
class IListeServeursAdministresADistance;
class IVerrouillageAdministrationAuthentification;
class TGestionServeurAdministreSignale;

// The period of an entity's refresh service, in seconds.
inline constexpr int32_t kPeriodeActualisationEntite = 10;

// The kinds of entity (GenreEntite).
enum TypeGenreEntiteAdministrable : uint8_t {
  geaListeServeursADistance = 1,
  geaServeurADistance = 2,
  geaServeurLocal = 3,
};

// Makes the model of one server.
class IInstanciateurGestionServeurAdministre : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurGestionServeurAdministre, IInterface, "{206EBD46-D785-4F59-B5B1-BCA2452F18EB}")
  // A new model reached through the end points of the factory, under the
  // server's GUID (empty for a remote server); none when the product makes none.
  virtual IPtr<TGestionServeurAdministreSignale> Instancier(IInstanciateurPointDAttache* fabriquePointDAttache,
                                                            const QString& guid) = 0;
};

class TEntiteAdministrable : public TObjetInterfacable {
 public:
  // The refresh service is made inactive and registered in the main-loop
  // services; source gives the ticks of the refresh and of the refresh jobs.
  TEntiteAdministrable(IVerrouillageAdministrationAuthentification* verrouillage,
                       IGestionTraitementDiffere* traitements, const QString& nomIcone, const QString& nomIcone64,
                       TSourceCompteur source = SourceCompteurSysteme());
  ~TEntiteAdministrable() override;
  // Makes the pages (CreerCollectionAffichage).
  void AfterConstruction() override;

  // The entity's pages: a new collection without owner holding its TOngletAS
  // pages in the order of their tabs, from top to bottom.
  virtual TCollectionAffichage* CreerCollectionAffichage() = 0;
  // Locks (true) or unlocks the entity.
  virtual void Verrouiller(bool verrouille) = 0;
  // Whether the entity's server has a live channel; false here.
  virtual bool EstConnecte();
  // A TypeGenreEntiteAdministrable value.
  virtual uint8_t GenreEntite() = 0;
  // The name, then an empty line and the description when there is one.
  virtual QString TexteInfoBulle();
  // The identity's display text, 4 version components, options 2.
  virtual QString Libelle();
  virtual bool EstDisponible() = 0;
  // Queues a refresh of every refreshable object, at once, once.
  virtual void ForcerActualisation();
  // What the main window shows while the entity is not available.
  virtual QString TexteInaccessible() = 0;
  // Makes sure that the console user is logged in on the entity; true when he is.
  virtual bool Deverrouiller() = 0;
  // Whether the main window shows the lock button: EstDisponible.
  virtual bool EstVerrouillable();

  // Registers the object under its class T; a class registered already
  // raises as TDictionnaireObjetParClasse does. With actualisable, an object
  // that answers IActualisable is also subscribed to the refresh, in the
  // priority list (prioritaire) or the normal one. With tenirObjet the
  // entity frees it when it goes.
  template <class T>
  void EnregistrerObjet(T* objet, bool actualisable, bool prioritaire, bool tenirObjet) {
    EnregistrerObjet_(ClasseDe<T>(), objet, actualisable, prioritaire, tenirObjet);
  }
  // The object registered under the class T, or null.
  template <class T>
  T* GetObjet() const {
    return static_cast<T*>(FObjets.Get_(ClasseDe<T>(), true));
  }
  // The first registered object, in the order of registration, that
  // answers the interface I; none when no object does.
  template <class I>
  IPtr<I> ObjetInterface() const {
    for (TObject* objet : FOrdreObjets) {
      if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet)) {
        if (IPtr<I> resultat = Interroger<I>(static_cast<IInterface*>(interfacable))) return resultat;
      }
    }
    return nullptr;
  }

  // The pages; null until construction ends and once destruction begins.
  TCollectionAffichage* CollectionAffichage() const { return FCollectionAffichage.get(); }
  // The tab bar that shows the entity's pages, set and cleared by the main window.
  IMoteurAffichage* MoteurAffichage() const { return FMoteurAffichage; }
  void SetMoteurAffichage(IMoteurAffichage* moteur) { FMoteurAffichage = moteur; }
  // Whether the main window shows the entity.
  bool EstAffiche() const { return FMoteurAffichage != nullptr; }
  // Brings that page forward; nothing when the entity is not available or
  // already has a current page, or when no page has that identifier. A page
  // that cannot be selected gives way to the first one that can (none:
  // nothing). A locked entity's page is only made current, without login;
  // otherwise the tab bar selects it.
  void AfficherPage(const QString& idPage);

  // Starts or stops the refresh service; a change restarts its period.
  void ActiverActualisation(bool actif);
  // Adds the object once to the priority or the normal list, or removes it.
  void AbonnerActualisation(IActualisable* objet, bool prioritaire);
  void DesabonnerActualisation(IActualisable* objet, bool prioritaire);
  // Queues a refresh job on the main-loop list: tous refreshes the priority
  // list before the normal one, else the normal list only; delai (ms, 0:
  // none) holds it back; it comes again every delai until the tick jusqua
  // (0: once).
  void ForcerActualisation(bool tous, TypeInstantCompteur jusqua, int32_t delai);

  const QString& Nom() const { return FNom; }
  const QString& Descriptif() const { return FDescriptif; }
  const QString& IdentifiantUnique() const { return FIdentifiantUnique; }
  bool EstMembreAdministrateurs() const { return FEstMembreAdministrateurs; }
  bool Local() const { return FLocal; }
  bool Verrouille() const { return FVerrouille; }
  const QString& NomIcone() const { return FNomIcone; }
  const QString& NomIcone64() const { return FNomIcone64; }
  IInformationApplication* InformationApplication() const { return FInformationApplication.get(); }
  IGestionTraitementDiffere* GestionTraitementDiffere() const;
  IVerrouillageAdministrationAuthentification* VerrouillageAdmin() const;
  TServiceOrvaneActualisation* ServiceActualisation() const { return FServiceActualisation.get(); }
  // The multicasts of IAbonneDemandeActionSurEntiteAdministrable and of
  // IAbonneAvantDestructionEntiteAdministrable.
  IInvocateurMultiple* AbonnesDemandeAction() const { return FAbonnesDemandeAction.get(); }
  IInvocateurMultiple* AbonnesAvantDestruction() const { return FAbonnesAvantDestruction.get(); }
  TypeInstantCompteur Maintenant() const { return FSource(); }

 protected:
  // Frees the pages (taking them off the tab bar that shows them), tells
  // AvantDestruction, stops and releases the refresh service, then frees
  // the registered objects. A subclass that must act before calls it
  // after its own work.
  void BeforeDestruction() override;

  QString FNom;
  QString FDescriptif;
  QString FIdentifiantUnique;
  bool FEstMembreAdministrateurs = false;
  bool FLocal = false;
  IPtr<IInformationApplication> FInformationApplication;
  bool FVerrouille = false;

 private:
  void EnregistrerObjet_(TClass classe, TObject* objet, bool actualisable, bool prioritaire, bool tenirObjet);
  void Demanteler();

  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  QString FNomIcone;
  QString FNomIcone64;
  TDictionnaireObjetParClasse FObjets;
  // The registered objects in the order of their registration.
  std::vector<TObject*> FOrdreObjets;
  std::unique_ptr<TCollectionAffichage> FCollectionAffichage;
  IMoteurAffichage* FMoteurAffichage = nullptr;
  // Counted: the main-loop services release theirs when the application ends.
  IPtr<TServiceOrvaneActualisation> FServiceActualisation;
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillageAdmin;
  IPtr<IInvocateurMultiple> FAbonnesDemandeAction;
  IPtr<IInvocateurMultiple> FAbonnesAvantDestruction;
  TSourceCompteur FSource;
  bool FDemantelee = false;
};

// A deferred job bound to an entity, which it holds without owning: it
// subscribes to the entity's destruction and forgets it then. Executer
// answers whether the entity is still known; subclasses call it first and
// work only when it answers true.
class TTraitementDiffereAbonneEntiteAdministrable : public TTraitementDiffere {
 public:
  explicit TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* entite,
                                                       const QString& identifiant = QString());
  ~TTraitementDiffereAbonneEntiteAdministrable() override;

  bool Executer() override { return FEntite != nullptr; }
  TEntiteAdministrable* Entite() const { return FEntite; }

 private:
  class TAbonne;
  friend class TAbonne;
  void Oublier();

  TEntiteAdministrable* FEntite;
  // The subscriber to the entity's destruction, which points back here.
  IPtr<IInterface> FAbonne;
};

// The refresh job of an entity (ForcerActualisation).
class TTraitementDiffereForcerActualisation : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDiffereForcerActualisation(TEntiteAdministrable* entite, bool tous, TypeInstantCompteur jusqua,
                                        int32_t delai);

  // Abandoned when the application is terminated, the entity gone or its
  // refresh service inactive; waiting until the deadline; ready after.
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override;
  // The refresh, then, before jusqua, the same job queued again. True.
  bool Executer() override;

 private:
  bool FTous;
  TypeInstantCompteur FEcheance;
  TypeInstantCompteur FJusqua;
  int32_t FDelai;
};

// The display-refresh object of an entity: while the entity is shown, its
// pages recompute their flags and texts, and on a change the tab bar
// rebuilds its tabs. Registered on the entity (normal list, owned by it).
class TGestionActualisationMoteurAffichage : public TObjetInterfacable, public IActualisable {
 public:
  explicit TGestionActualisationMoteurAffichage(TEntiteAdministrable* entite);
  void Actualiser() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TEntiteAdministrable* FEntite;
};

// The entity of the list of remote servers: the entry that adds a remote
// server and lists them. It is always available and connected, a server of
// this machine for the console, and shows no lock button; unlocking it
// unlocks the console lock, with no login.
class TEntiteAdministrableListeServeursADistance : public TEntiteAdministrable {
 public:
  // The identity comes from the interface registry.
  TEntiteAdministrableListeServeursADistance(IVerrouillageAdministrationAuthentification* verrouillage,
                                             IGestionTraitementDiffere* traitements, const QString& nom,
                                             const QString& titrePage, const QString& imageAjout,
                                             const QString& imageServeur, IListeServeursAdministresADistance* liste,
                                             uint16_t portParDefaut, const QString& titreListe,
                                             const QString& libelleNouvelleLigne);
  ~TEntiteAdministrableListeServeursADistance() override;

  void Verrouiller(bool verrouille) override { FVerrouille = verrouille; }
  bool EstConnecte() override { return true; }
  uint8_t GenreEntite() override { return geaListeServeursADistance; }
  // "<the identity's text> - Administration à distance".
  QString Libelle() override;
  bool EstDisponible() override { return true; }
  QString TexteInaccessible() override { return QString(); }
  // Unlocks the console lock; true whatever happens there.
  bool Deverrouiller() override;
  bool EstVerrouillable() override { return false; }
  // One page, "LISTESERVEURSADISTANCE", captioned with the page caption
  // (empty: "Liste des serveurs"), its factory from the installed maker;
  // none made current.
  TCollectionAffichage* CreerCollectionAffichage() override;

  const QString& TitrePage() const { return FTitrePage; }
  const QString& ImageAjout() const { return NomIcone(); }
  const QString& ImageServeur() const { return NomIcone64(); }
  uint16_t PortParDefaut() const { return FPortParDefaut; }
  const QString& TitreListe() const { return FTitreListe; }
  const QString& LibelleNouvelleLigne() const { return FLibelleNouvelleLigne; }
  IListeServeursAdministresADistance* Liste() const;
  IVerrouillageAdministrationAuthentification* Verrouillage() const { return VerrouillageAdmin(); }

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  QString FTitrePage;
  uint16_t FPortParDefaut;
  QString FTitreListe;
  QString FLibelleNouvelleLigne;
};

class IInstanciateurFrameAS;

// The maker of the remote servers page's factory, which the screens install
// (console/ecrans); none: the page shows only its caption. Gives back the
// previous one.
using TCreationInstanciateurPageListeServeursADistance =
    std::function<IPtr<IInstanciateurFrameAS>(TEntiteAdministrableListeServeursADistance* entite)>;
TCreationInstanciateurPageListeServeursADistance InstallerCreationInstanciateurPageListeServeursADistance(
    TCreationInstanciateurPageListeServeursADistance creation);

}  // namespace orvane
