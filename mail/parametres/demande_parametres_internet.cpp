/*
 * Finds the settings store in the registry, tests its SMTP settings and opens its editor when they
 * fall short. EditerParametres writes what the user validated back to the store; both other entry
 * points go through it and then read the store again, so they work on the new values. They differ
 * when the editor is refused: ObtenirParametresEmail raises EAbort, VerificationParamSMTP returns
 * false.
 */
#include "mail/parametres/demande_parametres_internet.h"

#include "application/messages/message_simple.h"
#include "contrats/parametres_envoi_email.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

namespace {

IPtr<IStockageParametresInternet> StockageEnregistre(TDictionnaireExtensions* dictionnaire) {
  TDictionnaireExtensions& d =
      dictionnaire ? *dictionnaire : TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  return d.GetExtension<IStockageParametresInternet>();
}

bool Completes(IStockageParametresInternet* stockage) { return !ParametresIncomplets(stockage->GetParametresSmtp()); }

}  // namespace

bool TDemandeParametresInternet::EditerParametres(IStockageParametresInternet* stockageParametresInternet,
                                                  bool masquerCopieSauvegardeMail, TCustomTraceur* traceur) {
  const IPtr<IEditeurParametresEMails> editeur = stockageParametresInternet->GetEditeurParametres();
  if (!editeur || !editeur->EstDisponible()) return false;
  TypeParametresSmtp parametres = stockageParametresInternet->GetParametresSmtp();
  uint8_t options = masquerCopieSauvegardeMail ? kOptionEditeurMasquerCopie : 0;
  if (stockageParametresInternet->GetOptionsStockage() & kOptionStockageMasquerIdentite)
    options |= kOptionEditeurMasquerIdentite;
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = stockageParametresInternet->GetGestionnaireMethodeEnvoi();
  const IPtr<IInterface> contexte = stockageParametresInternet->GetContexteEdition();
  // The editor works on a local value, which is handed to the store only if Editer returns true.
  if (!editeur->Editer(parametres, gestionnaire.get(), options, traceur, contexte.get())) return false;
  stockageParametresInternet->SetParametresSmtp(parametres);
  return true;
}

TypeParametresEmail ObtenirParametresEmail(TDictionnaireExtensions* dictionnaire) {
  const IPtr<IStockageParametresInternet> stockage = StockageEnregistre(dictionnaire);
  QString raison;
  // The token refresh is tried only on complete settings. Incomplete ones open the editor without
  // a message, raison serving just as the EAbort text, while a failed refresh is also shown.
  if (!Completes(stockage.get())) {
    raison = SParametresEnvoiEmailsIncomplets.Charger();
  } else if (stockage->MettreAJourJetonsOAuth(true) == emjActualisationImpossible) {
    raison = SActualisationJetonsOAuthEchouee.Charger();
    AfficherMessage(raison, 0, dictionnaire);
  }
  // A store without a usable editor ends here too, since EditerParametres then returns false as
  // for a cancel.
  if (!raison.isEmpty() && !TDemandeParametresInternet::EditerParametres(stockage.get(), false, nullptr))
    throw EAbort(raison);
  return stockage->GetParametresEmail();
}

bool TUtilitaireMailSMTP::VerificationParamSMTP(TDictionnaireExtensions* dictionnaire) {
  const IPtr<IStockageParametresInternet> stockage = StockageEnregistre(dictionnaire);
  const TypeParametresSmtp parametres = stockage->GetParametresSmtp();
  if (parametres.ComptesExpediteur.EnvoyerSurLeServeur || !ParametresIncomplets(parametres)) return true;
  // Reads the store anew at each call, unlike parametres above, so it judges what the editor has
  // just written and repeats the message while something is missing.
  const auto verifier = [&] {
    if (Completes(stockage.get())) return true;
    AfficherMessage(SCompleterParametresMessagerie.Charger(), 0, dictionnaire);
    return false;
  };
  // The settings were just found incomplete, so this call is what shows the message before the
  // editor first opens.
  if (verifier()) return true;
  while (TDemandeParametresInternet::EditerParametres(stockage.get(), false, nullptr))
    if (verifier()) return true;
  return false;
}

}  // namespace orvane
