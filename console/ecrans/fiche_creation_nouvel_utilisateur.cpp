/*
 * Collects the name, first name, login and confirmed password of a new user in a modal dialog,
 * beside a list of password constraints. The order of calls matters: the constructor builds the
 * fields, Initialiser adds the list, link and captions and disables OK, and only then are the
 * initial values set, so that their change signals can enable OK again. Each edit re-evaluates OK,
 * and a click asks the model to validate the password. Results are read from the fields after the
 * dialog closes, cleaned or enciphered by the model.
 */
#include "console/ecrans/fiche_creation_nouvel_utilisateur.h"

#include "console/ecrans/dlg_verification_mdp.h"
#include "console/ecrans/viewer_contraintes_mdp.h"
#include "console/services/modele_verification_mdp.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace orvane {

namespace {

// The stored layout's sizes.
constexpr int kLargeurPanelMotDePasse = 297;
constexpr int kHauteurPanelBouton = 26;
constexpr int kMargeGaucheMessages = 10;
constexpr int kLargeurClient = 751;
// Only a starting height: ApresAffichage fits it to the content and keeps the width.
constexpr int kHauteurClient = 297;

}  // namespace

// Leaves the labels without text and the messages panel empty; Initialiser completes them and must
// run before the dialog is shown.
TFicheCreationNouvelUtilisateur::TFicheCreationNouvelUtilisateur(QWidget* proprietaire,
                                                                 TModeleCreationNouvelUtilisateur modele)
    : TOvSkinForm(proprietaire, 0), FModele(std::move(modele)) {
  setWindowTitle(SConnexion.Charger());
  setMinimumSize(100, 100);
  resize(kLargeurClient, kHauteurClient);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  auto* disposition = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout();
  // The stretch factor gives spare height to the inputs and messages, while the button panel keeps
  // its fixed height.
  disposition->addLayout(haut, 1);

  FPanelMotDePasse = new TOvSkinPanel(this);
  FPanelMotDePasse->setFixedWidth(kLargeurPanelMotDePasse);
  auto* saisies = new QVBoxLayout(FPanelMotDePasse);
  saisies->setContentsMargins(0, 0, 0, 0);
  FLabelExplication = new TOvLabel(FPanelMotDePasse);
  FLabelExplication->SetWordWrap(true);
  FLabelExplication->setVisible(false);
  FLabelNom = new TOvLabel(FPanelMotDePasse);
  FEditNom = new TOvEdit(FPanelMotDePasse);
  FLabelPrenom = new TOvLabel(FPanelMotDePasse);
  FEditPrenom = new TOvEdit(FPanelMotDePasse);
  FLabelLogin = new TOvLabel(FPanelMotDePasse);
  FEditLogin = new TOvEdit(FPanelMotDePasse);
  FLblMotDePasse = new TOvLabel(FPanelMotDePasse);
  FEditMotDePasse = new TOvEditPassword(FPanelMotDePasse);
  FLblConfirmationMDP = new TOvLabel(FPanelMotDePasse);
  FEditMotDePasseConf = new TOvEditPassword(FPanelMotDePasse);
  for (QWidget* w : std::initializer_list<QWidget*>{FLabelExplication, FLabelNom, FEditNom, FLabelPrenom, FEditPrenom,
                                                    FLabelLogin, FEditLogin, FLblMotDePasse, FEditMotDePasse,
                                                    FLblConfirmationMDP, FEditMotDePasseConf})
    saisies->addWidget(w);
  // Keeps the inputs packed at the top of the panel when it is taller than they need.
  saisies->addStretch(1);
  haut->addWidget(FPanelMotDePasse);

  FPanelMessages = new TOvSkinPanel(this);
  // The inputs' panel has a fixed width, so this one takes all the remaining width.
  haut->addWidget(FPanelMessages, 1);

  disposition->addWidget(CreerPanelBoutonsLogin(this, kHauteurPanelBouton, FBtnOK, FBtnCancel));

  // Each call links one pair, so the chain must be set from first to last to give the order name,
  // first name, login, password, confirmation.
  setTabOrder(FEditNom, FEditPrenom);
  setTabOrder(FEditPrenom, FEditLogin);
  setTabOrder(FEditLogin, FEditMotDePasse);
  setTabOrder(FEditMotDePasse, FEditMotDePasseConf);
  // The casts give the list a single element type; with mixed pointer types the loop would not
  // compile.
  for (TOvEdit* e : {FEditNom, FEditPrenom, FEditLogin, static_cast<TOvEdit*>(FEditMotDePasse),
                     static_cast<TOvEdit*>(FEditMotDePasseConf)})
    connect(e, &QLineEdit::textChanged, this, [this] { EditChange(); });
  // The click decides through the model, as the OK button carries no modal result of its own.
  connect(FBtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
}

// To be called once per dialog: it creates the constraint list, its layout and the link, and a
// panel accepts only one layout.
void TFicheCreationNouvelUtilisateur::Initialiser(const QString& explication,
                                                  IInformationApplication* infosApplication) {
  // The list is created here but gets its lines in ApresAffichage.
  FContraintes = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(FPanelMessages, FModele.TailleMin(),
                                                                              FModele.Options(), false, false);
  auto* liste = new QVBoxLayout(FPanelMessages);
  liste->setContentsMargins(kMargeGaucheMessages, 0, 0, 0);
  liste->addWidget(FContraintes, 0, Qt::AlignTop);
  liste->addStretch(1);
  FLabelNom->SetCaption(SLibelleNom.Charger());
  FLabelPrenom->SetCaption(SLibellePrenom.Charger());
  FLabelLogin->SetCaption(SLibelleIdentifiantConnexion.Charger());
  FLblMotDePasse->SetCaption(FModele.LibelleMotDePasse());
  FLblConfirmationMDP->SetCaption(SLibelleConfirmationMotDePasse.Charger());
  FLien = new TLabelLienPolitiqueMdP(FPanelMotDePasse, infosApplication);
  // The cast holds because the constructor gave this panel a QVBoxLayout. The confirmation is its
  // eleventh item, index 10, so the link goes in at 11 and the final stretch moves to 12.
  static_cast<QVBoxLayout*>(FPanelMotDePasse->layout())
      ->insertWidget(FPanelMotDePasse->layout()->indexOf(FEditMotDePasseConf) + 1, FLien);
  FBtnOK->SetCaption(SValider.Charger());
  FBtnCancel->SetCaption(SAnnuler.Charger());
  // Done before the caller fills the fields; disabling OK after that would leave a fully prefilled
  // form without a usable OK until the next edit.
  FBtnOK->setEnabled(false);
  // Without an explanation the label stays hidden, as the constructor left it, and takes no room
  // in the layout.
  if (!explication.isEmpty()) {
    FLabelExplication->SetCaption(explication);
    FLabelExplication->setVisible(true);
  }
}

void TFicheCreationNouvelUtilisateur::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  // The pointer is null as long as Initialiser has not run.
  if (FContraintes) FContraintes->ChargerListe(FModele.ListeContraintes());
  // The client height to what the inputs, the explanation at the panel's
  // width, the link and the buttons need, before the form is placed.
  AjusterHauteurADisposition(width());
}

