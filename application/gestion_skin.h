// The skin manager: the colour sets and the skin data that every skinned
// form, frame and control takes when it is created. It keeps the lists of
// selectable colour sets (the predefined ones and the window ones, sorted by
// name), numbered skin-data slots (0 and 1 exist from the start: slot 0
// "Citrouille", slot 1 "NEUTRE"), colour sets registered under a key (a key
// is a slot number: registering gives the set to that slot), and the
// current (default) colour set. The graphical application creates it over
// the program-wide multicast manager and registers it under IGestionSkin;
// forms find it there.
//
//   IPtr<IGestionSkin> skin = Creer<TGestionSkin>(bus->Gestionnaire());
//   skin->SetJeuCouleursDeCle(0, jeuProduit);
//   const TJeuxCouleurs jeu = skin->GetSkinData(1)->JeuCouleurs;
//
// Widget-free: the skinned containers take the skin data through
// ISkinnable. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace orvane {

class TGestionnaireInvocateursMultiples;

// A colour as #RRGGBB.
using TypeCouleur = uint32_t;

// A colour set: four shades, lightest first, and its name.
struct TJeuxCouleurs {
  TypeCouleur CouleurClaire = 0;
  TypeCouleur CouleurMoyen = 0;
  TypeCouleur CouleurFoncee = 0;
  TypeCouleur CouleurSombre = 0;
  QString Nom;
  bool operator==(const TJeuxCouleurs&) const = default;
};

// The predefined colour sets, in their order (GRIS, NEUTRE, the fourteen
// named ones, the product's).
const std::vector<TJeuxCouleurs>& JeuxCouleursPredefinis();
// The predefined set of that name (case ignored); NEUTRE when none.
TJeuxCouleurs JeuCouleursPredefini(const QString& nom);
// The window colour sets.
const std::vector<TJeuxCouleurs>& JeuxCouleursFenetrePredefinis();

// The skin data of one slot: the colour set that a window and its skinned
// children share; controls read it when they paint.
class TOvSkinData {
 public:
  TJeuxCouleurs JeuCouleurs;
  TJeuxCouleurs JeuCouleursInitial;
  void SetJeuCouleurs(const TJeuxCouleurs& jeu) { JeuCouleurs = jeu; }
};

// A container that takes skin data (and spreads it to its children).
class ISkinnable : public virtual IInterface {
 public:
  OV_INTERFACE(ISkinnable, IInterface, "{ADFAF31E-B697-40A4-917B-A68180A263C9}")
  virtual TOvSkinData* GetOvSkinData() = 0;
  virtual void SetOvSkinData(TOvSkinData* skinData) = 0;
};

class IGestionSkin : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionSkin, IInterface, "{963E875E-9014-4F46-8E76-BC030FBE1F9A}")
  // The skin data of the slot (owned by the manager); null past the slots.
  virtual TOvSkinData* GetSkinData(int32_t slot) = 0;
  // Gives the slot's skin data to the container.
  virtual void AppliquerSkin(ISkinnable* composant, int32_t slot) = 0;
  virtual TJeuxCouleurs GetJeuCouleursSkinData(int32_t slot) = 0;
  // The set stored under the key; raises EListError when absent.
  virtual TJeuxCouleurs GetJeuCouleursDeCle(int32_t cle) = 0;
  // Stores the set under the key and gives it to the skin data of slot cle.
  virtual void SetJeuCouleursDeCle(int32_t cle, const TJeuxCouleurs& jeu) = 0;
  virtual int32_t NombreJeuxCouleurs() = 0;
  // Empty past the count.
  virtual QString NomJeuCouleurs(int32_t position) = 0;
  virtual bool TrouverJeuCouleurs(const QString& nom, TJeuxCouleurs& jeu) = 0;
  // NEUTRE past the count.
  virtual TJeuxCouleurs GetJeuCouleurs(int32_t position) = 0;
  virtual int32_t NombreJeuxCouleursFenetre() = 0;
  virtual QString NomJeuCouleursFenetre(int32_t position) = 0;
  virtual bool TrouverJeuCouleursFenetre(const QString& nom, TJeuxCouleurs& jeu) = 0;
  // The window set "Bleu" past the count.
  virtual TJeuxCouleurs GetJeuCouleursFenetre(int32_t position) = 0;
  // The default colour set (empty until set).
  virtual TJeuxCouleurs GetJeuCouleursCourant() = 0;
  virtual void SetJeuCouleursCourant(const TJeuxCouleurs& jeu) = 0;
};

class TGestionSkin : public TObjetInterfacable, public IGestionSkin {
 public:
  // Frees itself at its last release; the manager, when given, must outlive it.
  explicit TGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire);
  ~TGestionSkin() override;
  TGestionnaireInvocateursMultiples* Gestionnaire() const { return FGestionnaire; }

  TOvSkinData* GetSkinData(int32_t slot) override;
  void AppliquerSkin(ISkinnable* composant, int32_t slot) override;
  TJeuxCouleurs GetJeuCouleursSkinData(int32_t slot) override;
  TJeuxCouleurs GetJeuCouleursDeCle(int32_t cle) override;
  void SetJeuCouleursDeCle(int32_t cle, const TJeuxCouleurs& jeu) override;
  int32_t NombreJeuxCouleurs() override { return static_cast<int32_t>(FJeuxCouleurs.size()); }
  QString NomJeuCouleurs(int32_t position) override;
  bool TrouverJeuCouleurs(const QString& nom, TJeuxCouleurs& jeu) override;
  TJeuxCouleurs GetJeuCouleurs(int32_t position) override;
  int32_t NombreJeuxCouleursFenetre() override { return static_cast<int32_t>(FJeuxCouleursFenetre.size()); }
  QString NomJeuCouleursFenetre(int32_t position) override;
  bool TrouverJeuCouleursFenetre(const QString& nom, TJeuxCouleurs& jeu) override;
  TJeuxCouleurs GetJeuCouleursFenetre(int32_t position) override;
  TJeuxCouleurs GetJeuCouleursCourant() override { return FJeuCouleursCourant; }
  void SetJeuCouleursCourant(const TJeuxCouleurs& jeu) override { FJeuCouleursCourant = jeu; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionnaireInvocateursMultiples* FGestionnaire;
  TJeuxCouleurs FJeuCouleursCourant;
  std::vector<std::unique_ptr<TOvSkinData>> FSkinDatas;
  std::vector<TJeuxCouleurs> FJeuxCouleurs;
  std::vector<TJeuxCouleurs> FJeuxCouleursFenetre;
  std::map<int32_t, TJeuxCouleurs> FJeuxParCle;
};

}  // namespace orvane
