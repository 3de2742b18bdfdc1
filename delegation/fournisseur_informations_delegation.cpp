/*
 * Builds editable copies of a server's delegation parameters for CAS, SAML 2 and WS-Federation,
 * and compares them with the parameter object they came from. A factory casts the received object
 * to its protocol's interface, or makes an empty one seeded with the delegation's service address,
 * and the provider's constructor copies the values and keeps that object as the reference for
 * ValeursModifiees. Setters touch the copy alone. Certificate checks raise to the caller, while
 * calls to the server's services show their errors and return. The CAS dialogs come from two
 * replaceable makers, which have to be installed before a dialog is asked for.
 */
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

// The function-local static is built on the first call, whichever file makes it, so installing a
// maker during static initialisation works. It starts as an empty std::function, which the callers
// test.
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
    // The call runs on the spot, before this function returns, so the lambdas below can capture
    // their locals by reference.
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
  // A missing server or service gives an empty text without any message; a message appears only
  // when the call itself raises.
  if (!serveur || !serveur->TryGetService(service)) return metadata;
  // The assignment takes place after the call has returned, so a call that raises leaves metadata
  // empty.
  AppelerEnMontrantLErreur([&] { metadata = service->GetFederationMetadata(); });
  return metadata;
}

// The check of a metadata address through the integration service I.
template <class I>
void DemanderVerification(TGestionServeurAdministre* serveur, const TGUID& idAppel, const TGUID& idParametres,
                          const QString& nom, const QString& url) {
  IPtr<I> service;
  // Without the service nothing is asked and nothing is shown, so no notification carrying idAppel
  // will follow from this call.
  if (!serveur || !serveur->TryGetService(service)) return;
  // Only the request is made here. A failure to send it is shown at once; the outcome of the check
  // arrives later as a notification, matched by idAppel.
  AppelerEnMontrantLErreur([&] { service->VerifierUrlMetadata(idAppel, idParametres, nom, url); });
}

// The provider TFournisseur of a parameter object that must answer IParametres.
template <class TFournisseur, class IParametres>
IPtr<IFournisseurInformationDelegation> Fournisseur(TGestionServeurAdministre* serveur,
                                                    IParametresASDelegation* parametres,
                                                    IFournisseurFrameConfigurationDelegation* frame) {
  const IPtr<IParametres> p = As<IParametres>(parametres);
  // The provider's constructor reads its parameter object straight away without a test, so a null
  // pointer has to stop here.
  if (!p) return nullptr;
  return IPtr<IFournisseurInformationDelegation>(Creer<TFournisseur>(serveur, p.get(), frame));
}

// The provider of an empty parameter object TParametres seeded with the
// service address of a delegation that must answer IDelegation.
template <class TFournisseur, class IDelegation, class TParametres>
IPtr<IFournisseurInformationDelegation> NouveauFournisseur(TGestionServeurAdministre* serveur,
                                                           IDelegationAuthentificationAS* delegation,
                                                           IFournisseurFrameConfigurationDelegation* frame) {
  // Nil has to be answered before the cast, because the service address is read from d without a
  // further test.
  if (!delegation) return nullptr;
  const IPtr<IDelegation> d = As<IDelegation>(delegation);
  // The new object is held here until the provider has taken its own reference in FInitiaux. The
  // seeded address is therefore also the initial value, and a new provider nobody has edited
  // reports no change.
  const IPtr<TParametres> parametres(Creer<TParametres>(true, d->GetUrlDeService()));
  return IPtr<IFournisseurInformationDelegation>(Creer<TFournisseur>(serveur, parametres.get(), frame));
}

}  // namespace

// The previous maker is moved out and returned, so a caller can replace it for a while and then
// install it again. Dialogs already made are not affected.
TCreationFicheConfigurationCas InstallerCreationFicheConfigurationCas(TCreationFicheConfigurationCas creation) {
  return std::exchange(CreationFicheConfigurationCas(), std::move(creation));
}

// Independent of the dialog maker: with this place empty, the CAS dialog is still made, but
// without its simple frame.
TCreationFrameCasKelSimple InstallerCreationFrameCasKelSimple(TCreationFrameCasKelSimple creation) {
  return std::exchange(CreationFrameCasKelSimple(), std::move(creation));
}

