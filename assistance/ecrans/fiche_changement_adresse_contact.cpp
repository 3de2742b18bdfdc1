/*
 * Edits one e-mail address and hands back either the new one or the one it was given. FAdresse
 * holds the working value and follows both the typing and the leaving of the field, while
 * FAdresseInitiale keeps the starting value for a cancel. SetAdresse must come before the form is
 * shown, because showEvent copies FAdresse into the field; done then decides whether the form may
 * close.
 */
#include "assistance/ecrans/fiche_changement_adresse_contact.h"

#include "mail/ecrans/utilitaire_adresse_email.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

TFicheChangementAdresseContact::TFicheChangementAdresseContact(QWidget* proprietaire)
    : TOvSkinForm(proprietaire),
      EditAdresse(new TOvEdit(this)),
      pnlBoutons(new QWidget(this)),
      btnOk(new TOvButton(pnlBoutons)),
      btnCancel(new TOvButton(pnlBoutons)) {
  setWindowTitle(SCaptionChangementAdresseContact.Charger());
  EditAdresse->setObjectName(u"EditAdresse"_qs);
  pnlBoutons->setObjectName(u"pnlBoutons"_qs);
  btnOk->setObjectName(u"btnOk"_qs);
  btnOk->setText(SBoutonValiderAdresseContact.Charger());
  btnCancel->setObjectName(u"btnCancel"_qs);
  btnCancel->setText(SBoutonAnnulerAdresseContact.Charger());
  connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  // textEdited fires only for the user's typing, not for setText, so text put in by code does not
  // pass through here.
  connect(EditAdresse, &QLineEdit::textEdited, this, [this](const QString& texte) { FAdresse = texte; });
  EditAdresse->OnExit = [this](QObject*) {
    TUtilitaireAdresseEmail::EditerDesAdresses(FAdresse, EditAdresse);
    FAdresse = EditAdresse->text();
  };

  auto* boutons = new QHBoxLayout(pnlBoutons);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->addStretch(1);
  boutons->addWidget(btnOk);
  boutons->addWidget(btnCancel);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(EditAdresse);
  colonne->addWidget(pnlBoutons);
  setMinimumWidth(320);
}

void TFicheChangementAdresseContact::SetAdresse(const QString& adresse) {
  FAdresse = adresse;
  FAdresseInitiale = adresse;
}

void TFicheChangementAdresseContact::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  TUtilitaireAdresseEmail::EditerDesAdresses(FAdresse, EditAdresse);
}

void TFicheChangementAdresseContact::done(int resultat) {
  if (resultat == kResultatOk) {
    // The field is read again, as OK may come before it has been left.
    FAdresse = EditAdresse->text();
    TPolice police;
    police.Police = EditAdresse->font();
    const bool correcte = TUtilitaireAdresseEmail::SetFontPourAdresseMail(FAdresse, police, true);
    // The font is applied for both outcomes, so the mark of an earlier refusal is replaced once
    // the address is right. Returning without calling the base class is what keeps the dialog
    // open.
    AppliquerPolice(EditAdresse, police);
    if (!correcte) return;
  } else {
    FAdresse = FAdresseInitiale;
  }
  TOvSkinForm::done(resultat);
}

}  // namespace orvane
