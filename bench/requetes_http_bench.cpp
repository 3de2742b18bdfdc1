// The HTTP request engine against libcurl called directly on the same URL of
// the loopback test origin: GETs of 1 KiB and 64 KiB bodies on one kept
// connection (the engine's session, client and request made for each GET,
// beside one easy handle performed again), and one GET of 100 MiB beside a
// transfer that only counts the bytes. What the notifications, the waits,
// the 8 KiB reads and the body's copy cost.
#include "bench/paire.h"
#include "foundation/network/requete_http.h"
#include "foundation/systeme/attente_bloquante.h"
#include "testing/serveur_http_essai.h"

#include <curl/curl.h>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

size_t Compter(char*, size_t taille, size_t nombre, void* total) {
  *static_cast<size_t*>(total) += taille * nombre;
  return taille * nombre;
}

void GetsSurUneConnexion(benchmark::State& etat) {
  const qsizetype taille = etat.range(0);
  test::TServeurHttpEssai origine;
  origine.Route("/corps", {200, "OK", {}, QByteArray(taille, 'c')});
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  TSessionClientsHttp session({u"bench"_qs, {}, false, false, false});
  TClientHttp client(&session, u"127.0.0.1"_qs, origine.Port());

  const QByteArray url = "http://127.0.0.1:" + QByteArray::number(origine.Port()) + "/corps";
  CURL* easy = curl_easy_init();
  size_t recus = 0;
  curl_easy_setopt(easy, CURLOPT_URL, url.constData());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Compter);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &recus);

  bench::MesurerPaire(
      etat,
      [&] {
        TRequeteHttp r(&client, attente.get(), u"GET"_qs, u"/corps"_qs, false, false, u"HTTP/1.1"_qs);
        r.Executer();
        if (r.FReponse.size() != taille) etat.SkipWithError("corps incomplet");
      },
      [&] {
        recus = 0;
        if (curl_easy_perform(easy) != CURLE_OK || recus != size_t(taille)) etat.SkipWithError("corps incomplet");
      });
  curl_easy_cleanup(easy);
}
BENCHMARK(GetsSurUneConnexion)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);

void GrandCorps(benchmark::State& etat) { GetsSurUneConnexion(etat); }
BENCHMARK(GrandCorps)->Arg(100 << 20)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
