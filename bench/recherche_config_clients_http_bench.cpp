// The search for a better HTTP configuration over 30 test forward proxies,
// 5 test addresses and 3 scripts (plus the automatic discovery): its tests
// and evaluations on the bounded pool of threads, against the same search
// on a pool of one thread, where every element test runs after the other
// (the anchor). The pool is expected within 0.5x of the anchor, its
// threads never more than its bound.
// The anchor is the project's own search: no library searches proxy
// configurations, and the work under it has library anchors of its own
// (each test is a GET of the request engine, paired with libcurl in
// bench_requetes_http; each evaluation a call of the auto-proxy helper,
// paired with duktape in bench_evaluateur_pac). What this pair measures is
// what the pool of threads saves over one thread.
#include "bench/paire.h"
#include "foundation/systeme/attente_bloquante.h"
#include "http/thread_config_clients_http.h"
#include "http/traitement_recherche_autres_config_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/proxy_http_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_http_essai.h"

#include <list>
#include <memory>

namespace orvane {
namespace {

constexpr int kNombreProxies = 30;

void RechercheConfigClientsHttp(benchmark::State& etat) {
  test::TRacinesTemporaires racines;
  if (!plateforme::PreparerDossierSysteme(true)) etat.SkipWithError("dossier système");
  test::TServeurHttpEssai origine;
  const QString base = u"http://127.0.0.1:%1"_qs.arg(origine.Port());
  std::list<test::TProxyHttpEssai> proxies(kNombreProxies);
  for (const char* chemin : {"/integree", "/a", "/b", "/c", "/d"}) origine.Route(chemin, {200, "OK", {}, "page"});
  FixerUrlTestIntegree(base + u"/integree"_qs);
  auto* thread = new TThreadConfigClientsHttp(racines.SousDossier(u"commun"_qs) + u'/', u"Banc/1.0"_qs);
  thread->Start();
  thread->AttendreFinInitialisation();
  TypeConfigClientsHttp copie;
  thread->VerifierChangementConfig(copie, false);
  thread->SupprimerTabUrlTest(copie.FTabUrlTest, copie);
  for (const char* chemin : {"/a", "/b", "/c", "/d"}) thread->AjouterUrlTest(base + QString::fromLatin1(chemin), copie);
  for (const test::TProxyHttpEssai& p : proxies) thread->AjouterProxyConnu(p.Adresse(), copie);
  for (int i = 0; i < 3; ++i) {
    const QByteArray chemin = "/script" + QByteArray::number(i) + ".pac";
    origine.Route(chemin,
                  {200,
                   "OK",
                   {},
                   "function FindProxyForURL(u, h) { return 'PROXY " + proxies.front().Adresse().toLatin1() + "'; }"});
    thread->AjouterUrlConfigProxiesConnue(base + QString::fromLatin1(chemin), copie);
  }
  TypeOptionsMoteurAutoProxy options;
  options.programme = QString::fromUtf8(OV_EVALUATEUR_PAC);
  options.resolveur = [](const std::string&) { return std::string(); };
  options.suffixeDomaine = u"lycee.fr"_qs;
  TMoteurAutoProxy moteur(options);
  const IPtr<IAttente> attente(new TAttenteBloquante(false));
  TReserveThreadsConfigClientsHttp reserve;
  TReserveThreadsConfigClientsHttp unSeul(1);
  qsizetype propositions = -1;
  const auto rechercher = [&](TReserveThreadsConfigClientsHttp* r) {
    TypeConfigClientsHttp c;
    thread->VerifierChangementConfig(c, false);
    const IPtr<ITraitementRechercheAutresConfigClientsHttp> t(
        new TTraitementRechercheAutresConfigClientsHttp(attente.get(), thread, &moteur, c.Dupliquer(), r));
    AttendreTraitementConfigClientsHttp(attente.get(), thread, t.get());
    propositions = t->GetTabPropositions().size();
  };
  bench::MesurerPaire(
      etat, [&] { rechercher(&reserve); }, [&] { rechercher(&unSeul); });
  etat.counters["propositions"] = double(propositions);
  etat.counters["threads_reserve"] = double(reserve.NombreThreads());
  thread->DemanderArret();
  thread->WaitFor();
  thread->Free();
  FixerUrlTestIntegree(QString());
}
BENCHMARK(RechercheConfigClientsHttp)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
