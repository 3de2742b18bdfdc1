// The dialog that creates a base's first super-administrator: name, first
// name, login, password and its confirmation, with the server's password
// policy as a check-list on the right and the policy link under the
// confirmation. OK is enabled once every field is filled in; a password
// that breaks the policy keeps the dialog open with the marked check-list.
// The logic lives in console/services/modele_creation_nouvel_utilisateur.h.
//
//   if (SaisirNouvelUtilisateur(titre, explication, options, 8, infos, nom, prenom, login, motDePasse)) ...
//
// The typed passwords live only in the dialog's fields and in the
// enciphered values returned. Main thread only.
#pragma once

#include "console/services/modele_creation_nouvel_utilisateur.h"
#include "foundation/services_application/information_application.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TLabelLienPolitiqueMdP;
class TOvButton;
class TOvEdit;
class TOvEditPassword;
class TOvLabel;
class TViewerContraintesMDP;

class TFicheCreationNouvelUtilisateur : public TOvSkinForm {
 public:
  TFicheCreationNouvelUtilisateur(QWidget* proprietaire, TModeleCreationNouvelUtilisateur modele);

  // Creates the check-list and the link, sets the captions, disables OK and
  // shows the explanation when given.
  void Initialiser(const QString& explication, IInformationApplication* infosApplication);

  const TModeleCreationNouvelUtilisateur& Modele() const { return FModele; }
  QString GetNomSaisi() const;
  QString GetPrenomSaisi() const;
  TypeLoginChiffre GetLoginSaisi() const;
  TypeMotDePasseChiffre GetMotDePasseSaisi() const;

  TOvLabel* LabelExplication() const { return FLabelExplication; }
  TOvLabel* LabelNom() const { return FLabelNom; }
  TOvLabel* LabelPrenom() const { return FLabelPrenom; }
  TOvLabel* LabelLogin() const { return FLabelLogin; }
  TOvLabel* LblMotDePasse() const { return FLblMotDePasse; }
  TOvLabel* LblConfirmationMDP() const { return FLblConfirmationMDP; }
  TOvEdit* EditNom() const { return FEditNom; }
  TOvEdit* EditPrenom() const { return FEditPrenom; }
  TOvEdit* EditLogin() const { return FEditLogin; }
  TOvEditPassword* EditMotDePasse() const { return FEditMotDePasse; }
  TOvEditPassword* EditMotDePasseConf() const { return FEditMotDePasseConf; }
  TOvButton* BtnOK() const { return FBtnOK; }
  TOvButton* BtnCancel() const { return FBtnCancel; }
  TViewerContraintesMDP* Contraintes() const { return FContraintes; }
  TLabelLienPolitiqueMdP* Lien() const { return FLien; }

 protected:
  // The check-list loaded, the client height fitted to the content.
  void ApresAffichage() override;
  // The focus on the name.
  void showEvent(QShowEvent* evenement) override;

 private:
  void EditChange();
  void BtnOKClick();

  TModeleCreationNouvelUtilisateur FModele;
  QWidget* FPanelMotDePasse;
  QWidget* FPanelMessages;
  TOvLabel* FLabelExplication;
  TOvLabel* FLabelNom;
  TOvLabel* FLabelPrenom;
  TOvLabel* FLabelLogin;
  TOvLabel* FLblMotDePasse;
  TOvLabel* FLblConfirmationMDP;
  TOvEdit* FEditNom;
  TOvEdit* FEditPrenom;
  TOvEdit* FEditLogin;
  TOvEditPassword* FEditMotDePasse;
  TOvEditPassword* FEditMotDePasseConf;
  TOvButton* FBtnOK;
  TOvButton* FBtnCancel;
  TViewerContraintesMDP* FContraintes = nullptr;
  TLabelLienPolitiqueMdP* FLien = nullptr;
};

// Shows the dialog modally with the fields filled from the values given
// (the confirmation with the password). True with the four values trimmed
// (login and password enciphered) when the user validated; false with
// nothing changed otherwise. Caption: titre or "Création du premier
// superadministrateur".
bool SaisirNouvelUtilisateur(const QString& titre, const QString& explication, TypeOptionsGenerationMotDePasse options,
                             int32_t tailleMin, IInformationApplication* infosApplication, QString& nom,
                             QString& prenom, TypeLoginChiffre& login, TypeMotDePasseChiffre& motDePasseParam);

}  // namespace orvane
