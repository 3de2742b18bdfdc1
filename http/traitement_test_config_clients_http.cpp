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
TypeConfigClientsHttp ConfigDeProxy(const TypeConfigClientsHttp& AConfigInit, const QString& AProxy) {
  TypeConfigClientsHttp c = AConfigInit;
  c.SetGenreConfigProxy(gcpConfigOrvane);
  c.SetProxyHttpOrvane(AProxy);
  c.SetProxyHttpsOrvane(AProxy);
  return c;
}

}  // namespace

// ---- TThreadTestElemConfigClientsHttp

TThreadTestElemConfigClientsHttp::TThreadTestElemConfigClientsHttp(TThreadConfigClientsHttp* AThreadConfig,
                                                                   TMoteurAutoProxy* AHandleSession,
                                                                   const TypeConfigClientsHttp& AConfig,
                                                                   const QString& AUrlTest)
    : TTravailConfigClientsHttp(AThreadConfig),
      FConfig(AConfig.Dupliquer()),
      FUrlTest(AUrlTest),
      FHandleSession(AHandleSession) {}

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

TSessionClientsHttpTest::TSessionClientsHttpTest(const TypeInfoCreationSessionClientsHttp& AInfoCreation,
                                                 TThreadTestElemConfigClientsHttp* AThreadTest)
    : TSessionClientsHttp(AInfoCreation), FThreadTest(AThreadTest) {}

bool TSessionClientsHttpTest::TryGetProxyPourServeur(const QString& ANomServeur, uint16_t APortTcp, bool AHttps,
                                                     IAttente* AAttente, QString& AProxy) {
  QString urlAutoProxy;
  if (!FThreadTest->FConfig.TryGetProxyEffectif(ANomServeur, AHttps, AProxy, urlAutoProxy)) {
    TMoteurAutoProxy* moteur = FThreadTest->FHandleSession ? FThreadTest->FHandleSession : &TMoteurAutoProxy::Defaut();
    // The evaluation runs on a thread of its own, never on the pool this
    // test occupies.
    const IPtr<ITraitementAutoProxy> evaluation(TTraitementAutoProxy::CreateCompUrl(
        AAttente, FThreadTest->FThreadConfig, moteur, urlAutoProxy, ANomServeur, APortTcp, AHttps));
    AttendreTraitementConfigClientsHttp(AAttente, FThreadTest->FThreadConfig, evaluation.get());
    AProxy = evaluation->GetProxy();
    FThreadTest->FResultat.TracesAutoProxy = evaluation->GetTraces();
  }
  FThreadTest->FResultat.Proxy = AProxy;
  return true;
}

bool TSessionClientsHttpTest::TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemasSupportes,
                                                  uint32_t APremierSchema, TypeInfoAuthHttp& AInfo) {
  // Handing the same credentials again asks the master for new ones only.
  if (!FProxyAuthDonnee.isEmpty() && MemeTexteConfigClientsHttp(FProxyAuthDonnee, AProxy))
    AInfo = FInfoAuthDonnee.Dupliquer();
  uint32_t schemaRetenu = 0;
  const bool resultat =
      FThreadTest->FThreadConfig->TryGetInfoAuthProxy(AProxy, ASchemasSupportes, APremierSchema, schemaRetenu, AInfo);
  if (resultat) {
    FProxyAuthDonnee = AProxy;
    FInfoAuthDonnee = AInfo.Dupliquer();
  } else if (schemaRetenu != 0) {
    FThreadTest->FResultat.Etat = etcAuthProxyNecessaire;
    FThreadTest->FTabDemandesAuthProxy = {TypeDemandeAuthProxy::Create(AProxy, schemaRetenu)};
  }
  return resultat;
}

// ---- TTraitementTestElemConfigClientsHttp

TTraitementTestElemConfigClientsHttp::TTraitementTestElemConfigClientsHttp(
    IReveilThread* AReveilThread, TThreadConfigClientsHttp* AThreadConfig, const TypeConfigClientsHttp& AConfig,
    const QString& AUrlTest, TMoteurAutoProxy* AHandleSession, TReserveThreadsConfigClientsHttp* AReserve)
    : TTraitementConfigClientsHttp(AReveilThread),
      FThread(std::make_unique<TThreadTestElemConfigClientsHttp>(AThreadConfig, AHandleSession, AConfig, AUrlTest)),
      FReserve(TReserveThreadsConfigClientsHttp::OuDefaut(AReserve)),
      FUrlTest(AUrlTest) {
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
    TThreadConfigClientsHttp* AThreadConfig, const TypeConfigClientsHttp& AConfig, TMoteurAutoProxy* AHandleSession,
    TReserveThreadsConfigClientsHttp* AReserve)
    : FThreadConfig(AThreadConfig), FConfig(AConfig), FHandleSession(AHandleSession), FReserve(AReserve) {}

