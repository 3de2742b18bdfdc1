// Lookups of the translation dictionary (one lock, one hash look-up, the
// thread's preferred languages) beside a bare std::unordered_map of the same
// texts, on 1 and 4 threads.
#include "application/dictionnaire_traductions.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

using namespace orvane;

namespace {

constexpr int kNombreCles = 3000;

struct Donnees {
  plateforme::TypeModuleRessources module;
  IPtr<TDictionnaireTraductions> dictionnaire;
  std::vector<QString> cles;
  std::unordered_map<std::string, QString> carte;

  Donnees() {
    QString table;
    QString catalogue;
    for (int i = 0; i < kNombreCles; ++i) {
      const QString cle = u"unite_STexte"_qs + QString::number(i);
      cles.push_back(cle);
      table += u"<chaine numero=\""_qs + QString::number(i) + u"\" cle=\""_qs + cle + u"\">Text "_qs +
               QString::number(i) + u"</chaine>\n"_qs;
      catalogue += u"#define "_qs + cle + u' ' + QString::number(10000 + i) + u"\r\n"_qs;
      carte.emplace(cle.toLower().toStdString(), u"Texte "_qs + QString::number(i));
    }
    for (int i = 0; i < kNombreCles; ++i)
      catalogue += u"\t"_qs + cles[i] + u",\tL\"Texte "_qs + QString::number(i) + u"\"\r\n"_qs;
    module.Ressources.push_back({plateforme::kTypeRcData, 0x0409, u"CHAINES"_qs, table.toUtf8()});
    TypeSourcesDictionnaire sources;
    sources.Module = &module;
    sources.Catalogues = {catalogue};
    dictionnaire = IPtr<TDictionnaireTraductions>(Creer<TDictionnaireTraductions>(sources));
  }
};

Donnees& LesDonnees() {
  static Donnees donnees;
  return donnees;
}

void BM_TraductionParCle(benchmark::State& state) {
  Donnees& d = LesDonnees();
  DefinirLanguesPrefereesThread({0x0409});
  size_t i = static_cast<size_t>(state.thread_index()) * 7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.dictionnaire->TraductionParCle(d.cles[i % d.cles.size()]));
    ++i;
  }
}
BENCHMARK(BM_TraductionParCle)->Threads(1)->Threads(4);

void BM_TraductionParRessource(benchmark::State& state) {
  Donnees& d = LesDonnees();
  DefinirLanguesPrefereesThread({0x0409});
  uintptr_t i = static_cast<uintptr_t>(state.thread_index()) * 7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.dictionnaire->TraductionParRessource(0, 10000 + i % kNombreCles));
    ++i;
  }
}
BENCHMARK(BM_TraductionParRessource)->Threads(1)->Threads(4);

void BM_UnorderedMap(benchmark::State& state) {
  Donnees& d = LesDonnees();
  size_t i = static_cast<size_t>(state.thread_index()) * 7;
  for (auto _ : state) {
    const QString& cle = d.cles[i % d.cles.size()];
    benchmark::DoNotOptimize(d.carte.find(cle.toLower().toStdString())->second);
    ++i;
  }
}
BENCHMARK(BM_UnorderedMap)->Threads(1)->Threads(4);

}  // namespace
