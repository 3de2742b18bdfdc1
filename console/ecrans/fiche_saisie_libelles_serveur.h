// The dialog that gives an administered server another name and
// description ("Saisie des libellés du serveur"): "&Valider" is enabled
// while the name is not empty (blanks count); the texts go back as typed.
// TSaisieLibellesServeur is what the console registers under
// ISaisieLibellesServeur, through which the server model opens it.
//
//   TFicheSaisieLibellesServeurAdministre fiche(FicheParentePourDialogue());
//   fiche.InitialiserLibelles(nom, descriptif);
//   if (fiche.ExecuterModal() == kResultatOk) ... fiche.GetNom(), fiche.GetDescriptif()
//
// Main thread only.
#pragma once

#include "console/services/saisie_libelles_serveur.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

namespace orvane {

class TOvButton;
class TOvEdit;
class TOvLabel;

OV_TEXTE_RESSOURCE(SSaisieLibellesServeur, "Saisie des libellés du serveur");
OV_TEXTE_RESSOURCE(SLibelleNomServeur, "Nom");
OV_TEXTE_RESSOURCE(SLibelleDescriptionServeur, "Description");

class TFicheSaisieLibellesServeurAdministre : public TOvSkinForm {
 public:
  explicit TFicheSaisieLibellesServeurAdministre(QWidget* proprietaire);

  void InitialiserLibelles(const QString& nom, const QString& descriptif);
  QString GetNom() const;
  QString GetDescriptif() const;

  TOvLabel* LabelNom() const { return FLabelNom; }
  TOvEdit* EditNom() const { return FEditNom; }
  TOvLabel* LabelDescription() const { return FLabelDescription; }
  TOvEdit* EditDescription() const { return FEditDescription; }
  TOvButton* BtnValider() const { return FBtnValider; }
  TOvButton* BtnAnnuler() const { return FBtnAnnuler; }

 protected:
  // Escape typed in a field goes to the form first (the keyboard preview).
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void EditNomChange();

  TOvLabel* FLabelNom;
  TOvEdit* FEditNom;
  TOvLabel* FLabelDescription;
  TOvEdit* FEditDescription;
  TOvButton* FBtnValider;
  TOvButton* FBtnAnnuler;
};

class TSaisieLibellesServeur : public TObjetInterfacable, public ISaisieLibellesServeur {
 public:
  TSaisieLibellesServeur() : TObjetInterfacable(true) {}
  // The dialog over the main window, modal.
  bool SaisirLibelles(QString& nom, QString& descriptif) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