TTraitementsTestsElemConfigClientsHttp::~TTraitementsTestsElemConfigClientsHttp() = default;

bool TTraitementsTestsElemConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& AConfig,
                                                                  const QStringList& ATabUrlTest) {
  for (const QString& url : ATabUrlTest) {
    bool existe = false;
    for (const IPtr<ITraitementTestElemConfigClientsHttp>& t : std::as_const(FTraitements))
      existe = existe || MemeTexteConfigClientsHttp(t->GetUrlTest(), url);
    if (!existe)
      FTraitements.append(IPtr<ITraitementTestElemConfigClientsHttp>(
          new TTraitementTestElemConfigClientsHttp(nullptr, FThreadConfig, FConfig, url, FHandleSession, FReserve)));
  }
  bool toutAcheve = true;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& t : std::as_const(FTraitements)) {
    if (!t->GetAcheve()) t->Traiter(AConfig);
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

TTraitementsTestProxyClientsHttp::TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp* AThreadConfig,
                                                                   const TypeConfigClientsHttp& AConfigInit,
                                                                   const QString& AProxy,
                                                                   TReserveThreadsConfigClientsHttp* AReserve)
    : TTraitementsTestsElemConfigClientsHttp(AThreadConfig, ConfigDeProxy(AConfigInit, AProxy), nullptr, AReserve),
      FProxy(AProxy) {}

// ---- TTraitementsTestTabProxiesClientsHttp

TTraitementsTestTabProxiesClientsHttp::TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp* AThreadConfig,
                                                                             const TypeConfigClientsHttp& AConfigInit,
                                                                             TReserveThreadsConfigClientsHttp* AReserve)
    : FThreadConfig(AThreadConfig), FConfigInit(AConfigInit), FReserve(AReserve) {}

const TTraitementsTestProxyClientsHttp* TTraitementsTestTabProxiesClientsHttp::Trouver(const QString& AProxy) const {
  for (const auto& g : FTraitements)
    if (MemeTexteConfigClientsHttp(g->Proxy(), AProxy)) return g.get();
  return nullptr;
}

bool TTraitementsTestTabProxiesClientsHttp::EffectuerTraitements(const QStringList& ATabProxies,
                                                                 const QStringList& ATabUrlTest,
                                                                 TypeConfigClientsHttp& AConfig) {
  for (const QString& proxy : ATabProxies)
    if (!Trouver(proxy))
      FTraitements.push_back(
          std::make_unique<TTraitementsTestProxyClientsHttp>(FThreadConfig, FConfigInit, proxy, FReserve));
  bool tousFaits = true;
  for (const auto& g : FTraitements) {
    const bool fait = g->EffectuerTraitements(AConfig, ATabUrlTest);
    tousFaits = tousFaits && fait;
  }
  return tousFaits;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestTabProxiesClientsHttp::GetTabResultatsDeProxy(
    const QString& AProxy) const {
  const TTraitementsTestProxyClientsHttp* g = Trouver(AProxy);
  return g ? g->GetTabResultats() : TypeTabResultatsTestsConfigClientsHttp();
}

TypeTabDemandesAuthProxy TTraitementsTestTabProxiesClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const auto& g : FTraitements) FusionnerTabDemandesAuthProxy(demandes, g->GetTabDemandesAuthProxy());
  return demandes;
}

// ---- TTraitementTestConfigClientsHttp

TTraitementTestConfigClientsHttp::TTraitementTestConfigClientsHttp(IReveilThread* AReveilThread,
                                                                   TThreadConfigClientsHttp* AThreadConfig,
                                                                   const TypeConfigClientsHttp& AConfig,
                                                                   TMoteurAutoProxy* AHandleSession,
                                                                   TReserveThreadsConfigClientsHttp* AReserve)
    : TTraitementConfigClientsHttp(AReveilThread), FTraitements(AThreadConfig, AConfig, AHandleSession, AReserve) {}

TTraitementTestConfigClientsHttp::~TTraitementTestConfigClientsHttp() = default;

bool TTraitementTestConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementTestConfigClientsHttp>(static_cast<ITraitementTestConfigClientsHttp*>(this), iid,
                                                              objet) ||
         TTraitementConfigClientsHttp::GetInterface(iid, objet);
}

void TTraitementTestConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  if (GetAcheve()) return;
  if (!FTraitements.EffectuerTraitements(AConfig, AConfig.GetTabUrlTestPlusBuiltIn())) return;
  FTabResultats = FTraitements.GetTabResultats();
  FTabDemandesAuthProxy = FTraitements.GetTabDemandesAuthProxy();
  SignalerAcheve();
}

}  // namespace orvane
