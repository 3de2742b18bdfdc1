// The delegation management service of a server as the test server
// publishes it (scenario "services": ["gestion_delegations"], scripted by
// the scenario's "gestion_delegations": scenario_essai.h): it holds the
// certificate's thumbprint and one delegation object per protocol with its
// parameter sets, answers GetInfos with them, and changes them as the
// console asks; a creation adds a set under a new GUID (with the scenario's
// status for SAML and WS-Federation), a set it does not hold is refused,
// and so is every call of a method the scenario refuses; the delegation
// objects of "premiere_lecture_seule" go with the first GetInfos only. With
// "fichier_appels" each call is one JSON line:
//
//   {"methode":"CreerParametresSaml","nom":"ENT","url_service":"https://…","url_metadata":"https://…",
//    "identifiant_unique":"upn","login_direct":true,"direct_tout_le_temps":false,"direct_pas_de_reponse":false}
//   {"methode":"AffecterActif","protocole":4,"id":"{…}","actif":true}
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "delegation/delegation_authentification_as.h"
#include "delegation/gestion_delegations_authentification_contrat.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <array>

namespace orvane::test {

OV_TEXTE_RESSOURCE(SParametresDelegationInconnus, "Paramètres de délégation inconnus : %s");

class TServiceGestionDelegationsEssai : public TServiceInvocable, public IServiceASGestionDelegationsAuthentifications {
 public:
  TServiceGestionDelegationsEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void GetInfos(QString& empreinteCertificat, TDelegationAuthentificationASDynArray& delegations) override;
  TGUID CreerParametresCas(const QString& nom, const QString& urlDeService,
                           const TypeParamAuthCas& paramAuthCas) override;
  void ModifierParametresCas(const TGUID& idParametres, const QString& nom, const QString& urlDeService,
                             const TypeParamAuthCas& paramAuthCas) override;
  TGUID CreerParametresWsFed(const QString& nom, const QString& urlDeService,
                             const TypeParamAuthWsFed& paramAuthWsFed) override;
  void ModifierParametresWsFed(const TGUID& idParametres, const QString& nom, const QString& urlDeService,
                               const TypeParamAuthWsFed& paramAuthWsFed) override;
  TGUID CreerParametresSaml(const QString& nom, const QString& urlDeService, const QString& urlMetadataServeur,
                            const QString& identifiantUnique, bool loginDirect, bool directToutLeTemps,
                            bool directPasDeReponse) override;
  void ModifierParametresSaml(const TGUID& idParametres, const QString& nom, const QString& urlDeService,
                              const QString& urlMetadataServeur, const QString& identifiantUnique, bool loginDirect,
                              bool directToutLeTemps, bool directPasDeReponse) override;
  void AffecterEmpreinteCertificat(const QString& empreinteSha1) override;
  void AffecterActif(TypeDelegationAuthentification protocole, const TGUID& idParametres, bool actif) override;
  void AffecterModesDeLoginOuEspaces(std::span<const TypeAffectationsProtocole> affectationsParam) override;
  void SupprimerConfiguration(TypeDelegationAuthentification protocole, const TGUID& idParametres) override;
  QString GetFederationMetadata() override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Notes the call, then raises the scenario's refusal of its method.
  void Noter(const QJsonObject& appel);
  // The delegation object of the protocol, made when it has none.
  TDelegationAuthentificationAS& Delegation(TypeDelegationAuthentification protocole);
  // The set of that protocol and identifier; raises when it holds none.
  IPtr<IParametresASDelegation> Parametres(TypeDelegationAuthentification protocole, const TGUID& id);
  // Adds a new set under a new identifier.
  TGUID Ajouter(TypeDelegationAuthentification protocole, TParametresASDelegationAuthentification* parametres);

  TGestionDelegationsScenarioEssai FScenario;
  TFichierAppelsEssai FAppels;
  QString FEmpreinte;
  int32_t FLectures = 0;
  // By protocol; nil for a protocol the server does not send.
  std::array<IPtr<TDelegationAuthentificationAS>, 5> FDelegations;
};

}  // namespace orvane::test