// ---- TFournisseurInformationsDelegation

TFournisseurInformationsDelegation::TFournisseurInformationsDelegation(
    const TGUID& idParametres, const QString& nom, bool actif, TypeModesDeLogin modesDeLogin,
    uint8_t optionComplementaire, TypeOrdinauxEspaces espaces, TypeOrdinauxEspaces espacesComplementaires,
    IFournisseurFrameConfigurationDelegation* fournisseurFrame)
    : TObjetInterfacable(true),
      IdParametres(idParametres),
      Nom(nom),
      Actif(actif),
      ModesDeLogin(modesDeLogin),
      OptionComplementaire(optionComplementaire),
      Espaces(espaces),
      EspacesComplementaires(espacesComplementaires),
      FournisseurFrame(fournisseurFrame),
      NomInitial(nom) {}

// The base knows no service address, so there is nothing to test and nothing is raised. The CAS,
// SAML 2 and WS-Federation providers override it.
void TFournisseurInformationsDelegation::VerifierCertificat(ICertificat*) {}

// Hands itself to the form provider, so the form works on this editable copy and not on the object
// received from the server.
QObject* TFournisseurInformationsDelegation::CreerFrameParametres() {
  if (!FournisseurFrame) return nullptr;
  return FournisseurFrame->CreerFrameConfiguration(this);
}

// Answers its own interface first and passes an unknown iid up to the base. The derived providers
// do the same, so a query climbs from the protocol's interface to the common one.
bool TFournisseurInformationsDelegation::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationDelegation>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// ---- CAS

TFournisseurInformationsCas::TFournisseurInformationsCas(TGestionServeurAdministre* serveur,
                                                         IParametresASDelegationCAS* parametres,
                                                         IFournisseurFrameConfigurationDelegation* fournisseurFrame)
    : TFournisseurInformationsDelegation(parametres->GetIdParametres(), parametres->GetNom(), parametres->GetActif(),
                                         parametres->GetModesDeLogin(), 0, parametres->GetEspaces(),
                                         TypeOrdinauxEspaces(), fournisseurFrame),
      Serveur(serveur),
      UrlDeService(parametres->GetUrlDeService()),
      ParamAuthCas(parametres->GetParamAuthCas()),
      FInitiaux(parametres) {
  // Set in the body because Protocole belongs to the base, whose default is daAucune; a derived
  // class cannot name it in its initialiser list.
  Protocole = TypeDelegationAuthentification::daCAS;
}

// Compares current values with initial ones and keeps no edit flag: an address changed from A to B
// and back to A counts as unmodified. FInitiaux is the received object itself, not a copy, so it
// must stay unchanged for the comparison to hold.
bool TFournisseurInformationsCas::ValeursModifiees() {
  return TFournisseurInformationsDelegation::ValeursModifiees() || UrlDeService != FInitiaux->GetUrlDeService() ||
         ParamAuthCas != FInitiaux->GetParamAuthCas();
}

// Tests the address as edited so far, even when it has not been sent to the server.
void TFournisseurInformationsCas::VerifierCertificat(ICertificat* certificat) {
  VerifierCertificatUrl(GetUrlDeService(), certificat);
}

QObject* TFournisseurInformationsCas::CreerFicheConfiguration(QObject* parent, bool lectureSeule) {
  const TCreationFicheConfigurationCas& creation = CreationFicheConfigurationCas();
  // The test is needed because calling an empty std::function throws std::bad_function_call.
  return creation ? creation(this, parent, lectureSeule) : nullptr;
}

bool TFournisseurInformationsCas::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationCas>(this, iid, objet) ||
         TFournisseurInformationsDelegation::GetInterface(iid, objet);
}

// Extends the inherited dialog instead of replacing it. The caller gets the same window whether or
// not a frame was added.
QObject* TFournisseurInformationsCasKelSimple::CreerFicheConfiguration(QObject* parent, bool lectureSeule) {
  QObject* fiche = TFournisseurInformationsCas::CreerFicheConfiguration(parent, lectureSeule);
  const TCreationFrameCasKelSimple& creation = CreationFrameCasKelSimple();
  // Without a dialog there is nothing to place the frame in, so its maker is not called. A null
  // server gives an empty product name.
  if (fiche && creation) creation(fiche, parent, Serveur ? Serveur->ProduitConsole() : QString(), lectureSeule);
  return fiche;
}

