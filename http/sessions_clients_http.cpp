#include "http/sessions_clients_http.h"

#include "foundation/base/format.h"
#include "foundation/network/poste_reseau.h"
#include "http/traitement_auto_proxy.h"
#include "http/traitement_recherche_autres_config_clients_http.h"
#include "http/traitement_recherche_param_proxy_navigateurs.h"
#include "http/traitement_test_config_clients_http.h"
#include "http/traitement_wpad.h"

#include <QStringList>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SFormatUserAgent, "%0:s%1:s/%2:s (%3:s; %4:s; Windows %5:s%6:s; %7:s; %8:s%9:s%10:s)");

// The distribution countries' codes, by country value.
constexpr const char16_t* kCodesPays[] = {u"FR", u"IT", u"BE", u"CH", u"NL", u"DE", u"GB", u"MA", u"CA", u"US"};

QString Prefixe(const QString& APrefixe, const QString& ATexte) {
  return ATexte.isEmpty() ? QString() : APrefixe + ATexte;
}

}  // namespace

// ---- TSessionClientsHttpAvecGestionProxy

TSessionClientsHttpAvecGestionProxy::TSessionClientsHttpAvecGestionProxy(
    const TypeInfoCreationSessionClientsHttp& AInfoCreation, TSessionsClientsHttp* ASessions)
    : TSessionClientsHttp(AInfoCreation), FSessions(ASessions) {}

void TSessionClientsHttpAvecGestionProxy::DebuterRequete() {
  if (FSessions->FNombreRequetesEnCours == 0) FSessions->VerifierChangementConfig(false);
  ++FSessions->FNombreRequetesEnCours;
}

void TSessionClientsHttpAvecGestionProxy::TerminerRequete() { --FSessions->FNombreRequetesEnCours; }

bool TSessionClientsHttpAvecGestionProxy::TryGetProxyPourServeur(const QString& ANomServeur, uint16_t APortTcp,
                                                                 bool AHttps, IAttente* AAttente, QString& AProxy) {
  return FSessions->TryGetProxyPourServeur(ANomServeur, APortTcp, AHttps, AAttente, AProxy);
}

bool TSessionClientsHttpAvecGestionProxy::TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemasSupportes,
                                                              uint32_t APremierSchema, TypeInfoAuthHttp& AInfo) {
  return FSessions->TryGetInfoAuthProxy(AProxy, ASchemasSupportes, APremierSchema, AInfo);
}

// ---- TSessionsClientsHttp

