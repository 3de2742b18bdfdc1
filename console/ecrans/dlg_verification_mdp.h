// The identification dialog: a login and a password, neither blank. The
// console opens it through SaisirLoginEtMotDePasse when it logs in to an
// administered server; the logic lives in console/services/modele_verification_mdp.h.
// The two texts go back as typed; checking them against a server, and
// keeping them enciphered, is the caller's business.
//
//   QString login, motDePasse;
//   if (SaisirLoginEtMotDePasse(QString(), QString(), loginConnu, login, motDePasse)) ...
//
// Main thread only.
#pragma once

#include "console/services/modele_verification_mdp.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

namespace orvane {

class TOvButton;
class TOvEdit;
class TOvEditPassword;
class TOvLabel;

class TDlgVerificationMDP : public TOvSkinForm {
 public:
  TDlgVerificationMDP(QWidget* proprietaire, TModeleVerificationMDP modele);

  QString GetLoginSaisi() const;
  QString GetMotDePasseSaisi() const;
  // Disables the buttons, the password and the form; AutoriserSaisie enables them.
  void InterdireSaisie();
  void AutoriserSaisie();

  TOvLabel* LabelExplication() const { return FLabelExplication; }
  TOvLabel* LUserName() const { return FLUserName; }
  TOvEdit* PUserName() const { return FPUserName; }
  TOvLabel* Label1() const { return FLabel1; }
  TOvEditPassword* EditMotDePasse() const { return FEditMotDePasse; }
  TOvButton* BtnOK() const { return FBtnOK; }
  TOvButton* BtnCancel() const { return FBtnCancel; }

 protected:
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void BtnOKClick();

  TModeleVerificationMDP FModele;
  TOvLabel* FLabelExplication;
  TOvLabel* FLUserName;
  TOvEdit* FPUserName;
  TOvLabel* FLabel1;
  TOvEditPassword* FEditMotDePasse;
  TOvButton* FBtnOK;
  TOvButton* FBtnCancel;
};

// The button panel of the login dialogs, that high: OK then Cancel packed to
// the right; Cancel ends the dialog with kResultatAnnuler and answers
// Escape, OK has no modal result (its click decides).
TOvSkinPanel* CreerPanelBoutonsLogin(QDialog* fiche, int hauteur, TOvButton*& ok, TOvButton*& annuler);

// Shows the dialog modally. True with the login and the password as typed
// when the user validated; false with both empty otherwise (cancel, Escape,
// the window closed).
bool SaisirLoginEtMotDePasse(const QString& titre, const QString& explication, const QString& loginInitial,
                             QString& login, QString& motDePasse);

}  // namespace orvane
