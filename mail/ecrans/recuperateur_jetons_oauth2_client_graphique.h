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

  // ASelPasserelle: the stored form of the salt shared with the gateway.
  TRecuperateurJetonsOAuth2ClientGraphique(IAttente* AAttente, TSessionClientsHttp* ASessionHttp,
                                           TypeScenarioOAuth AScenario, const QString& AUrlPasserelle,
                                           const QString& APointTermAutorisation, const QString& APointTermPeripherique,
                                           const QString& APointTermJeton, const TypeLoginChiffre& AIdClient,
                                           const TypeMotDePasseChiffre& ASecretClient, const QString& AEtendue,
                                           const QString& ALoginHint, bool AAvecPkce, const QString& AHtmlExplications,
                                           const QString& ASelPasserelle);

  // The grants: true once tokens were read into AJetons; false when the
  // user cancelled.
  bool DemanderJetonsCodeGrant(QWidget* AOwnerForm, TCustomTraceur* ATraceur, TypeJetonsOAuth& AJetons);
  bool DemanderJetonsDeviceGrant(QWidget* AOwnerForm, TCustomTraceur* ATraceur, TypeJetonsOAuth& AJetons);
  // The refresh_token grant with the refresh token of AJetons.
  bool ActualiserJetons(TypeJetonsOAuth& AJetons);

  TypeScenarioOAuth Scenario() const { return FScenario; }
  // For the tests: the gateway's polling interval.
  void SetIntervallePasserelleMs(int64_t AIntervalle) { FIntervallePasserelleMs = AIntervalle; }

 private:
  // A POST on a client of the address's host; the four answer values.
  struct TypeReponse {
    QString Statut, TexteStatut, TypeMedia;
    QByteArray Corps;
  };
  TypeReponse Poster(TClientHttp& AClient, const QString& AChemin, bool AHttps, const QString& AEntetes,
                     const QByteArray& ACorps);

  IPtr<IAttente> FAttente;
  TSessionClientsHttp* FSessionHttp;
  TypeScenarioOAuth FScenario;
  TypeParametresOAuth2 FParametres;
  QString FHtmlExplications;
  QString FSelPasserelle;
  int64_t FIntervallePasserelleMs = kIntervallePasserelleMs;
};

}  // namespace orvane
