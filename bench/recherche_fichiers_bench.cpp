// The file search's scan (TParcoursFichiers) of a generated tree of 100,000
// files: paired with find(1) on the same tree with the same name tests (dot
// and recycle folders pruned, the seven base masks without regard to
// case), and with the same scan handing a turn to the loop only every
// 20 ms. The longest gap between two turns is reported.
#include "bench/application.h"
#include "bench/paire.h"
#include "foundation/systeme/attente_application.h"
#include "pages/bases/recherche_fichiers.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>

namespace orvane::bench {
namespace {

constexpr int kDossiers = 100;
constexpr int kFichiersParDossier = 1000;
const QString kMasques = u"*.velmo;*.archs;*.sauvs;*.arch.zip;*.sauv.zip;*.sauv;*.bak"_qs;
const char* const kExtensionsArbre[] = {".velmo", ".TXT", ".Sauv.Zip", ".log", ".bak", ".zip", ".dat", ".archs"};

// The tree, made once: 100 folders of 1,000 empty files, plus a dot folder
// and a recycle bin that neither side enters.
QString Arbre() {
  static std::unique_ptr<QTemporaryDir> dossier = [] {
    auto d = std::make_unique<QTemporaryDir>();
    for (int i = 0; i < kDossiers; ++i) {
      const QString sous = d->filePath(u"d%1/s"_qs.arg(i));
      QDir().mkpath(sous);
      for (int j = 0; j < kFichiersParDossier; ++j) {
        QFile f(sous + u"/f%1"_qs.arg(j) + QString::fromLatin1(kExtensionsArbre[j % 8]));
        f.open(QIODevice::WriteOnly);
      }
    }
    for (const char16_t* cache : {u".cache/x.velmo", u"$RECYCLE.BIN/y.velmo"}) {
      const QString chemin = d->filePath(QString::fromUtf16(cache));
      QDir().mkpath(QFileInfo(chemin).absolutePath());
      QFile f(chemin);
      f.open(QIODevice::WriteOnly);
    }
    return d;
  }();
  return dossier->path();
}

struct TResultatParcours {
  int32_t fichiers = 0;
  double ecartMaxMs = 0;
};

// The scan; a turn of the loop after each entry, or only once the period passed.
TResultatParcours Parcourir(IAttente* attente, std::chrono::milliseconds periode) {
  TParcoursFichiers parcours;
  TResultatParcours r;
  parcours.Correspond = [](const QString& nom) { return NomCorrespondAuxExtensions(nom, kMasques); };
  auto dernier = std::chrono::steady_clock::now();
  parcours.Pomper = [&] {
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - dernier < periode) return;
    r.ecartMaxMs = std::max(r.ecartMaxMs, std::chrono::duration<double, std::milli>(maintenant - dernier).count());
    TraiterUnTourDEvenements(attente);
    dernier = std::chrono::steady_clock::now();
  };
  parcours.Parcourir(Arbre());
  r.fichiers = parcours.NombreFichiers();
  return r;
}

int32_t Find() {
  QProcess find;
  find.start(u"find"_qs, {Arbre(),         u"("_qs,      u"-name"_qs,      u".*"_qs, u"-o"_qs,     u"-iname"_qs,
                          u"$recycle*"_qs, u")"_qs,      u"-prune"_qs,     u"-o"_qs, u"-type"_qs,  u"f"_qs,
                          u"("_qs,         u"-iname"_qs, u"*.velmo"_qs,    u"-o"_qs, u"-iname"_qs, u"*.archs"_qs,
                          u"-o"_qs,        u"-iname"_qs, u"*.sauvs"_qs,    u"-o"_qs, u"-iname"_qs, u"*.arch.zip"_qs,
                          u"-o"_qs,        u"-iname"_qs, u"*.sauv.zip"_qs, u"-o"_qs, u"-iname"_qs, u"*.sauv"_qs,
                          u"-o"_qs,        u"-iname"_qs, u"*.bak"_qs,      u")"_qs,  u"-print"_qs});
  find.waitForFinished(-1);
  return static_cast<int32_t>(find.readAllStandardOutput().count('\n'));
}

void BM_ParcoursContreFind(benchmark::State& etat) {
  Application();
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  Arbre();
  TResultatParcours propre;
  int32_t reference = 0;
  MesurerPaire(
      etat, [&] { propre = Parcourir(attente.get(), std::chrono::milliseconds(0)); }, [&] { reference = Find(); });
  if (propre.fichiers != reference) etat.SkipWithError("find ne trouve pas les mêmes fichiers");
  etat.counters["fichiers"] = propre.fichiers;
  etat.counters["ecart_max_ms"] = propre.ecartMaxMs;
}
BENCHMARK(BM_ParcoursContreFind)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ParcoursContrePompeToutesLes20ms(benchmark::State& etat) {
  Application();
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  Arbre();
  TResultatParcours chaqueEntree;
  TResultatParcours periodique;
  MesurerPaire(
      etat, [&] { chaqueEntree = Parcourir(attente.get(), std::chrono::milliseconds(0)); },
      [&] { periodique = Parcourir(attente.get(), std::chrono::milliseconds(20)); });
  etat.counters["ecart_max_ms"] = chaqueEntree.ecartMaxMs;
  etat.counters["ecart_max_20ms_ms"] = periodique.ecartMaxMs;
}
BENCHMARK(BM_ParcoursContrePompeToutesLes20ms)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace orvane::bench
