// Obtains the OAuth2 tokens of an SMTP account from the console, for one
// operation: the authorisation-code grant (the user signs in with a
// browser while the publisher's gateway relays the redirect, PKCE when
// asked), the device grant (the user types a code on any device while the
// token endpoint is polled), or the refresh of the tokens. The requests go
// synchronously through the HTTP session with the wait object; the grants
// show the authorisation window (TFicheLancementAuthNavigateur).
//
//   TRecuperateurJetonsOAuth2ClientGraphique r(attente, session, soaCodeGrant, passerelle, ...);
//   TypeJetonsOAuth jetons{config.AvecJetons, config.JetonAcces, config.JetonActualisation,
//                          config.ExpirationJetonAcces};
//   if (r.DemanderJetonsCodeGrant(fiche, traceur, jetons)) ...;   // false: cancelled
//
// Failures raise with the texts of autorisation_oauth2.h, an address
// refused with the name of its field; the tokens are then left as they
// were. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "mail/autorisation/autorisation_oauth2.h"

class QWidget;

namespace orvane {

class TSessionClientsHttp;

OV_TEXTE_RESSOURCE(SPasserelleOAuth, "Passerelle OAuth (option UrlPasserelleNavigateur)");
OV_TEXTE_RESSOURCE(SAdresseOAuthAbsente, "%0:s : aucune adresse n'est renseignée.");
OV_TEXTE_RESSOURCE(SAdresseOAuthChampRefusee, "%0:s : l'adresse \"%1:s\" n'est pas une adresse https.");

class TRecuperateurJetonsOAuth2ClientGraphique {
 public:
  // The gateway's polling interval.
  static constexpr int64_t kIntervallePasserelleMs = 5000;

  // selPasserelle: the stored form of the salt shared with the gateway.
  TRecuperateurJetonsOAuth2ClientGraphique(IAttente* attente, TSessionClientsHttp* sessionHttp,
                                           TypeScenarioOAuth scenario, const QString& urlPasserelle,
                                           const QString& pointTermAutorisation, const QString& pointTermPeripherique,
                                           const QString& pointTermJeton, const TypeLoginChiffre& idClient,
                                           const TypeMotDePasseChiffre& secretClient, const QString& etendue,
                                           const QString& loginHint, bool avecPkce, const QString& htmlExplications,
                                           const QString& selPasserelle);

  // The grants: true once tokens were read into jetons; false when the
  // user cancelled.
  bool DemanderJetonsCodeGrant(QWidget* ownerForm, TCustomTraceur* traceur, TypeJetonsOAuth& jetons);
  bool DemanderJetonsDeviceGrant(QWidget* ownerForm, TCustomTraceur* traceur, TypeJetonsOAuth& jetons);
  // The refresh_token grant with the refresh token of jetons.
  bool ActualiserJetons(TypeJetonsOAuth& jetons);

  TypeScenarioOAuth Scenario() const { return FScenario; }
  // For the tests: the gateway's polling interval.
  void SetIntervallePasserelleMs(int64_t intervalle) { FIntervallePasserelleMs = intervalle; }

 private:
  // A POST on a client of the address's host; the four answer values.
  struct TypeReponse {
    QString Statut, TexteStatut, TypeMedia;
    QByteArray Corps;
  };
  TypeReponse Poster(TClientHttp& client, const QString& chemin, bool https, const QString& entetes,
                     const QByteArray& corps);

  IPtr<IAttente> FAttente;
  TSessionClientsHttp* FSessionHttp;
  TypeScenarioOAuth FScenario;
  TypeParametresOAuth2 FParametres;
  QString FHtmlExplications;
  QString FSelPasserelle;
  int64_t FIntervallePasserelleMs = kIntervallePasserelleMs;
};

}  // namespace orvane
