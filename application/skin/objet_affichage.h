// The display engine's model: display objects (TObjetAffichage: a page or a
// tab, with an identifier, texts, visible and active flags and an optional
// collection of sub-pages), the collection of one level (TCollectionAffichage,
// which owns its objects and knows the current one) and the selection of an
// object (SelectionnerObjetAffichage), which asks the objects concerned
// whether they may be activated before it moves the current objects.
//
//   TCollectionAffichage pages(nullptr);
//   auto* p = CreerObjetAffichage<TObjetAffichage>(pages, u"JOURNAL"_qs);   // null: identifier taken
//   p->OnDemandeChangement = [](TObjetAffichage*, bool parUtilisateur, bool& accepter) { accepter = !parUtilisateur; };
//   SelectionnerObjetAffichage(p, false, true);   // asked for by the user
//
// A tab bar shows a collection through IMoteurAffichage. The icon and the
// menu picture of an object belong to the drawing toolkit (ui/drawing) and
// are opaque here. Widget-free; main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "application/skin/gestion_skin_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

class TCollectionAffichage;
class TDictionnaireExtensions;
class TDictionnaireObjetParClasseEx;
// A picture of the drawing toolkit, opaque here.
class TGraphic;
// An icon-font glyph descriptor of the drawing toolkit, opaque here.
struct TypeInfoChar;

// What Update reports.
enum TypeChangementUpdateCollectionAffichage : uint8_t {
  // The visible or active flag of some object changed.
  CUCA_Structure = 1,
  // A caption, short caption or hint changed.
  CUCA_Libelles = 2,
};
Q_DECLARE_FLAGS(TypeChangementsUpdateCollectionAffichage, TypeChangementUpdateCollectionAffichage)

// The icon of a display object's tab: a glyph of the icon font (the
// drawing toolkit makes them, CreerIconeAffichage).
class IIconeAffichage : public virtual IInterface {
 public:
  OV_INTERFACE(IIconeAffichage, IInterface, "{58909869-196D-4FAC-B865-21864778EE19}")
  virtual const TypeInfoChar& Glyphe() const = 0;
};

// The flags that a refresh handler fills.
struct TypeMiseAJourObjetAffichage {
  bool Visible = true;
  bool Actif = true;
  // Counts as a change of flags even when they stay the same.
  bool ChangementForce = false;
};

// A page or a tab. Its collection owns it (it is created without counting
// its references, Creer<T>, and freed by the collection). Its sub-collection,
// when it has one, is its own.
class TObjetAffichage : public TObjetInterfacable {
 public:
  // Refresh handler: the context given to Update, the object, its flags.
  using TypeSurMiseAJour = std::function<void(TObject*, TObjetAffichage*, TypeMiseAJourObjetAffichage&)>;
  // The handlers below get whether a user's action (a click on a tab, a
  // menu entry, an address) asked for the change rather than the program.
  // After-activation handler: the object, by the user, whether it is the object asked for.
  using TypeSurActivation = std::function<void(TObjetAffichage*, bool, bool)>;
  // Can-activate handler: the object, by the user, the answer (true on entry).
  using TypeSurDemandeChangement = std::function<void(TObjetAffichage*, bool, bool&)>;
  // After-deactivation handler: the object, by the user.
  using TypeSurDesactivation = std::function<void(TObjetAffichage*, bool)>;

  // Visible and active; joins the collection when one is given (which
  // refuses an identifier that it already holds: the object then stays out,
  // Collection() null, and its creator frees it).
  TObjetAffichage(TCollectionAffichage* collection, const QString& identifiant);
  // Leaves its collection when it is freed by another hand than the collection's.
  ~TObjetAffichage() override;

  TCollectionAffichage* Collection() const { return FCollection; }
  const QString& Identifiant() const { return FIdentifiant; }
  const QString& Libelle() const { return FLibelle; }
  void SetLibelle(const QString& libelle) { FLibelle = libelle; }
  const QString& LibelleCourt() const { return FLibelleCourt; }
  void SetLibelleCourt(const QString& libelle) { FLibelleCourt = libelle; }
  const QString& Hint() const { return FHint; }
  void SetHint(const QString& hint) { FHint = hint; }
  QStringList& Donnees() { return FDonnees; }
  // The icon of its tab; null: a text tab.
  IIconeAffichage* Icone() const { return FIcone.get(); }
  void SetIcone(IIconeAffichage* icone) { FIcone = icone; }
  bool Visible() const { return FVisible; }
  bool Actif() const { return FActif; }
  // TSetupObjetAffichage's.
  void SetVisible(bool visible);
  void SetActif(bool actif);

