// Checking a text of 5 000 words with 2 % misspellings through the engine
// (word breaks, repeated words, misspellings with their positions) against
// a bare loop of Hunspell's word check over the same words (the anchor).
// Uses the system's French dictionary.
#include "bench/paire.h"
#include "platform/dossiers/correcteur_orthographique.h"

#include <benchmark/benchmark.h>

#include <hunspell/hunspell.hxx>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace orvane::bench {
namespace {

void VerificationContreBoucleHunspell(benchmark::State& etat) {
  auto correcteur = plateforme::TCorrecteurOrthographique::Creer(u"fr-FR"_qs, QString());
  if (!correcteur) {
    etat.SkipWithError("no French dictionary");
    return;
  }
  const QStringList base = {u"le"_qs,    u"serveur"_qs, u"enregistre"_qs, u"les"_qs,    u"emplois"_qs, u"du"_qs,
                            u"temps"_qs, u"des"_qs,     u"classes"_qs,    u"chaque"_qs, u"semaine"_qs, u"avec"_qs};
  QStringList mots;
  for (int i = 0; i < 5000; ++i) mots.append(i % 50 == 7 ? u"servuer"_qs : base[i % base.size()]);
  const QString texte = mots.join(u' ');
  std::vector<std::string> octets;
  for (const QString& m : mots) octets.push_back(m.toStdString());
  Hunspell moteur("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(correcteur->VerificationComplete(texte).size()); },
      [&] {
        int fautes = 0;
        for (const std::string& m : octets) fautes += moteur.spell(m) ? 0 : 1;
        benchmark::DoNotOptimize(fautes);
      });
}
BENCHMARK(VerificationContreBoucleHunspell);

}  // namespace
}  // namespace orvane::bench
