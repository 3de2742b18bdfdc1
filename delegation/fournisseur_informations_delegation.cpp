#include "delegation/fournisseur_informations_delegation.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "delegation/gestion_delegations_authentification_contrat.h"
#include "delegation/integration_delegation_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/network/verification_certificat_serveur.h"

#include <utility>

namespace orvane {

namespace {

TCreationFicheConfigurationCas& CreationFicheConfigurationCas() {
  static TCreationFicheConfigurationCas creation;
  return creation;
}

TCreationFrameCasKelSimple& CreationFrameCasKelSimple() {
  static TCreationFrameCasKelSimple creation;
  return creation;
}

// "L'URL doit commencer par https://" for another address, then the TLS
// exchange with the certificate for the address's host.
void VerifierCertificatUrl(const QString& url, ICertificat* certificat) {
  if (!url.startsWith(u"https://"_qs, Qt::CaseInsensitive)) throw Exception(SUrlNonHttps);
  TesterCertificatUrlHttps(url, certificat);
}

// Runs a call to the server; its failure is shown, never raised.
template <class Appel>
void AppelerEnMontrantLErreur(Appel appel) {
  try {
    appel();
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

// The federation metadata through the server's delegation management
// service; empty when the server does not offer it or the call fails.
QString FederationMetadataDe(TGestionServeurAdministre* serveur) {
  QString metadata;
  IPtr<IServiceASGestionDelegationsAuthentifications> service;
  if (!serveur || !serveur->TryGetService(service)) return metadata;
  AppelerEnMontrantLErreur([&] { metadata = service->GetFederationMetadata(); });
  return metadata;
}

// The check of a metadata address through the integration service I.
template <class I>
void DemanderVerification(TGestionServeurAdministre* serveur, const TGUID& idAppel, const TGUID& idParametres,
                          const QString& nom, const QString& url) {
  IPtr<I> service;
  if (!serveur || !serveur->TryGetService(service)) return;
  AppelerEnMontrantLErreur([&] { service->VerifierUrlMetadata(idAppel, idParametres, nom, url); });
}

// The provider TFournisseur of a parameter object that must answer IParametres.
template <class TFournisseur, class IParametres>
IPtr<IFournisseurInformationDelegation> Fournisseur(TGestionServeurAdministre* serveur,
                                                    IParametresASDelegation* parametres,
                                                    IFournisseurFrameConfigurationDelegation* frame) {
  const IPtr<IParametres> p = As<IParametres>(parametres);
  if (!p) return nullptr;
  return IPtr<IFournisseurInformationDelegation>(Creer<TFournisseur>(serveur, p.get(), frame));
}

// The provider of an empty parameter object TParametres seeded with the
// service address of a delegation that must answer IDelegation.
template <class TFournisseur, class IDelegation, class TParametres>
IPtr<IFournisseurInformationDelegation> NouveauFournisseur(TGestionServeurAdministre* serveur,
                                                           IDelegationAuthentificationAS* delegation,
                                                           IFournisseurFrameConfigurationDelegation* frame) {
  if (!delegation) return nullptr;
  const IPtr<IDelegation> d = As<IDelegation>(delegation);
  const IPtr<TParametres> parametres(Creer<TParametres>(true, d->GetUrlDeService()));
  return IPtr<IFournisseurInformationDelegation>(Creer<TFournisseur>(serveur, parametres.get(), frame));
}

}  // namespace

TCreationFicheConfigurationCas InstallerCreationFicheConfigurationCas(TCreationFicheConfigurationCas creation) {
  return std::exchange(CreationFicheConfigurationCas(), std::move(creation));
}

TCreationFrameCasKelSimple InstallerCreationFrameCasKelSimple(TCreationFrameCasKelSimple creation) {
  return std::exchange(CreationFrameCasKelSimple(), std::move(creation));
}

// ---- TFournisseurInformationsDelegation

TFournisseurInformationsDelegation::TFournisseurInformationsDelegation(
    const TGUID& AIdParametres, const QString& ANom, bool AActif, TypeModesDeLogin AModesDeLogin,
    uint8_t AOptionComplementaire, TypeOrdinauxEspaces AEspaces, TypeOrdinauxEspaces AEspacesComplementaires,
    IFournisseurFrameConfigurationDelegation* AFournisseurFrame)
    : TObjetInterfacable(true),
      IdParametres(AIdParametres),
      Nom(ANom),
      Actif(AActif),
      ModesDeLogin(AModesDeLogin),
      OptionComplementaire(AOptionComplementaire),
      Espaces(AEspaces),
      EspacesComplementaires(AEspacesComplementaires),
      FournisseurFrame(AFournisseurFrame),
      NomInitial(ANom) {}

void TFournisseurInformationsDelegation::VerifierCertificat(ICertificat*) {}

QObject* TFournisseurInformationsDelegation::CreerFrameParametres() {
  if (!FournisseurFrame) return nullptr;
  return FournisseurFrame->CreerFrameConfiguration(this);
}

bool TFournisseurInformationsDelegation::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationDelegation>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// ---- CAS

TFournisseurInformationsCas::TFournisseurInformationsCas(TGestionServeurAdministre* AServeur,
                                                         IParametresASDelegationCAS* AParametres,
                                                         IFournisseurFrameConfigurationDelegation* AFournisseurFrame)
    : TFournisseurInformationsDelegation(AParametres->GetIdParametres(), AParametres->GetNom(), AParametres->GetActif(),
                                         AParametres->GetModesDeLogin(), 0, AParametres->GetEspaces(),
                                         TypeOrdinauxEspaces(), AFournisseurFrame),
      Serveur(AServeur),
      UrlDeService(AParametres->GetUrlDeService()),
      ParamAuthCas(AParametres->GetParamAuthCas()),
      FInitiaux(AParametres) {
  Protocole = TypeDelegationAuthentification::daCAS;
}

bool TFournisseurInformationsCas::ValeursModifiees() {
  return TFournisseurInformationsDelegation::ValeursModifiees() || UrlDeService != FInitiaux->GetUrlDeService() ||
         ParamAuthCas != FInitiaux->GetParamAuthCas();
}

void TFournisseurInformationsCas::VerifierCertificat(ICertificat* ACertificat) {
  VerifierCertificatUrl(GetUrlDeService(), ACertificat);
}

QObject* TFournisseurInformationsCas::CreerFicheConfiguration(QObject* AParent, bool ALectureSeule) {
  const TCreationFicheConfigurationCas& creation = CreationFicheConfigurationCas();
  return creation ? creation(this, AParent, ALectureSeule) : nullptr;
}

bool TFournisseurInformationsCas::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationCas>(this, iid, objet) ||
         TFournisseurInformationsDelegation::GetInterface(iid, objet);
}

QObject* TFournisseurInformationsCasKelSimple::CreerFicheConfiguration(QObject* AParent, bool ALectureSeule) {
  QObject* fiche = TFournisseurInformationsCas::CreerFicheConfiguration(AParent, ALectureSeule);
  const TCreationFrameCasKelSimple& creation = CreationFrameCasKelSimple();
  if (fiche && creation) creation(fiche, AParent, Serveur ? Serveur->ProduitConsole() : QString(), ALectureSeule);
  return fiche;
}

// ---- SAML 2

TFournisseurInformationsSaml::TFournisseurInformationsSaml(TGestionServeurAdministre* AServeur,
                                                           IParametresASDelegationSaml* AParametres,
                                                           IFournisseurFrameConfigurationDelegation* AFournisseurFrame)
    : TFournisseurInformationsDelegation(AParametres->GetIdParametres(), AParametres->GetNom(), AParametres->GetActif(),
                                         AParametres->GetModesDeLogin(), 0, AParametres->GetEspaces(),
                                         TypeOrdinauxEspaces(), AFournisseurFrame),
      Serveur(AServeur),
      UrlDeService(AParametres->GetUrlDeService()),
      UrlLogin(AParametres->GetUrlLogin()),
      IdentifiantUnique(AParametres->GetIdentifiantUnique()),
      UrlMetadataServeur(AParametres->GetUrlMetadataServeur()),
      StatutContactServeur(AParametres->GetStatutContactServeur()),
      IndicateurServeur(AParametres->GetIndicateurServeur()),
      LoginDirect(AParametres->GetLoginDirect()),
      DirectToutLeTemps(AParametres->GetDirectToutLeTemps()),
      DirectPasDeReponse(AParametres->GetDirectPasDeReponse()),
      Claims(AParametres->GetClaims()),
      FInitiaux(AParametres) {
  Protocole = TypeDelegationAuthentification::daSAML;
}

bool TFournisseurInformationsSaml::ValeursModifiees() {
  const IPtr<IParametresASDelegationSaml>& i = FInitiaux;
  return TFournisseurInformationsDelegation::ValeursModifiees() || UrlDeService != i->GetUrlDeService() ||
         UrlMetadataServeur != i->GetUrlMetadataServeur() || IdentifiantUnique != i->GetIdentifiantUnique() ||
         LoginDirect != i->GetLoginDirect() || DirectToutLeTemps != i->GetDirectToutLeTemps() ||
         DirectPasDeReponse != i->GetDirectPasDeReponse();
}

void TFournisseurInformationsSaml::VerifierCertificat(ICertificat* ACertificat) {
  VerifierCertificatUrl(GetUrlDeService(), ACertificat);
}

QString TFournisseurInformationsSaml::GetFederationMetadata() { return FederationMetadataDe(Serveur); }

void TFournisseurInformationsSaml::VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) {
  DemanderVerification<IServiceASIntegrationSaml>(Serveur, AIdAppel, IdParametres, Nom, AUrl);
}

bool TFournisseurInformationsSaml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationSaml>(this, iid, objet) ||
         TFournisseurInformationsDelegation::GetInterface(iid, objet);
}