TSessionsClientsHttp::TSessionsClientsHttp(IInformationApplication* AIdentite, IDossierSpecial* ADossiers,
                                           bool AAvecNomMachine)
    : TObjetInterfacable(true),
      FThreadConfig(nullptr),
      FThreadConfigPossede(true),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneChangementConfigClientsHttp>(geiPoursuivre)) {
  const QString commun =
      ADossiers->DossierApplication(u"Commun"_qs, kRacineDonneesCommunes, NDS_Societe, kOptionCreerDossier, QString());
  const QString userAgent =
      ConstruireUserAgent(AIdentite, InfosOS(), AAvecNomMachine ? NomDnsCompletPoste() : QString());
  auto thread = std::make_unique<TThreadConfigClientsHttp>(commun, userAgent);
  thread->Start();
  thread->AttendreFinInitialisation();
  FThreadConfig = thread.release();
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::TSessionsClientsHttp(TThreadConfigClientsHttp* AThreadConfig)
    : TObjetInterfacable(true),
      FThreadConfig(AThreadConfig),
      FThreadConfigPossede(false),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneChangementConfigClientsHttp>(geiPoursuivre)) {
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::~TSessionsClientsHttp() {
  FSession.reset();
  FSessionTlsAnciennes.reset();
  FSessionTlsRecentes.reset();
  if (!FThreadConfigPossede) return;
  FThreadConfig->DemanderArret();
  FThreadConfig->WaitFor();
  FThreadConfig->Free();
}

bool TSessionsClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISessionsClientsHttp, IConfigClientsHttp>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

QString TSessionsClientsHttp::ConstruireUserAgent(IInformationApplication* AIdentite, const TypeInfoOS& AInfoOS,
                                                  const QString& ANomMachine) {
  QStringList numeros;
  for (const uint32_t n : AIdentite->Version().Numeros) numeros.append(QString::number(n));
  const TypePlateforme plateforme = AIdentite->Plateforme();
  const uint8_t pays = AIdentite->Pays();
  return Format(SFormatUserAgent,
                {AIdentite->Nom(), Prefixe(u"_"_qs, AIdentite->DossierGenre()), numeros.join(u'.'),
                 plateforme == win32 || plateforme == osx32 ? u"32bit"_qs : u"64bit"_qs,
                 pays < std::size(kCodesPays) ? QString::fromUtf16(kCodesPays[pays]) : QString(), AInfoOS.Version,
                 Prefixe(u" "_qs, AInfoOS.ServicePack), AInfoOS.ProductType, AInfoOS.ProcesseurArchitecture,
                 Prefixe(u"; "_qs, AInfoOS.InformationsComplementaires), Prefixe(u"; "_qs, ANomMachine)});
}

void TSessionsClientsHttp::LancerRecherchesNavigateursEtWpad() {
  TMoteurAutoProxy* moteur = FMoteurAutoProxy ? FMoteurAutoProxy : &TMoteurAutoProxy::Defaut();
  FThreadConfig->AjouterTraitement(
      IPtr<ITraitementConfigClientsHttp>(new TTraitementRechercheParamProxyNavigateurs()).get());
  for (const uint32_t cible : {kDetectionWpadDhcp, kDetectionWpadDns})
    FThreadConfig->AjouterTraitement(
        IPtr<ITraitementConfigClientsHttp>(new TTraitementWpad(nullptr, FThreadConfig, moteur, cible)).get());
}

void TSessionsClientsHttp::Modifier(const std::function<bool(TypeConfigClientsHttp&)>& AEdition) {
  if (AEdition(FConfig)) AppliquerConfig();
}

void TSessionsClientsHttp::AppliquerConfig() {
  const TypeInfoProxyHttp proxy = FConfig.ConstruireInfoProxy();
  if (FSessionTlsRecentes) FSessionTlsRecentes->Reconfigurer(proxy, false);
  if (FSessionTlsAnciennes) FSessionTlsAnciennes->Reconfigurer(proxy, true);
  if (FSession) FSession->Reconfigurer(proxy, FConfig.FAnciennesVersionsTLS);
  Diffuser<IAbonneChangementConfigClientsHttp>(FAbonnes.get(),
                                               [](IAbonneChangementConfigClientsHttp* a) { a->SurChangementConfig(); });
}

void TSessionsClientsHttp::SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetAnciennesVersionsTLS(AAnciennesVersionsTLS, c); });
}

void TSessionsClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetGenreConfigProxy(AGenre, c); });
}

void TSessionsClientsHttp::SetProxyHttpOrvane(const QString& AProxy) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetProxyHttpOrvane(AProxy, c); });
}

void TSessionsClientsHttp::SetProxyHttpsOrvane(const QString& AProxy) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetProxyHttpsOrvane(AProxy, c); });
}

void TSessionsClientsHttp::SetTabExceptionsProxiesOrvane(const QStringList& ATabExceptions) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetTabExceptionsProxiesOrvane(ATabExceptions, c); });
}

void TSessionsClientsHttp::SetUrlConfigProxies(const QString& AUrl) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetUrlConfigProxies(AUrl, c); });
}

void TSessionsClientsHttp::AjouterProxyConnu(const QString& AProxy) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterProxyConnu(AProxy, c); });
}

void TSessionsClientsHttp::RenommerProxyConnu(const QString& AAvant, const QString& AApres) {
  if (AAvant == AApres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerProxyConnu(AAvant, AApres, c); });
}

void TSessionsClientsHttp::SupprimerTabProxiesConnus(const QStringList& ATabProxies) {
  if (ATabProxies.isEmpty()) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabProxiesConnus(ATabProxies, c); });
}

void TSessionsClientsHttp::AjouterExceptionProxiesConnue(const QString& AException) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterExceptionProxiesConnue(AException, c); });
}

void TSessionsClientsHttp::RenommerExceptionProxiesConnue(const QString& AAvant, const QString& AApres) {
  if (AAvant == AApres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerExceptionProxiesConnue(AAvant, AApres, c); });
}

