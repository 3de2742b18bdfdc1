#include "mail/ecrans/utilitaire_adresse_email.h"

#include "mail/composition/outils_adresse_mail.h"
#include "ui/controls/edit.h"

namespace orvane {

namespace {

bool AppliquerCouleur(bool correcte, TPolice& police, bool pourEdition) {
  if (!correcte)
    police.Couleur = kCouleurAdresseMalFormee;
  else if (pourEdition)
    police.Couleur = clWindowText;
  return correcte;
}

}  // namespace

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(const QString& AdresseMail, TPolice& AFont, bool AEstPourEdition) {
  return AppliquerCouleur(TOutilsAdresseMail::EstCorrectementFormee(AdresseMail), AFont, AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(const QString& AdressesMail, TPolice& AFont,
                                                           bool AEstPourEdition) {
  return AppliquerCouleur(TOutilsAdresseMail::SontCorrectementFormees(AdressesMail), AFont, AEstPourEdition);
}

void TUtilitaireAdresseEmail::EditerDesAdresses(const QString& AdresseMail, TOvCustomEdit* AEdit) {
  AEdit->setToolTip(QString());
  AEdit->SetText(AdresseMail);
  TPolice police;
  police.Police = AEdit->font();
  const bool correctes = SetFontPourMultiAdressesMail(AdresseMail, police, true);
  AppliquerPolice(AEdit, police);
  if (!correctes)
    AEdit->setToolTip(AdresseMail.contains(u';') ? SAdressesEmailMalFormees.Charger()
                                                 : SAdresseEmailMalFormee.Charger());
  AEdit->update();
}

}  // namespace orvane
