/*
 * Asks for a login and a password in a modal dialog and hands both back as typed.
 * SaisirLoginEtMotDePasse builds the dialog around a model, runs it and reads the fields once it
 * has closed with kResultatOk. The model supplies the caption and the first field to focus, and
 * decides whether OK may close the dialog; the form only carries out its answers. The button panel
 * built here also serves the new-user dialog.
 */
#include "console/ecrans/dlg_verification_mdp.h"

#include "application/messages/message_simple.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <utility>

namespace orvane {

namespace {

// The height of the button panel.
constexpr int kHauteurPanelBouton = 28;
// The least width of the client area.
constexpr int kLargeurClient = 216;

}  // namespace

// The panel belongs to the form and the buttons to the panel, so Qt deletes them with the form.
// The caller places the returned panel in its own layout and connects OK, which does not close the
// dialog by itself.
TOvSkinPanel* CreerPanelBoutonsLogin(QDialog* fiche, int hauteur, TOvButton*& ok, TOvButton*& annuler) {
  auto* panel = new TOvSkinPanel(fiche);
  panel->setFixedHeight(hauteur);
  auto* boutons = new QHBoxLayout(panel);
  boutons->setContentsMargins(0, 0, 0, 0);
  ok = new TOvButton(panel);
  annuler = new TOvButton(panel);
  ok->SetCaption(u"OK"_qs);
  annuler->SetCaption(SAnnuler.Charger());
  annuler->SetModalResult(kResultatAnnuler);
  // The stretch before the buttons takes the spare width and so pushes them to the right.
  boutons->addStretch(1);
  boutons->addWidget(ok);
  boutons->addWidget(annuler);
  annuler->SetCancel(true);
  return panel;
}

TDlgVerificationMDP::TDlgVerificationMDP(QWidget* proprietaire, TModeleVerificationMDP modele)
    : TOvSkinForm(proprietaire, 0), FModele(std::move(modele)) {
  setWindowTitle(SConnexion.Charger());
  auto* disposition = new QVBoxLayout(this);
  // The dialog takes the size of its contents, again when a caption changes,
  // and is at least kLargeurClient wide.
  disposition->setSizeConstraint(QLayout::SetFixedSize);
  const QMargins marges = disposition->contentsMargins();
  // A strut counts only the width inside the margins, so these are subtracted: with a scaled width
  // of 216 and margins of 9 on each side, it is 198.
  disposition->addStrut(MettreAEchelle(kLargeurClient) - marges.left() - marges.right());

  FLabelExplication = new TOvLabel(this);
  FLabelExplication->SetWordWrap(true);
  FLabelExplication->setVisible(false);
  FLUserName = new TOvLabel(this);
  FPUserName = new TOvEdit(this);
  FPUserName->SetMaxLength(TModeleVerificationMDP::kLongueurMaxLogin);
  FLabel1 = new TOvLabel(this);
  FEditMotDePasse = new TOvEditPassword(this);
  for (QWidget* w :
       std::initializer_list<QWidget*>{FLabelExplication, FLUserName, FPUserName, FLabel1, FEditMotDePasse})
    disposition->addWidget(w);

  disposition->addWidget(CreerPanelBoutonsLogin(this, kHauteurPanelBouton, FBtnOK, FBtnCancel));
  FBtnOK->SetDefault(true);
  setTabOrder(FPUserName, FEditMotDePasse);

  connect(FBtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  // The filter watches the login field for Enter and the two buttons for mouse presses; see
  // eventFilter.
  FPUserName->installEventFilter(this);
  FBtnOK->installEventFilter(this);
  FBtnCancel->installEventFilter(this);

  // What SaisirLoginEtMotDePasse prepares.
  setWindowTitle(FModele.Caption());
  FLabelExplication->setVisible(FModele.ExplicationVisible());
  if (FModele.ExplicationVisible()) FLabelExplication->SetCaption(FModele.Explication());
  FLUserName->setVisible(true);
  FPUserName->setVisible(true);
  // An empty initial login leaves the field as it is.
  if (!FModele.LoginInitial().isEmpty()) FPUserName->SetText(FModele.LoginInitial());
  FPUserName->setEnabled(true);
  FEditMotDePasse->clear();
  AutoriserSaisie();
}

QString TDlgVerificationMDP::GetLoginSaisi() const { return FPUserName->Text(); }

QString TDlgVerificationMDP::GetMotDePasseSaisi() const { return FEditMotDePasse->Text(); }

// The login field is not in the list but is blocked too, because disabling the form disables its
// children.
void TDlgVerificationMDP::InterdireSaisie() {
  for (QWidget* w : std::initializer_list<QWidget*>{FBtnOK, FBtnCancel, FEditMotDePasse, this}) w->setEnabled(false);
}

// Must name the same widgets as InterdireSaisie: a child disabled by its own call stays disabled
// when only the form is enabled again.
void TDlgVerificationMDP::AutoriserSaisie() {
  for (QWidget* w : std::initializer_list<QWidget*>{FBtnOK, FBtnCancel, FEditMotDePasse, this}) w->setEnabled(true);
}

void TDlgVerificationMDP::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  FLabel1->SetCaption(TModeleVerificationMDP::LibelleMotDePasse());
  FBtnOK->SetCaption(SValider.Charger());
  FBtnCancel->SetCaption(SAnnuler.Charger());
  FLUserName->SetCaption(TModeleVerificationMDP::LibelleLogin());
  AutoriserSaisie();
  // The model chooses the field to start in; Aucun leaves the focus to Qt.
  switch (FModele.PrendreEditInitial()) {
    case TChampVerificationMDP::Login: FPUserName->setFocus(); break;
    case TChampVerificationMDP::MotDePasse: FEditMotDePasse->setFocus(); break;
    case TChampVerificationMDP::Aucun: break;
  }
}

// Returning true consumes the event; the others go on to the inherited filter.
bool TDlgVerificationMDP::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FPUserName && evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    // Key_Return is the main key and Key_Enter the keypad's. Consuming the key keeps it from also
    // triggering the default OK button, so Enter in the login moves on to the password.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      FEditMotDePasse->setFocus();
      return true;
    }
  }
  // A click on a button first commits the input in progress.
  if ((objet == FBtnOK || objet == FBtnCancel) && evenement->type() == QEvent::MouseButtonPress)
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  return TOvSkinForm::eventFilter(objet, evenement);
}

