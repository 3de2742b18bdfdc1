// A plain options editor: every option of every set in a list (name, value,
// description), a double click or Enter changes the value (a Boolean
// toggles), and buttons for the save and delete commands. It stands in for
// the full options editor until that one exists.
//
//   auto* editeur = Creer<TEditeurOptionsListe>();
//   edition.Executer(proxies, editeur);
//
// Main thread only.
#pragma once

#include "console/options_dynamiques/options_dynamiques.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

namespace orvane {

OV_TEXTE_RESSOURCE(SColonneOption, "Option");
OV_TEXTE_RESSOURCE(SColonneValeur, "Valeur");
OV_TEXTE_RESSOURCE(SColonneDescription, "Description");
OV_TEXTE_RESSOURCE(SBoutonSauvegarderOptions, "Sauvegarder");
OV_TEXTE_RESSOURCE(SBoutonSupprimerOptions, "Supprimer");

// The dialog of the editor: one top row per set, one row below it per option.
class TDialogueOptionsListe : public QDialog {
 public:
  TDialogueOptionsListe(const QString& ATitre, const TypeListeWrappers& AWrappers, ICommandesFichiersOptions* ACommandes,
                        QWidget* parent);

  QTreeWidget* Liste() const { return FListe; }
  QPushButton* BtnSauvegarder() const { return FBtnSauvegarder; }
  QPushButton* BtnSupprimer() const { return FBtnSupprimer; }
  QPushButton* BtnValider() const { return FBtnValider; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }

  // Changes the option of that row (an option row) and shows its new value.
  void EditerOption(QTreeWidgetItem* ALigne);

 private:
  TypeListeWrappers FWrappers;
  QTreeWidget* FListe;
  QPushButton* FBtnSauvegarder;
  QPushButton* FBtnSupprimer;
  QPushButton* FBtnValider;
  QPushButton* FBtnAnnuler;
};

class TEditeurOptionsListe : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  // Frees itself at its last release.
  TEditeurOptionsListe();

  bool Editer(const QString& ATitre, const TypeListeWrappers& AWrappers, ICommandesFichiersOptions* ACommandes) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
