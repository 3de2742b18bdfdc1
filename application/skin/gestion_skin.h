// The skin manager: the theme, the colour sets and the skin data that every
// skinned form, frame and control takes when it is created. Created once by
// the graphical application (over the program-wide multicast manager; the
// configuration mode without one) and registered under IGestionSkin, where
// forms find it. At construction it activates the theme that the library
// options choose (GestionThemesVCL: only with themeactif; a file, or the
// built-in dark or light description), keeps the lists of selectable colour
// sets (the fourteen named predefined ones and the six window ones, sorted
// by name in the user's locale), numbered skin-data slots (0 and 1 exist
// from the start: slot 0 "Citrouille", slot 1 "NEUTRE"), colour sets
// registered under a key (a key is a slot number: registering gives the set
// to that slot) and the current colour set.
//
//   IPtr<IGestionSkin> skin = Creer<TGestionSkin>(bus->Gestionnaire());
//   skin->SetJeuCouleursDeCle(0, jeuProduit);
//   skin->AppliquerSkin(fiche, 0);           // fiche: a skinnable widget
//
// Widget-free: skinnable containers implement ISkinnable (their holder is
// in the drawing toolkit). Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "application/skin/gestion_skin_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;

namespace orvane {

class TGestionnaireInvocateursMultiples;
class IInvocateurMultiple;

bool operator==(const TJeuxCouleurs& a, const TJeuxCouleurs& b);

using TOvJeuxCouleursArr = std::vector<TJeuxCouleurs>;
// Three of a set's shades, by name.
enum TypeEnumFlagCouleurs : uint8_t { fcClaire, fcMoyen, fcFoncee };

// The predefined colour sets, in their order (GRIS, NEUTRE, the fourteen
// named ones, the product's last), as a new array at each call.
TOvJeuxCouleursArr JeuxCouleursPredefinis();
// The predefined set of that name (case ignored); NEUTRE when none.
TJeuxCouleurs JeuCouleursPredefini(const QString& nom);
// The six window colour sets, in their order.
TOvJeuxCouleursArr JeuxCouleursFenetrePredefinis();

// Orders colour sets by name: the user's locale, case-sensitive.
struct TComparerJeuxCouleurs {
  int32_t Compare(const TJeuxCouleurs& a, const TJeuxCouleurs& b) const;
  bool operator()(const TJeuxCouleurs& a, const TJeuxCouleurs& b) const { return Compare(a, b) < 0; }
};

// The skin data of one slot: the colour set that a window and its skinned
// children share; controls read it when they paint (no notification).
class TOvSkinData {
 public:
  TOvSkinData();
  TJeuxCouleurs JeuCouleurs;
  TJeuxCouleurs JeuCouleursInitial;
  void SetJeuCouleurs(const TJeuxCouleurs& jeu) { JeuCouleurs = jeu; }
};

// Called when skin data is attached to a container.
using TEventInitSkinData = std::function<void(TOvSkinData* ovSkinData)>;

// A container that holds skin data and spreads it to the skinnable
// containers inside it. Widgets implement it without reference counting
// (their parent owns them); every implementer delegates to its holder.
class ISkinnable : public virtual IInterface {
 public:
  OV_INTERFACE(ISkinnable, IInterface, "{ADFAF31E-B697-40A4-917B-A68180A263C9}")
  virtual TOvSkinData* GetOvSkinData() = 0;
  virtual void SetOvSkinData(TOvSkinData* skinData) = 0;
  virtual bool IsInitialized() = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() = 0;
  virtual void SetOnInitialiseSkinData(const TEventInitSkinData& eventInitSkinData) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool useSkinFont) = 0;
  // true: nil to the container and its children; false: the field only.
  virtual void ResetSkinData(bool traiteControleFils) = 0;
};

class IGestionSkin : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionSkin, IInterface, "{963E875E-9014-4F46-8E76-BC030FBE1F9A}")
  // The skin data of the slot (owned by the manager); raises
  // EArgumentOutOfRangeException past the slots.
  virtual TOvSkinData* GetSkinData(int32_t slot) = 0;
  // Gives the slot's skin data to the component, which must be ISkinnable
  // (EIntfCastError otherwise).
  virtual void AppliquerSkin(QObject* composant, int32_t slot) = 0;
  virtual TJeuxCouleurs GetJeuCouleursSkinData(int32_t slot) = 0;
  // The set stored under the key; raises EListError when absent.
  virtual TJeuxCouleurs GetJeuCouleursDeCle(int32_t cle) = 0;
  // Stores the set under the key and gives it to the skin data of slot
  // cle; a key that is no slot raises EArgumentOutOfRangeException and
  // stores nothing.
  virtual void SetJeuCouleursDeCle(int32_t cle, const TJeuxCouleurs& jeu) = 0;
  virtual int32_t NombreJeuxCouleurs() = 0;
  // Empty past the count.
  virtual QString NomJeuCouleurs(int32_t position) = 0;
  // The first set of that name, case ignored; false and an empty set otherwise.
  virtual bool TrouverJeuCouleurs(const QString& nom, TJeuxCouleurs& jeu) = 0;
  // NEUTRE past the count.
  virtual TJeuxCouleurs GetJeuCouleurs(int32_t position) = 0;
  virtual int32_t NombreJeuxCouleursFenetre() = 0;
  virtual QString NomJeuCouleursFenetre(int32_t position) = 0;
  virtual bool TrouverJeuCouleursFenetre(const QString& nom, TJeuxCouleurs& jeu) = 0;
  // The window set "Bleu" past the count.
  virtual TJeuxCouleurs GetJeuCouleursFenetre(int32_t position) = 0;
  // The current colour set (empty until set).
  virtual TJeuxCouleurs GetJeuCouleursCourant() = 0;
  virtual void SetJeuCouleursCourant(const TJeuxCouleurs& jeu) = 0;
};

class TGestionSkin : public TObjetInterfacable, public IGestionSkin {
 public:
  // Frees itself at its last release; the manager, when given, must
  // outlive it. Raises EChargementTheme when the theme to activate cannot
  // be read.
  explicit TGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire);
  ~TGestionSkin() override;
  TGestionnaireInvocateursMultiples* Gestionnaire() const { return FGestionnaire; }

  TOvSkinData* GetSkinData(int32_t slot) override;
  void AppliquerSkin(QObject* composant, int32_t slot) override;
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
  void PlacerSkinData(int32_t slot, std::unique_ptr<TOvSkinData> data);

  TGestionnaireInvocateursMultiples* FGestionnaire;
  TJeuxCouleurs FJeuCouleursCourant;
  std::vector<std::unique_ptr<TOvSkinData>> FSkinDatas;
  TOvJeuxCouleursArr FJeuxCouleurs;
  TOvJeuxCouleursArr FJeuxCouleursFenetre;
  std::map<int32_t, TJeuxCouleurs> FJeuxParCle;
  IPtr<IInvocateurMultiple> FInvocateur;
  IPtr<IInterface> FAbonne;
};

}  // namespace orvane