// ---- SAML 2

TFournisseurInformationsSaml::TFournisseurInformationsSaml(TGestionServeurAdministre* serveur,
                                                           IParametresASDelegationSaml* parametres,
                                                           IFournisseurFrameConfigurationDelegation* fournisseurFrame)
    : TFournisseurInformationsDelegation(parametres->GetIdParametres(), parametres->GetNom(), parametres->GetActif(),
                                         parametres->GetModesDeLogin(), 0, parametres->GetEspaces(),
                                         TypeOrdinauxEspaces(), fournisseurFrame),
      Serveur(serveur),
      UrlDeService(parametres->GetUrlDeService()),
      UrlLogin(parametres->GetUrlLogin()),
      IdentifiantUnique(parametres->GetIdentifiantUnique()),
      UrlMetadataServeur(parametres->GetUrlMetadataServeur()),
      StatutContactServeur(parametres->GetStatutContactServeur()),
      IndicateurServeur(parametres->GetIndicateurServeur()),
      LoginDirect(parametres->GetLoginDirect()),
      DirectToutLeTemps(parametres->GetDirectToutLeTemps()),
      DirectPasDeReponse(parametres->GetDirectPasDeReponse()),
      Claims(parametres->GetClaims()),
      FInitiaux(parametres) {
  // As for CAS, replaces the base's daAucune, so that GetProtocole answers SAML 2 once
  // construction is over.
  Protocole = TypeDelegationAuthentification::daSAML;
}

// The login address, the contact status and the server indicator are left out of the comparison:
// the interface offers no setter for them.
bool TFournisseurInformationsSaml::ValeursModifiees() {
  const IPtr<IParametresASDelegationSaml>& i = FInitiaux;
  return TFournisseurInformationsDelegation::ValeursModifiees() || UrlDeService != i->GetUrlDeService() ||
         UrlMetadataServeur != i->GetUrlMetadataServeur() || IdentifiantUnique != i->GetIdentifiantUnique() ||
         LoginDirect != i->GetLoginDirect() || DirectToutLeTemps != i->GetDirectToutLeTemps() ||
         DirectPasDeReponse != i->GetDirectPasDeReponse();
}

// The service address is the one tested, not the metadata address, which goes to the server
// through VerifierUrlMetadata.
void TFournisseurInformationsSaml::VerifierCertificat(ICertificat* certificat) {
  VerifierCertificatUrl(GetUrlDeService(), certificat);
}

// Asks the server again at each call and keeps no copy. The text depends on the server alone, not
// on the values edited here.
QString TFournisseurInformationsSaml::GetFederationMetadata() { return FederationMetadataDe(Serveur); }

void TFournisseurInformationsSaml::VerifierUrlMetadata(const TGUID& idAppel, const QString& url) {
  // Sends the address given by the caller without storing it, so one can be checked before
  // SetUrlMetadataServeur. The name sent is the current one, edited or not.
  DemanderVerification<IServiceASIntegrationSaml>(Serveur, idAppel, IdParametres, Nom, url);
}

// An iid that is not the SAML interface goes to the common base, so the same object can be reached
// through either interface.
bool TFournisseurInformationsSaml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationSaml>(this, iid, objet) ||
         TFournisseurInformationsDelegation::GetInterface(iid, objet);
}

// ---- WS-Federation

TFournisseurInformationsWsFed::TFournisseurInformationsWsFed(TGestionServeurAdministre* serveur,
                                                             IParametresASDelegationWsFed* parametres,
                                                             IFournisseurFrameConfigurationDelegation* fournisseurFrame)
    : TFournisseurInformationsDelegation(parametres->GetIdParametres(), parametres->GetNom(), parametres->GetActif(),
                                         parametres->GetModesDeLogin(), 0, parametres->GetEspaces(),
                                         TypeOrdinauxEspaces(), fournisseurFrame),
      Serveur(serveur),
      UrlDeService(parametres->GetUrlDeService()),
      ParamAuthWsFed(parametres->GetParamAuthWsFed()),
      StatutContactServeur(parametres->GetStatutContactServeur()),
      IndicateurServeur(parametres->GetIndicateurServeur()),
      FInitiaux(parametres) {
  Protocole = TypeDelegationAuthentification::daWsFed;
}

