// A trace of 100 000 lines shown in the trace window (made, filled and
// shown, offscreen) against a plain QPlainTextEdit given the same lines in
// one setPlainText, then shown (the anchor). Each iteration shows a new
// trace, as a server's report is.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "diagnostics/ecrans/fiche_trace.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

namespace orvane::bench {
namespace {

constexpr int32_t kLignes = 100000;

QStringList LignesTrace(int32_t tour) {
  QStringList lignes;
  lignes.reserve(kLignes);
  for (int32_t i = 0; i < kLignes; ++i) {
    lignes << u"[%1] Table %2 : enregistrement %3 illisible, ignoré."_qs.arg(tour).arg(i % 97).arg(i);
  }
  return lignes;
}

void AffichageDUneTrace(benchmark::State& etat) {
  ApplicationGraphique();
  // The side that runs first in an iteration makes that iteration's trace.
  int32_t cotes = 0;
  QString texte;
  QString texteLf;
  const auto preparer = [&] {
    if (cotes++ % 2 != 0) return;
    const QStringList lignes = LignesTrace(cotes);
    texte = lignes.join(u"\r\n"_qs);
    texteLf = lignes.join(u'\n');
  };
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        preparer();
        TFicheTrace fiche(nullptr, u"Serveur"_qs, u"ERREURS LECTURE BASE"_qs);
        chrono.Mesurer([&] {
          fiche.AjouterTexte(texte + u"\r\n"_qs);
          fiche.show();
        });
      },
      [&](TChrono& chrono) {
        preparer();
        QPlainTextEdit memo;
        chrono.Mesurer([&] {
          memo.setPlainText(texteLf);
          memo.show();
        });
      });
}
BENCHMARK(AffichageDUneTrace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
