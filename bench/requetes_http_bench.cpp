// The HTTP request engine against libcurl called directly on the same URL of
// the loopback test origin, each side ending with the body in memory: GETs
// of 1 KiB and 64 KiB bodies on one kept connection (the engine's session,
// client and request made for each GET, beside one easy handle performed
// again, its body appended to a byte array reserved at the announced
// length), and one GET of 100 MiB the same way. What the engine and its
// notifications cost, the waiting thread running its own exchange.
#include "bench/paire.h"
#include "foundation/network/requete_http.h"
#include "foundation/systeme/attente_bloquante.h"
#include "testing/serveur_http_essai.h"

#include <curl/curl.h>

#include <benchmark/benchmark.h>

#include <utility>

namespace {

using namespace orvane;

// Appends to the byte array, reserved at the announced length first.
size_t Ajouter(char* donnees, size_t taille, size_t nombre, void* utilisateur) {
  auto& [easy, corps] = *static_cast<std::pair<CURL*, QByteArray>*>(utilisateur);
  if (corps.isEmpty()) {
    curl_off_t annonce = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &annonce);
    if (annonce > 0) corps.reserve(qsizetype(annonce));
  }
  corps.append(donnees, qsizetype(taille * nombre));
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
  std::pair<CURL*, QByteArray> recu{easy, {}};
  curl_easy_setopt(easy, CURLOPT_URL, url.constData());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Ajouter);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &recu);

  bench::MesurerPaire(
      etat,
      [&] {
        TRequeteHttp r(&client, attente.get(), u"GET"_qs, u"/corps"_qs, false, false, u"HTTP/1.1"_qs);
        r.DefinirTailleMaxReponse(taille);
        r.Executer();
        if (r.FReponse.size() != taille) etat.SkipWithError("corps incomplet");
      },
      [&] {
        recu.second = QByteArray();
        if (curl_easy_perform(easy) != CURLE_OK || recu.second.size() != taille) etat.SkipWithError("corps incomplet");
      });
  curl_easy_cleanup(easy);
}
BENCHMARK(GetsSurUneConnexion)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);

void GrandCorps(benchmark::State& etat) { GetsSurUneConnexion(etat); }
BENCHMARK(GrandCorps)->Arg(100 << 20)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
