// What the components that send mail ask of the user about the e-mail
// settings of the registered store: opening the settings editor
// (TDemandeParametresInternet::EditerParametres), getting the sending
// components once the settings are complete and the OAuth tokens fresh
// (ObtenirParametresEmail, which opens the editor when they are not), and
// insisting until the settings are complete (VerificationParamSMTP).
//
//   TypeParametresEmail composants = ObtenirParametresEmail();   // EAbort when the user gives up
//   if (!TUtilitaireMailSMTP::VerificationParamSMTP()) return;
//
// Each takes the registry to look the store and the message service up in
// (the application's when none is given). Main thread only.
#pragma once

#include "console/services/stockage_parametres_internet.h"
#include "foundation/base/textes_ressources.h"

namespace orvane {

class TDictionnaireExtensions;

OV_TEXTE_RESSOURCE(SActualisationJetonsOAuthEchouee,
                   "L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.");
OV_TEXTE_RESSOURCE(SCompleterParametresMessagerie,
                   "Veuillez compléter vos paramètres de connexion au serveur de messagerie.");

class TDemandeParametresInternet {
 public:
  // Opens the store's editor on its parameters, with the bits
  // kOptionEditeurMasquerCopie when masquerCopieSauvegardeMail and
  // kOptionEditeurMasquerIdentite when the store asks for it, its sending
  // manager and its edition context; what the user validates is written
  // back. False when the user cancels, or when the store has no usable
  // editor.
  static bool EditerParametres(IStockageParametresInternet* stockageParametresInternet, bool masquerCopieSauvegardeMail,
                               TCustomTraceur* traceur);
};

// The sending components of the registered store. Incomplete settings or a
// failed token refresh (said to the user at once) open the editor; when the
// user cancels it, EAbort with the reason. Waits for a token refresh under
// way.
TypeParametresEmail ObtenirParametresEmail(TDictionnaireExtensions* dictionnaire = nullptr);

class TUtilitaireMailSMTP {
 public:
  // True when the data server sends the mails or the settings are
  // complete; otherwise says so and opens the editor until they are (true)
  // or the user cancels (false).
  static bool VerificationParamSMTP(TDictionnaireExtensions* dictionnaire = nullptr);
};

}  // namespace orvane
