#include "http/traitement_test_config_clients_http.h"

#include "foundation/base/format.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/attente_bloquante.h"
#include "http/thread_config_clients_http.h"
#include "http/traitement_auto_proxy.h"

#include <exception>

namespace orvane {

namespace {

bool MemeTexteConfigClientsHttp(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The configuration of a proxy's tests.
TypeConfigClientsHttp ConfigDeProxy(const TypeConfigClientsHttp& configInit, const QString& proxy) {
  TypeConfigClientsHttp c = configInit;
  c.SetGenreConfigProxy(gcpConfigOrvane);
  c.SetProxyHttpOrvane(proxy);
  c.SetProxyHttpsOrvane(proxy);
  return c;
}

}  // namespace

// ---- TThreadTestElemConfigClientsHttp

TThreadTestElemConfigClientsHttp::TThreadTestElemConfigClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                                   TMoteurAutoProxy* handleSession,
                                                                   const TypeConfigClientsHttp& config,
                                                                   const QString& urlTest)
    : TTravailConfigClientsHttp(threadConfig),
      FConfig(config.Dupliquer()),
      FUrlTest(urlTest),
      FHandleSession(handleSession) {}

void TThreadTestElemConfigClientsHttp::Execute() {
  FResultat.UrlTest = FUrlTest;
  try {
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(FUrlTest);
    const IPtr<IAttente> attente(new TAttenteBloquante(false));
    TSessionClientsHttpTest session(FConfig.ConstruireInfoCreation(FConfig.FAnciennesVersionsTLS), this);
    TClientHttp client(&session, u.NomServeur, u.PortTcp);
    TRequeteHttp requete(&client, attente.get(), u"GET"_qs, u.ParamUrl + u.ExtraInfo, u.Https, false, u"HTTP/1.1"_qs);
    requete.DefinirTailleMaxReponse(kTailleMaxPageTestConfigClientsHttp);
    requete.Executer(QByteArray(), QString::fromUtf16(kEntetesTestConfigClientsHttp));
    const QString code = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
    const QString texte = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT);
    if (code == u"200"_qs)
      FResultat.Etat = etcSucces;
    else if (FResultat.Etat != etcAuthProxyNecessaire)
      FResultat.Etat = code == u"407"_qs ? etcErreurComm : etcErreurServeur;
    FResultat.InfoCompl = Format(SCodeHttpTestConfig, {code, texte});
  } catch (const Exception& e) {
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = e.Message();
  } catch (const std::exception& e) {
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = QString::fromLocal8Bit(e.what());
  }
}

// ---- TSessionClientsHttpTest

TSessionClientsHttpTest::TSessionClientsHttpTest(const TypeInfoCreationSessionClientsHttp& infoCreation,
                                                 TThreadTestElemConfigClientsHttp* threadTest)
    : TSessionClientsHttp(infoCreation), FThreadTest(threadTest) {}

bool TSessionClientsHttpTest::TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp, bool https,
                                                     IAttente* attente, QString& proxy) {
  QString urlAutoProxy;
  if (!FThreadTest->FConfig.TryGetProxyEffectif(nomServeur, https, proxy, urlAutoProxy)) {
    TMoteurAutoProxy* moteur = FThreadTest->FHandleSession ? FThreadTest->FHandleSession : &TMoteurAutoProxy::Defaut();
    // The evaluation runs on a thread of its own, never on the pool this
    // test occupies.
    const IPtr<ITraitementAutoProxy> evaluation(TTraitementAutoProxy::CreateCompUrl(
        attente, FThreadTest->FThreadConfig, moteur, urlAutoProxy, nomServeur, portTcp, https));
    AttendreTraitementConfigClientsHttp(attente, FThreadTest->FThreadConfig, evaluation.get());
    proxy = evaluation->GetProxy();
    FThreadTest->FResultat.TracesAutoProxy = evaluation->GetTraces();
  }
  FThreadTest->FResultat.Proxy = proxy;
  return true;
}

