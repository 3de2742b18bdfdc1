/*
 * Checks addresses and turns the answer into a font colour or into the look of an edit. Both font
 * functions pass their check's answer to one colouring helper, and the edit function builds on the
 * list variant, so the colour rule lives in a single place.
 */
#include "mail/ecrans/utilitaire_adresse_email.h"

#include "mail/composition/outils_adresse_mail.h"
#include "ui/controls/edit.h"

namespace orvane {

namespace {

// A wrong address is coloured whatever pourEdition says. With a right one and pourEdition false,
// the font keeps the caller's colour, even a red from an earlier check.
bool AppliquerCouleur(bool correcte, TPolice& police, bool pourEdition) {
  if (!correcte)
    police.Couleur = kCouleurAdresseMalFormee;
  else if (pourEdition)
    police.Couleur = clWindowText;
  return correcte;
}

}  // namespace

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(const QString& adresseMail, TPolice& font, bool estPourEdition) {
  return AppliquerCouleur(TOutilsAdresseMail::EstCorrectementFormee(adresseMail), font, estPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(const QString& adressesMail, TPolice& font,
                                                           bool estPourEdition) {
  return AppliquerCouleur(TOutilsAdresseMail::SontCorrectementFormees(adressesMail), font, estPourEdition);
}

void TUtilitaireAdresseEmail::EditerDesAdresses(const QString& adresseMail, TOvCustomEdit* edit) {
  edit->setToolTip(QString());
  edit->SetText(adresseMail);
  TPolice police;
  // Starting from the edit's own font keeps its other attributes in what is applied below. Passing
  // true then sets the colour in both outcomes, so the default colour of a new TPolice is never
  // applied.
  police.Police = edit->font();
  const bool correctes = SetFontPourMultiAdressesMail(adresseMail, police, true);
  AppliquerPolice(edit, police);
  if (!correctes)
    edit->setToolTip(adresseMail.contains(u';') ? SAdressesEmailMalFormees.Charger()
                                                : SAdresseEmailMalFormee.Charger());
  edit->update();
}

}  // namespace orvane
