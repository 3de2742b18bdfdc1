// The confirmation asked before a customer's data leave for another
// place: a confirmation box whose "Oui" stays disabled until the check box
// "J'ai bien lu le message et confirme l'envoi" is ticked.
//
//   if (!ConfirmerEnvoiDonneesExterieur(baseClient)) return;   // nothing sent
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

class TOvConfirmationNCheckBox;

OV_TEXTE_RESSOURCE(SMessageEnvoiDonneesExterieur,
                   "<p><strong><span style=\"color: #ff0000;\">ATTENTION!</span> - Message interne - <span "
                   "style=\"color: #ff0000;\">ATTENTION!</span></strong></p><p>Vous vous appr&ecirc;tez &agrave; "
                   "envoyer des donn&eacute;es client &agrave; l'ext&eacute;rieur d'Orvane.</p><p>&Ecirc;tes vous "
                   "s&ucirc;r de vouloir continuer ?</p>");
OV_TEXTE_RESSOURCE(SConfirmationEnvoiDonnees, "J'ai bien lu le message et confirme l'envoi");

// The check box's name in the box.
inline constexpr char16_t kCheckBoxConfirmation[] = u"confirmation";

// Enables the box's "Oui" exactly while its check box "confirmation" is ticked.
class TNotifyUpdateYesBtnState {
 public:
  explicit TNotifyUpdateYesBtnState(TOvConfirmationNCheckBox* boite) : FBoiteConfirmation(boite) {}
  // The check box's click handler.
  void OnCBConfirmationCheck();

 private:
  TOvConfirmationNCheckBox* FBoiteConfirmation;  // not owned
};

// True when the operation may go on: at once for a base that is not a
// customer's; otherwise only when the user ticked the check box and
// answered "Oui".
bool ConfirmerEnvoiDonneesExterieur(bool baseClient);

}  // namespace orvane