// The authentication record is compared as a whole, so a change to it counts even when the name
// and address are the same.
bool TFournisseurInformationsWsFed::ValeursModifiees() {
  return TFournisseurInformationsDelegation::ValeursModifiees() || UrlDeService != FInitiaux->GetUrlDeService() ||
         ParamAuthWsFed != FInitiaux->GetParamAuthWsFed();
}

void TFournisseurInformationsWsFed::VerifierCertificat(ICertificat* certificat) {
  VerifierCertificatUrl(GetUrlDeService(), certificat);
}

// Uses the same service and helper as SAML 2, so both providers of a server ask for the same
// metadata.
QString TFournisseurInformationsWsFed::GetFederationMetadata() { return FederationMetadataDe(Serveur); }

void TFournisseurInformationsWsFed::VerifierUrlMetadata(const TGUID& idAppel, const QString& url) {
  // Differs from SAML 2 only in the integration service asked. WS-Federation keeps no metadata
  // address of its own, so the argument is the sole source.
  DemanderVerification<IServiceASIntegrationWsFed>(Serveur, idAppel, IdParametres, Nom, url);
}

bool TFournisseurInformationsWsFed::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurInformationWsFed>(this, iid, objet) ||
         TFournisseurInformationsDelegation::GetInterface(iid, objet);
}

// ---- Factories

TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole(
    TGestionServeurAdministre* serveur, IFournisseurFrameConfigurationDelegation* fournisseurFrame)
    : TObjetInterfacable(true), FServeur(serveur), FFournisseurFrame(fournisseurFrame) {}

// Makes each factory reachable through the common factory interface, so the code that uses it need
// not know the protocol's class.
bool TCustomInstanciateurFournisseurInformationsProtocole::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFournisseurInformationDelegation>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Builds the variant whose dialog receives the simple frame, not the plain CAS provider.
IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsCasKelSimple::CreerFournisseur(
    IParametresASDelegation* parametres) {
  return Fournisseur<TFournisseurInformationsCasKelSimple, IParametresASDelegationCAS>(FServeur, parametres,
                                                                                       FFournisseurFrame.get());
}

// The delegation only supplies the service address; the provider's other values are those of the
// fresh parameter object.
IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsCasKelSimple::CreerNouveauFournisseur(
    IDelegationAuthentificationAS* delegation) {
  return NouveauFournisseur<TFournisseurInformationsCasKelSimple, IDelegationCASAS, TParametresASDelegationCAS>(
      FServeur, delegation, FFournisseurFrame.get());
}

// The second template argument decides which objects are accepted: a parameter object of another
// protocol raises EIntfCastError in the cast.
IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsSaml::CreerFournisseur(
    IParametresASDelegation* parametres) {
  return Fournisseur<TFournisseurInformationsSaml, IParametresASDelegationSaml>(FServeur, parametres,
                                                                                FFournisseurFrame.get());
}

// The three types must belong to the same protocol, since the provider's constructor takes the
// interface that the fresh parameter object implements.
IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsSaml::CreerNouveauFournisseur(
    IDelegationAuthentificationAS* delegation) {
  return NouveauFournisseur<TFournisseurInformationsSaml, IDelegationSamlAS, TParametresASDelegationSaml>(
      FServeur, delegation, FFournisseurFrame.get());
}

IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsWsFed::CreerFournisseur(
    IParametresASDelegation* parametres) {
  // The form provider is lent as a bare pointer; each provider takes its own counted reference, so
  // it may outlive this factory. The server is not held by either and must outlive both.
  return Fournisseur<TFournisseurInformationsWsFed, IParametresASDelegationWsFed>(FServeur, parametres,
                                                                                  FFournisseurFrame.get());
}

// Nothing is created on the server here: the result is a local copy, which exists there only once
// the manager sends it.
IPtr<IFournisseurInformationDelegation> TInstanciateurFournisseurInformationsWsFed::CreerNouveauFournisseur(
    IDelegationAuthentificationAS* delegation) {
  return NouveauFournisseur<TFournisseurInformationsWsFed, IDelegationWsFedAS, TParametresASDelegationWsFed>(
      FServeur, delegation, FFournisseurFrame.get());
}

}  // namespace orvane