bool TSessionClientsHttpTest::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemasSupportes,
                                                  uint32_t premierSchema, TypeInfoAuthHttp& info) {
  // Handing the same credentials again asks the master for new ones only.
  if (!FProxyAuthDonnee.isEmpty() && MemeTexteConfigClientsHttp(FProxyAuthDonnee, proxy))
    info = FInfoAuthDonnee.Dupliquer();
  uint32_t schemaRetenu = 0;
  const bool resultat =
      FThreadTest->FThreadConfig->TryGetInfoAuthProxy(proxy, schemasSupportes, premierSchema, schemaRetenu, info);
  if (resultat) {
    FProxyAuthDonnee = proxy;
    FInfoAuthDonnee = info.Dupliquer();
  } else if (schemaRetenu != 0) {
    FThreadTest->FResultat.Etat = etcAuthProxyNecessaire;
    FThreadTest->FTabDemandesAuthProxy = {TypeDemandeAuthProxy::Create(proxy, schemaRetenu)};
  }
  return resultat;
}

// ---- TTraitementTestElemConfigClientsHttp

TTraitementTestElemConfigClientsHttp::TTraitementTestElemConfigClientsHttp(
    IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& config,
    const QString& urlTest, TMoteurAutoProxy* handleSession, TReserveThreadsConfigClientsHttp* reserve)
    : TTraitementConfigClientsHttp(reveilThread),
      FThread(std::make_unique<TThreadTestElemConfigClientsHttp>(threadConfig, handleSession, config, urlTest)),
      FReserve(TReserveThreadsConfigClientsHttp::OuDefaut(reserve)),
      FUrlTest(urlTest) {
  FReserve->Soumettre(FThread.get());
}

TTraitementTestElemConfigClientsHttp::~TTraitementTestElemConfigClientsHttp() { FReserve->Retirer(FThread.get()); }

bool TTraitementTestElemConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementTestElemConfigClientsHttp>(
             static_cast<ITraitementTestElemConfigClientsHttp*>(this), iid, objet) ||
         TTraitementConfigClientsHttp::GetInterface(iid, objet);
}

void TTraitementTestElemConfigClientsHttp::Traiter(TypeConfigClientsHttp&) {
  if (GetAcheve() || !FThread->Finished()) return;
  FResultat = FThread->FResultat.Dupliquer();
  FTabDemandesAuthProxy = DupliquerTabDemandesAuthProxy(FThread->FTabDemandesAuthProxy);
  SignalerAcheve();
}

// ---- TTraitementsTestsElemConfigClientsHttp

TTraitementsTestsElemConfigClientsHttp::TTraitementsTestsElemConfigClientsHttp(
    TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& config, TMoteurAutoProxy* handleSession,
    TReserveThreadsConfigClientsHttp* reserve)
    : FThreadConfig(threadConfig), FConfig(config), FHandleSession(handleSession), FReserve(reserve) {}

TTraitementsTestsElemConfigClientsHttp::~TTraitementsTestsElemConfigClientsHttp() = default;

bool TTraitementsTestsElemConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& config,
                                                                  const QStringList& tabUrlTest) {
  for (const QString& url : tabUrlTest) {
    bool existe = false;
    for (const IPtr<ITraitementTestElemConfigClientsHttp>& t : std::as_const(FTraitements))
      existe = existe || MemeTexteConfigClientsHttp(t->GetUrlTest(), url);
    if (!existe)
      FTraitements.append(IPtr<ITraitementTestElemConfigClientsHttp>(
          new TTraitementTestElemConfigClientsHttp(nullptr, FThreadConfig, FConfig, url, FHandleSession, FReserve)));
  }
  bool toutAcheve = true;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& t : std::as_const(FTraitements)) {
    if (!t->GetAcheve()) t->Traiter(config);
    toutAcheve = toutAcheve && t->GetAcheve();
  }
  return toutAcheve;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestsElemConfigClientsHttp::GetTabResultats() const {
  TypeTabResultatsTestsConfigClientsHttp resultats;
  resultats.reserve(FTraitements.size());
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& t : FTraitements) resultats.append(t->GetResultat());
  return resultats;
}

