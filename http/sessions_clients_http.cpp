/*
 * Keeps up to three HTTP sessions in step with a configuration held by a watcher thread. FConfig
 * is this pool's copy of it: each edit goes through Modifier, which has the watcher change the
 * configuration and, if told to, reconfigures the existing sessions and then notifies the
 * subscribers. Sessions are made at first use and call back here for request counting, proxies and
 * proxy credentials. Refreshing the copy through VerifierChangementConfig happens only while no
 * request is counted. Tests and searches run as watcher treatments, repeated as long as
 * credentials are supplied.
 */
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

// Fields 1, 6, 9 and 10 are optional and have no separator of their own in the format: Prefixe
// supplies it with the text, so an absent one leaves no trace.
OV_TEXTE_RESSOURCE(SFormatUserAgent, "%0:s%1:s/%2:s (%3:s; %4:s; Windows %5:s%6:s; %7:s; %8:s%9:s%10:s)");

// The distribution countries' codes, by country value.
constexpr const char16_t* kCodesPays[] = {u"FR", u"IT", u"BE", u"CH", u"NL", u"DE", u"GB", u"MA", u"CA", u"US"};

// Prefixe(" ", "SP1") gives " SP1", while an empty text gives an empty string without the prefix.
QString Prefixe(const QString& prefixe, const QString& texte) { return texte.isEmpty() ? QString() : prefixe + texte; }

}  // namespace

// ---- TSessionClientsHttpAvecGestionProxy

TSessionClientsHttpAvecGestionProxy::TSessionClientsHttpAvecGestionProxy(
    const TypeInfoCreationSessionClientsHttp& infoCreation, TSessionsClientsHttp* sessions)
    : TSessionClientsHttp(infoCreation), FSessions(sessions) {}

// The check must come before the increment, because VerifierChangementConfig returns at once when
// the count is not zero. A second request that starts while the first runs sees 1 and keeps the
// current configuration.
void TSessionClientsHttpAvecGestionProxy::DebuterRequete() {
  if (FSessions->FNombreRequetesEnCours == 0) FSessions->VerifierChangementConfig(false);
  ++FSessions->FNombreRequetesEnCours;
}

// Must pair with each DebuterRequete: a missed call would keep the count above zero and block
// later configuration checks.
void TSessionClientsHttpAvecGestionProxy::TerminerRequete() { --FSessions->FNombreRequetesEnCours; }

bool TSessionClientsHttpAvecGestionProxy::TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp,
                                                                 bool https, IAttente* attente, QString& proxy) {
  return FSessions->TryGetProxyPourServeur(nomServeur, portTcp, https, attente, proxy);
}

bool TSessionClientsHttpAvecGestionProxy::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemasSupportes,
                                                              uint32_t premierSchema, TypeInfoAuthHttp& info) {
  return FSessions->TryGetInfoAuthProxy(proxy, schemasSupportes, premierSchema, info);
}

// ---- TSessionsClientsHttp

TSessionsClientsHttp::TSessionsClientsHttp(IInformationApplication* identite, IDossierSpecial* dossiers,
                                           bool avecNomMachine)
    : TObjetInterfacable(true),
      FThreadConfig(nullptr),
      FThreadConfigPossede(true),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneChangementConfigClientsHttp>(geiPoursuivre)) {
  const QString commun =
      dossiers->DossierApplication(u"Commun"_qs, kRacineDonneesCommunes, NDS_Societe, kOptionCreerDossier, QString());
  const QString userAgent = ConstruireUserAgent(identite, InfosOS(), avecNomMachine ? NomDnsCompletPoste() : QString());
  // Held by the unique_ptr until the initialisation is over: if a step before the release throws,
  // this object's destructor does not run and could not free the thread.
  auto thread = std::make_unique<TThreadConfigClientsHttp>(commun, userAgent);
  thread->Start();
  thread->AttendreFinInitialisation();
  FThreadConfig = thread.release();
  // Fills FConfig from the watcher, which has to be initialised by now. No session exists yet, so
  // AppliquerConfig has none to reconfigure.
  VerifierChangementConfig(false);
}