  // The sub-pages; null when the object has none.
  TCollectionAffichage* SousCollection() const { return FSousCollection.get(); }
  // Gives the object a sub-collection (owned) and returns it; an existing one stays.
  TCollectionAffichage* CreerSousCollection();
  TDictionnaireObjetParClasseEx* DictionnaireObjets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

  // The current object of its collection.
  bool EstCourant() const;
  // Active and visible, and so is every owning object up the tree.
  bool EstActifEtVisible() const;
  // Its position in its collection; -1 without collection.
  int32_t RangDansCollection() const;
  // The owning display object (its collection's owner); null at the top.
  TObjetAffichage* Proprietaire() const;
  // OnDesactivation, then the same on the current object of its sub-collection, down.
  void NotifierDesactivation(bool parUtilisateur);
  // The object to fall back on when this one can no longer be current: the
  // first other active and visible object of its level (sameLevel, or at the
  // top), else, going up, the owner's fall-back.
  TObjetAffichage* ObjetAffichageSuivant(bool memeNiveau) const;

  // The colours of its tab: current (red), under construction of its menu
  // (clBtnFace), and their secondary forms (clHighlight, black).
  virtual TColor CouleurOngletCourant() const { return 255; }
  virtual TColor CouleurOngletFond() const { return clBtnFace; }
  virtual TColor CouleurOngletCourantSecondaire() const { return clHighlight; }
  virtual TColor CouleurOngletFondSecondaire() const { return 0; }
  // The picture of its entry in menus; it keeps it. None here.
  virtual TGraphic* Bitmap() const { return nullptr; }

  TypeSurMiseAJour OnMiseAJour;
  TypeSurActivation OnActivation;
  TypeSurDemandeChangement OnDemandeChangement;
  TypeSurDesactivation OnDesactivation;

 private:
  friend class TCollectionAffichage;
  friend class TSetupObjetAffichage;
  TObjetAffichage* PremierAutreSelectionnable() const;

  TDictionnaireObjetParClasseEx* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  QStringList FDonnees;
  TCollectionAffichage* FCollection = nullptr;
  QString FIdentifiant;
  QString FLibelle;
  QString FLibelleCourt;
  IPtr<IIconeAffichage> FIcone;
  QString FHint;
  bool FVisible = true;
  bool FActif = true;
  std::unique_ptr<TCollectionAffichage> FSousCollection;
};

// Stores the visible and active flags of display objects: forced to true
// while the library option AffichagesToujoursVisibles is on.
class TSetupObjetAffichage {
 public:
  static void SetActif(TObjetAffichage* objet, bool actif);
  static void SetVisible(TObjetAffichage* objet, bool visible);
};

// A display object coloured by a colour set: its tab is current on the
// set's dark shade and its menu is built on its light shade.
class TGroupeDeTravail : public TObjetAffichage {
 public:
  TGroupeDeTravail(TCollectionAffichage* collection, const QString& identifiant, const TJeuxCouleurs& jeu)
      : TObjetAffichage(collection, identifiant), FJeuxCouleurs(jeu) {}

  // Data of the group; none here.
  virtual TObject* GetDonneeGroupe() { return nullptr; }
  // A copy of its colour set.
  virtual TJeuxCouleurs GetJeuxCouleurs() { return FJeuxCouleurs; }
  TColor CouleurOngletCourant() const override { return FJeuxCouleurs.CouleurFoncee; }
  TColor CouleurOngletFond() const override { return FJeuxCouleurs.CouleurClaire; }
  TColor CouleurOngletCourantSecondaire() const override { return FJeuxCouleurs.CouleurFoncee; }
  TColor CouleurOngletFondSecondaire() const override { return FJeuxCouleurs.CouleurClaire; }

 protected:
  TJeuxCouleurs FJeuxCouleurs;
};

// The display objects of one level, in order, with the current one. Owns
// its objects and, unless it was given shared ones, its two dictionaries.
class TCollectionAffichage : public TObject {
 public:
  // Empty, no current object; owner: the display object whose sub-pages
  // these are, null at the top.
  explicit TCollectionAffichage(TObjetAffichage* owner);
  // Frees its own dictionaries, then its objects.
  ~TCollectionAffichage() override;

