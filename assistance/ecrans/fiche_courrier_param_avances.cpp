/*
 * Lets the user pick one of two sending methods. FMethode is the single result: each radio
 * button's click handler writes its own method there, and InitialiserMethode sets it together with
 * the matching button. The form changes nothing in the mail itself; the caller reads Methode()
 * after OK.
 */
#include "assistance/ecrans/fiche_courrier_param_avances.h"

#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

TFicheCourrierParamAvances::TFicheCourrierParamAvances(QWidget* proprietaire)
    : TOvSkinForm(proprietaire),
      rbMethodeHttp(new TOvRadioButton(this)),
      rbMethodeSmtp(new TOvRadioButton(this)),
      pnlBouton(new QWidget(this)),
      btnValider(new TOvButton(pnlBouton)),
      btnAnnuler(new TOvButton(pnlBouton)) {
  setWindowTitle(SCaptionParametresAvances.Charger());
  // One row ties each button to its name, caption and method. A new method needs a row here and a
  // case in InitialiserMethode.
  const struct {
    TOvRadioButton* bouton;
    const char16_t* nom;
    const TexteRessource& texte;
    TCourrierAssistance::TypeMethodeEnvoi methode;
  } radios[] = {
      {rbMethodeHttp, u"rbMethodeHttp", SMethodeHttp, TCourrierAssistance::me_Http},
      {rbMethodeSmtp, u"rbMethodeSmtp", SMethodeSmtp, TCourrierAssistance::me_Smtp},
  };
  for (const auto& r : radios) {
    r.bouton->setObjectName(QString::fromUtf16(r.nom));
    r.bouton->SetCaption(r.texte.Charger());
    // The method is copied into the handler, because the table is local and gone by the time of a
    // click.
    r.bouton->SurClic = [this, methode = r.methode] { FMethode = methode; };
  }
  // Matches the initial value of FMethode, so the form is consistent even if InitialiserMethode is
  // not called.
  rbMethodeHttp->SetChecked(true);
  pnlBouton->setObjectName(u"pnlBouton"_qs);
  btnValider->setObjectName(u"btnValider"_qs);
  btnValider->setText(SBoutonValiderParametresAvances.Charger());
  btnAnnuler->setObjectName(u"btnAnnuler"_qs);
  btnAnnuler->setText(SBoutonAnnulerParametresAvances.Charger());
  connect(btnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(btnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });

  auto* boutons = new QHBoxLayout(pnlBouton);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->addStretch(1);
  boutons->addWidget(btnValider);
  boutons->addWidget(btnAnnuler);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(rbMethodeHttp);
  colonne->addWidget(rbMethodeSmtp);
  colonne->addWidget(pnlBouton);
}

void TFicheCourrierParamAvances::InitialiserMethode(TCourrierAssistance::TypeMethodeEnvoi methode) {
  // Set directly, so the result does not depend on SetChecked running the click handler. A method
  // other than me_Smtp shows the HTTP button.
  FMethode = methode;
  (methode == TCourrierAssistance::me_Smtp ? rbMethodeSmtp : rbMethodeHttp)->SetChecked(true);
}

}  // namespace orvane
