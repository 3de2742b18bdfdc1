// Auto-proxy evaluations: a script of about 50 rules evaluated by the
// sandboxed helper (kept running, the script's heap kept), one socket round
// trip per request, against duktape evaluating the same call in-process
// with the heap kept too (the anchor), as one pair. The helper is expected
// within 3x of the anchor; its processor time is another process's, so the
// elapsed ratio is the one to read.
#include "bench/paire.h"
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
const char kAttendu[] = "PROXY proxy49.lycee:3128; DIRECT";

void EvaluateurPacContreDuktape(benchmark::State& etat) {
  const std::string script = Script();
  orvane::plateforme::TEvaluateurPac evaluateur(OV_EVALUATEUR_PAC, nullptr);
  std::string reponse, erreur;
  if (!evaluateur.Evaluer(script, kUrl, kHote, reponse, erreur)) etat.SkipWithError(erreur.c_str());
  duk_context* ctx = duk_create_heap_default();
  duk_peval_lstring_noresult(ctx, script.data(), script.size());
  std::string reponseDuktape;
  orvane::bench::MesurerPaire(
      etat,
      [&] {
        if (!evaluateur.Evaluer(script, kUrl, kHote, reponse, erreur) || reponse != kAttendu)
          etat.SkipWithError("réponse de l'assistant");
      },
      [&] {
        duk_get_global_string(ctx, "FindProxyForURL");
        duk_push_string(ctx, kUrl);
        duk_push_string(ctx, kHote);
        duk_pcall(ctx, 2);
        reponseDuktape = duk_safe_to_string(ctx, -1);
        duk_pop(ctx);
        if (reponseDuktape != kAttendu) etat.SkipWithError("réponse de duktape");
      });
  duk_destroy_heap(ctx);
}
BENCHMARK(EvaluateurPacContreDuktape)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
