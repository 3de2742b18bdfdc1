// The "reopen" menus of a server: the bases it recently opened, one entry
// each (its modification date and path, or its path alone when the file is
// missing, then hidden unless asked), a separator, and "Paramétrage ...",
// which sets how many bases the menus show. Every managed menu (sub-menus
// and pop-up menus alike) gets the same entries. The manager subscribes to
// the list's events and rebuilds the menus on each. Which entries a list
// gives is plain logic (EntreesMenuDernieresBases).
//
//   TGestionMenuDernieresBasesOuvertes menus(bases, {menuReouvrir}, {popupReouvrir}, 0,
//                                            [&](QAction* a) { Ouvrir(menus.GetBaseDuMenuReouvrir(a)); });
//   menus.ActualiserMenus();
//
// Main thread only.
#pragma once

#include "application/parametres/gestion_dernieres_bases_ouvertes.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace orvane {

class TOvButton;
class TOvComboBox;

OV_TEXTE_RESSOURCE(SParametrageBases, "Paramétrage");
OV_TEXTE_RESSOURCE(SNombreBasesPrecedentes, "Nombre de bases précédemment ouvertes");
OV_TEXTE_RESSOURCE(SAfficherMenuRouvrir, "à afficher dans le menu rouvrir.");
OV_TEXTE_RESSOURCE(SValiderNombreBases, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerNombreBases, "Annuler");

// Entries of missing files stay visible.
inline constexpr uint32_t ODB_SansVerifierExistanceFichier = 1u << 0;

// One entry of the menus: a base (its number), the separator or the settings.
struct TypeEntreeMenuBases {
  enum Genre : uint8_t { Base, Separateur, Parametrage } genre = Base;
  int32_t tag = 0;
  QString caption;
  bool visible = true;
  bool operator==(const TypeEntreeMenuBases&) const = default;
};

// The entries that the list gives, in order.
std::vector<TypeEntreeMenuBases> EntreesMenuDernieresBases(IGestionDernieresBasesOuvertes* bases, uint32_t options);

class TGestionMenuDernieresBasesOuvertes {
 public:
  // Subscribes to the list's events (when it gives an invoker).
  TGestionMenuDernieresBasesOuvertes(IGestionDernieresBasesOuvertes* bases, std::vector<QMenu*> menusReouvrir,
                                     std::vector<QMenu*> menusContextuels, uint32_t options,
                                     std::function<void(QAction*)> surClicReouvrir);
  ~TGestionMenuDernieresBasesOuvertes();
  TGestionMenuDernieresBasesOuvertes(const TGestionMenuDernieresBasesOuvertes&) = delete;
  TGestionMenuDernieresBasesOuvertes& operator=(const TGestionMenuDernieresBasesOuvertes&) = delete;

  // Rebuilds every managed menu from the list.
  void ActualiserMenus();
  // The path of the base behind a clicked entry.
  QString GetBaseDuMenuReouvrir(QAction* entree) const;
  // Asks how many bases to show (the settings entry's dialog).
  void Parametrer();

 private:
  class TAbonne;

  IPtr<IGestionDernieresBasesOuvertes> FBases;
  IPtr<IInvocateurMultiple> FEvenements;
  IPtr<TEvenementBasesOuvertes> FAbonne;
  std::vector<QPointer<QMenu>> FMenus;
  uint32_t FOptions;
  std::function<void(QAction*)> FSurClic;
};

// The small dialog that sets how many recent bases the menus show.
class TFicheNombreBases : public TOvSkinForm {
 public:
  TFicheNombreBases(QWidget* proprietaire, int32_t nombre, int32_t nombreMax);
  int32_t Nombre() const { return FNombre; }
  TOvComboBox* Combo() const { return FCombo; }
  TOvButton* BoutonValider() const { return FValider; }
  TOvButton* BoutonAnnuler() const { return FAnnuler; }

 private:
  void MettreAJourBoutons();

  int32_t FNombre;
  TOvComboBox* FCombo;
  TOvButton* FValider;
  TOvButton* FAnnuler;
};

}  // namespace orvane
