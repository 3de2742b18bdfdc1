#include "http/traitement_test_config_clients_http.h"

#include "http/tests/thread_config_clients_http_essai.h"
#include "testing/proxy_http_essai.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::TProxyHttpEssai;
using test::TServeurHttpEssai;

TypeInfoAuthHttp Auth(uint32_t schema, const QString& identifiant, const QString& motDePasse) {
  return {schema, TypeLoginChiffre::Create(identifiant), TypeMotDePasseChiffre::Create(motDePasse)};
}

// A treatment of the test's that steps a group until it is done, as the
// treatments that own groups do.
class TTraitementGroupeEssai : public TTraitementConfigClientsHttp {
 public:
  TTraitementGroupeEssai(IReveilThread* reveil, std::function<bool(TypeConfigClientsHttp&)> etape)
      : TTraitementConfigClientsHttp(reveil), etape_(std::move(etape)) {}
  void Traiter(TypeConfigClientsHttp& config) override {
    if (!GetAcheve() && etape_(config)) SignalerAcheve();
  }

 private:
  std::function<bool(TypeConfigClientsHttp&)> etape_;
};

// The fixture's origin with a page and a failure.
class TestConfigClientsHttp : public test::TThreadConfigClientsHttpEssai {
 protected:
  void SetUp() override {
    TThreadConfigClientsHttpEssai::SetUp();
    origine_.Route("/ok", {200, "OK", {"Content-Type: text/html"}, "<p>ok</p>"});
    origine_.Route("/panne", {500, "Internal Server Error", {}, "panne"});
  }
  static TypeConfigClientsHttp AvecProxy(TypeConfigClientsHttp c, const QString& proxy) {
    c.SetGenreConfigProxy(gcpConfigOrvane);
    c.SetProxyHttpOrvane(proxy);
    c.SetProxyHttpsOrvane(proxy);
    return c;
  }
  IPtr<ITraitementTestElemConfigClientsHttp> TesterElement(const TypeConfigClientsHttp& config, const QString& url,
                                                           TMoteurAutoProxy* moteur = nullptr) {
    IPtr<ITraitementTestElemConfigClientsHttp> t(
        new TTraitementTestElemConfigClientsHttp(attente_.get(), thread_, config, url, moteur, &reserve_));
    Attendre(t.get());
    return t;
  }

  // One thread: an auto-proxy evaluation that a test waits for must not
  // need a second one.
  TReserveThreadsConfigClientsHttp reserve_{1};
};

QString Code(const char* code, const char* texte) {
  return u"Code HTTP %1 (%2)"_qs.arg(QString::fromLatin1(code), QString::fromLatin1(texte));
}