// ---- WS-Federation

TFournisseurInformationsWsFed::TFournisseurInformationsWsFed(
    TGestionServeurAdministre* AServeur, IParametresASDelegationWsFed* AParametres,
    IFournisseurFrameConfigurationDelegation* AFournisseurFrame)
    : TFournisseurInformationsDelegation(AParametres->GetIdParametres(), AParametres->GetNom(), AParametres->GetActif(),
                                         AParametres->GetModesDeLogin(), 0, AParametres->GetEspaces(),
                                         TypeOrdinauxEspaces(), AFournisseurFrame),
      Serveur(AServeur),
      UrlDeService(AParametres->GetUrlDeService()),
      ParamAuthWsFed(AParametres->GetParamAuthWsFed()),
      StatutContactServeur(AParametres->GetStatutContactServeur()),
      IndicateurServeur(AParametres->GetIndicateurServeur()),
      FInitiaux(AParametres) {
  Protocole = TypeDelegationAuthentification::daWsFed;
}

bool TFournisseurInformationsWsFed::ValeursModifiees() {
  return TFournisseurInformationsDelegation::ValeursModifiees() || UrlDeService != FInitiaux->GetUrlDeService() ||
         ParamAuthWsFed != FInitiaux->GetParamAuthWsFed();
}

void TFournisseurInformationsWsFed::VerifierCertificat(ICertificat* ACertificat) {
  VerifierCertificatUrl(GetUrlDeService(), ACertificat);
}

