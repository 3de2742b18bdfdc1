/*
 * Keeps a tree of display objects: each collection owns the objects of one level, and an object
 * may own a sub-collection below it. Refreshing goes down that tree, takes flags from the handlers
 * and carries changes back up, so that a parent can be hidden when nothing below it shows.
 * Selecting builds one chain through the tree, asks for consent along all of it, and only then
 * moves the current objects. Objects and collections point at each other, so both destructors must
 * undo the link before memory goes.
 */
#include "application/skin/objet_affichage.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QLocale>

#include <algorithm>

namespace orvane {

namespace {

bool GForcerChangementsAffichage = false;

// Asked again at each call, so a change of the option counts at the next store of a flag; flags
// already stored stay as they are.
bool ToujoursVisibles() { return OptionsLibrairies().AffichagesToujoursVisibles; }

}  // namespace

// Normalising first makes an accented letter equal to the same letter typed with a combining
// accent; upper-casing then makes "journal" and "JOURNAL" the same identifier.
QString IdentifiantAffichageNormalise(const QString& identifiant) {
  return QLocale().toUpper(identifiant.normalized(QString::NormalizationForm_C));
}

bool ForcerChangementsAffichage() { return GForcerChangementsAffichage; }

void SetForcerChangementsAffichage(bool forcer) { GForcerChangementsAffichage = forcer; }

TObjetAffichage::TObjetAffichage(TCollectionAffichage* collection, const QString& identifiant)
    : TObjetInterfacable(false), FIdentifiant(identifiant) {
  // The result is not checked here: after a refusal FCollection stays null, which is how
  // CreerObjetAffichage detects it.
  if (collection) collection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() {
  // FCollection is already null when the collection itself is freeing the object, so its list is
  // not touched then.
  if (FCollection) FCollection->Retirer(this);
}

// With the option on, SetActif(objet, false) stores true.
void TSetupObjetAffichage::SetActif(TObjetAffichage* objet, bool actif) { objet->FActif = actif || ToujoursVisibles(); }

void TSetupObjetAffichage::SetVisible(TObjetAffichage* objet, bool visible) {
  objet->FVisible = visible || ToujoursVisibles();
}

void TObjetAffichage::SetVisible(bool visible) { TSetupObjetAffichage::SetVisible(this, visible); }

void TObjetAffichage::SetActif(bool actif) { TSetupObjetAffichage::SetActif(this, actif); }

TCollectionAffichage* TObjetAffichage::CreerSousCollection() {
  if (!FSousCollection) {
    FSousCollection = std::make_unique<TCollectionAffichage>(this);
    // The sub-collection starts with dictionaries of its own; they are replaced by this object's,
    // which it shares without owning them.
    if (FDictionnaireObjets || FExtensions) FSousCollection->AffecterDictionnaires(FDictionnaireObjets, FExtensions);
  }
  return FSousCollection.get();
}

bool TObjetAffichage::EstCourant() const { return FCollection && FCollection->ObjetAffichageCourant() == this; }

bool TObjetAffichage::EstActifEtVisible() const {
  for (const TObjetAffichage* o = this; o; o = o->Proprietaire()) {
    if (!o->FActif || !o->FVisible) return false;
  }
  return true;
}

int32_t TObjetAffichage::RangDansCollection() const { return FCollection ? FCollection->IndexOf(this) : -1; }

TObjetAffichage* TObjetAffichage::Proprietaire() const { return FCollection ? FCollection->Owner() : nullptr; }

// Goes from this object downwards, following only the current object of each level; siblings that
// are not current hear nothing.
void TObjetAffichage::NotifierDesactivation(bool parUtilisateur) {
  if (OnDesactivation) OnDesactivation(this, parUtilisateur);
  if (FSousCollection) {
    if (TObjetAffichage* courant = FSousCollection->ObjetAffichageCourant())
      courant->NotifierDesactivation(parUtilisateur);
  }
}

TObjetAffichage* TObjetAffichage::PremierAutreSelectionnable() const {
  if (!FCollection) return nullptr;
  for (int32_t i = 0; i < FCollection->Nombre(); ++i) {
    TObjetAffichage* o = FCollection->GetItemFromIndex(i);
    if (o != this && o->FActif && o->FVisible) return o;
  }
  return nullptr;
}

TObjetAffichage* TObjetAffichage::ObjetAffichageSuivant(bool memeNiveau) const {
  TObjetAffichage* proprietaire = Proprietaire();
  // At the top there is no owner to turn to, so the search stays on this level whatever memeNiveau
  // says.
  if (!proprietaire || memeNiveau) return PremierAutreSelectionnable();
  // A sibling under a hidden or inactive owner could not be shown, so this level is skipped and
  // the owner looks among its own siblings.
  if (proprietaire->EstActifEtVisible()) {
    if (TObjetAffichage* o = PremierAutreSelectionnable()) return o;
  }
  return proprietaire->ObjetAffichageSuivant(false);
}

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* owner)
    : FDictionnaireObjets(new TDictionnaireObjetParClasseEx(true)),
      FExtensions(new TDictionnaireExtensions()),
      FProprietaireDictionnaires(true),
      FOwner(owner) {}

TCollectionAffichage::~TCollectionAffichage() {
  LibererDictionnaires();
  FObjetAffichageCourant = nullptr;
  // The list is emptied before the objects are freed, and each object's link is cut before its
  // Free, so that its destructor does not call Retirer on a collection being destroyed.
  std::vector<TObjetAffichage*> objets = std::move(FList);
  FList.clear();
  for (TObjetAffichage* o : objets) {
    o->FCollection = nullptr;
    o->Free();
  }
}

void TCollectionAffichage::Retirer(TObjetAffichage* objet) {
  // Prevents a pointer to a freed object from staying current; no replacement is chosen here.
  if (FObjetAffichageCourant == objet) FObjetAffichageCourant = nullptr;
  FList.erase(std::remove(FList.begin(), FList.end(), objet), FList.end());
}

void TCollectionAffichage::LibererDictionnaires() {
  if (FProprietaireDictionnaires) {
    delete FDictionnaireObjets;
    if (FExtensions) FExtensions->Vider();
    delete FExtensions;
  }
  // Resetting the pointers and the ownership flag makes a second call harmless and lets
  // AffecterDictionnaires install dictionaries that will not be deleted here.
  FDictionnaireObjets = nullptr;
  FExtensions = nullptr;
  FProprietaireDictionnaires = false;
}

void TCollectionAffichage::AffecterDictionnaires(TDictionnaireObjetParClasseEx* objets,
                                                 TDictionnaireExtensions* extensions) {
  LibererDictionnaires();
  FDictionnaireObjets = objets;
  FExtensions = extensions;
  for (TObjetAffichage* o : FList) {
    o->FDictionnaireObjets = objets;
    o->FExtensions = extensions;
  }
}

int32_t TCollectionAffichage::Ajouter(TObjetAffichage* objet) {
  // Runs before any change, so a refused object keeps its links as they were. Otherwise the new
  // position is returned: 0 for the first object.
  if (!objet || GetItemFromID(objet->Identifiant())) return -1;
  FList.push_back(objet);
  objet->FCollection = this;
  objet->FDictionnaireObjets = FDictionnaireObjets;
  objet->FExtensions = FExtensions;
  return Nombre() - 1;
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int32_t position) const {
  if (position < 0 || position >= Nombre()) return nullptr;
  return FList[static_cast<size_t>(position)];
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(const QString& identifiant) const {
  const QString cle = IdentifiantAffichageNormalise(identifiant);
  for (TObjetAffichage* o : FList) {
    if (IdentifiantAffichageNormalise(o->Identifiant()) == cle) return o;
  }
  return nullptr;
}

int32_t TCollectionAffichage::IndexOf(const TObjetAffichage* objet) const {
  const auto it = std::find(FList.begin(), FList.end(), objet);
  return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

int32_t TCollectionAffichage::NombreVisibles() const {
  return static_cast<int32_t>(
      std::count_if(FList.begin(), FList.end(), [](const TObjetAffichage* o) { return o->Visible(); }));
}

TypeChangementsUpdateCollectionAffichage TCollectionAffichage::Update(TObject* contexte) {
  TypeChangementsUpdateCollectionAffichage changements;
  for (TObjetAffichage* o : FList) {
    // Copies taken before the handler runs, because it receives the object itself and can change
    // its texts directly.
    const bool visibleAvant = o->FVisible;
    const bool actifAvant = o->FActif;
    const QString libelle = o->FLibelle;
    const QString libelleCourt = o->FLibelleCourt;
    const QString hint = o->FHint;
    // Visible starts at true, not at the stored flag: an object hidden earlier because its
    // sub-pages were all hidden gets a new chance at each refresh. Actif starts from its stored
    // value.
    TypeMiseAJourObjetAffichage etat{true, actifAvant, false};
    if (o->OnMiseAJour) o->OnMiseAJour(contexte, o, etat);
    if (ToujoursVisibles()) etat.Visible = etat.Actif = true;
    if (o->FLibelle != libelle || o->FLibelleCourt != libelleCourt || o->FHint != hint) changements |= CUCA_Libelles;
    TCollectionAffichage* sous = o->FSousCollection.get();
    if (sous && sous->Nombre() > 0 && etat.Visible && etat.Actif) {
      changements |= sous->Update(contexte);
      // Counted after the recursion, once the sub-pages have their new flags. With three sub-pages
      // all hidden by their handlers the count is 0, and the parent is hidden too.
      etat.Visible = sous->NombreVisibles() > 0;
    }
    if (etat.Visible != visibleAvant || etat.Actif != actifAvant || etat.ChangementForce) {
      changements |= CUCA_Structure;
      TSetupObjetAffichage::SetVisible(o, etat.Visible);
      TSetupObjetAffichage::SetActif(o, etat.Actif);
    }
  }
  if ((changements & CUCA_Structure) && FObjetAffichageCourant &&
      !(FObjetAffichageCourant->Visible() && FObjetAffichageCourant->Actif())) {
    // Only this level is searched. The replacement is stored directly, so no activation or
    // deactivation handler runs.
    if (TObjetAffichage* suivant = FObjetAffichageCourant->ObjetAffichageSuivant(true)) {
      FObjetAffichageCourant = suivant;
    }
  }
  return changements;
}

bool SelectionnerObjetAffichage(TObjetAffichage* objet, bool avecProprietaires, bool parUtilisateur) {
  if (!objet) return false;
  // From the deepest current object below to the top.
  std::vector<TObjetAffichage*> chaine;
  // Stops at the first level without a current object. Inserting at the front keeps the deepest
  // object first.
  for (TObjetAffichage* o = objet; o->SousCollection();) {
    TObjetAffichage* courant = o->SousCollection()->ObjetAffichageCourant();
    if (!courant) break;
    chaine.insert(chaine.begin(), courant);
    o = courant;
  }
  chaine.push_back(objet);
  if (avecProprietaires) {
    for (TObjetAffichage* o = objet->Proprietaire(); o; o = o->Proprietaire()) chaine.push_back(o);
  }
  if (!ForcerChangementsAffichage()) {
    // Read backwards, the chain runs from the top down: for a page with an owner and a current
    // sub-page it holds sub-page, page, owner, and the owner is asked first. An object without a
    // handler counts as accepting.
    for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
      if (!(*it)->OnDemandeChangement) continue;
      bool accepter = true;
      (*it)->OnDemandeChangement(*it, parUtilisateur, accepter);
      if (!accepter) return false;
    }
  }
  // A separate pass, started only after every answer is in, so a refusal at the deepest level
  // leaves the upper levels untouched.
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    TObjetAffichage* o = *it;
    if (TCollectionAffichage* collection = o->Collection()) {
      // The previous object is told while it is still current. It may be the same object:
      // selecting the current page again notifies its deactivation, then its activation.
      if (TObjetAffichage* precedent = collection->ObjetAffichageCourant())
        precedent->NotifierDesactivation(parUtilisateur);
      collection->SetObjetAffichageCourant(o);
    }
    // The last argument is true only for the object asked for, so a handler can tell it from the
    // owners and sub-pages activated along with it.
    if (o->OnActivation) o->OnActivation(o, parUtilisateur, o == objet);
  }
  return true;
}

}  // namespace orvane