void TSessionsClientsHttp::SupprimerTabExceptionsProxiesConnues(const QStringList& ATabExceptions) {
  if (ATabExceptions.isEmpty()) return;
  Modifier(
      [&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabExceptionsProxiesConnues(ATabExceptions, c); });
}

void TSessionsClientsHttp::AjouterUrlConfigProxiesConnue(const QString& AUrl) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterUrlConfigProxiesConnue(AUrl, c); });
}

void TSessionsClientsHttp::RenommerUrlConfigProxiesConnue(const QString& AAvant, const QString& AApres) {
  if (AAvant == AApres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerUrlConfigProxiesConnue(AAvant, AApres, c); });
}

void TSessionsClientsHttp::SupprimerTabUrlConfigProxiesConnues(const QStringList& ATabUrl) {
  if (ATabUrl.isEmpty()) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabUrlConfigProxiesConnues(ATabUrl, c); });
}

void TSessionsClientsHttp::AjouterUrlTest(const QString& AUrl) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterUrlTest(AUrl, c); });
}

void TSessionsClientsHttp::RenommerUrlTest(const QString& AAvant, const QString& AApres) {
  if (AAvant == AApres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerUrlTest(AAvant, AApres, c); });
}

void TSessionsClientsHttp::SupprimerTabUrlTest(const QStringList& ATabUrl) {
  if (ATabUrl.isEmpty()) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabUrlTest(ATabUrl, c); });
}

void TSessionsClientsHttp::CopierConfigOrvaneVersConfigSysteme() {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->CopierConfigOrvaneVersConfigSysteme(c); });
}

void TSessionsClientsHttp::NotifierChangementConfigSystemeWin32() {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->NotifierChangementConfigSystemeWin32(c); });
}

void TSessionsClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AppliquerPropositionModifConfig(AProposition, c); });
}

void TSessionsClientsHttp::VerifierChangementConfig(bool AVerifierConfigSysteme) {
  if (FNombreRequetesEnCours != 0) return;
  Modifier(
      [&](TypeConfigClientsHttp& c) { return FThreadConfig->VerifierChangementConfig(c, AVerifierConfigSysteme); });
}

TSessionClientsHttp* TSessionsClientsHttp::Session(std::unique_ptr<TSessionClientsHttp>& ASession,
                                                   bool AAnciennesVersionsTLS) {
  if (!ASession) {
    VerifierChangementConfig(false);
    ASession = std::make_unique<TSessionClientsHttpAvecGestionProxy>(
        FConfig.ConstruireInfoCreation(AAnciennesVersionsTLS), this);
  }
  return ASession.get();
}

TSessionClientsHttp* TSessionsClientsHttp::GetSessionTlsRecentes() { return Session(FSessionTlsRecentes, false); }

TSessionClientsHttp* TSessionsClientsHttp::GetSessionTlsAnciennes() { return Session(FSessionTlsAnciennes, true); }

TSessionClientsHttp* TSessionsClientsHttp::GetSession() {
  if (!FSession) VerifierChangementConfig(false);
  return Session(FSession, FConfig.FAnciennesVersionsTLS);
}

IPtr<ISessionsClientsHttp> TSessionsClientsHttp::CreerSessionsSecondaires() {
  auto* secondaire = Creer<TSessionsClientsHttp>(FThreadConfig);
  secondaire->DefinirMoteurAutoProxy(FMoteurAutoProxy);
  return IPtr<ISessionsClientsHttp>(secondaire);
}

bool TSessionsClientsHttp::TryGetProxyPourServeur(const QString& ANomServeur, uint16_t APortTcp, bool AHttps,
                                                  IAttente* AAttente, QString& AProxy) {
  QString urlAutoProxy;
  // The proxy is always given to the request: a host that the own lists
  // except then goes direct.
  if (FConfig.TryGetProxyEffectif(ANomServeur, AHttps, AProxy, urlAutoProxy)) return true;
  TMoteurAutoProxy* moteur = FMoteurAutoProxy ? FMoteurAutoProxy : &TMoteurAutoProxy::Defaut();
  const IPtr<ITraitementAutoProxy> evaluation(TTraitementAutoProxy::CreateCompUrl(
      AAttente, FThreadConfig, moteur, urlAutoProxy, ANomServeur, APortTcp, AHttps));
  AttendreTraitementConfigClientsHttp(AAttente, FThreadConfig, evaluation.get());
  AProxy = evaluation->GetProxy();
  return true;
}

