#include "http/traitement_recherche_autres_config_clients_http.h"

#include "foundation/crypto/magasin_certificats.h"
#include "http/tests/thread_config_clients_http_essai.h"
#include "testing/certificats_essai.h"
#include "testing/proxy_http_essai.h"

#include <unistd.h>

namespace orvane {
namespace {

using test::TProxyHttpEssai;
using test::TServeurHttpEssai;

// A loopback port where nobody listens.
uint16_t PortFerme() {
  uint16_t port = 0;
  ::close(test::EcouterBoucleLocaleEssai(port));
  return port;
}

TypePropositionModifConfigClientsHttp Propre(const QString& http, const QString& https, const QStringList& exceptions) {
  TypePropositionModifConfigClientsHttp p;
  p.GenreConfigProxy = gcpConfigOrvane;
  p.ProxyHttpOrvane = http;
  p.ProxyHttpsOrvane = https;
  p.TabExceptionsProxiesOrvane = exceptions;
  return p;
}

// The origin's built-in test address, an HTTPS origin, the scripts on the
// plain origin, an auto-proxy engine whose resolver knows no name (no
// WPAD script is ever found), a pool of three threads.
class RechercheAutresConfigClientsHttp : public test::TThreadConfigClientsHttpEssai {
 protected:
  void SetUp() override {
    TThreadConfigClientsHttpEssai::SetUp();
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
    origine_.Route("/integree", {200, "OK", {}, "integree"});
    origine_.Route("/page", {200, "OK", {}, "page"});
    tls_.Route("/page", {200, "OK", {}, "page"});
    FixerUrlTestIntegree(Url("/integree"));
    TypeConfigClientsHttp copie = Copie();
    thread_->SupprimerTabUrlTest(copie.FTabUrlTest, copie);
  }
  void TearDown() override {
    FixerUrlTestIntegree(QString());
    TThreadConfigClientsHttpEssai::TearDown();
  }
  QString Script(const char* nom, const QByteArray& corps) {
    origine_.Route(QByteArray("/") + nom, {200, "OK", {"Content-Type: application/x-ns-proxy-autoconfig"}, corps});
    return Url("/") + QString::fromLatin1(nom);
  }
  IPtr<ITraitementRechercheAutresConfigClientsHttp> Rechercher() {
    TypeOptionsMoteurAutoProxy options;
    options.programme = QString::fromUtf8(OV_EVALUATEUR_PAC);
    options.resolveur = [](const std::string&) { return std::string(); };
    options.suffixeDomaine = u"lycee.fr"_qs;
    moteur_ = std::make_unique<TMoteurAutoProxy>(options);
    IPtr<ITraitementRechercheAutresConfigClientsHttp> t(new TTraitementRechercheAutresConfigClientsHttp(
        attente_.get(), thread_, moteur_.get(), Copie().Dupliquer(), &reserve_));
    Attendre(t.get());
    EXPECT_LE(reserve_.NombreThreads(), reserve_.NombreMaxThreads());
    return t;
  }