  // Shared dictionaries that the collection will not free (its own, when it
  // owned them, are freed first); the objects already held take them too.
  void AffecterDictionnaires(TDictionnaireObjetParClasseEx* objets, TDictionnaireExtensions* extensions);
  // Appends the object, makes this its collection and hands it the
  // dictionaries; -1, and nothing changed, when an object of the same
  // identifier (normalised, case-insensitive) is held already.
  int32_t Ajouter(TObjetAffichage* objet);

  TObjetAffichage* GetItemFromIndex(int32_t position) const;
  // Null when absent.
  TObjetAffichage* GetItemFromID(const QString& identifiant) const;
  int32_t IndexOf(const TObjetAffichage* objet) const;
  int32_t Nombre() const { return static_cast<int32_t>(FList.size()); }
  int32_t NombreVisibles() const;

  // Asks each object's refresh handler for its flags (without handler: it
  // becomes visible and keeps its active flag), recurses into the non-empty
  // sub-collections of visible and active objects (an object whose
  // sub-collection shows nothing becomes invisible), stores the flags and
  // answers the changes. When flags changed and the current object is no
  // longer visible and active, its fall-back becomes current (none: it stays).
  TypeChangementsUpdateCollectionAffichage Update(TObject* contexte);

  TObjetAffichage* Owner() const { return FOwner; }
  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // A plain store.
  void SetObjetAffichageCourant(TObjetAffichage* objet) { FObjetAffichageCourant = objet; }
  TDictionnaireObjetParClasseEx* DictionnaireObjets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

 private:
  friend class TObjetAffichage;
  void LibererDictionnaires();
  void Retirer(TObjetAffichage* objet);

  TDictionnaireObjetParClasseEx* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  bool FProprietaireDictionnaires = false;
  TObjetAffichage* FObjetAffichageCourant = nullptr;
  std::vector<TObjetAffichage*> FList;
  TObjetAffichage* FOwner;
};

// Creates an object of class T (constructor: collection, identifier, then
// the other arguments) in the collection; null, the object freed, when the
// collection refused its identifier.
template <class T, class... Args>
T* CreerObjetAffichage(TCollectionAffichage& collection, const QString& identifiant, Args&&... arguments) {
  T* objet = Creer<T>(&collection, identifiant, std::forward<Args>(arguments)...);
  if (objet->Collection() == &collection) return objet;
  objet->Free();
  return nullptr;
}

// Makes the object current: the chain is the current objects below it
// (deepest first), the object, then, with owners, its owners up to the top.
// Each can-activate handler is asked, from the top of the chain down (not
// while ForcerChangementsAffichage is set); the first refusal changes
// nothing and answers false. Then, in the same order, each level's previous
// current object is told its deactivation, the object is made current and
// its after-activation handler runs. True. parUtilisateur: a user's action
// asks for it (the handlers get it).
bool SelectionnerObjetAffichage(TObjetAffichage* objet, bool avecProprietaires, bool parUtilisateur);

// The program-wide flag that forces display changes: while it is set,
// SelectionnerObjetAffichage asks no can-activate handler.
bool ForcerChangementsAffichage();
void SetForcerChangementsAffichage(bool forcer);

// The normalised form under which identifiers compare (NFC, upper case in
// the user's locale).
QString IdentifiantAffichageNormalise(const QString& identifiant);

// A tab bar that shows a collection, as the objects that it shows see it.
class IMoteurAffichage {
 public:
  virtual ~IMoteurAffichage() = default;
  // The collection shown; null when none.
  virtual TCollectionAffichage* CollectionAffichee() const = 0;
  // Selects a page by its address (the identifiers of each level joined by
  // "."); a page already current is selected again only when forced. True
  // when a page was selected.
  virtual bool SelectionnerObjetParAdresse(const QString& adresse, bool forcer) = 0;
  // Re-creates, re-orders or removes the tabs to match the collection
  // (garderOnglets false), then re-selects the current object's tab.
  virtual void Actualiser(bool garderOnglets) = 0;
  // Takes that collection off the bar when the bar shows it (its owner is going).
  virtual void OublierCollection(TCollectionAffichage* collection) = 0;
};

}  // namespace orvane

Q_DECLARE_OPERATORS_FOR_FLAGS(orvane::TypeChangementsUpdateCollectionAffichage)