TypeTabDemandesAuthProxy TTraitementsTestsElemConfigClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& t : FTraitements)
    FusionnerTabDemandesAuthProxy(demandes, t->GetTabDemandesAuthProxy());
  return demandes;
}

// ---- TTraitementsTestProxyClientsHttp

TTraitementsTestProxyClientsHttp::TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                                   const TypeConfigClientsHttp& configInit,
                                                                   const QString& proxy,
                                                                   TReserveThreadsConfigClientsHttp* reserve)
    : TTraitementsTestsElemConfigClientsHttp(threadConfig, ConfigDeProxy(configInit, proxy), nullptr, reserve),
      FProxy(proxy) {}

// ---- TTraitementsTestTabProxiesClientsHttp

TTraitementsTestTabProxiesClientsHttp::TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                                             const TypeConfigClientsHttp& configInit,
                                                                             TReserveThreadsConfigClientsHttp* reserve)
    : FThreadConfig(threadConfig), FConfigInit(configInit), FReserve(reserve) {}

const TTraitementsTestProxyClientsHttp* TTraitementsTestTabProxiesClientsHttp::Trouver(const QString& proxy) const {
  for (const auto& g : FTraitements)
    if (MemeTexteConfigClientsHttp(g->Proxy(), proxy)) return g.get();
  return nullptr;
}

bool TTraitementsTestTabProxiesClientsHttp::EffectuerTraitements(const QStringList& tabProxies,
                                                                 const QStringList& tabUrlTest,
                                                                 TypeConfigClientsHttp& config) {
  for (const QString& proxy : tabProxies)
    if (!Trouver(proxy))
      FTraitements.push_back(
          std::make_unique<TTraitementsTestProxyClientsHttp>(FThreadConfig, FConfigInit, proxy, FReserve));
  bool tousFaits = true;
  for (const auto& g : FTraitements) {
    const bool fait = g->EffectuerTraitements(config, tabUrlTest);
    tousFaits = tousFaits && fait;
  }
  return tousFaits;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestTabProxiesClientsHttp::GetTabResultatsDeProxy(
    const QString& proxy) const {
  const TTraitementsTestProxyClientsHttp* g = Trouver(proxy);
  return g ? g->GetTabResultats() : TypeTabResultatsTestsConfigClientsHttp();
}

TypeTabDemandesAuthProxy TTraitementsTestTabProxiesClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const auto& g : FTraitements) FusionnerTabDemandesAuthProxy(demandes, g->GetTabDemandesAuthProxy());
  return demandes;
}

// ---- TTraitementTestConfigClientsHttp

TTraitementTestConfigClientsHttp::TTraitementTestConfigClientsHttp(IReveilThread* reveilThread,
                                                                   TThreadConfigClientsHttp* threadConfig,
                                                                   const TypeConfigClientsHttp& config,
                                                                   TMoteurAutoProxy* handleSession,
                                                                   TReserveThreadsConfigClientsHttp* reserve)
    : TTraitementConfigClientsHttp(reveilThread), FTraitements(threadConfig, config, handleSession, reserve) {}

TTraitementTestConfigClientsHttp::~TTraitementTestConfigClientsHttp() = default;

bool TTraitementTestConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementTestConfigClientsHttp>(static_cast<ITraitementTestConfigClientsHttp*>(this), iid,
                                                              objet) ||
         TTraitementConfigClientsHttp::GetInterface(iid, objet);
}

void TTraitementTestConfigClientsHttp::Traiter(TypeConfigClientsHttp& config) {
  if (GetAcheve()) return;
  if (!FTraitements.EffectuerTraitements(config, config.GetTabUrlTestPlusBuiltIn())) return;
  FTabResultats = FTraitements.GetTabResultats();
  FTabDemandesAuthProxy = FTraitements.GetTabDemandesAuthProxy();
  SignalerAcheve();
}

}  // namespace orvane