// A secondary pool borrows the watcher of another pool, already started, and takes its own copy of
// the configuration. The watcher must outlive it.
TSessionsClientsHttp::TSessionsClientsHttp(TThreadConfigClientsHttp* threadConfig)
    : TObjetInterfacable(true),
      FThreadConfig(threadConfig),
      FThreadConfigPossede(false),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneChangementConfigClientsHttp>(geiPoursuivre)) {
  VerifierChangementConfig(false);
}

TSessionsClientsHttp::~TSessionsClientsHttp() {
  // The sessions hold a raw pointer to this pool and their callbacks use the watcher, so they go
  // first.
  FSession.reset();
  FSessionTlsAnciennes.reset();
  FSessionTlsRecentes.reset();
  // A borrowed watcher is left running for the pool that owns it.
  if (!FThreadConfigPossede) return;
  FThreadConfig->DemanderArret();
  FThreadConfig->WaitFor();
  FThreadConfig->Free();
}

bool TSessionsClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISessionsClientsHttp, IConfigClientsHttp>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

QString TSessionsClientsHttp::ConstruireUserAgent(IInformationApplication* identite, const TypeInfoOS& infoOS,
                                                  const QString& nomMachine) {
  QStringList numeros;
  for (const uint32_t n : identite->Version().Numeros) numeros.append(QString::number(n));
  const TypePlateforme plateforme = identite->Plateforme();
  const uint8_t pays = identite->Pays();
  return Format(SFormatUserAgent,
                {identite->Nom(), Prefixe(u"_"_qs, identite->DossierGenre()), numeros.join(u'.'),
                 plateforme == win32 || plateforme == osx32 ? u"32bit"_qs : u"64bit"_qs,
                 pays < std::size(kCodesPays) ? QString::fromUtf16(kCodesPays[pays]) : QString(), infoOS.Version,
                 Prefixe(u" "_qs, infoOS.ServicePack), infoOS.ProductType, infoOS.ProcesseurArchitecture,
                 Prefixe(u"; "_qs, infoOS.InformationsComplementaires), Prefixe(u"; "_qs, nomMachine)});
}

// Hands three treatments to the watcher, the browsers' search and one WPAD detection per target,
// and returns without waiting for them. The local references end with each statement, so no result
// can be read here.
void TSessionsClientsHttp::LancerRecherchesNavigateursEtWpad() {
  TMoteurAutoProxy* moteur = FMoteurAutoProxy ? FMoteurAutoProxy : &TMoteurAutoProxy::Defaut();
  FThreadConfig->AjouterTraitement(
      IPtr<ITraitementConfigClientsHttp>(new TTraitementRechercheParamProxyNavigateurs()).get());
  for (const uint32_t cible : {kDetectionWpadDhcp, kDetectionWpadDns})
    FThreadConfig->AjouterTraitement(
        IPtr<ITraitementConfigClientsHttp>(new TTraitementWpad(nullptr, FThreadConfig, moteur, cible)).get());
}

// The edition receives the pool's own copy to update, and its return value decides whether
// anything is applied: on false, neither the sessions nor the subscribers are touched.
void TSessionsClientsHttp::Modifier(const std::function<bool(TypeConfigClientsHttp&)>& edition) {
  if (edition(FConfig)) AppliquerConfig();
}

// Sessions not yet made are skipped, since Session builds them from FConfig when they are first
// asked for. Subscribers are called last, so that one that uses a session from its callback finds
// it already reconfigured.
void TSessionsClientsHttp::AppliquerConfig() {
  const TypeInfoProxyHttp proxy = FConfig.ConstruireInfoProxy();
  if (FSessionTlsRecentes) FSessionTlsRecentes->Reconfigurer(proxy, false);
  if (FSessionTlsAnciennes) FSessionTlsAnciennes->Reconfigurer(proxy, true);
  // Unlike the two sessions above, whose TLS choice is fixed, this one follows the configuration
  // and may change from one choice to the other.
  if (FSession) FSession->Reconfigurer(proxy, FConfig.FAnciennesVersionsTLS);
  Diffuser<IAbonneChangementConfigClientsHttp>(FAbonnes.get(),
                                               [](IAbonneChangementConfigClientsHttp* a) { a->SurChangementConfig(); });
}

