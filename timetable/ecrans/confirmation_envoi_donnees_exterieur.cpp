/*
 * Asks for a ticked check box and a "Oui" before a customer's data are sent; other bases pass
 * without a question.
 */
#include "timetable/ecrans/confirmation_envoi_donnees_exterieur.h"

#include "application/messages/message_simple.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

namespace orvane {

void TNotifyUpdateYesBtnState::OnCBConfirmationCheck() {
  FBoiteConfirmation->SetBoutonActif(OvBYes,
                                     FBoiteConfirmation->GetCheckBoxChecked(QString::fromUtf16(kCheckBoxConfirmation)));
}

bool ConfirmerEnvoiDonneesExterieur(bool baseClient) {
  if (!baseClient) return true;
  TOvConfirmationNCheckBox boite(FicheParentePourDialogue(), BD(OvBYes) | BD(OvBNo));
  boite.SetDisplayHTML(true);
  boite.SetTexteMessage(SMessageEnvoiDonneesExterieur.Charger());
  // Matches the box's unticked start, since the notification only runs on a click.
  boite.SetBoutonActif(OvBYes, false);
  // Lives on the stack like the box, and the click handler refers to it, so both must outlast
  // Afficher.
  TNotifyUpdateYesBtnState notification(&boite);
  boite.AjouterUneCheckBox(SConfirmationEnvoiDonnees.Charger(), 0, QString::fromUtf16(kCheckBoxConfirmation), -1, false,
                           [&notification](QObject*) { notification.OnCBConfirmationCheck(); });
  boite.SetNonModal(false);
  boite.Afficher(true);
  // The tick is checked again with the answer, so "Oui" alone is not enough.
  return boite.ResultatModalBouton() == kResultatOui &&
         boite.GetCheckBoxChecked(QString::fromUtf16(kCheckBoxConfirmation));
}

}  // namespace orvane
