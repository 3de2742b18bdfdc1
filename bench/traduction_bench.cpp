// Lookups of the translation dictionary (one hash look-up, the thread's
// preferred languages) beside a std::unordered_map of the same texts behind
// one mutex, keyed as the lookups are asked (the key text, or the resource
// number), so that the anchor converts nothing per lookup; paired, on 1 and
// 4 threads.
#include "application/dictionnaire_traductions.h"

#include "bench/paire.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <mutex>
#include <unordered_map>

using namespace orvane;

namespace {

constexpr int kNombreCles = 3000;

struct Donnees {
  plateforme::TypeModuleRessources module;
  IPtr<TDictionnaireTraductions> dictionnaire;
  std::vector<QString> cles;
  std::unordered_map<QString, QString> carteParCle;
  std::unordered_map<uint32_t, QString> carteParRessource;

  Donnees() {
    QString table;
    QString catalogue;
    for (int i = 0; i < kNombreCles; ++i) {
      const QString cle = u"unite_STexte"_qs + QString::number(i);
      cles.push_back(cle);
      table += u"<chaine numero=\""_qs + QString::number(i) + u"\" cle=\""_qs + cle + u"\">Text "_qs +
               QString::number(i) + u"</chaine>\n"_qs;
      catalogue += u"#define "_qs + cle + u' ' + QString::number(10000 + i) + u"\r\n"_qs;
      carteParCle.emplace(cle, u"Texte "_qs + QString::number(i));
      carteParRessource.emplace(static_cast<uint32_t>(10000 + i), u"Texte "_qs + QString::number(i));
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

constexpr int kLectures = 1000;

// The reference: the same texts in a std::unordered_map behind one mutex.
std::mutex g_verrouCarte;

template <class Carte, class Cle>
QString LireCarte(const Carte& carte, const Cle& cle) {
  std::lock_guard verrou(g_verrouCarte);
  return carte.find(cle)->second;
}

// Paired on 1 and 4 threads: each thread alternates its own lookups and the
// reference's; with the dictionary taking no lock, four threads each keep
// the one-thread rate.
template <class Lire, class LireReference>
void ContreCarteVerrouillee(benchmark::State& state, Lire lire, LireReference lireReference) {
  Donnees& d = LesDonnees();
  DefinirLanguesPrefereesThread({0x0409});
  const size_t debut = static_cast<size_t>(state.thread_index()) * 7;
  orvane::bench::MesurerPaire(
      state,
      [&] {
        for (size_t i = debut; i < debut + kLectures; ++i) benchmark::DoNotOptimize(lire(d, i));
      },
      [&] {
        for (size_t i = debut; i < debut + kLectures; ++i) benchmark::DoNotOptimize(lireReference(d, i));
      });
}

void BM_TraductionParCleContreCarteVerrouillee(benchmark::State& state) {
  ContreCarteVerrouillee(
      state, [](Donnees& d, size_t i) { return d.dictionnaire->TraductionParCle(d.cles[i % d.cles.size()]); },
      [](Donnees& d, size_t i) { return LireCarte(d.carteParCle, d.cles[i % d.cles.size()]); });
}
BENCHMARK(BM_TraductionParCleContreCarteVerrouillee)->Threads(1)->Threads(4)->UseRealTime();

void BM_TraductionParRessourceContreCarteVerrouillee(benchmark::State& state) {
  ContreCarteVerrouillee(
      state, [](Donnees& d, size_t i) { return d.dictionnaire->TraductionParRessource(0, 10000 + i % kNombreCles); },
      [](Donnees& d, size_t i) {
        return LireCarte(d.carteParRessource, static_cast<uint32_t>(10000 + i % kNombreCles));
      });
}
BENCHMARK(BM_TraductionParRessourceContreCarteVerrouillee)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