void TSessionsClientsHttp::SetAnciennesVersionsTLS(bool anciennesVersionsTLS) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetAnciennesVersionsTLS(anciennesVersionsTLS, c); });
}

void TSessionsClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetGenreConfigProxy(genre, c); });
}

void TSessionsClientsHttp::SetProxyHttpOrvane(const QString& proxy) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetProxyHttpOrvane(proxy, c); });
}

void TSessionsClientsHttp::SetProxyHttpsOrvane(const QString& proxy) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetProxyHttpsOrvane(proxy, c); });
}

void TSessionsClientsHttp::SetTabExceptionsProxiesOrvane(const QStringList& tabExceptions) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetTabExceptionsProxiesOrvane(tabExceptions, c); });
}

void TSessionsClientsHttp::SetUrlConfigProxies(const QString& url) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SetUrlConfigProxies(url, c); });
}

void TSessionsClientsHttp::AjouterProxyConnu(const QString& proxy) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterProxyConnu(proxy, c); });
}

void TSessionsClientsHttp::RenommerProxyConnu(const QString& avant, const QString& apres) {
  // Renaming to the same text stops here, so it causes no edit and no notification. The other
  // renamings do the same, and the removals do so for an empty list.
  if (avant == apres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerProxyConnu(avant, apres, c); });
}

void TSessionsClientsHttp::SupprimerTabProxiesConnus(const QStringList& tabProxies) {
  if (tabProxies.isEmpty()) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabProxiesConnus(tabProxies, c); });
}

void TSessionsClientsHttp::AjouterExceptionProxiesConnue(const QString& exception) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterExceptionProxiesConnue(exception, c); });
}

void TSessionsClientsHttp::RenommerExceptionProxiesConnue(const QString& avant, const QString& apres) {
  if (avant == apres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerExceptionProxiesConnue(avant, apres, c); });
}

void TSessionsClientsHttp::SupprimerTabExceptionsProxiesConnues(const QStringList& tabExceptions) {
  if (tabExceptions.isEmpty()) return;
  Modifier(
      [&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabExceptionsProxiesConnues(tabExceptions, c); });
}

void TSessionsClientsHttp::AjouterUrlConfigProxiesConnue(const QString& url) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterUrlConfigProxiesConnue(url, c); });
}

void TSessionsClientsHttp::RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres) {
  if (avant == apres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerUrlConfigProxiesConnue(avant, apres, c); });
}

void TSessionsClientsHttp::SupprimerTabUrlConfigProxiesConnues(const QStringList& tabUrl) {
  if (tabUrl.isEmpty()) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabUrlConfigProxiesConnues(tabUrl, c); });
}

void TSessionsClientsHttp::AjouterUrlTest(const QString& url) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AjouterUrlTest(url, c); });
}

void TSessionsClientsHttp::RenommerUrlTest(const QString& avant, const QString& apres) {
  if (avant == apres) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->RenommerUrlTest(avant, apres, c); });
}

void TSessionsClientsHttp::SupprimerTabUrlTest(const QStringList& tabUrl) {
  if (tabUrl.isEmpty()) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->SupprimerTabUrlTest(tabUrl, c); });
}

void TSessionsClientsHttp::CopierConfigOrvaneVersConfigSysteme() {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->CopierConfigOrvaneVersConfigSysteme(c); });
}

void TSessionsClientsHttp::NotifierChangementConfigSystemeWin32() {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->NotifierChangementConfigSystemeWin32(c); });
}

void TSessionsClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition) {
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->AppliquerPropositionModifConfig(proposition, c); });
}

// Brings FConfig up to date with the watcher, and the sessions with it when something changed. It
// does nothing while a request is counted, so that this refresh does not reconfigure a session in
// use; the next request to start from a count of zero catches up.
void TSessionsClientsHttp::VerifierChangementConfig(bool verifierConfigSysteme) {
  if (FNombreRequetesEnCours != 0) return;
  Modifier([&](TypeConfigClientsHttp& c) { return FThreadConfig->VerifierChangementConfig(c, verifierConfigSysteme); });
}