// ValiderOK names the field that needs attention, and the dialog then stays open with the focus
// there; Aucun means that both are accepted.
void TDlgVerificationMDP::BtnOKClick() {
  // isHidden tells whether the field itself was hidden, whereas isVisible would also depend on the
  // form being on screen.
  switch (FModele.ValiderOK(!FPUserName->isHidden(), GetLoginSaisi(), GetMotDePasseSaisi())) {
    case TChampVerificationMDP::Login:
      if (FPUserName->isEnabled()) FPUserName->setFocus();
      return;
    case TChampVerificationMDP::MotDePasse:
      if (FEditMotDePasse->isEnabled()) FEditMotDePasse->setFocus();
      return;
    case TChampVerificationMDP::Aucun: break;
  }
  SetModalResult(kResultatOk);
  // Blocks further input once the result is set. Disabled fields keep their text, so the caller
  // can still read it.
  InterdireSaisie();
}

bool SaisirLoginEtMotDePasse(const QString& titre, const QString& explication, const QString& loginInitial,
                             QString& login, QString& motDePasse) {
  // Clearing first makes every refusal return empty texts. loginInitial must not be the same
  // variable as login, or it would be emptied before the dialog reads it.
  login.clear();
  motDePasse.clear();
  TDlgVerificationMDP fiche(FicheParentePourDialogue(), TModeleVerificationMDP(titre, explication, loginInitial));
  if (fiche.ExecuterModal() != kResultatOk) return false;
  // Read here because the fields go away with the local dialog when the function returns.
  login = fiche.GetLoginSaisi();
  motDePasse = fiche.GetMotDePasseSaisi();
  return true;
}

}  // namespace orvane