  test::TPkiEssai pki_;
  TServeurHttpEssai tls_{[this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); }};
  std::unique_ptr<TMoteurAutoProxy> moteur_;
  TReserveThreadsConfigClientsHttp reserve_{3};
};

// The http address reached only through A, the https one only through B,
// C (found by a script) reaching nothing, the built-in one directly only:
// the pair (A, B) excepting the direct host, and the script that routes
// each address through the proxy that reaches it.
TEST_F(RechercheAutresConfigClientsHttp, ProxiesParProtocoleEtScripts) {
  const uint16_t fermeHttp = PortFerme();
  const uint16_t fermeHttps = PortFerme();
  TProxyHttpEssai a;
  a.Restreindre(true, false, true);
  a.Rediriger("localhost:" + QByteArray::number(fermeHttp), origine_.Port());
  TProxyHttpEssai b;
  b.Restreindre(false, true, true);
  b.Rediriger("localhost:" + QByteArray::number(fermeHttps), tls_.Port());
  TProxyHttpEssai c;
  c.Restreindre(false, false);
  const QString bon = Script("bon.pac",
                             "function FindProxyForURL(u, h) {\n"
                             "  if (h == '127.0.0.1') return 'DIRECT';\n"
                             "  if (u.substring(0, 6) == 'https:') return 'PROXY " +
                                 b.Adresse().toLatin1() + "';\n  return 'PROXY " + a.Adresse().toLatin1() + "';\n}");
  const QString mauvais =
      Script("mauvais.pac", "function FindProxyForURL(u, h) { return 'PROXY " + c.Adresse().toLatin1() + "'; }");
  TypeConfigClientsHttp copie = Copie();
  thread_->AjouterUrlTest(u"http://localhost:%1/page"_qs.arg(fermeHttp), copie);
  thread_->AjouterUrlTest(u"https://localhost:%1/page"_qs.arg(fermeHttps), copie);
  thread_->AjouterProxyConnu(a.Adresse(), copie);
  thread_->AjouterProxyConnu(b.Adresse(), copie);
  thread_->AjouterUrlConfigProxiesConnue(bon, copie);
  thread_->AjouterUrlConfigProxiesConnue(mauvais, copie);

  const IPtr<ITraitementRechercheAutresConfigClientsHttp> t = Rechercher();
  TypePropositionModifConfigClientsHttp script;
  script.GenreConfigProxy = gcpUrlConfig;
  script.UrlConfigProxies = bon;
  EXPECT_EQ(t->GetTabPropositions(),
            (TypeTabPropositionsModifConfigClientsHttp{Propre(a.Adresse(), b.Adresse(), {u"127.0.0.1"_qs}), script}));
  EXPECT_TRUE(t->GetTabDemandesAuthProxy().isEmpty());
  // The proxy the script gave was known and tested before the end.
  EXPECT_TRUE(Copie().FTabProxiesConnus.contains(c.Adresse()));
  EXPECT_GT(c.Requetes().size(), 0);
}

// Everything reached directly, addresses of both protocols, no system
// proxy: the system configuration, then each proxy that reaches an address
// of each protocol paired with itself; a proxy for http only pairs with
// nobody. A proxy asking for credentials is listed.
TEST_F(RechercheAutresConfigClientsHttp, ToutEnDirect) {
  TProxyHttpEssai d;
  TProxyHttpEssai httpSeul;
  httpSeul.Restreindre(true, false);
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret");
  TypeConfigClientsHttp copie = Copie();
  thread_->AjouterUrlTest(u"https://localhost:%1/page"_qs.arg(tls_.Port()), copie);
  for (const TProxyHttpEssai* p : {&d, &httpSeul, &basic}) thread_->AjouterProxyConnu(p->Adresse(), copie);

  const IPtr<ITraitementRechercheAutresConfigClientsHttp> t = Rechercher();
  EXPECT_EQ(t->GetTabPropositions(), (TypeTabPropositionsModifConfigClientsHttp{TypePropositionModifConfigClientsHttp(),
                                                                                Propre(d.Adresse(), d.Adresse(), {})}));
  EXPECT_EQ(t->GetTabDemandesAuthProxy(),
            (TypeTabDemandesAuthProxy{TypeDemandeAuthProxy::Create(basic.Adresse(), WINHTTP_AUTH_SCHEME_BASIC)}));
}

// Nothing reached at all: no proposal.
TEST_F(RechercheAutresConfigClientsHttp, RienTrouve) {
  FixerUrlTestIntegree(u"http://127.0.0.1:%1/"_qs.arg(PortFerme()));
  TProxyHttpEssai muet;
  muet.Restreindre(false, false);
  TypeConfigClientsHttp copie = Copie();
  thread_->AjouterProxyConnu(muet.Adresse(), copie);
  EXPECT_TRUE(Rechercher()->GetTabPropositions().isEmpty());
}

}  // namespace
}  // namespace orvane