// Returns the session held in the given slot, making it at the first call. The pool keeps
// ownership, so the pointer is valid no longer than the pool.
TSessionClientsHttp* TSessionsClientsHttp::Session(std::unique_ptr<TSessionClientsHttp>& session,
                                                   bool anciennesVersionsTLS) {
  if (!session) {
    // Refreshed first, so that the new session is built from the current proxies. The slot is
    // still empty, so AppliquerConfig passes over it.
    VerifierChangementConfig(false);
    session = std::make_unique<TSessionClientsHttpAvecGestionProxy>(
        FConfig.ConstruireInfoCreation(anciennesVersionsTLS), this);
  }
  return session.get();
}

TSessionClientsHttp* TSessionsClientsHttp::GetSessionTlsRecentes() { return Session(FSessionTlsRecentes, false); }

TSessionClientsHttp* TSessionsClientsHttp::GetSessionTlsAnciennes() { return Session(FSessionTlsAnciennes, true); }

TSessionClientsHttp* TSessionsClientsHttp::GetSession() {
  // Session makes the same check, but its TLS argument is read before it runs. Without this line,
  // a first session could be built with the TLS choice of an outdated copy.
  if (!FSession) VerifierChangementConfig(false);
  return Session(FSession, FConfig.FAnciennesVersionsTLS);
}

// The new pool shares the watcher and the chosen proxy engine, but has its own sessions, request
// count and configuration copy. It borrows the watcher by raw pointer, so the pool that owns the
// watcher must outlive it.
IPtr<ISessionsClientsHttp> TSessionsClientsHttp::CreerSessionsSecondaires() {
  auto* secondaire = Creer<TSessionsClientsHttp>(FThreadConfig);
  // A null engine is passed on as null, and the new pool then falls back on the default one by
  // itself.
  secondaire->DefinirMoteurAutoProxy(FMoteurAutoProxy);
  return IPtr<ISessionsClientsHttp>(secondaire);
}

// Finds the proxy in two steps: the configuration answers by itself when it can, otherwise it
// leaves a script address in urlAutoProxy and the script is evaluated for this server, port and
// scheme. Both paths return true, so the caller cannot tell from the result which one was taken.
bool TSessionsClientsHttp::TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp, bool https,
                                                  IAttente* attente, QString& proxy) {
  QString urlAutoProxy;
  // The proxy is always given to the request: a host that the own lists
  // except then goes direct.
  if (FConfig.TryGetProxyEffectif(nomServeur, https, proxy, urlAutoProxy)) return true;
  TMoteurAutoProxy* moteur = FMoteurAutoProxy ? FMoteurAutoProxy : &TMoteurAutoProxy::Defaut();
  const IPtr<ITraitementAutoProxy> evaluation(
      TTraitementAutoProxy::CreateCompUrl(attente, FThreadConfig, moteur, urlAutoProxy, nomServeur, portTcp, https));
  // Blocks the caller on attente until the evaluation is over; its proxy is read only after that.
  AttendreTraitementConfigClientsHttp(attente, FThreadConfig, evaluation.get());
  proxy = evaluation->GetProxy();
  return true;
}

// Stored credentials are returned as they are. Without any, a retained scheme means that asking
// can help, so DemanderInfoAuthProxy is called; a scheme of 0 means that none was retained, and
// the answer is false without asking.
bool TSessionsClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                               TypeInfoAuthHttp& info) {
  uint32_t schemaRetenu = 0;
  const bool stockees = FThreadConfig->TryGetInfoAuthProxy(proxy, schemas, premierSchema, schemaRetenu, info);
  if (stockees || schemaRetenu == 0) return stockees;
  TypeInfoAuthHttp saisie;
  if (!DemanderInfoAuthProxy(proxy, saisie)) return false;
  // The scheme comes from the watcher's choice and overrides whatever the entry held. It must be
  // set before the credentials are stored, so that they are kept with it.
  saisie.Schema = schemaRetenu;
  FThreadConfig->SetInfoAuthProxy(proxy, saisie);
  // Duplicated so that the caller receives a copy of its own beside the stored one.
  info = saisie.Dupliquer();
  return true;
}

// Supplies no credentials: with this answer TryGetInfoAuthProxy can return only stored ones, and
// the loops of Tester and RechercherAutresConfigs end after one pass.
bool TSessionsClientsHttp::DemanderInfoAuthProxy(const QString&, TypeInfoAuthHttp&) { return false; }