// One address through one configuration: the request, its classification,
// the proxy used and the credentials asked.
TEST_F(TestConfigClientsHttp, ClassementDesReponses) {
  TProxyHttpEssai ouvert;
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret");
  TProxyHttpEssai digest;
  digest.ExigerDigest("jean", "s3cret");
  TProxyHttpEssai ntlm;
  ntlm.ExigerNtlm();
  TProxyHttpEssai basicConnu;
  basicConnu.ExigerBasic("jean", "s3cret");
  TProxyHttpEssai basicRefuse;
  basicRefuse.ExigerBasic("jean", "s3cret");
  thread_->SetInfoAuthProxy(basicConnu.Adresse(), Auth(WINHTTP_AUTH_SCHEME_BASIC, u"jean"_qs, u"s3cret"_qs));
  thread_->SetInfoAuthProxy(basicRefuse.Adresse(), Auth(WINHTTP_AUTH_SCHEME_BASIC, u"jean"_qs, u"autre"_qs));
  origine_.Route("/script.pac",
                 {200,
                  "OK",
                  {"Content-Type: application/x-ns-proxy-autoconfig"},
                  "function FindProxyForURL(u, h) { return 'PROXY " + ouvert.Adresse().toLatin1() + "'; }"});
  TypeOptionsMoteurAutoProxy options;
  options.programme = QString::fromUtf8(OV_EVALUATEUR_PAC);
  options.resolveur = [](const std::string&) { return std::string(); };
  options.suffixeDomaine = u"lycee.fr"_qs;
  TMoteurAutoProxy moteur(options);

  // A label of 64 characters: no name server is ever asked for it.
  const QString inconnu = u"http://"_qs + QString(64, u'x') + u".invalid/"_qs;
  TypeConfigClientsHttp script = Copie();
  script.SetGenreConfigProxy(gcpUrlConfig);
  script.SetUrlConfigProxies(Url("/script.pac"));
  const QString k407 = Code("407", "Proxy Authentication Required");
  struct Cas {
    const char* nom;
    TypeConfigClientsHttp config;
    QString url;
    TypeEtatTestConfigClientsHttp etat;
    QString infoCompl;  // empty: the engine's message for a name not resolved
    QString proxy;
    TypeTabDemandesAuthProxy demandes;
  };
  const Cas cas[] = {
      {"200 en direct", Copie(), Url("/ok"), etcSucces, Code("200", "OK"), {}, {}},
      {"404", Copie(), Url("/absent"), etcErreurServeur, Code("404", "Not Found"), {}, {}},
      {"500", Copie(), Url("/panne"), etcErreurServeur, Code("500", "Internal Server Error"), {}, {}},
      {"serveur inconnu", Copie(), inconnu, etcErreurComm, {}, {}, {}},
      {"200 par un proxy",
       AvecProxy(Copie(), ouvert.Adresse()),
       Url("/ok"),
       etcSucces,
       Code("200", "OK"),
       ouvert.Adresse(),
       {}},
      {"407 Basic sans identifiants",
       AvecProxy(Copie(), basic.Adresse()),
       Url("/ok"),
       etcAuthProxyNecessaire,
       k407,
       basic.Adresse(),
       {TypeDemandeAuthProxy::Create(basic.Adresse(), WINHTTP_AUTH_SCHEME_BASIC)}},
      {"407 Digest sans identifiants",
       AvecProxy(Copie(), digest.Adresse()),
       Url("/ok"),
       etcAuthProxyNecessaire,
       k407,
       digest.Adresse(),
       {TypeDemandeAuthProxy::Create(digest.Adresse(), WINHTTP_AUTH_SCHEME_DIGEST)}},
      {"407 NTLM seul", AvecProxy(Copie(), ntlm.Adresse()), Url("/ok"), etcErreurComm, k407, ntlm.Adresse(), {}},
      {"identifiants enregistrés",
       AvecProxy(Copie(), basicConnu.Adresse()),
       Url("/ok"),
       etcSucces,
       Code("200", "OK"),
       basicConnu.Adresse(),
       {}},
      {"identifiants enregistrés refusés",
       AvecProxy(Copie(), basicRefuse.Adresse()),
       Url("/ok"),
       etcAuthProxyNecessaire,
       k407,
       basicRefuse.Adresse(),
       {TypeDemandeAuthProxy::Create(basicRefuse.Adresse(), WINHTTP_AUTH_SCHEME_BASIC)}},
      {"proxy donné par un script", script, Url("/ok"), etcSucces, Code("200", "OK"), ouvert.Adresse(), {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<ITraitementTestElemConfigClientsHttp> t = TesterElement(c.config, c.url, &moteur);
    const TypeResultatTestConfigClientsHttp r = t->GetResultat();
    EXPECT_EQ(r.UrlTest, c.url);
    EXPECT_EQ(r.Etat, c.etat);
    if (c.infoCompl.isEmpty()) {
      EXPECT_TRUE(r.InfoCompl.startsWith(TexteErreurWinhttp(ERROR_WINHTTP_NAME_NOT_RESOLVED).section(u' ', 0, 3)))
          << r.InfoCompl.toStdString();
      EXPECT_TRUE(r.InfoCompl.contains(u"0x00002EE7"_qs)) << r.InfoCompl.toStdString();
    } else {
      EXPECT_EQ(r.InfoCompl, c.infoCompl);
    }
    EXPECT_EQ(r.Proxy, c.proxy);
    EXPECT_EQ(t->GetTabDemandesAuthProxy(), c.demandes);
    EXPECT_EQ(r.TracesAutoProxy.isEmpty(), c.config.FGenreConfigProxy != gcpUrlConfig)
        << r.TracesAutoProxy.toStdString();
  }
  // The test request itself.
  const QList<test::TypeRequeteHttpEssai> recues = origine_.Requetes();
  ASSERT_FALSE(recues.isEmpty());
  const test::TypeRequeteHttpEssai& premiere = recues.first();
  EXPECT_EQ(premiere.ligne, "GET /ok HTTP/1.1");
  EXPECT_EQ(premiere.Entete("Accept"), "text/html");
  EXPECT_EQ(premiere.Entete("Accept-Language"), "fr-FR");
  EXPECT_FALSE(premiere.AEntete("Pragma"));
  // The script's traces name the proxy it gave.
  const IPtr<ITraitementTestElemConfigClientsHttp> t = TesterElement(script, Url("/ok"), &moteur);
  EXPECT_TRUE(t->GetResultat().TracesAutoProxy.contains(u"Serveurs proxy obtenus : "_qs + ouvert.Adresse()));
}

// The whole configuration over the master's test addresses, the built-in
// one first (through a proxy that reaches only the loopback, so it fails).
TEST_F(TestConfigClientsHttp, ConfigurationEntiere) {
  TProxyHttpEssai proxy;
  TypeConfigClientsHttp copie = Copie();
  thread_->SupprimerTabUrlTest(copie.FTabUrlTest, copie);
  thread_->AjouterUrlTest(Url("/ok"), copie);
  thread_->AjouterUrlTest(Url("/panne"), copie);
  IPtr<ITraitementTestConfigClientsHttp> t(new TTraitementTestConfigClientsHttp(
      attente_.get(), thread_, AvecProxy(copie, proxy.Adresse()), nullptr, &reserve_));
  Attendre(t.get());
  const TypeTabResultatsTestsConfigClientsHttp r = t->GetTabResultats();
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].UrlTest, QString::fromUtf16(kUrlTestIntegree));
  EXPECT_EQ(r[0].Etat, etcErreurComm);
  EXPECT_EQ(r[1].UrlTest, Url("/ok"));
  EXPECT_EQ(r[1].Etat, etcSucces);
  EXPECT_EQ(r[2].UrlTest, Url("/panne"));
  EXPECT_EQ(r[2].Etat, etcErreurServeur);
  for (const TypeResultatTestConfigClientsHttp& e : r) EXPECT_EQ(e.Proxy, proxy.Adresse());
  EXPECT_TRUE(t->GetTabDemandesAuthProxy().isEmpty());
  EXPECT_TRUE(ResultatsAvecEchec(r));
}