void TFicheCreationNouvelUtilisateur::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // Set after the inherited handling, so that the name field has the last word on the focus.
  FEditNom->setFocus();
}

// Reads all five fields again at each change, so emptying one disables OK as surely as filling the
// last one enables it. textChanged also fires for text set by code, which covers the initial
// values.
void TFicheCreationNouvelUtilisateur::EditChange() {
  FBtnOK->setEnabled(TModeleCreationNouvelUtilisateur::OKAutorise(
      FEditNom->Text(), FEditPrenom->Text(), FEditLogin->Text(), FEditMotDePasse->Text(), FEditMotDePasseConf->Text()));
}

// Runs only the password checks; the other fields were already judged by EditChange, which governs
// the button.
void TFicheCreationNouvelUtilisateur::BtnOKClick() {
  QString liste;
  const bool valide = FModele.ValiderOK(FEditMotDePasse->Text(), FEditMotDePasseConf->Text(), liste);
  // An empty list leaves the displayed one in place instead of blanking it.
  if (!liste.isEmpty() && FContraintes) FContraintes->ChargerListe(liste);
  // Without a modal result the dialog stays open and the typed values remain for correction.
  if (valide) SetModalResult(kResultatOk);
}

// Cleaned on reading: the field itself keeps the text as typed.
QString TFicheCreationNouvelUtilisateur::GetNomSaisi() const {
  return TModeleCreationNouvelUtilisateur::Nettoyer(FEditNom->Text());
}

QString TFicheCreationNouvelUtilisateur::GetPrenomSaisi() const {
  return TModeleCreationNouvelUtilisateur::Nettoyer(FEditPrenom->Text());
}

TypeLoginChiffre TFicheCreationNouvelUtilisateur::GetLoginSaisi() const {
  return TModeleCreationNouvelUtilisateur::LoginSaisi(FEditLogin->Text());
}

// Takes the password field alone; the confirmation serves only for validation.
TypeMotDePasseChiffre TFicheCreationNouvelUtilisateur::GetMotDePasseSaisi() const {
  return TModeleCreationNouvelUtilisateur::MotDePasseSaisi(FEditMotDePasse->Text());
}

// The last four parameters work both ways: they supply the initial values and receive the result.
bool SaisirNouvelUtilisateur(const QString& titre, const QString& explication, TypeOptionsGenerationMotDePasse options,
                             int32_t tailleMin, IInformationApplication* infosApplication, QString& nom,
                             QString& prenom, TypeLoginChiffre& login, TypeMotDePasseChiffre& motDePasseParam) {
  TFicheCreationNouvelUtilisateur fiche(FicheParentePourDialogue(),
                                        TModeleCreationNouvelUtilisateur(titre, options, tailleMin));
  fiche.setWindowTitle(fiche.Modele().Caption());
  // Must come before the fields are filled, because it disables OK.
  fiche.Initialiser(explication, infosApplication);
  fiche.EditNom()->SetText(nom);
  fiche.EditPrenom()->SetText(prenom);
  // An empty enciphered value means that there is no login, and deciphering is skipped.
  fiche.EditLogin()->SetText(login.FValeurChiffree.isEmpty() ? QString() : login.EnClair());
  {
    // The block ends the life of this plain-text variable before the modal loop, which may stay
    // open for long.
    const QString motDePasse = motDePasseParam.FValeurChiffree.isEmpty() ? QString() : motDePasseParam.EnClair();
    fiche.EditMotDePasse()->SetText(motDePasse);
    // Filling both fields alike spares the user from retyping the confirmation of a password
    // already given.
    fiche.EditMotDePasseConf()->SetText(motDePasse);
  }
  // Nothing has been written to the parameters at this point, so a cancelled dialog leaves the
  // caller's values intact.
  if (fiche.ExecuterModal() != kResultatOk) return false;
  nom = fiche.GetNomSaisi();
  prenom = fiche.GetPrenomSaisi();
  login = fiche.GetLoginSaisi();
  motDePasseParam = fiche.GetMotDePasseSaisi();
  return true;
}

}  // namespace orvane