// Asks for each proxy in turn and tells whether at least one answer was stored, which is the
// callers' reason to run again. With three demands and the second refused, the first is stored,
// the third is not asked and the result is true. An empty list gives false.
bool TSessionsClientsHttp::DemanderInfosAuth(const TypeTabDemandesAuthProxy& demandes) {
  bool donnees = false;
  for (const TypeDemandeAuthProxy& d : demandes) {
    TypeInfoAuthHttp saisie;
    if (!DemanderInfoAuthProxy(d.Proxy, saisie)) break;
    saisie.Schema = d.SchemaRetenu;
    FThreadConfig->SetInfoAuthProxy(d.Proxy, saisie);
    donnees = true;
  }
  return donnees;
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::Tester(const TypeConfigClientsHttp& config,
                                                                    IAttente* attente) {
  // Each pass builds a new treatment, so that it runs with the credentials just stored. The loop
  // ends when no proxy asks for any or when the first demand is refused, and the results of that
  // last pass are returned.
  for (;;) {
    const IPtr<ITraitementTestConfigClientsHttp> t(
        new TTraitementTestConfigClientsHttp(attente, FThreadConfig, config, FMoteurAutoProxy));
    AttendreTraitementConfigClientsHttp(attente, FThreadConfig, t.get());
    if (DemanderInfosAuth(t->GetTabDemandesAuthProxy())) continue;
    // The credentials stored meanwhile moved the shared configuration: the
    // copy follows, so that the next edit is not refused as stale.
    VerifierChangementConfig(false);
    return t->GetTabResultats();
  }
}

// Carries over the user agent and the TLS settings, and leaves out the current proxies, exceptions
// and script address, so that a test of one proxy or one script is not influenced by them.
TypeConfigClientsHttp TSessionsClientsHttp::ConfigVierge() const {
  TypeConfigClientsHttp c;
  c.SetUserAgent(FConfig.FUserAgent);
  c.SetUtiliserVersionsTLSDuSysteme(FConfig.FUtiliserVersionsTLSDuSysteme);
  c.SetSansSupportTls1_3(FConfig.FSansSupportTls1_3);
  c.SetAnciennesVersionsTLS(FConfig.FAnciennesVersionsTLS);
  return c;
}

// Tests one proxy for both HTTP and HTTPS. The settings go to a local configuration, so the pool's
// own choice of proxy does not change.
TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterProxy(const QString& proxy, IAttente* attente) {
  TypeConfigClientsHttp c = ConfigVierge();
  c.SetGenreConfigProxy(gcpConfigOrvane);
  c.SetProxyHttpOrvane(proxy);
  c.SetProxyHttpsOrvane(proxy);
  return Tester(c, attente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterUrlConfigProxies(const QString& url,
                                                                                    IAttente* attente) {
  TypeConfigClientsHttp c = ConfigVierge();
  c.SetGenreConfigProxy(gcpUrlConfig);
  c.SetUrlConfigProxies(url);
  return Tester(c, attente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterConfig(IAttente* attente) {
  return Tester(FConfig, attente);
}

TypeTabPropositionsModifConfigClientsHttp TSessionsClientsHttp::RechercherAutresConfigs(IAttente* attente) {
  // Called for its effect, the result being unused: when the current session does not exist yet,
  // this refreshes FConfig before it is copied for the search.
  GetSession();
  TMoteurAutoProxy* moteur = FMoteurAutoProxy ? FMoteurAutoProxy : &TMoteurAutoProxy::Defaut();
  // Repeats as Tester does. Each pass gets a fresh duplicate of FConfig, so that the treatment
  // does not work on the pool's copy.
  for (;;) {
    const IPtr<ITraitementRechercheAutresConfigClientsHttp> t(
        new TTraitementRechercheAutresConfigClientsHttp(attente, FThreadConfig, moteur, FConfig.Dupliquer()));
    AttendreTraitementConfigClientsHttp(attente, FThreadConfig, t.get());
    if (DemanderInfosAuth(t->GetTabDemandesAuthProxy())) continue;
    // The proxies found became known and credentials may have been stored:
    // the copy follows, so that applying a proposal is not refused as stale.
    VerifierChangementConfig(false);
    return t->GetTabPropositions();
  }
}

}  // namespace orvane
