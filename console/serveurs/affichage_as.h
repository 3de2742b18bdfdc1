// The pages of an administrable entity: the page factory
// (IInstanciateurFrameAS, base TInstanciateurFrameAS), the page
// (TAffichageAS, whose activation asks the entity's login when the check
// flag is set) and the page shown as a tab (TOngletAS, with its
// sub-collection and the name of its icon strip).
//
//   TCollectionAffichage* pages = new TCollectionAffichage(nullptr);
//   TOngletAS* p = CreerObjetAffichage<TOngletAS>(*pages, u"UTILISATEURSCONNECTES"_qs, this);
//   p->SetLibelle(SUtilisateursConnectes());
//   p->ChargerImages(u"ConsoleUtilisateurConnecte"_qs);
//   p->SetInstanciateur(Creer<TInstanciateurUtilisateursConnectesAS>(this));
//
// Frames are widgets: CreerFrame takes and gives widget pointers that this
// layer only passes along. Main thread only.
#pragma once

#include "application/skin/objet_affichage.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <QString>

class QWidget;

namespace orvane {

class TEntiteAdministrable;

// The page factory of an administrable entity.
class IInstanciateurFrameAS : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurFrameAS, IInterface, "{E5BA6A0D-FAAA-4ACC-86B6-2A635DC0B12F}")
  // A new frame of the page, owned by proprietaire and bound to the
  // factory's entity. The caller parents it and frees it when another page
  // or entity is shown.
  virtual QWidget* CreerFrame(QWidget* proprietaire) = 0;
};

// The base of page factories. Holds its entity without owning or counting
// it: the entity outlives its pages.
class TInstanciateurFrameAS : public TObjetInterfacable, public IInstanciateurFrameAS {
 public:
  explicit TInstanciateurFrameAS(TEntiteAdministrable* entite);

  QWidget* CreerFrame(QWidget* proprietaire) override = 0;
  TEntiteAdministrable* Entite() const { return FEntite; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // The entity as the class that the page needs; an entity of another class
  // raises EInvalidCast "Transtypage de classe incorrect".
  template <class T>
  T* EntiteEn() const {
    T* entite = dynamic_cast<T*>(FEntite);
    if (!entite) throw EInvalidCast(STranstypageIncorrect);
    return entite;
  }

  TEntiteAdministrable* FEntite;
};

// A page of an administrable entity. Without a factory it shows only its
// caption.
class TAffichageAS : public TObjetAffichage {
 public:
  // Joins the collection (see TObjetAffichage) and installs the
  // can-activate handler: allowed at once without the check flag, else
  // what the entity's Deverrouiller answers.
  TAffichageAS(TCollectionAffichage* collection, const QString& identifiant, TEntiteAdministrable* entite);

  IInstanciateurFrameAS* Instanciateur() const { return FInstanciateur.get(); }
  void SetInstanciateur(IInstanciateurFrameAS* instanciateur) { FInstanciateur = instanciateur; }
  TEntiteAdministrable* Entite() const { return FEntite; }

 protected:
  IPtr<IInstanciateurFrameAS> FInstanciateur;
  TEntiteAdministrable* FEntite;
};

// The number of states in a tab's icon strip: enabled, disabled, selected.
inline constexpr int32_t kNombreEtatsImagesOnglet = 3;

// A page shown as a tab: it has a sub-collection (sharing the tab's
// dictionaries) and three state pictures, cut by the tab bar from one
// horizontal strip of three equal parts whose resource name the page keeps.
class TOngletAS : public TAffichageAS {
 public:
  TOngletAS(TCollectionAffichage* collection, const QString& identifiant, TEntiteAdministrable* entite);

  // The strip of the three state pictures; an empty name: no pictures.
  void ChargerImages(const QString& nomRessource) { FNomImages = nomRessource; }
  const QString& NomImages() const { return FNomImages; }
  bool AvecImages() const { return !FNomImages.isEmpty(); }

 private:
  QString FNomImages;
};

}  // namespace orvane
