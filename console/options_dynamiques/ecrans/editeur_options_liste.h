// A plain options editor: every option of every set in the list panel
// (a row per set, then a row per option with its value and description), a
// double click or Enter on an option changes its value (a Boolean toggles;
// a number or a text is typed, an enumeration chosen among its names, in a
// small entry dialog), and buttons for the save and delete commands (delete
// names the sets whose files the server will delete, and asks first). It stands in for the full
// options editor until that one exists; the console registers it as its
// IEditeurOptionsDynamiques.
//
//   auto* editeur = Creer<TEditeurOptionsListe>();
//   edition.Executer(proxies, editeur);
//
// Main thread only.
#pragma once

#include "console/options_dynamiques/options_dynamiques.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/skin_liste.h"
#include "ui/lists/types_liste.h"

#include <QPushButton>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SColonneOption, "Option");
OV_TEXTE_RESSOURCE(SColonneValeur, "Valeur");
OV_TEXTE_RESSOURCE(SColonneDescription, "Description");
OV_TEXTE_RESSOURCE(SBoutonSauvegarderOptions, "Sauvegarder");
OV_TEXTE_RESSOURCE(SBoutonSupprimerOptions, "Supprimer");
OV_TEXTE_RESSOURCE(SConfirmationSuppressionOptions,
                   "Le serveur supprimera ses fichiers d'options suivants à la validation : %s.\r\nContinuer ?");

// The dialog of the editor, owned by the form that is to own dialogs.
class TDialogueOptionsListe : public TOvSkinForm {
 public:
  // A row of the list: a set (Option -1) or one of its options.
  struct TypeLigne {
    size_t Wrapper;
    int32_t Option;
  };

  TDialogueOptionsListe(const QString& ATitre, const TypeListeWrappers& AWrappers,
                        ICommandesFichiersOptions* ACommandes, QWidget* proprietaire = nullptr);
  // The wrappers' value entry is taken back.
  ~TDialogueOptionsListe() override;

  TOvSkinListe* Liste() const { return FListe; }
  const std::vector<TypeLigne>& Lignes() const { return FLignes; }
  QPushButton* BtnSauvegarder() const { return FBtnSauvegarder; }
  QPushButton* BtnSupprimer() const { return FBtnSupprimer; }
  QPushButton* BtnValider() const { return FBtnValider; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }

  // The cell of a row in the column "Option" (0), "Valeur" (1) or "Description" (2).
  TypeCelluleLigne Cellule(int32_t ALigne, int32_t AColonne) const;
  // Changes the option of that row (nothing on a set's row) and shows its new value.
  void EditerOption(int32_t ALigne);
  // The delete command, once the user confirmed the sets named.
  void Supprimer();

 private:
  TypeListeWrappers FWrappers;
  ICommandesFichiersOptions* FCommandes;
  IPtr<IOptionSaisiesDiverses> FSaisie;
  std::vector<TypeLigne> FLignes;
  TOvSkinListe* FListe;
  QPushButton* FBtnSauvegarder;
  QPushButton* FBtnSupprimer;
  QPushButton* FBtnValider;
  QPushButton* FBtnAnnuler;
};

class TEditeurOptionsListe : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  // Frees itself at its last release.
  TEditeurOptionsListe();

  // Shows the dialog modally; true when left with "&Valider".
  bool Editer(const QString& ATitre, const TypeListeWrappers& AWrappers,
              ICommandesFichiersOptions* ACommandes) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
