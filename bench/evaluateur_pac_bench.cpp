// Auto-proxy evaluations: a script of about 50 rules evaluated by the
// sandboxed helper (kept running, the script's heap kept), one socket round
// trip per request, against duktape evaluating the same call in-process
// (the anchor). The helper is expected within 3x of the anchor.
#include "platform/reseau/evaluateur_pac.h"

#include <benchmark/benchmark.h>
#include <duktape.h>

#include <string>

namespace {

std::string Script() {
  std::string s = "function FindProxyForURL(url, host) {\n";
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(i);
    s += "  if (host.indexOf('service" + n + ".') == 0 || /^https?:\\/\\/site" + n + "\\.exemple\\.fr\\//.test(url))\n";
    s += "    return 'PROXY proxy" + n + ".lycee:3128; DIRECT';\n";
  }
  return s + "  return 'DIRECT';\n}\n";
}

const char kUrl[] = "http://site49.exemple.fr/page";
const char kHote[] = "site49.exemple.fr";

void EvaluateurPac(benchmark::State& state) {
  const std::string script = Script();
  orvane::plateforme::TEvaluateurPac evaluateur(OV_EVALUATEUR_PAC, nullptr);
  std::string reponse, erreur;
  if (!evaluateur.Evaluer(script, kUrl, kHote, reponse, erreur)) state.SkipWithError(erreur.c_str());
  for (auto _ : state) {
    evaluateur.Evaluer(script, kUrl, kHote, reponse, erreur);
    benchmark::DoNotOptimize(reponse);
  }
}
BENCHMARK(EvaluateurPac)->Iterations(1000);

void DuktapeDansLeProcessus(benchmark::State& state) {
  const std::string script = Script();
  duk_context* ctx = duk_create_heap_default();
  duk_peval_lstring_noresult(ctx, script.data(), script.size());
  std::string reponse;
  for (auto _ : state) {
    duk_get_global_string(ctx, "FindProxyForURL");
    duk_push_string(ctx, kUrl);
    duk_push_string(ctx, kHote);
    duk_pcall(ctx, 2);
    reponse = duk_safe_to_string(ctx, -1);
    duk_pop(ctx);
    benchmark::DoNotOptimize(reponse);
  }
  duk_destroy_heap(ctx);
}
BENCHMARK(DuktapeDansLeProcessus)->Iterations(1000);

}  // namespace