QString TFournisseurInformationsWsFed::GetFederationMetadata() { return FederationMetadataDe(Serveur); }

void TFournisseurInformationsWsFed::VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) {
  DemanderVerification<IServiceASIntegrationWsFed>(Serveur, AIdAppel, IdParametres, Nom, AUrl);
}

bool TFournisseurInformationsWsFed::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationWsFed>(this, iid, objet) ||
         TFournisseurInformationsDelegation::GetInterface(iid, objet);
}

// ---- Factories

TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole(
    TGestionServeurAdministre* AServeur, IFournisseurFrameConfigurationDelegation* AFournisseurFrame)
    : TObjetInterfacable(true), FServeur(AServeur), FFournisseurFrame(AFournisseurFrame) {}

bool TCustomInstanciateurFournisseurInformationsProtocole::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFournisseurInformationDelegation>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsCasKelSimple::CreerFournisseur(
    IParametresASDelegation* AParametres) {
  return Fournisseur<TFournisseurInformationsCasKelSimple, IParametresASDelegationCAS>(FServeur, AParametres,
                                                                                       FFournisseurFrame.get());
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsCasKelSimple::CreerNouveauFournisseur(
    IDelegationAuthentificationAS* ADelegation) {
  return NouveauFournisseur<TFournisseurInformationsCasKelSimple, IDelegationCASAS, TParametresASDelegationCAS>(
      FServeur, ADelegation, FFournisseurFrame.get());
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsSaml::CreerFournisseur(
    IParametresASDelegation* AParametres) {
  return Fournisseur<TFournisseurInformationsSaml, IParametresASDelegationSaml>(FServeur, AParametres,
                                                                                FFournisseurFrame.get());
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsSaml::CreerNouveauFournisseur(
    IDelegationAuthentificationAS* ADelegation) {
  return NouveauFournisseur<TFournisseurInformationsSaml, IDelegationSamlAS, TParametresASDelegationSaml>(
      FServeur, ADelegation, FFournisseurFrame.get());
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsWsFed::CreerFournisseur(
    IParametresASDelegation* AParametres) {
  return Fournisseur<TFournisseurInformationsWsFed, IParametresASDelegationWsFed>(FServeur, AParametres,
                                                                                  FFournisseurFrame.get());
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsWsFed::CreerNouveauFournisseur(
    IDelegationAuthentificationAS* ADelegation) {
  return NouveauFournisseur<TFournisseurInformationsWsFed, IDelegationWsFedAS, TParametresASDelegationWsFed>(
      FServeur, ADelegation, FFournisseurFrame.get());
}

}  // namespace orvane