bool TSessionsClientsHttp::TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                               TypeInfoAuthHttp& AInfo) {
  uint32_t schemaRetenu = 0;
  const bool stockees = FThreadConfig->TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, schemaRetenu, AInfo);
  if (stockees || schemaRetenu == 0) return stockees;
  TypeInfoAuthHttp saisie;
  if (!DemanderInfoAuthProxy(AProxy, saisie)) return false;
  saisie.Schema = schemaRetenu;
  FThreadConfig->SetInfoAuthProxy(AProxy, saisie);
  AInfo = saisie.Dupliquer();
  return true;
}

bool TSessionsClientsHttp::DemanderInfoAuthProxy(const QString&, TypeInfoAuthHttp&) { return false; }

bool TSessionsClientsHttp::DemanderInfosAuth(const TypeTabDemandesAuthProxy& ADemandes) {
  bool donnees = false;
  for (const TypeDemandeAuthProxy& d : ADemandes) {
    TypeInfoAuthHttp saisie;
    if (!DemanderInfoAuthProxy(d.Proxy, saisie)) break;
    saisie.Schema = d.SchemaRetenu;
    FThreadConfig->SetInfoAuthProxy(d.Proxy, saisie);
    donnees = true;
  }
  return donnees;
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::Tester(const TypeConfigClientsHttp& AConfig,
                                                                    IAttente* AAttente) {
  for (;;) {
    const IPtr<ITraitementTestConfigClientsHttp> t(
        new TTraitementTestConfigClientsHttp(AAttente, FThreadConfig, AConfig, FMoteurAutoProxy));
    AttendreTraitementConfigClientsHttp(AAttente, FThreadConfig, t.get());
    if (DemanderInfosAuth(t->GetTabDemandesAuthProxy())) continue;
    // The credentials stored meanwhile moved the shared configuration: the
    // copy follows, so that the next edit is not refused as stale.
    VerifierChangementConfig(false);
    return t->GetTabResultats();
  }
}

TypeConfigClientsHttp TSessionsClientsHttp::ConfigVierge() const {
  TypeConfigClientsHttp c;
  c.SetUserAgent(FConfig.FUserAgent);
  c.SetUtiliserVersionsTLSDuSysteme(FConfig.FUtiliserVersionsTLSDuSysteme);
  c.SetSansSupportTls1_3(FConfig.FSansSupportTls1_3);
  c.SetAnciennesVersionsTLS(FConfig.FAnciennesVersionsTLS);
  return c;
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterProxy(const QString& AProxy, IAttente* AAttente) {
  TypeConfigClientsHttp c = ConfigVierge();
  c.SetGenreConfigProxy(gcpConfigOrvane);
  c.SetProxyHttpOrvane(AProxy);
  c.SetProxyHttpsOrvane(AProxy);
  return Tester(c, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterUrlConfigProxies(const QString& AUrl,
                                                                                    IAttente* AAttente) {
  TypeConfigClientsHttp c = ConfigVierge();
  c.SetGenreConfigProxy(gcpUrlConfig);
  c.SetUrlConfigProxies(AUrl);
  return Tester(c, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterConfig(IAttente* AAttente) {
  return Tester(FConfig, AAttente);
}

TypeTabPropositionsModifConfigClientsHttp TSessionsClientsHttp::RechercherAutresConfigs(IAttente* AAttente) {
  GetSession();
  TMoteurAutoProxy* moteur = FMoteurAutoProxy ? FMoteurAutoProxy : &TMoteurAutoProxy::Defaut();
  for (;;) {
    const IPtr<ITraitementRechercheAutresConfigClientsHttp> t(
        new TTraitementRechercheAutresConfigClientsHttp(AAttente, FThreadConfig, moteur, FConfig.Dupliquer()));
    AttendreTraitementConfigClientsHttp(AAttente, FThreadConfig, t.get());
    if (DemanderInfosAuth(t->GetTabDemandesAuthProxy())) continue;
    // The proxies found became known and credentials may have been stored:
    // the copy follows, so that applying a proposal is not refused as stale.
    VerifierChangementConfig(false);
    return t->GetTabPropositions();
  }
}

}  // namespace orvane