// Groups of tests: one per address (letter case ignored), one per proxy
// (the empty proxy the direct connection), the credential requests merged.
TEST_F(TestConfigClientsHttp, Groupes) {
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret");
  TProxyHttpEssai digest;
  digest.ExigerDigest("jean", "s3cret");
  const QStringList urls = {Url("/ok"), Url("/OK").toUpper(), Url("/panne")};
  TTraitementsTestTabProxiesClientsHttp groupes(thread_, Copie(), &reserve_);
  const QStringList proxies = {QString(), basic.Adresse(), digest.Adresse(), basic.Adresse().toUpper()};
  IPtr<ITraitementConfigClientsHttp> t(new TTraitementGroupeEssai(
      attente_.get(), [&](TypeConfigClientsHttp& c) { return groupes.EffectuerTraitements(proxies, urls, c); }));
  Attendre(t.get());

  const TypeTabResultatsTestsConfigClientsHttp direct = groupes.GetTabResultatsDeProxy(QString());
  ASSERT_EQ(direct.size(), 2);
  EXPECT_EQ(direct[0].UrlTest, Url("/ok"));
  EXPECT_EQ(direct[0].Etat, etcSucces);
  EXPECT_EQ(direct[1].UrlTest, Url("/panne"));
  EXPECT_EQ(direct[1].Etat, etcErreurServeur);
  for (const TypeResultatTestConfigClientsHttp& e : direct) EXPECT_TRUE(e.Proxy.isEmpty());
  const TypeTabResultatsTestsConfigClientsHttp parBasic = groupes.GetTabResultatsDeProxy(basic.Adresse().toUpper());
  ASSERT_EQ(parBasic.size(), 2);
  for (const TypeResultatTestConfigClientsHttp& e : parBasic) EXPECT_EQ(e.Etat, etcAuthProxyNecessaire);
  EXPECT_TRUE(groupes.GetTabResultatsDeProxy(u"autre:1"_qs).isEmpty());
  EXPECT_EQ(groupes.GetTabDemandesAuthProxy(),
            (TypeTabDemandesAuthProxy{TypeDemandeAuthProxy::Create(basic.Adresse(), WINHTTP_AUTH_SCHEME_BASIC),
                                      TypeDemandeAuthProxy::Create(digest.Adresse(), WINHTTP_AUTH_SCHEME_DIGEST)}));
  // Each address once per proxy reached the origin: 2 directly.
  int directes = 0;
  for (const test::TypeRequeteHttpEssai& r : origine_.Requetes()) directes += r.ligne.startsWith("GET /") ? 1 : 0;
  EXPECT_EQ(directes, 2);
}

// Many tests on a pool of two threads: never more threads, every result.
TEST_F(TestConfigClientsHttp, ReserveBornee) {
  origine_.Route("/lent", {200, "OK", {}, "lent", 100});
  TReserveThreadsConfigClientsHttp reserve(2);
  QStringList urls;
  for (int i = 0; i < 6; ++i) urls.append(Url("/lent") + u"?n="_qs + QString::number(i));
  TTraitementsTestsElemConfigClientsHttp groupe(thread_, Copie(), nullptr, &reserve);
  IPtr<ITraitementConfigClientsHttp> t(new TTraitementGroupeEssai(
      attente_.get(), [&](TypeConfigClientsHttp& c) { return groupe.EffectuerTraitements(c, urls); }));
  Attendre(t.get());
  const TypeTabResultatsTestsConfigClientsHttp r = groupe.GetTabResultats();
  ASSERT_EQ(r.size(), urls.size());
  for (qsizetype i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].UrlTest, urls[i]);
    EXPECT_EQ(r[i].Etat, etcSucces);
  }
  EXPECT_EQ(reserve.NombreThreads(), 2);
}

}  // namespace
}  // namespace orvane
