// Listing a folder of 50,000 entries on a server's machine: the request to
// the test server's program, its answer through the multicast and the
// filling of the explorer's model (rows, dates, sizes, type names), paired
// with std::filesystem::directory_iterator reading the same folder with
// each entry's kind, size and date.
#include "bench/application.h"
#include "bench/paire.h"
#include "bench/programme_serveur_essai.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "pages/bases/explorateur_a_distance.h"
#include "testing/serveur_essai/console_systeme_fichiers_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::bench {
namespace {

// The folder is created on disk under the test console's root before the server starts, then
// listed once through the explorer to check that all its entries arrive. Each timed run then
// selects the same node again, while the reference walks the same folder directly. A missing
// program, a failed start or an incomplete first listing skips the benchmark with an error.
constexpr int kEntrees = 50000;

struct TEntreeLocale {
  std::string nom;
  bool dossier;
  uintmax_t taille;
  std::filesystem::file_time_type date;
};

void BM_ListerDossierADistanceContreDirectoryIterator(benchmark::State& etat) {
  Application();
  test::DeclarerMetaInfosServeurEssai();
  const QString programme = ProgrammeServeurEssai();
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) {
    etat.SkipWithError("serveur_essai introuvable : donner son chemin dans OV_SERVEUR_ESSAI");
    return;
  }
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  test::TConsoleSystemeFichiersEssai console(attente.get(), test::TypeLancementServeurEssai::Programme, programme);
  // The server sees this folder as C:\Gros\, the path given to the explorer below.
  const std::string dossier = (console.Racine() + u"/C/Gros"_qs).toStdString();
  std::filesystem::create_directories(dossier);
  static const char* const kExtensions[] = {".sauv", ".zip", ".txt", ".pdf", ".xml"};
  for (int i = 0; i < kEntrees; ++i) {
    const std::string nom = dossier + "/entree" + std::to_string(i);
    // Every tenth entry is a folder, which makes 5,000 folders and 45,000 empty files. The
    // multiples of 10 are taken from the first extension, so .sauv gets 5,000 files and each other
    // extension 10,000.
    if (i % 10 == 0) {
      std::filesystem::create_directory(nom);
    } else {
      std::FILE* f = std::fopen((nom + kExtensions[i % 5]).c_str(), "w");
      if (f) std::fclose(f);
    }
  }
  QString erreur;
  if (!console.Demarrer(erreur)) {
    etat.SkipWithError(erreur.toStdString().c_str());
    return;
  }
  TExplorateurADistance explorateur;
  explorateur.DefinirService(console.Proxy().get(), console.Multicast().get(), QString(), attente.get());
  // An empty list of mounts keeps the machine's own network mounts out of the explorer.
  explorateur.DefinirSourceMontages([] { return std::vector<plateforme::TypeMontageReseau>{}; });
  explorateur.Initialiser(u"C:\\Gros\\"_qs, kOptionModeFichier, TypeDefinitionsFiltre{}, {});
  // Checked before timing, since a partial listing would make the explorer's side look faster. It
  // also catches entries that could not be created above.
  if (explorateur.Lignes().size() != static_cast<size_t>(kEntrees)) {
    etat.SkipWithError("le dossier n'a pas été listé en entier");
    return;
  }
  std::vector<TEntreeLocale> locales;
  MesurerPaire(
      etat,
      [&] {
        // Selecting the node again lists its folder: request, answer, rows.
        explorateur.SelectionnerNoeud(explorateur.NoeudSelectionne());
        benchmark::DoNotOptimize(explorateur.Lignes().data());
      },
      [&] {
        // Clearing keeps the vector's capacity, so later runs do not pay for its growth again.
        locales.clear();
        for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dossier)) {
          const bool d = e.is_directory();
          // A folder gets size 0 without a call, because file_size() reports an error on a
          // directory and this overload would throw.
          locales.push_back({e.path().filename().string(), d, d ? 0 : e.file_size(), e.last_write_time()});
        }
        benchmark::DoNotOptimize(locales.data());
      });
  etat.counters["entrees"] = kEntrees;
}
BENCHMARK(BM_ListerDossierADistanceContreDirectoryIterator)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace orvane::bench
